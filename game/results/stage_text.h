// The in-game stage label: the word `wordIndex` ("STAGE"), a blank and the
// saved current stage id, written on every target change. Without the word
// in the table the label reads "STAGE".
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/game_behaviour.h"

namespace engine {
class Text;
}

namespace quorl {

class StageController;

class StageText : public GameBehaviour {
 public:
  engine::Ref<engine::Text> text;  // authored; else the Text on this object
  int wordIndex = -1;              // authored

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  static void Describe(engine::Fields<StageText>& f);

 private:
  void Refresh();

  engine::Ref<StageController> stage;
  engine::Subscription targetChangeDisposable;
};

}  // namespace quorl
