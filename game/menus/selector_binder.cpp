/*
 * Passes bind and check requests on to the two selectors, each of which may be absent.
 */
#include "game/menus/selector_binder.h"

#include "game/menus/stage_selector.h"
#include "game/rifles/rifle_selector.h"

namespace quorl {

void SelectorBinder::Describe(engine::Fields<SelectorBinder>& f) {
  f("rifleSelector", &SelectorBinder::rifleSelector);
  f("stageSelector", &SelectorBinder::stageSelector);
}

void SelectorBinder::onEnable() { Bind(); }

// Binding comes before the refresh, because StageSelector::Refresh() draws whatever stage is
// selected at that moment.
void SelectorBinder::Bind() {
  if (RifleSelector* rifles = rifleSelector.get()) {
    rifles->BindSavedRifle();
    rifles->UpdateUI();
  }
  if (StageSelector* stages = stageSelector.get()) {
    stages->BindControllerStage();
    stages->Refresh();
  }
}

// The stage needs no check, since browsing already stops at the challenge stage.
void SelectorBinder::ValidateSelection() {
  if (RifleSelector* rifles = rifleSelector.get()) rifles->ValidateSelection();
}

}  // namespace quorl
