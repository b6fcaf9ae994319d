/*
 * Gives load errors their place in a file, lays one JSON object over another, and turns design
 * references and resource names into loaded assets. Error and Report pass through ErrorAt, which
 * finds the file and pointer, into the ErrorSink that the whole load shares. A lookup that fails
 * reports at the node it was given and returns null, so the caller can go on and gather further
 * errors.
 */
#include "engine/assets/load_context.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/render/sprite.h"

namespace engine {

void ErrorSink::Add(AssetError error) {
  std::string text = error.ToString();
  // A repeated text leaves before the count, so count_ is the number of distinct errors, whether
  // they were listed or logged.
  if (!seen_.insert(text).second) return;
  ++count_;
  if (out_) {
    out_->push_back(std::move(error));
  } else {
    Log::Error("[ Assets ] " + text);
  }
}

// The override wins unless both sides are objects. With {"transform": {"position": P, "scale": 2}}
// below and {"transform": {"scale": 3}} above, "transform" becomes a merged node that still finds
// P and reads scale as 3.
const FieldNode* MergedNode::Member(std::string_view key) const {
  const FieldNode* o = over_->Member(key);
  const FieldNode* b = base_->Member(key);
  if (!o) return b;
  if (!b || o->kind() != Kind::Object || b->kind() != Kind::Object) return o;
  // A merged member is built once and then reused, so asking again gives the same pointer. The
  // unique_ptr keeps that address valid when merged_ grows, which matters to callers that hold on
  // to nodes.
  for (const auto& [k, node] : merged_)
    if (k == key) return node.get();
  merged_.emplace_back(std::string(key), std::make_unique<MergedNode>(b, o));
  return merged_.back().second.get();
}

std::vector<std::string> MergedNode::Keys() const {
  std::vector<std::string> keys = base_->Keys();
  // Only keys the base lacks are added, so a key present on both sides is listed once, in the
  // base's position.
  for (std::string& k : over_->Keys())
    if (!base_->Member(k)) keys.push_back(std::move(k));
  return keys;
}

AssetError ErrorAt(const FieldNode& at, std::string message) {
  // A merged node has no place of its own, so the override side is followed until a node that is
  // not merged is reached. A node that belongs to no document gets an empty file and pointer.
  const FieldNode* n = &at;
  while (const auto* m = dynamic_cast<const MergedNode*>(n)) n = m->over();
  if (const auto* d = dynamic_cast<const DocumentNode*>(n))
    return {d->document().file(), d->pointer(), std::move(message)};
  return {"", "", std::move(message)};
}

namespace {

// Counts the insertions, deletions and substitutions between two names while keeping a single row
// of the table. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, and the answer is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      // At this point row[j] is still the previous row's value while row[j - 1] is already the
      // current row's. The previous row's j - 1 value survives only in diagonal, which is why up
      // is saved before the write.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::string TypeLabel(const Assets& assets, const std::type_info& type) {
  if (const auto* d = assets.registry().FindDesign(std::type_index(type))) return d->name;
  return DemangledTypeName(type);
}

}  // namespace

std::string Suggest(std::string_view name, const std::vector<std::string>& candidates) {
  // Long inputs are not typos of short names; the bound keeps this cheap.
  if (name.size() > 64) return {};
  const std::string* best = nullptr;
  // One more than the largest distance accepted. The strict comparison below also lets the
  // earliest candidate win a tie.
  size_t bestDistance = 3;
  for (const std::string& c : candidates) {
    // A length gap above two needs more than two edits, so the table is not worth filling. Adding
    // on either side avoids unsigned wrap-around for short names.
    if (c.size() > name.size() + 2 || c.size() + 2 < name.size()) continue;
    size_t d = EditDistance(name, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = &c;
    }
  }
  return best ? fmt::format(" (did you mean \"{}\"?)", *best) : std::string();
}

void LoadContext::Error(const FieldNode& at, std::string_view expected) {
  sink_.Add(ErrorAt(at, fmt::format("expected {}, found {}", expected, DescribeNode(at))));
}

void LoadContext::Report(const FieldNode& at, std::string_view message) {
  sink_.Add(ErrorAt(at, std::string(message)));
}

// There is no scene to search here, so the assign callback is dropped uncalled and the field keeps
// what it had.
void LoadContext::DeferObject(const FieldNode& at, std::string reference, std::function<void(SceneObject*)>) {
  Report(at, fmt::format("expected a value that names no scene object, found \"{}\" (only scene objects and "
                         "templates may refer to scene objects)",
                         reference));
}

void LoadContext::DeferComponent(const FieldNode& at, std::string reference, std::function<bool(Component*)>) {
  Report(at, fmt::format("expected a value that names no component, found \"{}\" (only scene objects and "
                         "templates may refer to components)",
                         reference));
}

const DesignAsset* LoadContext::Design(const FieldNode& at, std::string_view reference, const std::type_info& type) {
  constexpr std::string_view kPrefix = "asset:";
  std::string_view rest = reference;
  if (rest.substr(0, kPrefix.size()) != kPrefix) {
    Error(at, "a design reference \"asset:design/<file>#<id>\"");
    return nullptr;
  }
  rest.remove_prefix(kPrefix.size());
  const size_t hash = rest.find('#');
  // Without a '#', hash is npos and substr takes the whole rest. "asset:design/levels#1" gives
  // file "design/levels" and id "1".
  const std::string_view file = rest.substr(0, hash);
  const bool hasId = hash != std::string_view::npos;
  const std::string_view id = hasId ? rest.substr(hash + 1) : std::string_view();
  // A '#' with nothing after it is refused here, so it is not mistaken for a reference without an
  // id.
  if (file.substr(0, 7) != "design/" || !Assets::IsSafeName(file) || (hasId && id.empty())) {
    Error(at, "a design reference \"asset:design/<file>#<id>\"");
    return nullptr;
  }
  Assets::DesignFile* f = assets_.LoadDesignFile(file, sink_);
  if (!f) {
    Report(at, fmt::format("expected a design file that loads, found \"{}\" ({}.json is missing or unreadable)",
                           reference, file));
    return nullptr;
  }
  const DesignAsset* record = nullptr;
  // Leaving out the id is allowed only while the file holds exactly one record; adding a second
  // makes such references errors.
  if (!hasId) {
    if (f->records.size() != 1) {
      Report(at, fmt::format("expected \"{}#<id>\" ({}.json holds {} records), found \"{}\"", reference, file,
                             f->records.size(), reference));
      return nullptr;
    }
    record = f->records.front().get();
  } else {
    record = f->Find(id);
    if (!record) {
      Report(at, fmt::format("expected the id of a record of {}.json, found \"{}\" (no record has id \"{}\")", file,
                             reference, id));
      return nullptr;
    }
  }
  // The match is on the exact type: a record of a derived type is refused. Asking for DesignAsset
  // itself accepts any record.
  if (type != typeid(DesignAsset) && typeid(*record) != type) {
    Report(at, fmt::format("expected a {} record, found \"{}\" (a {})", TypeLabel(assets_, type), reference,
                           TypeLabel(assets_, typeid(*record))));
    return nullptr;
  }
  return record;
}

// The result is an untyped pointer, so the kind written in the file and the C++ type of the field
// must agree before anything is returned.
std::shared_ptr<const void> LoadContext::Resource(const FieldNode& at, std::string_view kind, std::string_view name,
                                                  const std::type_info& type) {
  if (kind == "sprite" && type == typeid(Sprite)) {
    assets_.LoadSprites(sink_);
    if (auto sprite = assets_.FindSprite(name)) return sprite;
    Report(at, fmt::format("expected a sprite of the library, found \"sprite:{}\" (no such sprite){}", name,
                           Suggest(name, assets_.spriteNames())));
    return nullptr;
  }
  if (kind == "sound" && type == typeid(SoundName)) {
    if (auto token = assets_.SoundToken(name)) return token;
    Report(at, fmt::format("expected a sound clip, found \"sound:{}\" (no such clip){}", name,
                           Suggest(name, assets_.soundNames())));
    return nullptr;
  }
  Report(at, fmt::format("expected a sprite or a sound, found \"{}:{}\" (read as {})", kind, name,
                         DemangledTypeName(type)));
  return nullptr;
}

}  // namespace engine
