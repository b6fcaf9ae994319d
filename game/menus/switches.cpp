/*
 * Runs the two settings switches through one shared base. The base handles the tap, the sound and
 * the label, while the subclasses supply the word and reach the matching mute flag in the sound
 * player. No copy of the flag is kept here, so the label is built from the player's state on each
 * refresh.
 */
#include "game/menus/switches.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/labels.h"
#include "lib/sound/sound_player.h"

namespace quorl {

using Orvo::Sound::SoundPlayer;

// The state is passed as "muted", the reverse of what the label says: true gives OFF, false gives
// ON.
std::string SettingToggle::Label(int wordIndex, bool muted) {
  if (muted) {
    return fmt::format("<color=#4F3F25FF>{}</color> <color=#0A0A0A4C>{}</color>", GetTranslated(wordIndex),
                       GetTranslated(INDEX_OFF));
  }
  return fmt::format("<color=#4F3F25FF>{}</color> <color=#ED1B3EFF>{}</color>", GetTranslated(wordIndex),
                     GetTranslated(INDEX_ON));
}

void SettingToggle::onCreate() {
  engine::SceneObject* label = sceneObject()->Find("ToggleText");
  toggleText = label ? label->GetComponent<engine::Text>() : nullptr;
  // A missing label is only logged; the button is still hooked up and the switch still works.
  if (!toggleText)
    engine::Log::Warningf("[ SettingToggle ] \"{}\" has no child \"ToggleText\" with a Text", sceneObject()->path());
  if (auto* button = GetComponent<engine::Button>()) clickDisposable = button->AddListener([this] { OnToggle(); });
}

void SettingToggle::onStart() { Refresh(); }

void SettingToggle::OnToggle() {
  // The flag flips before the click is requested, so the player already has the new state when
  // asked for the sound.
  SetMuted(!Muted());
  if (auto* player = SoundPlayer::Instance()) player->PlayOneShotEffect("click", 0);
  Refresh();
}

void SettingToggle::Refresh() {
  if (toggleText) toggleText->SetText(Label(WordIndex(), Muted()));
}

int SoundToggleButton::WordIndex() const { return INDEX_SOUND; }
// With no player this reads as not muted and SetMuted() does nothing, so the label stays at ON
// however often it is tapped.
bool SoundToggleButton::Muted() const {
  const SoundPlayer* player = SoundPlayer::Instance();
  return player && player->MuteEffect();
}
void SoundToggleButton::SetMuted(bool muted) {
  if (auto* player = SoundPlayer::Instance()) player->SetMuteEffect(muted);
}

int HapticToggleButton::WordIndex() const { return INDEX_HAPTIC; }
bool HapticToggleButton::Muted() const {
  const SoundPlayer* player = SoundPlayer::Instance();
  return player && player->MuteHaptic();
}
void HapticToggleButton::SetMuted(bool muted) {
  if (auto* player = SoundPlayer::Instance()) player->SetMuteHaptic(muted);
}

}  // namespace quorl
