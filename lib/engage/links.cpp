#include "lib/engage/links.h"

// The values come from the build (lib/CMakeLists.txt sets them on this file
// alone); a missing one is a build error rather than an empty link.
namespace Orvo::Encourage::Links {

const char* const storeDetails = ORVO_STORE_DETAILS_URL;
const char* const appStore = ORVO_APP_STORE_URL;
const char* const videoChannel = ORVO_VIDEO_CHANNEL_URL;

const char* const socialAppPackage = ORVO_SOCIAL_APP_PACKAGE;
const char* const socialAppProfilePrefix = ORVO_SOCIAL_APP_PROFILE_PREFIX;
const char* const socialAppTagPrefix = ORVO_SOCIAL_APP_TAG_PREFIX;
const char* const socialWebProfilePrefix = ORVO_SOCIAL_WEB_PROFILE_PREFIX;
const char* const socialWebTagPrefix = ORVO_SOCIAL_WEB_TAG_PREFIX;

}  // namespace Orvo::Encourage::Links
