// Two small announcements.
//
// Notice: a dialog shown once per `version`, never on the day of
// installation: at onStart it shows when the retention day is above 0 and
// "notice" + version is not 1. Showing stacks it for the back key, pops it in
// (x 0.7 -> 1 in 0.15 s, y 0 -> 1 in 0.3 s, real time) and writes 1 under
// the key; game time keeps running. Hide unstacks it and squashes y to 0 in
// 0.2 s, then deactivates the dialog.
//
// Message: a banner that, each time it is enabled, restarts its animation
// from the beginning: grows in at (0, 439), its background and text fade in,
// and after 1.2 s it fades and squashes away and deactivates itself.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/ui/showable.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace quorl {

class Notice : public engine::Component, public Orvo::UI::IShowable {
 public:
  static inline const std::string kPrefPrefix = "notice";

  // Authored.
  engine::Ref<engine::SceneObject> dialog;
  std::string version;
  // Authored, optional: the button that calls Hide.
  engine::Ref<engine::Button> closeButton;

  void onCreate() override;
  void onStart() override;

  void Show() override;
  bool IsShowing() const override { return isShowing; }
  void Hide() override;
  std::string PrefKey() const { return kPrefPrefix + version; }

  static void Describe(engine::Fields<Notice>& f);

 private:
  bool isShowing = false;
  engine::Subscription closeClick;
};

class Message : public engine::Component {
 public:
  static constexpr float kShowY = 439;
  static constexpr float kStay = 1.2f;

  void onCreate() override;
  void onEnable() override;

  static void Describe(engine::Fields<Message>&) {}

 private:
  engine::Ref<engine::RectTransform> thisTrans;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
};

}  // namespace quorl
