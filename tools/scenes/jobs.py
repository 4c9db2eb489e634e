"""The taxi and ambulance jobs: the passenger and patient templates under content/templates/, and (for
tools/scenes/build.py) what the jobs put in the city and the missions that need a car.

Templates (written by running this file: python3 tools/scenes/jobs.py):
  Passanger  a taxi fare (tagged "Passenger"): a solid capsule the taxi can hit, a trigger volume that
             notices a slow taxi, a navigation agent and the "walk"/"idle" clips
  Patient    an ambulance fare (tagged "Patient"): the same with the Character machine's "Walk"/"Idle"
"""
import json
import os

import rigs
from ui import button, on, panel, rect, stretch, text

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "..", "content", "templates")

# How far a waiting fare sees a taxi: from the pavement across the near lane and the middle of the road.
REACH = 9.0
WALK_SPEED = 1.8


def fare(name, tag, job, shirt, clip_player):
    comps = [
        # The body the car touches: a solid capsule moved by the agent (no rigid body of its own).
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "SphereCollider", "radius": REACH, "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "NavMeshAgent", "speed": WALK_SPEED, "acceleration": 6, "angularSpeed": 360, "radius": 0.35,
         "height": 1.8, "stoppingDistance": 0},
        {"type": job},
    ]
    return rigs.character(name=name, tag=tag, components=comps, shirt=shirt, clip_player=clip_player)


def passanger():
    return fare("Passanger", "Passenger", "Passanger", (0.95, 0.75, 0.1, 1), True)


def patient():
    return fare("Patient", "Patient", "Patient", (0.92, 0.92, 0.95, 1), False)


def templates():
    return {"Passanger": passanger(), "Patient": patient()}


def write_templates():
    for name, obj in templates().items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
            json.dump(obj, f, indent=1)
            f.write("\n")
        print("wrote content/templates/%s.json" % name)


# ------------------------------------------------------------------------------------------ the city's jobs
# Places in "Main" (see city.py: avenues at x = 0, +-60, ...; streets at z = +-30, +-90, ...; pavements 7.5
# from a road's middle).

TAXI_AT = ((-4.8, 0, 4), 0)          # the rank: the left kerb of the avenue, beside the start
AMBULANCE_AT = ((55.2, 0, 44), 0)    # outside the hospital, on the avenue x = 60
HOSPITAL_AT = (60, 0, 62)            # the drop zone, across the avenue in front of the hospital
TAXI_PICKUPS = [(7.5, 0, 52), (-52.5, 0, 10), (52.5, 0, -12), (-30, 0, 37.5), (30, 0, -37.5)]
TAXI_DESTINATIONS = [(0, 0, 112), (60, 0, -62), (-60, 0, 62), (120, 0, 4), (-120, 0, -56), (34, 0, -90)]
PATIENT_SPAWNS = [(67.5, 0, 108), (52.5, 0, 14), (88, 0, 37.5), (-7.5, 0, 70), (30, 0, 97.5)]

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
    exit_pos = {"name": "PassengerExit", "position": [-2.4, 0.1, -1.0], "components": []}
    job = {"type": "Taxi", "tm": "TaxiManager", "passangerExitPos": "Taxi/PassengerExit",
           "tmAnim": "JobsCanvas/JobMessages", "gameoverCanvas": "JobsGameOver"}
    return job_car("Taxi", "saloon", TAXI_AT, TAXI_YELLOW, job,
                   [sign, exit_pos, arrow((0.2, 0.95, 0.3, 1), {"type": "PassengerArrowPointer"})])


def ambulance():
    stripe = [{"name": "Stripe" + side, "position": [x, 0.7, 0], "components": [
        mesh(BOX, (0.04, 0.16, 4.0), CROSS_RED)]} for side, x in (("Left", -0.92), ("Right", 0.92))]
    lights = {"name": "Lights", "position": [0, 1.6, 0.4], "components": [mesh(BOX, (1.1, 0.14, 0.26), (0.2, 0.4, 1, 1))]}
    exit_pos = {"name": "PatientExit", "position": [-2.4, 0.1, -1.0], "components": []}
    job = {"type": "Ambulance", "patientExitPos": "Ambulance/PatientExit", "hosAnim": "JobsCanvas/JobMessages",
           "gameoverCanvas": "JobsGameOver"}
    pointer = {"type": "PatientArrowPointer", "ppointerTall": "PatientPointer"}
    return job_car("Ambulance", "saloon", AMBULANCE_AT, AMBULANCE_WHITE, job,
                   stripe + [lights, exit_pos, arrow((1, 0.25, 0.2, 1), pointer)])


def zone(size):
    return {"type": "BoxCollider", "size": list(size), "center": [0, 2, 0], "isTrigger": True}


def destination(i, position):
    """A taxi destination: a trigger across the road, with a ring on the asphalt and a beam to be seen from
    afar; off until the manager lights it."""
    return {"name": "Dest%d" % (i + 1), "tag": "Dest", "active": False, "position": list(position), "components": [
        zone((12, 4, 12)), {"type": "Destination"},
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
        zone((12, 4, 10)), {"type": "Hospital", "hAnim": "JobsCanvas/JobMessages"},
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


def jobs_canvas():
    return {"name": "JobsCanvas", "components": [{"type": "Canvas", "sortOrder": 3}, stretch()], "children": [
        {"template": "JobMessages", "name": "JobMessages"}]}


def game_over():
    """Hitting a fare at speed: the game stops behind this screen until the player restarts or leaves."""
    return {"name": "JobsGameOver", "active": False, "components": [
        {"type": "Canvas", "sortOrder": 12}, stretch(), {"type": "AmbGameOverCanvas"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.55]}]},
        panel("Panel", (1000, 520), [], [
            text("Heading", "GAME OVER", (0, -170), (900, 110), fs=90, color=(1, 0.4, 0.35, 1)),
            text("Words", "You ran into your fare. Drive up slowly and let them get in.", (0, -50), (900, 90),
                 fs=38),
            button("RestartButton", "RESTART", (-210, 150), (360, 120),
                   [on("JobsGameOver", "AmbGameOverCanvas.Restart")]),
            button("ExitButton", "EXIT", (210, 150), (360, 120),
                   [on("JobsGameOver", "AmbGameOverCanvas.ExitGame")], color=(0.2, 0.25, 0.35, 0.95))])]}


def main_objects():
    try:
        import vehicles  # noqa: F401  (the drivable cars' builder)
    except ImportError:
        return []
    return ([jobs_canvas(), game_over(), taxi_manager(), pickups()] +
            [destination(i, p) for i, p in enumerate(TAXI_DESTINATIONS)] +
            [taxi(), ambulance()] + hospital() + guides())


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None


if __name__ == "__main__":
    write_templates()
