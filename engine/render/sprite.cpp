#include "engine/render/sprite.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <filesystem>

#include "engine/render/font.h"
#include "engine/render/text.h"

namespace engine {

void Outline::Describe(Fields<Outline>& f) { f("color", &Outline::color)("width", &Outline::width); }

void Shape::Describe(Fields<Shape>& f) {
  f("type", &Shape::type)("color", &Shape::color)("outline", &Shape::outline)("center", &Shape::center)(
      "size", &Shape::size)("rotation", &Shape::rotation)("radius", &Shape::radius)("points", &Shape::points)(
      "width", &Shape::width)("closed", &Shape::closed)("text", &Shape::text)("fontSize", &Shape::fontSize)(
      "font", &Shape::font)("align", &Shape::align);
  f("box", &Shape::box);
  f("minFontSize", &Shape::minFontSize);
}

TextLayoutInput ShapeTextInput(const Shape& s, const Font& font, int pixelSize) {
  TextLayoutInput in;
  in.font = &font;
  in.text = s.text;
  in.fontSize = s.fontSize;
  in.pixelSize = pixelSize;
  in.alignment = s.align;
  in.horizontal = HorizontalWrapMode::Overflow;
  if (s.box.x > 0 && s.box.y > 0) {
    in.width = s.box.x;
    in.height = s.box.y;
    in.bestFit = true;
    in.minFontSize = s.minFontSize > 0 ? s.minFontSize : s.fontSize * kDefaultMinFontScale;
  }
  return in;
}

void Sprite::Describe(Fields<Sprite>& f) {
  f("name", &Sprite::name)("size", &Sprite::size)("pivot", &Sprite::pivot)("pixelsPerUnit", &Sprite::pixelsPerUnit)(
      "shapes", &Sprite::shapes)("image", &Sprite::image);
}

std::vector<std::string> ValidateSprite(const Sprite& s) {
  std::vector<std::string> problems;
  if (s.name.empty()) problems.push_back("sprite has no name");
  if (!(s.pixelsPerUnit > 0)) problems.push_back(fmt::format("pixelsPerUnit must be positive, is {}", s.pixelsPerUnit));
  if (s.isImage()) {
    if (!s.shapes.empty()) problems.push_back("sprite has both an image and shapes");
  } else if (!(s.size.x > 0 && s.size.y > 0)) {
    problems.push_back(fmt::format("size must be positive, is [{}, {}]", s.size.x, s.size.y));
  }
  for (size_t i = 0; i < s.shapes.size(); ++i) {
    const Shape& sh = s.shapes[i];
    auto bad = [&](std::string_view what) { problems.push_back(fmt::format("shapes[{}]: {}", i, what)); };
    switch (sh.type) {
      case ShapeKind::Rect:
      case ShapeKind::RoundedRect:
      case ShapeKind::Ellipse:
        if (sh.size.x < 0 || sh.size.y < 0) bad("size must not be negative");
        if (sh.radius < 0) bad("radius must not be negative");
        break;
      case ShapeKind::Polygon:
        if (sh.points.size() < 3) bad("a polygon needs at least 3 points");
        break;
      case ShapeKind::Polyline:
        if (sh.points.size() < 2) bad("a polyline needs at least 2 points");
        if (!(sh.width > 0)) bad("a polyline needs a positive width");
        break;
      case ShapeKind::Text:
        if (!FindFont(sh.font)) {
          std::string names;
          for (const auto& n : FontNames()) names += (names.empty() ? "" : ", ") + n;
          bad(fmt::format("unknown font \"{}\" (known: {})", sh.font, names));
        }
        if (!(sh.fontSize > 0)) bad("fontSize must be positive");
        break;
    }
    if (sh.outline.width < 0) bad("outline width must not be negative");
  }
  return problems;
}

void ResolveImagePath(Sprite& sprite, std::string_view folder) {
  if (sprite.image.empty()) return;
  std::filesystem::path p(sprite.image);
  if (p.is_absolute() || folder.empty()) return;
  sprite.image = (std::filesystem::path(folder) / p).lexically_normal().string();
}

bool LoadImageSize(Sprite& sprite, bool sizeAuthored, std::string& error) {
  SDL_Surface* surface = IMG_Load(sprite.image.c_str());
  if (!surface) {
    error = fmt::format("cannot read image \"{}\": {}", sprite.image, IMG_GetError());
    return false;
  }
  sprite.imageWidth = surface->w;
  sprite.imageHeight = surface->h;
  SDL_FreeSurface(surface);
  if (!sizeAuthored && sprite.pixelsPerUnit > 0)
    sprite.size = {sprite.imageWidth / sprite.pixelsPerUnit, sprite.imageHeight / sprite.pixelsPerUnit};
  return true;
}

namespace {
std::shared_ptr<const Sprite> MakeShapeSprite(std::string name, Vector2 size, Color color, Vector2 pivot,
                                              ShapeKind kind) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->size = size;
  s->pivot = pivot;
  Shape shape;
  shape.type = kind;
  shape.color = color;
  shape.size = size;
  s->shapes.push_back(std::move(shape));
  return s;
}
}  // namespace

std::shared_ptr<const Sprite> MakeRectSprite(std::string name, Vector2 size, Color color, Vector2 pivot) {
  return MakeShapeSprite(std::move(name), size, color, pivot, ShapeKind::Rect);
}
std::shared_ptr<const Sprite> MakeEllipseSprite(std::string name, Vector2 size, Color color, Vector2 pivot) {
  return MakeShapeSprite(std::move(name), size, color, pivot, ShapeKind::Ellipse);
}

void FieldCodec<std::shared_ptr<const Sprite>>::Read(const FieldNode& n, FieldContext& c,
                                                     std::shared_ptr<const Sprite>& out) {
  if (n.kind() == FieldNode::Kind::Null) {
    out = nullptr;
    return;
  }
  constexpr std::string_view kPrefix = "sprite:";
  std::string ref = n.kind() == FieldNode::Kind::String ? n.AsString() : std::string();
  if (ref.size() <= kPrefix.size() || ref.compare(0, kPrefix.size(), kPrefix) != 0) {
    c.Error(n, "a sprite reference \"sprite:<name>\"");
    return;
  }
  auto res = c.Resource(n, "sprite", std::string_view(ref).substr(kPrefix.size()), typeid(Sprite));
  if (res) out = std::static_pointer_cast<const Sprite>(res);
}

}  // namespace engine
