// The device's consent storage (what a consent dialog leaves behind, under
// the IAB keys "IABTCF_gdprApplies" and "IABTCF_TCString"). Values are read
// afresh on every call and may be read from any thread.
//
// The local store is consent.json in the data folder, a flat object:
//   {"IABTCF_gdprApplies": 1, "IABTCF_TCString": "CO..."}
// A missing file gives the defaults quietly; a missing key, a value of the
// wrong type or a broken file gives the default and a log line naming it.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class ConsentStore {
 public:
  virtual ~ConsentStore() = default;
  virtual int GetInt(std::string_view key, int fallback) = 0;
  virtual std::string GetString(std::string_view key, std::string fallback) = 0;
};

class FileConsentStore final : public ConsentStore {
 public:
  static constexpr const char* kFileName = "consent.json";
  // `dataDir` "" reads nothing (the defaults).
  explicit FileConsentStore(const std::string& dataDir);
  int GetInt(std::string_view key, int fallback) override;
  std::string GetString(std::string_view key, std::string fallback) override;

 private:
  struct Value {
    bool isInt = false;
    int number = 0;
    std::string text;
  };
  // The file's values; false (logged) when present but unreadable.
  bool Read(std::map<std::string, Value, std::less<>>& out);

  std::string path_;
  std::mutex mutex_;
};

// In memory, for tests.
class MemoryConsentStore final : public ConsentStore {
 public:
  int GetInt(std::string_view key, int fallback) override;
  std::string GetString(std::string_view key, std::string fallback) override;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, std::string value);

 private:
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace engine
