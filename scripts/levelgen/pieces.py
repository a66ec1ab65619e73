"""Buildings, walls and decor: the parts of a level that the vacuum never takes."""
import math

from .fmt import box_collider, obj, part


def windows_band(name, w, d, y, height, inset=1.2):
    """A band of glass round all four faces at one floor."""
    return [part(f"{name}N", "Box", "Window", (0, y, d / 2 + 0.03), (w - inset, height, 0.06), shadows=False),
            part(f"{name}S", "Box", "Window", (0, y, -d / 2 - 0.03), (w - inset, height, 0.06), shadows=False),
            part(f"{name}E", "Box", "Window", (w / 2 + 0.03, y, 0), (0.06, height, d - inset), shadows=False),
            part(f"{name}W", "Box", "Window", (-w / 2 - 0.03, y, 0), (0.06, height, d - inset), shadows=False)]


def windows_punched(name, w, d, y, count_w, count_d, size=(0.8, 1.0)):
    """Separate windows on every face at one floor (houses, old town)."""
    out = []
    for i in range(count_w):
        x = -w / 2 + w * (i + 0.5) / count_w
        out.append(part(f"{name}N{i}", "Box", "Window", (x, y, d / 2 + 0.03), (size[0], size[1], 0.06), shadows=False))
        out.append(part(f"{name}S{i}", "Box", "Window", (x, y, -d / 2 - 0.03), (size[0], size[1], 0.06), shadows=False))
    for i in range(count_d):
        z = -d / 2 + d * (i + 0.5) / count_d
        out.append(part(f"{name}E{i}", "Box", "Window", (w / 2 + 0.03, y, z), (0.06, size[1], size[0]), shadows=False))
        out.append(part(f"{name}W{i}", "Box", "Window", (-w / 2 - 0.03, y, z), (0.06, size[1], size[0]), shadows=False))
    return out


def gable_roof(w, d, height, material, wall_material):
    """A 45-degree roof with its ridge along the longer side, and the two gable ends under it."""
    along_x = w >= d
    span, length = (d, w) if along_x else (w, d)
    rise = span / 2
    slope = rise * math.sqrt(2) + 0.35
    parts = []
    for i, s in enumerate((-1, 1)):
        off = s * span / 4
        if along_x:
            parts.append(part(f"Roof{i}", "Box", material, (0, height + rise / 2 + 0.05, off), (length + 0.5, 0.14, slope),
                              rot=(45 * s, 0, 0)))
        else:
            parts.append(part(f"Roof{i}", "Box", material, (off, height + rise / 2 + 0.05, 0), (slope, 0.14, length + 0.5),
                              rot=(0, 0, -45 * s)))
    side = span / math.sqrt(2)
    for i, s in enumerate((-1, 1)):
        if along_x:
            parts.append(part(f"Gable{i}", "Box", wall_material, (s * (length / 2 - 0.06), height, 0), (0.12, side, side),
                              rot=(45, 0, 0)))
        else:
            parts.append(part(f"Gable{i}", "Box", wall_material, (0, height, s * (length / 2 - 0.06)), (side, side, 0.12),
                              rot=(0, 0, 45)))
    return parts


# Building templates made so far, by resource path (written by make-levels beside the levels).
BUILDINGS = {}
# The materials a building template is made with; an instance names only those it changes.
BUILDING_DEFAULTS = {"colour": "BuildingCream", "roof": "RoofRed", "trim": "TrimDark"}


def building_parts(w, d, floors, style):
    """A building's parts with its entrance on the +z face, and its height. Parts are named for the
    material they take: colour (walls), roof, trim."""
    floor_h = 3.0 if style != "house" else 2.6
    height = floors * floor_h + (0.6 if style in ("tower", "hall") else 0.2)
    colour, roof, trim = BUILDING_DEFAULTS["colour"], BUILDING_DEFAULTS["roof"], BUILDING_DEFAULTS["trim"]
    parts = [part("Body", "Box", colour, (0, height / 2, 0), (w, height, d))]
    if style == "tower":
        parts.append(part("Roof", "Box", roof, (0, height + 0.15, 0), (w + 0.4, 0.3, d + 0.4)))
        for f in range(floors):
            parts += windows_band(f"Windows{f}", w, d, 1.9 + f * 3.0, 1.3)
    elif style == "hall":
        parts.append(part("Trim", "Box", trim, (0, height + 0.2, 0), (w + 0.6, 0.4, d + 0.6)))
        parts.append(part("Roof", "Box", roof, (0, height + 0.6, 0), (w - 1.0, 0.5, d - 1.0)))
        for f in range(floors):
            parts += windows_punched(f"Windows{f}", w, d, 1.8 + f * 3.0, max(2, int(w / 2.2)), max(2, int(d / 2.2)),
                                     (1.1, 1.8))
    elif style == "house":
        parts += gable_roof(w, d, height, roof, colour)
        for f in range(floors):
            parts += windows_punched(f"Windows{f}", w, d, 1.5 + f * floor_h, max(1, int(w / 1.8)), max(1, int(d / 1.8)))
        parts.append(part("Trim", "Box", trim, (0, floor_h, 0), (w + 0.06, 0.18, d + 0.06), shadows=False))
    elif style == "warehouse":
        along_x = w >= d
        span = d if along_x else w
        # A cylinder lying along the ridge, squashed to a low vault.
        parts.append(part("Roof", "Cylinder", roof, (0, height, 0),
                          (1.8, w + 0.3, span + 0.3) if along_x else (span + 0.3, d + 0.3, 1.8),
                          rot=(0, 0, 90) if along_x else (90, 0, 0)))
        parts.append(part("Skylights", "Box", "Window", (0, 1.9, d / 2 + 0.03), (w - 1.0, 0.6, 0.06), shadows=False))
        parts.append(part("SkylightsS", "Box", "Window", (0, 1.9, -d / 2 - 0.03), (w - 1.0, 0.6, 0.06), shadows=False))
    if style == "warehouse":
        parts.append(part("Trim", "Box", trim, (0, 1.5, d / 2 + 0.05), (3.0, 3.0, 0.1), shadows=False))
    else:
        parts.append(part("Door", "Box", "Roof", (0, 1.05, d / 2 + 0.05), (1.2, 2.1, 0.1), shadows=False))
    return parts, height


def building_template(w, d, floors, style):
    """The resource path of the building template of that size and style, made on first use."""
    key = f"Templates/Buildings/{style.capitalize()}{round(w * 10)}x{round(d * 10)}F{floors}"
    if key not in BUILDINGS:
        parts, height = building_parts(w, d, floors, style)
        BUILDINGS[key] = ({"objects": [obj(key.rsplit("/", 1)[-1], tag="Wall", components=[box_collider((w, height, d))],
                                           children=parts)]}, height)
    return key, BUILDINGS[key][1]


def building(name, x, z, w, d, floors, colour, roof, style="tower", fan=False, door=(0, 1), trim=None):
    """A building (the wall the player bumps into) with its entrance on the face door = (dx, dz) points out of:
    an instance of a shared template, turned so that its entrance faces that way, in its own materials."""
    yaw = {(0, 1): 0, (1, 0): 90, (0, -1): 180, (-1, 0): 270}[tuple(door)]
    tw, td = (d, w) if yaw in (90, 270) else (w, d)
    key, height = building_template(tw, td, floors, style)
    inst = {"template": key, "name": name, "position": [x, 0, z]}
    if yaw:
        inst["rotation"] = [0, yaw, 0]
    named = [("Body", colour)]
    if style == "house":
        named += [("Roof0", roof), ("Roof1", roof), ("Gable0", colour), ("Gable1", colour)]
    else:
        named.append(("Roof", roof))
    if trim and style in ("hall", "house", "warehouse"):
        named.append(("Trim", trim))
    defaults = {"Body": "colour", "Gable0": "colour", "Gable1": "colour", "Roof": "roof", "Roof0": "roof",
                "Roof1": "roof", "Trim": "trim"}
    overrides = [{"object": p, "component": "Platform::MeshRenderer", "fields": {"materials": [{"asset": "Materials/" + m}]}}
                 for p, m in named if m != BUILDING_DEFAULTS[defaults[p]]]
    if overrides:
        inst["overrides"] = overrides
    extra = [roof_fan(height + 0.3, f"{name}Fan", x, z)] if fan else []
    return inst, extra


def roof_fan(y, name="RoofFan", x=0.0, z=0.0):
    blades = [part(f"Blade{i}", "Box", "Metal", (0, 0, 0), (2.4, 0.06, 0.35), rot=(0, i * 60, 0)) for i in range(3)]
    return obj(name, pos=(x, y, z), children=[
        part("Housing", "Cylinder", "Roof", (0, 0.35, 0), (1.4, 0.7, 1.4)),
        obj("Rotor", pos=(0, 0.75, 0), components=[{"type": "Game::Fan", "speed": 240}], children=blades)])


def windmill(name, x, z):
    blades = [part(f"Blade{i}", "Box", "CarWhite", (0, 0, 0.9), (0.35, 0.06, 1.8), rot=(0, i * 90, 0)) for i in range(4)]
    return obj(name, pos=(x, 0, z), children=[
        part("Tower", "Cone", "Plaza", (0, 2.0, 0), (1.2, 4.0, 1.2)),
        obj("Hub", pos=(0, 4.0, 0.55), rot=(90, 0, 0), children=[
            part("Cap", "Sphere", "RoofRed", (0, 0, 0), (0.4, 0.4, 0.4)),
            obj("Rotor", components=[{"type": "Game::Fan", "speed": -90}], children=blades)])])


def crane(name, x, z):
    """A dock crane standing over the quay: a wall where its legs stand."""
    legs = [part(f"Leg{i}", "Box", "CarRed", (lx, 4.0, lz), (0.5, 8.0, 0.5)) for i, (lx, lz) in
            enumerate([(-2.5, -2.5), (2.5, -2.5), (-2.5, 2.5), (2.5, 2.5)])]
    return obj(name, pos=(x, 0, z), children=legs + [
        part("Cross", "Box", "CarRed", (0, 8.2, 0), (5.6, 0.6, 5.6)),
        part("Cab", "Box", "CarYellow", (0, 9.2, 1.0), (2.0, 1.4, 2.0)),
        part("Jib", "Box", "CarRed", (0, 9.0, -5.0), (0.8, 0.6, 14.0)),
        part("Cable", "Box", "Metal", (0, 6.5, -9.0), (0.06, 4.5, 0.06), shadows=False),
        part("Hook", "Box", "CarYellow", (0, 4.2, -9.0), (0.5, 0.3, 0.5))] + [
        obj(f"Foot{i}", pos=(lx, 0, lz), tag="Wall", components=[box_collider((0.9, 1.5, 0.9))])
        for i, (lx, lz) in enumerate([(-2.5, -2.5), (2.5, -2.5), (-2.5, 2.5), (2.5, 2.5)])])


def tank(name, x, z, radius, height, material):
    """A storage tank: a round wall."""
    return obj(name, pos=(x, 0, z), tag="Wall", components=[
        {"type": "Platform::CapsuleCollider", "center": [0, height / 2, 0], "radius": radius,
         "height": max(height, 2 * radius), "direction": 1}], children=[
        part("Shell", "Cylinder", material, (0, height / 2, 0), (2 * radius, height, 2 * radius)),
        part("Cap", "Sphere", material, (0, height, 0), (2 * radius, 0.8, 2 * radius)),
        part("Band", "Cylinder", "Metal", (0, height * 0.6, 0), (2 * radius + 0.04, 0.3, 2 * radius + 0.04), shadows=False),
        part("Ladder", "Box", "Metal", (0, height / 2, radius + 0.05), (0.4, height, 0.06), shadows=False)])


def fountain(name, x, z, material="Plaza"):
    """A tiered fountain: a basin with jets arching in from its rim, a bowl spilling into it and a smaller
    bowl above with a plume on top. Bowls are upturned cones; falling water is water-faced columns."""
    def spill(prefix, count, radius, top, bottom):
        return [part(f"{prefix}{i}", "Cylinder", "Water", (radius * math.cos(a), (top + bottom) / 2, radius * math.sin(a)),
                     (0.14, top - bottom, 0.14), shadows=False)
                for i, a in enumerate(2 * math.pi * (k + 0.5) / count for k in range(count))]
    jets = [obj(f"Jet{i}", rot=(0, i * 60 + 30, 0), children=[
        part("Arc", "Capsule", "Water", (1.45, 0.95, 0), (0.1, 0.9, 0.1), rot=(0, 0, 38), shadows=False)])
        for i in range(6)]
    return obj(name, pos=(x, 0, z), tag="Wall", components=[
        {"type": "Platform::CapsuleCollider", "center": [0, 0.5, 0], "radius": 2.2, "height": 4.4, "direction": 1}],
        children=[part("Basin", "Cylinder", material, (0, 0.3, 0), (4.4, 0.6, 4.4)),
                  part("Water", "Cylinder", "Water", (0, 0.6, 0), (3.9, 0.04, 3.9), shadows=False),
                  part("Column", "Cylinder", material, (0, 1.0, 0), (0.55, 1.0, 0.55)),
                  part("Bowl", "Cone", material, (0, 1.5, 0), (2.2, 0.5, 2.2), rot=(180, 0, 0)),
                  part("BowlWater", "Cylinder", "Water", (0, 1.73, 0), (2.0, 0.04, 2.0), shadows=False),
                  part("Stem", "Cylinder", material, (0, 2.0, 0), (0.3, 0.6, 0.3)),
                  part("Top", "Cone", material, (0, 2.4, 0), (1.1, 0.3, 1.1), rot=(180, 0, 0)),
                  part("TopWater", "Cylinder", "Water", (0, 2.54, 0), (1.0, 0.03, 1.0), shadows=False),
                  part("Plume", "Cylinder", "Water", (0, 2.95, 0), (0.14, 0.85, 0.14), shadows=False),
                  part("Crown", "Sphere", "Water", (0, 3.4, 0), (0.5, 0.32, 0.5), shadows=False)] +
        spill("Fall", 8, 1.0, 1.72, 0.6) + spill("Trickle", 6, 0.5, 2.53, 1.73) + jets)


def pond(name, x, z, radius):
    """Water with a stone rim; the rim is a round wall."""
    return obj(name, pos=(x, 0, z), tag="Wall", components=[
        {"type": "Platform::CapsuleCollider", "center": [0, 0.3, 0], "radius": radius, "height": 2 * radius,
         "direction": 1}], children=[
        part("Rim", "Cylinder", "Stone", (0, 0.12, 0), (2 * radius, 0.24, 2 * radius)),
        part("Water", "Cylinder", "Water", (0, 0.26, 0), (2 * radius - 0.5, 0.04, 2 * radius - 0.5), shadows=False),
        part("Island", "Sphere", "Grass", (radius * 0.3, 0.25, -radius * 0.2), (1.6, 0.5, 1.2)),
        part("Reeds", "Cone", "Leaves", (-radius * 0.55, 0.6, radius * 0.4), (0.6, 1.0, 0.6)),
        part("ReedsB", "Cone", "Leaves", (-radius * 0.45, 0.5, radius * 0.55), (0.5, 0.8, 0.5))])


def hedge(name, x, z, w, d, material="Leaves", height=1.3):
    return obj(name, pos=(x, 0, z), tag="Wall", components=[box_collider((w, height, d))],
               children=[part("Hedge", "RoundedBox", material, (0, height / 2, 0), (w, height, d))])


def outer_tree_template(low):
    """Scenery beyond the walls, size 1: a tree, or a bush for the side between the camera and the city."""
    if low:
        return {"objects": [obj("OuterBush", children=[
            part("Crown", "Sphere", "Leaves", (0, 0.45, 0), (2.4, 0.9, 2.4), shadows=False)])]}
    return {"objects": [obj("OuterTree", children=[
        part("Trunk", "Cylinder", "WoodDark", (0, 0.6, 0), (0.35, 1.2, 0.35), shadows=False),
        part("Crown", "Sphere", "Leaves", (0, 1.9, 0), (2.4, 2.1, 2.4), shadows=False)])]}


def gate(name, x, z, w):
    stripes = []
    n = int(w // 1.0)
    for i in range(n):
        stripes.append(part(f"Stripe{i}", "Box", "Prop" if i % 2 == 0 else "CarWhite",
                            (-w / 2 + 0.5 + i, 1.6, 0), (1.0, 0.5, 0.25)))
    return obj(name, pos=(x, 0, z), tag="Wall", components=[box_collider((w, 2.6, 1.0))], children=[
        part("PostL", "Box", "Metal", (-w / 2, 1.3, 0), (0.3, 2.6, 0.3)),
        part("PostR", "Box", "Metal", (w / 2, 1.3, 0), (0.3, 2.6, 0.3)),
        part("Board", "Box", "CarWhite", (0, 0.8, 0), (w, 0.9, 0.15)),
        part("Sign", "Box", "CarYellow", (0, 2.25, 0), (2.4, 0.6, 0.12))] + stripes)


def stand_segment(name, x, z, length, depth, yaw, seats, roof):
    """A straight piece of a stadium's stands: tiers of seats rising away from the pitch, a wall."""
    tiers = []
    for i in range(4):
        h = 1.0 + i * 1.2
        tiers.append(part(f"Tier{i}", "Box", seats if i % 2 == 0 else "BuildingWhite",
                          (0, h / 2, -depth / 2 + (i + 0.5) * depth / 4), (length, h, depth / 4)))
    tiers.append(part("Back", "Box", "BuildingConcrete", (0, 3.5, depth / 2 - 0.2), (length, 7.0, 0.4)))
    tiers.append(part("Roof", "Box", roof, (0, 7.2, depth / 4), (length + 0.4, 0.3, depth * 0.75)))
    return obj(name, pos=(x, 0, z), rot=(0, yaw, 0) if yaw else None, tag="Wall",
               components=[box_collider((length, 4.6, depth))], children=tiers)
