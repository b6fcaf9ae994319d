"""Interface pictures: panels, buttons, grade badges, the logo and the tutorial."""
import math

from art import *


def button(name, w, h, face, edge, shine):
    return sprite(name, [
        rrect((0, -0.06), (w, h - 0.12), 0.42, edge),
        rrect((0, 0.04), (w - 0.02, h - 0.14), 0.4, face, ol(INK, 0.05)),
        rrect((0, h / 2 - 0.36), (w - 0.6, 0.2), 0.1, shine),
    ], size=(w, h))


def retry_icon(c, r, color, width):
    pts = arc(c, r, 110, 400, 20)
    end = pts[-1]
    a = math.radians(400)
    # arrow head at the end of the arc, pointing along the turn
    tx, ty = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    head = [(end[0] + nx * 0.22, end[1] + ny * 0.22), (end[0] - nx * 0.22, end[1] - ny * 0.22),
            (end[0] + tx * 0.3, end[1] + ty * 0.3)]
    return [line(pts[:-1], width, color), poly(head, color)]


def grade_badge(name, letter, word, face, rim, inner, letter_col, ribbon):
    return sprite(name, [
        poly([(-1.05, -0.6), (-0.45, -0.6), (-0.55, -1.75), (-0.8, -1.5), (-1.1, -1.7)], ribbon, ol(INK, 0.05)),
        poly([(1.05, -0.6), (0.45, -0.6), (0.55, -1.75), (0.8, -1.5), (1.1, -1.7)], ribbon, ol(INK, 0.05)),
        poly(scallop((0, 0.2), 1.6, 1.42, 26), rim, ol(INK, 0.06)),
        circ((0, 0.2), 1.28, face, ol(INK, 0.05)),
        circ((0, 0.2), 1.08, inner),
        shadow_text(letter, (0, 0.22), 1.75, letter_col, INK, 0.07),
        poly([(-1.7, -0.75), (1.7, -0.75), (1.5, -1.2), (1.7, -1.62), (-1.7, -1.62), (-1.5, -1.2)], ribbon,
             ol(INK, 0.06)),
        text(word, (0, -1.19), 0.44, WHITE),
    ], size=(3.6, 3.6))


def ui_sprites():
    out = [
        sprite("ui_white", [rect((0, 0), (1, 1), WHITE)], size=(1, 1)),
        sprite("ui_round", [circ((0, 0), 0.5, WHITE)], size=(1, 1)),
        sprite("ui_pill", [rrect((0, 0), (3.8, 0.96), 0.48, "#1E1830E0"),
                           rrect((0, 0), (3.7, 0.86), 0.43, "#00000000", ol("#FFFFFF66", 0.04))], size=(3.8, 0.96)),
        sprite("ui_card", [
            rrect((0, -0.08), (9.6, 4.1), 0.6, "#00000040"),
            rrect((0, 0.04), (9.6, 4.1), 0.6, CREAM, ol(INK, 0.06)),
            rrect((0, 1.72), (9.2, 0.5), 0.25, "#F3E4C2"),
        ], size=(9.6, 4.2)),
        button("ui_btn_green", 5.6, 1.7, "#5BCB5F", "#2F8A3E", "#FFFFFF55"),
        button("ui_btn_orange", 5.6, 1.7, "#FF9F3F", "#C9661E", "#FFFFFF55"),
        button("ui_btn_purple", 5.6, 1.7, "#9B7BEA", "#5E45AE", "#FFFFFF55"),
        sprite("ui_btn_retry", [
            circ((0, -0.06), 0.82, "#C9661E"),
            circ((0, 0.03), 0.8, "#FF9F3F", ol(INK, 0.05)),
            retry_icon((0, 0.03), 0.4, WHITE, 0.14),
        ], size=(1.7, 1.7)),
        grade_badge("grade_S", "S", "PERFECT!", "#FFE07A", GOLD, "#FFEFAE", "#E8902A", RED),
        grade_badge("grade_A", "A", "GREAT!", "#CFEAFF", "#8FC6F2", "#E6F4FF", BLUE_D, BLUE),
        grade_badge("grade_B", "B", "GOOD!", "#D9F2C8", "#9ED67E", "#EEF9E6", GREEN_DD, GREEN_D),
        grade_badge("grade_C", "C", "NICE TRY", "#E9E2F5", "#BDB0DA", "#F4F0FA", PURPLE_D, PURPLE),
        sprite("grade_miss", [
            rrect((0, 0), (3.4, 1.5), 0.25, "#FFFFFF30", ol(RED, 0.16), rot=-10),
            text("MISS", (0, 0), 0.95, RED, rot=-10),
        ], size=(3.6, 2.0)),
    ]
    rays = []
    for i in range(18):
        a0 = i * 20.0
        rays.append(poly([(0, 0)] + arc((0, 0), 4.2, a0, a0 + 10, 3), GOLD if i % 2 else ORANGE))
    out.append(sprite("ui_rays", rays + [circ((0, 0), 2.2, "#FFE07A")], size=(8.4, 8.4)))
    # The title on the first screen.
    out.append(sprite("ui_logo", [
        rrect((0, -0.02), (7.0, 2.0), 1.0, "#00000055"),
        circ((-2.45, 0.05), 0.66, "#FFFFFF00", ol(WHITE, 0.12)),
        line([(-3.25, 0.05), (-1.65, 0.05)], 0.07, "#FF2E4D"), line([(-2.45, -0.75), (-2.45, 0.85)], 0.07, "#FF2E4D"),
        circ((-2.45, 0.05), 0.1, "#FF2E4D"),
        shadow_text("QUORL", (0.75, 0.2), 1.05, WHITE, "#FF2E4D", 0.07),
        text("SNIPER PUZZLES", (0.75, -0.62), 0.34, GOLD),
    ], size=(7.0, 2.0)))
    out.append(sprite("ui_hand", [
        rrect((0, -0.35), (0.9, 0.9), 0.3, WHITE, ol(INK, 0.05)),
        rrect((-0.12, 0.3), (0.3, 0.95), 0.15, WHITE, ol(INK, 0.05)),
        circ((-0.12, 0.95), 0.22, "#FFFFFF60"),
        circ((-0.12, 0.95), 0.34, "#FFFFFF00", ol("#FFFFFFAA", 0.04)),
    ], size=(1.2, 1.8)))
    # Tutorial card art: the two lines crossing on a little target, three numbered steps.
    tut = [
        rrect((0, -0.1), (9.0, 10.0), 0.6, "#00000050"),
        rrect((0, 0), (9.0, 10.0), 0.6, CREAM, ol(INK, 0.07)),
        rrect((0, 1.95), (7.6, 3.5), 0.35, "#8FD3F4"),
        # The grass follows the picture's rounded bottom corners: a rounded
        # strip, squared off at the top, under the frame's outline.
        rrect((0, 0.65), (7.6, 0.9), 0.35, "#7CC35B"),
        rect((0, 0.9), (7.6, 0.4), "#7CC35B"),
        rrect((0, 1.95), (7.6, 3.5), 0.35, "#00000000", ol(INK, 0.05)),
        circ((0.9, 2.15), 1.05, WHITE, ol(INK, 0.05)), circ((0.9, 2.15), 0.75, BLUE), circ((0.9, 2.15), 0.45, RED),
        circ((0.9, 2.15), 0.18, GOLD),
        rect((0, 2.3), (7.5, 0.1), "#FF2E4D"), rect((0.75, 1.95), (0.1, 3.4), "#FF2E4D"),
        poly([(-3.55, 2.3), (-3.2, 2.52), (-3.2, 2.08)], "#FF2E4D"),
        poly([(0.75, 3.62), (0.53, 3.3), (0.97, 3.3)], "#FF2E4D"),
    ]
    for i, y in enumerate((-1.05, -2.05, -3.05)):
        tut.append(circ((-3.55, y), 0.34, ["#FF2E4D", BLUE, GOLD][i], ol(INK, 0.04)))
        tut.append(text(str(i + 1), (-3.55, y), 0.42, WHITE))
    out.append(sprite("ui_tutorial_card", tut, size=(9.0, 10.2)))
    return out
