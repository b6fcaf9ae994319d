/*
 * Turns UTF-8 text into textured glyph quads. TextLayout::Update strips the colour tags, has the
 * cache rasterise each character into shared atlas pages, breaks the characters into lines and
 * emits positioned quads that name an atlas page. Shaping and line breaking work in raster pixels;
 * placement multiplies by layout units per pixel. GlyphCache keeps faces, glyphs and page bitmaps
 * until it is destroyed, so glyph references and page indices held by layouts stay valid. Textures
 * are made lazily from the bitmaps: PageTexture has to be called after the layout that added
 * glyphs, or the new ones are missing on screen.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

// ---- UTF-8 ----

char32_t NextCodePoint(std::string_view s, size_t& pos) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass the
  // ASCII test below.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads without a bounds check, so the caller must pass pos < s.size().
  const unsigned char c = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++pos;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence would run past the end. As in the other error paths, pos moves one byte, so
  // decoding resumes at the next byte and a valid character there is not swallowed.
  if (pos + static_cast<size_t>(extra) >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char cc = byte(pos + static_cast<size_t>(i));
    if ((cc & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits. For C3 A9 the lead byte gives 3, then (3 << 6) | 0x29
    // = 0xE9.
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Smallest value that needs each sequence length, indexed by the number of extra bytes. C0 80
  // decodes to 0, below 0x80, so this overlong form is rejected, as are surrogates and values past
  // 0x10FFFF.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  size_t pos = 0;
  while (pos < text.size()) out.push_back(NextCodePoint(text, pos));
}

// ---- rich text ----

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leaves out untouched unless every digit is valid. Eight digits fill the 32 bits exactly, so the
// size check also rules out overflow.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  uint32_t v = 0;
  for (char c : hex) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  // Without an alpha pair the colour is opaque: FF8000 becomes 0xFF8000FF.
  if (hex.size() == 6) v = (v << 8) | 0xFF;
  out = Color::FromRGBA32(v);
  return true;
}

struct Tag {
  size_t begin, end;  // in the source, '<' to after '>'
  bool open;
  Color color;
};

}  // namespace

// Works in three passes because a tag's fate depends on what follows: an opening tag is removed
// from the text only if a later closing tag pairs with it.
void ParseRichText(std::string_view src, std::string& visible, std::vector<TextSpan>& spans) {
  visible.clear();
  spans.clear();
  // 1. Find the well-formed colour tags.
  std::vector<Tag> tags;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] != '<') continue;
    const size_t close = src.find('>', i + 1);
    // With no '>' after this point no later tag can be complete either, so the scan can stop.
    if (close == std::string_view::npos) break;
    // When the body is not a tag, i is not moved to close. In "<b<color=#FF0000>" the first '<'
    // fails, and the scan still reaches the second.
    const std::string_view body = src.substr(i + 1, close - i - 1);
    Color c;
    if (body == "/color") {
      tags.push_back({i, close + 1, false, {}});
      i = close;
    } else if (body.size() > 7 && body.substr(0, 7) == "color=#" && ParseHexColor(body.substr(7), c)) {
      tags.push_back({i, close + 1, true, c});
      i = close;
    }
  }
  // 2. Pair them; unpaired tags stay as text.
  std::vector<int> partner(tags.size(), -1);
  // Holds indices of opening tags still waiting. A closing tag takes the innermost one, so pairs
  // nest properly; entries left here keep partner -1.
  std::vector<int> stack;
  for (size_t t = 0; t < tags.size(); ++t) {
    if (tags[t].open) {
      stack.push_back(static_cast<int>(t));
    } else if (!stack.empty()) {
      partner[t] = stack.back();
      partner[static_cast<size_t>(stack.back())] = static_cast<int>(t);
      stack.pop_back();
    }
  }
  // 3. Copy the visible text, opening and closing spans at the paired tags.
  struct Open {
    size_t start;
    Color color;
  };
  std::vector<Open> open;
  size_t pos = 0;
  // Emits the stretch since the innermost colour last took effect. Empty stretches are dropped, so
  // adjacent tags produce no zero-length spans.
  auto flushSpan = [&](size_t until) {
    if (!open.empty() && until > open.back().start) spans.push_back({open.back().start, until, open.back().color});
  };
  for (size_t t = 0; t < tags.size(); ++t) {
    // pos stays put here, so the next append copies the unpaired tag along with the text around
    // it.
    if (partner[t] < 0) continue;
    visible.append(src.substr(pos, tags[t].begin - pos));
    pos = tags[t].end;
    // Must run before the stack changes, since the text just appended belongs to the colour in
    // force before this tag. With red around green, "a", "b" and "c" give red [0,1), green [1,2),
    // red [2,3): spans come out in order and never overlap.
    flushSpan(visible.size());
    if (tags[t].open) {
      open.push_back({visible.size(), tags[t].color});
    } else {
      open.pop_back();
      // The outer colour resumes after the inner one; without the new start its next span would
      // cover the inner text again.
      if (!open.empty()) open.back().start = visible.size();
    }
  }
  visible.append(src.substr(pos));
}

// ---- glyph cache ----

GlyphCache::GlyphCache() {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Errorf("[ Render ] TTF_Init failed: {}", TTF_GetError());
}

// Closing fonts needs SDL_ttf still initialised, and a texture must be released before its
// renderer is destroyed, because SDL frees a renderer's textures with it.
GlyphCache::~GlyphCache() {
  ReleaseTextures();
  for (auto& p : pages_)
    if (p.surface) SDL_FreeSurface(p.surface);
  for (auto& f : faces_)
    if (f.font) TTF_CloseFont(f.font);
}

// Returns an index into faces_, which only grows, so the index may be stored in glyphs. A failed
// open is stored too, with a null font, so the same file and size are not tried again on every
// character.
int GlyphCache::FaceFor(const FontFile& file, int pixelSize) {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].pixelSize == pixelSize && faces_[i].faceIndex == file.faceIndex && faces_[i].path == file.path)
      return faces_[i].font ? static_cast<int>(i) : -1;
  TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.faceIndex);
  if (!f) {
    // A file that fails at several sizes gets one entry per size in faces_ but is logged once per
    // path.
    if (std::find(failedFiles_.begin(), failedFiles_.end(), file.path) == failedFiles_.end()) {
      failedFiles_.push_back(file.path);
      Log::Errorf(
          "[ Render ] Font file missing or unreadable: {} ({}); install the packages fonts-dejavu-core and "
          "fonts-wqy-microhei (scripts/setup)",
          file.path, TTF_GetError());
    }
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  faces_.push_back({file.path, file.faceIndex, pixelSize, f, f ? TTF_FontAscent(f) : 0});
  return f ? static_cast<int>(faces_.size()) - 1 : -1;
}

// Identifies a font by address, not content, so a Font has to stay where it is while the cache is
// in use. The id is its position in fonts_ and goes into the glyph key.
int GlyphCache::FontId(const Font& font) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == &font) return static_cast<int>(i);
  fonts_.push_back(&font);
  return static_cast<int>(fonts_.size()) - 1;
}

// Takes the first file that opens, the same choice GetGlyph makes for its primary face, so line
// height and baseline agree with the glyph offsets.
GlyphCache::Metrics GlyphCache::LineMetrics(const Font& font, int pixelSize) {
  for (const FontFile& file : font.files) {
    const int face = FaceFor(file, pixelSize);
    if (face >= 0)
      return {faces_[static_cast<size_t>(face)].ascent, TTF_FontLineSkip(faces_[static_cast<size_t>(face)].font), true};
  }
  return {};
}

// Shelf packing: rectangles go left to right in rows, and a full row starts another below its
// tallest item. Only the last page is tried, then a new one; space left on earlier pages is not
// revisited.
bool GlyphCache::Pack(int w, int h, int& page, int& x, int& y) {
  // One empty pixel right of and below each glyph keeps linear filtering from picking up its
  // neighbour.
  constexpr int kPad = 1;
  // Guarantees that a rectangle fits on an empty page, so the second attempt succeeds once its
  // surface exists.
  if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (pages_.empty() || attempt == 1) {
      Page p;
      p.surface = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!p.surface) return false;
      SDL_FillRect(p.surface, nullptr, 0);
      pages_.push_back(p);
    }
    Page& p = pages_.back();
    // At shelfX 1000 a glyph 30 wide needs 1031 of 1024 pixels, so it opens a new shelf.
    if (p.shelfX + w + kPad > kPageSize) {
      p.shelfY += p.shelfH;
      p.shelfX = 0;
      p.shelfH = 0;
    }
    if (p.shelfY + h + kPad <= kPageSize) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += w + kPad;
      p.shelfH = std::max(p.shelfH, h + kPad);
      return true;
    }
  }
  return false;
}

// Follows the same file order as GetGlyph without rasterising anything, though it may open faces
// at this size.
bool GlyphCache::Provides(const Font& font, int pixelSize, char32_t cp) {
  for (const FontFile& file : font.files) {
    const int f = FaceFor(file, pixelSize);
    if (f >= 0 && TTF_GlyphIsProvided32(faces_[static_cast<size_t>(f)].font, cp)) return true;
  }
  return false;
}

// The reference stays valid as more glyphs are added: unordered_map does not move its elements on
// a rehash and no entry is erased. TextLayout relies on this when it keeps glyph pointers. If no
// file opens, an empty glyph with advance 0 is cached.
const GlyphCache::Glyph& GlyphCache::GetGlyph(const Font& font, int pixelSize, char32_t cp) {
  // Font id from bit 48, size in bits 32-47, code point below. Font 2 at size 32 with 'A' gives
  // 0x0002002000000041. The size must stay below 65536 or it would spill into the id; SizesInUse
  // unpacks the same layout.
  const uint64_t key = (static_cast<uint64_t>(FontId(font)) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  // The first file that has the character; else the first that opens (its
  // missing-glyph box).
  int face = -1, primary = -1;
  for (const FontFile& file : font.files) {
    const int f = FaceFor(file, pixelSize);
    if (f < 0) continue;
    if (primary < 0) primary = f;
    if (TTF_GlyphIsProvided32(faces_[static_cast<size_t>(f)].font, cp)) {
      face = f;
      break;
    }
  }
  if (face < 0) face = primary;
  Glyph g;
  if (face >= 0) {
    TTF_Font* tf = faces_[static_cast<size_t>(face)].font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(tf, cp, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = advance;
    g.face = face;
    // Blanks keep their advance but get no bitmap. The key holds no colour, so glyphs are rendered
    // white and one bitmap serves text of any colour.
    SDL_Surface* s = (cp == ' ' || cp == '\t' || cp == '\n')
                         ? nullptr
                         : TTF_RenderGlyph32_Blended(tf, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
      // The scan below reads 32-bit pixels with alpha in the top byte, so other formats are
      // converted first.
      SDL_Surface* argb =
          s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      // Crop to the ink so the atlas holds only what is drawn.
      int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
          if (row[x] >> 24) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          }
      }
      SDL_UnlockSurface(argb);
      if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, px = 0, py = 0;
        // If packing fails the glyph is still cached with page -1: it takes up its advance and
        // draws nothing.
        if (Pack(w, h, page, px, py)) {
          SDL_Rect src{x0, y0, w, h}, dst{px, py, w, h};
          // Copies colour and alpha unchanged. Blending onto the transparent page would multiply
          // the colour by alpha and darken soft edges.
          SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(argb, &src, pages_[static_cast<size_t>(page)].surface, &dst);
          pages_[static_cast<size_t>(page)].MarkDirty(px, py, w, h);
          g.page = page;
          g.x = px, g.y = py, g.w = w, g.h = h;
          // The bitmap starts at the pen (or left of it for a negative bearing)
          // and at the line top of its own face; line up the baselines.
          const int primaryAscent = primary >= 0 ? faces_[static_cast<size_t>(primary)].ascent : 0;
          g.offsetX = std::min(0, minx) + x0;
          // With a primary ascent of 30, a fallback ascent of 26 and ink starting at row 5, the
          // offset is 5 + 4 = 9.
          g.offsetY = y0 + (primaryAscent - faces_[static_cast<size_t>(face)].ascent);
        }
      }
      if (argb != s) SDL_FreeSurface(argb);
      SDL_FreeSurface(s);
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

// Kerning is defined inside one font, so characters taken from different files get none. An equal
// face index also means an equal pixel size.
int GlyphCache::Kerning(const Glyph& a, char32_t ca, const Glyph& b, char32_t cb) {
  if (a.face < 0 || a.face != b.face) return 0;
  return TTF_GetFontKerningSizeGlyphs32(faces_[static_cast<size_t>(a.face)].font, ca, cb);
}

void GlyphCache::Page::MarkDirty(int x, int y, int w, int h) {
  // An empty range is replaced, not merged: after an upload all four bounds are 0, and a union
  // with them would stretch the range to the page's corner.
  if (!dirty()) {
    dirtyX0 = x, dirtyY0 = y, dirtyX1 = x + w, dirtyY1 = y + h;
    return;
  }
  dirtyX0 = std::min(dirtyX0, x), dirtyY0 = std::min(dirtyY0, y);
  dirtyX1 = std::max(dirtyX1, x + w), dirtyY1 = std::max(dirtyY1, y + h);
}

// Uploads whatever is pending before it returns, so a null result means a bad index, no renderer
// or a failed texture creation.
SDL_Texture* GlyphCache::PageTexture(int index, SDL_Renderer* renderer) {
  if (index < 0 || index >= pageCount() || !renderer) return nullptr;
  Page& p = pages_[static_cast<size_t>(index)];
  // A texture works only with the renderer that made it, so a different renderer gets a new one
  // built from the bitmap.
  if (p.texture && p.owner != renderer) {
    SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
  }
  if (!p.texture) {
    p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!p.texture) return nullptr;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    p.owner = renderer;
    // A new texture has undefined contents, so the whole page is sent, not just recent glyphs.
    p.MarkAllDirty();
  }
  if (p.dirty()) {
    const SDL_Rect r{p.dirtyX0, p.dirtyY0, p.dirtyX1 - p.dirtyX0, p.dirtyY1 - p.dirtyY0};
    // Points at the first dirty pixel, four bytes per pixel. The full surface pitch is passed so
    // that SDL steps over the rest of each row.
    const auto* first = static_cast<const uint8_t*>(p.surface->pixels) + r.y * p.surface->pitch + r.x * 4;
    SDL_UpdateTexture(p.texture, &r, first, p.surface->pitch);
    p.dirtyX0 = p.dirtyY0 = p.dirtyX1 = p.dirtyY1 = 0;
  }
  return p.texture;
}

std::vector<GlyphCache::SizeInUse> GlyphCache::SizesInUse() const {
  // The glyph key holds the font's id (bits 48 and up) and the size (bits 32-47).
  std::vector<uint64_t> keys;
  for (const auto& [key, glyph] : glyphs_) keys.push_back(key >> 32);
  // The map has no useful order and many glyphs share a size; sorting brings duplicates together
  // for unique and orders fonts by when they were first asked for.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<SizeInUse> out;
  // The key is already shifted by 32, so 0x00020020 gives font 2 and size 32.
  for (const uint64_t k : keys) out.push_back({fonts_[static_cast<size_t>(k >> 16)], static_cast<int>(k & 0xFFFF)});
  return out;
}

// A new page starts with its full area marked, so it counts as dirty before it has a texture.
bool GlyphCache::PageDirty(int page) const {
  return page >= 0 && page < pageCount() && pages_[static_cast<size_t>(page)].dirty();
}

const SDL_Surface* GlyphCache::PageSurface(int page) const {
  return page >= 0 && page < pageCount() ? pages_[static_cast<size_t>(page)].surface : nullptr;
}

void GlyphCache::ReleaseTextures() {
  for (auto& p : pages_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.owner = nullptr;
    // Makes PageDirty report true until the page is uploaded again. Glyph rectangles do not move,
    // so existing layouts need no rebuild.
    p.MarkAllDirty();
  }
}

// ---- layout ----

namespace {
// Covers the ideographic space U+3000 too. Newline is left out because BreakLines treats it as a
// forced break.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Ideographs, kana and the like may break anywhere; Hangul breaks at spaces
// like Latin text.
bool BreaksAnywhere(char32_t c) {
  // Hangul syllables, U+AC00 to U+D7A3, fall between the first two ranges.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
}  // namespace

bool TextLayout::SameInput(const TextLayoutInput& in) const {
  TextLayoutInput key = key_;
  // Gives both sides the same view so that the defaulted comparison covers the other fields; the
  // stored key has an empty text.
  key.text = in.text;  // compared below, by value
  return valid_ && key == in && text_ == in.text;
}

bool TextLayout::Update(GlyphCache& cache, const TextLayoutInput& in) {
  if (SameInput(in)) return false;
  // Set before the early returns, so an empty result is remembered as well: a font that does not
  // open is not retried until an input changes or Invalidate is called.
  valid_ = true;
  key_ = in;
  text_.assign(in.text);
  // The view belongs to the caller and may dangle after this call; text_ holds the copy.
  key_.text = {};
  glyphs_.clear();
  preferred_ = {};
  lines_ = 0;
  fits_ = true;
  fittedFontSize_ = in.fontSize;
  if (!in.font || text_.empty() || in.pixelSize <= 0 || in.fontSize <= 0) return true;

  const GlyphCache::Metrics metrics = cache.LineMetrics(*in.font, in.pixelSize);
  if (!metrics.ok) return true;

  std::string visible;
  std::vector<TextSpan> spans;
  if (in.richText) {
    ParseRichText(text_, visible, spans);
  } else {
    visible = text_;
  }
  // Shaped at full size first, because best fit measures by scaling these advances.
  ShapeChars(cache, in, visible, spans, in.pixelSize);

  float fontSize = in.fontSize;
  int pixelSize = in.pixelSize;
  if (in.bestFit) {
    const float scale = BestFitScale(in, metrics);
    if (scale < 1.0f) {
      fontSize = in.fontSize * scale;
      pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(in.pixelSize) * scale)));
      // The shaped glyphs belong to the full raster size, so the smaller size needs its own glyphs
      // and hinted advances.
      ShapeChars(cache, in, visible, spans, pixelSize);
    }
  }
  fittedFontSize_ = fontSize;
  const GlyphCache::Metrics fitted = cache.LineMetrics(*in.font, pixelSize);
  // Layout units per raster pixel. Font size 16 at 32 pixels gives 0.5, so a box 100 wide allows
  // lines of 200 pixels. Dividing by the rounded pixel size keeps the drawn size at fontSize.
  const float unit = fontSize / static_cast<float>(pixelSize);
  // Needed even after best fit, whose trial measurements leave lineSpans_ broken for some other
  // scale.
  const float unwrapped = BreakLines(in, in.width / unit);
  PlaceGlyphs(in, static_cast<float>(fitted.lineSkip) * unit, unit, unwrapped);
  return true;
}

void TextLayout::ShapeChars(GlyphCache& cache, const TextLayoutInput& in, std::string_view visible,
                            const std::vector<TextSpan>& spans, int pixelSize) {
  chars_.clear();
  chars_.reserve(visible.size());
  size_t pos = 0;
  while (pos < visible.size()) {
    const size_t at = pos;
    const char32_t cp = NextCodePoint(visible, pos);
    // Dropped so that a CR LF pair makes one line break.
    if (cp == '\r') continue;
    // A newline keeps this null glyph and zero advance. It stays in the list for BreakLines and
    // stops kerning across lines.
    Char c{cp, nullptr, 0, false, {}};
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
      if (at >= it->begin && at < it->end) {
        c.tagged = true;
        c.color = it->color;
        break;
      }
    if (cp != '\n') {
      c.glyph = &cache.GetGlyph(*in.font, pixelSize, cp);
      c.advance = static_cast<float>(c.glyph->advance);
      if (!chars_.empty() && chars_.back().glyph)
        c.advance += static_cast<float>(cache.Kerning(*chars_.back().glyph, chars_.back().cp, *c.glyph, cp));
    }
    chars_.push_back(c);
  }
}

// Greedy: each line takes characters until the next would pass the limit, then ends at the latest
// break point. With advances of 10 and a limit of 40, "ab cd" overflows at 'd' and splits after
// the space into two lines of width 20.
float TextLayout::BreakLines(const TextLayoutInput& in, float limit) {
  // Lines as [begin, end) into chars_, with their visible width (pixels).
  lineSpans_.clear();
  const bool wrap = in.horizontal == HorizontalWrapMode::Wrap && in.width > 0;
  float unwrappedWidth = 0;
  {
    float hard = 0;
    for (const Char& c : chars_) {
      if (c.cp == '\n') {
        unwrappedWidth = std::max(unwrappedWidth, hard);
        hard = 0;
      } else {
        hard += c.advance;
      }
    }
    unwrappedWidth = std::max(unwrappedWidth, hard);
  }
  auto trimmedWidth = [&](size_t b, size_t e) {
    while (e > b && IsSpace(chars_[e - 1].cp)) --e;
    float w = 0;
    for (size_t i = b; i < e; ++i) w += chars_[i].advance;
    return w;
  };
  size_t lineStart = 0;
  size_t lastBreak = 0;  // index after which the line may end (0 = none)
  float x = 0;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const Char& c = chars_[i];
    if (c.cp == '\n') {
      lineSpans_.push_back({lineStart, i, trimmedWidth(lineStart, i)});
      lineStart = i + 1;
      lastBreak = 0;
      x = 0;
      continue;
    }
    // A line keeps at least one character, so one wider than the limit cannot stall the loop.
    // Spaces do not trigger a break; they hang past the edge and trimmedWidth leaves them out. The
    // 0.01 absorbs float rounding.
    if (wrap && i > lineStart && !IsSpace(c.cp) && x + c.advance > limit + 0.01f) {
      // Without a break point inside the line, a long word is cut before the current character.
      size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      lineSpans_.push_back({lineStart, breakAt, trimmedWidth(lineStart, breakAt)});
      while (breakAt < chars_.size() && IsSpace(chars_[breakAt].cp)) ++breakAt;
      lineStart = breakAt;
      lastBreak = 0;
      x = 0;
      // Characters after the break point move to the new line, so their width is counted again.
      // lastBreak can be cleared because it was the latest one, and none lies among them.
      for (size_t j = lineStart; j < i; ++j) x += chars_[j].advance;
    }
    x += c.advance;
    if (IsSpace(c.cp) || BreaksAnywhere(c.cp)) lastBreak = i + 1;
    // An ideograph also allows a break before it, for example between a Latin word and the
    // character that follows.
    if (i + 1 < chars_.size() && BreaksAnywhere(chars_[i + 1].cp)) lastBreak = i + 1;
  }
  // Runs for empty input too, so there is at least one line, and a trailing newline yields an
  // empty last line.
  lineSpans_.push_back({lineStart, chars_.size(), trimmedWidth(lineStart, chars_.size())});
  return unwrappedWidth;
}

// Overwrites lineSpans_ with the breaks for this scale. Smaller scales give a larger pixel limit,
// so the wrapping itself changes and has to be redone for each trial.
bool TextLayout::FitsAt(const TextLayoutInput& in, const GlyphCache::Metrics& metrics, float scale) {
  // Advances scale with the size (to within a pixel of hinting), so the text
  // shaped once at full size is measured at `scale` without rasterising.
  const float unit = in.fontSize * scale / static_cast<float>(in.pixelSize);
  BreakLines(in, in.width / unit);
  float widest = 0;
  for (const LineSpan& l : lineSpans_) widest = std::max(widest, l.width * unit);
  const float skip = static_cast<float>(metrics.lineSkip) * unit;
  // The first line takes the plain line height and lineSpacing stretches the rest: a skip of 20,
  // spacing 1.5 and 3 lines give 20 + 60 = 80.
  const float height = skip + skip * in.lineSpacing * static_cast<float>(lineSpans_.size() - 1);
  return (in.width <= 0 || widest <= in.width + 0.01f) && (in.height <= 0 || height <= in.height + 0.01f);
}

float TextLayout::BestFitScale(const TextLayoutInput& in, const GlyphCache::Metrics& metrics) {
  if (FitsAt(in, metrics, 1.0f)) return 1.0f;
  // A minimum of 8 with font size 32 gives 0.25. A minimum above the font size clamps to 1, so
  // best fit never enlarges.
  const float floor = std::clamp(in.minFontSize > 0 ? in.minFontSize / in.fontSize : 0.0f, 0.01f, 1.0f);
  if (!FitsAt(in, metrics, floor)) return floor;  // never below the floor: it overflows there
  float lo = floor, hi = 1.0f;                    // lo fits, hi does not
  // Twelve halvings narrow the range to 1/4096 of its width, under 0.0002 for a floor of 0.25.
  for (int i = 0; i < 12; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (FitsAt(in, metrics, mid) ? lo : hi) = mid;
  }
  // A little room for the rounding of the raster size at the fitted scale.
  return std::max(floor, lo * 0.98f);
}

void TextLayout::PlaceGlyphs(const TextLayoutInput& in, float skip, float unit, float unwrappedWidth) {
  const float step = skip * in.lineSpacing;
  size_t shown = lineSpans_.size();
  if (in.vertical == VerticalWrapMode::Truncate && in.height > 0) {
    // Counts lines that fit whole. With height 50 and both skip and step 20, the lines end at 20,
    // 40 and 60, so two are shown; a box lower than one line shows none.
    size_t fit = 0;
    while (fit < lineSpans_.size() && static_cast<float>(fit) * step + skip <= in.height + 0.01f) ++fit;
    shown = fit;
  }
  lines_ = static_cast<int>(shown);
  const float blockHeight = shown > 0 ? skip + step * static_cast<float>(shown - 1) : 0;
  // Measured over all lines, including truncated ones, so fits_ turns false when truncation hides
  // text.
  preferred_ = {unwrappedWidth * unit,
                lineSpans_.empty() ? 0 : skip + step * static_cast<float>(lineSpans_.size() - 1)};
  float widest = 0;
  for (const LineSpan& l : lineSpans_) widest = std::max(widest, l.width * unit);
  fits_ = (in.width <= 0 || widest <= in.width + 0.01f) && (in.height <= 0 || preferred_.y <= in.height + 0.01f);

  const int h = HorizontalIndex(in.alignment), v = VerticalIndex(in.alignment);
  // y points up from the box's top edge, so moving down is negative. For height 100 and a block of
  // 40, top is 0, -30 or -60. A block taller than the box gets a positive top when centred and
  // sticks out equally at both ends.
  const float top = v == 0 ? 0 : (v == 1 ? -(in.height - blockHeight) * 0.5f : -(in.height - blockHeight));
  const float inv = 1.0f / GlyphCache::kPageSize;
  float block = 0;  // widest line, for boxes of width 0
  for (size_t li = 0; li < shown; ++li) block = std::max(block, lineSpans_[li].width * unit);
  const int anchor = in.zeroWidthAnchor >= 0 ? in.zeroWidthAnchor : h;
  for (size_t li = 0; li < shown; ++li) {
    const LineSpan& line = lineSpans_[li];
    const float lw = line.width * unit;
    // With no box width, lines are aligned within the widest line and the block is then shifted to
    // its anchor. For a block of 80, a line of 40 and centre alignment, left is 20 with anchor 0
    // and -20 with anchor 1.
    const float left = in.width > 0
                           ? (in.width - lw) * 0.5f * static_cast<float>(h)
                           : (block - lw) * 0.5f * static_cast<float>(h) - block * 0.5f * static_cast<float>(anchor);
    const float lineTop = top - step * static_cast<float>(li);
    float pen = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars_[i];
      // Blanks and glyphs that were not packed emit no quad, but the pen still moves past them
      // below.
      if (c.glyph && c.glyph->page >= 0) {
        const GlyphCache::Glyph& g = *c.glyph;
        const float gx = left + (pen + static_cast<float>(g.offsetX)) * unit;
        const float gy = lineTop - static_cast<float>(g.offsetY) * unit;
        // Atlas rows run downwards while y runs up, so the quad's bottom edge takes the larger v,
        // from g.y + g.h.
        glyphs_.push_back({gx, gy - static_cast<float>(g.h) * unit, gx + static_cast<float>(g.w) * unit, gy,
                           static_cast<float>(g.x) * inv, static_cast<float>(g.y + g.h) * inv,
                           static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y) * inv, g.page, c.tagged,
                           c.color});
      }
      pen += c.advance;
    }
  }
}

}  // namespace engine
