"""The timed stages: each target is exposed only at its moment (panels, lamps, a mole, a phone,
a ghost in the windows, a dripping faucet, a cellar spider, eight lookalikes, circus hoops).

Each function returns (key, record, sprites, template), as the stages in stages.py do; stages.py
mixes them into the play order.
"""
import math
import random

from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

TIMED = []


def timed(fn):
    TIMED.append(fn)
    return fn


def disabled(component):
    c = dict(component)
    c["enabled"] = False
    return c


def curve(*keys):
    return [list(k) for k in keys]


# An ease that rises past 1 and settles: a panel snapping upright, a mole popping out.
BACK_OUT = curve((0, 0, 0, 4.2), (0.72, 1.08, 0, 0), (1, 1, -0.4, 0))
EASE_IN = curve((0, 0, 0, 0), (1, 1, 2.2, 0))
BREATHE = curve((0, 0, 0, 0), (0.5, 0.5, 1.4, 1.4), (1, 1, 0, 0))


# ---------------------------------------------------------------------------------------------
# Indoor range: three silhouette panels stand up and lie down in turn.
def range_panel_shapes(face, accent):
    return [
        rrect((0, 0), (1.5, 2.2), 0.12, "#F4ECD8", ol(INK, 0.06)),
        # a bandit silhouette with a bullseye on the chest
        circ((0, 0.68), 0.32, face),
        poly([(-0.62, -1.0), (0.62, -1.0), (0.52, 0.2), (0.26, 0.4), (-0.26, 0.4), (-0.52, 0.2)], face),
        rect((0, 0.74), (0.56, 0.13), accent),
        circ((0, 0), 0.36, WHITE, ol(accent, 0.06)), circ((0, 0), 0.22, accent), circ((0, 0), 0.08, WHITE),
    ]


@timed
def range_panels():
    key = "range_panels"
    xs = [-2.4, 0.0, 2.4]
    sprites = [
        backdrop("bg_range", [
            rect((0, 5.0), (BG_W, 18), "#5B6472"),
            [rect((-6.8 + 1.7 * i, 4.0), (0.08, 18), "#4D5563") for i in range(9)],
            rect((0, 4.6), (BG_W, 0.5), "#3F4653"),
            [circ((x, 4.6), 0.16, "#FFE9A8") for x in (-4.5, -1.5, 1.5, 4.5)],
            [poly([(x - 0.2, 4.45), (x + 0.2, 4.45), (x + 1.2, 1.2), (x - 1.2, 1.2)], "#FFF4C81A")
             for x in (-4.5, -1.5, 1.5, 4.5)],
            rect((0, -0.55), (BG_W, 0.32), "#2E333D"),
            ground(-0.7, ["#8C7A66", "#83725F", "#7A6A58", "#716251"]),
            [line([(x, -0.7), (x * 2.4, -13)], 0.06, "#6A5B4C") for x in (-3.6, -1.2, 1.2, 3.6)],
            rrect((0, -3.1), (7.0, 0.9), 0.2, "#A4473E", ol(INK, 0.05)),
            text("SHOOT WHEN THEY STAND", (0, -3.1), 0.32, WHITE),
        ]),
        sprite("range_panel", range_panel_shapes("#3E4A63", RED)),
        sprite("range_post", [rect((0, 0), (0.22, 0.5), "#2E333D", ol(INK, 0.04)),
                              rrect((0, -0.28), (0.7, 0.16), 0.06, "#2E333D", ol(INK, 0.04))]),
    ]
    panel_y = 1.15
    # The posts stay; the panels on them turn about their bottom edge.
    panels = [art("Post%d" % i, "range_post", (x, -0.2), 1) for i, x in enumerate(xs)]
    for i, x in enumerate(xs):
        panels.append(obj("Panel%d" % i, (x, 0), [
            obj("Sprite", (0, panel_y), None, [
                sr("range_panel", 3),
                disabled(poly_col([(-0.75, -1.1), (0.75, -1.1), (0.75, 1.1), (-0.75, 1.1)])),
            ], layer=HIT_LAYER),
        ], rot=None))
    tpos = (0, -0.45)
    tpl = root([
        bg_obj("bg_range"),
        obj("Target", tpos, panels + [grade_point((xs[0], panel_y), 0.2, 0.36, 0.62)],
            [target_comp("TargetPanel", key, standSec=[1.6, 1.2, 2.0], upAnimationCurve=BACK_OUT,
                         downAnimationCurve=EASE_IN)]),
    ])
    aim_y = tpos[1] + panel_y
    rec = record(key, "range panels", 60, tpos, (0, aim_y), 1.3, (0, aim_y), 3.2, "range_panel", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A crossing at dusk: only the lamp that is lit can be shot.
def lamp_glow(color, halo):
    return [circ((0, 0), 0.62, halo), circ((0, 0), 0.42, color, ol("#FFFFFF", 0.05)),
            ell((-0.12, 0.14), (0.22, 0.14), "#FFFFFFAA", rot=25)]


@timed
def traffic_light():
    key = "traffic_light"
    rnd = random.Random(11)
    windows = [rect((x, y), (0.5, 0.6), rnd.choice(("#FFE9A8", "#FFD56B", "#3B3A5A")))
               for x in (-5.6, -4.8, -4.0, 3.4, 4.2, 5.0) for y in (2.0, 3.2, 4.4)]
    sprites = [
        backdrop("bg_crossing", [
            sky(["#2F2A5E", "#4B3B78", "#7A4E8C", "#C0668A", "#F2946E"], bottom=-0.8),
            rect((-4.8, 2.0), (2.8, 7.6), "#3A3352", ol("#241C2E", 0.05)),
            rect((4.2, 1.6), (2.8, 6.8), "#433A5E", ol("#241C2E", 0.05)),
            windows,
            ground(-0.9, ["#55506A", "#4D4862", "#46415A", "#3F3A53"]),
            [rect((x, -2.9), (0.5, 2.6), "#F4F1E8") for x in (-3.0, -1.8, -0.6, 0.6, 1.8, 3.0)],
            rect((0, -1.1), (BG_W, 0.2), "#8A839C"),
        ]),
        sprite("traffic_housing", [
            rect((0, -3.2), (0.3, 3.6), "#2B2A33", ol(INK, 0.05)),
            rrect((0, 0), (1.4, 3.6), 0.3, "#2B2A33", ol(INK, 0.07)),
            [poly([(-0.62, y + 0.48), (0.62, y + 0.48), (0.5, y + 0.2), (-0.5, y + 0.2)], "#1C1B22")
             for y in (1.1, 0, -1.1)],
            [circ((0, y), 0.42, c, ol("#1C1B22", 0.04)) for y, c in ((1.1, "#5A2A2E"), (0, "#5A4A22"),
                                                                        (-1.1, "#23483A"))],
        ]),
        sprite("glow_red", lamp_glow("#FF4B4B", "#FF4B4B55")),
        sprite("glow_yellow", lamp_glow("#FFD23F", "#FFD23F55")),
        sprite("glow_green", lamp_glow("#4BE38A", "#4BE38A55")),
    ]
    tpos = (1.2, 1.0)
    lamps = [obj(name, (0, y), None, [sr(sprite_name, 3, enabled=False), disabled(circle_col(0.42))],
                 layer=HIT_LAYER)
             for name, sprite_name, y in (("RedGlow", "glow_red", 1.1), ("YellowGlow", "glow_yellow", 0),
                                          ("GreenGlow", "glow_green", -1.1))]
    tpl = root([
        bg_obj("bg_crossing"),
        obj("Target", tpos, [
            art("Housing", "traffic_housing", (0, 0), 1, children=lamps),
            grade_point((0, 1.1), 0.13, 0.26, 0.4),
        ], [target_comp("TrafficLight", key, sequence=["red", "red", "green", "green", "yellow"],
                        lightChangeInterval=1.0)]),
    ])
    rec = record(key, "traffic light", 55, tpos, (0, tpos[1]), 1.8, (tpos[0], tpos[1]), 1.8, "glow_red")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Garden moles: one pops out of a random hole for three seconds; a helmet makes it bullet-proof.
@timed
def whack_mole():
    key = "whack_mole"
    hole_xs = [-2.3, 0.0, 2.3]
    sprites = [
        backdrop("bg_garden", [
            sky(["#78C8F0", "#8BD1F2", "#A0DAF5", "#B6E4F7", "#CDEEFA"], bottom=0.4),
            cloud((-3.0, 4.6), 0.8), cloud((3.2, 3.8), 0.6),
            hills(0.6, "#A6D98A", [(-3.8, 5, 0.7), (2.2, 6, 0.9)]),
            picket_fence(0.5, -7.5, 7.5),
            ground(-0.2, [GREEN, "#74BC54", "#6CB44D", "#65AC47"]),
            [flower((x, y), p) for x, y, p in ((-4.3, -2.6, WHITE), (4.1, -2.4, "#FFD1E8"), (-1.4, -3.4, WHITE),
                                                (1.6, -3.1, "#FFE680"), (3.4, -3.9, WHITE))],
            [tuft((x, y)) for x, y in ((-3.5, -1.8), (-0.9, -2.4), (1.2, -1.9), (3.6, -1.5), (0.3, -3.9))],
        ]),
        sprite("mole_hole", [ell((0, 0), (1.9, 0.7), "#5A3B22", ol(INK, 0.05)), ell((0, 0.04), (1.6, 0.5), "#2E1D12")]),
        sprite("mole_hole_cover", [
            poly([(-1.05, 0.02)] + arc((0, 0.02), 1.05, 180, 360, 12, ry=0.38) + [(1.05, 0.02), (0.95, -0.22),
                                                                                  (-0.95, -0.22)],
                 "#7B5233", ol(INK, 0.05)),
            [circ((x, -0.22), 0.12, "#8E6240") for x in (-0.7, -0.25, 0.25, 0.7)],
        ]),
        sprite("mole_body", [
            ell((0, 0.05), (1.3, 1.6), "#8A6A55", ol(INK, 0.06)),
            ell((0, -0.2), (0.8, 0.8), "#C9A58A"),
            ell((-0.5, -0.42), (0.42, 0.24), "#F2B8A0", ol(INK, 0.04), rot=20),
            ell((0.5, -0.42), (0.42, 0.24), "#F2B8A0", ol(INK, 0.04), rot=-20),
        ], size=(1.4, 1.75), pivot=(0.5, 0.08)),
        sprite("mole_face", [
            circ((-0.24, 0.12), 0.11, INK), circ((0.24, 0.12), 0.11, INK),
            circ((-0.21, 0.16), 0.04, WHITE), circ((0.27, 0.16), 0.04, WHITE),
            ell((0, -0.1), (0.34, 0.24), "#F07C8C", ol(INK, 0.04)),
            line(arc((0, -0.26), 0.14, 200, 340, 6), 0.04, INK),
        ], size=(0.9, 0.7)),
        sprite("mole_face_ouch", [
            line([(-0.34, 0.22), (-0.14, 0.06)], 0.06, INK), line([(-0.34, 0.06), (-0.14, 0.22)], 0.06, INK),
            line([(0.14, 0.22), (0.34, 0.06)], 0.06, INK), line([(0.14, 0.06), (0.34, 0.22)], 0.06, INK),
            ell((0, -0.1), (0.34, 0.24), "#F07C8C", ol(INK, 0.04)),
            ell((0, -0.28), (0.22, 0.16), "#7A2E3A", ol(INK, 0.03)),
        ], size=(0.9, 0.7)),
        sprite("mole_helmet", [
            poly(arc((0, -0.1), 0.62, 0, 180, 14), YELLOW, ol(INK, 0.05)),
            rrect((0, -0.12), (1.5, 0.18), 0.08, GOLD_D, ol(INK, 0.04)),
            rect((0, 0.2), (0.18, 0.56), "#FFE680"),
        ], size=(1.6, 0.9)),
    ]
    holes = [art("Hole%d" % i, "mole_hole", (x, 0), 2, children=[
        art("Cover", "mole_hole_cover", (0, -0.04), 7, active=False)]) for i, x in enumerate(hole_xs)]
    mole = obj("Mole", (0, 0), [
        art("Expression", "mole_face", (0, 0.95), 5),
        art("Helmet", "mole_helmet", (0, 1.38), 6, active=False),
        grade_point((0, 0.8), 0.2, 0.38, 0.56),
    ], [sr("mole_body", 4), poly_col([(-0.6, 0.05), (0.6, 0.05), (0.62, 1.0), (0.35, 1.45), (-0.35, 1.45),
                                       (-0.62, 1.0)]),
        {"type": "Mole", "normalSprite": "sprite:mole_face", "ouchSprite": "sprite:mole_face_ouch",
         "showCurve": BACK_OUT}], layer=HIT_LAYER, scale=(1, 0, 1))
    tpos = (0, -1.0)
    size = 1.3
    tpl = root([
        bg_obj("bg_garden"),
        obj("Target", tpos, holes + [mole], scale=(size, size, 1), comps=
            [target_comp("MoleGame", key, holes=["@./Target/Hole%d" % i for i in range(len(hole_xs))],
                         mole="@./Target/Mole#Mole", wearHelmet=True)]),
    ])
    aim_y = tpos[1] + 0.8 * size
    rec = record(key, "mole", 45, tpos, (0, aim_y), 1.0, (0, aim_y), 3.1, "mole_face", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Late night: the phone lights up and rises from its dock for five seconds, then goes dark.
def phone_shapes(lit):
    screen = "#6FD0FF" if lit else "#1F2430"
    shapes = [
        rrect((0, 0), (1.44, 2.9), 0.22, "#2B2E3A", ol(INK, 0.07)),
        rrect((0, 0.05), (1.24, 2.5), 0.1, screen),
        rrect((0, 1.33), (0.4, 0.08), 0.04, "#545A6C"),
    ]
    if lit:
        shapes += [
            rrect((0, 0.62), (1.04, 0.5), 0.1, WHITE, ol("#4A90E2", 0.03)),
            circ((-0.34, 0.62), 0.13, PINK), rect((0.12, 0.7), (0.5, 0.07), INK), rect((0.06, 0.54), (0.38, 0.06),
                                                                                       GREY_D),
            rrect((0, 0.0), (1.04, 0.5), 0.1, WHITE, ol("#4A90E2", 0.03)),
            circ((-0.34, 0.0), 0.13, GREEN), rect((0.12, 0.08), (0.5, 0.07), INK), rect((0.06, -0.08), (0.38, 0.06),
                                                                                         GREY_D),
            text("12:47", (0, 1.0), 0.26, WHITE),
            circ((0.45, -0.9), 0.16, RED), text("3", (0.45, -0.9), 0.18, WHITE),
        ]
    else:
        shapes += [ell((-0.25, 0.5), (0.3, 1.4), "#FFFFFF14", rot=-20)]
    return shapes


@timed
def phone():
    key = "phone"
    rnd = random.Random(5)
    stars = [circ((rnd.uniform(-2.2, 1.2), rnd.uniform(2.4, 5.6)), 0.04, "#FFFFFFB0") for _ in range(14)]
    sprites = [
        backdrop("bg_night_desk", [
            rect((0, 4.0), (BG_W, 18), "#2A2745"),
            [rect((-6.8 + 1.0 * i, 4.0), (0.5, 18), "#2F2C4D") for i in range(14)],
            rrect((-0.5, 4.0), (3.6, 3.0), 0.1, "#5A4A3A", ol(INK, 0.06)),
            rect((-0.5, 4.0), (3.2, 2.6), "#151A3A"), stars,
            circ((0.6, 5.0), 0.34, "#FFF3B0"), circ((0.75, 5.1), 0.3, "#151A3A"),
            rect((-0.5, 4.0), (0.1, 2.6), "#5A4A3A"),
            # desk with a lamp that is off, books and a mug
            rect((0, -2.6), (BG_W, 0.35), "#7A5235", ol(INK, 0.05)),
            rect((0, -8.0), (BG_W, 10.6), "#5E3E28"),
            poly([(-4.6, -2.4), (-3.4, -2.4), (-3.8, -0.6), (-4.2, -0.6)], "#8A839C", ol(INK, 0.05)),
            poly([(-5.0, -0.6), (-3.0, -0.6), (-3.5, 0.6), (-4.5, 0.6)], "#C9C2DA", ol(INK, 0.05)),
            [rect((3.3 + 0.42 * i, -1.6), (0.38, 1.6 - 0.2 * (i % 2)), c, ol(INK, 0.04))
             for i, c in enumerate(("#D9574A", "#4A90E2", "#7CC35B", "#FFC83D"))],
            rrect((2.1, -2.0), (0.8, 0.9), 0.12, "#E8E2F2", ol(INK, 0.05)),
        ]),
        sprite("phone_on", phone_shapes(True), size=(1.5, 3.0), pivot=(0.5, 0.0)),
        sprite("phone_off", phone_shapes(False), size=(1.5, 3.0), pivot=(0.5, 0.0)),
        sprite("phone_dock", [rrect((0, 0), (2.2, 1.2), 0.2, "#3E4254", ol(INK, 0.06)),
                              rect((0, 0.52), (1.6, 0.12), "#23252F"), circ((0.7, -0.2), 0.08, "#4BE38A")]),
        sprite("phone_glow", [circ((0, 0), 2.3, "#6FD0FF18"), circ((0, 0), 1.7, "#6FD0FF22"),
                              circ((0, 0), 1.1, "#6FD0FF2A")]),
    ]
    y_up = -4.267
    tpl = root([
        bg_obj("bg_night_desk"),
        art("ScreenSprite", "phone_glow", (0, y_up + 1.5), -5, comps=[
            tween("Fade", None, 0.9, loops=-1, loop="Yoyo", relative=False, endAlpha=0.85)]),
        obj("Target", (0, y_up), [grade_point((0, 1.55), 0.25, 0.5, 0.72)], [
            sr("phone_on", 2),
            poly_col([(-0.72, 0.05), (0.72, 0.05), (0.72, 2.95), (-0.72, 2.95)]),
            target_comp("FlickeringPhone", key, on="sprite:phone_on", off="sprite:phone_off"),
        ], layer=HIT_LAYER),
        art("Dock", "phone_dock", (0, -3.6), 4),
    ])
    aim_y = y_up + 1.55
    rec = record(key, "phone", 35, (0, y_up), (0, aim_y), 1.4, (0, aim_y), 2.0, "phone_on", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A haunted house: the ghost shows in one window at a time.
@timed
def ghost_windows():
    key = "ghost_windows"
    xs = [-2.7, 0.0, 2.7]
    rnd = random.Random(3)
    stars = [circ((rnd.uniform(-7, 7), rnd.uniform(4.5, 12)), rnd.choice((0.03, 0.05)), "#FFFFFFC0")
             for _ in range(30)]
    sprites = [
        backdrop("bg_haunted", [
            sky(["#14123A", "#1C1A48", "#252356", "#2E2C63", "#3A3870"], bottom=3.0),
            stars, circ((4.6, 5.6), 0.9, "#FFF3B0"), circ((4.3, 5.8), 0.8, "#1C1A48"),
            poly([(-6.4, 3.4), (0, 6.0), (6.4, 3.4)], "#3B2F4A", ol("#1A1424", 0.07)),
            rect((0, -2.6), (12.4, 12.0), "#5B4A6E", ol("#1A1424", 0.07)),
            [rect((0, y), (12.4, 0.06), "#4E3F60") for y in (2.6, 1.6, 0.6, -0.4, -1.4)],
            [rrect((x, 1.4), (1.9, 2.1), 0.1, "#1B1626", ol("#1A1424", 0.06)) for x in xs],
            [rect((x, 1.4), (0.08, 2.0), "#3B2F4A") for x in xs],
            [rect((x, 1.4), (1.8, 0.08), "#3B2F4A") for x in xs],
            rrect((0, -2.6), (1.8, 2.8), 0.1, "#3B2A22", ol("#1A1424", 0.06)), circ((0.55, -2.6), 0.1, GOLD),
            ground(-4.0, ["#2A2238", "#241D30", "#1E1828", "#191420"]),
        ]),
        sprite("window_light", [rrect((0, 0), (1.8, 2.0), 0.08, "#FFE38A"), rect((0, 0), (0.08, 2.0), "#E9B85A"),
                                rect((0, 0), (1.8, 0.08), "#E9B85A")]),
        sprite("ghost", [
            poly(arc((0, 0.15), 0.55, 0, 180, 12) + [(-0.55, -0.55), (-0.35, -0.4), (-0.18, -0.58), (0, -0.42),
                                                    (0.18, -0.58), (0.35, -0.4), (0.55, -0.55)],
                 WHITE, ol(INK, 0.05)),
            ell((-0.2, 0.22), (0.16, 0.24), INK), ell((0.2, 0.22), (0.16, 0.24), INK),
            ell((0, -0.05), (0.2, 0.16), INK),
        ], size=(1.3, 1.5)),
    ]
    windows = [obj("Window%d" % i, (x, 0), [
        art("Light", "window_light", (0, 0), 1),
        obj("Ghost", (0, -0.05), None, [sr("ghost", 3), circle_col(0.52, (0, 0.05))], layer=HIT_LAYER),
    ], active=(i == 0)) for i, x in enumerate(xs)]
    tpos = (0, 1.4)
    tpl = root([
        bg_obj("bg_haunted"),
        obj("Target", tpos, windows + [grade_point((xs[0], 0), 0.18, 0.34, 0.5)],
            [target_comp("FlashTarget", key, interval=0.8,
                         flashGroups=["@./Target/Window%d" % i for i in range(len(xs))])]),
    ])
    rec = record(key, "ghost", 50, tpos, (0, tpos[1]), 1.2, (0, tpos[1]), 3.4, "ghost", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The kitchen tap: a drop trembles at the spout and, now and then, falls.
@timed
def faucet():
    key = "faucet"
    tiles = [rect((-6.9 + 0.9 * i, 4.0), (0.04, 18), "#CFE3EA") for i in range(17)] + \
            [rect((0, -1.0 + 0.9 * j), (BG_W, 0.04), "#CFE3EA") for j in range(12)]
    sprites = [
        backdrop("bg_kitchen", [
            rect((0, 4.0), (BG_W, 18), "#E6F3F7"), tiles,
            rrect((-3.8, 4.2), (2.6, 1.9), 0.1, WOOD, ol(INK, 0.05)), rect((-3.8, 4.2), (2.3, 1.6), "#9ED6F0"),
            rect((0, -1.9), (BG_W, 0.5), "#B8B2C6", ol(INK, 0.05)),
            rect((0, -8.0), (BG_W, 11.8), "#8E9AAE"),
            rrect((0.6, -2.6), (4.6, 1.4), 0.3, "#C9D1DC", ol(INK, 0.06)),
            ell((0.6, -2.2), (4.0, 0.7), "#9AA6B6"), ell((0.6, -2.2), (0.35, 0.16), "#5E6878"),
            [rrect((x, -5.0), (2.6, 2.8), 0.1, "#A7B3C4", ol(INK, 0.05)) for x in (-4.0, 0.0, 4.0)],
            [circ((x + 0.9, -4.2), 0.1, GOLD) for x in (-4.0, 0.0, 4.0)],
            rrect((3.9, -1.2), (0.7, 0.9), 0.12, "#FFB1C8", ol(INK, 0.05)),
        ]),
        sprite("faucet_body", [
            rrect((0, -2.4), (0.5, 2.0), 0.12, "#D6DCE6", ol(INK, 0.06)),
            rrect((0, -3.3), (1.4, 0.3), 0.1, "#B8C0CC", ol(INK, 0.05)),
            line([(0, -1.5), (0, 0.4), (0.4, 0.9), (0.9, 0.9), (1.3, 0.5), (1.3, 0.15)], 0.34, "#D6DCE6"),
            rrect((1.3, 0.1), (0.46, 0.2), 0.06, "#B8C0CC", ol(INK, 0.04)),
            rrect((-0.5, -1.2), (0.8, 0.22), 0.1, RED, ol(INK, 0.04)),
            rrect((0.5, -1.2), (0.8, 0.22), 0.1, BLUE, ol(INK, 0.04)),
        ]),
        sprite("water_drop", [
            poly([(0, 0.4)] + arc((0, -0.07), 0.28, 20, -200, 14), "#6FC3F0", ol("#2F6DB5", 0.05)),
            ell((-0.09, -0.03), (0.1, 0.17), "#FFFFFFCC"),
        ], size=(0.7, 0.86)),
    ]
    spout = (0.6, 3.0)
    tpl = root([
        bg_obj("bg_kitchen"),
        art("Faucet", "faucet_body", (spout[0] - 1.3, spout[1] - 0.05), 1),
        obj("Target", spout, [
            obj("WaterDrop", (0, -0.29), [grade_point((0, -0.07), 0.09, 0.18, 0.27)],
                [sr("water_drop", 3), circle_col(0.28, (0, -0.07))], layer=HIT_LAYER),
        ], [target_comp("Faucet", key, tensionProb=30)]),
    ])
    aim = (spout[0], spout[1] - 0.36)
    rec = record(key, "water drop", 30, spout, (0, aim[1]), 1.4, aim, 1.8, "water_drop", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A cellar: a big spider lowers itself on its thread, waits, and climbs back out of sight.
@timed
def cellar_spider():
    key = "cellar_spider"
    sprites = [
        backdrop("bg_cellar", [
            rect((0, 4.0), (BG_W, 18), "#4A3F3A"),
            [rrect((-6.6 + 1.1 * i + 0.55 * (j % 2), -1.0 + 0.7 * j), (1.0, 0.6), 0.08, "#564A44")
             for i in range(13) for j in range(12)],
            rect((0, 6.4), (BG_W, 0.6), "#2E2622"), [rect((x, 6.4), (0.6, 1.2), "#3A2F2A") for x in (-4.5, 0.5, 5.0)],
            line([(-6, 5.6), (-3.5, 6.1), (-1.2, 5.5)], 0.03, "#FFFFFF40"),
            circ((3.6, 4.6), 0.9, "#FFE9A822"), circ((3.6, 4.6), 0.25, "#FFE9A8"),
            rect((0, -3.2), (BG_W, 0.3), "#2E2622"), rect((0, -8.2), (BG_W, 10), "#3A302B"),
            [rrect((x, -2.2), (1.4, 1.7), 0.15, WOOD_D, ol(INK, 0.05)) for x in (-4.2, -2.6)],
            [rect((x, -2.2), (1.4, 0.12), "#6E4424") for x in (-4.2, -2.6)],
            rrect((3.8, -2.4), (1.8, 1.4), 0.1, "#6E6A7C", ol(INK, 0.05)),
            poly([(2.9, -1.7), (4.7, -1.7), (4.4, -1.2), (3.2, -1.2)], "#8A839C", ol(INK, 0.04)),
        ]),
        sprite("cellar_spider", [
            [line([(sx * 0.3, 0.0 - 0.1 * i), (sx * 0.75, 0.35 - 0.16 * i), (sx * 1.0, -0.2 - 0.2 * i)], 0.08, BLACK)
             for sx in (-1, 1) for i in range(4)],
            circ((0, 0.28), 0.3, "#4A3A5E", ol(BLACK, 0.05)),
            circ((0, -0.22), 0.48, "#5B4873", ol(BLACK, 0.05)),
            poly(star((0, -0.26), 0.2, 0.09, 4, 90), "#FF5F6D"),
            circ((-0.11, 0.34), 0.1, WHITE), circ((0.11, 0.34), 0.1, WHITE),
            circ((-0.09, 0.32), 0.05, INK), circ((0.13, 0.32), 0.05, INK),
        ], size=(2.2, 1.6)),
        sprite("silk_thread", [line([(0, 0), (0, 14)], 0.035, "#FFFFFFB0")], size=(0.1, 28)),
    ]
    tpos = (-0.8, 8.0)
    tpl = root([
        bg_obj("bg_cellar"),
        obj("Target", tpos, [
            art("Thread", "silk_thread", (0, 0.3), 1),
            grade_point((0, -0.15), 0.12, 0.24, 0.36),
        ], [sr("cellar_spider", 3), circle_col(0.45, (0, -0.12)),
            target_comp("Spider", key, scaleCurve=BREATHE)], layer=HIT_LAYER, scale=1.3),
    ])
    aim = (tpos[0], -1.2 - 0.15)
    rec = record(key, "cellar spider", 40, tpos, (0, aim[1]), 1.5, aim, 2.2, "cellar_spider", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Eight lookalikes trade places every nine seconds; Paul is the one with the red bow tie.
def paul_shapes():
    return [
        rrect((0, -0.55), (1.1, 1.5), 0.3, "#6A7FA8", ol(INK, 0.05)),
        poly([(-0.18, 0.18), (0.18, 0.18), (0, -0.1)], WHITE),
        circ((0, 0.62), 0.46, "#F4C9A0", ol(INK, 0.05)),
        poly(arc((0, 0.74), 0.48, 0, 180, 10), "#7A5233", ol(INK, 0.04)),
        rrect((0.28, 0.78), (0.7, 0.14), 0.06, "#7A5233"),
        circ((-0.16, 0.6), 0.06, INK), circ((0.16, 0.6), 0.06, INK),
        line(arc((0, 0.46), 0.14, 210, 330, 6), 0.04, INK),
        line([(-0.25, 0.36), (0.25, 0.36)], 0.07, "#5A3B22"),
        rect((-0.28, -1.45), (0.26, 0.4), "#3B3A5A"), rect((0.28, -1.45), (0.26, 0.4), "#3B3A5A"),
    ]


@timed
def lookalikes():
    key = "lookalikes"
    cols = [-3.0, -1.0, 1.0, 3.0]
    rows = [2.1, -1.0]
    paul = 6
    sprites = [
        backdrop("bg_lineup", [
            rect((0, 4.0), (BG_W, 18), "#D9D3E8"),
            [rect((0, y), (BG_W, 0.05), "#B8B0CC") for y in (-1.6, -0.6, 0.4, 1.4, 2.4, 3.4, 4.4)],
            [text("%d" % (150 + 10 * i), (-6.6, -1.6 + 1.0 * i), 0.24, "#8A839C") for i in range(7)],
            rect((0, -2.6), (BG_W, 0.3), "#8A839C"),
            rect((0, -8.0), (BG_W, 10.6), "#6E6A7C"),
            rrect((0, 4.45), (6.4, 0.9), 0.2, INK, ol(WHITE, 0.05)),
            text("FIND PAUL: RED BOW TIE", (0, 4.45), 0.34, WHITE),
        ]),
        sprite("paul", paul_shapes(), size=(1.4, 2.5)),
        sprite("paul_tie", [poly([(0, 0.0), (-0.4, 0.22), (-0.4, -0.22)], RED, ol(INK, 0.04)),
                            poly([(0, 0.0), (0.4, 0.22), (0.4, -0.22)], RED, ol(INK, 0.04)),
                            circ((0, 0), 0.1, RED_D, ol(INK, 0.03))], size=(0.9, 0.5)),
        sprite("plain_tie", [poly([(-0.08, 0.12), (0.08, 0.12), (0.12, -0.42), (0, -0.55), (-0.12, -0.42)],
                                  "#4A90E2", ol(INK, 0.03))], size=(0.3, 0.72)),
    ]
    figures = []
    for i in range(8):
        x, y = cols[i % 4], rows[i // 4]
        if i == paul:
            figures.append(obj("Paul%d" % i, (x, y), [
                # The bullseye sits on the belly, clear of the tell.
                obj("Body", (0, -0.35), None, [box_col((1.0, 2.5))], layer=HIT_LAYER),
                art("Tell", "paul_tie", (0, 0.08), 4),
                grade_point((0, -0.4), 0.2, 0.4, 0.6),
            ], [sr("paul", 3)]))
        else:
            figures.append(obj("Paul%d" % i, (x, y), [art("Tie", "plain_tie", (0, -0.05), 4)], [sr("paul", 3)]))
    tpos = (0, 0)
    tpl = root([
        bg_obj("bg_lineup"),
        obj("Target", tpos, figures,
            [target_comp("Paul", key, pauls=["@./Target/Paul%d" % i for i in range(8)])]),
    ])
    mid = (rows[0] + rows[1]) / 2 - 0.4
    rec = record(key, "paul", 45, tpos, (0, mid), 2.1, (0, mid), 3.4, "paul_tie", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The big top: three hoops fly across and line up for an instant; the shot must pass all three.
@timed
def circus_rings():
    key = "circus_rings"
    stripes = [poly([(-7.6 + 1.9 * i, -1.0), (-6.65 + 1.9 * i, -1.0), (0, 9.0)], "#E84A4A" if i % 2 else "#FFF6E0")
               for i in range(8)]
    rnd = random.Random(9)
    crowd = [circ((rnd.uniform(-7, 7), rnd.uniform(-3.6, -1.6)), 0.28,
                  rnd.choice(("#F4C9A0", "#C98B52", "#8A5A3A", "#F7D6B5"))) for _ in range(60)]
    sprites = [
        backdrop("bg_bigtop", [
            rect((0, 4.0), (BG_W, 18), "#3B1F3A"), stripes,
            [line([(0, 9.0), (x, -1.0)], 0.05, "#C98A12") for x in (-7.6, -3.8, 0, 3.8, 7.6)],
            circ((-3.6, 4.8), 1.3, "#FFF4B81A"), circ((3.6, 4.8), 1.3, "#FFF4B81A"),
            rect((0, -1.2), (BG_W, 0.4), GOLD_D), rect((0, -8.0), (BG_W, 13), "#3A2438"), crowd,
            ell((0, -4.6), (9.0, 1.6), "#E9C77F", ol(INK, 0.06)),
        ]),
        sprite("hoop", [
            circ((0, 0), 2.18, "#FF9F3F66"),
            circ((0, 0), 2.0, "#00000000", ol("#FFD23F", 0.34)),
            circ((0, 0), 2.0, "#00000000", ol(RED, 0.12)),
            [circ((2.0 * math.cos(math.radians(a)), 2.0 * math.sin(math.radians(a))), 0.12, "#FFF4B8")
             for a in range(0, 360, 45)],
        ], size=(4.6, 4.6)),
        sprite("ringmaster_sign", [rrect((0, 0), (5.2, 0.9), 0.2, RED_D, ol(GOLD, 0.07)),
                                   text("ALL THREE AT ONCE!", (0, 0), 0.36, WHITE)]),
    ]
    tpos = (0, 1.0)
    scale = 0.7
    span = 7.0
    hoops = [
        ("HoopLeft", (-span, 0, 0), (span, 0, 0)),
        ("HoopRight", (span, 0, 0), (-span, 0, 0)),
        ("HoopTop", (0, span, 0), (0, -span, 0)),
    ]
    rings = [obj(name, start, None, [sr("hoop", 4 + i), {
        "type": "PositionTween", "fromLocalPos": list(start), "toLocalPos": list(end), "duration": 5,
        "isLoop": True, "ignoreTimeScale": False, "playOnEnable": True}], scale=(scale, scale, 1))
        for i, (name, start, end) in enumerate(hoops)]
    tpl = root([
        bg_obj("bg_bigtop"),
        art("Sign", "ringmaster_sign", (0, 5.3), 2),
        obj("Target", tpos, rings, [box_col((9.0, 9.0)), target_comp("CircusRing", key)], layer=HIT_LAYER),
    ])
    rec = record(key, "circus hoops", 50, tpos, (0, tpos[1]), 2.0, (0, tpos[1]), 2.6, "hoop", delay=1.2)
    return key, rec, sprites, tpl
