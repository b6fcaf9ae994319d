"""The stages: art, template and design record of each, in play order."""
import math

from art import *
from objs import *
from scenery import *

STAGES = []


def stage(fn):
    STAGES.append(fn)
    return fn


def record(key, name, dist, target_pos, h_aim, h_sway, v_aim, v_sway, icon, alias="NONE", delay=1.0, time_dist=None):
    return {
        "$id": key,
        "alias": alias,
        "horizontalAim": pt(h_aim),
        "swayHorizontal": [0, r3(float(h_sway))],
        "verticalAim": pt(v_aim),
        "swayVertical": [r3(float(v_sway)), 0],
        "target": {
            "name": name,
            "sprite": "sprite:" + icon,
            "mDistance": dist,
            "timeDistance": r3(time_dist if time_dist is not None else round(dist / 100.0, 2)),
            "bulletHole": "sprite:img_hole",
            "bullet": "sprite:bullet_default",
            "position": [r3(float(v)) for v in (list(target_pos) + [0])[:3]],
        },
        "resultUIShowDelay": r3(float(delay)),
    }


def target_comp(kind, key, **fields):
    c = {"type": kind, "stageData": "asset:design/stages#" + key}
    c.update(fields)
    return c


def root(children):
    return obj("Stage", None, children)


def bg_obj(sprite_name):
    return art("Backdrop", sprite_name, (0, 0), -100)


# ---------------------------------------------------------------------------------------------
# 1. Paper target: the plain bullseye on an easel in a morning meadow.
@stage
def paper_target():
    key = "paper_target"
    sprites = [
        backdrop("bg_meadow", [
            sky(["#6EC3EE", "#82CDF1", "#98D7F4", "#AEE1F6", "#C6EBF9"], bottom=-1.2),
            sun((-3.3, 4.7), 0.85),
            hills(-0.9, "#A8DB8A", [(-4.5, 5, 0.9), (-0.5, 6, 1.2), (4.0, 5.5, 0.8)]),
            hills(-1.4, "#8FCB6E", [(-2.5, 6, 0.6), (3.0, 6, 0.7)]),
            ground(-1.6, [GREEN, "#74BC54", "#6CB44D", "#65AC47"]),
            round_tree((-4.6, 0.4), 1.1), round_tree((4.7, 0.0), 0.9),
            [tuft((x, y)) for x, y in ((-3.4, -2.6), (-1.7, -3.6), (1.4, -2.9), (3.2, -3.8), (0.2, -4.2), (-4.4, -4.0))],
            [flower((x, y), p) for x, y, p in ((-2.6, -2.3, WHITE), (2.4, -2.1, "#FFD1E8"), (-0.8, -3.1, WHITE),
                                                (3.9, -2.7, "#FFE680"), (-3.9, -3.2, "#FFD1E8"))],
        ]),
        sprite("cloud_a", cloud((0, 0), 1.0)),
        sprite("cloud_b", cloud((0, 0), 0.7, "#FFFFFFDD")),
        sprite("easel_stand", [
            line([(-0.9, -2.2), (0, 0.6)], 0.16, WOOD_D), line([(0.9, -2.2), (0, 0.6)], 0.16, WOOD_D),
            line([(0, -2.0), (0, 0.4)], 0.14, WOOD), rect((0, -1.1), (1.5, 0.14), WOOD, ol(INK, 0.04)),
        ]),
        sprite("paper_target", [
            rect((0.06, -0.08), (3.0, 3.2), "#00000030"),
            rect((0, 0), (3.0, 3.2), "#FBF5E6", ol(INK, 0.05)),
            circ((-1.3, 1.4), 0.07, RED_D), circ((1.3, 1.4), 0.07, RED_D),
            circ((0, 0), 1.35, WHITE, ol(INK, 0.05)),
            circ((0, 0), 1.1, BLUE, ol(INK, 0.04)),
            circ((0, 0), 0.72, RED, ol(INK, 0.04)),
            circ((0, 0), 0.3, GOLD, ol(INK, 0.04)),
            circ((0, 0), 0.04, INK),
            text("10", (0, -0.52), 0.2, "#FFFFFFCC"), text("5", (0, -0.9), 0.2, "#FFFFFFCC"),
        ], size=(3.2, 3.4)),
    ]
    tpos = (0, 1.2)
    tpl = root([
        bg_obj("bg_meadow"),
        art("CloudA", "cloud_a", (-2.4, 4.6), -90, comps=[drift(0.7, 8.0)]),
        art("CloudB", "cloud_b", (2.8, 3.6), -90, comps=[drift(-0.5, 6.5)]),
        obj("Target", tpos, [
            art("Stand", "easel_stand", (0, -1.0), -10),
            art("Paper", "paper_target", (0, 0), 2),
            grade_point((0, 0), 0.3, 0.72, 1.1),
        ], [target_comp("StaticTarget", key), circle_col(1.35)], layer=HIT_LAYER),
    ])
    rec = record(key, "paper target", 50, tpos, (0, 1.2), 2.4, (0, 1.2), 2.4, "paper_target")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 2. A green bean can on a farm fence, a sparrow right beside it. Knocked off, it shows a worm.
@stage
def bean_can():
    key = "bean_can"
    posts = [-4.8, -3.2, -1.6, 0.0, 1.6, 3.2, 4.8]
    fence_top = -0.1
    sprites = [
        backdrop("bg_farm", [
            sky(["#72C6EF", "#86CFF1", "#9CD8F4", "#B4E3F7", "#CBECF9"], bottom=-0.8),
            cloud((-3.2, 5.0), 0.8), cloud((2.6, 4.2), 0.6),
            # distant barn and silo
            rect((3.1, 0.2), (2.2, 1.6), "#D9574A", ol(INK, 0.05)),
            poly([(1.8, 1.0), (4.4, 1.0), (3.1, 1.9)], "#B8453B", ol(INK, 0.05)),
            rect((3.1, -0.1), (0.8, 1.0), "#F6E7D0", ol(INK, 0.04)),
            line([(2.7, 0.4), (3.5, -0.6)], 0.06, "#D9574A"), line([(3.5, 0.4), (2.7, -0.6)], 0.06, "#D9574A"),
            rrect((4.7, 0.6), (0.9, 2.6), 0.4, "#C9CCD6", ol(INK, 0.05)),
            hills(-0.9, "#B9DE8C", [(-3.5, 6, 0.6), (1.0, 5, 0.5)]),
            rect((0, -1.1), (BG_W, 0.25), "#E9D27A"), rect((0, -1.45), (BG_W, 0.25), "#DCC264"),
            ground(-1.6, [GREEN, "#74BC54", "#6CB44D", "#65AC47"]),
            [tuft((x, y)) for x, y in ((-4.0, -3.0), (-2.2, -3.9), (1.0, -3.3), (2.9, -4.1), (4.3, -3.2))],
            rail_fence(fence_top, -7, 7, posts),
        ]),
        sprite("can_green", [
            rrect((0, 0), (0.8, 1.1), 0.08, "#C9CCD6", ol(INK, 0.05)),
            rect((0, 0), (0.8, 0.72), "#4FA84A", ol(INK, 0.04)),
            ell((0, 0.02), (0.5, 0.42), "#F6F1DC"),
            ell((-0.05, 0.05), (0.14, 0.22), "#6DBB4C", rot=-30), ell((0.07, -0.02), (0.14, 0.22), "#6DBB4C", rot=25),
            text("BEANS", (0, -0.26), 0.13, WHITE),
            rect((-0.25, 0), (0.06, 1.0), "#FFFFFF40"),
        ], size=(0.9, 1.2)),
        sprite("worm", [
            rrect((0, 0.12), (0.26, 0.5), 0.13, "#FF9CC0", ol(INK, 0.04)),
            circ((-0.05, 0.28), 0.05, WHITE), circ((0.06, 0.28), 0.05, WHITE),
            circ((-0.04, 0.28), 0.025, INK), circ((0.07, 0.28), 0.025, INK),
            line([(0, -0.15), (0.2, -0.15)], 0.06, WOOD_D),
        ], size=(0.5, 0.8)),
        sprite("sparrow", [
            ell((0, 0), (0.75, 0.55), "#A5744A", ol(INK, 0.05)),
            ell((0.05, -0.08), (0.45, 0.3), "#F1DEC4"),
            circ((0.32, 0.2), 0.22, "#A5744A", ol(INK, 0.05)),
            poly([(0.5, 0.22), (0.68, 0.17), (0.5, 0.12)], ORANGE, ol(INK, 0.03)),
            circ((0.37, 0.25), 0.045, INK),
            poly([(-0.3, 0.05), (-0.65, 0.2), (-0.55, -0.05)], "#7C5433", ol(INK, 0.04)),
            line([(0.0, -0.27), (0.0, -0.38)], 0.04, ORANGE), line([(0.12, -0.27), (0.12, -0.38)], 0.04, ORANGE),
        ]),
    ]
    tpos = (0.0, fence_top)
    tpl = root([
        bg_obj("bg_farm"),
        art("Sparrow", "sparrow", (-0.95, fence_top - 0.02), 5, comps=[bob(0.06, 0.9)]),
        obj("Target", tpos, [
            art("Worm", "worm", (0, 0.12), 1, scale=1.2),
            art("Can", "can_green", (0, 0.66), 3, comps=[box_col((0.8, 1.1))], layer=HIT_LAYER, scale=1.2),
            grade_point((0, 0.66), 0.22, 0.48, 0.68),
        ], [target_comp("RemovableTarget", key, removeTarget=["@./Target/Can"])]),
    ])
    rec = record(key, "bean can", 60, tpos, (0, 0.56), 2.2, (0, 0.56), 2.2, "can_green", alias="GREEN_BEAN_CAN",
                 delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 3. Three balloons over the fair; only the red one pops.
def balloon_shapes(face, shade, highlight="#FFFFFF80"):
    return [
        ell((0, 0.05), (1.2, 1.5), face, ol(INK, 0.05)),
        ell((0.22, -0.1), (0.5, 0.9), shade),
        ell((-0.28, 0.35), (0.22, 0.38), highlight, rot=20),
        poly([(-0.1, -0.72), (0.1, -0.72), (0.0, -0.62)], face, ol(INK, 0.04)),
    ]


@stage
def balloons():
    key = "balloons"
    sprites = [
        backdrop("bg_fair", [
            sky(["#63BDEB", "#7AC8EF", "#92D3F3", "#AADDF6", "#C2E8F9"], bottom=-1.6),
            cloud((3.2, 5.2), 0.7), cloud((-3.8, 3.2), 0.55),
            bunting(6.0, -7, 7, [RED, YELLOW, BLUE, GREEN, PINK], 0.6, 11),
            # striped tent
            poly([(-5.5, -1.6), (5.5, -1.6), (4.2, -0.2), (0, 1.0), (-4.2, -0.2)], RED, ol(INK, 0.06)),
            [poly([(-4.2 + 2.1 * i, -0.2 + 0.6 * i if i < 2 else 1.0 - 0.6 * (i - 2)), (-3.5 + 2.1 * i, -1.6),
                   (-2.8 + 2.1 * i, -1.6), (-3.15 + 2.1 * i + 0.35, -0.2 + 0.6 * (i + 0.5) if i < 2 else
                                             1.0 - 0.6 * (i - 1.5))], WHITE) for i in range(4)],
            line([(0, 1.0), (0, 1.8)], 0.08, INK), poly([(0, 1.8), (0.7, 1.6), (0, 1.4)], YELLOW, ol(INK, 0.03)),
            ground(-1.6, ["#E9C77F", "#E0BC72", "#D6B068", "#CCA55E"]),
            [circ((x, y), 0.06, "#C9A05B") for x, y in ((-3, -2.5), (-1, -3.2), (2, -2.8), (3.5, -3.9), (0.5, -4.1))],
        ]),
        sprite("balloon_red", balloon_shapes(RED, "#D13B3F")),
        sprite("balloon_yellow", balloon_shapes(YELLOW, "#F2BF2A")),
        sprite("balloon_blue", balloon_shapes(BLUE, "#3C7FCF")),
        sprite("balloon_pop", [
            poly(star((0, 0.05), 0.95, 0.45, 9, 10), "#FFF1A8", ol(INK, 0.04)),
            poly([(-0.5, 0.4), (-0.2, 0.2), (-0.35, -0.1)], RED, ol(INK, 0.04)),
            poly([(0.45, 0.5), (0.2, 0.1), (0.55, 0.05)], RED, ol(INK, 0.04)),
            poly([(-0.1, -0.55), (0.2, -0.3), (0.1, -0.62)], RED, ol(INK, 0.04)),
            shadow_text("POP!", (0, 0.1), 0.5, RED, INK, 0.04),
        ]),
        sprite("balloon_strings", [
            line([(0, 1.4), (0, -2.2)], 0.03, INK), line([(-1.3, 0.9), (0, -2.2)], 0.03, INK),
            line([(1.35, 1.1), (0, -2.2)], 0.03, INK),
            rect((0, -2.9), (0.22, 1.5), WOOD_D, ol(INK, 0.04)), circ((0, -2.2), 0.09, INK),
        ]),
        sprite("sign_balloons", wooden_sign(["POP THE", "RED ONE!"], fs=0.42, post=0.9)),
    ]
    tpos = (0.0, 2.75)
    tpl = root([
        bg_obj("bg_fair"),
        art("Strings", "balloon_strings", (0, 0.6), -5),
        art("YellowBalloon", "balloon_yellow", (-1.35, 2.05), 1, comps=[bob(0.12, 1.7)]),
        art("BlueBalloon", "balloon_blue", (1.35, 2.25), 1, comps=[bob(0.1, 1.9, 0.4)]),
        obj("Target", tpos, [
            art("Balloon", "balloon_red", (0, 0), 3),
            grade_point((0, 0.05), 0.25, 0.5, 0.72),
        ], [target_comp("SpriteChangableTarget", key, changeSpriteRenderer="@./Target/Balloon#SpriteRenderer",
                        normal="sprite:balloon_red", hit="sprite:balloon_pop"),
            poly_col(ellipse_points((0, 0.05), 0.6, 0.75, 20))], layer=HIT_LAYER),
        art("Sign", "sign_balloons", (-2.9, -3.4), 6),
    ])
    rec = record(key, "red balloon", 65, tpos, (0, 2.7), 2.3, (0, 2.7), 2.6, "balloon_red")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 4. A bear sleeps through the night; the alarm clock on the nightstand will wake him.
@stage
def alarm_clock():
    key = "alarm_clock"
    stripes = [rect((-6.5 + 0.9 * i, 4.0), (0.42, 18), "#C7B9EE") for i in range(15)]
    sprites = [
        backdrop("bg_bedroom", [
            rect((0, 4.0), (BG_W, 18), "#B9A9E6"), stripes,
            # window with the night and the moon
            rrect((-2.6, 3.2), (2.8, 2.6), 0.12, WOOD_L, ol(INK, 0.06)),
            rect((-2.6, 3.2), (2.4, 2.2), "#2B2F5C"),
            circ((-3.2, 3.7), 0.42, "#FFF3B0"), circ((-3.05, 3.82), 0.38, "#2B2F5C"),
            [circ((x, y), 0.04, WHITE) for x, y in ((-2.0, 3.9), (-1.8, 2.6), (-2.4, 2.5), (-3.4, 2.6))],
            rect((-2.6, 3.2), (0.1, 2.2), WOOD_L), rect((-2.6, 3.2), (2.4, 0.1), WOOD_L),
            # frame on the wall
            rrect((2.3, 3.4), (1.6, 1.2), 0.06, GOLD, ol(INK, 0.05)), rect((2.3, 3.4), (1.3, 0.9), "#9ED67E"),
            circ((2.0, 3.5), 0.2, "#FFE680"), poly([(1.75, 3.0), (2.4, 3.6), (2.85, 3.0)], GREEN_DD),
            rect((0, -1.75), (BG_W, 0.3), "#EDE6F7", ol(INK, 0.04)),
            ground(-1.9, ["#B77A45", "#A86F3E", "#9C6538", "#915C32"]),
            [line([(x, -1.9), (x, -13)], 0.04, "#83532C") for x in (-5.4, -3.6, -1.8, 0, 1.8, 3.6, 5.4)],
            rrect((-1.6, -3.5), (4.4, 1.0), 0.5, "#E8A0BF", ol(INK, 0.05)),
        ]),
        sprite("bed_bear", [
            # bed frame, headboard on the left
            rrect((-2.35, 0.6), (0.4, 2.9), 0.15, WOOD_D, ol(INK, 0.05)),
            rrect((2.25, -0.1), (0.3, 1.5), 0.12, WOOD_D, ol(INK, 0.05)),
            rect((0, -0.55), (4.6, 0.5), WOOD, ol(INK, 0.05)),
            # pillow and the bear's head
            rrect((-1.55, 0.2), (1.3, 0.7), 0.3, WHITE, ol(INK, 0.05)),
            circ((-1.65, 0.25), 0.3, "#A0673A", ol(INK, 0.05)), circ((-1.2, 0.82), 0.3, "#A0673A", ol(INK, 0.05)),
            circ((-1.3, 0.45), 0.62, "#B5794A", ol(INK, 0.05)),
            ell((-0.85, 0.32), (0.48, 0.36), "#E8C39A", ol(INK, 0.04)), circ((-0.67, 0.4), 0.08, INK),
            line([(-1.35, 0.6), (-1.15, 0.58)], 0.05, INK), line([(-1.0, 0.72), (-0.82, 0.7)], 0.05, INK),
            # blanket
            poly([(-0.9, -0.35), (2.2, -0.35), (2.2, 0.55), (1.2, 0.85), (-0.6, 0.7)], "#6FA8E8", ol(INK, 0.05)),
            [circ((x, y), 0.09, "#FFFFFF90") for x, y in ((-0.2, 0.3), (0.6, 0.1), (1.4, 0.45), (1.8, -0.05))],
        ]),
        sprite("zzz", [shadow_text("z", (-0.25, -0.25), 0.35, WHITE, PURPLE_D, 0.03),
                       shadow_text("Z", (0.05, 0.05), 0.45, WHITE, PURPLE_D, 0.03),
                       shadow_text("Z", (0.4, 0.4), 0.58, WHITE, PURPLE_D, 0.03)], size=(1.6, 1.6)),
        sprite("nightstand", [
            rrect((0, 0), (1.9, 1.8), 0.1, WOOD, ol(INK, 0.05)),
            rect((0, 0.95), (2.1, 0.18), WOOD_D, ol(INK, 0.05)),
            rrect((0, 0.3), (1.5, 0.6), 0.08, WOOD_L, ol(INK, 0.04)), circ((0, 0.3), 0.08, GOLD, ol(INK, 0.03)),
            rrect((0, -0.45), (1.5, 0.6), 0.08, WOOD_L, ol(INK, 0.04)), circ((0, -0.45), 0.08, GOLD, ol(INK, 0.03)),
        ]),
        sprite("alarm_clock", [
            line([(-0.35, -0.45), (-0.55, -0.72)], 0.09, INK), line([(0.35, -0.45), (0.55, -0.72)], 0.09, INK),
            ell((-0.42, 0.62), (0.5, 0.36), GOLD, ol(INK, 0.05), rot=30),
            ell((0.42, 0.62), (0.5, 0.36), GOLD, ol(INK, 0.05), rot=-30),
            rect((0, 0.66), (0.1, 0.22), INK),
            circ((0, 0), 0.62, RED, ol(INK, 0.06)),
            circ((0, 0), 0.48, CREAM, ol(INK, 0.04)),
            [rect((0.38 * math.cos(math.radians(a)), 0.38 * math.sin(math.radians(a))), (0.05, 0.1), INK, rot=a - 90)
             for a in range(0, 360, 30)],
            line([(0, 0), (0, 0.3)], 0.06, INK), line([(0, 0), (0.22, -0.05)], 0.05, INK), circ((0, 0), 0.05, RED),
        ], size=(1.6, 1.7)),
        sprite("sticky_note", [
            rect((0.04, -0.04), (1.7, 1.2), "#00000026"),
            rect((0, 0), (1.7, 1.2), "#FFF07A", ol(INK, 0.04), rot=4),
            text("WAKE ME", (0, 0.2), 0.26, INK, rot=4), text("AT 7!", (0, -0.18), 0.3, RED_D, rot=4),
        ]),
    ]
    tpos = (2.2, -0.85)
    tpl = root([
        bg_obj("bg_bedroom"),
        art("Note", "sticky_note", (0.9, 2.4), -60),
        art("Bed", "bed_bear", (-1.6, -1.25), -20),
        art("Zzz", "zzz", (-1.8, 0.9), -15, comps=[tween("LocalMove", (0.25, 0.35, 0), 1.8)]),
        art("Nightstand", "nightstand", (2.2, -1.85), -10),
        obj("Target", tpos, [
            art("Clock", "alarm_clock", (0, 0.7), 3, comps=[circle_col(0.62)], layer=HIT_LAYER),
            grade_point((0, 0.7), 0.2, 0.42, 0.62),
        ], [target_comp("SoundingTarget", key, soundName="alarm")]),
    ])
    rec = record(key, "alarm clock", 40, tpos, (0, -0.15), 2.6, (1.4, -0.15), 2.6, "alarm_clock", delay=1.5)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 5. Spring orchard: an apple on the scarecrow's head. Only the apple counts.
def blossom_tree(c, r):
    shapes = round_tree(c, r, crown="#F7B8D2", dark="#EE9DC0", trunk="#8C5A3A")
    import random
    rnd = random.Random(int(c[0] * 100 + c[1]))
    for _ in range(14):
        a, d = rnd.uniform(0, 6.28), rnd.uniform(0, r * 0.9)
        shapes.append(circ((c[0] + d * math.cos(a), c[1] + r * 0.15 + d * math.sin(a)), 0.08, "#FFFFFF"))
    return shapes


@stage
def apple():
    key = "apple"
    sprites = [
        backdrop("bg_orchard", [
            sky(["#7DCBF0", "#93D4F2", "#A9DEF5", "#BFE7F8", "#D5F0FA"], bottom=-0.9),
            cloud((2.6, 5.4), 0.7),
            hills(-0.8, "#B7E39A", [(-3.0, 6, 0.7), (3.2, 6, 0.9)]),
            ground(-1.5, ["#86CC62", "#7DC35A", "#74BA52", "#6BB04B"]),
            blossom_tree((-4.3, 1.0), 1.3), blossom_tree((4.4, 0.6), 1.1),
            [flower((x, y), p, s=1.1) for x, y, p in ((-3.4, -2.6, "#FFD1E8"), (-2.0, -3.4, WHITE), (2.2, -3.0, "#FFD1E8"),
                                                     (3.6, -2.4, WHITE), (1.0, -4.0, "#FFE680"), (-4.2, -3.7, WHITE))],
            [circ((x, y), 0.07, "#FFD1E8") for x, y in ((-1.2, -2.2), (1.3, -2.5), (-0.4, -3.7), (2.8, -3.9))],
        ]),
        sprite("scarecrow", [
            rect((0, 1.6), (0.22, 3.6), WOOD_D, ol(INK, 0.05)),
            rect((0, 2.55), (3.6, 0.2), WOOD_D, ol(INK, 0.05)),
            poly([(-1.7, 2.45), (-1.95, 2.2), (-1.8, 2.55), (-2.0, 2.7), (-1.7, 2.65)], YELLOW, ol(INK, 0.03)),
            poly([(1.7, 2.45), (1.95, 2.2), (1.8, 2.55), (2.0, 2.7), (1.7, 2.65)], YELLOW, ol(INK, 0.03)),
            poly([(-1.6, 2.85), (-0.55, 2.95), (0.55, 2.95), (1.6, 2.85), (1.6, 2.25), (0.75, 2.2), (0.8, 1.1),
                  (-0.8, 1.1), (-0.75, 2.2), (-1.6, 2.25)], "#5E8FD8", ol(INK, 0.05)),
            rect((-0.35, 1.9), (0.4, 0.4), "#E8A13A", ol(INK, 0.03)), rect((0.4, 1.5), (0.3, 0.3), "#D9574A", ol(INK, 0.03)),
            poly([(-0.85, 1.15), (0.85, 1.15), (0.65, 0.95), (-0.65, 0.95)], WOOD, ol(INK, 0.04)),
            circ((0, 3.5), 0.62, "#F1DEB0", ol(INK, 0.05)),
            line([(-0.3, 3.6), (-0.12, 3.45)], 0.05, INK), line([(-0.3, 3.45), (-0.12, 3.6)], 0.05, INK),
            line([(0.12, 3.6), (0.3, 3.45)], 0.05, INK), line([(0.12, 3.45), (0.3, 3.6)], 0.05, INK),
            line(arc((0, 3.35), 0.25, 200, 340, 8), 0.05, INK),
            poly([(-0.45, 3.05), (0.45, 3.05), (0.3, 2.9), (0.0, 3.0), (-0.3, 2.9)], YELLOW, ol(INK, 0.03)),
        ]),
        sprite("apple_red", [
            circ((-0.15, 0), 0.4, RED, ol(INK, 0.05)), circ((0.15, 0), 0.4, RED, ol(INK, 0.05)),
            rect((0, 0.0), (0.5, 0.55), RED), ell((0, -0.05), (0.78, 0.72), RED),
            ell((-0.2, 0.12), (0.16, 0.26), "#FFFFFF70", rot=20),
            line([(0, 0.28), (0.06, 0.55)], 0.06, WOOD_D),
            ell((0.22, 0.5), (0.3, 0.16), GREEN, ol(INK, 0.03), rot=20),
        ], size=(1.1, 1.2)),
        sprite("sign_apple", wooden_sign(["ONLY THE", "APPLE!"], fs=0.42, post=0.8)),
        sprite("bird_fly", [
            poly([(-0.35, 0.1), (0, -0.05), (0.35, 0.1), (0, 0.02)], INK),
        ]),
    ]
    tpos = (0.0, -2.7)
    apple_y = 4.65
    tpl = root([
        bg_obj("bg_orchard"),
        art("BirdA", "bird_fly", (-3.4, 4.3), -80, comps=[tween("LocalMove", (1.5, 0.3, 0), 4.5)]),
        art("BirdB", "bird_fly", (-2.8, 4.9), -80, comps=[tween("LocalMove", (1.3, -0.2, 0), 4.0, delay=0.5)]),
        obj("Target", tpos, [
            art("Scarecrow", "scarecrow", (0, 0), -5),
            obj("Apple", (0, apple_y), [
                grade_point((0, -0.03), 0.2, 0.36, 0.5),
            ], [sr("apple_red", 3), circle_col(0.48, (0, -0.03))], layer=HIT_LAYER),
        ], [target_comp("TargetPosAdjustableTarget", key, target="@./Target/Apple")]),
        art("Sign", "sign_apple", (3.1, -3.6), 6),
    ])
    ay = tpos[1] + apple_y
    rec = record(key, "apple", 90, tpos, (0, ay), 1.9, (0, ay), 2.0, "apple_red", alias="SPRING")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 6. The cat-shaped cut-out: hit it anywhere; it remembers where.
CAT_BELLY = 1.5  # the painted bullseye, above the cut-out's base
CAT_OUTLINE = [(-1.25, 0.3), (1.25, 0.3), (1.45, 1.4), (1.2, 2.5), (0.95, 2.9), (1.15, 3.6), (1.2, 4.55),
               (0.6, 4.1), (-0.6, 4.1), (-1.2, 4.55), (-1.15, 3.6), (-0.95, 2.9), (-1.2, 2.5), (-1.45, 1.4)]


def cat_cutout_shapes():
    wood, dark, stripe = "#F2A65A", "#D9843C", "#E08A40"
    return [
        # the tail, behind the body
        line([(1.1, 0.7), (1.9, 1.0), (2.1, 1.8), (1.8, 2.3)], 0.34, dark),
        rrect((0, 0.12), (3.2, 0.36), 0.1, WOOD_D, ol(INK, 0.05)),
        rect((0, 0.16), (2.0, 0.22), CREAM), text("MR. WHISKERS", (0, 0.16), 0.16, INK),
        ell((0, 1.55), (2.9, 2.7), wood, ol(INK, 0.06)),
        circ((0, 3.45), 1.05, wood, ol(INK, 0.06)),
        poly([(-1.0, 3.75), (-1.2, 4.55), (-0.5, 4.25)], wood, ol(INK, 0.05)),
        poly([(1.0, 3.75), (1.2, 4.55), (0.5, 4.25)], wood, ol(INK, 0.05)),
        poly([(-0.95, 3.9), (-1.05, 4.3), (-0.7, 4.12)], "#FFB8C8"),
        poly([(0.95, 3.9), (1.05, 4.3), (0.7, 4.12)], "#FFB8C8"),
        ell((-0.36, 3.55), (0.28, 0.36), WHITE, ol(INK, 0.04)), ell((0.36, 3.55), (0.28, 0.36), WHITE, ol(INK, 0.04)),
        circ((-0.33, 3.5), 0.09, INK), circ((0.39, 3.5), 0.09, INK),
        poly([(-0.09, 3.22), (0.09, 3.22), (0, 3.1)], "#FF7E9E"),
        line(arc((-0.12, 3.06), 0.12, 200, 340, 6), 0.04, INK), line(arc((0.12, 3.06), 0.12, 200, 340, 6), 0.04, INK),
        line([(-0.5, 3.2), (-1.2, 3.3)], 0.03, INK), line([(-0.5, 3.1), (-1.2, 3.0)], 0.03, INK),
        line([(0.5, 3.2), (1.2, 3.3)], 0.03, INK), line([(0.5, 3.1), (1.2, 3.0)], 0.03, INK),
        rect((-1.05, 2.2), (0.5, 0.14), stripe, rot=20), rect((1.05, 2.2), (0.5, 0.14), stripe, rot=-20),
        rect((-1.2, 1.5), (0.4, 0.14), stripe, rot=10), rect((1.2, 1.5), (0.4, 0.14), stripe, rot=-10),
        ell((-0.55, 0.45), (0.7, 0.36), wood, ol(INK, 0.05)), ell((0.55, 0.45), (0.7, 0.36), wood, ol(INK, 0.05)),
        # painted bullseye on the belly
        circ((0, 1.5), 0.82, WHITE, ol(INK, 0.04)), circ((0, 1.5), 0.6, RED), circ((0, 1.5), 0.42, WHITE),
        circ((0, 1.5), 0.25, RED), circ((0, 1.5), 0.04, INK),
    ]


def backyard(name, sky_cols, hill, grass, sunc=None):
    return backdrop(name, [
        sky(sky_cols, bottom=-1.0),
        sunc or [],
        hills(-0.6, hill, [(-4.0, 5, 0.5), (3.5, 6, 0.7)]),
        ground(-1.3, grass),
        picket_fence(-1.35, -7.0, 7.0),
        round_tree((4.5, 1.8), 1.2),
        rrect((-4.3, -0.3), (1.8, 1.4), 0.05, "#D9574A", ol(INK, 0.05)),
        poly([(-5.4, 0.35), (-3.2, 0.35), (-4.3, 1.2)], "#9A3B33", ol(INK, 0.05)),
        ell((-4.3, -0.55), (0.8, 0.9), "#5C3A26"),
        [tuft((x, y)) for x, y in ((-3.5, -3.0), (-1.5, -3.8), (1.8, -3.4), (3.8, -3.9), (0.2, -4.3))],
    ])


@stage
def cat_cutout():
    key = "cat_cutout"
    sprites = [
        backyard("bg_backyard", ["#6EC3EE", "#84CDF1", "#9AD7F4", "#B1E1F7", "#C8EBF9"], "#A8DB8A",
                 [GREEN, "#74BC54", "#6CB44D", "#65AC47"], sun((3.4, 5.0), 0.7)),
        sprite("cat_cutout", cat_cutout_shapes()),
        sprite("cat_stand", [line([(-0.9, 0.4), (-1.5, -0.1)], 0.12, WOOD_D), line([(0.9, 0.4), (1.5, -0.1)], 0.12, WOOD_D)]),
        sprite("sign_cat", wooden_sign(["HIT IT", "ANYWHERE"], fs=0.38, post=0.8)),
    ]
    # The target's origin is the painted bullseye: the remembered hit is measured from it, and the cat
    # returns later with a plaster placed the same way.
    tpos = (0.0, -2.6 + CAT_BELLY)
    tpl = root([
        bg_obj("bg_backyard"),
        obj("Target", tpos, [
            art("Cutout", "cat_cutout", (0, -CAT_BELLY), 2),
            grade_point((0, 0), 0.25, 0.6, 1.0),
        ], [target_comp("PositionMemorableTarget", key, prefMemoryKey="memoryCatCutout"),
            poly_col(translate(CAT_OUTLINE, (0, -CAT_BELLY)))], layer=HIT_LAYER),
        art("Sign", "sign_cat", (-2.75, -3.75), 6),
    ])
    rec = record(key, "cat cut-out", 60, tpos, tpos, 2.9, tpos, 2.6, "cat_cutout", alias="CAT")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 7. Halloween night: a spider swings on its thread under a branch.
def pumpkin_shapes(s=1.0, glow=False):
    o = ol(INK, 0.05 * s)
    shapes = [ell((-0.35 * s, 0), (0.9 * s, 1.05 * s), "#E8772E", o), ell((0.35 * s, 0), (0.9 * s, 1.05 * s), "#E8772E", o),
              ell((0, 0), (0.9 * s, 1.12 * s), "#F58A3A", o), rect((0, 0.6 * s), (0.16 * s, 0.3 * s), GREEN_DD, o)]
    if glow:
        shapes += [poly([(-0.4 * s, 0.15 * s), (-0.15 * s, 0.15 * s), (-0.28 * s, 0.35 * s)], "#FFE680"),
                   poly([(0.4 * s, 0.15 * s), (0.15 * s, 0.15 * s), (0.28 * s, 0.35 * s)], "#FFE680"),
                   poly([(-0.45 * s, -0.15 * s), (0.45 * s, -0.15 * s), (0.3 * s, -0.35 * s), (0.1 * s, -0.25 * s),
                         (-0.1 * s, -0.35 * s), (-0.3 * s, -0.25 * s)], "#FFE680")]
    return shapes


@stage
def spider():
    key = "spider"
    import random
    rnd = random.Random(7)
    stars = [circ((rnd.uniform(-6.5, 6.5), rnd.uniform(0.5, 12)), rnd.choice((0.03, 0.05, 0.07)), "#FFFFFFCC")
             for _ in range(40)]
    sprites = [
        backdrop("bg_night", [
            sky(["#1B1D45", "#23275A", "#2B3068", "#353A78", "#434787"], bottom=-1.2),
            stars,
            circ((-2.9, 3.6), 1.5, "#FFF3B033"), circ((-2.9, 3.6), 1.1, "#FFF3B0"),
            circ((-3.25, 3.85), 0.18, "#F0E08A"), circ((-2.6, 3.3), 0.24, "#F0E08A"),
            hills(-1.0, "#2A2350", [(-3.5, 6, 0.8), (2.5, 7, 1.1)]),
            ground(-1.6, ["#3A2E5E", "#332855", "#2D234D", "#271E45"]),
            # a dead tree on the right with the branch reaching over
            poly([(4.2, -1.6), (5.2, -1.6), (5.0, 3.0), (5.6, 4.8), (5.2, 5.0), (4.7, 3.6), (4.3, 4.9), (3.9, 4.8),
                  (4.4, 3.0)], "#1A1530", ol("#0E0B1C", 0.05)),
            poly([(4.5, 4.3), (-1.5, 5.2), (-1.6, 4.95), (4.4, 4.0)], "#1A1530", ol("#0E0B1C", 0.05)),
            line([(1.0, 4.8), (0.4, 5.5)], 0.12, "#1A1530"),
            # web in the crook of the tree
            [line([(4.6, 4.2), (4.6 + 1.3 * math.cos(math.radians(a)), 4.2 + 1.3 * math.sin(math.radians(a)))],
                  0.02, "#FFFFFF55") for a in (110, 140, 170, 200)],
            [line(arc((4.6, 4.2), r, 110, 200, 4), 0.02, "#FFFFFF55") for r in (0.4, 0.8, 1.2)],
            [tuft((x, y), "#221A3D") for x, y in ((-3.6, -2.6), (-1.2, -3.6), (1.9, -3.0), (3.4, -4.0))],
        ]),
        sprite("pumpkin", pumpkin_shapes(1.0, glow=True)),
        sprite("pumpkin_small", pumpkin_shapes(0.7)),
        sprite("pumpkin_glow", [circ((0, 0), 1.0, "#FFB34733"), circ((0, 0), 0.7, "#FFC86633")]),
        sprite("spider_thread", [line([(0, 0), (0, -3.0)], 0.03, "#FFFFFFB0")], size=(0.1, 6.2)),
        sprite("spider_body", [
            [line([(sx * 0.25, 0.05 - 0.12 * i), (sx * 0.6, 0.3 - 0.15 * i), (sx * 0.8, -0.1 - 0.15 * i)], 0.07, BLACK)
             for sx in (-1, 1) for i in range(4)],
            circ((0, 0.32), 0.32, "#3B3350", ol("#0E0B1C", 0.05)),
            circ((0, -0.15), 0.45, "#4A4063", ol("#0E0B1C", 0.05)),
            ell((-0.1, -0.05), (0.18, 0.26), "#FFFFFF30", rot=20),
            circ((-0.12, 0.36), 0.1, WHITE), circ((0.12, 0.36), 0.1, WHITE),
            circ((-0.1, 0.34), 0.05, INK), circ((0.14, 0.34), 0.05, INK),
            line(arc((0, 0.24), 0.1, 200, 340, 6), 0.035, "#FF7E9E"),
            poly([(0, -0.05), (-0.12, -0.25), (0, -0.45), (0.12, -0.25)], RED),
        ], size=(1.8, 1.8)),
    ]
    anchor = (0.4, 4.85)
    drop = 3.2
    tpl = root([
        bg_obj("bg_night"),
        obj("PumpkinA", (-2.6, -2.3), [art("Glow", "pumpkin_glow", (0, 0), -31, comps=[
            tween("Scale", (1.15, 1.15, 1), 0.45, relative=False)])], [sr("pumpkin", -30)]),
        art("PumpkinB", "pumpkin_small", (3.0, -2.8), -30),
        art("PumpkinC", "pumpkin_small", (-3.9, -3.3), -30),
        obj("Target", anchor, [
            obj("Swing", (0, 0), [
                art("Thread", "spider_thread", (0, 0), 1),
                obj("Spider", (0, -drop), [
                    grade_point((0, -0.1), 0.17, 0.34, 0.46),
                ], [sr("spider_body", 3), circle_col(0.5, (0, -0.05))], layer=HIT_LAYER, scale=1.3),
            ], [sway(4, 1.4)], rot=-2),
        ], [target_comp("FixedPositionTarget", key, fix=[0, -drop, 0])]),
    ])
    sy = anchor[1] - drop - 0.1
    rec = record(key, "spider", 70, anchor, (0, sy), 2.2, (anchor[0], sy), 2.2, "spider_body", alias="SPIDER_2")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 8. The archery range: the ring you hit decides the trophy you win.
@stage
def archery():
    key = "archery"
    gold_r, silver_r, bronze_r = 0.3, 0.75, 1.35
    sprites = [
        backdrop("bg_range", [
            sky(["#78C8EF", "#8DD1F2", "#A3DBF5", "#BAE4F8", "#D0EEFA"], bottom=-0.7),
            cloud((-3.0, 5.2), 0.75), cloud((3.4, 4.0), 0.5),
            [circ((x, -0.3), r, c, ol(INK, 0.04)) for x, r, c in
             ((-5.5, 1.1, GREEN_DD), (-4.2, 0.9, GREEN_D), (-3.0, 1.0, GREEN_DD), (3.2, 1.0, GREEN_D),
              (4.4, 1.2, GREEN_DD), (5.8, 0.9, GREEN_D))],
            ground(-1.0, ["#8FCB6E", "#86C266", "#7DB95E", "#74B057"]),
            [rect((0, y), (BG_W, 0.12), "#FFFFFF40") for y in (-1.8, -3.0, -4.4)],
            rrect((-4.3, -1.6), (1.6, 1.0), 0.3, "#E9C77F", ol(INK, 0.05)),
            rrect((4.4, -1.9), (1.8, 1.1), 0.3, "#E9C77F", ol(INK, 0.05)),
            [line([(x - 0.6, y), (x + 0.6, y)], 0.03, "#C9A05B") for x, y in ((-4.3, -1.5), (-4.3, -1.75), (4.4, -1.8),
                                                                            (4.4, -2.05))],
            # a flag on the range
            line([(-5.0, -1.2), (-5.0, 2.4)], 0.07, WOOD_D), poly([(-5.0, 2.4), (-4.0, 2.1), (-5.0, 1.8)], RED, ol(INK, 0.03)),
        ]),
        sprite("archery_stand", [
            line([(-1.2, -2.6), (0, 0.8)], 0.18, WOOD_D), line([(1.2, -2.6), (0, 0.8)], 0.18, WOOD_D),
            line([(0, -2.7), (0, -0.8)], 0.16, WOOD), rect((0, -2.0), (2.2, 0.14), WOOD, ol(INK, 0.04)),
        ]),
        sprite("archery_face", [
            circ((0, 0), 1.65, "#E9D08F", ol(INK, 0.06)),
            [line(arc((0, 0), r, 0, 360, 48)[:-1], 0.03, "#C9A866", closed=True) for r in (1.45, 1.55)],
            circ((0, 0), bronze_r, "#D08A4E", ol(INK, 0.04)),
            circ((0, 0), bronze_r - 0.28, "#E0A06A"),
            circ((0, 0), silver_r, "#C9D1DE", ol(INK, 0.04)),
            circ((0, 0), silver_r - 0.2, "#DDE3EC"),
            circ((0, 0), gold_r, GOLD, ol(INK, 0.04)),
            circ((0, 0), 0.04, INK),
            line([(0.9, 0.9), (1.9, 1.6)], 0.05, WOOD_D), poly([(1.85, 1.5), (2.15, 1.8), (1.95, 1.45)], RED),
        ]),
        sprite("trophy_gold", trophy_shapes(GOLD, GOLD_D, "#FFE9A3", 1.0)),
        sprite("trophy_silver", trophy_shapes("#C9D1DE", "#8A93A6", "#F0F3F8", 0.9)),
        sprite("trophy_bronze", trophy_shapes("#D08A4E", "#9A5A2B", "#F0BE8E", 0.8)),
        sprite("sign_archery", wooden_sign(["HIT A RING,", "WIN ITS TROPHY!"], fs=0.36, post=0.7)),
        sprite("prize_table", [rect((0, 0.3), (2.3, 0.16), "#E84A4A", ol(INK, 0.04)),
                               poly([(-1.1, 0.25), (1.1, 0.25), (0.95, -0.5), (-0.95, -0.5)], "#FFFFFF", ol(INK, 0.04)),
                               [rect((-0.8 + 0.4 * i, -0.1), (0.2, 0.7), "#E84A4A") for i in range(5)]]),
    ]
    tpos = (0.0, 1.1)
    tpl = root([
        bg_obj("bg_range"),
        obj("Target", tpos, [
            art("Stand", "archery_stand", (0, -0.6), -10),
            art("Face", "archery_face", (0, 0), 2),
            obj("Gold", (0, 0), None, [circle_col(gold_r)], layer=HIT_LAYER),
            obj("Silver", (0, 0), None, [poly_col(half_annulus((0, 0), gold_r, silver_r, True)),
                                         poly_col(half_annulus((0, 0), gold_r, silver_r, False))], layer=HIT_LAYER),
            obj("Bronze", (0, 0), None, [poly_col(half_annulus((0, 0), silver_r, bronze_r, True)),
                                         poly_col(half_annulus((0, 0), silver_r, bronze_r, False))], layer=HIT_LAYER),
            grade_point((0, 0), 0.3, 0.75, 1.1),
        ], [target_comp("ChoosableTarget", key, choosePrefKey="chooseArcheryPrize", defaultPrefValue="Bronze")]),
        art("Sign", "sign_archery", (1.1, -3.95), 6),
        art("PrizeTable", "prize_table", (-2.9, -2.05), 4),
        art("TrophyG", "trophy_gold", (-3.55, -1.1), 5, scale=0.62),
        art("TrophyS", "trophy_silver", (-2.85, -1.17), 5, scale=0.62),
        art("TrophyB", "trophy_bronze", (-2.2, -1.25), 5, scale=0.62),
    ])
    rec = record(key, "archery", 100, tpos, (0, 1.1), 2.4, (0, 1.1), 2.4, "archery_face", alias="ARROW_TARGET_1")
    return key, rec, sprites, tpl


def trophy_shapes(face, dark, light, s):
    o = ol(INK, 0.05)
    return [
        rrect((0, -0.95 * s), (1.2 * s, 0.3 * s), 0.06, WOOD_D, o),
        rect((0, -0.7 * s), (0.8 * s, 0.22 * s), dark, o),
        rect((0, -0.45 * s), (0.22 * s, 0.4 * s), face, o),
        line(arc((-0.55 * s, 0.45 * s), 0.32 * s, 90, 270, 10), 0.1 * s, dark),
        line(arc((0.55 * s, 0.45 * s), 0.32 * s, -90, 90, 10), 0.1 * s, dark),
        poly([(-0.62 * s, 0.85 * s), (0.62 * s, 0.85 * s), (0.5 * s, 0.1 * s), (0.15 * s, -0.25 * s),
              (-0.15 * s, -0.25 * s), (-0.5 * s, 0.1 * s)], face, o),
        ell((-0.2 * s, 0.45 * s), (0.16 * s, 0.5 * s), light),
        poly(star((0.05 * s, 0.42 * s), 0.22 * s, 0.1 * s), light),
    ]


# ---------------------------------------------------------------------------------------------
# 9. Picnic in the park: a pizza on a stand, a hungry pup next to it.
@stage
def pizza():
    key = "pizza"
    pep = [(0, 0), (0.6, 0.45), (-0.55, 0.5), (-0.65, -0.35), (0.5, -0.55), (0.05, 0.82), (-0.1, -0.8), (0.85, -0.05)]
    sprites = [
        backdrop("bg_park", [
            sky(["#6FC4EE", "#85CEF1", "#9BD7F4", "#B2E1F7", "#C9EBF9"], bottom=-0.9),
            sun((3.6, 5.2), 0.7),
            cloud((-3.4, 4.6), 0.7),
            round_tree((-4.4, 0.9), 1.2), round_tree((-2.8, 0.3), 0.8), round_tree((4.6, 0.5), 1.0),
            hills(-0.9, "#A8DB8A", [(0, 8, 0.4)]),
            ground(-1.5, [GREEN, "#74BC54", "#6CB44D", "#65AC47"]),
            [tuft((x, y)) for x, y in ((-3.8, -3.5), (-2.0, -4.2), (3.4, -3.8), (4.6, -2.6))],
        ]),
        sprite("picnic_table", [
            rect((0, 0), (5.2, 0.3), WOOD, ol(INK, 0.05)),
            rect((-2.1, -0.9), (0.3, 1.6), WOOD_D, ol(INK, 0.05)), rect((2.1, -0.9), (0.3, 1.6), WOOD_D, ol(INK, 0.05)),
            poly([(-2.6, 0.15), (2.6, 0.15), (2.3, -0.35), (-2.3, -0.35)], "#FFFFFF"),
            [rect((-2.3 + 0.46 * i + 0.23, -0.1), (0.23, 0.5), RED) for i in range(10)],
            rect((0, 0.2), (5.2, 0.08), RED_D),
        ]),
        sprite("pizza_stand", [line([(-0.5, -1.3), (0, 0.2)], 0.1, GREY_D), line([(0.5, -1.3), (0, 0.2)], 0.1, GREY_D),
                               rect((0, -1.3), (1.4, 0.12), GREY_D, ol(INK, 0.03))]),
        sprite("pizza", [
            circ((0, 0), 1.25, "#D98C3E", ol(INK, 0.06)),
            circ((0, 0), 1.05, "#FFD35C"),
            [ell((x * 0.9, y * 0.9), (0.22, 0.14), "#FFF0A0", rot=x * 40) for x, y in ((0.3, 0.2), (-0.4, 0.1), (0.1, -0.5))],
            [circ(p, 0.2, "#D63A2F", ol("#A8281F", 0.03)) for p in pep],
            [ell(p, (0.22, 0.12), GREEN_D, rot=a) for p, a in (((0.35, 0.05), 30), ((-0.3, -0.1), -20), ((0.0, 0.45), 60))],
        ]),
        sprite("dog", [
            ell((0, 0), (1.1, 1.2), "#F2C27A", ol(INK, 0.05)),
            circ((0.15, 0.85), 0.5, "#F2C27A", ol(INK, 0.05)),
            ell((-0.25, 0.95), (0.3, 0.6), "#B5794A", ol(INK, 0.04), rot=20),
            ell((0.55, 0.95), (0.3, 0.6), "#B5794A", ol(INK, 0.04), rot=-20),
            circ((0.0, 0.9), 0.07, INK), circ((0.3, 0.9), 0.07, INK), ell((0.15, 0.68), (0.2, 0.14), INK),
            ell((0.15, 0.48), (0.16, 0.2), "#FF7E9E", ol(INK, 0.03)),
            line([(-0.5, -0.2), (-0.9, 0.2)], 0.12, "#F2C27A"),
            ell((-0.2, -0.55), (0.4, 0.22), "#F2C27A", ol(INK, 0.04)), ell((0.3, -0.55), (0.4, 0.22), "#F2C27A", ol(INK, 0.04)),
        ]),
        sprite("heart", [circ((-0.12, 0.05), 0.14, PINK), circ((0.12, 0.05), 0.14, PINK),
                         poly([(-0.25, 0.0), (0.25, 0.0), (0, -0.28)], PINK)]),
    ]
    tpos = (0.0, 0.9)
    tpl = root([
        bg_obj("bg_park"),
        art("Table", "picnic_table", (0, -1.55), -20),
        art("Stand", "pizza_stand", (0, -0.1), -5),
        art("Dog", "dog", (-3.0, -2.6), -4),
        art("Heart", "heart", (-2.7, -1.1), -3, comps=[bob(0.2, 1.1)]),
        obj("Target", tpos, [
            art("Pizza", "pizza", (0, 0), 2),
            grade_point((0, 0), 0.25, 0.6, 0.95),
        ], [target_comp("AimPositionTarget", key, fix=[0, -0.4, 0]), circle_col(1.25)], layer=HIT_LAYER),
    ])
    rec = record(key, "pizza", 75, tpos, (0, 0.9), 2.4, (0, 0.9), 2.3, "pizza")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 10. The cat cut-out is back, patched where it was hit. This time: the target it holds up.
@stage
def cat_returns():
    key = "cat_returns"
    sprites = [
        backyard("bg_backyard_dusk", ["#5B4B9A", "#8A5FA8", "#C66F9F", "#F08C7E", "#FFB47A"], "#7E9E6A",
                 ["#6FAE52", "#66A54B", "#5E9C45", "#57923F"], [circ((-3.2, 0.6), 1.0, "#FFD27A"),
                                                                 circ((-3.2, 0.6), 1.4, "#FFD27A44")]),
        sprite("plaster", [
            rrect((0, 0), (0.9, 0.32), 0.14, "#F7C9A8", ol(INK, 0.04), rot=40),
            rrect((0, 0), (0.9, 0.32), 0.14, "#F7C9A8", ol(INK, 0.04), rot=-40),
            rect((0, 0), (0.26, 0.26), "#E8A887", rot=45),
        ], size=(1.0, 1.0)),
        sprite("held_target", [
            rect((0, -1.55), (0.14, 2.6), WOOD_D, ol(INK, 0.04)),
            circ((0, 0), 0.72, WHITE, ol(INK, 0.05)), circ((0, 0), 0.5, RED), circ((0, 0), 0.3, WHITE),
            circ((0, 0), 0.14, RED), circ((0, 0), 0.03, INK),
        ]),
        sprite("bubble_not_me", [
            rrect((0, 0), (2.8, 1.1), 0.5, WHITE, ol(INK, 0.05)),
            poly([(-0.7, -0.5), (-1.1, -0.95), (-0.3, -0.52)], WHITE, ol(INK, 0.05)),
            rect((-0.62, -0.48), (0.5, 0.1), WHITE),
            text("NOT ME", (0, 0.2), 0.32, INK, box=(2.4, 0.4), what="bubble text"),
            text("AGAIN!", (0, -0.2), 0.32, RED, box=(2.4, 0.4), what="bubble text"),
        ]),
    ]
    tpos = (0.0, -2.6)
    sign_at = (1.9, 3.7)
    tpl = root([
        bg_obj("bg_backyard_dusk"),
        obj("Target", tpos, [
            obj("CatCutout", (-1.3, CAT_BELLY), [art("Art", "cat_cutout", (0, -CAT_BELLY), 2),
                                                 art("Plaster", "plaster", (0, 0), 4)]),
            obj("HeldTarget", sign_at, [grade_point((0, 0), 0.22, 0.45, 0.66)],
                [sr("held_target", 3), circle_col(0.72)], layer=HIT_LAYER),
            art("Bubble", "bubble_not_me", (-2.2, 5.8), 5, comps=[bob(0.08, 1.2)]),
        ], [target_comp("RememberableTarget", key, prefMemoryKey="memoryCatReturns",
                        rememberable=[{"prefKey": "memoryCatCutout", "transform": "@./Target/CatCutout/Plaster"}])]),
    ])
    sx, sy = tpos[0] + sign_at[0], tpos[1] + sign_at[1]
    rec = record(key, "cat's target", 65, tpos, (0, sy), 2.4, (sx - 0.6, sy), 2.3, "held_target")
    return key, rec, sprites, tpl


# 11. The store rating screen lives with the special stages (stages_special.py).


# ---------------------------------------------------------------------------------------------
# 12. A snowman: hit him anywhere, boop the carrot nose for an S.
@stage
def snowman():
    key = "snowman"
    import random
    rnd = random.Random(12)
    flakes = [circ((rnd.uniform(-6.5, 6.5), rnd.uniform(-4, 11)), rnd.choice((0.04, 0.06, 0.08)), "#FFFFFFCC")
              for _ in range(45)]
    sprites = [
        backdrop("bg_winter", [
            sky(["#9CC9EA", "#AED3EE", "#C0DDF2", "#D2E7F6", "#E3F0FA"], bottom=-0.8),
            hills(-0.6, "#F4F8FC", [(-3.5, 6, 1.0), (3.0, 7, 1.3)]),
            pine((-4.6, -1.2), 3.2, snow=WHITE), pine((-3.3, -0.9), 2.4, snow=WHITE), pine((4.4, -1.3), 3.6, snow=WHITE),
            ground(-1.4, ["#FFFFFF", "#F3F7FC", "#E8F0F9", "#DEE9F6"]),
            [ell((x, y), (1.6, 0.3), "#D6E4F2") for x, y in ((-3.0, -2.6), (2.6, -3.3), (-0.5, -4.2))],
            flakes,
        ]),
        sprite("snowman", [
            circ((0, 1.15), 1.3, WHITE, ol("#8FA6C2", 0.06)),
            circ((0, 2.95), 0.95, WHITE, ol("#8FA6C2", 0.06)),
            circ((0, 4.35), 0.7, WHITE, ol("#8FA6C2", 0.06)),
            line([(-0.8, 3.1), (-1.9, 3.8), (-2.1, 4.2)], 0.09, WOOD_D), line([(-1.7, 3.7), (-1.9, 3.4)], 0.07, WOOD_D),
            line([(0.8, 3.1), (1.9, 3.7), (2.2, 4.0)], 0.09, WOOD_D), line([(1.8, 3.65), (2.0, 3.35)], 0.07, WOOD_D),
            rrect((0, 3.75), (1.6, 0.32), 0.14, RED, ol(INK, 0.04)),
            poly([(0.3, 3.7), (0.75, 3.6), (0.85, 2.9), (0.45, 2.95)], RED, ol(INK, 0.04)),
            [circ((0, y), 0.09, BLACK) for y in (3.2, 2.75, 1.6, 1.0)],
            circ((-0.25, 4.55), 0.08, BLACK), circ((0.2, 4.55), 0.08, BLACK),
            [circ((0.34 * math.cos(math.radians(a)), 4.3 + 0.34 * math.sin(math.radians(a))), 0.05, BLACK)
             for a in (215, 240, 270, 300, 325)],
            poly([(0.0, 4.43), (1.0, 4.28), (0.0, 4.17)], ORANGE, ol(INK, 0.04)),
            line([(0.35, 4.36), (0.4, 4.25)], 0.03, ORANGE_D), line([(0.62, 4.32), (0.66, 4.24)], 0.03, ORANGE_D),
        ]),
        sprite("sign_snowman", wooden_sign(["BOOP", "THE NOSE!"], fs=0.4, post=0.8)),
        sprite("snowflake", [line([(-0.15, 0), (0.15, 0)], 0.03, WHITE), line([(0, -0.15), (0, 0.15)], 0.03, WHITE),
                             line([(-0.1, -0.1), (0.1, 0.1)], 0.03, WHITE), line([(-0.1, 0.1), (0.1, -0.1)], 0.03, WHITE)]),
    ]
    tpos = (-0.3, -2.8)
    nose = (0.5, 4.3)
    tpl = root([
        bg_obj("bg_winter"),
        [art("Flake%d" % i, "snowflake", (x, y), -80, comps=[tween("LocalMove", (0.3, -0.5, 0), d)])
         for i, (x, y, d) in enumerate(((-3.0, 4.5, 2.2), (2.5, 5.0, 2.6), (3.6, 2.0, 2.0), (-4.0, 1.5, 2.4)))],
        obj("Target", tpos, [
            art("Snowman", "snowman", (0, 0), 2),
            grade_point(nose, 0.2, 0.5, 1.0),
        ], [target_comp("HitPositionTarget", key), circle_col(1.3, (0, 1.15)), circle_col(0.95, (0, 2.95)),
            circle_col(0.7, (0, 4.35)),
            # The S spot (the nose) sits at the head's edge: without this a shot
            # a little right of it, or on the carrot's tip, missed the snowman.
            circle_col(0.45, (nose[0] + 0.05, nose[1]))], layer=HIT_LAYER),
        art("Sign", "sign_snowman", (2.75, -3.7), 6),
    ])
    ny = tpos[1] + nose[1]
    rec = record(key, "snowman", 85, tpos, (0, ny - 0.9), 2.9, (tpos[0] + nose[0], ny), 2.5, "snowman")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 13. The trophy room: the trophy you won at the range, and its banner. Shoot the star.
def banner(face, word):
    return [
        line([(-1.6, 1.0), (-1.6, 1.35), (1.6, 1.35), (1.6, 1.0)], 0.06, GOLD_D),
        poly([(-1.7, 1.0), (1.7, 1.0), (1.7, -0.6), (0, -1.1), (-1.7, -0.6)], face, ol(INK, 0.06)),
        poly(star((0, 0.35), 0.4, 0.18), "#FFFFFFCC"),
        text(word, (0, -0.3), 0.34, WHITE),
    ]


@stage
def trophy():
    key = "trophy"
    folds = [rect((x, 4.0), (0.16, 18), "#8E1F2C") for x in (-5.6, -5.0, -4.4, 4.4, 5.0, 5.6)]
    sprites = [
        backdrop("bg_hall", [
            rect((0, 4.0), (BG_W, 18), "#4B3B6E"),
            [rect((-6.5 + 1.0 * i, 4.0), (0.5, 18), "#54437A") for i in range(14)],
            poly([(-1.2, 13), (1.2, 13), (3.2, -2.0), (-3.2, -2.0)], "#FFF3B01C"),
            poly([(-6.6, 13), (-3.8, 13), (-3.6, 4.0), (-4.4, -2.0), (-6.6, -2.0)], "#B3283A", ol(INK, 0.05)),
            poly([(6.6, 13), (3.8, 13), (3.6, 4.0), (4.4, -2.0), (6.6, -2.0)], "#B3283A", ol(INK, 0.05)),
            folds,
            ground(-2.0, ["#A86F3E", "#9C6538", "#915C32", "#86532C"]),
            ell((0, -2.5), (6.0, 0.9), "#FFF3B030"),
        ]),
        sprite("podium", [
            rect((0, 0), (2.6, 1.6), "#F6F1E7", ol(INK, 0.05)), rect((0, 0.75), (2.8, 0.2), GOLD, ol(INK, 0.04)),
            shadow_text("No.1", (0, -0.1), 0.5, GOLD_D, INK, 0.03),
        ]),
        sprite("banner_gold", banner(GOLD_D, "GOLD!")),
        sprite("banner_silver", banner("#8A93A6", "SILVER!")),
        sprite("banner_bronze", banner("#9A5A2B", "BRONZE!")),
        sprite("star_ornament", [
            line([(0, 0.55), (0, 2.6)], 0.04, GOLD_D),
            poly(star((0, 0), 0.62, 0.28), GOLD, ol(GOLD_D, 0.06)),
            poly(star((-0.06, 0.07), 0.3, 0.13), "#FFE9A3"),
        ]),
        sprite("sparkle", [poly(star((0, 0), 0.25, 0.06, 4), "#FFF3B0")]),
    ]
    star_world = (0.0, 3.75)
    tpos = star_world  # the result centres on the target's origin: the star that was shot
    dy = -5.75        # from the star down to the stage floor line the props were laid out on
    tpl = root([
        bg_obj("bg_hall"),
        art("SparkleA", "sparkle", (-2.2, 2.8), 5, comps=[tween("Scale", (0.5, 0.5, 0), 0.8, relative=False)]),
        art("SparkleB", "sparkle", (2.4, 1.6), 5, comps=[tween("Scale", (0.5, 0.5, 0), 1.1, relative=False)]),
        obj("Target", tpos, [
            art("Podium", "podium", (0, 0.8 + dy), -5),
            art("Trophy", "trophy_bronze", (0, 2.9 + dy), 2, scale=1.35),
            art("Banner", "banner_bronze", (-2.6, 4.6 + dy), 1),
            obj("Star", (0, 0), [grade_point((0, 0), 0.2, 0.42, 0.6)], [sr("star_ornament", 3), circle_col(0.6)],
                layer=HIT_LAYER),
        ], [target_comp("ChosenTarget", key, chosen=[
            {"chosenPrefKey": "chooseArcheryPrize", "defaultPrefValue": "Bronze",
             "chosenRenderer": "@./Target/Trophy#SpriteRenderer",
             "info": [{"prefValue": "Gold", "sprite": "sprite:trophy_gold", "pos": [0, r3(3.2 + dy), 0]},
                      {"prefValue": "Silver", "sprite": "sprite:trophy_silver", "pos": [0, r3(3.05 + dy), 0]},
                      {"prefValue": "Bronze", "sprite": "sprite:trophy_bronze", "pos": [0, r3(2.9 + dy), 0]}]},
            {"chosenPrefKey": "chooseArcheryPrize", "defaultPrefValue": "Bronze",
             "chosenRenderer": "@./Target/Banner#SpriteRenderer",
             "info": [{"prefValue": "Gold", "sprite": "sprite:banner_gold", "pos": [-2.6, r3(4.6 + dy), 0]},
                      {"prefValue": "Silver", "sprite": "sprite:banner_silver", "pos": [-2.6, r3(4.6 + dy), 0]},
                      {"prefValue": "Bronze", "sprite": "sprite:banner_bronze", "pos": [-2.6, r3(4.6 + dy), 0]}]},
        ])]),
    ])
    sy = star_world[1]
    rec = record(key, "trophy", 95, tpos, (0, sy - 0.6), 2.2, (0, sy), 2.3, "trophy_gold")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 14. The shooting gallery: a pyramid of red bean cans; the top one hides a mouse.
def can_shapes(face, label):
    return [
        rrect((0, 0), (0.8, 1.1), 0.08, "#C9CCD6", ol(INK, 0.05)),
        rect((0, 0), (0.8, 0.72), face, ol(INK, 0.04)),
        ell((0, 0.04), (0.5, 0.4), "#F6F1DC"),
        [circ((x, y), 0.07, "#B8453B") for x, y in ((-0.08, 0.08), (0.08, 0.0), (0.0, -0.06), (0.1, 0.12))],
        text(label, (0, -0.26), 0.13, WHITE),
        rect((-0.25, 0), (0.06, 1.0), "#FFFFFF40"),
    ]


@stage
def red_bean_cans():
    key = "red_bean_cans"
    scallops = [ell((-6.5 + 1.0 * i, 4.35), (1.0, 0.6), RED if i % 2 == 0 else WHITE, ol(INK, 0.04)) for i in range(14)]
    sprites = [
        backdrop("bg_gallery", [
            rect((0, 4.0), (BG_W, 18), "#2F4E8F"),
            [poly(star((x, y), 0.25, 0.11), "#FFD23F55") for x in (-4.5, -1.5, 1.5, 4.5) for y in (0.5, 2.8)],
            [poly(star((x, y), 0.18, 0.08), "#FFFFFF40") for x in (-3.0, 0.0, 3.0) for y in (1.6, 3.8)],
            rect((0, 8.5), (BG_W, 8), RED, ol(INK, 0.05)),
            [rect((-6.5 + 1.0 * i, 8.5), (0.5, 8), WHITE) for i in range(0, 14, 2)],
            scallops,
            rect((-6.2, 0), (0.5, 10), WOOD_D, ol(INK, 0.05)), rect((6.2, 0), (0.5, 10), WOOD_D, ol(INK, 0.05)),
            ground(-1.6, [WOOD, "#BC7F48", "#AE743F", "#A06937"]),
            rect((0, -1.6), (BG_W, 0.2), WOOD_L, ol(INK, 0.04)),
            [circ((x, -3.0), 0.35, c, ol(INK, 0.04)) for x, c in ((-3.5, YELLOW), (-2.5, BLUE), (2.5, GREEN), (3.5, PINK))],
        ]),
        sprite("can_red", can_shapes("#D9443B", "BEANS")),
        sprite("mouse", [
            circ((-0.22, 0.28), 0.16, "#B8B2C6", ol(INK, 0.04)), circ((0.22, 0.28), 0.16, "#B8B2C6", ol(INK, 0.04)),
            circ((-0.22, 0.28), 0.08, "#FFB8C8"), circ((0.22, 0.28), 0.08, "#FFB8C8"),
            ell((0, 0), (0.56, 0.5), "#C9C4D6", ol(INK, 0.04)),
            circ((-0.1, 0.05), 0.05, INK), circ((0.1, 0.05), 0.05, INK), circ((0, -0.08), 0.05, "#FF7E9E"),
            shadow_text("!", (0.27, 0.42), 0.3, YELLOW, INK, 0.03),
        ]),
        sprite("sign_cans", wooden_sign(["TOP CAN", "ONLY!"], fs=0.4, post=0.6, board="#E8A13A")),
    ]
    shelf = -1.5
    cans = []
    for row, (n, y) in enumerate(((3, shelf + 0.55), (2, shelf + 1.65))):
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.86
            cans.append(art("Can%d%d" % (row, i), "can_red", (x, y), 2))
    tpos = (0.0, shelf + 2.2)
    tpl = root([
        bg_obj("bg_gallery"),
        cans,
        obj("Target", tpos, [
            art("Mouse", "mouse", (0, 0.35), 1),
            art("TopCan", "can_red", (0, 0.55), 3, comps=[box_col((0.8, 1.1))], layer=HIT_LAYER),
            grade_point((0, 0.55), 0.18, 0.36, 0.5),
        ], [target_comp("RemovableTarget", key, removeTarget=["@./Target/TopCan"])]),
        art("Sign", "sign_cans", (-2.75, -3.6), 6),
    ])
    cy = tpos[1] + 0.55
    rec = record(key, "red bean can", 110, tpos, (0, cy), 2.3, (0, cy), 2.0, "can_red", alias="RED_BEAN_CAN",
                 delay=1.3)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 15. Western: three wanted posters on the saloon wall; the third bandit is the one.
def poster(reward, face, bandana, tag):
    return [
        rect((0.05, -0.05), (2.1, 2.9), "#00000033"),
        poly([(-1.05, 1.45), (1.05, 1.45), (1.02, -1.4), (0.7, -1.45), (-1.0, -1.45)], "#F1DEB0", ol(INK, 0.05)),
        text("WANTED", (0, 1.05), 0.36, "#7A3B1C"),
        rect((0, 0.05), (1.5, 1.3), "#E8CF98", ol("#7A3B1C", 0.03)),
        circ((0, 0.0), 0.42, face, ol(INK, 0.04)),
        poly([(-0.65, 0.38), (0.65, 0.38), (0.4, 0.53), (0.3, 0.92), (-0.3, 0.92), (-0.4, 0.53)], "#6B3E1E",
             ol(INK, 0.03)),
        circ((-0.14, 0.12), 0.05, INK), circ((0.14, 0.12), 0.05, INK),
        poly([(-0.42, -0.02), (0.42, -0.02), (0.3, -0.35), (0, -0.45), (-0.3, -0.35)], bandana, ol(INK, 0.03)),
        text(reward, (0, -0.85), 0.4, "#7A3B1C"),
        text(tag, (0, -1.2), 0.24, "#7A3B1C"),
        circ((0, 1.32), 0.06, GREY_D),
    ]


@stage
def wanted():
    key = "wanted"
    planks = [rect((0, y), (BG_W, 0.9), c, ol("#6B3E1E", 0.03)) for y, c in
              zip([-0.9 + 0.9 * i for i in range(10)], ["#B07A46", "#A8703E", "#B8834E", "#A06A3A"] * 3)]
    sprites = [
        backdrop("bg_western", [
            sky(["#F4A259", "#F6B26B", "#F8C27E", "#FAD291", "#FCE2A5"], bottom=-1.0),
            planks,
            rect((0, 7.5), (BG_W, 0.5), "#6B3E1E"),
            ground(-1.35, ["#E0B07A", "#D6A56F", "#CC9B65", "#C2905B"]),
            rect((0, -1.3), (BG_W, 0.18), "#6B3E1E"),
            poly([(-5.8, -1.4), (-5.2, -0.6), (-4.8, -1.4)], "#5DA046", ol(INK, 0.04)),
            rrect((4.6, -2.6), (0.5, 1.8), 0.25, GREEN_D, ol(INK, 0.04)),
            rrect((4.2, -2.2), (0.3, 0.7), 0.15, GREEN_D, ol(INK, 0.04)),
        ]),
        sprite("poster_1", poster("$100", "#F2C9A0", "#4A90E2", "No.1 JOE")),
        sprite("poster_2", poster("$200", "#E8B48A", "#7CC35B", "No.2 SLIM")),
        sprite("poster_3", poster("$300", "#D9A27A", "#E84A4A", "No.3 LOU")),
        sprite("sign_wanted", wooden_sign(["ONLY", "No.3!"], fs=0.42, post=0.6, board="#8A4B22")),
    ]
    tpos = (2.4, 1.5)
    tpl = root([
        bg_obj("bg_western"),
        art("Poster1", "poster_1", (-2.45, 1.6), 1, rot=-3),
        art("Poster2", "poster_2", (0.0, 1.4), 1, rot=2),
        obj("Target", tpos, [
            art("Poster", "poster_3", (0, 0), 2),
            grade_point((0, 0.05), 0.22, 0.5, 0.8),
        ], [target_comp("StaticTarget", key), box_col((2.05, 2.85))], layer=HIT_LAYER, rot=-2),
        art("Sign", "sign_wanted", (-2.75, -3.7), 6),
    ])
    rec = record(key, "wanted no.3", 90, tpos, (0, 1.55), 2.3, (0.4, 1.55), 3.3, "poster_3", alias="WANTED_3")
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 16. City alley: three spray cans on a crate, the pink one hisses.
def spray_can_shapes(face, cap):
    return [
        rrect((0, 0), (0.7, 1.4), 0.12, face, ol(INK, 0.05)),
        rect((0, 0.05), (0.7, 0.6), WHITE, ol(INK, 0.03)),
        poly([(-0.12, 0.2), (0.05, 0.3), (0.15, 0.0), (-0.05, -0.12)], face),
        poly([(-0.35, 0.7), (0.35, 0.7), (0.22, 0.88), (-0.22, 0.88)], "#C9CCD6", ol(INK, 0.04)),
        rrect((0, 0.98), (0.3, 0.22), 0.06, cap, ol(INK, 0.04)),
        rect((-0.22, -0.1), (0.06, 1.1), "#FFFFFF40"),
    ]


@stage
def spray_can():
    key = "spray_can"
    bricks = []
    for row in range(16):
        y = -1.2 + 0.5 * row
        off = 0.5 if row % 2 else 0.0
        for i in range(-8, 8):
            x = i * 1.0 + off
            c = ["#C9634F", "#BD5A47", "#D26C57"][(row * 7 + i) % 3]
            bricks.append(rect((x, y), (0.94, 0.44), c))
    sprites = [
        backdrop("bg_alley", [
            rect((0, 3.0), (BG_W, 20), "#8F4436"), bricks,
            poly([(-4.6, 2.2), (-3.0, 3.6), (-1.5, 2.6), (-2.6, 1.4)], "#3FC1B0CC"),
            text("HI!", (-3.1, 2.55), 0.8, YELLOW, rot=8),
            poly(star((3.6, 3.6), 0.9, 0.4, 5), "#8E6CDFCC"),
            text("WOW", (3.6, 2.2), 0.5, "#FF7EB6", rot=-6),
            line([(-4.9, 4.8), (-3.9, 5.2), (-2.8, 4.7), (-1.7, 5.3)], 0.12, "#FFD23F"),
            ground(-1.45, ["#8A8498", "#7F798E", "#747084", "#6A667A"]),
            rect((0, -1.45), (BG_W, 0.15), "#A39DB2"),
        ]),
        sprite("crate", [
            rect((0, 0), (3.2, 1.5), WOOD, ol(INK, 0.05)),
            rect((0, 0.5), (3.2, 0.14), WOOD_D), rect((0, -0.5), (3.2, 0.14), WOOD_D),
            line([(-1.5, -0.65), (1.5, 0.65)], 0.1, WOOD_D),
        ]),
        sprite("spray_blue", spray_can_shapes(BLUE, BLUE_D)),
        sprite("spray_pink", spray_can_shapes("#FF5FA8", "#D63A86")),
        sprite("spray_yellow", spray_can_shapes(YELLOW, "#E0A800")),
        sprite("sign_spray", [
            rrect((0, 0), (3.8, 1.3), 0.2, "#FFFFFF22"),
            shadow_text("PINK", (0, 0.25), 0.5, "#FF5FA8", INK, 0.04),
            text("ONE ONLY", (0, -0.3), 0.32, WHITE, rot=-3),
        ]),
        sprite("paint_drip", [rrect((0, 0), (0.14, 0.6), 0.07, "#FF5FA8"), circ((0, -0.3), 0.1, "#FF5FA8")]),
    ]
    tpos = (0.0, -0.45)
    tpl = root([
        bg_obj("bg_alley"),
        art("SignWall", "sign_spray", (0.6, 4.2), -50),
        art("Crate", "crate", (0, -1.15), -10),
        art("BlueCan", "spray_blue", (-0.95, 0.25), 1),
        art("YellowCan", "spray_yellow", (0.95, 0.25), 1),
        obj("Target", tpos, [
            art("SprayCan", "spray_pink", (0, 0.7), 3, comps=[box_col((0.7, 1.4))], layer=HIT_LAYER),
            grade_point((0, 0.75), 0.2, 0.4, 0.58),
        ], [target_comp("SoundingTarget", key, soundName="spray")]),
        art("Drip", "paint_drip", (-4.2, 1.6), -40, comps=[tween("LocalMove", (0, -0.25, 0), 2.5)]),
    ])
    cy = tpos[1] + 0.75
    rec = record(key, "paint spray", 100, tpos, (0, cy), 2.2, (0, cy), 2.4, "spray_pink", alias="PAINT_SPRAY",
                 delay=1.4)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# 17. Sunset over the village: ring the old bell. The last stage for now.
@stage
def bell():
    key = "bell"
    houses = []
    for x, w, h, c, roof in ((-5.0, 1.6, 1.2, "#6B4C7A", "#4B3357"), (-3.4, 1.4, 1.6, "#5E4570", "#43304F"),
                             (3.3, 1.5, 1.3, "#6B4C7A", "#4B3357"), (4.9, 1.7, 1.8, "#5E4570", "#43304F")):
        houses.append(rect((x, -1.0 + h / 2), (w, h), c))
        houses.append(poly([(x - w / 2 - 0.1, -1.0 + h), (x + w / 2 + 0.1, -1.0 + h), (x, -1.0 + h + 0.8)], roof))
        houses.append(rect((x, -1.0 + h * 0.55), (0.3, 0.35), "#FFD27A"))
    sprites = [
        backdrop("bg_village", [
            sky(["#4B3B8F", "#7A4E9E", "#B35F97", "#E8788A", "#FFA07A", "#FFC38A"], bottom=-1.0),
            circ((0, -0.6), 1.6, "#FFD27A66"), circ((0, -0.6), 1.1, "#FFD27A"),
            cloud((-3.3, 4.2), 0.8, "#FFC3D888"), cloud((3.0, 5.4), 0.6, "#FFC3D888"),
            houses,
            ground(-1.2, ["#5E7A4E", "#567248", "#4E6A42", "#46613C"]),
        ]),
        sprite("bell_frame", [
            rect((-2.1, 0), (0.4, 5.6), WOOD_D, ol(INK, 0.05)), rect((2.1, 0), (0.4, 5.6), WOOD_D, ol(INK, 0.05)),
            rect((0, 2.6), (5.2, 0.45), WOOD, ol(INK, 0.05)),
            poly([(-2.8, 2.85), (2.8, 2.85), (0, 4.0)], "#B8453B", ol(INK, 0.05)),
            line([(-2.1, -1.5), (-1.0, 2.4)], 0.14, WOOD_D), line([(2.1, -1.5), (1.0, 2.4)], 0.14, WOOD_D),
        ]),
        sprite("bell", [
            rect((0, 1.1), (0.3, 0.35), "#8A5A1E", ol(INK, 0.04)),
            poly([(-0.55, 0.95)] + arc((0, 0.5), 0.55, 180, 0, 10)[1:-1] + [(0.55, 0.95)] +
                 [(0.6, 0.4), (0.75, -0.3), (1.05, -0.65), (-1.05, -0.65), (-0.75, -0.3), (-0.6, 0.4)],
                 "#E0A43A", ol(INK, 0.06)),
            rrect((0, -0.68), (2.2, 0.24), 0.1, "#C98A2A", ol(INK, 0.05)),
            ell((-0.3, 0.35), (0.22, 0.7), "#FFE09A", rot=8),
            circ((0, -0.88), 0.16, "#6B4C2A", ol(INK, 0.04)),
        ]),
        sprite("sign_bell", wooden_sign(["RING", "THE BELL!"], fs=0.42, post=0.8)),
    ]
    tpos = (0.0, 2.2)
    tpl = root([
        bg_obj("bg_village"),
        art("Frame", "bell_frame", (0, 0.4), -10),
        obj("Target", tpos, [
            obj("Bell", (0, 0), [grade_point((0, 0.1), 0.22, 0.5, 0.8)],
                [sr("bell", 3), poly_col([(-0.55, 0.95), (0.55, 0.95), (0.6, 0.4), (0.75, -0.3), (1.1, -0.8),
                                          (-1.1, -0.8), (-0.75, -0.3), (-0.6, 0.4)])], layer=HIT_LAYER),
        ], [target_comp("SoundingTarget", key, soundName="bell")]),
        art("Sign", "sign_bell", (2.75, -3.55), 6),
    ])
    by = tpos[1] + 0.1
    rec = record(key, "bell", 120, tpos, (0, by), 2.4, (0, by), 2.4, "bell", delay=1.6)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Play order: the first five simple stages as they were, then the timed stages mixed in among
# the others. Stage ids follow this order.
import stages_timed  # noqa: E402  (it reads the helpers above)
import stages_movers  # noqa: E402
import stages_paths  # noqa: E402
import stages_memory  # noqa: E402
import stages_swing  # noqa: E402
import stages_reaction  # noqa: E402  (its stages register through `stage`)
import stages_launch  # noqa: E402
import stages_special  # noqa: E402
import coming_soon  # noqa: E402

PLAY_ORDER = [
    "paper_target", "bean_can", "balloons", "alarm_clock", "apple",
    "candle_first", "pendulum", "hotdog_sauce",
    "range_panels", "last_leaf", "thief_wall", "cat_cutout", "boomerang", "traffic_light", "toy_car", "ant_butter",
    "spider", "whack_mole", "paper_ship", "party_balloon",
    "football", "message",
    "roly_poly", "candles", "xmas_star", "grape",
    "archery", "phone", "flying_fish", "tire_road", "pizza", "ghost_windows", "summer_sea", "ladybugs", "cat_returns",
    "phone_toss", "faucet", "thief_zigzag",
    "popcorn", "skip_button", "piece_of_popcorn",
    "hotdog", "paper_plane", "fireplace", "balloon_sway", "burger",
    "rating", "garden_spider", "cellar_spider", "toilet_paper", "ghost_drift", "snowman", "lookalikes", "clay_pigeon",
    "trophy", "circus_rings", "spring_stairs", "red_bean_cans",
    "boss", "cereal", "channels",
    "bubbles", "merry_xmas", "cafe", "soap",
    "wanted", "spray_can", "bell",
    "rotation_pizza", "cafe_fly",
    "toilet_paper_holder",
    "coming_soon",  # always last
]
PLAY_ORDER = stages_reaction.mixed_in(PLAY_ORDER)


def _ordered():
    by_name = {fn.__name__: fn for fn in STAGES + stages_timed.TIMED + stages_movers.MOVERS + stages_paths.PATHS +
               stages_memory.MEMORY + stages_swing.SWING}
    by_name.update({fn.__name__: fn for fn in stages_launch.LAUNCH + stages_special.SPECIAL})
    assert sorted(by_name) == sorted(PLAY_ORDER), "PLAY_ORDER must name every stage once"
    coming_soon.check_coming_soon_last([PLAY_ORDER])
    return [by_name[name] for name in PLAY_ORDER]


STAGES[:] = _ordered()
