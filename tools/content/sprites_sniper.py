"""The equipped rifle as the sniper holds it at the bottom of the scope view (muzzle up, seen from behind the
shooter), one view per rifle, matching the rifle pictures; and the per-rifle aim skins shown in the scope."""
import math

from art import *

VIEW_SIZE = (2.8, 10.6)   # every view shares one frame, so the sniper's placement fits them all


def _butt(stock, light, dark):
    return [
        poly([(-0.95, -4.2), (0.95, -4.2), (0.85, -2.2), (0.45, -1.0), (-0.45, -1.0), (-0.85, -2.2)], stock, ol()),
        poly([(-0.62, -4.0), (-0.3, -4.0), (-0.2, -1.3), (-0.45, -1.3)], light),
        line([(0.35, -3.8), (0.25, -1.6)], 0.05, dark),
        rrect((0, -4.25), (2.0, 0.3), 0.1, BLACK, ol()),
    ]


def _barrel(metal, metal_l, metal_d, length=3.0, brake=True):
    top = 1.8 + length
    s = [rect((0, 1.8 + length / 2), (0.34, length), metal, ol()),
         rect((-0.07, 1.8 + length / 2), (0.07, length - 0.2), metal_l)]
    if brake:
        s += [rrect((0, top - 0.15), (0.52, 0.42), 0.06, metal_d, ol()), rect((0, top - 0.15), (0.54, 0.08), metal_l)]
    return s


def _receiver(metal, metal_l, metal_d):
    return [
        rrect((0, -0.3), (1.0, 1.8), 0.14, metal, ol()),
        rect((-0.28, -0.3), (0.14, 1.5), metal_l),
        line([(0.5, -0.55), (1.05, -0.85)], 0.12, metal_d), circ((1.1, -0.88), 0.16, metal_d, ol()),
        line(arc((0.0, -1.05), 0.3, 180, 360, 8), 0.07, BLACK),
    ]


def _scope(tube, lens, accent):
    return [
        rrect((0, 0.75), (0.7, 3.0), 0.3, tube, ol()),
        rect((-0.16, 0.75), (0.12, 2.6), "#FFFFFF22"),
        rect((0, -0.15), (0.95, 0.28), BLACK, ol()), rect((0, 1.35), (0.95, 0.28), BLACK, ol()),
        rrect((0, 2.35), (0.98, 0.5), 0.12, tube, ol()),
        ell((0, 2.55), (0.86, 0.34), lens, ol()),
        ell((-0.14, 2.6), (0.3, 0.12), "#FFFFFFAA"),
        rrect((0, -0.78), (0.8, 0.5), 0.14, BLACK, ol()),
        rect((0, 1.95), (0.72, 0.1), accent),
    ]


def long_gun_view(name, stock, stock_l, stock_d, metal, metal_l, metal_d, accent, scope=True, length=3.0,
                  lens="#5FC8FF", extra=None, fore=None):
    s = _butt(stock, stock_l, stock_d)
    s.append(poly([(-0.55, -0.2), (0.55, -0.2), (0.42, 2.6), (-0.42, 2.6)], fore or stock_d, ol()))
    s += _barrel(metal, metal_l, metal_d, length)
    s += _receiver(metal, metal_l, metal_d)
    if scope:
        s += _scope(metal_d, lens, accent)
    else:
        # iron sights: a post at the muzzle and a notch over the receiver
        top = 1.8 + length
        s += [rect((0, top - 0.45), (0.12, 0.3), accent, ol()), rect((0, 0.75), (0.5, 0.18), accent, ol())]
    if extra:
        s += extra
    return sprite(name, s, size=VIEW_SIZE)


def _special_views():
    out = []
    skin, skin_d = "#F5C7A0", "#C98A6A"
    # finger gun: a fist with the index finger up, thumb cocked, in a blue sleeve
    out.append(sprite("sniper_finger", [
        rrect((0, -3.2), (1.9, 2.4), 0.3, BLUE, ol()), rect((0, -2.1), (1.9, 0.25), BLUE_D),
        rrect((0, -0.9), (1.7, 2.2), 0.6, skin, ol()),
        rrect((-0.25, 1.6), (0.6, 3.2), 0.3, skin, ol()),
        rrect((0.75, 0.6), (0.45, 1.4), 0.22, skin, ol(), rot=-18),
        line([(-0.6, -0.8), (0.4, -0.8)], 0.05, skin_d), line([(-0.6, -1.3), (0.4, -1.3)], 0.05, skin_d),
        ell((-0.25, 3.0), (0.4, 0.3), "#FFE3D0", ol(skin_d, 0.04)),
    ], size=VIEW_SIZE))
    # microphone: a dark handle and the grille ball on top
    out.append(sprite("sniper_mic", [
        rrect((0, -1.6), (0.8, 5.0), 0.35, "#2B2B33", ol()), rect((0, -0.4), (0.3, 0.6), RED, ol()),
        rrect((0, 1.3), (1.1, 0.5), 0.15, GREY_D, ol()),
        circ((0, 2.55), 1.05, "#C9CCD6", ol()),
        line([(-0.7, 2.1), (0.7, 2.1)], 0.04, GREY_D), line([(-0.9, 2.55), (0.9, 2.55)], 0.04, GREY_D),
        line([(-0.7, 3.0), (0.7, 3.0)], 0.04, GREY_D), line([(0, 1.55), (0, 3.55)], 0.04, GREY_D),
        ell((-0.35, 2.95), (0.35, 0.2), "#FFFFFFAA"),
    ], size=VIEW_SIZE))
    # bow: the grip and both limbs across, the string drawn back, the arrow pointing up
    out.append(sprite("sniper_bow", [
        line(arc((0, -2.8), 1.35, 15, 165, 14, ry=2.4), 0.2, WOOD_D),
        line([(-1.3, -2.2), (0, -3.9), (1.3, -2.2)], 0.04, CREAM),
        rrect((0, -1.95), (0.4, 0.7), 0.12, RED, ol()),
        line([(0, -3.9), (0, 3.6)], 0.1, WOOD),
        poly([(-0.2, 3.4), (0, 4.1), (0.2, 3.4)], GREY_D, ol(INK, 0.03)),
        poly([(0, -3.5), (-0.3, -3.9), (-0.3, -3.2), (0, -2.9)], RED),
        poly([(0, -3.5), (0.3, -3.9), (0.3, -3.2), (0, -2.9)], RED_D),
    ], size=VIEW_SIZE))
    # water gun: a round blue body, the tank on top, an orange nozzle up
    out.append(sprite("sniper_water", [
        rrect((0, -3.0), (0.9, 2.2), 0.3, ORANGE, ol(), rot=8),
        rrect((0, 0.0), (1.5, 4.2), 0.7, "#1EA7E1", ol()),
        ell((0, 0.6), (1.25, 1.6), "#8FE0FF", ol()), circ((-0.25, 0.9), 0.18, WHITE),
        rect((0, 2.9), (0.5, 1.8), ORANGE, ol()), rect((0, 3.9), (0.3, 0.3), ORANGE_D, ol()),
    ], size=VIEW_SIZE))
    # ray gun: a purple body with glowing rings up the barrel
    out.append(sprite("sniper_rayGun", [
        rrect((0, -3.0), (0.9, 2.0), 0.3, PURPLE_D, ol(), rot=-6),
        ell((0, -0.6), (1.8, 2.8), PURPLE, ol()), circ((0.5, -0.9), 0.3, "#CFFFB0", ol()),
        rect((0, 2.0), (0.4, 3.2), GREY, ol()),
        circ((0, 1.2), 0.4, "#7CFF3A", ol()), circ((0, 2.2), 0.34, "#7CFF3A", ol()),
        circ((0, 3.1), 0.27, "#7CFF3A", ol()), circ((0, 3.8), 0.18, "#CFFFB0", ol()),
    ], size=VIEW_SIZE))
    # ketchup bottle, nozzle up
    out.append(sprite("sniper_ketchup", [
        rrect((0, -1.2), (1.7, 5.2), 0.5, "#C4161C", ol()),
        rrect((0, -1.0), (1.3, 1.8), 0.12, WHITE, ol()), text("KETCHUP", (0, -1.0), 0.26, "#C4161C", rot=90),
        poly([(-0.85, 1.4), (0.85, 1.4), (0.3, 2.6), (-0.3, 2.6)], "#C4161C", ol()),
        rect((0, 2.85), (0.35, 0.5), WHITE, ol()), rect((0, 3.2), (0.14, 0.3), "#C4161C"),
        rect((-0.45, -1.6), (0.15, 3.2), "#FFFFFF44"),
    ], size=VIEW_SIZE))
    # pistol: the grip in the hand, a short slide up
    out.append(sprite("sniper_pistol", [
        rrect((0, -2.4), (1.0, 2.8), 0.25, WOOD, ol(), rot=6),
        line([(-0.25, -1.8), (0.25, -1.8)], 0.05, WOOD_D), line([(-0.25, -2.4), (0.25, -2.4)], 0.05, WOOD_D),
        rrect((0, 0.5), (0.9, 3.6), 0.12, "#4A4E5C", ol()), rect((-0.22, 0.5), (0.14, 3.2), "#5C6174"),
        rect((0, 2.45), (0.2, 0.3), GREY, ol()), line(arc((0, -0.9), 0.35, 180, 360, 8), 0.08, BLACK),
    ], size=VIEW_SIZE))
    # candy cane: red and white, the hook on top
    stripes = [rect((0, -3.6 + 0.8 * i), (0.55, 0.22), WHITE, rot=30) for i in range(9)]
    out.append(sprite("sniper_candy", [
        rrect((0, -0.5), (0.6, 7.4), 0.3, "#E8304A", ol()), stripes,
        line(arc((0.7, 3.2), 0.7, 0, 180, 12), 0.6, "#E8304A"),
        rrect((0, -3.3), (1.0, 1.6), 0.3, WHITE, ol(), rot=-8),
    ], size=VIEW_SIZE))
    # slingshot: the handle in the hand, the fork up, the band pulled back
    out.append(sprite("sniper_slingShot", [
        rrect((0, -2.4), (0.6, 3.6), 0.25, WOOD_D, ol()),
        line([(0, -0.7), (-1.0, 2.6)], 0.4, WOOD_D), line([(0, -0.7), (1.0, 2.6)], 0.4, WOOD_D),
        line([(-1.0, 2.6), (0, -2.2), (1.0, 2.6)], 0.08, "#C4161C"),
        rrect((0, -2.3), (0.5, 0.35), 0.1, "#6B3E1E", ol()),
    ], size=VIEW_SIZE))
    # cannon: a fat black barrel on a wooden wheel
    out.append(sprite("sniper_canon", [
        circ((-0.2, -2.6), 1.2, WOOD, ol()), circ((-0.2, -2.6), 0.35, WOOD_D, ol()),
        line([(-0.2, -3.8), (-0.2, -1.4)], 0.12, WOOD_D), line([(-1.4, -2.6), (1.0, -2.6)], 0.12, WOOD_D),
        rrect((0.1, 0.6), (1.5, 6.0), 0.6, "#2B2B33", ol()),
        rect((0.1, 3.4), (1.8, 0.5), "#16161C", ol()), rect((0.1, -1.1), (1.7, 0.4), "#16161C", ol()),
        rect((-0.35, 0.6), (0.18, 5.0), "#FFFFFF22"),
    ], size=VIEW_SIZE))
    return out


def sniper_views():
    """sniper_<rifle id name> for every rifle."""
    metal, metal_l, metal_d = "#3E4250", "#5C6174", "#2A2D38"
    out = [
        long_gun_view("sniper_defaultRifle", WOOD, WOOD_L, WOOD_D, metal, metal_l, metal_d, "#9AA0B4"),
        long_gun_view("sniper_cat", PINK, "#FFB3D4", "#E05C98", "#FFD1E8", "#FFFFFF", "#FF5FA8", "#FF5FA8",
                      lens="#FFE3F1", extra=[poly([(-0.45, 2.55), (-0.3, 3.1), (-0.1, 2.6)], "#FF5FA8", ol()),
                                             poly([(0.1, 2.6), (0.3, 3.1), (0.45, 2.55)], "#FF5FA8", ol())]),
        long_gun_view("sniper_vintage1", "#A8683A", "#C98B52", "#7A4A22", "#6B5B4B", "#8A7A6A", "#4A3E32", GOLD,
                      scope=False, length=3.4),
        long_gun_view("sniper_vintage2", "#8A4B22", "#A8683A", "#5A3216", "#5A4A3A", "#7A6A5A", "#3A2E22", GOLD,
                      length=3.4),
        long_gun_view("sniper_vintage3", "#6B3E1E", "#8A5A32", "#4A2A12", "#40342A", "#5C5044", "#2A2018", GOLD,
                      scope=False, length=3.8,
                      extra=[rect((0, 2.6), (0.5, 0.16), GOLD, ol()), rect((0, 3.6), (0.5, 0.16), GOLD, ol())]),
        long_gun_view("sniper_money", "#2E9E4F", "#4FC06E", "#1F6E37", "#1F6E37", "#2E9E4F", "#154A25", GOLD,
                      lens="#E6FFD9", extra=[text("$", (0, -2.7), 0.9, GOLD), text("$", (0, 0.9), 0.35, GOLD)]),
    ]
    camo = {"modern1": ("#4F5D3A", "#2B3322", "#7A8A55"), "modern2": ("#2B2B33", "#16161C", "#FF3B3B"),
            "modern3": ("#C2A878", "#6E5E42", "#FFB000"), "modern4": ("#3A4A5C", "#1E2630", "#00C2FF"),
            "modern5": ("#3B2F4A", "#221A2C", "#B14CFF"), "modern6": ("#5C5C5C", "#2E2E2E", "#FF6A00")}
    for rid, (a, b, c) in camo.items():
        out.append(long_gun_view("sniper_" + rid, a, c + "66", b, b, a, "#101014", c, lens=c, fore=b, extra=[
            rrect((0.55, -1.6), (0.45, 1.2), 0.08, b, ol(), rot=-8),       # magazine
            rect((0, 2.0), (0.6, 0.2), c),                                  # rail accent
            rect((-0.5, -3.0), (0.25, 1.4), c + "AA")]))                   # stock stripe
    out += _special_views()
    return out


# ---- aim skins ----------------------------------------------------------------
def aim_skin_sprites():
    """Decorations of the aim, by rifle: each frames the scope's centre while the vertical line sways."""
    ears = [poly([(-2.3, 1.6), (-1.7, 3.0), (-1.0, 1.9)], "#FF5FA8CC", ol("#FFFFFF", 0.08)),
            poly([(1.0, 1.9), (1.7, 3.0), (2.3, 1.6)], "#FF5FA8CC", ol("#FFFFFF", 0.08)),
            poly([(-2.0, 1.85), (-1.7, 2.6), (-1.3, 2.0)], "#FFE3F1CC"),
            poly([(1.3, 2.0), (1.7, 2.6), (2.0, 1.85)], "#FFE3F1CC")]
    whiskers = [line([(-2.9, -0.3 + 0.35 * i), (-1.9, -0.1 + 0.15 * i)], 0.07, "#FFFFFFCC") for i in range(3)] + \
               [line([(2.9, -0.3 + 0.35 * i), (1.9, -0.1 + 0.15 * i)], 0.07, "#FFFFFFCC") for i in range(3)]
    paws = [circ((0, -2.3), 0.32, "#FF5FA8CC", ol("#FFFFFF", 0.06))] + \
           [circ((dx, -1.85), 0.14, "#FF5FA8CC", ol("#FFFFFF", 0.04)) for dx in (-0.33, 0, 0.33)]
    out = [sprite("aimskin_cat", ears + whiskers + paws, size=(6.2, 6.4))]

    ring = [line(ellipse_points((0, 0), 1.9, 1.9, 40), 0.09, "#7CFF3ACC", closed=True),
            line(ellipse_points((0, 0), 2.5, 2.5, 48), 0.05, "#CFFFB099", closed=True)]
    ticks = []
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        ticks.append(line([(2.0 * math.cos(a), 2.0 * math.sin(a)), (2.7 * math.cos(a), 2.7 * math.sin(a))],
                          0.08, "#7CFF3AE6"))
    out.append(sprite("aimskin_rayGun", ring + ticks + [circ((0, 0), 0.12, "#7CFF3A")], size=(5.6, 5.6)))

    swirl = [line(arc((0, 0), 1.2 + 0.35 * k, 90 * k, 90 * k + 250, 14), 0.12,
                  "#E8304ACC" if k % 2 == 0 else "#FFFFFFCC") for k in range(4)]
    out.append(sprite("aimskin_candy", swirl + [poly(star((0, 2.9), 0.32, 0.14), GOLD, ol("#FFFFFF", 0.04))],
                      size=(6.0, 6.6)))

    drops = [poly([(x, y + 0.35), (x - 0.2, y - 0.05), (x, y - 0.25), (x + 0.2, y - 0.05)], "#8FE0FFCC",
                  ol("#FFFFFF", 0.04)) for x, y in ((-2.2, 1.2), (2.1, 1.5), (-1.8, -1.7), (2.3, -1.2), (0, 2.5))]
    out.append(sprite("aimskin_water", drops + [line(ellipse_points((0, 0), 1.7, 1.7, 40), 0.06, "#DDF6FFAA",
                                                     closed=True)], size=(5.2, 5.6)))

    gold = [poly(star((x, y), 0.28, 0.12), GOLD, ol(GOLD_D, 0.03)) for x, y in
            ((-2.3, 1.9), (2.3, 1.9), (-2.3, -1.9), (2.3, -1.9))]
    out.append(sprite("aimskin_money", gold + [text("$", (0, 2.5), 0.7, GOLD), text("$", (0, -2.5), 0.7, GOLD)],
                      size=(5.4, 6.0)))
    return out


# The skins of the scene: rifle id -> sprite. Each skin object is named by the decimal rifle id.
AIM_SKINS = {2: "aimskin_cat", 10: "aimskin_water", 8: "aimskin_money", 17: "aimskin_rayGun", 20: "aimskin_candy"}


# ---- overlays -------------------------------------------------------------------
def overlay_sprites():
    """The loading spinner and the toast's card."""
    dots = []
    for i in range(10):
        a = math.radians(90 - 36 * i)
        alpha = "%02X" % int(255 * (1.0 - 0.08 * i))
        dots.append(circ((0.9 * math.cos(a), 0.9 * math.sin(a)), 0.16 - 0.008 * i, "#FFFFFF" + alpha))
    return [
        sprite("ui_spinner", dots, size=(2.2, 2.2)),
        sprite("ui_toast", [rrect((0, 0), (7.6, 1.2), 0.6, "#1E1830E6", ol("#FFFFFF55", 0.04))], size=(7.6, 1.2)),
    ]
