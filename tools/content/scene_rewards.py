"""Scene parts of the rifle rewards: the new-rifle card "NewGun", the daily reward dialog with its seven day cells,
the calendar and the stage reward flow, the badge on the rifle button and the rifle page's ways to earn a rifle."""
from art import *
from objs import *
import scene_pause as sp
import words

BROWN = sp.BROWN
DIALOG = "@/Canvas/DailyRewardDialog/"
# The calendar: day 0 is the preview rifle of the PAINT_SPRAY stage, the others are rifles no other reward grants.
DAILY_RIFLES = ["ketchup", "cat", "finger", "mic", "water", "pistol", "candy"]
RIFLE_IDS = {"cat": 2, "vintage2": 4, "finger": 5, "mic": 7, "money": 8, "water": 10, "rayGun": 17, "ketchup": 18,
             "pistol": 19, "candy": 20}
SHOT_REWARDS = {"vintage2": 35, "money": 100}
CLAIM_CURVE = [[0, 0, 2.4, 2.4], [0.6, 1.12, 0, 0], [1, 1, -0.4, -0.4]]


def reward_sprites():
    return [
        sprite("ui_daily_cell", [rrect((0, 0), (2.1, 3.0), 0.25, WHITE, ol(INK, 0.05))], size=(2.1, 3.0)),
        sprite("ui_daily_timer", [circ((0, 0), 0.5, "#FFFFFF", ol(INK, 0.06)),
                                  line([(0, 0), (0, 0.32)], 0.08, INK), line([(0, 0), (0.22, -0.12)], 0.08, INK),
                                  circ((0, 0), 0.07, RED)], size=(1.1, 1.1)),
        sprite("ui_daily_check", [circ((0, 0), 0.5, "#5BCB5F", ol(INK, 0.06)),
                                  line([(-0.24, 0.0), (-0.06, -0.2), (0.26, 0.22)], 0.12, WHITE)], size=(1.1, 1.1)),
        sprite("ui_badge", [circ((0, 0), 0.5, "#FF2E4D", ol(WHITE, 0.1)), text("!", (0, -0.02), 0.6, WHITE)],
               size=(1, 1)),
    ]


def new_gun():
    """"NewGun": a card with the new rifle's picture that pops in over everything and closes by itself."""
    card = sp._ui("Dialog", sp._rt((0.5, 0.5), (0, 80), (860, 620)), [sp._img("ui_dialog")], [
        sp._ui("Rays", sp._rt((0.5, 0.5), (0, -30), (520, 520)), [sp._img("ui_rays", "#FFFFFF90")]),
        sp._label("Title", "NEW RIFLE!", 72, pos=(0, 220), color=BROWN),
        sp._ui("GunImage", sp._rt((0.5, 0.5), (0, -50), (400, 200)), [sp._img("rifle_defaultRifle")]),
    ], active=False)
    return sp._ui("NewGun", sp._stretch(), [{"type": "NewGunDialog"}], [card])


def _cell_pos(day):
    if day < 4:
        return (-345 + 230 * day, 150)
    return (-230 + 230 * (day - 4), -190)


def _cell(day):
    rifle = DAILY_RIFLES[day]
    return sp._ui("Day%d" % day, sp._rt((0.5, 0.5), _cell_pos(day), (210, 300)), None, [
        sp._ui("BG", sp._stretch(), [sp._img("ui_daily_cell")]),
        sp._label("Label", "DAY %d" % (day + 1), 36, pos=(0, 112), box=(200, 50), color=BROWN),
        sp._ui("Glow", sp._rt((0.5, 0.5), (0, 0), (200, 200)), [sp._img("ui_round", "#FFF3B0")], active=False),
        sp._ui("Item", sp._rt((0.5, 0.5), (0, 5), (190, 110)), [sp._img("rifle_" + rifle, preserve=True)]),
        sp._ui("Status", sp._rt((0.5, 0.5), (0, -100), (70, 70)), [sp._img("ui_daily_timer")]),
        sp._ui("BulletHole", sp._rt((0.5, 0.5), (55, 45), (90, 90)), [sp._img("img_hole")], active=False),
    ])


def _element(day):
    p = DIALOG + "Dialog/Days/Day%d/" % day
    return {"day": day, "bg": p + "BG#Image", "item": p + "Item#Image", "glowBg": p + "Glow#Image",
            "status": p + "Status#Image", "bulletHole": p + "BulletHole", "timer": "sprite:ui_daily_timer",
            "check": "sprite:ui_daily_check"}


def daily_dialog():
    """"DailyRewardDialog": a dim that takes every tap, and the calendar card with its seven days and a claim button."""
    card = sp._ui("Dialog", sp._rt((0.5, 0.5), (0, 40), (1000, 1160)), [sp._img("ui_dialog")], [
        sp._ui("BlinkBG", sp._rt((0.5, 0.5), (0, 0), (1200, 1200)), [sp._img("ui_rays", "#FFFFFF60")], active=False),
        sp._label("Title", "DAILY REWARD", 72, pos=(0, 470), color=BROWN),
        sp._label("Subtitle", "Come back every day for a new rifle", 40, pos=(0, 385), box=(900, 60), color=BROWN,
                  font="DejaVuSans"),
        sp._ui("Days", sp._rt((0.5, 0.5), (0, 40), (960, 700)), None, [_cell(d) for d in range(7)]),
        sp._ui("ClaimButton", sp._rt((0.5, 0.5), (0, -440), (460, 160)), [sp._img("ui_btn_green", raycast=True),
                                                                         {"type": "Button"}], [
            sp._label("Label", "CLAIM", 64, box=(440, 140))]),
    ], active=False)
    dim = sp._ui("Dim", sp._stretch(), [sp._img("ui_white", "#0000005C", raycast=True)], active=False)
    return sp._ui("DailyRewardDialog", sp._stretch(), [
        {"type": "RifleDailyRewardDialog", "elements": [_element(d) for d in range(7)], "claimAnimCurve": CLAIM_CURVE,
         "bgAlphaImage": DIALOG + "Dim#Image", "claimButton": DIALOG + "Dialog/ClaimButton#Button"}], [dim, card])


def dialogs():
    """The reward parts that sit on the canvas, in drawing order: the card shows over the calendar."""
    return [daily_dialog(), new_gun()]


def world_objects():
    """The calendar and the stage reward flow."""
    return [
        obj("DailyReward", None, None, [{"type": "RifleDailyReward", "id": "Rifle", "rewardDays": [True] * 7,
                                         "rewardRifles": DAILY_RIFLES}]),
        obj("StageRifleReporter", None, None, [{"type": "StageRifleReporter",
                                                "rifleDailyRewardDialog": DIALOG[:-1] + "#RifleDailyRewardDialog"}]),
    ]


def _find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        found = _find(c, name)
        if found:
            return found
    return None


def with_rifle_badge(corner_buttons):
    """The rifle button's icon carries the badge of a new rifle, a dot at its top right."""
    icon = _find(corner_buttons, "RifleIconImage")
    icon["components"].append({"type": "Notification", "id": "rifle",
                               "icon": "@/Canvas/CornerButtons/RifleButton/RifleIconImage/Badge"})
    icon.setdefault("children", []).append(
        sp._ui("Badge", sp._rt((1.0, 1.0), (-8, -8), (48, 48)), [sp._img("ui_badge")], active=False))
    return corner_buttons


def _shots_to_go(i, rifle):
    return sp._ui("Purchase%02d" % i, sp._rt((0.5, 0.5), (0, -230), (640, 110)), [sp._img("ui_btn_small_grey")], [
        sp._ui("Icon", sp._rt((0.5, 0.5), (-260, 0), (70, 80)), [sp._img("ui_lock")]),
        sp._ui("Label", sp._rt((0.5, 0.5), (40, 0), (520, 90)), [
            sp._text("", 44), words.font_localizer(44), {"type": "ShootMoreBullet", "bulletNum": SHOT_REWARDS[rifle]}]),
    ], active=False)


def _follow(i):
    return sp._ui("Purchase%02d" % i, sp._rt((0.5, 0.5), (0, -230), (520, 120)), [
        sp._img("ui_btn_purple", raycast=True), {"type": "Button"}, {"type": "Instagram", "page": "pellam_official"},
        {"type": "FollowInstagram"}], [
        sp._label("Label", "FOLLOW US", 50, box=(480, 100)),
    ], active=False)


def _daily_label(i):
    return sp._ui("Purchase%02d" % i, sp._rt((0.5, 0.5), (0, -230), (560, 110)), [sp._img("ui_btn_small_grey")], [
        sp._ui("Icon", sp._rt((0.5, 0.5), (-225, 0), (70, 70)), [sp._img("ui_daily_timer")]),
        sp._label("Label", "DAILY REWARD", 46, pos=(35, 0), box=(440, 90)),
    ], active=False)


def with_earned_purchases(pause_ui):
    """On the rifle page, earned rifles show how to earn them in place of the placeholder: the shots still to fire,
    the follow button, or the calendar."""
    contents = _find(pause_ui, "RifleContents")
    swaps = {RIFLE_IDS[r]: (lambda i, r=r: _shots_to_go(i, r)) for r in SHOT_REWARDS}
    swaps[RIFLE_IDS["rayGun"]] = _follow
    for r in DAILY_RIFLES:
        swaps[RIFLE_IDS[r]] = _daily_label
    kids = contents["children"]
    for n, child in enumerate(kids):
        name = child.get("name", "")
        if name.startswith("Purchase") and int(name[8:]) in swaps:
            kids[n] = swaps[int(name[8:])](int(name[8:]))
    return pause_ui
