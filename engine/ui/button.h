// A button: taps on it (or on anything under it that is not a raycast target
// of its own) call its click listeners while it is interactable. Its target
// graphic (the Image on its object, unless set) darkens while pressed and
// fades while not interactable.
#pragma once

#include <functional>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine {

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Listeners run in the order added; dispose the subscription to remove one.
  [[nodiscard]] Subscription AddListener(std::function<void()> fn);
  Observable<> onClickAsObservable() const { return clickStream_.AsObservable(); }
  Observable<> pointerDownAsObservable() const { return downStream_.AsObservable(); }
  Observable<> pointerUpAsObservable() const { return upStream_.AsObservable(); }
  // Clicks as a tap would, if interactable and active.
  void Click();
  bool isPressed() const { return pressed_; }

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  static constexpr Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  static constexpr Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void onEnable() override;
  void onDisable() override;

  static void Describe(Fields<Button>& f);

 private:
  void UpdateTint();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
  EventStream<> clickStream_;
  EventStream<> downStream_;
  EventStream<> upStream_;
};

}  // namespace engine
