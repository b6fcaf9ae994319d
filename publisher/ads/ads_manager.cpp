/*
 * Keeps the ad wrappers in an AdsState stored in the current engine and forwards the game's calls
 * to whichever wrapper exists. A start needs a request through Initialize and the go-ahead through
 * PrepareManager, in either order; the later one reaches StartAdTypes, whose flag admits one
 * creation routine. That routine fills the slots of AdsState step by step, and DisableAdType
 * empties three of them again. Public calls therefore look their slot up afresh and treat null as
 * a normal state, and settings are looked up per use for the same reason.
 */
#include "publisher/ads/ads_manager.h"

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "publisher/ads/ads_state.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/main_thread_dispatcher.h"
#include "publisher/core/mediation_events.h"
#include "publisher/core/privacy.h"

namespace Pellam {

namespace {

engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }

// Null while there is no settings instance. The pointer reaches into that instance, so code that
// waits looks it up again rather than holding it across the wait.
const AdSettings* Settings() {
  const HalcyxSettings* s = HalcyxSettings::Instance();
  return s ? &s->adSettings : nullptr;
}

// Takes the getter as a member pointer so that the null check on the settings is written once. The
// static empty string gives the returned reference something that outlives the call.
const std::string& UnitOrNone(const std::string& (AdSettings::*unit)() const) {
  static const std::string none;
  const AdSettings* s = Settings();
  return s ? (s->*unit)() : none;
}

// "<call>: <ad> ad is not created or has been destroyed. Ad unit id: <id>"
void LogMissing(std::string_view call, std::string_view ad, std::string_view unitId) {
  HalcyxLogger::Info(fmt::format("{}: {} ad is not created or has been destroyed. Ad unit id: {}", call, ad, unitId));
}
void LogMissingInterstitial(std::string_view call) {
  LogMissing(call, "Interstitial", UnitOrNone(&AdSettings::InterstitialAdUnitId));
}
void LogMissingRewarded(std::string_view call) {
  LogMissing(call, "Rewarded", UnitOrNone(&AdSettings::RewardedAdUnitId));
}
void LogMissingBanner(std::string_view call) { LogMissing(call, "Banner", UnitOrNone(&AdSettings::BannerAdUnitId)); }
// The audio key is a secret: the line says only whether one is configured.
void LogMissingAudio(std::string_view call) {
  const AdSettings* s = Settings();
  HalcyxLogger::Info(fmt::format("{}: Audio ad is not created or has been destroyed. Audio ad key: {}", call,
                                 s && !s->AudioAdApiKey().empty() ? "set" : "not set"));
}

// A null camera, or one without a scene object, becomes an empty name, so callers may pass
// Camera::main() unchecked.
std::string CameraName(engine::Camera* camera) {
  return camera && camera->sceneObject() ? camera->sceneObject()->name() : std::string();
}

}  // namespace

// Created on first use and handed to the engine, which then holds it. A different current engine
// thus starts with its own empty state, and nothing carries over between them.
AdsState& AdsState::Current() {
  engine::Engine& e = engine::Engine::Current();
  if (AdsState* s = e.Get<AdsState>()) return *s;
  return *e.Add(std::make_unique<AdsState>());
}

Callbacks<>& AdsManager::OnInitialized() { return AdsState::Current().onInitialized; }
Callbacks<>& AdsManager::OnRewardedAdLoaded() { return AdsState::Current().onRewardedAdLoaded; }

std::string AdsManager::US_PRIVACY_STRING() { return Privacy::CCPA_STRING(); }
bool AdsManager::HAS_USER_CONSENT() { return Privacy::HAS_ATT_CONSENT(); }
AdType AdsManager::activeAdTypes() { return AdsState::Current()._activeAdTypes; }
bool AdsManager::IsActive(AdType type) { return HasFlag(AdsState::Current()._activeAdTypes, type); }

// These are borrowed pointers. DisableAdType drops the shared pointer behind the first three, so
// fetch them for each call instead of storing them.
Interstitial* AdsManager::interstitial() { return AdsState::Current().interstitial.get(); }
Rewarded* AdsManager::rewarded() { return AdsState::Current().rewarded.get(); }
Banner* AdsManager::banner() { return AdsState::Current().banner.get(); }
AudioAd* AdsManager::audioAd() { return AdsState::Current().audioAd.get(); }
BillboardAd* AdsManager::billboardAd() { return AdsState::Current().billboardAd.get(); }

Callbacks<>* AdsManager::AudioAdInitialized() {
  AudioAd* a = audioAd();
  return a ? &a->OnInitialized() : nullptr;
}

// ---- start ----

void AdsManager::Initialize(AdType activeAdTypes) {
  AdsState& state = AdsState::Current();
  if (state._isInitializeRequested) {
    HalcyxLogger::Warn("AdsManager is already initializing or initialized!");
    return;
  }
  // Recorded before the readiness check: if the start has to wait, PrepareManager finds this flag
  // and the active types and carries on from there.
  state._isInitializeRequested = true;
  state._activeAdTypes = activeAdTypes;
  if (!state.prepared || !Services().mediation->IsInitialized()) {
    HalcyxLogger::Info("The mediation SDK is not initialized yet. Ads will start once it is.");
    return;
  }
  HalcyxLogger::Info("Initializing AdsManager..");
  StartAdTypes();
}

void AdsManager::PrepareManager() {
  HalcyxLogger::Info("Preparing Ads Manager");
  AdsState& state = AdsState::Current();
  // Set even when nobody has asked for ads yet, so that a later Initialize can start at once.
  state.prepared = true;
  if (state._isInitializeRequested) StartAdTypes();
}

void AdsManager::StartAdTypes() {
  AdsState& state = AdsState::Current();
  if (state.adTypesStarted) return;
  // Raised before the routine is launched, so a second route into this method returns early
  // instead of running two creation sequences side by side.
  state.adTypesStarted = true;
  if (MainThreadDispatcher* d = MainThreadDispatcher::Instance()) d->StartRoutine(InitializeAdTypes());
}

engine::Routine AdsManager::InitializeAdTypes() {
  const AdSettings* settings = Settings();
  if (!settings) {
    HalcyxLogger::Info("Ads Manager is not prepared. It will continue initialization after settings are loaded.");
    // Lowered again so that a later PrepareManager can start a new routine. Initialize cannot do
    // it, because its request flag stays set.
    AdsState::Current().adTypesStarted = false;
    co_return;
  }
  if (settings->HasHeaderBidKey()) {
    HalcyxLogger::Info("Initializing header bidding");
    Services().headerBidding->Initialize(settings->HeaderBidAppId(), Services().mediation->PlatformName(), true);
  }

  AdInitializationOrder order = settings->adInitializationOrder;
  // The check protects the table lookup below: two bits can hold 3, while the loader table ends at
  // index 2. For example 448 >> 7 is 3.
  if (!IsNamedOrder(order)) {
    HalcyxLogger::Error(fmt::format("adInitializationOrder {} is none of the six orders; using Banner_Inter_Reward",
                                    static_cast<int>(order)));
    order = AdInitializationOrder::Banner_Inter_Reward;
  }
  // The order and the delay are copied before the first wait; after it the routine no longer uses
  // the settings pointer taken at the top.
  const float delay = settings->adInitializationDelay;
  struct Loader {
    const char* name;
    bool (*run)();
  };
  // The position in this table is the type's two-bit code in the order value, so moving an entry
  // changes what every stored order means.
  static constexpr Loader loaders[] = {
      {"Banner", &LoadBanner}, {"Interstitial", &LoadInterstitial}, {"Rewarded", &LoadRewarded}};
  static constexpr int shifts[] = {7, 4, 1};
  static constexpr const char* labels[] = {"First Ad type: ", "Second Ad Type: ", "Third Ad Type: "};
  for (int step = 0; step < 3; ++step) {
    // Worked for 98: 98 >> 7 is 0, banner; 98 >> 4 is 6 and 6 & 3 is 2, rewarded; 98 >> 1 is 49
    // and 49 & 3 is 1, interstitial.
    const int index = (static_cast<int>(order) >> shifts[step]) & 3;
    if (!loaders[index].run()) continue;
    HalcyxLogger::Info(std::string(labels[step]) + loaders[index].name);
    co_await engine::WaitForSecondsRealtime(delay);
  }

  if (CreateAudioAd()) {
    HalcyxLogger::Info("Creating the audio ad");
    co_await engine::WaitForSecondsRealtime(delay);
  }
  // Read anew because several waits may lie between the top of the routine and this point.
  if (const AdSettings* now = Settings(); now && now->initializeBillboardAdOnLoad) {
    CreateBillboardAd(engine::Camera::main());
    // Set only when an ad really came out of the call. After a failed creation
    // InitializeBillboardAd stays open to the game.
    AdsState::Current().billboardCreatedOnLoad = AdsState::Current().billboardAd != nullptr;
  }
  AdsState::Current().onInitialized.InvokeAndClear();
}

namespace {

// A loader: creates the type's wrapper when the type is active and has a
// unit id; says why not otherwise.
template <class Wrapper>
bool CreateWrapper(std::shared_ptr<Wrapper>& slot, AdType type, const std::string& (AdSettings::*unit)() const,
                   const char* skipping, const char* again) {
  // Evaluated when the loader's turn comes, not at the start of the routine, so a type disabled
  // during an earlier wait is skipped here.
  const AdSettings* s = Settings();
  if (!HasFlag(AdsState::Current()._activeAdTypes, type) || !s || (s->*unit)().empty()) {
    HalcyxLogger::Info(skipping);
    return false;
  }
  if (slot) {
    HalcyxLogger::Warn(again);
    return false;
  }
  // Construction and Create are separate steps because the wrappers use enable_shared_from_this,
  // which yields no handle inside a constructor. The slot is filled first, so code reached from
  // Create already finds the wrapper.
  slot = std::make_shared<Wrapper>((s->*unit)());
  slot->Create();
  return true;
}

}  // namespace

bool AdsManager::LoadBanner() {
  return CreateWrapper(AdsState::Current().banner, AdType::Banner, &AdSettings::BannerAdUnitId,
                       "Skipping banner initialization", "Banner is already initialized!");
}

bool AdsManager::LoadInterstitial() {
  return CreateWrapper(AdsState::Current().interstitial, AdType::Interstitial, &AdSettings::InterstitialAdUnitId,
                       "Skipping intersitial initialization", "Interstitial is already initialized!!");
}

bool AdsManager::LoadRewarded() {
  return CreateWrapper(AdsState::Current().rewarded, AdType::Rewarded, &AdSettings::RewardedAdUnitId,
                       "Skipping rewarded initialization", "Rewarded is already initialized!");
}

// The key alone decides here; the active ad types are not consulted.
bool AdsManager::CreateAudioAd() {
  AdsState& state = AdsState::Current();
  const AdSettings* s = Settings();
  if (!s || s->AudioAdApiKey().empty()) {
    HalcyxLogger::Info("Audio ad key is not set. Skipping audio ad creation.");
    return false;
  }
  if (state.audioAd) {
    HalcyxLogger::Warn("Audio ad is already created!");
    return false;
  }
  state.audioAd = std::make_shared<AudioAd>();
  state.audioAd->Create();
  return true;
}

void AdsManager::CreateBillboardAd(engine::Camera* camera) {
  AdsState::Current().billboardAd = BillboardAd::Create(CameraName(camera));
}

// ---- queries and shows ----

bool AdsManager::IsInterstitialReady() {
  if (Interstitial* is = interstitial()) return is->IsReady();
  LogMissingInterstitial("IsInterstitialReady");
  return false;
}

// The 0 for a missing wrapper does not mean that an ad may be shown. An existing wrapper reports
// permission with a negative number.
float AdsManager::GetTimeUntilNextInterstitial() {
  if (Interstitial* is = interstitial()) return is->TimeUntilNext();
  LogMissingInterstitial("GetTimeUntilNextInterstitial");
  return 0;
}

bool AdsManager::ShowInterstitial() {
  if (Interstitial* is = interstitial()) return is->Show();
  LogMissingInterstitial("ShowInterstitial");
  return false;
}

bool AdsManager::IsRewardedReady() {
  if (Rewarded* rv = rewarded()) return rv->IsReady();
  LogMissingRewarded("IsRewardedReady");
  return false;
}

bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
  Rewarded* rv = rewarded();
  if (!rv) {
    // The callback is dropped unused on this path, so the caller must go by the returned false.
    LogMissingRewarded("ShowRewarded");
    return false;
  }
  return rv->Show(std::move(rewardCallback));
}

bool AdsManager::IsBannerReady() {
  if (Banner* bn = banner()) return bn->IsReady();
  LogMissingBanner("IsBannerReady");
  return false;
}

bool AdsManager::IsBannerDisplayed() {
  if (Banner* bn = banner()) return bn->isBannerDisplayed();
  LogMissingBanner("IsBannerDisplayed");
  return false;
}

void AdsManager::ShowBanner() {
  if (Banner* bn = banner()) {
    bn->Show();
  } else if (HalcyxSettings* s = HalcyxSettings::Instance()) {
    // Without a wrapper the wish is kept in the settings, where a banner created later picks it
    // up. Nothing is logged.
    s->adSettings.showBannerOnLoad = true;
  }
}

void AdsManager::HideBanner() {
  if (Banner* bn = banner()) {
    bn->Hide();
  } else if (HalcyxSettings* s = HalcyxSettings::Instance()) {
    // Cancels an earlier ShowBanner that came before the banner existed.
    s->adSettings.showBannerOnLoad = false;
  }
}

bool AdsManager::ShowAudioAd() {
  if (AudioAd* a = audioAd()) return a->Show();
  LogMissingAudio("ShowAudioAd");
  return false;
}

void AdsManager::HideAudioAd() {
  if (AudioAd* a = audioAd()) {
    a->Hide();
    return;
  }
  LogMissingAudio("HideAudioAd");
}

bool AdsManager::IsAudioAdReady() {
  if (AudioAd* a = audioAd()) return a->IsReady();
  LogMissingAudio("IsAudioAdReady");
  return false;
}

bool AdsManager::LinkLogoToRectTransform(AudioAdAnchor*, engine::RectTransform* rect, engine::Canvas* canvas) {
  AudioAd* a = audioAd();
  if (!a) {
    LogMissingAudio("LinkLogoToRectTransform");
    return false;
  }
  if (!rect || !canvas) return false;
  // Under a screen-space canvas world units are screen pixels.
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corner 0 is the origin and corner 2 the one diagonally opposite. Corners at (100, 50) and
  // (260, 90) give x 100, y 50, width 160 and height 40.
  return a->LinkLogo(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

bool AdsManager::InitializeBillboardAd(engine::Camera* camera) {
  AdsState& state = AdsState::Current();
  // Tested before the general check, since both hold after a start-up creation and this message
  // points to the call that does work.
  if (state.billboardCreatedOnLoad) {
    HalcyxLogger::Warn("The billboard ad was created at start-up. Use ChangeBillboardAdCamera to change its camera.");
    return false;
  }
  if (state.billboardAd) {
    HalcyxLogger::Warn("The billboard ad already exists.");
    return false;
  }
  CreateBillboardAd(camera);
  // Creation can come back with null, so the result is read from the slot.
  return state.billboardAd != nullptr;
}

void AdsManager::ChangeBillboardAdCamera(engine::Camera* camera) {
  BillboardAd* b = billboardAd();
  if (!b) return;
  // Refused here, although creation accepts a null camera under an empty name; the ad keeps the
  // camera it has.
  if (!camera) {
    HalcyxLogger::Error("No camera can be set to the billboard ad.");
    return;
  }
  b->ChangeCamera(CameraName(camera));
}

// Handles the three types that have wrapper classes in ad_types.h; the audio and billboard ads
// stay as they are. Naming a type that has no wrapper is harmless and still clears its flag.
void AdsManager::DisableAdType(AdType types) {
  AdsState& state = AdsState::Current();
  if (HasFlag(types, AdType::Banner) && state.banner) {
    // Dispose comes before the release because someone else may hold a shared pointer for a
    // moment, and then reset alone would not end the wrapper's work.
    state.banner->Dispose();
    state.banner.reset();
  }
  if (HasFlag(types, AdType::Interstitial) && state.interstitial) {
    state.interstitial->Dispose();
    state.interstitial.reset();
  }
  if (HasFlag(types, AdType::Rewarded)) {
    if (state.rewarded) {
      state.rewarded->Dispose();
      state.rewarded.reset();
    }
  }
  // Clearing the flags also reaches a creation routine that is still waiting. With rewarded
  // disabled during the wait after the banner, LoadRewarded later finds no flag, creates nothing
  // and adds no wait.
  state._activeAdTypes = state._activeAdTypes & ~types;
}

}  // namespace Pellam
