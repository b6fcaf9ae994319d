// Buying an item with rewarded ads: watch watchCount ads, one granted reward
// at a time; the count still to watch persists under "pref" + id (default
// watchCount), so the purchase goes on across launches.
//
// Orvo::Third::AdsPurchaser, the base: at onStart it shows the stored count
// (OnWatchAds, then onRestWatchCountChange). RequestAds (bound to the Button
// on its object) asks the facade for a rewarded video. No ad could start:
// the toast "RETRY FEW SECOND LATER ! ADS LOADING..". A granted reward logs
// the analytics event id (when trackingEvent), then counts down: the last one
// stores watchCount again (ready for a new purchase), calls OnWatchLastAds and
// tells 0; any other stores and tells the count left. A reward of false calls
// OnFail and raises onFail. So the count reads n, n - 1, ..., 1, then 0.
//
// RifleAdsPurchaser sells rifleID: its child "WatchText" reads the word
// "WATCH ADS " (word 8) and the count; the last ad makes the rifle owned (not
// equipped: leaving the rifle page on it equips it) and refreshes the page.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/rifle.h"

namespace engine {
class Text;
}

namespace quorl {
class RifleSaver;
class RifleSelector;
}  // namespace quorl

namespace Orvo::Third {

class AdsPurchaser : public engine::Component {
 public:
  static inline const std::string loadingToast = "RETRY FEW SECOND LATER ! ADS LOADING..";

  // Authored.
  std::string id;
  int watchCount = 1;
  bool trackingEvent = false;

  void onCreate() override;
  void onStart() override;

  void RequestAds();
  // The stored count of ads still to watch.
  int RestCount() const;
  const std::string& PrefKey() const { return prefKey; }

  engine::Observable<int> onRestWatchCountChangeAsObservable() const {
    return restWatchCountChangeStream.AsObservable();
  }
  engine::Observable<> onFailAsObservable() const { return failStream.AsObservable(); }

  static void Describe(engine::Fields<AdsPurchaser>& f);

 protected:
  virtual void OnWatchAds(int restCount) = 0;
  virtual void OnWatchLastAds() = 0;
  virtual void OnFail() {}

 private:
  void OnShowResult(bool started);
  void OnReward(bool rewarded);

  std::string prefKey;
  engine::EventStream<int> restWatchCountChangeStream;
  engine::EventStream<> failStream;
  engine::Subscription clickDisposable;
};

}  // namespace Orvo::Third

namespace quorl {

class RifleAdsPurchaser final : public Orvo::Third::AdsPurchaser {
 public:
  // Authored.
  RifleID rifleID = RifleID::defaultRifle;

  void OnInject(engine::Injector& injector) override;
  void onCreate() override;

  static void Describe(engine::Fields<RifleAdsPurchaser>& f);

 protected:
  void OnWatchAds(int restCount) override;
  void OnWatchLastAds() override;

 private:
  engine::Ref<RifleSaver> rifleSaver;
  engine::Ref<RifleSelector> rifleSelector;
  engine::Ref<engine::Text> text;
};

}  // namespace quorl
