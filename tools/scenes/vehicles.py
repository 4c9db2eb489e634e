"""Cars the player takes and drives in "Main": the game controller with the driving, on-foot and combat
canvases, the enter/exit button, the car camera rig "MoxMainCamera", the parked cars of three kinds, and
what every traffic car needs to be taken over (its parked drivable twin).

Kinds of car (one unit is one metre):
  saloon   1200 kg, rear-wheel drive, even grip: the everyday car
  pickup   1900 kg, all-wheel drive, soft and slow, less grip, a long body
  sports   1050 kg, rear-wheel drive, strong, fast, grippy and low
"""
import copy

import rigs
from ui import rect, stretch, text, button, on

BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4
WHEELS_FRONT = ["WheelFL", "WheelFR"]
WHEELS_REAR = ["WheelRL", "WheelRR"]

KINDS = {
    "saloon": {"mass": 1200, "car": {"engineForce": 5200, "topSpeed": 50, "frictionSlip": 2.0,
                                      "maxSteerAngle": 32, "driveType": 0}},
    "pickup": {"mass": 1900, "car": {"engineForce": 6800, "topSpeed": 40, "frictionSlip": 1.7,
                                      "maxSteerAngle": 30, "driveType": 2, "suspensionStiffness": 24,
                                      "brakeForce": 15000}},
    "sports": {"mass": 1050, "car": {"engineForce": 7600, "topSpeed": 68, "frictionSlip": 2.6,
                                      "maxSteerAngle": 30, "driveType": 0, "suspensionStiffness": 40,
                                      "highSpeedSteer": 0.35, "brakeForce": 13000}},
}

# In reach: a trigger tagged "Car" with the car, 0.4 beyond its body. A pedestrian whose life volume a car's
# trigger touches dies, so it reaches no farther than a walker all but touching the body; the player's own
# reach (a trigger 1.6 around him, see player_children) makes up the rest: a player who stands within 2
# of the body (as the autopilot brings him there) has it in reach.
REACH = {"type": "BoxCollider", "size": [2.6, 1.8, 5.0], "center": [0, 0.9, 0], "isTrigger": True}
TRAFFIC_REACH = REACH
PLAYER_REACH = 1.6
# Where the player stands on getting out: beside the driver's door, inside the reach.
GET_OUT = [-1.5, 0.1, 0]

PAINTS = {"saloon": (0.15, 0.3, 0.7, 1), "pickup": (0.35, 0.42, 0.3, 1), "sports": (0.9, 0.75, 0.1, 1)}

# Parked cars near the start, at the kerb of the avenues: (name, kind, position, yaw).
PARKED = [
    ("Saloon1", "saloon", (4.8, 0, 14), 0),
    ("SportsCar1", "sports", (4.8, 0, 24), 0),
    ("PickupTruck1", "pickup", (-4.8, 0, 16), 180),
    ("Saloon2", "saloon", (-4.8, 0, -14), 180),
    ("PickupTruck2", "pickup", (4.8, 0, -18), 0),
    ("SportsCar2", "sports", (64.8, 0, 8), 0),
]


def driver(root):
    """The figure at the wheel while the player drives: seated, off until the player gets in."""
    d = rigs.character(name="Driver", position=(-0.4, 0.05, -0.1), initial_state="Sit",
                       shirt=(0.75, 0.2, 0.15, 1))
    return d


def drivable(name, kind, root, tag="Car", position=None, rotation=None, kinematic=False, paint=None):
    """A drivable car: body, wheels, doors (the Animator's "Open"), the car controller with its kind's
    tuning, camera settings for the rig, the reach trigger the player's enter/exit notices, the driver
    figure and "GetOutPosition". `root` is the path from the scene root to this object, for the
    references inside it."""
    k = KINDS[kind]
    p = root + "/"
    controller = {"type": "CarController", "canControl": False,
                  "frontWheels": [p + w for w in WHEELS_FRONT], "rearWheels": [p + w for w in WHEELS_REAR]}
    controller.update(k["car"])
    comps = [
        {"type": "RigidBody", "mass": k["mass"], "drag": 0.02, "angularDrag": 0.4, "isKinematic": kinematic},
        # The body: low and wide enough that the wheels carry it; the cabin on top.
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.2], "center": [0, 0.7, 0]},
        {"type": "BoxCollider", "size": [1.6, 0.5, 2.1], "center": [0, 1.28, -0.2]},
        REACH,
        controller,
        {"type": "CarCameraSettings", "enabled": False, "distance": 7 if kind == "pickup" else 6,
         "height": 2.8 if kind == "pickup" else 2.4, "damping": 6 if kind == "sports" else 5},
        {"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.0},
        # The on-foot camera is found by its name "Main Camera" when the car wakes, wherever it hangs.
        {"type": "MoxEnterExitCar", "mainCamera": "MoxMainCamera", "vehicle": root, "player": "Player",
         "getOutPosition": p + "GetOutPosition", "driver": p + "Driver"},
    ]
    car = rigs.car(name=name, tag=tag, position=position, rotation=rotation, components=comps,
                   children=[driver(root)], paint=paint or PAINTS[kind])
    for c in car["children"]:
        if c["name"] == "GetOutPosition":
            c["position"] = list(GET_OUT)
    if kind == "pickup":
        for c in car["children"]:
            if c["name"] == "Cabin":
                c["position"] = [0, 1.22, 0.5]
                c["components"][0]["size"] = [1.6, 0.55, 1.5]
        car["children"].append({"name": "Bed", "position": [0, 1.0, -1.3], "components": [
            {"type": "MeshRenderer", "shape": BOX, "size": [1.7, 0.12, 1.5], "center": [0, 0, 0],
             "color": [0.2, 0.2, 0.2, 1]}]})
    if kind == "sports":
        for c in car["children"]:
            if c["name"] == "Cabin":
                c["position"] = [0, 1.1, -0.3]
                c["components"][0]["size"] = [1.5, 0.4, 1.8]
    return car


def parked_cars():
    return [drivable(name, kind, name, position=pos, rotation=(0, yaw, 0)) for name, kind, pos, yaw in PARKED]


def takeover_twin(traffic_root="TrafficCar"):
    """The drivable twin a traffic car carries, inactive until the player takes the car over."""
    twin = drivable("PlayerCar", "saloon", traffic_root + "/PlayerCar", kinematic=True)
    twin["active"] = False
    # A twin in a template does not know the scene's objects: the car finds the rig, the player and his
    # camera by their names when it wakes.
    for c in twin["components"]:
        if c["type"] == "MoxEnterExitCar":
            for key in ("mainCamera", "player"):
                del c[key]
    return twin


def traffic_takeover(car):
    """What a traffic car template gains so that the player can take it over: a reach trigger, its
    drivable twin and AIPlayerCar (the wheels it rolls are the traffic car's own)."""
    name = car["name"]
    car = copy.deepcopy(car)
    car["components"].append(dict(TRAFFIC_REACH))
    car["components"].append({"type": "AIPlayerCar", "PlayerCar": name + "/PlayerCar"})
    car["children"].append(takeover_twin(name))
    return car


def player_components():
    """Put on the player: noticing cars in reach and asking them to take him in."""
    return [{"type": "MoxEnterExitCamera"}]


def player_children():
    """The player's reach: a trigger around him with a body of its own (kinematic, carried along with him),
    so that what looks for the player by his tag (cash, markers, water) never sees it, while a car's trigger
    that it touches is in reach (PlayerReach passes it on)."""
    return [{"name": "Reach", "position": [0, 0.9, 0], "components": [
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "CapsuleCollider", "radius": PLAYER_REACH, "height": 2.4, "isTrigger": True},
        {"type": "PlayerReach"}]}]


def car_camera_rig():
    return {"name": "MoxMainCamera", "tag": "MainCamera", "active": False, "position": [0, 3, -6], "components": [
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500, "enabled": False},
        {"type": "AudioListener", "enabled": False},
        {"type": "CarCameraRig", "distance": 6, "height": 2.5, "damping": 5},
        {"type": "CameraBumper", "extraHeight": 0.5},
    ]}


def game_controller():
    # Driving: the speedometer and the engine's state (the pedals and the wheel are the touch controls).
    mox = {"name": "MoxCanvas", "components": [{"type": "Canvas", "sortOrder": 1}, stretch(),
                                               {"type": "CarDashboard", "rig": "MoxMainCamera",
                                                "speedText": "GameController/MoxCanvas/Speed",
                                                "engineText": "GameController/MoxCanvas/Engine",
                                               "cashText": "GameController/MoxCanvas/CashText"}],
           "children": [
               # Where the HUD shows the cash on foot: a fare pays at the wheel.
               text("CashText", "Cash: 0", (190, 60), (340, 70), fs=48, amin=(0, 0), color=(0.45, 1, 0.45, 1)),
               # At the bottom's middle, between the steering and the pedals of the touch controls.
               text("Speed", "0 km/h", (0, -150), (360, 90), fs=64, amin=(0.5, 1), color=(1, 1, 1, 1)),
               text("Engine", "ENGINE OFF", (0, -80), (360, 50), fs=34, amin=(0.5, 1), color=(1, 0.8, 0.3, 1)),
           ]}
    # On foot: how to walk, under the walking pad of the touch controls.
    foot = {"name": "playerCCanvas", "components": [{"type": "Canvas", "sortOrder": 1}, stretch()], "children": [
        text("Keys", "W A S D  walk     E  car", (300, -40), (560, 40), fs=26, amin=(0, 1),
             color=(1, 1, 1, 0.6), touch="the pad walks     CAR gets in"),
    ]}
    return {"name": "GameController", "tag": "GameController", "components": [
        {"type": "GameController", "MoxCanvas": "GameController/MoxCanvas",
         "playerCCanvas": "GameController/playerCCanvas", "combatCanvas": "HUD"},
    ], "children": [mox, foot]}


def enter_exit():
    return {"name": "EnterExit", "components": [
        {"type": "Canvas", "sortOrder": 2}, stretch(),
        {"type": "EnterExitCanvas", "cCam": "MoxMainCamera"},
        {"type": "AudioSource", "clip": "click", "volume": 0.8},
    ], "children": [
        # Above the pedals of the touch controls (they reach 300 up from the bottom).
        button("EEButton", "CAR", (-130, -390), (180, 120), [on("EnterExit", "EnterExitCanvas.EEVehicle")],
               amin=(1, 1), color=(0.2, 0.2, 0.25, 0.9), fs=44),
    ]}


# Kinds of ground on the navigation mesh (NavArea.area).
ROAD_AREA, PAVEMENT_AREA, CROSSING_AREA = 1, 2, 3


def nav_areas():
    """The roads, pavements and crossings of the city as kinds of ground on the navigation mesh, so that
    traffic keeps to the roads and walkers to the pavements and crossings. Later boxes win."""
    import city
    road, pave = city.ROAD, city.PAVE
    length_z, mid_z = city.NORTH - city.QUAY, (city.NORTH + city.QUAY) / 2
    length_x, mid_x = city.EAST - city.WEST, (city.EAST + city.WEST) / 2

    def area(name, x, z, sx, sz, kind):
        return {"name": name, "position": [x, 0, z],
                "components": [{"type": "NavArea", "size": [sx, 4, sz], "area": kind}]}

    # The pavements run the whole length of their road, across the junctions: the roads come after them,
    # so that the junctions stay road.
    children = []
    for x in city.AVENUES:
        for side in (-1, 1):
            children.append(area("Pavement", x + side * (road + pave) / 2, mid_z, pave, length_z, PAVEMENT_AREA))
    for z in city.STREETS:
        for side in (-1, 1):
            children.append(area("Pavement", mid_x, z + side * (road + pave) / 2, length_x, pave, PAVEMENT_AREA))
    for x in city.AVENUES:
        children.append(area("Road", x, mid_z, road, length_z, ROAD_AREA))
    for z in city.STREETS:
        children.append(area("Road", mid_x, z, length_x, road, ROAD_AREA))
    # The zebras across each avenue, either side of every junction.
    for x in city.AVENUES:
        for z in city.STREETS:
            for dz in (-1, 1):
                children.append(area("Crossing", x, z + dz * (road / 2 + 1.2), road, 2.2, CROSSING_AREA))
    return {"name": "NavAreas", "components": [], "children": children}


def main_objects():
    return [game_controller(), enter_exit(), car_camera_rig(), nav_areas()] + parked_cars()


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
