/*
 * Turns the game's status changes into one result per stage. The constructor looks up the saver,
 * controller and grade objects and subscribes; from then on OnStatus does the work. The first shot
 * opens a stage through BeginStage, later shots and hits update it, and StageEnd grades, stores
 * and optionally prints it. The lookups go by object name, so the scenes must be loaded before
 * construction.
 */
#include "app/stage_report.h"

#include <cstdio>

#include "engine/scene/scene.h"
#include "game/challenge/game_mode.h"
#include "game/core/game.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/grade.h"
#include "game/results/grade_saver.h"
#include "game/shooting/cartridge.h"

namespace quorl::app {

namespace {

template <class T>
T* FindOn(const char* objectName) {
  engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

StageReport::StageReport(bool print) : print_(print) {
  saver_ = FindOn<StageSaver>("StageController");
  stage_ = FindOn<StageController>("StageController");
  grades_ = FindOn<GradeSaver>("GradeSaver");
  // The callback holds this, so the report must stay at one address while subscribed. Without a
  // Game object nothing is subscribed and the results stay empty.
  if (Game* game = FindOn<Game>("Game"))
    statusSubscription_ = game->GameStatus().AsObservable().Subscribe(
        [this](Game::Status status) { OnStatus(static_cast<int>(status)); });
}

std::string StageReport::Line(const StageResult& r) {
  // Zero bullets are still printed, only a negative count drops the ending: 1 try with 0 left ends
  // in "1 try, grade A, 0 bullet(s) left".
  return "stage " + std::to_string(r.id) + " " + r.name + ": " + std::to_string(r.tries) +
         (r.tries == 1 ? " try" : " tries") + ", grade " + r.grade +
         (r.bulletsLeft >= 0 ? ", " + std::to_string(r.bulletsLeft) + " bullet(s) left" : "");
}

void StageReport::BeginStage() {
  inStage_ = true;
  hit_ = false;
  current_ = {};
  if (StageSaver* saver = saver_.get()) current_.id = saver->SavedCurrentStageID();
  if (StageController* stage = stage_.get(); stage && stage->Target()) current_.name = stage->Target()->Info().name;
}

const Cartridge* StageReport::ReloadModeCartridge() const {
  const GameMode* mode = FindOn<GameMode>("Game");
  if (!mode || mode->mode != GameMode::Mode::reload) return nullptr;
  return FindOn<Cartridge>("Cartridge");
}

void StageReport::OnStatus(int status) {
  switch (static_cast<Game::Status>(status)) {
    case Game::Status::PlayShoot:
      // The stage is the one shot at: named at its first shot, once every
      // behaviour has set it up.
      if (!inStage_) BeginStage();
      ++current_.tries;
      ++shots_;
      break;
    case Game::Status::PlayHit:
      hit_ = true;
      break;
    case Game::Status::StageEnd: {
      // A StageEnd with no shot since the previous one adds no result.
      if (!inStage_) break;
      inStage_ = false;
      current_.grade = "-";
      // The grade is asked for only after a hit; a value that matches no enum entry also leaves
      // the dash.
      if (GradeSaver* grades = grades_.get(); grades && hit_) {
        const int grade = static_cast<int>(grades->GetThisTryGrade());
        for (const auto& e : engine::EnumInfo<Grade>::entries)
          if (e.value == grade) current_.grade = e.name;
      }
      if (const Cartridge* cartridge = ReloadModeCartridge()) current_.bulletsLeft = cartridge->BulletNum();
      results_.push_back(current_);
      if (print_) std::printf("%s\n", Line(current_).c_str());
      break;
    }
    default:
      break;
  }
}

}  // namespace quorl::app
