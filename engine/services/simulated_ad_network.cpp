/*
 * Plays the ad services on this machine: requests become delayed jobs on one ServiceWorker, and
 * the jobs report the outcome chosen in the settings. A fullscreen ad passes through LoadAd,
 * CompleteLoad, ShowAd and EndShow, with ready_ holding the loaded units between load and show.
 * Callers and jobs run on different threads, so mutex_ guards the listeners, ready_, the load
 * counts, the random generator and the billboard camera. Listeners are copied under the lock and
 * called after it is released, so that they can call back into the network without a deadlock.
 */
#include "engine/services/simulated_ad_network.h"

#include "engine/log/log.h"
#include "engine/services/config_reader.h"

namespace engine {

// The texts are the keys of the JSON settings file. Renaming one makes existing files fall back to
// the default for that field, with an unknown key in the log.
void SimulatedFormatSettings::Describe(Fields<SimulatedFormatSettings>& f) {
  f("fill", &SimulatedFormatSettings::fill);
  f("latency", &SimulatedFormatSettings::latency);
  f("failFirstLoads", &SimulatedFormatSettings::failFirstLoads);
  f("displayFails", &SimulatedFormatSettings::displayFails);
  f("showSeconds", &SimulatedFormatSettings::showSeconds);
  f("noEndEvent", &SimulatedFormatSettings::noEndEvent);
  f("hiddenWithoutReward", &SimulatedFormatSettings::hiddenWithoutReward);
  f("revenue", &SimulatedFormatSettings::revenue);
}

void SimulatedAdNetworkSettings::Initialize::Describe(Fields<Initialize>& f) {
  f("latency", &Initialize::latency);
  f("neverCompletes", &Initialize::neverCompletes);
}

void SimulatedAdNetworkSettings::HeaderBid::Describe(Fields<HeaderBid>& f) {
  f("latency", &HeaderBid::latency);
  f("fails", &HeaderBid::fails);
}

void SimulatedAdNetworkSettings::Audio::Describe(Fields<Audio>& f) {
  f("available", &Audio::available);
  f("initializeFails", &Audio::initializeFails);
  f("revenue", &Audio::revenue);
}

// The formats and services are nested objects, so a bad value is reported by its path, such as
// /interstitial/latency.
void SimulatedAdNetworkSettings::Describe(Fields<SimulatedAdNetworkSettings>& f) {
  f("seed", &SimulatedAdNetworkSettings::seed);
  f("initialize", &SimulatedAdNetworkSettings::initialize);
  f("interstitial", &SimulatedAdNetworkSettings::interstitial);
  f("rewarded", &SimulatedAdNetworkSettings::rewarded);
  f("banner", &SimulatedAdNetworkSettings::banner);
  f("headerBidding", &SimulatedAdNetworkSettings::headerBidding);
  f("audio", &SimulatedAdNetworkSettings::audio);
}

// Always returns usable settings: whatever cannot be read keeps its default, and the problem goes
// to the log.
SimulatedAdNetworkSettings SimulatedAdNetworkSettings::FromFile(const std::string& path) {
  SimulatedAdNetworkSettings settings;
  std::string text;
  if (!ReadTextFile(path, text)) {
    Log::Errorf("[ AdNetwork ] cannot read {}: every request fills", path);
    return settings;
  }
  std::vector<AssetError> errors;
  // Text that is not JSON fails as a whole. Single bad fields are collected in errors instead,
  // while the good ones around them are still applied.
  if (!ReadConfig(text, path, settings, errors)) Log::Errorf("[ AdNetwork ] {} is not JSON: every request fills", path);
  for (const AssetError& e : errors) Log::Error("[ AdNetwork ] " + e.ToString());
  return settings;
}

// The reference points into this object, so it is good only as long as the settings live. The
// switch has no default, which lets the compiler warn when a format is added.
const SimulatedFormatSettings& SimulatedAdNetworkSettings::of(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
      return banner;
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::Interstitial:
      break;
  }
  return interstitial;
}

namespace {
// The format is part of the key, so the same unit id used for two formats has separate load counts
// and readiness.
std::string Key(AdFormat format, const std::string& adUnitId) {
  return std::string(AdFormatLabel(format)) + "/" + adUnitId;
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings, bool externalClock)
    : settings_(std::move(settings)),
      random_(static_cast<uint32_t>(settings_.seed)),
      worker_(std::make_unique<ServiceWorker>(externalClock ? ServiceWorker::ClockKind::External
                                                            : ServiceWorker::ClockKind::Steady)) {}

// Stopped first, while the pointer stays valid: a running job may still
// queue follow-ups through it.
SimulatedAdNetwork::~SimulatedAdNetwork() { worker_->Stop(); }

// ---- mediation ----

void SimulatedAdNetwork::SetInitializedListener(std::function<void()> listener) {
  // A job that has already copied the previous listener may still call it once after this returns.
  std::lock_guard lock(mutex_);
  initializedListener_ = std::move(listener);
}

void SimulatedAdNetwork::SetAdListener(std::function<void(const AdEvent&)> listener) {
  std::lock_guard lock(mutex_);
  adListener_ = std::move(listener);
}

void SimulatedAdNetwork::Initialize(const std::string&) {
  if (settings_.initialize.neverCompletes) {
    Log::Info("[ AdNetwork ] initialisation started; it is set never to complete");
    return;
  }
  worker_->After(settings_.initialize.latency, [this] {
    // Set before the listener runs, so the listener already finds the network initialised.
    initialized_ = true;
    std::function<void()> listener;
    {
      std::lock_guard lock(mutex_);
      // Fetched when the job runs, not when it was queued: a listener set during the latency is
      // still told.
      listener = initializedListener_;
    }
    if (listener) listener();
  });
}

// Called from jobs only, so ad events arrive on the worker's thread (or the main thread in a build
// without threads). With no listener set the event is dropped.
void SimulatedAdNetwork::Emit(AdEvent event) {
  std::function<void(const AdEvent&)> listener;
  {
    std::lock_guard lock(mutex_);
    listener = adListener_;
  }
  if (listener) listener(event);
}

AdInfo SimulatedAdNetwork::InfoFor(AdFormat format, const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.adFormat = AdFormatLabel(format);
  info.networkName = "LocalDemand";
  info.placement = AdFormatLabel(format);
  // Revenue is set per format, so the units of one format earn the same.
  info.revenue = settings_.of(format).revenue;
  return info;
}

void SimulatedAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
  // The id is captured by value because the caller's string may be gone when the job runs. Each
  // call queues a load of its own, and each counts.
  worker_->After(settings_.of(format).latency, [this, format, adUnitId] { CompleteLoad(format, adUnitId); });
}

void SimulatedAdNetwork::CompleteLoad(AdFormat format, const std::string& adUnitId) {
  const SimulatedFormatSettings& s = settings_.of(format);
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    const int count = ++loadCount_[Key(format, adUnitId)];
    // Drawn even when the load is bound to fail by its count, so changing failFirstLoads does not
    // shift the rolls of later loads. The roll is at least 0 and below 1: a fill of 1 lets it
    // pass, a fill of 0 does not.
    const float roll = std::uniform_real_distribution<float>(0, 1)(random_);
    filled = count > s.failFirstLoads && roll < s.fill;
    // Done before the event is sent, so a listener that shows the ad straight from Loaded finds it
    // ready.
    if (filled) ready_.insert(Key(format, adUnitId));
  }
  AdEvent e;
  e.format = format;
  e.adUnitId = adUnitId;
  e.info = InfoFor(format, adUnitId);
  if (filled) {
    e.kind = AdEvent::Kind::Loaded;
    Emit(e);
    // A banner is paid per load (each refresh shows a new creative).
    if (format == AdFormat::Banner) {
      e.kind = AdEvent::Kind::RevenuePaid;
      Emit(e);
    }
  } else {
    e.kind = AdEvent::Kind::LoadFailed;
    e.error = {204, "NoFill", "No ad to show"};
    Emit(e);
  }
}

bool SimulatedAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  return ready_.count(Key(format, adUnitId)) > 0;
}

void SimulatedAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
  bool wasReady = false;
  {
    std::lock_guard lock(mutex_);
    // Checking and taking the ad is one step under the lock. A second ShowAd after a single load
    // finds nothing and fails.
    wasReady = ready_.erase(Key(format, adUnitId)) > 0;
  }
  AdEvent e;
  e.format = format;
  e.adUnitId = adUnitId;
  e.info = InfoFor(format, adUnitId);
  if (!wasReady) {
    e.kind = AdEvent::Kind::DisplayFailed;
    e.error = {-23, "AdNotReady", "The ad was not loaded"};
    // Even this immediate failure goes through the worker, so the listener is not called from
    // inside ShowAd.
    worker_->After(0, [this, e] { Emit(e); });
    return;
  }
  // One job sends both events, so nothing else the worker runs can come between them.
  worker_->After(0, [this, e]() mutable {
    e.kind = AdEvent::Kind::Displayed;
    Emit(e);
    e.kind = AdEvent::Kind::RevenuePaid;
    Emit(e);
  });
  const SimulatedFormatSettings& s = settings_.of(format);
  if (s.displayFails) {
    // Plays an ad that starts and then breaks off: the failure comes 0.1 s after the start. The
    // return below skips the presenter and EndShow, so neither a reward nor Hidden follows.
    worker_->After(0.1f, [this, e]() mutable {
      e.kind = AdEvent::Kind::DisplayFailed;
      e.error = {-5602, "DisplayFailed", "The ad failed to display"};
      Emit(e);
    });
    return;
  }
  // The presenter decides when the show ends and whether it was watched. Without one a timer ends
  // it after showSeconds, always as watched.
  if (presenter_) {
    presenter_->PresentFullscreen(format, s.showSeconds,
                                  [this, format, adUnitId](bool watched) { EndShow(format, adUnitId, watched); });
  } else {
    worker_->After(s.showSeconds, [this, format, adUnitId] { EndShow(format, adUnitId, true); });
  }
}

void SimulatedAdNetwork::EndShow(AdFormat format, const std::string& adUnitId, bool watched) {
  const SimulatedFormatSettings& s = settings_.of(format);
  // Queued instead of sent directly, because the presenter may call from another thread. It also
  // puts the end behind the Displayed job queued earlier. The reference s stays valid since it
  // points into settings_, and the destructor stops the worker first.
  worker_->After(0, [this, format, adUnitId, watched, &s] {
    AdEvent e;
    e.format = format;
    e.adUnitId = adUnitId;
    e.info = InfoFor(format, adUnitId);
    if (format == AdFormat::Rewarded && watched && !s.hiddenWithoutReward) {
      e.kind = AdEvent::Kind::RewardReceived;
      Emit(e);
    }
    // Checked after the reward, so a rewarded ad without an end event still pays out its reward.
    if (s.noEndEvent) return;
    e.kind = AdEvent::Kind::Hidden;
    Emit(e);
  });
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // Only remembered here; the presenter gets the position at the next ShowBanner.
  bannerPosition_ = position;
  LoadAd(AdFormat::Banner, adUnitId);
}

void SimulatedAdNetwork::ShowBanner(const std::string&) {
  bannerVisible_ = true;
  if (presenter_) presenter_->ShowBanner(bannerPosition_);
}

void SimulatedAdNetwork::HideBanner(const std::string&) {
  // The presenter is asked to hide only a banner that was shown, so a repeated hide does nothing.
  if (presenter_ && bannerVisible_) presenter_->HideBanner();
  bannerVisible_ = false;
}

void SimulatedAdNetwork::DestroyBanner(const std::string& adUnitId) {
  // Hidden first, then forgotten, so the unit counts as not ready until another load fills.
  HideBanner(adUnitId);
  std::lock_guard lock(mutex_);
  ready_.erase(Key(AdFormat::Banner, adUnitId));
}

// ---- header bidding ----

void SimulatedAdNetwork::Initialize(const std::string&, const std::string& adNetwork, bool) {
  Log::Infof("[ HeaderBidding ] started for {}", adNetwork);
}

void SimulatedAdNetwork::RequestBid(const BidRequest& request, std::function<void(bool, std::string)> reply) {
  const bool fails = settings_.headerBidding.fails;
  const std::string slot = request.slotId;
  // The job takes copies of what it needs, as the request belongs to the caller. The reply is
  // called without a check and must not be empty; slot "a" gets "bid:a" on success.
  worker_->After(settings_.headerBidding.latency, [reply = std::move(reply), fails, slot] {
    if (fails) {
      reply(false, "bid request timed out");
    } else {
      reply(true, "bid:" + slot);
    }
  });
}

// ---- audio ----

void SimulatedAdNetwork::Initialize(const std::string&, const std::string&,
                                    std::function<void(bool, int, std::string)> done) {
  const bool fails = settings_.audio.initializeFails;
  // Shares the latency of the mediation's initialisation, but not its neverCompletes setting: this
  // one does answer.
  worker_->After(settings_.initialize.latency, [this, done = std::move(done), fails] {
    // Set before done is called, so done can already ask for an ad. A failure reports code 401, a
    // success 0 with no message.
    audioInitialized_ = !fails;
    if (done) done(!fails, fails ? 401 : 0, fails ? "audio service refused the key" : "");
  });
}

void SimulatedAdNetwork::CreateLogoAdUnit(const AudioLogoPlacement& p) {
  Log::Infof("[ AudioAds ] logo unit at anchor {} offset ({}, {}) size {}", p.anchor, p.offsetX, p.offsetY, p.size);
}

bool SimulatedAdNetwork::LinkLogo(float x, float y, float width, float height) {
  Log::Infof("[ AudioAds ] logo linked to ({}, {}) {} x {}", x, y, width, height);
  return true;
}

void SimulatedAdNetwork::SetPaused(bool paused) { Log::Infof("[ AudioAds ] paused: {}", paused); }

bool SimulatedAdNetwork::IsAdAvailable() const { return audioInitialized_ && settings_.audio.available; }

void SimulatedAdNetwork::Show() {
  // Without an ad the call ends here, with no impression and no revenue.
  if (!IsAdAvailable()) return;
  Log::Info("[ AudioAds ] playing an audio ad");
  const double revenue = settings_.audio.revenue;
  worker_->After(0, [this, revenue] {
    std::function<void(double, std::string)> listener;
    {
      std::lock_guard lock(mutex_);
      listener = impressionListener_;
    }
    if (listener) listener(revenue, "audio-logo");
  });
}

void SimulatedAdNetwork::Close() { Log::Info("[ AudioAds ] audio ad closed"); }

void SimulatedAdNetwork::SetImpressionListener(std::function<void(double, std::string)> listener) {
  std::lock_guard lock(mutex_);
  impressionListener_ = std::move(listener);
}

// ---- billboard ----

void SimulatedAdNetwork::Initialize(const std::string&, bool, const std::string&, const std::string& cameraName) {
  SetCamera(cameraName);
}

void SimulatedAdNetwork::SetCamera(const std::string& cameraName) {
  // The camera name is read through billboardCamera, possibly on another thread, which returns a
  // copy taken under the same lock.
  std::lock_guard lock(mutex_);
  billboardCamera_ = cameraName;
}

void SimulatedAdNetwork::Terminate() { SetCamera(""); }

std::string SimulatedAdNetwork::billboardCamera() const {
  std::lock_guard lock(mutex_);
  return billboardCamera_;
}

// ---- demand partner ----

void SimulatedAdNetwork::SetInterstitialSkipOffset(int htmlSeconds, int videoSeconds) {
  // Only logged: the length of a simulated show comes from showSeconds.
  Log::Infof("[ DemandPartner ] interstitial skip offset: html {} s, video {} s", htmlSeconds, videoSeconds);
}

}  // namespace engine
