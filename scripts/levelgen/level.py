"""One level from one district: the street grid, its blocks, the locked district behind the power-4 wall,
the walls round it all, traffic, people, the mess makers and the player.

Levels are laid out on a grid of 12-unit blocks with 6-unit streets, centred on x = 0; the player starts on
the southern street and the locked district lies north of the city behind a divider with the gate that
opens at power 4. The placement uses a generator seeded by the district, so the output is deterministic.
"""
import random

from . import pieces, roads
from .blocks import KINDS, NO_PEOPLE
from .dressing import BLOCK, PITCH, RING, STREET, Dressing
from .fmt import obj, instance, r, slab
from .props import PROPS, template_path

CLUTTER_LAYER = 9
HALF_STREETS = BLOCK / 2 + STREET / 2  # from a block's centre to the middle of the street beside it


class Block:
    def __init__(self, ix, iz, cx, cz):
        self.ix, self.iz, self.cx, self.cz = ix, iz, cx, cz
        self.key = f"{ix}{iz}"


class Level:
    """What a level is made of while it is built."""

    def __init__(self, district):
        self.d = district
        self.name = district.level
        self.rng = random.Random(district.seed)
        self.props = []       # (template, x, z, yaw)
        self.supply = {0: 0, 1: 0, 2: 0, 3: 0}
        self.taken = []       # (x, z, radius) of placed things, to keep props apart
        self.ground, self.buildings, self.walls, self.decor = [], [], [], []
        self.people_loops = []
        self.mess = []        # where mess makers stand
        self.dressing = Dressing(self.name, district.mixes, district.density, district.spacing)
        self.buildings_made = 0

    def next_building(self):
        self.buildings_made += 1
        return self.buildings_made - 1

    def free(self, x, z, radius):
        return all((x - a) ** 2 + (z - b) ** 2 >= (radius + c) ** 2 for a, b, c in self.taken)

    def place(self, template, x, z, yaw=0.0, radius=0.8, force=False):
        assert template in PROPS, template
        if not force and not self.free(x, z, radius):
            return False
        self.taken.append((x, z, radius))
        self.props.append((template, x, z, yaw))
        self.supply[PROPS[template][0]] += 1
        return True

    def props_object(self):
        children = []
        counts = {}
        for template, x, z, yaw in self.props:
            short = template.rsplit("/", 1)[-1]
            counts[short] = counts.get(short, 0) + 1
            children.append(instance(template_path(template), f"{short}{counts[short]:02d}", x, z, yaw))
        return obj("Props", children=children)


def street_lines(xs, zs):
    return [xs[0] - PITCH / 2] + [x + PITCH / 2 for x in xs], [zs[0] - PITCH / 2] + [z + PITCH / 2 for z in zs]


OUTER_TREE = "Templates/Ground/OuterTree"
OUTER_BUSH = "Templates/Ground/OuterBush"
WALL = 1.0  # thickness of the hedges round a level and of the divider before the north


def grid_of(layout):
    """The layout's rows are written north first; row index 0 is the southern row."""
    rows = [row.split() for row in layout]
    cols = len(rows[0])
    assert all(len(row) == cols for row in rows), "every row of a layout has as many blocks"
    xs = [(i - (cols - 1) / 2) * PITCH for i in range(cols)]
    zs = [(i - (len(rows) - 1) / 2) * PITCH for i in range(len(rows))]
    blocks = {(ix, iz): kind for iz, row in enumerate(reversed(rows)) for ix, kind in enumerate(row)}
    return xs, zs, blocks


def build_city(L, xs, zs, blocks, street_xs, street_zs):
    for (ix, iz), kind in sorted(blocks.items()):
        b = Block(ix, iz, xs[ix], zs[iz])
        builder, surface = KINDS[kind]
        L.ground.append(slab(f"Block{b.key}", b.cx, b.cz, BLOCK, BLOCK, L.d.surfaces[surface], 0.02, 0.04))
        zones = builder(L, b)
        zones = L.dressing.add_zones(f"Block{b.key}", zones + roads.kerb_furniture(L, b, kind, zones))
        L.dressing.dress(b.key, b.cx, b.cz, kind, zones)
        if kind not in NO_PEOPLE:
            L.people_loops.append([(b.cx - RING, b.cz - RING), (b.cx + RING, b.cz - RING), (b.cx + RING, b.cz + RING),
                                   (b.cx - RING, b.cz + RING)])
    # Litter along every street.
    z0, z1 = zs[0] - HALF_STREETS, zs[-1] + HALF_STREETS
    x0, x1 = xs[0] - HALF_STREETS, xs[-1] + HALF_STREETS
    for i, sx in enumerate(street_xs):
        L.dressing.groups.append(L.dressing.scatter(f"StreetX{i}", (0, 0, 0), 0, [(sx, z0), (sx, z1)], "street", [],
                                                    count=len(zs), mode="Alongside", width=1.4, loop=False))
    for j, sz in enumerate(street_zs):
        L.dressing.groups.append(L.dressing.scatter(f"StreetZ{j}", (0, 0, 0), 0, [(x0, sz), (x1, sz)], "street", [],
                                                    count=len(xs), mode="Alongside", width=1.4, loop=False))
    # Things on the streets' edges: signs, cones and hydrants at the corners of the road.
    for sx in street_xs:
        for sz in street_zs:
            if L.rng.random() < L.d.corner_props:
                L.place(L.rng.choice(L.d.corner_mix), sx + 2.4, sz + 2.4, 0, 0.6)


def build_north(L, x_min, x_max, nz0, nz1):
    """The locked district: rows of the district's biggest things on both sides of the path from the gate,
    a dressed green north of them, and whatever the district stands there (a stadium, cranes, tanks)."""
    n = L.d.north
    width = x_max - x_min
    L.ground.append(slab("NorthGround", (x_min + x_max) / 2, (nz0 + nz1) / 2, width, nz1 - nz0, n["ground"], 0.02, 0.04))
    zones = [("Gate", "AroundPoints", [(0, nz0)], 4.5)]
    inner = 4.0
    if n.get("stadium"):
        inner = build_stadium(L, zones, nz0, nz1, n["stadium"])
    else:
        L.ground.append(slab("NorthPath", 0, (nz0 + nz1) / 2, 3.0, nz1 - nz0, n["path"], 0.045, 0.01))
        zones.append(("Path", "Alongside", [(0, nz0), (0, nz1)], 2.0))
    # Rows of big things on both sides, each on its own pad.
    east_end = lot_rows(L, zones, "East", inner, x_max - 2.5, nz0, n["rows"], n["lot"], n)
    west_end = lot_rows(L, zones, "West", x_min + 2.5, -inner, nz0, n.get("rows_west", 0), n.get("lot_west", n["lot"]), n)
    # Loose big things and decor.
    for i, (name, fx, fz, yaw) in enumerate(n.get("stands", [])):
        x, zz = x_min + fx * width, nz0 + fz * (nz1 - nz0)
        L.place(name, x, zz, yaw, 1.6, force=True)
        zones.append((f"Stand{i}", "AroundPoints", [(x, zz)], 2.4))
    for i, (what, fx, fz) in enumerate(n.get("decor", [])):
        x, zz = x_min + fx * width, nz0 + fz * (nz1 - nz0)
        if what == "windmill":
            L.decor.append(pieces.windmill(f"NorthWindmill{i}", x, zz))
            radius = 1.9
        elif what == "crane":
            L.decor.append(pieces.crane(f"NorthCrane{i}", x, zz))
            radius = 3.4
        else:
            L.decor.append(pieces.tank(f"NorthTank{i}", x, zz, 2.2, 5.0, "BuildingConcrete"))
            radius = 2.8
        zones.append((f"Decor{i}", "AroundPoints", [(x, zz)], radius))
    refs = L.dressing.add_zones("North", zones)
    # The green north of the rows on both sides.
    scatters = []
    if n.get("stadium"):
        hx, hz = n["stadium"]["pitch"]
        cz = (nz0 + nz1) / 2
        pitch = [(-hx + 3.5, cz - hz + 1.5), (hx - 3.5, cz - hz + 1.5), (hx - 3.5, cz + hz - 1.5), (-hx + 3.5, cz + hz - 1.5)]
        scatters.append(L.dressing.scatter("NorthPitch", (0, 0, 0), 0, pitch, "north", [], mix="pitch"))
    for side, end, xa, xb in (("West", west_end, x_min + 2, -inner + 1.4), ("East", east_end, inner - 1.4, x_max - 2)):
        if end < nz1 - 6:
            area = [(xa, end + 1), (xb, end + 1), (xb, nz1 - 2), (xa, nz1 - 2)]
            scatters.append(L.dressing.scatter(f"North{side}", (0, 0, 0), 0, area, "north", refs))
    L.dressing.groups += scatters
    for fx, fz in n.get("mess", []):
        L.mess.append((x_min + fx * width, nz0 + fz * (nz1 - nz0)))


def build_stadium(L, zones, nz0, nz1, st):
    """A stadium in the middle of the locked district: a pitch with goals inside four stands, open at the
    corners and in the middle of the long sides (the south opening faces the gate). Returns how far from
    x = 0 the stands reach, for the rows outside them."""
    hx, hz = st["pitch"]
    t = st.get("depth", 5.0)
    cz = (nz0 + nz1) / 2
    L.ground.append(slab("Pitch", 0, cz, 2 * hx, 2 * hz, "Grass", 0.045, 0.01))
    for i, (x, z, w, d) in enumerate([(0, cz - hz + 0.5, 2 * hx - 1, 0.12), (0, cz + hz - 0.5, 2 * hx - 1, 0.12),
                                      (-hx + 0.5, cz, 0.12, 2 * hz - 1), (hx - 0.5, cz, 0.12, 2 * hz - 1),
                                      (0, cz, 0.12, 2 * hz - 1)]):
        L.ground.append(slab(f"PitchLine{i}", x, z, w, d, "RoadLine", 0.052, 0.004))
    for i, (x, yaw) in enumerate(((-hx + 1.6, 90), (hx - 1.6, 270))):
        L.place("Stadium/Goal", x, cz, yaw, 2.0, force=True)
    gap = st.get("gap", 3.5)
    seats, roof = st.get("seats", "BuildingTeal"), st.get("roof", "RoofSteel")
    length = hx - gap
    for i, (sz, side) in enumerate(((cz - hz - t / 2, "South"), (cz + hz + t / 2, "North"))):
        for j, sign in enumerate((-1, 1)):
            yaw = 0 if side == "North" else 180
            L.walls.append(pieces.stand_segment(f"Stand{side}{j}", sign * (gap + length / 2), sz, length, t, yaw, seats, roof))
    for j, sign in enumerate((-1, 1)):
        L.walls.append(pieces.stand_segment(f"Stand{'West' if sign < 0 else 'East'}", sign * (hx + t / 2), cz,
                                            2 * hz - 6, t, 90 if sign > 0 else 270, seats, roof))
    # The rows and greens outside keep off the whole stadium; the pitch has its own scatter.
    zones += [("Stadium", "Inside", [(-hx - t, cz - hz - t), (hx + t, cz - hz - t), (hx + t, cz + hz + t),
                                      (-hx - t, cz + hz + t)], 1.0)]
    L.mess += [(-hx / 2, cz), (hx / 2, cz)]
    return hx + t + 2.0


def lot_rows(L, zones, side, x0, x1, nz0, rows, lot, n):
    """Rows of the district's big things from the divider northwards between x0 and x1; returns where the
    last row ends."""
    # A row is as deep as its longest thing, plus a lane to walk.
    deep = max(PROPS[t][1][0 if n.get("yaw", 0) in (90, 270) else 2] for t in lot)
    wide = max(PROPS[t][1][2 if n.get("yaw", 0) in (90, 270) else 0] for t in lot)
    row_depth = deep + 1.4
    spacing = max(n.get("spacing", 2.8), wide + 0.4)
    z = nz0 + 1.0 + row_depth / 2
    for k in range(rows):
        L.ground.append(slab(f"Pad{side}{k}", (x0 + x1) / 2, z, x1 - x0 + 1.5, row_depth - 0.6, n["pad"], 0.045, 0.01))
        x = x0 + 1.3
        i = 0
        while x <= x1 - 1.0:
            L.place(lot[(i + k) % len(lot)], x, z, n.get("yaw", 0), 1.0, force=True)
            x += spacing
            i += 1
        zones.append((f"Row{side}{k}", "Alongside", [(x0, z), (x1, z)], row_depth / 2 - 0.2))
        z += row_depth
    return z - row_depth / 2 if rows else nz0


def build_walls(L, x_min, x_max, z_min, z_max, nz1):
    """Hedges round everything, a divider between the city and the north, and the gate that opens."""
    t = WALL
    width = x_max - x_min
    m = L.d.boundary
    L.walls.append(pieces.hedge("HedgeSouth", (x_min + x_max) / 2, z_min - t / 2, width + 2 * t, t, m))
    L.walls.append(pieces.hedge("HedgeNorth", (x_min + x_max) / 2, nz1 + t / 2, width + 2 * t, t, m))
    L.walls.append(pieces.hedge("HedgeWest", x_min - t / 2, (z_min + nz1) / 2, t, nz1 - z_min, m))
    L.walls.append(pieces.hedge("HedgeEast", x_max + t / 2, (z_min + nz1) / 2, t, nz1 - z_min, m))
    gap = 4.0
    L.walls.append(pieces.hedge("DividerWest", (x_min - gap) / 2, z_max + t / 2, -gap - x_min, t, L.d.divider, 2.2))
    L.walls.append(pieces.hedge("DividerEast", (x_max + gap) / 2, z_max + t / 2, x_max - gap, t, L.d.divider, 2.2))
    L.walls.append(pieces.gate("BuildingWall", 0, z_max + t / 2, 2 * gap))


def outskirts(L, x_min, x_max, z_min, nz1):
    """Rows of trees beyond the hedges, so that what the camera sees past a wall is scenery, not bare
    ground; bushes on the south, which lies between the camera and the city. Their own random stream, so
    the level's other draws stay as they were."""
    rng = random.Random(L.d.seed * 7919 + 1)
    out = []
    for row, gap in enumerate((1.7, 4.8, 8.0)):
        lo_x, hi_x = x_min - WALL - gap, x_max + WALL + gap
        lo_z, hi_z = z_min - WALL - gap, nz1 + WALL + gap
        sides = [("S", (lo_x, lo_z), (hi_x, lo_z), True), ("N", (lo_x, hi_z), (hi_x, hi_z), False),
                 ("W", (lo_x, lo_z), (lo_x, hi_z), False), ("E", (hi_x, lo_z), (hi_x, hi_z), False)]
        for side, (ax, az), (bx, bz), low in sides:
            length = max(abs(bx - ax), abs(bz - az))
            n = max(1, int(length // 3.2))
            for i in range(n + 1):
                f = i / n
                x = ax + (bx - ax) * f + rng.uniform(-0.7, 0.7)
                z = az + (bz - az) * f + rng.uniform(-0.7, 0.7)
                size = rng.uniform(0.9, 1.4) + 0.15 * row
                tree = instance(OUTER_BUSH if low else OUTER_TREE, f"Tree{side}{row}_{i}", r(x), r(z))
                tree["scale"] = [r(size)] * 3
                out.append(tree)
    L.outskirts = out


def traffic(L, street_xs, street_zs):
    """Cars drive loops round groups of blocks, on the lane inside the ring of streets."""
    loops = []
    for li, ((ix0, iz0, ix1, iz1), cars) in enumerate(L.d.traffic):
        x0, x1 = street_xs[ix0] + 1.5, street_xs[ix1 + 1] - 1.5
        z0, z1 = street_zs[iz0] + 1.5, street_zs[iz1 + 1] - 1.5
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        sides = [x1 - x0, z1 - z0, x1 - x0, z1 - z0]
        children = [obj(f"P{i}", pos=(x, 0, z)) for i, (x, z) in enumerate(corners)]
        for ci in range(cars):
            # Evenly round the loop, heading for the corner after the side each car starts on.
            along = (ci + 0.35) * sum(sides) / cars
            side = 0
            while along > sides[side]:
                along -= sides[side]
                side += 1
            (ax, az), (bx, bz) = corners[side], corners[(side + 1) % 4]
            f = along / sides[side]
            car = instance("Templates/City/Car", f"Car{ci}", r(ax + (bx - ax) * f), r(az + (bz - az) * f))
            car["overrides"] = [{"component": "Game::Car", "fields": {
                "Points": [{"object": f"{L.name}/Traffic/Loop{li}/P{i}"} for i in range(len(corners))],
                "CurrentIdx": (side + 1) % len(corners)}}]
            children.append(car)
            L.supply[3] += 1
        loops.append(obj(f"Loop{li}", children=children))
    return loops


def people(L):
    walks = []
    for pi, loop in enumerate(L.people_loops):
        pts = [obj(f"P{i}", pos=(x, 0, z)) for i, (x, z) in enumerate(loop)]
        walks.append(obj(f"Walk{pi}", children=pts + [obj("Spawner", components=[{
            "type": "Game::PeopleSpawner",
            "points": [{"object": f"{L.name}/People/Walk{pi}/P{i}"} for i in range(len(loop))],
            "personTemplate": {"template": "Templates/City/Pedestrian"},
            "amount": L.d.people}])]))
        L.supply[1] += L.d.people
    return walks


def mess(L):
    """Clutter that mess makers put down while the player is near, and put down again on the next visit."""
    m = L.d.mess
    pool = obj("MessPool", components=[{
        "type": "MessMakerPoole", "Player": {"object": f"{L.name}/Player"}, "DrawDistance": 70,
        "MessMakerLayer": [CLUTTER_LAYER], "StartSize": m["start"],
        "PooledObjects": [{"template": template_path(t)} for t in m["kinds"]],
        "RandomiseScale": True, "MinimumScale": 0.85, "MaximumScale": 1.2,
        "RandomiseXRotation": False, "RandomiseYRotation": True, "RandomiseZRotation": False}])
    makers = [obj(f"MessMaker{i}", pos=(x, 0.1, z), components=[
        {"type": "Platform::SphereCollider", "isTrigger": True, "radius": 5.0},
        {"type": "MessMaker", "messMakerPoole": {"object": f"{L.name}/Mess/MessPool", "component": "MessMakerPoole"},
         "Number": m["number"], "Range": m["range"]}]) for i, (x, z) in enumerate(L.mess)]
    return obj("Mess", children=[pool] + makers)


def make_level(d):
    """The level template of district d, and what it offers: (document, supply by power)."""
    L = Level(d)
    xs, zs, blocks = grid_of(d.layout)
    x_min, x_max = min(xs) - BLOCK / 2 - STREET, max(xs) + BLOCK / 2 + STREET
    z_min, z_max = min(zs) - BLOCK / 2 - STREET, max(zs) + BLOCK / 2 + STREET
    nz1 = z_max + d.north["depth"]
    street_xs, street_zs = street_lines(xs, zs)
    L.ground.append(slab("Streets", (x_min + x_max) / 2, (z_min + z_max) / 2, x_max - x_min, z_max - z_min,
                         d.streets, 0.005, 0.01))
    start = (0.0, z_min + 3.0)
    # The zone every scatter keeps out of: the player's start.
    L.dressing.shared = L.dressing.add_zones("Start", [("PlayerStart", "AroundPoints", [start], 2.0)])
    build_city(L, xs, zs, blocks, street_xs, street_zs)
    if d.traffic:
        roads.mark_streets(L, xs, zs, street_xs, street_zs, start)
    elif d.junction:
        roads.promenades(L, xs, zs, street_xs, street_zs, start)
    build_north(L, x_min, x_max, z_max + 1.0, nz1)
    build_walls(L, x_min, x_max, z_min, z_max, nz1)
    outskirts(L, x_min, x_max, z_min, nz1)
    cars = traffic(L, street_xs, street_zs)
    walks = people(L)

    player = instance("Templates/Player", "Player", 0, r(start[1]))
    player["overrides"] = [{"component": "Game::Player", "fields": {
        "buildingWall": {"object": f"{L.name}/Walls/BuildingWall"}, "upgradeRequirements": d.thresholds}}]
    root = obj(L.name, components=[{
        "type": "Game::Level", "levelEndedEvent": {"asset": "Assets/Flow/LevelEndedEvent"},
        "PlayerScore": {"asset": "Assets/Flow/Score"}, "LevelNumber": {"asset": "Assets/Flow/LevelNumber"}}],
        children=[obj("Ground", children=L.ground), obj("Buildings", children=L.buildings),
                  obj("Walls", children=L.walls), obj("Decor", children=L.decor),
                  obj("Outskirts", children=L.outskirts), L.props_object()] +
        L.dressing.objects() + [obj("Traffic", children=cars), obj("People", children=walks), mess(L), player])
    return {"objects": [r(root)]}, L.supply
