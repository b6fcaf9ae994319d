"""Writes the game's content: sprites, stage templates, the game scene and the stage records.

    python3 tools/content/main.py [ASSETS_DIR]

The JSON it writes is the source of truth the game loads (and may be edited by
hand); run `quorl validate assets` after regenerating.
"""
import os
import sys

from art import write
import sprites_common
import sprites_ui
import sprites_menus
import sprites_sniper
import stages as stage_defs
import scene as scene_def
import holes
import scene_rifles
import scene_reload
import scene_promotion
import scene_splash
import scene_ads
import scene_engage
import scene_rewards
import words
import stages_paths
import stage_order
import coming_soon

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SHOW_ON = [5, 9, 13, 17, 21, 25, 29, 33]
NOTE = "Generated content; see docs of the formats in engine/render/sprite.h and engine/assets/scene_loader.h."


def main():
    built = [fn() for fn in stage_defs.STAGES]
    # Every remembered key written once, before any stage reads it; the scene's other orders are checked too.
    stage_order.use({key: stage_order.memory_keys(tpl) for key, _rec, _sprites, tpl in built})
    stage_order.require([key for key, *_ in built], stage_order.USES, "PLAY_ORDER")
    # The words first: the scene's labels and the stage records carry their indices.
    table = words.Table([rec["target"]["name"] for _key, rec, *_rest in built])
    words.use(table)
    stage_sprites = []
    names = set()
    for key, rec, sprites, tpl in built:
        for s in sprites:
            if s["name"] in names:
                continue  # shared art (the cat cut-out, trophies) is defined once
            names.add(s["name"])
            stage_sprites.append(s)
    files = {
        "sprites/scope.json": sprites_common.scope_sprites() + sprites_common.aim_sprites() +
                              sprites_common.bullet_sprites() + sprites_common.hole_sprites() +
                              [sprites_common.sniper_sprite()] + sprites_common.board_sprites(),
        "sprites/rifles.json": sprites_common.rifle_sprites(),
        "sprites/sniper.json": sprites_sniper.sniper_views() + sprites_sniper.aim_skin_sprites() +
                               sprites_sniper.overlay_sprites(),
        "sprites/ui.json": sprites_ui.ui_sprites(),
        "sprites/menus.json": sprites_menus.menu_sprites(),
        "sprites/stages.json": stage_sprites,
        "sprites/holes.json": holes.paper_sprites(),
        "sprites/reload.json": scene_reload.reload_sprites(),
        "sprites/promotion.json": scene_promotion.promotion_sprites(),
        "sprites/ads.json": scene_ads.ads_sprites(),
        "sprites/engage.json": scene_engage.engage_sprites(),
        "sprites/rewards.json": scene_rewards.reward_sprites(),
    }
    seen = {}
    for path, sprites in files.items():
        for s in sprites:
            assert s["name"] not in seen, "duplicate sprite %s in %s and %s" % (s["name"], path, seen[s["name"]])
            seen[s["name"]] = path
        write(os.path.join(ASSETS, path), {"sprites": sprites})
    records = []
    for i, (key, rec, sprites, tpl) in enumerate(built):
        rec = dict(rec)
        rec = {"$id": rec.pop("$id"), "id": i + 1, **rec}
        rec["target"] = {**rec["target"], "wordIndex": table.target_word(rec["target"]["name"])}
        records.append(rec)
        write(os.path.join(ASSETS, "templates/stages/%s.json" % key), tpl)
    for name, tpl in holes.templates().items():
        write(os.path.join(ASSETS, "templates/%s.json" % name), tpl)
    write(os.path.join(ASSETS, "design/stages.json"), {"type": "Stage", "records": records})
    write(os.path.join(ASSETS, "design/stage_design.json"),
          {"type": "StageDesign", "records": [{"stages": ["asset:design/stages#" + r["$id"] for r in records]}]})
    write(os.path.join(ASSETS, "templates/%s.json" % scene_rifles.TOAST_TEMPLATE), scene_rifles.toast_template())
    write(os.path.join(ASSETS, "lang/words.json"), table.document())
    keys = [k for k, *_ in built]
    coming_soon.check_coming_soon_last(scene_def.stage_orders(keys))
    # The board every fourth stage, on through stages added after the list.
    show_on = SHOW_ON + list(range(SHOW_ON[-1] + 4, len(keys) + 1, 4))
    game_scene = scene_def.scene(keys, show_on)
    stages_paths.check_authored_active(built, game_scene)
    write(os.path.join(ASSETS, "scenes/InGame-Orvo.scene.json"), game_scene)
    write(os.path.join(ASSETS, "scenes/Splash.scene.json"), scene_splash.scene())
    write(os.path.join(ASSETS, "design/VideoList.json"), scene_promotion.video_list())
    print("%d stages, %d sprites" % (len(built), len(seen)))
    for i, (key, rec, *_rest) in enumerate(built):
        print("%2d %-14s %-28s %s" % (i + 1, key, rec["target"]["name"], rec["alias"]))


if __name__ == "__main__":
    main()
