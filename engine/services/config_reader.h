// Small JSON settings files of the platform stand-ins (the simulated ad
// network, the consent store) read strictly into described records, with the
// same error shape as every other asset: file, JSON pointer, what was wanted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/document.h"
#include "engine/scene/fields.h"

namespace engine {

// False when the text is not JSON. Wrong or unknown members are reported in
// `errors` and leave their fields at the defaults.
bool ReadConfigInto(std::string_view text, std::string file, const std::vector<FieldInfo>& fields, void* object,
                    std::string_view what, std::vector<AssetError>& errors);

template <class T>
bool ReadConfig(std::string_view text, std::string file, T& out, std::vector<AssetError>& errors) {
  return ReadConfigInto(text, std::move(file), DescribedFields<T>(), &out, RecordTypeName(typeid(T)), errors);
}

// The whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace engine
