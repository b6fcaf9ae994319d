#include "app/autoplay.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/grade.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/scope.h"
#include "game/targets/target_behaviour.h"

namespace quorl::app {

namespace {

// Where aim taps land: low in the play field, clear of the in-game buttons.
constexpr engine::Vector2 kAimTapPoint{540, 620};

// Looks the component up once and keeps a weak handle, so the bot does not
// walk the scene every frame.
template <class T>
T* FindComponent(engine::Ref<T>& cache, const char* objectName) {
  if (!cache) {
    engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
    cache = o ? o->GetComponent<T>() : nullptr;
  }
  return cache.get();
}

// "S".."C" from the grade's own name table; "-" for no grade.
std::string GradeLetter(int grade) {
  for (const auto& e : engine::EnumInfo<Grade>::entries)
    if (e.value == grade) return e.name;
  return "-";
}

// The screen centre of a UI element, when it is shown.
bool ButtonCenter(const char* name, engine::Vector2& out) {
  engine::SceneObject* o = engine::Scene::Find(name);
  if (!o) return false;
  auto* rt = o->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  return true;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, bool printLines, std::string screenshotPath, float skill)
    : engine_(engine),
      hands_(engine, skill, engine.config().seed),
      printLines_(printLines),
      screenshotPath_(std::move(screenshotPath)) {}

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
    if (status == static_cast<int>(Game::Status::PlayShoot)) ++current_.tries;
    if (status == static_cast<int>(Game::Status::StageStart) && !inStage_) {
      inStage_ = true;
      auto* saver = FindComponent(saver_, "StageController");
      current_ = {};
      current_.id = saver ? saver->SavedCurrentStageID() : 0;
      auto* stage = FindComponent(stage_, "StageController");
      if (stage && stage->Target()) current_.name = stage->Target()->Info().name;
    }
  }
  // A tap the hands still hold is in flight too.
  if (hands_.AfterFrame()) waitUntilFrame_ = engine::Time::frameCount() + 3;
  if (hands_.holding() || engine::Time::frameCount() < waitUntilFrame_) return;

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
  const engine::Vector2 aim = AimPoint();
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
  const bool crossing = (p - goal) * (next - goal) <= 0 || std::fabs(next - goal) < std::fabs(v) * 0.5f;
  const bool givingUp = now - aimingSince_ > 12.0f;
  if (crossing || givingUp) Tap(kAimTapPoint);
}

void Autoplay::ResultStep() {
  const float now = engine::Time::unscaledTime();
  engine::Vector2 button;
  // Forward when it can: next, or coming soon after the last stage; a retry
  // only when nothing else is offered (a failed challenge).
  const bool next = ButtonCenter("NextButton", button) || ButtonCenter("ComingSoonButton", button) ||
                    ButtonCenter("NextRetryButton", button) || ButtonCenter("RetryButton", button);
  if (!next || now - statusSince_ < 2.0f) return;  // let the panel settle and be seen
  if (inStage_) {
    int grade = engine::Prefs::GetInt("gradeStage" + std::to_string(current_.id), 999);
    current_.grade = GradeLetter(grade);
    results_.push_back(current_);
    if (printLines_)
      std::printf("stage %d %s: %d %s, grade %s\n", current_.id, current_.name.c_str(), current_.tries,
                  current_.tries == 1 ? "try" : "tries", current_.grade.c_str());
    inStage_ = false;
  }
  if (!screenshotPath_.empty() && !screenshotTaken_) {
    if (auto* r = engine_.Get<engine::Renderer>()) screenshotTaken_ = r->SaveScreenshot(screenshotPath_);
  }
  Tap(button);
}

void Autoplay::PrintSummary() const {
  int tries = 0, s = 0;
  for (const auto& r : results_) {
    tries += r.tries;
    s += r.grade == "S";
  }
  std::printf("autoplay: %zu stage(s) cleared, %d shot(s), %d S grade(s)\n", results_.size(), tries, s);
}

}  // namespace quorl::app
