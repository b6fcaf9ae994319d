/*
 * Two scene components for the rifle page: one grants a rifle for opening a social page, the other
 * counts down the shots a reward still needs. A click runs OpenPage, which queues a delayed call
 * to OnUserEngaged, and that call does the granting. The stored flag read by IsRewarded is what
 * keeps the grant from repeating. The counter keeps no number of its own and works it out again at
 * each enable.
 */
#include "game/rifles/follow_instagram.h"

#include <fmt/format.h>

#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "game/rifles/shot_count.h"
#include "lib/engage/instagram.h"
#include "lib/localize/language.h"
#include "lib/sound/sound_player.h"

namespace quorl {

namespace {

void PlayEffect(const char* id) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(id, 0);
}

}  // namespace

// ---- FollowInstagram ----

void FollowInstagram::OnInject(engine::Injector& injector) {
  rifleSaver = injector.Resolve<RifleSaver>();
  rifleController = injector.Resolve<RifleController>();
  rifleSelector = injector.TryResolve<RifleSelector>();
}

void FollowInstagram::onCreate() {
  instagram = GetComponent<Orvo::Encourage::Instagram>();
  // The card's object is searched among inactive ones too, so a card that is switched off is still
  // found. Without one, OnUserEngaged plays the sound itself.
  if (engine::SceneObject* card = engine::Scene::FindIncludingInactive("NewGun"))
    newGunDialog = card->GetComponent<NewGunDialog>();
  if (auto* button = GetComponent<engine::Button>()) buttonClick = button->AddListener([this] { OpenPage(); });
}

bool FollowInstagram::IsRewarded() { return engine::Prefs::GetInt(prefSharePromotion, 0) == 1; }

void FollowInstagram::OpenPage() {
  if (instagram) instagram->OpenPage();
  PlayEffect("click");
  if (IsRewarded()) return;
  // Real time: the page is open over the paused game. A tween, unlike a
  // routine, outlives the rifle page closing meanwhile.
  engine::Ref<FollowInstagram> self(this);
  engine::tween::NewSequence()
      .AppendInterval(kEngagedDelay)
      .SetUnscaled()
      .SetTarget(static_cast<const engine::Object*>(this))
      .OnComplete([self] {
        if (self) self->OnUserEngaged();
      });
}

void FollowInstagram::OnUserEngaged() {
  // Clicks within the 0.5 s each queue a sequence, because the flag is still 0 then. The first to
  // complete sets it, and the later ones stop here.
  if (IsRewarded()) return;
  engine::Prefs::SetInt(prefSharePromotion, 1);
  // Ownership is written before the page refreshes, so the refresh comes after the new rifle is
  // owned.
  if (rifleSaver) rifleSaver->SetOwn(RifleID::rayGun);
  if (rifleSelector) rifleSelector->UpdateUI();
  if (rifleController) rifleController->EquipRifle(RifleID::rayGun);
  if (!newGunDialog) return PlayEffect("gacha");  // the card plays it with its announcement
  newGunDialog->SetNewGun(RifleID::rayGun);
  newGunDialog->Show();
}

// ---- ShootMoreBullet ----

void ShootMoreBullet::Describe(engine::Fields<ShootMoreBullet>& f) { f("bulletNum", &ShootMoreBullet::bulletNum); }

void ShootMoreBullet::OnInject(engine::Injector& injector) {
  bullet = dynamic_cast<engine::Component*>(injector.TryResolve<ShotCount>());
}

void ShootMoreBullet::onCreate() { text = GetComponent<engine::Text>(); }

void ShootMoreBullet::onEnable() {
  if (!text) return;
  const auto* shots = dynamic_cast<const ShotCount*>(bullet.get());
  // With bulletNum 100 and 30 shots fired, 70 remain; at 100 or more fired, the result is zero or
  // negative and the text is switched off. Without a ShotCount the full bulletNum is shown.
  const int64_t rest = static_cast<int64_t>(bulletNum) - (shots ? shots->GetTotalShootBullet() : 0);
  text->SetEnabled(rest > 0);
  if (rest <= 0) return;
  auto* language = Orvo::Localize::Language::Instance();
  using Words = Orvo::Localize::LocalizeConstant;
  const std::string shoot = language ? language->GetTranslated(Words::INDEX_SHOOT) : std::string();
  const std::string more = language ? language->GetTranslated(Words::INDEX_MORE_BULLET) : std::string();
  text->SetText(fmt::format("{}{}{}", shoot, rest, more));
}

}  // namespace quorl
