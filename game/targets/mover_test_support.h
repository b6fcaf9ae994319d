// For the mover tests: a stage group's whole pose as numbers, to tell
// whether anything under it moved; and the forecasts checked against what
// then happens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/targets/target_behaviour.h"
#include "game/targets/timed_exposure_targets.h"

namespace quorl::testing {

// Every transform under `group` (local position, scale x and y, rotation),
// depth-first; objects named in `aside` (and what is under them) left out.
inline std::vector<float> Pose(const engine::SceneObject& group, std::initializer_list<std::string_view> aside = {}) {
  std::vector<float> out;
  std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
    for (std::string_view name : aside)
      if (o.name() == name) return;
    const engine::Vector3 p = o.transform().localPosition();
    const engine::Vector3 s = o.transform().localScale();
    const engine::Quaternion q = o.transform().localRotation();
    out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y, q.x, q.y, q.z, q.w});
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(group);
  return out;
}

// From `from` to 14 s of the rig's clock, every `step`: where the mover's
// forecast says its aim point will be 0.6 s on, against where it then is,
// within `slack(forecast)`. Returns how many forecasts there were.
template <class Rig, class Slack>
int CheckForecasts(Rig& r, float from, float step, const Slack& slack) {
  auto* forecast = dynamic_cast<ExposureForecast*>(r.Mover());
  if (!forecast) {
    ADD_FAILURE() << "no forecast";
    return 0;
  }
  int checked = 0;
  for (float at = from; at < 14; at += step) {
    r.RunTo(at);
    const std::optional<ExposureForecast::Exposure> e = forecast->ExposureAt(0.6f);
    if (!e) continue;
    r.RunTo(r.Clock() + 0.6f);
    const engine::Transform* aim = r.Mover()->GetSAim();
    const engine::Vector2 actual = aim ? aim->position().xy() : r.Mover()->GetTargetPos().xy();
    EXPECT_LT(engine::Vector2::Distance(e->point, actual), slack(*e))
        << "at " << at << " predicted " << e->point.x << "," << e->point.y << " actual " << actual.x << "," << actual.y;
    ++checked;
  }
  return checked;
}

}  // namespace quorl::testing
