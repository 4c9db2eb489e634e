#!/usr/bin/env python3
"""Makes the game's scene files (content/scenes/) and the templates of the scene modules
(content/templates/) from the modules beside this file. tools/build.py runs it with every other generator;
this file alone writes only what the scene modules make.

Scenes are long and regular, so they are generated; the generated JSON is committed so that what the game
loads stays reviewable. Each area of the game owns one module here:
  ui.py, rigs.py shared helpers (user-interface objects; the character and car rigs)
  shell.py       the title scene, and the city's pause menu, start overlay, spawn point, screenshots
  city.py        the city's ground, streets and buildings
  player.py      the player and the HUD
  population.py  pedestrians, traffic, gang members, animals, and their templates
  camera.py      the follow camera, the minimap and its marks, the gang's life bars
  harbour.py     the harbour's boats and slipway
  missions.py    the mission chain's markers in the city, and the mission scenes
  jobs.py        the taxi and ambulance jobs, and the car and water missions
  vehicles.py    the cars the player drives, the enter/exit button, the car camera rig, the roads' kinds
  props.py       small prop templates (cash pickup, target dummy, crate)
  hud.py         the health bar, the hit flash, the death screen and the Escape key of the city
A module adds objects to a scene by defining `scene_objects(scene_name) -> list` (or None for scenes it
does not touch), may define `scenes() -> list of names` for scenes it creates, and
`templates() -> {name: object}` for the templates it makes (content/templates/NAME.json). Any other module
in this folder that defines one of these joins by itself, after the ones in AREAS, in order of file name.
Run from anywhere: tools/scenes/build.py
"""
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")
# The order in which modules add their objects to a scene.
AREAS = ["shell", "city", "player", "population", "camera", "harbour", "missions", "jobs", "vehicles"]
HOOKS = ("scene_objects", "scenes", "templates")


def modules():
    if HERE not in sys.path:
        sys.path.insert(0, HERE)
    names = [n for n in AREAS if os.path.exists(os.path.join(HERE, n + ".py"))]
    names += sorted(f[:-3] for f in os.listdir(HERE)
                    if f.endswith(".py") and f != "build.py" and f[:-3] not in AREAS)
    found = []
    for name in names:
        m = importlib.import_module(name)
        if any(hasattr(m, h) for h in HOOKS):
            found.append(m)
    return found


def json_text(data):
    return json.dumps(data, indent=1) + "\n"


def outputs():
    """{path under content/: file text} for every scene and template the modules make."""
    mods = modules()
    out = {}
    names = []
    for m in mods:
        for s in getattr(m, "scenes", lambda: [])():
            if s not in names:
                names.append(s)
    for scene in names:
        objects = []
        for m in mods:
            if hasattr(m, "scene_objects"):
                objects += m.scene_objects(scene) or []
        out["scenes/%s.json" % scene] = json_text({"objects": objects})
    for m in mods:
        for name, obj in getattr(m, "templates", dict)().items():
            rel = "templates/%s.json" % name
            if rel in out:
                raise SystemExit("%s.py makes template %s, which another module makes too" % (m.__name__, name))
            out[rel] = json_text(obj)
    return out


def write(files):
    for rel, text in files.items():
        path = os.path.join(CONTENT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote content/" + rel)


def main():
    write(outputs())


if __name__ == "__main__":
    main()
