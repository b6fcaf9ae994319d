// Cross promotion: the publisher's other games shown inside this one, each
// leading to its store page (opened through engine::UrlOpener, so only web
// links go out). The Android links are used; the iOS ones are carried.
//
// CrossPromotion, full screen over the stage end: ShowCP() (the game's
// CrossPromotionController calls it at every stage end) plays the next
// entry of `_cpList`, in list order from the first and round again, out of a
// white flash (the `_screen` cover fades from opaque white to clear over
// 0.3 s of game time); the close control hides it (HideCP, the player is
// not stopped) and the tap area opens the shown game's store page
// (OnClickCP; nothing before the first show). Entries without a store link
// are dropped at onCreate with a warning. The count of shows lives as long
// as the component, so every new game scene starts from the first entry.
//
// CPButton ("More games"): a small looping clip with a button. Its list is
// `_videoList`, or else the design record "VideoList"; none is an empty list.
// At onCreate it drops, with warnings, the entry that targets this very app
// (its link's "?id=" names our package id) and entries without a link or a
// clip; counts a negative or non-finite weight as 0 (logged); orders the
// rest heaviest first, keeping the authored order among equal weights; and,
// with nothing left, logs "No CP video and url found!" and removes its
// object. Otherwise the first Button among its children opens the shown
// entry's store page (no Button: logged, nothing wired). Each enable and
// each return of the app's focus picks an entry at random by weight and
// plays it; disable and focus lost stop it. The design record is never
// changed: the button works on its own copy of the list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/services/video_player.h"

namespace engine {
class Image;
class RectTransform;
class Button;
}  // namespace engine

namespace Pellam {

struct CPInfo {
  engine::VideoClip clip;
  std::string aos_downloadURL;
  std::string ios_downloadURL;
  static void Describe(engine::Fields<CPInfo>& f);
};

class CrossPromotion : public engine::Component {
 public:
  static constexpr float FLASH_SECONDS = 0.3f;

  // Authored.
  std::vector<CPInfo> _cpList;
  engine::Ref<engine::VideoPlayer> _videoPlayer;
  engine::Ref<engine::RectTransform> _playerRect;
  engine::Ref<engine::Image> _screen;
  // The authored close control and tap area.
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _clickArea;

  void onCreate() override;
  void ShowCP();
  void HideCP();
  void OnClickCP();

  bool IsShowing() const;
  const CPInfo& currentCP() const { return _currentCP; }
  int32_t cpIdx() const { return _cpIdx; }

  static void Describe(engine::Fields<CrossPromotion>& f);

 private:
  CPInfo _currentCP;
  int32_t _cpIdx = 0;
  engine::Subscription closeSubscription;
  engine::Subscription clickSubscription;
};

struct VideoAndUrl {
  std::string name;
  engine::VideoClip videoClip;
  float weight = 1;
  std::string iosUrl;
  std::string androidUrl;

  const std::string& url() const { return androidUrl; }
  // The text after the first "?id=" of androidUrl; none without one.
  std::optional<std::string> bundleID() const;

  static void Describe(engine::Fields<VideoAndUrl>& f);
};

class CPVideoList : public engine::DesignAsset {
 public:
  std::vector<VideoAndUrl> list;

  size_t count() const { return list.size(); }
  const VideoAndUrl& operator[](size_t i) const { return list[i]; }

  static void Describe(engine::Fields<CPVideoList>& f);
};

class CPButton : public engine::Component {
 public:
  static constexpr const char* VIDEO_LIST_RECORD = "asset:design/VideoList";

  // Authored.
  engine::Ref<engine::VideoPlayer> _vp;
  const CPVideoList* _videoList = nullptr;

  void onCreate() override;
  void onEnable() override { ShuffleVideo(); }
  void onDisable() override { StopPlayback(); }
  void onAppFocus(bool focused) override;

  void ShuffleVideo();
  void StopPlayback();
  void LinkToStore();

  int32_t mediaIndex() const { return _mediaIndex; }
  const std::vector<VideoAndUrl>& entries() const { return entries_; }

  static void Describe(engine::Fields<CPButton>& f);

 private:
  void FindVideoList();
  void DropUnusableEntries();
  void SortByWeight();

  int32_t _mediaIndex = 0;
  std::vector<VideoAndUrl> entries_;
  engine::Subscription clickSubscription;
};

// Opens a promoted game's store page (logged; only web links go out).
void OpenStorePage(const std::string& url);

void RegisterPromotionTypes(engine::ComponentRegistry& registry);

}  // namespace Pellam
