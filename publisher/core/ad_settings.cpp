/*
 * Ties the ad settings' members to the names used in the settings documents, and answers lookups
 * on them. The two Describe methods pair each name with a member pointer; the lookups hand out the
 * AOS_ strings by reference, so no copy is made and a reference lasts only as long as its settings
 * object. IsNamedOrder stands apart and checks a packed order value against the table in the
 * header.
 */
#include "publisher/core/ad_settings.h"

namespace Pellam {

// Scans the EnumInfo table, since an AdInitializationOrder can hold a number that has no name. 84
// matches Banner_Inter_Reward and gives true; 0 matches no entry and gives false. A new order has
// to be added to that table as well as to the enum.
bool IsNamedOrder(AdInitializationOrder order) {
  for (const engine::EnumEntry& e : engine::EnumInfo<AdInitializationOrder>::entries)
    if (e.value == static_cast<int64_t>(order)) return true;
  return false;
}

void AudioAdPosition::Describe(engine::Fields<AudioAdPosition>& f) {
  f("useScreenPositioning", &AudioAdPosition::useScreenPositioning);
  f("logoAnchor", &AudioAdPosition::logoAnchor);
  f("logoOffset", &AudioAdPosition::logoOffset);
  f("logoSize", &AudioAdPosition::logoSize);
}

const std::string& AdSettings::InterstitialAdUnitId() const { return AOS_IS_AdUnitID; }
const std::string& AdSettings::RewardedAdUnitId() const { return AOS_RV_AdUnitID; }
const std::string& AdSettings::BannerAdUnitId() const { return AOS_BN_AdUnitID; }
const std::string& AdSettings::HeaderBidAppId() const { return AOS_HB_AppID; }
const std::string& AdSettings::AudioAdApiKey() const { return AOS_AudioAdApiKey; }
const std::string& AdSettings::BillboardAdApiKey() const { return AOS_BillboardAdApiKey; }

// Matches one exact type, not a set of flags: Banner | Interstitial is 3 and All is 7, so both
// fall to the default.
const std::string& AdSettings::HeaderBidSlotId(AdType type) const {
  // Static because the method returns a reference; an ordinary local string would be gone by the
  // time the caller read it.
  static const std::string none;
  switch (type) {
    case AdType::Banner:
      return AOS_HB_BN_SlotID;
    case AdType::Interstitial:
      return AOS_HB_IS_SlotID;
    case AdType::Rewarded:
      return AOS_HB_RV_SlotID;
    default:
      return none;
  }
}

// The names are the keys of the "adSettings" object in the settings document, so a renamed member
// needs its key kept or the documents changed with it.
void AdSettings::Describe(engine::Fields<AdSettings>& f) {
  f("initializeOnLoad", &AdSettings::initializeOnLoad);
  f("showBannerOnLoad", &AdSettings::showBannerOnLoad);
  f("adInitializationOrder", &AdSettings::adInitializationOrder);
  f("adInitializationDelay", &AdSettings::adInitializationDelay);
  f("interstitialInterval", &AdSettings::interstitialInterval);
  f("resetTimerOnRewarded", &AdSettings::resetTimerOnRewarded);
  f("bannerPosition", &AdSettings::bannerPosition);
  f("AOS_IS_AdUnitID", &AdSettings::AOS_IS_AdUnitID);
  f("AOS_RV_AdUnitID", &AdSettings::AOS_RV_AdUnitID);
  f("AOS_BN_AdUnitID", &AdSettings::AOS_BN_AdUnitID);
  f("AOS_IS_Backup_AdUnitID", &AdSettings::AOS_IS_Backup_AdUnitID);
  f("AOS_RV_Backup_AdUnitID", &AdSettings::AOS_RV_Backup_AdUnitID);
  f("AOS_BN_Backup_AdUnitID", &AdSettings::AOS_BN_Backup_AdUnitID);
  f("AOS_HB_AppID", &AdSettings::AOS_HB_AppID);
  f("AOS_HB_IS_SlotID", &AdSettings::AOS_HB_IS_SlotID);
  f("AOS_HB_RV_SlotID", &AdSettings::AOS_HB_RV_SlotID);
  f("AOS_HB_BN_SlotID", &AdSettings::AOS_HB_BN_SlotID);
  f("AOS_AudioAdApiKey", &AdSettings::AOS_AudioAdApiKey);
  f("AOS_BillboardAdApiKey", &AdSettings::AOS_BillboardAdApiKey);
  f("iOS_IS_AdUnitID", &AdSettings::iOS_IS_AdUnitID);
  f("iOS_RV_AdUnitID", &AdSettings::iOS_RV_AdUnitID);
  f("iOS_BN_AdUnitID", &AdSettings::iOS_BN_AdUnitID);
  f("iOS_IS_Backup_AdUnitID", &AdSettings::iOS_IS_Backup_AdUnitID);
  f("iOS_RV_Backup_AdUnitID", &AdSettings::iOS_RV_Backup_AdUnitID);
  f("iOS_BN_Backup_AdUnitID", &AdSettings::iOS_BN_Backup_AdUnitID);
  f("iOS_HB_AppID", &AdSettings::iOS_HB_AppID);
  f("iOS_HB_IS_SlotID", &AdSettings::iOS_HB_IS_SlotID);
  f("iOS_HB_RV_SlotID", &AdSettings::iOS_HB_RV_SlotID);
  f("iOS_HB_BN_SlotID", &AdSettings::iOS_HB_BN_SlotID);
  f("iOS_AudioAdApiKey", &AdSettings::iOS_AudioAdApiKey);
  f("iOS_BillboardAdApiKey", &AdSettings::iOS_BillboardAdApiKey);
  f("iOS_storeID", &AdSettings::iOS_storeID);
  f("showAudioAdAfterInterstitial", &AdSettings::showAudioAdAfterInterstitial);
  f("audioAdInterstitialCount", &AdSettings::audioAdInterstitialCount);
  f("audioAdPosition", &AdSettings::audioAdPosition);
  f("initializeBillboardAdOnLoad", &AdSettings::initializeBillboardAdOnLoad);
}

}  // namespace Pellam
