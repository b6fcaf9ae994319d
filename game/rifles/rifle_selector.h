// The rifle page of the pause panel: one rifle at a time from the authored
// display order, its picture (faded when not owned), its speed, its
// magazine or calibre, and for an unowned rifle the way to get it.
//
// Browsing changes only the selection; nothing is equipped while the page
// is open. ValidateSelection() (just before the game resumes) puts an
// unowned choice back to the rifle equipped when the page was bound, and the
// resume equips the selection when it differs from the equipped rifle.
//
// The arrows' end tests count `display` (what the player browses); the
// previous arrow is invisible at the first entry, the next one at the last,
// and both stay clickable (a step beyond an end answers "wrong"). A rifle id
// the display does not list reads as position -1: browsing starts from the
// first entry. The picture's resting x is taken at onCreate.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/rifle.h"
#include "game/rifles/rifle_selection.h"
#include "lib/ui/page_scroll.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace quorl {

class RifleSaver;
class RifleSelector;
class GameMode;

// The two lines under the picture and the purchase object of the rifle
// shown. `purchaseMethod` has one object per display position; a missing
// entry (a short list) leaves that rifle without one.
class RifleContents : public engine::Component {
 public:
  // Authored.
  std::vector<engine::Ref<engine::SceneObject>> purchaseMethod;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void UpdateUI(const Rifle& rifle);

  static std::string SpeedLine(const Rifle& rifle);
  static std::string CaliberLine(const Rifle& rifle);

  static void Describe(engine::Fields<RifleContents>& f);

 private:
  void UpdatePurchase(const Rifle& rifle);

  const Rifle* currentRifle = nullptr;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<RifleSelector> rifleSelector;
  engine::Ref<GameMode> gameMode;
  engine::Ref<engine::RectTransform> speedContentsTrans;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::RectTransform> bulletContentsTrans;
  engine::Ref<engine::Text> bulletText;
};

class RifleSelector : public engine::Component, public RifleSelection {
 public:
  static constexpr float kMaxSide = 400;
  static constexpr float kUnownedAlpha = 0.3f;
  static constexpr float kHiddenAlpha = 0.001f;

  // Authored: the display order of the rifles.
  std::vector<const Rifle*> display;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onEnable() override;

  RifleID SelectedRifle() const override { return selectedRifle; }
  void BindSavedRifle();
  void ValidateSelection();
  void UpdateUI();
  int DisplayIndexOf(RifleID id) const;
  // Owned as the page shows it: stored as owned, or the default rifle, or
  // the equipped one (both are always the player's).
  bool IsOwned(RifleID id) const;
  void SelectPrevious();
  void SelectNext();

  static void Describe(engine::Fields<RifleSelector>& f);

 private:
  void FindParts();
  void RefreshPicture(const Rifle* rifle);
  void RefreshButtons();
  void Step(int by);
  int DisplayCount() const { return static_cast<int>(display.size()); }

  RifleID selectedRifle = RifleID::defaultRifle;
  RifleID cachedSelectedRifle = RifleID::defaultRifle;
  float initialAnchorPosX = 0;
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<engine::Image> rifleImage;
  engine::Ref<engine::RectTransform> rifleImageParentTrans;
  engine::Ref<engine::RectTransform> rifleImageTrans;
  Orvo::UI::PageArrows arrows;
  engine::Ref<RifleContents> rifleContents;
};

}  // namespace quorl
