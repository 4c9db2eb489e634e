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


def scene_objects(scene):
    return None


if __name__ == "__main__":
    write_templates()
