#include "game/shooting/aim_hint.h"

#include <cmath>

#include "engine/inject/injector.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/core/game.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/scope.h"

namespace quorl {

namespace {
// The camera rests on the stage at (0, 0); anywhere else it is panning to or
// from the board.
constexpr float kRestTolerance = 0.05f;

bool AtRest(const engine::Camera* camera) {
  if (!camera) return true;
  const engine::Vector3 p = camera->transform().position();
  return std::fabs(p.x) < kRestTolerance && std::fabs(p.y) < kRestTolerance;
}
}  // namespace

void AimHint::OnInject(engine::Injector& injector) {
  game = injector.Resolve<Game>();
  scope = injector.Resolve<Scope>();
}

void AimHint::onCreate() {
  text = GetComponent<engine::Text>();
  if (auto* t = text.get()) t->SetEnabled(ShouldShow());
}

bool AimHint::ShouldShow() const {
  const Game* g = game.get();
  const Scope* s = scope.get();
  if (!g || !s) return false;
  if (g->GameStatus().Value() != Game::Status::PlayAiming) return false;
  if (g->GamePauseStatus().Value() == Game::PauseStatus::GamePause) return false;
  const AimLine* line = s->GetStatus() == Scope::Status::HorizontalAiming ? s->HorizontalAim()
                        : s->GetStatus() == Scope::Status::VerticalAiming ? s->VerticalAim()
                                                                          : nullptr;
  return line && line->IsSwaying() && AtRest(MainCamera());
}

engine::Camera* AimHint::MainCamera() const {
  // Camera::main walks the cameras (the scenes, headless) each call. The one
  // it found stays its answer while it is on and marked main (a scene has one
  // such camera); anything else (gone, off, a fallback) is looked up again.
  engine::Camera* cached = camera.get();
  if (cached && cached->isActiveAndEnabled() && cached->isMainCamera()) return cached;
  cached = engine::Camera::main();
  camera = cached;
  return cached;
}

void AimHint::onLateFrame() {
  engine::Text* t = text.get();
  if (!t) return;
  const bool show = ShouldShow();
  if (t->enabled() != show) t->SetEnabled(show);
}

}  // namespace quorl
