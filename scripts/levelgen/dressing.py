"""Dressing: ObjectScatter components, as data.

A scatter fills an area of a level with copies of prop templates; dustopolis-scatter places the copies and
bakes them into the level file. Here a scatter is data: a ROLE (spacing, how many, jitter), the district's
template mix for that role, an area (the scatter's own path, in the scatter object's plane) and the
keep-out zones it respects (modifier paths under the level's KeepOut object). DRESSING says which roles
dress which areas of each kind of block.
"""
from .fmt import obj
from .props import PROPS, template_path

SCATTER = "ObjectScatter::ObjectScatter"
PATH = "ObjectScatter::ObjectScatterPath"

BLOCK, STREET = 12.0, 6.0
PITCH = BLOCK + STREET
HALF = BLOCK / 2
RING = HALF - 1.0  # the sidewalk's middle line, from the block's centre


def weighted(*pairs):
    """A template list where a name repeated n times is n times as likely (each copy picks one entry)."""
    return [name for name, n in pairs for _ in range(n)]


# minDistance keeps any two copies of a scatter apart (the widest scattered props are about 2.4 long);
# intensity is the most copies one scatter keeps, for a 12-unit street or one side of a block; yaw is the
# random turn either way (degrees); scale the random size. A district's density multiplies intensity and
# its spacing minDistance.
ROLES = {
    "street": {"minDistance": 1.4, "intensity": 6, "yaw": 180, "scale": (1.0, 1.0)},
    "sidewalk": {"minDistance": 1.3, "intensity": 9, "yaw": 180, "scale": (1.0, 1.0)},
    "lawn": {"minDistance": 1.5, "intensity": 8, "yaw": 180, "scale": (0.85, 1.15)},
    "square": {"minDistance": 1.6, "intensity": 7, "yaw": 180, "scale": (0.9, 1.1)},
    "aisle": {"minDistance": 1.3, "intensity": 8, "yaw": 180, "scale": (0.9, 1.1)},
    "yard": {"minDistance": 1.5, "intensity": 14, "yaw": 180, "scale": (0.9, 1.1)},
    "north": {"minDistance": 2.0, "intensity": 60, "yaw": 180, "scale": (0.9, 1.15)},
}

def square_loop(half):
    return [(-half, -half), (half, -half), (half, half), (-half, half)]


QUADRANT = [(1.5, 1.5), (5.2, 1.5), (5.2, 5.2), (1.5, 5.2)]  # a quarter of a block
AISLE = [(-5.2, -0.5), (5.2, -0.5), (5.2, 0.5), (-5.2, 0.5)]  # the lane between two rows of stalls
SQUARE = square_loop(5.2)

# Areas of a block, each one scatter: (name, distribution, points round the block's centre, width, yaw of
# the scatter object, times the role's number of copies). The ring is the sidewalk's middle line; the
# inner ring circles a square's or a park's middle, which stays free for what stands there.
AREAS = {
    "ring": [("Ring", "Alongside", square_loop(RING), 0.55, 0, 4.0)],
    "inner": [("Inner", "Alongside", square_loop(3.6), 1.3, 0, 4.0)],
    "gardens": [("GardenNW", "Inside", QUADRANT, None, 270, 1.0), ("GardenSE", "Inside", QUADRANT, None, 90, 1.0)],
    "aisle": [("Aisle", "Inside", AISLE, None, 0, 1.0)],
    "square": [("Square", "Inside", SQUARE, None, 0, 1.0)],
}

# Kind of block -> (role, area) pairs. The template mix of a role comes from the district.
DRESSING = {
    "tower": [("sidewalk", "ring")],
    "pair": [("sidewalk", "ring")],
    "quad": [("sidewalk", "ring")],
    "hall": [("sidewalk", "ring")],
    "warehouse": [("sidewalk", "ring")],
    "houses": [("sidewalk", "ring"), ("lawn", "gardens")],
    "park": [("lawn", "inner"), ("sidewalk", "ring")],
    "pond": [("lawn", "ring")],
    "playground": [("lawn", "inner")],
    "pitch": [("lawn", "ring")],
    "plaza": [("square", "inner"), ("sidewalk", "ring")],
    "square": [("square", "inner"), ("sidewalk", "ring")],
    "fanzone": [("square", "inner")],
    "stalls": [("aisle", "aisle"), ("sidewalk", "ring")],
    "yard": [("yard", "square")],
    "basin": [("sidewalk", "ring")],
    "sand": [("lawn", "square")],
    "parking": [],
}


def path_component(points, mode, width=None, loop=None):
    c = {"type": PATH, "points": [list(p) for p in points], "distribution": mode}
    if width is not None:
        c["width"] = width
    if loop is not None:
        c["loop"] = loop
    return c


def scatter_object(name, pos, yaw, path, role, mix, count, modifiers, spacing=1.0):
    """path: the scatter's own ObjectScatterPath component; count: times the role's number of copies."""
    st = ROLES[role]
    lo, hi = st["scale"]
    for t in mix:
        assert t in PROPS, f"mix names an unknown prop: {t}"
    comp = {"type": SCATTER, "spread": "BlueNoise",
            "randomRotation": {"min": [0, -st["yaw"], 0], "max": [0, st["yaw"], 0]},
            "randomScale": {"min": [lo, lo, lo], "max": [hi, hi, hi]},
            "intensity": max(1, round(st["intensity"] * count)), "minDistance": round(st["minDistance"] * spacing, 2),
            "templates": [{"template": template_path(t)} for t in mix],
            "modifierPaths": [{"object": m, "component": PATH} for m in modifiers]}
    return obj(name, pos=pos, rot=(0, yaw, 0) if yaw else None, components=[path, comp])


def keepout_object(name, mode, points, width, loop=None):
    """A keep-out zone at the level's origin: its points are world (x, z)."""
    return obj(name, components=[path_component(points, mode, width, loop)])


class Dressing:
    """The level's Dressing (scatters) and KeepOut (zones) objects, built block by block."""

    def __init__(self, level, mixes, density, spacing):
        self.level = level
        self.mixes = mixes      # role -> weighted template names
        self.density = density  # times each role's number of copies
        self.spacing = spacing  # times each role's distance between copies
        self.groups = []        # Dressing children: the scatters
        self.keepouts = []      # KeepOut children
        self.shared = []        # zones every scatter respects

    def zone_ref(self, group, name):
        return f"{self.level}/KeepOut/{group}/{name}"

    def add_zones(self, group, zones):
        """zones: [(name, mode, points, width)]; returns their references."""
        if not zones:
            return []
        self.keepouts.append(obj(group, children=[keepout_object(*z) for z in zones]))
        return [self.zone_ref(group, z[0]) for z in zones]

    def scatter(self, name, pos, yaw, points, role, zones, mix=None, count=1.0, mode="Inside", width=None, loop=None):
        return scatter_object(name, pos, yaw, path_component(points, mode, width, loop), role, self.mixes[mix or role],
                              self.density * count, self.shared + zones, self.spacing)

    def dress(self, key, cx, cz, kind, zones):
        for role, area in DRESSING[kind]:
            for name, mode, points, width, yaw, count in AREAS[area]:
                self.groups.append(self.scatter(name + key, (cx, 0, cz), yaw, points, role, zones, count=count,
                                                mode=mode, width=width, loop=True if mode == "Alongside" else None))

    def objects(self):
        return [obj("KeepOut", children=self.keepouts), obj("Dressing", children=self.groups)]
