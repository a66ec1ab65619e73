"""The materials the districts brought: ground, building and paint colours (the renderer's lit shader)."""

MATERIALS = {
    "Brick": "#b8644a", "Bronze": "#a8783e", "Cobble": "#a39d92", "Concrete": "#c9c7c0", "Hay": "#e6c56a",
    "PaintBlack": "#34363c", "PaintGreen": "#4fae5c", "PaintPink": "#ef8fb8", "PaintPurple": "#9a6ad4",
    "PaintTeal": "#2fb3a6", "Rust": "#b8643c", "Sand": "#ecd9a0", "Steel": "#7d8ea0", "Stone": "#c2b8a4",
    "Water": "#4aa6d8", "WoodDark": "#7a5233", "WoodLight": "#c99a62",
}


def material_file(colour):
    return {"type": "Platform::Material", "shader": "Shaders/Lit", "color": colour}
