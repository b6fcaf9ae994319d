/*
 * Drives a badge through three states and writes each change to Prefs, so the next onStart can
 * restore it. The key is built in onCreate and the resting position read in onStart, and the state
 * methods rely on both. Only the strong state runs a tween; each state change kills it before
 * going on.
 */
#include "lib/ui/notification.h"

#include <utility>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace Orvo::UI {

void Notification::Describe(engine::Fields<Notification>& f) {
  f("id", &Notification::id);
  f("icon", &Notification::icon);
}

void Notification::onCreate() {
  // Built once, so a later change of id does not move the stored state to another key.
  prefKey = prefNotification + id;
  thisTrans = GetComponent<engine::RectTransform>();
}

void Notification::onStart() {
  // Must come before the switch: NotifyNone and NotifyStrong send the badge back to this position.
  if (engine::RectTransform* rect = thisTrans.get()) originAnchorPos = rect->anchoredPosition();
  switch (StoredType()) {
    case NotificationType::none:
      NotifyNone();
      break;
    case NotificationType::weak:
      NotifyWeak();
      break;
    case NotificationType::strong:
      NotifyStrong();
      break;
  }
}

// The jump loops without end, so it has to be killed before its transform goes away.
void Notification::onDestroy() { KillJump(); }

Notification::NotificationType Notification::StoredType() const {
  const int stored = engine::Prefs::GetInt(prefKey, 0);
  // An unknown stored value reads as no badge.
  return stored == 1 || stored == 2 ? static_cast<NotificationType>(stored) : NotificationType::none;
}

void Notification::Store(NotificationType type) { engine::Prefs::SetInt(prefKey, static_cast<int>(type)); }

void Notification::ShowIcon(bool on) {
  if (engine::SceneObject* o = icon.get()) o->SetActive(on);
}

void Notification::KillJump() { strongTweener.Kill(); }

void Notification::BackHome() {
  if (engine::RectTransform* rect = thisTrans.get()) rect->SetAnchoredPosition(originAnchorPos);
}

void Notification::NotifyNone() {
  Store(NotificationType::none);
  ShowIcon(false);
  KillJump();
  isNotifying = false;
  // Comes after KillJump, or a running jump would move the badge away again.
  BackHome();
}

void Notification::NotifyWeak() {
  Store(NotificationType::weak);
  ShowIcon(true);
  KillJump();
  isNotifying = true;
}

void Notification::NotifyStrong() {
  Store(NotificationType::strong);
  ShowIcon(true);
  // A jump in place starts from where the badge is: from mid-air it would
  // hop about a higher point for ever.
  KillJump();
  BackHome();
  engine::Transform& t = transform();
  // One loop lasts 2 s of hops plus 3 s of rest, 5 s in all, and -1 repeats it until killed.
  strongTweener = engine::tween::NewSequence()
                      .Append(engine::tween::LocalJump(t, t.localPosition(), kJumpPower, kJumps, kJumpDuration)
                                  .SetEase(engine::Ease::Linear))
                      .AppendInterval(kJumpRest)
                      .SetLoops(-1)
                      .SetUnscaled();
  isNotifying = true;
}

void Notification::AddLagerThatListener(std::function<void()> listener) { onLagerThat.push_back(std::move(listener)); }

void Notification::LagerThat() {
  NotifyNone();
  // Taken out first: a listener may add a new one for next time.
  std::vector<std::function<void()>> listeners = std::move(onLagerThat);
  // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before
  // listeners can add to it.
  onLagerThat.clear();
  // Iterates over the local list, so adding a listener inside a callback cannot invalidate the
  // loop. Empty functions are skipped because calling one throws.
  for (auto& listener : listeners)
    if (listener) listener();
}

}  // namespace Orvo::UI
