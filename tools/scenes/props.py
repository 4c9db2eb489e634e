"""Small props the player meets in the city and that scripts spawn, as templates under content/templates/:
  Cash         a cash pickup: a Currency in a trigger sphere, with a spinning bundle of notes to see
  TargetDummy  a plain board tagged "Enemy" to aim and shoot at
  Crate        a dynamic box to knock about
"""
BOX, CYLINDER = 0, 2


def mesh(shape, size, color, texture=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(color)}
    if texture:
        m["texture"] = texture
    return m


def cash():
    notes = {"name": "Notes", "rotation": [0, 25, 0], "components": [mesh(BOX, (0.5, 0.18, 0.28), (0.25, 0.7, 0.3, 1))]}
    band = {"name": "Band", "rotation": [0, 25, 0], "components": [mesh(BOX, (0.12, 0.2, 0.3), (0.95, 0.85, 0.4, 1))]}
    # The bundle turns slowly so that it catches the eye in the street.
    spinner = {"name": "Spinner", "position": [0, 0.35, 0], "components": [{"type": "ObjectRotation", "y": 120}],
               "children": [notes, band]}
    return {"name": "Cash",
            "components": [{"type": "SphereCollider", "radius": 0.7, "center": [0, 0.6, 0], "isTrigger": True},
                           {"type": "Currency"}],
            "children": [spinner]}


def target_dummy():
    board = {"name": "Board", "position": [0, 0.9, 0],
             "components": [mesh(BOX, (1.6, 1.8, 0.3), (0.78, 0.62, 0.38, 1))]}
    bullseye = {"name": "Bullseye", "position": [0, 1.3, -0.16], "rotation": [90, 0, 0],
                "components": [mesh(CYLINDER, (0.6, 0.02, 0.6), (0.85, 0.15, 0.12, 1))]}
    return {"name": "TargetDummy", "tag": "Enemy",
            "components": [{"type": "BoxCollider", "size": [1.6, 1.8, 0.3], "center": [0, 0.9, 0]}],
            "children": [board, bullseye]}


def crate():
    return {"name": "Crate",
            "components": [{"type": "RigidBody", "mass": 8}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
                           mesh(BOX, (0.8, 0.8, 0.8), (0.55, 0.38, 0.2, 1), texture="brick")]}


def templates():
    return {"Cash": cash(), "TargetDummy": target_dummy(), "Crate": crate()}
