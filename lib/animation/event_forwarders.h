// Two small hooks that let authored animations call into scene logic.
//
// AnimationEventForwarder: an animation calls OnTrigger() at a key frame and
// every subscriber of callbackAsObservable() hears it.
// AnimatorEventForwarder: the state hooks of an animator; they do nothing
// here, and a subclass overrides them to react.
#pragma once

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Animation {

class AnimationEventForwarder : public engine::Component {
 public:
  void OnTrigger() { callback.Emit(); }
  engine::Observable<> callbackAsObservable() const { return callback.AsObservable(); }

  static void Describe(engine::Fields<AnimationEventForwarder>&) {}

 private:
  engine::EventStream<> callback;
};

class AnimatorEventForwarder : public engine::Component {
 public:
  virtual void OnStateEnter() {}
  virtual void OnStateExit() {}

  static void Describe(engine::Fields<AnimatorEventForwarder>&) {}
};

}  // namespace Orvo::Animation
