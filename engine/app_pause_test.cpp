// The app in the background: components hear it once each way, game time
// stands while it lasts, and play goes on where it was.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

class PauseListener : public Component {
 public:
  std::vector<bool> pauses;
  int frames = 0;
  void onAppPause(bool paused) override { pauses.push_back(paused); }
  void onFrame() override { ++frames; }
};

void Send(Engine& e, bool paused) {
  PlatformEvent ev;
  ev.kind = PlatformEvent::Kind::AppPause;
  ev.flag = paused;
  e.PushEvent(ev);
}

TEST(AppPauseTest, TheBackgroundStopsGameTimeAndEachSideIsHeardOnce) {
  constexpr float kDt = 1.0f / 60;
  Engine e;
  auto* listener = e.CreateScene("s")->CreateObject("Listener")->AddComponent<PauseListener>();
  for (int i = 0; i < 10; ++i) e.Tick(kDt);

  // Minimized and hidden: two events, one pause, heard in the next frame
  // (whose time had passed in the foreground).
  Send(e, true);
  Send(e, true);
  e.Tick(kDt);
  EXPECT_TRUE(e.appPaused());
  const double time = e.timeState().time;
  const double unscaled = e.timeState().unscaledTime;
  for (int i = 0; i < 30; ++i) e.Tick(kDt);
  EXPECT_EQ(e.timeState().time, time) << "game time stands";
  EXPECT_EQ(e.timeState().unscaledTime, unscaled);
  EXPECT_EQ(e.timeState().deltaTime, 0.0f);
  EXPECT_EQ(listener->pauses, std::vector<bool>{true});

  Send(e, false);
  Send(e, false);
  e.Tick(kDt);
  EXPECT_FALSE(e.appPaused());
  EXPECT_EQ(listener->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(e.timeState().time, time) << "the frame that hears the return began in the background";
  e.Tick(kDt);
  EXPECT_NEAR(e.timeState().time, time + kDt, 1e-6) << "on from where it stood";
  EXPECT_GT(e.timeState().deltaTime, 0.0f);
}

}  // namespace
}  // namespace engine
