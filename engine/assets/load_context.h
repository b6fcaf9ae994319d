// Pieces shared by the loaders of scenes, templates, design records, sprites
// and data files: where errors go, where a node sits, and the FieldContext
// that reads design references and named resources.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/document.h"
#include "engine/scene/fields.h"

namespace engine {

class Assets;

// Collects errors for one load (or logs them when no list is given). An
// error repeated word for word (a broken template used eighty times) is kept
// once.
class ErrorSink {
 public:
  explicit ErrorSink(std::vector<AssetError>* out) : out_(out) {}
  void Add(AssetError error);
  size_t count() const { return count_; }

 private:
  std::vector<AssetError>* out_;
  std::set<std::string> seen_;
  size_t count_ = 0;
};

// Two objects read as one: members of `over` win, members that are objects
// in both are merged again. Template overrides are merged this way so that
// every field is read once, from the final document.
class MergedNode final : public FieldNode {
 public:
  MergedNode(const FieldNode* base, const FieldNode* over) : base_(base), over_(over) {}
  Kind kind() const override { return Kind::Object; }
  bool AsBool() const override { return false; }
  int64_t AsInt() const override { return 0; }
  double AsFloat() const override { return 0; }
  std::string AsString() const override { return {}; }
  size_t size() const override { return 0; }
  const FieldNode* At(size_t) const override { return nullptr; }
  const FieldNode* Member(std::string_view key) const override;
  std::vector<std::string> Keys() const override;

  const FieldNode* over() const { return over_; }

 private:
  const FieldNode* base_;
  const FieldNode* over_;
  mutable std::vector<std::pair<std::string, std::unique_ptr<MergedNode>>> merged_;
};

// The file and JSON pointer of a document node (or of the override a merged
// node came from).
AssetError ErrorAt(const FieldNode& at, std::string message);

// "did you mean "AimLine"?" for a name within two edits of a candidate; "".
std::string Suggest(std::string_view name, const std::vector<std::string>& candidates);

// The context for records that live outside scenes (design records, sprites,
// data files): design references and resources resolve through Assets;
// object and component references are errors.
class LoadContext : public FieldContext {
 public:
  LoadContext(Assets& assets, ErrorSink& sink) : assets_(assets), sink_(sink) {}

  void Error(const FieldNode& at, std::string_view expected) override;
  void Report(const FieldNode& at, std::string_view message) override;
  void DeferObject(const FieldNode& at, std::string reference, std::function<void(SceneObject*)> assign) override;
  void DeferComponent(const FieldNode& at, std::string reference, std::function<bool(Component*)> assign) override;
  const DesignAsset* Design(const FieldNode& at, std::string_view reference, const std::type_info& type) override;
  std::shared_ptr<const void> Resource(const FieldNode& at, std::string_view kind, std::string_view name,
                                       const std::type_info& type) override;

  Assets& assets() { return assets_; }
  ErrorSink& sink() { return sink_; }

 private:
  Assets& assets_;
  ErrorSink& sink_;
};

}  // namespace engine
