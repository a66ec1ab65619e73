"""Kinds of city block. Each builder lays one 12 x 12 block of a level: its ground, its walls and decor, the
props it places one by one, and the keep-out zones its scatters respect; DRESSING (dressing.py) says which
scatters dress it. What a kind looks like in a district (materials, building style, what stands where)
comes from the district's data, so a new district is data and a new kind is one function here.
"""
from . import pieces
from .dressing import BLOCK, RING
from .fmt import obj, part, slab


def door_face(kind, ox, oz, rng):
    """The outward face of a building's entrance: away from the block's centre."""
    if kind in ("tower", "hall", "warehouse"):
        return rng.choice([(0, -1), (0, 1), (-1, 0), (1, 0)])
    if kind == "pair":
        return (-1, 0) if ox < 0 else (1, 0)
    return rng.choice([(-1 if ox < 0 else 1, 0), (0, -1 if oz < 0 else 1)])


# kind -> offsets of its buildings from the block's centre, their footprint, the floors (min, max)
BUILT = {
    "tower": ([(0, 0)], (8, 8), (3, 4)),
    "pair": ([(-2.1, 0), (2.1, 0)], (3.8, 8), (2, 3)),
    "quad": ([(ox, oz) for ox in (-2.1, 2.1) for oz in (-2.1, 2.1)], (3.8, 3.8), (1, 3)),
    "hall": ([(0, 0.6)], (9, 6.8), (2, 3)),
    "warehouse": ([(0, 0)], (8.6, 8), (2, 2)),
    "houses": ([(-2.3, -2.3), (2.3, 2.3)], (3.8, 3.8), (1, 2)),
}


def built(L, kind, b):
    offsets, size, floors = BUILT[kind]
    style = L.d.building_style.get(kind, "tower" if kind != "houses" else "house")
    doors = []
    for ox, oz in offsets:
        face = door_face(kind, ox, oz, L.rng)
        i = L.next_building()
        fan = style == "tower" and kind == "tower" and i % 3 == 0
        inst, extra = pieces.building(f"Building{i}", b.cx + ox, b.cz + oz, size[0], size[1], L.rng.randint(*floors),
                                      L.d.palette[i % len(L.d.palette)], L.d.roofs[i % len(L.d.roofs)],
                                      style=style, fan=fan, door=face, trim=L.d.trim)
        L.buildings.append(inst)
        L.decor += extra
        # The entrance seen from the sidewalk's middle line: nothing is put in front of it.
        doors.append((b.cx + face[0] * RING, b.cz + oz) if face[0] else (b.cx + ox, b.cz + face[1] * RING))
    zones = [("Entrances", "AroundPoints", doors, 1.5)]
    if kind == "houses":
        # The houses' own corners are lawn; the two free quadrants are gardens.
        L.ground.append(slab(f"Lawn{b.key}", b.cx, b.cz, 9.0, 9.0, "Grass", 0.045, 0.01))
        zones.append(("Houses", "AroundPoints", [(b.cx + ox, b.cz + oz) for ox, oz in offsets], 2.9))
    return zones


def paths(L, b, material):
    L.ground.append(slab(f"PathA{b.key}", b.cx, b.cz, BLOCK, 1.6, material, 0.045, 0.01))
    L.ground.append(slab(f"PathB{b.key}", b.cx, b.cz, 1.6, BLOCK, material, 0.045, 0.01))


def centrepiece(L, b, spot):
    """The park's middle: a windmill (decor) or one of the district's big props."""
    x, z = spot
    what = L.d.centrepieces["park"]
    if what == "windmill":
        L.decor.append(pieces.windmill(f"Windmill{b.key}", x, z))
        L.taken.append((x, z, 1.2))
    else:
        L.place(what, x, z, L.rng.choice([0, 90, 180, 270]), 1.8, force=True)
    return [("Centre", "AroundPoints", [spot], 2.4)]


def park(L, b):
    paths(L, b, L.d.paths)
    L.mess.append((b.cx - 2.8, b.cz + 2.8))
    return centrepiece(L, b, (b.cx, b.cz))


def playground(L, b):
    paths(L, b, L.d.paths)
    L.ground.append(slab(f"Sandpit{b.key}", b.cx - 3.3, b.cz - 3.3, 4.4, 4.4, "Sand", 0.05, 0.01))
    things = [("Park/Swing", b.cx + 3.4, b.cz + 3.5, 0), ("Park/Slide", b.cx - 3.4, b.cz + 3.4, 90),
              ("Suburb/Trampoline", b.cx + 3.4, b.cz - 3.4, 0)]
    for name, x, z, yaw in things:
        L.place(name, x, z, yaw, 1.6, force=True)
    L.mess.append((b.cx - 3.3, b.cz - 3.3))
    return [("Rides", "AroundPoints", [(x, z) for _, x, z, _ in things], 2.0)]


def pond(L, b):
    L.decor.append(pieces.pond(f"Pond{b.key}", b.cx, b.cz, 3.6))
    L.taken.append((b.cx, b.cz, 4.0))
    return [("Pond", "AroundPoints", [(b.cx, b.cz)], 4.0)]


def pitch(L, b):
    L.ground.append(slab(f"Pitch{b.key}", b.cx, b.cz, 9.0, 9.6, "Grass", 0.045, 0.01))
    for i, (w, d, z) in enumerate([(9.0, 0.12, -4.8), (9.0, 0.12, 4.8), (9.0, 0.12, 0.0)]):
        L.ground.append(slab(f"Line{b.key}{i}", b.cx, b.cz + z, w, d, "RoadLine", 0.052, 0.004))
    for i, x in enumerate((-4.5, 4.5)):
        L.ground.append(slab(f"Side{b.key}{i}", b.cx + x, b.cz, 0.12, 9.6, "RoadLine", 0.052, 0.004))
    L.place("Stadium/Goal", b.cx, b.cz - 3.9, 0, 1.5, force=True)
    L.place("Stadium/Goal", b.cx, b.cz + 3.9, 180, 1.5, force=True)
    for dx in (-2.0, 0.0, 2.0):
        L.place("Stadium/Football", b.cx + dx, b.cz + (0.8 if dx else -0.8), 0, 0.4, force=True)
    L.mess.append((b.cx, b.cz))
    return [("Goals", "AroundPoints", [(b.cx, b.cz - 3.9), (b.cx, b.cz + 3.9)], 2.0)]


def plaza(L, b):
    L.decor.append(pieces.fountain(f"Fountain{b.key}", b.cx, b.cz, L.d.stone))
    L.taken.append((b.cx, b.cz, 2.6))
    stands = [(b.cx - 3.6, b.cz + 3.6, 180), (b.cx + 3.6, b.cz - 3.6, 0), (b.cx + 3.6, b.cz + 3.8, 0)]
    for i, (x, z, yaw) in enumerate(stands):
        L.place(L.d.stands[i % len(L.d.stands)], x, z, yaw, 1.6)
    L.mess.append((b.cx - 3.5, b.cz - 3.0))
    return [("Fountain", "AroundPoints", [(b.cx, b.cz)], 3.6),
            ("Stands", "AroundPoints", [(x, z) for x, z, _ in stands], 2.6)]


def square(L, b):
    """A square with a big prop in its middle (a well, a statue) instead of a fountain."""
    L.place(L.d.centrepieces["square"], b.cx, b.cz, 0, 1.8, force=True)
    corners = [(b.cx - 3.8, b.cz - 3.8), (b.cx + 3.8, b.cz + 3.8)]
    for i, (x, z) in enumerate(corners):
        L.place(L.d.stands[i % len(L.d.stands)], x, z, 45 + 180 * i, 1.6)
    L.mess.append((b.cx + 3.0, b.cz - 3.0))
    return [("Centre", "AroundPoints", [(b.cx, b.cz)], 2.2), ("Stands", "AroundPoints", corners, 2.4)]


def fanzone(L, b):
    for i, (x, z, yaw) in enumerate([(b.cx - 3.4, b.cz + 3.4, 180), (b.cx + 3.4, b.cz - 3.4, 0),
                                     (b.cx - 3.4, b.cz - 3.4, 0), (b.cx + 3.4, b.cz + 3.4, 180)]):
        L.place(L.d.stands[i % len(L.d.stands)], x, z, yaw, 1.6)
    L.place("Stadium/Flag", b.cx, b.cz, 0, 0.5, force=True)
    L.mess.append((b.cx, b.cz + 1.5))
    return [("Stands", "AroundPoints", [(b.cx + sx * 3.4, b.cz + sz * 3.4) for sx in (-1, 1) for sz in (-1, 1)], 2.4),
            ("Flag", "AroundPoints", [(b.cx, b.cz)], 0.8)]


def stalls(L, b):
    """Two rows of market stalls facing the aisle between them."""
    spots = []
    for row, (z, yaw) in enumerate(((-2.4, 0), (2.4, 180))):
        for i, x in enumerate((-3.5, 0.0, 3.5)):
            name = L.d.stands[(row * 3 + i) % len(L.d.stands)]
            L.place(name, b.cx + x, b.cz + z, yaw, 1.5, force=True)
            spots.append((b.cx + x, b.cz + z))
    L.mess.append((b.cx, b.cz))
    return [("Stalls", "AroundPoints", spots, 1.6)]


def yard(L, b):
    """A paved yard with rows of the district's big things (containers) and room between them."""
    spots = []
    for row, z in enumerate((-2.8, 2.8)):
        for i, x in enumerate((-2.6, 2.6)):
            name = L.d.lot[(row * 2 + i + b.ix) % len(L.d.lot)]
            L.place(name, b.cx + x, b.cz + z, 90, 1.5, force=True)
            spots.append((b.cx + x, b.cz + z))
    L.mess.append((b.cx, b.cz))
    return [("Rows", "Inside", [(b.cx - 5.2, b.cz + 1.6), (b.cx + 5.2, b.cz + 1.6), (b.cx + 5.2, b.cz + 4.2),
                                (b.cx - 5.2, b.cz + 4.2)], 0.3),
            ("RowsS", "Inside", [(b.cx - 5.2, b.cz - 4.2), (b.cx + 5.2, b.cz - 4.2), (b.cx + 5.2, b.cz - 1.6),
                                 (b.cx - 5.2, b.cz - 1.6)], 0.3)]


def basin(L, b):
    """A dock basin: water fenced in by the quay's railing, walked round on the quay."""
    inner = BLOCK - 4.0
    L.ground.append(slab(f"Water{b.key}", b.cx, b.cz, inner, inner, "Water", 0.05, 0.01))
    t = 0.3
    for i, (x, z, w, d) in enumerate([(0, -inner / 2, inner + t, t), (0, inner / 2, inner + t, t),
                                      (-inner / 2, 0, t, inner), (inner / 2, 0, t, inner)]):
        L.walls.append(pieces.hedge(f"Quay{b.key}{i}", b.cx + x, b.cz + z, w, d, "Metal", 0.9))
    for i, (x, z, yaw) in enumerate([(-1.6, 1.2, 10), (1.8, -1.0, 200)]):
        L.decor.append(boat_decor(f"Boat{b.key}{i}", b.cx + x, b.cz + z, yaw))
    return [("Water", "Inside", [(b.cx - inner / 2, b.cz - inner / 2), (b.cx + inner / 2, b.cz - inner / 2),
                                 (b.cx + inner / 2, b.cz + inner / 2), (b.cx - inner / 2, b.cz + inner / 2)], 0.6)]


def boat_decor(name, x, z, yaw):
    """A moored boat on the water (out of reach: only decor)."""
    return obj(name, pos=(x, 0.05, z), rot=(0, yaw, 0), children=[
        part("Hull", "RoundedBox", "CarWhite", (0, 0.3, 0), (1.6, 0.6, 4.0)),
        part("Deck", "Box", "WoodLight", (0, 0.61, 0), (1.3, 0.04, 3.4), shadows=False),
        part("Cabin", "RoundedBox", "CarBlue", (0, 0.95, -0.4), (1.1, 0.7, 1.4)),
        part("Mast", "Cylinder", "Metal", (0, 2.2, 0.6), (0.08, 3.2, 0.08))])


def sand(L, b):
    L.place(L.d.centrepieces["sand"], b.cx, b.cz, L.rng.choice([0, 180]), 1.8, force=True)
    L.mess.append((b.cx + 3.0, b.cz + 3.0))
    return [("Centre", "AroundPoints", [(b.cx, b.cz)], 2.2)]


def parking(L, b):
    lot = L.d.lot
    for row, (z, yaw) in enumerate(((2.8, 0), (-2.8, 180))):
        for i, x in enumerate((-4.6, -2.3, 0.0, 2.3, 4.6)):
            L.place(lot[(i + row + b.ix + b.iz) % len(lot)], b.cx + x, b.cz + z, yaw, 1.1)
    L.ground.append(slab(f"Parking{b.key}", b.cx, b.cz, BLOCK - 1, BLOCK - 1, "Road", 0.045, 0.01))
    return []


# kind -> (builder, ground surface role); the district names the material of each role.
KINDS = {
    **{kind: (lambda L, b, kind=kind: built(L, kind, b), "paved") for kind in BUILT},
    "park": (park, "green"), "playground": (playground, "green"), "pond": (pond, "green"), "pitch": (pitch, "green"),
    "plaza": (plaza, "square"), "square": (square, "square"), "fanzone": (fanzone, "square"),
    "stalls": (stalls, "square"), "yard": (yard, "yard"), "basin": (basin, "paved"), "sand": (sand, "sand"),
    "parking": (parking, "paved"),
}
# Kinds with no walk round their sidewalk.
NO_PEOPLE = {"parking"}
