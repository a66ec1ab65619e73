"""What the streets hold besides traffic: road markings (centre dashes, edge lines, parking bays, zebra
crossings at the junctions), cars parked in the bays on the kerb side no loop drives, and the furniture
on the kerbs (lamps, bollards, a bench or a bin between them).

Markings are flat ground with no collider. A street beside one block is a segment 12 long; its markings
stop 4 short of each end, where a crossing may lie. Templates are laid out along z with the kerb side
they dress on +x, so an instance's yaw picks the side.
"""
import random

from .dressing import DRESSING, HALF, STREET
from .fmt import obj, instance, slab

LANES = "Templates/Ground/Lanes"
EDGE = "Templates/Ground/Edge"
BAYS = "Templates/Ground/Bays"
CROSSING = "Templates/Ground/Crossing"
MEDIAN = "Templates/Ground/Median"

LINE_Y, LINE_T = 0.012, 0.004
RUN = 4.0            # markings run from -RUN to RUN along a segment
CROSSING_AT = 4.9    # a crossing's middle, from the segment's middle
BAY_LINE = 1.05      # the bays' outer line, from the street's middle
PARKED_AT = 2.0      # a parked car's middle, from the street's middle
KERB = HALF - 0.45   # the kerb furniture's line, from the block's centre


def line(name, x, z, w, d):
    return slab(name, x, z, w, d, "RoadLine", LINE_Y, LINE_T)


def templates():
    """The marking templates, by resource path."""
    half = STREET / 2
    lanes = [line(f"Dash{i}", 0, z, 0.2, 1.4) for i, z in enumerate((-3.2, 0.0, 3.2))]
    bays = [line("Line", BAY_LINE, 0, 0.1, 2 * RUN)] + [
        line(f"Tick{i}", (BAY_LINE + half) / 2, z, half - BAY_LINE, 0.1) for i, z in enumerate((-RUN, 0.0, RUN))]
    stripes = [line(f"Stripe{i}", -2.25 + 0.9 * i, 0, 0.45, 1.6) for i in range(6)]
    return {LANES: {"objects": [obj("Lanes", children=lanes)]},
            EDGE: {"objects": [obj("Edge", children=[line("Line", half - 0.45, 0, 0.1, 2 * RUN)])]},
            BAYS: {"objects": [obj("Bays", children=bays)]},
            CROSSING: {"objects": [obj("Crossing", children=stripes)]},
            MEDIAN: {"objects": [obj("Median", children=[
                slab("Kerb", 0, 0, 1.9, 2 * RUN + 0.3, "Stone", 0.03, 0.03),
                slab("Bed", 0, 0, 1.6, 2 * RUN, "Grass", 0.045, 0.01)])]}}


def driven_sides(traffic, cols, rows):
    """{(axis, street, block, side)} of the half-streets a traffic loop drives: axis "x" for the streets
    along z (street index in x, block row), "z" for those along x; side +1 is the half toward +x or +z."""
    driven = set()
    for (ix0, iz0, ix1, iz1), _ in traffic:
        for j in range(iz0, iz1 + 1):
            driven |= {("x", ix0, j, 1), ("x", ix1 + 1, j, -1)}
        for i in range(ix0, ix1 + 1):
            driven |= {("z", iz0, i, 1), ("z", iz1 + 1, i, -1)}
    return driven


def segments(xs, zs, street_xs, street_zs):
    """Every street beside one block: (axis, street index, block index, x, z)."""
    return [("x", i, j, sx, z) for i, sx in enumerate(street_xs) for j, z in enumerate(zs)] + \
        [("z", k, c, x, sz) for k, sz in enumerate(street_zs) for c, x in enumerate(xs)]


def side_yaw(axis, side):
    """The yaw that turns a template's +x kerb side to this side of a segment."""
    return {("x", 1): 0, ("x", -1): 180, ("z", 1): 270, ("z", -1): 90}[(axis, side)]


def mark_streets(L, xs, zs, street_xs, street_zs, start):
    """Markings on every street, crossings at some junctions and cars parked on the undriven halves.
    Its own random stream, so the level's other draws stay as they were."""
    rng = random.Random(L.d.seed * 104729 + 3)
    driven = driven_sides(L.d.traffic, len(xs), len(zs))
    # A junction either has crossings on all its arms or none.
    junctions = {(i, k) for i in range(len(street_xs)) for k in range(len(street_zs)) if rng.random() < L.d.crossings}
    n = 0
    for axis, s, b, x, z in segments(xs, zs, street_xs, street_zs):
        yaw = 0 if axis == "x" else 90
        L.ground.append(instance(LANES, f"Lanes{n}", x, z, yaw))
        # The junctions at both ends of the segment, and where their crossings lie.
        ends = [((s, b), -1), ((s, b + 1), 1)] if axis == "x" else [((b, s), -1), ((b + 1, s), 1)]
        for e, (junction, sign) in enumerate(ends):
            if junction in junctions:
                cx, cz = (x, z + sign * CROSSING_AT) if axis == "x" else (x + sign * CROSSING_AT, z)
                L.ground.append(instance(CROSSING, f"Crossing{n}_{e}", cx, cz, yaw))
        for side in (1, -1):
            if (axis, s, b, side) in driven:
                L.ground.append(instance(EDGE, f"Edge{n}{'E' if side > 0 else 'W'}", x, z, side_yaw(axis, side)))
                continue
            L.ground.append(instance(BAYS, f"Bays{n}{'E' if side > 0 else 'W'}", x, z, side_yaw(axis, side)))
            for bay in (-RUN / 2, RUN / 2):
                px, pz = (x + side * PARKED_AT, z + bay) if axis == "x" else (x + bay, z + side * PARKED_AT)
                if (px - start[0]) ** 2 + (pz - start[1]) ** 2 < 25 or rng.random() >= L.d.parked:
                    continue
                car_yaw = (0 if side > 0 else 180) if axis == "x" else (270 if side > 0 else 90)
                L.place(rng.choice(L.d.parked_mix), round(px, 3), round(pz, 3), car_yaw, 1.9, force=True)
        n += 1


def promenades(L, xs, zs, street_xs, street_zs, start):
    """Streets without traffic are paved walks: a planted strip down the middle of each, and a flower bed
    in the middle of every junction."""
    for n, (axis, _, _, x, z) in enumerate(segments(xs, zs, street_xs, street_zs)):
        L.ground.append(instance(MEDIAN, f"Median{n}", x, z, 0 if axis == "x" else 90))
    for sx in street_xs:
        for sz in street_zs:
            if (sx - start[0]) ** 2 + (sz - start[1]) ** 2 > 9:
                L.place(L.d.junction, sx, sz, 0, 0.8, force=True)


def kerb_furniture(L, b, kind, zones):
    """Lamps along the kerbs of a block with a sidewalk, bollards at its corners and one of the district's
    kerb things (a bench, a bin) between the lamps, clear of the entrances; returns the keep-out zone the
    block's scatters keep from them."""
    if ("sidewalk", "ring") not in DRESSING[kind] or not L.d.kerb:
        return []
    doors = next((points for name, _, points, _ in zones if name == "Entrances"), [])
    spots = []
    for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        yaw = {(0, 1): 0, (1, 0): 90, (0, -1): 180, (-1, 0): 270}[(dx, dz)]
        for k, along in enumerate((-3.6, 0.0, 3.6)):
            x, z = (b.cx + dx * KERB, b.cz + along) if dx else (b.cx + along, b.cz + dz * KERB)
            if any((x - px) ** 2 + (z - pz) ** 2 < 2.0 ** 2 for px, pz in doors):
                continue
            what = L.d.kerb["lamp"] if k != 1 else L.d.kerb["between"][(b.ix + b.iz + yaw // 90) % len(L.d.kerb["between"])]
            if what:
                L.place(what, x, z, yaw, 0.5, force=True)
                spots.append((x, z))
    for sx in (-1, 1):
        for sz in (-1, 1):
            for i, (ox, oz) in enumerate(((KERB, HALF - 1.3), (HALF - 1.3, KERB))):
                x, z = b.cx + sx * ox, b.cz + sz * oz
                L.place(L.d.kerb["corner"], x, z, 0, 0.3, force=True)
                spots.append((x, z))
    return [("Kerb", "AroundPoints", spots, 0.7)]

