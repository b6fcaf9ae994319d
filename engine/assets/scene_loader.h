// Scene files and templates.
//
// A scene file:
//
//   {
//     "name": "InGame",                       // optional; the file stem otherwise
//     "objects": [ <object>, ... ]            // the roots, in order
//   }
//
// An <object>:
//
//   {
//     "name": "RifleScope",                   // default "Object"
//     "active": true,                         // default true
//     "layer": 0,                             // 0..31
//     "transform": {"position": [x, y(, z)], "rotation": z or [x, y, z] (degrees), "scale": s or [x, y(, z)]},
//     "components": [{"type": "AimLine", "enabled": true, <fields>}, ...],
//     "children": [ <object>, ... ]
//   }
//
// or an instance of a template (assets/templates/<name>.json, whose content
// is one <object>, itself possibly an instance):
//
//   {
//     "template": "stages/thief1",
//     "name": "Stage3", "active": false, "layer": 2, "transform": {...},   // on the instance root
//     "overrides": {
//       "Target": {"active": false, "transform": {"position": [1, 2]}},    // an object, by path below the root
//       "Target#Thief": {"speed": 3, "enabled": false},                    // the component of that type there
//       "#StageRoot": {"stage": "asset:design/stages#3"}                   // a component of the root itself
//     },
//     "components": [...], "children": [...]                               // added to the instance root
//   }
//
// Override paths use the template's own names. An override object is merged
// member by member into what it overrides (nested records too; arrays are
// replaced), so each field is read once. Object overrides may set name,
// active, layer and transform.
//
// References, resolved after the whole tree is built and before injection:
//   "@/A/B"          the object at that path from the scene's roots
//   "@./A/B", "@."   relative to the root of the innermost template instance
//                    holding the component ("@/" at scene level); ".." goes up
//   "@/A/B#Type"     the component of that registered type on the object;
//                    without "#Type", the first component of the field's type
// Every name along a referenced path must be unique among its siblings.
//
// Errors name the file, the JSON pointer, what was expected and what was
// found. Loading goes on after an error and reports them all; a broken value
// leaves the field at its default, a broken object or component is left out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/document.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
class ComponentRegistry;
class Assets;

// The most objects one scene (or one template on its own) may build.
inline constexpr size_t kMaxSceneObjects = 100000;

struct SceneLoadReport {
  std::vector<AssetError> errors;
  size_t objects = 0;
  size_t components = 0;
  size_t references = 0;
};

// Loads a scene into the engine and runs its lifecycle (installers,
// injection, onCreate, onEnable). Errors are appended to `errors` when given,
// else logged. Null only when the text is not a JSON scene at all.
Scene* LoadSceneFromString(Engine& engine, const ComponentRegistry& registry, std::string_view json,
                           std::string_view fileName, std::vector<std::string>* errors = nullptr);
// `path` is relative to the assets folder ("scenes/game.scene.json") or absolute.
Scene* LoadSceneFile(Engine& engine, const ComponentRegistry& registry, const std::string& path,
                     std::vector<std::string>* errors = nullptr);

// Instances a template under `parent` (a root when null) of a running scene,
// with the same build bracket as a scene load. Null when it cannot be built.
SceneObject* InstantiateTemplate(Scene& scene, const ComponentRegistry& registry, std::string_view templateName,
                                 SceneObject* parent = nullptr, std::vector<std::string>* errors = nullptr);
// Builds one <object> (plain or a template instance with overrides) given as
// JSON text.
SceneObject* InstantiateFromString(Scene& scene, const ComponentRegistry& registry, std::string_view objectJson,
                                   SceneObject* parent = nullptr, std::vector<std::string>* errors = nullptr);

// The detailed forms. BuildScene opens a build on `scene`, builds the
// document's objects and resolves references; with `finish` it closes the
// build (running the lifecycle), without it the caller only inspects and
// discards the scene (the asset checker). `resolveAbsolute` false skips "@/"
// references (a template checked on its own).
bool BuildScene(Scene& scene, Assets& assets, const ComponentRegistry& registry, const Document& document, bool finish,
                SceneLoadReport& report);
SceneObject* BuildObject(Scene& scene, Assets& assets, const ComponentRegistry& registry, const FieldNode& object,
                         SceneObject* parent, bool finish, bool resolveAbsolute, SceneLoadReport& report);
SceneObject* BuildTemplate(Scene& scene, Assets& assets, const ComponentRegistry& registry,
                           std::string_view templateName, SceneObject* parent, bool finish, bool resolveAbsolute,
                           SceneLoadReport& report);

// The scene's name: its "name" member, else the file stem.
std::string SceneDocumentName(const Document& document);

// A scene document built a few objects at a time, the main thread's half of
// a background load (engine/assets/async_scene_load.h). Objects come out in
// the same order, with the same ids and errors, as a whole BuildScene. The
// build on `scene` is opened here and left open: the caller closes it
// (Scene::EndBuild) when the scene may come to life.
// Once the tree stands, its PreparedWhileHeld components (engine/scene/
// held_scene.h) prepare in the following slices, then the parsed documents
// it was built from are released (Assets::ReleaseDocuments) and the engine's
// HeldSceneObserver, if it has one, hears of the scene.
class SlicedSceneBuild {
 public:
  SlicedSceneBuild(Scene& scene, Assets& assets, const ComponentRegistry& registry,
                   std::shared_ptr<const Document> document);
  ~SlicedSceneBuild();
  SlicedSceneBuild(const SlicedSceneBuild&) = delete;
  SlicedSceneBuild& operator=(const SlicedSceneBuild&) = delete;

  // Builds objects until `seconds` of wall time have passed (at least one
  // object per call; a template instance is built whole), then the
  // references once everything stands. True when the tree is complete.
  bool Step(double seconds);
  const SceneLoadReport& report() const;

 private:
  void ResolveReferences();
  void Finish();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
