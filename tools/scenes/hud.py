"""The player's life on the city's screen: the health bar under the cash, the red flash of a hit, and the
death screen that comes up when the player dies (Restart, or back to the title). Mission scenes get the
health bar, the flash and the Escape key too (their own failed screen stands for the death screen)."""
from ui import *

# The canvases of play that go when the player dies, so that nothing on screen answers but the death panel.
IN_PLAY = ["HUD", "HealthHUD", "PauseCanvas", "ShopCanvas", "BulletCanvas"]


def health_hud():
    return {"name": "HealthHUD", "components": [{"type": "Canvas", "sortOrder": 2}, stretch(),
                                                {"type": "PlayerHealth", "healthSlider": "HealthHUD/Health"},
                                                {"type": "HitFlash", "flash": "HealthHUD/Flash"}], "children": [
        # The flash comes first, so it is drawn under the bar; it is only active while it shows.
        {"name": "Flash", "components": [stretch(), {"type": "Image", "color": [0.85, 0.05, 0.05, 0.0]}]},
        # Beside the cash, clear of the minimap under it.
        text("HealthLabel", "HEALTH", (450, 62), (150, 40), fs=30, amin=(0, 0), color=(1, 0.75, 0.75, 1)),
        {"name": "Health", "components": [rect((0, 0), (0, 0), (680, 62), (300, 34)),
                                          {"type": "Slider", "value": 100, "minValue": 0, "maxValue": 100,
                                           "interactable": False, "handle": False, "fillColor": [0.9, 0.2, 0.2, 1]}]},
    ]}


def city_screens():
    """The city's own mission screens (the world and side missions'), when the story is in the build: one
    screen at a time, the death screen first."""
    try:
        import missions
    except ImportError:
        return []
    return missions.in_place_screens()


def death_canvas():
    return {"name": "DeathCanvas", "components": [
        {"type": "Canvas", "sortOrder": 8}, stretch(),
        {"type": "DeathScreen", "panel": "DeathCanvas/DeathPanel", "message": "DeathCanvas/DeathPanel/Message",
         "hides": IN_PLAY + city_screens(), "delay": 1.5},
        {"type": "AudioSource", "clip": "click"}], "children": [
        {"name": "DeathPanel", "components": [stretch(), {"type": "Image", "color": [0.25, 0.0, 0.0, 0.6]}],
         "children": [
            text("Heading", "YOU DIED", (0, -250), (1200, 140), fs=110, color=(1, 0.3, 0.25, 1)),
            text("Message", "", (0, -130), (1500, 60), fs=40, color=(1, 0.9, 0.9, 1)),
            button("RestartButton", "RESTART", (0, 40), (520, 120), [on("DeathCanvas", "DeathScreen.Restart")],
                   clicks=False),
            button("ExitButton", "BACK TO TITLE", (0, 190), (520, 110), [on("DeathCanvas", "DeathScreen.Exit")],
                   color=GREY, clicks=False)]}]}


WAYS_BACK = [("ShopCanvas/ShopPanel", "ShopCanvas/ShopPanel/CloseButton"),
             ("BulletCanvas/Panel", "BulletCanvas/Panel/CloseButton"),
             ("ShopCanvas/AdOffer", "ShopCanvas/AdOffer/NoButton"),
             ("PauseCanvas/PausePanel", "PauseCanvas/PausePanel/ResumeButton")]
# A mission's screens that want a real choice: its briefings, its result screens, the jobs' game over.
MISSION_CHOICES = ["BriefingCanvas", "GangCanvas", "BoatCanvas", "StuntIntro", "JobsGameOver", "LevelCompleted",
                   "LevelFailed"]


def back_key(ways_back=WAYS_BACK, no_way_back=("StartCanvas", "DeathCanvas/DeathPanel")):
    """Escape (a controller's Start) backs out of the topmost panel, else pauses the game. Panels with no way
    back by Escape (in the city the start overlay and the death screen) keep it from doing anything."""
    no_way_back = list(no_way_back)
    return {"name": "BackKey", "components": [{
        "type": "BackKey", "panels": [p for p, _ in ways_back] + no_way_back, "buttons": [b for _, b in ways_back],
        "otherwise": "PauseCanvas/PauseButton"}]}


def mission_objects(present):
    """The health bar, the flash and the Escape key for a mission scene whose root objects are `present`."""
    root = lambda path: path.split("/")[0] in present
    ways_back = [(p, b) for p, b in WAYS_BACK if root(p)]
    return [health_hud(), back_key(ways_back, [n for n in MISSION_CHOICES if n in present])]


def scene_objects(scene):
    if scene == "Main":
        return [health_hud(), death_canvas(), back_key()]
    return None
