/*
 * Looks up the current sound player, haptics or main camera on each call and holds none of them,
 * so sound and shake are skipped while their object is missing.
 */
#include "game/shooting/feedback.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "lib/sound/sound_player.h"

namespace quorl::feedback {

void PlayEffect(const std::string& id) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(id, 0);
}

void Haptic(engine::HapticType type) {
  auto* player = Orvo::Sound::SoundPlayer::Instance();
  // Without a sound player there is no mute setting to read, and the pulse still plays.
  if (player && player->MuteHaptic()) return;
  engine::Haptics::Current().Play(type);
}

void ShakeMainCamera(float duration, float strength, int vibrato, float randomness) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::tween::ShakePosition(camera->transform(), duration, strength, vibrato, randomness, false, true);
}

}  // namespace quorl::feedback
