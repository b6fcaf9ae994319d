/*
 * Runs a countdown of rewarded ads kept in preferences and leaves it to a subclass how the count
 * is displayed and what finishing it gives. A click asks the facade for an ad; the answers come
 * back through OnShowResult and OnReward, and only OnReward changes the stored count. onCreate has
 * to run before the count is read, because it builds the key. The rifle subclass plugs its label
 * and its grant of ownership into that flow.
 */
#include "game/ads/ads_purchaser.h"

#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "lib/engage/analytics.h"
#include "lib/localize/language.h"
#include "lib/ui/toast.h"

namespace Orvo::Third {

void AdsPurchaser::Describe(engine::Fields<AdsPurchaser>& f) {
  f("id", &AdsPurchaser::id);
  f("watchCount", &AdsPurchaser::watchCount);
  f("trackingEvent", &AdsPurchaser::trackingEvent);
}

void AdsPurchaser::onCreate() {
  prefKey = "pref" + id;
  if (engine::Button* button = GetComponent<engine::Button>())
    clickDisposable = button->AddListener([this] { RequestAds(); });
}

void AdsPurchaser::onStart() {
  const int restCount = RestCount();
  OnWatchAds(restCount);
  restWatchCountChangeStream.Emit(restCount);
}

// Until the first reward is stored, the read falls back to the authored watchCount.
int AdsPurchaser::RestCount() const { return engine::Prefs::GetInt(prefKey, watchCount); }

void AdsPurchaser::RequestAds() {
  if (Ads* ads = Ads::Instance())
    ads->ShowRewardedVideo(
        *this, [this](bool started) { OnShowResult(started); }, [this](bool rewarded) { OnReward(rewarded); });
}

void AdsPurchaser::OnShowResult(bool started) {
  if (started) return;
  if (Toast* toast = Toast::Instance()) toast->Show(loadingToast);
}

void AdsPurchaser::OnReward(bool rewarded) {
  if (!rewarded) {
    OnFail();
    failStream.Emit();
    return;
  }
  if (trackingEvent)
    if (auto* analytics = Orvo::Analysis::Analytics::Instance()) analytics->LogEvent(id, 1);
  int restCount = RestCount();
  // With watchCount 3, the first reward stores 2 and the second stores 1. The third finds 1,
  // stores 3 again and reports 0 to the listeners.
  if (restCount <= 1) {
    // Written before the hook, so RestCount already reads a fresh purchase inside OnWatchLastAds.
    engine::Prefs::SetInt(prefKey, watchCount);
    OnWatchLastAds();
    restCount = 0;
  } else {
    --restCount;
    engine::Prefs::SetInt(prefKey, restCount);
    OnWatchAds(restCount);
  }
  restWatchCountChangeStream.Emit(restCount);
}

}  // namespace Orvo::Third

namespace quorl {

void RifleAdsPurchaser::Describe(engine::Fields<RifleAdsPurchaser>& f) {
  f.Base<Orvo::Third::AdsPurchaser>();
  f("rifleID", &RifleAdsPurchaser::rifleID);
}

void RifleAdsPurchaser::OnInject(engine::Injector& injector) {
  rifleSaver = injector.Resolve<RifleSaver>();
  rifleSelector = injector.Resolve<RifleSelector>();
}

void RifleAdsPurchaser::onCreate() {
  // The base builds the key and binds the click, so this override must keep calling it.
  AdsPurchaser::onCreate();
  engine::SceneObject* watch = sceneObject()->Find("WatchText");
  text = watch ? watch->GetComponent<engine::Text>() : nullptr;
  // A missing label costs only the display: OnWatchAds returns early, while counting and granting
  // go on.
  if (!text) engine::Log::Warningf("[ RifleAdsPurchaser ] \"{}\" has no \"WatchText\" text", sceneObject()->path());
}

void RifleAdsPurchaser::OnWatchAds(int restCount) {
  engine::Text* label = text.get();
  if (!label) return;
  auto* language = Orvo::Localize::Language::Instance();
  const std::string prefix =
      language ? language->GetTranslated(Orvo::Localize::LocalizeConstant::INDEX_WATCH_ADS) : std::string();
  label->SetText(prefix + std::to_string(restCount));
}

void RifleAdsPurchaser::OnWatchLastAds() {
  // Ownership is set first, so that the refresh after it can show the rifle as owned.
  if (RifleSaver* saver = rifleSaver.get()) saver->SetOwn(rifleID);
  if (RifleSelector* selector = rifleSelector.get()) selector->UpdateUI();
}

}  // namespace quorl
