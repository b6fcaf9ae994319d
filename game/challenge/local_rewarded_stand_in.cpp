/*
 * Grants the reward through a delayed tween sequence targeted at this object, so the tween engine
 * itself holds the pending state: ShowRewardedVideo replaces the sequence, IsPending asks whether
 * one runs, and the destructor kills it with its handler.
 */
#include "game/challenge/local_rewarded_stand_in.h"

#include <fmt/format.h>

#include <utility>

#include "engine/log/log.h"
#include "engine/tween/tween.h"

namespace quorl {

LocalRewardedStandIn::~LocalRewardedStandIn() { engine::tween::Kill(this); }

void LocalRewardedStandIn::ShowRewardedVideo(const char* placement, std::function<void(bool)> onRewarded) {
  engine::tween::Kill(this);
  engine::Log::Info(fmt::format("[ LocalRewardedStandIn ] no ad was shown for \"{}\": the reward is granted in {} s",
                                placement, grantDelay));
  engine::tween::NewSequence()
      .AppendInterval(grantDelay)
      .AppendCallback([fn = std::move(onRewarded)] { fn(true); })
      .SetTarget(this)
      .SetUnscaled();
}

bool LocalRewardedStandIn::IsPending() const { return engine::tween::IsTweening(this); }

}  // namespace quorl
