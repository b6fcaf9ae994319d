// The ad configuration inside the SDK settings: which units to load, in what
// order and pace, and the optional header-bidding, audio and billboard keys.
// Desktop builds read the Android (AOS_) fields, as Android does.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/fields.h"
#include "engine/services/ad_services.h"

namespace Pellam {

// Flags.
enum class AdType : uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };
// Builds sets: Banner | Rewarded is 1 | 4 = 5, which has no enumerator of its own but is a valid
// value because the underlying type is fixed.
constexpr AdType operator|(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// Types with no bit in common give 0, which is no enumerator either: Banner & Rewarded is 1 & 4 =
// 0.
constexpr AdType operator&(AdType a, AdType b) {
  return static_cast<AdType>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
// The complement is taken on the promoted int, so the mask with 7 keeps the result within the
// three flags: ~Banner is 6, the same as Interstitial | Rewarded. Unmasked, the high bits would
// stay set and comparisons with such sets would fail.
constexpr AdType operator~(AdType a) { return static_cast<AdType>(~static_cast<uint8_t>(a) & 7); }
// Needs all bits of `flag`: the set 5 (Banner | Rewarded) has Rewarded but not All, since 5 & 7 is
// 5. The last test makes an empty flag answer false; otherwise it would count as present in every
// set.
constexpr bool HasFlag(AdType set, AdType flag) { return (set & flag) == flag && flag != AdType{}; }

// Three loader indices (0 banner, 1 interstitial, 2 rewarded) packed three
// bits each, the first in bits 6-8.
enum class AdInitializationOrder : uint16_t {
  // Each three-bit group holds an AdType value (1, 2 or 4): 161 is 2 * 64 + 4 * 8 + 1, which reads
  // interstitial, rewarded, banner.
  Inter_Reward_Banner = 161,
  Inter_Banner_Reward = 140,
  Reward_Inter_Banner = 273,
  Reward_Banner_Inter = 266,
  // 84 is 1 * 64 + 2 * 8 + 4: banner first, then interstitial, then rewarded.
  Banner_Inter_Reward = 84,
  Banner_Reward_Inter = 98,
};
// One of the six named values.
bool IsNamedOrder(AdInitializationOrder order);

struct AudioAdPosition {
  bool useScreenPositioning = false;
  int logoAnchor = 0;            // the audio service's screen anchor
  engine::Vector2 logoOffset{};  // whole pixels
  int logoSize = 0;

  static void Describe(engine::Fields<AudioAdPosition>& f);
};

struct AdSettings {
  static constexpr int BACKUP_RETENTION_THRESHOLD = 2;

  bool initializeOnLoad = true;
  bool showBannerOnLoad = true;
  AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
  float adInitializationDelay = 2;
  float interstitialInterval = 30;
  bool resetTimerOnRewarded = true;
  engine::BannerPosition bannerPosition = engine::BannerPosition::BottomCenter;

  std::string AOS_IS_AdUnitID;
  std::string AOS_RV_AdUnitID;
  std::string AOS_BN_AdUnitID;
  std::string AOS_IS_Backup_AdUnitID;
  std::string AOS_RV_Backup_AdUnitID;
  std::string AOS_BN_Backup_AdUnitID;
  std::string AOS_HB_AppID;
  std::string AOS_HB_IS_SlotID;
  std::string AOS_HB_RV_SlotID;
  std::string AOS_HB_BN_SlotID;
  std::string AOS_AudioAdApiKey;
  std::string AOS_BillboardAdApiKey;

  std::string iOS_IS_AdUnitID;
  std::string iOS_RV_AdUnitID;
  std::string iOS_BN_AdUnitID;
  std::string iOS_IS_Backup_AdUnitID;
  std::string iOS_RV_Backup_AdUnitID;
  std::string iOS_BN_Backup_AdUnitID;
  std::string iOS_HB_AppID;
  std::string iOS_HB_IS_SlotID;
  std::string iOS_HB_RV_SlotID;
  std::string iOS_HB_BN_SlotID;
  std::string iOS_AudioAdApiKey;
  std::string iOS_BillboardAdApiKey;
  std::string iOS_storeID;

  bool showAudioAdAfterInterstitial = true;
  int32_t audioAdInterstitialCount = 2;
  AudioAdPosition audioAdPosition;
  bool initializeBillboardAdOnLoad = true;

  // The platform's values (Android's on desktop).
  const std::string& InterstitialAdUnitId() const;
  const std::string& RewardedAdUnitId() const;
  const std::string& BannerAdUnitId() const;
  const std::string& HeaderBidAppId() const;
  const std::string& HeaderBidSlotId(AdType type) const;  // "" for other values
  const std::string& AudioAdApiKey() const;
  const std::string& BillboardAdApiKey() const;

  bool hasInterstitial() const { return !InterstitialAdUnitId().empty(); }
  bool hasRewarded() const { return !RewardedAdUnitId().empty(); }
  bool hasBanner() const { return !BannerAdUnitId().empty(); }
  bool HasHeaderBidKey() const { return !HeaderBidAppId().empty(); }
  // Needs both the app id and the slot id of that one type. A combined value such as All has no
  // slot, so it answers false even when all three slots are filled in.
  bool HasHeaderBidKey(AdType type) const { return HasHeaderBidKey() && !HeaderBidSlotId(type).empty(); }

  static void Describe(engine::Fields<AdSettings>& f);
};

}  // namespace Pellam

// Repeats the enum's names and numbers by hand, so both lists must change together. IsNamedOrder
// accepts just the values listed here.
template <>
struct engine::EnumInfo<Pellam::AdInitializationOrder> {
  static constexpr EnumEntry entries[] = {
      {"Inter_Reward_Banner", 161}, {"Inter_Banner_Reward", 140}, {"Reward_Inter_Banner", 273},
      {"Reward_Banner_Inter", 266}, {"Banner_Inter_Reward", 84},  {"Banner_Reward_Inter", 98},
  };
};

template <>
struct engine::EnumInfo<engine::BannerPosition> {
  static constexpr EnumEntry entries[] = {
      {"TopLeft", 0},     {"TopCenter", 1},  {"TopRight", 2},     {"Centered", 3},    {"CenterLeft", 4},
      {"CenterRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7}, {"BottomRight", 8},
  };
};
