// The result panel's "NAME 120m": the current target's display name (its
// word in the table, else its name in upper case), a blank, its distance in
// metres and "m". Refreshed when the panel starts
// and on every target change; with no current target it leaves the text.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}

namespace quorl {

class StageController;
class StageTarget;

class ResultText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;  // authored; else the Text on this object

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;
  void onStart() override;

  static void Describe(engine::Fields<ResultText>& f);

 private:
  void Refresh(StageTarget* target);

  engine::Ref<StageController> stage;
  engine::Subscription targetChangeDisposable;
};

}  // namespace quorl
