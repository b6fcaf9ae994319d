// The shooting components' sound, haptic and camera feedback, through the
// scene's sound player and the engine's haptics.
#pragma once

#include <string>

#include "engine/audio/haptics.h"

namespace quorl::feedback {

// One shot of the effect `id` now.
void PlayEffect(const std::string& id);
// A pulse, unless the player has switched haptics off.
void Haptic(engine::HapticType type);
// Shakes the main camera's position (nothing without a camera).
void ShakeMainCamera(float duration, float strength, int vibrato, float randomness);

}  // namespace quorl::feedback
