// The game's built-in resources: every document under the assets folder, the
// design records, the sprite library and the sound names, loaded on first use
// and kept for the life of the engine so that they outlive every scene.
//
//   assets/scenes/*.scene.json    scene trees (engine/assets/scene_loader.h)
//   assets/templates/**.json      object trees instanced by "template": "stages/thief1"
//   assets/design/**.json         design records: {"type": "Stage", "records": [{...}, ...]}
//   assets/sprites/*.json         the sprite library (engine/render/sprite.h)
//   assets/sounds/*.wav           clips; their names (file stems) are the sound names
//   anything else                 plain data read with ReadData (words, remote defaults, ...)
//
// Design records. A design file holds records of one registered design type
// (ComponentRegistry::RegisterDesign). A record is addressed as
// "asset:design/<file>#<id>": its id is its "$id" member (a string or an
// integer) when it has one, else its position in "records" counted from 1, so
// "asset:design/stages#12" is the twelfth stage. "asset:design/<file>" without
// an id names the only record of a one-record file (the SDK settings).
// Records are created before any of their fields are read, so records of
// different files may refer to each other in any order.
//
// Reach it as Engine::Current().Get<Assets>() (or Assets::Of(engine, registry)).
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/document.h"
#include "engine/assets/load_context.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace engine {

class Assets final : public System {
 public:
  // `rootDir` is the assets folder; "" reads no files (only added sources).
  // The registry must outlive the Assets.
  Assets(std::string rootDir, const ComponentRegistry& registry);
  ~Assets() override;

  // Installs an Assets on the engine (replacing nothing: call once).
  static Assets& Install(Engine& engine, std::string rootDir, const ComponentRegistry& registry);
  // The engine's Assets, installed without a folder when there is none yet.
  static Assets& Of(Engine& engine, const ComponentRegistry& registry);

  const std::string& rootDir() const { return rootDir_; }
  const ComponentRegistry& registry() const { return *registry_; }

  // ---- documents ----

  // A document given as text, read as if it were the file `path` under the
  // folder ("templates/stages/thief1.json"); it wins over a file there.
  void AddSource(std::string path, std::string text);
  // Every .json document under `folder` ("" = all), files and sources,
  // relative to the root, sorted.
  std::vector<std::string> ListDocuments(std::string_view folder = {}) const;
  // The parsed document, cached unless `cache` is false. Null when missing
  // or not JSON; the errors of a cached document go to `sink` the first time
  // only (later calls return null quietly).
  std::shared_ptr<const Document> Load(std::string_view path, ErrorSink& sink, bool cache = true);
  bool Exists(std::string_view path) const;
  // Drops every cached document (a scene's templates once it is loaded);
  // a later Load reads the file again. Sprite libraries and design files
  // are never cached: they are read once into sprites and records.
  void ReleaseDocuments();
  size_t cachedDocumentCount() const { return documents_.size(); }
  // Reads documents off the main thread: a copy of the folder and the added
  // sources, thread-safe (const) and independent of this Assets.
  class Reader {
   public:
    // The text of the document `path`, as Load would read it.
    bool ReadText(std::string_view path, std::string& text, std::string& problem) const;

   private:
    friend class Assets;
    std::string rootDir_;
    std::map<std::string, std::string, std::less<>> sources_;
  };
  std::shared_ptr<const Reader> MakeReader() const;
  // A document parsed elsewhere (a background scene load) for the next Load
  // of `path`, which takes it, with its errors, instead of reading the file.
  void Prepare(std::string path, std::shared_ptr<const Document> document, std::vector<AssetError> errors);
  size_t preparedDocumentCount() const { return prepared_.size(); }
  bool spritesLoaded() const { return spritesLoaded_; }

  // "stages/thief1" -> templates/stages/thief1.json. Names are relative paths
  // without "..".
  static bool IsSafeName(std::string_view name);

  // ---- design records ----

  struct DesignFile {
    std::string path;  // "design/stages"
    std::string type;  // registered design type name
    bool loaded = false;
    std::vector<std::unique_ptr<DesignAsset>> records;
    std::vector<std::string> ids;
    DesignAsset* Find(std::string_view id) const;
  };
  // `file` is "design/stages"; null when the file is missing or unusable.
  DesignFile* LoadDesignFile(std::string_view file, ErrorSink& sink);
  void LoadAllDesigns(ErrorSink& sink);
  // Loaded design files, by path.
  const std::map<std::string, std::unique_ptr<DesignFile>, std::less<>>& designFiles() const { return designs_; }

  // "asset:design/stages#12" (or "design/stages#12"); null when it names no
  // record of type T. Errors are logged.
  template <class T>
  T* Record(std::string_view reference) {
    return dynamic_cast<T*>(FindRecord(reference));
  }
  // Every record of a file that is a T, in file order.
  template <class T>
  std::vector<T*> Records(std::string_view file) {
    ErrorSink log(nullptr);
    std::vector<T*> out;
    if (DesignFile* f = LoadDesignFile(file, log)) Collect(*f, out);
    return out;
  }
  // Every record of type T in every design file.
  template <class T>
  std::vector<T*> AllRecords() {
    ErrorSink log(nullptr);
    LoadAllDesigns(log);
    std::vector<T*> out;
    for (auto& [path, f] : designs_) Collect(*f, out);
    return out;
  }
  DesignAsset* FindRecord(std::string_view reference);

  // ---- sprites ----

  // Loads every sprites/*.json once; sprites with problems are left out.
  void LoadSprites(ErrorSink& sink);
  std::shared_ptr<const Sprite> FindSprite(std::string_view name);
  // A sprite made in code; replaces one of the same name.
  void AddSprite(std::shared_ptr<const Sprite> sprite);
  size_t spriteCount();
  std::vector<std::string> spriteNames();

  // ---- sounds ----

  // Names are the stems of the files under sounds/ plus the names added here
  // (clips synthesised in code). While there are none at all, every name is
  // accepted.
  void AddSoundName(std::string name);
  // Only names of real clips pass, even while there are none (the validator:
  // a game without its sounds folder would play silence).
  void RequireKnownSounds() { requireKnownSounds_ = true; }
  bool HasSound(std::string_view name);
  std::vector<std::string> soundNames();
  // A shared token for a known sound name (what FieldContext::Resource hands out).
  std::shared_ptr<const void> SoundToken(std::string_view name);

  // ---- plain data ----

  // Reads a data file into a described record; false when the file is
  // missing or not JSON. Field errors are reported and leave defaults.
  template <class T>
  bool ReadData(std::string_view path, T& out, std::vector<AssetError>* errors = nullptr) {
    ErrorSink sink(errors);
    return ReadDataInto(path, DescribedFields<T>(), &out, RecordTypeName(typeid(T)), sink);
  }
  bool ReadDataInto(std::string_view path, const std::vector<FieldInfo>& fields, void* object, std::string_view what,
                    ErrorSink& sink);

 private:
  template <class T>
  static void Collect(const DesignFile& f, std::vector<T*>& out) {
    for (const auto& r : f.records)
      if (T* t = dynamic_cast<T*>(r.get())) out.push_back(t);
  }
  bool ReadText(std::string_view path, std::string& text, std::string& problem) const;
  void ScanSounds();

  struct CachedDocument {
    std::shared_ptr<const Document> doc;
  };
  struct PreparedDocument {
    std::shared_ptr<const Document> doc;
    std::vector<AssetError> errors;
  };

  std::string rootDir_;
  const ComponentRegistry* registry_;
  std::map<std::string, std::string, std::less<>> sources_;
  std::map<std::string, CachedDocument, std::less<>> documents_;
  std::map<std::string, PreparedDocument, std::less<>> prepared_;
  std::map<std::string, std::unique_ptr<DesignFile>, std::less<>> designs_;
  bool allDesignsLoaded_ = false;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
  bool spritesLoaded_ = false;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> sounds_;
  bool soundsScanned_ = false;
  bool requireKnownSounds_ = false;
  std::shared_ptr<const void> anySound_;
};

}  // namespace engine
