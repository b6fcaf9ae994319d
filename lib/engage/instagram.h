// Opens the game's page on the social network: in the social app when it is
// installed, else on the web. Every link goes through the engine's URL opener
// (http and https only), so the app links are the app's web-style links.
//
// The package id and the four link prefixes belong to the game's build
// (lib/engage/links.h, set by the CMake options ORVO_SOCIAL_*). The profile
// link is the prefix followed by `page`, the tag link the prefix followed by
// `hashTag`. An empty `page` or `hashTag` opens nothing.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Encourage {

class Instagram : public engine::Component {
 public:
  static const std::string kAppPackage;
  static const std::string kAppProfilePrefix;
  static const std::string kAppTagPrefix;
  static const std::string kWebProfilePrefix;
  static const std::string kWebTagPrefix;

  // Authored.
  std::string page = "pellam_official";
  std::string hashTag;

  // Both return the link handed to the opener, or "" when nothing was opened
  // (an empty name, or a link the opener refused).
  std::string OpenPage() const;
  std::string OpenHashTag() const;

  // Whether the platform can launch the app with that package id. A failure
  // of the platform's query is logged ("exception" and its message) and reads
  // as false. Desktop has no package manager: always false there.
  static bool IsAppInstalled(const std::string& bundleID);

  static void Describe(engine::Fields<Instagram>& f);

 private:
  std::string Open(const std::string& name, const std::string& appPrefix, const std::string& webPrefix) const;
};

}  // namespace Orvo::Encourage
