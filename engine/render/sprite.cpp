/*
 * Reads, checks and builds sprites made of shapes or a PNG file. The Describe functions tie
 * authored keys to members, and ValidateSprite then inspects the values without opening the image.
 * For an image, ResolveImagePath has to run before LoadImageSize, which opens the path exactly as
 * it stands in the sprite. LoadImageSize goes through DecodeImageFile, where the header is checked
 * before any pixels are decoded. Scene fields reach finished sprites by name through the
 * FieldCodec at the end.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cstring>
#include <filesystem>

#include "engine/regular_file.h"
#include "engine/render/font.h"
#include "engine/render/text.h"

namespace engine {

void Outline::Describe(Fields<Outline>& f) { f("color", &Outline::color)("width", &Outline::width); }

// The quoted names are the keys used in authored files, so renaming one breaks existing sprites,
// while a member can be renamed freely.
void Shape::Describe(Fields<Shape>& f) {
  f("type", &Shape::type)("color", &Shape::color)("outline", &Shape::outline)("center", &Shape::center)(
      "size", &Shape::size)("rotation", &Shape::rotation)("radius", &Shape::radius)("points", &Shape::points)(
      "width", &Shape::width)("closed", &Shape::closed)("text", &Shape::text)("fontSize", &Shape::fontSize)(
      "font", &Shape::font)("align", &Shape::align);
  f("box", &Shape::box);
  f("minFontSize", &Shape::minFontSize);
}

// The result keeps a pointer to font, so the font must outlive it.
TextLayoutInput ShapeTextInput(const Shape& s, const Font& font, int pixelSize) {
  TextLayoutInput in;
  in.font = &font;
  in.text = s.text;
  in.fontSize = s.fontSize;
  in.pixelSize = pixelSize;
  in.alignment = s.align;
  in.horizontal = HorizontalWrapMode::Overflow;
  // Both sides must be positive for the box to count; a box of 2 x 0 is treated as no box and
  // leaves best fit unset here.
  if (s.box.x > 0 && s.box.y > 0) {
    in.width = s.box.x;
    in.height = s.box.y;
    in.bestFit = true;
    // Zero means the author gave no minimum: a fontSize of 0.5 then shrinks to 0.25 at the least.
    in.minFontSize = s.minFontSize > 0 ? s.minFontSize : s.fontSize * kDefaultMinFontScale;
  }
  return in;
}

// The image's pixel sizes are left out on purpose of authored data: they come from the decoded
// file.
void Sprite::Describe(Fields<Sprite>& f) {
  f("name", &Sprite::name)("size", &Sprite::size)("pivot", &Sprite::pivot)("pixelsPerUnit", &Sprite::pixelsPerUnit)(
      "shapes", &Sprite::shapes)("image", &Sprite::image);
}

// Collects every problem instead of stopping at the first, so an author can mend a sprite in one
// go. An empty list means that none was found.
std::vector<std::string> ValidateSprite(const Sprite& s) {
  std::vector<std::string> problems;
  if (s.name.empty()) problems.push_back("sprite has no name");
  // Written as a negated comparison so that NaN is reported too, which a test for <= 0 would let
  // through.
  if (!(s.pixelsPerUnit > 0)) problems.push_back(fmt::format("pixelsPerUnit must be positive, is {}", s.pixelsPerUnit));
  if (s.isImage()) {
    if (!s.shapes.empty()) problems.push_back("sprite has both an image and shapes");
  } else if (!(s.size.x > 0 && s.size.y > 0)) {
    // Only asked of shape sprites, since an image may still get its size from its pixels in
    // LoadImageSize.
    problems.push_back(fmt::format("size must be positive, is [{}, {}]", s.size.x, s.size.y));
  }
  for (size_t i = 0; i < s.shapes.size(); ++i) {
    const Shape& sh = s.shapes[i];
    auto bad = [&](std::string_view what) { problems.push_back(fmt::format("shapes[{}]: {}", i, what)); };
    switch (sh.type) {
      case ShapeKind::Rect:
      case ShapeKind::RoundedRect:
      case ShapeKind::Ellipse:
        // Zero is accepted here, unlike for the sprite's own size.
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

// Call this once per sprite: with a relative folder the result is still relative, and a second
// call would put the folder in front again. Folder "assets/sprites" and image "../img/a.png" give
// "assets/img/a.png". The path is tidied as text only, without looking at the disk.
void ResolveImagePath(Sprite& sprite, std::string_view folder) {
  if (sprite.image.empty()) return;
  std::filesystem::path p(sprite.image);
  if (p.is_absolute() || folder.empty()) return;
  sprite.image = (std::filesystem::path(folder) / p).lexically_normal().string();
}

void ImageSurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {
// The PNG signature, then the IHDR chunk: its width and height, big-endian.
bool ReadPngSize(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type and 4 each for width and
  // height. The length test comes first so that the compares and reads below stay inside the
  // vector.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [&](size_t at) {
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would not
    // fit a signed int. Bytes 00 00 01 2C read as 300.
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return true;
}
}  // namespace

ImageSurface DecodeImageFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes, error)) return nullptr;
  uint32_t width = 0, height = 0;
  if (!ReadPngSize(bytes, width, height)) {
    error = "not a PNG file";
    return nullptr;
  }
  constexpr uint32_t kMax = static_cast<uint32_t>(kMaxImageSide);
  if (width < 1 || height < 1 || width > kMax || height > kMax) {
    error = fmt::format("{} x {} pixels is more than the {} x {} an image may have", width, height, kMax, kMax);
    return nullptr;
  }
  // The stream reads from bytes without copying them, so the vector has to live until decoding is
  // done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 tells SDL_image to close the stream, on failure as well, so it is not closed here. The
  // surface keeps the pixel format the decoder chose; nothing converts it here.
  ImageSurface surface(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!surface) error = IMG_GetError();
  return surface;
}

// Decodes the whole image just to learn its size and frees the surface on return. On failure the
// sprite is left as it was.
bool LoadImageSize(Sprite& sprite, bool sizeAuthored, std::string& error) {
  ImageSurface surface = DecodeImageFile(sprite.image, error);
  if (!surface) {
    error = fmt::format("cannot read image \"{}\": {}", sprite.image, error);
    return false;
  }
  sprite.imageWidth = surface->w;
  sprite.imageHeight = surface->h;
  // A pixelsPerUnit of zero or less would give a meaningless size, so size stays untouched and
  // ValidateSprite reports the value. At 100 pixels per unit, 200 x 50 pixels become 2 x 0.5
  // units.
  if (!sizeAuthored && sprite.pixelsPerUnit > 0)
    sprite.size = {sprite.imageWidth / sprite.pixelsPerUnit, sprite.imageHeight / sprite.pixelsPerUnit};
  return true;
}

namespace {
// The shape keeps its default centre of (0, 0) and takes the full size, so it fills the sprite's
// box whatever the pivot. ValidateSprite is not run on the result.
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
  // A value that is not a string became an empty ref and fails here too, as does a bare "sprite:"
  // with no name. On an error out keeps its former value.
  if (ref.size() <= kPrefix.size() || ref.compare(0, kPrefix.size(), kPrefix) != 0) {
    c.Error(n, "a sprite reference \"sprite:<name>\"");
    return;
  }
  // The name is a view into ref, which therefore has to stay alive during the call.
  // "sprite:img_target" asks for "img_target".
  auto res = c.Resource(n, "sprite", std::string_view(ref).substr(kPrefix.size()), typeid(Sprite));
  // The cast is unchecked and relies on the lookup honouring the requested type. A null result
  // leaves out unchanged.
  if (res) out = std::static_pointer_cast<const Sprite>(res);
}

}  // namespace engine
