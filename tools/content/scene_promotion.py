"""The publisher's cross promotion in the game scene: the full-screen promotion over the stage end, the "More games"
button of the settings page with its "VideoList", the badge in the lobby's corner, and the developer strip of
internal builds. The promoted games are made up; their links are placeholders."""
from art import *
from objs import *
from scene_rifles import _rt, _text, _ui
import words


def _stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def _img(sprite_name, color=None, raycast=False):
    c = {"type": "Image", "sprite": "sprite:" + sprite_name, "raycastTarget": raycast}
    if color:
        c["color"] = color
    return c

PACKAGE_ID = "com.orvo.quorl"
STORE = "https://play.example.com/store/apps/details?id="
IOS_STORE = "https://apps.example.com/app/"
# (sprite, title, package id, colours): three made-up games of the publisher.
GAMES = [
    ("cp_game_pebble", "PEBBLE HOP", "com.pellam.pebblehop", ("#7FD1AE", "#2E7D5B", "#F4E9C8")),
    ("cp_game_kite", "KITE COURIER", "com.pellam.kitecourier", ("#9CCBF0", "#2F5F9E", "#FFB84D")),
    ("cp_game_moss", "MOSS TOWER", "com.pellam.mosstower", ("#C9B6F0", "#5A3E9E", "#8ED16B")),
]
P = "@/Canvas/CrossPromotion/"


def _still(name, title, colours):
    """A promotion clip's still: a landscape card with the game's title and a little scene."""
    sky, deep, accent = colours
    return sprite(name, [
        rrect((0, 0), (6.4, 3.6), 0.25, sky),
        ell((-1.5, -1.2), (3.2, 1.0), deep),
        ell((1.7, -1.25), (2.8, 0.9), accent),
        circ((2.2, 0.9), 0.45, "#FFF6E0"),
        shadow_text(title, (0, 0.55), 0.62, WHITE, deep, box=(5.8, 0.9)),
        rrect((0, -0.75), (2.6, 0.62), 0.3, deep),
        text("PLAY FREE", (0, -0.75), 0.34, WHITE, box=(2.4, 0.5)),
    ], size=(6.4, 3.6))


def _icon(name, colours, mark):
    sky, deep, accent = colours
    return sprite(name, [circ((0, 0), 0.5, deep), circ((0, 0), 0.42, sky), ell((0, -0.18), (0.7, 0.3), accent),
                         text(mark, (0, 0.08), 0.36, WHITE)], size=(1, 1))


def promotion_sprites():
    out = [_still(s, title, colours) for s, title, _pkg, colours in GAMES]
    out += [_icon("cp_badge_pebble", GAMES[0][3], "P"), _icon("cp_badge_kite", GAMES[1][3], "K")]
    out.append(sprite("ui_close_x", [circ((0, 0), 0.5, "#00000099"), line([(-0.2, -0.2), (0.2, 0.2)], 0.09, WHITE),
                                     line([(-0.2, 0.2), (0.2, -0.2)], 0.09, WHITE)], size=(1, 1)))
    out.append(sprite("pellam_logo", [
        rrect((0, 0), (6.0, 2.0), 0.5, "#FFFFFF"),
        circ((-2.05, 0), 0.62, "#F26B3A"), circ((-2.05, 0), 0.3, "#FFFFFF"),
        text("PELLAM", (0.55, 0.12), 0.95, "#2B2240", box=(3.9, 1.1)),
        text("GAMES", (0.55, -0.62), 0.36, "#F26B3A", box=(3.9, 0.5)),
    ], size=(6.0, 2.0)))
    return out


def cross_promotion():
    """"CrossPromotion": full screen above the result panel; the close control and the tap area on the video."""
    entries = [{"clip": "sprite:" + s, "aos_downloadURL": STORE + pkg, "ios_downloadURL": IOS_STORE + pkg}
               for s, _title, pkg, _c in GAMES]
    return _ui("CrossPromotion", _stretch(), [{"type": "CrossPromotion", "_cpList": entries,
                                              "_videoPlayer": P + "Player#VideoPlayer",
                                              "_playerRect": P + "Player#RectTransform",
                                              "_screen": P + "Player/Video/Screen#Image",
                                              "_closeButton": P + "Player/Close#Button",
                                              "_clickArea": P + "Player/Video#Button"}], [
        _ui("Player", _stretch(), [{"type": "VideoPlayer", "targetImage": P + "Player/Video#Image"}], [
            # The dim takes every tap the video and the close control do not.
            _ui("Dim", _stretch(), [_img("ui_white", "#0B0814E6", raycast=True)]),
            _ui("Video", _rt((0.5, 0.5), (0, 60), (1000, 562)), [_img(GAMES[0][0], raycast=True), {"type": "Button"}], [
                _ui("Screen", _stretch(), [_img("ui_white")]),
            ]),
            _ui("Close", _rt((0.5, 0.5), (-440, 410), (120, 120)), [_img("ui_close_x", raycast=True), {"type": "Button"}]),
        ], active=False),
    ])


def _label(name, t, size, pos=(0, 0), box=(400, 80), color=WHITE):
    return _ui(name, _rt((0.5, 0.5), pos, box), [dict(_text(t, size, color), bestFit=True, minFontSize=size * 3 // 4)] +
               words.localizers(t, size))


def more_games_button():
    """The settings page's "More games": the picked game's clip loops beside the button."""
    return _ui("MoreGames", _rt((0.5, 0.5), (0, -255), (640, 100)), [_img("ui_btn_green"), {"type": "VideoPlayer",
                                                                      "targetImage": "@/Canvas/PauseUI/Slider/"
                                                                      "SettingPanel/MoreGames/Clip#Image"},
                                                                     {"type": "CPButton"}], [
        _ui("Clip", _rt((0.0, 0.5), (92, 0), (150, 84)), [_img(GAMES[0][0])]),
        _ui("Button", _rt((0.5, 0.5), (0, 0), (640, 100)), [_img("ui_white", "#FFFFFF00", raycast=True),
                                                           {"type": "Button"}], [
            _label("Label", "More games", 52, pos=(80, 0), box=(420, 90)),
        ]),
    ])


def video_list():
    """The "VideoList" resource: four entries, weights 3, 1 and 1, and one naming this app (never shown)."""
    entries = [{"name": title.title(), "videoClip": "sprite:" + s, "weight": w, "iosUrl": IOS_STORE + pkg,
                "androidUrl": STORE + pkg} for (s, title, pkg, _c), w in zip(GAMES, [3, 1, 1])]
    entries.append({"name": "Quorl", "videoClip": "sprite:" + GAMES[0][0], "weight": 1, "iosUrl": "",
                    "androidUrl": STORE + PACKAGE_ID})
    return {"type": "CPVideoList", "records": [{"list": entries}]}


def badge():
    """Two of the publisher's games, one at a time, in the lobby's top-left corner, swinging."""
    contents = [{"sprite": "sprite:cp_badge_pebble", "androidUrl": STORE + GAMES[0][2], "iosUrl": IOS_STORE + GAMES[0][2]},
                {"sprite": "sprite:cp_badge_kite", "androidUrl": STORE + GAMES[1][2], "iosUrl": IOS_STORE + GAMES[1][2]}]
    return _ui("PromotionBadge", _rt((0.0, 1.0), (110, -300), (150, 150)), [
        _img("cp_badge_pebble", raycast=True), {"type": "Button"},
        {"type": "Badge", "contents": contents, "iconImage": "@/Canvas/LobbyUI/PromotionBadge#Image"},
        {"type": "Rotate"}])


def _strip_button(name, caption, x, comps):
    return _ui(name, _rt((0.5, 0.5), (x, 0), (360, 90)), [_img("ui_btn_small_grey", raycast=True), {"type": "Button"}]
               + comps + [{"type": "FunctionExecuter"}], [_label("Label", caption, 36, box=(330, 70))])


def developer_strip():
    """Internal builds only (the activator in world_objects switches it): run test functions."""
    return _ui("DeveloperStrip", _rt((0.5, 0.5), (0, 390), (760, 100)), [_img("ui_white", "#3B2F4A33")], [
        _strip_button("RequestReview", "REQUEST REVIEW", -190, [{"type": "ReviewTestFunction"}]),
        _strip_button("NextPromotion", "NEXT PROMO", 190, [{"type": "PromotionTestFunction",
                                                           "crossPromotion": "@/Canvas/CrossPromotion#CrossPromotion"}]),
    ])


def world_objects():
    """The build switches: testers' openers and the developer strip's activator (production: nothing happens)."""
    return [
        obj("InternalAllStageOpen", None, None, [{"type": "InternalAllStageOpen",
                                                  "stageDesign": "asset:design/stage_design"}]),
        obj("AllGunOpen", None, None, [{"type": "AllGunOpen", "rifleDesign": "asset:design/rifle_design"}]),
        obj("AllStageOpen", None, None, [{"type": "AllStageOpen", "stageDesign": "asset:design/stage_design"}]),
        obj("DeveloperTools", None, None, [{"type": "InternalTestActivator",
                                            "target": ["@/Canvas/PauseUI/Slider/SettingPanel/DeveloperStrip"]}]),
    ]
