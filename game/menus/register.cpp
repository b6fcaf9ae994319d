/*
 * Ties each menu component class to the name under which the scene loader knows it.
 */
#include "game/menus/register.h"

#include "engine/scene/fields.h"
#include "game/menus/announcements.h"
#include "game/menus/page_buttons.h"
#include "game/menus/pause_slider.h"
#include "game/menus/selector_binder.h"
#include "game/menus/stage_selector.h"
#include "game/menus/switches.h"
#include "game/rifles/rifle_selector.h"

namespace quorl {

// The strings are lookup keys: renaming a class must leave its string alone unless the scenes
// change too. PauseTabButton and SettingToggle are absent because they are abstract; their
// concrete subclasses are registered instead. A new menu component needs its own entry here.
void RegisterMenuComponents(engine::ComponentRegistry& registry) {
  registry.Register<PauseSlider>("PauseSlider");
  registry.Register<PauseBGButton>("PauseBGButton");
  registry.Register<SettingButton>("SettingButton");
  registry.Register<RifleButton>("RifleButton");
  registry.Register<SoundToggleButton>("SoundToggleButton");
  registry.Register<HapticToggleButton>("HapticToggleButton");
  registry.Register<Notice>("Notice");
  registry.Register<Message>("Message");
  registry.Register<StageSelector>("StageSelector");
  registry.Register<ClearBulletHoleView>("ClearBulletHoleView");
  registry.Register<SelectorBinder>("SelectorBinder");
  registry.Register<RifleSelector>("RifleSelector");
  registry.Register<RifleContents>("RifleContents");
}

}  // namespace quorl
