/*
 * Shows the publisher's other games and sends taps to their store pages through OpenStorePage().
 * Both components filter their lists in onCreate(), and the later steps count on it: an entry that
 * is left has an Android link. CrossPromotion copies the entry it shows, so a tap still finds it
 * after the counter has moved on. CPButton works on a filtered and sorted copy, where
 * `_mediaIndex`, set by ShuffleVideo(), ties the playing clip to the link that LinkToStore()
 * opens.
 */
#include "publisher/promotion/cross_promotion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "engine/random/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "publisher/core/halcyx_logger.h"

namespace Pellam {

void OpenStorePage(const std::string& url) {
  HalcyxLogger::Info("Opening the store page " + url);
  engine::UrlOpener::Of(engine::Engine::Current()).Open(url);
}

// ---- CrossPromotion ----

void CPInfo::Describe(engine::Fields<CPInfo>& f) {
  f("clip", &CPInfo::clip);
  f("aos_downloadURL", &CPInfo::aos_downloadURL);
  f("ios_downloadURL", &CPInfo::ios_downloadURL);
}

void CrossPromotion::Describe(engine::Fields<CrossPromotion>& f) {
  f("_cpList", &CrossPromotion::_cpList);
  f("_videoPlayer", &CrossPromotion::_videoPlayer);
  f("_playerRect", &CrossPromotion::_playerRect);
  f("_screen", &CrossPromotion::_screen);
  f("_closeButton", &CrossPromotion::_closeButton);
  f("_clickArea", &CrossPromotion::_clickArea);
}

void CrossPromotion::onCreate() {
  // Walking backwards, an erase shifts only entries already checked, and the logged number is the
  // authored position. An empty list never enters the loop.
  for (size_t i = _cpList.size(); i-- > 0;)
    if (_cpList[i].aos_downloadURL.empty()) {
      HalcyxLogger::Warn(fmt::format("Removing CP entry {} because it does not contain store url", i));
      _cpList.erase(_cpList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  if (_closeButton) closeSubscription = _closeButton->AddListener([this] { HideCP(); });
  if (_clickArea) clickSubscription = _clickArea->AddListener([this] { OnClickCP(); });
}

void CrossPromotion::ShowCP() {
  if (_cpList.empty()) return;
  // The counter keeps growing and the remainder wraps it: with three entries the fifth show has
  // counter 4 and plays entry 1. The check above keeps the divisor from being 0.
  _currentCP = _cpList[static_cast<size_t>(_cpIdx) % _cpList.size()];
  if (_videoPlayer) {
    _videoPlayer->SetClip(_currentCP.clip);
    _videoPlayer->SetDirectAudioMute(0, true);
    _videoPlayer->Play();
  }
  ++_cpIdx;
  // The cover is made opaque before the player appears, because the previous fade left it clear
  // and the video would show without its flash.
  if (_screen) _screen->SetColor({1, 1, 1, 1});
  if (_playerRect) _playerRect->sceneObject()->SetActive(true);
  if (_screen) engine::tween::ColorTo(*_screen, {1, 1, 1, 0}, FLASH_SECONDS);
}

void CrossPromotion::HideCP() {
  if (_playerRect) _playerRect->sceneObject()->SetActive(false);
}

void CrossPromotion::OnClickCP() {
  // Before the first show there is no game to go to.
  if (_currentCP.aos_downloadURL.empty()) return;
  OpenStorePage(_currentCP.aos_downloadURL);
}

// False as well when a parent of the player is inactive, or when no player rect is set.
bool CrossPromotion::IsShowing() const { return _playerRect && _playerRect->sceneObject()->activeInHierarchy(); }

// ---- CPButton ----

std::optional<std::string> VideoAndUrl::bundleID() const {
  const size_t at = androidUrl.find("?id=");
  if (at == std::string::npos) return std::nullopt;
  // Skips the four characters of "?id=": a link ending in "store?id=com.maker.one" gives
  // "com.maker.one".
  return androidUrl.substr(at + 4);
}

void VideoAndUrl::Describe(engine::Fields<VideoAndUrl>& f) {
  f("name", &VideoAndUrl::name);
  f("videoClip", &VideoAndUrl::videoClip);
  f("weight", &VideoAndUrl::weight);
  f("iosUrl", &VideoAndUrl::iosUrl);
  f("androidUrl", &VideoAndUrl::androidUrl);
}

void CPVideoList::Describe(engine::Fields<CPVideoList>& f) { f("list", &CPVideoList::list); }

void CPButton::Describe(engine::Fields<CPButton>& f) {
  f("_vp", &CPButton::_vp);
  f("_videoList", &CPButton::_videoList);
}

void CPButton::onCreate() {
  FindVideoList();
  if (!_vp) _vp = GetComponent<engine::VideoPlayer>();
  // A copy, so that dropping entries and correcting weights below leave the shared design record
  // as it was.
  if (_videoList) entries_ = _videoList->list;
  DropUnusableEntries();
  SortByWeight();
  if (entries_.empty()) {
    HalcyxLogger::Error("No CP video and url found!");
    engine::Scene::Destroy(sceneObject());
    return;
  }
  auto* button = sceneObject()->GetComponentInChildren<engine::Button>(true);
  if (!button) {
    HalcyxLogger::Error(
        fmt::format("CPButton {} has no Button among its children; no store link", sceneObject()->name()));
    return;
  }
  clickSubscription = button->AddListener([this] { LinkToStore(); });
}

void CPButton::FindVideoList() {
  if (_videoList) return;
  auto* assets = engine::Engine::Current().Get<engine::Assets>();
  if (!assets) return;
  // Cuts the six characters of "asset:", which leaves "design/VideoList" for the file check.
  const std::string file = std::string(VIDEO_LIST_RECORD).substr(6);
  // Checked apart from the read below, so that a missing file and a record of another type give
  // different messages.
  if (!assets->Exists(file + ".json")) {
    HalcyxLogger::Error(fmt::format("No \"VideoList\" resource ({}.json); the button has no entries", file));
    return;
  }
  _videoList = assets->Record<CPVideoList>(VIDEO_LIST_RECORD);
  if (!_videoList) HalcyxLogger::Error("The \"VideoList\" resource is no CPVideoList; the button has no entries");
}

void CPButton::DropUnusableEntries() {
  const std::string& packageId = engine::SdkServices::Of(engine::Engine::Current()).appInfo.packageId;
  for (size_t i = entries_.size(); i-- > 0;) {
    const VideoAndUrl& e = entries_[i];
    // A link without "?id=" has no id and equals no package id, so it falls through to the next
    // check.
    if (e.bundleID() == packageId) {
      HalcyxLogger::Warn("Removing " + e.name + " because it is targeting this game");
    } else if (e.androidUrl.empty() || !e.videoClip) {
      HalcyxLogger::Warn("Removing " + e.name + " because it does not contain store url or video");
    } else {
      continue;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Heaviest first, and stably: equal weights keep their authored order.
// (A comparator built on the ceiling of a difference is no strict weak
// order, which std::sort may not be given.)
void CPButton::SortByWeight() {
  // Must run before the sort: NaN compares false both ways and would break the ordering, and an
  // infinite weight would make the sum in ShuffleVideo() infinite.
  for (VideoAndUrl& e : entries_)
    if (!std::isfinite(e.weight) || e.weight < 0) {
      HalcyxLogger::Warn(fmt::format("The weight {} of {} is counted as 0", e.weight, e.name));
      e.weight = 0;
    }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const VideoAndUrl& a, const VideoAndUrl& b) { return a.weight > b.weight; });
}

void CPButton::ShuffleVideo() {
  if (entries_.empty()) return;
  float sum = 0;
  for (const VideoAndUrl& e : entries_) sum += e.weight;
  // With weights 3 and 1 the draw spans 0 to 4: 2.5 is below 3 and picks entry 0, while 3.4
  // becomes 0.4 after the subtraction and picks entry 1.
  float r = engine::Random::Range(0.0f, sum);
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Strictly less, so a weight of 0 is never picked. If no entry matches, as when all weights
    // are 0, `_mediaIndex` keeps its value.
    if (r < entries_[i].weight) {
      _mediaIndex = static_cast<int32_t>(i);
      break;
    }
    r -= entries_[i].weight;
  }
  // The pick is already made here, so the store link follows it even without a player.
  if (!_vp) return;
  _vp->SetClip(entries_[static_cast<size_t>(_mediaIndex)].videoClip);
  _vp->Play();
}

void CPButton::StopPlayback() {
  if (_vp) _vp->Stop();
}

void CPButton::onAppFocus(bool focused) {
  if (focused) {
    // A disabled button stays silent when focus returns; its next enable picks an entry anyway.
    if (isActiveAndEnabled()) ShuffleVideo();
  } else {
    StopPlayback();
  }
}

void CPButton::LinkToStore() {
  if (entries_.empty()) return;
  OpenStorePage(entries_[static_cast<size_t>(_mediaIndex)].androidUrl);
}

}  // namespace Pellam
