/*
 * Gives rifles as daily rewards and runs the dialog in which they are claimed. RifleDailyReward is
 * the rifle side of the calendar and maps a day to a rifle. The dialog reads the calendar to
 * decide whether to open and how each day cell looks. Claim starts the cell animations, claims
 * from the calendar and queues Hide after a delay. isShowing and the pause hold both last until
 * the closing tween has ended, so the dialog cannot be opened again while it closes.
 */
#include "game/rifles/rifle_daily_reward.h"

#include "engine/log/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/rifles/rifle_saver.h"
#include "lib/engage/status.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

namespace {

using Orvo::Util::Util;

// The dialog holds the pause while it is open, so its tweens have to run on real time to move at
// all.
engine::Tween SineInOut(engine::Tween t) { return t.SetEase(engine::Ease::InOutSine).SetUnscaled(); }

void PlayEffect(const char* id) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(id, 0);
}

}  // namespace

// ---- RifleDailyReward ----

void RifleDailyReward::Describe(engine::Fields<RifleDailyReward>& f) {
  f.Base<Orvo::Encourage::DailyReward>();
  f("rewardRifles", &RifleDailyReward::rewardRifles);
}

void RifleDailyReward::OnInject(engine::Injector& injector) { rifleSaver = injector.Resolve<RifleSaver>(); }

// Refusing here keeps a day from being used up without a rifle, because OnReward grants nothing
// when the saver is absent.
bool RifleDailyReward::CanReward() const {
  if (rifleSaver) return true;
  engine::Log::Errorf("[ RifleDailyReward ] \"{}\" has no RifleSaver: no day is claimed until rifles can be granted",
                      sceneObject()->name());
  return false;
}

void RifleDailyReward::OnReward(int day) {
  // Days count from 0 and index rewardRifles directly; a day outside the list grants nothing.
  if (!Util::IsValid(rewardRifles, day) || !rifleSaver) return;
  rifleSaver->SetOwn(rewardRifles[static_cast<size_t>(day)]);
}

// ---- The day cell ----

void RifleDailyRewardDialog::DailyRewardUIElement::Describe(engine::Fields<DailyRewardUIElement>& f) {
  f("day", &DailyRewardUIElement::day);
  f("bg", &DailyRewardUIElement::bg);
  f("item", &DailyRewardUIElement::item);
  f("glowBg", &DailyRewardUIElement::glowBg);
  f("status", &DailyRewardUIElement::status);
  f("bulletHole", &DailyRewardUIElement::bulletHole);
  f("timer", &DailyRewardUIElement::timer);
  f("check", &DailyRewardUIElement::check);
}

// Puts the cell in one of three looks: claimed, still to come, or due. If today's reward day is 2
// and days 0 and 1 are claimed, cell 2 pulses and cell 3 keeps its plain timer look.
void RifleDailyRewardDialog::DailyRewardUIElement::UpdateUI(Orvo::Encourage::DailyReward& calendar) const {
  if (glowBg) glowBg->sceneObject()->SetActive(false);
  if (!bg) return;
  // The pulse below loops without end, so an old one has to go first or it would keep changing the
  // alpha of the new colour.
  engine::tween::Kill(bg.get());
  const bool gold = day == kGoldDay;
  if (calendar.DidRewarded(day)) {
    bg->SetColor(kClaimedColor);
    if (status) status->SetSprite(check);
    if (bulletHole) bulletHole->SetActive(true);
    return;
  }
  bg->SetColor(gold ? kGoldColor : kComingColor);
  if (status) status->SetSprite(timer);
  if (bulletHole) bulletHole->SetActive(false);
  if (calendar.GetTodayRewardDay() < day) return;
  // Come: it pulses until claimed.
  bg->SetColor(gold ? kGoldColor : kClaimedColor);
  SineInOut(engine::tween::FadeTo(*bg, kPulseAlpha, kPulseDuration)).SetLoops(-1, engine::LoopType::Yoyo);
}

void RifleDailyRewardDialog::DailyRewardUIElement::PlayClaimAnim(const engine::AnimationCurve& curve) const {
  if (status) status->SetSprite(check);
  if (bg) {
    // Ends the endless pulse, then fades back to full alpha from wherever the pulse stood.
    engine::tween::Kill(bg.get());
    SineInOut(engine::tween::FadeTo(*bg, 1, 0.3f));
  }
  if (glowBg) {
    glowBg->sceneObject()->SetActive(true);
    Util::SetAlpha(*glowBg, 0);
    engine::tween::FadeTo(*glowBg, 0.7f, 0.2f).SetEase(curve).SetUnscaled();
  }
  if (item) {
    engine::Transform& t = item->sceneObject()->transform();
    // The jump ends where it starts, so a hop still running is completed first; otherwise the item
    // would settle at a point in mid-air.
    engine::tween::Kill(&t, /*complete=*/true);
    SineInOut(engine::tween::LocalJump(t, t.localPosition(), 25, 3, 0.8f));
  }
  if (bulletHole) bulletHole->SetActive(true);
}

// ---- The dialog ----

void RifleDailyRewardDialog::Describe(engine::Fields<RifleDailyRewardDialog>& f) {
  f("elements", &RifleDailyRewardDialog::elements);
  f("claimAnimCurve", &RifleDailyRewardDialog::claimAnimCurve);
  f("bgAlphaImage", &RifleDailyRewardDialog::bgAlphaImage);
  f("claimButton", &RifleDailyRewardDialog::claimButton);
}

void RifleDailyRewardDialog::onCreate() {
  dialog = sceneObject()->Find("Dialog");
  engine::SceneObject* blink = sceneObject()->FindDeep("BlinkBG");
  blinkBGImage = blink ? blink->GetComponent<engine::Image>() : nullptr;
  if (!dialog) engine::Log::Errorf("[ RifleDailyRewardDialog ] \"{}\" has no child \"Dialog\"", sceneObject()->name());
  if (blink) blink->SetActive(false);
  if (dialog) dialog->SetActive(false);
  if (bgAlphaImage) bgAlphaImage->sceneObject()->SetActive(false);
  if (claimButton) claimClick = claimButton->AddListener([this] { Claim(); });
}

void RifleDailyRewardDialog::onStart() {
  auto* status = Orvo::Application::Status::Instance();
  // The dialog stays away on the very first launch, and also when there is no Status to ask.
  if (status && status->LaunchCount() != 1) ShowDialog();
}

// A dialog destroyed before its closing tween ends would otherwise leave its pause hold behind.
void RifleDailyRewardDialog::onDestroy() { engine::Time::ReleasePause(this); }

Orvo::Encourage::DailyReward* RifleDailyRewardDialog::Calendar() {
  // The flag records that the lookup was made, even when it found nothing, so an absent calendar
  // is not searched for again.
  if (!calendarLookedUp) {
    calendarLookedUp = true;
    calendar = Orvo::Encourage::DailyReward::Instance();
  }
  return calendar.get();
}

bool RifleDailyRewardDialog::ShowDialog() {
  Orvo::Encourage::DailyReward* days = Calendar();
  if (isShowing || !dialog || !days || !days->IsExistRewardable()) return false;
  isShowing = true;
  dialog->SetActive(true);
  PopIn();
  DimIn();
  engine::Time::HoldPause(this);
  for (const DailyRewardUIElement& cell : elements) cell.UpdateUI(*days);
  return true;
}

void RifleDailyRewardDialog::PopIn() {
  engine::Transform& t = dialog->transform();
  engine::tween::Kill(&t);
  // Starts with no width and keeps z, so the card opens sideways while y settles to 1.
  t.SetLocalScale({0, kPopScaleY, t.localScale().z});
  SineInOut(engine::tween::ScaleX(t, 1, kPopXDuration));
  SineInOut(engine::tween::ScaleY(t, 1, kPopYDuration));
}

void RifleDailyRewardDialog::DimIn() {
  if (!bgAlphaImage) return;
  bgAlphaImage->sceneObject()->SetActive(true);
  engine::tween::Kill(bgAlphaImage.get());
  Util::SetAlpha(*bgAlphaImage, 0);
  engine::tween::FadeTo(*bgAlphaImage, kDimAlpha, 0.3f).SetUnscaled();
}

void RifleDailyRewardDialog::Claim() {
  Orvo::Encourage::DailyReward* days = Calendar();
  if (!isShowing || !days) return;
  // The cells are asked before Reward() changes the calendar, while the due days still count as
  // claimable.
  for (const DailyRewardUIElement& cell : elements)
    if (cell.IsClaimable(*days)) cell.PlayClaimAnim(claimAnimCurve);
  days->Reward();
  PlayEffect("gacha");
  Util::StartRoutineSingleton(*this, delayedHide, HideAfterDelay());
}

engine::Routine RifleDailyRewardDialog::HideAfterDelay() {
  // Waits in real time, since scaled time stands still under the dialog's own pause. The wait
  // leaves the claim animations on screen before the close.
  co_await engine::WaitForSecondsRealtime(kCloseDelay);
  Hide();
}

void RifleDailyRewardDialog::Hide() {
  if (!dialog) return;
  engine::Transform& t = dialog->transform();
  engine::tween::Kill(&t);
  engine::Ref<RifleDailyRewardDialog> self(this);
  // The dialog object, the dim image, isShowing and the pause are all let go here, at the end of
  // the squash and not at its start.
  SineInOut(engine::tween::ScaleX(t, 0, kCloseDuration)).OnComplete([self] {
    if (!self) return;
    if (self->dialog) self->dialog->SetActive(false);
    if (self->bgAlphaImage) self->bgAlphaImage->sceneObject()->SetActive(false);
    self->isShowing = false;
    engine::Time::ReleasePause(self.get());
  });
  if (bgAlphaImage) {
    engine::tween::Kill(bgAlphaImage.get());
    // Uses the same duration as the squash, so the dim has faded out by the time its object is
    // switched off.
    engine::tween::FadeTo(*bgAlphaImage, 0, kCloseDuration).SetUnscaled();
  }
}

}  // namespace quorl
