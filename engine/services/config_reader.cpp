/*
 * Reads JSON settings text into a described record, and whole files into strings. ReadConfigInto
 * parses the text and lets ReadDescribed fill the object through a context that collects errors in
 * the caller's list and turns down every kind of reference.
 */
#include "engine/services/config_reader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/load_context.h"

namespace engine {

namespace {

// Settings files hold plain values: references of any kind are errors.
class PlainContext final : public FieldContext {
 public:
  // Keeps a reference to the caller's list, which must outlive this context.
  explicit PlainContext(std::vector<AssetError>& errors) : errors_(errors) {}
  void Error(const FieldNode& at, std::string_view expected) override {
    errors_.push_back(ErrorAt(at, "expected " + std::string(expected) + ", found " + DescribeNode(at)));
  }
  void Report(const FieldNode& at, std::string_view message) override {
    errors_.push_back(ErrorAt(at, std::string(message)));
  }
  // The callback is dropped without being called, so the reference is reported and never resolved;
  // DeferComponent does the same.
  void DeferObject(const FieldNode& at, std::string, std::function<void(SceneObject*)>) override {
    Report(at, "a settings file cannot refer to scene objects");
  }
  void DeferComponent(const FieldNode& at, std::string, std::function<bool(Component*)>) override {
    Report(at, "a settings file cannot refer to components");
  }
  // Null tells the reader that there is no record; the reason is already in the error list.
  // Resource follows the same rule.
  const DesignAsset* Design(const FieldNode& at, std::string_view, const std::type_info&) override {
    Report(at, "a settings file cannot refer to design records");
    return nullptr;
  }
  std::shared_ptr<const void> Resource(const FieldNode& at, std::string_view, std::string_view,
                                       const std::type_info&) override {
    Report(at, "a settings file cannot refer to resources");
    return nullptr;
  }

 private:
  std::vector<AssetError>& errors_;
};

}  // namespace

// True means only that the text parsed. Wrong members still return true, so a caller that needs a
// clean read must also look at `errors`.
bool ReadConfigInto(std::string_view text, std::string file, const std::vector<FieldInfo>& fields, void* object,
                    std::string_view what, std::vector<AssetError>& errors) {
  auto doc = Document::Parse(text, std::move(file), errors);
  if (!doc) return false;
  PlainContext ctx(errors);
  ReadDescribed(fields, object, doc->root(), ctx, what);
  return true;
}

bool ReadTextFile(const std::string& path, std::string& out) {
  // Binary mode keeps the bytes as they are, with no translation of line endings.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file inserts no characters, which sets the fail state of `s` and not of `in`, so it
  // still reads as an empty string.
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

}  // namespace engine
