"""The reaction stages: the target stands still and the joke is what the hit does to it (a monster slaps
back, a clock falls silent, a camera stops recording, a fortune cookie breaks open, ...).

Each function is a stage of stages.py (its `stage` decorator) and returns (key, record, sprites, template).
The signs and the fortune slips come from the word table (words.py), drawn once per language; a
SpriteLocalizer on each shows the one in force. `mixed_in` puts the stages into the play order.
"""
import functools
import math
import random

from art import *
from objs import *
from scenery import *
from stages import stage, record, target_comp, root, bg_obj
import words

REACTIONS = []


def reaction(fn):
    @functools.wraps(fn)
    def built():
        key, rec, sprites, tpl = fn()
        return key, rec, flat_sprites(sprites), tpl
    REACTIONS.append(fn.__name__)
    return stage(built)


def flat_sprites(items):
    out = []
    for i in items:
        out.extend(flat_sprites(i) if isinstance(i, list) else [i])
    return out


def mixed_in(order, first=5):
    """`order` with the reaction stages spread evenly through it after its first `first` stages; its last
    stage stays last."""
    head, rest = list(order[:first]), list(order[first:])
    n = len(REACTIONS)
    # Reaction j goes after the rest's stage at about (j + 1) / (n + 1) of the way.
    after = {}
    for j, name in enumerate(REACTIONS):
        after.setdefault(max(0, round((j + 1) * len(rest) / (n + 1)) - 1), []).append(name)
    out = head
    for i, name in enumerate(rest):
        out.append(name)
        out.extend(after.get(i, []))
    return out


KO_FONT = words.KOREAN_FONT[len("font:"):]


def sign_sprites(key, w, h, board, ink, fs, shape="rrect", rot=0):
    """The sign `key` of words.REACTION_SIGNS on a board, once per language."""
    en, ko = words.REACTION_SIGNS[key]
    # Wide enough for the longer language: Latin capitals about 0.68 em, Hangul about 1 em.
    w = max(w, 0.68 * fs * max(len(l) for l in en.split("\n")) + 0.5,
            1.0 * fs * max(len(l) for l in ko.split("\n")) + 0.5)
    out = []
    for lang, t, font in (("en", en, "DejaVuSans-Bold"), ("ko", ko, KO_FONT)):
        base = [rrect((0.05, -0.06), (w, h), 0.12, "#00000030", rot=rot),
                (rrect((0, 0), (w, h), 0.12, board, ol(INK, 0.05), rot=rot) if shape == "rrect"
                 else rect((0, 0), (w, h), board, ol(INK, 0.05), rot=rot))]
        lines = t.split("\n")
        texts = [text(l, (0, (len(lines) - 1) * fs * 0.6 - i * fs * 1.2), fs, ink, font, rot=rot)
                 for i, l in enumerate(lines)]
        out.append(sprite("sign_%s_%s" % (key, lang), base + texts, size=(w + 0.3, h + 0.3)))
    return out


def sign_obj(key, pos, order=-30, name=None, rot=None):
    return obj(name or key.capitalize() + "Sign", pos, None, [sr("sign_%s_en" % key, order),
                                 {"type": "SpriteLocalizer",
                                  "spec": [{"lang": words.KOREAN, "sprite": "sprite:sign_%s_ko" % key}]}], rot=rot)


def wall(name, color, stripe, floor_y, floor_cols, extra=()):
    return backdrop(name, [rect((0, 4), (BG_W, 20), color),
                           [rect((-7 + 1.0 * i, 4), (0.45, 20), stripe) for i in range(15)],
                           rect((0, floor_y + 0.1), (BG_W, 0.25), "#00000022"),
                           ground(floor_y, floor_cols), list(extra)])


def resetter():
    return {"type": "AuthoredTweenResetter"}


# Rising then falling back: a blink's shape for a looping tweener (which always restarts).
BLINK = [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]


# ---------------------------------------------------------------------------------------------
# A big fluffy monster in the woods. Poke the belly button; it says so, then slaps back.
@reaction
def monster_belly():
    key = "monster_belly"
    fur, fur_d = "#8E6CDF", "#6A4DB8"
    body = [
        [circ((x, y), 0.5, fur, ol(INK, 0.05)) for x, y in ((-2.2, 1.2), (2.2, 1.2), (-2.4, -0.4), (2.4, -0.4),
                                                          (-1.8, -1.9), (1.8, -1.9))],
        ell((0, 0), (5.0, 5.2), fur, ol(INK, 0.07)),
        poly([(-1.3, 2.3), (-1.7, 3.4), (-0.7, 2.5)], fur_d, ol(INK, 0.05)),
        poly([(1.3, 2.3), (1.7, 3.4), (0.7, 2.5)], fur_d, ol(INK, 0.05)),
        ell((0, -0.8), (2.8, 2.6), "#C9B6F2", ol(INK, 0.04)),
        circ((-0.75, 1.3), 0.45, WHITE, ol(INK, 0.05)), circ((0.75, 1.3), 0.45, WHITE, ol(INK, 0.05)),
        circ((-0.7, 1.22), 0.2, INK), circ((0.8, 1.22), 0.2, INK),
        ell((0, 0.45), (1.3, 0.42), INK), rect((-0.3, 0.56), (0.22, 0.2), WHITE), rect((0.3, 0.56), (0.22, 0.2), WHITE),
        ell((0, -0.8), (0.3, 0.22), fur_d, ol(INK, 0.04)),
        [ell((x, -2.55), (0.9, 0.45), fur_d, ol(INK, 0.05)) for x in (-1.0, 1.0)],
    ]
    # The hand's pivot is the shoulder (right end): at scale 1.7 the palm lies 8 to its left.
    palm = -8 / 1.7
    hand_w = 6.0
    cx = hand_w / 2  # shape x of the pivot
    hand = [rrect((cx + palm / 2 + 0.2, 0), (-palm + 0.6, 0.7), 0.3, fur, ol(INK, 0.05)),
            circ((cx + palm, 0), 0.62, fur, ol(INK, 0.05)),
            [ell((cx + palm - 0.55, y), (0.7, 0.26), fur, ol(INK, 0.04)) for y in (-0.35, 0, 0.35)],
            circ((cx + palm + 0.1, 0), 0.3, "#C9B6F2")]
    sprites = [
        backdrop("bg_monster_woods", [
            sky(["#2E3B63", "#3A4A78", "#4A5C8E"], bottom=0.5),
            circ((3.4, 5.0), 0.7, "#FFF3B0"),
            [pine((x, -0.2), h, "#23405A") for x, h in ((-5.5, 4.2), (-3.8, 3.4), (4.2, 3.8), (5.8, 4.6))],
            ground(-2.4, ["#3F6B4A", "#375F42", "#30553A"]),
            [tuft((x, -3.2 + 0.3 * (i % 2)), "#2A4A33") for i, x in enumerate((-4.5, -2.7, 2.6, 4.4))],
        ]),
        sprite("monster_body", body),
        sprite("monster_hand", hand, size=(hand_w, 1.6), pivot=(1.0, 0.5)),
        sign_sprites("monster", 2.6, 0.8, WOOD_L, INK, 0.3),
    ] + [sprite("ouch_%s" % lang, [
        poly(star((0, 0), 1.4, 0.95, 10), YELLOW, ol(INK, 0.06)),
        shadow_text(t, (0, 0), 0.55, RED, INK, 0.04, font=f)])
        for lang, t, f in zip(("en", "ko"), words.REACTION_SIGNS["ouch"], ("DejaVuSans-Bold", KO_FONT))]
    tpos = (0, -0.6)
    tpl = root([
        bg_obj("bg_monster_woods"),
        sign_obj("monster", (3.3, 3.2)),
        obj("Target", tpos, [
            art("Fur", "monster_body", (0, 0), 2),
            grade_point((0, -0.8), 0.18, 0.38, 0.6),
            # Off the scope until the slap: below and right.
            art("Hand", "monster_hand", (6.8, -9.0), 14),
            obj("Ouch", (-0.13, 1.2), None, [
                sr("ouch_en", 15), {"type": "SpriteLocalizer", "spec": [{"lang": words.KOREAN,
                                                                         "sprite": "sprite:ouch_ko"}]}],
                scale=[0, 0, 0]),
        ], [target_comp("Monster", key, ouchPopPos=[-2.5, 2.2, 0],
                        handAnimCurve=[[0, 0, 0, 3], [0.6, 1.08, 0, 0], [1, 1, 0, 0]]),
            circle_col(0.8, (0, -0.8))], layer=HIT_LAYER),
    ])
    y = tpos[1] - 0.8
    # The slap lands 1.2 s after the hit and the shake ends at 1.34 s: the result waits for both.
    rec = record(key, "belly monster", 60, tpos, (0, y), 2.2, (0, y), 2.4, "monster_body", delay=2.0)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The night before an exam: the student sleeps on the books; the digital clock rings and rocks.
@reaction
def exam_clock():
    key = "exam_clock"
    sprites = [
        wall("bg_study", "#7FA7C9", "#86AECF", -1.9, ["#8A5A3A", "#7E5134", "#72492F"], [
            rect((0, -1.6), (BG_W, 0.6), WOOD_D, ol(INK, 0.05)),
            rrect((-3.2, 3.3), (2.4, 2.6), 0.1, "#F5F0E6", ol(INK, 0.05)),
            [rect((-3.2 + 0.5 * (i % 4) - 0.75, 3.6 - 0.45 * (i // 4)), (0.36, 0.3), "#DCD3C2") for i in range(12)],
            circ((-3.7, 2.25), 0.2, RED, ol(RED_D, 0.04)),
        ]),
        sprite("student_asleep", [
            [rect((x, -0.1 + 0.3 * i), (2.6 - 0.3 * i, 0.3), c, ol(INK, 0.04))
             for i, (x, c) in enumerate(((0, "#D9574A"), (0.1, "#4A90E2"), (-0.1, "#7CC35B")))],
            ell((-0.1, 1.5), (3.2, 1.4), "#3FC1B0", ol(INK, 0.05)),
            circ((0.6, 1.55), 0.75, "#F2C29B", ol(INK, 0.05)),
            ell((0.55, 2.05), (1.5, 0.7), "#4B3357"),
            line([(0.35, 1.5), (0.6, 1.45)], 0.05, INK), line([(0.85, 1.45), (1.05, 1.5)], 0.05, INK),
            ell((0.7, 1.15), (0.22, 0.12), "#C97B6A"),
        ]),
        sprite("zzz_small", [shadow_text("z", (0, 0), 0.35, WHITE, "#2F6DB5", 0.03),
                             shadow_text("Z", (0.3, 0.3), 0.48, WHITE, "#2F6DB5", 0.03)], size=(1.1, 1.1)),
        sprite("digital_clock", [
            rrect((0, 0), (1.9, 1.1), 0.2, "#2B2E3A", ol(INK, 0.06)),
            rrect((0, 0.05), (1.55, 0.7), 0.1, "#141820"),
            text("07:00", (0, 0.05), 0.42, "#FF5A5A"),
            rect((-0.6, -0.62), (0.22, 0.16), "#2B2E3A"), rect((0.6, -0.62), (0.22, 0.16), "#2B2E3A"),
            [line([(s * 1.05, 0.25), (s * 1.35, 0.45)], 0.07, YELLOW) for s in (-1, 1)],
            [line([(s * 1.05, -0.1), (s * 1.4, -0.1)], 0.07, YELLOW) for s in (-1, 1)],
        ], size=(3.0, 1.5)),
        sprite("clock_led", [circ((0, 0), 0.11, "#FF3030"), circ((0, 0), 0.2, "#FF303040")]),
        sign_sprites("clock", 2.4, 0.75, "#FFF07A", RED_D, 0.3, shape="rect", rot=-4),
    ]
    tpos = (2.4, -0.6)
    tpl = root([
        bg_obj("bg_study"),
        sign_obj("clock", (1.6, 3.4)),
        art("Student", "student_asleep", (-1.6, -1.3), -10),
        art("Zzz", "zzz_small", (-0.2, 1.6), -8, comps=[tween("LocalMove", (0.2, 0.3, 0), 1.6)]),
        obj("Target", tpos, [
            obj("LED", (0.62, 0.4), None, [sr("clock_led", 5),
                                           tween("Fade", None, 0.25, relative=False, endAlpha=0.15),
                                           resetter()]),
            grade_point((0, 0.05), 0.2, 0.42, 0.62),
        ], [target_comp("AlarmClock", key), sr("digital_clock", 4),
            tween("LocalRotate", (0, 0, 8), 0.09, ease="Linear"), resetter(),
            box_col((1.9, 1.1))], layer=HIT_LAYER, rot=-4),
    ])
    rec = record(key, "ringing clock", 45, tpos, (0, tpos[1] + 0.05), 2.4, (tpos[0], 0), 2.6, "digital_clock",
                 delay=1.4)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The bank at night: a burglar tiptoes under the security camera. Blind the camera.
@reaction
def cctv():
    key = "cctv"
    sprites = [
        wall("bg_bank_night", "#3A3F5C", "#3F4563", -3.0, ["#2B2F45", "#262A3E", "#212437"], [
            rrect((-3.0, 0.2), (3.2, 4.0), 0.1, "#5A6080", ol(INK, 0.06)),
            circ((-3.0, 0.4), 1.0, "#8A90AA", ol(INK, 0.06)), circ((-3.0, 0.4), 0.2, INK),
            [line([(-3.0, 0.4), (-3.0 + 0.8 * math.cos(a), 0.4 + 0.8 * math.sin(a))], 0.08, INK)
             for a in (0.3, 2.4, 4.5)],
            text("VAULT", (-3.0, 1.85), 0.35, GOLD),
        ]),
        sprite("burglar", [
            ell((0, -1.35), (1.6, 0.3), "#00000040"),
            line([(-0.2, -0.5), (-0.6, -1.3)], 0.22, BLACK), line([(0.2, -0.5), (0.5, -1.3)], 0.22, BLACK),
            rrect((0, 0.1), (1.0, 1.3), 0.3, BLACK, ol(INK, 0.05)),
            circ((0.05, 1.05), 0.42, "#F2C29B", ol(INK, 0.05)), rect((0.05, 1.1), (0.86, 0.2), BLACK),
            circ((0.25, 1.1), 0.06, WHITE), circ((-0.1, 1.1), 0.06, WHITE),
            ell((-0.75, 0.3), (0.8, 1.0), "#8A6A4A", ol(INK, 0.05)), text("$", (-0.75, 0.3), 0.4, GOLD),
        ]),
        sprite("cctv_camera", [
            rect((0.95, 0.25), (0.2, 1.0), GREY_D, ol(INK, 0.04)),
            rrect((0.0, 0.0), (1.8, 0.8), 0.12, "#E8E6EE", ol(INK, 0.06), rot=-12),
            rrect((-1.0, -0.2), (0.4, 0.6), 0.08, "#2B2E3A", ol(INK, 0.05), rot=-12),
            circ((-1.05, -0.2), 0.18, "#4A90E2"),
        ], size=(2.8, 1.6)),
        sprite("rec_light", [circ((0, 0), 0.13, "#FF2E2E"), circ((0, 0), 0.24, "#FF2E2E40")]),
        sign_sprites("cctv", 3.4, 0.7, "#FFD23F", INK, 0.24),
    ]
    tpos = (2.4, 3.0)
    tpl = root([
        bg_obj("bg_bank_night"),
        sign_obj("cctv", (1.9, 1.6)),
        art("Burglar", "burglar", (0.2, -1.6), 2),
        obj("Target", tpos, [
            obj("CCTVLight", (0.35, 0.1), None, [
                sr("rec_light", 6),
                {"type": "SpriteAlphaTweener", "from": 1, "to": 0.1, "duration": 0.9, "isLoop": True,
                 "ignoreTimeScale": False, "animCurve": BLINK}]),
            grade_point((-0.2, 0.0), 0.2, 0.4, 0.6),
        ], [target_comp("CCTV", key), sr("cctv_camera", 5), box_col((1.8, 0.8))], layer=HIT_LAYER),
    ])
    rec = record(key, "security camera", 70, tpos, (0, tpos[1]), 2.0, (tpos[0] - 0.2, 0), 2.4, "cctv_camera",
                 delay=1.3)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A bat cannot sleep under the bedroom's ceiling light: put it out.
@reaction
def light_bulb():
    key = "light_bulb"
    sprites = [
        wall("bg_attic", "#4A3F5E", "#4F4463", -3.2, ["#5A4632", "#4F3E2C", "#453626"], [
            poly([(-7.6, 6.5), (0, 9.5), (7.6, 6.5), (7.6, 7.5), (-7.6, 7.5)], "#3A3050"),
            rrect((3.4, 0.8), (2.0, 2.4), 0.1, "#2B2545", ol(WOOD_D, 0.12)),
            circ((3.7, 1.3), 0.3, "#FFF3B0"),
        ]),
        sprite("bat_hanging", [
            line([(0, 0.9), (0, 0.5)], 0.08, INK),
            poly([(-1.2, 0.2), (-0.3, 0.5), (0, -0.2), (0.3, 0.5), (1.2, 0.2), (0.8, -0.9), (0, -1.0),
                  (-0.8, -0.9)], "#3B2F4A", ol(INK, 0.05)),
            circ((0, -0.35), 0.38, "#5A4A6A", ol(INK, 0.05)),
            line([(-0.2, -0.45), (-0.05, -0.42)], 0.05, "#FFD23F"), line([(0.05, -0.42), (0.2, -0.45)], 0.05,
                                                                          "#FFD23F"),
        ]),
        sprite("bulb", [line([(0, 3.2), (0, 0.75)], 0.06, INK),
                        rrect((0, 0.55), (0.42, 0.4), 0.06, GREY_D, ol(INK, 0.04)),
                        circ((0, 0), 0.55, "#FFF7D6", ol(INK, 0.05)),
                        line([(-0.15, -0.05), (0, 0.15), (0.15, -0.05)], 0.04, ORANGE)],
               size=(1.3, 7.0), pivot=(0.5, 0.5)),
        sprite("bloom", [circ((0, 0), 3.4, "#FFE68014"), circ((0, 0), 2.4, "#FFE68022"),
                         circ((0, 0), 1.5, "#FFE68033"), circ((0, 0), 0.9, "#FFF3B055"),
                         rect((0, -2), (BG_W, 20), "#FFE6801A")]),
        sign_sprites("bulb", 3.0, 0.7, "#F5F0E6", INK, 0.26),
    ]
    tpos = (0, 2.2)
    tpl = root([
        bg_obj("bg_attic"),
        art("Bat", "bat_hanging", (-2.6, 3.4), 2, comps=[sway(6, 1.8)]),
        sign_obj("bulb", (-2.4, -1.6)),
        obj("Target", tpos, [
            art("Bloom", "bloom", (0, 0), 8),
            grade_point((0, 0), 0.18, 0.36, 0.55),
        ], [target_comp("LightBulb", key), sr("bulb", 6), circle_col(0.55)], layer=HIT_LAYER),
    ])
    rec = record(key, "light bulb", 40, tpos, (0, tpos[1]), 2.0, (0, 0), 2.6, "bulb", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The grumpy neighbour's window behind the "no ball games" sign. The shot cracks it where it lands.
@reaction
def broken_window():
    key = "broken_window"
    sprites = [
        backdrop("bg_house_front", [
            sky(["#8FD3F4", "#A5DCF5", "#C0E7F8"], bottom=5),
            rect((0, 1.5), (BG_W, 9), "#E8C9A0"),
            [rect((0, y), (BG_W, 0.05), "#D6B48A") for y in (-1.5, -0.5, 0.5, 1.5, 2.5, 3.5, 4.5)],
            poly([(-7.6, 5.8), (0, 8.5), (7.6, 5.8)], "#B8323A", ol(INK, 0.06)),
            ground(-2.6, [GREEN, "#74BC54", "#6CB44D"]),
            picket_fence(-2.6, -7.4, 7.4),
        ]),
        sprite("window_frame", [rrect((0, 0), (3.6, 3.0), 0.1, WHITE, ol(INK, 0.07)),
                                rect((0, 0), (3.1, 2.5), "#9ED8F5"),
                                poly([(-1.4, 0.9), (-0.6, 1.2), (-1.4, -0.2)], "#FFFFFF66"),
                                rect((0, 0), (0.12, 2.5), WHITE), rect((0, 0), (3.1, 0.12), WHITE),
                                rect((0, -1.62), (4.0, 0.25), WHITE, ol(INK, 0.05))]),
        sprite("football", [circ((0, 0), 0.45, WHITE, ol(INK, 0.05)),
                            poly(star((0, 0), 0.2, 0.2, 5), BLACK),
                            [circ((0.32 * math.cos(a), 0.32 * math.sin(a)), 0.08, BLACK)
                             for a in (0.6, 2.2, 3.8, 5.4)]]),
        sprite("img_crack", [circ((0, 0), 0.12, "#FFFFFFCC"),
                             [line([(0, 0), (0.45 * math.cos(a), 0.45 * math.sin(a)),
                                    (0.8 * math.cos(a + 0.25), 0.8 * math.sin(a + 0.25))], 0.035, "#FFFFFFE6")
                              for a in (0.2, 1.3, 2.4, 3.3, 4.3, 5.4)],
                             line([(0.3 * math.cos(a), 0.3 * math.sin(a)) for a in (0.2, 1.3, 2.4, 3.3, 4.3, 5.4)],
                                  0.03, "#FFFFFFB0", closed=True)], size=(1.8, 1.8)),
        sign_sprites("window", 2.8, 0.7, RED, WHITE, 0.28),
    ]
    tpos = (0, 1.4)
    tpl = root([
        bg_obj("bg_house_front"),
        sign_obj("window", (-2.8, -1.4)),
        art("Ball", "football", (2.6, -3.0), 4),
        obj("Target", tpos, [grade_point((0.8, 0.65), 0.22, 0.45, 0.7)],
            [target_comp("BrokenWindow", key), sr("window_frame", 2), box_col((3.1, 2.5))], layer=HIT_LAYER),
    ])
    rec = record(key, "window", 55, tpos, (0, tpos[1] + 0.65), 1.2, (0.8, 0), 1.3, "window_frame", delay=1.2)
    rec["target"]["bulletHole"] = "sprite:img_crack"
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The gallery's blank canvas is "modern art". The can beside it adds a stroke.
@reaction
def modern_art():
    key = "modern_art"
    sprites = [
        wall("bg_gallery", "#F2EEE6", "#EFEAE0", -2.8, ["#B8A48A", "#AD9A80", "#A28F76"], [
            rect((0, 5.0), (BG_W, 0.15), "#D8D0C2"),
            [circ((x, 5.6), 0.25, "#FFF7D6") for x in (-4, 0, 4)],
            rect((0, -2.2), (3.0, 0.9), "#E2DBCE", ol(INK, 0.03)),
        ]),
        sprite("canvas_blank", [rect((0, 0), (4.6, 3.4), GOLD_D, ol(INK, 0.06)), rect((0, 0), (4.1, 2.9), WHITE)]),
        sprite("spray_stand", [rect((0, 0), (1.0, 1.6), "#DCD3C2", ol(INK, 0.04))]),
        sprite("spray_green", [rrect((0, 0), (0.6, 1.3), 0.1, GREEN, ol(INK, 0.05)),
                               rect((0, 0.05), (0.6, 0.45), WHITE), text("ART", (0, 0.05), 0.2, GREEN_DD),
                               rrect((0, 0.78), (0.3, 0.22), 0.05, GREY_D, ol(INK, 0.04)),
                               rect((0.22, 0.8), (0.16, 0.08), INK)]),
        sprite("paint_stroke", [ell((0, 0), (4.2, 0.7), "#3FC1B0CC"), ell((0.4, 0.15), (3.0, 0.4), "#3FC1B0"),
                                [circ((x, y), 0.08, "#3FC1B0") for x, y in ((-1.2, 0.45), (0.6, -0.45), (1.7, 0.3))]],
               size=(4.4, 1.1), pivot=(0, 0.5)),
        sign_sprites("spray", 2.2, 0.5, "#2B2E3A", WHITE, 0.22),
    ]
    tpos = (-3.0, -0.6)
    tpl = root([
        bg_obj("bg_gallery"),
        art("BlankCanvas", "canvas_blank", (0.9, 1.6), -20),
        sign_obj("spray", (0.9, -0.6)),
        art("Stand", "spray_stand", (-3.0, -2.0), -10),
        obj("Target", tpos, [
            art("Paint", "paint_stroke", (0.45, 0.5), 3, scale=[0, 1, 1]),
            grade_point((0, 0.0), 0.2, 0.34, 0.5),
        ], [target_comp("PaintSpray", key), sr("spray_green", 4), box_col((0.6, 1.3))], layer=HIT_LAYER),
    ])
    rec = record(key, "spray can", 65, tpos, (0, tpos[1]), 2.0, (tpos[0], 0), 2.0, "spray_green", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Morning in the bathroom: the brush waits on the basin. Squeeze the tube.
@reaction
def toothpaste():
    key = "toothpaste"
    sprites = [
        wall("bg_bath_morning", "#D8F0F5", "#CFEAF0", -3.4, ["#E0D6C8", "#D6CBBB"], [
            rrect((0, 2.6), (4.4, 3.2), 0.2, "#BFE3F0", ol(GREY_D, 0.1)),
            poly([(-1.6, 3.8), (-0.6, 3.8), (-1.6, 2.6)], "#FFFFFF77"),
            rrect((0, -1.9), (9.0, 0.8), 0.2, WHITE, ol(GREY_D, 0.06)),
            ell((0, -1.7), (3.4, 0.5), "#E6EEF2", ol(GREY_D, 0.04)),
        ]),
        sprite("toothbrush", [rrect((0, 0), (2.8, 0.22), 0.1, "#4A90E2", ol(INK, 0.04)),
                              rrect((1.05, 0.2), (0.7, 0.22), 0.05, WHITE, ol(INK, 0.03))]),
        sprite("paste_tube", [poly([(-0.9, -0.35), (0.6, -0.3), (0.6, 0.3), (-0.9, 0.35)], WHITE, ol(INK, 0.05)),
                              rect((-0.95, 0), (0.12, 0.8), GREY_D, ol(INK, 0.03)),
                              rrect((0.8, 0), (0.35, 0.36), 0.06, RED, ol(INK, 0.04)),
                              rect((-0.2, 0), (0.9, 0.3), "#4A90E2"), text("MINT", (-0.2, 0), 0.16, WHITE)]),
        sprite("paste_blob", [rrect((0, 0), (0.75, 0.2), 0.1, WHITE, ol("#9ED8F5", 0.03)),
                              rect((0, 0.02), (0.6, 0.05), "#9ED8F5")], size=(0.8, 0.3), pivot=(0, 0.5)),
        sign_sprites("toothpaste", 3.2, 0.6, WHITE, "#2F6DB5", 0.24),
    ]
    tpos = (-1.2, -1.0)
    tpl = root([
        bg_obj("bg_bath_morning"),
        sign_obj("toothpaste", (0, 2.6)),
        art("Brush", "toothbrush", (1.6, -1.35), 3),
        obj("Target", tpos, [
            art("Contents", "paste_blob", (0.95, 0.02), 5, scale=[0, 0, 0]),
            grade_point((-0.2, 0), 0.14, 0.26, 0.4),
        ], [target_comp("Toothpaste", key), sr("paste_tube", 4), box_col((1.6, 0.6))], layer=HIT_LAYER),
    ])
    rec = record(key, "toothpaste", 45, tpos, (0, tpos[1]), 1.8, (tpos[0] - 0.2, 0), 2.2, "paste_tube", delay=1.1)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The cafe's hot chocolate lacks its top. Shoot the cream can.
@reaction
def whipped_cream():
    key = "whipped_cream"
    sprites = [
        wall("bg_cafe", "#8C5A4A", "#93614F", -2.6, ["#5E3E28", "#553824"], [
            rrect((-3.0, 2.8), (3.6, 2.4), 0.1, "#2B3A2F", ol(WOOD_D, 0.15)),
            rect((0, -2.1), (BG_W, 0.9), WOOD, ol(INK, 0.05)),
        ]),
        sprite("cocoa_cup", [rrect((0, 0), (1.4, 1.3), 0.2, "#F5F0E6", ol(INK, 0.05)),
                             ell((0, 0.6), (1.3, 0.3), "#6B3E26"),
                             line([(0.7, 0.3), (1.05, 0.2), (1.05, -0.2), (0.7, -0.3)], 0.12, "#F5F0E6"),
                             ell((0, -0.7), (2.0, 0.3), "#E8E2F2", ol(INK, 0.04))]),
        sprite("cream_can", [rrect((0, 0), (0.7, 1.6), 0.12, "#E8E6EE", ol(INK, 0.05)),
                             rect((0, 0.1), (0.7, 0.6), "#FF7EB6"), text("CREAM", (0, 0.1), 0.15, WHITE),
                             poly([(-0.15, 0.8), (0.15, 0.8), (0.05, 1.2), (-0.05, 1.2)], WHITE, ol(INK, 0.04))]),
        sprite("cream_swirl", [ell((0, 0.2), (1.3, 0.5), WHITE, ol("#E6DCCB", 0.04)),
                               ell((0, 0.5), (0.95, 0.42), WHITE, ol("#E6DCCB", 0.04)),
                               ell((0, 0.78), (0.55, 0.36), WHITE, ol("#E6DCCB", 0.04)),
                               circ((0.05, 1.02), 0.1, RED)], size=(1.4, 1.3), pivot=(0.5, 0.0)),
        sign_sprites("cream", 3.0, 0.8, "#2B3A2F", WHITE, 0.24),
    ]
    tpos = (1.8, -0.7)
    cup = (-0.6, -0.9)
    tpl = root([
        bg_obj("bg_cafe"),
        sign_obj("cream", (-3.0, 2.8), order=-20),
        art("Cup", "cocoa_cup", cup, 3),
        obj("Target", tpos, [
            art("Cream", "cream_swirl", (cup[0] - tpos[0], cup[1] + 0.62 - tpos[1]), 4, scale=[0, 0, 0]),
            grade_point((0, 0.1), 0.18, 0.34, 0.5),
        ], [target_comp("WhippedCream", key), sr("cream_can", 4), box_col((0.7, 1.6))], layer=HIT_LAYER),
    ])
    rec = record(key, "whipped cream", 50, tpos, (0, tpos[1] + 0.1), 2.0, (tpos[0], 0), 2.2, "cream_can", delay=1.1)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# No wind in the garden: the shot spins the pinwheel.
@reaction
def pinwheel():
    key = "pinwheel"
    blades = []
    for i, c in enumerate((RED, YELLOW, BLUE, GREEN)):
        a = math.radians(90 * i)
        p = lambda r, da: (r * math.cos(a + da), r * math.sin(a + da))  # noqa: E731
        blades.append(poly([(0, 0), p(1.2, 0), p(0.85, 0.75)], c, ol(INK, 0.05)))
    sprites = [
        backdrop("bg_garden_calm", [
            sky(["#9ED8F5", "#B4E2F7", "#CBEBF9"], bottom=-0.5),
            hills(-0.4, "#A8DB8A", [(-4, 5, 0.7), (3, 6, 0.9)]),
            ground(-1.2, [GREEN, "#74BC54", "#6CB44D"]),
            [flower((x, y), p) for x, y, p in ((-3.5, -2.5, PINK), (-2.0, -3.4, WHITE), (2.8, -2.8, YELLOW),
                                               (3.9, -3.6, PINK))],
        ]),
        sprite("pinwheel_stick", [rect((0, 0), (0.14, 4.0), WOOD, ol(INK, 0.04))]),
        sprite("pinwheel_wheel", blades + [circ((0, 0), 0.14, WHITE, ol(INK, 0.04))]),
        sign_sprites("pinwheel", 2.6, 0.6, WHITE, BLUE_D, 0.24),
    ]
    tpos = (0.4, -2.2)
    tpl = root([
        bg_obj("bg_garden_calm"),
        art("Cloud", "cloud_a", (-2.6, 4.4), -90),
        sign_obj("pinwheel", (-2.6, 0.6)),
        obj("Target", tpos, [
            art("Stick", "pinwheel_stick", (0, 2.0), 2),
            art("Pinwheel", "pinwheel_wheel", (0, 4.0), 4, comps=[circle_col(1.15)], layer=HIT_LAYER),
            grade_point((0, 4.0), 0.16, 0.4, 0.7),
        ], [target_comp("Pinwheel", key)]),
    ])
    y = tpos[1] + 4.0
    rec = record(key, "pinwheel", 50, tpos, (0, y), 2.0, (tpos[0], 0), 2.2, "pinwheel_wheel", delay=1.3)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
def monitor_shapes(w, h):
    return [rrect((0, 0), (w + 0.5, h + 0.5), 0.2, "#2B2E3A", ol(INK, 0.07)),
            rect((0, 0), (w, h), "#3E8FD9"),
            rect((0, -h / 2 + 0.2), (w, 0.4), "#1F2430"),
            rect((0, -h / 2 - 0.8), (0.6, 1.0), "#2B2E3A", ol(INK, 0.05)),
            rrect((0, -h / 2 - 1.35), (2.4, 0.25), 0.1, "#2B2E3A", ol(INK, 0.05))]


def office(name):
    return wall(name, "#CFC6B8", "#D6CEC1", -3.2, ["#8A7F6A", "#7F7460"], [
        rect((0, -2.9), (BG_W, 0.6), WOOD_D, ol(INK, 0.05)),
        rrect((4.6, 3.4), (1.6, 2.0), 0.1, "#F5F0E6", ol(INK, 0.04)),
    ])


def icon_shapes(color, glyph):
    return [rrect((0, 0.1), (0.7, 0.6), 0.1, color, ol(INK, 0.04)), text(glyph, (0, 0.1), 0.26, WHITE)]


@reaction
def messy_folder():
    key = "messy_folder"
    sprites = [
        office("bg_office_a"),
        sprite("monitor_a", monitor_shapes(7.0, 4.6)),
        sprite("folder_messy", [
            rect((-0.2, 0.3), (0.6, 0.8), WHITE, ol(INK, 0.03), rot=-14),
            rect((0.25, 0.35), (0.6, 0.8), "#FFF07A", ol(INK, 0.03), rot=12),
            rrect((0, 0), (1.3, 0.95), 0.08, "#FFC83D", ol(INK, 0.05)),
            rect((-0.35, 0.52), (0.55, 0.14), "#FFC83D", ol(INK, 0.03)),
            line([(-0.3, -0.1), (0.35, 0.15)], 0.05, "#C98A12"), line([(-0.35, 0.15), (0.3, -0.2)], 0.05, "#C98A12"),
        ]),
        sprite("icon_doc", icon_shapes(BLUE_D, "A")),
        sprite("icon_pic", icon_shapes(GREEN_D, "P")),
        sprite("icon_bin", [rrect((0, 0.05), (0.5, 0.62), 0.06, "#B8B2C6", ol(INK, 0.04)),
                            rect((0, 0.42), (0.64, 0.1), GREY_D)]),
        sign_sprites("folder", 1.6, 0.4, "#00000055", WHITE, 0.2),
    ]
    tpos = (0.8, 1.2)
    tpl = root([
        bg_obj("bg_office_a"),
        art("Monitor", "monitor_a", (0, 1.4), -10),
        art("IconDoc", "icon_doc", (-3.0, 3.0), 2),
        art("IconPic", "icon_pic", (-3.0, 1.8), 2),
        art("IconBin", "icon_bin", (-3.0, 0.6), 2),
        obj("Target", tpos, [
            obj("Messy", (0, 0), [sign_obj("folder", (0, -0.8), order=3, name="FolderLabel")], [sr("folder_messy", 3)]),
            grade_point((0, 0), 0.16, 0.32, 0.5),
        ], [target_comp("ErasableIcon", key), box_col((1.3, 0.95))], layer=HIT_LAYER),
    ])
    rec = record(key, "messy folder", 40, tpos, (0, tpos[1]), 2.0, (tpos[0], 0), 2.6, "folder_messy", delay=1.2)
    return key, rec, sprites, tpl


@reaction
def desktop_icons():
    key = "desktop_icons"
    glyphs = [(BLUE_D, "A"), (GREEN_D, "P"), (RED_D, "M"), (PURPLE_D, "V"), (ORANGE_D, "Z"), (TEAL, "S")]
    rnd = random.Random(24)
    messy = [(rnd.uniform(-2.8, 2.8), rnd.uniform(0.2, 3.4)) for _ in glyphs]
    tidy = [(-3.0 + 1.0 * (i % 2), 3.2 - 1.0 * (i // 2)) for i in range(len(glyphs))]
    sprites = [
        office("bg_office_b"),
        sprite("monitor_b", monitor_shapes(7.0, 4.6)),
        [sprite("icon_%d" % i, icon_shapes(c, g)) for i, (c, g) in enumerate(glyphs)],
        sprite("tidy_button", [rrect((0, 0), (2.2, 0.5), 0.12, WHITE, ol(INK, 0.04))]),
        sign_sprites("icons", 2.0, 0.4, "#FFFFFF00", BLUE_D, 0.26),
    ]
    icons = obj("Icons", (0, 0), [art("Icon%d" % i, "icon_%d" % i, messy[i], 2) for i in range(len(glyphs))])
    tpos = (2.4, -0.8)
    tpl = root([
        bg_obj("bg_office_b"),
        art("Monitor", "monitor_b", (0, 1.4), -10),
        icons,
        obj("Target", tpos, [
            sign_obj("icons", (0, 0), order=4, name="TidyLabel"),
            grade_point((0, 0), 0.16, 0.28, 0.42),
        ], [target_comp("ArrangeableIcon", key, icons=[
            {"iconTrans": "@./Icons/Icon%d" % i, "messyLocalPos": pt(messy[i]), "organizedLocalPos": pt(tidy[i])}
            for i in range(len(glyphs))]), sr("tidy_button", 3), box_col((2.2, 0.5))], layer=HIT_LAYER),
    ])
    rec = record(key, "desktop icons", 40, tpos, (0, tpos[1]), 1.6, (tpos[0], 0), 2.6, "icon_0", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
def cat_face(happy):
    shapes = [
        poly([(-0.75, 0.35), (-0.55, 1.05), (-0.2, 0.6)], "#F2A65A", ol(INK, 0.05)),
        poly([(0.75, 0.35), (0.55, 1.05), (0.2, 0.6)], "#F2A65A", ol(INK, 0.05)),
        ell((0, -0.9), (1.8, 1.4), "#F2A65A", ol(INK, 0.05)),
        circ((0, 0.2), 0.8, "#F2A65A", ol(INK, 0.05)),
        circ((0.0, 0.0), 0.07, PINK),
        [line([(s * 0.25, -0.05), (s * 0.75, 0.05)], 0.03, INK) for s in (-1, 1)],
    ]
    if happy:
        shapes += [line([(-0.15, -0.15), (0, -0.25), (0.15, -0.15)], 0.05, INK),
                   circ((-0.45, -0.1), 0.12, "#FF7EB688"), circ((0.45, -0.1), 0.12, "#FF7EB688"),
                   poly(heart_points((0.32, 0.33), 0.16), RED, ol(INK, 0.03))]
    else:
        shapes += [line([(-0.45, 0.3), (-0.2, 0.3)], 0.05, INK), line([(0.2, 0.3), (0.45, 0.3)], 0.05, INK),
                   line([(-0.12, -0.2), (0.12, -0.2)], 0.04, INK),
                   ell((-0.35, 0.1), (0.1, 0.18), "#8FD3F4")]
    return shapes


def heart_points(c, s):
    pts = []
    for i in range(24):
        t = 2 * math.pi * i / 24
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((c[0] + s * x / 16, c[1] + s * y / 16))
    return pts


@reaction
def shivering_cat():
    key = "shivering_cat"
    rnd = random.Random(11)
    rain = [line([(x, y), (x - 0.15, y - 0.5)], 0.03, "#CDEFFB99")
            for x, y in ((rnd.uniform(-7, 7), rnd.uniform(-3, 9)) for _ in range(40))]
    sprites = [
        backdrop("bg_rainy_street", [
            sky(["#5A6A80", "#66778D", "#72839A"], bottom=1),
            [rect((x, 2.6), (w, 5 + h), c) for x, w, h, c in ((-5, 2.2, 1, "#4A5568"), (-2.4, 2.6, 2, "#525E72"),
                                                               (2.4, 2.2, 0, "#4A5568"), (5.2, 2.4, 1.5, "#525E72"))],
            ground(-2.2, ["#5E5A6E", "#565266", "#4E4A5E"]), rain,
        ]),
        sprite("cardboard_box", [poly([(-1.6, -1.0), (1.6, -1.0), (1.6, 0.8), (-1.6, 0.8)], "#C98B52", ol(INK, 0.05)),
                                 poly([(-1.6, 0.8), (-2.1, 1.5), (-0.9, 1.2)], "#B47841", ol(INK, 0.05)),
                                 poly([(1.6, 0.8), (2.1, 1.5), (0.9, 1.2)], "#B47841", ol(INK, 0.05))]),
        sprite("cat_cold", cat_face(False)),
        sprite("cat_warm", cat_face(True)),
        sprite("shiver_marks", [line([(s * 1.0, y), (s * 1.2, y + 0.1), (s * 1.0, y + 0.2)], 0.05, WHITE)
                                for s in (-1, 1) for y in (-0.4, 0.1)]),
        sprite("heart_eye", [poly(heart_points((0, 0), 0.18), RED, ol(INK, 0.03))]),
        sign_sprites("cat", 2.4, 0.5, "#C98B52", INK, 0.24),
    ]
    tpos = (0, -0.1)
    tpl = root([
        bg_obj("bg_rainy_street"),
        art("CatBox", "cardboard_box", (0, -1.4), 6),
        sign_obj("cat", (0, -1.7), order=7),
        obj("Target", tpos, [
            art("Face", "cat_cold", (0, 0), 3),
            art("Shivering", "shiver_marks", (0, -0.3), 4, comps=[
                tween("ShakePosition", (0.06, 0, 0), 0.5, loops=-1, loop="Restart", relative=False, vibrato=20)]),
            art("HeartEyeLeft", "heart_eye", (-0.32, 0.33), 5, active=False),
            grade_point((0, 0.0), 0.16, 0.34, 0.55),
        ], [target_comp("Cat", key, changeSpriteRenderer="@./Target/Face#SpriteRenderer",
                        normal="sprite:cat_cold", hit="sprite:cat_warm"),
            circle_col(0.8, (0, 0.2))], layer=HIT_LAYER),
    ])
    rec = record(key, "shivering cat", 45, tpos, (0, tpos[1]), 2.2, (0, 0), 2.4, "cat_cold", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
@reaction
def earphones():
    key = "earphones"
    rnd = random.Random(7)
    # From the left bud through the knot to the right bud, then down to the plug.
    knot = ([(-1.0, 0.9)] + [(rnd.uniform(-0.8, 0.8), rnd.uniform(-0.7, 0.7)) for _ in range(14)] +
            [(1.0, 0.85), (0.4, -0.2), (0.2, -0.9)])
    sprites = [
        wall("bg_desk_day", "#F3D9B1", "#EFCF9F", -3.0, ["#C98B52", "#BF8249"], [
            rect((0, -1.2), (BG_W, 3.6), "#E0A96D", ol(INK, 0.05)),
        ]),
        sprite("earphones_tangled", [line(knot, 0.13, INK), line(knot, 0.08, WHITE),
                                     circ((-1.0, 0.9), 0.22, WHITE, ol(INK, 0.04)),
                                     circ((1.0, 0.85), 0.22, WHITE, ol(INK, 0.04)),
                                     rect((0.2, -1.1), (0.2, 0.4), GREY_D, ol(INK, 0.03))], size=(2.6, 2.6)),
        sprite("earphones_neat", [line([(-1.0, 0.9), (-0.3, -0.3), (0, -0.9)], 0.13, INK),
                                  line([(1.0, 0.85), (0.3, -0.3), (0, -0.9)], 0.13, INK),
                                  line([(-1.0, 0.9), (-0.3, -0.3), (0, -0.9)], 0.08, WHITE),
                                  line([(1.0, 0.85), (0.3, -0.3), (0, -0.9)], 0.08, WHITE),
                                  circ((-1.0, 0.9), 0.22, WHITE, ol(INK, 0.04)),
                                  circ((1.0, 0.85), 0.22, WHITE, ol(INK, 0.04)),
                                  rect((0, -1.1), (0.2, 0.4), GREY_D, ol(INK, 0.03))], size=(2.6, 2.6)),
        sprite("music_player", [rrect((0, 0), (1.0, 1.6), 0.12, "#2B2E3A", ol(INK, 0.05)),
                                rect((0, 0.35), (0.8, 0.6), "#6FD0FF"), circ((0, -0.4), 0.28, GREY_D)]),
        sign_sprites("earphones", 2.2, 1.2, "#FFF07A", INK, 0.26, shape="rect", rot=5),
    ]
    tpos = (0.3, -0.8)
    tpl = root([
        bg_obj("bg_desk_day"),
        art("Player", "music_player", (-2.4, -1.2), 2),
        sign_obj("earphones", (2.8, 2.4)),
        obj("Target", tpos, [
            art("Cord", "earphones_tangled", (0, 0), 3),
            grade_point((0, 0), 0.2, 0.45, 0.7),
        ], [target_comp("TangledEarPhone", key, changeSpriteRenderer="@./Target/Cord#SpriteRenderer",
                        normal="sprite:earphones_tangled", hit="sprite:earphones_neat"),
            circle_col(0.95)], layer=HIT_LAYER),
    ])
    rec = record(key, "earphones", 40, tpos, (0, tpos[1]), 2.0, (tpos[0], 0), 2.4, "earphones_tangled", delay=1.1)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The film has begun and someone's phone lights up the dark cinema. Switch it off.
def cinema_phone_shapes(lit):
    shapes = [rrect((0, 0.4), (1.2, 2.3), 0.18, "#2B2E3A", ol(INK, 0.06)),
              rrect((0, 0.45), (1.0, 2.0), 0.08, "#F5FBFF" if lit else "#151820"),
              # the hand holding it up
              rrect((0, -1.0), (1.0, 0.9), 0.3, "#F2C29B", ol(INK, 0.05)),
              [rrect((-0.62, -0.25 + 0.3 * i), (0.3, 0.22), 0.1, "#F2C29B", ol(INK, 0.04)) for i in range(3)]]
    if lit:
        shapes += [rrect((-0.1, 1.0), (0.66, 0.28), 0.08, "#9ED8F5"), rrect((0.1, 0.6), (0.66, 0.28), 0.08, "#D9F2C6"),
                   rrect((-0.1, 0.2), (0.66, 0.28), 0.08, "#9ED8F5"), text("LOL", (0.1, 0.6), 0.14, INK)]
    return shapes


@reaction
def cinema_phone():
    key = "cinema_phone"
    sprites = [
        backdrop("bg_cinema", [
            rect((0, 3), (BG_W, 22), "#1A1526"),
            rect((0, 4.2), (11, 4.8), "#3A3F5C", ol("#000000", 0.1)),
            [rect((x, 4.2), (0.9, 4.8), "#00000018") for x in (-4.5, -2.5, -0.5, 1.5, 3.5)],
        ]),
        sprite("cinema_seats", [[rrect((x, 0), (1.6, 1.6), 0.3, "#8E2F3A", ol(INK, 0.05)) for x in (-5.4, -3.6, -1.8,
                                                                                                  0, 1.8, 3.6, 5.4)],
                                rect((0, -1.2), (BG_W, 1.4), "#5E1F28")]),
        sprite("heads_row", [circ((x, 0), 0.55, "#241C2E") for x in (-4.5, -2.7, 2.7, 4.5)]),
        sprite("cinema_phone_on", cinema_phone_shapes(True), size=(1.3, 3.2), pivot=(0.5, 0.0)),
        sprite("cinema_phone_off", cinema_phone_shapes(False), size=(1.3, 3.2), pivot=(0.5, 0.0)),
        sprite("phone_glare", [circ((0, 0), 2.6, "#F5FBFF14"), circ((0, 0), 1.8, "#F5FBFF22"),
                               circ((0, 0), 1.1, "#F5FBFF30")]),
        sign_sprites("cinema", 4.0, 0.8, "#00000000", WHITE, 0.4),
    ]
    x = 0.9
    y_up = -4.267
    tpl = root([
        bg_obj("bg_cinema"),
        sign_obj("cinema", (0, 4.2), order=-80),
        art("Heads", "heads_row", (0, -0.9), -20),
        art("ScreenSprite", "phone_glare", (x, y_up + 2.0), -5, comps=[
            tween("Fade", None, 0.6, loops=1, relative=False, delay=0.4, endAlpha=1, ease="OutQuad")]),
        obj("Target", (x, y_up), [grade_point((0, 2.05), 0.2, 0.4, 0.6)], [
            sr("cinema_phone_on", 5),
            box_col((1.2, 2.3), (0, 2.0)),
            target_comp("StaticPhone", key, on="sprite:cinema_phone_on", off="sprite:cinema_phone_off"),
        ], layer=HIT_LAYER),
        art("Seats", "cinema_seats", (0, -4.3), 4),
    ])
    aim_y = y_up + 2.05
    rec = record(key, "cinema phone", 35, (x, y_up), (0, aim_y), 1.6, (x, 0), 2.2, "cinema_phone_on", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# After dinner: break the fortune cookie and read the slip.
SLIP = (6.2, 0.95)


def slip_sprites():
    out = []
    for i, (en, ko) in enumerate(words.FORTUNES):
        for lang, t, font, fs in (("eng", en, "DejaVuSans-Bold", 0.3), ("kor", ko, KO_FONT, 0.36)):
            out.append(sprite("fortune_%s_%d" % (lang, i), [
                rect((0.04, -0.05), SLIP, "#00000030"), rect((0, 0), SLIP, "#FFFDF5", ol("#D8CCB0", 0.03)),
                text(t, (0, 0), fs, RED_D, font)], size=(SLIP[0] + 0.2, SLIP[1] + 0.2)))
    return out


@reaction
def fortune_cookie():
    key = "fortune_cookie"
    sprites = [
        wall("bg_restaurant", "#B8323A", "#C03A42", -2.4, ["#5E3E28", "#553824"], [
            [circ((x, 4.8), 0.6, "#FFC83D", ol("#C98A12", 0.06)) for x in (-4.5, 0, 4.5)],
            [rect((x, 4.1), (0.3, 0.5), "#E84A4A") for x in (-4.5, 0, 4.5)],
            rect((0, -1.6), (BG_W, 1.8), "#F5F0E6", ol(INK, 0.04)),
        ]),
        sprite("plate", [ell((0, 0), (4.0, 1.2), WHITE, ol(INK, 0.05)), ell((0, 0.05), (3.0, 0.8), "#F2F2F6")]),
        sprite("cookie", [poly([(-1.0, -0.2), (-0.5, 0.55), (0.5, 0.55), (1.0, -0.2), (0.2, -0.4), (0, 0.1),
                                (-0.2, -0.4)], "#E0A96D", ol(INK, 0.05)),
                          line([(-0.4, 0.4), (0, 0.1), (0.4, 0.4)], 0.04, "#B47841")]),
        slip_sprites(),
        sign_sprites("cookie", 2.8, 0.6, GOLD, RED_D, 0.26),
    ]
    tpos = (0, -1.0)
    n = len(words.FORTUNES)
    tpl = root([
        bg_obj("bg_restaurant"),
        sign_obj("cookie", (0, 2.6)),
        art("Plate", "plate", (0, -1.35), 1),
        obj("Target", tpos, [
            art("Message", "fortune_eng_0", (0, 0.6), 12, scale=[0, 1, 1]),
            grade_point((0, 0.1), 0.18, 0.36, 0.6),
        ], [target_comp("FortuneCookie", key,
                        messagesEng=["sprite:fortune_eng_%d" % i for i in range(n)],
                        messagesKor=["sprite:fortune_kor_%d" % i for i in range(n)]),
            sr("cookie", 3), poly_col([(-1.0, -0.3), (1.0, -0.3), (0.5, 0.55), (-0.5, 0.55)])], layer=HIT_LAYER),
    ])
    rec = record(key, "fortune cookie", 40, tpos, (0, tpos[1] + 0.1), 1.8, (0, 0), 2.2, "cookie", delay=1.5)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A kid with a telescope: the constellation misses one star. Shoot where it belongs.
@reaction
def starry_night():
    key = "starry_night"
    rnd = random.Random(9)
    # A dipper of seven with one gap, and the rest scattered.
    dipper = [(-3.2, 4.2), (-2.0, 4.0), (-0.9, 3.5), (0.3, 3.1), (0.5, 1.9), (2.0, 1.6), (2.2, 2.9)]
    empty = (1.4, 3.3)
    others = [(-4.0, 2.2), (3.8, 4.6), (-1.5, 1.4)]
    small = [(rnd.uniform(-4.5, 4.5), rnd.uniform(0.5, 5.5)) for _ in range(4)]
    sprites = [
        backdrop("bg_night_hill", [
            sky(["#0E1430", "#141B3D", "#1C2550", "#243063"], bottom=-2),
            [circ((rnd.uniform(-7, 7), rnd.uniform(-1, 12)), 0.03, "#FFFFFF80") for _ in range(40)],
            hills(-2.0, "#1A2A2A", [(-3, 6, 1.2), (3, 7, 0.9)]),
            ground(-2.6, ["#1A2A2A", "#162424"]),
        ]),
        sprite("star_big", [poly(star((0, 0), 0.3, 0.13, 5), "#FFF3B0"), circ((0, 0), 0.35, "#FFF3B022")]),
        sprite("star_small", [poly(star((0, 0), 0.16, 0.07, 5), "#FFFFFF")]),
        sprite("star_gap", [line([(0.3 * math.cos(a), 0.3 * math.sin(a)) for a in
                                  [2 * math.pi * i / 12 for i in range(12)]], 0.03, "#FFFFFF40", closed=True)]),
        sprite("stargazer", [rect((0.6, 0.4), (1.6, 0.3), GREY_D, ol(INK, 0.04), rot=35),
                             line([(0.3, 0), (0, -1.0)], 0.08, INK), line([(0.3, 0), (0.7, -1.0)], 0.08, INK),
                             circ((-0.7, 0.1), 0.35, "#241C2E"), rrect((-0.7, -0.6), (0.7, 0.9), 0.2, "#241C2E")]),
        sign_sprites("stars", 2.6, 0.5, "#FFFFFF22", WHITE, 0.22),
    ]
    stars = [art("Star%d" % i, "star_big", p, -30) for i, p in enumerate(dipper + others)]
    smalls = [art("SmallStar%d" % i, "star_small", p, -31) for i, p in enumerate(small)]
    tpl = root([
        bg_obj("bg_night_hill"),
        art("Stargazer", "stargazer", (-2.8, -1.8), 2),
        sign_obj("stars", (2.6, -1.2), order=3),
        obj("Target", (0, 0), stars + smalls + [
            obj("Sky", (0, 0), [
                obj("EmptyStar", empty, [grade_point((0, 0), 0.18, 0.3, 0.42)],
                    [sr("star_gap", -30), circle_col(0.4)], layer=HIT_LAYER),
            ]),
        ], [target_comp("StarryNight", key,
                        stars=["@./Target/Star%d#SpriteRenderer" % i for i in range(len(stars))],
                        smallStars=["@./Target/SmallStar%d#SpriteRenderer" % i for i in range(len(smalls))])]),
    ])
    rec = record(key, "missing star", 90, (0, 0), (0, empty[1]), 2.0, (empty[0], 0), 2.4, "star_big", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The optician's chart: a wall of Ws and one V.
@reaction
def eye_chart():
    key = "eye_chart"
    rows = [(1, 0.9), (2, 0.7), (3, 0.55), (4, 0.42), (5, 0.34)]
    v_row, v_col = 3, 2
    letters = []
    v_pos = None
    for r, (n, fs) in enumerate(rows):
        y = 2.2 - r * 0.95
        for c in range(n):
            x = (c - (n - 1) / 2) * fs * 1.4
            if (r, c) == (v_row, v_col):
                v_pos = (x, y)
                continue
            letters.append(text("W", (x, y), fs, INK))
    sprites = [
        wall("bg_optician", "#E6F2EE", "#DDEDE7", -3.4, ["#A8B8B2", "#9AACA6"], [
            rrect((-4.6, 2.0), (1.6, 2.4), 0.1, "#F5F0E6", ol(INK, 0.04)),
            circ((-4.6, 2.4), 0.45, "#9ED8F5", ol(INK, 0.05)), circ((-4.6, 1.4), 0.2, GREY_D),
        ]),
        sprite("eye_chart", [rect((0, 0), (4.8, 6.0), WHITE, ol(INK, 0.06)), letters], size=(5.0, 6.2)),
        sprite("letter_v", [text("V", (0, 0), rows[v_row][1], INK)], size=(0.5, 0.5)),
        sign_sprites("chart", 2.2, 0.6, "#FFF07A", INK, 0.24, shape="rect", rot=-3),
    ]
    tpos = (0.6, 0.8)
    tpl = root([
        bg_obj("bg_optician"),
        sign_obj("chart", (-3.8, -1.4)),
        obj("Target", tpos, [
            art("Chart", "eye_chart", (0, 0), 2),
            obj("Row%d" % v_row, (0, v_pos[1]), [
                obj("V", (v_pos[0], 0), [grade_point((0, 0), 0.12, 0.2, 0.3)],
                    [sr("letter_v", 3), box_col((0.42, 0.42))], layer=HIT_LAYER),
            ]),
        ], [target_comp("WV", key)]),
    ])
    vy = tpos[1] + v_pos[1]
    rec = record(key, "eye chart", 50, tpos, (0, vy), 1.4, (tpos[0] + v_pos[0], 0), 1.8, "letter_v", delay=1.2)
    return key, rec, sprites, tpl
