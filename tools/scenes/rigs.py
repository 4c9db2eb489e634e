"""Procedural rigs: the blocky characters and cars that the game's clips animate.

A rig is an object tree whose child names are what the clips' tracks name. Scene modules use these
builders to place a figure with their own components beside its Animator; tools/animations/build.py writes
the same trees as the templates "CharacterRig" and "CarRig".

Character (root at the feet, facing +z):
  <root>                       Animator, controller "Character"
    Body                       hips pivot; torso mesh
      Head
      LeftArm, RightArm        shoulder pivots; the arm hangs along -y
        LeftHand, RightHand
          WeaponSocket         (right hand only) a weapon parented here points along the arm; with the arm
                               raised for a shot its +z is the character's forward
    LeftLeg, RightLeg          hip pivots

Car (root on the ground under the car's centre, facing +z):
  <root>                       Animator, controller "Car"
    Chassis, Cabin
    LeftDoor, RightDoor        hinge pivots at each door's front edge
    WheelFL, WheelFR, WheelRL, WheelRR
    GetOutPosition             beside the left door, where a driver steps out
"""

BOX, PLANE, CYLINDER, SPHERE, CAPSULE = 0, 1, 2, 3, 4

SKIN = (0.87, 0.68, 0.52, 1)
SHIRT = (0.2, 0.35, 0.65, 1)
TROUSERS = (0.18, 0.18, 0.22, 1)

# Rest pose of the character; the clips in tools/animations/build.py start from these values.
HIP_HEIGHT = 0.92
SHOULDER = (0.31, 0.55, 0.0)   # from the hips
NECK = (0.0, 0.62, 0.0)        # from the hips
LEG_X = 0.12
ARM_LENGTH = 0.62


def mesh(shape, size, center=(0, 0, 0), color=(0.8, 0.8, 0.8, 1), texture=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "center": list(center), "color": list(color)}
    if texture:
        m["texture"] = texture
    return m


def part(name, position, components, children=None, rotation=None):
    o = {"name": name, "position": list(position), "components": components}
    if rotation:
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    return o


def character_parts(skin=SKIN, shirt=SHIRT, trousers=TROUSERS):
    """The character's limbs, as the children of its root."""
    def arm(side):
        x = -SHOULDER[0] if side == "Left" else SHOULDER[0]
        hand_children = []
        if side == "Right":
            hand_children = [part("WeaponSocket", (0, -0.03, 0.02), [], rotation=(90, 0, 0))]
        return part(side + "Arm", (x, SHOULDER[1], SHOULDER[2]),
                    [mesh(CAPSULE, (0.13, 0.64, 0.13), (0, -0.3, 0), shirt)],
                    [part(side + "Hand", (0, -ARM_LENGTH, 0), [mesh(SPHERE, (0.12, 0.12, 0.12), (0, 0, 0), skin)],
                          hand_children)])

    def leg(side):
        x = -LEG_X if side == "Left" else LEG_X
        return part(side + "Leg", (x, HIP_HEIGHT, 0),
                    [mesh(CAPSULE, (0.2, 0.92, 0.2), (0, -0.46, 0), trousers)],
                    [part(side + "Foot", (0, -0.88, 0.06), [mesh(BOX, (0.16, 0.08, 0.28), (0, 0, 0), (0.1, 0.08, 0.06, 1))])])

    body = part("Body", (0, HIP_HEIGHT, 0), [mesh(BOX, (0.48, 0.6, 0.26), (0, 0.3, 0), shirt)], [
        part("Head", NECK, [mesh(SPHERE, (0.26, 0.28, 0.26), (0, 0.14, 0), skin)]),
        arm("Left"),
        arm("Right"),
    ])
    return [body, leg("Left"), leg("Right")]


def placed(name, tag=None, position=None, rotation=None):
    """An object's name, tag and pose, leaving out what is at its default."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if position:
        o["position"] = list(position)
    if rotation:
        o["rotation"] = list(rotation)
    return o


def character(name="CharacterRig", tag=None, position=None, rotation=None, components=None, children=None,
              initial_state=None, root_motion=False, clip_player=False, locomotion=False, **colors):
    """A character: its rig, the Animator (or, with `clip_player`, a ClipPlayer of the same clips), then the
    caller's own components and extra children. `locomotion` adds a LocomotionAnimator, which plays idle,
    walk or run from how fast the figure really moves."""
    if clip_player:
        anim = {"type": "ClipPlayer", "clips": "Character", "clip": "idle"}
    else:
        anim = {"type": "Animator", "controller": "Character"}
        if initial_state:
            anim["initialState"] = initial_state
        if root_motion:
            anim["applyRootMotion"] = True
    o = placed(name, tag, position, rotation)
    o["components"] = [anim] + ([{"type": "LocomotionAnimator"}] if locomotion and not clip_player else []) + \
        list(components or [])
    o["children"] = character_parts(**colors) + list(children or [])
    return o


CAR_PAINT = (0.75, 0.12, 0.1, 1)
GLASS = (0.2, 0.25, 0.3, 1)
TYRE = (0.06, 0.06, 0.07, 1)


def car_parts(paint=CAR_PAINT):
    def door(side):
        x = -0.92 if side == "Left" else 0.92
        # The hinge is the door's front edge; the door panel reaches back from it.
        return part(side + "Door", (x, 0.75, 0.55), [mesh(BOX, (0.06, 0.62, 1.1), (0, 0, -0.55), paint)])

    def wheel(n, x, z):
        return part(n, (x, 0.36, z), [mesh(CYLINDER, (0.72, 0.26, 0.72), (0, 0, 0), TYRE)], rotation=(0, 0, 90))

    return [
        part("Chassis", (0, 0.65, 0), [mesh(BOX, (1.8, 0.6, 4.2), (0, 0, 0), paint)]),
        part("Cabin", (0, 1.22, -0.2), [mesh(BOX, (1.6, 0.55, 2.1), (0, 0, 0), GLASS)]),
        door("Left"), door("Right"),
        wheel("WheelFL", -0.85, 1.35), wheel("WheelFR", 0.85, 1.35),
        wheel("WheelRL", -0.85, -1.35), wheel("WheelRR", 0.85, -1.35),
        part("GetOutPosition", (-1.8, 0, 0), []),
    ]


def car(name="CarRig", tag="Car", position=None, rotation=None, components=None, children=None, paint=CAR_PAINT):
    """A car: its body, doors and wheels, an Animator with the door clip, then the caller's components."""
    o = placed(name, tag, position, rotation)
    o["components"] = [{"type": "Animator", "controller": "Car"}] + list(components or [])
    o["children"] = car_parts(paint) + list(children or [])
    return o
