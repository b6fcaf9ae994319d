"""Scope, aim lines, bullet, holes, the on-screen rifle and the stage board."""
import math

from art import *

SCOPE_R = 5.3          # radius of the scope's view, world units
SCOPE_CY = 0.8         # its centre above the camera
VIGNETTE = "#140F1FF5"


def scope_sprites():
    out = []
    r = SCOPE_R
    W, H = 7.0, 12.5
    top = [(-W, H), (W, H), (W, 0), (r, 0)] + arc((0, 0), r, 4, 176, 40) + [(-r, 0), (-W, 0)]
    bottom = [(-W, -H), (-W, 0), (-r, 0)] + arc((0, 0), r, 184, 356, 40) + [(r, 0), (W, 0), (W, -H)]
    ring = arc((0, 0), r - 0.02, 0, 360, 96)[:-1]
    inner = arc((0, 0), r - 0.32, 0, 360, 96)[:-1]
    ticks = []
    for a in range(0, 360, 30):
        big = a % 90 == 0
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        r0, r1 = r - 0.05, r - (0.55 if big else 0.32)
        ticks.append(line([(ca * r0, sa * r0), (ca * r1, sa * r1)], 0.09 if big else 0.05, "#0B0812CC"))
    out.append(sprite("scope_vignette", [
        poly(top, VIGNETTE), poly(bottom, VIGNETTE),
        line(inner, 0.5, "#140F1F33", closed=True),
        line(ring, 0.26, "#0B0812", closed=True),
        line(arc((0, 0), r - 0.2, 0, 360, 96)[:-1], 0.05, "#FFFFFF26", closed=True),
        ticks,
    ], size=(2 * W, 2 * H)))
    # What the aim lines are clipped to: the view inside the ring (the
    # vignette around it is not quite opaque).
    out.append(sprite("scope_mask", [circ((0, 0), r - 0.1, WHITE)], size=(2 * r, 2 * r)))
    return out


# Aim line looks per rifle: (core colour, glow colour, dashed).
AIM_STYLES = {
    "defaultRifle": ("#FF2E4D", "#FFFFFF", False),
    "cat": ("#FF5FA8", "#FFE3F1", False),
    "vintage1": ("#B5651D", "#FFF0C8", False),
    "vintage2": ("#8A4B22", "#FFE7B0", False),
    "finger": ("#F29B6B", "#FFFFFF", False),
    "vintage3": ("#6B3E1E", "#FFD98A", False),
    "mic": ("#5B5F73", "#E8ECF5", False),
    "money": ("#2E9E4F", "#E6FFD9", False),
    "bow": ("#7A4A22", "#FFF3D6", False),
    "water": ("#1EA7E1", "#DDF6FF", False),
    "modern1": ("#35D64A", "#E1FFE4", False),
    "modern2": ("#FF3B3B", "#FFD6D6", False),
    "modern3": ("#FFB000", "#FFF3D0", False),
    "modern4": ("#00C2FF", "#D6F6FF", False),
    "modern5": ("#B14CFF", "#F0DDFF", False),
    "modern6": ("#FF6A00", "#FFE4CF", False),
    "rayGun": ("#7CFF3A", "#F0FFE0", False),
    "ketchup": ("#C4161C", "#FFE0D0", False),
    "pistol": ("#FF7A1A", "#FFFFFF", False),
    "candy": ("#E8304A", "#FFFFFF", True),
    "slingShot": ("#8B5A2B", "#FFF1DA", False),
    "canon": ("#2B2B33", "#FFFFFF", False),
}
RIFLES = list(AIM_STYLES.keys())

LINE_LEN = 15.0
LINE_THICK = 0.26


def aim_line(name, core, glow, dashed, horizontal):
    # The vertical line is longer: its centre may sit well above or below the scope's.
    L, T = (LINE_LEN if horizontal else 22.0), LINE_THICK
    def box(c, long, thick, color):
        return rect(c, (long, thick) if horizontal else (thick, long), color)
    shapes = [box((0, 0), L, T, glow + "99"), box((0, 0), L, T * 0.5, core)]
    if dashed:
        n = 30
        seg = L / n
        for i in range(0, n, 2):
            c = -L / 2 + seg * (i + 0.5)
            shapes.append(box((c, 0) if horizontal else (0, c), seg, T * 0.45, "#FFFFFF"))
    # a small diamond where the line is meant to cross (its centre sits on the aim)
    size = (L, T * 3) if horizontal else (T * 3, L)
    return sprite(name, shapes, size=size)


def aim_sprites():
    out = []
    for rid, (core, glow, dashed) in AIM_STYLES.items():
        out.append(aim_line("aim_horizontal_" + rid, core, glow, dashed, True))
        out.append(aim_line("aim_vertical_" + rid, core, glow, dashed, False))
    # The hint marker over the stage's best aim point.
    out.append(sprite("aim_helper_dot", [circ((0, 0), 0.16, "#FFFFFFCC", ol("#FF2E4D", 0.06)),
                                         circ((0, 0), 0.05, "#FF2E4D")], size=(0.34, 0.34)))
    out.append(sprite("aim_helper_cross_h", [
        rrect((-0.55, 0), (0.5, 0.08), 0.04, "#FFFFFFE6"), rrect((0.55, 0), (0.5, 0.08), 0.04, "#FFFFFFE6"),
    ], size=(1.6, 0.1)))
    out.append(sprite("aim_helper_cross_v", [
        rrect((0, -0.55), (0.08, 0.5), 0.04, "#FFFFFFE6"), rrect((0, 0.55), (0.08, 0.5), 0.04, "#FFFFFFE6"),
    ], size=(0.1, 1.6)))
    return out


def bullet_sprites():
    brass, brass_d, tip = "#E8B04A", "#B07A22", "#C9CCD6"
    body = [(-0.11, -0.3), (0.11, -0.3), (0.11, 0.08), (0.0, 0.32), (-0.11, 0.08)]
    out = [
        sprite("bullet_default", [
            poly(body, brass, ol(brass_d, 0.03)),
            poly([(-0.11, 0.08), (0.11, 0.08), (0.0, 0.32)], tip, ol("#7C7F8C", 0.03)),
            rect((0, -0.26), (0.22, 0.05), brass_d),
        ], size=(0.26, 0.66)),
        sprite("img_smallize_bullet", [
            poly([(p[0] * 0.6, p[1] * 0.6) for p in body], brass, ol(brass_d, 0.02)),
        ], size=(0.16, 0.4)),
    ]
    return out


def hole(name, shapes, size=(0.5, 0.5)):
    return sprite(name, shapes, size=size)


def hole_sprites():
    out = []
    crack = [line([(0, 0), (0.19 * math.cos(a), 0.19 * math.sin(a))], 0.025, "#241C2EB0")
             for a in (0.3, 1.6, 2.7, 3.9, 5.1)]
    out.append(hole("img_hole", [crack, circ((0, 0), 0.12, "#F2E6CC"), circ((0, 0), 0.09, "#241C2E")]))
    simple = {
        "vintage1": "#3A2414", "vintage2": "#2E1C10", "vintage3": "#24170C", "mic": "#30333F",
        "modern1": "#1A1F1A", "modern2": "#241C2E", "modern3": "#241C2E", "modern4": "#10202A",
        "modern5": "#22102E", "modern6": "#2A160A", "pistol": "#241C2E", "canon": "#121015",
    }
    for rid, col in simple.items():
        r = 0.16 if rid == "canon" else 0.1
        out.append(hole("hole_" + rid, [circ((0, 0), r + 0.04, "#F2E6CC"), circ((0, 0), r, col)]))
    toe = [(-0.09, 0.09), (-0.03, 0.13), (0.03, 0.13), (0.09, 0.09)]
    out.append(hole("hole_cat", [ell((0, -0.04), (0.16, 0.13), "#FF5FA8")] +
                    [circ(p, 0.035, "#FF5FA8") for p in toe]))
    out.append(hole("hole_finger", [circ((0, 0), 0.1, "#F29B6B", ol("#A8583A", 0.03))]))
    out.append(hole("hole_money", [circ((0, 0), 0.13, GOLD, ol(GOLD_D, 0.03)), text("$", (0, 0), 0.16, GOLD_D)]))
    out.append(hole("hole_bow", [line([(-0.16, -0.16), (0.05, 0.05)], 0.04, WOOD_D),
                                 poly([(0.02, 0.09), (0.09, 0.02), (0.14, 0.14)], GREY_D),
                                 poly([(-0.2, -0.1), (-0.16, -0.16), (-0.1, -0.2), (-0.12, -0.12)], RED)]))
    out.append(hole("hole_water", [poly([(0, 0.15), (0.09, 0.0)] + arc((0, -0.02), 0.09, 0, -180, 10) +
                                        [(-0.09, 0.0)], "#1EA7E1B0")]))
    out.append(hole("hole_rayGun", [poly(star((0, 0), 0.18, 0.07, 6), "#7CFF3AC0"), circ((0, 0), 0.06, "#2A3A10")]))
    out.append(hole("hole_ketchup", [poly(star((0, 0), 0.17, 0.1, 7), "#C4161C"), circ((0.1, 0.1), 0.03, "#C4161C")]))
    out.append(hole("hole_candy", [circ((0, 0), 0.1, "#FFFFFF", ol("#E8304A", 0.04)),
                                   line([(-0.06, -0.06), (0.06, 0.06)], 0.03, "#E8304A")]))
    out.append(hole("hole_slingShot", [circ((0, 0), 0.11, "#8A7F72", ol("#5C5248", 0.03))]))
    return out


# ---- rifles (side view, muzzle to the right) --------------------------------
def long_gun(name, stock, metal, accent, scope=True, extra=None, length=4.2):
    L = length
    s = [
        poly([(-L / 2, -0.32), (-L / 2 + 0.15, 0.1), (-0.6, 0.12), (-0.4, -0.1), (-0.95, -0.45), (-L / 2 + 0.1, -0.5)],
             stock, ol()),
        rrect((0.05, 0.07), (1.5, 0.34), 0.08, metal, ol()),
        rect((L / 4 + 0.45, 0.1), (L / 2 - 0.2, 0.14), metal, ol()),
        rect((L / 2 - 0.08, 0.1), (0.16, 0.2), accent, ol()),
        poly([(-0.1, -0.1), (0.15, -0.1), (0.05, -0.55), (-0.15, -0.5)], metal, ol()),
        line([(0.0, -0.1), (-0.05, -0.3), (0.15, -0.32)], 0.04, INK),
    ]
    if scope:
        s += [rrect((0.05, 0.42), (1.3, 0.26), 0.1, BLACK, ol()), rect((0.72, 0.42), (0.12, 0.32), accent, ol()),
              rect((-0.2, 0.27), (0.1, 0.1), BLACK), rect((0.3, 0.27), (0.1, 0.1), BLACK)]
    if extra:
        s += extra
    return sprite(name, s)


def rifle_sprites():
    out = []
    out.append(long_gun("rifle_defaultRifle", WOOD, "#4A4E5C", "#9AA0B4"))
    out.append(long_gun("rifle_cat", PINK, "#FFD1E8", "#FF5FA8", extra=[
        poly([(-0.4, 0.5), (-0.32, 0.72), (-0.22, 0.52)], "#FF5FA8", ol()),
        poly([(0.32, 0.5), (0.4, 0.72), (0.5, 0.52)], "#FF5FA8", ol()),
        circ((-1.4, -0.2), 0.09, "#FFFFFF"), circ((-1.25, -0.05), 0.05, "#FFFFFF")]))
    out.append(long_gun("rifle_vintage1", "#A8683A", "#6B5B4B", GOLD, scope=False, length=4.6))
    out.append(long_gun("rifle_vintage2", "#8A4B22", "#5A4A3A", GOLD, scope=True, length=4.6))
    out.append(long_gun("rifle_vintage3", "#6B3E1E", "#40342A", GOLD, scope=False, length=5.0,
                        extra=[rect((0.9, 0.1), (0.12, 0.26), GOLD, ol()), rect((1.5, 0.1), (0.12, 0.26), GOLD, ol())]))
    # finger gun
    out.append(sprite("rifle_finger", [
        rrect((-0.3, -0.1), (1.2, 0.9), 0.35, "#F5C7A0", ol()),
        rrect((0.75, 0.2), (1.4, 0.34), 0.17, "#F5C7A0", ol()),
        rrect((-0.2, 0.55), (0.32, 0.7), 0.16, "#F5C7A0", ol()),
        line([(-0.1, -0.25), (0.3, -0.25)], 0.04, "#C98A6A"), line([(-0.1, 0.0), (0.3, 0.0)], 0.04, "#C98A6A"),
        rrect((-1.1, -0.3), (0.6, 0.8), 0.1, BLUE, ol())]))
    out.append(sprite("rifle_mic", [
        rrect((-0.8, 0), (2.0, 0.36), 0.15, "#2B2B33", ol()),
        circ((0.6, 0), 0.48, "#C9CCD6", ol()),
        line([(0.3, -0.3), (0.3, 0.3)], 0.03, GREY_D), line([(0.6, -0.42), (0.6, 0.42)], 0.03, GREY_D),
        line([(0.9, -0.3), (0.9, 0.3)], 0.03, GREY_D), rect((-0.2, 0), (0.14, 0.4), RED, ol())]))
    out.append(long_gun("rifle_money", "#2E9E4F", "#1F6E37", GOLD, extra=[
        text("$", (-1.4, -0.25), 0.45, GOLD), text("$", (0.1, 0.07), 0.26, GOLD)]))
    out.append(sprite("rifle_bow", [
        line(arc((-0.3, 0), 1.6, -70, 70, 16), 0.16, WOOD_D),
        line([(0.25, -1.5), (-0.3 + 0.2, 0), (0.25, 1.5)], 0.03, CREAM),
        line([(-0.1, 0), (1.8, 0)], 0.06, WOOD), poly([(1.8, -0.12), (2.1, 0), (1.8, 0.12)], GREY_D, ol(INK, 0.03)),
        poly([(-0.1, 0), (-0.35, 0.15), (-0.3, 0), (-0.35, -0.15)], RED)]))
    out.append(sprite("rifle_water", [
        rrect((0.0, 0.0), (2.2, 0.6), 0.3, "#1EA7E1", ol()),
        rect((1.4, 0.05), (0.8, 0.18), ORANGE, ol()),
        ell((-0.2, 0.55), (1.2, 0.6), "#8FE0FF", ol()),
        rrect((-0.5, -0.6), (0.4, 0.8), 0.15, ORANGE, ol(), rot=-12),
        circ((-0.2, 0.55), 0.12, "#FFFFFF")]))
    camo = {"modern1": ("#4F5D3A", "#2B3322", "#7A8A55"), "modern2": ("#2B2B33", "#16161C", "#FF3B3B"),
            "modern3": ("#C2A878", "#6E5E42", "#FFB000"), "modern4": ("#3A4A5C", "#1E2630", "#00C2FF"),
            "modern5": ("#3B2F4A", "#221A2C", "#B14CFF"), "modern6": ("#5C5C5C", "#2E2E2E", "#FF6A00")}
    for rid, (a, b, c) in camo.items():
        out.append(long_gun("rifle_" + rid, a, b, c, extra=[
            rect((-0.2, -0.55), (0.3, 0.5), b, ol(), rot=8), rect((1.9, 0.1), (0.5, 0.22), b, ol())]))
    out.append(sprite("rifle_rayGun", [
        ell((-0.2, 0), (1.6, 0.8), PURPLE, ol()),
        rect((0.9, 0), (1.0, 0.2), GREY, ol()),
        circ((0.6, 0), 0.26, "#7CFF3A", ol()), circ((0.95, 0), 0.2, "#7CFF3A", ol()), circ((1.3, 0), 0.15, "#7CFF3A", ol()),
        circ((-0.4, 0.55), 0.25, "#CFFFB0", ol()),
        rrect((-0.6, -0.6), (0.36, 0.7), 0.12, PURPLE_D, ol(), rot=-10)]))
    out.append(sprite("rifle_ketchup", [
        rrect((-0.3, 0), (2.0, 0.9), 0.3, "#C4161C", ol()),
        poly([(0.7, 0.3), (1.2, 0.12), (1.2, -0.12), (0.7, -0.3)], "#C4161C", ol()),
        rect((1.3, 0), (0.2, 0.16), WHITE, ol()),
        rrect((-0.4, 0), (1.0, 0.5), 0.1, WHITE, ol()), text("KETCHUP", (-0.4, 0), 0.16, "#C4161C")]))
    out.append(sprite("rifle_pistol", [
        rrect((0.1, 0.2), (1.8, 0.42), 0.08, "#4A4E5C", ol()),
        rrect((-0.45, -0.35), (0.5, 0.9), 0.12, WOOD, ol(), rot=-14),
        line([(0.0, -0.02), (-0.05, -0.25), (0.2, -0.25)], 0.05, INK),
        rect((0.95, 0.2), (0.14, 0.3), GREY, ol())]))
    stripes = [rect((-1.2 + 0.45 * i, 0.05), (0.16, 0.42), WHITE, rot=25) for i in range(6)]
    out.append(sprite("rifle_candy", [
        rrect((0, 0.05), (3.0, 0.42), 0.21, "#E8304A", ol()), stripes,
        line(arc((1.5, 0.6), 0.55, -90, 90, 12), 0.4, "#E8304A"),
        rrect((-0.7, -0.45), (0.36, 0.7), 0.15, "#FFFFFF", ol(), rot=-10)]))
    out.append(sprite("rifle_slingShot", [
        line([(0, -1.2), (0, 0), (-0.55, 0.9)], 0.22, WOOD_D), line([(0, 0), (0.55, 0.9)], 0.22, WOOD_D),
        line([(-0.55, 0.9), (0, 0.2), (0.55, 0.9)], 0.05, "#C4161C"), rrect((0, 0.2), (0.3, 0.16), 0.06, "#6B3E1E")]))
    out.append(sprite("rifle_canon", [
        rrect((0.3, 0.25), (2.6, 0.8), 0.35, "#2B2B33", ol(), rot=12),
        circ((-0.2, -0.35), 0.55, WOOD, ol()), circ((-0.2, -0.35), 0.15, WOOD_D),
        rect((1.5, 0.52), (0.3, 0.95), "#16161C", ol(), rot=12)]))
    return out


def sniper_sprite():
    """The rifle at the bottom of the screen, muzzle up, seen from behind the shooter."""
    metal, metal_l, metal_d = "#3E4250", "#5C6174", "#2A2D38"
    return sprite("sniper_view", [
        # butt stock with a rubber pad
        poly([(-0.95, -4.2), (0.95, -4.2), (0.85, -2.2), (0.45, -1.0), (-0.45, -1.0), (-0.85, -2.2)], WOOD, ol()),
        poly([(-0.62, -4.0), (-0.3, -4.0), (-0.2, -1.3), (-0.45, -1.3)], WOOD_L),
        line([(0.35, -3.8), (0.25, -1.6)], 0.05, WOOD_D), line([(0.6, -3.6), (0.5, -2.4)], 0.04, WOOD_D),
        rrect((0, -4.25), (2.0, 0.3), 0.1, BLACK, ol()),
        # fore-end (wood) under the barrel
        poly([(-0.55, -0.2), (0.55, -0.2), (0.42, 2.6), (-0.42, 2.6)], WOOD_D, ol()),
        # barrel with a muzzle brake
        rect((0, 3.3), (0.34, 3.0), metal, ol()),
        rect((-0.07, 3.3), (0.07, 2.8), metal_l),
        rrect((0, 4.95), (0.52, 0.42), 0.06, metal_d, ol()),
        rect((0, 4.95), (0.54, 0.08), metal_l),
        # receiver and the bolt
        rrect((0, -0.3), (1.0, 1.8), 0.14, metal, ol()),
        rect((-0.28, -0.3), (0.14, 1.5), metal_l),
        line([(0.5, -0.55), (1.05, -0.85)], 0.12, metal_d), circ((1.1, -0.88), 0.16, metal_d, ol()),
        # scope: rings, tube, objective lens, eyepiece
        rrect((0, 0.75), (0.7, 3.0), 0.3, metal_d, ol()),
        rect((-0.16, 0.75), (0.12, 2.6), "#FFFFFF22"),
        rect((0, -0.15), (0.95, 0.28), BLACK, ol()), rect((0, 1.35), (0.95, 0.28), BLACK, ol()),
        rrect((0, 2.35), (0.98, 0.5), 0.12, metal_d, ol()),
        ell((0, 2.55), (0.86, 0.34), "#5FC8FF", ol()),
        ell((-0.14, 2.6), (0.3, 0.12), "#FFFFFFAA"),
        rrect((0, -0.78), (0.8, 0.5), 0.14, BLACK, ol()),
        # trigger guard under the receiver
        line(arc((0.0, -1.05), 0.3, 180, 360, 8), 0.07, BLACK),
    ])


def board_sprites():
    out = []
    bands = ["#FFB84D", "#FFC460", "#FFD074", "#FFDB88", "#FFE59D"]
    bg = []
    for i, c in enumerate(bands):
        h = 25.0 / len(bands)
        bg.append(rect((0, 13.5 - h * (i + 0.5)), (14, h + 0.02), c))
    out.append(sprite("board_backdrop", bg, size=(14, 25)))
    rays = []
    for i in range(16):
        a0, a1 = i * 22.5, i * 22.5 + 11.25
        rays.append(poly([(0, 0)] + arc((0, 0), 6.8, a0, a1, 3), "#FFFFFF38"))
    out.append(sprite("board_rays", rays, size=(13.6, 13.6)))
    # wooden board hung on two ropes, with a ribbon reading STAGE
    shapes = [
        line([(-2.6, 2.6), (-1.8, 5.5)], 0.08, WOOD_D), line([(2.6, 2.6), (1.8, 5.5)], 0.08, WOOD_D),
        rrect((0, 0), (7.6, 5.4), 0.5, WOOD_D, ol(INK, 0.09)),
        rrect((0, 0.05), (7.0, 4.8), 0.35, WOOD, ol(WOOD_D, 0.06)),
        line([(-3.3, 1.2), (3.3, 1.2)], 0.05, WOOD_L), line([(-3.3, -1.1), (3.3, -1.1)], 0.05, WOOD_L),
        circ((-3.05, 2.1), 0.14, GREY_D, ol()), circ((3.05, 2.1), 0.14, GREY_D, ol()),
        circ((-3.05, -2.05), 0.14, GREY_D, ol()), circ((3.05, -2.05), 0.14, GREY_D, ol()),
        circ((0, -0.35), 1.75, CREAM, ol(INK, 0.08)),
        circ((0, -0.35), 1.5, "#FFFFFF00", ol(GOLD, 0.12)),
        poly([(-3.0, 2.0), (3.0, 2.0), (2.7, 2.75), (3.3, 3.5), (-3.3, 3.5), (-2.7, 2.75)], RED, ol(INK, 0.07)),
        shadow_text("STAGE", (0, 2.75), 0.72, WHITE, RED_D, 0.05),
    ]
    out.append(sprite("board_sign", shapes))
    out.append(sprite("board_star", [poly(star((0, 0), 0.45, 0.2), GOLD, ol(GOLD_D, 0.05))]))
    return out


def all_sprites():
    return (scope_sprites() + aim_sprites() + bullet_sprites() + hole_sprites() + rifle_sprites() +
            [sniper_sprite()] + board_sprites())
