"""The ads of the game scene: the facade and its adapter, the interstitial placements and their pacing, the banner
with the band kept free for it at the bottom, the rewarded skip buttons and the rifle bought with rewarded ads."""
from art import *
from objs import *
from scene_rifles import _rt, _text, _ui
import words

# The strip at the bottom of the screen the network's banner covers (the local network draws 160 units).
BANNER_H = 160
# The skip tab rests tucked under the left edge (pivot on its left side): 363 units of its 600 show.
SKIP_REST = (-237, 364)
SHOW_CURVE = [[0, 0, 0, 0], [0.7, 1.06, 0.5, 0.5], [1, 1, 0, 0]]
CREAM_BG = "#EDE3D1"
BROWN_FAINT = "#4F3F2533"
BROWN_MID = "#4F3F2566"
# The rifle sold for rewarded ads, and how many it takes. No other reward grants it.
AD_RIFLE = "modern1"
AD_RIFLE_ID = 11
AD_RIFLE_WATCH = 3
UI_PATTERN_KEY = "uiInterstitialPattern"
UI_PATTERN_DEFAULT = "0,1"


def ads_sprites():
    return [
        # A film camera, white: tinted by the images that show it.
        sprite("ui_ad_video", [
            rrect((-0.12, 0), (0.62, 0.48), 0.1, WHITE),
            poly([(0.2, 0), (0.44, 0.2), (0.44, -0.2)], WHITE),
        ], size=(0.9, 0.52)),
        # Two arrows and a bar: skip to the next stage.
        sprite("ui_skip_mark", [
            poly([(-0.42, 0.26), (-0.06, 0), (-0.42, -0.26)], WHITE),
            poly([(-0.06, 0.26), (0.3, 0), (-0.06, -0.26)], WHITE),
            rect((0.36, 0), (0.1, 0.52), WHITE),
        ], size=(0.9, 0.56)),
        # The tab: square on its hidden left end, round on the right.
        sprite("ui_skip_tab", [rrect((0, 0), (6.0, 1.1), 0.55, WHITE), rect((-2.5, 0), (1.0, 1.1), WHITE)],
               size=(6.0, 1.1)),
        sprite("ui_banner_band", [rect((0, 0), (10.8, 1.6), "#120E1C"), rect((0, 0.79), (10.8, 0.03), "#FFFFFF22")],
               size=(10.8, 1.6)),
    ]


def remote_strings():
    """The remote text keys these placements read, with their defaults."""
    return [{"key": UI_PATTERN_KEY, "defaultValue": UI_PATTERN_DEFAULT}]


def world_objects():
    """The facade, the pacing components and the placements that follow the game (on objects never switched off:
    each re-enable of a game behaviour replays a resume, an ad request)."""
    pattern = [part.strip() != "0" for part in UI_PATTERN_DEFAULT.split(",")]
    return [
        obj("Ads", None, None, [{"type": "Ads"}, {"type": "AdsAdapter"}]),
        obj("InterstitialController", None, None, [{"type": "InterstitialController"}]),
        obj("ResultInterstitalShower", None, None, [
            {"type": "TryInterstitialShower", "key": "result", "showOnTry": [3, 2]},
            {"type": "TimeInterstitialShower", "key": "result_time", "showOnTime": 90}]),
        obj("UIInterstitalShower", None, None, [
            {"type": "RemotePatternInterstitialShower", "key": UI_PATTERN_KEY, "show": pattern}]),
        obj("AdsPlacements", None, None, [
            {"type": "UIInterstitialCaller"},
            {"type": "TryEventRequester"},
            {"type": "BannerController", "enoughStage": 6, "bannerBand": "@/Canvas/BannerBand"},
            {"type": "ExitEventSender"},
            {"type": "CrossPromotionController"}]),
    ]


def banner_band():
    """"BannerBand": the bottom strip that no button, text or card of the scene covers; shown with the banner."""
    return _ui("BannerBand", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                              "sizeDelta": [0, BANNER_H], "anchoredPosition": [0, 0]},
               [{"type": "Image", "sprite": "sprite:ui_banner_band", "raycastTarget": False}], active=False)


def _img(sprite_name, color=None):
    c = {"type": "Image", "sprite": "sprite:" + sprite_name, "raycastTarget": False}
    if color:
        c["color"] = color
    return c


def ads_skip():
    """"AdsSkip": the tab that skips the furthest stage for one rewarded video. At rest a faint tab at the left edge;
    after two retries of a stage it grows into a blue card whose "TooHardText" bounces."""
    tab = dict(_rt((0.0, 0.5), SKIP_REST, (600, 110)), pivot=[0, 0.5])
    bg = dict(_rt((0.5, 0.5), (0, -55), (600, 110)), pivot=[0.5, 0])
    button = _ui("SkipButton", tab, [{"type": "Image", "sprite": "sprite:ui_white", "color": "#FFFFFF00",
                                      "raycastTarget": True}, {"type": "Button"}], [
        _ui("BGImage", bg, [_img("ui_skip_tab", CREAM_BG)]),
        _ui("IconImage", _rt((0.5, 0.5), (40, 0), (90, 52)), [_img("ui_ad_video", BROWN_FAINT)]),
        _ui("SkipImage", _rt((0.5, 0.5), (190, 0), (90, 56)), [_img("ui_skip_mark", BROWN_MID)]),
        _ui("TooHardText", _rt((0.5, 0.5), (120, 108), (330, 80)),
            [_text("TOO HARD?", 46)] + words.localizers("TOO HARD?", 46)),
    ], active=False)
    return _ui("AdsSkip", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               [{"type": "AdsSkip", "showCurve": SHOW_CURVE, "skipButton": "@/Canvas/AdsSkip/SkipButton",
                 "skipButtonRectTrans": "@/Canvas/AdsSkip/SkipButton#RectTransform"}], [button])


def fail_screen_buttons():
    """The fail screen's own skip (slides in from the right, bounces every third miss) and plain retry."""
    # Hung from its top edge: clear of the skip tab above and the card below.
    skip = _ui("FailSkipButton", dict(_rt((0.5, 0.5), (392, 264), (400, 130)), pivot=[0.5, 1]), [
        {"type": "Image", "sprite": "sprite:ui_btn_small", "raycastTarget": True}, {"type": "Button"}], [
        _ui("Icon", _rt((0.5, 0.5), (-120, 4), (90, 52)), [_img("ui_ad_video")]),
        _ui("Label", _rt((0.5, 0.5), (40, 4), (220, 100)), [_text("SKIP", 54)] + words.localizers("SKIP", 54)),
    ], active=False)
    retry = _ui("FailRetryButton", _rt((0.5, 0.5), (390, -260), (150, 150)), [
        {"type": "Image", "sprite": "sprite:ui_btn_retry", "raycastTarget": True}, {"type": "Button"},
        {"type": "FailISShowTimeRetryButton"}])
    holder = _ui("FailISShowTime", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                    "sizeDelta": [0, 0]},
                 [{"type": "FailISShowTimeSkipButton", "showCurve": SHOW_CURVE,
                   "skipButton": "@/Canvas/RetryPanel/FailISShowTime/FailSkipButton",
                   "skipButtonRectTrans": "@/Canvas/RetryPanel/FailISShowTime/FailSkipButton#RectTransform",
                   "stageSkip": 1}], [skip])
    return [holder, retry]


def purchase_method(i, placeholder):
    """The rifle page's way to get rifle i + 1: for the ad rifle a button that counts the videos still to watch."""
    if i + 1 != AD_RIFLE_ID:
        return placeholder(i)
    return _ui("Purchase%02d" % (i + 1), _rt((0.5, 0.5), (0, -230), (520, 110)), [
        {"type": "Image", "sprite": "sprite:ui_btn_small", "raycastTarget": True}, {"type": "Button"},
        {"type": "RifleAdsPurchaser", "id": "rifle_" + AD_RIFLE, "watchCount": AD_RIFLE_WATCH, "trackingEvent": True,
         "rifleID": AD_RIFLE}], [
        _ui("VideoMark", _rt((0.5, 0.5), (-190, 2), (90, 52)), [_img("ui_ad_video")]),
        _ui("WatchText", _rt((0.5, 0.5), (40, 2), (400, 90)),
            # The word alone until the purchaser adds the count at its start.
            [_text("WATCH ADS ", 44)] + words.localizers("WATCH ADS ", 44)),
    ], active=False)
