// Text: UTF-8 decoding, rich-text colour spans, the glyph cache (fonts opened
// once per size, glyphs rasterised once into atlas pages) and the layout of a
// text block into glyph quads, redone only when its inputs change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/text_alignment.h"

struct _TTF_Font;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// Decodes one code point at `pos` and advances it; malformed bytes decode as
// U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view text, size_t& pos);
void DecodeUtf8(std::string_view text, std::u32string& out);

// Rich text. `<color=#RRGGBB>` or `<color=#RRGGBBAA>` ... `</color>` colour the
// characters between them; spans follow each other or nest. Anything else
// that looks like a tag (unknown names, a bad colour, a tag left open or a
// close without an open) stays in the text as written.
struct TextSpan {
  size_t begin = 0;  // byte offsets into the visible text
  size_t end = 0;
  Color color;
};
void ParseRichText(std::string_view source, std::string& visible, std::vector<TextSpan>& spans);

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumInfo<HorizontalWrapMode> {
  static constexpr EnumEntry entries[] = {{"Wrap", 0}, {"Overflow", 1}};
};
template <>
struct EnumInfo<VerticalWrapMode> {
  static constexpr EnumEntry entries[] = {{"Truncate", 0}, {"Overflow", 1}};
};

struct LaidGlyph {
  // Quad in layout units: x right, y up, relative to the box's top-left corner.
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  int page;
  bool tagged;  // colour from a rich-text span
  Color color;  // the span's colour (tagged only)
};

class GlyphCache {
 public:
  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  struct Glyph {
    int page = -1;                   // -1: nothing to draw (space)
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas page
    int offsetX = 0, offsetY = 0;    // of the bitmap from the pen and the line top, pixels
    int advance = 0;
    int face = -1;
  };
  struct Metrics {
    int ascent = 0;
    int lineSkip = 0;
    bool ok = false;
  };

  // Fonts of `font` at this pixel size; ok false when no file of the font opens.
  Metrics LineMetrics(const Font& font, int pixelSize);
  const Glyph& GetGlyph(const Font& font, int pixelSize, char32_t cp);
  // Whether a file of `font` has the character (else it draws as a box).
  bool Provides(const Font& font, int pixelSize, char32_t cp);
  int Kerning(const Glyph& a, char32_t ca, const Glyph& b, char32_t cb);

  static constexpr int kPageSize = 1024;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The page's texture for `renderer`; the part where glyphs were added since
  // is uploaded first.
  SDL_Texture* PageTexture(int page, SDL_Renderer* renderer);
  // Whether the page has glyphs its texture lacks (or has no texture yet).
  bool PageDirty(int page) const;
  const SDL_Surface* PageSurface(int page) const;
  // Drops textures (the renderer goes away); bitmaps stay.
  void ReleaseTextures();
  size_t glyphCount() const { return glyphs_.size(); }
  // The fonts and raster sizes glyphs have been asked for, by font then size.
  struct SizeInUse {
    const Font* font;
    int pixelSize;
    bool operator==(const SizeInUse&) const = default;
  };
  std::vector<SizeInUse> SizesInUse() const;

 private:
  struct FaceEntry {
    std::string path;
    int faceIndex;
    int pixelSize;
    _TTF_Font* font;
    int ascent;
  };
  struct Page {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    // What the texture lacks of the bitmap: only this is uploaded, so a
    // frame that adds a few glyphs does not re-send the whole page.
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = kPageSize, dirtyY1 = kPageSize;
    bool dirty() const { return dirtyX1 > dirtyX0 && dirtyY1 > dirtyY0; }
    void MarkDirty(int x, int y, int w, int h);
    void MarkAllDirty() { MarkDirty(0, 0, kPageSize, kPageSize); }
    int shelfX = 0, shelfY = 0, shelfH = 0;
  };
  int FaceFor(const FontFile& file, int pixelSize);  // -1 when the file does not open
  int FontId(const Font& font);
  bool Pack(int w, int h, int& page, int& x, int& y);

  std::vector<FaceEntry> faces_;
  std::vector<std::string> failedFiles_;
  std::vector<const Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  Glyph none_;
};

struct TextLayoutInput {
  const Font* font = nullptr;
  std::string_view text;
  bool richText = true;
  float fontSize = 32;  // em height in layout units
  int pixelSize = 32;   // raster size of the glyphs
  float width = 0;      // box, layout units
  float height = 0;
  TextAlignment alignment = TextAlignment::UpperLeft;
  HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
  VerticalWrapMode vertical = VerticalWrapMode::Overflow;
  float lineSpacing = 1;
  // For a box of width 0: which point of the block (0 left, 1 centre, 2 right)
  // sits at the box's x; -1 follows the alignment.
  int zeroWidthAnchor = -1;
  // A text wider or taller than its box (as wrapped by `horizontal`) is laid
  // out at the largest size that fits, never below minFontSize (layout units;
  // 0: a hundredth of fontSize). At the floor a text that still does not fit
  // overflows as it would without best fit.
  bool bestFit = false;
  float minFontSize = 0;

  // A cache key: `text` compares by content.
  bool operator==(const TextLayoutInput&) const = default;
};

// A laid-out block. Update() redoes the work only when an input changed:
// the characters are shaped into glyphs, broken into lines, shrunk to fit
// (best fit), and the glyphs placed.
class TextLayout {
 public:
  // True when the layout was rebuilt.
  bool Update(GlyphCache& cache, const TextLayoutInput& in);
  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  // Size the text needs without wrapping (width) and with it (height), at
  // the size it was laid out at.
  Vector2 preferredSize() const { return preferred_; }
  int lineCount() const { return lines_; }
  // The font size used: the input's, or smaller after a best fit.
  float fittedFontSize() const { return fittedFontSize_; }
  // Every line, as wrapped, within the box's width and the block within its
  // height (a dimension of 0 holds anything).
  bool fitsBox() const { return fits_; }
  void Invalidate() { valid_ = false; }

 private:
  struct Char {
    char32_t cp;
    const GlyphCache::Glyph* glyph;
    float advance;  // pixels, kerning with the previous character included
    bool tagged;
    Color color;
  };
  struct LineSpan {
    size_t begin, end;  // into chars_
    float width;        // pixels, trailing spaces left out
  };

  bool SameInput(const TextLayoutInput& in) const;
  void ShapeChars(GlyphCache& cache, const TextLayoutInput& in, std::string_view visible,
                  const std::vector<TextSpan>& spans, int pixelSize);
  // Fills lineSpans_ for lines of at most `limit` pixels; returns the width
  // of the widest line without wrapping.
  float BreakLines(const TextLayoutInput& in, float limit);
  bool FitsAt(const TextLayoutInput& in, const GlyphCache::Metrics& metrics, float scale);
  float BestFitScale(const TextLayoutInput& in, const GlyphCache::Metrics& metrics);
  void PlaceGlyphs(const TextLayoutInput& in, float skip, float unit, float unwrappedWidth);

  bool valid_ = false;
  TextLayoutInput key_;  // its text is text_
  std::string text_;
  float fittedFontSize_ = 0;
  bool fits_ = true;

  std::vector<Char> chars_;
  std::vector<LineSpan> lineSpans_;
  std::vector<LaidGlyph> glyphs_;
  Vector2 preferred_{};
  int lines_ = 0;
};

}  // namespace engine
