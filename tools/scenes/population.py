"""The city's people and traffic: pedestrians, gang members, animals, traffic cars and the mission
characters, as templates under content/templates/, and their places in the city scene.

Templates (written by python3 tools/build.py, with all other content):
  Pedestrian       a group: the walker (tagged "Ped") with its two waypoints and, beside it, its activator
  GangMember       a group: the walker (tagged "Enemy") with SetDes and its fist, and its patrol points
  ArmedGangMember  the same with a gun
  Animal           a dog that wanders
  TrafficCar       a car body tagged "Car" driving between the road points along the lanes
  TempAI           the driver figure a taken car leaves behind
  Thief            a group: the thief (tagged "Ped") carrying his bag, and his patrol points
  Hostage, TimedHostage, Boatsman, RunningMan
The scene objects place pedestrians, traffic, a few gang members and dogs in
"Main" around the streets that city.py lays out.
"""
import random
import sys

import rigs
from rigs import BOX, CAPSULE, CYLINDER, SPHERE, mesh, part


SHIRTS = [(0.2, 0.35, 0.65, 1), (0.7, 0.25, 0.2, 1), (0.25, 0.55, 0.3, 1), (0.85, 0.75, 0.3, 1),
          (0.55, 0.3, 0.6, 1), (0.9, 0.9, 0.88, 1), (0.3, 0.3, 0.32, 1), (0.85, 0.5, 0.2, 1)]
GANG_SHIRT = (0.12, 0.12, 0.12, 1)
GANG_TROUSERS = (0.5, 0.08, 0.08, 1)


# ----------------------------------------------------------------------------------------- the character

def body(life=100):
    """What every walking character carries beside its rig: the character mover, the trigger volume that
    fists and cars touch, and its life."""
    return [
        {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 1.9, "center": [0, 0.95, 0], "isTrigger": True},
        {"type": "Ped", "life": life},
    ]


def player_life():
    """The player's life, for the player object: his `Ped` and the trigger volume that enemies' fists hit
    (his own capsule collider stays his body's)."""
    return [
        {"type": "CapsuleCollider", "radius": 0.5, "height": 1.9, "center": [0, 0.95, 0], "isTrigger": True},
        {"type": "Ped", "life": 100},
    ]


def point(name, position):
    return {"name": name, "position": list(position), "components": []}


def walker(name, tag, group, components, shirt, trousers=rigs.TROUSERS, children=None, root_motion=False,
           move_speed=1.6):
    comps = body() + [{"type": "AIChecking", "Targets": [group + "/PointA", group + "/PointB"],
                       "moveSpeed": move_speed}] + components
    return rigs.character(name=name, tag=tag, components=comps, children=children, shirt=shirt,
                          trousers=trousers, root_motion=root_motion)


def pedestrian():
    return {"name": "Pedestrian", "components": [], "children": [
        walker("Walker", "Ped", "Pedestrian", [], SHIRTS[0]),
        point("PointA", (0, 0, 0)),
        point("PointB", (0, 0, 14)),
        {"name": "Activator", "components": [{"type": "PedActivator", "ped": "Pedestrian/Walker"}]},
    ]}


def fist():
    """A gang member's fist: a trigger tagged "Punch" in his right hand, live only during a swing."""
    return {"name": "Fist", "tag": "Punch", "active": False, "position": [0, 0, 0.05],
            "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.35], "isTrigger": True}]}


def add_to(obj, path, child):
    for name in path.split("/"):
        obj = next(c for c in obj["children"] if c["name"] == name)
    obj.setdefault("children", []).append(child)


def gang_member(name, armed):
    group = name
    fight = {"type": "SetDes", "maxRange": 15, "minRange": 1.6 if not armed else 9, "haveGun": armed,
             "punch": group + "/Thug/Body/RightArm/RightHand/Fist"}
    # The walk of the rig carries a gang member toward the player he faces once his patrol is over.
    marker = {"type": "ShowGunTarget", "pointer": group + "/Thug/TargetPointer"}
    # His life bar, when the scene gives him one, shows only while he is on screen.
    on_screen = {"type": "CheckingRendering"}
    thug = walker("Thug", "Enemy", group, [fight, marker, on_screen], GANG_SHIRT, GANG_TROUSERS, root_motion=True,
                  move_speed=2.0)
    # The marker over his head while the player's aim is on him.
    thug["children"].append({"name": "TargetPointer", "active": False, "position": [0, 2.35, 0], "components": [
        mesh(SPHERE, (0.22, 0.22, 0.22), (0, 0, 0), (0.95, 0.15, 0.1, 1))]})
    add_to(thug, "Body/RightArm/RightHand", fist())
    if armed:
        add_to(thug, "Body/RightArm/RightHand/WeaponSocket",
               {"name": "Pistol", "components": [mesh(BOX, (0.06, 0.13, 0.26), (0, 0.03, 0.1), (0.16, 0.17, 0.19, 1))]})
    return {"name": group, "components": [], "children": [
        thug, point("PointA", (0, 0, 0)), point("PointB", (0, 0, 10))]}


def animal():
    fur = (0.55, 0.38, 0.22, 1)
    dark = (0.25, 0.17, 0.1, 1)
    legs = [part(n, (x, 0.25, z), [mesh(CYLINDER, (0.09, 0.5, 0.09), (0, 0, 0), dark)])
            for n, x, z in (("LegFL", -0.13, 0.3), ("LegFR", 0.13, 0.3), ("LegRL", -0.13, -0.3), ("LegRR", 0.13, -0.3))]
    return {"name": "Animal", "components": [
        {"type": "CharacterController", "radius": 0.3, "height": 0.75, "center": [0, 0.38, 0]},
        {"type": "AnimalWanderScript", "speed": 2.5, "directionChangeInterval": 1, "maxHeadingChange": 30},
    ], "children": [
        part("Torso", (0, 0.55, 0), [mesh(BOX, (0.34, 0.3, 0.8), (0, 0, 0), fur)]),
        part("Head", (0, 0.72, 0.5), [mesh(BOX, (0.26, 0.26, 0.3), (0, 0, 0), fur)],
             [part("Snout", (0, -0.05, 0.2), [mesh(BOX, (0.14, 0.12, 0.16), (0, 0, 0), dark)])]),
        part("Tail", (0, 0.66, -0.45), [mesh(CYLINDER, (0.06, 0.35, 0.06), (0, 0, 0), dark)], rotation=(-40, 0, 0)),
    ] + legs}


TRAFFIC_PAINTS = [(0.75, 0.12, 0.1, 1), (0.15, 0.3, 0.7, 1), (0.9, 0.8, 0.15, 1), (0.85, 0.85, 0.85, 1),
                  (0.1, 0.1, 0.12, 1), (0.2, 0.5, 0.3, 1)]
WHEELS = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]


def traffic_car():
    """A traffic car. Its wheels are pivots that keep the car's axes, so that turning one about its own x
    axis rolls the tyre under it; a spoke shows the turn."""
    comps = [
        {"type": "RigidBody", "mass": 1200, "useGravity": False, "freezeRotation": True, "isKinematic": True},
        {"type": "BoxCollider", "size": [1.8, 1.2, 4.2], "center": [0, 0.75, 0]},
        # It drives the lanes kinematically; rammed hard (or taken over) it is a plain body.
        {"type": "LaneAgent", "speed": 9, "acceleration": 3, "braking": 5, "gap": 2.5, "headway": 1.2,
         "length": 4.2, "width": 1.8},
        {"type": "AudioSource", "clip": "horn", "volume": 0.8},
        {"type": "CarAI"},
        {"type": "AIWheels", "wheels": ["TrafficCar/" + w for w in WHEELS]},
    ]
    front = {"name": "FrontCollider", "position": [0, 0.8, 3.1], "components": [
        {"type": "BoxCollider", "size": [1.7, 1.0, 1.8], "isTrigger": True}, {"type": "AICarFrontCollider"}]}
    car = rigs.car(name="TrafficCar", tag="Car", components=comps, children=[front])
    # Its doors never open (taking it over swaps it for its drivable twin): no door Animator to tick.
    car["components"] = [c for c in car["components"] if c["type"] != "Animator"]
    for i, c in enumerate(car["children"]):
        if c["name"] in WHEELS:
            tyre = dict(c, name="Tyre", position=[0, 0, 0])
            spoke = part("Spoke", (0, 0, 0), [mesh(BOX, (0.74, 0.08, 0.14), (0, 0, 0), (0.7, 0.7, 0.72, 1))])
            car["children"][i] = {"name": c["name"], "position": c["position"], "components": [],
                                  "children": [tyre, spoke]}
    return car


def takeover(car):
    """Traffic the player can take over, when the vehicles module is in the build."""
    try:
        import vehicles
    except ImportError:
        return car
    return vehicles.traffic_takeover(car)


def temp_ai():
    """The driver who steps out of a taken car and is gone two seconds later."""
    return rigs.character(name="TempAI", components=[{"type": "TempAI"}], initial_state="Walk",
                          shirt=(0.3, 0.3, 0.5, 1))


def thief():
    group = "Thief"
    bag = {"name": "Bag", "position": [0.3, 0.95, -0.25], "components": [
        mesh(BOX, (0.4, 0.4, 0.22), (0, 0, 0), (0.45, 0.28, 0.12, 1)),
        {"type": "BoxCollider", "size": [0.4, 0.4, 0.22], "enabled": False},
        {"type": "Bag"}]}
    man = walker("Thief", "Ped", group, [{"type": "Thief", "bag": group + "/Thief/Bag"}], (0.2, 0.2, 0.2, 1),
                 children=[bag], move_speed=3.0)
    return {"name": group, "components": [], "children": [man, point("PointA", (0, 0, 0)), point("PointB", (0, 0, 20))]}


def hostage():
    return rigs.character(name="Hostage", tag="Ped", components=body() + [{"type": "Hostage"}],
                          initial_state="Sit", shirt=(0.9, 0.9, 0.88, 1))


def timed_hostage():
    return rigs.character(name="TimedHostage", tag="Ped",
                          components=body() + [{"type": "Hostage2", "health": 60, "totaltarget": 3}],
                          initial_state="Sit", shirt=(0.95, 0.6, 0.7, 1))


def boatsman():
    """A boatsman on his deck: he turns to a player who comes along the pier and shoots at him from there
    (he never walks: there is nowhere on a boat to go)."""
    hand = "Body/RightArm/RightHand"
    fight = {"type": "SetDes", "maxRange": 13, "minRange": 12, "haveGun": True, "punch": "Boatsman/" + hand + "/Fist"}
    b = rigs.character(name="Boatsman", tag="Enemy", components=body() + [{"type": "Boatsman"}, fight],
                       shirt=(0.15, 0.2, 0.45, 1), trousers=(0.1, 0.1, 0.15, 1))
    add_to(b, hand, fist())
    add_to(b, hand + "/WeaponSocket",
           {"name": "Pistol", "components": [mesh(BOX, (0.06, 0.13, 0.26), (0, 0.03, 0.1), (0.16, 0.17, 0.19, 1))]})
    return b


def running_man():
    return rigs.character(name="RunningMan", components=[{"type": "RunningMan"}], initial_state="Run",
                          shirt=(0.95, 0.85, 0.2, 1))


def templates():
    return {
        "Pedestrian": pedestrian(),
        "GangMember": gang_member("GangMember", False),
        "ArmedGangMember": gang_member("ArmedGangMember", True),
        "Animal": animal(),
        "TrafficCar": takeover(traffic_car()),
        "TempAI": temp_ai(),
        "Thief": thief(),
        "Hostage": hostage(),
        "TimedHostage": timed_hostage(),
        "Boatsman": boatsman(),
        "RunningMan": running_man(),
    }


# ------------------------------------------------------------------------------------- the city's people

def main_objects():
    import city
    rnd = random.Random(7)
    objects = []

    # Pedestrians walk the pavements, to and fro along a stretch of a block's side.
    for i, (pos, yaw) in enumerate(city.pavement_spots(rnd, 70)):
        objects.append({"template": "Pedestrian", "name": "Passerby", "position": list(pos), "rotation": [0, yaw, 0],
                        "set": [{"path": "Walker", "component": "AIChecking",
                                 "moveSpeed": round(rnd.uniform(1.2, 2.0), 2)},
                                {"path": "Walker/Body", "component": "MeshRenderer",
                                 "color": list(rnd.choice(SHIRTS))}]})

    # Road points at every crossing; the traffic starts spread over the streets.
    for i, p in enumerate(city.crossings()):
        objects.append({"name": "RoadPoint", "tag": "Road", "position": list(p), "components": []})
    for i, (pos, yaw) in enumerate(city.lane_spots(rnd, 14)):
        objects.append({"template": "TrafficCar", "name": "Traffic", "position": list(pos), "rotation": [0, yaw, 0],
                        "set": [{"path": "Chassis", "component": "MeshRenderer",
                                 "color": list(TRAFFIC_PAINTS[i % len(TRAFFIC_PAINTS)])}]})

    # A gang holds the square by the harbour road, north-east of where the player starts.
    camera = sys.modules.get("camera")
    for name, tmpl, pos, yaw in city.GANG_SPOTS:
        gang = {"template": tmpl, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}
        if camera:
            gang["set"] = [camera.gang_life_bar(name)]
        objects.append(gang)

    # Dogs in the park.
    for p in city.park_spots(rnd, 4):
        objects.append({"template": "Animal", "name": "Dog", "position": list(p)})
    return objects


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
