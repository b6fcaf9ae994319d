/*
 * Serves a fixed table of named fonts and turns authored "font:" references into entries of it.
 * Lookups, the default and the list of names all read the one table, which is built on first use
 * and then shared; opening the font files is left to others.
 */
#include "engine/render/font.h"

namespace engine {

namespace {
const std::vector<std::shared_ptr<const Font>>& BuiltinFonts() {
  static const std::vector<std::shared_ptr<const Font>> fonts = [] {
    const std::string dir = FontDirectory();
    const FontFile sans{dir + "/dejavu/DejaVuSans.ttf", 0};
    const FontFile bold{dir + "/dejavu/DejaVuSans-Bold.ttf", 0};
    const FontFile cjk{dir + "/wqy/wqy-microhei.ttc", 0};
    std::vector<std::shared_ptr<const Font>> out;
    // This entry must stay first, as DefaultFont returns the front of the table.
    out.push_back(std::make_shared<const Font>(Font{"DejaVuSans", {sans, cjk}}));
    out.push_back(std::make_shared<const Font>(Font{"DejaVuSans-Bold", {bold, cjk}}));
    out.push_back(std::make_shared<const Font>(Font{"WenQuanYiMicroHei", {cjk, sans}}));
    return out;
  }();
  return fonts;
}
}  // namespace

std::string FontDirectory() { return "/usr/share/fonts/truetype"; }

std::shared_ptr<const Font> FindFont(std::string_view name) {
  for (const auto& f : BuiltinFonts())
    if (f->name == name) return f;
  return nullptr;
}

std::shared_ptr<const Font> DefaultFont() { return BuiltinFonts().front(); }

std::vector<std::string> FontNames() {
  std::vector<std::string> names;
  for (const auto& f : BuiltinFonts()) names.push_back(f->name);
  return names;
}

void FieldCodec<std::shared_ptr<const Font>>::Read(const FieldNode& n, FieldContext& c,
                                                   std::shared_ptr<const Font>& out) {
  if (n.kind() == FieldNode::Kind::Null) {
    // Null is a valid value and clears the font; a bad reference instead reports an error and
    // leaves `out` as it was.
    out = nullptr;
    return;
  }
  constexpr std::string_view kPrefix = "font:";
  std::string ref = n.kind() == FieldNode::Kind::String ? n.AsString() : std::string();
  std::shared_ptr<const Font> font;
  // The strict size test refuses a bare "font:" with no name after it. Anything that is not a
  // string arrives here as an empty one and fails the same way.
  if (ref.size() > kPrefix.size() && ref.compare(0, kPrefix.size(), kPrefix) == 0)
    font = FindFont(std::string_view(ref).substr(kPrefix.size()));
  if (!font) {
    std::string names;
    // Builds the list as it would be authored: "font:DejaVuSans", "font:DejaVuSans-Bold" and so
    // on.
    for (const auto& name : FontNames()) names += (names.empty() ? "\"font:" : ", \"font:") + name + "\"";
    c.Error(n, "a font reference, one of " + names);
    return;
  }
  out = std::move(font);
}

}  // namespace engine
