"""The pause panel and the dialogs of the game scene: the two corner buttons, the sliding panel with its stage page
and its settings and rifle pages, the dim behind it, the one-time notice, the banner and the quit dialog."""
from art import *
from objs import *
import scene_ads
import scene_promotion
import words

RIFLE_COUNT = 22
PANEL_W, PANEL_H = 900, 1560
PANEL_TO = 0           # anchored x of the shown panel (its left edge on the screen's left edge)
PANEL_FROM = -980      # authored off-screen start; each slide-out recomputes it
SHOW_CURVE = [[0, 0, 0, 0], [0.7, 1.04, 0.6, 0.6], [1, 1, 0, 0]]
BROWN = "#4F3F25"
P = "@/Canvas/PauseUI/Slider/"
ICONS = "@/Canvas/CornerButtons/"


def _rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    c = {"type": "RectTransform", "anchorMin": pt(anchor), "anchorMax": pt(anchor), "sizeDelta": pt(size),
         "anchoredPosition": pt(pos)}
    if pivot:
        c["pivot"] = pt(pivot)
    return c


def _stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def _ui(name, rect, comps=None, children=None, active=None):
    return obj(name, None, children, [rect] + (comps or []), active=active)


def _img(sprite_name, color=None, raycast=False, preserve=False):
    c = {"type": "Image", "sprite": "sprite:" + sprite_name, "raycastTarget": raycast}
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    return c


def _text(t, size, color=WHITE, font="DejaVuSans-Bold"):
    return {"type": "Text", "text": t, "font": "font:" + font, "fontSize": size, "alignment": "MiddleCenter",
            "horizontalOverflow": "Overflow", "color": color, "raycastTarget": False}


def _label(name, t, size, pos=(0, 0), box=(700, 90), color=WHITE, font="DejaVuSans-Bold"):
    # Its word and the Korean font, like every label of the scene.
    return _ui(name, _rt((0.5, 0.5), pos, box), [_text(t, size, color, font)] + words.localizers(t, size))


def _arrows(y, spread):
    """"PreviousButton" and "NextButton", each a large invisible hit box around its child "Image"."""
    def arrow(name, x, sprite_name):
        return _ui(name, _rt((0.5, 0.5), (x, y), (150, 150)), [_img("ui_white", "#FFFFFF00", raycast=True),
                                                               {"type": "Button"}], [
            _ui("Image", _rt((0.5, 0.5), (0, 0), (110, 110)), [_img(sprite_name)])])
    return [arrow("PreviousButton", -spread, "ui_arrow_left"), arrow("NextButton", spread, "ui_arrow_right")]


def corner_buttons():
    """"CornerButtons": the play screen's settings and rifle buttons, on the right under the magazine read-out and the reload button.
    Drawn above the pause interface and clear of the panel, so while paused they switch its pages."""
    def corner(name, y, behaviour, icon_name, sprite_name):
        return _ui(name, _rt((1.0, 1.0), (-90, y), (140, 140)), [_img("ui_white", "#FFFFFF00", raycast=True),
                                                                {"type": "Button"},
                                                                {"type": behaviour,
                                                                 "settingPanel": P + "SettingPanel",
                                                                 "riflePanel": P + "RiflePanel",
                                                                 "settingIcon": ICONS + "SettingButton/"
                                                                                        "SettingIconImage#Image",
                                                                 "rifleIcon": ICONS + "RifleButton/"
                                                                                      "RifleIconImage#Image"}], [
            _ui(icon_name, _rt((0.5, 0.5), (0, 0), (110, 110)), [_img(sprite_name)])])
    return _ui("CornerButtons", _stretch(), None, [
        corner("SettingButton", -560, "SettingButton", "SettingIconImage", "ui_icon_settings"),
        corner("RifleButton", -720, "RifleButton", "RifleIconImage", "ui_icon_rifle")])


def stage_page():
    """"StageSelector": the stage picture with its grade, the clear holes and the two arrows."""
    holes = [_ui("Hole%d" % n, _rt((0.5, 0.5), (0, 0), (140, 140)), [_img("ui_clear_holes_%d" % n)], active=False)
             for n in (1, 2, 3, 4)]
    return _ui("StageSelector", _rt((0.5, 1.0), (0, -400), (800, 560)), [
        {"type": "StageSelector", "abcd": ["sprite:grade_S", "sprite:grade_A", "sprite:grade_B", "sprite:grade_C"]}], [
        _label("Title", "STAGE", 56, pos=(0, 240), color=BROWN),
        _ui("StageHolder", _rt((0.5, 0.5), (0, -10), (300, 300)), None, [
            _ui("StageImage", _rt((0.5, 0.5), (0, 0), (250, 250)), [_img("ui_white")], [
                _ui("GradeImage", _rt((0.5, 0.0), (0, -60), (150, 150)), [_img("grade_S")]),
            ]),
        ]),
        _ui("ClearBulletHoleView", _rt((0.5, 0.5), (250, 120), (140, 140)), [
            {"type": "ClearBulletHoleView", "holes": [P + "StageSelector/ClearBulletHoleView/Hole%d" % n
                                                      for n in (1, 2, 3, 4)]}], holes),
    ] + _arrows(-10, 320))


def _switch(name, behaviour, y):
    return _ui(name, _rt((0.5, 0.5), (0, y), (640, 130)), [_img("ui_switch", raycast=True), {"type": "Button"},
                                                           {"type": behaviour}], [
        _ui("ToggleText", _rt((0.5, 0.5), (0, 0), (600, 110)), [dict(_text("", 60, WHITE), supportRichText=True), words.font_localizer(60)]),
    ])


def setting_page():
    return _ui("SettingPanel", _rt((0.5, 0.0), (0, 360), (800, 560)), None, [
        _label("Title", "SETTINGS", 56, pos=(0, 290), color=BROWN),
        _switch("SoundToggle", "SoundToggleButton", 150),
        _switch("HapticToggle", "HapticToggleButton", 10),
        __import__("scene_engage").achievement_button(-130),
        scene_promotion.more_games_button(),
        scene_promotion.developer_strip(),
    ])


def _purchase(i):
    """The way to get an unowned rifle; until purchases exist a lock and "COMING SOON"."""
    return _ui("Purchase%02d" % (i + 1), _rt((0.5, 0.5), (0, -230), (520, 110)), [_img("ui_btn_small_grey")], [
        _ui("Lock", _rt((0.5, 0.5), (-190, 0), (80, 88)), [_img("ui_lock")]),
        _label("Label", "COMING SOON", 44, pos=(40, 0), box=(400, 90)),
    ], active=False)


def rifle_page():
    contents = _ui("RifleContents", _rt((0.5, 0.5), (0, -60), (800, 600)), [
        {"type": "RifleContents", "purchaseMethod": [P + "RiflePanel/RifleContents/Purchase%02d" % (i + 1)
                                                     for i in range(RIFLE_COUNT)]}], [
        _ui("SpeedContents", _rt((0.5, 0.5), (0, -40), (700, 70)), None, [
            _ui("SpeedText", _rt((0.5, 0.5), (0, 0), (700, 70)), [dict(_text("", 50, BROWN), supportRichText=True), words.font_localizer(50)])]),
        _ui("BulletContents", _rt((0.5, 0.5), (0, -120), (700, 70)), None, [
            _ui("BulletText", _rt((0.5, 0.5), (0, 0), (700, 70)), [dict(_text("", 50, BROWN), supportRichText=True), words.font_localizer(50)])]),
    ] + [scene_ads.purchase_method(i, _purchase) for i in range(RIFLE_COUNT)])
    selector = _ui("RifleSelector", _rt((0.5, 0.5), (0, 140), (800, 300)), [
        {"type": "RifleSelector", "display": ["asset:design/rifles#%d" % (i + 1) for i in range(RIFLE_COUNT)]}], [
        _ui("RifleHolder", _rt((0.5, 0.5), (0, 0), (420, 300)), None, [
            _ui("RifleImage", _rt((0.5, 0.5), (0, 0), (400, 200)), [_img("ui_white")])]),
    ] + _arrows(0, 330))
    return _ui("RiflePanel", _rt((0.5, 0.0), (0, 360), (800, 560)), None, [
        _label("Title", "RIFLES", 56, pos=(0, 250), color=BROWN), selector, contents], active=False)


def pause_ui():
    """"PauseUI": the dim that closes the panel, and the "Slider" panel, authored off-screen."""
    dim = _ui("PauseBG", _stretch(), [_img("ui_white", "#000000", raycast=True), {"type": "Button"},
                                      {"type": "PauseBGButton", "pauseSlider": P[:-1] + "#PauseSlider",
                                       "settingIcon": ICONS + "SettingButton/SettingIconImage#Image",
                                       "rifleIcon": ICONS + "RifleButton/RifleIconImage#Image"}])
    slider = _ui("Slider", _rt((0.0, 0.5), (PANEL_FROM, 0), (PANEL_W, PANEL_H), pivot=(0, 0.5)), [
        {"type": "PauseSlider", "showCurve": SHOW_CURVE, "from": PANEL_FROM, "to": PANEL_TO, "duration": 0.7,
         "selectorBinder": P[:-1] + "#SelectorBinder"},
        {"type": "SelectorBinder", "rifleSelector": P + "RiflePanel/RifleSelector#RifleSelector",
         "stageSelector": P + "StageSelector#StageSelector"},
        _img("ui_white", "#FFFFFF00", raycast=True)], [
        _ui("SlideBGImage", _stretch(), [_img("ui_panel")]),
        stage_page(),
        setting_page(),
        rifle_page(),
    ])
    return _ui("PauseUI", _stretch(), None, [dim, slider], active=False)


def notice():
    """"Notice": shown once per version from the day after installation."""
    dialog = _ui("Dialog", _stretch(), [_img("ui_white", "#00000080", raycast=True)], [
        _ui("Card", _rt((0.5, 0.5), (0, 0), (840, 500)), [_img("ui_dialog")], [
            _label("Title", "WHAT'S NEW", 60, pos=(0, 160), color=BROWN),
            _label("Body", "Pick any stage you reached and", 40, pos=(0, 60), box=(760, 60), color=BROWN,
                   font="DejaVuSans"),
            _label("Body2", "browse rifles from the corner buttons", 40, pos=(0, 0), box=(760, 60), color=BROWN,
                   font="DejaVuSans"),
            _ui("Close", _rt((0.5, 0.5), (0, -150), (340, 130)), [_img("ui_btn_small", raycast=True),
                                                                 {"type": "Button"}], [
                _label("Label", "OK", 54, box=(340, 120))]),
        ]),
    ], active=False)
    return _ui("Notice", _stretch(), [{"type": "Notice", "dialog": "@/Canvas/Notice/Dialog", "version": "1",
                                       "closeButton": "@/Canvas/Notice/Dialog/Card/Close#Button"}], [dialog])


def banner():
    """"Message": a short banner that shows itself when enabled and hides itself."""
    return _ui("Message", _rt((0.5, 0.5), (0, 439), (760, 120)), [{"type": "Message"}], [
        _ui("BG", _stretch(), [_img("ui_banner")]),
        _ui("Text", _rt((0.5, 0.5), (0, 0), (720, 100)), [_text("Rifle changed", 46)] + words.localizers("Rifle changed", 46)),
    ], active=False)


def quit_dialog():
    """"QuitDialog": a dim that blocks every tap behind it, Quit and Cancel."""
    q = "@/Canvas/QuitDialog/Dim/Card/"
    return _ui("QuitDialog", _stretch(), [{"type": "AndroidQuit", "dialogGo": "@/Canvas/QuitDialog/Dim",
                                           "quitButton": q + "Quit#Button", "cancelButton": q + "Cancel#Button"}], [
        _ui("Dim", _stretch(), [_img("ui_white", "#000000A0", raycast=True)], [
            _ui("Card", _rt((0.5, 0.5), (0, 0), (840, 500)), [_img("ui_dialog")], [
                _label("Title", "QUIT THE GAME?", 60, pos=(0, 120), color=BROWN),
                _label("Body", "Your progress is saved.", 40, pos=(0, 30), color=BROWN, font="DejaVuSans"),
                _ui("Quit", _rt((0.5, 0.5), (-190, -130), (340, 130)), [_img("ui_btn_small_grey", raycast=True),
                                                                       {"type": "Button"}], [
                    _label("Label", "QUIT", 54, box=(340, 120))]),
                _ui("Cancel", _rt((0.5, 0.5), (190, -130), (340, 130)), [_img("ui_btn_small", raycast=True),
                                                                        {"type": "Button"}], [
                    _label("Label", "CANCEL", 54, box=(340, 120))]),
            ]),
        ], active=False),
    ])


def stacker():
    return obj("AndroidUIStacker", None, None, [{"type": "AndroidUIStacker"}])
