// The asset checker behind `quorl validate [DIR]`.
#pragma once

#include <ostream>
#include <string>

namespace engine {

class ComponentRegistry;

// Loads every asset under `assetsDir` without running any component code:
// the sprite library, every clip of sounds/ (decoded as the game will), the
// design records, the data files (the registered ones strictly, the others as
// JSON), every template on its own (references that leave it are checked
// where scenes use it) and every scene; every "sound:" id must name a clip
// that exists. Prints a progress line per file, every error (each once) and
// a summary of files, objects, components, stages and sounds. A folder with
// neither scenes nor design data is an error ("no assets found in DIR").
// Returns the exit code: 0 when clean, 1 otherwise.
int RunValidate(const std::string& assetsDir, const ComponentRegistry& registry, std::ostream& out);

}  // namespace engine
