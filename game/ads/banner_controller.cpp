/*
 * Turns stage, pause and quit callbacks into banner calls, one analytics event and a cross
 * promotion. The banner's start, stage changes and resumes all go through TryToShowBanner, which
 * checks the saved stage before it touches the ads facade or the band. Only the start and stage
 * changes record the result in didShowBanner, which ends the attempts at stage changes; pauses and
 * resumes leave it alone.
 */
#include "game/ads/banner_controller.h"

#include "engine/inject/injector.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/ads/ads.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_saver.h"
#include "game/shooting/cartridge.h"
#include "lib/engage/analytics.h"
#include "publisher/promotion/cross_promotion.h"

namespace quorl {

// ---- BannerController ----

void BannerController::Describe(engine::Fields<BannerController>& f) {
  f("enoughStage", &BannerController::enoughStage);
  f("bannerBand", &BannerController::bannerBand);
}

void BannerController::onCreate() {
  // The band stays hidden until TryToShowBanner switches it on together with the banner.
  if (engine::SceneObject* band = bannerBand.get()) band->SetActive(false);
}

void BannerController::onStart() { didShowBanner = TryToShowBanner(); }

void BannerController::OnStageChange(const Stage*) {
  if (!didShowBanner) didShowBanner = TryToShowBanner();
}

void BannerController::OnGamePause() {
  if (auto* ads = Orvo::Third::Ads::Instance()) ads->HideBanner();
  if (engine::SceneObject* band = bannerBand.get()) band->SetActive(false);
}

void BannerController::OnGameResume(bool) { TryToShowBanner(); }

bool BannerController::TryToShowBanner() {
  const StageSaver* saver = stageSaver.get();
  // The bound is inclusive: with enoughStage 6, a saved stage of 5 returns here and 6 goes on.
  if (!saver || saver->SavedChallengeStageID() < enoughStage) return false;
  if (auto* ads = Orvo::Third::Ads::Instance()) ads->ShowBanner();
  if (engine::SceneObject* band = bannerBand.get()) band->SetActive(true);
  // True means the stage was far enough, not that a banner is on screen.
  return true;
}

// ---- ExitEventSender ----

void ExitEventSender::OnInject(engine::Injector& injector) {
  cartridge = injector.Resolve<Cartridge>();
  gameMode = injector.Resolve<GameMode>();
}

void ExitEventSender::onAppQuit() {
  const GameMode* mode = gameMode.get();
  const Cartridge* magazine = cartridge.get();
  if (!mode || !magazine || mode->mode != GameMode::Mode::reload) return;
  if (auto* analytics = Orvo::Analysis::Analytics::Instance())
    analytics->LogEvent("exitBulletNum", magazine->BulletNum());
}

// ---- CrossPromotionController ----

void CrossPromotionController::onCreate() {
  engine::SceneObject* host = engine::Scene::FindIncludingInactive("CrossPromotion");
  crossPromotion = host ? host->GetComponent<Pellam::CrossPromotion>() : nullptr;
}

void CrossPromotionController::OnStageEnd() {
  if (crossPromotion) crossPromotion->ShowCP();
}

}  // namespace quorl
