/*
 * Shows pooled pop-up messages. Toast takes a copy from the pool, places it and labels it.
 * ToastMessage, on the copy, starts a tween sequence when enabled and deactivates the copy at its
 * end.
 */
#include "lib/ui/toast.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "lib/pool/object_pool.h"
#include "lib/test/logger.h"

void Toast::Describe(engine::Fields<Toast>& f) { f("showStartPos", &Toast::showStartPos); }

void Toast::onCreate() { pool = GetComponent<Orvo::Pool::ObjectPool>(); }

engine::SceneObject* Toast::Show(std::string_view text) {
  // Looked up again if onCreate found none, so a pool added later is still used.
  if (!pool) pool = GetComponent<Orvo::Pool::ObjectPool>();
  Orvo::Pool::ObjectPool* p = pool.get();
  if (!p) {
    if (!reportedNoPool) {
      reportedNoPool = true;
      Orvo::Test::Logger::Warning(
          fmt::format("\"{}\" has no toast pool; \"{}\" is not shown", sceneObject()->path(), text), "[ Toast ]");
    }
    return nullptr;
  }
  engine::SceneObject* toast = p->Take(transform().position(), engine::Quaternion::identity());
  if (!toast) return nullptr;
  // Take was given a world position; this replaces it with one relative to the copy's parent.
  toast->transform().SetLocalPosition(showStartPos);
  toast->transform().SetLocalRotation(engine::Quaternion::identity());
  if (!text.empty()) {
    if (engine::Text* label = toast->GetComponentInChildren<engine::Text>(true)) label->SetText(std::string(text));
  }
  return toast;
}

void ToastMessage::Describe(engine::Fields<ToastMessage>& f) {
  f("stay", &ToastMessage::stay);
  f("rise", &ToastMessage::rise);
}

void ToastMessage::onEnable() {
  engine::Transform& t = transform();
  // A reused copy still has the 0.85 its last run ended on.
  t.SetLocalScale({0.6f, 0.6f, 1});
  show.Kill();
  // Append waits for the step before, Join runs beside it. With stay 1.2 the pop ends at 0.15 s,
  // leaving starts at 1.35 s and the copy goes off at 1.7 s.
  show = engine::tween::NewSequence()
             .Append(engine::tween::Scale(t, 1.0f, kPopDuration).SetEase(engine::Ease::OutBack))
             .AppendInterval(stay)
             .Append(engine::tween::LocalMoveY(t, rise, kLeaveDuration).SetRelative().SetEase(engine::Ease::InQuad))
             .Join(engine::tween::Scale(t, 0.85f, kLeaveDuration))
             .SetUnscaled()
             .OnComplete([this] { sceneObject()->SetActive(false); });
}

void ToastMessage::onDisable() { show.Kill(); }
