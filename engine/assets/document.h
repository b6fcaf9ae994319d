// Parsed JSON documents as FieldNode trees, and the errors found in them.
//
// Only document.cpp knows the JSON library; everything else, the loader
// included, reads documents through FieldNode. Documents accept // and /* */
// comments (authored files carry notes), reject duplicate members and limit
// nesting to kMaxDepth levels so that no input can exhaust the stack.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"

namespace engine {

// One problem in one file: "scenes/game.scene.json: /objects/0/name: expected
// a string, found 12". `pointer` is an RFC 6901 JSON pointer ("" = the root).
struct AssetError {
  std::string file;
  std::string pointer;
  std::string message;

  std::string ToString() const;
  bool operator==(const AssetError&) const = default;
};

class Document;

class DocumentNode final : public FieldNode {
 public:
  Kind kind() const override { return kind_; }
  bool AsBool() const override { return bool_; }
  int64_t AsInt() const override { return int_; }
  double AsFloat() const override { return kind_ == Kind::Int ? static_cast<double>(int_) : float_; }
  std::string AsString() const override { return string_; }
  size_t size() const override { return kind_ == Kind::Array ? items_.size() : 0; }
  const FieldNode* At(size_t i) const override;
  const FieldNode* Member(std::string_view key) const override;
  std::vector<std::string> Keys() const override { return keys_; }

  // Without copies, for the loader's hot paths.
  const std::string& stringValue() const { return string_; }
  size_t memberCount() const { return kind_ == Kind::Object ? items_.size() : 0; }
  const std::string& keyAt(size_t i) const { return keys_[i]; }
  const DocumentNode* valueAt(size_t i) const { return items_[i]; }

  const Document& document() const { return *document_; }
  const DocumentNode* parent() const { return parent_; }
  // "/objects/3/components/0/sway".
  std::string pointer() const;

 private:
  friend class DocumentBuilder;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  double float_ = 0;
  std::string string_;
  std::vector<const DocumentNode*> items_;  // array elements, or object values
  std::vector<std::string> keys_;           // object member names, in authored order
  std::vector<uint32_t> sortedKeys_;        // indices into keys_ by name, for large objects
  const Document* document_ = nullptr;
  const DocumentNode* parent_ = nullptr;
  size_t index_ = 0;  // position in the parent's items_
};

class Document {
 public:
  static constexpr int kMaxDepth = 128;

  // Null when the text is not JSON; every problem is appended to `errors`
  // (duplicate members are reported, the first one is kept).
  static std::shared_ptr<const Document> Parse(std::string_view text, std::string file,
                                               std::vector<AssetError>& errors);

  const std::string& file() const { return file_; }
  const DocumentNode& root() const { return nodes_.front(); }
  size_t nodeCount() const { return nodes_.size(); }

 private:
  friend class DocumentBuilder;
  std::string file_;
  std::deque<DocumentNode> nodes_;  // stable addresses; nodes_[0] is the root
};

// "12", "\"abc\"", "an object", "an array of 3 elements": what an error says
// it found.
std::string DescribeNode(const FieldNode& node);

}  // namespace engine
