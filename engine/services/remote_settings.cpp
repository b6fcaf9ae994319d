/*
 * Turns the JSON text of remote settings into typed values and answers reads of them.
 * RemoteDocument::Parse stores each member in a variant once; the Find functions look a key up and
 * return nullopt when it is absent or does not fit the type, after ReportMismatch has seen to the
 * log line for the latter. The RemoteSettings getters put a fallback in place of nullopt.
 * Implementations feed documents in through SetLastLaunch and ApplyFetched.
 */
#include "engine/services/remote_settings.h"

#include <fmt/format.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/assets/document.h"
#include "engine/log/log.h"

namespace engine {

namespace {

constexpr const char* kTag = "[ RemoteSettings ]";

const char* KindName(FieldNode::Kind kind) {
  switch (kind) {
    case FieldNode::Kind::Null:
      return "null";
    case FieldNode::Kind::Bool:
      return "a bool";
    case FieldNode::Kind::Int:
      return "an int";
    case FieldNode::Kind::Float:
      return "a float";
    case FieldNode::Kind::String:
      return "a string";
    case FieldNode::Kind::Array:
      return "an array";
    case FieldNode::Kind::Object:
      return "an object";
  }
  // Reached only by a value outside the enum; leaving out a default lets a compiler point at a
  // kind added later.
  return "a value";
}

// What a stored value is, in the words of a log line.
struct KindOfValue {
  const char* operator()(const auto& v) const {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
      return "a bool";
    else if constexpr (std::is_same_v<T, int64_t>)
      return "an int";
    else if constexpr (std::is_same_v<T, double>)
      return "a float";
    else if constexpr (std::is_same_v<T, std::string>)
      return "a string";
    else
      return "an unsupported value";
  }
};

// The offline settings: the document kept by nobody, and no fetch.
class OfflineRemoteSettings final : public RemoteSettings {};

}  // namespace

// ---- RemoteDocument ----

std::optional<RemoteDocument> RemoteDocument::Parse(std::string_view text, std::string source, std::string& error) {
  std::vector<AssetError> errors;
  std::shared_ptr<const Document> doc = Document::Parse(text, source, errors);
  if (!doc) {
    error = errors.empty() ? std::string("not JSON") : errors.front().ToString();
    return std::nullopt;
  }
  const DocumentNode& root = doc->root();
  if (root.kind() != FieldNode::Kind::Object) {
    error = fmt::format("{}: expected an object of remote values, found {}", source, DescribeNode(root));
    return std::nullopt;
  }
  // Duplicate members are reported by the reader and the first one kept.
  for (const AssetError& e : errors) Log::Warning(fmt::format("{} {}", kTag, e.ToString()));

  RemoteDocument out;
  out.text_ = std::string(text);
  out.source_ = std::move(source);
  for (size_t i = 0; i < root.memberCount(); ++i) {
    const std::string& key = root.keyAt(i);
    const DocumentNode& node = *root.valueAt(i);
    Value value;
    switch (node.kind()) {
      case FieldNode::Kind::Bool:
        value = node.AsBool();
        break;
      case FieldNode::Kind::Int:
        value = node.AsInt();
        break;
      case FieldNode::Kind::Float:
        value = node.AsFloat();
        break;
      case FieldNode::Kind::String:
        value = node.stringValue();
        break;
      default:
        Log::Warning(fmt::format("{} {}: /{}: expected a bool, number or string, found {}; it reads as absent", kTag,
                                 out.source_, key, KindName(node.kind())));
        // Stored and not skipped, so Has() is true and size() counts the member, though each Find
        // function gives nullopt for it.
        value = Unsupported{};
    }
    out.values_.emplace(key, std::move(value));
  }
  return out;
}

void RemoteDocument::ReportMismatch(std::string_view key, const char* wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  const std::string seen = fmt::format("{}/{}", key, wanted);
  // Asking for "speed" as an int makes the entry "speed/an int"; a second such read inserts
  // nothing and stays quiet, while a mismatched read as a bool is logged once more.
  if (!reported_.insert(seen).second) return;
  Log::Warning(fmt::format("{} {}: \"{}\" is {}, not {}; it reads as absent", kTag, source_, key,
                           std::visit(KindOfValue{}, it->second), wanted));
}

std::optional<bool> RemoteDocument::FindBool(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Numbers are not converted: a stored 1 is a mismatch, not true.
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  ReportMismatch(key, "a bool");
  return std::nullopt;
}

std::optional<int> RemoteDocument::FindInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // 3000000000 is held as an int64_t but does not fit an int, so it reads as absent and is not cut
  // down. A stored double is not rounded either.
  if (const int64_t* i = std::get_if<int64_t>(&it->second);
      i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
    return static_cast<int>(*i);
  ReportMismatch(key, "an int");
  return std::nullopt;
}

std::optional<float> RemoteDocument::FindFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const double* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
  // Whole numbers count as floats too: 5 gives 5.0f. Above 16777216 a float cannot hold every
  // integer, so 16777217 comes back as 16777216.0f.
  if (const int64_t* i = std::get_if<int64_t>(&it->second)) return static_cast<float>(*i);
  ReportMismatch(key, "a float");
  return std::nullopt;
}

std::optional<std::string> RemoteDocument::FindString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  ReportMismatch(key, "a string");
  return std::nullopt;
}

// ---- RemoteSettings ----

RemoteSettings& RemoteSettings::Of(Engine& engine) {
  if (auto* installed = engine.Get<RemoteSettings>()) return *installed;
  // This one stays installed, so a real service has to be added before the first call here.
  return *engine.Add<RemoteSettings>(std::make_unique<OfflineRemoteSettings>());
}

bool RemoteSettings::GetBool(std::string_view key, bool fallback) const {
  // The fallback also covers a value of the wrong type.
  return latest_.FindBool(key).value_or(fallback);
}

int RemoteSettings::GetInt(std::string_view key, int fallback) const { return latest_.FindInt(key).value_or(fallback); }

float RemoteSettings::GetFloat(std::string_view key, float fallback) const {
  return latest_.FindFloat(key).value_or(fallback);
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) const {
  if (auto s = latest_.FindString(key)) return *std::move(s);
  return std::string(fallback);
}

void RemoteSettings::SetLastLaunch(RemoteDocument document) {
  // Copied first, because the move below may empty document. The two copies have separate
  // reported_ sets, so each can log the same mismatch.
  lastLaunch_ = document;
  // After a fetch only lastLaunch_ changes, so an older document cannot replace the fetched one.
  if (!fetched_) latest_ = std::move(document);
}

void RemoteSettings::ApplyFetched(RemoteDocument document) {
  latest_ = std::move(document);
  fetched_ = true;
  state_ = FetchState::Done;
  // Emitted last, so a subscriber already sees the new document, IsFetched() true and the Done
  // state.
  updatedStream.Emit();
}

}  // namespace engine
