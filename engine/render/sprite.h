// Sprites: vector art (a list of shapes) or a PNG image, shared as
// std::shared_ptr<const engine::Sprite>.
//
// Units and axes. A sprite covers a box of `size` world units. Shape
// coordinates are world units relative to the CENTRE of that box, x right,
// y up. `pivot` is the point of the box that sits on the transform's origin,
// as a fraction of the size from the bottom-left corner ((0.5, 0.5) = centre,
// (0.5, 0) = bottom middle). `pixelsPerUnit` links sprite units to pixels: a
// PNG of 200x100 pixels at 100 pixels per unit is 2x1 world units, and a UI
// Image's native size is size x pixelsPerUnit canvas units.
//
// Sprite library files (assets/sprites/*.json). Each file holds
//
//   { "sprites": [ <sprite>, ... ] }
//
// and each <sprite> is read with the authored-field machinery (Sprite::Describe),
// so unknown members and wrong value types are errors naming the JSON path:
//
//   {
//     "name": "img_target",            // unique across the library; "sprite:img_target" in scenes
//     "size": [2.0, 2.0],              // world units; an image without "size" takes pixels / pixelsPerUnit
//     "pivot": [0.5, 0.5],             // optional, default centre
//     "pixelsPerUnit": 100,            // optional, default 100
//     "image": "img_target.png",       // either a PNG, relative to the sprite file's folder ...
//     "shapes": [                      // ... or shapes, painted in order (later on top)
//       {"type": "ellipse", "center": [0, 0], "size": [2, 2], "color": "#FFFFFFFF",
//        "outline": {"color": "#000000FF", "width": 0.05}},
//       {"type": "rect", "center": [0, 0], "size": [1, 0.2], "rotation": 45, "color": "#FF0000FF"},
//       {"type": "roundedRect", "center": [0, 0], "size": [1.6, 0.6], "radius": 0.15, "color": "#333333FF"},
//       {"type": "polygon", "points": [[0, 1], [-0.8, -0.6], [0.8, -0.6]], "color": "#00FF00FF"},
//       {"type": "polyline", "points": [[-1, 0], [1, 0]], "width": 0.04, "closed": false, "color": "#000000FF"},
//       {"type": "text", "text": "GO", "center": [0, 0], "fontSize": 0.5, "font": "DejaVuSans-Bold",
//        "align": "MiddleCenter", "color": "#FFFFFFFF", "box": [1.8, 0.6], "minFontSize": 0.3}
//     ]
//   }
//
// Colours use the Color field codec (engine/scene/fields.h). "outline" is
// optional (width 0 = none; polylines ignore it). "rotation" (degrees,
// counter-clockwise about "center") applies to rect, roundedRect, ellipse and
// text. "font" names a font of engine/render/font.h (default "DejaVuSans", which
// falls back to WenQuanYi Micro Hei for CJK characters); "align" is a
// TextAlignment name. A text with a "box" (width, height, centred on
// "center") is laid out inside it, aligned by "align", and shrinks to fit
// when it is wider or taller, never below "minFontSize" (default half the
// fontSize); without a box it is one line about "center" that never shrinks.
// Polygons may be concave (ear clipping) but must not cross themselves.
//
// After reading, the loader should call ValidateSprite (and, for images,
// ResolveImagePath / LoadImageSize) and report the problems it returns with the
// file and sprite name; a sprite with problems is best left out of the library.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/text_alignment.h"
#include "engine/scene/fields.h"

struct SDL_Surface;

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Ellipse, Polygon, Polyline, Text };

template <>
struct EnumInfo<ShapeKind> {
  static constexpr EnumEntry entries[] = {{"rect", 0},    {"roundedRect", 1}, {"ellipse", 2},
                                          {"polygon", 3}, {"polyline", 4},    {"text", 5}};
};

struct Outline {
  Color color = Color::black();
  float width = 0;  // world units, drawn inside the shape's edge; 0 = no outline

  bool operator==(const Outline&) const = default;
  static void Describe(Fields<Outline>& f);
};

// One shape. Which members matter depends on `type`:
//   Rect, Ellipse:   center, size, rotation
//   RoundedRect:     center, size, rotation, radius (corner radius)
//   Polygon:         points (at least 3)
//   Polyline:        points (at least 2), width, closed
//   Text:            text (UTF-8), center, fontSize (em height), font, align, rotation,
//                    box, minFontSize
struct Shape {
  ShapeKind type = ShapeKind::Rect;
  Color color = Color::white();
  Outline outline;
  Vector2 center{};
  Vector2 size{1, 1};
  float rotation = 0;
  float radius = 0;
  std::vector<Vector2> points;
  float width = 0.05f;
  bool closed = false;
  std::string text;
  float fontSize = 0.5f;
  std::string font = "DejaVuSans";
  TextAlignment align = TextAlignment::MiddleCenter;
  Vector2 box{};  // world units; 0 x 0: no box
  float minFontSize = 0;

  bool operator==(const Shape&) const = default;
  static void Describe(Fields<Shape>& f);
};

struct Sprite {
  std::string name;
  Vector2 size{1, 1};         // world units
  Vector2 pivot{0.5f, 0.5f};  // fraction of size from the bottom-left
  float pixelsPerUnit = 100;
  std::vector<Shape> shapes;
  // A PNG instead of shapes: the path as authored, then (after
  // ResolveImagePath) a path the process can open.
  std::string image;
  int imageWidth = 0;  // pixels, filled by LoadImageSize
  int imageHeight = 0;

  bool isImage() const { return !image.empty(); }
  // Size in pixels, and the pivot in pixels from the bottom-left.
  Vector2 pixelSize() const { return size * pixelsPerUnit; }
  Vector2 pivotPixels() const { return {pivot.x * size.x * pixelsPerUnit, pivot.y * size.y * pixelsPerUnit}; }
  // The box in sprite-local world units, relative to the pivot.
  Rect bounds() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

  static void Describe(Fields<Sprite>& f);
};

// A text shape's layout input at a raster size: its box and best fit when it
// has a box.
struct Font;
struct TextLayoutInput;
inline constexpr float kDefaultMinFontScale = 0.5f;
TextLayoutInput ShapeTextInput(const Shape& shape, const Font& font, int pixelSize);

// Problems that make a sprite unusable, one line each ("" when none): empty
// name, non-positive size, polygons with fewer than 3 points, both image and
// shapes, unknown fonts, ...
std::vector<std::string> ValidateSprite(const Sprite& sprite);

// Makes sprite.image relative to `folder` (the sprite file's folder) unless it
// is absolute.
void ResolveImagePath(Sprite& sprite, std::string_view folder);

// Decodes the PNG (through SDL_image): fills imageWidth/imageHeight and,
// when size is {0, 0} or unset by the author (pass sizeAuthored = false),
// size = pixels / pixelsPerUnit. False with `error` set when unreadable.
bool LoadImageSize(Sprite& sprite, bool sizeAuthored, std::string& error);

// The largest image side decoded: a 20000 x 20000 PNG would cost 1.6 GB, so
// the header is read first and such a file is refused before decoding.
inline constexpr int kMaxImageSide = 4096;

struct ImageSurfaceFree {
  void operator()(SDL_Surface* surface) const;
};
using ImageSurface = std::unique_ptr<SDL_Surface, ImageSurfaceFree>;

// Decodes a PNG file: only a regular file is opened (a FIFO never blocks),
// its header must be a PNG's with both sides in 1..kMaxImageSide. Empty with
// `error` set otherwise.
ImageSurface DecodeImageFile(const std::string& path, std::string& error);

// Convenience constructors for sprites built in code.
std::shared_ptr<const Sprite> MakeRectSprite(std::string name, Vector2 size, Color color, Vector2 pivot = {0.5f, 0.5f});
std::shared_ptr<const Sprite> MakeEllipseSprite(std::string name, Vector2 size, Color color,
                                                Vector2 pivot = {0.5f, 0.5f});

// "sprite:name" fields (null reads as no sprite).
template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
  static void Read(const FieldNode& n, FieldContext& c, std::shared_ptr<const Sprite>& out);
};

}  // namespace engine
