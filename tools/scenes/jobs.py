"""The taxi and ambulance jobs: the passenger and patient templates under content/templates/, and (for
tools/scenes/build.py) what the jobs put in the city and the missions that need a car.

Templates (written by tools/build.py):
  Passanger  a taxi fare (tagged "Passenger"): a solid capsule the taxi can hit, a trigger volume that
             notices a slow taxi, a navigation agent and the "walk"/"idle" clips
  Patient    an ambulance fare (tagged "Patient"): the same with the Character machine's "Walk"/"Idle"
  WreckCar   a breakable car (`DestroyNKill`): smoke, flame, blast and the parts that fall off
"""
import mapkey
import rigs
from ui import button, on, panel, rect, stretch, text


# How far a waiting fare sees a taxi: from the pavement across the near lane and the middle of the road.
REACH = 9.0
WALK_SPEED = 1.8


def waypoint(color, size=7):
    """A mark on the minimap while the object is out in the street (active)."""
    return {"type": "UIWaypoint", "color": list(color), "size": size}


def fare(name, tag, job, shirt, clip_player, mark):
    comps = [
        # The body the car touches: a solid capsule moved by the agent (no rigid body of its own).
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "SphereCollider", "radius": REACH, "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "NavMeshAgent", "speed": WALK_SPEED, "acceleration": 6, "angularSpeed": 360, "radius": 0.35,
         "height": 1.8, "stoppingDistance": 0},
        {"type": job},
        waypoint(mark, 6),
    ]
    return rigs.character(name=name, tag=tag, components=comps, shirt=shirt, clip_player=clip_player)


def passanger():
    return fare("Passanger", "Passenger", "Passanger", (0.95, 0.75, 0.1, 1), True, mapkey.SIDE_JOB)


def patient():
    return fare("Patient", "Patient", "Patient", (0.92, 0.92, 0.95, 1), False, mapkey.SIDE_JOB)


def wreck_template():
    """A breakable car to drop anywhere (the demo's wreck): the car-breaking mission's car without a bar."""
    car = breakable("WreckCar", None, 0, (0.2, 0.45, 0.75, 1), None, 500, mass=3)
    for c in car["components"]:
        if c["type"] == "DestroyNKill":
            del c["ECarHealth"]
    return car


def templates():
    return {"Passanger": passanger(), "Patient": patient(), "WreckCar": wreck_template()}


# ------------------------------------------------------------------------------------------ the city's jobs
# Places in "Main" (see city.py: avenues at x = 0, +-60, ...; streets at z = +-30, +-90, ...; pavements 7.5
# from a road's middle).

# The taxi rank at the east kerb beside the start, where fares wait at the stand on the pavement (each
# within reach of a taxi stopped at the rank); the destinations up the avenue, so that one drive north
# passes them all.
TAXI_AT = ((4.8, 0, 2), 0)
TAXI_PICKUPS = [(7.5, 0, -4), (7.5, 0, 2), (7.5, 0, 8)]
TAXI_DESTINATIONS = [(0, 0, 46), (0, 0, 74), (0, 0, 104)]
# The ambulance outside the hospital on the avenue x = 60, the drop zone across the avenue in front of it,
# and the corner down the avenue where casualties wait.
AMBULANCE_AT = ((55.2, 0, 44), 180)
HOSPITAL_AT = (60, 0, 62)
PATIENT_SPAWNS = [(52.5, 0, 17), (52.5, 0, 11), (67.5, 0, 14)]

TAXI_YELLOW = (0.96, 0.76, 0.08, 1)
AMBULANCE_WHITE = (0.93, 0.94, 0.95, 1)
CROSS_RED = (0.85, 0.1, 0.1, 1)
BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4


def mesh(shape, size, color, center=(0, 0, 0), visible=True):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "center": list(center), "color": list(color)}
    if not visible:
        m["visible"] = False
    return m


def arrow(color, pointer):
    """The arrow over the car's roof: a shaft and a head along its forward axis, turned every frame."""
    return {"name": "Arrow", "position": [0, 2.5, 0], "components": [pointer], "children": [
        {"name": "Shaft", "components": [mesh(BOX, (0.18, 0.1, 1.2), color, (0, 0, 0), False)]},
        {"name": "Head", "position": [0, 0, 0.75], "rotation": [0, 45, 0], "components": [
            mesh(BOX, (0.5, 0.1, 0.5), color, (0, 0, 0), False)]}]}


def job_car(name, kind, at, paint, job, extra_children):
    import vehicles
    (pos, yaw) = at
    car = vehicles.drivable(name, kind, name, position=pos, rotation=(0, yaw, 0), paint=paint)
    car["components"].append(job)
    car["children"] += extra_children
    return car


def taxi():
    sign = {"name": "RoofSign", "position": [0, 1.62, -0.2], "components": [
        mesh(BOX, (0.7, 0.22, 0.3), (1, 0.92, 0.5, 1))]}
    # Set down on the kerb side, behind the door.
    exit_pos = {"name": "PassengerExit", "position": [2.4, 0.1, -1.0], "components": []}
    job = {"type": "Taxi", "tm": "TaxiManager", "passangerExitPos": "Taxi/PassengerExit",
           "tmAnim": "JobsCanvas/JobMessages", "gameoverCanvas": "JobsGameOver", "guide": GUIDE}
    return job_car("Taxi", "saloon", TAXI_AT, TAXI_YELLOW, job,
                   [sign, exit_pos, arrow((0.2, 0.95, 0.3, 1), {"type": "PassengerArrowPointer"})])


def ambulance():
    stripe = [{"name": "Stripe" + side, "position": [x, 0.7, 0], "components": [
        mesh(BOX, (0.04, 0.16, 4.0), CROSS_RED)]} for side, x in (("Left", -0.92), ("Right", 0.92))]
    lights = {"name": "Lights", "position": [0, 1.6, 0.4], "components": [mesh(BOX, (1.1, 0.14, 0.26), (0.2, 0.4, 1, 1))]}
    exit_pos = {"name": "PatientExit", "position": [-2.4, 0.1, -1.0], "components": []}
    job = {"type": "Ambulance", "patientExitPos": "Ambulance/PatientExit", "hosAnim": "JobsCanvas/JobMessages",
           "gameoverCanvas": "JobsGameOver", "guide": GUIDE}
    pointer = {"type": "PatientArrowPointer", "ppointerTall": "PatientPointer"}
    return job_car("Ambulance", "saloon", AMBULANCE_AT, AMBULANCE_WHITE, job,
                   stripe + [lights, exit_pos, arrow((1, 0.25, 0.2, 1), pointer)])


def zone(size):
    return {"type": "BoxCollider", "size": list(size), "center": [0, 2, 0], "isTrigger": True}


def destination(i, position):
    """A taxi destination: a trigger across the road, with a ring on the asphalt and a beam to be seen from
    afar; off until the manager lights it."""
    return {"name": "Dest%d" % (i + 1), "tag": "Dest", "active": False, "position": list(position), "components": [
        zone((12, 4, 12)), {"type": "Destination"}, waypoint(mapkey.DESTINATION, 9),
        mesh(CYLINDER, (10, 0.05, 10), (0.2, 0.95, 0.3, 0.45), (0, 0.08, 0)),
        mesh(CYLINDER, (1.2, 40, 1.2), (0.2, 0.95, 0.3, 0.3), (0, 20, 0))]}


def taxi_manager():
    return {"name": "TaxiManager", "components": [
        {"type": "TaxiManager", "hAnim": "JobsCanvas/JobMessages",
         "pPos": ["TaxiPickups/Pickup%d" % (i + 1) for i in range(len(TAXI_PICKUPS))],
         "pDes": ["Dest%d" % (i + 1) for i in range(len(TAXI_DESTINATIONS))]}]}


def pickups():
    return {"name": "TaxiPickups", "components": [], "children": [
        {"name": "Pickup%d" % (i + 1), "position": list(p), "components": []} for i, p in enumerate(TAXI_PICKUPS)]}


def hospital():
    """The drop zone across the avenue, a red cross on the asphalt and a sign on the pavement, and the
    places where patients wait."""
    x, y, z = HOSPITAL_AT
    zone_obj = {"name": "Hospital", "tag": "Hospital", "position": list(HOSPITAL_AT), "components": [
        zone((12, 4, 10)), {"type": "Hospital", "hAnim": "JobsCanvas/JobMessages"}, waypoint(mapkey.HOSPITAL, 9),
        mesh(BOX, (10, 0.05, 8), (1, 1, 1, 0.35), (0, 0.07, 0)),
        mesh(BOX, (6, 0.06, 1.6), CROSS_RED, (0, 0.09, 0)),
        mesh(BOX, (1.6, 0.06, 6), CROSS_RED, (0, 0.09, 0))]}
    sign = {"name": "HospitalSign", "position": [x + 7.8, 0, z], "components": [
        mesh(CYLINDER, (0.2, 4, 0.2), (0.6, 0.6, 0.6, 1), (0, 2, 0)),
        mesh(BOX, (0.2, 2, 2), AMBULANCE_WHITE, (0, 4.6, 0)),
        mesh(BOX, (0.24, 1.4, 0.4), CROSS_RED, (0, 4.6, 0)),
        mesh(BOX, (0.24, 0.4, 1.4), CROSS_RED, (0, 4.6, 0))]}
    spawns = [{"name": "PatientPos%d" % (i + 1), "tag": "PatientPos", "position": list(p), "components": []}
              for i, p in enumerate(PATIENT_SPAWNS)]
    return [zone_obj, sign] + spawns


def guides():
    """The tall pointer over the ambulance's target, and the markers over the fares."""
    tall = {"name": "PatientPointer", "components": [
        mesh(CYLINDER, (0.8, 40, 0.8), (1, 0.25, 0.2, 0.35), (0, 20, 0), False)]}
    passenger = {"name": "PassengerMarker", "components": [
        {"type": "SpriteRenderer", "sprite": "marker", "size": [1.0, 1.0], "color": [1, 0.85, 0.1, 1],
         "visible": False}, {"type": "PassengerTracker"}]}
    patient = {"name": "PatientMarker", "components": [{"type": "PatientTraker"}], "children": [
        # The marker stands on the patient; its picture floats over their head.
        {"name": "Sign", "position": [0, 2.4, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "marker", "size": [1.0, 1.0], "color": [1, 0.3, 0.25, 1],
             "visible": False}]}]}
    return [tall, passenger, patient]


# The job cars' line of what to do next, at the top of the screen: hidden until a job begins.
GUIDE = "JobsCanvas/Guide"


def jobs_canvas():
    guide = {"name": "Guide", "active": False, "components": [
        rect((0.5, 0), (0.5, 0), (0, 150), (760, 60)), {"type": "Image", "color": [0.02, 0.03, 0.06, 0.7]},
        {"type": "Text", "text": "", "fontSize": 32, "color": [1, 1, 1, 1]}]}
    return {"name": "JobsCanvas", "components": [{"type": "Canvas", "sortOrder": 3}, stretch()], "children": [
        {"template": "JobMessages", "name": "JobMessages"}, guide]}


def game_over():
    """Hitting a fare at speed: the game stops behind this screen until the player restarts or leaves."""
    return {"name": "JobsGameOver", "active": False, "components": [
        {"type": "Canvas", "sortOrder": 12}, stretch(), {"type": "AmbGameOverCanvas"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.55]}]},
        panel("Panel", (1000, 520), [], [
            text("Heading", "GAME OVER", (0, -170), (900, 110), fs=90, color=(1, 0.4, 0.35, 1)),
            text("Words", "You hit your passenger too fast. Drive up slowly and let them get in.", (0, -50), (900, 90),
                 fs=38),
            button("RestartButton", "RESTART", (-210, 150), (360, 120),
                   [on("JobsGameOver", "AmbGameOverCanvas.Restart")]),
            button("ExitButton", "EXIT", (210, 150), (360, 120),
                   [on("JobsGameOver", "AmbGameOverCanvas.ExitGame")], color=(0.2, 0.25, 0.35, 0.95))])]}


def main_objects():
    if not have("vehicles"):  # the drivable cars' builder
        return []
    return ([jobs_canvas(), game_over(), taxi_manager(), pickups()] +
            [destination(i, p) for i, p in enumerate(TAXI_DESTINATIONS)] +
            [taxi(), ambulance()] + hospital() + guides())


# ------------------------------------------------------------------------------------ the car and water missions
# Written with the story's mission scenes (missions.py): each holds its district, the player, the mission
# manager and its screens; these add their cars, courses, fares and boats. Their markers stand in "Main" in
# the chain after "ThiefChase".

MISSIONS = [
    ("CarBreaker", "Smash both cars with the axe. No axe? Open the SHOP, buy the axe and select it.", (-13.5, 0, 44)),
    ("EnemyCars", "Wreck the gang's three cars: ram them with your pickup, or shoot them.", (13.5, 0, 70)),
    ("StuntRun", "Drive your car through every gate of the course without touching a cone.", (-13.5, 0, 76)),
    ("Delivery", "Take the taxi and drive both waiting fares where they want to go.", (13.5, 0, -80)),
    ("BoatGang", "The gang's boatsmen hold the boats at the pier: take every one of them down.", (-13.5, 0, -104)),
    ("Buoys", "Shoot down the gang's three signal buoys in the harbour, from the pier.", (13.5, 0, -134)),
]


# The missions that drive a car need the drivable cars (vehicles.py); the others only the story's scenes.
NEEDS_CARS = {"EnemyCars", "StuntRun", "Delivery"}


def have(module):
    try:
        __import__(module)
    except ImportError:
        return False
    return True


def playable(name):
    return have("missions") and (name not in NEEDS_CARS or have("vehicles"))


def add_to_chain():
    if not have("missions"):
        return
    import missions
    names = [n for n, _, _ in missions.CHAIN]
    if "CarBreaker" in names or "ThiefChase" not in names:
        return
    at = names.index("ThiefChase") + 1
    missions.CHAIN[at:at] = [m for m in MISSIONS if playable(m[0])]


def particles(kind):
    """The wreck's effects, emitting upwards (their forward axis turned to the sky)."""
    e = {"type": "ParticleSystem", "playOnAwake": True, "maxParticles": 96}
    if kind == "smoke":
        e.update(rate=16, lifetime=2.6, speed=1.4, spread=22, startSize=0.6, endSize=2.8, gravity=-0.04, drag=0.3,
                 startColor=[0.22, 0.22, 0.22, 0.8], endColor=[0.45, 0.45, 0.45, 0])
    elif kind == "flame":
        e.update(rate=60, lifetime=0.9, speed=2.4, spread=22, startSize=1.4, endSize=0.3, gravity=-0.1,
                 startColor=[1, 0.62, 0.12, 1], endColor=[0.85, 0.12, 0.03, 0])
    else:
        e.update(burst=90, rate=0, duration=0.1, lifetime=1.3, lifetimeJitter=0.3, speed=9, speedJitter=0.4,
                 spread=180, startSize=1.4, endSize=3.2, drag=1.8, startColor=[1, 0.55, 0.12, 1],
                 endColor=[0.2, 0.18, 0.17, 0])
    return e


def effect(name, kind, position):
    return {"name": name, "position": list(position), "rotation": [-90, 0, 0], "active": False,
            "components": [particles(kind)]}


def loose(name, position, size, color):
    return {"name": name, "position": list(position), "components": [mesh(BOX, size, color)]}


def bar(name, label, y):
    """A car's damage bar at the top of the screen: empty while the car is whole, full when it is wrecked."""
    return {"name": name, "components": [rect((0.5, 0), (0.5, 0), (120, y), (520, 30)),
                                         {"type": "Slider", "value": -100, "minValue": -100, "maxValue": 0,
                                          "interactable": False, "handle": False,
                                          "fillColor": [1, 0.45, 0.1, 1]}],
            "children": [text("Label", label, (-340, 0), (220, 40), fs=30, amin=(0, 0.5), color=(1, 0.8, 0.6, 1))]}


def bars_canvas(labels):
    return {"name": "CarBars", "components": [{"type": "Canvas", "sortOrder": 2}, stretch()],
            # Under the objective and the warning at the top of the screen.
            "children": [bar("Bar%d" % (i + 1), l, 290 + 44 * i) for i, l in enumerate(labels)]}


def wreck_car(name, position, yaw, paint, job, mass):
    """A car to be wrecked: a real body on its wheels' boxes, the trigger that fists and rammers meet, its
    sound, its effects and the parts that come off it."""
    comps = [
        {"type": "RigidBody", "mass": mass, "drag": 1.0, "angularDrag": 2.0},
        # The body down to the street: the wheels under it are drawn, not driven.
        {"type": "BoxCollider", "size": [1.8, 1.0, 4.2], "center": [0, 0.5, 0]},
        {"type": "BoxCollider", "size": [2.4, 1.8, 4.8], "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "AudioSource", "clip": "explosion", "volume": 1.0, "spatialBlend": 0.6, "minDistance": 6},
        job,
    ]
    children = [
        effect("Smoke", "smoke", (0, 1.3, 1.4)), effect("Flame", "flame", (0, 1.1, 1.3)),
        effect("Blast", "blast", (0, 1.0, 0)),
        loose("LeftMirror", (-1.0, 1.05, 0.9), (0.16, 0.12, 0.2), paint),
        loose("RightMirror", (1.0, 1.05, 0.9), (0.16, 0.12, 0.2), paint),
        loose("Bonnet", (0, 1.0, 1.5), (1.7, 0.08, 1.1), paint),
        loose("Boot", (0, 1.0, -1.75), (1.7, 0.08, 0.7), paint),
    ]
    car = rigs.car(name=name, tag="Car", position=position, rotation=(0, yaw, 0) if yaw else None, components=comps,
                   children=children, paint=paint)
    # No door clip: the doors are loose parts of the wreck.
    car["components"] = [c for c in car["components"] if c["type"] != "Animator"]
    return car


def breakable(name, position, yaw, paint, bar_path, life, mass=300):
    p = name + "/"
    job = {"type": "DestroyNKill", "life": life, "ECarHealth": bar_path, "smoke": p + "Smoke", "flame": p + "Flame",
           "blast": p + "Blast", "carObjects1": [p + "LeftMirror", p + "RightMirror"],
           "carObjects2": [p + "LeftDoor", p + "RightDoor"], "carObjects3": [p + "Bonnet", p + "Boot"]}
    # Heavy enough to stand still under the player's blows; a light one (the demo's) jumps at the blast.
    return wreck_car(name, position, yaw, paint, job, mass)


def enemy_car(name, position, yaw, paint, bar_path, life):
    p = name + "/"
    job = {"type": "EnemyCar", "life": life, "ECarHealth": bar_path, "flame": p + "Flame", "a": name,
           "mark": p + "MapMark"}
    # A real car's weight: a ram shoves it, not throws it.
    car = wreck_car(name, position, yaw, paint, job, 1300)
    # Marked on the minimap, as the mission's enemies are, until it is wrecked.
    import missions
    car["children"].append({"name": "MapMark", "components": [waypoint(mapkey.ENEMY, 8)]})
    return car


def car_breaker():
    import missions
    # Parked side by side across the avenue ahead of the player.
    cars = [breakable("BreakCar1", (0, 0, 2), 0, (0.2, 0.45, 0.75, 1), "CarBars/Bar1", 425),
            breakable("BreakCar2", (6, 0, 2), 0, (0.75, 0.3, 0.15, 1), "CarBars/Bar2", 425)]
    axe = {"name": "AxeCanvas", "components": [{"type": "Canvas", "sortOrder": 3}, stretch()], "children": [
        text("Warning", "Hold the AXE to break the cars: buy it in the SHOP and select it", (0, 220), (1300, 60),
             fs=40, amin=(0.5, 0), color=(1, 0.45, 0.35, 1)),
        # Above the HUD's HIT button.
        button("AxeButton", "AXE", (-200, -400), (200, 140), [on("CarBreakerWeapon", "CarBreakerWeapon.Attack")],
               amin=(1, 1), color=(0.55, 0.3, 0.12, 0.95), fs=48)]}
    check = {"name": "CarBreakerWeapon", "components": [{"type": "CarBreakerWeapon", "wText": "AxeCanvas/Warning"}]}
    return missions.mission_scene("CarBreaker", "CAR BREAKER", missions.DISTRICT, 21, (0, 0, -10), 0, len(cars),
                                  cars + [bars_canvas(["CAR 1", "CAR 2"]), axe, check])


def driving_kit():
    import vehicles
    return [vehicles.game_controller(), vehicles.enter_exit(), vehicles.car_camera_rig()]


def enemy_cars():
    import missions
    import vehicles
    cars = [enemy_car("EnemyCar%d" % (i + 1), pos, yaw, paint, "CarBars/Bar%d" % (i + 1), 100)
            for i, (pos, yaw, paint) in enumerate([((3, 0, 30), 180, (0.1, 0.1, 0.12, 1)),
                                                   ((-3, 0, 44), 0, (0.35, 0.05, 0.05, 1)),
                                                   ((2.5, 0, 58), 90, (0.2, 0.2, 0.22, 1))])]
    ram = vehicles.drivable("RamCar", "pickup", "RamCar", position=(2.6, 0, -10), rotation=(0, 0, 0))
    return missions.mission_scene("EnemyCars", "ENEMY CARS", missions.DISTRICT, 22, (-0.4, 0, -10), 0, len(cars),
                                  driving_kit() + [ram] + cars + [bars_canvas(["CAR 1", "CAR 2", "CAR 3"])],
                                  counter=("Cars left: ", "MissionsManager"))


STUNT_GATES = [(0, 0, 20), (3, 0, 45), (-3, 0, 70), (0, 0, 95), (0, 0, 120)]


def gate(i, position):
    x, y, z = position
    post = (1.0, 0.45, 0.1, 1)
    return {"name": "Gate%d" % (i + 1), "tag": "StuntTarget", "position": list(position), "components": [
        {"type": "BoxCollider", "size": [7, 4, 1.5], "center": [0, 2, 0], "isTrigger": True},
        mesh(BOX, (0.4, 4.2, 0.4), post, (-3.7, 2.1, 0)), mesh(BOX, (0.4, 4.2, 0.4), post, (3.7, 2.1, 0)),
        mesh(BOX, (7.8, 0.5, 0.4), post, (0, 4.3, 0)), mesh(BOX, (7, 0.05, 1.5), (1, 0.8, 0.2, 0.35), (0, 0.06, 0))]}


def traffic_cone(position):
    return {"name": "TrafficCone", "tag": "TrafficCone", "position": list(position), "components": [
        {"type": "RigidBody", "mass": 4, "drag": 0.5, "angularDrag": 1},
        {"type": "BoxCollider", "size": [0.45, 0.75, 0.45], "center": [0, 0.375, 0]},
        mesh(CYLINDER, (0.45, 0.75, 0.45), (1, 0.42, 0.05, 1), (0, 0.375, 0)),
        mesh(BOX, (0.6, 0.06, 0.6), (0.1, 0.1, 0.1, 1), (0, 0.03, 0)), {"type": "Cone"}]}


def stunt_run():
    import missions
    import vehicles
    car = vehicles.drivable("StuntCar", "sports", "StuntCar", position=(2.6, 0, -10), rotation=(0, 0, 0))
    car["components"].append({"type": "StuntCar"})
    gates = [gate(i, p) for i, p in enumerate(STUNT_GATES)]
    cones = []
    for (x, _, z) in STUNT_GATES:
        cones += [traffic_cone((x - 4.6, 0, z)), traffic_cone((x + 4.6, 0, z))]
    # Between the gates, a cone on the outside of each bend of the slalom.
    cones += [traffic_cone((-2.0, 0, 32.5)), traffic_cone((3.5, 0, 57.5)), traffic_cone((2.5, 0, 82.5))]
    intro = {"name": "StuntIntro", "components": [{"type": "Canvas", "sortOrder": 10}, stretch(),
                                                  {"type": "StuntCanvas"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
        text("Heading", "STUNT RUN", (0, -230), (1400, 130), fs=96, color=(1, 0.85, 0.3, 1)),
        text("Objective", missions.objective_of("StuntRun"), (0, -90), (1400, 120), fs=46),
        button("StartButton", "START", (0, 90), (420, 130), [on("StuntIntro", "StuntCanvas.StartLevel")],
               color=(0.15, 0.55, 0.25, 0.95))]}
    return missions.mission_scene("StuntRun", "STUNT RUN", missions.DISTRICT, 23, (-0.4, 0, -10), 0, len(gates),
                                  driving_kit() + [car] + gates + cones, own_briefing=intro,
                                  counter=("Gates left: ", "MissionsManager"))


# The two fares wait at either end of the avenue; the destinations lie between them, so that each drive
# from one fare towards the other passes every one.
DELIVERY_FARES = [(7.5, 0, -36), (-7.5, 0, 124)]
DELIVERY_DESTINATIONS = [(0, 0, 30), (0, 0, 80), (0, 0, 100)]


def delivery():
    import missions
    import vehicles
    car = vehicles.drivable("DeliveryTaxi", "saloon", "DeliveryTaxi", position=(2.6, 0, -10), rotation=(0, 0, 0),
                            paint=TAXI_YELLOW)
    car["components"] += [{"type": "Taxi", "tm": "TaxiManager", "passangerExitPos": "DeliveryTaxi/PassengerExit",
                           "tmAnim": "JobsCanvas/JobMessages", "gameoverCanvas": "JobsGameOver", "guide": GUIDE,
                           "pickUpGuide": "Pick up a waiting fare (blue on the map)"},
                          {"type": "PickNDrop"}]
    car["children"] += [{"name": "PassengerExit", "position": [-2.4, 0.1, -1.0], "components": []},
                        arrow((0.2, 0.95, 0.3, 1), {"type": "PassengerArrowPointer"})]
    manager = {"name": "TaxiManager", "components": [
        {"type": "TaxiManager", "hAnim": "JobsCanvas/JobMessages", "pPos": [],
         "pDes": ["Dest%d" % (i + 1) for i in range(len(DELIVERY_DESTINATIONS))]}]}
    fares = [{"template": "Passanger", "name": "Fare%d" % (i + 1), "position": list(p)}
             for i, p in enumerate(DELIVERY_FARES)]
    dests = [destination(i, p) for i, p in enumerate(DELIVERY_DESTINATIONS)]
    return missions.mission_scene("Delivery", "DELIVERY", missions.DISTRICT, 24, (-0.4, 0, -10), 0, len(fares),
                                  driving_kit() + [car, manager, jobs_canvas(), game_over()] + fares + dests +
                                  guides()[1:2])


# Moored along the west side of the east pier (x 66 to 74, from the quay at z = -140 out to -180), their
# decks a little above the water, each with a boatsman on deck facing the pier.
BOATS = [("GangBoat1", (64.2, -0.9, -148)), ("GangBoat2", (64.2, -0.9, -160)), ("GangBoat3", (64.2, -0.9, -172))]


def boat_gang():
    import missions
    boats, men = [], []
    for i, (name, (x, y, z)) in enumerate(BOATS):
        # Moored: held where they lie, so that the men on deck keep their footing.
        boats.append({"template": "Boat", "name": name, "position": [x, y, z],
                      "set": [{"path": "", "component": "RigidBody", "isKinematic": True}]})
        men.append({"template": "Boatsman", "name": "Boatsman%d" % (i + 1), "position": [x, y + 1.0, z + 1.2],
                    "rotation": [0, 90, 0]})
    screen = missions.play_screen("GangCanvas", "GangMissionCanvas", "BOAT GANG", missions.objective_of("BoatGang"),
                                  len(BOATS))
    return missions.mission_scene("BoatGang", "BOAT GANG", missions.DISTRICT, 25, (70, 0, -120), 180, len(BOATS),
                                  boats + men, own_briefing=screen, counter=("Boatsmen left: ", "GangCanvas"))


# Off the east side of the same pier, each with a signal board at a pistol shot's height from the pier.
BUOYS = [("Buoy1", (80, -1.2, -148)), ("Buoy2", (80, -1.2, -160)), ("Buoy3", (80, -1.2, -172))]


def buoy(name, position):
    """A signal buoy moored off the pier: a float, a pole and a board facing the pier."""
    return {"name": name, "position": list(position), "components": [
        {"type": "BoxCollider", "size": [0.4, 1.8, 3.0], "center": [0, 2.7, 0]},
        {"type": "BoatTarget"},
        {"type": "AudioSource", "clip": "splash", "volume": 1.0},
        mesh(CYLINDER, (1.4, 0.9, 1.4), (0.9, 0.15, 0.1, 1), (0, 0.45, 0)),
        mesh(CYLINDER, (0.14, 3.6, 0.14), (0.85, 0.85, 0.85, 1), (0, 1.8, 0)),
        mesh(BOX, (0.1, 1.6, 2.8), (1, 0.85, 0.1, 1), (0, 2.7, 0)),
        mesh(BOX, (0.12, 0.5, 2.9), (0.9, 0.15, 0.1, 1), (0, 2.7, 0))]}


def buoys():
    import missions
    screen = missions.play_screen("BoatCanvas", "BoatMissionCanvas", "SIGNAL BUOYS", missions.objective_of("Buoys"),
                                  len(BUOYS))
    return missions.mission_scene("Buoys", "SIGNAL BUOYS", missions.DISTRICT, 26, (70, 0, -124), 180, len(BUOYS),
                                  [buoy(n, p) for n, p in BUOYS], own_briefing=screen,
                                  counter=("Buoys left: ", "BoatCanvas"))


SCENES = {"CarBreaker": car_breaker, "EnemyCars": enemy_cars, "StuntRun": stunt_run, "Delivery": delivery,
          "BoatGang": boat_gang, "Buoys": buoys}


def scenes():
    return [n for n in SCENES if playable(n)]


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    if scene in SCENES and playable(scene):
        return SCENES[scene]()
    return None


add_to_chain()
