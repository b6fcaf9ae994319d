/*
 * Answers lookups of consent values by key, giving back the caller's fallback when there is no
 * value of the wanted type. The file store parses its file again at every lookup, so an edit on
 * disk shows at the next call. The memory store answers from two maps that its setters fill.
 * Lookups and setters hold the store's mutex throughout.
 */
#include "engine/services/consent_store.h"

#include <filesystem>

#include "engine/assets/document.h"
#include "engine/log/log.h"
#include "engine/services/config_reader.h"

namespace engine {

FileConsentStore::FileConsentStore(const std::string& dataDir) {
  // With no data directory the path stays empty, which Read treats like a file that does not
  // exist.
  if (!dataDir.empty()) path_ = (std::filesystem::path(dataDir) / kFileName).string();
}

// Takes no lock itself: GetInt and GetString call it with mutex_ held. False means the file was
// there but unusable, and that has been logged; a missing file is true with `out` left as it was.
bool FileConsentStore::Read(std::map<std::string, Value, std::less<>>& out) {
  std::string text;
  if (path_.empty() || !std::filesystem::exists(path_)) return true;
  if (!ReadTextFile(path_, text)) {
    Log::Warningf("[ Consent ] cannot read {}: using the defaults", path_);
    return false;
  }
  std::vector<AssetError> errors;
  auto doc = Document::Parse(text, path_, errors);
  if (!doc || doc->root().kind() != FieldNode::Kind::Object) {
    Log::Warningf("[ Consent ] {} is not a JSON object: using the defaults", path_);
    return false;
  }
  const DocumentNode& root = doc->root();
  for (size_t i = 0; i < root.memberCount(); ++i) {
    const DocumentNode* v = root.valueAt(i);
    // Holds either a number or a text, and isInt says which one counts.
    Value value;
    if (v->kind() == FieldNode::Kind::Int) {
      value.isInt = true;
      value.number = static_cast<int>(v->AsInt());
    } else if (v->kind() == FieldNode::Kind::String) {
      value.text = v->stringValue();
    } else {
      continue;  // reported as a wrong type when asked for
    }
    out[root.keyAt(i)] = std::move(value);
  }
  return true;
}

int FileConsentStore::GetInt(std::string_view key, int fallback) {
  std::lock_guard lock(mutex_);
  // The std::less<> comparator lets find take the string_view key directly, without building a
  // string.
  std::map<std::string, Value, std::less<>> values;
  if (!Read(values)) return fallback;
  auto it = values.find(key);
  // A value of the other type counts as absent: "1" in quotes is not read as the integer 1.
  if (it == values.end() || !it->second.isInt) {
    // The map is empty when there is no file, so running without one does not log a line for each
    // key.
    if (!values.empty()) Log::Infof("[ Consent ] no integer \"{}\" in {}: using {}", key, path_, fallback);
    return fallback;
  }
  return it->second.number;
}

std::string FileConsentStore::GetString(std::string_view key, std::string fallback) {
  std::lock_guard lock(mutex_);
  std::map<std::string, Value, std::less<>> values;
  if (!Read(values)) return fallback;
  auto it = values.find(key);
  // The mirror of GetInt: an integer under this key is not turned into text.
  if (it == values.end() || it->second.isInt) {
    if (!values.empty()) Log::Infof("[ Consent ] no string \"{}\" in {}: using the default", key, path_);
    return fallback;
  }
  return it->second.text;
}

int MemoryConsentStore::GetInt(std::string_view key, int fallback) {
  std::lock_guard lock(mutex_);
  // Integers and strings live in separate maps, so one key can hold both here, each found only by
  // its own getter.
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

std::string MemoryConsentStore::GetString(std::string_view key, std::string fallback) {
  std::lock_guard lock(mutex_);
  auto it = strings_.find(key);
  return it == strings_.end() ? fallback : it->second;
}

void MemoryConsentStore::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  // Setting a key again replaces its earlier value; SetString does likewise.
  ints_[key] = value;
}

void MemoryConsentStore::SetString(const std::string& key, std::string value) {
  std::lock_guard lock(mutex_);
  strings_[key] = std::move(value);
}

}  // namespace engine
