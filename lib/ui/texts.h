// Small labels.
//
// NumberView: UpdateView(n) shows prefix + n + postfix on its object's text.
// PlatformText: at creation, the text for the device's platform: `ios` on
// iPhones, `android` everywhere else (desktop builds read the Android side).
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class Text;
}

namespace Orvo::UI {

class NumberView : public engine::Component {
 public:
  // Authored.
  std::string prefix;
  std::string postfix;

  void onCreate() override;
  void UpdateView(int number);

  static void Describe(engine::Fields<NumberView>& f);

 private:
  engine::Ref<engine::Text> text;
};

class PlatformText : public engine::Component {
 public:
  // Authored.
  std::string android;
  std::string ios;

  void onCreate() override;

  static void Describe(engine::Fields<PlatformText>& f);
};

}  // namespace Orvo::UI
