// Triangles straight into an ARGB8888 surface, for the headless software
// back end. SDL's own software geometry walks every pixel of each
// triangle's bounding box (and takes a scratch surface per blended
// triangle), which made a frame of a few hundred vector sprites cost tens of
// milliseconds; this rasteriser walks only the covered spans and fills
// uniform opaque spans with plain stores.
//
// Coverage follows the usual top-left rule at pixel centres, so triangles
// sharing an edge neither leave a gap nor paint a pixel twice.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

class SoftwareRaster {
 public:
  // Draws into `target` (ARGB8888), clipped to the rectangle.
  void SetTarget(SDL_Surface* target);
  void SetClip(int x, int y, int w, int h);
  void Fill(int x, int y, int w, int h, uint32_t argb);

  // Index triples into `vertices`. `texture` (ARGB8888, or null) is sampled
  // nearest at the texture coordinates and multiplied by the vertex colour;
  // `blend` mixes source over destination by alpha (else sources replace).
  void DrawTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount, const SDL_Surface* texture,
                     bool blend);

 private:
  void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Surface* texture, bool blend);

  SDL_Surface* target_ = nullptr;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // x1, y1 exclusive
};

}  // namespace engine
