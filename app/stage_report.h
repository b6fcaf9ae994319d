// One line per stage as it ends, for every headless run, whoever plays it
// (the player's script, a replay, the bot):
//
//   stage 3 red balloon: 2 tries, grade A
//
// It listens to the game's status: each shot is a try, and the stage ends at
// StageEnd (after a hit, or a challenge that ran out of tries, graded "-").
// So a replay prints what its recording printed.
#pragma once

#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/ref.h"

namespace quorl {
class Cartridge;
class Game;
class GradeSaver;
class StageController;
class StageSaver;
}  // namespace quorl

namespace quorl::app {

class StageReport {
 public:
  struct StageResult {
    int id = 0;
    std::string name;
    int tries = 0;
    std::string grade;     // "S".."C", or "-" when the stage ended without a hit
    int bulletsLeft = -1;  // the magazine at the stage's end in the reload mode; -1 in the other modes
  };

  // Listens to the game of the loaded scenes; prints when `print`.
  explicit StageReport(bool print);

  // The stages that ended in this run, in order.
  const std::vector<StageResult>& results() const { return results_; }
  // Every shot of this run, ended stages or not.
  int shots() const { return shots_; }

  // The line printed for a stage.
  static std::string Line(const StageResult& result);
  // The magazine, when the game runs in the reload mode.
  const Cartridge* ReloadModeCartridge() const;

 private:
  void OnStatus(int status);
  void BeginStage();

  bool print_;
  engine::Ref<StageSaver> saver_;
  engine::Ref<StageController> stage_;
  engine::Ref<GradeSaver> grades_;
  engine::Subscription statusSubscription_;
  bool inStage_ = false;
  bool hit_ = false;
  StageResult current_;
  std::vector<StageResult> results_;
  int shots_ = 0;
};

}  // namespace quorl::app
