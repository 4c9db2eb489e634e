"""Helpers for user-interface objects in scene files: rectangles, texts, buttons and panels.

Rectangles follow RectTransform: anchors as fractions of the parent (0,0 top-left, 1,1 bottom-right),
offsets in reference pixels of a 1920 x 1080 screen, +y downwards.
"""

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}

def stretch():
    return rect((0, 0), (1, 1))

def text(name, t, pos, size, fs=40, amin=(0.5, 0.5), amax=None, color=(1, 1, 1, 1), touch=None):
    """A text; `touch` is what it says instead on a touch-first screen (a hint that names keys)."""
    shown = {"type": "Text", "text": t, "fontSize": fs, "color": list(color)}
    if touch:
        shown["touchText"] = touch
    return {"name": name, "components": [rect(amin, amax or amin, pos, size), shown]}

BLUE, GREY, RED = (0.12, 0.45, 0.85, 0.95), (0.2, 0.25, 0.35, 0.95), (0.55, 0.15, 0.15, 0.95)

def button(name, label, pos, size, bindings, amin=(0.5, 0.5), color=BLUE, fs=44, clicks=True):
    press = {"type": "Button", "onClick": bindings}
    if not clicks:
        press["playsClick"] = False
    return {"name": name,
            "components": [rect(amin, amin, pos, size), {"type": "Image", "color": list(color)}, press],
            "children": [text("Label", label, (0, 0), (0, 0), fs=fs, amin=(0, 0), amax=(1, 1))]}

def on(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b

def panel(name, size, extra, children, color=(0.08, 0.1, 0.16, 0.97)):
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size),
                                         {"type": "Image", "color": list(color)}] + extra,
            "children": children}

