/*
 * Each shower keeps a small rule state, tests it when an ad is offered, and hands the ads facade a
 * close callback that moves the state on. Asking for an ad changes nothing by itself except the
 * countdown of tries, so without a facade the rule simply stays due. Describe names the authored
 * fields, onCreate derives the running state from them where a shower has one, and the remote
 * subclasses overwrite one of those fields later, through FollowRemote.
 */
#include "game/ads/interstitial_showers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/services/remote_settings.h"
#include "engine/time/time.h"
#include "game/ads/ads.h"
#include "lib/engage/analytics.h"
#include "lib/test/logger.h"

namespace Orvo::Third {

namespace {

void LogShown(const std::string& key) {
  if (auto* analytics = Orvo::Analysis::Analytics::Instance()) analytics->LogEvent("ads_interstitial_" + key, 1);
}

// Subscribes `update` to the remote settings' fetches, and runs it at once
// when this launch's fetch has completed already.
template <class Fn>
engine::Subscription FollowRemote(Fn update) {
  engine::RemoteSettings& remote = engine::RemoteSettings::Of(engine::Engine::Current());
  engine::Subscription subscription = remote.updatedAsObservable().Subscribe(update);
  // The update may run here, before the function returns, so it must not count on the caller
  // having stored the subscription yet.
  if (remote.IsFetched()) update();
  return subscription;
}

}  // namespace

// ---- by tries ----

void TryInterstitialShower::Describe(engine::Fields<TryInterstitialShower>& f) {
  f("key", &TryInterstitialShower::key);
  f("showOnTry", &TryInterstitialShower::showOnTry);
}

void TryInterstitialShower::onCreate() {
  if (showOnTry.empty()) {
    Orvo::Test::Logger::Error("\"" + key + "\" has an empty showOnTry; every offer with an ad shows it",
                              "[ TryInterstitialShower ]");
    showOnTry = {1};
  }
  showOnTryCursor = 0;
  leftTry = Entry(0);
}

int TryInterstitialShower::Entry(int cursor) const {
  // The empty case keeps the modulo from dividing by zero; showOnTry is public and can be emptied
  // after onCreate.
  return showOnTry.empty() ? 1 : showOnTry[static_cast<size_t>(cursor) % showOnTry.size()];
}

void TryInterstitialShower::AddTry() { --leftTry; }

void TryInterstitialShower::AddTryAndShow() {
  --leftTry;
  // With [3, 2] leftTry goes from 3 to 2, 1 and 0, and the third offer asks for the ad. Without a
  // facade it stays at 0 or below, and the next call asks again.
  if (leftTry > 0) return;
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial(*this, nullptr, [this] { OnClose(); });
}

void TryInterstitialShower::ResetTry() { leftTry = Entry(showOnTryCursor); }

void TryInterstitialShower::OnClose() {
  LogShown(key);
  const int count = std::max<int>(1, static_cast<int>(showOnTry.size()));
  showOnTryCursor = (showOnTryCursor + 1) % count;
  // The countdown is set, not added to, so offers counted below 0 are not carried into the next
  // round. With [3, 2] the cursor goes 0, 1, 0.
  leftTry = Entry(showOnTryCursor);
}

// ---- by time ----

void TimeInterstitialShower::Describe(engine::Fields<TimeInterstitialShower>& f) {
  f("key", &TimeInterstitialShower::key);
  f("showOnTime", &TimeInterstitialShower::showOnTime);
}

void TimeInterstitialShower::onCreate() {
  lastShowtime = engine::Time::realtimeSinceStartup();
  reserveColdShow = showOnTime < 0;
}

void TimeInterstitialShower::SetShowOnTime(int seconds) {
  showOnTime = seconds;
  // lastShowtime is left alone, so time already waited counts towards the new interval. A negative
  // value arms the cold show again, even after a close has cleared it.
  reserveColdShow = showOnTime < 0;
}

int TimeInterstitialShower::LeftTime() const {
  // In 64 bits: |INT_MIN| has no int.
  const int64_t interval = std::llabs(static_cast<int64_t>(showOnTime));
  // The cast drops the fraction: with an interval of 30 and 29.9 s gone, LeftTime is 1 and the ad
  // is not due yet.
  const auto elapsed = static_cast<int64_t>(engine::Time::realtimeSinceStartup() - lastShowtime);
  return static_cast<int>(std::clamp<int64_t>(interval - elapsed, INT_MIN, INT_MAX));
}

void TimeInterstitialShower::CheckTimeAndShow() {
  if (LeftTime() > 0 && !reserveColdShow) return;
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial(*this, nullptr, [this] { OnClose(); });
}

void TimeInterstitialShower::Reset() {
  reserveColdShow = false;
  lastShowtime = engine::Time::realtimeSinceStartup();
}

void TimeInterstitialShower::OnClose() {
  LogShown(key);
  Reset();
}

void RemoteTimeInterstitialShower::Describe(engine::Fields<RemoteTimeInterstitialShower>& f) {
  f.Base<TimeInterstitialShower>();
}

void RemoteTimeInterstitialShower::onStart() {
  remoteDisposable = FollowRemote([this] { OnRemoteUpdate(); });
}

void RemoteTimeInterstitialShower::OnRemoteUpdate() {
  SetShowOnTime(engine::RemoteSettings::Of(engine::Engine::Current()).GetInt(key));
}

// ---- by pattern ----

void PatternInterstitialShower::Describe(engine::Fields<PatternInterstitialShower>& f) {
  f("key", &PatternInterstitialShower::key);
  f("show", &PatternInterstitialShower::show);
}

bool PatternInterstitialShower::IsOn(int showIndex) const {
  if (show.empty()) return true;
  const auto length = static_cast<int64_t>(show.size());
  // The remainder keeps the sign of showIndex, hence the second step: with length 3, -1 gives -1
  // and then 2, the last flag, while 4 gives 1.
  const int64_t position = ((static_cast<int64_t>(showIndex) % length) + length) % length;
  return show[static_cast<size_t>(position)];
}

void PatternInterstitialShower::Show(int showIndex) {
  if (!IsOn(showIndex)) return;
  if (Ads* ads = Ads::Instance()) ads->ShowInterstitial(*this, nullptr, [this] { OnClose(); });
}

void PatternInterstitialShower::OnClose() { LogShown(key); }

std::vector<bool> PatternInterstitialShower::ParsePattern(const std::string& text) {
  std::string compact;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') compact += c;
  std::vector<bool> flags;
  size_t start = 0;
  while (true) {
    const size_t comma = compact.find(',', start);
    // start is at most the text's length, where substr gives an empty part instead of throwing.
    // The text "0,1," yields "0", "1" and "", so [off, on, on]; the result has at least one flag.
    const std::string part = compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    flags.push_back(part != "0");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return flags;
}

void RemotePatternInterstitialShower::Describe(engine::Fields<RemotePatternInterstitialShower>& f) {
  f.Base<PatternInterstitialShower>();
}

void RemotePatternInterstitialShower::onStart() {
  remoteDisposable = FollowRemote([this] { OnRemoteUpdate(); });
}

void RemotePatternInterstitialShower::OnRemoteUpdate() {
  show = ParsePattern(engine::RemoteSettings::Of(engine::Engine::Current()).GetString(key));
}

}  // namespace Orvo::Third
