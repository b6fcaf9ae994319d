// Stands in for the ads facade's rewarded video until the game has one: it
// shows no ad, logs so, and grants the reward after about a second of real
// time (time scale 0 does not hold it up). One request at a time: asking
// again while one is pending replaces it. Destroying the stand-in drops a
// pending grant, so a handler never outlives its owner.
#pragma once

#include <functional>

namespace quorl {

class LocalRewardedStandIn {
 public:
  static inline float grantDelay = 1.0f;

  LocalRewardedStandIn() = default;
  LocalRewardedStandIn(const LocalRewardedStandIn&) = delete;
  LocalRewardedStandIn& operator=(const LocalRewardedStandIn&) = delete;
  ~LocalRewardedStandIn();

  // onRewarded(true) after grantDelay; the placement names the request in the log.
  void ShowRewardedVideo(const char* placement, std::function<void(bool)> onRewarded);
  bool IsPending() const;
};

}  // namespace quorl
