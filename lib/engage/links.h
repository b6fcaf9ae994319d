// The outside links and service ids of the game's build. Placeholders until
// the store, channel and social pages exist: the scene content authors the
// same values (tools/content/scene_engage.py), and a release build replaces
// both.
#pragma once

namespace Orvo::Encourage::Links {

inline constexpr const char* storeDetails = "https://store.example.com/apps/details?id=com.orvo.quorl";
inline constexpr const char* appStore = "https://apps.example.com/app/quorl/idPLACEHOLDER";
inline constexpr const char* videoChannel = "https://video.example.com/@pellam-placeholder";

}  // namespace Orvo::Encourage::Links
