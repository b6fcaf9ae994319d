// libFuzzer target: arbitrary bytes as a scene, a template, a design file, a
// sprite library and an object to instance must never crash the loader.
// Built by scripts/fuzz (clang, -fsanitize=fuzzer,address,undefined).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/test_components.h"
#include "engine/engine.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::ComponentRegistry& registry = [] {
    static engine::ComponentRegistry r;
    engine::asset_test::RegisterTestComponents(r);
    return std::cref(r);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);

  engine::Engine engine;
  engine::Assets& assets = engine::Assets::Install(engine, "", registry);
  // The input is every kind of document at once, so that scenes built from it
  // also reach templates, design records and sprites made of it.
  assets.AddSource("templates/t.json", text);
  assets.AddSource("design/levels.json", text);
  assets.AddSource("sprites/s.json", text);
  assets.AddSource("design/guns.json", R"({"type": "Gun", "records": [{"levels": ["asset:design/levels#1"]}]})");

  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFromString(engine, registry, text, "fuzz.scene.json", &errors);
  if (!scene) scene = engine.CreateScene("fuzz");
  engine::InstantiateFromString(*scene, registry, text, nullptr, &errors);
  engine::InstantiateTemplate(*scene, registry, "t", scene->root(0), &errors);
  std::vector<engine::AssetError> designErrors;
  engine::ErrorSink sink(&designErrors);
  assets.LoadAllDesigns(sink);
  assets.LoadSprites(sink);
  engine.Tick(0.02f);
  return 0;
}
