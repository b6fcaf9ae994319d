// Buttons of the foundation library.
//
// PressingButton: press and hold. A press scales `target` down to 0.92 (0.05
// s, real time) and fires onPressing at once; holding fires it again every
// 0.07 s, after a first wait of 0.3 s with behindClick (none with constant).
// Releasing stops the repeats and scales back to 1. Real time throughout, so
// it works while the game is paused. A tap fires once; a hold of 0.4 s fires
// at 0 and 0.37 s.
//
// GOButton: a click calls OnClick with the button's own object, which fires
// onClick with it. ToggleGoButton flips its state first and shows
// toggleSprite while on, normalSprite while off (on the object's sprite
// renderer, or its UI image); at onStart it takes toggleOnStart.
//
// GoLink: a click opens `link` through the URL service (http and https only).
#pragma once

#include <cstdint>
#include <string>

#include "engine/reactive/reactive.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer.h"

namespace engine {
class Image;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace Orvo::UI {

class PressingButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  enum class TriggerType : int32_t { constant = 0, behindClick = 1 };

  static constexpr float kPressedScale = 0.92f;
  static constexpr float kScaleDuration = 0.05f;
  static constexpr float kFirstRepeatDelay = 0.3f;
  static constexpr float kRepeatInterval = 0.07f;

  // Authored; `target` defaults to the button's own rectangle.
  engine::Ref<engine::RectTransform> target;
  TriggerType triggerType = TriggerType::behindClick;

  engine::Observable<> onPressingAsObservable() const { return onPressing.AsObservable(); }

  void onCreate() override;
  void onDisable() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  static void Describe(engine::Fields<PressingButton>& f);

 private:
  engine::Routine TriggerPress();
  void ScaleTo(float scale);

  engine::EventStream<> onPressing;
  engine::RoutineHandle triggerPress;
  engine::Tween scaleTween;
  engine::Ref<engine::RectTransform> thisTrans;
};

class GOButton : public engine::Component, public engine::PointerClickHandler {
 public:
  // Carries the button's own object.
  engine::Observable<engine::SceneObject*> onClickAsObservable() const { return onClick.AsObservable(); }

  void OnPointerClick(const engine::PointerEventData& e) override;
  virtual void OnClick(engine::SceneObject* go);

  static void Describe(engine::Fields<GOButton>&) {}

 protected:
  engine::EventStream<engine::SceneObject*> onClick;
};

class ToggleGoButton : public GOButton {
 public:
  // Authored.
  bool toggleOnStart = false;
  std::shared_ptr<const engine::Sprite> normalSprite;
  std::shared_ptr<const engine::Sprite> toggleSprite;

  void onCreate() override;
  void onStart() override;
  void OnClick(engine::SceneObject* go) override;
  void SetToggle(bool on);
  bool IsToggle() const { return isToggle; }

  static void Describe(engine::Fields<ToggleGoButton>& f);

 private:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::Image> image;  // a UI button shows its state here
  bool isToggle = false;
};

class GoLink : public engine::Component, public engine::PointerClickHandler {
 public:
  std::string link;  // authored

  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnClick();

  static void Describe(engine::Fields<GoLink>& f);
};

}  // namespace Orvo::UI

template <>
struct engine::EnumInfo<Orvo::UI::PressingButton::TriggerType> {
  static constexpr engine::EnumEntry entries[] = {{"constant", 0}, {"behindClick", 1}};
};
