// The settings page's two switches: sound effects and haptics. Each label
// reads "<word> ON" (red) or "<word> OFF" (grey) after the sound player's
// stored switch; a toggle inverts the switch (stored by the player), clicks
// and relabels. The label is the child "ToggleText".
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}

namespace quorl {

class SettingToggle : public engine::Component {
 public:
  void onCreate() override;
  void onStart() override;
  void OnToggle();
  // The label for a switch word and state, as rich text.
  static std::string Label(int wordIndex, bool muted);

 protected:
  virtual int WordIndex() const = 0;
  virtual bool Muted() const = 0;
  virtual void SetMuted(bool muted) = 0;

 private:
  void Refresh();

  engine::Ref<engine::Text> toggleText;
  engine::Subscription clickDisposable;
};

class SoundToggleButton : public SettingToggle {
 public:
  static void Describe(engine::Fields<SoundToggleButton>&) {}

 protected:
  int WordIndex() const override;
  bool Muted() const override;
  void SetMuted(bool muted) override;
};

class HapticToggleButton : public SettingToggle {
 public:
  static void Describe(engine::Fields<HapticToggleButton>&) {}

 protected:
  int WordIndex() const override;
  bool Muted() const override;
  void SetMuted(bool muted) override;
};

}  // namespace quorl
