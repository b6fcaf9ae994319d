/*
 * Pairs the stage and target fields with their names and looks stages up, by id through a cached
 * search and by alias through a scan of the list.
 */
#include "game/core/stage.h"

#include "engine/log/log.h"
#include "game/core/record_lookup.h"

namespace quorl {

// A target with no bullet-hole sprite answers false, because the null test comes before the name
// is read.
bool TargetInfo::IsDefaultBulletHole() const { return bulletHole && bulletHole->name == "img_hole"; }

void TargetInfo::Describe(engine::Fields<TargetInfo>& f) {
  f("name", &TargetInfo::name)("sprite", &TargetInfo::sprite)("mDistance", &TargetInfo::mDistance)(
      "timeDistance", &TargetInfo::timeDistance)("bulletHole", &TargetInfo::bulletHole)("bullet", &TargetInfo::bullet)(
      "position", &TargetInfo::position);
  f("wordIndex", &TargetInfo::wordIndex);
}

void Stage::DoSomething() {
  // Only the stage's own values are set; target keeps its name, sprites and distances.
  id = 0;
  alias = StageAlias::NONE;
  horizontalAim = {0, 2};
  swayHorizontal = {0, 3.5f};
  verticalAim = {0, 0};
  swayVertical = {3.5f, 0};
  resultUIShowDelay = 1;
}

void Stage::Describe(engine::Fields<Stage>& f) {
  f("id", &Stage::id)("alias", &Stage::alias)("horizontalAim", &Stage::horizontalAim)(
      "swayHorizontal", &Stage::swayHorizontal)("verticalAim", &Stage::verticalAim)(
      "swayVertical", &Stage::swayVertical)("target", &Stage::target)("resultUIShowDelay", &Stage::resultUIShowDelay);
}

const Stage* StageDesign::Get(int stageID) const { return FindRecord(stages, stageID, stageCache); }

int StageDesign::IDOf(StageAlias alias) const {
  if (alias == StageAlias::NONE) {
    engine::Log::Error("There is no matched stage alias");
    return -1;
  }
  // Null entries are skipped, and the result is the record's id, not its place in the list.
  for (const Stage* s : stages)
    if (s && s->alias == alias) return s->id;
  return -1;
}

void StageDesign::Describe(engine::Fields<StageDesign>& f) { f("stages", &StageDesign::stages); }

}  // namespace quorl
