// Frame time of the running engine. The time scale is held, not written:
// several owners (pause panel, full-screen ads, modal dialogs) may pause the
// game at once, and it runs again only when all of them have released.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  std::vector<const void*> pauseHolds;
  int targetFrameRate = 0;  // frames per second the window loop is asked for; 0: as fast as it can

  float timeScale() const { return pauseHolds.empty() ? 1.0f : 0.0f; }
  void HoldPause(const void* owner);
  void ReleasePause(const void* owner);
  bool IsHeldBy(const void* owner) const;
};

class Time {
 public:
  static constexpr float kMaxDeltaTime = 0.1f;
  static constexpr float fixedDeltaTime = 0.02f;

  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static int64_t frameCount();
  static float timeScale();

  // Scale is 0 while any owner holds; holding twice or releasing twice is harmless.
  static void HoldPause(const void* owner);
  static void ReleasePause(const void* owner);
  static bool IsPauseHeldBy(const void* owner);

  // Frames per second asked of the window loop (headless runs step by their
  // fixed delta and ignore it); 0 or less: no limit.
  static void SetTargetFrameRate(int framesPerSecond);
  static int targetFrameRate();
};

}  // namespace engine
