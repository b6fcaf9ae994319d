"""The memory stages: a stage remembers what the player did in an earlier one (a candle lit where it was
shot, a star placed on the tree, the sauce picked) and a later stage builds on it.

The writer of a key must come a few stages before its readers; stage_order.py checks every order. Each
function returns (key, record, sprites, template), as the stages in stages.py do.
"""
from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

MEMORY = []


def memory(fn):
    MEMORY.append(fn)
    return fn


def curve(*keys):
    return [list(k) for k in keys]


EASE_OUT = curve((0, 0, 0, 2.4), (1, 1, 0, 0))
DROP = curve((0, 0, 0, 0), (0.8, 1.04, 1.6, 0), (1, 1, 0, 0))
BLINK = curve((0, 0, 0, 0), (0.5, 1, 0, 0), (1, 0, 0, 0))

GLOW_RISE = 0.35  # the lit glow sits this far above the aim; a remembered flame draws its glow there too


# ---- candles ----------------------------------------------------------------------------
def candle_room(name):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), "#2B2140"),
        [rect((x, 4), (0.7, 18), "#30264A") for x in range(-7, 8, 2)],
        rrect((3.4, 4.4), (2.4, 3.0), 0.1, "#1B1630", ol(WOOD_D, 0.16)),
        circ((3.0, 5.2), 0.35, "#FFF4C2"), [circ((x, y), 0.04, WHITE) for x, y in ((3.9, 5.5), (4.1, 3.6), (2.8, 3.9))],
        rect((0, -1.9), (BG_W, 0.35), WOOD_D),
        ground(-2.05, ["#6A3F33", "#5F382D", "#553228"]),
        circ((0, 0.8), 4.5, "#FFD27A0C"), circ((0, 0.8), 2.8, "#FFD27A10"),
    ])


def candle_shapes(color, h=2.4):
    return [
        ell((0, -h / 2), (1.3, 0.3), "#00000044"),
        rrect((0, 0), (0.7, h), 0.1, color, ol(INK, 0.05)),
        rect((-0.18, 0.1), (0.12, h * 0.8), "#FFFFFF55"),
        ell((0, h / 2), (0.7, 0.18), "#FFFFFF88"),
        poly([(0.2, h / 2), (0.3, h / 2 - 0.5), (0.38, h / 2 - 0.1)], color),
        line([(0, h / 2), (0, h / 2 + 0.2)], 0.05, BLACK),
    ]


def candle_flame():
    return sprite("candle_flame", [
        circ((0, 0), 0.8, "#FFD27A33"), circ((0, 0), 0.48, "#FFC83D55"),
        poly([(0, 0.62)] + arc((0, -0.08), 0.25, 0, -180, 12), "#FF9F3F"),
        poly([(0, 0.34)] + arc((0, -0.1), 0.13, 0, -180, 8), "#FFF4C2"),
    ], size=(1.6, 1.6))


def candle_holder():
    return sprite("candle_holder", [
        ell((0, 0), (2.6, 0.4), GOLD_D, ol(INK, 0.05)), ell((0, 0.06), (2.2, 0.26), GOLD),
        rect((0, -0.5), (0.3, 0.8), GOLD_D, ol(INK, 0.04)), ell((0, -0.9), (1.4, 0.3), GOLD_D, ol(INK, 0.05)),
    ])


# Both candle stages: the first candle at the Target, its wick top 1.2 above the holder.
CANDLE_H = 2.4
WICK = CANDLE_H / 2 + 0.15


@memory
def candle_first():
    key = "candle_first"
    sprites = [candle_room("bg_candle_room"), sprite("candle_white", candle_shapes(CREAM, CANDLE_H)), candle_flame(),
               candle_holder()]
    tpos = (0, -0.4)
    tpl = root([
        bg_obj("bg_candle_room"),
        art("Holder", "candle_holder", (0, tpos[1] - CANDLE_H / 2 - 0.1), 1),
        obj("Target", tpos, [
            art("Candle", "candle_white", (0, 0), 2),
            obj("Wick", (0, WICK - 0.2), None, [box_col((0.6, 0.7))], layer=HIT_LAYER),
            art("LightGlow", "candle_flame", (0, WICK + GLOW_RISE), 6),
            grade_point((0, WICK - 0.1), 0.1, 0.2, 0.3),
        ], [target_comp("FirstCandle", key, prefMemoryKey="memoryFirstCandle")]),
    ])
    wy = tpos[1] + WICK - 0.1
    rec = record(key, "candle", 80, tpos, (0, wy), 2.0, (0, wy), 2.2, "candle_white", delay=1.6)
    return key, rec, sprites, tpl


@memory
def candles():
    key = "candles"
    sprites = [sprite("candle_pink", candle_shapes("#FFB3C9", CANDLE_H)), sprite("candelabra", [
        rrect((0, 0), (4.2, 0.3), 0.12, GOLD_D, ol(INK, 0.05)), ell((-1.4, 0.15), (1.0, 0.24), GOLD),
        ell((1.4, 0.15), (1.0, 0.24), GOLD), rect((0, -0.6), (0.3, 1.0), GOLD_D, ol(INK, 0.04)),
        ell((0, -1.1), (1.8, 0.34), GOLD_D, ol(INK, 0.05)),
    ])]
    tpos = (-1.4, -0.4)
    tpl = root([
        bg_obj("bg_candle_room"),
        art("Candelabra", "candelabra", (0, tpos[1] - CANDLE_H / 2 - 0.1), 1),
        obj("Target", tpos, [
            # The first stage's candle, its flame where that stage was lit.
            art("FirstCandle", "candle_white", (0, 0), 2),
            obj("RememberedFlame", (0, WICK), [art("Glow", "candle_flame", (0, GLOW_RISE), 6)]),
            art("Candle", "candle_pink", (2.8, 0), 2),
            obj("Wick", (2.8, WICK - 0.2), None, [box_col((0.6, 0.7))], layer=HIT_LAYER),
            art("LightGlow", "candle_flame", (2.8, WICK + GLOW_RISE), 6),
            grade_point((2.8, WICK - 0.1), 0.1, 0.2, 0.3),
        ], [target_comp("Candle", key, prefMemoryKey="memoryCandle",
                        lightGlowSprite="@./Target/LightGlow#SpriteRenderer",
                        memoryCandleLights=[{"prefKey": "memoryFirstCandle",
                                             "candleLightTrans": "@./Target/RememberedFlame",
                                             "lightGlowSprite": "@./Target/RememberedFlame/Glow#SpriteRenderer"}])]),
    ])
    wx, wy = tpos[0] + 2.8, tpos[1] + WICK - 0.1
    rec = record(key, "candles", 85, tpos, (0, wy), 2.0, (wx, wy), 2.6, "candle_pink", delay=1.6)
    return key, rec, sprites, tpl


# ---- the tree: star, fireplace, lights ----------------------------------------------------
# One tree at one size in all three stages; each Target at its top, where the star goes.
TREE_TOP = (0.9, 4.3)
TREE_BASE_Y = -3.2


def tree_shapes():
    top, base = TREE_TOP[1] - TREE_TOP[1], TREE_BASE_Y - TREE_TOP[1]
    h = top - base
    tiers = []
    for i, (w, y0, y1) in enumerate(((3.6, base + 0.8, base + h * 0.45), (2.9, base + h * 0.33, base + h * 0.72),
                                     (2.1, base + h * 0.6, top - 0.1))):
        tiers.append(poly([(-w / 2, y0), (w / 2, y0), (0, y1)], ("#2E7D4F", "#338A57", "#3A9660")[i],
                          ol("#1F5A38", 0.06)))
    return [
        rect((0, base + 0.35), (0.55, 0.9), WOOD_D, ol(INK, 0.05)),
        rrect((0, base), (1.5, 0.6), 0.08, RED_D, ol(INK, 0.05)),
        tiers,
        line([(-1.2, base + 1.4), (1.3, base + 2.2)], 0.08, GOLD), line([(-0.9, base + 3.1), (1.0, base + 3.8)], 0.08, GOLD),
        line([(-0.6, base + 4.8), (0.6, base + 5.4)], 0.08, GOLD),
    ]


def living_room(name, fire):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), "#7A3B4A"),
        [rect((x, 4), (0.35, 18), "#84434F") for x in (-6.5, -4.5, -2.5, -0.5, 1.5, 3.5, 5.5)],
        rrect((-3.6, 4.6), (2.6, 2.8), 0.1, "#1E2A52", ol(WOOD_L, 0.16)),
        [circ((x, y), 0.05, WHITE) for x, y in ((-4.2, 5.4), (-3.1, 5.0), (-3.8, 3.9), (-2.9, 4.3))],
        rect((0, -3.55), (BG_W, 0.3), WOOD_D),
        ground(-3.7, ["#B07A4A", "#A4703F", "#986636"]),
        fire,
    ])


def fireplace_shapes():
    return [
        rect((0, 0), (3.6, 3.2), "#A8503F", ol(INK, 0.06)),
        [rect((x, y), (0.8, 0.36), "#B85E4A", ol("#8E3E30", 0.03)) for x in (-1.3, -0.45, 0.4, 1.25)
         for y in (1.2, 0.5, -0.2, -0.9)],
        rrect((0, -0.45), (2.2, 2.1), 0.5, "#2A1A1A", ol(INK, 0.05)),
        poly([(-0.7, -1.4), (-0.3, -0.2), (0, -0.9), (0.35, 0.1), (0.7, -1.4)], ORANGE),
        poly([(-0.4, -1.4), (-0.1, -0.6), (0.15, -1.0), (0.4, -1.4)], YELLOW),
        rect((0, 1.75), (4.2, 0.35), WOOD, ol(INK, 0.05)),
    ]


def star_shapes():
    return [circ((0, 0), 0.62, "#FFF4B840"), poly(star((0, 0), 0.5, 0.22), GOLD, ol(GOLD_D, 0.05)),
            poly(star((0, 0.03), 0.25, 0.11), "#FFF4B8")]


def bell_shapes():
    return [line([(0, 0.3), (0, 0.5)], 0.05, RED_D),
            poly([(-0.3, -0.2)] + arc((0, 0.05), 0.26, 180, 0, 8) + [(0.3, -0.2)], GOLD, ol(GOLD_D, 0.04)),
            circ((0, -0.24), 0.07, GOLD_D), rect((-0.05, 0.3), (0.24, 0.08), RED, rot=30),
            rect((0.08, 0.3), (0.24, 0.08), RED, rot=-30)]


def tree_sprites():
    return [sprite("xmas_tree", tree_shapes()), sprite("xmas_star", star_shapes()), sprite("xmas_bell", bell_shapes())]


@memory
def xmas_star():
    key = "xmas_star"
    sprites = [living_room("bg_xmas_room", []), sprite("star_hint", [poly(star((0, 0), 0.5, 0.22), "#FFFFFF33")]),
               sprite("star_box", [rrect((0, 0), (1.6, 1.0), 0.08, RED, ol(INK, 0.05)), rect((0, 0), (0.25, 1.0), GOLD),
                                   rect((0, 0), (1.6, 0.2), GOLD)])] + tree_sprites()
    tpos = TREE_TOP
    tpl = root([
        bg_obj("bg_xmas_room"),
        obj("Target", tpos, [
            art("Tree", "xmas_tree", (0, 0), 2),
            art("StarHint", "star_hint", (0, 0.1), 3, comps=[tween("Fade", None, 0.8, relative=False, endAlpha=0.3)]),
            obj("TreeTop", (0, -0.2), None, [poly_col([(0, 0.5), (-0.75, -0.9), (0.75, -0.9)])], layer=HIT_LAYER),
            grade_point((0, 0.0), 0.18, 0.4, 0.65),
        ], [target_comp("XMasStar", key, prefMemoryKey="memoryXMasStar")]),
        art("StarBox", "star_box", (-2.6, TREE_BASE_Y + 0.2), 3),
        art("Star", "xmas_star", (-2.6, TREE_BASE_Y + 1.1), 4, comps=[bob(0.15, 1.2)]),
    ])
    rec = record(key, "christmas star", 95, tpos, (0, tpos[1]), 1.8, (tpos[0], tpos[1]), 2.4, "xmas_star", delay=1.6)
    return key, rec, sprites, tpl


@memory
def fireplace():
    key = "fireplace"
    sprites = [living_room("bg_fireplace_room", []), sprite("fireplace", fireplace_shapes()),
               sprite("stocking", [poly([(-0.25, 0.5), (0.25, 0.5), (0.25, -0.2), (0.5, -0.45), (0.2, -0.7),
                                         (-0.25, -0.3)], RED, ol(INK, 0.04)), rect((0, 0.45), (0.6, 0.2), WHITE)])]
    tpos = TREE_TOP
    bell_at = (-0.55, -4.6)
    tpl = root([
        bg_obj("bg_fireplace_room"),
        art("FirePlace", "fireplace", (-2.7, TREE_BASE_Y + 1.4), 1),
        art("StockingA", "stocking", (-3.6, TREE_BASE_Y + 2.5), 2), art("StockingB", "stocking", (-1.9, TREE_BASE_Y + 2.5), 2),
        obj("Target", tpos, [
            art("Tree", "xmas_tree", (0, 0), 2),
            # Where the star stage shot it; on the top when nothing is stored.
            art("Star", "xmas_star", (0, 0), 4),
            obj("Bell", bell_at, [art("BellArt", "xmas_bell", (0, 0), 5)], [circle_col(0.38)], layer=HIT_LAYER),
            grade_point(bell_at, 0.1, 0.2, 0.3),
        ], [target_comp("FirePlace", key, prefMemoryKey="memoryFirePlace",
                        rememberable=[{"prefKey": "memoryXMasStar", "transform": "@./Target/Star"}])]),
    ])
    by = tpos[1] + bell_at[1]
    rec = record(key, "fireplace bell", 100, tpos, (0, by), 2.0, (tpos[0] + bell_at[0], by), 2.4, "xmas_bell", delay=1.6)
    return key, rec, sprites, tpl


@memory
def merry_xmas():
    key = "merry_xmas"
    bulbs = [(-1.3, -6.4), (-0.4, -6.1), (0.6, -5.8), (1.4, -5.6), (-1.0, -4.4), (0.1, -4.2), (1.0, -3.9),
             (-0.6, -2.6), (0.5, -2.4), (-0.2, -1.3)]
    colors = [RED, GOLD, BLUE, PINK, TEAL]
    sprites = [sprite("tree_light_%d" % i, [circ((0, 0), 0.3, c + "55"), circ((0, 0), 0.15, c, ol(INK, 0.03))])
               for i, c in enumerate(colors)] + [
        sprite("gift_a", [rrect((0, 0), (1.2, 0.9), 0.06, BLUE, ol(INK, 0.05)), rect((0, 0), (0.2, 0.9), WHITE),
                          rect((0, 0), (1.2, 0.16), WHITE)]),
        sprite("gift_b", [rrect((0, 0), (0.9, 0.7), 0.06, GREEN, ol(INK, 0.05)), rect((0, 0), (0.16, 0.7), RED)])]
    tpos = TREE_TOP
    lights = [art("Light%d" % i, "tree_light_%d" % (i % len(colors)), p, 6) for i, p in enumerate(bulbs)]
    tpl = root([
        bg_obj("bg_fireplace_room"),
        art("FirePlace", "fireplace", (-2.7, TREE_BASE_Y + 1.4), 1),
        art("GiftA", "gift_a", (2.6, TREE_BASE_Y + 0.3), 3), art("GiftB", "gift_b", (-0.6, TREE_BASE_Y + 0.2), 3),
        obj("Target", tpos, [
            art("Tree", "xmas_tree", (0, 0), 2),
            obj("TreeBody", (0, -4.4), None, [poly_col([(0, 3.2), (-1.7, -2.2), (1.7, -2.2)])], layer=HIT_LAYER),
            art("Star", "xmas_star", (0, 0), 4),
            art("Bell", "xmas_bell", (-0.55, -4.6), 5),
            obj("Lights", (0, 0), lights),
            grade_point((0, -4.0), 0.3, 0.7, 1.1),
        ], [target_comp("MerryXmas", key, prefMemoryKey="memoryMerryXmas",
                        rememberable=[{"prefKey": "memoryXMasStar", "transform": "@./Target/Star"},
                                      {"prefKey": "memoryFirePlace", "transform": "@./Target/Bell"}],
                        lights=["@./Target/Lights/Light%d#SpriteRenderer" % i for i in range(len(bulbs))],
                        blinkCurve=BLINK)]),
    ])
    cy = tpos[1] - 4.0
    rec = record(key, "christmas tree", 90, tpos, (0, cy), 2.2, (tpos[0], cy), 2.4, "xmas_tree", delay=1.8)
    return key, rec, sprites, tpl


# ---- the sauce and the plates -------------------------------------------------------------
def diner(name):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), "#F6E7D0"),
        [rect((x, 7.5), (0.9, 3), RED if i % 2 else WHITE) for i, x in enumerate(range(-7, 8))],
        rrect((-3.2, 3.4), (2.6, 1.8), 0.1, "#8FD3F4", ol(INK, 0.08)),
        rrect((3.2, 3.4), (2.6, 1.8), 0.1, "#8FD3F4", ol(INK, 0.08)),
        rect((0, -1.55), (BG_W, 0.5), "#D9574A"), rect((0, -1.3), (BG_W, 0.1), "#FFFFFF88"),
        ground(-1.8, ["#5E7A8E", "#567284", "#4E6A7A"]),
        [rect((x, -5), (0.7, 6.4), "#4A6070") for x in range(-7, 8, 2)],
    ])


def bottle_shapes(body, cap, label):
    return [
        rrect((0, -0.2), (1.0, 2.0), 0.3, body, ol(INK, 0.05)),
        poly([(-0.3, 0.8), (0.3, 0.8), (0.1, 1.4), (-0.1, 1.4)], body, ol(INK, 0.05)),
        rect((0, 1.5), (0.22, 0.25), cap, ol(INK, 0.04)),
        rrect((0, -0.2), (0.8, 0.8), 0.1, WHITE, ol(INK, 0.03)), circ((0, -0.2), 0.22, label),
        rect((-0.28, -0.2), (0.1, 1.5), "#FFFFFF55"),
    ]


def squirt_shapes(color):
    return [rrect((0, 0), (0.22, 1.3), 0.1, color, ol(INK, 0.03)), circ((0, 0.65), 0.16, color)]


def sauce_zigzag(color):
    pts = [(-1.4 + 0.35 * i, 0.08 if i % 2 else -0.08) for i in range(9)]
    return [line(pts, 0.16, color)]


SAUCES = [("Ketchup", RED, "#C62828"), ("Mustard", YELLOW, "#E0A800")]


@memory
def hotdog_sauce():
    key = "hotdog_sauce"
    sprites = [diner("bg_diner"),
               sprite("bottle_ketchup", bottle_shapes(RED, WHITE, "#FFB3B3")),
               sprite("bottle_mustard", bottle_shapes(YELLOW, RED, "#FFF4B8")),
               sprite("squirt_ketchup", squirt_shapes(RED)), sprite("squirt_mustard", squirt_shapes(YELLOW)),
               sprite("bun_plain", [ell((0, 0), (3.2, 0.9), "#E9A75A", ol(INK, 0.05)), ell((0, 0.18), (2.7, 0.36), "#F6C888")])]
    tpos = (0, 0.0)
    tpl = root([
        bg_obj("bg_diner"),
        art("Bun", "bun_plain", (0, -0.95), 1),
        obj("Target", tpos, [
            obj("Ketchup", (-1.6, 0.3), [
                obj("KetchupFly", (-0.023, -1.074), None, [sr("squirt_ketchup", 1)], active=False),
            ], [sr("bottle_ketchup", 3), box_col((1.0, 2.6), (0, 0.1))], layer=HIT_LAYER),
            obj("Mustard", (1.6, 0.3), [
                obj("MustardFly", (-0.023, -1.074), None, [sr("squirt_mustard", 1)], active=False),
            ], [sr("bottle_mustard", 3), box_col((1.0, 2.6), (0, 0.1))], layer=HIT_LAYER),
            grade_point((-1.6, 0.1), 0.18, 0.36, 0.52, name="GradeKetchup"),
        ], [target_comp("HotdogSauce", key, choosePrefKey="chooseSauce", defaultPrefValue="Ketchup",
                        ketchupFly="@./Target/Ketchup/KetchupFly", mustardFly="@./Target/Mustard/MustardFly",
                        flyCurve=EASE_OUT)]),
    ])
    rec = record(key, "ketchup or mustard", 70, tpos, (0, 0.1), 1.6, (0, 0.1), 2.6, "bottle_ketchup", delay=1.4)
    return key, rec, sprites, tpl


def sauce_options(sprite_prefix, pos):
    return [{"prefValue": name, "sprite": "sprite:%s_%s" % (sprite_prefix, name.lower()), "pos": list(pos) + [0]}
            for name, *_ in SAUCES]


@memory
def hotdog():
    key = "hotdog"
    sprites = [sprite("hotdog_bun_back", [ell((0, 0), (3.6, 1.0), "#E9A75A", ol(INK, 0.05))]),
               sprite("hotdog_sausage", [rrect((0, 0), (3.8, 0.55), 0.27, "#A5532E", ol(INK, 0.05)),
                                         rect((0, 0.12), (3.2, 0.08), "#C47A4E")]),
               sprite("hotdog_bun_front", [poly([(-1.8, 0.0), (1.8, 0.0), (1.5, -0.45), (-1.5, -0.45)], "#F0B066",
                                                ol(INK, 0.05))]),
               sprite("diner_plate", [ell((0, 0), (5.0, 0.8), WHITE, ol(INK, 0.05)), ell((0, 0.05), (3.8, 0.5), "#EEF2F6")])] + [
        sprite("hotdog_sauce_%s" % name.lower(), sauce_zigzag(c)) for name, c, _d in SAUCES]
    # The Target 2.1 below the sausage: the sauce falls from local y 14.39 onto it at 2.104.
    sausage_y = 0.3
    tpos = (0, sausage_y - 2.104)
    tpl = root([
        bg_obj("bg_diner"),
        art("Plate", "diner_plate", (0, -0.45), 0),
        obj("Target", tpos, [
            art("BunBack", "hotdog_bun_back", (0, 2.0), 1),
            obj("Sausage", (0, 2.104), None, [sr("hotdog_sausage", 2), box_col((3.8, 0.6))], layer=HIT_LAYER),
            art("BunFront", "hotdog_bun_front", (0, 1.95), 4),
            art("Sauce", "hotdog_sauce_ketchup", (0, 2.104), 3),
            grade_point((0, 2.104), 0.12, 0.26, 0.4),
        ], [target_comp("Hotdog", key, dropSauceCurve=DROP, chosen=[
            {"chosenPrefKey": "chooseSauce", "defaultPrefValue": "Ketchup",
             "chosenRenderer": "@./Target/Sauce#SpriteRenderer", "info": sauce_options("hotdog_sauce", (0, 2.104))}])]),
    ])
    rec = record(key, "hot dog", 75, tpos, (0, sausage_y), 1.8, (0, sausage_y), 2.6, "hotdog_sausage", delay=1.6)
    return key, rec, sprites, tpl


def ingredient(name, sprite_name, pos, size, order, children=None, rot=None):
    """A stacked ingredient: a dynamic body with a box on the hit layer (the stack is what counts)."""
    return obj(name, pos, children, [sr(sprite_name, order), box_col(size),
                                     {"type": "Rigidbody2D", "mass": 1, "gravityScale": 1.6, "angularDrag": 2.0}],
               layer=HIT_LAYER, rot=rot)


def plate_dish(name, y):
    """The static dish the stack settles on: not on the hit layer."""
    return obj(name, (0, y), None, [sr("diner_plate", 0), box_col((4.2, 0.3), (0, 0.05))])


@memory
def burger():
    key = "burger"
    sprites = [
        sprite("bun_bottom", [rrect((0, 0), (2.6, 0.5), 0.22, "#E9A75A", ol(INK, 0.05))]),
        sprite("patty", [rrect((0, 0), (2.7, 0.45), 0.2, "#6B3E26", ol(INK, 0.05)),
                         [circ((x, 0.05), 0.05, "#8A5236") for x in (-0.9, -0.3, 0.4, 1.0)]]),
        sprite("cheese", [poly([(-1.4, 0.1), (1.4, 0.1), (1.3, -0.1), (0.5, -0.35), (0.2, -0.1), (-1.3, -0.1)],
                               GOLD, ol(INK, 0.04))]),
        sprite("lettuce", [poly([(-1.5, 0)] + [(-1.5 + 0.3 * i, 0.12 if i % 2 else -0.12) for i in range(11)] +
                                [(1.5, 0), (1.4, -0.1), (-1.4, -0.1)], GREEN, ol(GREEN_DD, 0.04))]),
        sprite("bun_top", [poly(arc((0, -0.3), 1.35, 180, 0, 16, ry=0.85),
                                "#F0B066", ol(INK, 0.05)),
                           [ell((x, y), (0.14, 0.07), "#FFF6E0") for x, y in ((-0.6, 0.1), (0.1, 0.3), (0.6, 0.05),
                                                                             (-0.2, -0.05))]]),
    ] + [sprite("burger_sauce_%s" % name.lower(), [rrect((0, 0), (2.6, 0.18), 0.08, c, ol(d, 0.03))])
         for name, c, d in SAUCES]
    tpos = (0, -0.6)
    stack = [
        ingredient("BunBottom", "bun_bottom", (0, 0.6), (2.6, 0.5), 2),
        ingredient("Patty", "patty", (0.15, 1.5), (2.7, 0.45), 3),
        ingredient("Sauce", "burger_sauce_ketchup", (-0.1, 2.3), (2.6, 0.2), 4),
        ingredient("Cheese", "cheese", (0.1, 3.0), (2.8, 0.25), 5, rot=4),
        ingredient("Lettuce", "lettuce", (-0.1, 3.7), (3.0, 0.25), 6),
        ingredient("BunTop", "bun_top", (0.05, 4.6), (2.7, 0.9), 7, rot=-3),
    ]
    tpl = root([
        bg_obj("bg_diner"),
        obj("Target", tpos, [plate_dish("Plate", 0)] + stack + [grade_point((0, 1.3), 0.2, 0.45, 0.75)],
            [target_comp("Burger", key, chosen=[
                {"chosenPrefKey": "chooseSauce", "defaultPrefValue": "Ketchup",
                 "chosenRenderer": "@./Target/Sauce#SpriteRenderer", "info": sauce_options("burger_sauce", (0, 0))}])]),
    ])
    cy = tpos[1] + 1.3
    rec = record(key, "burger", 80, tpos, (0, cy), 1.6, (0, cy), 2.2, "bun_top", delay=1.6)
    return key, rec, sprites, tpl


def waffle_sprites():
    cells = [rect((x, y), (0.42, 0.42), "#D98C3E") for x in (-1.5, -0.9, -0.3, 0.3, 0.9, 1.5) for y in (-0.3, 0.3)]
    return [
        sprite("waffle", [rrect((0, 0), (4.0, 1.1), 0.2, "#F0B066", ol(INK, 0.05)), cells]),
        sprite("butter", [rrect((0, 0), (0.8, 0.4), 0.06, "#FFF4B8", ol(INK, 0.04))]),
        sprite("strawberry", [poly([(-0.35, 0.2), (0.35, 0.2), (0, -0.4)], RED, ol(INK, 0.04)),
                              poly([(-0.3, 0.2), (0, 0.35), (0.3, 0.2)], GREEN)]),
    ] + [sprite("waffle_syrup_%s" % name.lower(), [rrect((0, 0), (3.8, 0.22), 0.1, c, ol(d, 0.03))])
         for name, c, d in (("Ketchup", "#E05A7A", "#B83A5A"), ("Mustard", "#F2B33D", "#C98A12"))]


def cafe_backdrop(name):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), "#DDEBD6"),
        [rect((x, 4), (0.3, 18), "#CFE0C6") for x in range(-7, 8, 1)],
        rrect((0, 4.2), (5.4, 2.4), 0.3, "#F6E7D0", ol(WOOD_D, 0.14)),
        [circ((x, 4.2), 0.3, c) for x, c in ((-1.8, RED), (-0.6, GOLD), (0.6, PINK), (1.8, TEAL))],
        rect((0, -1.7), (BG_W, 0.4), WOOD_D),
        ground(-1.9, ["#C98B52", "#BF8249", "#B47841"]),
    ])


def waffle_stack(sauce_info):
    return [
        plate_dish("Plate", 0),
        ingredient("WaffleLow", "waffle", (0, 0.9), (4.0, 1.0), 2),
        ingredient("Syrup", "waffle_syrup_ketchup", (0.1, 1.9), (3.8, 0.22), 3),
        ingredient("WaffleHigh", "waffle", (0.1, 2.8), (4.0, 1.0), 4, rot=3),
        ingredient("Butter", "butter", (0.35, 3.8), (0.8, 0.4), 5),
        ingredient("Strawberry", "strawberry", (-0.35, 4.2), (0.6, 0.5), 5),
    ], [{"chosenPrefKey": "chooseSauce", "defaultPrefValue": "Ketchup",
         "chosenRenderer": "@./Target/Syrup#SpriteRenderer", "info": sauce_info}]


@memory
def cafe():
    key = "cafe"
    sprites = [cafe_backdrop("bg_cafe")] + waffle_sprites()
    tpos = (0, -1.3)
    stack, chosen = waffle_stack(sauce_options("waffle_syrup", (0, 0)))
    tpl = root([
        bg_obj("bg_cafe"),
        obj("Target", tpos, stack + [grade_point((0, 1.4), 0.2, 0.45, 0.8)], [target_comp("Cafe", key, chosen=chosen)]),
    ])
    cy = tpos[1] + 1.4
    rec = record(key, "waffles", 80, tpos, (0, cy), 1.6, (0, cy), 2.2, "waffle", delay=1.6)
    return key, rec, sprites, tpl


@memory
def cafe_fly():
    key = "cafe_fly"
    sprites = [
        sprite("fly_up", [ell((-0.22, 0.32), (0.58, 0.4), "#FFFFFFBB", ol(INK, 0.03), rot=30),
                          ell((0.22, 0.32), (0.58, 0.4), "#FFFFFFBB", ol(INK, 0.03), rot=-30),
                          ell((0, 0), (0.82, 0.54), "#3B3A5A", ol(INK, 0.04)), circ((0.4, 0.04), 0.22, "#2A2940"),
                          circ((0.48, 0.1), 0.08, RED), line([(-0.2, -0.25), (-0.3, -0.42)], 0.04, INK),
                          line([(0.15, -0.25), (0.25, -0.42)], 0.04, INK)]),
        sprite("fly_down", [ell((-0.25, 0.1), (0.64, 0.28), "#FFFFFFBB", ol(INK, 0.03), rot=-10),
                            ell((0.18, 0.1), (0.64, 0.28), "#FFFFFFBB", ol(INK, 0.03), rot=10),
                            ell((0, 0), (0.82, 0.54), "#3B3A5A", ol(INK, 0.04)), circ((0.4, 0.04), 0.22, "#2A2940"),
                            circ((0.48, 0.1), 0.08, RED), line([(-0.2, -0.25), (-0.3, -0.42)], 0.04, INK),
                            line([(0.15, -0.25), (0.25, -0.42)], 0.04, INK)]),
    ]
    tpos = (0, -1.3)
    stack, chosen = waffle_stack(sauce_options("waffle_syrup", (0, 0)))
    # The fly's four spots (x 1.5, -1.5, 2.3, -2.3) at half scale lie on the upper waffle's top.
    spots = obj("FlySpots", (0, 3.45), [
        obj("Fly", (1.5, 0.3), [grade_point((0, 0), 0.12, 0.26, 0.42)],
            # A box: its outline maps without a fresh octagon each frame of the fly's turn.
            [sr("fly_up", 8), box_col((0.9, 0.7), (0.05, 0.05)),
             {"type": "SpriteFrameAnimation", "sprites": ["sprite:fly_up", "sprite:fly_down"], "interval": 0.05,
              "playOnEnable": True}], layer=HIT_LAYER),
    ], scale=[0.6, 0.6, 1])
    # The stack here is scenery: only the fly counts.
    for o in stack:
        o.pop("layer", None)
    tpl = root([
        bg_obj("bg_cafe"),
        obj("Target", tpos, stack + [spots], [target_comp("CafeFly", key, chosen=chosen)]),
    ])
    fy = tpos[1] + 3.45
    rec = record(key, "fly", 90, tpos, (0, fy), 1.2, (0, fy), 2.6, "fly_up", delay=1.6)
    return key, rec, sprites, tpl
