/*
 * Loads a scene over several frames as a small state machine. StartWorker gathers on the main
 * thread what the reading needs, ReadAhead parses the files, and the result crosses over once
 * through prepared_ under mutex_. SceneLoads calls Step at the end of each frame, which takes that
 * result, builds the tree in slices and activates it when allowed. Only the main thread touches
 * state_; the worker uses just the path, the cancel flag, the mutex and prepared_. Cancel joins
 * the worker before anything is torn down.
 */
#include "engine/assets/async_scene_load.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/threads.h"

namespace engine {

// What the worker hands over: parsed documents by path, with their errors.
struct AsyncSceneLoad::Prepared {
  // A null doc with errors is a file that did not parse; a null doc without errors is one that
  // could not be read.
  struct Entry {
    std::shared_ptr<const Document> doc;
    std::vector<AssetError> errors;
  };
  std::string scenePath;
  Entry scene;
  std::string readProblem;  // the scene file could not be read
  // Keyed by path with folder and extension, such as "templates/stages/thief1.json", the form in
  // which BeginBuilding passes them to Assets::Prepare. The scene's own document is kept apart.
  std::map<std::string, Entry> documents;
};

namespace {

// Everything a scene document names that the worker can read ahead.
struct Wanted {
  std::set<std::string> templates;  // "stages/thief1"
  std::set<std::string> designs;    // "design/stages"
};

// Goes by the shape of the JSON alone, at any depth, without knowing component types. The sets
// drop repeats, so a template used ten times is read once.
void CollectWanted(const FieldNode& node, Wanted& out) {
  switch (node.kind()) {
    case FieldNode::Kind::Object:
      for (const std::string& key : node.Keys()) {
        const FieldNode* member = node.Member(key);
        if (key == "template" && member->kind() == FieldNode::Kind::String) {
          // ReadAhead turns the name into a file path, so a name such as "../x" is not collected.
          if (Assets::IsSafeName(member->AsString())) out.templates.insert(member->AsString());
          continue;
        }
        CollectWanted(*member, out);
      }
      break;
    case FieldNode::Kind::Array:
      for (size_t i = 0; i < node.size(); ++i) CollectWanted(*node.At(i), out);
      break;
    case FieldNode::Kind::String: {
      constexpr std::string_view kDesign = "asset:design/";
      const std::string s = node.AsString();
      // For "asset:design/stages#boss" the '#' is at 19, so 13 characters from position 6 give
      // "design/stages". Without a '#', npos minus 6 is still larger than any string, and substr
      // runs to the end.
      if (s.rfind(kDesign, 0) == 0) out.designs.insert(s.substr(6, s.find('#') - 6));
      break;
    }
    default:
      break;
  }
}

// A file that cannot be read gives an empty entry, and the reason goes only to a caller that
// passes problemOut, as is done for the scene file.
AsyncSceneLoad::Prepared::Entry ParseFile(const Assets::Reader& reader, const std::string& path,
                                          std::string* problemOut = nullptr) {
  AsyncSceneLoad::Prepared::Entry entry;
  std::string text, problem;
  if (!reader.ReadText(path, text, problem)) {
    if (problemOut) *problemOut = problem;
    return entry;
  }
  entry.doc = Document::Parse(text, path, entry.errors);
  return entry;
}

// The worker's whole job. Reads nothing of the engine; stops between files
// once cancelled.
std::unique_ptr<AsyncSceneLoad::Prepared> ReadAhead(const Assets::Reader& reader, const std::string& scenePath,
                                                    std::vector<std::string> sprites,
                                                    const std::set<std::string>& loadedDesigns,
                                                    const std::atomic<bool>& cancelled) {
  auto out = std::make_unique<AsyncSceneLoad::Prepared>();
  out->scenePath = scenePath;
  out->scene = ParseFile(reader, scenePath, &out->readProblem);
  // The result is returned even though the scene failed, because Step takes a null prepared_ to
  // mean that reading goes on.
  if (!out->scene.doc) return out;
  Wanted wanted;
  CollectWanted(out->scene.doc->root(), wanted);
  // Templates name templates: read until no new name turns up.
  std::set<std::string> read;
  // The search starts over each time because a template just read may add names that sort before
  // the current one.
  while (!cancelled) {
    auto next = std::find_if(wanted.templates.begin(), wanted.templates.end(),
                             [&](const std::string& t) { return !read.count(t); });
    if (next == wanted.templates.end()) break;
    const std::string name = *next;
    // Marked before the file is read, so a missing template is not tried again and templates that
    // name each other in a circle still come to an end.
    read.insert(name);
    const std::string path = "templates/" + name + ".json";
    auto entry = ParseFile(reader, path);
    if (entry.doc) CollectWanted(entry.doc->root(), wanted);
    // A template that did not parse is passed on with its errors; one that could not be read is
    // left out.
    if (entry.doc || !entry.errors.empty()) out->documents[path] = std::move(entry);
  }
  // Design files are read one level deep: references inside them are not followed here.
  for (const std::string& design : wanted.designs) {
    if (cancelled) break;
    if (loadedDesigns.count(design)) continue;
    auto entry = ParseFile(reader, design + ".json");
    if (entry.doc) out->documents[design + ".json"] = std::move(entry);
  }
  for (const std::string& path : sprites) {
    if (cancelled) break;
    auto entry = ParseFile(reader, path);
    if (entry.doc) out->documents[path] = std::move(entry);
  }
  return out;
}

std::vector<std::string> Strings(const std::vector<AssetError>& errors) {
  std::vector<std::string> out;
  for (const AssetError& e : errors) out.push_back(e.ToString());
  return out;
}

}  // namespace

std::shared_ptr<AsyncSceneLoad> AsyncSceneLoad::Start(Engine& engine, const ComponentRegistry& registry,
                                                      std::string path, Options options) {
  std::shared_ptr<AsyncSceneLoad> load(new AsyncSceneLoad(engine, registry, std::move(path), options));
  // SceneLoads shares ownership, so the load keeps running even if the caller drops the returned
  // pointer.
  SceneLoads::Of(engine).Add(load);
  load->StartWorker();
  return load;
}

AsyncSceneLoad::AsyncSceneLoad(Engine& engine, const ComponentRegistry& registry, std::string path, Options options)
    : engine_(engine), registry_(registry), path_(std::move(path)), options_(options) {}

// The worker uses this object, and destroying a std::thread that is still joinable ends the
// process, so the join in Cancel has to come first.
AsyncSceneLoad::~AsyncSceneLoad() { Cancel(); }

void AsyncSceneLoad::StartWorker() {
  Assets& assets = Assets::Of(engine_, registry_);
  std::vector<std::string> sprites;
  // An empty list makes ReadAhead skip the sprite step when the library is already there.
  if (!assets.spritesLoaded()) sprites = assets.ListDocuments("sprites");
  std::set<std::string> loadedDesigns;
  for (const auto& [file, f] : assets.designFiles()) loadedDesigns.insert(file);
  // Sprites and design names are captured by value, so the worker never looks into Assets while
  // the main thread changes it. The list of sprites is moved out when this runs, so it is good for
  // one call.
  std::function<void()> read = [this, reader = assets.MakeReader(), sprites = std::move(sprites),
                                loadedDesigns = std::move(loadedDesigns)]() mutable {
    auto prepared = ReadAhead(*reader, path_, std::move(sprites), loadedDesigns, cancelled_);
    // The lock covers only the hand-over, not the reading, so Step does not wait for the disk.
    std::lock_guard<std::mutex> lock(mutex_);
    prepared_ = std::move(prepared);
  };
  const auto readFrom =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(options_.workerDelaySeconds));
  if constexpr (!kHasThreads) {
    mainThreadRead_ = std::move(read);
    mainThreadReadFrom_ = readFrom;
    return;
  }
  worker_ = std::thread([this, read = std::move(read), readFrom] {
    // In small sleeps, so that a cancel is not kept waiting.
    while (!cancelled_ && std::chrono::steady_clock::now() < readFrom)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!cancelled_) read();
  });
}

// The order matters: the flag makes the worker stop, the join waits for at most the file in hand,
// and only then is anything dropped. Calling it again, or on a finished load, leaves the state as
// it is.
void AsyncSceneLoad::Cancel() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
  mainThreadRead_ = nullptr;
  if (isDone()) return;
  // The build was made with a reference to the held scene, so it goes first.
  build_.reset();
  held_.reset();
  state_ = State::Cancelled;
}

// The states run on into one another, so a small scene can be picked up, built and activated in a
// single call.
void AsyncSceneLoad::Step() {
  if (state_ == State::Reading) {
    // Without threads the reading is this frame's work, once its time has come.
    if (mainThreadRead_ && std::chrono::steady_clock::now() >= mainThreadReadFrom_)
      std::exchange(mainThreadRead_, {})();
    std::unique_ptr<Prepared> prepared;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      prepared = std::move(prepared_);
    }
    if (!prepared) return;
    // Storing prepared_ is the worker's last act, so this join is short.
    if (worker_.joinable()) worker_.join();
    BeginBuilding(*prepared);
    if (state_ != State::Building) return;
  }
  // The build's Step returns true once the tree is complete. A scene not yet allowed stays Built
  // and is asked again each frame.
  if (state_ == State::Building && build_->Step(options_.sliceSeconds)) state_ = State::Built;
  if (state_ == State::Built && allowActivation_) Activate();
}

void AsyncSceneLoad::BeginBuilding(Prepared& prepared) {
  if (!prepared.scene.doc) {
    std::vector<std::string> errors = Strings(prepared.scene.errors);
    if (!prepared.readProblem.empty())
      errors.push_back(fmt::format("{}: expected a JSON document, found {}", path_, prepared.readProblem));
    Fail(errors);
    return;
  }
  Assets& assets = Assets::Of(engine_, registry_);
  // Handed over before the build is made, so that it can find its templates and design files
  // already parsed.
  for (auto& [path, entry] : prepared.documents) assets.Prepare(path, std::move(entry.doc), std::move(entry.errors));
  held_ = std::make_unique<Scene>(&engine_, SceneDocumentName(*prepared.scene.doc));
  build_ = std::make_unique<SlicedSceneBuild>(*held_, assets, registry_, prepared.scene.doc);
  parseErrors_ = Strings(prepared.scene.errors);
  state_ = State::Building;
}

void AsyncSceneLoad::Activate() {
  for (const std::string& e : parseErrors_) Log::Error("[ Assets ] " + e);
  // The report belongs to the build, so it is logged before the build is dropped.
  for (const AssetError& e : build_->report().errors) Log::Error("[ Assets ] " + e.ToString());
  build_.reset();
  Scene* scene = engine_.AdoptScene(std::move(held_));
  active_ = scene;
  // Done before the old scene goes: its owner of this load cancels it then.
  state_ = State::Active;
  // The replaced scene goes before the new one comes to life, so that what
  // the new one looks up at its creation (the main camera) is its own.
  for (size_t i = 0; options_.replacing && i < engine_.sceneCount(); ++i)
    if (engine_.scene(i) == options_.replacing) {
      engine_.UnloadScene(options_.replacing);
      break;
    }
  scene->EndBuild();
  engine_.NotifySceneLoaded(scene);
  // The tree stands: its templates need not stay parsed.
  if (auto* assets = engine_.Get<Assets>()) assets->ReleaseDocuments();
  Finish();
}

void AsyncSceneLoad::Fail(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) Log::Error("[ Assets ] " + e);
  Log::Error(fmt::format("[ Assets ] the scene {} could not be loaded", path_));
  state_ = State::Failed;
  // Counted, and the state set, before Finish, so that the callback sees both.
  ++SceneLoads::Of(engine_).failures_;
  Finish();
}

// Called after a success or a failure but not after Cancel. The callback runs from a local, so it
// may set another through OnDone without destroying itself.
void AsyncSceneLoad::Finish() {
  if (auto fn = std::move(onDone_)) fn(*this);
}

// ---- SceneLoads ----

SceneLoads::~SceneLoads() { CancelAll(); }

SceneLoads& SceneLoads::Of(Engine& engine) {
  if (auto* s = engine.Get<SceneLoads>()) return *s;
  return *engine.Add(std::make_unique<SceneLoads>());
}

void SceneLoads::OnEndOfFrame() {
  if (loads_.empty()) return;
  // A copy: an activation unloads scenes whose components own loads.
  const std::vector<std::shared_ptr<AsyncSceneLoad>> loads = loads_;
  // The state is checked just before each step because an earlier activation may have cancelled a
  // later load. Loads added during this pass wait for the next frame.
  for (const auto& load : loads)
    if (!load->isDone()) load->Step();
  std::erase_if(loads_, [](const auto& load) { return load->isDone(); });
}

size_t SceneLoads::reading() const {
  return static_cast<size_t>(std::count_if(
      loads_.begin(), loads_.end(), [](const auto& load) { return load->state() == AsyncSceneLoad::State::Reading; }));
}

void SceneLoads::CancelAll() {
  for (const auto& load : loads_) load->Cancel();
  loads_.clear();
}

}  // namespace engine
