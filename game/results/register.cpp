/*
 * Ties string names to the component types behind the grades, result buttons, labels, interface
 * flow and tutorial. Each name is spelled exactly like its class, and one call fills the whole
 * list in the registry that the caller passes in. A name that changes here no longer matches scene
 * data written with the old one.
 */
#include "game/results/register.h"

#include "engine/scene/fields.h"
#include "game/results/engage_callers.h"
#include "game/results/fanfare.h"
#include "game/results/grade_point.h"
#include "game/results/grade_result.h"
#include "game/results/grade_saver.h"
#include "game/results/next_or_coming_soon.h"
#include "game/results/result_buttons.h"
#include "game/results/result_text.h"
#include "game/results/stage_text.h"
#include "game/results/tutorial.h"
#include "game/results/ui_flow.h"

namespace quorl {

void RegisterResultComponents(engine::ComponentRegistry& registry) {
  registry.Register<GradePoint>("GradePoint");
  registry.Register<GradeSaver>("GradeSaver");
  registry.Register<UIFlow>("UIFlow");
  registry.Register<NextOrComingSoon>("NextOrComingSoon");
  registry.Register<GradeResult>("GradeResult");
  registry.Register<ResultText>("ResultText");
  registry.Register<Fanfare>("Fanfare");
  // The shared base ResultButton has no entry: its OnClick is pure virtual, so just the concrete
  // buttons can be created.
  registry.Register<NextButton>("NextButton");
  registry.Register<RetryButton>("RetryButton");
  registry.Register<ComingSoonButton>("ComingSoonButton");
  registry.Register<Retry>("Retry");
  registry.Register<StageText>("StageText");
  registry.Register<Tutorial>("Tutorial");
  registry.Register<RateUsCaller>("RateUsCaller");
  registry.Register<YoutubeSubscribeCaller>("YoutubeSubscribeCaller");
  registry.Register<AchievementReporter>("AchievementReporter");
}

}  // namespace quorl
