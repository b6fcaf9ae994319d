/*
 * Builds a link from an authored name and hands it to the engine's URL opener. OpenPage and
 * OpenHashTag differ only in the name and the pair of prefixes they pass to Open, which lets
 * IsAppInstalled choose between the two. Opening and the package query both need a current engine;
 * without one they give an empty string and false.
 */
#include "lib/engage/instagram.h"

#include <exception>

#include "engine/engine.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "lib/engage/links.h"
#include "lib/test/logger.h"

namespace Orvo::Encourage {

namespace {
constexpr const char* kTag = "[ Instagram ]";
}

const std::string Instagram::kAppPackage = Links::socialAppPackage;
const std::string Instagram::kAppProfilePrefix = Links::socialAppProfilePrefix;
const std::string Instagram::kAppTagPrefix = Links::socialAppTagPrefix;
const std::string Instagram::kWebProfilePrefix = Links::socialWebProfilePrefix;
const std::string Instagram::kWebTagPrefix = Links::socialWebTagPrefix;

void Instagram::Describe(engine::Fields<Instagram>& f) {
  f("page", &Instagram::page);
  f("hashTag", &Instagram::hashTag);
}

std::string Instagram::OpenPage() const { return Open(page, kAppProfilePrefix, kWebProfilePrefix); }

std::string Instagram::OpenHashTag() const { return Open(hashTag, kAppTagPrefix, kWebTagPrefix); }

std::string Instagram::Open(const std::string& name, const std::string& appPrefix, const std::string& webPrefix) const {
  if (name.empty()) return {};
  // Nothing is put between prefix and name, so a prefix must bring its own trailing separator.
  const std::string link = (IsAppInstalled(kAppPackage) ? appPrefix : webPrefix) + name;
  if (!engine::Engine::HasCurrent()) return {};
  // The opener refuses (and logs) a link that a bad authored name made unsafe.
  return engine::UrlOpener::Of(engine::Engine::Current()).Open(link) == engine::UrlOpener::Result::Refused
             ? std::string()
             : link;
}

bool Instagram::IsAppInstalled(const std::string& bundleID) {
  if (!engine::Engine::HasCurrent()) return false;
  // Exceptions from the query end here, so Open goes on with the web prefix.
  try {
    return engine::SdkServices::Of(engine::Engine::Current()).appInfo.IsAppInstalled(bundleID);
  } catch (const std::exception& e) {
    // No separator is added: a message of ": package manager gone" logs as "exception: package
    // manager gone".
    Orvo::Test::Logger::Warning(std::string("exception") + e.what(), kTag);
  } catch (...) {
    Orvo::Test::Logger::Warning("exception (unknown)", kTag);
  }
  return false;
}

}  // namespace Orvo::Encourage
