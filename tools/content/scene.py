"""The game scene InGame-Orvo: every central object, the camera, the scope, the UI."""
from art import *
from objs import *
import sprites_common as sc
import holes
import scene_reload
import scene_rifles
import scene_pause
import stages  # noqa: F401  (first: it imports the stage modules, which read its helpers)
import stages_paths
import scene_ads
import scene_engage
import scene_rewards
import scene_promotion
import stage_order
import words
import coming_soon

SOUNDS = ["aim", "alarm", "bell", "clank", "click", "erase_folder", "gacha", "hit", "miss", "monster",
          "monster_boom", "pendulum", "reload", "shoot", "spray", "stage_transition", "target_paper", "wrong", "xmas"]

SWAY_CURVE = [[0, 0, 3.1416, 3.1416], [0.5, 1, 0, 0], [1, 0, -3.1416, -3.1416]]
LOCK_CURVE = [[0, 0, 2.2, 2.2], [1, 1, 0, 0]]
TRAIL = {"colors": [[0, "#FFF4C2"], [1, "#FFB347"]], "alphas": [[0, 1], [1, 0]]}
# Shots spend the persistent magazine; the reload timer and the rewarded reload refill it.
GAME_MODE = "reload"


# ---- UI helpers ---------------------------------------------------------------------
def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        c = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    else:
        c = {"type": "RectTransform", "anchorMin": pt(anchor), "anchorMax": pt(anchor), "sizeDelta": pt(size)}
    if pivot:
        c["pivot"] = pt(pivot)
    if not stretch:
        c["anchoredPosition"] = pt(pos)
    return c


def image(sprite_name, color=None, raycast=False, preserve=False):
    c = {"type": "Image", "sprite": "sprite:" + sprite_name}
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    if preserve:
        c["preserveAspect"] = True
    return c


def label(t, size, color=WHITE, align="MiddleCenter", font="DejaVuSans-Bold"):
    # One line that shrinks (to 3/4 of its size at most) when it is too long
    # for its box: target names and translations vary.
    return {"type": "Text", "text": t, "font": "font:" + font, "fontSize": size, "alignment": align,
            "horizontalOverflow": "Overflow", "bestFit": True, "minFontSize": size * 3 // 4, "color": color,
            "raycastTarget": False}


def localized(t, size, color=WHITE, **kw):
    """A label with its word and the Korean font."""
    return [label(t, size, color, **kw)] + words.localizers(t, size)


def ui(name, rect, comps=None, children=None, active=None):
    return obj(name, None, children, [rect] + (comps or []), active=active)


def text_obj(name, t, size, anchor=(0.5, 0.5), pos=(0, 0), box=(900, 100), color=WHITE, comps=None, **kw):
    return ui(name, rt(anchor, pos, box), localized(t, size, color, **kw) + (comps or []))


def button(name, sprite_name, pos, size, behaviour, caption=None, caption_size=70, sub=None):
    children = []
    if caption:
        children.append(text_obj("Label", caption, caption_size, pos=(0, 8 if not sub else 22), box=(size[0], 100)))
    if sub:
        children.append(text_obj("Sub", sub, 30, pos=(0, -38), box=(size[0], 50), color="#FFFFFFDD",
                                 font="DejaVuSans"))
    return ui(name, rt((0.5, 0.5), pos, size), [image(sprite_name, raycast=True), {"type": "Button"},
                                               {"type": behaviour}], children)


# ---- remote configuration -------------------------------------------------------------
REMOTE_VERSION = "_v1"
def stage_orders(stage_names):
    """Order 0 as authored; order 1 swaps neighbours after the tutorial stage,
    skipping a swap that would put a memory reader before its writer."""
    order = list(stage_names)
    for i in range(1, len(order) - 1, 2):
        swapped = order[:i] + [order[i + 1], order[i]] + order[i + 2:]
        if not stage_order.problems(swapped):
            order = swapped
    order = coming_soon.coming_soon_last(order)
    assert order[0] == stage_names[0] and sorted(order) == sorted(stage_names)
    for i, o in enumerate([stage_names, order]):
        stage_order.require(o, stage_order.USES, "remote order %d" % i)
    return [list(stage_names), order]


def remote_config():
    """Every key code reads, with its default (the game as authored)."""
    return obj("RemoteConfig", None, None, [{
        "type": "RemoteConfig",
        "boolConfigs": [{"key": "switchSupplyBox", "defaultValue": False},
                        {"key": "showNewBadge", "defaultValue": False},
                        {"key": "hintVariant", "defaultValue": False}],
        "intConfigs": [{"key": "stageDesign" + REMOTE_VERSION, "defaultValue": 0},
                       {"key": "supplyBoxShowRandomMin", "defaultValue": 3},
                       {"key": "supplyBoxShowRandomMax", "defaultValue": 6}],
        "stringConfigs": [{"key": "lobbyTheme", "defaultValue": "classic"}] + scene_ads.remote_strings(),
    }])


def remote_switches():
    """Scene objects only some players see, switched by remote keys."""
    return obj("RemoteSwitches", None, None, [
        {"type": "BadgeRemoteActivator", "target": ["@/Canvas/LobbyUI/TapToShoot/Logo/NewBadge"], "key": "showNewBadge"},
        {"type": "BoolRemoteActivator", "target": ["@/Canvas/InGameUI/HintVariant"], "key": "hintVariant"},
        {"type": "BoolRemoteDeactivator", "target": ["@/Canvas/InGameUI/Hint"], "key": "hintVariant"},
        {"type": "StringRemoteActivator", "target": ["@/Canvas/LobbyUI/WinterBackdrop"], "key": "lobbyTheme",
         "match": "winter"},
    ])


# ---- the world ----------------------------------------------------------------------
def aim_line(name, horizontal):
    # Drawn only inside the scope's circle (the camera's ScopeMask).
    line_renderer = sr("aim_%s_defaultRifle" % ("horizontal" if horizontal else "vertical"), 50)
    line_renderer["maskInteraction"] = "VisibleInsideMask"
    return obj(name, (0, 0), None, [
        {"type": "AimLine", "sway": [0, 3.5] if horizontal else [3.5, 0],
         "swayRandom": [0, 0.6] if horizontal else [0.6, 0], "positiveSwayCurve": SWAY_CURVE,
         "negativeSwayCurve": SWAY_CURVE, "lockCurve": LOCK_CURVE, "duration": 3.45, "aimSound": "aim"},
        line_renderer,
    ])


def world(stage_names, show_on):
    camera = obj("Main Camera", (0, 0, -10), [
        art("ScopeOverlay", "scope_vignette", (0, sc.SCOPE_CY, 10), 100),
        obj("ScopeMask", (0, sc.SCOPE_CY, 10), None, [{"type": "SpriteMask", "sprite": "sprite:scope_mask"}]),
        obj("Sniper", (3.1, -9.65, 10), None, [{"type": "Sniper", "shootSound": "shoot"}, sr("sniper_view", 110)],
            rot=16, scale=1.12),
    ], [{"type": "Camera", "isMainCamera": True, "orthographicSize": 9.6, "backgroundColor": "#1E1830"},
        {"type": "CameraMover"}])

    # Path movers spend their first activation inert: their stages load active.
    stages = [{"template": "stages/" + key, "name": "Stage%02d" % (i + 1),
               "active": key in stages_paths.AUTHORED_ACTIVE} for i, key in enumerate(stage_names)]
    group = {key: "@/StageController/Stage%02d" % (i + 1) for i, key in enumerate(stage_names)}
    controller = obj("StageController", (0, 0, 0), stages, [
        {"type": "StageSaver", "stageDesign": "asset:design/stage_design"},
        {"type": "RemoteStageController", "StageDesignGo": [group[k] for k in stage_names],
         "remoteVersion": REMOTE_VERSION,
         "remoteStageDesigns": [{"id": i, "StageDesignGo": [group[k] for k in order]}
                                for i, order in enumerate(stage_orders(stage_names))]},
        {"type": "InGameScaler", "iPhoneXScale": 0.9},
    ])

    board = obj("StageTransition", (13, 0, 0), [
        obj("TransitionGroup", (0, 0), [
            art("Backdrop", "board_backdrop", (0, 0), -130),
            art("Rays", "board_rays", (0, sc.SCOPE_CY), -125,
                comps=[tween("LocalRotate", (0, 0, 360), 6.0, loop="Restart", ease="Linear", rotateMode="FullTurns")]),
            art("Sign", "board_sign", (0, sc.SCOPE_CY - 0.3), -120),
            art("StarL", "board_star", (-3.2, sc.SCOPE_CY + 3.3), -119, comps=[bob(0.15, 0.6)]),
            art("StarR", "board_star", (3.2, sc.SCOPE_CY + 3.0), -119, comps=[bob(0.15, 0.7, 0.2)]),
            obj("StageText", (0, sc.SCOPE_CY - 0.62), None, [text_mesh("1", 190, INK, -118)]),
        ]),
    ], [{"type": "StageTransition", "showOn": show_on,
         "camMoveInCurve": [[0, 0, 0, 0], [1, 1, 0, 0]],
         "camMoveOutCurve": [[0, 0, 2.6, 2.6], [0.72, 1.06, 0, 0], [1, 1, 0, 0]],
         "camMoveCurve": "easeInOut"}])

    scope = obj("RifleScope", (0, 0, 0), [aim_line("HorizontalAimLine", True), aim_line("VerticalAimLine", False)],
                [{"type": "Scope"}])
    helper = obj("AimHelper", (0, 0, 0), [
        art("AimHelperDot", "aim_helper_dot", (0, 0), 30),
        art("AimHelperVerticalCross", "aim_helper_cross_v", (0, 0), 30),
        art("AimHelperHorizontalCross", "aim_helper_cross_h", (0, 0), 30),
    ], [{"type": "AimHelper"}])
    tracker = obj("AimTracker", (0, 0, 0), None, [{"type": "AimTracker"}])
    bullet = obj("Bullet", (0, -15, 0), [
        obj("Projectile", (0, 0), None, [
            {"type": "TrailRenderer", "time": 0.3, "minVertexDistance": 0.05, "widthMultiplier": 0.16,
             "widthCurve": [[0, 1, 0, 0], [1, 0.2, 0, 0]], "colorGradient": TRAIL, "sortingOrder": 44}]),
    ], [{"type": "Bullet", "hitSound": "hit", "missSound": "miss", "defaultSprite": "sprite:bullet_default"},
        sr("bullet_default", 45, enabled=False)])
    sound = obj("SoundPlayer", None, [
        obj("BGM", None, None, [{"type": "AudioSource", "channel": "music", "clip": "sound:bgm", "loop": True,
                                 "playOnEnable": True, "volume": 0.45}]),
    ], [{"type": "SoundPlayer", "effectAudioSource": "effects", "bgmAudioSource": "music",
         "effects": [{"id": s, "clip": ["sound:" + s]} for s in SOUNDS]}])

    return [
        obj("Status", None, None, [{"type": "Status", "targetResolution": [1080, 1920], "targetFrameRate": 60}]),
        remote_config(),
        remote_switches(),
        obj("Installer", None, None, [{"type": "QuorlInstaller",
                                       "challengeBullet": "@/Canvas/LobbyUI/ChallengeBullet#ChallengeBullet",
                                       "stageSelector": "@/Canvas/PauseUI/Slider/StageSelector#StageSelector",
                                       "rifleSelector": "@/Canvas/PauseUI/Slider/RiflePanel/RifleSelector#RifleSelector"}]),
        scene_pause.stacker(),
        obj("Game", None, None, [{"type": "Game"}, {"type": "GameMode", "mode": GAME_MODE}, {"type": "GameIniter"}]),
        obj("GameStarter", None, None, [{"type": "GameStarter", "startTransitionImage": "@/Canvas/StartTransition"}]),
        obj("ScriptableHolder", None, None, [{"type": "ScriptableHolder", "stageDesign": "asset:design/stage_design",
                                              "rifleDesign": "asset:design/rifle_design"}]),
        obj("RifleController", None, None, [{"type": "RifleSaver", "rifleDesign": "asset:design/rifle_design"},
                                            {"type": "RifleController"}]),
        sound,
        camera,
        controller,
        board,
        scope,
        helper,
        scene_rifles.aim_skin(),
        tracker,
        bullet,
        holes.pool_container(),
        holes.bullet_hole_maker(),
        obj("Cartridge", None, None, [{"type": "Cartridge", "primaryCapacity": 12}]),
        obj("GradeSaver", None, None, [{"type": "GradeSaver"}]),
        obj("UIFlow", None, None, [{"type": "UIFlow", "LobbyUIGo": "@/Canvas/LobbyUI",
                                    "InGameUIGo": ["@/Canvas/InGameUI", "@/Canvas/CornerButtons"], "Retry": "@/Canvas/RetryPanel",
                                    "ResultUIGo": "@/Canvas/ResultUI", "PauseUIGo": "@/Canvas/PauseUI"}]),
    ] + scene_ads.world_objects() + scene_engage.services() + scene_rewards.world_objects() + scene_promotion.world_objects()


# ---- the interface --------------------------------------------------------------------
CONFETTI = ["#FF5F6D", "#FFD23F", "#4A90E2", "#7CC35B", "#FF7EB6", "#8E6CDF", "#FF9F3F", "#3FC1B0"]


def confetti():
    pieces = []
    import random
    rnd = random.Random(3)
    for i in range(28):
        x = -500 + i * 37 + rnd.uniform(-15, 15)
        y = rnd.uniform(40, 600)
        w, h = rnd.choice(((34, 18), (24, 24), (40, 14)))
        dur = rnd.uniform(2.4, 3.6)
        piece = ui("Piece%02d" % i, rt((0.5, 0.5), (0, 0), (w, h)), [
            image("ui_white", CONFETTI[i % len(CONFETTI)]),
            tween("LocalRotate", (0, 0, 360 * rnd.choice((1, -1))), rnd.uniform(0.8, 1.6), loop="Restart",
                  ease="Linear", rotateMode="FullTurns")])
        pieces.append(ui("Fall%02d" % i, rt((0.5, 1.0), (x, y), (10, 10)), [
            tween("LocalMove", (rnd.uniform(-60, 60), -1500, 0), dur, loop="Restart", ease="Linear",
                  delay=rnd.uniform(0, 1.5))], [piece]))
    return ui("Confetti", rt(stretch=True), None, pieces)


def winter_backdrop():
    """The lobby's winter theme: a cold tint and falling snow."""
    import random
    rnd = random.Random(7)
    flakes = []
    for i in range(36):
        size = rnd.choice((14, 18, 24))
        dur = rnd.uniform(5.0, 8.0)
        flakes.append(ui("Flake%02d" % i, rt((0.5, 1.0), (-520 + i * 30 + rnd.uniform(-12, 12), rnd.uniform(-1100, 100)),
                                            (size, size)), [
            image("ui_round", "#FFFFFFB8"),
            tween("LocalMove", (rnd.uniform(-80, 80), -1000, 0), dur, loop="Restart", ease="Linear",
                  delay=rnd.uniform(0, 2.0))]))
    return ui("WinterBackdrop", rt(stretch=True), [image("ui_white", "#BFE3FF1C")], flakes, active=False)


def tutorial():
    step = dict(box=(640, 60), color=INK, align="MiddleLeft", font="DejaVuSans")
    card = ui("Card", rt((0.5, 0.5), (0, 40), (900, 1020)), [image("ui_tutorial_card")], [
        text_obj("Title", "HOW TO PLAY", 64, pos=(0, 420), color=INK),
        text_obj("Step1", "Tap to stop the sliding line", 38, pos=(40, -105), **step),
        text_obj("Step2", "Tap again to stop the other one", 38, pos=(40, -205), **step),
        text_obj("Step3", "Where they cross, you hit!", 38, pos=(40, -305), **step),
        text_obj("Gold", "Hit the gold centre for an S", 40, pos=(0, -415), box=(800, 60), color=RED_D),
    ])
    return ui("TutorialContent", rt(stretch=True), [image("ui_white", "#140F1FCC", raycast=True), {"type": "Button"}], [
        card,
        text_obj("Continue", "TAP TO CONTINUE", 48, anchor=(0.5, 0.0), pos=(0, 230), color=GOLD,
                 comps=[tween("Scale", (1.08, 1.08, 1), 0.6, relative=False)]),
    ])


def interface():
    lobby = ui("LobbyUI", rt(stretch=True), None, [
        winter_backdrop(),
        ui("StageLabel", rt((0.5, 1.0), (0, -130), (380, 96)), [image("ui_pill")], [
            ui("StageNumber", rt(stretch=True), [label("STAGE 1", 54), words.font_localizer(54),
                                                  {"type": "StageText", "wordIndex": words.TABLE.word("STAGE")}]),
        ]),
        ui("ChallengeBullet", rt((1.0, 1.0), (-110, -130), (104, 104)), [image("ui_round", "#FFFFFF24"),
                                                                         {"type": "ChallengeBullet"}], [
            ui("Bullet", rt((0.5, 0.5), (0, 0), (26, 66)), [image("bullet_default", preserve=True)]),
        ]),
        ui("TapToShoot", rt(stretch=True), [{"type": "TapToShootScreenButton"},
                                            {"type": "Tutorial", "tapToShootGo": "@/Canvas/LobbyUI/TapToShoot/TapPrompt",
                                             "tutorialContentGo": "@/Canvas/LobbyUI/TapToShoot/TutorialContent",
                                             "done": 1}], [
            ui("Logo", rt((0.5, 1.0), (0, -330), (700, 200)), [image("ui_logo")], [
                ui("NewBadge", rt((1.0, 1.0), (-10, -6), (170, 74)), [image("ui_pill", RED_D)], [
                    text_obj("Label", "NEW!", 44, box=(170, 74), comps=[
                        tween("Scale", (1.12, 1.12, 1), 0.5, relative=False)]),
                ], active=False),
            ]),
            # Centred; the hand points up at the text from below and, at the top
            # of its bob, still clears the text's (pulsing) box.
            ui("TapPrompt", rt((0.5, 0.0), (0, 360), (700, 260)), None, [
                text_obj("Text", "TAP TO START", 72, pos=(0, 50), box=(700, 100), color=WHITE,
                         comps=[tween("Scale", (1.1, 1.1, 1), 0.55, relative=False)]),
                ui("Hand", rt((0.5, 0.5), (0, -125), (100, 150)), [image("ui_hand"),
                                                                 tween("LocalMove", (0, 24, 0), 0.55)]),
            ]),
            tutorial(),
        ]),
        scene_promotion.badge(),
    ])
    ingame = ui("InGameUI", rt(stretch=True), None, [
        text_obj("Hint", "Tap anywhere to stop the line", 40, anchor=(0.5, 0.0), pos=(0, 220), box=(900, 60),
                 color="#FFFFFFB0", font="DejaVuSans", comps=[{"type": "AimHint"}, scene_engage.hint_deactivator()]),
        ui("HintVariant", rt((0.5, 0.0), (0, 220), (900, 60)), localized("Tap when the line crosses the target", 40,
                                                                         "#FFE9A8E0", font="DejaVuSans") +
                                                               [{"type": "AimHint"}],
           active=False),
        scene_rifles.distance_readout(),
        scene_rifles.magazine_readout(),
        scene_reload.rest_reload_time(active=GAME_MODE == "reload"),
        scene_reload.ads_reload(),
    ])
    nocs = ui("NextOrCommingSoon", rt((0.5, 0.5), (0, -70), (960, 200)), [{"type": "NextOrComingSoon"}], [
        button("RetryButton", "ui_btn_orange", (0, 0), (560, 170), "RetryButton", "RETRY"),
        button("NextButton", "ui_btn_green", (110, 0), (560, 170), "NextButton", "NEXT"),
        button("NextRetryButton", "ui_btn_retry", (-300, 0), (170, 170), "RetryButton"),
        button("ComingSoonButton", "ui_btn_purple", (110, 0), (560, 170), "ComingSoonButton", "COMING SOON", 54,
               sub="Play again from stage 1"),
    ])
    result = ui("ResultUI", rt(stretch=True), [
        {"type": "GradeResult", "abcdSprite": "@/Canvas/ResultUI/GradeResultMedal/GradeLetter#Image",
         "miss": "@/Canvas/ResultUI/GradeResultMedal/Miss",
         "successABCD": ["sprite:grade_S", "sprite:grade_A", "sprite:grade_B", "sprite:grade_C"]},
        {"type": "Fanfare", "renderTexture": "@/Canvas/ResultUI/Confetti", "uiParticleCam": "@/Canvas/ResultUI/Rays"},
    ], [
        holes.target_paper(y=-85),
        # Low enough that the badge, at the top of its pop, stays clear of the
        # "STAGE" pill above it.
        ui("Rays", rt((0.5, 1.0), (0, -480), (660, 660)), [
            image("ui_rays", "#FFFFFFE6"),
            tween("LocalRotate", (0, 0, -360), 12.0, loop="Restart", ease="Linear", rotateMode="FullTurns")]),
        ui("GradeResultMedal", rt((0.5, 1.0), (0, -480), (380, 380)), None, [
            ui("GradeLetter", rt((0.5, 0.5), (0, 0), (360, 360)), [image("grade_S")]),
            ui("Miss", rt((0.5, 0.5), (0, 0), (360, 200)), [image("grade_miss")]),
        ]),
        confetti(),
        # Above the banner band at the bottom.
        ui("ResultCard", rt((0.5, 0.0), (0, 375), (960, 420)), [image("ui_card", raycast=True)], [
            ui("TargetName", rt((0.5, 0.5), (0, 130), (900, 90)), [label("TARGET 50m", 60, INK), words.font_localizer(60),
                                                                    {"type": "ResultText"}]),
            nocs,
        ]),
    ] + scene_engage.share_button())
    retry = ui("RetryPanel", rt(stretch=True), [image("ui_white", "#140F1FB0", raycast=True), {"type": "Retry"}], [
        ui("Card", rt((0.5, 0.5), (0, -200), (960, 420)), [image("ui_card")], [
            text_obj("Title", "SO CLOSE!", 70, pos=(0, 110), color=INK),
            button("RetryPanelButton", "ui_btn_orange", (0, -60), (560, 170), "RetryButton", "TRY AGAIN"),
        ]),
    ] + scene_ads.fail_screen_buttons(), active=False)
    pause = scene_rewards.with_earned_purchases(scene_pause.pause_ui())
    fade = ui("StartTransition", rt(stretch=True), [image("ui_white", "#140F1F")])
    return ui("Canvas", {"type": "RectTransform"}, [{"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                                           {"type": "Canvas", "sortingOrder": 0}],
              # the lobby's stage label stays on top of the result's sunburst
              [ingame, scene_ads.banner_band(), scene_reload.supply_box(), result, scene_ads.ads_skip(), holes.ui_hole_pool(), lobby, retry, pause,
               scene_rewards.with_rifle_badge(scene_pause.corner_buttons()), scene_promotion.cross_promotion(), scene_rifles.loading_overlay(), scene_rifles.toast(), scene_pause.notice(),
               scene_pause.banner()] + scene_engage.dialogs() + scene_rewards.dialogs() +
              [fade, scene_pause.quit_dialog()])


def scene(stage_names, show_on):
    # The word table first, so it has chosen before any localizer asks.
    table = obj("Language", None, None, [{"type": "Language", "defaultLanguage": words.ENGLISH}])
    return {"name": "InGame-Orvo", "objects": [table] + world(stage_names, show_on) + [interface()]}
