"""The harbour's water as the player meets it: boats that float and bob at the surface, and the slipway at
the end of the avenue x = 0 where a player on foot can walk down into the water (which restarts the city:
the water volume itself, "HarbourWater", is laid by city.py).

Template (written by tools/build.py):
  Boat   a motor launch: a dynamic body with WaterFloat, lifted while it is in a volume tagged "Water"
"""
BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4


QUAY = -170.0
SURFACE = -1.2   # the top of the harbour's water volume and its drawn surface

HULLS = [(0.9, 0.9, 0.88, 1), (0.75, 0.2, 0.15, 1), (0.15, 0.35, 0.6, 1)]
# Where the boats lie: beside the two piers. (Each floating boat writes a log line every physics step.)
BOATS = [((-81, SURFACE, -188), 5, 0), ((61, SURFACE, -196), -8, 1)]


def mesh(shape, size, center, color, texture=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "center": list(center), "color": list(color)}
    if texture:
        m["texture"] = texture
    return m


def boat(hull=HULLS[0]):
    """Origin at the bottom of its collider. The drawn hull reaches 0.45 below it, so that the boat, riding
    with the collider's bottom at the surface, sits in the water rather than on it."""
    return {"name": "Boat", "components": [
        {"type": "RigidBody", "mass": 900, "drag": 0.05, "angularDrag": 2, "freezeRotation": True},
        {"type": "BoxCollider", "size": [2.4, 1.0, 6.0], "center": [0, 0.5, 0]},
        {"type": "WaterFloat", "UpwardForce": 12.72},
    ], "children": [
        {"name": "Hull", "position": [0, 0, 0], "components": [mesh(BOX, (2.4, 1.45, 5.2), (0, 0.27, -0.4), hull)]},
        {"name": "Bow", "position": [0, 0.35, 2.2], "rotation": [0, 45, 0], "components": [
            mesh(BOX, (1.7, 1.2, 1.7), (0, 0, 0), hull)]},
        {"name": "Deck", "position": [0, 1.0, -0.4], "components": [mesh(BOX, (2.2, 0.06, 5.0), (0, 0, 0), (0.55, 0.4, 0.25, 1))]},
        {"name": "Cabin", "position": [0, 1.0, -0.9], "components": [mesh(BOX, (1.7, 1.1, 1.9), (0, 0.55, 0), (0.92, 0.92, 0.9, 1))]},
        {"name": "Windscreen", "position": [0, 1.75, 0.06], "components": [mesh(BOX, (1.6, 0.5, 0.05), (0, 0, 0), (0.45, 0.6, 0.75, 1))]},
    ]}


def slipway():
    """A concrete ramp from the quay's edge down into the water, 8 wide, at 8 degrees."""
    length, slope = 22.0, 8.0
    import math
    drop = length * math.sin(math.radians(slope))
    run = length * math.cos(math.radians(slope))
    centre = (0, -drop / 2 - 0.2, QUAY - run / 2)
    # Pitched down towards -z, the water: a positive turn about x would tip the quay end down instead.
    return {"name": "Slipway", "position": [round(v, 3) for v in centre], "rotation": [-slope, 0, 0], "components": [
        mesh(BOX, (8, 0.4, length), (0, 0, 0), (0.6, 0.58, 0.54, 1), "concrete"),
        {"type": "BoxCollider", "size": [8, 0.4, length]}]}


def templates():
    return {"Boat": boat()}


def main_objects():
    objects = [slipway()]
    for pos, yaw, paint in BOATS:
        objects.append({"template": "Boat", "name": "Boat", "position": list(pos), "rotation": [0, yaw, 0],
                        "set": [{"path": "Hull", "component": "MeshRenderer", "color": list(HULLS[paint])},
                                {"path": "Bow", "component": "MeshRenderer", "color": list(HULLS[paint])}]})
    return objects


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
