"""The swinging stages: the target stays in its place but never holds still (a pendulum, a roly-poly toy, a
paper plane, a sad grape, a balloon on its string, bubbles, a soap bar, a turning pizza). The loops the
targets run end where they begin, and each stage's lines sway far enough to reach the whole swing.

Each function returns (key, record, sprites, template), as the stages in stages.py do.
"""
import math

from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

SWING = []


def swing(fn):
    SWING.append(fn)
    return fn


def curve(*keys):
    return [list(k) for k in keys]


# Out and back within one pass: 0 -> 1 -> 0, slow at both ends and at the turn.
OUT_AND_BACK = curve((0, 0, 0, 0), (0.5, 1, 0, 0), (1, 0, 0, 0))
# A soft hop: up quickly, down slowly, resting at the bottom.
HOP = curve((0, 0, 0, 5), (0.3, 1, 0, 0), (0.65, 0, -3.5, 0), (1, 0, 0, 0))
# A blink: open most of the time, shut briefly near the end.
BLINK = curve((0, 0, 0, 0), (0.86, 0, 0, 0), (0.93, 1, 0, 0), (1, 0, 0, 0))


# ---- Pendulum ------------------------------------------------------------------------------
ARM = 3.0


@swing
def pendulum():
    key = "pendulum"
    sprites = [
        backdrop("bg_workshop", [
            rect((0, 4), (BG_W, 18), "#3E5A6E"),
            [rect((x, 4), (1.2, 18), "#44627A") for x in range(-7, 8, 3)],
            rrect((-4.3, 3.6), (1.8, 2.4), 0.1, "#F6E7D0", ol(WOOD_D, 0.12)),
            [line([(-4.3, 3.6), (-4.3 + 0.6 * math.cos(math.radians(a)), 3.6 + 0.6 * math.sin(math.radians(a)))],
                  0.06, INK) for a in (90, 20)],
            rect((0, -2.7), (BG_W, 0.3), WOOD_D),
            ground(-2.85, ["#6E5A4A", "#645142", "#5A483B"]),
        ]),
        sprite("cradle_frame", [
            rect((0, 0), (5.4, 0.3), WOOD_D, ol(INK, 0.05)),
            rect((-2.55, -2.6), (0.3, 5.2), WOOD, ol(INK, 0.05)), rect((2.55, -2.6), (0.3, 5.2), WOOD, ol(INK, 0.05)),
            rrect((0, -5.25), (6.2, 0.4), 0.12, WOOD_D, ol(INK, 0.05)),
        ]),
        sprite("pendulum_gold", [line([(0, 0), (0, -ARM + 0.45)], 0.06, GREY_D),
                                 circ((0, -ARM), 0.5, GOLD, ol(GOLD_D, 0.06)), circ((-0.15, -ARM + 0.17), 0.14, "#FFF4B8")]),
        sprite("pendulum_steel", [line([(0, 0), (0, -ARM + 0.45)], 0.06, GREY_D),
                                  circ((0, -ARM), 0.5, GREY, ol(GREY_D, 0.06)), circ((-0.15, -ARM + 0.17), 0.14, WHITE)]),
    ]
    tpos = (0.5, 3.2)
    tpl = root([
        bg_obj("bg_workshop"),
        art("Frame", "cradle_frame", (0, tpos[1] + 0.1), 1),
        obj("Target", tpos, [
            obj("TargetPendulum", (-0.5, 0), [
                obj("Bob", (0, -ARM), [grade_point((0, 0), 0.15, 0.3, 0.45)], [circle_col(0.5)], layer=HIT_LAYER),
            ], [sr("pendulum_gold", 3)]),
            obj("Pendulum", (0.5, 0), None, [sr("pendulum_steel", 3)]),
        ], [target_comp("Pendulum", key, curve=OUT_AND_BACK)]),
    ])
    by = tpos[1] - ARM
    # Upright between swings; out to 45 degrees: the lines reach both.
    rec = record(key, "pendulum", 90, tpos, (0, by + 0.4), 1.4, (0, by), 2.4, "pendulum_gold", delay=1.6)
    return key, rec, sprites, tpl


# ---- RolyPolyToy ----------------------------------------------------------------------------
@swing
def roly_poly():
    key = "roly_poly"
    sprites = [
        backdrop("bg_nursery", [
            rect((0, 4), (BG_W, 18), "#FFE3EC"),
            [circ((x, y), 0.25, "#FFD1DF") for x in range(-7, 8, 2) for y in range(-1, 13, 2)],
            rect((0, -1.9), (BG_W, 0.3), "#D98CA8"),
            ground(-2.05, ["#F4C9A0", "#EBBE93", "#E2B386"]),
        ]),
        sprite("roly_poly", [
            ell((0, -0.05), (2.2, 0.3), "#00000033"),
            circ((0, 0.9), 1.0, RED, ol(INK, 0.06)),
            circ((0, 2.0), 0.62, "#F7D6B5", ol(INK, 0.05)),
            poly(arc((0, 2.05), 0.62, 180, 0, 12), RED_D, ol(INK, 0.05)),
            circ((-0.2, 1.95), 0.07, INK), circ((0.2, 1.95), 0.07, INK), ell((0, 1.72), (0.22, 0.1), "#E84A4A"),
            circ((-0.36, 1.8), 0.1, "#FF9EB0"), circ((0.36, 1.8), 0.1, "#FF9EB0"),
            ell((0, 0.8), (1.0, 0.9), "#FFFFFF33"), poly(star((0, 0.9), 0.35, 0.15), GOLD),
        ]),
    ]
    tpos = (0, -1.9)
    tpl = root([
        bg_obj("bg_nursery"),
        obj("Target", tpos, [
            obj("Toy", (0, 0), [grade_point((0, 1.95), 0.16, 0.34, 0.52)],
                [sr("roly_poly", 3), circle_col(1.0, (0, 0.9)), circle_col(0.62, (0, 2.0))], layer=HIT_LAYER),
        ], [target_comp("RolyPolyToy", key)]),
    ])
    # The face swings from (-1.8, 0.8) over the top at (0, 1.95) to (1.8, 0.8) above the floor.
    rec = record(key, "roly-poly", 80, tpos, (0, tpos[1] + 1.4), 1.2, (0, tpos[1] + 1.4), 2.6, "roly_poly", delay=1.6)
    return key, rec, sprites, tpl


# ---- PaperPlane -----------------------------------------------------------------------------
@swing
def paper_plane():
    key = "paper_plane"
    sprites = [
        backdrop("bg_rooftops", [
            sky(["#7FC8EF", "#93D1F2", "#A9DBF5", "#C0E5F8", "#D7EFFA"], bottom=-1.5),
            cloud((-3.4, 4.2), 0.9), cloud((3.6, 5.8), 0.7), cloud((1.8, 1.0), 0.5, "#FFFFFFCC"),
            [rect((x, -3.0 + h / 2), (1.6, h + 3), c, ol(INK, 0.04)) for x, h, c in
             ((-5.4, 1.2, "#D9574A"), (-3.6, 0.6, "#E9A75A"), (-1.8, 1.6, "#B8B2C6"), (0.0, 0.9, "#D9574A"),
              (1.8, 1.4, "#8FB3C9"), (3.6, 0.7, "#E9A75A"), (5.4, 1.3, "#B8B2C6"))],
            ground(-3.6, ["#8A839C", "#7E7790", "#726C84"]),
        ]),
        sprite("paper_plane", [
            poly([(-1.0, 0.1), (0.9, 0.0), (-0.6, -0.35)], WHITE, ol(INK, 0.05)),
            poly([(-1.0, 0.1), (0.9, 0.0), (-0.5, 0.45)], "#EEF2F6", ol(INK, 0.05)),
            line([(-1.0, 0.1), (0.9, 0.0)], 0.04, GREY_D),
        ]),
    ]
    tpl = root([
        bg_obj("bg_rooftops"),
        # The plane's own position is replaced by the group's origin at each reset.
        obj("Target", (0, 0), [
            obj("Plane", (0.31, 2.95), [grade_point((0, 0.05), 0.14, 0.28, 0.44)],
                [sr("paper_plane", 5), poly_col([(-1.0, 0.15), (-0.55, -0.4), (0.9, 0.05), (-0.5, 0.5)])],
                layer=HIT_LAYER),
        ], [target_comp("PaperPlane", key, bounce=OUT_AND_BACK, fly=OUT_AND_BACK)]),
    ])
    # The plane drifts from (0.31, 2.95) to (2.01, 2.39), bobbing up by 0.5.
    rec = record(key, "paper plane", 90, (0, 0), (0, 3.1), 1.1, (1.1, 3.1), 2.4, "paper_plane", delay=1.6)
    return key, rec, sprites, tpl


# ---- Grape -----------------------------------------------------------------------------------
@swing
def grape():
    key = "grape"
    berries = [(0, 0.55), (-0.45, 0.2), (0.45, 0.2), (-0.25, -0.25), (0.25, -0.25), (0, -0.65), (-0.6, 0.65),
               (0.6, 0.65)]
    sprites = [
        backdrop("bg_vineyard", [
            sky(["#FFD9A8", "#FFE3B8", "#FFEDC9", "#FFF4DA"], bottom=-0.5),
            sun((3.8, 4.4), 0.8, "#FFB347"),
            hills(-0.6, "#B6C97A", [(-4, 6, 0.9), (2, 7, 1.1)]),
            [line([(x, -2.6), (x, 0.4)], 0.12, WOOD_D) for x in (-5, -2.5, 2.5, 5)],
            line([(-6, 0.2), (6, 0.2)], 0.05, GREY_D),
            [circ((x + dx, 0.0 + dy), 0.18, PURPLE_D) for x in (-3.8, 3.8) for dx, dy in ((0, 0), (0.25, -0.2), (-0.25, -0.2))],
            ground(-2.6, ["#8CB060", "#83A658", "#7A9C50"]),
        ]),
        sprite("grape_body", [
            line([(0, 0.9), (0.2, 1.3)], 0.1, "#6B8E3A"), ell((0.45, 1.2), (0.5, 0.25), GREEN, ol(GREEN_DD, 0.04), rot=20),
            [circ(p, 0.4, PURPLE, ol(PURPLE_D, 0.05)) for p in berries],
            [circ((p[0] - 0.12, p[1] + 0.12), 0.08, "#FFFFFF66") for p in berries],
        ]),
        sprite("grape_face_sad", [line(arc((0, -0.62), 0.3, 25, 155, 10), 0.09, INK)]),
        sprite("grape_face_happy", [line(arc((0, -0.28), 0.32, 200, 340, 10), 0.1, INK), circ((-0.62, -0.3), 0.13, "#FF9EB0"),
                                    circ((0.62, -0.3), 0.13, "#FF9EB0")]),
        sprite("grape_eyes", [ell((-0.32, 0.1), (0.28, 0.42), WHITE, ol(INK, 0.04)), ell((0.32, 0.1), (0.28, 0.42), WHITE, ol(INK, 0.04)),
                              circ((-0.32, 0.05), 0.09, INK), circ((0.32, 0.05), 0.09, INK)]),
        sprite("grape_tear", [poly([(0, 0.2)] + arc((0, -0.03), 0.11, 0, -180, 8), "#8FD3F4")]),
    ]
    tpos = (0, -1.2)
    tpl = root([
        bg_obj("bg_vineyard"),
        obj("Target", tpos, [
            obj("Grape", (0, 0), [
                obj("Face", (0, 0), [obj("Eyes", (0, 0.0), None, [sr("grape_eyes", 6)])],
                    [sr("grape_face_sad", 6)]),
                art("Tear", "grape_tear", (-0.5, -0.2), 7),
                grade_point((0, -0.1), 0.15, 0.32, 0.5),
            ], [sr("grape_body", 4), circle_col(0.95)], layer=HIT_LAYER),
        ], [target_comp("Grape", key, face="@./Target/Grape/Face#SpriteRenderer", happy="sprite:grape_face_happy",
                        sad="sprite:grape_face_sad", eyeFlickering=BLINK, jump=HOP)]),
    ])
    gy = tpos[1] - 0.1
    rec = record(key, "sad grape", 75, tpos, (0, gy + 0.15), 1.3, (0, gy), 2.4, "grape_body", delay=1.6)
    return key, rec, sprites, tpl


# ---- Balloon -----------------------------------------------------------------------------------
@swing
def balloon_sway():
    key = "balloon_sway"
    string = [(0.06 * math.sin(i * 0.9), 0.35 * i) for i in range(9)]
    sprites = [
        backdrop("bg_fairground", [
            sky(["#6EC3EE", "#82CDF1", "#98D7F4", "#AEE1F6"], bottom=-1.0),
            cloud((-3.8, 5.0), 0.8), cloud((3.2, 3.6), 0.6),
            bunting(5.6, -7.5, 7.5, [RED, GOLD, BLUE, GREEN, PINK]),
            [rect((x, 0.2), (0.2, 3.0), "#E84A4A") for x in (-5.2, 5.2)],
            ground(-1.2, [GREEN, "#74BC54", "#6CB44D", "#65AC47"]),
        ]),
        # Pivoted at the string's end: the art runs up from the knot.
        sprite("sway_balloon", [
            line(string, 0.04, GREY_D),
            poly([(-0.12, 2.85), (0.12, 2.85), (0, 3.05)], "#C62F4A"),
            ell((0, 4.1), (1.7, 2.1), "#E8445E", ol(INK, 0.05)),
            ell((-0.4, 4.55), (0.35, 0.6), "#FFFFFF66", rot=25),
        ], size=(2.0, 10.4)),
        sprite("fair_post", [rect((0, 0), (0.3, 2.2), WOOD_D, ol(INK, 0.05)), rrect((0, 1.15), (0.6, 0.2), 0.05, WOOD, ol(INK, 0.04))]),
    ]
    tpos = (0.4, -1.6)
    tpl = root([
        bg_obj("bg_fairground"),
        art("Post", "fair_post", (tpos[0], tpos[1] - 0.9), 2),
        obj("Target", tpos, [
            obj("Sprite", (0, 0.2), [grade_point((0, 4.1), 0.2, 0.45, 0.75)],
                [sr("sway_balloon", 4), circle_col(0.9, (0, 4.1))], layer=HIT_LAYER, rot=3),
        ], [target_comp("Balloon", key)]),
    ])
    by = tpos[1] + 4.3
    rec = record(key, "party balloon", 85, tpos, (0, by), 1.6, (tpos[0], by), 2.4, "sway_balloon", delay=1.4)
    return key, rec, sprites, tpl


# ---- Bubble --------------------------------------------------------------------------------------
@swing
def bubbles():
    key = "bubbles"
    sprites = [
        backdrop("bg_bath_tiles", [
            rect((0, 4), (BG_W, 18), "#CDEFFB"),
            [rect((x, y), (0.95, 0.95), "#BDE6F6", ol("#A9DBF0", 0.03)) for x in range(-7, 8) for y in range(-1, 13)],
            rrect((0, -2.8), (9.0, 2.4), 0.8, WHITE, ol(INK, 0.07)),
            rect((0, -1.7), (8.6, 0.25), "#8FD3F4"),
            ground(-4.2, ["#E3DCEB", "#D9D1E3"]),
        ]),
        sprite("bubble", [circ((0, 0), 0.45, "#FFFFFF44", ol("#FFFFFFDD", 0.05)), ell((-0.15, 0.17), (0.18, 0.1), "#FFFFFFCC", rot=30)]),
        sprite("bubble_gold", [circ((0, 0), 0.5, "#FFD23F66", ol(GOLD, 0.07)), ell((-0.17, 0.19), (0.2, 0.11), "#FFFFFFDD", rot=30),
                               poly(star((0.05, -0.05), 0.2, 0.09), "#FFF4B8")]),
        sprite("duck", [ell((0, 0), (1.2, 0.7), YELLOW, ol(INK, 0.05)), circ((0.4, 0.45), 0.32, YELLOW, ol(INK, 0.05)),
                        poly([(0.65, 0.45), (0.95, 0.4), (0.65, 0.32)], ORANGE), circ((0.48, 0.52), 0.05, INK)]),
    ]
    # (name, start in the group, moveTo x and y, weave seconds, rise seconds); the gold one counts.
    specs = [
        ("GoldBubble", (-0.6, -1.6, 0), (0.8, 3.6), 1.8, 5.0, True),
        ("Bubble1", (-3.0, -1.8, 0), (-2.1, 5.5), 1.3, 4.2, False),
        ("Bubble2", (2.4, -1.7, 0), (3.3, 5.8), 1.6, 6.0, False),
        ("Bubble3", (0.9, -1.9, 0), (-0.2, 6.0), 2.1, 7.0, False),
        ("Bubble4", (-1.8, -1.9, 0), (-0.9, 5.2), 1.1, 3.6, False),
    ]
    objs_ = []
    for name, start, to, weave, rise, gold in specs:
        if gold:
            objs_.append(obj(name, start[:2], [grade_point((0, 0), 0.14, 0.28, 0.42)],
                             [sr("bubble_gold", 6), circle_col(0.5)], layer=HIT_LAYER))
        else:
            objs_.append(obj(name, start[:2], None, [sr("bubble", 5)]))
    variations = [{"trans": "@./Target/%s" % name, "initPos": list(start), "moveTo": list(to),
                   "weaveDuration": weave, "moveDuration": rise} for name, start, to, weave, rise, _g in specs]
    tpl = root([
        bg_obj("bg_bath_tiles"),
        art("Duck", "duck", (2.6, -1.5), 3),
        obj("Target", (0, 0), objs_, [target_comp("Bubble", key, bubbleVariations=variations)]),
    ])
    # The gold bubble rises from y -1.6 to 3.6 every 5 s, weaving between x -0.6 and 0.8.
    rec = record(key, "golden bubble", 85, (0, 0), (0, 1.0), 2.6, (0.1, 1.0), 2.0, "bubble_gold", delay=1.4)
    return key, rec, sprites, tpl


# ---- Soap -----------------------------------------------------------------------------------------
@swing
def soap():
    key = "soap"
    sprites = [
        sprite("soap_bar", [rrect((0, -0.05), (2.4, 1.2), 0.45, "#FFB3C9", ol(INK, 0.06)),
                            rrect((0, 0.05), (1.9, 0.8), 0.35, "#FFC6D6"),
                            [circ(p, r, "#FFFFFF88") for p, r in (((-0.5, 0.15), 0.14), ((0.2, -0.1), 0.1), ((0.6, 0.2), 0.08))]]),
        sprite("soap_dish", [ell((0, 0), (3.4, 0.7), "#8FD3F4", ol(INK, 0.05)), ell((0, 0.08), (2.8, 0.36), "#B6E4F8")]),
        sprite("soap_bubble", [circ((0, 0), 0.3, "#FFFFFF44", ol("#FFFFFFDD", 0.04)),
                               ell((-0.1, 0.11), (0.12, 0.07), "#FFFFFFCC", rot=30)]),
    ]
    tpos = (0, -0.6)
    tpl = root([
        bg_obj("bg_bath_tiles"),
        art("Dish", "soap_dish", (0, tpos[1] - 0.6), 2),
        art("Duck", "duck", (-2.8, -1.5), 3),
        # The soap's art on its own object: every sprite below it is a bubble.
        obj("Target", tpos, [obj("Bubble%d" % i, (0, 0), None, [sr("soap_bubble", 8)], active=False)
                             for i in range(8)] + [grade_point((0, 0), 0.2, 0.45, 0.75)],
            [sr("soap_bar", 4), box_col((2.4, 1.2)), target_comp("Soap", key)], layer=HIT_LAYER),
    ])
    rec = record(key, "soap", 70, tpos, (0, tpos[1]), 1.6, (0, tpos[1]), 2.6, "soap_bar", delay=2.2)
    return key, rec, sprites, tpl


# ---- RotationPizza -----------------------------------------------------------------------------------
@swing
def rotation_pizza():
    key = "rotation_pizza"
    pep = [(0.6, 0.45), (-0.55, 0.5), (-0.65, -0.35), (0.05, 0.82), (-0.1, -0.8), (0.85, -0.05)]
    sprites = [
        sprite("pizza_turning", [
            circ((0, 0), 1.6, "#D98C3E", ol(INK, 0.06)),
            circ((0, 0), 1.36, "#FFD35C"),
            [line([(0, 0), (1.36 * math.cos(math.radians(a)), 1.36 * math.sin(math.radians(a)))], 0.03, "#E0A840")
             for a in range(0, 360, 60)],
            [circ((x * 1.2, y * 1.2), 0.22, "#D63A2F", ol("#A8281F", 0.03)) for x, y in pep],
            [ell((x * 1.2, y * 1.2), (0.26, 0.14), GREEN_D, rot=a) for (x, y), a in
             (((0.35, 0.05), 30), ((-0.3, -0.1), -20), ((0.0, 0.45), 60))],
        ]),
        sprite("olive", [circ((0, 0), 0.3, "#2F2A3A", ol(INK, 0.04)), circ((0, 0), 0.11, "#5B8A3A")]),
        sprite("pizza_peel", [rrect((0, 0), (4.2, 0.25), 0.1, WOOD, ol(INK, 0.05)),
                              rect((3.2, 0), (2.4, 0.22), WOOD_D, ol(INK, 0.04))]),
    ]
    tpos = (0, 0.9)
    topping = (0.95, 0.75)
    tpl = root([
        bg_obj("bg_park"),
        art("Table", "picnic_table", (0, -1.55), -20),
        art("Peel", "pizza_peel", (0, -0.85), -5),
        obj("Target", tpos, [
            # Only the olive counts: hit it as it comes round.
            obj("Olive", topping, [grade_point((0, 0), 0.1, 0.2, 0.3)], [sr("olive", 4), circle_col(0.32)],
                layer=HIT_LAYER),
        ], [sr("pizza_turning", 2), target_comp("RotationPizza", key),
            {"type": "RotationTweener", "fromLocalRotation": [0, 0, 0], "toLocalRotation": [0, 0, -360],
             "duration": 6, "isLoop": True, "ignoreTimeScale": False, "playOnEnable": True}]),
    ])
    r = math.hypot(*topping)
    rec = record(key, "turning pizza", 85, tpos, (0, tpos[1]), r + 0.2, (0, tpos[1]), r + 0.6, "olive",
                 alias="ROT_PIZZA", delay=1.4)
    return key, rec, sprites, tpl
