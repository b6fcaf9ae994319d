/*
 * Keeps a text log of the calls made by the code under test and plays the service side when the
 * test asks. Calls through the advertising interfaces store what an answer will need: listeners,
 * unit ids, bid replies. The scripting methods take the matching callback out under mutex_,
 * release the lock and only then run it, so a callback may call back into this object. An answer
 * given before its listener is set still changes the state but reaches nobody, and an event names
 * a unit only after LoadAd or CreateBanner has stored one.
 */
#include "engine/services/scripted_ad_network.h"

#include <fmt/format.h>

#include <stdexcept>
#include <thread>

#include "engine/threads.h"

namespace engine {

namespace {
const char* Bool(bool b) { return b ? "true" : "false"; }
// Index into units_, which has three entries, so the values of AdFormat must stay within 0 to 2.
size_t Slot(AdFormat f) { return static_cast<size_t>(f); }
}  // namespace

// Takes mutex_ itself, and the mutex is not recursive: a caller that already holds it would
// deadlock.
void ScriptedAdNetwork::Record(std::string line) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(line));
}

// The join lets callers pass lambdas that capture their locals by reference. Never call this with
// mutex_ held: a callback that uses this object would wait for the lock while the caller waits for
// the callback. An exception that leaves fn on the new thread ends the process.
void ScriptedAdNetwork::OnServiceThread(const std::function<void()>& fn) {
  if constexpr (!kHasThreads) {
    fn();
    return;
  }
  std::thread t(fn);
  t.join();
}

// Returns a copy, so the caller can walk it while other threads go on recording.
std::vector<std::string> ScriptedAdNetwork::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Matches from the first character. "SetInitializedListener" also finds the
// "SetInitializedListener null" lines, while "Initialize" finds only the mediation's, because the
// other services' lines begin with their own prefix. A line shorter than the prefix does not
// match; an empty prefix matches every line.
std::vector<std::string> ScriptedAdNetwork::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls())
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

// Forgets the lines only; listeners, pending bids and ready formats stay.
void ScriptedAdNetwork::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void ScriptedAdNetwork::CompleteInitialization() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    // Set before the listener runs, so IsInitialized() already answers true inside it.
    initialized_ = true;
    listener = initializedListener_;
  }
  if (listener) OnServiceThread(listener);
}

void ScriptedAdNetwork::DeliverEvent(const AdEvent& e) {
  std::function<void(const AdEvent&)> listener;
  {
    std::lock_guard lock(mutex_);
    listener = adListener_;
  }
  if (listener) OnServiceThread([&] { listener(e); });
}

// The unit id comes from the format's last LoadAd or CreateBanner and is empty if there was none.
// Unit and format in info are filled in only where the test left them empty, so a test can send
// values that differ.
void ScriptedAdNetwork::Deliver(AdEvent::Kind kind, AdFormat format, AdInfo info, AdError error) {
  AdEvent e;
  e.kind = kind;
  e.format = format;
  {
    std::lock_guard lock(mutex_);
    e.adUnitId = units_[Slot(format)];
  }
  if (info.adUnitId.empty()) info.adUnitId = e.adUnitId;
  if (info.adFormat.empty()) info.adFormat = AdFormatLabel(format);
  e.info = std::move(info);
  e.error = std::move(error);
  DeliverEvent(e);
}

void ScriptedAdNetwork::AnswerLoad(AdFormat format, bool filled) {
  // Readiness changes before the event goes out, so a listener that asks IsAdReady() at once gets
  // the answer that fits the event.
  SetReady(format, filled);
  if (filled) {
    Deliver(AdEvent::Kind::Loaded, format);
  } else {
    Deliver(AdEvent::Kind::LoadFailed, format, {}, {204, "NoFill", "No fill"});
  }
}

void ScriptedAdNetwork::SetReady(AdFormat format, bool ready) {
  std::lock_guard lock(mutex_);
  if (ready) {
    ready_.insert(format);
  } else {
    ready_.erase(format);
  }
}

// Replies in order of request and returns false when none is pending. The reply leaves the queue
// before it runs, so it may request another bid, which joins the end: with A and B waiting, a
// request made by A's reply is answered after B.
bool ScriptedAdNetwork::AnswerBid(bool ok) {
  std::function<void(bool, std::string)> reply;
  {
    std::lock_guard lock(mutex_);
    if (bids_.empty()) return false;
    reply = std::move(bids_.front());
    bids_.erase(bids_.begin());
  }
  OnServiceThread([&] { reply(ok, ok ? "bid-response" : "bid-error"); });
  return true;
}

size_t ScriptedAdNetwork::pendingBids() const {
  std::lock_guard lock(mutex_);
  return bids_.size();
}

// A refusal also clears the flag of an earlier success. The callback is copied and kept, so a test
// can refuse first and succeed later with the same one.
void ScriptedAdNetwork::CompleteAudioInitialization(bool ok) {
  std::function<void(bool, int, std::string)> done;
  {
    std::lock_guard lock(mutex_);
    audioInitialized_ = ok;
    done = audioDone_;
  }
  if (done) OnServiceThread([&] { done(ok, ok ? 0 : 401, ok ? "" : "refused"); });
}

void ScriptedAdNetwork::SetAudioAvailable(bool available) {
  std::lock_guard lock(mutex_);
  audioAvailable_ = available;
}

// Fires whether or not audio is initialized or available; the test decides if that makes sense.
void ScriptedAdNetwork::FireAudioImpression(double revenuePerMille) {
  std::function<void(double, std::string)> listener;
  {
    std::lock_guard lock(mutex_);
    listener = impressionListener_;
  }
  if (listener) OnServiceThread([&] { listener(revenuePerMille, "audio-placement"); });
}

// ---- AdMediation ----

void ScriptedAdNetwork::SetInitializedListener(std::function<void()> listener) {
  // A detach gets a line of its own, so a test can tell it from an attach. Recording comes first
  // because Record() needs the mutex and the move below empties the parameter.
  Record(listener ? "SetInitializedListener" : "SetInitializedListener null");
  std::lock_guard lock(mutex_);
  initializedListener_ = std::move(listener);
}

void ScriptedAdNetwork::SetAdListener(std::function<void(const AdEvent&)> listener) {
  std::lock_guard lock(mutex_);
  adListener_ = std::move(listener);
}

// Changes no state: IsInitialized() stays false until CompleteInitialization().
void ScriptedAdNetwork::Initialize(const std::string& sdkKey) { Record(fmt::format("Initialize {}", sdkKey)); }

bool ScriptedAdNetwork::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void ScriptedAdNetwork::SetHasUserConsent(bool consent) { Record(fmt::format("SetHasUserConsent {}", Bool(consent))); }
void ScriptedAdNetwork::SetDoNotSell(bool doNotSell) { Record(fmt::format("SetDoNotSell {}", Bool(doNotSell))); }
void ScriptedAdNetwork::SetIsAgeRestrictedUser(bool restricted) {
  Record(fmt::format("SetIsAgeRestrictedUser {}", Bool(restricted)));
}
void ScriptedAdNetwork::SetUserId(const std::string& userId) { Record(fmt::format("SetUserId {}", userId)); }

void ScriptedAdNetwork::SetLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
  Record(fmt::format("SetLocalExtraParameter {} {} {}", adUnitId, key, value));
}

// Remembers the unit for later events and leaves readiness alone until AnswerLoad() or SetReady().
// The inner scope frees the mutex before Record() takes it.
void ScriptedAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
  {
    std::lock_guard lock(mutex_);
    units_[Slot(format)] = adUnitId;
  }
  Record(fmt::format("LoadAd {} {}", AdFormatLabel(format), adUnitId));
}

// Readiness is kept per format, so the unit id plays no part.
bool ScriptedAdNetwork::IsAdReady(AdFormat format, const std::string&) const {
  std::lock_guard lock(mutex_);
  return ready_.count(format) > 0;
}

// Uses up the ready ad without checking that there was one. No event follows by itself; the test
// delivers them.
void ScriptedAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
  SetReady(format, false);
  Record(fmt::format("ShowAd {} {}", AdFormatLabel(format), adUnitId));
}

void ScriptedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  {
    std::lock_guard lock(mutex_);
    units_[Slot(AdFormat::Banner)] = adUnitId;
  }
  Record(fmt::format("CreateBanner {} {}", adUnitId, static_cast<int>(position)));
  // The listener runs here, before CreateBanner returns, so the caller meets the failure while
  // still inside its own call. The lock is released first, as in DeliverEvent.
  if (bannerFailsSynchronously) {
    std::function<void(const AdEvent&)> listener;
    {
      std::lock_guard lock(mutex_);
      listener = adListener_;
    }
    AdEvent e;
    e.kind = AdEvent::Kind::LoadFailed;
    e.format = AdFormat::Banner;
    e.adUnitId = adUnitId;
    e.error = {-1009, "NoNetwork", "offline"};
    if (listener) listener(e);
  }
}

void ScriptedAdNetwork::ShowBanner(const std::string& adUnitId) { Record("ShowBanner " + adUnitId); }
void ScriptedAdNetwork::HideBanner(const std::string& adUnitId) { Record("HideBanner " + adUnitId); }
void ScriptedAdNetwork::DestroyBanner(const std::string& adUnitId) { Record("DestroyBanner " + adUnitId); }

// ---- HeaderBidding ----

void ScriptedAdNetwork::Initialize(const std::string& appId, const std::string& adNetwork, bool geoLocation) {
  Record(fmt::format("HeaderBidding.Initialize {} {} {}", appId, adNetwork, Bool(geoLocation)));
}

void ScriptedAdNetwork::RequestBid(const BidRequest& r, std::function<void(bool, std::string)> reply) {
  // A 320 by 50 video slot "s1" gives "RequestBid s1 320x50 video".
  Record(fmt::format("RequestBid {} {}x{}{}", r.slotId, r.width, r.height, r.video ? " video" : ""));
  std::lock_guard lock(mutex_);
  bids_.push_back(std::move(reply));
}

// ---- AudioAds ----

void ScriptedAdNetwork::Initialize(const std::string& apiKey, const std::string& storeId,
                                   std::function<void(bool, int, std::string)> done) {
  Record(fmt::format("Audio.Initialize {} {}", apiKey, storeId));
  std::lock_guard lock(mutex_);
  audioDone_ = std::move(done);
}

bool ScriptedAdNetwork::IsAudioInitialized() const {
  std::lock_guard lock(mutex_);
  return audioInitialized_;
}

void ScriptedAdNetwork::CreateLogoAdUnit(const AudioLogoPlacement& p) {
  Record(fmt::format("Audio.CreateLogoAdUnit {} {} {} {}", p.anchor, p.offsetX, p.offsetY, p.size));
}

bool ScriptedAdNetwork::LinkLogo(float x, float y, float width, float height) {
  Record(fmt::format("Audio.LinkLogo {} {} {} {}", x, y, width, height));
  return true;
}

void ScriptedAdNetwork::SetPrivacy(const AudioPrivacy& p) {
  Record(fmt::format("Audio.SetPrivacy gdpr={} consent={} doNotSell={} usPrivacy={}", Bool(p.gdprApplies),
                     Bool(p.consent), Bool(p.doNotSell), p.usPrivacy));
}

void ScriptedAdNetwork::SetPaused(bool paused) { Record(fmt::format("Audio.SetPaused {}", Bool(paused))); }

// Availability starts out true, so a successful audio initialization is enough unless the test has
// turned it off.
bool ScriptedAdNetwork::IsAdAvailable() const {
  std::lock_guard lock(mutex_);
  return audioInitialized_ && audioAvailable_;
}

// Only recorded: availability stays as it is, and an impression comes only from
// FireAudioImpression().
void ScriptedAdNetwork::Show() { Record("Audio.Show"); }
void ScriptedAdNetwork::Close() { Record("Audio.Close"); }

void ScriptedAdNetwork::SetImpressionListener(std::function<void(double, std::string)> listener) {
  std::lock_guard lock(mutex_);
  impressionListener_ = std::move(listener);
}

// ---- BillboardAds ----

void ScriptedAdNetwork::Initialize(const std::string& apiKey, bool gdprApplies, const std::string&,
                                   const std::string& cameraName) {
  // The consent string is accepted but left out of the line.
  Record(fmt::format("Billboard.Initialize {} {} {}", apiKey, Bool(gdprApplies), cameraName));
}

void ScriptedAdNetwork::SetCamera(const std::string& cameraName) { Record("Billboard.SetCamera " + cameraName); }
void ScriptedAdNetwork::Terminate() { Record("Billboard.Terminate"); }

// ---- DemandPartnerSettings ----

void ScriptedAdNetwork::SetInterstitialSkipOffset(int htmlSeconds, int videoSeconds) {
  // Recorded before the throw, so the attempt shows in the log even when it fails.
  Record(fmt::format("SkipOffset {} {}", htmlSeconds, videoSeconds));
  if (skipOffsetThrows) throw std::runtime_error("demand partner SDK not found");
}

}  // namespace engine
