"""What the player sees of the city besides the street itself: the on-foot follow camera, the minimap in
the HUD's top-left corner with the player's marker on it, and the gang's life bars.

The follow camera ("Main Camera") is a root object, not a child of the player: it follows him from behind
and stays where it was when he dies. The minimap is a top-down orthographic camera drawn into its own
rectangle of the screen; it stays north-up and slides with the player (or, while he drives, with the car
camera rig "MoxMainCamera"). Anything marked with a `UIWaypoint` shows on it as a disc (a mission marker,
a fare's destination): one component on the marked object is enough.
"""
import sys

import mapkey
from ui import *

# The follow camera's bindings, as the component's defaults give them: the scroll wheel zooms distance,
# height and the look point's height together; the arrows pan.
DISTANCE, HEIGHT_, PAN_X, PAN_Y = 1, 0, 2, 3
SCROLL_WHEEL = 1
CONTROLS = [
    {"target": DISTANCE, "mouseCode": SCROLL_WHEEL, "stepSize": 2},
    {"target": HEIGHT_, "mouseCode": SCROLL_WHEEL, "stepSize": 1},
    {"target": PAN_Y, "mouseCode": SCROLL_WHEEL, "stepSize": 0.5},
    {"target": PAN_X, "keyCode": "Left", "stepSize": -1},
    {"target": PAN_X, "keyCode": "Right", "stepSize": 1},
]

# The minimap: 300 x 300 reference pixels, 24 from the left edge and 110 from the top (under the cash),
# showing 100 units of the city from top to bottom.
MAP_LEFT, MAP_TOP, MAP_SIZE = 24, 110, 300
MAP_HEIGHT = 200.0    # above the ground; the tallest towers stay below 80
MAP_HALF_VIEW = 50.0
NORTH_WIDTH = 60      # the north mark's box at the map's top centre

GANG = ["Gang1", "Gang2", "Gunman"]


def follow_camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.0, -6.0], "rotation": [12, 0, 0],
            "components": [
                {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500},
                # The view is tested from the player's chest, so a lamp post at his feet does not pull the
                # camera in; it stops 0.3 short of what blocks it.
                {"type": "CameraBumper", "rayOffset": [0, 1.4, 0], "extraHeight": 0.5, "wallOffset": 0.3},
                {"type": "SmoothCameraAdvanced", "target": "Player", "bumper": "Main Camera", "controls": CONTROLS,
                 "lookAtOffset": [0, 1.5, 0],
                 "distance": {"current": 6, "min": 1, "max": 10},
                 "height": {"current": 3, "min": 1, "max": 5},
                 "panX": {"current": 0, "min": -1, "max": 1},
                 "panY": {"current": 0, "min": 0, "max": 2},
                 "damping": 5, "rotationDamping": 10}]}


def minimap_camera():
    w, h = 1920.0, 1080.0
    rect = [MAP_LEFT / w, (h - MAP_TOP - MAP_SIZE) / h, MAP_SIZE / w, MAP_SIZE / h]
    return {"name": "MiniMapCamera", "position": [0, MAP_HEIGHT, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": MAP_HALF_VIEW, "rect": [round(v, 5) for v in rect],
         "depth": 10, "nearClipPlane": 1, "farClipPlane": MAP_HEIGHT + 20, "drawSky": False,
         "backgroundColor": [0.1, 0.12, 0.14, 1]},
        # Marks waiting at the top edge keep clear of the north mark (NORTH_WIDTH wide at the top centre).
        {"type": "MiniMap", "frame": "MiniMapCanvas/MapArea", "northClear": round(NORTH_WIDTH / MAP_SIZE, 4)}]}


def player_marker():
    """The player's own mark: an arrow along his heading (in a car he sits in it, so it marks the car)."""
    return {"name": "PlayerMarker", "components": [
        {"type": "UIWaypoint", "target": "Player", "color": list(mapkey.PLAYER), "size": 6, "pointer": True}]}


def minimap_frame():
    """The map's square on the screen (MapArea: the minimap camera draws into it, whatever the screen's shape),
    a thin frame round it and the north mark at its top."""
    def bar(name, pos, size):
        return {"name": name, "components": [rect((0, 0), (0, 0), pos, size), {"type": "Image", "color": [0.05, 0.05, 0.06, 0.9]}]}
    s, t = MAP_SIZE, 6
    c = s / 2
    area = {"name": "MapArea", "components": [rect((0, 0), (0, 0), (MAP_LEFT, MAP_TOP), (s, s), pivot=(0, 0))], "children": [
        bar("Top", (c, -t / 2), (s + 2 * t, t)),
        bar("Bottom", (c, s + t / 2), (s + 2 * t, t)),
        bar("Left", (-t / 2, c), (t, s)),
        bar("Right", (s + t / 2, c), (t, s)),
        text("North", "N", (c, 22), (NORTH_WIDTH, 40), fs=30, amin=(0, 0), color=(1, 1, 1, 0.9)),
    ]}
    return {"name": "MiniMapCanvas", "components": [{"type": "Canvas", "sortOrder": 1}, stretch()], "children": [area]}


def life_bars(names=GANG):
    """The gang members' life bars: pinned over their heads, shown only while they are on screen."""
    bars = []
    for name in names:
        # The bar shows his life: its slider runs from 0 to the life he starts with.
        bars.append({"name": name, "components": [
            rect((0, 0), (0, 0), (0, 0), (84, 14)),
            {"type": "Slider", "value": 100, "minValue": 0, "maxValue": 100, "interactable": False, "handle": False,
             "fillColor": [0.85, 0.12, 0.1, 1]},
            {"type": "HealthBar", "target": name + "/Thug", "position": 2.3}]})
    return {"name": "LifeBars", "components": [{"type": "Canvas", "sortOrder": 0}, stretch()], "children": bars}


def gang_life_bar(name):
    """For the city's population module: the `set` entry that links a gang member to his life bar."""
    return {"path": "Thug", "component": "CheckingRendering", "lifebar1": "LifeBars/" + name}


def main_objects():
    objects = [follow_camera(), minimap_camera(), player_marker(), minimap_frame()]
    if "population" in sys.modules:
        objects.append(life_bars())
    return objects


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
