#!/usr/bin/env python3
"""Writes the game's animation content and the rig templates that play it:

  content/animations/clips/Character.json        the character's clips
  content/animations/controllers/Character.json  the character's state machine
  content/animations/clips/Car.json, controllers/Car.json             the car doors
  content/animations/clips/Menus.json, controllers/PauseMenu.json     the pause panel's fade
  content/animations/clips/JobMessages.json, controllers/JobMessages.json   taxi and ambulance messages
  content/templates/CharacterRig.json, CarRig.json, JobMessages.json
  content/templates/GunParticles.json, Blood.json, Spark.json   the hit effects' particles and sounds

The rigs themselves are built by tools/scenes/rigs.py, which the scene modules use too. Clip tracks hold
absolute values (rotations as Euler degrees, applied z, then x, then y): a limb hanging down swings
forward with a negative x turn, the upright torso leans forward with a positive one.
Run from anywhere: tools/animations/build.py (tools/build.py runs it with every other generator)
"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))

import rigs  # noqa: E402
from rigs import HIP_HEIGHT, LEG_X, SHOULDER  # noqa: E402


def r(v):
    return round(v, 4)


def keys(points):
    """[(time, x, y, z)] as clip keys."""
    return [[r(p[0])] + [r(c) for c in p[1:]] for p in points]


def rot(path, points):
    return {"path": path, "rotation": keys(points)}


def pos(path, points):
    return {"path": path, "position": keys(points)}


def alpha(path, points):
    return {"path": path, "alpha": [[r(t), r(a)] for t, a in points]}


def wave(length, samples, f):
    """Samples f(phase 0..1) over one loop; the last key repeats the first so the loop closes."""
    out = []
    for i in range(samples + 1):
        ph = i / samples
        out.append((length * ph,) + tuple(f(ph % 1.0)))
    return out


def sin(ph, shift=0.0):
    return math.sin(2 * math.pi * (ph + shift))


def clip(length, tracks, loop=False, events=None, root_motion=None):
    c = {"length": length, "loop": loop, "tracks": tracks}
    if root_motion:
        c["rootMotion"] = list(root_motion)
    if events:
        c["events"] = [{"time": t, "op": op} for t, op in events]
    return c


ARM_L = "Body/LeftArm"
ARM_R = "Body/RightArm"
HEAD = "Body/Head"
HIPS = (0, HIP_HEIGHT, 0)


def body_at(y):
    return (0, y, 0)


def gait(length, leg, arm, bob, lean, twist, root_motion, arm_bend=0.0):
    """A walking or running cycle: legs swing opposite each other, each arm with the other side's leg, the
    hips dip twice a cycle."""
    n = 16
    return clip(length, [
        rot("LeftLeg", wave(length, n, lambda p: (-leg * sin(p), 0, 0))),
        rot("RightLeg", wave(length, n, lambda p: (leg * sin(p), 0, 0))),
        rot(ARM_L, wave(length, n, lambda p: (arm * sin(p) - arm_bend, 0, -4))),
        rot(ARM_R, wave(length, n, lambda p: (-arm * sin(p) - arm_bend, 0, 4))),
        pos("Body", wave(length, n, lambda p: (0, HIP_HEIGHT + bob * abs(math.cos(2 * math.pi * p)) - bob, 0))),
        rot("Body", wave(length, n, lambda p: (lean, twist * sin(p), 0))),
        rot(HEAD, wave(length, n, lambda p: (-lean * 0.5, -twist * sin(p), 0))),
    ], loop=True, root_motion=root_motion)


def idle():
    length = 2.4
    n = 8
    return clip(length, [
        pos("Body", wave(length, n, lambda p: (0, HIP_HEIGHT - 0.008 + 0.008 * math.cos(2 * math.pi * p), 0))),
        rot(ARM_L, wave(length, n, lambda p: (2 * sin(p), 0, -5))),
        rot(ARM_R, wave(length, n, lambda p: (2 * sin(p, 0.5), 0, 5))),
        rot(HEAD, wave(length, n, lambda p: (2 * sin(p, 0.25), 3 * sin(p), 0))),
    ], loop=True)


def punch():
    # Wind back, drive the right fist straight forward, hold, recover; the left hand guards the face.
    return clip(0.5, [
        rot(ARM_R, [(0, 0, 0, 0), (0.1, 25, 0, 0), (0.19, -88, 0, -6), (0.3, -88, 0, -6), (0.5, 0, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.1, -45, 0, 25), (0.4, -45, 0, 25), (0.5, 0, 0, 0)]),
        rot("Body", [(0, 0, 0, 0), (0.1, 0, 15, 0), (0.19, 6, -20, 0), (0.3, 6, -20, 0), (0.5, 0, 0, 0)]),
        rot("LeftLeg", [(0, 0, 0, 0), (0.19, -12, 0, 0), (0.3, -12, 0, 0), (0.5, 0, 0, 0)]),
    ], events=[(0.34, "PunchOn"), (0.62, "PunchOff")])


def axe():
    # Both arms overhead, chop down through the front, hold, recover.
    return clip(0.9, [
        rot(ARM_R, [(0, 0, 0, 0), (0.35, -165, 0, -12), (0.48, -50, 0, -14), (0.62, -45, 0, -14), (0.9, 0, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.35, -165, 0, 12), (0.48, -50, 0, 14), (0.62, -45, 0, 14), (0.9, 0, 0, 0)]),
        rot("Body", [(0, 0, 0, 0), (0.35, -10, 0, 0), (0.48, 22, 0, 0), (0.62, 20, 0, 0), (0.9, 0, 0, 0)]),
        rot(HEAD, [(0, 0, 0, 0), (0.35, -10, 0, 0), (0.48, -15, 0, 0), (0.9, 0, 0, 0)]),
    ], events=[(0.45, "AxeOn"), (0.72, "AxeOff")])


def sword():
    # Raise the blade out to the right, sweep it across the front to the left, recover.
    return clip(0.7, [
        rot(ARM_R, [(0, 0, 0, 0), (0.2, -80, 0, 70), (0.38, -85, -50, 0), (0.5, -60, -40, 0), (0.7, 0, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.2, -20, 0, -20), (0.5, -20, 0, -20), (0.7, 0, 0, 0)]),
        rot("Body", [(0, 0, 0, 0), (0.2, 0, 25, 0), (0.38, 5, -25, 0), (0.5, 5, -25, 0), (0.7, 0, 0, 0)]),
    ], events=[(0.29, "SwordOn"), (0.56, "SwordOff")])


def hited():
    return clip(0.45, [
        rot("Body", [(0, 0, 0, 0), (0.08, -18, 6, 0), (0.45, 0, 0, 0)]),
        rot(HEAD, [(0, 0, 0, 0), (0.08, -20, 0, 0), (0.45, 0, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.08, -15, 0, -25), (0.45, 0, 0, 0)]),
        rot(ARM_R, [(0, 0, 0, 0), (0.08, -15, 0, 25), (0.45, 0, 0, 0)]),
    ])


def dead():
    # Knees give, the body drops and falls back flat; it holds the last frame.
    low = 0.18
    return clip(1.1, [
        pos("Body", [(0, *HIPS), (0.35, 0, 0.6, 0), (0.8, 0, low, 0)]),
        rot("Body", [(0, 0, 0, 0), (0.35, 15, 0, 0), (0.9, -86, 0, 0)]),
        pos("LeftLeg", [(0, -LEG_X, HIP_HEIGHT, 0), (0.35, -LEG_X, 0.6, 0), (0.8, -LEG_X, low, 0)]),
        pos("RightLeg", [(0, LEG_X, HIP_HEIGHT, 0), (0.35, LEG_X, 0.6, 0), (0.8, LEG_X, low, 0)]),
        rot("LeftLeg", [(0, 0, 0, 0), (0.35, -40, 0, 0), (0.9, -86, 0, -8)]),
        rot("RightLeg", [(0, 0, 0, 0), (0.35, -40, 0, 0), (0.9, -86, 0, 8)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.5, -30, 0, -40), (1.0, 0, 0, -75)]),
        rot(ARM_R, [(0, 0, 0, 0), (0.5, -30, 0, 40), (1.0, 0, 0, 75)]),
        rot(HEAD, [(0, 0, 0, 0), (0.9, -12, 20, 0)]),
    ])


SEAT = 0.48


def sit_pose(t):
    return [
        pos("Body", [(0, *HIPS), (t, 0, SEAT, 0)]),
        pos("LeftLeg", [(0, -LEG_X, HIP_HEIGHT, 0), (t, -LEG_X, SEAT, 0)]),
        pos("RightLeg", [(0, LEG_X, HIP_HEIGHT, 0), (t, LEG_X, SEAT, 0)]),
        rot("LeftLeg", [(0, 0, 0, 0), (t, -82, 0, 0)]),
        rot("RightLeg", [(0, 0, 0, 0), (t, -82, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (t, -55, 0, 12)]),   # hands on the wheel
        rot(ARM_R, [(0, 0, 0, 0), (t, -55, 0, -12)]),
        rot("Body", [(0, 0, 0, 0), (t, -6, 0, 0)]),
    ]


def reverse(track, length):
    prop = next(k for k in ("position", "rotation", "scale", "alpha") if k in track)
    ks = [[r(length - k[0])] + k[1:] for k in reversed(track[prop])]
    return {"path": track["path"], prop: ks}


def sit():
    return clip(0.6, sit_pose(0.6))


def stand():
    return clip(0.6, [reverse(t, 0.6) for t in sit_pose(0.6)])


def shoot():
    # Raise the gun arm at the target, one shot with a kick, lower it.
    return clip(0.45, [
        rot(ARM_R, [(0, 0, 0, 0), (0.08, -88, 0, 0), (0.11, -88, 0, 0), (0.15, -100, 0, 0), (0.3, -88, 0, 0),
                    (0.45, 0, 0, 0)]),
        rot(ARM_L, [(0, 0, 0, 0), (0.1, -70, 0, 28), (0.32, -70, 0, 28), (0.45, 0, 0, 0)]),
        rot("Body", [(0, 0, 0, 0), (0.08, 0, -10, 0), (0.32, 0, -10, 0), (0.45, 0, 0, 0)]),
    ], events=[(0.25, "Shoot")])


def mp5():
    # Both hands on the gun, a three-round burst, each with a kick.
    length = 0.7
    shots = [0.25, 0.5, 0.75]
    right, left = [(0, 0, 0, 0), (0.1, -86, 0, -8)], [(0, 0, 0, 0), (0.1, -80, 0, 30)]
    for s in shots:
        t = s * length
        right += [(t, -86, 0, -8), (t + 0.04, -96, 0, -8), (t + 0.1, -86, 0, -8)]
    right.append((length, 0, 0, 0))
    left += [(0.6, -80, 0, 30), (length, 0, 0, 0)]
    return clip(length, [rot(ARM_R, right), rot(ARM_L, left),
                         rot("Body", [(0, 0, 0, 0), (0.1, 4, -8, 0), (0.6, 4, -8, 0), (length, 0, 0, 0)])],
                events=[(s, "Shoot") for s in shots])


def character_clips():
    walk = gait(1.2, leg=26, arm=20, bob=0.03, lean=2, twist=4, root_motion=(0, 0, 1.3))
    run = gait(0.66, leg=45, arm=45, bob=0.06, lean=10, twist=7, root_motion=(0, 0, 3.0), arm_bend=15)
    stand_still = idle()
    return {
        "Idle": stand_still, "Walk": walk, "Run": run,
        # The clip player's names for the same motions (a passenger walking to its taxi).
        "idle": stand_still, "walk": walk,
        "Punch": punch(), "Axe": axe(), "Sword": sword(), "Hited": hited(), "Dead": dead(),
        "Sit": sit(), "Stand": stand(), "Shoot": shoot(), "MP5": mp5(),
    }


# States a live, standing character can be interrupted from by an attack trigger.
ACTIVE = ["Idle", "Walk", "Run", "Hited", "Stand", "Punch", "Axe", "Sword", "Shoot", "MP5"]
ONE_SHOTS = ["Punch", "Axe", "Sword", "Shoot", "MP5", "Hited", "Stand"]
TRIGGERS = {"Shoot": "Shoot", "MP5": "MP5", "Punch": "Punch"}


def character_controller():
    states = {}
    for name in ["Idle", "Walk", "Run", "Punch", "Axe", "Sword", "Hited", "Dead", "Sit", "Stand", "Shoot", "MP5"]:
        ts = []
        if name in ACTIVE:
            ts += [{"to": to, "trigger": trig, "duration": 0.1} for trig, to in TRIGGERS.items()]
        if name == "Idle":
            ts.append({"to": "Walk", "when": [{"parameter": "speed", "greater": 0.1}], "duration": 0.15})
        if name in ONE_SHOTS:
            ts.append({"to": "Idle", "exitTime": 1.0, "duration": 0.06})
        s = {"clip": name}
        if ts:
            s["transitions"] = ts
        states[name] = s
    return {"clips": "Character", "defaultState": "Idle", "parameters": {"speed": 0},
            "triggers": sorted(TRIGGERS), "states": states}


def car_clips():
    # The doors swing out on their front hinges and close again.
    def door(side, sign):
        return rot(side + "Door", [(0, 0, 0, 0), (0.35, 0, sign * 70, 0), (0.85, 0, sign * 70, 0), (1.2, 0, 0, 0)])
    return {"Closed": clip(1.0, [rot("LeftDoor", [(0, 0, 0, 0)]), rot("RightDoor", [(0, 0, 0, 0)])], loop=True),
            "Open": clip(1.2, [door("Left", -1), door("Right", 1)])}


def car_controller():
    return {"clips": "Car", "defaultState": "Closed", "states": {
        "Closed": {"clip": "Closed"},
        "Open": {"clip": "Open", "transitions": [{"to": "Closed", "exitTime": 1.0, "duration": 0.0}]}}}


def menu_clips():
    # The pause panel and its heading fade in; it runs on real time, as the game is paused while it plays.
    return {"Idle": clip(1.0, [], loop=True),
            "pauseMenuFadeIn": clip(0.35, [alpha("PausePanel", [(0, 0), (0.35, 0.8)]),
                                           alpha("PausePanel/Heading", [(0, 0), (0.35, 1)])])}


def menu_controller():
    return {"clips": "Menus", "defaultState": "Idle", "states": {
        "Idle": {"clip": "Idle"},
        # Back to rest once faded in, so that the next pause fades in again.
        "pauseMenuFadeIn": {"clip": "pauseMenuFadeIn", "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.0}]}}}


MESSAGES = {"SeatedAmb": "FARE ON BOARD", "Earned": "+20 CASH", "NewPatient": "NEW FARE WAITING"}


def job_message_clips():
    # Each message pops in, holds, and fades out; the others stay hidden.
    out = {"Hidden": clip(1.0, [alpha(m, [(0, 0)]) for m in MESSAGES], loop=True)}
    for m in MESSAGES:
        tracks = [alpha(m, [(0, 0), (0.2, 1), (1.6, 1), (2.0, 0)]),
                  {"path": m, "scale": keys([(0, 0.6, 0.6, 1), (0.2, 1.1, 1.1, 1), (0.3, 1, 1, 1)])}]
        tracks += [alpha(o, [(0, 0)]) for o in MESSAGES if o != m]
        out[m] = clip(2.0, tracks)
    return out


def job_message_controller():
    states = {"Hidden": {"clip": "Hidden"}}
    for m in MESSAGES:
        states[m] = {"clip": m, "transitions": [{"to": "Hidden", "exitTime": 1.0, "duration": 0.0}]}
    return {"clips": "JobMessages", "defaultState": "Hidden", "states": states}


def job_messages_template():
    """A screen-space strip of the three job messages with their Animator; the jobs' canvases copy it and
    point `tmAnim`, `hosAnim` or `hAnim` at the copy."""
    def text(name, t):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
            {"type": "Text", "text": t, "fontSize": 72, "color": [1, 0.85, 0.2, 0]}]}
    return {"name": "JobMessages", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3], "anchoredPosition": [0, 0],
         "sizeDelta": [1000, 140], "pivot": [0.5, 0.5]},
        {"type": "Animator", "controller": "JobMessages"}],
        "children": [text(m, t) for m, t in MESSAGES.items()]}


def emitter(**fields):
    e = {"type": "ParticleSystem"}
    e.update(fields)
    return e


UP = (-90, 0, 0)  # turns an emitter's forward axis to point up


def effect_templates():
    """The hit effects. Each carries the component of its name, which removes the copy a fixed time after it
    is spawned (0.1 s, 0.5 s and 1 s): every particle's life, jitter included, ends before that."""
    gun = {"name": "GunParticles", "components": [
        {"type": "GunParticles"},
        emitter(burst=16, speed=7, speedJitter=0.4, spread=14, lifetime=0.06, lifetimeJitter=0.2,
                startSize=0.16, endSize=0.03, startColor=[1, 0.92, 0.55, 1], endColor=[1, 0.45, 0.1, 0])],
        "children": [{"name": "Smoke", "components": [
            emitter(burst=6, speed=1.5, speedJitter=0.5, spread=35, lifetime=0.06, lifetimeJitter=0.2,
                    startSize=0.1, endSize=0.25, startColor=[0.7, 0.7, 0.7, 0.5], endColor=[0.5, 0.5, 0.5, 0])]}]}
    blood = {"name": "Blood", "components": [
        {"type": "Blood"},
        {"type": "AudioSource", "clip": "punch", "playOnAwake": True, "spatialBlend": 1, "minDistance": 2,
         "maxDistance": 60}],
        "children": [{"name": "Spray", "rotation": list(UP), "components": [
            emitter(burst=26, speed=2.6, speedJitter=0.5, spread=70, gravity=1, lifetime=0.35, lifetimeJitter=0.25,
                    startSize=0.09, endSize=0.04, startColor=[0.62, 0.02, 0.02, 1], endColor=[0.35, 0, 0, 0.5])]}]}
    spark = {"name": "Spark", "components": [
        {"type": "Spark"},
        {"type": "AudioSource", "clip": "crash", "volume": 0.6, "playOnAwake": True, "spatialBlend": 1,
         "minDistance": 3, "maxDistance": 80}],
        "children": [{"name": "Sparks", "rotation": list(UP), "components": [
            emitter(burst=32, speed=5.5, speedJitter=0.5, spread=75, gravity=1.2, drag=0.5, lifetime=0.55,
                    lifetimeJitter=0.4, startSize=0.06, endSize=0.01, startColor=[1, 0.9, 0.4, 1],
                    endColor=[1, 0.3, 0.05, 0])]}]}
    return {"GunParticles": gun, "Blood": blood, "Spark": spark}


def json_text(data):
    text = json.dumps(data, indent=1)
    # Lists of plain numbers (keys, vectors, colours) on one line each, so the files read as tables.
    text = re.sub(r"\[[-0-9.,\s]*\]", lambda m: "[" + ", ".join(m.group(0)[1:-1].split()).replace(",,", ",") + "]", text)
    return text + "\n"


def outputs():
    """{path under content/: file text} for everything this file makes."""
    out = {
        "animations/clips/Character.json": {"clips": character_clips()},
        "animations/controllers/Character.json": character_controller(),
        "animations/clips/Car.json": {"clips": car_clips()},
        "animations/controllers/Car.json": car_controller(),
        "animations/clips/Menus.json": {"clips": menu_clips()},
        "animations/controllers/PauseMenu.json": menu_controller(),
        "animations/clips/JobMessages.json": {"clips": job_message_clips()},
        "animations/controllers/JobMessages.json": job_message_controller(),
        "templates/CharacterRig.json": rigs.character(),
        "templates/CarRig.json": rigs.car(),
        "templates/JobMessages.json": job_messages_template(),
    }
    for name, t in effect_templates().items():
        out["templates/%s.json" % name] = t
    return {rel: json_text(data) for rel, data in out.items()}


def main():
    for rel, text in outputs().items():
        path = os.path.join(ROOT, "content", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote content/" + rel)


if __name__ == "__main__":
    main()
