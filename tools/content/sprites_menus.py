"""Pictures of the pause panel: corner icons, the panel, arrows, switches, clear-hole counts, lock and dialogs."""
import math

from art import *

PANEL = "#FFF6E0"


def gear(c, r_out, r_in, teeth, color):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4))
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return poly(pts, color)


def hole(c, r):
    return [circ(c, r * 1.35, "#00000022"), circ(c, r, "#3B2F4A"), circ((c[0] - r * 0.25, c[1] + r * 0.25), r * 0.35,
                                                                       "#FFFFFF40")]


def hole_count(n):
    """A little paper with n holes; the fourth stands for four or more."""
    spots = [(0, 0), (-0.28, 0.22), (0.3, -0.18), (0.1, 0.36)][:n]
    shapes = [rrect((0, 0), (1.3, 1.3), 0.12, "#F4EAD2", ol(INK, 0.04)), circ((0, 0), 0.5, "#00000000", ol(RED, 0.05)),
              circ((0, 0), 0.22, "#00000000", ol(RED, 0.05))]
    for s in spots:
        shapes += hole(s, 0.1)
    if n >= 4:
        shapes.append(text("+", (0.45, -0.45), 0.36, INK))
    return sprite("ui_clear_holes_%d" % n, shapes, size=(1.4, 1.4))


def menu_sprites():
    return [
        sprite("ui_icon_settings", [circ((0, 0), 0.5, "#1E1830D0"), gear((0, 0), 0.34, 0.25, 8, WHITE),
                                    circ((0, 0), 0.12, "#1E1830")], size=(1, 1)),
        sprite("ui_icon_rifle", [circ((0, 0), 0.5, "#1E1830D0"), circ((0, 0), 0.3, "#00000000", ol(WHITE, 0.06)),
                                 line([(-0.4, 0), (0.4, 0)], 0.05, WHITE), line([(0, -0.4), (0, 0.4)], 0.05, WHITE),
                                 circ((0, 0), 0.06, "#FF2E4D")], size=(1, 1)),
        sprite("ui_panel", [rrect((0.02, -0.04), (9.0, 15.6), 0.5, "#00000040"),
                            rrect((0, 0), (9.0, 15.6), 0.5, PANEL, ol(INK, 0.07)),
                            rrect((0, 4.3), (8.4, 6.2), 0.35, "#F3E4C2")], size=(9.0, 15.6)),
        sprite("ui_arrow_left", [circ((0, 0), 0.5, ORANGE, ol(INK, 0.05)),
                                 poly([(-0.22, 0), (0.14, 0.26), (0.14, -0.26)], WHITE)], size=(1, 1)),
        sprite("ui_arrow_right", [circ((0, 0), 0.5, ORANGE, ol(INK, 0.05)),
                                  poly([(0.22, 0), (-0.14, 0.26), (-0.14, -0.26)], WHITE)], size=(1, 1)),
        sprite("ui_switch", [rrect((0, 0), (6.4, 1.3), 0.65, WHITE, ol(INK, 0.05))], size=(6.4, 1.3)),
        sprite("ui_lock", [rrect((0, -0.15), (0.8, 0.62), 0.1, GOLD_D, ol(INK, 0.04)),
                           line(arc((0, 0.16), 0.26, 0, 180, 10), 0.1, GREY_D), circ((0, -0.12), 0.08, INK)],
               size=(1, 1.1)),
        sprite("ui_banner", [rrect((0, 0), (7.6, 1.2), 0.6, "#1E1830E8")], size=(7.6, 1.2)),
        sprite("ui_dialog", [rrect((0, -0.06), (8.4, 5.0), 0.5, "#00000040"),
                             rrect((0, 0), (8.4, 5.0), 0.5, CREAM, ol(INK, 0.06))], size=(8.4, 5.0)),
        sprite("ui_btn_small", [rrect((0, -0.05), (3.4, 1.3), 0.4, "#2F8A3E"),
                                rrect((0, 0.03), (3.4, 1.22), 0.4, "#5BCB5F", ol(INK, 0.04))], size=(3.4, 1.3)),
        sprite("ui_btn_small_grey", [rrect((0, -0.05), (3.4, 1.3), 0.4, GREY_D),
                                     rrect((0, 0.03), (3.4, 1.22), 0.4, GREY, ol(INK, 0.04))], size=(3.4, 1.3)),
    ] + [hole_count(n) for n in (1, 2, 3, 4)]
