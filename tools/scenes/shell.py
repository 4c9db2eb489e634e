"""The title scene, and the shell's objects of the city: pause menu, start overlay, spawn point, screenshots."""
from ui import *

def ads_manager(autoload_banner):
    """The scene's ad manager. The identifiers are the designers' own; the test adverts stay on in this
    build, so the SDK's published test identifiers are what it asks for."""
    return {"name": "AdsManager", "components": [{
        "type": "AdsManager",
        "PalvoAppID": "ca-app-pub-0000000000000000~0000000000",
        "BannerIDAndroid": "ca-app-pub-0000000000000000/1000000001",
        "IntestetialIDAndroid": "ca-app-pub-0000000000000000/1000000002",
        "RewardedvideoIDAndroid": "ca-app-pub-0000000000000000/1000000003",
        "OstraID": "3125476",
        "AutoloadBanner": autoload_banner,
        "PalvoTestAds": True,
        "OstraTestAds": True}]}

def title_scene():
    return {"objects": [
        ads_manager(True),
        {"name": "MenuController", "components": [
            {"type": "MenuController", "settingMenu": "Canvas/SettingsPanel", "exitMenu": "Canvas/ExitPanel"},
            {"type": "AudioSource", "clip": "click"}]},
        # Escape backs out of the settings and exit panels, and at the main panel asks to leave.
        {"name": "BackKey", "components": [{
            "type": "BackKey", "panels": ["Canvas/SettingsPanel", "Canvas/ExitPanel"],
            "buttons": ["Canvas/SettingsPanel/BackButton", "Canvas/ExitPanel/NoButton"],
            "otherwise": "Canvas/ExitButton"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 0}, stretch()], "children": [
            {"name": "Backdrop", "components": [stretch(), {"type": "Image", "color": [0.05, 0.08, 0.14, 0.55]}]},
            text("Title", "HARBOR CITY", (0, -300), (1200, 160), fs=110),
            text("Tagline", "Take the streets. Take the cash.", (0, -200), (1200, 60), fs=40, color=(0.85, 0.9, 1, 1)),
            button("PlayButton", "PLAY", (0, -20), (520, 120), [on("MenuController", "MenuController.PlayGame")]),
            button("SettingsButton", "SETTINGS", (0, 130), (520, 110),
                   [on("MenuController", "MenuController.ShowSettingMenu")], color=GREY),
            button("ExitButton", "EXIT", (0, 270), (520, 110),
                   [on("MenuController", "MenuController.ShowExitMenu")], color=RED),
            panel("SettingsPanel", (1000, 860), [{"type": "SettingMenu", "masterVol": "Canvas/SettingsPanel/Volume",
                                                  "volumeText": "Canvas/SettingsPanel/VolumeValue",
                                                  "antiAliasingText": "Canvas/SettingsPanel/AntiAliasing/Label",
                                                  "shadowsText": "Canvas/SettingsPanel/Shadows/Label",
                                                  "renderScaleText": "Canvas/SettingsPanel/RenderScale/Label"}], [
                text("Heading", "SETTINGS", (0, -350), (800, 90), fs=64),
                text("VolumeLabel", "Master volume", (-60, -250), (600, 60), fs=40),
                text("VolumeValue", "100%", (300, -250), (160, 60), fs=40, color=(0.6, 0.85, 1, 1)),
                {"name": "Volume", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -170), (700, 60)),
                                                  {"type": "Slider", "value": 1.0, "minValue": 0.0, "maxValue": 1.0}]},
            ] + [
                # Graphics: each button steps through its choices; AUTO suits the machine's renderer.
                item for i, (name, label, op) in enumerate([
                    ("AntiAliasing", "Anti-aliasing", "CycleAntiAliasing"),
                    ("Shadows", "Shadows", "CycleShadows"),
                    ("RenderScale", "Render scale", "CycleRenderScale")])
                for item in (text(name + "Name", label, (-190, -60 + 115 * i), (460, 60), fs=40),
                             button(name, "AUTO", (240, -60 + 115 * i), (300, 90),
                                    [on("Canvas/SettingsPanel", "SettingMenu." + op)], color=GREY, fs=40))
            ] + [
                button("BackButton", "BACK", (0, 330), (420, 110), [on("MenuController", "MenuController.ShowMainMenu")])],
                  color=(0.08, 0.1, 0.16, 1)),
            panel("ExitPanel", (900, 460), [{"type": "ExitDialog"}], [
                text("Question", "Leave Harbor City?", (0, -120), (800, 90), fs=60),
                button("YesButton", "YES", (-200, 100), (320, 110), [on("Canvas/ExitPanel", "ExitDialog.Yes")], color=RED,
                       clicks=False),
                button("NoButton", "NO", (200, 100), (320, 110), [on("Canvas/ExitPanel", "ExitDialog.No")])],
                  color=(0.08, 0.1, 0.16, 1)),
        ]},
    ]}

def map_key():
    """What the minimap's colours mean, beside the pause panel's buttons: a disc and a word for each."""
    import mapkey
    rows = []
    for i, (words, color) in enumerate(mapkey.KEY):
        y = -150 + 64 * i
        rows.append({"name": "Mark%d" % (i + 1), "components": [rect((0.5, 0.5), (0.5, 0.5), (-150, y), (38, 38)),
                                                              {"type": "Image", "sprite": "circle", "color": list(color)}]})
        rows.append({"name": "Says%d" % (i + 1), "components": [
            rect((0.5, 0.5), (0.5, 0.5), (40, y), (320, 50)),
            {"type": "Text", "text": words, "fontSize": 34, "alignment": 0, "color": [0.9, 0.93, 1, 1]}]})
    return {"name": "MapKey", "components": [rect((0.5, 0.5), (0.5, 0.5), (640, 0), (440, 520)),
                                             {"type": "Image", "color": [0.08, 0.1, 0.16, 0.9]}], "children": [
        text("Heading", "MAP", (0, -215), (400, 60), fs=44, color=(1, 0.85, 0.3, 1))] + rows}


def main_shell_objects():
    """The shell's objects of the city scene: pause menu, start overlay, spawn point, screenshots."""
    return [
        ads_manager(False),
        {"name": "SetPlayerPosition", "components": [{"type": "SetPlayerPosition"}]},
        {"name": "ScreenCap", "components": [{"type": "ScreenCap"}]},
        {"name": "PauseCanvas", "components": [
            {"type": "Canvas", "sortOrder": 5}, stretch(), {"type": "PauseMenu", "pMenu": "PauseCanvas/PausePanel"},
            {"type": "AudioSource", "clip": "click"},
            {"type": "Animator", "controller": "PauseMenu", "initialState": "Idle", "unscaledTime": True}], "children": [
            button("PauseButton", "II", (-90, 90), (120, 120),
                   [on("PauseCanvas", "PauseMenu.PressPBTN"), on("PauseCanvas", "PauseMenu.PauseGame")],
                   amin=(1, 0), color=(0.1, 0.1, 0.1, 0.7), fs=56),
            {"name": "PausePanel", "components": [stretch(), {"type": "Image", "color": [0.02, 0.03, 0.06, 0.8]}],
             "children": [
                text("Heading", "PAUSED", (0, -260), (900, 120), fs=96),
                button("ResumeButton", "RESUME", (0, -60), (520, 110), [on("PauseCanvas", "PauseMenu.ResumeGame")]),
                button("RestartButton", "RESTART", (0, 80), (520, 110), [on("PauseCanvas", "PauseMenu.RestartGame")], color=GREY),
                button("ExitButton", "EXIT", (0, 220), (520, 110), [on("PauseCanvas", "PauseMenu.ExitGame")], color=RED),
                map_key()]}]},
        {"name": "StartCanvas", "components": [{"type": "Canvas", "sortOrder": 10}, stretch(), {"type": "StartupCanvas"}],
         "children": [
            {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.55]}]},
            text("Heading", "HARBOR CITY", (0, -220), (1200, 140), fs=100),
            # The real controls, as a newcomer needs them.
            text("Hint", "W and S walk, A and D turn   |   HIT attacks, AIM aims (the mouse turns), SHOP buys weapons",
                 (0, -120), (1700, 50), fs=34, color=(0.85, 0.9, 1, 1),
                 touch="The pad walks and turns   |   HIT attacks, AIM aims (drag to turn), SHOP buys weapons"),
            text("Hint2", "Escape pauses   |   Return saves a screenshot   |   a game controller works too",
                 (0, -65), (1700, 50), fs=34, color=(0.85, 0.9, 1, 1),
                 touch="II pauses   |   CAR gets in and out of a car   |   the back button backs out"),
            button("StartButton", "START", (0, 60), (520, 130), [on("StartCanvas", "StartupCanvas.StartGame")])]},
    ]

def city_placeholder():
    """Ground and a player until the city and player modules provide theirs."""
    return [
        {"name": "Ground", "components": [
            {"type": "MeshRenderer", "shape": 1, "size": [400, 0, 400], "color": [0.32, 0.34, 0.36, 1], "texture": "road"}]},
        {"name": "Player", "tag": "Player", "components": [
            {"type": "MeshRenderer", "shape": 4, "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0], "color": [0.9, 0.6, 0.3, 1]}]},
    ]

def scenes():
    return ["Title", "Main"]

def scene_objects(scene):
    if scene == "Title":
        return title_scene()["objects"]
    if scene == "Main":
        import os
        here = os.path.dirname(os.path.abspath(__file__))
        has_own = any(os.path.exists(os.path.join(here, m + ".py")) for m in ("city", "player"))
        return ([] if has_own else city_placeholder()) + main_shell_objects()
    return None
