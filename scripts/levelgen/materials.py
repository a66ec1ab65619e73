"""The materials the districts brought: ground, building and paint colours (the renderer's lit shader)."""

# What buildings are made of (walls, roofs, trims) keeps to its own materials, apart from the props': they
# are see-through, cut away where they stand between the camera and the player, like the city's own.
BUILDING_MATERIALS = {
    "BuildingBrick": "#b8644a", "BuildingConcrete": "#c9c7c0", "BuildingRust": "#b8643c", "BuildingSteel": "#7d8ea0",
    "BuildingStone": "#c2b8a4", "BuildingTeal": "#2fb3a6", "BuildingWhite": "#f2f2f2", "BuildingWood": "#c99a62", "BuildingYellow": "#f5c542",
    "RoofBlue": "#4a86d9", "RoofRust": "#9c5434", "RoofSteel": "#6c7d8f", "RoofWood": "#7a5233",
    "TrimDark": "#6e4a2e", "TrimWhite": "#f2f2f2", "TrimYellow": "#f5c542",
}

MATERIALS = {
    "Bronze": "#a8783e", "Cobble": "#a39d92", "Concrete": "#c9c7c0", "Hay": "#e6c56a",
    "PaintBlack": "#34363c", "PaintGreen": "#4fae5c", "PaintPink": "#ef8fb8", "PaintPurple": "#9a6ad4",
    "PaintTeal": "#2fb3a6", "Rust": "#b8643c", "Sand": "#ecd9a0", "Steel": "#7d8ea0", "Stone": "#c2b8a4",
    "Water": "#4aa6d8", "WoodDark": "#7a5233", "WoodLight": "#c99a62",
}

# The detail the lit shader draws on a material: walls get floors and a plinth, roofs coping and fittings,
# paving its slabs and kerbs (the renderer's Platform::Material::Surface).
SURFACES = {"Cobble": "Paving", "Concrete": "Paving", "Stone": "Paving", "Water": "Water"}


def surface_of(name):
    if name.startswith("Building"):
        return "Facade"
    if name.startswith("Roof"):
        return "Roof"
    return SURFACES.get(name)


def material_file(name):
    m = {"type": "Platform::Material", "shader": "Shaders/Lit", "color": MATERIALS.get(name) or BUILDING_MATERIALS[name]}
    if name in BUILDING_MATERIALS:
        m["seeThrough"] = True
    if surface_of(name):
        m["surface"] = surface_of(name)
    return m
