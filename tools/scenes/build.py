#!/usr/bin/env python3
"""Writes the game's scene files under content/scenes/ from the scene modules beside this file.

Scenes are long and regular, so they are generated; the generated JSON is committed so that what the game
loads stays reviewable. Each area of the game owns one module here that adds its objects:
  ui.py          shared helpers for user-interface objects (rectangles, texts, buttons, panels)
  shell.py       the title scene, and the city's pause menu, start overlay, spawn point, screenshots
  city.py        the city's ground, streets and buildings (when present)
  player.py      the player and the HUD (when present)
  population.py  pedestrians, traffic, gang members, animals (when present)
  vehicles.py    the cars the player drives, the enter/exit button, the car camera rig (when present)
  missions.py    the mission chain's markers in the city, and the mission scenes
  jobs.py        the taxi and ambulance jobs, and the car and water missions (when present)
A module adds objects to a scene by defining `scene_objects(scene_name) -> list` (or None for scenes it
does not touch), and may define `scenes() -> list of names` for scenes it creates.
Run from anywhere: tools/scenes/build.py
"""
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "scenes")
AREAS = ["shell", "city", "player", "population", "camera", "harbour", "missions", "jobs", "vehicles"]

def main():
    sys.path.insert(0, HERE)
    modules = []
    for name in AREAS:
        if os.path.exists(os.path.join(HERE, name + ".py")):
            modules.append(importlib.import_module(name))
    names = []
    for m in modules:
        for s in getattr(m, "scenes", lambda: [])():
            if s not in names:
                names.append(s)
    for scene in names:
        objects = []
        for m in modules:
            objects += m.scene_objects(scene) or []
        with open(os.path.join(OUT, scene + ".json"), "w") as f:
            json.dump({"objects": objects}, f, indent=1)
            f.write("\n")
        print("wrote content/scenes/%s.json (%d root objects)" % (scene, len(objects)))

if __name__ == "__main__":
    main()
