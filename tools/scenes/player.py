"""The player on foot and its HUD in the city: the walking, fighting, shooting player with its cameras and
weapons; the cash display, attack and aim buttons, crosshair and bullet counter; the weapon shop and its
advert offer; the bullet shop; the starting grant; cash lying in the street."""
import os
import sys

from ui import *

HERE = os.path.dirname(os.path.abspath(__file__))

BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4
METAL, WOOD, STEEL = (0.16, 0.17, 0.19, 1), (0.45, 0.3, 0.16, 1), (0.75, 0.78, 0.82, 1)

# The weapon shop: which item is which weapon is fixed by the game (the fight reads the names); the prices
# and the look are ours.
ITEMS = [
    # name,   title,     price, gun
    ("Item1", "PISTOL", 100, True),
    ("Item2", "AXE", 120, False),
    ("Item3", "SWORD", 150, False),
    ("Item4", "MP5", 250, True),
    ("Item5", "RIFLE", 350, True),
]

SOCKET = "Player/Body/RightArm/RightHand/WeaponSocket"
HAND = "Player/Body/RightArm/RightHand"

# Cash lying in the street when the city starts.
CASH_SPOTS = [(0, 0, 8), (4, 0, 6), (-5, 0, 10), (9, 0, -4), (-8, 0, -7), (2, 0, 18)]


def mesh(shape, size, center=(0, 0, 0), color=(0.8, 0.8, 0.8, 1)):
    return {"type": "MeshRenderer", "shape": shape, "size": list(size), "center": list(center), "color": list(color)}


def hit_volume(name, position, size):
    """A melee hit volume: a trigger tagged "Punch", switched on only while a swing strikes."""
    return {"name": name, "tag": "Punch", "position": list(position),
            "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True}]}


def weapons():
    """The weapon objects in the hand, named like their shop items; only the selected one is shown."""
    return [
        {"name": "Item1", "components": [mesh(BOX, (0.06, 0.13, 0.26), (0, 0.03, 0.1), METAL)]},
        {"name": "Item2", "components": [mesh(BOX, (0.045, 0.045, 0.8), (0, 0, 0.3), WOOD)], "children": [
            {"name": "AxeHead", "position": [0, 0.09, 0.64], "components": [mesh(BOX, (0.05, 0.26, 0.2), (0, 0, 0), STEEL)]},
            hit_volume("AxeBlade", (0, 0.1, 0.66), (0.3, 0.4, 0.35))]},
        {"name": "Item3", "components": [mesh(BOX, (0.05, 0.05, 0.2), (0, 0, 0.05), WOOD)], "children": [
            {"name": "Guard", "position": [0, 0, 0.16], "components": [mesh(BOX, (0.06, 0.24, 0.04), (0, 0, 0), METAL)]},
            {"name": "SwordBlade", "position": [0, 0, 0.62], "components": [mesh(BOX, (0.02, 0.08, 0.9), (0, 0, 0), STEEL)]},
            hit_volume("Blade", (0, 0, 0.62), (0.3, 0.3, 1.0))]},
        {"name": "Item4", "components": [mesh(BOX, (0.07, 0.15, 0.46), (0, 0.03, 0.16), METAL)]},
        {"name": "Item5", "components": [mesh(BOX, (0.07, 0.13, 0.82), (0, 0.03, 0.3), (0.25, 0.2, 0.14, 1))]},
        # Where the flash of a shot appears, at the end of the barrel.
        {"name": "Muzzle", "position": [0, 0.04, 0.5], "components": []},
    ]


def player_life():
    """The player's life: the `Ped` that pedestrians and enemies also carry, and the trigger volume that
    fists and weapons hit. The city's population module says what they are, when it is in the build."""
    population = sys.modules.get("population")
    return population.player_life() if population and hasattr(population, "player_life") else []


def player_extras(kind="components"):
    """What other areas put on the player (components, or children): the vehicles module's reach of cars,
    when it is in the build."""
    vehicles = sys.modules.get("vehicles")
    hook = getattr(vehicles, "player_" + kind, None) if vehicles else None
    return hook() if hook else []


def plain_figure():
    """A figure of plain shapes with the rig's names, for when the character rig is not in the content."""
    return [
        {"name": "Body", "position": [0, 0.92, 0], "components": [mesh(BOX, (0.48, 0.6, 0.26), (0, 0.3, 0), (0.2, 0.35, 0.65, 1))],
         "children": [
            {"name": "Head", "position": [0, 0.62, 0], "components": [mesh(SPHERE, (0.26, 0.28, 0.26), (0, 0.14, 0), (0.87, 0.68, 0.52, 1))]},
            {"name": "LeftArm", "position": [-0.31, 0.55, 0], "components": [mesh(CAPSULE, (0.13, 0.64, 0.13), (0, -0.3, 0))]},
            {"name": "RightArm", "position": [0.31, 0.55, 0], "components": [mesh(CAPSULE, (0.13, 0.64, 0.13), (0, -0.3, 0))],
             "children": [{"name": "RightHand", "position": [0, -0.62, 0], "components": [], "children": [
                 {"name": "WeaponSocket", "position": [0, -0.03, 0.02], "rotation": [90, 0, 0], "components": []}]}]}]},
        {"name": "LeftLeg", "position": [-0.12, 0.92, 0], "components": [mesh(CAPSULE, (0.2, 0.92, 0.2), (0, -0.46, 0), (0.18, 0.18, 0.22, 1))]},
        {"name": "RightLeg", "position": [0.12, 0.92, 0], "components": [mesh(CAPSULE, (0.2, 0.92, 0.2), (0, -0.46, 0), (0.18, 0.18, 0.22, 1))]},
    ]


def find_child(obj, path):
    for name in path.split("/"):
        obj = next(c for c in obj.get("children", []) if c["name"] == name)
    return obj


def player():
    components = [
        {"type": "RigidBody", "mass": 70, "freezeRotation": True},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "PlayerController", "moveSpeed": 5, "turnSpeed": 100},
        {"type": "Combat", "CUI": "HUD/AimOverlay", "targetImage": "HUD/Crosshair", "bullets": "HUD/BulletsText"},
        {"type": "Punch", "punch": HAND + "/Fist"},
        {"type": "Axe", "axe": SOCKET + "/Item2/AxeBlade"},
        {"type": "Sword", "sword": SOCKET + "/Item3/Blade"},
        {"type": "Gun", "gunPos": SOCKET + "/Muzzle"},
        {"type": "AudioSource", "clip": "gunshot", "volume": 0.8},
    ] + player_life() + player_extras()
    children = [
        # The aim camera is the one camera the player carries (aim mode takes the first); the follow camera
        # ("Main Camera", tools/scenes/camera.py) follows him from outside.
        {"name": "AimCamera", "tag": "MainCamera", "position": [0.75, 2.1, -3.2], "rotation": [0, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 1500}]},
        # The aiming ray that marks the enemy ahead.
        {"name": "GunRay", "components": [{"type": "CastGunRay"}]},
    ] + player_extras("children")
    try:
        import rigs
        p = rigs.character(name="Player", tag="Player", components=components, children=children,
                           shirt=(0.75, 0.2, 0.15, 1), locomotion=True)
    except ImportError:
        p = {"name": "Player", "tag": "Player",
             "components": [{"type": "Animator"}] + components,
             "children": plain_figure() + children}
    find_child(p, SOCKET[len("Player/"):])["children"] = find_child(p, SOCKET[len("Player/"):]).get("children", []) + weapons()
    hand = find_child(p, HAND[len("Player/"):])
    hand["children"] = hand.get("children", []) + [hit_volume("Fist", (0, 0, 0.05), (0.3, 0.3, 0.35))]
    return p


def hud():
    gun_hud = [
        # The crosshair shows while a gun is chosen and, in aim mode, locks onto the enemy or car ahead.
        {"name": "Crosshair", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -60), (96, 96)),
                                             {"type": "Image", "sprite": "crosshair", "color": [1, 0.25, 0.2, 0.95]}]},
        text("BulletsText", "Bullets: 0", (-200, 200), (340, 60), fs=44, amin=(1, 0), color=(1, 0.85, 0.3, 1)),
    ]
    return {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 1}, stretch()], "children": [
        {"name": "CashText", "components": [rect((0, 0), (0, 0), (190, 60), (340, 70)),
                                            {"type": "Text", "text": "Cash: 0", "fontSize": 48, "color": [0.45, 1, 0.45, 1]},
                                            {"type": "TotalCash"}]},
        # Aim mode's overlay: a frame around the view.
        {"name": "AimOverlay", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0]}], "children": [
            {"name": "TopBar", "components": [rect((0, 0), (1, 0), (0, 30), (0, 60)), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
            {"name": "BottomBar", "components": [rect((0, 1), (1, 1), (0, -30), (0, 60)), {"type": "Image", "color": [0, 0, 0, 0.45]}]},
            text("AimLabel", "AIM", (0, 30), (200, 50), fs=36, amin=(0.5, 0), color=(1, 0.85, 0.3, 1))]},
    ] + gun_hud + [
        button("AttackButton", "HIT", (-150, -150), (200, 200), [on("Player", "Combat.Attack")], amin=(1, 1),
               color=RED, fs=54),
        button("AimButton", "AIM", (-370, -110), (150, 150), [on("Player", "Combat.ShowHideCUI")], amin=(1, 1),
               color=GREY, fs=40),
        button("ShopButton", "SHOP", (-250, 90), (170, 90), [on("ShopCanvas", "GamePlayShop.ShowShop")], amin=(1, 0),
               color=(0.15, 0.55, 0.25, 0.95), fs=40),
        button("OfferButton", "ADVERT", (-440, 90), (170, 90), [on("ShopCanvas", "GamePlayShop.ShowAd", 1)], amin=(1, 0),
               color=(0.7, 0.5, 0.1, 0.95), fs=36),
    ]}


def shop_entry(i, name, title, price, gun):
    x = -640 + i * 320
    path = "ShopCanvas/ShopPanel/" + name
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (x, 30), (290, 420)),
                                         {"type": "Image", "color": [0.14, 0.17, 0.25, 1]},
                                         {"type": "Item", "buyButton": path + "/BuyButton", "selectButton": path + "/SelectButton",
                                          "lockImage": path + "/LockImage", "price": price, "priceText": path + "/PriceText",
                                          "canShoot": gun, "selectLabel": path + "/SelectButton/Label",
                                          "noCashNote": path + "/NoCash"}],
            "children": [
                text("Title", title, (0, -150), (270, 60), fs=44),
                text("Kind", "gun, 20 bullets" if gun else "melee", (0, -95), (270, 40), fs=28, color=(0.7, 0.75, 0.85, 1)),
                text("PriceText", str(price), (0, -20), (270, 70), fs=56, color=(0.45, 1, 0.45, 1)),
                {"name": "LockImage", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 60), (80, 80)),
                                                     {"type": "Image", "color": [0.5, 0.5, 0.5, 0.8]}]},
                text("NoCash", "NOT ENOUGH CASH", (0, 75), (270, 40), fs=28, color=(1, 0.45, 0.4, 1)),
                button("BuyButton", "BUY", (0, 140), (230, 90), [on(path, "Item.BuyItem")], color=(0.15, 0.55, 0.25, 0.95)),
                button("SelectButton", "SELECT", (0, 140), (230, 90), [on(path, "Item.SelectItem")])]}


def shop_canvas():
    return {"name": "ShopCanvas", "components": [
        {"type": "Canvas", "sortOrder": 6}, stretch(),
        {"type": "GamePlayShop", "shop": "ShopCanvas/ShopPanel", "adMenu": "ShopCanvas/AdOffer"},
        {"type": "AudioSource", "clip": "click"}], "children": [
        panel("ShopPanel", (1720, 760), [], [
            text("Heading", "WEAPON SHOP", (0, -320), (1000, 90), fs=72),
            text("CashLabel", "Cash", (560, -320), (200, 60), fs=36, color=(0.7, 0.75, 0.85, 1)),
            {"name": "CashAmount", "components": [rect((0.5, 0.5), (0.5, 0.5), (720, -320), (200, 70)),
                                            {"type": "Text", "text": "0", "fontSize": 52, "color": [0.45, 1, 0.45, 1]},
                                            {"type": "CashCanvs", "txt": "ShopCanvas/ShopPanel/CashAmount"}]},
        ] + [shop_entry(i, *it) for i, it in enumerate(ITEMS)] + [
            button("CloseButton", "CLOSE", (0, 310), (360, 100), [on("ShopCanvas", "GamePlayShop.HideShop")], color=RED)]),
        panel("AdOffer", (900, 480), [], [
            text("Heading", "WATCH AN ADVERT?", (0, -150), (800, 90), fs=64),
            text("Pitch", "It helps keep the game free. It pays no cash.", (0, -60), (800, 60), fs=36,
                 color=(0.85, 0.9, 1, 1)),
            button("WatchButton", "WATCH", (-190, 120), (320, 110), [on("ShopCanvas", "GamePlayShop.ShowAd", 2)],
                   color=(0.15, 0.55, 0.25, 0.95)),
            button("NoButton", "NO THANKS", (190, 120), (320, 110), [on("ShopCanvas", "GamePlayShop.ShowAd", 3)], color=GREY)]),
    ]}


def bullet_canvas():
    return {"name": "BulletCanvas", "components": [
        {"type": "Canvas", "sortOrder": 7}, stretch(), {"type": "BulletCanvas", "price": 20},
        {"type": "AudioSource", "clip": "click"}], "children": [
        {"name": "Shade", "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.5]}]},
        panel("Panel", (900, 560), [], [
            text("Heading", "OUT OF BULLETS", (0, -200), (800, 90), fs=64),
            text("Offer", "20 bullets for 20 cash", (0, -110), (800, 60), fs=40, color=(0.85, 0.9, 1, 1)),
            text("CashLabel", "Cash", (-80, -30), (200, 60), fs=36, color=(0.7, 0.75, 0.85, 1)),
            {"name": "CashAmount", "components": [rect((0.5, 0.5), (0.5, 0.5), (80, -30), (200, 70)),
                                            {"type": "Text", "text": "0", "fontSize": 52, "color": [0.45, 1, 0.45, 1]},
                                            {"type": "CashCanvs", "txt": "BulletCanvas/Panel/CashAmount"}]},
            button("BuyButton", "BUY 20", (-190, 160), (320, 110), [on("BulletCanvas", "BulletCanvas.BuyBullets")],
                   color=(0.15, 0.55, 0.25, 0.95)),
            button("CloseButton", "CLOSE", (190, 160), (320, 110), [on("BulletCanvas", "BulletCanvas.HideBulletShop")],
                   color=RED)])]}


def ground():
    """Somewhere to stand until the city's own streets are in the scene."""
    return {"name": "Ground", "components": [
        {"type": "PlaneCollider", "size": [400, 400]},
        {"type": "MeshRenderer", "shape": PLANE, "size": [400, 0, 400], "color": [0.32, 0.34, 0.36, 1]}]}


def main_objects():
    # The city module, when it is part of this build, lays the streets (it is loaded before this one).
    objects = [] if "city" in sys.modules else [ground()]
    objects += [
        player(),
        {"name": "GetWeapon", "components": [{"type": "GetSelectedItem",
                                              "items": [SOCKET + "/" + it[0] for it in ITEMS]}]},
        {"name": "Shop", "components": [{"type": "Shop"}]},
        hud(),
        shop_canvas(),
        bullet_canvas(),
    ]
    objects += [{"template": "Cash", "name": "Cash", "position": list(p)} for p in CASH_SPOTS]
    return objects


def scenes():
    return ["Main"]


def scene_objects(scene):
    if scene == "Main":
        return main_objects()
    return None
