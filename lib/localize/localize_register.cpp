/*
 * Maps the type names written in scene files to the component classes behind them.
 */
#include "lib/localize/localize_register.h"

#include "engine/scene/fields.h"
#include "lib/localize/language.h"
#include "lib/localize/localizers.h"

namespace Orvo::Localize {

void RegisterLocalizeComponents(engine::ComponentRegistry& registry) {
  registry.Register<Language>("Language");
  registry.Register<TextLocalizer>("TextLocalizer");
  registry.Register<TextMeshLocalizer>("TextMeshLocalizer");
  registry.Register<FontLocalizer>("FontLocalizer");
  registry.Register<ImageLocalizer>("ImageLocalizer");
  registry.Register<SpriteLocalizer>("SpriteLocalizer");
  registry.Register<SceneObjectLocalizer>("SceneObjectLocalizer");
  registry.Register<UILocalizer>("UILocalizer");
  registry.Register<LocalizationActivator>("LocalizationActivator");
  // The path is the same constant that Language::wordsFile defaults to, so changing it moves the
  // default and this registration together.
  registry.RegisterData<Language::WordsFile>(Language::kWordsFile);
}

}  // namespace Orvo::Localize
