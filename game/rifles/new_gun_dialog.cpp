/*
 * Runs the card for a newly gained rifle from pop-in to close. SetNewGun picks the rifle and must
 * come before Show, which reads it once to fill the picture. PopIn queues the whole life of the
 * card as tweens, the last of which calls Close; Hide drops those tweens and takes a shorter way
 * to the same Close. isShowing spans the time from Show to Close and turns away calls that do not
 * fit.
 */
#include "game/rifles/new_gun_dialog.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rifles/rifle_saver.h"
#include "lib/sound/sound_player.h"

namespace quorl {

namespace {

constexpr const char* kTag = "[ NewGunDialog ]";

// The card holds the pause itself, so a tween on scaled time would stand still and the one that
// leads to Close would never finish.
engine::Tween SineInOut(engine::Tween t) { return t.SetEase(engine::Ease::InOutSine).SetUnscaled(); }

}  // namespace

void NewGunDialog::OnInject(engine::Injector& injector) { rifleSaver = injector.Resolve<RifleSaver>(); }

void NewGunDialog::onCreate() {
  dialog = sceneObject()->Find("Dialog");
  engine::SceneObject* picture = sceneObject()->FindDeep("GunImage");
  gunImage = picture ? picture->GetComponent<engine::Image>() : nullptr;
  gunImageRectTrans = picture ? picture->GetComponent<engine::RectTransform>() : nullptr;
  if (!dialog || !gunImage || !gunImageRectTrans)
    engine::Log::Errorf("{} \"{}\" needs a child \"Dialog\" and a descendant \"GunImage\" with an Image", kTag,
                        sceneObject()->name());
  // The resting place is read once, before any hop moves the picture; ShowPicture puts it back
  // there each time.
  if (gunImageRectTrans) originGunImageAnchorPos = gunImageRectTrans->anchoredPosition();
  if (dialog) dialog->SetActive(false);
}

void NewGunDialog::onDestroy() {
  // A card destroyed while it shows never reaches its close.
  engine::Time::ReleasePause(this);
}

void NewGunDialog::SetNewGun(RifleID id) {
  if (rifleSaver && rifleSaver->IsValid(id)) currentGun = id;
}

void NewGunDialog::Show() {
  if (isShowing) return;
  isShowing = true;
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect("gacha", 0);
  ShowPicture();
  if (dialog) {
    dialog->SetActive(true);
    PopIn(dialog->transform());
  }
  engine::Time::HoldPause(this);
  // This comes after HoldPause because Close releases that hold and clears isShowing.
  if (!dialog) Close();  // nothing to animate: the grant stands, the game goes on
}

void NewGunDialog::ShowPicture() {
  if (!gunImage || !gunImageRectTrans) return;
  const Rifle* record = rifleSaver ? rifleSaver->RecordOf(currentGun) : nullptr;
  if (record) gunImage->SetSprite(record->sprite);
  gunImage->SetNativeSize();
  engine::Transform& t = gunImage->sceneObject()->transform();
  engine::tween::Kill(&t);
  gunImageRectTrans->SetAnchoredPosition(originGunImageAnchorPos);
  SineInOut(engine::tween::LocalJump(t, t.localPosition(), kJumpPower, kJumps, kJumpDuration)).SetDelay(kJumpDelay);
}

void NewGunDialog::PopIn(engine::Transform& t) {
  engine::tween::Kill(&t);
  t.SetLocalScale({kPopScaleX, 0, t.localScale().z});
  SineInOut(engine::tween::ScaleX(t, 1, kPopXDuration));
  SineInOut(engine::tween::ScaleY(t, 1, kPopYDuration));
  engine::Ref<NewGunDialog> self(this);
  // The delay counts from the start of the pop: y is full from 0.3 s to 1.8 s, and Close runs at
  // 2.0 s.
  SineInOut(engine::tween::ScaleY(t, 0, kCloseDuration)).SetDelay(kStay).OnComplete([self] {
    if (self) self->Close();
  });
}

void NewGunDialog::Hide() {
  if (!isShowing) return;
  if (!dialog) return Close();
  engine::Transform& t = dialog->transform();
  engine::tween::Kill(&t);
  engine::Ref<NewGunDialog> self(this);
  SineInOut(engine::tween::ScaleY(t, 0, kCloseDuration)).OnComplete([self] {
    if (self) self->Close();
  });
}

void NewGunDialog::Close() {
  // The hop ends at 1.3 s, so it is only cut short by an early Hide. Completing it lands the
  // picture instead of leaving it in mid-air.
  if (gunImage) engine::tween::Kill(&gunImage->sceneObject()->transform(), /*complete=*/true);
  if (dialog) dialog->SetActive(false);
  engine::Time::ReleasePause(this);
  isShowing = false;
}

}  // namespace quorl
