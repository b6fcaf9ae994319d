"""Engagement content of the game scene: the rate and channel dialogs, the share button with its balloon on the
result panel, the achievement button of the settings page, the games-service tables, the reminders and the aiming
hint's first-aims limit. Links and ids are the build's placeholders (lib/engage/links.h holds the same)."""
from art import *
from objs import *
import words

BROWN = "#4F3F25"
C = "@/Canvas/"

# The build configuration's placeholders, until the store, channel and games-service entries exist.
LINKS = {
    "storeDetails": "https://store.example.com/apps/details?id=com.orvo.quorl",
    "appStore": "https://apps.example.com/app/quorl/idPLACEHOLDER",
    "videoChannel": "https://video.example.com/@pellam-placeholder",
}
# The game's five achievements: (name, stage alias that earns it, service id placeholder).
ACHIEVEMENTS = [
    ("spring", "SPRING", "ACH_PLACEHOLDER_SPRING"),
    ("pizza", "ROT_PIZZA", "ACH_PLACEHOLDER_PIZZA"),
    ("cat", "CAT", "ACH_PLACEHOLDER_CAT"),
    ("popcorn", "PIECE_OF_POPCORN", "ACH_PLACEHOLDER_POPCORN"),
    ("boss", "BOSS", "ACH_PLACEHOLDER_BOSS"),
]
LEADERBOARDS = [("stage", "LB_PLACEHOLDER_STAGE")]
# The aiming hint shows on a new player's first aims only.
HINT_VIEWS = 3

REMINDERS = {
    "dailyTitle": "Your scope is ready",
    "dailyContent": "New targets are waiting. Take a shot!",
    "returnTitle": "Come back, sniper!",
    "returnContent": "One clean shot is all it takes.",
}

WORDS = [
    ("ENJOYING QUORL?", "Quorl 재미있나요?"),
    ("A five-star rating helps us a lot!", "별 다섯 개 평가가 큰 힘이 돼요!"),
    ("RATE", "평가하기"),
    ("LATER", "나중에"),
    ("WATCH US PLAY", "플레이 영상 보기"),
    ("Tips and new stages on our channel", "채널에서 팁과 새 스테이지를 만나요"),
    ("SUBSCRIBE", "구독하기"),
    ("Share and get a rifle!", "공유하고 총 받기!"),
    ("ACHIEVEMENTS", "업적"),
] + [(v, ko) for v, ko in zip(REMINDERS.values(), [
    "조준경이 준비됐어요", "새 표적이 기다려요. 한 발 쏴 볼까요?", "돌아와요, 저격수님!", "깔끔한 한 발이면 충분해요."])]


def _rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": pt(anchor), "anchorMax": pt(anchor), "sizeDelta": pt(size),
            "anchoredPosition": pt(pos)}


def _stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def _ui(name, rect, comps=None, children=None, active=None):
    return obj(name, None, children, [rect] + (comps or []), active=active)


def _img(sprite_name, color=None, raycast=False):
    c = {"type": "Image", "sprite": "sprite:" + sprite_name, "raycastTarget": raycast}
    if color:
        c["color"] = color
    return c


def _label(name, t, size, pos=(0, 0), box=(700, 90), color=WHITE, font="DejaVuSans-Bold"):
    return _ui(name, _rt((0.5, 0.5), pos, box), [
        {"type": "Text", "text": t, "font": "font:" + font, "fontSize": size, "alignment": "MiddleCenter",
         "horizontalOverflow": "Overflow", "bestFit": True, "minFontSize": size * 3 // 4, "color": color,
         "raycastTarget": False}] + words.localizers(t, size))


def _button(name, sprite_name, pos, caption, size=(340, 130)):
    return _ui(name, _rt((0.5, 0.5), pos, size), [_img(sprite_name, raycast=True), {"type": "Button"}], [
        _label("Label", caption, 50, box=(size[0] - 20, 110))])


def _link_dialog(name, kind, caller, title, body, go_caption, icon, urls):
    """A dim that blocks every tap, a card with its picture, a title, a line, the link button and "LATER"."""
    d = C + name + "/Dim/Card/"
    fields = {"type": kind, "dialog": C + name + "/Dim", "linkButton": d + "Go#Button",
              "laterButton": d + "Later#Button"}
    fields.update(urls)
    return _ui(name, _stretch(), [fields, {"type": caller}], [
        _ui("Dim", _stretch(), [_img("ui_white", "#000000A0", raycast=True)], [
            _ui("Card", _rt((0.5, 0.5), (0, 0), (860, 640)), [_img("ui_engage_card")], [
                _ui("Picture", _rt((0.5, 0.5), (0, 215), (170, 170)), [_img(icon)]),
                _label("Title", title, 60, pos=(0, 80), color=BROWN),
                _label("Body", body, 38, pos=(0, 0), box=(780, 60), color=BROWN, font="DejaVuSans"),
                _button("Later", "ui_btn_small_grey", (-190, -180), "LATER"),
                _button("Go", "ui_btn_small", (190, -180), go_caption),
            ]),
        ], active=False),
    ])


def rate_dialog():
    """"RateUs": shown once, at the stage after the rating stage."""
    return _link_dialog("RateUs", "RateUs", "RateUsCaller", "ENJOYING QUORL?", "A five-star rating helps us a lot!",
                        "RATE", "ui_engage_stars",
                        {"androidURL": LINKS["storeDetails"], "iosURL": LINKS["appStore"]})


def channel_dialog():
    """"LinkDialog": the channel, shown once at the stage after the channel stage."""
    return _link_dialog("LinkDialog", "LinkDialog", "YoutubeSubscribeCaller", "WATCH US PLAY",
                        "Tips and new stages on our channel", "SUBSCRIBE", "ui_engage_play",
                        {"androidURL": LINKS["videoChannel"], "iosURL": LINKS["videoChannel"]})


def share_button():
    """The result panel's share button (right, between the medal and the card) and its balloon to the left,
    shown from the ARROW_TARGET_1 stage on until the share (or follow) reward."""
    return [
        _ui("ShareButton", _rt((1.0, 0.0), (-120, 620), (150, 150)), [
            _img("ui_engage_share", raycast=True), {"type": "Button"}, {"type": "ShareButton", "shareText": "Quorl"},
            {"type": "SharePromotion", "balloon": C + "ResultUI/ShareBalloon"}]),
        # Above the button, right of the target paper, pointing down at the button.
        _ui("ShareBalloon", _rt((1.0, 0.0), (-165, 800), (290, 170)), [
            _img("ui_engage_balloon"), tween("LocalMove", (0, 12, 0), 0.6)], [
            _ui("Text", _rt((0.5, 0.5), (0, 15), (250, 110)), [
                {"type": "Text", "text": "Share and get a rifle!", "font": "font:DejaVuSans-Bold", "fontSize": 34,
                 "alignment": "MiddleCenter", "horizontalOverflow": "Wrap", "color": BROWN, "raycastTarget": False}] +
                words.localizers("Share and get a rifle!", 34))],
            active=False),
    ]


def achievement_button(y=-272):
    """The settings page's button to the games service's achievement screen, under the two switches."""
    return _ui("AchievementButton", _rt((0.5, 0.5), (0, y), (560, 100)), [
        _img("ui_switch", raycast=True), {"type": "Button"}, {"type": "AchievementButton"}], [
        _ui("Icon", _rt((0.5, 0.5), (-205, 0), (70, 70)), [_img("ui_engage_trophy")]),
        _label("Label", "ACHIEVEMENTS", 44, pos=(35, 0), box=(400, 80), color=BROWN),
    ])


def hint_deactivator():
    return {"type": "Deactivator", "viewCount": HINT_VIEWS}


def services():
    """The scene-wide objects: the games service's tables, the reminders and the stage achievements."""
    table = words.TABLE
    push = dict(REMINDERS)
    for key, text in REMINDERS.items():
        push[key + "Word"] = table.word(text)
    return [
        obj("Socials", None, None, [{"type": "Socials",
                                     "androidAchievement": [{"name": n, "id": i, "value": 0, "groupID": 0}
                                                            for n, _a, i in ACHIEVEMENTS],
                                     "androidLeaderBoardId": [{"name": n, "id": i} for n, i in LEADERBOARDS],
                                     "iosAchievement": [{"name": n, "id": i, "value": 0, "groupID": 0}
                                                        for n, _a, i in ACHIEVEMENTS],
                                     "iosLeaderBoardId": [{"name": n, "id": i} for n, i in LEADERBOARDS]}]),
        obj("LocalPush", None, None, [dict({"type": "LocalPush", "targetHour": 20, "reservedDay": 3, "afterHour": 3,
                                            "sendableHourStart": 10, "sendableHourEnd": 22}, **push)]),
        obj("AchievementReporter", None, None, [{"type": "AchievementReporter",
                                                 "report": [{"name": n, "alias": a} for n, a, _i in ACHIEVEMENTS]}]),
    ]


def dialogs():
    return [rate_dialog(), channel_dialog()]


# ---- pictures ----------------------------------------------------------------------------
def engage_sprites():
    share = [circ((0, 0), 0.5, "#3FA7F0", ol(INK, 0.04)),
             circ((-0.17, 0), 0.08, WHITE), circ((0.16, 0.17), 0.08, WHITE), circ((0.16, -0.17), 0.08, WHITE),
             line([(-0.17, 0), (0.16, 0.17)], 0.05, WHITE), line([(-0.17, 0), (0.16, -0.17)], 0.05, WHITE)]
    trophy = [poly([(-0.26, 0.34), (0.26, 0.34), (0.18, -0.02), (-0.18, -0.02)], GOLD, ol(INK, 0.03)),
              rect((0, -0.14), (0.08, 0.22), GOLD_D), rrect((0, -0.32), (0.36, 0.1), 0.03, GOLD_D, ol(INK, 0.03)),
              line(arc((-0.26, 0.22), 0.1, 90, 270, 8), 0.04, GOLD_D),
              line(arc((0.26, 0.22), 0.1, -90, 90, 8), 0.04, GOLD_D)]
    stars = [circ((0, 0), 0.5, "#FFF3C4", ol(INK, 0.04))] + [
        poly(star((x, y), r, r * 0.45), GOLD, ol(INK, 0.02)) for x, y, r in ((-0.26, -0.05, 0.16), (0, 0.1, 0.22), (0.26, -0.05, 0.16))]
    play = [rrect((0, 0), (1.0, 0.72), 0.18, "#E8453C", ol(INK, 0.04)),
            poly([(-0.12, 0.18), (-0.12, -0.18), (0.2, 0)], WHITE)]
    balloon = [rrect((0, 0.2), (2.9, 1.3), 0.4, WHITE, ol(INK, 0.04)),
               poly([(0.25, -0.42), (0.45, -0.82), (0.68, -0.42)], WHITE, ol(INK, 0.04)),
               rect((0.46, -0.4), (0.4, 0.08), WHITE)]
    card = [rrect((0, -0.06), (8.6, 6.4), 0.5, "#00000040"), rrect((0, 0), (8.6, 6.4), 0.5, CREAM, ol(INK, 0.06))]
    return [
        sprite("ui_engage_share", share, size=(1, 1)),
        sprite("ui_engage_trophy", trophy, size=(0.8, 0.8)),
        sprite("ui_engage_stars", stars, size=(1, 1)),
        sprite("ui_engage_play", play, size=(1.0, 0.72)),
        sprite("ui_engage_balloon", balloon, size=(2.9, 1.7)),
        sprite("ui_engage_card", card, size=(8.6, 6.4)),
    ]
