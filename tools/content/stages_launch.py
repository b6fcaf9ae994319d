"""The launch stages: the shot sends something flying (a football into the goal, a popcorn bowl, a
cereal bowl, popcorn raining into a bucket, a toilet roll off its holder).

The flying parts are 2D bodies off the hit layer; only the part the shot must touch carries a
layer-8 collider, and a static floor keeps the pieces on the screen. Each function returns
(key, record, sprites, template), as the stages in stages.py do; stages.py mixes them into the
play order.
"""
import math
import random

from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

LAUNCH = []


def launch(fn):
    LAUNCH.append(fn)
    return fn


def body(kinematic=True, gravity=1.0):
    c = {"type": "Rigidbody2D", "bodyType": "Kinematic" if kinematic else "Dynamic"}
    if gravity != 1.0:
        c["gravityScale"] = r3(float(gravity))
    return c


def trigger(c):
    """A hit collider the flying pieces pass through (queries still find it)."""
    c = dict(c)
    c["isTrigger"] = True
    return c


def floor(name, y, x0=-7, x1=7):
    """A static floor and two walls off the hit layer: the pieces land and stay in view."""
    return obj(name, (0, 0), None, [{"type": "EdgeCollider2D",
                                     "points": [pt((x0, y + 12)), pt((x0, y)), pt((x1, y)), pt((x1, y + 12))]}])


# ---------------------------------------------------------------------------------------------
# A football in front of a goal: kick it from below so it lands inside the goal mouth.
# At distance 8 from the perspective point (0, -12.16), y -4.16, the ball would be at scale 1 but sit on
# the scope's rim; a little higher it rests at scale 0.97, in full view with the spot to kick.
BALL_REST = (0, -3.75)
SHOOT_POWER = 7.0
GOAL = (-2.0, 2.55, 4.0, 1.4)   # x, y, width, height in the stage group's space
# The bullseye below the ball's centre: deep enough that every shot inside its S ring lands in the goal
# (a kick's sideways lean is the aim's x offset over its depth, divided by 2.5).
KICK_DEPTH = 0.35
BALL_R = 0.45


@launch
def football():
    key = "football"
    gx, gy, gw, gh = GOAL
    sprites = [
        backdrop("bg_pitch", [
            sky(["#63BDEB", "#7AC8EF", "#92D3F4", "#AADDF6"], bottom=3.6),
            # stands behind the pitch
            rect((0, 5.2), (BG_W, 3.2), "#5E6A8A"),
            [circ((x * 0.45 - 7, 4.3 + (x % 3) * 0.55), 0.16, ["#E84A4A", "#FFD23F", "#4A90E2", WHITE][x % 4])
             for x in range(32)],
            rect((0, 3.6), (BG_W, 0.25), WHITE),
            ground(3.5, ["#6CB44D", "#74BC54", "#7CC35B", "#85CA63", "#8FD16C"]),
            [rect((0, y), (BG_W, 0.9), "#FFFFFF10") for y in (2.2, 0.4, -1.6, -3.8)],
            # the penalty box in perspective
            line([(-3.6, 1.6), (3.6, 1.6)], 0.08, WHITE),
            line([(-3.6, 1.6), (-5.4, -3.0)], 0.09, WHITE), line([(3.6, 1.6), (5.4, -3.0)], 0.09, WHITE),
            line([(-5.4, -3.0), (5.4, -3.0)], 0.1, WHITE),
            circ((0, -2.0), 0.09, WHITE),
        ]),
        sprite("goal", [
            rect((0, gh / 2 - 0.05), (gw + 0.2, gh + 0.1), "#FFFFFF30"),
            [line([(x, -0.05), (x, gh)], 0.03, "#FFFFFFAA") for x in [gw * (i / 10.0 - 0.5) for i in range(11)]],
            [line([(-gw / 2, y), (gw / 2, y)], 0.03, "#FFFFFFAA") for y in [gh * i / 6.0 for i in range(7)]],
            line([(-gw / 2, -0.05), (-gw / 2, gh), (gw / 2, gh), (gw / 2, -0.05)], 0.13, WHITE),
        ]),
        sprite("keeper", [
            rrect((0, 0.55), (0.62, 0.7), 0.2, "#FF9F3F", ol(INK, 0.04)),
            circ((0, 1.05), 0.22, "#F2C29B", ol(INK, 0.04)),
            line([(-0.28, 0.75), (-0.62, 1.1)], 0.12, "#FF9F3F"), line([(0.28, 0.75), (0.62, 1.1)], 0.12, "#FF9F3F"),
            circ((-0.64, 1.12), 0.1, GREEN_D), circ((0.64, 1.12), 0.1, GREEN_D),
            line([(-0.15, 0.2), (-0.2, -0.2)], 0.14, BLACK), line([(0.15, 0.2), (0.2, -0.2)], 0.14, BLACK),
        ]),
        sprite("football", [
            circ((0, 0), BALL_R, WHITE, ol(INK, 0.05)),
            poly(star((0, 0), 0.16, 0.16, 5, 90), BLACK),
            [poly(star((0.31 * math.cos(math.radians(a)), 0.31 * math.sin(math.radians(a))), 0.1, 0.1, 5, a + 180),
                  BLACK) for a in (18, 90, 162, 234, 306)],
            ell((-0.16, 0.2), (0.16, 0.1), "#FFFFFFCC", rot=30),
        ]),
        sprite("ball_shadow", [ell((0, 0), (1.0, 0.26), "#00000040")]),
    ]
    tpl = root([
        bg_obj("bg_pitch"),
        art("Goal", "goal", (0, gy - 0.05), -20),
        art("Keeper", "keeper", (1.05, gy), -15, comps=[tween("LocalMove", (-2.1, 0, 0), 1.7)], scale=0.62),
        obj("Target", BALL_REST, [
            art("Shadow", "ball_shadow", (0.05, -0.4), 3),
            art("Ball", "football", (0, 0), 5),
            grade_point((0, -KICK_DEPTH), 0.12, 0.22, 0.3),
        ], [target_comp("Ball", key, shootPower=SHOOT_POWER, goalPost={"x": gx, "y": gy, "width": gw, "height": gh}),
            circle_col(BALL_R)], layer=HIT_LAYER),
    ])
    ky = BALL_REST[1] - KICK_DEPTH
    # A slow horizontal line: the kick is steered by where the aim lies below the centre.
    rec = record(key, "football", 40, BALL_REST, (0, ky + 0.15), 0.45, (0, ky), 2.0, "football", delay=1.6)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Bowls that burst: popcorn and cereal fly out and land on the table.
def corn(rnd):
    shapes = []
    for _ in range(4):
        shapes.append(circ((rnd.uniform(-0.1, 0.1), rnd.uniform(-0.08, 0.1)), rnd.uniform(0.1, 0.14), "#FFF3CF",
                           ol("#D9B66A", 0.025)))
    shapes.append(circ((0.02, -0.08), 0.05, "#E0A96D"))
    return shapes


def kitchen(name, wall, table_y):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), wall),
        [rect((x, 4), (0.08, 18), "#00000010") for x in range(-7, 8)],
        rrect((-3.4, 3.6), (2.4, 2.2), 0.1, SKY_L, ol(WOOD_D, 0.12)),
        line([(-3.4, 2.5), (-3.4, 4.7)], 0.08, WOOD_D), line([(-4.6, 3.6), (-2.2, 3.6)], 0.08, WOOD_D),
        rect((3.2, 4.2), (1.8, 0.12), WOOD_D), rrect((2.8, 4.6), (0.5, 0.7), 0.08, "#E84A4A", ol(INK, 0.04)),
        rrect((3.6, 4.55), (0.45, 0.6), 0.08, "#4A90E2", ol(INK, 0.04)),
        rect((0, table_y - 0.15), (BG_W, 0.3), WOOD_D),
        ground(table_y - 0.3, ["#E0A96D", "#D69E62", "#CC9358", "#C2894E"]),
    ])


def bowl_shapes(face, rim, label=None):
    shapes = [
        ell((0, -0.1), (3.0, 0.5), "#00000030"),
        poly([(-1.4, 0.9), (1.4, 0.9), (1.0, -0.35), (-1.0, -0.35)], face, ol(INK, 0.06)),
        ell((0, 0.9), (2.8, 0.42), rim, ol(INK, 0.05)),
    ]
    if label:
        shapes += shadow_text(label, (0, 0.3), 0.34, WHITE, INK, 0.03)
    return shapes


def burst_stage(key, name, icon, bg, wall, holder, piece_shapes, face, rim, label, kind, n, seed):
    rnd = random.Random(seed)
    table_y = -2.0
    tpos = (0, table_y + 0.35)
    sprites = [kitchen(bg, wall, table_y), sprite(icon, bowl_shapes(face, rim, label))]
    pieces = []
    for i in range(n):
        sname = "%s_piece_%d" % (key, i % 3)
        if i < 3:
            sprites.append(sprite(sname, piece_shapes(rnd)))
        x = -1.0 + 2.0 * (i % 7) / 6.0 + rnd.uniform(-0.08, 0.08)
        y = 0.95 + 0.2 * (i // 7) + rnd.uniform(-0.04, 0.04)
        pieces.append(obj("Piece%02d" % i, (x, y), None, [sr(sname, 4 + i % 2), circle_col(0.12), body()]))
    tpl = root([
        bg_obj(bg),
        floor("Table", table_y + 0.05),
        obj("Target", tpos, [
            obj(holder, (0, 0), pieces),
            art("Bowl", icon, (0, 0), 6),
            grade_point((0, 0.3), 0.2, 0.42, 0.64),
        ], [target_comp(kind, key), trigger(box_col((2.6, 1.3), (0, 0.3)))], layer=HIT_LAYER),
    ])
    sy = tpos[1] + 0.3
    rec = record(key, name, 45, tpos, (0, sy), 2.0, (0, sy), 2.4, icon, delay=2.0)
    return key, rec, sprites, tpl


@launch
def popcorn():
    return burst_stage("popcorn", "popcorn", "popcorn_bowl", "bg_kitchen_popcorn", "#F6E7D0", "Corns", corn,
                       "#E84A4A", "#FFF3CF", "POP", "Popcorn", 14, 31)


def cereal_ring(rnd):
    c = rnd.choice(["#FF9F3F", "#FFD23F", "#FF7EB6", "#7CC35B"])
    return [circ((0, 0), 0.14, c, ol("#00000040", 0.025)), circ((0, 0), 0.05, "#FFF6E0")]


@launch
def cereal():
    return burst_stage("cereal", "cereal", "cereal_bowl", "bg_kitchen_cereal", "#DDEFF6", "Cereals", cereal_ring,
                       "#4A90E2", "#FFFFFF", None, "Cereal", 14, 32)


# ---------------------------------------------------------------------------------------------
# Popcorn rains into a bucket at the cinema; shoot the bucket once the pieces have settled.
@launch
def piece_of_popcorn():
    key = "piece_of_popcorn"
    rnd = random.Random(33)
    floor_y = -2.9
    sprites = [
        backdrop("bg_cinema", [
            rect((0, 4), (BG_W, 18), "#3A1F3F"),
            rrect((0, 3.9), (9.6, 4.6), 0.2, "#F4ECD8", ol("#241C2E", 0.15)),
            rrect((0, 3.9), (9.0, 4.0), 0.1, "#8FD3F4"),
            [poly(star((x, 4.4), 0.3, 0.12), "#FFE680") for x in (-3, 0.5, 3.2)],
            rect((-5.2, 3.9), (0.6, 5.0), "#B8323A"), rect((5.2, 3.9), (0.6, 5.0), "#B8323A"),
            [rrect((x, -0.9 - 0.8 * r), (1.05, 0.75), 0.2, "#8E2F3A", ol("#241C2E", 0.05))
             for r in range(3) for x in (-4.4, -3.2, 3.2, 4.4)],
            ground(floor_y, ["#5A3A5E", "#523456", "#4A2F4E"]),
        ]),
        sprite("popcorn_bucket", [
            poly([(-0.9, 1.0), (0.9, 1.0), (0.65, -0.9), (-0.65, -0.9)], WHITE, ol(INK, 0.06)),
            [poly([(-0.9 + 0.36 * i, 1.0), (-0.72 + 0.36 * i, 1.0), (-0.6 + 0.26 * i, -0.9), (-0.65 + 0.26 * i, -0.9)],
                  RED) for i in range(0, 5, 2)],
            [circ((x, 1.05 + 0.1 * (i % 2)), 0.2, "#FFF3CF", ol("#D9B66A", 0.03)) for i, x in
             enumerate((-0.7, -0.4, -0.1, 0.2, 0.5, 0.75))],
            shadow_text("POP!", (0, 0.05), 0.36, RED_D, "#FFFFFF", 0.03),
        ]),
    ] + [sprite("falling_corn_%d" % i, corn(rnd)) for i in range(3)]
    tpos = (0.6, floor_y + 0.9)
    pieces = []
    for i in range(9):
        x = rnd.uniform(-3.6, 3.6)
        y = 2.0 + 0.7 * i
        pieces.append(obj("Piece%d" % i, (x, y), None,
                          [sr("falling_corn_%d" % (i % 3), 8), circle_col(0.13), body(kinematic=False, gravity=0.5)],
                          rot=rnd.uniform(0, 360)))
    tpl = root([
        bg_obj("bg_cinema"),
        floor("Floor", floor_y - 0.05),
        obj("Corns", (0, 0), pieces),
        obj("Target", tpos, [grade_point((0, 0.05), 0.18, 0.4, 0.62)],
            [target_comp("PieceOfPopcorn", key), sr("popcorn_bucket", 5), trigger(box_col((1.6, 1.9)))],
            layer=HIT_LAYER),
    ])
    rec = record(key, "popcorn bucket", 55, tpos, (0, tpos[1] + 0.05), 2.0, (tpos[0], tpos[1]), 2.6,
                 "popcorn_bucket", alias="PIECE_OF_POPCORN", delay=1.4)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A toilet roll on its wall holder: shot, it spins off in front of the holder.
@launch
def toilet_paper_holder():
    key = "toilet_paper_holder"
    sprites = [
        backdrop("bg_restroom", [
            rect((0, 4), (BG_W, 18), "#E9F6EF"),
            [rect((x, y), (0.95, 0.95), "#D8EEE3", ol("#C3E2D3", 0.03)) for x in range(-7, 8) for y in range(-6, 13)],
            rect((0, -3.2), (BG_W, 0.3), "#9CCBB5"),
            ground(-3.35, ["#C3B7A6", "#B9AC9B", "#AFA290"]),
            rrect((-3.6, 2.6), (1.8, 2.4), 0.1, "#BFE6F5", ol(GREY_D, 0.1)),
        ]),
        sprite("tp_holder_back", [rrect((0, 0), (2.4, 0.5), 0.2, GREY, ol(INK, 0.05)),
                                  rect((-1.1, -0.6), (0.2, 1.2), GREY_D, ol(INK, 0.04)),
                                  rect((1.1, -0.6), (0.2, 1.2), GREY_D, ol(INK, 0.04))]),
        sprite("tp_roll", [circ((0, 0), 0.8, WHITE, ol(GREY_D, 0.06)), circ((0, 0), 0.3, "#C9A27A", ol(INK, 0.04)),
                           rect((0.5, 0.0), (0.06, 0.6), "#E6E6EE"), rect((0.8, -0.9), (0.1, 1.8), WHITE)]),
        sprite("tp_holder_front", [rrect((0, 0), (2.0, 0.22), 0.1, "#D6D2E0", ol(INK, 0.05)),
                                   circ((-1.0, 0), 0.16, GREY_D, ol(INK, 0.04)), circ((1.0, 0), 0.16, GREY_D, ol(INK, 0.04))]),
    ]
    tpos = (0.6, 1.4)
    tpl = root([
        bg_obj("bg_restroom"),
        obj("Target", tpos, [
            art("HolderBack", "tp_holder_back", (0, 0), 1),
            obj("ToiletPaper", (-0.07, -0.96), [grade_point((0, 0), 0.2, 0.42, 0.62)],
                [sr("tp_roll", 2), circle_col(0.8), body()], layer=HIT_LAYER),
            art("ToiletPaperHolderFront", "tp_holder_front", (0, -0.96), 3),
        ], [target_comp("ToiletPaperHolder", key)]),
    ])
    ry = tpos[1] - 0.96
    rec = record(key, "toilet paper holder", 60, tpos, (0, ry), 2.2, (tpos[0] - 0.07, ry), 2.4, "tp_roll", delay=1.8)
    return key, rec, sprites, tpl
