// The outside links and service ids of the game's build, in one place: the
// store pages, the video channel, and the social network's app package and
// link prefixes.
//
// Each is a CMake cache option (lib/CMakeLists.txt) whose default is a
// placeholder until the store, channel and social pages exist; a release
// build sets the real ones (cmake -DORVO_STORE_DETAILS_URL=... and so on),
// and only links.cpp is rebuilt. The scene content authors the same
// placeholders for the link dialogs (tools/content/scene_engage.py), which a
// release build replaces too.
#pragma once

namespace Orvo::Encourage::Links {

// The game's store pages (the rate dialog's Android and iOS links).
extern const char* const storeDetails;  // ORVO_STORE_DETAILS_URL
extern const char* const appStore;      // ORVO_APP_STORE_URL
// The publisher's video channel.
extern const char* const videoChannel;  // ORVO_VIDEO_CHANNEL_URL

// The social network's app package id, and its web-style links before a
// page name or a tag, in its app and on the web (the Instagram component).
extern const char* const socialAppPackage;        // ORVO_SOCIAL_APP_PACKAGE
extern const char* const socialAppProfilePrefix;  // ORVO_SOCIAL_APP_PROFILE_PREFIX
extern const char* const socialAppTagPrefix;      // ORVO_SOCIAL_APP_TAG_PREFIX
extern const char* const socialWebProfilePrefix;  // ORVO_SOCIAL_WEB_PROFILE_PREFIX
extern const char* const socialWebTagPrefix;      // ORVO_SOCIAL_WEB_TAG_PREFIX

}  // namespace Orvo::Encourage::Links
