"""The story: the chain of mission markers in "Main", the city's world mission and side missions, and the
mission scenes, each a district of its own built with the city's generator.

The chain is CHAIN below, in order: index i is the marker that "CurrentMission" = i lights. Each entry
names the mission's scene (the marker carries that name), its objective sentence and where its marker
stands in the city. Another area adds its missions by inserting entries into CHAIN (the car and water
missions go after "ThiefChase") and writing their scenes from its own module; the markers, the unlocker
and the objective screen in "Main" follow the list.

Every mission scene holds: its district (streets, buildings, the quay), the player and the HUD of "Main",
the pause menu, the ad manager, a briefing that holds the game still until the player goes (SSMC, or the
gang screen in "GangWar"), the MissionsManager with its completed and failed screens (Restart, Back to
city), and the mission's people.
"""
import os
import sys

import city
import mapkey
import player
import population
import rigs
import shell
from ui import *

BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4

# name, objective sentence, marker position in "Main": in an open square beside the avenue's pavement (x
# 13.5 either side of an avenue, 4.5 in from the pavement's edge), so that walking or driving up the avenue
# passes it by; a player steps off the pavement into it.
CHAIN = [
    ("StreetFight", "Clear the street of the gang, and keep the passers-by out of the fight.", (13.5, 0, 14)),
    ("ThiefChase", "A thief has snatched a bag: bring him down and pick the bag up.", (-13.5, 0, -14)),
    ("HostageRescue", "Beat the gang holding the hostages before the clock runs out, and keep the hostages alive.",
     (13.5, 0, -50)),
    ("RunningMan", "Keep up with the running man and bring him down before he gets away.", (-13.5, 0, -66)),
    ("GangWar", "Take on the boatsmen on the quay.", (13.5, 0, -120)),
]
# A marker's square: from the pavement's edge this deep into the block, this far along it either way.
SQUARE_DEPTH, SQUARE_HALF = 10.0, 6.0

MARKER_GLOW = (1.0, 0.78, 0.1, 0.42)
MARKER_RING = (1.0, 0.85, 0.2, 1)
TARGET_GLOW = (0.2, 0.95, 0.4, 0.42)
GREEN = (0.15, 0.55, 0.25, 0.95)


# ------------------------------------------------------------------------------------------ the markers

def column(name, position, glow, ring, components, children=None, radius=1.2, height=30):
    """A glowing column standing on a bright ring: seen from down the street, and a trigger at its foot
    the size of the ring."""
    trigger = {"type": "BoxCollider", "size": [radius * 2, 3, radius * 2], "center": [0, 1.5, 0], "isTrigger": True}
    return city.obj(name, position, [
        city.mesh(CYLINDER, (radius * 2, height, radius * 2), glow, (0, height / 2, 0)),
        city.mesh(CYLINDER, (radius * 2 + 0.6, 0.06, radius * 2 + 0.6), ring, (0, 0.08, 0)),
        trigger] + components, children)


def on_minimap(color):
    """The mark of a marker or a drop-off on the minimap."""
    return {"type": "UIWaypoint", "color": list(color[:3]) + [1], "size": 8}


def marker(name, objective, position):
    return column(name, position, MARKER_GLOW, MARKER_RING,
                  [{"type": "Missions", "objObj": name + "/" + objective, "OCanvas": "ObjectiveCanvas"},
                   on_minimap(mapkey.STORY)],
                  # The objective sentence is the name of this child.
                  [{"name": objective, "components": []}])


def objective_canvas():
    return {"name": "ObjectiveCanvas", "components": [
        {"type": "Canvas", "sortOrder": 8}, stretch(),
        {"type": "ObjectiveCanvas", "objText": "ObjectiveCanvas/Panel/Objective"},
        {"type": "AudioSource", "clip": "click"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
        panel("Panel", (1100, 560), [], [
            text("Heading", "MISSION", (0, -200), (1000, 90), fs=72, color=(1, 0.85, 0.3, 1)),
            text("Objective", "", (0, -50), (980, 200), fs=46),
            button("StartButton", "START", (-200, 170), (340, 120), [on("ObjectiveCanvas", "ObjectiveCanvas.LoadMission")],
                   color=GREEN),
            button("CloseButton", "CLOSE", (200, 170), (340, 120), [on("ObjectiveCanvas", "ObjectiveCanvas.Hide")],
                   color=GREY)])]}


HERE = os.path.dirname(os.path.abspath(__file__))


def written(name):
    """Whether a scene module of this build writes the mission's scene: a marker without its scene would
    lead nowhere."""
    if name in SCENES:
        return True
    for m in list(sys.modules.values()):
        f = getattr(m, "__file__", None) or ""
        if m is not sys.modules[__name__] and os.path.dirname(os.path.abspath(f)) == HERE and hasattr(m, "scenes"):
            if name in m.scenes():
                return True
    return False


def chain():
    """The chain as this build plays it: the missions whose scenes are written, in CHAIN's order."""
    return [c for c in CHAIN if written(c[0])]


def square_of(position):
    """The open square (x0, z0, x1, z1) a marker stands in: on its side of the nearest avenue, from the
    pavement's edge into the block."""
    x, _, z = position
    avenue = min(city.AVENUES, key=lambda a: abs(a - x))
    side = 1 if x > avenue else -1
    near = avenue + side * (city.ROAD / 2 + city.PAVE)
    far = near + side * SQUARE_DEPTH
    return (min(near, far), z - SQUARE_HALF, max(near, far), z + SQUARE_HALF)


def open_squares():
    """The city keeps the markers' squares free of buildings (city.py asks every module)."""
    return [square_of(p) for _, _, p in chain()]


def square(position):
    x0, z0, x1, z1 = square_of(position)
    return city.flat("Square", ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0), city.PAVING, "pavement", 0.03)


def chain_objects():
    markers = [marker(n, o, p) for n, o, p in chain()] + [square(p) for _, _, p in chain()]
    return markers + [
        {"name": "MissionUnlocker", "components": [{"type": "MissionUnlocker", "missions": [n for n, _, _ in chain()]}]},
        objective_canvas()]


# ------------------------------------------------------------------------ world and side missions in "Main"

# The world mission: a gang that takes over the park's north path when the player says Play.
TURF = (-90, 0, 33)
# The minimap's mark for a mission's enemies, people or cars (the player's own is red).
ENEMY_MARK = mapkey.ENEMY
TURF_GANG = [("TurfThug1", "GangMember", (-92, 0, 52), 180), ("TurfThug2", "GangMember", (-86, 0, 56), 180),
             ("TurfGunman", "ArmedGangMember", (-90, 0, 64), 180)]


def world_mission():
    path = "TurfCanvas/Panel/"
    zone = column("GangTurf", TURF, (0.9, 0.2, 0.15, 0.35), (0.95, 0.25, 0.2, 1), [
        {"type": "WorldMission", "canvas": "TurfCanvas", "startText": path + "StartText",
         "completeText": path + "CompleteText", "failedText": path + "FailedText", "okButton": path + "OkButton",
         "cancelButton": path + "CancelButton", "playButton": path + "PlayButton",
         "gameplayObjects": [g[0] for g in TURF_GANG] + [g[0] + "Mark" for g in TURF_GANG]},
        {"type": "WorldMissionReport", "mission": "GangTurf", "enemies": [g[0] + "/Thug" for g in TURF_GANG]}])
    screen = {"name": "TurfCanvas", "components": [{"type": "Canvas", "sortOrder": 8}, stretch()], "children": [
        panel("Panel", (1100, 520), [], [
            text("Heading", "GANG TURF", (0, -180), (1000, 90), fs=72, color=(1, 0.4, 0.3, 1)),
            text("StartText", "A gang is moving into the park. Drive them out.", (0, -40), (980, 160), fs=44),
            text("CompleteText", "The park is yours again.", (0, -40), (980, 160), fs=44, color=(0.45, 1, 0.45, 1)),
            text("FailedText", "The gang got you. The park is theirs for now.", (0, -40), (980, 160), fs=44,
                 color=(1, 0.45, 0.4, 1)),
            button("PlayButton", "PLAY", (-200, 160), (340, 110), [on("GangTurf", "WorldMission.PlayMission")], color=GREEN),
            button("CancelButton", "CANCEL", (200, 160), (340, 110), [on("GangTurf", "WorldMission.CancelMission")],
                   color=GREY),
            button("OkButton", "OK", (0, 160), (340, 110), [on("GangTurf", "WorldMission.HideCanvas")])])]}
    gang = [{"template": t, "name": n, "position": list(p), "rotation": [0, yaw, 0]} for n, t, p, yaw in TURF_GANG]
    # Each of the gang on the minimap while the mission plays, until he is down.
    marks = [{"name": n + "Mark", "active": False, "components": [
        {"type": "UIWaypoint", "target": n + "/Thug", "color": list(ENEMY_MARK), "size": 7}]} for n, _, _, _ in TURF_GANG]
    return [zone, screen] + gang + marks


# Side missions: a package to carry across the district, on foot or by car.
SIDE = [
    # zone name, zone, drop-off, the screen's first words
    ("SideMission1", (-7.5, 0, 8), (67.5, 0, -10), "Take this package to the green drop-off on the next avenue east."),
    ("Mission2", (-52.5, 0, -10), (-7.5, 0, -110), "A package to deliver."),
]


def side_missions():
    objs = []
    for i, (name, zone, drop, words) in enumerate(SIDE):
        screen = name + "Canvas"
        objs.append(column(name, zone, (0.2, 0.6, 1.0, 0.35), (0.3, 0.7, 1.0, 1),
                           [{"type": "SideMission", "sideMCanvas": screen, "target": name + "DropOff"},
                            on_minimap(mapkey.SIDE_JOB)], height=6))
        objs.append(column(name + "DropOff", drop, TARGET_GLOW, (0.3, 1, 0.45, 1),
                           [{"type": "SideMissionTarget"}, on_minimap(mapkey.DESTINATION)]))
        # A strip along the top of the screen, so that the street stays in view while it shows.
        objs.append({"name": screen, "components": [{"type": "Canvas", "sortOrder": 4}, stretch(),
                                                   {"type": "SideMissionCanvas"}], "children": [
            {"name": "Strip", "components": [rect((0.5, 0), (0.5, 0), (0, 70 + i * 110), (1200, 100)),
                                             {"type": "Image", "color": [0.05, 0.15, 0.3, 0.85]}], "children": [
                {"name": "Message", "components": [rect((0, 0), (1, 1), (-60, 0), (-140, 0)),
                                                   {"type": "Text", "text": words, "fontSize": 36}]},
                button("CloseButton", "X", (-50, 0), (80, 80), [on(screen, "SideMissionCanvas.Hide")], amin=(1, 0.5),
                       color=GREY, fs=40)]}]})
    return objs


def in_place_screens():
    """The screens of the missions played in place in the city: they give way to the death screen."""
    return ["TurfCanvas"] + [name + "Canvas" for name, _, _, _ in SIDE]


def main_objects():
    return chain_objects() + world_mission() + side_missions()


# ----------------------------------------------------------------------------------- the mission scenes

# Every mission district: five avenues and five streets with the quay to the south.
DISTRICT = city.Grid([-120, -60, 0, 60, 120], [-120, -60, 0, 60, 120], -140, 140, -140, 140)
# The running man's district reaches further north.
LONG_DISTRICT = city.Grid([-120, -60, 0, 60, 120], [-120, -60, 0, 60, 120, 180, 240], -140, 140, -140, 260)


def district(grid, seed):
    import random
    rnd = random.Random(seed)
    return (city.ground(grid) + city.roads(grid) + city.buildings(rnd, grid) + city.street_furniture(rnd, grid) +
            city.harbour(rnd, grid) + city.city_edge(rnd, grid))


def the_player(position, yaw):
    """The player and the HUD, weapons and shops of "Main" (without the cash lying in its streets)."""
    objs = [o for o in player.main_objects() if o.get("name") not in ("Cash", "Ground") and "template" not in o]
    for o in objs:
        if o["name"] == "Player":
            o["position"] = list(position)
            o["rotation"] = [0, yaw, 0]
    # The city's follow camera and minimap (not its gang's life bars, which name the city's gang).
    camera = sys.modules.get("camera")
    if camera:
        objs += [o for o in camera.main_objects() if o["name"] != "LifeBars"]
    return objs


def shell_objects():
    """The pause menu, the ad manager and the screenshots of "Main"; not its start overlay, nor its spawn
    point, which belongs to the city."""
    return [o for o in shell.main_shell_objects() if o["name"] in ("AdsManager", "ScreenCap", "PauseCanvas")]


REASON = (1, 0.8, 0.7, 1)


def reason(y, width):
    """What lost the mission, in one sentence that the mission's manager or screen writes: a child of the
    screen's root (`LevelFailed/Reason`), over the middle of its panel."""
    return text("Reason", "", (0, y), (width, 90), fs=42, color=REASON)


def result_screen(name, heading, words, color, order, why=False):
    return {"name": name, "components": [{"type": "Canvas", "sortOrder": order}, stretch()], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.5]}]},
        panel("Panel", (1000, 520), [], [
            text("Heading", heading, (0, -170), (900, 110), fs=84, color=color),
            text("Words", words, (0, 30 if why else -50), (900, 80), fs=36 if why else 40),
            button("RestartButton", "RESTART", (-210, 150), (360, 120), [on("MissionsManager", "MissionsManager.Restart")],
                   color=GREY),
            button("BackButton", "BACK TO CITY", (210, 150), (360, 120), [on("MissionsManager", "MissionsManager.BackToMain")])])] +
            ([reason(-60, 940)] if why else [])}


def manager(total):
    completed = result_screen("LevelCompleted", "MISSION COMPLETE", "Well done. The next job is waiting in the city.",
                              (0.45, 1, 0.45, 1), 9)
    # What the win paid, written by the manager as the screen shows.
    player.find_child(completed, "Panel")["children"].append(
        text("Reward", "", (0, 40), (900, 70), fs=44, color=(0.45, 1, 0.45, 1)))
    return [
        {"name": "MissionsManager", "components": [
            {"type": "MissionsManager", "totalTargets": total, "levelCompleted": "LevelCompleted",
             "levelFailed": "LevelFailed", "reason": "LevelFailed/Reason",
             "rewardText": "LevelCompleted/Panel/Reward"}]},
        completed,
        result_screen("LevelFailed", "MISSION FAILED", "Try again, or head back to the city.", (1, 0.45, 0.4, 1), 8,
                      why=True),
    ]


def briefing(title, objective):
    """The start of a mission: what to do, over the paused street, until the player goes."""
    return {"name": "BriefingCanvas", "components": [{"type": "Canvas", "sortOrder": 10}, stretch(), {"type": "SSMC"}],
            "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
        text("Heading", title, (0, -230), (1400, 130), fs=96, color=(1, 0.85, 0.3, 1)),
        text("Objective", objective, (0, -90), (1400, 120), fs=46),
        button("GoButton", "GO", (0, 90), (420, 130), [on("BriefingCanvas", "SSMC.Hide")], color=GREEN)]}


def objective_strip(objective, counter=None):
    """The objective, kept at the top of the screen while the mission runs: between the minimap and the right
    edge, below the HUD's top row, wrapping onto a second line on a narrow screen; under it, for a mission of
    several targets, what is left of them (`counter`: the label and the object that counts)."""
    children = [{"name": "Objective", "components": [rect((0, 0), (1, 0), (0, 200), (-700, 100)),
                                                     {"type": "Text", "text": objective, "fontSize": 34,
                                                      "color": [1, 0.9, 0.5, 1]}]}]
    if counter:
        label, source = counter
        children.append({"name": "Left", "components": [
            rect((0.5, 0), (0.5, 0), (0, 285), (700, 60)),
            {"type": "Text", "text": "", "fontSize": 44, "color": [1, 1, 1, 1]},
            {"type": "TargetsLeft", "label": label, "source": source}]})
    return {"name": "ObjectiveStrip", "components": [{"type": "Canvas", "sortOrder": 2}, stretch()],
            "children": children}


def objective_of(name):
    return next(o for n, o, _ in CHAIN if n == name)


def mission_scene(name, title, grid, seed, start, yaw, total, people, own_briefing=None, counter=None):
    objective = objective_of(name)
    objects = (shell_objects() + district(grid, seed) + the_player(start, yaw) + manager(total) +
               [objective_strip(objective, counter), own_briefing or briefing(title, objective)] + people)
    # The gang's life bars over their heads, as in the city.
    gang = [o for o in people if o.get("template") in ("GangMember", "ArmedGangMember")]
    names = [o["name"] for o in gang]
    if gang and len(set(names)) == len(names) and "camera" in sys.modules:
        camera = sys.modules["camera"]
        for o in gang:
            o["set"] = o.get("set", []) + [camera.gang_life_bar(o["name"])]
        objects.append(camera.life_bars(names))
    try:
        import hud
    except ImportError:
        return objects
    return objects + hud.mission_objects({o.get("name") for o in objects})


def placed(template, name, position, yaw=0, sets=None):
    o = {"template": template, "name": name, "position": list(position), "rotation": [0, yaw, 0]}
    if sets:
        o["set"] = sets
    return o


def passers_by(spots):
    return [placed("Pedestrian", "Passerby", p, yaw) for p, yaw in spots]


def street_fight():
    # The gang blocks the avenue ahead of the player; passers-by walk the pavements behind them.
    punk = [{"path": "Thug", "component": "Ped", "life": 75}]
    gang = [placed("GangMember", "Gang1", (-2, 0, 6), 180, punk), placed("GangMember", "Gang2", (2.5, 0, 10), 180, punk),
            placed("ArmedGangMember", "Gunman", (0, 0, 20), 180)]
    people = passers_by([((7.5, 0, 36), 0), ((-7.5, 0, 40), 180), ((20, 0, 67.5), 90), ((-30, 0, -52.5), -90)])
    return mission_scene("StreetFight", "STREET FIGHT", DISTRICT, 11, (0, 0, -18), 0, 3, gang + people)


def thief_chase():
    # The thief walks off up the avenue with the bag on his back, and back again; he is quicker on his
    # feet than most, and goes down after two punches.
    thief = placed("Thief", "Thief", (0, 0, -8), 0, [{"path": "Thief", "component": "Ped", "life": 50},
                                                      {"path": "Thief", "component": "AIChecking", "moveSpeed": 2.5}])
    people = passers_by([((7.5, 0, 30), 0), ((-7.5, 0, 44), 180), ((-20, 0, -52.5), 90)])
    # A man waiting to cross the avenue, behind the player as the chase starts.
    people.append(placed("Pedestrian", "Waiting", (0, 0, -25), 90, [{"path": "Walker", "component": "AIChecking",
                                                                   "moveSpeed": 0}]))
    return mission_scene("ThiefChase", "THIEF CHASE", DISTRICT, 12, (0, 0, -18), 0, 1, [thief] + people)


def hostage_rescue():
    # Two hostages sit in the middle of the avenue, one of them on the clock; the gang stands between them
    # and the player.
    hostages = [placed("Hostage", "Hostage", (-2.5, 0, 34), 180),
                placed("TimedHostage", "TimedHostage", (2.5, 0, 34), 180,
                       [{"path": "", "component": "Hostage2", "health": 45, "totaltarget": 3,
                         "hSlider": "ClockCanvas/Clock"}])]
    punk = [{"path": "Thug", "component": "Ped", "life": 75}]
    gang = [placed("GangMember", "Gang1", (-2, 0, 20), 180, punk), placed("GangMember", "Gang2", (2.5, 0, 24), 180, punk),
            placed("ArmedGangMember", "Gunman", (0, 0, 29), 180)]
    clock = {"name": "ClockCanvas", "components": [{"type": "Canvas", "sortOrder": 2}, stretch()], "children": [
        text("Label", "HOSTAGE'S TIME", (0, 230), (600, 50), fs=34, amin=(0.5, 0), color=(1, 0.6, 0.6, 1)),
        {"name": "Clock", "components": [rect((0.5, 0), (0.5, 0), (0, 280), (600, 40)),
                                         {"type": "Slider", "value": 45, "minValue": 0, "maxValue": 45,
                                          "interactable": False, "handle": False,
                                          "fillColor": [1, 0.35, 0.3, 1]}]}]}
    return mission_scene("HostageRescue", "HOSTAGE RESCUE", DISTRICT, 13, (0, 0, -12), 0, 3, hostages + gang + [clock])


def running_man():
    # The runner sets off up the avenue at 3 units a second; the player must stay within 20 of him.
    runner = rigs.character(name="Runner", tag="Enemy", position=(0, 0, -88),
                            components=[{"type": "RunningMan"}] + population.body(life=25), initial_state="Run",
                            shirt=(0.95, 0.85, 0.2, 1))
    chase = {"name": "ChaseCanvas", "components": [
        {"type": "Canvas", "sortOrder": 2}, stretch(),
        {"type": "RunningManController", "sl": "ChaseCanvas/Distance", "maxDistance": 20, "player": "Player",
         "target": "Runner"}], "children": [
        text("Label", "DISTANCE", (0, 230), (600, 50), fs=34, amin=(0.5, 0), color=(1, 0.9, 0.5, 1)),
        {"name": "Distance", "components": [rect((0.5, 0), (0.5, 0), (0, 280), (600, 40)),
                                            {"type": "Slider", "value": 8, "minValue": 0, "maxValue": 20,
                                             "interactable": False, "handle": False,
                                             "fillColor": [1, 0.85, 0.3, 1]}]}]}
    return mission_scene("RunningMan", "RUNNING MAN", LONG_DISTRICT, 14, (0, 0, -96), 0, 1, [runner, chase])


BOATSMEN = [("Boatsman1", (52, 0, -134), 90), ("Boatsman2", (64, 0, -136), -90), ("Boatsman3", (80, 0, -134), 90)]


def boatsman(name, position, yaw):
    """A boatsman who fights back: a gang member's fists and temper, and his death counts for the gang
    mission."""
    o = population.gang_member(name, False)
    thug = o["children"][0]
    thug["components"].append({"type": "Boatsman"})
    # Sailors, not fighters: two punches put one down.
    next(c for c in thug["components"] if c["type"] == "Ped")["life"] = 50
    o["position"] = list(position)
    o["rotation"] = [0, yaw, 0]
    return o


def ok_button(canvas, component):
    """A mission screen's OK once the mission is over: back to play (the screen goes, the controls and the
    game come back), where the mission manager's own result, with RESTART and BACK TO CITY, follows. Hiding
    the screen alone would leave a game stopped behind the briefing with nothing to press."""
    return button("OkButton", "OK", (0, 180), (360, 120), [on(canvas, component + ".PlayMission")])


def ok_with_result():
    """The gang screen's OK, with the result's words above it: both show only when the fight is over (the
    screen looks the same whichever way it ended)."""
    ok = ok_button("GangCanvas", "GangMissionCanvas")
    ok["children"].append(text("Result", "The fight on the quay is over.", (0, -230), (1100, 100), fs=48,
                               amin=(0.5, 0.5)))
    return ok


def play_screen(canvas, component, heading, start_text, total, ok=None):
    """A mission's own screen, run by `component` (`GangMissionCanvas`, `BoatMissionCanvas`): the start text
    with PLAY and CANCEL, then OK (by default a plain one) once the mission is over."""
    path = canvas + "/Panel/"
    ok = ok or ok_button(canvas, component)
    return {"name": canvas, "components": [
        {"type": "Canvas", "sortOrder": 10}, stretch(),
        {"type": component, "canvas": canvas, "combatCanvas": "HUD", "playerCanvas": "PauseCanvas",
         "startText": path + "StartText", "okButton": path + "OkButton", "cancelButton": path + "CancelButton",
         "playButton": path + "PlayButton", "totalObjectives": total, "reason": canvas + "/Reason"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
        panel("Panel", (1200, 600), [], [
            text("Heading", heading, (0, -210), (1100, 110), fs=90, color=(1, 0.85, 0.3, 1)),
            text("StartText", start_text, (0, -60), (1100, 150), fs=44),
            button("PlayButton", "PLAY", (-220, 180), (360, 120), [on(canvas, component + ".PlayMission")],
                   color=GREEN),
            button("CancelButton", "CANCEL", (220, 180), (360, 120), [on(canvas, component + ".CancelMission")],
                   color=GREY),
            ok]),
        reason(50, 1100)]}


def gang_war():
    screen = play_screen("GangCanvas", "GangMissionCanvas", "GANG WAR",
                         "Three boatsmen run the quay by the east pier. Put every one of them down.", len(BOATSMEN),
                         ok_with_result())
    men = [boatsman(n, p, yaw) for n, p, yaw in BOATSMEN]
    return mission_scene("GangWar", "GANG WAR", DISTRICT, 15, (64, 0, -104), 180, len(BOATSMEN), men,
                         own_briefing=screen)


SCENES = {"StreetFight": street_fight, "ThiefChase": thief_chase, "HostageRescue": hostage_rescue,
          "RunningMan": running_man, "GangWar": gang_war}


def scenes():
    return ["Main"] + list(SCENES)


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    if scene in SCENES:
        return SCENES[scene]()
    return None
