"""The city of "Main": ground, a grid of streets with pavements, blocks of buildings of varied heights, a
park, the harbour with its quay, piers and water, and the street furniture.

Layout (x right, z forward, the player starts at the origin on the avenue x = 0):
  avenues along z at x = -180, -120, ..., 180; streets along x at z = -150, -90, ..., 150; each road 12
  wide with a 3-unit pavement either side; blocks of 42 x 42 between them. South of z = -170 is the
  harbour: the quay edge, water, two piers, cranes and containers on the quay.
Only the ground, the buildings and the larger props collide; roads and pavements are drawn on the ground,
so the navigation mesh is the ground less the buildings, and bakes quickly.
Other scene modules (population.py) use the helpers below to put people and cars on the streets; the
mission scenes (missions.py) build their own smaller districts with them, from a `Grid` of their own.
"""
import random

BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4

AVENUES = [-180, -120, -60, 0, 60, 120, 180]   # x of the roads along z
STREETS = [-150, -90, -30, 30, 90, 150]        # z of the roads along x
ROAD = 12.0
PAVE = 3.0
WEST, EAST = -200.0, 200.0
QUAY, NORTH = -170.0, 190.0
PARK = (1, 3)   # the block (column, row) that is a park


class Grid:
    """A district's street grid and bounds. The functions below lay out CITY, the whole of "Main", unless
    given another grid; inside them the grid's values shadow the city's names."""
    def __init__(self, avenues, streets, west, east, quay, north, park=None, gang_square=None):
        self.avenues, self.streets, self.west, self.east = avenues, streets, west, east
        self.quay, self.north, self.park, self.gang_square = quay, north, park, gang_square

    def values(self):
        return self.avenues, self.streets, self.west, self.east, self.quay, self.north, self.park, self.gang_square


CITY = Grid(AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, (3, 3))

# Where the gang stands: the square of the block north-east of the start, facing the avenue.
GANG_SPOTS = [
    ("Gang1", "GangMember", (14, 0, 40), -90),
    ("Gang2", "GangMember", (17, 0, 50), -90),
    ("Gunman", "ArmedGangMember", (22, 0, 46), -90),
]

ASPHALT = (0.28, 0.29, 0.31, 1)
PAVING = (0.62, 0.6, 0.56, 1)
GRASS = (0.3, 0.5, 0.24, 1)
FACADES = [(0.78, 0.74, 0.66, 1), (0.62, 0.66, 0.72, 1), (0.7, 0.55, 0.45, 1), (0.55, 0.58, 0.6, 1),
           (0.85, 0.82, 0.75, 1), (0.5, 0.45, 0.42, 1), (0.66, 0.7, 0.62, 1), (0.75, 0.62, 0.5, 1)]


def mesh(shape, size, color, center=(0, 0, 0), texture=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "center": list(center), "color": list(color)}
    if texture:
        m["texture"] = texture
    return m


def obj(name, position, components, children=None, rotation=None, tag=None):
    o = {"name": name, "position": [round(v, 3) for v in position], "components": components}
    if rotation:
        o["rotation"] = list(rotation)
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = children
    return o


def solid_box(name, position, size, color, texture=None, rotation=None):
    """A box standing on `position` (its foot), drawn and colliding."""
    c = (0, size[1] / 2, 0)
    return obj(name, position, [mesh(BOX, size, color, c, texture), {"type": "BoxCollider", "size": list(size), "center": list(c)}],
               rotation=rotation)


def flat(name, center, size, color, texture, y):
    return obj(name, (center[0], y, center[1]), [mesh(PLANE, (size[0], 0, size[1]), color, texture=texture)])


# ------------------------------------------------------------------------------------------------- blocks

def blocks(grid=None):
    """Each block between the roads: (column, row, x0, z0, x1, z1) of the land inside the pavements."""
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    out = []
    inner = ROAD / 2 + PAVE
    for ci in range(len(AVENUES) - 1):
        for ri in range(len(STREETS) - 1):
            x0, x1 = AVENUES[ci] + inner, AVENUES[ci + 1] - inner
            z0, z1 = STREETS[ri] + inner, STREETS[ri + 1] - inner
            out.append((ci, ri, x0, z0, x1, z1))
    return out


def open_squares():
    """Squares of block land beside the pavements kept free of buildings, (x0, z0, x1, z1) each: any scene
    module that defines `open_squares()` names its own (the story's markers stand in them)."""
    import sys
    squares = []
    for m in list(sys.modules.values()):
        f = getattr(m, "open_squares", None)
        if f and m is not sys.modules[__name__] and callable(f):
            squares += f()
    return squares


def clear_of(lot, squares):
    """A building's lot set back from every square it would stand on: cut along the side that keeps most of
    it; None when too little is left."""
    a, b, c, e = lot
    for x0, z0, x1, z1 in squares:
        if c <= x0 or a >= x1 or e <= z0 or b >= z1:
            continue
        cuts = [(a, b, min(c, x0), e), (max(a, x1), b, c, e), (a, b, c, min(e, z0)), (a, max(b, z1), c, e)]
        a, b, c, e = max(cuts, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]) if r[2] > r[0] and r[3] > r[1] else -1)
        if c - a < 4 or e - b < 4:
            return None
    return a, b, c, e


def buildings(rnd, grid=None):
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    # The city's open squares; a mission district has none.
    squares = open_squares() if grid is None else []
    objs = []
    n = 0
    for ci, ri, x0, z0, x1, z1 in blocks(grid):
        if (ci, ri) == PARK:
            continue
        w, d = x1 - x0, z1 - z0
        downtown = abs((x0 + x1) / 2) < 100 and abs((z0 + z1) / 2) < 100
        layout = rnd.choice(["tower", "quad", "pair", "quad"] if downtown else ["quad", "pair", "row"])
        lots = []
        if layout == "tower":
            lots = [(x0 + 3, z0 + 3, x1 - 3, z1 - 3, rnd.uniform(45, 75))]
        elif layout == "pair":
            mid = (x0 + x1) / 2
            lots = [(x0, z0 + 2, mid - 2, z1 - 2, rnd.uniform(14, 40)), (mid + 2, z0 + 2, x1, z1 - 2, rnd.uniform(14, 40))]
        elif layout == "row":
            step = w / 3
            lots = [(x0 + i * step + 1, z0 + 6, x0 + (i + 1) * step - 1, z1 - 6, rnd.uniform(8, 16)) for i in range(3)]
        else:
            mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
            lots = [(a, b, c, e, rnd.uniform(10, 45 if downtown else 28))
                    for a, b, c, e in ((x0, z0, mx - 2, mz - 2), (mx + 2, z0, x1, mz - 2),
                                       (x0, mz + 2, mx - 2, z1), (mx + 2, mz + 2, x1, z1))]
        # The gang's square: the block north-east of the start keeps its corner on the avenue open.
        if (ci, ri) == GANG_SQUARE:
            lots = [lot for lot in lots if lot[0] >= 30 or lot[1] >= 60]
        for a, b, c, e, h in lots:
            n += 1
            color = rnd.choice(FACADES)
            tex = "windows" if h > 12 or rnd.random() < 0.6 else "brick"
            roof = h > 30 and rnd.random() < 0.5
            # Set back from the open squares after the draws, so that the rest of the city stays as it was.
            kept = clear_of((a, b, c, e), squares)
            if kept is None:
                continue
            a, b, c, e = kept
            size = (c - a, round(h, 1), e - b)
            objs.append(solid_box("Building", ((a + c) / 2, 0, (b + e) / 2), size, color, tex))
            if roof:
                # A rooftop plant room on the taller ones.
                objs[-1]["children"] = [obj("Roof", (0, h, 0), [mesh(BOX, (size[0] * 0.4, 3, size[2] * 0.4), (0.4, 0.4, 0.42, 1), (0, 1.5, 0))])]
    return objs


def park(rnd):
    ci, ri, x0, z0, x1, z1 = next(b for b in blocks() if (b[0], b[1]) == PARK)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    objs = [flat("Park", (cx, cz), (x1 - x0, z1 - z0), GRASS, "grass", 0.03),
            flat("ParkPath", (cx, cz), (3, z1 - z0), PAVING, "pavement", 0.04),
            flat("ParkPath", (cx, cz), (x1 - x0, 3), PAVING, "pavement", 0.04),
            obj("Fountain", (cx, 0, cz), [mesh(CYLINDER, (7, 0.8, 7), (0.7, 0.7, 0.68, 1), (0, 0.4, 0)),
                                          {"type": "BoxCollider", "size": [6, 0.8, 6], "center": [0, 0.4, 0]}],
                [obj("Pool", (0, 0.82, 0), [mesh(CYLINDER, (6.2, 0.02, 6.2), (0.3, 0.5, 0.7, 1), texture="water")])])]
    for i in range(14):
        x, z = rnd.uniform(x0 + 2, x1 - 2), rnd.uniform(z0 + 2, z1 - 2)
        if abs(x - cx) < 4 or abs(z - cz) < 4:
            continue
        objs.append(tree((x, 0, z), rnd))
    return objs


def park_spots(rnd, n):
    ci, ri, x0, z0, x1, z1 = next(b for b in blocks() if (b[0], b[1]) == PARK)
    return [(round(rnd.uniform(x0 + 4, x1 - 4), 1), 0, round(rnd.uniform(z0 + 4, z0 + 12), 1)) for _ in range(n)]


def tree(at, rnd):
    h = rnd.uniform(3, 5)
    return obj("Tree", at, [mesh(CYLINDER, (0.35, h, 0.35), (0.38, 0.26, 0.16, 1), (0, h / 2, 0)),
                            {"type": "BoxCollider", "size": [0.4, h, 0.4], "center": [0, h / 2, 0]}],
               [obj("Crown", (0, h, 0), [mesh(SPHERE, (3, 2.6, 3), (0.22, 0.45 + rnd.uniform(-0.08, 0.08), 0.2, 1))])])


# -------------------------------------------------------------------------------------------------- roads

def roads(grid=None):
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    length_z = NORTH - QUAY
    mid_z = (NORTH + QUAY) / 2
    length_x = EAST - WEST
    objs = []
    for x in AVENUES:
        objs.append(flat("Avenue", (x, mid_z), (ROAD, length_z), ASPHALT, "road", 0.02))
        for side in (-1, 1):
            objs.append(flat("Pavement", (x + side * (ROAD / 2 + PAVE / 2), mid_z), (PAVE, length_z), PAVING, "pavement", 0.03))
    for z in STREETS:
        objs.append(flat("Street", (0, z), (length_x, ROAD), ASPHALT, "road", 0.025))
        for side in (-1, 1):
            objs.append(flat("Pavement", (0, z + side * (ROAD / 2 + PAVE / 2)), (length_x, PAVE), PAVING, "pavement", 0.035))
    # Crossings: plain asphalt over the markings, zebra stripes on the avenue's sides.
    for x in AVENUES:
        for z in STREETS:
            objs.append(flat("Junction", (x, z), (ROAD, ROAD), ASPHALT, None, 0.045))
            for dz in (-1, 1):
                for k in range(5):
                    sx = x - ROAD / 2 + 1.4 + k * 2.3
                    objs.append(flat("Zebra", (sx, z + dz * (ROAD / 2 + 1.2)), (1.1, 2.2), (0.92, 0.92, 0.9, 1), None, 0.05))
    return objs


def crossings():
    return [(x, 0, z) for x in AVENUES for z in STREETS]


def pavement_spots(rnd, n):
    """Where pedestrians walk: a start on a pavement and the heading of their stretch (along the road)."""
    spots = []
    while len(spots) < n:
        if rnd.random() < 0.5:
            x = rnd.choice(AVENUES) + rnd.choice((-1, 1)) * (ROAD / 2 + PAVE / 2)
            z = rnd.uniform(QUAY + 10, NORTH - 25)
            if any(abs(z - s) < ROAD for s in STREETS):
                continue
            spots.append(((round(x, 2), 0, round(z, 2)), rnd.choice((0, 180))))
        else:
            z = rnd.choice(STREETS) + rnd.choice((-1, 1)) * (ROAD / 2 + PAVE / 2)
            x = rnd.uniform(WEST + 10, EAST - 25)
            if any(abs(x - a) < ROAD for a in AVENUES):
                continue
            spots.append(((round(x, 2), 0, round(z, 2)), rnd.choice((90, -90))))
    return spots


def lane_spots(rnd, n):
    """Traffic starts: on the right-hand lane of a road, heading along it."""
    spots = []
    while len(spots) < n:
        if rnd.random() < 0.5:
            x = rnd.choice(AVENUES)
            z = rnd.uniform(QUAY + 15, NORTH - 15)
            yaw = rnd.choice((0, 180))
            spots.append(((x + (3 if yaw == 0 else -3), 0, round(z, 1)), yaw))
        else:
            z = rnd.choice(STREETS)
            x = rnd.uniform(WEST + 15, EAST - 15)
            yaw = rnd.choice((90, -90))
            spots.append(((round(x, 1), 0, z + (-3 if yaw == 90 else 3)), yaw))
    # Keep the start clear around the player.
    return [s for s in spots if abs(s[0][0]) > 8 or abs(s[0][2]) > 25][:n]


# ------------------------------------------------------------------------------------------------- props

def street_furniture(rnd, grid=None):
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    objs = []
    for x in AVENUES:
        for z in range(int(QUAY) + 12, int(NORTH) - 5, 24):
            if any(abs(z - s) < ROAD for s in STREETS):
                continue
            for side in (-1, 1):
                objs.append(lamp((x + side * (ROAD / 2 + PAVE - 0.5), 0, z)))
    for i in range(18):
        x = rnd.choice(AVENUES) + rnd.choice((-1, 1)) * (ROAD / 2 + PAVE - 0.6)
        z = rnd.uniform(QUAY + 10, NORTH - 10)
        if any(abs(z - s) < ROAD for s in STREETS):
            continue
        kind = rnd.choice(["Bin", "Bench", "Hydrant"])
        if kind == "Bin":
            objs.append(solid_box("Bin", (x, 0, z), (0.6, 1.0, 0.6), (0.2, 0.35, 0.25, 1)))
        elif kind == "Bench":
            objs.append(solid_box("Bench", (x, 0, z), (0.6, 0.5, 2.0), (0.45, 0.3, 0.16, 1)))
        else:
            objs.append(obj("Hydrant", (x, 0, z), [mesh(CYLINDER, (0.35, 0.8, 0.35), (0.8, 0.12, 0.1, 1), (0, 0.4, 0))]))
    return objs


def lamp(at):
    return obj("StreetLamp", at, [mesh(CYLINDER, (0.18, 6, 0.18), (0.2, 0.21, 0.23, 1), (0, 3, 0)),
                                  {"type": "BoxCollider", "size": [0.25, 6, 0.25], "center": [0, 3, 0]}],
               [obj("Light", (0, 6, 0), [mesh(SPHERE, (0.5, 0.35, 0.5), (1.0, 0.95, 0.75, 1))])])


# ----------------------------------------------------------------------------------------------- harbour

def harbour_warning():
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}
    return {"name": "HarbourWarning", "active": False, "components": [{"type": "Canvas", "sortOrder": 12}, full],
            "children": [
        {"name": "Shade", "components": [dict(full), {"type": "Image", "color": [0.02, 0.08, 0.16, 0.55]}]},
        {"name": "Words", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
             "sizeDelta": [1400, 140], "pivot": [0.5, 0.5]},
            {"type": "Text", "text": "You fell into the harbour", "fontSize": 84, "color": [1, 1, 1, 1]}]}]}


def rails(name, x0, z0, x1, z1, gaps=()):
    """A waist-high rail along a line at the water's edge (along x or along z), left open at `gaps` (pairs of
    the running coordinate): solid to the player, under the line of a shot across it."""
    objs = []
    along_x = z0 == z1
    a, b = sorted((x0, x1) if along_x else (z0, z1))
    cuts = sorted(gaps)
    spans, start = [], a
    for g0, g1 in cuts:
        if g0 > start:
            spans.append((start, g0))
        start = max(start, g1)
    if b > start:
        spans.append((start, b))
    for s0, s1 in spans:
        mid, length = (s0 + s1) / 2, s1 - s0
        at = (mid, 0, z0) if along_x else (x0, 0, mid)
        size = (length, 0.9, 0.25) if along_x else (0.25, 0.9, length)
        objs.append(obj(name, at, [
            {"type": "BoxCollider", "size": list(size), "center": [0, 0.45, 0]},
            mesh(BOX, (size[0], 0.08, size[2]), (0.85, 0.7, 0.15, 1), (0, 0.88, 0)),
            mesh(BOX, (size[0] if along_x else 0.12, 0.06, size[2] if along_x else 0.12), (0.85, 0.7, 0.15, 1),
                 (0, 0.45, 0))]))
        # A post every six metres or so.
        n = max(1, int(length // 6))
        for k in range(n + 1):
            p = s0 + k * length / n
            pos = (p, 0, z0) if along_x else (x0, 0, p)
            objs.append(obj(name + "Post", pos, [mesh(BOX, (0.12, 0.9, 0.12), (0.85, 0.7, 0.15, 1), (0, 0.45, 0))]))
    return objs


def harbour(rnd, grid=None):
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    width = EAST - WEST + 120
    objs = [
        # The water: a wide surface below the quay, and the volume that catches anyone who walks into it.
        obj("Harbour", (0, -1.2, QUAY - 300), [mesh(PLANE, (width + 800, 0, 600), (0.16, 0.32, 0.45, 1), texture="water")]),
        # The harbour floor, well below the surface: what sinks comes to rest on it.
        obj("Seabed", (0, -8, QUAY - 80), [{"type": "PlaneCollider", "size": [width, 160]}]),
        obj("HarbourWater", (0, -2.2, QUAY - 80), [{"type": "BoxCollider", "size": [width, 2, 160], "isTrigger": True},
                                                   {"type": "WaterCollider", "message": "HarbourWarning"}], tag="Water"),
        # What a player who falls in is told, for the moment before the scene starts again.
        harbour_warning(),
        # The quay's face and its edge stones.
        obj("QuayWall", (0, -3, QUAY - 0.5), [mesh(BOX, (EAST - WEST, 3, 1), (0.45, 0.43, 0.4, 1), (0, 1.5, 0), "brick")]),
        obj("QuayEdge", (0, 0, QUAY + 0.4), [mesh(BOX, (EAST - WEST, 0.25, 0.8), (0.75, 0.72, 0.65, 1), (0, 0.125, 0))]),
    ]
    # Two wooden piers out over the water, railed along their sides and ends; the quay's edge is railed
    # too, open where the piers meet it and at the slipway's head (the avenue x = 0).
    piers = (-90, 70)
    slipway = [(-4.5, 4.5)] if grid is None else []  # the city's own harbour has one (harbour.py)
    objs += rails("QuayRail", WEST, QUAY + 0.15, EAST, QUAY + 0.15, [(px - 4, px + 4) for px in piers] + slipway)
    for px in piers:
        objs.append(obj("Pier", (px, 0, QUAY - 20), [mesh(BOX, (8, 0.4, 40), (0.45, 0.32, 0.2, 1), (0, -0.2, 0)),
                                                      {"type": "BoxCollider", "size": [8, 0.4, 40], "center": [0, -0.2, 0]}]))
        objs += rails("PierRail", px - 3.85, QUAY, px - 3.85, QUAY - 40)
        objs += rails("PierRail", px + 3.85, QUAY, px + 3.85, QUAY - 40)
        objs += rails("PierRail", px - 4, QUAY - 39.85, px + 4, QUAY - 39.85)
        for k in range(5):
            for sx in (-3.6, 3.6):
                objs.append(obj("Post", (px + sx, -2.5, QUAY - 4 - k * 8), [mesh(CYLINDER, (0.4, 2.6, 0.4), (0.3, 0.22, 0.15, 1), (0, 1.3, 0))]))
    # Bollards along the edge, containers and two cranes on the quay.
    for x in range(int(WEST) + 10, int(EAST), 16):
        objs.append(obj("Bollard", (x, 0, QUAY + 1.2), [mesh(CYLINDER, (0.4, 0.6, 0.4), (0.15, 0.15, 0.16, 1), (0, 0.3, 0))]))
    colors = [(0.7, 0.2, 0.15, 1), (0.15, 0.35, 0.6, 1), (0.2, 0.5, 0.3, 1), (0.85, 0.6, 0.15, 1)]
    for i in range(10):
        x = -170 + i * 14 + rnd.uniform(-2, 2)
        if abs(x) < 14:
            continue
        stack = rnd.randint(1, 2)
        for s in range(stack):
            objs.append(solid_box("Container", (x, s * 2.6, QUAY + 7), (6, 2.6, 2.5), rnd.choice(colors), "stripes" if s else None))
    for cx in (-40, 110):
        objs.append(solid_box("CraneLeg", (cx - 4, 0, QUAY + 4), (1, 24, 1), (0.85, 0.65, 0.1, 1)))
        objs.append(solid_box("CraneLeg", (cx + 4, 0, QUAY + 4), (1, 24, 1), (0.85, 0.65, 0.1, 1)))
        objs.append(obj("CraneBoom", (cx, 24, QUAY - 6), [mesh(BOX, (2, 1.5, 34), (0.85, 0.65, 0.1, 1))]))
    return objs


def ground(grid=None):
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    w, d = EAST - WEST + 40, NORTH - QUAY + 20
    cz = (NORTH + 20 + QUAY) / 2
    return [
        obj("Ground", (0, 0, cz), [mesh(PLANE, (w, 0, d), (0.4, 0.42, 0.38, 1), texture="concrete"),
                                   {"type": "PlaneCollider", "size": [w, d]}]),
        # Land beyond the streets, seen to the horizon.
        obj("Outskirts", (0, -0.05, (QUAY + 700) / 2), [mesh(PLANE, (1200, 0, 700 - QUAY), GRASS, texture="grass")]),
    ]


def city_edge(rnd, grid=None):
    """Low warehouses along the west, east and north edges, so the city does not end in a void."""
    AVENUES, STREETS, WEST, EAST, QUAY, NORTH, PARK, GANG_SQUARE = (grid or CITY).values()
    objs = []
    for z in range(int(QUAY) + 20, int(NORTH), 26):
        for x in (WEST - 8, EAST + 8):
            objs.append(solid_box("Warehouse", (x, 0, z), (12, rnd.uniform(6, 12), 22), rnd.choice(FACADES), "brick"))
    for x in range(int(WEST), int(EAST) + 1, 30):
        objs.append(solid_box("Warehouse", (x, 0, NORTH + 8), (26, rnd.uniform(8, 20), 12), rnd.choice(FACADES), "windows"))
    return objs


def main_objects():
    rnd = random.Random(2024)
    return (ground() + roads() + buildings(rnd) + park(rnd) + street_furniture(rnd) + harbour(rnd) + city_edge(rnd))


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
