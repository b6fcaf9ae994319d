/*
 * Turns one consent status into settings for the mediation and social services and into the stored
 * privacy values. Capture collects the shared pointers and the log level from the engine's state,
 * and Run then works from those members, which keep the services alive while it runs. The static
 * accessors look up the current engine on each call.
 */
#include "publisher/core/privacy.h"

#include <fmt/format.h>

#include "engine/services/sdk_services.h"
#include "publisher/core/halcyx_logger.h"

namespace Pellam {

namespace {
constexpr int kAuthorized = 4;
engine::SdkServices& Services() { return engine::SdkServices::Of(engine::Engine::Current()); }
}  // namespace

std::string Privacy::CCPA_STRING() { return SdkState::Current().privacy->ccpaString(); }
void Privacy::SetCCPA_STRING(std::string value) { SdkState::Current().privacy->SetCcpaString(std::move(value)); }
bool Privacy::HAS_ATT_CONSENT() { return SdkState::Current().privacy->hasAttConsent(); }
void Privacy::SetHAS_ATT_CONSENT(bool value) { SdkState::Current().privacy->SetHasAttConsent(value); }

int Privacy::IS_GDPR_APPLICABLE() { return Services().consent->GetInt("IABTCF_gdprApplies", 0); }
std::string Privacy::TCString() { return Services().consent->GetString("IABTCF_TCString", ""); }

void Privacy::PrepareSettings(int consentStatus) { Preparation::Capture().Run(consentStatus); }

Privacy::Preparation Privacy::Preparation::Capture() {
  engine::SdkServices& s = Services();
  return {s.mediation, s.social, s.consent, SdkState::Current().privacy, ConfiguredLogLevel()};
}

void Privacy::Preparation::Run(int consentStatus) const {
  // Any status but 4 counts as refusal: 0 and 3 both give false.
  const bool consentGiven = consentStatus == kAuthorized;
  state->SetHasAttConsent(consentGiven);

  mediation->SetHasUserConsent(consentGiven);
  mediation->SetDoNotSell(!consentGiven);
  mediation->SetIsAgeRestrictedUser(false);

  if (consentGiven) {
    social->SetDataProcessingOptions("", 0, 0);
  } else {
    social->SetDataProcessingOptions("LDU", 0, 0);
  }

  // The third character says whether the user opted out of sale, so it is the reverse of consent
  // and must agree with the do-not-sell flag set above.
  std::string ccpa = "1Y";
  ccpa += consentGiven ? 'N' : 'Y';
  ccpa += 'N';
  // Passed as a copy, because the last log line still needs ccpa.
  state->SetCcpaString(ccpa);

  HalcyxLogger::Write(logLevel, LogLevel::Debug,
                      fmt::format("Is GDPR applicable?: {}", consent->GetInt("IABTCF_gdprApplies", 0)));
  HalcyxLogger::Write(logLevel, LogLevel::Debug, "GDPR string: " + consent->GetString("IABTCF_TCString", ""));
  HalcyxLogger::Write(logLevel, LogLevel::Debug, "Privacy string: " + ccpa);
}

}  // namespace Pellam
