/*
 * Passes game callbacks on to the interstitial showers, which decide whether an ad is asked for,
 * and logs finished plays. The showers and the adapter are looked up by object name in onCreate. A
 * missing one is logged there, and later calls do without it.
 */
#include "game/ads/interstitial_controller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/ads/ads_adapter.h"
#include "game/ads/interstitial_showers.h"
#include "game/core/service_bridge.h"
#include "game/core/stage_saver.h"

namespace quorl {

namespace {

// The component T on the object of that name, inactive or not; logged when missing.
template <class T>
T* FindOn(const char* objectName, const char* who) {
  engine::SceneObject* o = engine::Scene::FindIncludingInactive(objectName);
  T* found = o ? o->GetComponent<T>() : nullptr;
  if (!found)
    engine::Log::Warningf("[ {} ] no {} on \"{}\"; its ads are off", who, engine::DemangledTypeName(typeid(T)),
                          objectName);
  return found;
}

}  // namespace

void InterstitialController::onCreate() {
  adsAdapter = FindOn<Orvo::Third::AdsAdapter>("Ads", "InterstitialController");
  tryInterstitialShower =
      FindOn<Orvo::Third::TryInterstitialShower>("ResultInterstitalShower", "InterstitialController");
}

void InterstitialController::TryToShowInterstitial(int) {
  Orvo::Third::TryInterstitialShower* shower = tryInterstitialShower.get();
  if (!shower) return;
  const Orvo::Third::AdsAdapter* adapter = adsAdapter.get();
  // A missing adapter is treated like an ad that is not ready: the exit still counts down but asks
  // for nothing.
  if (adapter && adapter->DidInterstitailLoad()) {
    shower->AddTryAndShow();
  } else {
    shower->AddTry();
  }
}

void InterstitialController::ResetInterstitial() {
  if (Orvo::Third::TryInterstitialShower* shower = tryInterstitialShower.get()) shower->ResetTry();
}

void UIInterstitialCaller::onCreate() {
  patternInterstitialShower =
      FindOn<Orvo::Third::PatternInterstitialShower>("UIInterstitalShower", "UIInterstitialCaller");
}

void UIInterstitialCaller::OnGameResume(bool) {
  if (Orvo::Third::PatternInterstitialShower* shower = patternInterstitialShower.get()) shower->Show(count);
  // The count rises even without a shower or a shown ad, so the pattern follows the resumes and
  // not the ads.
  ++count;
}

void TryEventRequester::OnPlayEnd() {
  const StageSaver* saver = stageSaver.get();
  // Without a saver the event still goes out, with stage id 0 and an empty name; a stage the
  // design does not find also gets an empty name.
  const int stageId = saver ? saver->SavedCurrentStageID() : 0;
  const Stage* stage = saver && saver->stageDesign ? saver->stageDesign->Get(stageId) : nullptr;
  analytics::LogEvent("tryStage", {{"StageId", stageId},
                                   {"StageName", stage ? stage->target.name : std::string()},
                                   {"RemoteId", analytics::RemoteId()},
                                   {"Retention", analytics::RetentionDay()}});
}

}  // namespace quorl
