/*
 * Fills the key strings from build macros during static initialisation, so another source file's
 * static initialiser must not read them.
 */
#include "publisher/core/keys.h"

#ifndef PELLAM_MEDIATION_KEY
#error "PELLAM_MEDIATION_KEY comes from the build (publisher/CMakeLists.txt)"
#endif

namespace Pellam {

const std::string Keys::HALCYX_MEDIATION_KEY = PELLAM_MEDIATION_KEY;
const std::string Keys::HALCYX_ATTRIBUTION_API_KEY = PELLAM_ATTRIBUTION_API_KEY;
const std::string Keys::HALCYX_ATTRIBUTION_SECRET_KEY = PELLAM_ATTRIBUTION_SECRET_KEY;

}  // namespace Pellam
