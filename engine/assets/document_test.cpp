/*
 * Parses short JSON texts and checks the resulting trees, the exact error texts and the limits of
 * the parser. Errors are compared in their printed form of file, pointer and message, so a change
 * of wording in the parser shows up here. Texts that must fail are expected to give a null
 * document and a single error, while duplicate members give errors and a document together.
 */
#include "engine/assets/document.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Discards the document and keeps the printed errors, for tests that care only about what was
// reported.
std::vector<std::string> ParseErrors(std::string_view text) {
  std::vector<AssetError> errors;
  Document::Parse(text, "f.json", errors);
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.ToString());
  return out;
}

TEST(DocumentTest, NodesKnowTheirKindsValuesAndPointers) {
  std::vector<AssetError> errors;
  auto doc = Document::Parse(R"({
    // authored files may carry comments
    "a": [1, -2, 3.5, "x", true, null, {"b/c": {"~d": 18446744073709551615}}],
    /* and block comments */
    "e": {}
  })",
                             "f.json", errors);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(errors.empty());
  const FieldNode& root = doc->root();
  EXPECT_EQ(root.kind(), FieldNode::Kind::Object);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"a", "e"}));
  const FieldNode& a = *root.Member("a");
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a.At(0)->AsInt(), 1);
  EXPECT_EQ(a.At(1)->AsInt(), -2);
  // An Int node also answers AsFloat, by converting its integer.
  EXPECT_DOUBLE_EQ(a.At(1)->AsFloat(), -2);
  EXPECT_EQ(a.At(2)->kind(), FieldNode::Kind::Float);
  EXPECT_EQ(a.At(3)->AsString(), "x");
  EXPECT_TRUE(a.At(4)->AsBool());
  EXPECT_EQ(a.At(5)->kind(), FieldNode::Kind::Null);
  // There are seven elements, so 7 is the first index past the end; it gives null, as does a
  // member that does not exist.
  EXPECT_EQ(a.At(7), nullptr);
  EXPECT_EQ(root.Member("nope"), nullptr);
  // Beyond int64: kept as a float rather than wrapped.
  const auto* big = static_cast<const DocumentNode*>(a.At(6)->Member("b/c")->Member("~d"));
  EXPECT_EQ(big->kind(), FieldNode::Kind::Float);
  // Passes through an object, an array and two names that need escaping: '/' is written as ~1 and
  // '~' as ~0.
  EXPECT_EQ(big->pointer(), "/a/6/b~1c/~0d");
  EXPECT_EQ(static_cast<const DocumentNode&>(root).pointer(), "");
}

TEST(DocumentTest, BrokenTextGivesOneErrorWithLineColumnAndPointer) {
  struct Case {
    const char* text;
    const char* prefix;  // the parser's own wording follows
  };
  // Columns count bytes from 1 and name the byte where parsing stopped. In {"a": {"b": tru}} that
  // is the brace after tru, at offset 15 and so column 16. In [1] [2] it is the second opening
  // bracket: text after the first value is an error.
  const Case cases[] = {
      {"", "f.json: (root): line 1, column 1: expected JSON, "},
      {"{\"a\": [1, 2,\n ]}", "f.json: /a: line 2, column 2: expected JSON, syntax error"},
      {"{\"a\": {\"b\": tru}}", "f.json: /a/b: line 1, column 16: expected JSON, syntax error"},
      {"[1] [2]", "f.json: (root): line 1, column 5: expected JSON, syntax error"},
      {"\"\xff\"", "f.json: (root): line 1, column 2: expected JSON, syntax error"},
      {"1e999", "f.json: (root): line 1, column 5: expected JSON, number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<AssetError> errors;
    EXPECT_EQ(Document::Parse(c.text, "f.json", errors), nullptr);
    // Exactly one: Parse adds its general "found no value" only if the builder has not reported a
    // failure itself.
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(errors[0].ToString().rfind(c.prefix, 0), 0u) << errors[0].ToString();
  }
}

TEST(DocumentTest, DuplicateMembersAreReportedAndTheFirstIsKept) {
  std::vector<AssetError> errors;
  // The second c is an array with an object inside, so a whole subtree has to be read and left out
  // of b, not just a single value.
  auto doc = Document::Parse(R"({"a": 1, "b": {"c": 1, "c": [2, {"x": 1}]}, "a": 3})", "f.json", errors);
  ASSERT_NE(doc, nullptr);
  std::vector<std::string> text;
  for (const auto& e : errors) text.push_back(e.ToString());
  // The errors follow the order of the text: the repeated c is met before the second a, although
  // it lies deeper.
  EXPECT_EQ(text, (std::vector<std::string>{"f.json: /b/c: expected each member once, found a second \"c\"",
                                            "f.json: /a: expected each member once, found a second \"a\""}));
  EXPECT_EQ(doc->root().Member("a")->AsInt(), 1);
  EXPECT_EQ(doc->root().Member("b")->Member("c")->AsInt(), 1);
  EXPECT_EQ(doc->root().Keys().size(), 2u);
}

TEST(DocumentTest, LargeObjectsFindMembersAndDuplicates) {
  std::string text = "{";
  // With 200 members the object goes well past the 12 that are searched one by one, so both the
  // set for duplicates and the sorted index come into use.
  for (int i = 0; i < 200; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  // k7 is among the first 12 names, which were stored before the set existed. It is found again
  // only because the set is filled with the earlier names when it is built.
  text += "\"k7\": 0}";
  std::vector<AssetError> errors;
  auto doc = Document::Parse(text, "f.json", errors);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].pointer, "/k7");
  // Sorted by name, k10 comes before k2, so each lookup must lead from the sorted place back to
  // the authored one to find the right value.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(doc->root().Member("k" + std::to_string(i))->AsInt(), i);
  EXPECT_EQ(doc->root().Member("k200"), nullptr);
  EXPECT_EQ(doc->root().Keys().front(), "k0");
}

TEST(DocumentTest, NestingIsBounded) {
  // Exactly kMaxDepth levels are still accepted; one more bracket is refused.
  const std::string ok = std::string(Document::kMaxDepth, '[') + std::string(Document::kMaxDepth, ']');
  EXPECT_TRUE(ParseErrors(ok).empty());
  const std::string deep(100000, '[');
  const auto errors = ParseErrors(deep);
  // The brackets are never closed either, but parsing stops at the 129th, so no second error
  // follows.
  ASSERT_EQ(errors.size(), 1u);
  // The number is written out here, so a change to kMaxDepth has to be made in this text as well.
  EXPECT_NE(errors[0].find("expected at most 128 levels of nesting, found more"), std::string::npos) << errors[0];
}

TEST(DocumentTest, DescriptionsOfFoundValues) {
  std::vector<AssetError> errors;
  // The last string has 64 characters, four over the limit, so the expected text shows the first
  // 60 and then the dots.
  auto doc = Document::Parse(
      R"([null, false, 12, 1.5, "a\"b", [1], [1, 2], {}, "0123456789012345678901234567890123456789012345678901234567890123"])",
      "f.json", errors);
  ASSERT_NE(doc, nullptr);
  const std::vector<std::string> expected = {"null",
                                             "false",
                                             "12",
                                             "1.5",
                                             "\"a\\\"b\"",
                                             "an array of 1 element",
                                             "an array of 2 elements",
                                             "an object",
                                             "\"012345678901234567890123456789012345678901234567890123456789...\""};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(DescribeNode(*doc->root().At(i)), expected[i]);
}

}  // namespace
}  // namespace engine
