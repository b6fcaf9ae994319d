// Privacy signals for the ad and measurement services.
//
// PrepareSettings(consentStatus), 4 meaning tracking was authorised:
//   HAS_ATT_CONSENT := consentStatus == 4 (Android and desktop pass 0);
//   mediation: user consent = HAS_ATT_CONSENT, do-not-sell = !HAS_ATT_CONSENT,
//     age-restricted = false;
//   social SDK: no data-processing options with consent, else "LDU" 0 0;
//   CCPA_STRING := "1Y" + (consent ? "N" : "Y") + "N" (1YNN / 1YYN, the US
//     privacy string: version 1, notice given, opt-out of sale, no LSPA);
//   debug lines with the GDPR applicability, the TC string and CCPA_STRING.
// The start-up runs it on the mediation service's thread; the values it
// writes are read on the main thread under one lock (PrivacyState).
//
// IS_GDPR_APPLICABLE and TCString come from the device's consent storage
// ("IABTCF_gdprApplies", default 0; "IABTCF_TCString", default ""), read
// afresh on every access.
#pragma once

#include <memory>
#include <string>

#include "engine/services/ad_services.h"
#include "engine/services/consent_store.h"
#include "engine/services/measurement.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/sdk_state.h"

namespace Pellam {

class Privacy {
 public:
  static std::string CCPA_STRING();
  static void SetCCPA_STRING(std::string value);
  static bool HAS_ATT_CONSENT();
  static void SetHAS_ATT_CONSENT(bool value);
  static int IS_GDPR_APPLICABLE();
  static std::string TCString();
  // Does nothing on Android and desktop.
  static void OpenAppSettings() {}

  // Main thread.
  static void PrepareSettings(int consentStatus);

  // What a service thread needs to prepare privacy: captured on the main
  // thread, used on any.
  struct Preparation {
    std::shared_ptr<engine::AdMediation> mediation;
    std::shared_ptr<engine::SocialService> social;
    std::shared_ptr<engine::ConsentStore> consent;
    std::shared_ptr<PrivacyState> state;
    LogLevel logLevel = LogLevel::Error;

    static Preparation Capture();
    void Run(int consentStatus) const;
  };
};

}  // namespace Pellam
