// Short messages that pop up and go by themselves, a scene singleton
// (Toast::Instance()). Show(text) takes the next free copy of the toast
// template from the object pool on the same object, puts it at showStartPos
// (under the pool, no rotation) and, when text is given, writes it into the
// copy's first text. The copy's ToastMessage animates it and deactivates it,
// which frees it for the pool.
//
// A Toast made on demand (no authored one in the scene) has no pool: it logs
// once and shows nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Pool {
class ObjectPool;
}

class Toast : public Orvo::Pattern::Singleton<Toast> {
 public:
  // Authored.
  engine::Vector3 showStartPos{0, 439, 0};

  void onCreate() override;
  // The copy shown, or null.
  engine::SceneObject* Show(std::string_view text = {});

  static void Describe(engine::Fields<Toast>& f);

 private:
  engine::Ref<Orvo::Pool::ObjectPool> pool;
  bool reportedNoPool = false;
};

// On the toast template: each time the copy is shown it pops in, stays
// `stay` seconds, rises `rise` units while it goes, then deactivates itself.
// Real time, so toasts go on over a paused game.
class ToastMessage : public engine::Component {
 public:
  // Authored.
  float stay = 1.2f;
  float rise = 90;

  static constexpr float kPopDuration = 0.15f;
  static constexpr float kLeaveDuration = 0.35f;

  void onEnable() override;
  void onDisable() override;

  static void Describe(engine::Fields<ToastMessage>& f);

 private:
  engine::Tween show;
};
