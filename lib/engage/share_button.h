// The result panel's share button: a tap shares the frame the player saw.
//
// OnClick(): Clicked() true, the "click" sound, the screenshot through the
// share service (the stand-in saves it under shares/ in the data folder), and
// onClickEvent fired. The click counts even when the picture could not be
// saved (an unwritable folder is logged by the service), as the platform's
// sheet gives no answer either. Clicked() resets whenever the button is
// enabled. The engine::Button on the same object calls OnClick.
#pragma once

#include <memory>
#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {
class ShareSheet;
}

namespace Orvo::Encourage {

class ShareButton : public engine::Component {
 public:
  std::string shareText = "Quorl";  // authored: what goes with the picture

  void onCreate() override;
  void onEnable() override { clicked = false; }

  void OnClick();
  bool Clicked() const { return clicked; }
  // The last saved picture ("" when none was saved).
  const std::string& lastShared() const { return lastShared_; }

  engine::Observable<> onClickEventAsObservable() const { return onClickEvent.AsObservable(); }

  static void Describe(engine::Fields<ShareButton>& f);

 private:
  bool clicked = false;
  std::string lastShared_;
  engine::EventStream<> onClickEvent;
  engine::Subscription buttonClick;
};

}  // namespace Orvo::Encourage
