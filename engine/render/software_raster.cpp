/*
 * Turns indexed triangles into horizontal pixel spans and writes them straight into the rows of an
 * SDL surface. SetTarget has to come before SetClip, since the clip is cut to the current target
 * and a new target resets it. DrawTriangles hands index triples to Triangle, which finds the
 * covered rows, gets both ends of a row's span from Edge values and takes varying colours and
 * texture coordinates from Plane values. Untextured triangles of one colour have short loops of
 * their own; the others are worked out pixel by pixel.
 */
#include "engine/render/software_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// The surface is borrowed: this class keeps the pointer and never frees it. A null target leaves
// an empty clip, so DrawTriangles returns at once.
void SoftwareRaster::SetTarget(SDL_Surface* target) {
  target_ = target;
  SetClip(0, 0, target ? target->w : 0, target ? target->h : 0);
}

void SoftwareRaster::SetClip(int x, int y, int w, int h) {
  const int tw = target_ ? target_->w : 0, th = target_ ? target_->h : 0;
  // Both ends are clamped separately and the far end uses the original x. On a 100 pixel wide
  // target, x = -5 with w = 20 keeps columns 0 to 14. A negative width leaves an empty clip.
  clipX0_ = std::clamp(x, 0, tw);
  clipY0_ = std::clamp(y, 0, th);
  clipX1_ = std::clamp(x + w, 0, tw);
  clipY1_ = std::clamp(y + h, 0, th);
}

void SoftwareRaster::Fill(int x, int y, int w, int h, uint32_t argb) {
  if (!target_) return;
  // SDL_FillRect cuts this to the surface's own clip rectangle; the one kept by SetClip is not
  // consulted here. The value is stored as given, without blending.
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(target_, &r, argb);
}

void SoftwareRaster::DrawTriangles(const SDL_Vertex* v, const int* idx, int count, const SDL_Surface* texture,
                                   bool blend) {
  if (!target_ || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  // One or two indices left over at the end are ignored: a count of 7 draws two triangles.
  for (int i = 0; i + 2 < count; i += 3) Triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], texture, blend);
}

namespace {

// An edge as x over y, oriented from its upper end (smaller y, then smaller
// x) so two triangles sharing it compute the very same x on every row.
struct Edge {
  float x0 = 0, y0 = 0, slope = 0;
  Edge() = default;
  Edge(const SDL_FPoint& p, const SDL_FPoint& q) {
    const bool pFirst = p.y < q.y || (p.y == q.y && p.x < q.x);
    const SDL_FPoint& lo = pFirst ? p : q;
    const SDL_FPoint& hi = pFirst ? q : p;
    x0 = lo.x;
    y0 = lo.y;
    // A horizontal edge gets slope 0 to avoid dividing by zero. Triangle never samples one,
    // because no row centre lies between its equal ends.
    slope = hi.y != lo.y ? (hi.x - lo.x) / (hi.y - lo.y) : 0;
  }
  float At(float y) const { return x0 + (y - y0) * slope; }
};

// One attribute as a plane over the screen: value = base + dx * x + dy * y.
struct Plane {
  float base = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return base + dx * x + dy * y; }
};

// Solves for the plane through three vertex values. invDet must be 1 / det for the same vertex
// order, so the signs cancel and either winding works. With a = (0, 0), b = (10, 0), c = (0, 10)
// and values 0, 100, 0, det is 100 and dx comes to 10, so x = 2.5 reads 25.
Plane MakePlane(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, float va, float vb, float vc,
                float invDet) {
  Plane p;
  p.dx = ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) * invDet;
  p.dy = ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) * invDet;
  p.base = va - p.dx * a.x - p.dy * a.y;
  return p;
}

// x / 255, exact for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) { return (x + 1 + ((x + 1) >> 8)) >> 8; }

// Source over destination, with the colour result not divided by the resulting alpha. Red 200 at
// alpha 128 over red 100 gives 200 * 128 + 100 * 127 = 38300, which Div255 turns into 150. An
// opaque destination stays opaque, since a + (255 - a) is 255.
inline uint32_t BlendPixel(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a >= 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
  if (a == 0) return dst;
  const uint32_t ia = 255 - a;
  const uint32_t orr = Div255(r * a + ((dst >> 16) & 0xFF) * ia);
  const uint32_t og = Div255(g * a + ((dst >> 8) & 0xFF) * ia);
  const uint32_t ob = Div255(b * a + (dst & 0xFF) * ia);
  const uint32_t oa = a + Div255((dst >> 24) * ia);
  return (oa << 24) | (orr << 16) | (og << 8) | ob;
}

// ceil, for coordinates that may lie far off the surface.
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f))); }

// Rounds to nearest and clamps, as a plane sampled at a pixel centre can land slightly outside 0
// to 255 through rounding.
inline uint32_t ToByte(float v) { return static_cast<uint32_t>(v <= 0 ? 0 : (v >= 255 ? 255 : v + 0.5f)); }

}  // namespace

void SoftwareRaster::Triangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc,
                              const SDL_Surface* texture, bool blend) {
  const SDL_FPoint a = va.position, b = vb.position, c = vc.position;
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(det) > 1e-12f)) return;  // no area (or not a number)

  // Vertices from the top; rows whose centres lie in [top, bottom).
  const SDL_FPoint* p[3] = {&a, &b, &c};
  std::sort(p, p + 3, [](const SDL_FPoint* l, const SDL_FPoint* r) { return l->y < r->y; });
  // Subtracting half a pixel before the ceil picks rows by their centres: a triangle from y = 2.5
  // to 5.5 covers rows 2, 3 and 4. Clipping here also bounds the loop for triangles far larger
  // than the surface.
  const int y0 = std::max(clipY0_, CeilToInt(p[0]->y - 0.5f));
  const int y1 = std::min(clipY1_, CeilToInt(p[2]->y - 0.5f));
  if (y0 >= y1) return;
  // The long edge spans every row; the other side changes from upper to lower at the middle
  // vertex.
  const Edge longEdge(*p[0], *p[2]), upper(*p[0], *p[1]), lower(*p[1], *p[2]);
  const float midY = p[1]->y;

  const bool uniform = va.color.r == vb.color.r && va.color.r == vc.color.r && va.color.g == vb.color.g &&
                       va.color.g == vc.color.g && va.color.b == vb.color.b && va.color.b == vc.color.b &&
                       va.color.a == vb.color.a && va.color.a == vc.color.a;
  if (uniform && !texture && blend && va.color.a == 0) return;
  const float invDet = 1.0f / det;
  Plane pr, pg, pb, pa, pu, pv;
  if (!uniform) {
    pr = MakePlane(a, b, c, va.color.r, vb.color.r, vc.color.r, invDet);
    pg = MakePlane(a, b, c, va.color.g, vb.color.g, vc.color.g, invDet);
    pb = MakePlane(a, b, c, va.color.b, vb.color.b, vc.color.b, invDet);
    pa = MakePlane(a, b, c, va.color.a, vb.color.a, vc.color.a, invDet);
  }
  const uint8_t* tex = nullptr;
  int tw = 0, th = 0, tpitch = 0;
  if (texture) {
    tex = static_cast<const uint8_t*>(texture->pixels);
    tw = texture->w, th = texture->h, tpitch = texture->pitch;
    const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    // Scaled to texels here, so the inner loop needs no multiplication by the texture size.
    pu = MakePlane(a, b, c, va.tex_coord.x * fw, vb.tex_coord.x * fw, vc.tex_coord.x * fw, invDet);
    pv = MakePlane(a, b, c, va.tex_coord.y * fh, vb.tex_coord.y * fh, vc.tex_coord.y * fh, invDet);
  }
  const uint32_t cr = va.color.r, cg = va.color.g, cb = va.color.b, ca = va.color.a;
  const uint32_t solid = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
  enum { kFill, kBlendFill, kGeneral } mode = kGeneral;
  // The two fill modes rely on one source value for the whole triangle. Without blending the alpha
  // is not looked at, and solid is stored fully opaque.
  if (uniform && !texture) mode = (!blend || ca == 255) ? kFill : kBlendFill;
  // Uniform translucent fill: the source's share of each channel, premultiplied.
  // Alpha composes as a + da (1 - a): the source lane carries 255 x a.
  const uint32_t ia = 255 - ca;
  const uint32_t srb = ((cr * ca) << 16) | (cb * ca);
  const uint32_t sag = ((255 * ca) << 16) | (cg * ca);

  auto* pixels = static_cast<uint8_t*>(target_->pixels);
  const int pitch = target_->pitch;
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    const float xa = longEdge.At(yc);
    const float xb = yc < midY ? upper.At(yc) : lower.At(yc);
    // The middle vertex may lie on either side of the long edge, so the two ends are ordered on
    // each row.
    const float xl = std::min(xa, xb), xr = std::max(xa, xb);
    const int x0 = std::max(clipX0_, CeilToInt(xl - 0.5f));
    const int x1 = std::min(clipX1_, CeilToInt(xr - 0.5f));
    if (x0 >= x1) continue;
    // The pitch is in bytes and may exceed the width times 4, so the row is found through a byte
    // pointer.
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
    if (mode == kFill) {
      std::fill(row + x0, row + x1, solid);
      continue;
    }
    if (mode == kBlendFill) {
      // Two channels per 32-bit lane pair: red and blue, then alpha and green.
      for (int x = x0; x < x1; ++x) {
        const uint32_t d = row[x];
        // Each 16-bit lane holds at most 255 * ia + 255 * ca = 65025, so the red or alpha lane
        // above gets no carry from the one below.
        uint32_t rb = (d & 0x00FF00FFu) * ia + srb;
        uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + sag;
        // Divides both lanes by 255 at once, in the manner of Div255. The sum peaks at 65025 + 1 +
        // 254 = 65280, still within 16 bits, and the mask drops the bits shifted in from the upper
        // lane.
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        row[x] = rb | (ag << 8);
      }
      continue;
    }
    // The planes are evaluated afresh at the first pixel centre of each row, so rounding from
    // repeated additions cannot build up down the triangle.
    const float xc0 = static_cast<float>(x0) + 0.5f;
    float r = uniform ? static_cast<float>(cr) : pr.At(xc0, yc), g = uniform ? static_cast<float>(cg) : pg.At(xc0, yc),
          bl = uniform ? static_cast<float>(cb) : pb.At(xc0, yc),
          al = uniform ? static_cast<float>(ca) : pa.At(xc0, yc);
    float u = texture ? pu.At(xc0, yc) : 0, v = texture ? pv.At(xc0, yc) : 0;
    for (int x = x0; x < x1; ++x) {
      uint32_t pr8 = cr, pg8 = cg, pb8 = cb, pa8 = ca;
      if (!uniform) pr8 = ToByte(r), pg8 = ToByte(g), pb8 = ToByte(bl), pa8 = ToByte(al);
      if (tex) {
        // Coordinates outside the texture take its edge texels; nothing wraps around.
        const int tx = std::clamp(static_cast<int>(u), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(v), 0, th - 1);
        const uint32_t t = reinterpret_cast<const uint32_t*>(tex + static_cast<ptrdiff_t>(ty) * tpitch)[tx];
        pa8 = Div255(pa8 * (t >> 24));
        if (pa8 == 0 && blend) {
          u += pu.dx;
          v += pv.dx;
          continue;
        }
        pr8 = Div255(pr8 * ((t >> 16) & 0xFF));
        pg8 = Div255(pg8 * ((t >> 8) & 0xFF));
        pb8 = Div255(pb8 * (t & 0xFF));
        u += pu.dx;
        v += pv.dx;
      }
      row[x] = blend ? BlendPixel(row[x], pr8, pg8, pb8, pa8) : (pa8 << 24) | (pr8 << 16) | (pg8 << 8) | pb8;
      if (!uniform) {
        r += pr.dx;
        g += pg.dx;
        bl += pb.dx;
        al += pa.dx;
      }
    }
  }
}

}  // namespace engine
