// Fonts by name. A Font is a description (the files to read, first one
// first); the renderer opens and rasterises them on demand and caches the
// glyphs. A character missing from the first file is taken from the next.
//
// Built-in fonts (system packages fonts-dejavu-core and fonts-wqy-microhei):
//   "DejaVuSans"         DejaVu Sans, falling back to WenQuanYi Micro Hei
//   "DejaVuSans-Bold"    DejaVu Sans Bold, falling back to WenQuanYi Micro Hei
//   "WenQuanYiMicroHei"  WenQuanYi Micro Hei first (Korean and other CJK text)
//
// Authored font fields read "font:DejaVuSans" (or null for the default).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"

namespace engine {

struct FontFile {
  std::string path;
  int faceIndex = 0;  // for collections (.ttc)
  bool operator==(const FontFile&) const = default;
};

struct Font {
  std::string name;
  std::vector<FontFile> files;  // first file first, then fallbacks
};

// The built-in font of that name, or null.
std::shared_ptr<const Font> FindFont(std::string_view name);
// "DejaVuSans": used when a text has no font.
std::shared_ptr<const Font> DefaultFont();
// Names of the built-in fonts, for error messages.
std::vector<std::string> FontNames();
// Where the font files are looked for ("/usr/share/fonts/truetype").
std::string FontDirectory();

template <>
struct FieldCodec<std::shared_ptr<const Font>> {
  static void Read(const FieldNode& n, FieldContext& c, std::shared_ptr<const Font>& out);
};

}  // namespace engine
