#include "engine/services/app_info.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

AppInfo AppInfo::Local() {
  AppInfo info;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || std::strlen(v) < 2 || !std::isalpha(static_cast<unsigned char>(v[0])) ||
        !std::isalpha(static_cast<unsigned char>(v[1])))
      continue;
    std::string code{static_cast<char>(std::tolower(v[0])), static_cast<char>(std::tolower(v[1]))};
    if (code == "c" || code == "po") continue;  // "C", "POSIX"
    info.systemLanguage = code;
    break;
  }
  return info;
}

}  // namespace engine
