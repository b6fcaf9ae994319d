"""The crossing movers: the target runs an endless circuit across the scene and the player leads it
(a thief by the wall, a zigzagging thief, a tyre, a toy car, a paper boat, a toilet roll, a row of
ladybugs).

Every Target sits at the group's x 0: the circuits state their walls for it. Each function returns
(key, record, sprites, template), as the stages in stages.py do; stages.py mixes them into the play
order.
"""
from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

MOVERS = []


def mover(fn):
    MOVERS.append(fn)
    return fn


def curve(*keys):
    return [list(k) for k in keys]


# A squash that dips and comes back: y scale 1 -> 0.92 -> 1 when used as the tween's ease.
SQUASH = curve((0, 0, 0, 4), (0.5, 1, 0, 0), (1, 0, -4, 0))


def thief_shapes(shirt):
    return [
        ell((0, -1.05), (1.0, 0.22), "#00000033"),
        line([(-0.18, -0.35), (-0.42, -1.0)], 0.2, BLACK), line([(0.18, -0.35), (0.4, -1.0)], 0.2, BLACK),
        rrect((0, 0.05), (0.8, 0.95), 0.25, shirt, ol(INK, 0.06)),
        [rect((0, y), (0.8, 0.1), WHITE) for y in (0.3, 0.0, -0.3)],
        line([(0.3, 0.3), (0.75, -0.05)], 0.16, shirt),
        circ((0.05, 0.78), 0.34, "#F2C29B", ol(INK, 0.05)),
        rect((0.05, 0.82), (0.72, 0.14), BLACK),
        circ((0.22, 0.82), 0.05, WHITE),
        ell((-0.55, 0.2), (0.62, 0.8), "#8A6A4A", ol(INK, 0.05)),
        text("$", (-0.55, 0.2), 0.34, GOLD),
    ]


def thief_obj(x, y):
    return obj("Thief", (x, y), [grade_point((0.05, 0.1), 0.16, 0.3, 0.48)],
               [sr("thief", 5), poly_col([(-0.4, -0.45), (0.4, -0.45), (0.4, 0.6), (-0.4, 0.6)])],
               layer=HIT_LAYER)


def street(name, wall_y):
    rnd_cols = ["#FFE9A8", "#3B3A5A", "#FFD56B"]
    return backdrop(name, [
        sky(["#1F2447", "#2B3160", "#3A4178", "#4A5290"], bottom=wall_y + 6),
        rect((0, wall_y + 3), (BG_W, 7), "#8C5A4A"),
        [rect((x, wall_y + 3 + dy), (1.1, 0.42), "#7A4B3E", ol("#6A3F33", 0.03))
         for x in range(-7, 8, 2) for dy in (-2.4, -1.2, 0, 1.2, 2.4)],
        [rect((x, wall_y + 4.5), (0.9, 1.1), rnd_cols[i % 3], ol(INK, 0.05)) for i, x in enumerate((-4.5, -1.5, 1.5, 4.5))],
        ground(wall_y - 0.5, ["#55506A", "#4D4862", "#46415A", "#3F3A53"]),
        rect((0, wall_y - 0.5), (BG_W, 0.2), "#8A839C"),
    ])


@mover
def thief_wall():
    key = "thief_wall"
    sprites = [street("bg_thief_wall", -2.6), sprite("thief", thief_shapes("#2F3A5E"))]
    tpl = root([
        bg_obj("bg_thief_wall"),
        obj("Target", (0, 0), [thief_obj(-6.26, -3.144)], [target_comp("Thief1", key)]),
    ])
    y = -3.144 + 0.1
    rec = record(key, "thief", 90, (0, 0), (0, y), 0.8, (0, y), 4.6, "thief", delay=1.4)
    return key, rec, sprites, tpl


@mover
def thief_zigzag():
    key = "thief_zigzag"
    sprites = [
        backdrop("bg_thief_zigzag", [
            sky(["#2A2F55", "#343B68", "#414A7E"], bottom=7),
            rect((0, 1), (BG_W, 13), "#6E7F8E"),
            # a walkway under each lane, windows between them
            [rect((0, y), (BG_W, 0.25), "#4E5D6B") for y in (-3.85, -0.05, 3.75)],
            [rect((x, y + 1.6), (1.0, 1.2), "#FFE9A8" if (i + j) % 2 else "#2F3550", ol(INK, 0.05))
             for i, x in enumerate((-4.5, -1.5, 1.5, 4.5)) for j, y in enumerate((-3.85, -0.05, 3.75))],
            ground(-3.95, ["#4D4862", "#46415A", "#3F3A53"]),
        ]),
        sprite("thief_red", thief_shapes("#8E2F3A")),
    ]
    # At 0.8 scale the lanes (-8 ... 1.5 from the Target) lie at y -3.0, 0.8 and 4.6, inside the scope.
    tpos = (0, 3.4)
    tpl = root([
        bg_obj("bg_thief_zigzag"),
        obj("Target", tpos, [
            obj("Thief", (-6.26, -8), [grade_point((0.05, 0.1), 0.16, 0.3, 0.48)],
                [sr("thief_red", 5), poly_col([(-0.4, -0.45), (0.4, -0.45), (0.4, 0.6), (-0.4, 0.6)])],
                layer=HIT_LAYER),
        ], [target_comp("Thief2", key)], scale=[0.8, 0.8, 1]),
    ])
    # The horizontal line reaches all three lanes.
    rec = record(key, "thief", 110, tpos, (0, 0.85), 4.1, (0, 0.85), 4.6, "thief_red", delay=1.4)
    return key, rec, sprites, tpl


@mover
def tire_road():
    key = "tire_road"
    sprites = [
        backdrop("bg_tire_road", [
            sky(["#8FD3F4", "#A5DCF5", "#C0E7F8"], bottom=3.4),
            hills(3.3, "#A8DB8A", [(-4, 5, 0.8), (3, 6, 1.0)]),
            rect((0, 2.3), (BG_W, 1.6), "#8A839C"), rect((0, 2.3), (BG_W, 0.06), WHITE),
            rect((0, 0.55), (BG_W, 1.85), "#7CC35B"),
            rect((0, -1.5), (BG_W, 2.4), "#5E5A6E"),
            [rect((x, -1.5), (0.9, 0.1), WHITE) for x in range(-7, 8, 2)],
            ground(-2.7, ["#7CC35B", "#74BC54", "#6CB44D"]),
        ]),
        sprite("tire_normal", [circ((0, 0), 0.95, BLACK, ol(INK, 0.05)), circ((0, 0), 0.48, GREY, ol(INK, 0.05)),
                               [rect((0, 0), (0.12, 0.9), GREY_D, rot=a) for a in (0, 60, 120)],
                               circ((0, 0), 0.12, WHITE)]),
        sprite("tire_flat", [ell((0, -0.2), (2.1, 1.4), BLACK, ol(INK, 0.05)), ell((0, -0.2), (1.0, 0.7), GREY)]),
    ]
    tpl = root([
        bg_obj("bg_tire_road"),
        obj("Target", (0, -1), [
            obj("Rubber", (0, 0), None, [sr("tire_normal", 5)]),
            grade_point((0, 0), 0.22, 0.45, 0.7),
        ], [target_comp("Tire", key, normal="sprite:tire_normal", flat="sprite:tire_flat"), circle_col(0.95)],
            layer=HIT_LAYER),
    ])
    # The horizontal line reaches both lanes: the front one at y -1 and the back one at 2.5.
    rec = record(key, "tyre", 100, (0, -1), (0, 0.75), 1.95, (0, -1.0), 4.6, "tire_normal", delay=1.4)
    return key, rec, sprites, tpl


@mover
def toy_car():
    key = "toy_car"
    sprites = [
        backdrop("bg_toy_room", [
            rect((0, 5), (BG_W, 16), "#F3D9B1"),
            [rect((x, 5), (0.5, 16), "#EFCF9F") for x in range(-7, 8, 2)],
            rect((0, -1.0), (BG_W, 0.3), WOOD_D),
            ground(-1.1, ["#C98B52", "#BF8249", "#B47841"]),
            [rect((x, -4.5), (0.06, 7), "#A86F3C") for x in range(-7, 8, 2)],
            rrect((-3.5, 2.5), (2.2, 1.6), 0.1, "#8FD3F4", ol(WOOD_D, 0.12)),
        ]),
        sprite("toy_car", [rrect((0, 0), (1.6, 0.55), 0.2, RED, ol(INK, 0.05)),
                           rrect((-0.1, 0.42), (0.9, 0.4), 0.15, RED_D, ol(INK, 0.05)),
                           rect((-0.1, 0.42), (0.6, 0.22), SKY_L),
                           circ((-0.5, -0.3), 0.22, BLACK), circ((0.5, -0.3), 0.22, BLACK),
                           circ((0.75, 0.05), 0.08, YELLOW)]),
    ]
    routes = [((-6.5, -1.9), (6.5, -1.9)), ((6.5, -3.3), (-6.5, -3.3))]
    points = []
    for i, (a, b) in enumerate(routes):
        points.append(obj("RouteStart%d" % i, a))
        points.append(obj("RouteEnd%d" % i, b))
    tpl = root([
        bg_obj("bg_toy_room"),
        obj("Target", (0, 0), points + [
            obj("ToyCar", routes[0][0], [grade_point((0, 0.1), 0.16, 0.32, 0.5)],
                [sr("toy_car", 5), box_col((1.6, 0.8), (0, 0.1))], layer=HIT_LAYER),
        ], [target_comp("ToyCar", key, startTrans=["@./Target/RouteStart%d" % i for i in range(len(routes))],
                        endTrans=["@./Target/RouteEnd%d" % i for i in range(len(routes))])]),
    ])
    rec = record(key, "toy car", 80, (0, 0), (0, -2.5), 1.0, (0, -2.5), 4.6, "toy_car", delay=1.4)
    return key, rec, sprites, tpl


@mover
def paper_ship():
    key = "paper_ship"
    sprites = [
        backdrop("bg_pond", [
            sky(["#9ED8F5", "#B4E2F7", "#CBEBF9"], bottom=3.0),
            ground(2.9, ["#8FCB6E", "#7CC35B"], bottom=-13),
            ell((0, -0.2), (11.5, 5.2), "#4A90E2", ol("#3F7A33", 0.1)),
            ell((0, -0.2), (10.2, 4.2), "#5BA0EA"),
            [line([(x - 0.4, y), (x + 0.4, y)], 0.05, "#FFFFFF88") for x, y in ((-2, 0.5), (1.5, -1.5), (3, 0.8), (-3.5, -1.0))],
            [round_tree((x, 3.3), 0.7) for x in (-5, 5)],
        ]),
        sprite("paper_ship", [poly([(-0.8, 0), (0.8, 0), (0.5, -0.35), (-0.5, -0.35)], WHITE, ol(INK, 0.05)),
                              poly([(-0.05, 0), (-0.05, 0.9), (0.55, 0)], CREAM, ol(INK, 0.05)),
                              poly([(-0.15, 0), (-0.15, 0.7), (-0.6, 0)], "#F4ECD8", ol(INK, 0.05))]),
    ]
    tpl = root([
        bg_obj("bg_pond"),
        obj("Target", (-3.54, -1.32), [
            obj("Ship", (0, 0.682), [grade_point((0, -0.2), 0.16, 0.3, 0.46)],
                [sr("paper_ship", 5), poly_col([(-0.8, -0.35), (0.8, -0.35), (0.6, 0.6), (-0.6, 0.6)])],
                layer=HIT_LAYER),
        ], [target_comp("PaperShip", key)]),
    ])
    rec = record(key, "paper boat", 70, (-3.54, -1.32), (0, 0.0), 1.6, (0, 0.0), 4.6, "paper_ship", delay=1.4)
    return key, rec, sprites, tpl


# The roll's circuit runs 6.54 below its authored place: this puts the floor inside the scope.
PAPER_Y = 4.0
FLOOR = PAPER_Y - 6.54


@mover
def toilet_paper():
    key = "toilet_paper"
    sprites = [
        backdrop("bg_bathroom", [
            rect((0, 4), (BG_W, 18), "#CDEFFB"),
            [rect((x, y), (0.95, 0.95), "#BDE6F5", ol("#A8D8EA", 0.03)) for x in range(-7, 8) for y in range(-5, 13)],
            ground(FLOOR - 0.8, ["#E0D6C8", "#D6CBBB", "#CCC0AF"]),
            rrect((3.5, 0.2), (2.6, 3.0), 0.3, WHITE, ol(GREY_D, 0.08)),
        ]),
        sprite("paper_roll", [circ((0, 0), 0.8, WHITE, ol(GREY_D, 0.06)), circ((0, 0), 0.28, "#C9A27A", ol(INK, 0.04)),
                              rect((0.4, 0.1), (0.08, 0.4), "#E6E6EE")]),
        sprite("paper_strip", [rect((0, 0), (20, 0.14), WHITE, ol("#D8D8E0", 0.02))], size=(20, 0.2), pivot=(0, 0.5)),
    ]
    tpl = root([
        bg_obj("bg_bathroom"),
        obj("PaperTail", (10, FLOOR - 0.78), None, [sr("paper_strip", 4)]),
        obj("Target", (0, PAPER_Y), [grade_point((0, 0), 0.18, 0.4, 0.62)],
            [target_comp("ToiletPaper", key, paperTail="@./PaperTail"), sr("paper_roll", 5), circle_col(0.8)],
            layer=HIT_LAYER),
    ])
    # The horizontal line reaches the roll on every pass, shrunken and lower.
    rec = record(key, "toilet roll", 60, (0, PAPER_Y), (0, FLOOR - 0.4), 0.7, (0, FLOOR), 4.6, "paper_roll", delay=1.4)
    return key, rec, sprites, tpl


@mover
def ladybugs():
    key = "ladybugs"
    bug = [ell((0, 0), (1.0, 0.8), RED, ol(INK, 0.05)), rect((0, 0), (0.04, 0.8), INK),
           circ((0.5, 0.05), 0.2, BLACK), [circ(p, 0.09, BLACK) for p in ((-0.2, 0.18), (0.2, -0.18), (-0.25, -0.2))]]
    sprites = [
        backdrop("bg_leaf", [
            rect((0, 4), (BG_W, 18), "#CFEFC0"),
            ell((0, -1.0), (16, 4.2), "#5DA046", ol(GREEN_DD, 0.1)),
            line([(-7.6, -1.0), (7.6, -1.0)], 0.1, GREEN_DD),
            [line([(x, -1.0), (x + 1.2, y)], 0.06, GREEN_DD) for x, y in ((-5, 0.6), (-2, -2.5), (1, 0.7), (4, -2.4))],
            ground(-4.5, ["#8FCB6E", "#7CC35B"]),
        ]),
        sprite("ladybug", bug),
        sprite("ladybug_gold", [ell((0, 0), (1.0, 0.8), GOLD, ol(INK, 0.05)), rect((0, 0), (0.04, 0.8), INK),
                                circ((0.5, 0.05), 0.2, BLACK), circ((0, 0), 0.1, RED)]),
    ]
    unique = 6
    row = []
    for i in range(13):
        x = 1.5 * i - 9
        if i == unique:
            row.append(obj("UniqueLadybug", (x, 0), [grade_point((0, 0), 0.12, 0.24, 0.36)],
                           [sr("ladybug_gold", 6), circle_col(0.42)], layer=HIT_LAYER))
        else:
            row.append(art("Ladybug%d" % i, "ladybug", (x, 0), 5))
    names = ["UniqueLadybug" if i == unique else "Ladybug%d" % i for i in range(13)]
    tpl = root([
        bg_obj("bg_leaf"),
        obj("Target", (0, -0.6), row,
            [target_comp("Ladybug", key, bugs=["@./Target/" + n for n in names], idleCurve=SQUASH)]),
    ])
    rec = record(key, "ladybug", 60, (0, -0.6), (0, 0.0), 0.8, (0, 0.0), 4.6, "ladybug_gold", delay=1.4)
    return key, rec, sprites, tpl
