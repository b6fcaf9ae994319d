// The one translation unit that includes the JSON library: a SAX handler
// builds DocumentNode trees directly, which lets us report duplicate members
// and bound the nesting depth while parsing.
#include "engine/assets/document.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace engine {

namespace {

// Objects with more members than this get a sorted index for Member().
constexpr size_t kIndexedObject = 12;

// Escapes a member name for use in a JSON pointer: "b/c" becomes "b~1c" and "~d" becomes "~0d".
// Working through the input one character at a time keeps the '~' it writes from being escaped
// again.
std::string EscapePointerToken(const std::string& token) {
  std::string out;
  out.reserve(token.size());
  for (char ch : token) {
    if (ch == '~') {
      out += "~0";
    } else if (ch == '/') {
      out += "~1";
    } else {
      out += ch;
    }
  }
  return out;
}

// 1-based line and column (in bytes) of a byte offset.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
// error while parsing value - ..." -> "syntax error while parsing value - ...".
std::string ParseMessage(const std::string& what) {
  std::string_view s(what);
  // Drops the library's bracketed exception id, up to and including the "] " that closes it.
  if (s.size() > 0 && s[0] == '[') {
    size_t close = s.find("] ");
    if (close != std::string_view::npos) s.remove_prefix(close + 2);
  }
  size_t column = s.find("column ");
  // The library's position is cut off because parse_error() writes its own. Messages without a
  // column, such as number overflow, keep their text from here on.
  if (column != std::string_view::npos) {
    size_t colon = s.find(": ", column);
    if (colon != std::string_view::npos) s.remove_prefix(colon + 2);
  } else if (s.rfind("parse error: ", 0) == 0) {
    s.remove_prefix(13);
  }
  return std::string(s);
}

}  // namespace

std::string AssetError::ToString() const {
  return fmt::format("{}: {}: {}", file, pointer.empty() ? std::string("(root)") : pointer, message);
}

const FieldNode* DocumentNode::At(size_t i) const {
  return kind_ == Kind::Array && i < items_.size() ? items_[i] : nullptr;
}

// Small objects are scanned in authored order; large ones are searched by halves through
// sortedKeys_, which end_object() fills. Either way the index found serves both keys_ and items_,
// which run in parallel. Null means no such member, or that the node is not an object.
const FieldNode* DocumentNode::Member(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  if (!sortedKeys_.empty()) {
    auto it = std::lower_bound(sortedKeys_.begin(), sortedKeys_.end(), key,
                               [this](uint32_t i, std::string_view k) { return keys_[i] < k; });
    // lower_bound gives the first name not less than the key, which may be a different name, so
    // equality still has to be checked.
    if (it != sortedKeys_.end() && keys_[*it] == key) return items_[*it];
    return nullptr;
  }
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return items_[i];
  return nullptr;
}

std::string DocumentNode::pointer() const {
  std::vector<const DocumentNode*> chain;
  // Climbs from the node to the root, which has no parent and adds nothing, so the root's own
  // pointer is "". The steps are then written in reverse, from the root down.
  for (const DocumentNode* n = this; n->parent_; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const DocumentNode* n = *it;
    out += '/';
    // The parent decides the form of a step: the escaped member name in an object, the plain
    // position in an array, as in "/a/6/b~1c/~0d".
    if (n->parent_->kind_ == Kind::Object) {
      out += EscapePointerToken(n->parent_->keys_[n->index_]);
    } else {
      out += std::to_string(n->index_);
    }
  }
  return out;
}

std::string DescribeNode(const FieldNode& node) {
  switch (node.kind()) {
    case FieldNode::Kind::Null:
      return "null";
    case FieldNode::Kind::Bool:
      return node.AsBool() ? "true" : "false";
    case FieldNode::Kind::Int:
      return std::to_string(node.AsInt());
    case FieldNode::Kind::Float:
      return fmt::format("{}", node.AsFloat());
    case FieldNode::Kind::String: {
      // Counts bytes of the value, not of the output: an escaped quote takes two characters in the
      // result but only one of the 60.
      constexpr size_t kMax = 60;
      std::string s = node.AsString();
      std::string out = "\"";
      size_t shown = 0;
      for (char ch : s) {
        if (shown == kMax) {
          out += "...";
          break;
        }
        if (ch == '"' || ch == '\\') {
          out += '\\';
          out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(ch)));
        } else {
          out += ch;
        }
        ++shown;
      }
      // Never cut a UTF-8 sequence in half.
      if (shown == kMax && s.size() > kMax) {
        // Steps back from the dots over continuation bytes (10xxxxxx) and then over the lead byte.
        // With 59 letters and a two-byte character, the 60th byte is a lone lead byte; it is
        // erased and the 59 letters stay. The limit of 1 protects the opening quote.
        size_t dots = out.size() - 3;
        size_t cut = dots;
        while (cut > 1 && (static_cast<unsigned char>(out[cut - 1]) & 0xC0) == 0x80) --cut;
        if (cut > 1 && cut < dots && (static_cast<unsigned char>(out[cut - 1]) & 0x80)) --cut;
        if (cut != dots) out.erase(cut, dots - cut);
      }
      return out + "\"";
    }
    case FieldNode::Kind::Array:
      return node.size() == 1 ? "an array of 1 element" : fmt::format("an array of {} elements", node.size());
    case FieldNode::Kind::Object:
      return "an object";
  }
  return "a value";
}

// Receives the parser's events and grows the tree in the Document it is given. stack_ holds the
// open containers, innermost last; key() leaves a name in the top frame and Value() uses it up
// with the next node. Returning false from an event stops the parser, and a duplicate member is
// the one problem that is recorded without doing so.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  DocumentBuilder(Document& doc, std::string_view text, std::vector<AssetError>& errors)
      : doc_(doc), text_(text), errors_(errors) {}

  // ---- the SAX interface ----
  bool null() { return Value(FieldNode::Kind::Null) != nullptr; }
  bool boolean(bool v) {
    DocumentNode* n = Value(FieldNode::Kind::Bool);
    if (n) n->bool_ = v;
    return n != nullptr;
  }
  bool number_integer(json::number_integer_t v) {
    DocumentNode* n = Value(FieldNode::Kind::Int);
    if (n) n->int_ = v;
    return n != nullptr;
  }
  bool number_unsigned(json::number_unsigned_t v) {
    // The parser hands over non-negative integers as unsigned. Up to 9223372036854775807 they fit
    // int64_t; from the next number on they become a Float, which loses precision but not
    // magnitude.
    if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
      DocumentNode* n = Value(FieldNode::Kind::Float);
      if (n) n->float_ = static_cast<double>(v);
      return n != nullptr;
    }
    DocumentNode* n = Value(FieldNode::Kind::Int);
    if (n) n->int_ = static_cast<int64_t>(v);
    return n != nullptr;
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    DocumentNode* n = Value(FieldNode::Kind::Float);
    if (n) n->float_ = v;
    return n != nullptr;
  }
  bool string(json::string_t& v) {
    DocumentNode* n = Value(FieldNode::Kind::String);
    if (n) n->string_ = std::move(v);
    return n != nullptr;
  }
  bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) { return Open(FieldNode::Kind::Object); }
  bool end_object() {
    Frame& f = stack_.back();
    DocumentNode* n = f.node;
    // Sorted only now that all names are known. Indices are sorted and not the names themselves,
    // so keys_ stays in authored order and in step with items_.
    if (n->keys_.size() > kIndexedObject) {
      n->sortedKeys_.resize(n->keys_.size());
      for (uint32_t i = 0; i < n->sortedKeys_.size(); ++i) n->sortedKeys_[i] = i;
      std::sort(n->sortedKeys_.begin(), n->sortedKeys_.end(),
                [n](uint32_t a, uint32_t b) { return n->keys_[a] < n->keys_[b]; });
    }
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(FieldNode::Kind::Array); }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool key(json::string_t& k) {
    Frame& f = stack_.back();
    bool duplicate = false;
    // Up to 12 members the names are compared one by one; the 13th distinct name builds a set from
    // the earlier ones, so that checking a large object does not take quadratic time.
    if (f.seen) {
      duplicate = !f.seen->insert(k).second;
    } else {
      for (const std::string& existing : f.node->keys_) duplicate = duplicate || existing == k;
      if (!duplicate && f.node->keys_.size() >= kIndexedObject) {
        f.seen = std::make_unique<std::unordered_set<std::string>>(f.node->keys_.begin(), f.node->keys_.end());
        f.seen->insert(k);
      }
    }
    if (duplicate) {
      // The second value has no node yet, so the pointer is put together from the container and
      // the name.
      std::string at = f.node->pointer() + "/" + EscapeKey(k);
      errors_.push_back({doc_.file_, at, fmt::format("expected each member once, found a second \"{}\"", k)});
      // The value still follows in the event stream, so Value() is told to keep it out of the
      // container. Parsing goes on, and later problems are reported too.
      f.skipNext = true;
    } else {
      f.pendingKey = std::move(k);
    }
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    // `position` counts the characters read: the last one is where the text
    // stopped making sense.
    auto [line, column] = LineColumn(text_, position > 0 ? position - 1 : 0);
    std::string at;
    // With a container open, the pointer names that container, plus the member whose value was
    // still awaited: in {"a": {"b": tru}} the name b is pending, which gives "/a/b".
    if (!stack_.empty()) {
      const Frame& f = stack_.back();
      at = f.node->pointer();
      if (f.node->kind_ == FieldNode::Kind::Object && !f.pendingKey.empty()) at += "/" + EscapeKey(f.pendingKey);
    }
    errors_.push_back(
        {doc_.file_, at, fmt::format("line {}, column {}: expected JSON, {}", line, column, ParseMessage(ex.what()))});
    // Tells Parse() that an error has been recorded, so that it does not add a general one.
    failed_ = true;
    return false;
  }

  bool failed() const { return failed_; }
  bool empty() const { return doc_.nodes_.empty(); }

 private:
  struct Frame {
    DocumentNode* node;
    std::string pendingKey;
    bool skipNext = false;  // the value of a duplicate member
    std::unique_ptr<std::unordered_set<std::string>> seen;
  };

  static std::string EscapeKey(const std::string& k) { return EscapePointerToken(k); }

  bool Fail(std::string message) {
    std::string at = stack_.empty() ? std::string() : stack_.back().node->pointer();
    errors_.push_back({doc_.file_, at, std::move(message)});
    failed_ = true;
    return false;
  }

  // A new node in the current container (or the root). Values of duplicate
  // members are parsed into a detached node that nothing points at.
  DocumentNode* Value(FieldNode::Kind kind) {
    // Nodes refer to each other by raw pointer, which works because a deque keeps its elements in
    // place when it grows at the end. The first node made is the root, which Document::root()
    // relies on.
    doc_.nodes_.emplace_back();
    DocumentNode* n = &doc_.nodes_.back();
    n->kind_ = kind;
    n->document_ = &doc_;
    if (stack_.empty()) return n;
    Frame& f = stack_.back();
    if (f.node->kind_ == FieldNode::Kind::Object) {
      if (f.skipNext) {
        f.skipNext = false;
        return n;  // detached
      }
      n->parent_ = f.node;
      // Taken before the push, so it is the position the node is about to get; pointer() uses it
      // to look up the name in the parent's keys_.
      n->index_ = f.node->items_.size();
      f.node->keys_.push_back(std::move(f.pendingKey));
      f.pendingKey.clear();
      f.node->items_.push_back(n);
    } else {
      n->parent_ = f.node;
      n->index_ = f.node->items_.size();
      f.node->items_.push_back(n);
    }
    return n;
  }

  bool Open(FieldNode::Kind kind) {
    // Checked before a node is made: with 128 containers open, the 129th is refused.
    if (static_cast<int>(stack_.size()) >= Document::kMaxDepth)
      return Fail(fmt::format("expected at most {} levels of nesting, found more", Document::kMaxDepth));
    DocumentNode* n = Value(kind);
    stack_.push_back({n, {}, false, nullptr});
    return true;
  }

  Document& doc_;
  std::string_view text_;
  std::vector<AssetError>& errors_;
  std::vector<Frame> stack_;
  bool failed_ = false;
};

// Duplicate members add errors and still give a document, so callers must judge success by the
// returned pointer and not by whether `errors` is empty.
std::shared_ptr<const Document> Document::Parse(std::string_view text, std::string file,
                                                std::vector<AssetError>& errors) {
  auto doc = std::make_shared<Document>();
  doc->file_ = std::move(file);
  DocumentBuilder builder(*doc, text, errors);
  bool ok = false;
  // Syntax errors come through parse_error() and a false result; the catch turns exceptions thrown
  // during parsing into an ordinary error.
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                   /*strict=*/true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    errors.push_back({doc->file_, "", fmt::format("expected JSON, found unreadable text ({})", e.what())});
    return nullptr;
  }
  if (!ok || builder.failed() || builder.empty()) {
    if (!builder.failed()) errors.push_back({doc->file_, "", "expected JSON, found no value"});
    return nullptr;
  }
  return doc;
}

}  // namespace engine
