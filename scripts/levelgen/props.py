"""The prop templates: what the vacuum takes, built from the renderer's primitives.

A prop is a name under Templates/Props ("Bench", "Harbour/Buoy"), the power a vacuum must exceed to take it
(a swallow scores that + 1), its collider and its parts. Every district has a family of its own under
Templates/Props/<District>/, with things for each vacuum power: small litter and goods (0), street
furniture and people-sized things (1), garden- and tree-sized things (2), vehicle- and stall-sized
things (3). The shared city props sit directly under Templates/Props.
"""
from .fmt import SETTINGS, box_collider, obj, part

PROPS = {}
# Swallowing a bigger object takes a little longer.
TIME_MODIFIER = {0: 0.8, 1: 1.0, 2: 1.2, 3: 1.5}


def prop(name, power, size, parts):
    assert name not in PROPS, name
    PROPS[name] = (power, size, parts)


def power_of(name):
    return PROPS[name][0]


def template_path(name):
    return "Templates/Props/" + name


def prop_template(name):
    power, size, parts = PROPS[name]
    root = obj(name.rsplit("/", 1)[-1], tag="Suckable", components=[
        box_collider(size),
        {"type": "Game::Suckable", "settings": SETTINGS, "suckPowerNeeded": power,
         "suckTimeModifier": TIME_MODIFIER[power], "isHuman": False}], children=parts)
    return {"objects": [root]}


def shape(mesh):
    """A part shorthand for one primitive: (name, material, centre, size[, rotation], shadows)."""
    return lambda n, m, p, s, rot=None, shadows=True: part(n, mesh, m, p, s, rot, shadows)


box, rbox, cyl, ball, cone, pill = (shape(mesh) for mesh in ("Box", "RoundedBox", "Cylinder", "Sphere", "Cone", "Capsule"))


def wheels(m, xs, zs, y, d, w):
    """Wheels on an axle along x: one per (x, z)."""
    return [cyl(f"Wheel{i}", m, (x, y, z), (d, w, d), rot=(0, 0, 90))
            for i, (x, z) in enumerate((x, z) for z in zs for x in xs)]


def van(body, stripe):
    """A small van's body, cabin and wheels, 1.8 wide and 4 long, facing +z."""
    return [rbox("Body", body, (0, 1.15, -0.3), (1.8, 1.8, 3.2)),
            rbox("Cab", body, (0, 0.85, 1.55), (1.8, 1.2, 0.9)),
            box("Windscreen", "Window", (0, 1.25, 1.82), (1.5, 0.5, 0.5), rot=(-25, 0, 0), shadows=False),
            box("Stripe", stripe, (0, 1.2, -0.3), (1.83, 0.3, 3.0), shadows=False)] + \
        wheels("Tyre", (-0.85, 0.85), (1.3, -1.2), 0.35, 0.66, 0.25)


def stripes(name, a, b, y, width, depth, count, height=0.12, z=0.0):
    """An awning of alternating colours across x."""
    w = width / count
    return [box(f"{name}{i}", a if i % 2 == 0 else b, (-width / 2 + w * (i + 0.5), y, z), (w, height, depth))
            for i in range(count)]


# ---- Shared city props ------------------------------------------------------------------------------

prop("Can", 0, (0.4, 0.5, 0.4), [
    cyl("Body", "CarRed", (0, 0.22, 0), (0.3, 0.44, 0.3)),
    cyl("Band", "CarWhite", (0, 0.25, 0), (0.31, 0.1, 0.31), shadows=False),
    cyl("Top", "Metal", (0, 0.45, 0), (0.26, 0.03, 0.26), shadows=False)])
prop("Bottle", 0, (0.35, 0.7, 0.35), [
    cyl("Body", "Leaves", (0, 0.2, 0), (0.26, 0.4, 0.26)),
    cone("Shoulder", "Leaves", (0, 0.46, 0), (0.26, 0.14, 0.26)),
    cyl("Neck", "Leaves", (0, 0.58, 0), (0.1, 0.16, 0.1)),
    cyl("Label", "CarWhite", (0, 0.2, 0), (0.27, 0.16, 0.27), shadows=False)])
prop("Paper", 0, (0.6, 0.2, 0.5), [
    box("Sheet", "Plaza", (0, 0.04, 0), (0.56, 0.08, 0.42), rot=(0, 20, 0)),
    box("Headline", "Tyre", (0.05, 0.085, -0.02), (0.4, 0.01, 0.08), rot=(0, 20, 0), shadows=False),
    box("Column", "Roof", (-0.04, 0.085, 0.1), (0.3, 0.01, 0.14), rot=(0, 20, 0), shadows=False)])
prop("Parcel", 0, (0.6, 0.6, 0.6), [
    box("Box", "Trunk", (0, 0.25, 0), (0.5, 0.5, 0.5)),
    box("Tape", "Sidewalk", (0, 0.25, 0), (0.52, 0.51, 0.1), shadows=False)])
prop("Bin", 0, (0.7, 1.0, 0.7), [
    cyl("Body", "CarBlue", (0, 0.4, 0), (0.55, 0.8, 0.55)),
    cyl("Lid", "Metal", (0, 0.84, 0), (0.62, 0.08, 0.62))])
prop("Hydrant", 0, (0.5, 0.8, 0.5), [
    cyl("Body", "CarRed", (0, 0.3, 0), (0.3, 0.6, 0.3)),
    ball("Cap", "CarRed", (0, 0.62, 0), (0.3, 0.22, 0.3)),
    cyl("Nozzles", "Metal", (0, 0.42, 0), (0.12, 0.5, 0.12), rot=(0, 0, 90))])
prop("Cone", 0, (0.5, 0.8, 0.5), [
    box("Base", "Prop", (0, 0.03, 0), (0.5, 0.06, 0.5)),
    cone("Cone", "Prop", (0, 0.38, 0), (0.4, 0.7, 0.4)),
    cyl("Stripe", "CarWhite", (0, 0.4, 0), (0.26, 0.1, 0.26), shadows=False)])
prop("FlowerPot", 0, (0.7, 0.9, 0.7), [
    cyl("Pot", "Trunk", (0, 0.2, 0), (0.5, 0.4, 0.5)),
    ball("Flowers", "Leaves", (0, 0.55, 0), (0.6, 0.5, 0.6)),
    ball("Bloom", "CarYellow", (0.12, 0.72, 0.05), (0.2, 0.2, 0.2))])
prop("Bench", 1, (1.7, 1.0, 0.7), [
    box("Seat", "Trunk", (0, 0.45, 0), (1.6, 0.1, 0.5)),
    box("Back", "Trunk", (0, 0.75, -0.22), (1.6, 0.4, 0.08)),
    box("LegL", "Metal", (-0.65, 0.22, 0), (0.08, 0.45, 0.45)),
    box("LegR", "Metal", (0.65, 0.22, 0), (0.08, 0.45, 0.45))])
prop("Bush", 1, (1.2, 1.0, 1.2), [
    ball("Leaves", "Leaves", (0, 0.45, 0), (1.2, 0.9, 1.2)),
    ball("Top", "Grass", (0.2, 0.7, 0.1), (0.6, 0.5, 0.6))])
prop("Mailbox", 1, (0.6, 1.3, 0.6), [
    cyl("Post", "Metal", (0, 0.35, 0), (0.12, 0.7, 0.12)),
    rbox("Box", "CarBlue", (0, 0.95, 0), (0.5, 0.55, 0.45))])
prop("StreetSign", 1, (0.6, 2.4, 0.6), [
    cyl("Pole", "Metal", (0, 1.1, 0), (0.08, 2.2, 0.08)),
    box("Sign", "CarYellow", (0, 2.05, 0.06), (0.6, 0.6, 0.05), rot=(0, 0, 45)),
    box("Rim", "CarWhite", (0, 2.05, 0.04), (0.68, 0.68, 0.03), rot=(0, 0, 45), shadows=False)])
prop("LampPost", 1, (0.6, 3.2, 0.6), [
    cyl("Pole", "Metal", (0, 1.4, 0), (0.12, 2.8, 0.12)),
    part("Lamp", "LowSphere", "CarYellow", (0, 2.95, 0), (0.42, 0.42, 0.42)),
    cone("Cap", "Metal", (0, 3.2, 0), (0.45, 0.2, 0.45))])
prop("Tree", 2, (1.2, 3.6, 1.2), [
    cyl("Trunk", "Trunk", (0, 0.8, 0), (0.35, 1.6, 0.35)),
    ball("Crown", "Leaves", (0, 2.3, 0), (1.9, 1.7, 1.9)),
    ball("CrownTop", "Grass", (0.25, 3.0, -0.15), (1.1, 1.0, 1.1))])
prop("PineTree", 2, (1.2, 3.8, 1.2), [
    cyl("Trunk", "Trunk", (0, 0.5, 0), (0.3, 1.0, 0.3)),
    cone("Lower", "Leaves", (0, 1.6, 0), (1.8, 1.6, 1.8)),
    cone("Upper", "Leaves", (0, 2.7, 0), (1.3, 1.4, 1.3))])
prop("VendingMachine", 2, (1.1, 2.0, 0.9), [
    rbox("Body", "CarRed", (0, 0.95, 0), (1.0, 1.9, 0.8)),
    box("Front", "Window", (0, 1.15, 0.41), (0.7, 1.0, 0.02), shadows=False),
    box("Slot", "Metal", (0, 0.35, 0.41), (0.6, 0.15, 0.02), shadows=False)])
prop("Planter", 2, (2.2, 1.2, 0.9), [
    box("Box", "Trunk", (0, 0.3, 0), (2.1, 0.6, 0.8)),
    box("Soil", "Trunk", (0, 0.61, 0), (1.9, 0.02, 0.6), shadows=False),
    ball("ShrubA", "Leaves", (-0.55, 0.8, 0), (0.8, 0.6, 0.7)),
    ball("ShrubB", "Grass", (0.45, 0.8, 0), (0.9, 0.7, 0.7))])
prop("BusStop", 2, (2.6, 2.5, 1.3), [
    box("Roof", "Metal", (0, 2.35, 0), (2.6, 0.1, 1.3)),
    box("Back", "Window", (0, 1.3, -0.55), (2.4, 1.8, 0.05)),
    box("PostL", "Metal", (-1.2, 1.15, -0.55), (0.08, 2.3, 0.08)),
    box("PostR", "Metal", (1.2, 1.15, -0.55), (0.08, 2.3, 0.08)),
    box("Seat", "Trunk", (0, 0.45, -0.3), (1.8, 0.08, 0.4))])
prop("Kiosk", 3, (2.4, 2.8, 2.4), [
    box("Body", "BuildingCoral", (0, 1.0, 0), (2.2, 2.0, 2.2)),
    box("Roof", "RoofRed", (0, 2.15, 0), (2.6, 0.3, 2.6)),
    box("Sign", "CarYellow", (0, 2.55, 0), (1.6, 0.5, 0.1)),
    box("Window", "Window", (0, 1.2, 1.11), (1.6, 0.9, 0.02), shadows=False),
    box("Counter", "Plaza", (0, 0.75, 1.25), (1.8, 0.1, 0.4))])
prop("Bollard", 0, (0.35, 0.9, 0.35), [
    cyl("Post", "PaintBlack", (0, 0.4, 0), (0.22, 0.8, 0.22)),
    cyl("Band", "CarWhite", (0, 0.68, 0), (0.23, 0.1, 0.23), shadows=False),
    part("Cap", "LowSphere", "PaintBlack", (0, 0.8, 0), (0.22, 0.12, 0.22))])


def lights(length, y, half=0.62):
    """Head and tail lamps on a vehicle facing +z, length long, at height y."""
    return [box(f"Lamp{i}", m, (x, y, z), (0.34, 0.14, 0.04), shadows=False) for i, (m, x, z) in enumerate(
        [("CarWhite", -half, length / 2), ("CarWhite", half, length / 2), ("CarRed", -half, -length / 2),
         ("CarRed", half, -length / 2)])]


# The shapes of the traffic's cars, standing: parked along the kerbs and in the lots.
CAR_SHAPES = {
    "Car": lambda c: [rbox("Body", c, (0, 0.6, 0), (1.8, 0.7, 3.9)),
                      rbox("Cabin", "Window", (0, 1.15, -0.2), (1.6, 0.6, 2.0)),
                      rbox("Roof", c, (0, 1.47, -0.2), (1.5, 0.08, 1.8))] + lights(3.92, 0.68),
    "Hatch": lambda c: [rbox("Body", c, (0, 0.62, 0.1), (1.75, 0.76, 3.4)),
                        rbox("Cabin", "Window", (0, 1.22, -0.35), (1.56, 0.7, 2.1)),
                        rbox("Roof", c, (0, 1.6, -0.35), (1.46, 0.08, 1.95))] + [
        box(f"Lamp{i}", m, (x, 0.72, z), (0.3, 0.14, 0.04), shadows=False) for i, (m, x, z) in enumerate(
            [("CarWhite", -0.6, 1.81), ("CarWhite", 0.6, 1.81), ("CarRed", -0.6, -1.61), ("CarRed", 0.6, -1.61)])],
    "Van": lambda c: [rbox("Body", c, (0, 1.02, 0), (1.86, 1.5, 3.95)),
                      box("Glass", "Window", (0, 1.38, 0.35), (1.9, 0.46, 2.9), shadows=False),
                      box("Bumper", "Metal", (0, 0.42, 1.98), (1.7, 0.2, 0.1))] + lights(3.97, 0.7),
    "Pickup": lambda c: [rbox("Cab", c, (0, 0.95, 0.85), (1.8, 1.3, 1.9)),
                         box("Glass", "Window", (0, 1.3, 0.95), (1.84, 0.42, 1.4), shadows=False),
                         box("Bed", c, (0, 0.62, -1.05), (1.8, 0.62, 1.9)),
                         box("Load", "Tyre", (0, 0.94, -1.05), (1.6, 0.04, 1.7), shadows=False)] + lights(3.82, 0.7),
}
# name -> (shape, paint); the four sedans keep their old names.
PARKED = {f"ParkedCar{c}": ("Car", "Car" + c) for c in ("Red", "Blue", "Yellow", "White")}
PARKED.update({f"Parked{shape}{c}": (shape, "Car" + c) for shape, colours in (
    ("Hatch", ("Green", "Orange", "Teal", "Pink")), ("Van", ("White", "Blue")), ("Pickup", ("Red", "Black")))
    for c in colours})
for name, (shape, paint) in PARKED.items():
    prop(name, 3, (1.9, 1.8 if shape == "Van" else 1.6, 4.0), CAR_SHAPES[shape](paint) +
         wheels("Tyre", (-0.85, 0.85), (1.25, -1.25), 0.32, 0.62, 0.25))

# ---- Downtown: office streets -----------------------------------------------------------------------

prop("Downtown/TrashBag", 0, (0.7, 0.7, 0.7), [
    ball("Bag", "PaintBlack", (0, 0.28, 0), (0.65, 0.56, 0.6)),
    ball("Neck", "PaintBlack", (0, 0.6, 0), (0.18, 0.16, 0.18)),
    box("Tie", "CarYellow", (0, 0.66, 0), (0.28, 0.05, 0.06), shadows=False)])
prop("Downtown/ShoppingBag", 0, (0.6, 0.8, 0.4), [
    box("Bag", "PaintPink", (0, 0.27, 0), (0.5, 0.54, 0.26)),
    box("Logo", "CarWhite", (0, 0.3, 0.135), (0.22, 0.22, 0.01), shadows=False),
    box("HandleL", "PaintBlack", (-0.12, 0.62, 0), (0.04, 0.16, 0.04)),
    box("HandleR", "PaintBlack", (0.12, 0.62, 0), (0.04, 0.16, 0.04)),
    box("HandleTop", "PaintBlack", (0, 0.7, 0), (0.28, 0.04, 0.04))])
prop("Downtown/NewsBox", 1, (0.7, 1.3, 0.6), [
    box("Legs", "Metal", (0, 0.2, 0), (0.5, 0.4, 0.4)),
    rbox("Box", "CarBlue", (0, 0.8, 0), (0.65, 0.8, 0.55)),
    box("Window", "Window", (0, 0.9, 0.28), (0.45, 0.35, 0.02), shadows=False),
    box("Paper", "Plaza", (0, 0.9, 0.27), (0.38, 0.25, 0.01), shadows=False),
    box("Top", "CarBlue", (0, 1.24, 0), (0.7, 0.06, 0.6))])
prop("Downtown/Scooter", 1, (0.6, 1.2, 1.3), [
    box("Deck", "PaintTeal", (0, 0.14, 0), (0.16, 0.06, 1.0)),
    box("Stem", "Metal", (0, 0.6, 0.45), (0.05, 0.95, 0.05), rot=(-10, 0, 0)),
    box("Bar", "PaintBlack", (0, 1.06, 0.52), (0.55, 0.05, 0.05)),
    cyl("Front", "Tyre", (0, 0.1, 0.5), (0.2, 0.06, 0.2), rot=(0, 0, 90)),
    cyl("Back", "Tyre", (0, 0.1, -0.45), (0.2, 0.06, 0.2), rot=(0, 0, 90))])
prop("Downtown/PhoneBooth", 2, (1.1, 2.5, 1.1), [
    box("Base", "Tyre", (0, 0.05, 0), (1.05, 0.1, 1.05)),
    box("Frame", "CarRed", (0, 1.15, 0), (1.0, 2.1, 1.0)),
    box("GlassN", "Window", (0, 1.25, 0.51), (0.7, 1.4, 0.02), shadows=False),
    box("GlassE", "Window", (0.51, 1.25, 0), (0.02, 1.4, 0.7), shadows=False),
    box("GlassW", "Window", (-0.51, 1.25, 0), (0.02, 1.4, 0.7), shadows=False),
    box("Roof", "CarRed", (0, 2.28, 0), (1.1, 0.16, 1.1)),
    box("Sign", "CarWhite", (0, 2.05, 0.52), (0.6, 0.14, 0.02), shadows=False)])
prop("Downtown/FoodTruck", 3, (2.0, 2.8, 4.2), van("CarYellow", "CarRed") + [
    box("Hatch", "Tyre", (0.91, 1.4, -0.4), (0.02, 0.8, 1.8), shadows=False),
    box("Awning", "CarRed", (1.2, 2.0, -0.4), (0.6, 0.06, 2.0), rot=(0, 0, -15)),
    box("Sign", "CarWhite", (0, 2.2, -0.3), (1.2, 0.35, 1.6))])

# ---- Park: lawns, a pond, a playground --------------------------------------------------------------

prop("Park/Duck", 0, (0.5, 0.6, 0.7), [
    ball("Body", "CarYellow", (0, 0.2, 0), (0.42, 0.34, 0.6)),
    ball("Head", "CarYellow", (0, 0.46, 0.2), (0.26, 0.26, 0.26)),
    cone("Beak", "Prop", (0, 0.44, 0.36), (0.1, 0.16, 0.1), rot=(90, 0, 0)),
    ball("Tail", "CarYellow", (0, 0.28, -0.28), (0.16, 0.16, 0.16))])
prop("Park/PicnicBasket", 0, (0.7, 0.6, 0.5), [
    box("Basket", "Prop", (0, 0.17, 0), (0.6, 0.34, 0.4)),
    box("Cloth", "CarRed", (0, 0.35, 0), (0.62, 0.04, 0.42)),
    box("Check", "CarWhite", (0, 0.372, 0), (0.2, 0.01, 0.42), shadows=False),
    box("HandleL", "Trunk", (-0.2, 0.46, 0), (0.04, 0.2, 0.04)),
    box("HandleR", "Trunk", (0.2, 0.46, 0), (0.04, 0.2, 0.04)),
    box("HandleTop", "Trunk", (0, 0.56, 0), (0.44, 0.04, 0.04))])
prop("Park/FlowerBed", 1, (1.3, 0.8, 1.3), [
    cyl("Rim", "Stone", (0, 0.15, 0), (1.3, 0.3, 1.3)),
    cyl("Soil", "WoodDark", (0, 0.31, 0), (1.15, 0.02, 1.15), shadows=False)] + [
    ball(f"Bloom{i}", m, (x, 0.45, z), (0.32, 0.28, 0.32))
    for i, (m, x, z) in enumerate([("CarRed", 0.3, 0.1), ("CarYellow", -0.25, 0.25), ("PaintPink", -0.1, -0.32),
                                   ("PaintPurple", 0.2, -0.28), ("CarWhite", 0, 0)])])
prop("Park/Birdbath", 1, (0.8, 1.1, 0.8), [
    cyl("Foot", "Stone", (0, 0.06, 0), (0.5, 0.12, 0.5)),
    cyl("Column", "Stone", (0, 0.5, 0), (0.18, 0.8, 0.18)),
    cyl("Bowl", "Stone", (0, 0.95, 0), (0.8, 0.14, 0.8)),
    cyl("Water", "Water", (0, 1.03, 0), (0.66, 0.02, 0.66), shadows=False),
    ball("Bird", "CarBlue", (0.22, 1.1, 0), (0.14, 0.12, 0.2))])
prop("Park/Swing", 2, (2.4, 2.4, 1.4), [
    box("BeamTop", "PaintTeal", (0, 2.2, 0), (2.4, 0.1, 0.1))] + [
    box(f"Leg{i}", "PaintTeal", (x, 1.1, z * 0.45), (0.08, 2.25, 0.08), rot=(z * 12, 0, 0))
    for i, (x, z) in enumerate([(-1.1, 1), (-1.1, -1), (1.1, 1), (1.1, -1)])] + [
    obj(f"Seat{i}", pos=(x, 0, 0), children=[
        box("RopeL", "Metal", (-0.2, 1.4, 0), (0.03, 1.6, 0.03), shadows=False),
        box("RopeR", "Metal", (0.2, 1.4, 0), (0.03, 1.6, 0.03), shadows=False),
        box("Seat", m, (0, 0.58, 0), (0.5, 0.06, 0.26))]) for i, (x, m) in enumerate([(-0.5, "CarRed"), (0.5, "CarYellow")])])
prop("Park/Slide", 2, (1.0, 2.3, 3.0), [
    box("Ladder", "Metal", (0, 1.0, -1.2), (0.6, 2.0, 0.08), rot=(-10, 0, 0)),
    box("Platform", "PaintTeal", (0, 1.9, -0.95), (0.8, 0.08, 0.6)),
    box("RailL", "CarYellow", (-0.38, 1.2, 0.3), (0.06, 0.25, 2.6), rot=(38, 0, 0)),
    box("RailR", "CarYellow", (0.38, 1.2, 0.3), (0.06, 0.25, 2.6), rot=(38, 0, 0)),
    box("Chute", "CarRed", (0, 1.05, 0.3), (0.7, 0.06, 2.6), rot=(38, 0, 0))])
prop("Park/Gazebo", 3, (3.4, 3.4, 3.4), [
    cyl("Floor", "WoodLight", (0, 0.12, 0), (3.3, 0.24, 3.3))] + [
    cyl(f"Post{i}", "CarWhite", (x, 1.2, z), (0.14, 2.2, 0.14)) for i, (x, z) in
    enumerate([(1.3, 0), (-1.3, 0), (0, 1.3), (0, -1.3), (0.92, 0.92), (-0.92, 0.92), (0.92, -0.92), (-0.92, -0.92)])] + [
    cyl("Eave", "CarWhite", (0, 2.35, 0), (3.2, 0.14, 3.2)),
    cone("Roof", "PaintTeal", (0, 2.95, 0), (3.6, 1.1, 3.6)),
    ball("Finial", "CarYellow", (0, 3.55, 0), (0.22, 0.22, 0.22))])

# ---- Harbour: quays, boats, containers --------------------------------------------------------------

prop("Harbour/Buoy", 0, (0.6, 1.0, 0.6), [
    cyl("Float", "CarRed", (0, 0.25, 0), (0.56, 0.5, 0.56)),
    cyl("Band", "CarWhite", (0, 0.3, 0), (0.57, 0.14, 0.57), shadows=False),
    cone("Top", "CarRed", (0, 0.7, 0), (0.36, 0.4, 0.36)),
    ball("Light", "CarYellow", (0, 0.92, 0), (0.12, 0.12, 0.12))])
prop("Harbour/FishCrate", 0, (0.8, 0.5, 0.6), [
    box("Crate", "CarBlue", (0, 0.15, 0), (0.7, 0.3, 0.5)),
    box("Ice", "CarWhite", (0, 0.29, 0), (0.62, 0.04, 0.42), shadows=False)] + [
    pill(f"Fish{i}", "Metal", (x, 0.35, z), (0.16, 0.5, 0.12), rot=(90, yaw, 0))
    for i, (x, z, yaw) in enumerate([(-0.15, 0.02, 10), (0.05, -0.05, -15), (0.2, 0.05, 5)])])
prop("Harbour/Barrel", 1, (0.8, 1.0, 0.8), [
    cyl("Staves", "WoodLight", (0, 0.45, 0), (0.7, 0.9, 0.7)),
    cyl("Belly", "WoodLight", (0, 0.45, 0), (0.76, 0.45, 0.76)),
    cyl("HoopTop", "Metal", (0, 0.78, 0), (0.72, 0.06, 0.72), shadows=False),
    cyl("HoopBottom", "Metal", (0, 0.12, 0), (0.72, 0.06, 0.72), shadows=False)])
prop("Harbour/Anchor", 1, (1.2, 1.5, 0.4), [
    box("Shank", "PaintBlack", (0, 0.75, 0), (0.14, 1.3, 0.14)),
    box("Stock", "PaintBlack", (0, 1.25, 0), (0.7, 0.12, 0.12)),
    cyl("Ring", "Metal", (0, 1.45, 0), (0.22, 0.06, 0.22), rot=(90, 0, 0)),
    box("ArmL", "PaintBlack", (-0.3, 0.25, 0), (0.6, 0.14, 0.14), rot=(0, 0, 35)),
    box("ArmR", "PaintBlack", (0.3, 0.25, 0), (0.6, 0.14, 0.14), rot=(0, 0, -35)),
    cone("FlukeL", "PaintBlack", (-0.58, 0.46, 0), (0.2, 0.3, 0.14)),
    cone("FlukeR", "PaintBlack", (0.58, 0.46, 0), (0.2, 0.3, 0.14))])
prop("Harbour/RowBoat", 2, (1.4, 0.8, 3.2), [
    rbox("Hull", "CarWhite", (0, 0.3, 0), (1.3, 0.6, 3.0)),
    cone("Bow", "CarWhite", (0, 0.3, 1.6), (1.3, 0.6, 0.6), rot=(90, 0, 0)),
    box("Inside", "WoodLight", (0, 0.55, 0), (1.05, 0.1, 2.7), shadows=False),
    box("Trim", "CarBlue", (0, 0.45, 0), (1.34, 0.1, 3.04), shadows=False),
    box("Thwart", "WoodDark", (0, 0.62, 0.2), (1.05, 0.06, 0.3)),
    box("OarL", "WoodDark", (-0.6, 0.7, -0.2), (0.08, 0.05, 2.0), rot=(0, 15, 0)),
    box("OarR", "WoodDark", (0.6, 0.7, -0.2), (0.08, 0.05, 2.0), rot=(0, -15, 0))])
prop("Harbour/Forklift", 3, (1.5, 2.4, 2.6), [
    rbox("Body", "CarYellow", (0, 0.7, -0.2), (1.3, 0.9, 1.8)),
    box("Counterweight", "PaintBlack", (0, 0.6, -1.1), (1.3, 0.8, 0.3)),
    box("Seat", "PaintBlack", (0, 1.25, -0.3), (0.5, 0.2, 0.5)),
    box("CagePostFL", "PaintBlack", (-0.55, 1.6, 0.35), (0.06, 1.3, 0.06)),
    box("CagePostFR", "PaintBlack", (0.55, 1.6, 0.35), (0.06, 1.3, 0.06)),
    box("CagePostBL", "PaintBlack", (-0.55, 1.6, -0.8), (0.06, 1.3, 0.06)),
    box("CagePostBR", "PaintBlack", (0.55, 1.6, -0.8), (0.06, 1.3, 0.06)),
    box("CageRoof", "PaintBlack", (0, 2.25, -0.22), (1.2, 0.06, 1.25)),
    box("MastL", "Metal", (-0.35, 1.1, 0.85), (0.1, 2.2, 0.1)),
    box("MastR", "Metal", (0.35, 1.1, 0.85), (0.1, 2.2, 0.1)),
    box("ForkL", "Metal", (-0.3, 0.12, 1.4), (0.12, 0.06, 1.0)),
    box("ForkR", "Metal", (0.3, 0.12, 1.4), (0.12, 0.06, 1.0))] +
    wheels("Tyre", (-0.6, 0.6), (0.5, -0.8), 0.28, 0.56, 0.22))
for colour, material in (("Red", "Rust"), ("Blue", "CarBlue"), ("Green", "PaintGreen")):
    prop("Harbour/Container" + colour, 3, (2.2, 2.3, 4.6), [
        box("Box", material, (0, 1.1, 0), (2.1, 2.2, 4.5))] + [
        box(f"Rib{i}", material, (0, 1.1, -1.8 + i * 0.9), (2.2, 2.1, 0.08)) for i in range(5)] + [
        box("Doors", "Metal", (0, 1.1, -2.26), (1.9, 2.0, 0.03), shadows=False),
        box("Roof", material, (0, 2.23, 0), (2.12, 0.06, 4.52))])

# ---- Suburb: gardens ------------------------------------------------------------------------------

prop("Suburb/Gnome", 0, (0.5, 0.9, 0.5), [
    cyl("Body", "CarBlue", (0, 0.2, 0), (0.34, 0.4, 0.34)),
    ball("Beard", "CarWhite", (0, 0.42, 0.08), (0.28, 0.22, 0.2)),
    ball("Face", "Skin", (0, 0.52, 0.02), (0.22, 0.2, 0.22)),
    cone("Hat", "CarRed", (0, 0.74, 0), (0.3, 0.36, 0.3))])
prop("Suburb/WateringCan", 0, (0.7, 0.6, 0.4), [
    cyl("Can", "PaintGreen", (0, 0.2, 0), (0.34, 0.4, 0.34)),
    box("Spout", "PaintGreen", (0.3, 0.3, 0), (0.4, 0.06, 0.06), rot=(0, 0, 35)),
    cyl("Rose", "PaintGreen", (0.48, 0.43, 0), (0.12, 0.06, 0.12), rot=(0, 0, 55)),
    box("Handle", "PaintGreen", (-0.08, 0.48, 0), (0.3, 0.05, 0.05))])
prop("Suburb/LawnMower", 1, (0.7, 1.0, 1.3), [
    rbox("Deck", "CarRed", (0, 0.22, 0.2), (0.6, 0.25, 0.7)),
    cyl("Engine", "PaintBlack", (0, 0.42, 0.2), (0.32, 0.2, 0.32)),
    box("Handle", "Metal", (0, 0.6, -0.35), (0.5, 0.05, 0.05)),
    box("BarL", "Metal", (-0.22, 0.45, -0.2), (0.04, 0.05, 0.7), rot=(35, 0, 0)),
    box("BarR", "Metal", (0.22, 0.45, -0.2), (0.04, 0.05, 0.7), rot=(35, 0, 0)),
    box("Bag", "PaintGreen", (0, 0.3, -0.25), (0.4, 0.3, 0.35))] +
    wheels("Tyre", (-0.33, 0.33), (0.45, -0.05), 0.1, 0.2, 0.06))
prop("Suburb/Grill", 1, (0.8, 1.1, 0.8), [
    ball("Bowl", "PaintBlack", (0, 0.7, 0), (0.65, 0.45, 0.65)),
    ball("Lid", "PaintBlack", (0, 0.82, 0), (0.62, 0.5, 0.62)),
    cyl("Knob", "Metal", (0, 1.08, 0), (0.1, 0.06, 0.1)),
    box("LegA", "Metal", (0.2, 0.28, 0), (0.04, 0.6, 0.04), rot=(0, 0, 15)),
    box("LegB", "Metal", (-0.1, 0.28, 0.17), (0.04, 0.6, 0.04), rot=(15, 0, -8)),
    box("LegC", "Metal", (-0.1, 0.28, -0.17), (0.04, 0.6, 0.04), rot=(-15, 0, -8))])
prop("Suburb/Doghouse", 2, (1.3, 1.5, 1.5), [
    box("Body", "WoodLight", (0, 0.45, 0), (1.1, 0.9, 1.3)),
    box("RoofL", "RoofRed", (-0.32, 1.1, 0), (0.75, 0.08, 1.45), rot=(0, 0, 40)),
    box("RoofR", "RoofRed", (0.32, 1.1, 0), (0.75, 0.08, 1.45), rot=(0, 0, -40)),
    box("Gable", "WoodLight", (0, 0.98, 0.6), (0.78, 0.4, 0.06), rot=(0, 0, 45)),
    rbox("Door", "PaintBlack", (0, 0.38, 0.66), (0.45, 0.55, 0.02), shadows=False),
    box("Bowl", "CarRed", (0.45, 0.05, 0.8), (0.25, 0.1, 0.25))])
prop("Suburb/Trampoline", 2, (2.4, 0.9, 2.4), [
    cyl("Frame", "CarBlue", (0, 0.7, 0), (2.4, 0.1, 2.4)),
    cyl("Mat", "PaintBlack", (0, 0.73, 0), (2.0, 0.06, 2.0), shadows=False)] + [
    box(f"Leg{i}", "Metal", (x, 0.35, z), (0.06, 0.7, 0.06))
    for i, (x, z) in enumerate([(0.9, 0.5), (-0.9, 0.5), (0, -1.05), (0.9, -0.5), (-0.9, -0.5), (0, 1.05)])])
prop("Suburb/Camper", 3, (2.0, 2.5, 4.6), [
    rbox("Body", "CarWhite", (0, 1.3, 0), (1.9, 1.9, 4.2)),
    box("Stripe", "Prop", (0, 1.25, 0), (1.93, 0.25, 4.0), shadows=False),
    box("WindowL", "Window", (-0.96, 1.65, 0.6), (0.02, 0.5, 1.2), shadows=False),
    box("WindowR", "Window", (0.96, 1.65, -0.6), (0.02, 0.5, 1.2), shadows=False),
    box("Door", "Roof", (0.96, 1.2, 1.0), (0.02, 1.3, 0.6), shadows=False),
    box("Hitch", "Metal", (0, 0.35, 2.4), (0.1, 0.1, 0.8))] +
    wheels("Tyre", (-0.9, 0.9), (0.0,), 0.35, 0.7, 0.25))
prop("Suburb/Shed", 3, (2.2, 2.6, 2.2), [
    box("Body", "PaintGreen", (0, 0.95, 0), (2.0, 1.9, 2.0)),
    box("RoofL", "Roof", (-0.55, 2.2, 0), (1.3, 0.1, 2.2), rot=(0, 0, 25)),
    box("RoofR", "Roof", (0.55, 2.2, 0), (1.3, 0.1, 2.2), rot=(0, 0, -25)),
    box("Gable", "PaintGreen", (0, 2.05, 0.9), (1.1, 0.6, 0.1), rot=(0, 0, 45)),
    box("Door", "WoodDark", (0, 0.8, 1.01), (0.8, 1.6, 0.02), shadows=False),
    box("Window", "Window", (1.01, 1.2, 0), (0.02, 0.5, 0.6), shadows=False)])

# ---- Market: stalls and produce -----------------------------------------------------------------------

prop("Market/Melon", 0, (0.6, 0.5, 0.7), [
    ball("Rind", "PaintGreen", (0, 0.24, 0), (0.5, 0.45, 0.65)),
    ball("StripeA", "Leaves", (0.1, 0.24, 0), (0.34, 0.46, 0.66), shadows=False),
    ball("StripeB", "Leaves", (-0.1, 0.24, 0), (0.34, 0.46, 0.66), shadows=False)])
prop("Market/AppleCrate", 0, (0.8, 0.6, 0.6), [
    box("Crate", "WoodLight", (0, 0.15, 0), (0.7, 0.3, 0.5))] + [
    ball(f"Apple{i}", "CarRed" if i % 3 else "PaintGreen", (-0.24 + (i % 4) * 0.16, 0.34, -0.12 + (i // 4) * 0.16),
         (0.17, 0.17, 0.17)) for i in range(8)])
prop("Market/Sack", 1, (0.7, 1.0, 0.7), [
    ball("Sack", "Hay", (0, 0.4, 0), (0.66, 0.8, 0.6)),
    cyl("Neck", "Hay", (0, 0.82, 0), (0.26, 0.14, 0.26)),
    cyl("Tie", "WoodDark", (0, 0.8, 0), (0.28, 0.05, 0.28), shadows=False),
    box("Print", "Trunk", (0, 0.45, 0.3), (0.3, 0.2, 0.02), shadows=False)])
prop("Market/Barrow", 1, (0.8, 0.8, 1.7), [
    box("Tray", "PaintGreen", (0, 0.5, 0.1), (0.7, 0.3, 0.9)),
    box("Load", "Hay", (0, 0.68, 0.1), (0.6, 0.1, 0.8), shadows=False),
    cyl("Wheel", "Tyre", (0, 0.2, 0.65), (0.4, 0.1, 0.4), rot=(0, 0, 90)),
    box("HandleL", "WoodDark", (-0.28, 0.5, -0.5), (0.05, 0.05, 0.9), rot=(-10, 0, 0)),
    box("HandleR", "WoodDark", (0.28, 0.5, -0.5), (0.05, 0.05, 0.9), rot=(-10, 0, 0)),
    box("LegL", "Metal", (-0.25, 0.2, -0.3), (0.04, 0.4, 0.04)),
    box("LegR", "Metal", (0.25, 0.2, -0.3), (0.04, 0.4, 0.04))])
prop("Market/FlowerStand", 2, (1.8, 1.6, 1.2), [
    box("Lower", "WoodLight", (0, 0.3, 0.25), (1.7, 0.6, 0.5)),
    box("Upper", "WoodLight", (0, 0.75, -0.25), (1.7, 0.4, 0.5))] + [
    cyl(f"Bucket{i}", "Metal", (x, y, z), (0.3, 0.3, 0.3)) for i, (x, y, z) in
    enumerate([(-0.55, 0.75, 0.25), (0, 0.75, 0.25), (0.55, 0.75, 0.25), (-0.55, 1.1, -0.25), (0, 1.1, -0.25), (0.55, 1.1, -0.25)])] + [
    ball(f"Bunch{i}", m, (x, y + 0.3, z), (0.4, 0.3, 0.4)) for i, (m, x, y, z) in
    enumerate([("CarRed", -0.55, 0.75, 0.25), ("CarYellow", 0, 0.75, 0.25), ("PaintPink", 0.55, 0.75, 0.25),
               ("PaintPurple", -0.55, 1.1, -0.25), ("CarWhite", 0, 1.1, -0.25), ("Prop", 0.55, 1.1, -0.25)])])
for colour, (a, b) in (("Red", ("CarRed", "CarWhite")), ("Green", ("PaintGreen", "CarWhite")),
                       ("Blue", ("CarBlue", "CarYellow"))):
    prop("Market/Stall" + colour, 3, (3.0, 2.8, 2.0), [
        box("Table", "WoodLight", (0, 0.45, 0.3), (2.8, 0.9, 1.1)),
        box("Cloth", a, (0, 0.9, 0.3), (2.86, 0.04, 1.16), shadows=False)] + [
        box(f"Post{i}", "WoodDark", (x, 1.3, z), (0.1, 2.6, 0.1))
        for i, (x, z) in enumerate([(-1.4, 0.9), (1.4, 0.9), (-1.4, -0.8), (1.4, -0.8)])] +
        stripes("Awning", a, b, 2.6, 3.1, 2.1, 6) + [
        ball(f"Goods{i}", m, (x, 1.05, 0.3), (0.5, 0.3, 0.6)) for i, (m, x) in
        enumerate([("Prop", -0.9), ("PaintGreen", 0), ("CarRed", 0.9)])])

# ---- Old town: cobbles, wells, statues ----------------------------------------------------------------

prop("OldTown/Jug", 0, (0.5, 0.8, 0.5), [
    ball("Belly", "Rust", (0, 0.3, 0), (0.46, 0.5, 0.46)),
    cyl("Neck", "Rust", (0, 0.6, 0), (0.2, 0.2, 0.2)),
    cyl("Lip", "Rust", (0, 0.71, 0), (0.28, 0.04, 0.28)),
    box("Handle", "Rust", (0.18, 0.55, 0), (0.06, 0.26, 0.06), rot=(0, 0, -20))])
prop("OldTown/FlowerBox", 0, (0.9, 0.6, 0.4), [
    box("Box", "WoodDark", (0, 0.15, 0), (0.85, 0.3, 0.3))] + [
    ball(f"Bloom{i}", "CarRed" if i % 2 == 0 else "PaintPink", (-0.3 + i * 0.2, 0.38, 0), (0.24, 0.22, 0.24))
    for i in range(4)] + [ball("Leaves", "Leaves", (0, 0.32, 0), (0.8, 0.16, 0.26), shadows=False)])
prop("OldTown/StreetLantern", 1, (0.6, 2.8, 0.6), [
    cyl("Foot", "PaintBlack", (0, 0.1, 0), (0.3, 0.2, 0.3)),
    cyl("Post", "PaintBlack", (0, 1.2, 0), (0.1, 2.2, 0.1)),
    box("Lantern", "CarYellow", (0, 2.45, 0), (0.34, 0.42, 0.34)),
    cone("Cap", "PaintBlack", (0, 2.78, 0), (0.46, 0.24, 0.46)),
    box("Frame", "PaintBlack", (0, 2.24, 0), (0.4, 0.04, 0.4))])
prop("OldTown/Cart", 2, (1.5, 1.5, 2.4), [
    box("Bed", "WoodLight", (0, 0.75, 0.1), (1.2, 0.12, 1.8)),
    box("SideL", "WoodLight", (-0.58, 0.95, 0.1), (0.06, 0.3, 1.8)),
    box("SideR", "WoodLight", (0.58, 0.95, 0.1), (0.06, 0.3, 1.8)),
    box("Hay", "Hay", (0, 1.05, 0.1), (1.05, 0.5, 1.6)),
    cyl("WheelL", "WoodDark", (-0.7, 0.55, 0.1), (1.1, 0.1, 1.1), rot=(0, 0, 90)),
    cyl("WheelR", "WoodDark", (0.7, 0.55, 0.1), (1.1, 0.1, 1.1), rot=(0, 0, 90)),
    box("ShaftL", "WoodDark", (-0.4, 0.6, -1.1), (0.06, 0.06, 1.0), rot=(-10, 0, 0)),
    box("ShaftR", "WoodDark", (0.4, 0.6, -1.1), (0.06, 0.06, 1.0), rot=(-10, 0, 0))])
prop("OldTown/Well", 2, (1.8, 2.6, 1.8), [
    cyl("Ring", "Stone", (0, 0.4, 0), (1.6, 0.8, 1.6)),
    cyl("Water", "Water", (0, 0.78, 0), (1.3, 0.02, 1.3), shadows=False),
    box("PostL", "WoodDark", (-0.7, 1.3, 0), (0.1, 1.8, 0.1)),
    box("PostR", "WoodDark", (0.7, 1.3, 0), (0.1, 1.8, 0.1)),
    box("RoofL", "RoofRed", (0, 2.25, -0.35), (1.8, 0.06, 0.9), rot=(-30, 0, 0)),
    box("RoofR", "RoofRed", (0, 2.25, 0.35), (1.8, 0.06, 0.9), rot=(30, 0, 0)),
    cyl("Winch", "WoodDark", (0, 1.7, 0), (0.16, 1.4, 0.16), rot=(0, 0, 90)),
    cyl("Bucket", "WoodLight", (0, 1.2, 0), (0.3, 0.3, 0.3))])
prop("OldTown/Statue", 3, (1.6, 3.6, 1.6), [
    box("Plinth", "Stone", (0, 0.5, 0), (1.4, 1.0, 1.4)),
    box("Cornice", "Stone", (0, 1.03, 0), (1.55, 0.1, 1.55)),
    pill("Body", "Bronze", (0, 1.9, 0), (0.6, 1.4, 0.5)),
    ball("Head", "Bronze", (0, 2.85, 0), (0.36, 0.4, 0.36)),
    pill("ArmUp", "Bronze", (0.35, 2.9, 0), (0.16, 0.9, 0.16), rot=(0, 0, -20)),
    pill("ArmDown", "Bronze", (-0.35, 2.0, 0), (0.16, 0.7, 0.16), rot=(0, 0, 15)),
    cyl("Torch", "CarYellow", (0.5, 3.35, 0), (0.14, 0.14, 0.14))])
prop("OldTown/Cannon", 3, (1.4, 1.4, 2.8), [
    box("Carriage", "WoodDark", (0, 0.45, -0.2), (0.9, 0.4, 1.6)),
    cyl("Barrel", "PaintBlack", (0, 0.85, 0.3), (0.4, 2.2, 0.4), rot=(80, 0, 0)),
    cyl("Muzzle", "PaintBlack", (0, 1.02, 1.38), (0.5, 0.15, 0.5), rot=(80, 0, 0)),
    ball("Breech", "PaintBlack", (0, 0.7, -0.75), (0.42, 0.42, 0.42))] +
    wheels("WoodDark", (-0.55, 0.55), (0.2,), 0.45, 0.9, 0.12))

# ---- Campus: students and lecture halls ---------------------------------------------------------------

prop("Campus/BookStack", 0, (0.6, 0.6, 0.5), [
    box(f"Book{i}", m, (dx, 0.06 + i * 0.12, 0), (0.5 - i * 0.04, 0.11, 0.38), rot=(0, yaw, 0))
    for i, (m, dx, yaw) in enumerate([("CarRed", 0, 0), ("CarBlue", 0.02, 12), ("PaintGreen", -0.02, -8),
                                      ("CarYellow", 0.01, 20)])])
prop("Campus/Backpack", 0, (0.5, 0.7, 0.4), [
    rbox("Bag", "Prop", (0, 0.3, 0), (0.45, 0.6, 0.28)),
    rbox("Pocket", "CarBlue", (0, 0.2, 0.15), (0.34, 0.26, 0.08)),
    box("StrapL", "PaintBlack", (-0.12, 0.35, -0.16), (0.05, 0.5, 0.03)),
    box("StrapR", "PaintBlack", (0.12, 0.35, -0.16), (0.05, 0.5, 0.03)),
    box("Loop", "PaintBlack", (0, 0.63, 0), (0.14, 0.05, 0.05))])
prop("Campus/Bicycle", 1, (0.6, 1.1, 1.8), [
    cyl("FrontWheel", "Tyre", (0, 0.36, 0.55), (0.72, 0.05, 0.72), rot=(0, 0, 90)),
    cyl("BackWheel", "Tyre", (0, 0.36, -0.55), (0.72, 0.05, 0.72), rot=(0, 0, 90)),
    box("Top", "CarRed", (0, 0.72, 0), (0.05, 0.05, 0.9)),
    box("Down", "CarRed", (0, 0.55, 0.2), (0.05, 0.05, 0.8), rot=(-35, 0, 0)),
    box("Fork", "Metal", (0, 0.6, 0.5), (0.04, 0.55, 0.04), rot=(-15, 0, 0)),
    box("Bar", "PaintBlack", (0, 0.92, 0.44), (0.5, 0.04, 0.04)),
    box("Seat", "PaintBlack", (0, 0.86, -0.35), (0.12, 0.05, 0.24)),
    box("Post", "Metal", (0, 0.62, -0.3), (0.04, 0.45, 0.04))])
prop("Campus/NoticeBoard", 1, (1.4, 1.9, 0.4), [
    box("LegL", "WoodDark", (-0.6, 0.9, 0), (0.08, 1.8, 0.08)),
    box("LegR", "WoodDark", (0.6, 0.9, 0), (0.08, 1.8, 0.08)),
    box("Board", "Trunk", (0, 1.3, 0), (1.25, 0.8, 0.06)),
    box("Roof", "WoodDark", (0, 1.8, 0), (1.4, 0.06, 0.36))] + [
    box(f"Note{i}", m, (x, y, 0.035), (0.25, 0.3, 0.01), shadows=False) for i, (m, x, y) in
    enumerate([("CarWhite", -0.35, 1.4), ("CarYellow", 0.0, 1.2), ("PaintPink", 0.35, 1.45), ("CarWhite", 0.3, 1.05)])])
prop("Campus/Telescope", 2, (1.4, 2.0, 1.4), [
    box("LegA", "Metal", (0.3, 0.5, 0), (0.05, 1.1, 0.05), rot=(0, 0, 18)),
    box("LegB", "Metal", (-0.15, 0.5, 0.26), (0.05, 1.1, 0.05), rot=(18, 0, -9)),
    box("LegC", "Metal", (-0.15, 0.5, -0.26), (0.05, 1.1, 0.05), rot=(-18, 0, -9)),
    cyl("Tube", "CarWhite", (0, 1.35, 0.2), (0.3, 1.6, 0.3), rot=(55, 0, 0)),
    cyl("Lens", "PaintBlack", (0, 1.81, 0.85), (0.34, 0.08, 0.34), rot=(55, 0, 0)),
    cyl("Eyepiece", "PaintBlack", (0, 0.92, -0.42), (0.1, 0.2, 0.1), rot=(55, 0, 0))])
prop("Campus/BikeRack", 2, (2.6, 1.2, 1.8), [
    box("Rail", "Metal", (0, 0.35, 0), (2.4, 0.06, 0.06))] + [
    obj(f"Bike{i}", pos=(x, 0, 0), children=[
        cyl("FrontWheel", "Tyre", (0, 0.36, 0.55), (0.72, 0.05, 0.72), rot=(0, 0, 90)),
        cyl("BackWheel", "Tyre", (0, 0.36, -0.55), (0.72, 0.05, 0.72), rot=(0, 0, 90)),
        box("Frame", m, (0, 0.68, 0), (0.05, 0.05, 0.95)),
        box("Bar", "PaintBlack", (0, 0.9, 0.45), (0.45, 0.04, 0.04)),
        box("Seat", "PaintBlack", (0, 0.84, -0.35), (0.12, 0.05, 0.24))])
    for i, (x, m) in enumerate([(-0.8, "CarBlue"), (0, "PaintGreen"), (0.8, "CarYellow")])])
prop("Campus/Globe", 3, (2.2, 3.4, 2.2), [
    cyl("Base", "Stone", (0, 0.3, 0), (1.6, 0.6, 1.6)),
    cyl("Stem", "Bronze", (0, 0.8, 0), (0.2, 0.6, 0.2)),
    ball("Earth", "CarBlue", (0, 2.0, 0), (2.0, 2.0, 2.0)),
    ball("LandA", "PaintGreen", (0.45, 2.35, 0.5), (1.0, 0.8, 0.9)),
    ball("LandB", "PaintGreen", (-0.55, 1.75, 0.35), (0.8, 0.9, 1.0)),
    ball("LandC", "Hay", (0.1, 1.55, -0.6), (0.9, 0.6, 0.7)),
    cyl("Ring", "Bronze", (0, 2.0, 0), (2.3, 0.05, 2.3), rot=(0, 0, 23))])

# ---- Industrial: yards and sheds ----------------------------------------------------------------------

prop("Industrial/Pallet", 0, (1.1, 0.4, 0.9), [
    box(f"Slat{i}", "WoodLight", (0, 0.13, -0.36 + i * 0.18), (1.0, 0.04, 0.12)) for i in range(5)] + [
    box(f"Block{i}", "WoodDark", (x, 0.05, 0), (0.12, 0.1, 0.8)) for i, x in enumerate((-0.42, 0, 0.42))] + [
    box("Sacks", "Hay", (0, 0.28, 0), (0.7, 0.26, 0.55))])
prop("Industrial/GasBottle", 0, (0.4, 1.0, 0.4), [
    cyl("Body", "CarYellow", (0, 0.4, 0), (0.32, 0.8, 0.32)),
    ball("Shoulder", "CarYellow", (0, 0.8, 0), (0.32, 0.2, 0.32)),
    cyl("Valve", "Metal", (0, 0.92, 0), (0.1, 0.12, 0.1)),
    cyl("Band", "CarRed", (0, 0.65, 0), (0.33, 0.08, 0.33), shadows=False)])
prop("Industrial/OilDrum", 1, (0.8, 1.1, 0.8), [
    cyl("Drum", "CarBlue", (0, 0.5, 0), (0.7, 1.0, 0.7)),
    cyl("RimTop", "Metal", (0, 0.99, 0), (0.72, 0.04, 0.72), shadows=False),
    cyl("RibA", "Metal", (0, 0.35, 0), (0.72, 0.04, 0.72), shadows=False),
    cyl("RibB", "Metal", (0, 0.68, 0), (0.72, 0.04, 0.72), shadows=False),
    box("Label", "CarYellow", (0, 0.52, 0.35), (0.3, 0.22, 0.02), shadows=False)])
prop("Industrial/CableSpool", 2, (1.0, 1.7, 1.7), [
    cyl("DiscL", "WoodLight", (-0.4, 0.8, 0), (1.6, 0.1, 1.6), rot=(0, 0, 90)),
    cyl("DiscR", "WoodLight", (0.4, 0.8, 0), (1.6, 0.1, 1.6), rot=(0, 0, 90)),
    cyl("Cable", "PaintBlack", (0, 0.8, 0), (1.1, 0.75, 1.1), rot=(0, 0, 90)),
    cyl("Hub", "Metal", (0, 0.8, 0), (0.2, 0.95, 0.2), rot=(0, 0, 90))])
prop("Industrial/Generator", 2, (1.4, 1.5, 2.2), [
    box("Skid", "PaintBlack", (0, 0.08, 0), (1.3, 0.16, 2.1)),
    rbox("Housing", "CarYellow", (0, 0.7, 0), (1.2, 1.1, 1.9)),
    box("Vent", "PaintBlack", (0.61, 0.75, 0.2), (0.02, 0.6, 1.0), shadows=False),
    cyl("Exhaust", "Metal", (0.3, 1.35, -0.6), (0.12, 0.4, 0.12)),
    box("Panel", "CarWhite", (0, 0.8, 0.96), (0.6, 0.4, 0.02), shadows=False)])
prop("Industrial/Excavator", 3, (2.4, 3.0, 4.2), [
    box("TrackL", "PaintBlack", (-0.85, 0.35, 0), (0.55, 0.7, 3.0)),
    box("TrackR", "PaintBlack", (0.85, 0.35, 0), (0.55, 0.7, 3.0)),
    rbox("Body", "CarYellow", (0, 1.1, -0.3), (1.9, 0.8, 2.2)),
    rbox("Cab", "CarYellow", (-0.45, 1.95, 0.2), (0.9, 1.0, 1.0)),
    box("CabGlass", "Window", (-0.45, 2.0, 0.71), (0.75, 0.6, 0.02), shadows=False),
    box("Boom", "CarYellow", (0.45, 1.9, 1.2), (0.3, 0.3, 2.0), rot=(-35, 0, 0)),
    box("Stick", "CarYellow", (0.45, 1.7, 2.35), (0.25, 0.25, 1.3), rot=(50, 0, 0)),
    box("Bucket", "Metal", (0.45, 0.55, 2.55), (0.7, 0.5, 0.5))])

# ---- Beach: sand and surf -----------------------------------------------------------------------------

prop("Beach/BeachBall", 0, (0.6, 0.6, 0.6), [
    ball("Ball", "CarWhite", (0, 0.28, 0), (0.56, 0.56, 0.56)),
    ball("StripeA", "CarRed", (0, 0.28, 0), (0.57, 0.57, 0.2), shadows=False),
    ball("StripeB", "CarBlue", (0, 0.28, 0), (0.2, 0.57, 0.57), shadows=False),
    ball("Cap", "CarYellow", (0, 0.56, 0), (0.12, 0.04, 0.12), shadows=False)])
prop("Beach/SandCastle", 0, (0.8, 0.8, 0.8), [
    box("Base", "Sand", (0, 0.15, 0), (0.7, 0.3, 0.7))] + [
    cyl(f"Tower{i}", "Sand", (x, 0.35, z), (0.22, 0.4, 0.22)) for i, (x, z) in
    enumerate([(0.3, 0.3), (-0.3, 0.3), (0.3, -0.3), (-0.3, -0.3)])] + [
    cyl("Keep", "Sand", (0, 0.45, 0), (0.3, 0.3, 0.3)),
    cone("Spire", "Sand", (0, 0.7, 0), (0.3, 0.2, 0.3)),
    box("Flag", "CarRed", (0.06, 0.82, 0), (0.12, 0.08, 0.01))])
prop("Beach/Surfboard", 1, (0.7, 2.3, 0.5), [
    pill("Board", "Prop", (0, 1.1, 0), (0.6, 2.2, 0.1), rot=(0, 0, 0)),
    box("Stripe", "CarWhite", (0, 1.1, 0.051), (0.1, 1.9, 0.01), shadows=False),
    box("Stand", "WoodDark", (0, 0.08, 0), (0.6, 0.16, 0.45)),
    box("Fin", "CarBlue", (0, 0.55, -0.1), (0.04, 0.25, 0.15))])
prop("Beach/Parasol", 1, (1.0, 2.5, 1.0), [
    cyl("Pole", "CarWhite", (0, 1.1, 0), (0.07, 2.2, 0.07)),
    cone("Canopy", "CarRed", (0, 2.2, 0), (2.4, 0.55, 2.4)),
    cone("Inner", "CarWhite", (0, 2.22, 0), (1.5, 0.55, 1.5), shadows=False),
    ball("Top", "CarRed", (0, 2.5, 0), (0.12, 0.12, 0.12)),
    box("Towel", "CarBlue", (0.6, 0.02, 0.3), (0.8, 0.02, 1.6), shadows=False)])
prop("Beach/DeckChair", 1, (0.8, 1.0, 1.4), [
    box("FrameL", "WoodLight", (-0.32, 0.35, 0), (0.05, 0.05, 1.3), rot=(-20, 0, 0)),
    box("FrameR", "WoodLight", (0.32, 0.35, 0), (0.05, 0.05, 1.3), rot=(-20, 0, 0)),
    box("LegL", "WoodLight", (-0.32, 0.25, 0.35), (0.05, 0.5, 0.05), rot=(25, 0, 0)),
    box("LegR", "WoodLight", (0.32, 0.25, 0.35), (0.05, 0.5, 0.05), rot=(25, 0, 0))] +
    stripes("Cloth", "PaintTeal", "CarWhite", 0.42, 0.6, 1.1, 4, 0.02) + [
    box("Back", "PaintTeal", (0, 0.7, -0.45), (0.6, 0.6, 0.02), rot=(-25, 0, 0))])
prop("Beach/IceCreamCart", 2, (1.5, 2.4, 2.0), [
    rbox("Cart", "CarWhite", (0, 0.75, 0), (1.2, 0.8, 1.6)),
    box("Band", "PaintPink", (0, 0.9, 0), (1.22, 0.2, 1.62), shadows=False),
    cyl("WheelL", "Tyre", (-0.65, 0.3, 0.2), (0.6, 0.08, 0.6), rot=(0, 0, 90)),
    cyl("WheelR", "Tyre", (0.65, 0.3, 0.2), (0.6, 0.08, 0.6), rot=(0, 0, 90)),
    cyl("Pole", "Metal", (0, 1.6, 0), (0.05, 1.4, 0.05)),
    cone("Umbrella", "PaintPink", (0, 2.3, 0), (1.6, 0.35, 1.6)),
    cone("Cone", "Prop", (0.3, 1.27, 0.3), (0.18, 0.3, 0.18), rot=(180, 0, 0)),
    ball("Scoop", "PaintPink", (0.3, 1.45, 0.3), (0.22, 0.2, 0.22))])
prop("Beach/LifeguardTower", 3, (2.4, 3.8, 2.4), [
    box(f"Leg{i}", "WoodLight", (x, 0.9, z), (0.12, 1.8, 0.12)) for i, (x, z) in
    enumerate([(-0.9, -0.9), (0.9, -0.9), (-0.9, 0.9), (0.9, 0.9)])] + [
    box("Deck", "WoodLight", (0, 1.85, 0), (2.2, 0.1, 2.2)),
    box("Hut", "CarWhite", (0, 2.5, -0.2), (1.7, 1.2, 1.5)),
    box("Window", "Window", (0, 2.6, 0.56), (1.2, 0.5, 0.02), shadows=False),
    box("Cross", "CarRed", (0, 2.55, -0.96), (0.5, 0.15, 0.02), shadows=False),
    box("CrossUp", "CarRed", (0, 2.55, -0.96), (0.15, 0.5, 0.02), shadows=False),
    box("Roof", "CarRed", (0, 3.2, -0.2), (2.0, 0.15, 1.8)),
    box("Ramp", "WoodLight", (0, 0.9, 1.6), (0.7, 0.08, 1.9), rot=(45, 0, 0))])
prop("Beach/SpeedBoat", 3, (1.9, 1.7, 4.6), [
    box("Trailer", "Metal", (0, 0.3, 0), (1.2, 0.1, 4.2)),
    rbox("Hull", "CarWhite", (0, 0.8, -0.2), (1.7, 0.7, 3.6)),
    cone("Bow", "CarWhite", (0, 0.8, 1.9), (1.7, 0.9, 0.7), rot=(90, 0, 0)),
    box("Stripe", "CarBlue", (0, 0.75, -0.2), (1.72, 0.15, 3.5), shadows=False),
    box("Screen", "Window", (0, 1.35, 0.6), (1.3, 0.4, 0.05), rot=(-30, 0, 0), shadows=False),
    box("Seat", "PaintTeal", (0, 1.25, -0.4), (1.2, 0.25, 0.6)),
    box("Motor", "PaintBlack", (0, 1.0, -2.1), (0.4, 0.7, 0.35))] +
    wheels("Tyre", (-0.65, 0.65), (-0.6,), 0.3, 0.5, 0.18))

# ---- Stadium: match day ---------------------------------------------------------------------------

prop("Stadium/Football", 0, (0.6, 0.6, 0.6), [
    ball("Ball", "CarWhite", (0, 0.28, 0), (0.56, 0.56, 0.56))] + [
    ball(f"Patch{i}", "PaintBlack", (x, 0.28 + y, z), (0.17, 0.17, 0.17), shadows=False)
    for i, (x, y, z) in enumerate([(0, 0.24, 0), (0.24, 0.05, 0.05), (-0.2, 0.06, 0.14), (0.05, 0.02, -0.25),
                                   (0.1, -0.12, 0.22)])])
prop("Stadium/Popcorn", 0, (0.5, 0.8, 0.5), [
    cyl("Box", "CarWhite", (0, 0.25, 0), (0.4, 0.5, 0.4))] + [
    box(f"Stripe{i}", "CarRed", (0, 0.25, 0), (0.41, 0.5, 0.08), rot=(0, i * 60, 0), shadows=False) for i in range(3)] + [
    ball("Top", "CarYellow", (0, 0.54, 0), (0.42, 0.22, 0.42)),
    ball("Heap", "CarYellow", (0.05, 0.64, 0), (0.24, 0.18, 0.24))])
prop("Stadium/Cooler", 1, (0.9, 0.7, 0.6), [
    rbox("Box", "CarBlue", (0, 0.25, 0), (0.8, 0.5, 0.5)),
    box("Lid", "CarWhite", (0, 0.53, 0), (0.82, 0.08, 0.52)),
    box("Handle", "CarWhite", (0, 0.62, 0), (0.4, 0.05, 0.08))])
prop("Stadium/Flag", 1, (0.8, 2.6, 0.4), [
    cyl("Pole", "Metal", (0, 1.2, 0), (0.06, 2.4, 0.06)),
    box("Top", "PaintTeal", (0.4, 2.1, 0), (0.75, 0.25, 0.02)),
    box("Middle", "CarWhite", (0.4, 1.85, 0), (0.75, 0.25, 0.02)),
    box("Bottom", "PaintTeal", (0.4, 1.6, 0), (0.75, 0.25, 0.02)),
    cyl("Foot", "Tyre", (0, 0.06, 0), (0.4, 0.12, 0.4))])
prop("Stadium/Goal", 2, (3.4, 1.9, 1.4), [
    box("PostL", "CarWhite", (-1.6, 0.9, 0.6), (0.12, 1.8, 0.12)),
    box("PostR", "CarWhite", (1.6, 0.9, 0.6), (0.12, 1.8, 0.12)),
    box("Bar", "CarWhite", (0, 1.8, 0.6), (3.32, 0.12, 0.12)),
    box("BackL", "Metal", (-1.6, 0.7, -0.5), (0.06, 1.4, 0.06)),
    box("BackR", "Metal", (1.6, 0.7, -0.5), (0.06, 1.4, 0.06)),
    box("TopL", "Metal", (-1.6, 1.62, 0.05), (0.05, 0.05, 1.2), rot=(-20, 0, 0)),
    box("TopR", "Metal", (1.6, 1.62, 0.05), (0.05, 0.05, 1.2), rot=(-20, 0, 0))] + [
    box(f"Net{i}", "Metal", (0, 0.25 + i * 0.35, -0.5 + i * 0.18), (3.2, 0.03, 0.03), shadows=False) for i in range(5)] + [
    box(f"Mesh{i}", "Metal", (-1.2 + i * 0.6, 0.95, -0.14), (0.03, 1.5, 0.03), rot=(-27, 0, 0), shadows=False)
    for i in range(5)])
prop("Stadium/HotdogStand", 3, (2.2, 3.2, 2.4), [
    rbox("Cart", "CarRed", (0, 0.9, 0), (2.0, 1.1, 1.5)),
    box("Counter", "Metal", (0, 1.47, 0.2), (2.0, 0.06, 1.0)),
    cyl("WheelL", "Tyre", (-1.05, 0.35, 0), (0.7, 0.1, 0.7), rot=(0, 0, 90)),
    cyl("WheelR", "Tyre", (1.05, 0.35, 0), (0.7, 0.1, 0.7), rot=(0, 0, 90)),
    pill("Bun", "Prop", (0, 2.4, 0), (0.8, 2.0, 0.8), rot=(0, 0, 90)),
    pill("Sausage", "CarRed", (0, 2.6, 0), (0.45, 2.3, 0.45), rot=(0, 0, 90)),
    box("Mustard", "CarYellow", (0, 2.83, 0), (1.6, 0.05, 0.1), shadows=False),
    box("PostL", "Metal", (-0.8, 1.9, 0), (0.06, 0.9, 0.06)),
    box("PostR", "Metal", (0.8, 1.9, 0), (0.06, 0.9, 0.06))])
prop("Stadium/TeamBus", 3, (2.4, 3.0, 6.8), [
    rbox("Body", "PaintTeal", (0, 1.5, 0), (2.3, 2.4, 6.6)),
    box("Windows", "Window", (0, 1.95, 0), (2.32, 0.8, 5.8), shadows=False),
    box("Windscreen", "Window", (0, 1.7, 3.31), (2.0, 1.4, 0.02), shadows=False),
    box("Stripe", "CarWhite", (0, 1.2, 0), (2.33, 0.25, 6.4), shadows=False)] +
    wheels("Tyre", (-1.1, 1.1), (2.2, -2.2), 0.45, 0.9, 0.3))
