// A badge that tells the player something is new, kept across sessions in
// Prefs under "prefNotification" + id (0 none, 1 weak, 2 strong).
//
// none: the icon hidden, the badge at rest where it was authored.
// weak: the icon shown, still (a running jump stops where it is; NotifyNone
//   brings the badge home).
// strong: the icon shown and jumping: 4 hops of 25 in 2 s, then a 3 s rest,
//   for ever, on real time. A running jump is killed and the badge put home
//   first, so loops never stack and the badge never drifts.
// At onStart the badge remembers its authored place and applies the stored
// type. LagerThat() clears the badge and fires its one-shot listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

namespace Orvo::UI {

class Notification : public engine::Component {
 public:
  enum class NotificationType : int32_t { none = 0, weak = 1, strong = 2 };

  static inline const std::string prefNotification = "prefNotification";
  static constexpr float kJumpPower = 25;
  static constexpr int kJumps = 4;
  static constexpr float kJumpDuration = 2;
  static constexpr float kJumpRest = 3;

  // Authored.
  std::string id;
  engine::Ref<engine::SceneObject> icon;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void NotifyNone();
  void NotifyWeak();
  void NotifyStrong();
  // NotifyNone, then each listener once; the listeners are forgotten.
  void LagerThat();
  void AddLagerThatListener(std::function<void()> listener);

  bool IsNotifying() const { return isNotifying; }
  NotificationType StoredType() const;
  const std::string& PrefKey() const { return prefKey; }

  static void Describe(engine::Fields<Notification>& f);

 private:
  void Store(NotificationType type);
  void ShowIcon(bool on);
  void KillJump();
  void BackHome();

  bool isNotifying = false;
  std::vector<std::function<void()>> onLagerThat;
  engine::Ref<engine::RectTransform> thisTrans;
  std::string prefKey;
  engine::Tween strongTweener;
  engine::Vector2 originAnchorPos;
};

}  // namespace Orvo::UI

template <>
struct engine::EnumInfo<Orvo::UI::Notification::NotificationType> {
  static constexpr engine::EnumEntry entries[] = {{"none", 0}, {"weak", 1}, {"strong", 2}};
};
