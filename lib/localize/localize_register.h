// Registers the word table and the localizers with the loader, and the words
// file with the asset checker.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvo::Localize {

void RegisterLocalizeComponents(engine::ComponentRegistry& registry);

}  // namespace Orvo::Localize
