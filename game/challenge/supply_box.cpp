/*
 * Moves a box through hidden, falling and landed states using two counters and tweens. onCreate
 * finds the parts, and onStart hides the box, works out both ends of the fall and starts the wait
 * for remote values. Once those switch the feature on, OnStageStart resets the box and OnPlayStart
 * counts towards the drop, whose sway calls Land when complete. Parts that were not found are
 * skipped along the way.
 */
#include "game/challenge/supply_box.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/authored_ease.h"
#include "game/core/service_bridge.h"

namespace quorl {

void SupplyBox::Describe(engine::Fields<SupplyBox>& f) { f("rotationCurve", &SupplyBox::rotationCurve); }

void SupplyBox::onCreate() {
  engine::SceneObject* box = sceneObject()->Find("Box");
  if (!box) {
    engine::Log::Warningf("[ SupplyBox ] \"{}\" has no child \"Box\"; the supply box is off", sceneObject()->path());
    return;
  }
  boxTrans = box->GetComponent<engine::RectTransform>();
  boxShadow = box->Find("ImageShadow");
  if (engine::SceneObject* parachute = box->Find("ImageParachute")) {
    parachuteTrans = parachute;
    parachuteImage = parachute->GetComponent<engine::Image>();
  }
  if (engine::Button* button = box->GetComponent<engine::Button>())
    clickDisposable = button->AddListener([this] { OnClick(); });
}

void SupplyBox::onStart() {
  if (engine::SceneObject* box = boxTrans ? boxTrans->sceneObject() : nullptr) box->SetActive(false);
  // The screen's height in the canvas units the box is placed in.
  const engine::RectTransform* area = GetComponent<engine::RectTransform>();
  // Without a RectTransform the height counts as 1920, which puts the start at 2120 and the end
  // near 282.6.
  const float height = area ? area->rect().height : 1920.0f;
  boxDropStartY = height + dropStartAbove;
  boxDropEndY = height * dropEndHeightRatio;
  StartRoutine(ReadRemote());
}

engine::Routine SupplyBox::ReadRemote() {
  while (!remote::IsUpdated()) co_await engine::WaitForSeconds(remoteRecheckSeconds);
  TakeRemoteValues();
}

void SupplyBox::TakeRemoteValues() {
  const std::optional<bool> on = remote::GetUpdatedBoolValue(switchKey);
  const std::optional<int> min = remote::GetUpdatedIntValue(randomMinKey);
  const std::optional<int> max = remote::GetUpdatedIntValue(randomMaxKey);
  // Checked before any member is written, so a missing key leaves both the range and the switch at
  // their defaults.
  if (!on || !min || !max) {
    engine::Log::Warning("[ SupplyBox ] the remote store lacks a supply box key; the supply box stays off");
    return;
  }
  randomMin = *min;
  randomMax = *max;
  if (randomMin > randomMax) {
    engine::Log::Warningf("[ SupplyBox ] remote range {} = {} is above {} = {}; the two are swapped", randomMinKey,
                          randomMin, randomMaxKey, randomMax);
    std::swap(randomMin, randomMax);
  }
  // If this turns on in the middle of a stage, nothing drops until the next OnStageStart: showTry
  // is still 0 and the first count is already 1.
  isAvaliableSupplyBoxFeature = *on;
}

int SupplyBox::DrawClosed(int min, int max) {
  // Range's upper end is exclusive; max + 1 would overflow at INT_MAX.
  const int64_t span = int64_t{max} - min + 1;
  if (span <= std::numeric_limits<int>::max())
    return static_cast<int>(min + engine::Random::Range(0, static_cast<int>(span)));
  return engine::Random::Range(min, max);
}

void SupplyBox::OnStageStart() {
  if (isAvaliableSupplyBoxFeature) ResetBox();
}

void SupplyBox::KillDropTweens() {
  // Killed, not paused: paused tweens are never freed.
  if (engine::RectTransform* box = boxTrans.get()) {
    // Tweens are killed by target, and the fall runs on the RectTransform while the sway runs on
    // its Transform, so both need a call.
    engine::tween::Kill(box);
    engine::tween::Kill(&box->transform());
  }
  if (engine::SceneObject* parachute = parachuteTrans.get()) engine::tween::Kill(&parachute->transform());
  if (engine::Image* image = parachuteImage.get()) engine::tween::Kill(image);
}

void SupplyBox::ResetBox() {
  currentTry = 0;
  showTry = DrawClosed(randomMin, randomMax);
  const float x = engine::Random::Range(-250.0f, 250.0f);
  // Comes before the values are put back: a tween left from the last stage would move the box
  // again, and its sway could still end in Land.
  KillDropTweens();
  if (engine::RectTransform* box = boxTrans.get()) {
    box->transform().SetLocalEulerAngles({0, 0, 0});
    box->SetAnchoredPosition({x, boxDropStartY});
    box->sceneObject()->SetActive(false);
  }
  if (engine::SceneObject* shadow = boxShadow.get()) shadow->SetActive(false);
  if (engine::SceneObject* parachute = parachuteTrans.get()) parachute->transform().SetLocalScale({1, 1, 1});
  if (engine::Image* image = parachuteImage.get()) {
    engine::Color c = image->color();
    // Only the alpha is restored, since Land fades nothing else of the image's colour.
    c.a = 1;
    image->SetColor(c);
  }
}

void SupplyBox::OnPlayStart() {
  if (!isAvaliableSupplyBoxFeature) return;
  ++currentTry;
  // Equality makes the box drop at one try per stage. A drawn value of 0 or less never matches,
  // because counting starts at 1.
  if (currentTry == showTry) DropBox();
}

void SupplyBox::DropBox() {
  engine::RectTransform* box = boxTrans.get();
  if (!box) return;
  box->sceneObject()->SetActive(true);
  engine::tween::AnchorPosY(*box, boxDropEndY, dropSeconds);
  // The sway ends at 3.7 s and the folding takes 0.3 s, so the parachute is gone just as the 4 s
  // fall ends. Changing one of these durations breaks that match.
  Eased(engine::tween::LocalRotate(box->transform(), {0, 0, 3}, swaySeconds), rotationCurve).OnComplete([this] {
    Land();
  });
}

void SupplyBox::Land() {
  if (engine::SceneObject* shadow = boxShadow.get()) shadow->SetActive(true);
  if (engine::SceneObject* parachute = parachuteTrans.get())
    engine::tween::ScaleY(parachute->transform(), 0.5f, landSeconds);
  if (engine::Image* image = parachuteImage.get()) engine::tween::FadeTo(*image, 0.0f, landSeconds);
}

void SupplyBox::OnClick() { engine::Log::Info("show Box dialog"); }

}  // namespace quorl
