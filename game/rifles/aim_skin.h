// A per-rifle decoration of the aim, on the scene object "AimSkin". Each
// authored skin object is named by the decimal id of the rifle it decorates
// ("3"). The equipped rifle's skin stays hidden until the scope starts the
// vertical aim (Show), goes when the scope hides the aim lines (Hide), and
// is hidden when the game resumes into another stage (unless the game has
// not left GameStart yet).
//
// A skin whose name is not a whole number, or a second skin for the same id,
// is logged and skipped: the first one wins. A rifle without a skin shows
// nothing.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"
#include "lib/ui/showable.h"

namespace quorl {

class AimSkin : public GameBehaviour, public Orvo::UI::IShowable {
 public:
  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> skins;

  void onCreate() override;
  // Every skin inactive; the rifle's skin (if any) becomes the current one,
  // still hidden.
  void PutOn(int rifleID);
  // Hides the current skin and forgets it.
  void TakeOff();
  void Show() override;
  void Hide() override;
  // The current skin is shown.
  bool IsShowing() const override;
  void OnGameResume(bool isChangeStage) override;

  // The skin of the equipped rifle, or null.
  engine::SceneObject* CurrentSkin() const { return currentSkin.get(); }

  static void Describe(engine::Fields<AimSkin>& f);

 private:
  // Builds aimDic once (at onCreate, or at the first PutOn when the object
  // was inactive at load).
  void BuildMap();

  std::map<int, engine::Ref<engine::SceneObject>> aimDic;
  bool mapBuilt = false;
  engine::Ref<engine::SceneObject> currentSkin;
};

}  // namespace quorl
