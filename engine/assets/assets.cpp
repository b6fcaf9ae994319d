/*
 * Turns asset names into parsed documents, design records, sprites and sound tokens, doing the
 * work on first request and keeping the results in maps. Text comes from added sources before
 * files under the root folder, and Load parses it unless a prepared document is waiting. Design
 * files and sprite libraries pass through Load uncached, and only the records and sprites built
 * from them are kept. The once-only flags are set before their work begins, so a failed or nested
 * request does not start the same scan again. Problems go to an ErrorSink, and lookups that have
 * no sink from their caller make their own.
 */
#include "engine/assets/assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/regular_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Authored documents are small; anything larger is a mistake, not a level.
constexpr std::uintmax_t kMaxDocumentBytes = 64u << 20;

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the suffix.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The audio layer plays WAV files only: a clip in another format would
// play as silence, so it provides no sound name.
bool IsAudioFile(const fs::path& p) { return p.extension() == ".wav"; }

// "sprites/ui.json" gives "sprites", and a path without a slash gives an empty string.
std::string FolderOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

// Trailing slashes are trimmed so that paths can be joined with a single "/", but a root of just
// "/" is kept. `anySound_` must be non-null, because SoundToken returns it to mean that a name is
// accepted.
Assets::Assets(std::string rootDir, const ComponentRegistry& registry)
    : rootDir_(std::move(rootDir)), registry_(&registry), anySound_(std::make_shared<const std::string>()) {
  while (rootDir_.size() > 1 && rootDir_.back() == '/') rootDir_.pop_back();
}

Assets::~Assets() = default;

// The engine takes ownership, so the returned reference is valid only as long as the engine keeps
// the system.
Assets& Assets::Install(Engine& engine, std::string rootDir, const ComponentRegistry& registry) {
  return *engine.Add(std::make_unique<Assets>(std::move(rootDir), registry));
}

// `registry` matters only when nothing is installed yet; an existing Assets keeps the registry it
// was built with.
Assets& Assets::Of(Engine& engine, const ComponentRegistry& registry) {
  if (Assets* a = engine.Get<Assets>()) return *a;
  return Install(engine, std::string(), registry);
}

// ---- documents ----

void Assets::ReleaseDocuments() {
  // Only the maps let go here: a caller that still holds a shared_ptr keeps its document. Prepared
  // documents that no Load has taken are dropped too, along with their errors.
  documents_.clear();
  prepared_.clear();
}

// Parsed copies of the old text must go, or the next Load would return them. Clearing the flags
// makes the next sprite or design request list its folder again and so find a path added after the
// first scan.
void Assets::AddSource(std::string path, std::string text) {
  documents_.erase(path);
  prepared_.erase(path);
  if (path.rfind("sprites/", 0) == 0) spritesLoaded_ = false;
  if (path.rfind("design/", 0) == 0) allDesignsLoaded_ = false;
  sources_[std::move(path)] = std::move(text);
}

// Checks the name one slash-separated part at a time. "stages/thief1" passes, while "a//b" fails
// on its empty part and "a/../b" on "..". Backslashes are refused because some platforms treat
// them as separators, and a NUL because it would end the path early in a C call.
bool Assets::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::vector<std::string> Assets::ListDocuments(std::string_view folder) const {
  std::set<std::string> out;
  // The added slash keeps "design" from matching "designs/x.json". An empty folder gives an empty
  // prefix, which matches every source.
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  for (const auto& [path, text] : sources_)
    if (path.rfind(prefix, 0) == 0 && EndsWith(path, ".json")) out.insert(path);
  // The set holds a path once even when it is both a source and a file, and it provides the sorted
  // order.
  if (!rootDir_.empty()) {
    std::error_code ec;
    const fs::path base = fs::path(rootDir_) / std::string(folder);
    if (fs::is_directory(base, ec)) {
      // The error_code overloads report failure instead of throwing, and an error while advancing
      // ends the walk with what was found so far.
      for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Made relative to the root, not to `folder`, so that files have the same form as source
        // keys, such as "design/stages.json". Results that start with a dot are left out.
        std::string rel = fs::relative(it->path(), rootDir_, ec).generic_string();
        if (!ec && !rel.empty() && rel[0] != '.') out.insert(rel);
      }
    }
  }
  return {out.begin(), out.end()};
}

// Looks in the same order as ReadDocumentText. With an empty root a relative path is resolved
// against the working directory. True does not promise that Load succeeds, since size and content
// are not checked.
bool Assets::Exists(std::string_view path) const {
  if (sources_.count(path)) return true;
  std::error_code ec;
  const fs::path p = (fs::path(path).is_absolute() || rootDir_.empty()) ? fs::path(path) : fs::path(rootDir_) / path;
  return fs::is_regular_file(p, ec);
}

namespace {

// Takes the folder and sources as arguments so that Assets and its Reader share one lookup. `text`
// is assigned only on success; on failure `problem` holds a phrase that Load puts after "found".
bool ReadDocumentText(const std::string& rootDir, const std::map<std::string, std::string, std::less<>>& sources,
                      std::string_view path, std::string& text, std::string& problem) {
  if (auto it = sources.find(path); it != sources.end()) {
    text = it->second;
    return true;
  }
  const fs::path p = (fs::path(path).is_absolute() || rootDir.empty()) ? fs::path(path) : fs::path(rootDir) / path;
  if (!IsRegularFile(p.string())) {
    problem = "no such file";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(p.string(), bytes, problem, kMaxDocumentBytes)) {
    // The size failure is recognised by its opening words, so this test depends on the wording
    // ReadRegularFile uses.
    if (problem.rfind("larger than", 0) == 0) problem = "more bytes than a document may hold: " + problem;
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool Assets::ReadText(std::string_view path, std::string& text, std::string& problem) const {
  return ReadDocumentText(rootDir_, sources_, path, text, problem);
}

bool Assets::Reader::ReadText(std::string_view path, std::string& text, std::string& problem) const {
  return ReadDocumentText(rootDir_, sources_, path, text, problem);
}

// The sources are copied, so an AddSource made later does not reach a reader that already exists.
std::shared_ptr<const Assets::Reader> Assets::MakeReader() const {
  auto reader = std::make_shared<Reader>();
  reader->rootDir_ = rootDir_;
  reader->sources_ = sources_;
  return reader;
}

// A second call for the same path replaces the document and errors still waiting there.
void Assets::Prepare(std::string path, std::shared_ptr<const Document> document, std::vector<AssetError> errors) {
  prepared_[std::move(path)] = {std::move(document), std::move(errors)};
}

// Tries the cache, then a prepared document, then the text. A cache hit returns before `prepared_`
// is looked at, so a prepared document for that path stays there.
std::shared_ptr<const Document> Assets::Load(std::string_view path, ErrorSink& sink, bool cache) {
  if (cache)
    if (auto it = documents_.find(path); it != documents_.end()) return it->second.doc;
  std::shared_ptr<const Document> doc;
  std::string text, problem;
  // A prepared document is handed out once: its document and errors are moved out and the entry
  // erased, so an uncached Load after this reads the text again.
  if (auto it = prepared_.find(path); it != prepared_.end()) {
    doc = std::move(it->second.doc);
    for (AssetError& e : it->second.errors) sink.Add(std::move(e));
    prepared_.erase(it);
  } else if (!ReadText(path, text, problem)) {
    sink.Add({std::string(path), "", fmt::format("expected a JSON document, found {}", problem)});
  } else {
    std::vector<AssetError> errors;
    doc = Document::Parse(text, std::string(path), errors);
    for (AssetError& e : errors) sink.Add(std::move(e));
  }
  // Null is stored as well, so a missing or broken document is not read and reported again until
  // AddSource or ReleaseDocuments drops the entry.
  if (cache) documents_[std::string(path)].doc = doc;
  return doc;
}

// ---- design records ----

DesignAsset* Assets::DesignFile::Find(std::string_view id) const {
  // `ids` and `records` run in parallel, so index i must mean the same record in both. The first
  // match wins when an id occurs twice.
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return records[i].get();
  return nullptr;
}

Assets::DesignFile* Assets::LoadDesignFile(std::string_view file, ErrorSink& sink) {
  if (auto it = designs_.find(file); it != designs_.end()) return it->second->loaded ? it->second.get() : nullptr;
  // The entry goes into `designs_` before anything is read. If a check below fails it stays with
  // `loaded` false, and later calls return null without reading or reporting again. `f` stays
  // valid after the move because the object itself is on the heap.
  auto owned = std::make_unique<DesignFile>();
  DesignFile& f = *owned;
  f.path = std::string(file);
  designs_.emplace(f.path, std::move(owned));

  // Read once into records: the parsed document goes when this returns.
  auto doc = Load(f.path + ".json", sink, /*cache=*/false);
  if (!doc) return nullptr;
  LoadContext ctx(*this, sink);
  const FieldNode& root = doc->root();
  if (root.kind() != FieldNode::Kind::Object) {
    ctx.Error(root, "a design file {\"type\": \"<design type>\", \"records\": [...]}");
    return nullptr;
  }
  // Unknown members are reported but do not stop the load, unlike the checks that follow.
  for (const std::string& key : root.Keys())
    if (key != "type" && key != "records")
      ctx.Report(*root.Member(key),
                 fmt::format("expected a member of a design file (type, records), found unknown member \"{}\"", key));
  const FieldNode* typeNode = root.Member("type");
  const FieldNode* records = root.Member("records");
  // A missing member has no node of its own, so the error is then placed at the root.
  if (!typeNode || typeNode->kind() != FieldNode::Kind::String) {
    ctx.Error(typeNode ? *typeNode : root, "a design file with a \"type\" string");
    return nullptr;
  }
  const ComponentRegistry::DesignEntry* entry = registry_->FindDesign(typeNode->AsString());
  if (!entry) {
    std::vector<std::string> names;
    std::string list;
    for (const auto& d : registry_->designs()) {
      names.push_back(d.name);
      list += (list.empty() ? "" : ", ") + d.name;
    }
    ctx.Report(*typeNode, fmt::format("expected a design type ({}), found \"{}\"{}", list, typeNode->AsString(),
                                      Suggest(typeNode->AsString(), names)));
    return nullptr;
  }
  if (!records || records->kind() != FieldNode::Kind::Array) {
    ctx.Error(records ? *records : root, "a design file with a \"records\" array");
    return nullptr;
  }
  f.type = entry->name;

  // Every record exists before any field is read: references between
  // records, in this file or others, need only the address.
  f.records.reserve(records->size());
  // The position counted from 1 is the default id: the third record without "$id" is "3", while
  // "$id": 7 makes it "7". A bad "$id" is reported and the position kept. Every element gets a
  // record, even a faulty one, so the positions of later records do not shift.
  for (size_t i = 0; i < records->size(); ++i) {
    const FieldNode& r = *records->At(i);
    std::string id = std::to_string(i + 1);
    if (const FieldNode* idNode = r.kind() == FieldNode::Kind::Object ? r.Member("$id") : nullptr) {
      if (idNode->kind() == FieldNode::Kind::String && !idNode->AsString().empty()) {
        id = idNode->AsString();
      } else if (idNode->kind() == FieldNode::Kind::Int) {
        id = std::to_string(idNode->AsInt());
      } else {
        ctx.Error(*idNode, "a record id (a non-empty string or an integer)");
      }
      if (f.Find(id)) ctx.Report(*idNode, fmt::format("expected a record id used once, found \"{}\" again", id));
    }
    f.records.push_back(entry->create());
    f.ids.push_back(std::move(id));
  }
  // Set before the fields are read, so that a field referring back to this file gets its records
  // and not null.
  f.loaded = true;

  // "$id" was consumed in the first pass, so the field reader must not treat it as a field of the
  // type.
  static const std::vector<std::string_view> kReserved = {"$id"};
  // dynamic_cast to void* gives the address of the complete object, which can differ from the
  // DesignAsset base pointer. The entry's fields describe the complete type.
  for (size_t i = 0; i < records->size(); ++i)
    ReadDescribedExcept(*entry->fields, dynamic_cast<void*>(f.records[i].get()), *records->At(i), ctx, entry->name,
                        kReserved);
  return &f;
}

// The last five characters, ".json", are cut off because LoadDesignFile adds them itself:
// "design/stages.json" is passed as "design/stages". Files already loaded through a reference are
// simply found again.
void Assets::LoadAllDesigns(ErrorSink& sink) {
  if (allDesignsLoaded_) return;
  allDesignsLoaded_ = true;
  for (const std::string& path : ListDocuments("design"))
    LoadDesignFile(std::string_view(path).substr(0, path.size() - 5), sink);
}

// "asset:design/stages#12" splits into the file "design/stages" and the id "12". The file name is
// checked before any loading, so an absolute path or one with ".." gives null.
DesignAsset* Assets::FindRecord(std::string_view reference) {
  if (reference.rfind("asset:", 0) == 0) reference.remove_prefix(6);
  const size_t hash = reference.find('#');
  const std::string_view file = reference.substr(0, hash);
  if (!IsSafeName(file)) return nullptr;
  ErrorSink log(nullptr);
  DesignFile* f = LoadDesignFile(file, log);
  if (!f) return nullptr;
  // Without an id the reference is only clear when the file has exactly one record; none or
  // several give null.
  if (hash == std::string_view::npos) return f->records.size() == 1 ? f->records.front().get() : nullptr;
  return f->Find(reference.substr(hash + 1));
}

// ---- sprites ----

void Assets::LoadSprites(ErrorSink& sink) {
  if (spritesLoaded_) return;
  spritesLoaded_ = true;
  // Where each library sprite was defined, for duplicate reports.
  std::map<std::string, std::string, std::less<>> where;
  // `where` covers this pass only, so a library sprite that shares its name with one made in code
  // is not reported as a duplicate.
  for (const std::string& path : ListDocuments("sprites")) {
    // Read once into sprites_: the parsed document goes as soon as it is read.
    auto doc = Load(path, sink, /*cache=*/false);
    if (!doc) continue;
    LoadContext ctx(*this, sink);
    const FieldNode& root = doc->root();
    const FieldNode* list = root.kind() == FieldNode::Kind::Object ? root.Member("sprites") : nullptr;
    if (!list || list->kind() != FieldNode::Kind::Array) {
      ctx.Error(list ? *list : root, "a sprite library {\"sprites\": [...]}");
      continue;
    }
    for (const std::string& key : root.Keys())
      if (key != "sprites")
        ctx.Report(*root.Member(key),
                   fmt::format("expected a member of a sprite library (sprites), found unknown member \"{}\"", key));
    // Image paths are taken relative to the library's own folder: root "assets" and
    // "sprites/ui.json" give "assets/sprites".
    const std::string folder = rootDir_.empty() ? FolderOf(path) : rootDir_ + "/" + FolderOf(path);
    for (size_t i = 0; i < list->size(); ++i) {
      const FieldNode& node = *list->At(i);
      auto sprite = std::make_shared<Sprite>();
      ReadDescribed(DescribedFields<Sprite>(), sprite.get(), node, ctx, "Sprite");
      if (node.kind() != FieldNode::Kind::Object) continue;
      bool usable = true;
      // All problems of a sprite are reported before it is skipped, so an author sees them
      // together.
      for (const std::string& problem : ValidateSprite(*sprite)) {
        ctx.Report(node,
                   fmt::format("expected a usable sprite, found \"{}\" with a problem: {}", sprite->name, problem));
        usable = false;
      }
      // Images stay inside the assets folder: an authored "/dev/stdin" must
      // not hang the game.
      if (usable && sprite->isImage() && !IsSafeName(sprite->image)) {
        ctx.Report(*node.Member("image"),
                   fmt::format("expected a PNG path inside the sprites folder, found \"{}\"", sprite->image));
        usable = false;
      }
      // Runs after the name check, which has to see the path as authored and not the resolved one.
      // LoadImageSize is also told whether the document gives a "size" of its own.
      if (usable && sprite->isImage()) {
        ResolveImagePath(*sprite, folder);
        std::string error;
        if (!LoadImageSize(*sprite, node.Member("size") != nullptr, error)) {
          ctx.Report(*node.Member("image"),
                     fmt::format("expected a readable PNG, found \"{}\" ({})", sprite->name, error));
          usable = false;
        }
      }
      if (!usable) continue;
      const FieldNode* nameNode = node.Member("name");
      const AssetError location = ErrorAt(node, "");
      const std::string here = location.file + " " + location.pointer;
      // Only usable sprites reach this point, so a broken definition does not claim its name.
      // Among usable ones the first keeps it, and a later one is reported with the place of the
      // first.
      if (auto it = where.find(sprite->name); it != where.end()) {
        ctx.Report(nameNode ? *nameNode : node,
                   fmt::format("expected a sprite name used once, found \"{}\" again (first at {})", sprite->name,
                               it->second));
        continue;
      }
      where.emplace(sprite->name, here);
      // Sprites made in code win over the library.
      sprites_.emplace(sprite->name, std::move(sprite));
    }
  }
}

// The result shares ownership, so a holder keeps its sprite even after AddSprite replaces that
// name.
std::shared_ptr<const Sprite> Assets::FindSprite(std::string_view name) {
  if (!spritesLoaded_) {
    ErrorSink log(nullptr);
    LoadSprites(log);
  }
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

// Does not trigger the library load; a later one leaves this entry alone because it inserts only
// names that are absent. The name is copied out first, since `sprite` is moved into the map.
void Assets::AddSprite(std::shared_ptr<const Sprite> sprite) {
  if (!sprite) return;
  std::string name = sprite->name;
  sprites_[std::move(name)] = std::move(sprite);
}

size_t Assets::spriteCount() {
  if (!spritesLoaded_) {
    ErrorSink log(nullptr);
    LoadSprites(log);
  }
  return sprites_.size();
}

std::vector<std::string> Assets::spriteNames() {
  // Called only for its side effect of loading the library.
  spriteCount();
  std::vector<std::string> out;
  for (const auto& [name, s] : sprites_) out.push_back(name);
  return out;
}

// ---- sounds ----

void Assets::ScanSounds() {
  // Scanned once, so clips that appear in the folder later are not noticed. Without a root folder
  // only names from AddSoundName exist.
  if (soundsScanned_) return;
  soundsScanned_ = true;
  if (rootDir_.empty()) return;
  std::error_code ec;
  const fs::path base = fs::path(rootDir_) / "sounds";
  if (!fs::is_directory(base, ec)) return;
  // Only the folder itself: the audio layer opens sounds/<name>.wav.
  for (auto it = fs::directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // The stem is the name: "sounds/coin.wav" adds "coin".
    if (IsAudioFile(it->path())) AddSoundName(it->path().stem().string());
  }
}

// emplace leaves an existing entry alone, so adding a name again keeps the token already handed
// out. The token is made before `name` is moved into the key.
void Assets::AddSoundName(std::string name) {
  if (name.empty()) return;
  auto token = std::make_shared<const std::string>(name);
  sounds_.emplace(std::move(name), std::move(token));
}

bool Assets::HasSound(std::string_view name) { return SoundToken(name) != nullptr; }

// An empty name gives null in every case. With no clips known, other names share `anySound_`,
// unless RequireKnownSounds was called. Once a single name is known, unknown names give null, so
// adding the first one makes the check strict.
std::shared_ptr<const void> Assets::SoundToken(std::string_view name) {
  ScanSounds();
  if (name.empty()) return nullptr;
  if (auto it = sounds_.find(name); it != sounds_.end()) return it->second;
  // Nothing is known about the clips: every name is accepted.
  if (sounds_.empty() && !requireKnownSounds_) return anySound_;
  return nullptr;
}

// Can be empty while HasSound still accepts names, so an empty list does not mean that every name
// is refused.
std::vector<std::string> Assets::soundNames() {
  ScanSounds();
  std::vector<std::string> out;
  for (const auto& [name, token] : sounds_) out.push_back(name);
  return out;
}

// ---- plain data ----

bool Assets::ReadDataInto(std::string_view path, const std::vector<FieldInfo>& fields, void* object,
                          std::string_view what, ErrorSink& sink) {
  // Uses the cache, so reading the same path again reuses the parsed document. After a failed load
  // a repeat returns false without adding a new error.
  auto doc = Load(path, sink);
  if (!doc) return false;
  LoadContext ctx(*this, sink);
  ReadDescribed(fields, object, doc->root(), ctx, what);
  return true;
}

}  // namespace engine
