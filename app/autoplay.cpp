#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/scene_lookup.h"
#include "app/stage_report.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/challenge/ads_reload.h"
#include "game/challenge/game_mode.h"
#include "game/core/game.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/grade.h"
#include "game/results/grade_saver.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/scope.h"
#include "game/shooting/sniper.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"
#include "lib/engage/link_dialogs.h"

namespace quorl::app {

namespace {

// Where aim taps land: low in the play field, clear of the in-game buttons.
constexpr engine::Vector2 kAimTapPoint{540, 620};

// A timed target's forecast, when the current target has one.
const ExposureForecast* ForecastOf(const StageTarget* target) { return dynamic_cast<const ExposureForecast*>(target); }

// Whether a shot at `aim` arriving `ahead` seconds from now counts, with a
// margin in time (a frame or two of the target's clock) and in place.
bool CountsAt(const ExposureForecast& f, engine::Vector2 aim, float ahead) {
  // A mover (a dashing thief, a rolling tyre) travels further in that margin
  // than its reach: narrow the margin to a quarter of the reach's travel.
  float margin = 0.08f;
  const auto now = f.ExposureAt(ahead);
  const auto soon = f.ExposureAt(ahead + 0.02f);
  if (now && soon) {
    const float speed = engine::Vector2::Distance(now->point, soon->point) / 0.02f;
    if (speed > 0) margin = std::min(margin, 0.25f * now->radius / speed);
  }
  for (const float t : {ahead - margin, ahead, ahead + margin}) {
    const auto e = f.ExposureAt(t);
    if (!e || engine::Vector2::Distance(aim, e->point) >= e->radius * 0.85f) return false;
  }
  return true;
}

// Where to lock the horizontal line: the first exposed part, from a second
// ahead on, that stands still for a moment; else, for a part that never
// rests, the moment it crosses a row most slowly (a mover on a path), so the
// vertical lock still finds it in that row when the bullet arrives; else
// nothing yet.
std::optional<engine::Vector2> PlanPoint(const ExposureForecast& f) {
  std::optional<engine::Vector2> moving;
  float slowest = 0;
  for (float t = 1.0f; t < 20.0f; t += 0.1f) {
    const auto e = f.ExposureAt(t);
    if (!e) continue;
    const auto later = f.ExposureAt(t + 0.4f);
    if (later && engine::Vector2::Distance(e->point, later->point) < 0.05f) return e->point;
    if (t > 10.0f) continue;  // a moving plan looks no further than a few passes of the lines
    // How long it stays within its reach of this row (capped at a second).
    const auto soon = f.ExposureAt(t + 0.02f);
    const float climb = soon ? std::fabs(soon->point.y - e->point.y) / 0.02f : 0;
    const float inRow = climb > 0 ? std::min(1.0f, e->radius / climb) : 1.0f;
    if (!moving || inRow > slowest + 0.05f) {
      moving = e->point;
      slowest = inRow;
    }
  }
  return moving;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, std::string screenshotPath, float skill)
    : engine_(engine), hands_(engine, skill, engine.config().seed), screenshotPath_(std::move(screenshotPath)) {}

void Autoplay::Tap(engine::Vector2 screen) {
  // Taps while aiming are timed against a moving line; the hands' error applies to them.
  hands_.Tap(screen, lastStatus_ == static_cast<int>(Game::Status::PlayAiming));
  // The tap is handled next frame; let the game react before deciding again.
  waitUntilFrame_ = engine::Time::frameCount() + 3;
}

void Autoplay::BeforeFrame() {}

engine::Vector2 Autoplay::AimPoint() const {
  auto* stage = FindComponent(stage_, "StageController");
  StageTarget* target = stage ? stage->Target() : nullptr;
  if (!target) return {};
  if (auto* tb = dynamic_cast<TargetBehaviour*>(target)) {
    if (engine::Transform* s = tb->GetSAim()) return s->position().xy();
  }
  return target->GetTargetPos().xy();
}

void Autoplay::AfterFrame() {
  auto* game = FindComponent(game_, "Game");
  if (!game) return;
  const int status = static_cast<int>(game->GameStatus().Value());
  const float now = engine::Time::unscaledTime();
  if (status != lastStatus_) {
    lastStatus_ = status;
    statusSince_ = now;
  }
  // A tap the hands still hold is in flight too.
  if (hands_.AfterFrame()) waitUntilFrame_ = engine::Time::frameCount() + 3;
  if (AdStep() || hands_.holding() || engine::Time::frameCount() < waitUntilFrame_) return;
  if (RewardsStep()) return;
  if (PromotionStep()) return;

  if (DialogStep()) return;
  if (status == static_cast<int>(Game::Status::PlayAiming) && ReloadStep()) return;
  switch (static_cast<Game::Status>(status)) {
    case Game::Status::GameStart:
      if (now - statusSince_ > 0.5f) Tap({540, 960});  // the tap-to-start surface
      break;
    case Game::Status::PlayAiming:
      AimStep();
      break;
    case Game::Status::StageEnd:
      ResultStep();
      break;
    default:
      break;
  }
}

void Autoplay::AimStep() {
  auto* scope = FindComponent(scope_, "RifleScope");
  if (!scope) return;
  const int scopeStatus = static_cast<int>(scope->GetStatus());
  const float now = engine::Time::unscaledTime();
  if (scopeStatus != lastScopeStatus_) {
    lastScopeStatus_ = scopeStatus;
    aimingSince_ = now;
    haveLastLine_ = false;
  }
  const bool horizontal = scope->GetStatus() == Scope::Status::HorizontalAiming;
  const AimLine* line = horizontal ? scope->HorizontalAim() : scope->VerticalAim();
  if (!line || scope->GetStatus() == Scope::Status::Ready || !line->IsSwaying()) return;

  const engine::Vector2 pos = line->CurrentPosition();
  auto* stage = FindComponent(stage_, "StageController");
  const ExposureForecast* forecast = ForecastOf(stage ? stage->Target() : nullptr);
  engine::Vector2 aim = AimPoint();
  if (forecast && horizontal) {
    // A timed target: lock the row of a part that will be exposed.
    const auto plan = PlanPoint(*forecast);
    if (!plan) {
      haveLastLine_ = false;
      return;
    }
    aim = *plan;
  }
  const float p = horizontal ? pos.y : pos.x;
  const float goal = horizontal ? aim.y : aim.x;
  if (!haveLastLine_) {
    lastLine_ = pos;
    haveLastLine_ = true;
    return;
  }
  const float v = p - (horizontal ? lastLine_.y : lastLine_.x);  // per frame
  lastLine_ = pos;
  // The tap is handled at the start of the next frame, after the line moves
  // once more: lock when the next position is the closest one to the goal.
  const float next = p + v;
  bool crossing = (p - goal) * (next - goal) <= 0 || std::fabs(next - goal) < std::fabs(v) * 0.5f;
  if (forecast && !horizontal) {
    // The hit test runs when the bullet arrives: the tap is handled next
    // frame, the shot starts the frame after, then the flight.
    const float dt = engine::Time::unscaledDeltaTime();
    const float arrival = Sniper::breatheDelay + 0.1f + 2 * dt;
    const engine::Vector2 shot{next, scope->HorizontalAim() ? scope->HorizontalAim()->CurrentPosition().y : aim.y};
    const auto there = forecast->ExposureAt(arrival);
    if (there) {
      // Aim where the exposed part will be, and shoot only into an open
      // window. A mover moves on between frames too: lock when the gap
      // between the line and where the part will be changes sign, or is the
      // smallest it gets.
      const float target = there->point.x;
      const auto before = forecast->ExposureAt(arrival - dt);
      const float gapBefore = p - (before ? before->point.x : target);
      const float gap = next - target;
      crossing = gapBefore * gap <= 0 || std::fabs(gap) < std::fabs(gap - gapBefore) * 0.5f;
    }
    crossing = crossing && there && CountsAt(*forecast, shot, arrival);
  }
  // A timed target opens again: wait for it rather than shoot into a closed window.
  const bool givingUp = now - aimingSince_ > (forecast ? 60.0f : 12.0f);
  if (crossing || givingUp) Tap(kAimTapPoint);
}

bool Autoplay::RewardsStep() {
  const RewardsBot::Action action = rewards_.Next();
  switch (action.kind) {
    case RewardsBot::Kind::Tap:
      Tap(action.at);
      return true;
    case RewardsBot::Kind::Back:
      engine_.PushEvent({engine::PlatformEvent::Kind::Back});
      waitUntilFrame_ = engine::Time::frameCount() + 3;
      return true;
    case RewardsBot::Kind::Wait:
      return true;
    case RewardsBot::Kind::None:
      break;
  }
  return false;
}

bool Autoplay::ReloadStep() {
  auto* mode = FindComponent(mode_, "Game");
  auto* cartridge = FindComponent(cartridge_, "Cartridge");
  if (!mode || !cartridge || mode->mode != GameMode::Mode::reload || cartridge->BulletNum() > 0) return false;
  // An empty magazine: ask for the rewarded reload, then wait for the bullets.
  auto* adsReload = FindComponent(adsReload_, "AdsReload");
  engine::Vector2 button;
  // A refused video (none loaded yet) is asked for again a second later.
  const float now = engine::Time::unscaledTime();
  if (adsReload && !adsReload->IsRequestPending() && now - lastReloadTap_ >= 1.0f &&
      ButtonCenter("AdsReload", button)) {
    Tap(button);
    ++reloadTaps_;
    lastReloadTap_ = now;
  }
  return true;
}

bool Autoplay::AdStep() {
  auto* ads = FindComponent(ads_, "Ads");
  const bool interstitial = ads && ads->isInterstitialShowing();
  const bool rewarded = ads && ads->isRewardShowing();
  interstitials_ += interstitial && !interstitialShowing_;
  rewardedAds_ += rewarded && !rewardedShowing_;
  interstitialShowing_ = interstitial;
  rewardedShowing_ = rewarded;
  if (!interstitial && !rewarded) return false;
  // In a window the overlay takes every tap; its close shows once the ad may
  // be closed (a rewarded one is watched to the end, never skipped).
  engine::SceneObject* overlay = engine::Scene::Find("AdvertisementOverlay");
  engine::SceneObject* close = overlay ? overlay->FindDeep("Close") : nullptr;
  engine::SceneObject* label = close ? close->FindDeep("Label") : nullptr;
  const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  const bool closable = close && close->activeInHierarchy() && text && text->text().rfind("Close", 0) == 0;
  auto* rect = close ? close->GetComponent<engine::RectTransform>() : nullptr;
  if (closable && rect && !hands_.holding() && engine::Time::frameCount() >= waitUntilFrame_) {
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }
  return true;
}

bool Autoplay::PromotionStep() {
  engine::SceneObject* promotion = engine::Scene::Find("CrossPromotion");
  engine::SceneObject* close = promotion ? promotion->FindDeep("Close") : nullptr;
  if (!close || !close->activeInHierarchy()) {
    promotionsClosed_ += promotionSince_ >= 0;
    promotionSince_ = -1;
    return false;
  }
  const float now = engine::Time::unscaledTime();
  if (promotionSince_ < 0) promotionSince_ = now;
  // Seen for a moment, as a player would.
  if (now - promotionSince_ < 1.0f) return true;
  if (auto* rect = close->GetComponent<engine::RectTransform>()) {
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    promotionSince_ = now - 0.5f;  // another tap in half a second if this one missed
  }
  return true;
}

std::string Autoplay::AdsShown() const {
  return "; " + std::to_string(interstitials_) + " interstitial(s), " + std::to_string(rewardedAds_) +
         " rewarded ad(s), " + std::to_string(promotionsClosed_) + " promotion(s) closed";
}

bool Autoplay::DialogStep() {
  for (const char* name : {"RateUs", "LinkDialog"}) {
    engine::SceneObject* o = engine::Scene::Find(name);
    auto* prompt = o ? o->GetComponent<Orvo::Encourage::OutLinkDialog>() : nullptr;
    if (!prompt || !prompt->IsShowing()) continue;
    // Once popped in, so the tap meets the button where it rests.
    engine::Vector2 later;
    const engine::SceneObject* card = prompt->dialog.get();
    if (card && card->transform().localScale().y >= 1 && ButtonCenter("Later", later)) Tap(later);
    return true;
  }
  return false;
}

void Autoplay::ResultStep() {
  const float now = engine::Time::unscaledTime();
  engine::Vector2 button;
  // Forward when it can: next, or coming soon after the last stage; a retry
  // only when nothing else is offered (a failed challenge).
  const bool next = ButtonCenter("NextButton", button) || ButtonCenter("ComingSoonButton", button) ||
                    ButtonCenter("NextRetryButton", button) || ButtonCenter("RetryButton", button);
  if (!next || now - statusSince_ < 2.0f) return;  // let the panel settle and be seen
  if (!screenshotPath_.empty() && !screenshotTaken_) {
    if (auto* r = engine_.Get<engine::Renderer>()) screenshotTaken_ = r->SaveScreenshot(screenshotPath_);
  }
  Tap(button);
}

std::string Autoplay::Summary(const StageReport& report) const {
  int cleared = 0, s = 0, at = 0;
  if (auto* saver = FindComponent(saver_, "StageController")) {
    at = saver->SavedCurrentStageID();
    auto* grades = FindComponent(grades_, "GradeSaver");
    for (int id = 1; grades && id <= saver->StageCount(); ++id) {
      const std::optional<Grade> grade = grades->GetSavedGrade(id);
      cleared += grade.has_value();
      s += grade == Grade::S;
    }
  }
  return "autoplay: " + std::to_string(report.shots()) + " shot(s) at " + std::to_string(report.results().size()) +
         " stage(s) this run; saved progress: " + std::to_string(cleared) + " stage(s) cleared, " + std::to_string(s) +
         " S grade(s), at stage " + std::to_string(at) + RewardedReloads() + AdsShown() + "; " + rewards_.Summary();
}

std::string Autoplay::RewardedReloads() const {
  auto* mode = FindComponent(mode_, "Game");
  if (!mode || mode->mode != GameMode::Mode::reload) return "";
  auto* adsReload = FindComponent(adsReload_, "AdsReload");
  return "; " + std::to_string(adsReload ? adsReload->RewardCount() : 0) + " rewarded reload(s)";
}

void Autoplay::PrintSummary(const StageReport& report) const { std::printf("%s\n", Summary(report).c_str()); }

}  // namespace quorl::app
