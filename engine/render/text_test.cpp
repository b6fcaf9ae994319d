/*
 * Tests text from bytes to pixels: UTF-8 decoding, colour tags, layout, TextMesh drawing and the
 * upload of glyph pages. The LayoutTest cases feed a TextLayout and a GlyphCache directly, with no
 * engine running. The TextPixels cases set a TextMesh's text, tick the engine and read the surface
 * back. Many bounds are loose because the default font's metrics decide the exact numbers.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The first string holds sequences of one, two, three and four bytes. `out` is reused without
// clearing, so each call must replace what the last one left.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  std::u32string out;
  DecodeUtf8("A\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80", out);
  EXPECT_EQ(out, (std::u32string{U'A', U'\u00E9', U'\uD55C', U'\U0001F600'}));
  // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would be
  // read as one escape.
  DecodeUtf8(
      "a\xFF"
      "b\xE2\x82",
      out);  // a stray byte and a truncated sequence
  // Each byte of the truncated sequence gives its own replacement character, hence two at the end.
  EXPECT_EQ(out, (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
  // These two bytes would be '/' (0x2F) in an overlong form; they must come out as two
  // replacements, not as a slash.
  DecodeUtf8("\xC0\xAF", out);  // overlong
  EXPECT_EQ(out, (std::u32string{0xFFFD, 0xFFFD}));
}

// `visible` is the source without its accepted tags, and `spans` are half-open ranges into that
// visible text.
struct RichCase {
  const char* name;
  const char* source;
  const char* visible;
  std::vector<TextSpan> spans;
};

TEST(RichText, ParsesColourSpans) {
  const Color red = Color::FromRGBA32(0xFF0000FF);
  const Color half = Color::FromRGBA32(0x4F3F2580);
  const Color blue = Color::FromRGBA32(0x0000FFFF);
  // Offsets count visible characters: in "SPEED 120%" the first span is 0 to 5, the space at 5 has
  // none, and the second is 6 to 10. A nested tag cuts the outer span in two around it. A
  // malformed or unmatched tag stays in the text as written and colours nothing.
  const RichCase cases[] = {
      {"no tags", "Stage 12", "Stage 12", {}},
      {"one span", "a<color=#FF0000FF>bc</color>d", "abcd", {{1, 3, red}}},
      {"six digits", "<color=#0000ff>x</color>", "x", {{0, 1, blue}}},
      {"several spans",
       "<color=#4F3F2580>SPEED</color> <color=#FF0000FF>120%</color>",
       "SPEED 120%",
       {{0, 5, half}, {6, 10, red}}},
      {"nested",
       "<color=#FF0000FF>a<color=#0000FFFF>b</color>c</color>",
       "abc",
       {{0, 1, red}, {1, 2, blue}, {2, 3, red}}},
      {"unknown tags kept", "<b>bold</b> <size=40>x</size>", "<b>bold</b> <size=40>x</size>", {}},
      {"bad colour kept", "<color=#GG0000>x</color>", "<color=#GG0000>x</color>", {}},
      {"unclosed tag kept", "<color=#FF0000FF>open", "<color=#FF0000FF>open", {}},
      {"stray close kept", "x</color>y", "x</color>y", {}},
      {"no closing bracket", "a <color=#FF0000FF", "a <color=#FF0000FF", {}},
      {"empty span", "a<color=#FF0000FF></color>b", "ab", {}},
  };
  for (const RichCase& c : cases) {
    std::string visible;
    std::vector<TextSpan> spans;
    ParseRichText(c.source, visible, spans);
    EXPECT_EQ(visible, c.visible) << c.name;
    // Must be an ASSERT: the loop below indexes both lists by the parsed count.
    ASSERT_EQ(spans.size(), c.spans.size()) << c.name;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].begin, c.spans[i].begin) << c.name;
      EXPECT_EQ(spans[i].end, c.spans[i].end) << c.name;
      EXPECT_EQ(spans[i].color, c.spans[i].color) << c.name;
    }
  }
}

class LayoutTest : public ::testing::Test {
 protected:
  // Builds the common input: size 20 in a box 200 high. Tests change single fields of the copy
  // they get.
  TextLayoutInput Input(std::string_view text, float width) {
    TextLayoutInput in;
    in.font = DefaultFont().get();
    in.text = text;
    in.fontSize = 20;
    in.pixelSize = 20;
    in.width = width;
    in.height = 200;
    return in;
  }
  GlyphCache cache;
  TextLayout layout;
};

TEST_F(LayoutTest, WrapsAtSpacesAndKeepsHardBreaks) {
  // Width 0 sets no limit, so this gives the natural width on one line. The next case allows 0.6
  // of it, too little for one line but enough for two.
  layout.Update(cache, Input("one two three", 0));
  EXPECT_EQ(layout.lineCount(), 1);
  const float full = layout.preferredSize().x;
  EXPECT_GT(full, 60);
  layout.Update(cache, Input("one two three", full * 0.6f));
  EXPECT_EQ(layout.lineCount(), 2);
  // The box is wide enough that only the newlines break: "one", "two", an empty line and "three"
  // make four.
  layout.Update(cache, Input("one\ntwo\n\nthree", 1000));
  EXPECT_EQ(layout.lineCount(), 4);
  // A word longer than the box breaks inside itself rather than overflowing.
  layout.Update(cache, Input("abcdefghijklmnop", 40));
  EXPECT_GT(layout.lineCount(), 2);
  // The half unit over the width of 40 is tolerance for glyph edges.
  for (const LaidGlyph& g : layout.glyphs()) EXPECT_LE(g.x1, 40.5f);
}

TEST_F(LayoutTest, AlignsInsideTheBox) {
  TextLayoutInput in = Input("ab", 200);
  in.alignment = TextAlignment::UpperLeft;
  layout.Update(cache, in);
  const float left = layout.glyphs().front().x0;
  in.alignment = TextAlignment::UpperRight;
  layout.Update(cache, in);
  const float right = layout.glyphs().back().x1;
  // The few units of slack at either side leave room for the blank margin within a glyph's own
  // cell.
  EXPECT_LT(left, 3);
  EXPECT_GT(right, 195);
  in.alignment = TextAlignment::LowerCenter;
  layout.Update(cache, in);
  EXPECT_LT(layout.glyphs().front().y0, -180);  // near the bottom of a 200-high box (y down is negative)
}

// Measures the text at size 20 first, then states each box as a fraction of that, so the cases
// hold whatever the font's metrics are.
TEST_F(LayoutTest, BestFitShrinksATextToItsBoxNeverBelowTheFloor) {
  TextLayoutInput one = Input("HIT IT ANYWHERE", 0);
  one.horizontal = HorizontalWrapMode::Overflow;
  layout.Update(cache, one);
  const float natural = layout.preferredSize().x;  // at size 20
  const float lineHeight = layout.preferredSize().y;
  struct Case {
    const char* name;
    HorizontalWrapMode wrap;
    float width, height, floor;
    bool fits;
    float atMost, atLeast;  // bounds of the size laid out at
  };
  // The size bounds follow from the ratios at size 20. A box 0.7 as wide allows about 14, so at
  // most 14.1; one 0.3 as wide would need 6, below the floor of 10, so 10 is kept and the text
  // overflows. Half the line height allows about 10.
  const Case cases[] = {
      {"fits: unchanged", HorizontalWrapMode::Overflow, natural * 1.2f, lineHeight * 2, 10, true, 20, 20},
      {"too wide: shrinks on one line", HorizontalWrapMode::Overflow, natural * 0.7f, lineHeight * 2, 5, true, 14.1f,
       12.5f},
      {"too wide at the floor: the floor, overflowing", HorizontalWrapMode::Overflow, natural * 0.3f, lineHeight, 10,
       false, 10, 10},
      {"wrapped and too tall: shrinks until the lines fit", HorizontalWrapMode::Wrap, natural * 0.5f, lineHeight * 1.5f,
       5, true, 19, 5},
      {"too tall for one line: shrinks by height", HorizontalWrapMode::Overflow, natural * 2, lineHeight * 0.5f, 5,
       true, 10.1f, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutInput in = Input("HIT IT ANYWHERE", c.width);
    in.horizontal = c.wrap;
    in.height = c.height;
    in.bestFit = true;
    in.minFontSize = c.floor;
    layout.Update(cache, in);
    EXPECT_EQ(layout.fitsBox(), c.fits);
    EXPECT_LE(layout.fittedFontSize(), c.atMost);
    EXPECT_GE(layout.fittedFontSize(), c.atLeast);
    // Glyph edges are checked only when a fit is expected, since text held at the floor runs past
    // the box.
    if (c.fits) {
      for (const LaidGlyph& g : layout.glyphs()) {
        EXPECT_GE(g.x0, -0.5f);
        EXPECT_LE(g.x1, c.width + 0.5f);
      }
    }
  }
  // Without best fit the same box overflows at the authored size.
  TextLayoutInput plain = Input("HIT IT ANYWHERE", natural * 0.7f);
  plain.horizontal = HorizontalWrapMode::Overflow;
  layout.Update(cache, plain);
  EXPECT_FALSE(layout.fitsBox());
  EXPECT_EQ(layout.fittedFontSize(), 20);
}

// Update returns true when it rebuilt the layout and false when it kept the old one, which is what
// lets callers run it every frame.
TEST_F(LayoutTest, RebuildsOnlyWhenAnInputChanges) {
  TextLayoutInput in = Input("hello", 100);
  EXPECT_TRUE(layout.Update(cache, in));
  EXPECT_FALSE(layout.Update(cache, in));
  const std::string same = "hello";  // equal contents, other storage
  // The text must be compared by contents; comparing addresses would rebuild here.
  in.text = same;
  EXPECT_FALSE(layout.Update(cache, in));
  in.width = 90;
  EXPECT_TRUE(layout.Update(cache, in));
  const size_t glyphs = cache.glyphCount();
  // The same letters in another order need a new layout but no new glyph.
  in.text = "olleh";
  layout.Update(cache, in);
  EXPECT_EQ(cache.glyphCount(), glyphs);  // the same characters come from the cache
}

TEST_F(LayoutTest, SpanColoursMarkTheirGlyphs) {
  // Only "b" lies in the span, so the three visible glyphs are untagged, tagged and untagged.
  TextLayoutInput in = Input("a<color=#FF0000FF>b</color>c", 200);
  layout.Update(cache, in);
  ASSERT_EQ(layout.glyphs().size(), 3u);
  EXPECT_FALSE(layout.glyphs()[0].tagged);
  EXPECT_TRUE(layout.glyphs()[1].tagged);
  EXPECT_EQ(layout.glyphs()[1].color, Color(1, 0, 0, 1));
  EXPECT_FALSE(layout.glyphs()[2].tagged);
  in.richText = false;
  layout.Update(cache, in);
  // With rich text off all 28 characters of the source are laid out; 10 is just a bound well above
  // the 3 from before.
  EXPECT_GT(layout.glyphs().size(), 10u);  // the tags are drawn as text
}

TEST_F(LayoutTest, AMissingFontFileIsAClearErrorAndDrawsNothing) {
  // Old lines are cleared so that the message found below must come from this test.
  Log::ClearLines();
  const Font missing{"Missing", {{"/nonexistent/fonts/Nope.ttf", 0}}};
  TextLayoutInput in = Input("abc", 100);
  in.font = &missing;
  layout.Update(cache, in);
  EXPECT_TRUE(layout.glyphs().empty());
  EXPECT_TRUE(Log::Contains("Font file missing or unreadable: /nonexistent/fonts/Nope.ttf"));
  // A fallback file that opens still serves the text.
  const Font withFallback{"Fallback", {{"/nonexistent/fonts/Nope.ttf", 0}, DefaultFont()->files.front()}};
  // The first file still fails to open, so the three glyphs have to come from the second.
  in.font = &withFallback;
  layout.Update(cache, in);
  EXPECT_EQ(layout.glyphs().size(), 3u);
}

// Renders one string with a TextMesh on a software surface and returns the
// ink mask (a pixel is ink when it is brighter than half).
class TextPixels : public testing::SoftwareRenderTest {
 protected:
  // The orthographic size is half the view height: 0.96 units over 96 pixels gives 100 pixels per
  // unit. The em is then 1 x 64 / 100 = 0.64 units, or 64 pixels.
  TextPixels() : SoftwareRenderTest(96, 96, "text", "cam") {
    camera->SetOrthographicSize(0.48f);  // 100 pixels per unit
    text = scene->CreateObject("label")->AddComponent<TextMesh>();
    text->SetFontSize(64);  // 0.64 units = 64 pixels
  }

  // Each call replaces the label's text and runs one frame, so masks from successive calls can be
  // compared pixel by pixel.
  std::vector<bool> Ink(const std::string& s) {
    text->SetText(s);
    engine.Tick(0.016f);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(renderer->ReadPixels(px, w, h));
    std::vector<bool> ink(px.size());
    // The top byte is red. The text is white by default, so one channel is enough to tell ink.
    for (size_t i = 0; i < px.size(); ++i) ink[i] = ((px[i] >> 24) & 0xFF) > 128;
    return ink;
  }

  static int Count(const std::vector<bool>& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }
  // Both masks must have the same size, as `a` alone bounds the loop.
  static int Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
  }

  TextMesh* text = nullptr;
};

TEST_F(TextPixels, KoreanRendersRealGlyphs) {
  // Serves as the reference: a font without the Korean characters would draw them like this, and
  // the comparisons below would fail.
  const auto missing = Ink("\U0010FFFD");  // no font has this: the missing-glyph box
  const auto han = Ink("\uD55C");          // 한
  const auto geul = Ink("\uAE00");         // 글
  const auto ga = Ink("\uAC00");           // 가
  ASSERT_GT(Count(han), 100);
  ASSERT_GT(Count(geul), 100);
  ASSERT_GT(Count(ga), 100);
  // Different characters, different pictures; none of them the box.
  EXPECT_GT(Differ(han, geul), 150);
  EXPECT_GT(Differ(han, ga), 150);
  EXPECT_GT(Differ(geul, ga), 150);
  for (const auto* m : {&han, &geul, &ga}) EXPECT_GT(Differ(*m, missing), 150);
  // Rendering the same text again gives the same picture.
  EXPECT_EQ(Differ(han, Ink("\uD55C")), 0);
}

TEST_F(TextPixels, LatinAndColouredSpansDraw) {
  const auto a = Ink("A");
  EXPECT_GT(Count(a), 100);
  // The text is green and its one letter is tagged red. Multiplying the two would give black, so
  // red pixels show that the span's colour replaces the text's.
  text->SetColor({0, 1, 0, 1});
  text->SetText("<color=#FF0000FF>I</color>");
  engine.Tick(0.016f);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  int red = 0, green = 0;
  for (uint32_t p : px) {
    red += (p >> 24) > 200 && ((p >> 16) & 0xFF) < 50;
    green += ((p >> 16) & 0xFF) > 200 && (p >> 24) < 50;
  }
  EXPECT_GT(red, 50);  // the span's colour, not the text's
  EXPECT_EQ(green, 0);
}

TEST_F(TextPixels, TextIsCachedNotRasterisedEachFrame) {
  Ink("cached");
  // Taken after Ink has run a frame, so the glyphs are already cached and further frames must add
  // none.
  const size_t glyphs = renderer->glyphs().glyphCount();
  for (int i = 0; i < 5; ++i) engine.Tick(0.016f);
  EXPECT_EQ(renderer->glyphs().glyphCount(), glyphs);
}

// The page texture gets only what was added since its last upload: glyphs
// added after the first upload, on the same page, still reach the texture,
// and re-creating the texture for another renderer sends the whole page.
TEST(GlyphPages, IncrementalUploadsKeepTheTextureEqualToThePage) {
  constexpr int kSize = GlyphCache::kPageSize;
  // The surface has the page's size, so the copy is one to one with no scaling.
  struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Target() {
      // The renderer draws into the surface, so it goes first.
      if (sdl) SDL_DestroyRenderer(sdl);
      if (surface) SDL_FreeSurface(surface);
    }
  };
  GlyphCache cache;
  // Copies the page texture onto the target unblended; true when every pixel equals the page's bitmap.
  auto textureMatchesPage = [&cache](Target& t) {
    SDL_Texture* texture = cache.PageTexture(0, t.sdl);
    if (!texture) return false;
    // Blending would mix the glyphs' alpha with the target's old pixels; without it colour and
    // alpha are copied as they are. The blend mode is put back afterwards because the cache owns
    // the texture.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(t.sdl, texture, nullptr, nullptr);
    // SDL may batch draw commands; the flush makes sure the pixels are on the surface before they
    // are compared.
    SDL_RenderFlush(t.sdl);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Surface* page = cache.PageSurface(0);
    // Compared row by row because the two surfaces may pad their rows to different pitches.
    for (int y = 0; y < kSize; ++y)
      if (std::memcmp(static_cast<const uint8_t*>(page->pixels) + y * page->pitch,
                      static_cast<const uint8_t*>(t.surface->pixels) + y * t.surface->pitch, kSize * 4) != 0)
        return false;
    return true;
  };
  Target first, second;
  ASSERT_NE(first.sdl, nullptr) << SDL_GetError();
  ASSERT_NE(second.sdl, nullptr) << SDL_GetError();
  const Font& font = *DefaultFont();
  for (char32_t c : std::u32string_view(U"Splash")) cache.GetGlyph(font, 40, c);
  // The comparison looks at page 0 only, so the test means nothing if glyphs spill onto a second
  // page.
  ASSERT_EQ(cache.pageCount(), 1);
  EXPECT_TRUE(textureMatchesPage(first));
  // Later texts add glyphs at other sizes and shelves of the same page.
  for (int size : {24, 64, 96}) {
    SCOPED_TRACE(size);
    for (char32_t c : std::u32string_view(U"Quorl game 0123")) cache.GetGlyph(font, size, c);
    ASSERT_EQ(cache.pageCount(), 1);
    EXPECT_TRUE(textureMatchesPage(first));
  }
  // A different renderer cannot use the first one's texture, so every glyph so far must be sent,
  // not just the latest. Releasing the textures below asks the same of the first target.
  EXPECT_TRUE(textureMatchesPage(second));
  cache.ReleaseTextures();
  EXPECT_TRUE(textureMatchesPage(first));
}

}  // namespace
}  // namespace engine
