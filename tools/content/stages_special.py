"""The special stages: jokes about the game and its world (a chat with the boss, the store rating
screen, a message badge, a stage that is a skip button, two rival channels) and the last stage,
where the developer is still at work on the stages to come.

Their signs and chat lines are words of the table (words.py), shown by text meshes that follow the
language. The coming-soon stage is last in every stage order (coming_soon.py). Each function returns (key, record, sprites, template), as the
stages in stages.py do; stages.py mixes them into the play order.
"""
from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj
import words
from coming_soon import COMING_SOON

SPECIAL = []


def special(fn):
    SPECIAL.append(fn)
    return fn


_WORDS = words.Table([])


def label(name, text_en, pos, px, color, order, active=None):
    """A text mesh showing the word `text_en` in the language in force (Korean in the CJK font)."""
    index = _WORDS.word(text_en)
    assert index is not None, "stages_special: %r is not in words.SCENE_WORDS" % text_en
    return obj(name, pos, None, [
        text_mesh(text_en, px, color, order),
        {"type": "TextMeshLocalizer", "wordIndex": index},
        {"type": "FontLocalizer", "spec": [{"lang": words.KOREAN, "font": words.KOREAN_FONT, "fontSize": px}]},
    ], active=active)


def phone_shapes(w, h, screen):
    return [
        rrect((0.08, -0.1), (w, h), 0.5, "#00000040"),
        rrect((0, 0), (w, h), 0.5, "#241C2E", ol(INK, 0.06)),
        rrect((0, 0), (w - 0.36, h - 0.7), 0.2, screen),
        rrect((0, h / 2 - 0.2), (1.2, 0.14), 0.07, "#3B2F4A"),
    ]


def night_office(name):
    return backdrop(name, [
        rect((0, 4), (BG_W, 18), "#2B2F55"),
        [rect((x, 4.6), (1.6, 2.4), "#1E2240", ol("#3A3F6E", 0.06)) for x in (-4.2, -2.1, 2.1, 4.2)],
        [circ((x, y), 0.04, "#FFF4B8") for x, y in ((-4.5, 5.2), (-2.0, 4.0), (2.4, 5.5), (4.0, 4.2), (4.6, 5.0))],
        ground(-2.6, ["#4A3F5C", "#433956", "#3C334F"]),
    ])


# ---------------------------------------------------------------------------------------------
# The chat with the boss: the message box cycles through replies; the shot sends the one showing.
BOSS_REPLIES = ["Sorry, I overslept...", "Almost done!", "It's on your desk already.", "Who is this?"]
BOSS_ANSWERS = ["AGAIN?!", "You said that yesterday.", "Great job! Take a day off.", "YOU'RE FIRED."]


@special
def boss():
    key = "boss"
    sprites = [
        backdrop("bg_desk", [
            rect((0, 4), (BG_W, 18), "#C9D6E8"),
            [rect((x, 4), (0.06, 18), "#B9C7DB") for x in range(-7, 8, 2)],
            ground(-4.6, ["#9A6233", "#8F5A2F", "#84532B"]),
        ]),
        sprite("boss_phone", phone_shapes(7.0, 10.2, "#EEF1F7") + [
            rect((0, 4.05), (6.64, 1.0), "#4A90E2"),
            circ((-2.6, 4.05), 0.36, "#F2C29B", ol(INK, 0.04)),
            rect((-2.6, 4.28), (0.56, 0.14), "#5A4A3A"),
            rect((0, -3.6), (6.64, 1.5), "#DDE3EE"),
            rrect((-0.55, -3.6), (5.0, 0.95), 0.45, WHITE, ol("#B8C2D6", 0.04)),
        ], size=(7.2, 10.4)),
        sprite("bubble_left", [rrect((0, 0), (5.2, 0.9), 0.4, WHITE, ol("#B8C2D6", 0.04)),
                               poly([(-2.5, -0.1), (-2.85, -0.45), (-2.2, -0.35)], WHITE)]),
        sprite("bubble_angry", [rrect((0, 0), (5.2, 0.9), 0.4, "#FFE3E3", ol(RED, 0.05))]),
        sprite("bubble_happy", [rrect((0, 0), (5.2, 0.9), 0.4, "#E2F7D9", ol(GREEN_D, 0.05))]),
        sprite("send_on", [circ((0, 0), 0.52, BLUE, ol(INK, 0.05)), poly([(-0.22, -0.28), (0.3, 0), (-0.22, 0.28),
                                                                          (-0.1, 0)], WHITE)]),
        sprite("send_glow", [circ((0, 0), 0.6, "#8FD3F4"), circ((0, 0), 0.52, BLUE_D, ol(INK, 0.05)),
                             poly([(-0.22, -0.28), (0.3, 0), (-0.22, 0.28), (-0.1, 0)], WHITE)]),
    ]
    answers = []
    for i, a in enumerate(BOSS_ANSWERS):
        face = "bubble_happy" if i == 2 else ("bubble_angry" if i in (0, 3) else "bubble_left")
        answers.append(obj("Answer%d" % i, (0, 0), [label("Text", a, (0, -0.02), 34, INK, 12)], [sr(face, 11)],
                           active=False))
    replies = [label("Reply%d" % i, r, (-0.55, -3.62), 32, INK, 12, active=(i == 1)) for i, r in enumerate(BOSS_REPLIES)]
    send = (2.55, -3.6)
    tpos = (0, 1.15)
    scale = 0.88
    tpl = root([
        bg_obj("bg_desk"),
        obj("Target", tpos, [
            art("Phone", "boss_phone", (0, 0), 2),
            label("Title", "BOSS", (-1.6, 4.03), 44, WHITE, 12),
            obj("Question", (-0.5, 2.6), [label("Text", "Where is the report?", (0, -0.02), 34, INK, 12)],
                [sr("bubble_left", 11)]),
            obj("Response", (-0.5, 1.2), answers, active=False),
            obj("Replies", (0, 0), replies),
            obj("Send", send, None, [
                sr("send_on", 12),
                {"type": "SpriteFrameAnimation", "sprites": ["sprite:send_on", "sprite:send_glow"], "interval": 0.4,
                 "playOnEnable": True},
                circle_col(0.52)], layer=HIT_LAYER),
        ], [target_comp("Boss", key, editTextChoose=["@./Target/Replies/Reply%d" % i for i in range(4)],
                        response=["@./Target/Response/Answer%d" % i for i in range(4)])], scale=[scale, scale, 1]),
    ])
    sx, sy = scale * send[0], tpos[1] + scale * send[1]
    rec = record(key, "boss", 30, tpos, (0, sy), 1.2, (sx, sy), 2.0, "send_on", alias="BOSS", delay=2.0)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The store rating screen: four stars lit, shoot the fifth. The Android picture is shown everywhere.
def store_page(store, accent):
    shapes = phone_shapes(6.6, 9.4, WHITE) + [
        rect((0, 3.7), (6.24, 0.9), accent),
        text(store, (0, 3.7), 0.4, WHITE),
        rrect((-1.9, 2.0), (1.7, 1.7), 0.4, "#3B2F4A", ol(INK, 0.05)),
        circ((-1.9, 2.0), 0.55, "#FFFFFF"), circ((-1.9, 2.0), 0.36, RED), circ((-1.9, 2.0), 0.14, GOLD),
        text("QUORL", (0.7, 2.35), 0.5, INK), text("Sniper puzzles", (0.7, 1.75), 0.26, GREY_D),
        rect((0, 0.7), (5.6, 0.04), "#E2E0EA"),
    ]
    for i in range(5):
        c = (-2.4 + 1.2 * i, -0.4)
        if i < 4:
            shapes.append(poly(star(c, 0.52, 0.22), GOLD, ol(GOLD_D, 0.05)))
        else:
            shapes.append(poly(star(c, 0.52, 0.22), "#EDEBF2", ol("#B8B2C6", 0.05)))
    shapes += [rrect((0, -2.6), (4.4, 0.9), 0.45, accent), text("SUBMIT", (0, -2.6), 0.36, WHITE)]
    return shapes


@special
def rating():
    key = "rating"
    sprites = [
        backdrop("bg_sofa", [
            rect((0, 4), (BG_W, 18), "#F3D9B1"),
            [rect((x, 4), (0.5, 18), "#EFCF9F") for x in range(-7, 8, 2)],
            rrect((0, -3.6), (12, 3.0), 0.6, "#8E6CDF", ol(INK, 0.08)),
            ground(-5.2, ["#C98B52", "#BF8249"]),
        ]),
        sprite("rate_android", store_page("STORE", "#3FA35B")),
        sprite("rate_ios", store_page("STORE", "#4A90E2")),
        sprite("rate_icon", [poly(star((0, 0), 0.6, 0.26), GOLD, ol(GOLD_D, 0.06))]),
    ]
    tpos = (0, 1.0)
    star5 = (2.4, -0.4)
    tpl = root([
        bg_obj("bg_sofa"),
        obj("Target", tpos, [
            obj("AndroidRate", (0, 0), [
                obj("Star5", star5, None, [circle_col(0.5)], layer=HIT_LAYER),
                grade_point(star5, 0.16, 0.32, 0.48),
            ], [sr("rate_android", 2)]),
            obj("IosRate", (0, 0), None, [sr("rate_ios", 2)], active=False),
            label("Ask", "Enjoying the game? Rate us!", (0, 0.35), 30, INK, 12),
        ], [target_comp("Rate", key)]),
    ])
    sy = tpos[1] + star5[1]
    rec = record(key, "five stars", 80, tpos, (0, sy), 2.2, (1.3, sy), 2.2, "rate_icon", alias="RATE", delay=1.3)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A home screen with an unread badge on the chat app: shoot the badge away.
@special
def message():
    key = "message"
    icons = [("#FF9F3F", (-1.8, 2.4)), ("#4A90E2", (0, 2.4)), ("#8E6CDF", (1.8, 2.4)),
             ("#FF7EB6", (-1.8, 0.6)), ("#3FC1B0", (1.8, 0.6)), ("#FFD23F", (-1.8, -1.2)), ("#E84A4A", (1.8, -1.2))]
    sprites = [
        backdrop("bg_table_top", [
            rect((0, 4), (BG_W, 18), "#7A5B45"),
            [rect((0, y), (BG_W, 0.06), "#6A4E3B") for y in range(-8, 14, 2)],
        ]),
        sprite("home_screen", phone_shapes(6.4, 9.8, "#5B7FD6") + [
            rect((0, 4.2), (6.04, 0.5), "#00000030"),
            text("9:41", (-2.3, 4.2), 0.26, WHITE),
            [rrect(c, (1.2, 1.2), 0.3, col, ol(INK, 0.04)) for col, c in icons],
            rrect((0, -3.6), (5.4, 1.3), 0.4, "#FFFFFF40"),
            [rrect((x, -3.6), (0.9, 0.9), 0.25, c, ol(INK, 0.04)) for x, c in
             ((-1.8, GREEN), (-0.6, "#4A90E2"), (0.6, GREY), (1.8, ORANGE))],
        ], size=(6.6, 10.0)),
        sprite("chat_icon", [rrect((0, 0), (1.2, 1.2), 0.3, GREEN, ol(INK, 0.04)),
                             ell((0, 0.03), (0.78, 0.6), WHITE), poly([(-0.2, -0.2), (-0.35, -0.42), (0.02, -0.25)],
                                                                       WHITE)]),
        sprite("message_badge", [circ((0, 0), 0.34, RED, ol(WHITE, 0.06)), text("1", (0, 0), 0.36, WHITE)]),
    ]
    tpos = (0, 0.8)
    badge = (0.55, 1.15)
    tpl = root([
        bg_obj("bg_table_top"),
        obj("Target", tpos, [
            art("Phone", "home_screen", (0, 0), 2),
            art("ChatIcon", "chat_icon", (0, 0.6), 4),
            label("AppName", "Chat", (0, -0.15), 24, WHITE, 5),
            obj("MessageBadge", badge, [grade_point((0, 0), 0.16, 0.26, 0.34)],
                [sr("message_badge", 6), circle_col(0.34)], layer=HIT_LAYER),
        ], [target_comp("MessageTarget", key, removeTarget=["@./Target/ChatIcon"])]),
    ])
    sx, sy = tpos[0] + badge[0], tpos[1] + badge[1]
    rec = record(key, "message", 35, tpos, (0, sy), 2.0, (sx, sy), 2.2, "message_badge", alias="MESSAGE", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# A stage that is a skip button: the player is asked to watch an "ad" and may shoot SKIP.
@special
def skip_button():
    key = "skip_button"
    sprites = [
        backdrop("bg_tv_wall", [
            rect((0, 4), (BG_W, 18), "#3A4178"),
            rrect((0, 1.2), (10.2, 7.4), 0.3, "#241C2E", ol(INK, 0.1)),
            rrect((0, 1.2), (9.6, 6.8), 0.1, "#FFD23F"),
            [poly(star((x, y), 0.5, 0.22), WHITE) for x, y in ((-3.4, 3.4), (3.2, 3.8), (-2.6, -0.9), (3.6, -0.4))],
            shadow_text("BUY NOW!!", (0, 2.6), 0.9, RED, INK, 0.06),
            rect((0, -3.0), (2.2, 1.0), "#241C2E"), rect((0, -3.5), (4.2, 0.2), "#241C2E"),
            ground(-3.6, ["#55506A", "#4D4862"]),
        ]),
        sprite("skip_button", [rrect((0, 0), (2.6, 0.9), 0.12, "#000000AA", ol(WHITE, 0.05)),
                               poly([(0.75, -0.22), (1.05, 0), (0.75, 0.22)], WHITE), rect((1.1, 0), (0.06, 0.44), WHITE)]),
    ]
    tpos = (1.0, -0.9)
    button = (1.5, 0)
    tpl = root([
        bg_obj("bg_tv_wall"),
        label("AdHint", "An ad? Skip it!", (0, 0.7), 40, INK, 6),
        obj("Target", tpos, [
            obj("Button", button, [grade_point((-0.2, 0), 0.2, 0.4, 0.62)],
                [sr("skip_button", 5), box_col((2.6, 0.9))], layer=HIT_LAYER),
            label("Skip", "SKIP", (button[0] - 0.25, 0), 36, WHITE, 6),
        ], [target_comp("SkipTarget", key)]),
    ])
    sx, sy = tpos[0] + button[0] - 0.2, tpos[1]
    rec = record(key, "skip button", 40, tpos, (0, sy), 2.0, (sx, sy), 2.4, "skip_button", alias="SKIP", delay=1.2)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# Two rival channels: the shot subscribes to the one it hits.
def avatar(face, hair, eye):
    return [circ((0, 0), 0.85, face, ol(INK, 0.06)), ell((0, 0.55), (1.5, 0.6), hair),
            circ((-0.28, 0.05), 0.1, eye), circ((0.28, 0.05), 0.1, eye), line([(-0.25, -0.35), (0.25, -0.35)], 0.07, INK)]


@special
def channels():
    key = "channels"
    sprites = [
        backdrop("bg_stream", [
            rect((0, 4), (BG_W, 18), "#F1F1F6"),
            rect((0, 5.6), (BG_W, 1.0), WHITE), rrect((-3.8, 5.6), (1.3, 0.6), 0.15, RED),
            poly([(-3.95, 5.42), (-3.55, 5.6), (-3.95, 5.78)], WHITE),
            rrect((0.8, 5.6), (4.6, 0.6), 0.3, "#E6E6EE"),
            ground(-4.8, ["#E6E6EE", "#DDDDE6"]),
        ]),
        sprite("fizzo", avatar("#FFD1A8", "#E84A4A", INK)),
        sprite("kappax", avatar("#C9E8FF", "#3B2F4A", INK)),
        sprite("vs_badge", [circ((0, 0), 0.62, GOLD, ol(INK, 0.06)), text("VS", (0, 0), 0.5, INK)]),
        sprite("sub_button", [rrect((0, 0), (2.5, 0.7), 0.35, RED, ol(INK, 0.04))]),
        sprite("sub_done_button", [rrect((0, 0), (2.5, 0.7), 0.35, "#D6D2E0", ol(INK, 0.04))]),
        sprite("channel_card", [rrect((0, 0), (3.2, 4.6), 0.3, WHITE, ol("#D6D2E0", 0.06))]),
    ]
    tpos = (0, 0.6)
    cards = []
    for name, x in (("Fizzo", -1.75), ("Kappax", 1.75)):
        cards += [
            art(name + "Card", "channel_card", (x, 0.1), 1),
            obj(name, (x, 1.0), [grade_point((0, 0), 0.2, 0.42, 0.62)] if name == "Fizzo" else None,
                [sr(name.lower(), 3), circle_col(0.85)], layer=HIT_LAYER),
            obj("%sName" % name, (x, -0.25), None, [text_mesh(name, 40, INK, 4)]),
            obj(name + "Button", (x, -1.3), [label("Text", "SUBSCRIBE", (0, 0), 28, WHITE, 5)], [sr("sub_button", 4)]),
            obj(name + "SubCompleteButton", (x, -1.3), [label("Text", "SUBSCRIBED", (0, 0), 28, INK, 5)],
                [sr("sub_done_button", 4)], active=False),
        ]
    tpl = root([
        bg_obj("bg_stream"),
        obj("Target", tpos, cards + [art("Vs", "vs_badge", (0, 1.0), 6)], [target_comp("YoutubeVs", key)]),
    ])
    sy = tpos[1] + 1.0
    rec = record(key, "channels", 50, tpos, (0, sy), 2.0, (-1.75, sy), 2.6, "fizzo", alias="YOUTUBE", delay=1.4)
    return key, rec, sprites, tpl


# ---------------------------------------------------------------------------------------------
# The last stage: the developer still at work on the stages to come.
@special
def coming_soon():
    key = COMING_SOON
    sprites = [
        night_office("bg_dev_office"),
        sprite("dev_desk", [rect((0, 0), (8.0, 0.35), WOOD, ol(INK, 0.05)), rect((-3.5, -1.4), (0.3, 2.5), WOOD_D),
                            rect((3.5, -1.4), (0.3, 2.5), WOOD_D)]),
        sprite("dev", [
            rrect((0, -0.3), (1.6, 1.8), 0.5, "#4A90E2", ol(INK, 0.05)),
            circ((0, 0.95), 0.55, "#F2C29B", ol(INK, 0.05)),
            ell((0, 1.3), (1.2, 0.5), "#3B2F4A"),
            rrect((0, 0.95), (0.9, 0.26), 0.1, "#00000000", ol(INK, 0.05)),
            circ((-0.22, 0.95), 0.06, INK), circ((0.22, 0.95), 0.06, INK),
            line([(-0.15, 0.68), (0.15, 0.68)], 0.05, INK),
        ]),
        sprite("dev_laptop", [
            poly([(-1.3, 0), (1.3, 0), (1.1, 1.6), (-1.1, 1.6)], GREY_D, ol(INK, 0.05)),
            poly([(-1.0, 0.15), (1.0, 0.15), (0.85, 1.45), (-0.85, 1.45)], "#1E2240"),
            [rect((-0.45 + 0.1 * (i % 3), 1.2 - 0.2 * i), (0.5 + 0.2 * (i % 2), 0.06), c)
             for i, c in enumerate(["#7CC35B", "#FFD23F", "#8FD3F4", "#FF7EB6", "#7CC35B"])],
            rect((0, -0.05), (2.9, 0.14), GREY, ol(INK, 0.04)),
            circ((0, 0.85), 0.12, "#FFFFFF30"),
        ]),
        sprite("desk_lamp", [line([(0, 0), (0.5, 1.4), (1.2, 1.7)], 0.1, GREY_D),
                             poly([(1.0, 1.9), (1.7, 1.5), (1.5, 1.3), (0.9, 1.6)], YELLOW, ol(INK, 0.04)),
                             ell((0, 0), (0.8, 0.2), GREY_D)]),
        sprite("lamp_light", [poly([(1.4, 1.5), (3.4, -1.2), (-0.6, -1.2)], "#FFF4B870")]),
        sprite("coffee", [rrect((0, 0), (0.45, 0.55), 0.08, WHITE, ol(INK, 0.04)),
                          line([(0.22, 0.1), (0.36, 0.05), (0.22, -0.12)], 0.05, WHITE),
                          line([(-0.05, 0.35), (0.05, 0.6)], 0.04, "#FFFFFF88")]),
        sprite("coming_soon_board", [rrect((0, 0), (7.0, 1.9), 0.3, "#FFD23F", ol(INK, 0.08)),
                                     rrect((0, 0), (6.6, 1.5), 0.2, "#FFE680")]),
    ]
    tpos = (0.9, -1.2)
    tpl = root([
        bg_obj("bg_dev_office"),
        obj("Target", tpos, [
            obj("NextStageComingSoon", (-0.9, 5.2), [
                label("Title", "NEW STAGES COMING SOON!", (0, 0.25), 34, INK, 12),
                label("Sub", "The developer is on it.", (0, -0.4), 30, INK, 12),
            ], [sr("coming_soon_board", 11)]),
            obj("Dev", (-1.4, 0.9), None, [sr("dev", 3)]),
            art("Desk", "dev_desk", (-0.9, 0.0), 5),
            art("Lamp", "desk_lamp", (-4.2, 0.2), 6),
            obj("Light", (-4.2, 0.2), None, [sr("lamp_light", 7)]),
            art("Coffee", "coffee", (-3.0, 0.45), 6),
            obj("Laptop", (0.6, 0.17), [grade_point((0, 0.8), 0.2, 0.42, 0.64)],
                [sr("dev_laptop", 6), box_col((2.4, 1.6), (0, 0.8))], layer=HIT_LAYER),
        ], [target_comp("ComingSoonDev", key)]),
    ])
    sx, sy = tpos[0] + 0.6, tpos[1] + 0.17 + 0.8
    rec = record(key, "developer", 20, tpos, (0, sy), 2.0, (sx, sy), 2.4, "dev_laptop", delay=1.4)
    return key, rec, sprites, tpl
