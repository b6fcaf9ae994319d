/*
 * Turns the scenes' active renderers, masks and overlays into batched triangles, drawn through SDL
 * into a window or by the engine's own rasteriser into a surface. A frame walks the scene trees
 * into lists, sorts them, draws the world once for each active camera in depth order, then draws
 * the overlays. Sprites, rectangles and text all end in one pending batch, which is flushed when
 * its source changes, when it is nearly full and at the frame's end. Clipping cuts the triangles
 * before they are batched, so a clip change needs no flush. Sprite meshes, text layouts, images
 * and glyph pages are cached between frames, and the prepare methods fill the same caches without
 * drawing.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255. Without
// the clamp, a tint above 1 would overflow the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_Vertex MakeVertex(Vector2 p, Color c, float u = 0, float v = 0) { return {{p.x, p.y}, ToSdl(c), {u, v}}; }

SDL_Vertex FromClip(const ClipVertex& v) { return {{v.x, v.y}, ToSdl({v.r, v.g, v.b, v.a}), {v.u, v.v}}; }

ClipVertex ToClip(Vector2 p, Color c, float u = 0, float v = 0) { return {p.x, p.y, c.r, c.g, c.b, c.a, u, v}; }

// Alpha that rounds to 255.
constexpr float kOpaque = 254.5f / 255.0f;

}  // namespace

void RendererComponent::Describe(Fields<RendererComponent>& f) {
  f("sortingOrder", &RendererComponent::sortingOrder_)("maskInteraction", &RendererComponent::maskInteraction_);
}

// ---- set-up ----

Renderer::Renderer(const RenderOptions& options, Engine* engine) : options_(options), engine_(engine) {
  // The screen is the coordinate space the game sees. It takes the logical size where one is given
  // and the output's own size otherwise, separately for width and height.
  screenW_ = options_.logicalWidth > 0 ? options_.logicalWidth : options_.width;
  screenH_ = options_.logicalHeight > 0 ? options_.logicalHeight : options_.height;
  cameras_.reserve(8);
  if (options_.backend != RenderBackend::None) {
    if (CreateBackend()) {
      ReserveFrameBuffers();
    } else {
      // A failed back end is not fatal: the renderer stays installed, and the drawing calls return
      // early on hasOutput().
      Log::Errorf("[ Render ] no {} back end: {}; nothing will be drawn",
                  options_.backend == RenderBackend::Window ? "window" : "software", SDL_GetError());
    }
  }
  ComputeViewport();
}

void Renderer::ReserveFrameBuffers() {
  // A steady frame allocates nothing; a renderer without output draws
  // nothing and needs none of this (about 2 MB).
  batchVertices_.reserve(1 << 16);
  // Twice as many indices as vertices, because shared corners are indexed more than once: a
  // rectangle has 4 vertices and 6 indices.
  batchIndices_.reserve(1 << 17);
  items_.reserve(1024);
  overlays_.reserve(16);
  masks_.reserve(16);
  maskPolygons_.reserve(64);
  scratchPolygons_.reserve(16);
  drawCameras_.reserve(8);
}

// With drawEveryFrame off, OnRender draws nothing, so the methods that read pixels call this first
// to have a current picture. The frame is not presented.
void Renderer::DrawIfOnDemand() {
  if (!options_.drawEveryFrame) RenderFrame(false);
}

Renderer::~Renderer() {
  // The order matters: textures go before the SDL renderer that made them, the renderer before its
  // window, and the window before the video subsystem. After this call, the entries left in
  // images_ hold a surface or nothing.
  ReleaseWindowRenderer();
  for (auto& [path, image] : images_) {
    if (image.surface) SDL_FreeSurface(image.surface);
  }
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// May return false with some of the set-up done. What was made stays in the members, and the
// destructor releases it. Missing PNG support only warns, since shapes and text can be drawn
// without it.
bool Renderer::CreateBackend() {
  if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) Log::Warningf("[ Render ] PNG support unavailable: {}", IMG_GetError());
  if (options_.backend == RenderBackend::Software) return CreateSurface();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  videoInit_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  return CreateWindowRenderer(true);
}

bool Renderer::CreateSurface() {
  // Drawn by our own rasteriser (software_raster.h), no SDL renderer.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return false;
  raster_.SetTarget(surface_);
  return true;
}

// Used at start-up with the software fallback allowed, and by ResetDevice without it, so that a
// lost device is reported to the caller instead of being replaced by slow drawing.
bool Renderer::CreateWindowRenderer(bool allowSoftware) {
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl_ && allowSoftware) {
    Log::Warningf("[ Render ] no accelerated renderer ({}); using software", SDL_GetError());
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl_) return false;
  // Untextured geometry is opaque (see EmitTriangle): no blending needed.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  // A single white pixel lets translucent fills go through the textured path: white times the
  // vertex colour leaves the colour as it is.
  whiteTexture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (whiteTexture_) {
    const uint32_t white = 0xFFFFFFFFu;
    SDL_UpdateTexture(whiteTexture_, nullptr, &white, 4);
    SDL_SetTextureBlendMode(whiteTexture_, SDL_BLENDMODE_BLEND);
  }
  return true;
}

// Drops what belongs to the SDL renderer, which must be destroyed last because SDL frees a
// renderer's remaining textures with it. Erased images are decoded again at their next use. The
// pending batch is discarded, not drawn, since its source may name a texture that is now gone.
void Renderer::ReleaseWindowRenderer() {
  glyphs_.ReleaseTextures();
  // Images that failed to load stay as they are (their error is logged once).
  std::erase_if(images_, [](auto& entry) {
    if (!entry.second.texture) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  if (whiteTexture_) SDL_DestroyTexture(whiteTexture_);
  whiteTexture_ = nullptr;
  batchVertices_.clear();
  batchIndices_.clear();
  batchSource_ = {};
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
}

// Remakes the SDL renderer on the same window. On false there is no output to draw to, and the
// caller can go on with SwitchToSoftware. Sprite meshes and layouts are kept, as they hold no
// device textures of their own.
bool Renderer::ResetDevice() {
  if (!window_) return false;
  ReleaseWindowRenderer();
  const bool made = CreateWindowRenderer(false);
  // Info: the caller says what it does instead.
  if (!made) Log::Infof("[ Render ] the graphics device could not be made again: {}", SDL_GetError());
  ComputeViewport();
  return made;
}

// Gives up the window for good and draws into a surface of the configured size from then on.
// Calling it again does nothing and returns true. The video subsystem stays up until the
// destructor.
bool Renderer::SwitchToSoftware() {
  if (surface_) return true;
  ReleaseWindowRenderer();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  options_.backend = RenderBackend::Software;
  const bool made = CreateSurface();
  ComputeViewport();
  return made;
}

void Renderer::SetScreenSize(int width, int height) {
  // At least 1, because ComputeViewport divides by both.
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
  ComputeViewport();
}

void Renderer::OutputSize(int& width, int& height) const {
  width = surface_ ? surface_->w : options_.width;
  height = surface_ ? surface_->h : options_.height;
  // The SDL renderer's size wins when there is one: after a resize, or on a high-density display,
  // it differs from the size asked for.
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &width, &height);
}

// Fits the screen into the output at one scale, centred, with bars on the sides left over. A 100
// by 200 screen in a 400 by 400 output gets s = min(4, 2) = 2, so the viewport is 200 by 400 at x
// = 100. Screen point (0, 0) then lands on output (100, 400), the bottom left, and (100, 200) on
// (300, 0). It runs again at each frame, so a resized window is picked up there.
void Renderer::ComputeViewport() {
  OutputSize(outputW_, outputH_);
  const float s = std::min(static_cast<float>(outputW_) / static_cast<float>(screenW_),
                           static_cast<float>(outputH_) / static_cast<float>(screenH_));
  const float w = static_cast<float>(screenW_) * s, h = static_cast<float>(screenH_) * s;
  const float ox = std::floor((static_cast<float>(outputW_) - w) * 0.5f);
  const float oy = std::floor((static_cast<float>(outputH_) - h) * 0.5f);
  viewport_[0] = static_cast<int>(ox);
  viewport_[1] = static_cast<int>(oy);
  viewport_[2] = static_cast<int>(std::lround(w));
  viewport_[3] = static_cast<int>(std::lround(h));
  // Screen y grows upwards, output y downwards.
  screenToOutput_ = {s, 0, 0, -s, ox, oy + h};
}

// Window coordinates are points, not pixels, so they are first scaled to the output: in a window
// 400 wide with an output of 800, x = 100 becomes 200. Without a window the input is taken as
// output pixels. A point in the bars gives a result outside the screen's range.
Vector2 Renderer::WindowToScreen(float windowX, float windowY) const {
  float px = windowX, py = windowY;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
      px = windowX * static_cast<float>(outputW_) / static_cast<float>(ww);
      py = windowY * static_cast<float>(outputH_) / static_cast<float>(wh);
    }
  }
  return screenToOutput_.Inverse().Apply({px, py});
}

Vector2 Renderer::OutputToScreen(Vector2 output) const { return screenToOutput_.Inverse().Apply(output); }

Vector2 Renderer::ScreenToOutput(Vector2 screen) const { return screenToOutput_.Apply(screen); }

// ---- cameras ----

void Renderer::AddCamera(Camera* camera) {
  // A camera added twice is kept once, or its world would be drawn twice. The list holds bare
  // pointers, so a camera must be removed before it is destroyed. Its order also decides between
  // cameras of equal depth.
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void Renderer::RemoveCamera(Camera* camera) { std::erase(cameras_, camera); }

// The first active camera marked as main wins; failing that, the first active one. Null when no
// camera is active.
Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->isMainCamera()) return c;
    if (!first) first = c;
  }
  return first;
}

// ---- the frame ----

void Renderer::OnRender() {
  if (options_.drawEveryFrame) RenderFrame(true);
}

// Depth first, parents before children, so walkOrder_ ends up as the order of the tree. An
// inactive object hides its whole subtree, while a disabled component hides only itself. Items and
// overlays share the counter, which leaves no two entries with the same number.
void Renderer::Collect(SceneObject* o) {
  if (!o->activeSelf()) return;
  const size_t n = o->componentCount();
  for (size_t i = 0; i < n; ++i) {
    Component* c = o->component(i);
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<RendererComponent*>(c)) {
      items_.push_back({r->sortingOrder(), o->transform().position().z, walkOrder_++, r});
    } else if (auto* m = dynamic_cast<SpriteMask*>(c)) {
      masks_.push_back(m);
    } else if (auto* ov = dynamic_cast<ScreenOverlay*>(c)) {
      overlays_.push_back({ov->overlayOrder(), walkOrder_++, ov});
    }
  }
  for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i));
}

void Renderer::RenderFrame(bool present) {
  stats_ = {};
  if (!hasOutput()) return;
  ComputeViewport();
  items_.clear();
  overlays_.clear();
  masks_.clear();
  walkOrder_ = 0;
  // With neither an engine of its own nor a current one, the lists stay empty and only the
  // background is drawn.
  if (Engine* e = engine_ ? engine_ : (Engine::HasCurrent() ? &Engine::Current() : nullptr)) {
    for (size_t s = 0; s < e->sceneCount(); ++s) {
      Scene* scene = e->scene(s);
      for (size_t r = 0; r < scene->rootCount(); ++r) Collect(scene->root(r));
    }
  }
  // Back to front: lower sorting order first, then larger z, then tree order. Items (order 0, z
  // 5), (order 0, z 1) and (order 1, z 9) are drawn in that sequence. The tree order is unique, so
  // equal items cannot swap places between frames although std::sort is not stable.
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  });
  std::sort(overlays_.begin(), overlays_.end(), [](const OverlayItem& a, const OverlayItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.sceneOrder < b.sceneOrder;
  });
  drawCameras_.clear();
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) drawCameras_.push_back(c);
  // Insertion sort: stable and allocation-free for the few cameras there are.
  for (size_t i = 1; i < drawCameras_.size(); ++i)
    for (size_t j = i; j > 0 && drawCameras_[j]->depth() < drawCameras_[j - 1]->depth(); --j)
      std::swap(drawCameras_[j], drawCameras_[j - 1]);

  const SDL_Rect vp{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
  // The camera with the lowest depth supplies the background. Later cameras do not clear, so they
  // draw over what is already there.
  const SDL_Color bg = ToSdl(drawCameras_.empty() ? Color::black() : drawCameras_.front()->backgroundColor());
  if (surface_) {
    raster_.SetTarget(surface_);
    // Black over the whole surface first, for the bars, then the background in the viewport. The
    // clip set afterwards keeps the drawing out of the bars.
    raster_.Fill(0, 0, surface_->w, surface_->h, 0xFF000000u);
    raster_.Fill(vp.x, vp.y, vp.w, vp.h, 0xFF000000u | (uint32_t{bg.r} << 16) | (uint32_t{bg.g} << 8) | bg.b);
    raster_.SetClip(vp.x, vp.y, vp.w, vp.h);
  } else {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(sdl_, &vp);
    SDL_RenderSetClipRect(sdl_, &vp);
  }

  for (Camera* c : drawCameras_) DrawWorld(*c);
  ClearClip();
  for (const OverlayItem& o : overlays_) {
    o.overlay->DrawOverlay(*this);
    ClearClip();
  }
  // Must come before the clip rectangle is lifted and before the present, or the last batch would
  // spill into the bars or miss this frame.
  Flush();
  // Counts what the walk collected, not what the cameras saw: an item culled by every camera is
  // still included.
  stats_.worldItems = static_cast<int>(items_.size());
  stats_.overlays = static_cast<int>(overlays_.size());
  if (sdl_) SDL_RenderSetClipRect(sdl_, nullptr);
  if (present && window_) SDL_RenderPresent(sdl_);
}

// Draws the collected items as one camera sees them. The mask polygons are rebuilt for each
// camera, because they are in output space and depend on both its view and its culling mask.
void Renderer::DrawWorld(Camera& camera) {
  const Affine2 view = screenToOutput_ * camera.WorldToScreen();
  const int mask = camera.cullingMask();
  maskPolygons_.clear();
  for (SpriteMask* m : masks_) {
    // A layer is a bit number: an object on layer 5 is seen only if the mask has the bit 1 << 5,
    // which is 32.
    if (!m->sprite() || !(mask & (1 << m->sceneObject()->layer()))) continue;
    AppendConvexPieces(m->sprite(), view * Affine2::FromMatrix(m->transform().localToWorldMatrix()), maskPolygons_);
  }
  // Both regions point into maskPolygons_ and do not copy it, so they are filled in only once the
  // list is complete, and it must not grow while the items are drawn.
  ClipRegion inside, outside;
  inside.unionOf = maskPolygons_.data();
  inside.unionCount = static_cast<int>(maskPolygons_.size());
  outside.exclude = maskPolygons_.data();
  outside.excludeCount = static_cast<int>(maskPolygons_.size());

  for (const WorldItem& item : items_) {
    if (!(mask & (1 << item.renderer->sceneObject()->layer()))) continue;
    switch (item.renderer->maskInteraction()) {
      case SpriteMaskInteraction::None:
        ClearClip();
        break;
      case SpriteMaskInteraction::VisibleInsideMask:
        if (maskPolygons_.empty()) continue;  // no mask: nothing shows
        SetClip(inside);
        break;
      case SpriteMaskInteraction::VisibleOutsideMask:
        // With no mask in view, everything counts as outside, so the item is drawn unclipped.
        if (maskPolygons_.empty()) {
          ClearClip();
        } else {
          SetClip(outside);
        }
        break;
    }
    item.renderer->Draw(*this, view);
  }
  ClearClip();
}

// ---- batching ----

Renderer::DrawSource Renderer::FillSource(bool opaque) const {
  DrawSource d;
  d.blend = !opaque;
  // A blended untextured triangle costs SDL's software fallback a scratch
  // surface each; through a white texture it does not.
  if (!opaque && sdl_) d.texture = whiteTexture_;
  return d;
}

// Flushing before the switch keeps the painting order: triangles already queued are drawn with the
// source they were queued for, underneath what follows.
void Renderer::UseSource(const DrawSource& source) {
  if (!(source == batchSource_)) {
    Flush();
    batchSource_ = source;
  }
}

// Draws and empties the batch but leaves batchSource_ alone, so drawing can go on with the same
// source. An empty batch costs no draw call and is not counted.
void Renderer::Flush() {
  if (!batchIndices_.empty()) {
    if (sdl_) {
      SDL_RenderGeometry(sdl_, batchSource_.texture, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                         batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    } else if (surface_) {
      raster_.DrawTriangles(batchVertices_.data(), batchIndices_.data(), static_cast<int>(batchIndices_.size()),
                            batchSource_.surface, batchSource_.blend);
    }
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(batchIndices_.size() / 3);
  }
  batchVertices_.clear();
  batchIndices_.clear();
}

// Copies the region but not the polygons it points to, which must stay alive and unmoved until the
// clip is replaced or cleared. Triangles already in the batch are not affected.
void Renderer::SetClip(const ClipRegion& region) { clip_ = region; }

void Renderer::EmitTriangle(const ClipVertex tri[3], const DrawSource& source, bool textured) {
  // Fills draw without blending when opaque.
  UseSource(textured ? source : FillSource(tri[0].a >= kOpaque && tri[1].a >= kOpaque && tri[2].a >= kOpaque));
  // Leaves headroom for what this triangle adds: 3 vertices unclipped, perhaps more once it is
  // cut. The check comes before the base index is read, since a flush restarts the numbering at 0.
  if (batchVertices_.size() > (1u << 16) - 96) Flush();
  if (clip_.empty()) {
    const int base = static_cast<int>(batchVertices_.size());
    for (int i = 0; i < 3; ++i) {
      batchVertices_.push_back(FromClip(tri[i]));
      batchIndices_.push_back(base + i);
    }
    return;
  }
  // The clipper hands over each remaining piece as a polygon, which is split into a fan around its
  // first corner: 5 corners give the triangles 0-1-2, 0-2-3 and 0-3-4. A piece of fewer than 3
  // corners gives none.
  clipper_.Clip(tri, clip_, [this](const ClipVertex* v, int n) {
    const int base = static_cast<int>(batchVertices_.size());
    for (int i = 0; i < n; ++i) batchVertices_.push_back(FromClip(v[i]));
    for (int i = 1; i + 1 < n; ++i) batchIndices_.insert(batchIndices_.end(), {base, base + i, base + i + 1});
  });
}

// Draws untextured triangles from a shared vertex array. Without a clip the range goes into the
// batch whole, sharing its vertices; with one, each triangle is sent through EmitTriangle to be
// cut on its own.
void Renderer::DrawMesh(const MeshVertex* v, int vertexCount, const int* idx, int indexCount, const Affine2& m,
                        Color tint) {
  if (!hasOutput() || indexCount <= 0) return;
  if (clip_.empty()) {
    // Only the vertices this index range uses.
    int lo = vertexCount, hi = -1;
    bool opaque = tint.a >= kOpaque;
    for (int i = 0; i < indexCount; ++i) {
      lo = std::min(lo, idx[i]);
      hi = std::max(hi, idx[i]);
    }
    if (lo > hi || hi >= vertexCount) return;
    // One translucent vertex makes the whole range blended, since the range goes into the batch
    // with a single source. The loop stops at the first one found.
    for (int i = lo; opaque && i <= hi; ++i) opaque = v[i].color.a >= kOpaque;
    UseSource(FillSource(opaque));
    if (batchVertices_.size() + static_cast<size_t>(hi - lo + 1) > (1u << 16)) Flush();
    // Shifts the mesh's indices to where its vertices land in the batch. If the range uses
    // vertices 8 to 11 and the batch holds 100, base is 92 and index 8 becomes 100. In an empty
    // batch base is -8, which is why it is signed.
    const int base = static_cast<int>(batchVertices_.size()) - lo;
    for (int i = lo; i <= hi; ++i) batchVertices_.push_back(MakeVertex(m.Apply(v[i].position), v[i].color * tint));
    for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + idx[i]);
    return;
  }
  for (int i = 0; i + 2 < indexCount; i += 3) {
    ClipVertex tri[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& mv = v[idx[i + k]];
      tri[k] = ToClip(m.Apply(mv.position), mv.color * tint);
    }
    EmitTriangle(tri, {}, false);
  }
}

void Renderer::DrawRect(const Rect& r, const Affine2& m, Color color) {
  // White corners, so that the tint passed on to DrawMesh is the final colour.
  const MeshVertex v[4] = {{{r.x, r.y}, Color::white()},
                           {{r.xMax(), r.y}, Color::white()},
                           {{r.xMax(), r.yMax()}, Color::white()},
                           {{r.x, r.yMax()}, Color::white()}};
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  DrawMesh(v, 4, kIdx, 6, m, color);
}

// ---- sprites ----

Renderer::MeshEntry& Renderer::EntryFor(const std::shared_ptr<const Sprite>& sprite) {
  auto it = meshes_.find(sprite.get());
  const bool same = it != meshes_.end() && !it->second.owner.owner_before(sprite) &&
                    !sprite.owner_before(it->second.owner) && !it->second.owner.expired();
  if (same) return it->second;
  MeshEntry& e = meshes_[sprite.get()];
  e.owner = sprite;
  TessellateSprite(*sprite, e.mesh);
  // Cleared before the resize, because a resize alone would leave the previous sprite's layouts in
  // the entry. There is one slot per part, text or not, so a part's index serves for both lists.
  e.texts.clear();
  e.texts.resize(e.mesh.parts.size());
  return e;
}

const SpriteMesh& Renderer::MeshFor(const std::shared_ptr<const Sprite>& sprite) { return EntryFor(sprite).mesh; }

// Looks the image up by path and decodes it at its first use, into a texture for a window or an
// ARGB surface for the software rasteriser. A failed load is cached too, as an entry with neither,
// so later calls return false without reading the file or logging again.
bool Renderer::ImageSource(const Sprite& sprite, DrawSource& out) {
  if (!hasOutput() || sprite.image.empty()) return false;
  auto it = images_.find(sprite.image);
  if (it == images_.end()) {
    ImageEntry e;
    std::string error;
    ImageSurface loaded = DecodeImageFile(sprite.image, error);
    if (!loaded) {
      Log::Errorf("[ Render ] cannot load image \"{}\" of sprite \"{}\": {}", sprite.image, sprite.name, error);
    } else if (sdl_) {
      e.texture = SDL_CreateTextureFromSurface(sdl_, loaded.get());
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    } else {
      e.surface = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    }
    it = images_.emplace(sprite.image, e).first;
  }
  out = {it->second.texture, it->second.surface, true};
  return it->second.texture || it->second.surface;
}

void Renderer::DrawSpriteParts(const Sprite& sprite, MeshEntry& entry, const Affine2& m, Color tint) {
  if (sprite.isImage()) {
    DrawSource tex;
    if (!ImageSource(sprite, tex)) return;
    const Rect b = sprite.bounds();
    // The bottom edge gets v = 1 and the top edge v = 0: the sprite's y grows upwards, while an
    // image's rows start at the top.
    ClipVertex q[4] = {ToClip(m.Apply({b.x, b.y}), tint, 0, 1), ToClip(m.Apply({b.xMax(), b.y}), tint, 1, 1),
                       ToClip(m.Apply({b.xMax(), b.yMax()}), tint, 1, 0), ToClip(m.Apply({b.x, b.yMax()}), tint, 0, 0)};
    const ClipVertex t0[3] = {q[0], q[1], q[2]}, t1[3] = {q[0], q[2], q[3]};
    EmitTriangle(t0, tex, true);
    EmitTriangle(t1, tex, true);
    return;
  }
  const SpriteMesh& mesh = entry.mesh;
  // Parts are drawn in the mesh's order, so later ones cover earlier ones. Text is laid out at the
  // moment it is drawn, because its pixel size depends on m.
  for (size_t p = 0; p < mesh.parts.size(); ++p) {
    const SpriteMesh::Part& part = mesh.parts[p];
    if (!part.text) {
      DrawMesh(mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data() + part.firstIndex,
               part.indexCount, m, tint);
      continue;
    }
    Affine2 place;
    if (LayOutSpriteText(sprite, entry, p, m, place))
      DrawText(entry.texts[p], place, sprite.shapes[static_cast<size_t>(part.shape)].color * tint);
  }
}

// Places one text part and brings its layout up to date for the size it will have in the output.
// Returns false when the font is not found, and the caller then skips that part. The transform has
// to be complete up to its scale before the pixel size is taken from it.
bool Renderer::LayOutSpriteText(const Sprite& sprite, MeshEntry& entry, size_t part, const Affine2& m, Affine2& place) {
  const Shape& s = sprite.shapes[static_cast<size_t>(entry.mesh.parts[part].shape)];
  const Font* font = FindFont(s.font).get();
  if (!font) return false;
  // Shape centres are measured from the sprite's centre, while the sprite's origin is its pivot. A
  // centred pivot gives no offset; a pivot of (0, 0) on a 2 by 1 sprite gives (1, 0.5).
  const Vector2 offset{(0.5f - sprite.pivot.x) * sprite.size.x, (0.5f - sprite.pivot.y) * sprite.size.y};
  place = m * Affine2::Translation(s.center + offset) * Affine2::Rotation(s.rotation);
  const TextLayoutInput in = ShapeTextInput(s, *font, TextPixelSize(s.fontSize, place));
  // A boxed text: the box is centred on the shape's centre.
  if (in.width > 0) place = place * Affine2::Translation({-in.width * 0.5f, in.height * 0.5f});
  entry.texts[part].Update(glyphs_, in);
  return true;
}

// Does the caching half of DrawSprite through the same helpers. It pays off only if m has the
// scale of the later draw: at another scale the text may need a different pixel size and be laid
// out again.
void Renderer::PrepareSprite(const std::shared_ptr<const Sprite>& sprite, const Affine2& m) {
  if (!hasOutput() || !sprite) return;
  MeshEntry& entry = EntryFor(sprite);
  if (sprite->isImage()) {
    DrawSource decoded;
    // The result is not needed here; the call is made for the entry it leaves in images_.
    ImageSource(*sprite, decoded);
    return;
  }
  Affine2 place;
  for (size_t p = 0; p < entry.mesh.parts.size(); ++p)
    if (entry.mesh.parts[p].text) LayOutSpriteText(*sprite, entry, p, m, place);
}

void Renderer::DrawSprite(const std::shared_ptr<const Sprite>& sprite, const Affine2& m, Color tint) {
  if (!hasOutput() || !sprite) return;
  DrawSpriteParts(*sprite, EntryFor(sprite), m, tint);
}

void Renderer::DrawSpriteTiled(const std::shared_ptr<const Sprite>& sprite, const Affine2& m, Color tint,
                               Vector2 size) {
  if (!hasOutput() || !sprite || size.x <= 0 || size.y <= 0) return;
  const Vector2 tile = sprite->size;
  if (tile.x <= 0 || tile.y <= 0) return;
  const Vector2 pv = sprite->pivot;
  // The area, pivot at the origin, and the tiles covering it.
  const Rect area{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
  // Tile i spans (i - pivot) to (i + 1 - pivot) tiles. With a tile 1 wide, a centred pivot and a
  // width of 2, the area runs from -1 to 1, so i0 = floor(-0.5) = -1 and i1 = ceil(1.5) = 2. Tiles
  // -1, 0 and 1 are drawn, the outer two cut in half by the clip.
  const int i0 = static_cast<int>(std::floor(area.x / tile.x + pv.x));
  const int i1 = static_cast<int>(std::ceil(area.xMax() / tile.x + pv.x));
  const int j0 = static_cast<int>(std::floor(area.y / tile.y + pv.y));
  const int j1 = static_cast<int>(std::ceil(area.yMax() / tile.y + pv.y));
  // The product is taken in 64 bits so that two large counts cannot overflow it. Exactly 4096
  // tiles, such as 64 by 64, are still drawn one by one.
  if (static_cast<int64_t>(i1 - i0) * (j1 - j0) > 4096) {
    Log::Warningf("[ Render ] tiled sprite \"{}\" needs too many tiles; drawn stretched", sprite->name);
    DrawSpriteInRect(sprite, m, tint, area);
    return;
  }
  // Clip to the area on top of the current clip.
  const ClipRegion saved = clip_;
  scratchPolygons_.clear();
  for (int k = 0; k < saved.intersectCount; ++k) scratchPolygons_.push_back(saved.intersect[k]);
  ConvexPolygon box;
  box.Add(m.Apply({area.x, area.y}));
  box.Add(m.Apply({area.xMax(), area.y}));
  box.Add(m.Apply({area.xMax(), area.yMax()}));
  box.Add(m.Apply({area.x, area.yMax()}));
  // An area that m flattens to nothing draws nothing. The clip has not been changed yet, so there
  // is nothing to restore.
  if (!box.Normalize()) return;
  scratchPolygons_.push_back(box);
  ClipRegion region = saved;
  // The pointer is taken after the last push_back, which could have moved the storage. The saved
  // region's union and exclusion carry over, so a masked sprite stays masked while it is tiled.
  region.intersect = scratchPolygons_.data();
  region.intersectCount = static_cast<int>(scratchPolygons_.size());
  SetClip(region);
  // One entry serves all the tiles: they differ only by a translation, which changes neither the
  // mesh nor the text's pixel size.
  MeshEntry& entry = EntryFor(sprite);
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      const Vector2 origin{static_cast<float>(i) * tile.x, static_cast<float>(j) * tile.y};
      DrawSpriteParts(*sprite, entry, m * Affine2::Translation(origin), tint);
    }
  SetClip(saved);
}

namespace {
// The sprite's local space stretched over `rect`.
Affine2 FitInRect(const Sprite& sprite, const Rect& rect) {
  // Callers make sure the sprite's size is positive, as it is divided by here. Read from right to
  // left: the bottom left corner moves to the origin, the size is scaled, and the result moves to
  // the rectangle. For a 2 by 2 sprite with a centred pivot and a rectangle at (10, 20) of 4 by 6,
  // (-1, -1) goes to (10, 20) and (1, 1) to (14, 26).
  const Vector2 sz = sprite.size;
  return Affine2::Translation({rect.x, rect.y}) * Affine2::Scaling({rect.width / sz.x, rect.height / sz.y}) *
         Affine2::Translation({sprite.pivot.x * sz.x, sprite.pivot.y * sz.y});
}
}  // namespace

void Renderer::DrawSpriteInRect(const std::shared_ptr<const Sprite>& sprite, const Affine2& m, Color tint,
                                const Rect& rect) {
  if (!hasOutput()) return;
  if (!sprite || sprite->size.x <= 0 || sprite->size.y <= 0) {
    // No sprite, or one without an area, becomes a plain rectangle in the tint colour.
    DrawRect(rect, m, tint);
    return;
  }
  DrawSpriteParts(*sprite, EntryFor(sprite), m * FitInRect(*sprite, rect), tint);
}

// Uses the same transform as DrawSpriteInRect, so both arrive at the same pixel size for text. The
// plain rectangle drawn in place of a missing sprite has nothing to prepare.
void Renderer::PrepareSpriteInRect(const std::shared_ptr<const Sprite>& sprite, const Affine2& m, const Rect& rect) {
  if (sprite && sprite->size.x > 0 && sprite->size.y > 0) PrepareSprite(sprite, m * FitInRect(*sprite, rect));
}

// Adds to `out` without clearing it, so that several masks can gather in one list. An image counts
// as its full bounds, whatever its transparent pixels, and a piece that m flattens is left out.
void Renderer::AppendConvexPieces(const std::shared_ptr<const Sprite>& sprite, const Affine2& m,
                                  std::vector<ConvexPolygon>& out) {
  if (!sprite) return;
  if (sprite->isImage()) {
    const Rect b = sprite->bounds();
    ConvexPolygon p;
    p.Add(m.Apply({b.x, b.y}));
    p.Add(m.Apply({b.xMax(), b.y}));
    p.Add(m.Apply({b.xMax(), b.yMax()}));
    p.Add(m.Apply({b.x, b.yMax()}));
    if (p.Normalize()) out.push_back(p);
    return;
  }
  for (const auto& piece : EntryFor(sprite).mesh.convexPieces) {
    ConvexPolygon p;
    for (const Vector2& v : piece) p.Add(m.Apply(v));
    if (p.Normalize()) out.push_back(p);
  }
}

// ---- text ----

int Renderer::TextPixelSize(float fontSize, const Affine2& m) const {
  const float px = fontSize * m.scale();
  if (!(px > 4)) return 4;  // also not a number
  // Capped before the cast, since a huge float does not fit an int. The 0.01 absorbs rounding
  // error in the scale: 20.005 stays 20 where a bare ceil would give 21.
  int n = static_cast<int>(std::ceil(std::min(px, 256.0f) - 0.01f));
  // Coarser steps for big sizes keep a scaling animation from rasterising a
  // new size every frame.
  if (n > 64) {
    n = (n + 3) / 4 * 4;
  } else if (n > 24) {
    n = (n + 1) / 2 * 2;
  }
  return std::clamp(n, 4, 256);
}

void Renderer::DrawText(const TextLayout& layout, const Affine2& m, Color tint) {
  if (!hasOutput()) return;
  // No page has this number, so the first glyph looks its source up. After that the lookup is
  // repeated only when the page changes.
  int page = -1;
  DrawSource source;
  for (const LaidGlyph& g : layout.glyphs()) {
    if (g.page != page) {
      page = g.page;
      source = {sdl_ ? glyphs_.PageTexture(page, sdl_) : nullptr, sdl_ ? nullptr : glyphs_.PageSurface(page), true};
    }
    if (!source.texture && !source.surface) continue;
    // A glyph coloured by a tag keeps its own colour and takes only the tint's alpha, so that it
    // still fades together with the rest of the text.
    const Color c = g.tagged ? Color{g.color.r, g.color.g, g.color.b, g.color.a * tint.a} : tint;
    const ClipVertex q0 = ToClip(m.Apply({g.x0, g.y0}), c, g.u0, g.v0);
    const ClipVertex q1 = ToClip(m.Apply({g.x1, g.y0}), c, g.u1, g.v0);
    const ClipVertex q2 = ToClip(m.Apply({g.x1, g.y1}), c, g.u1, g.v1);
    const ClipVertex q3 = ToClip(m.Apply({g.x0, g.y1}), c, g.u0, g.v1);
    const ClipVertex t0[3] = {q0, q1, q2}, t1[3] = {q0, q2, q3};
    EmitTriangle(t0, source, true);
    EmitTriangle(t1, source, true);
  }
}

// ---- output ----

bool Renderer::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!hasOutput()) return false;
  DrawIfOnDemand();
  OutputSize(width, height);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (surface_)
    return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                             SDL_PIXELFORMAT_RGBA8888, pixels.data(), width * 4) == 0;
  return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), width * 4) == 0;
}

// For the software surface only, and only at its exact size; otherwise it returns false before
// drawing. `bytes` must have room for width * height * 4 bytes, written in the order red, green,
// blue, alpha.
bool Renderer::ReadPixelsRgba32(uint8_t* bytes, int width, int height) {
  if (!surface_ || surface_->w != width || surface_->h != height) return false;
  DrawIfOnDemand();
  return SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                           SDL_PIXELFORMAT_RGBA32, bytes, width * 4) == 0;
}

// Reads what was last drawn and does not draw first, unlike ReadPixels. A point outside is clamped
// to the nearest pixel: with no bars and an output 400 high, screen y = 0 maps to row 400 and
// reads row 399.
Color Renderer::ReadScreenPixel(Vector2 screenPoint) {
  if (!hasOutput()) return Color::clear();
  const Vector2 o = screenToOutput_.Apply(screenPoint);
  const int x = std::clamp(static_cast<int>(std::floor(o.x)), 0, std::max(0, outputW_ - 1));
  const int y = std::clamp(static_cast<int>(std::floor(o.y)), 0, std::max(0, outputH_ - 1));
  uint32_t px = 0;
  if (surface_) {
    const uint32_t argb =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
    // Moves alpha from the top byte to the bottom one: 0xFF112233 becomes 0x112233FF.
    px = (argb << 8) | (argb >> 24);
  } else {
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA8888, &px, 4) != 0) return Color::clear();
  }
  return Color::FromRGBA32(px);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!hasOutput()) {
    Log::Errorf("[ Render ] no screenshot \"{}\": nothing is rendered (no back end)", path);
    return false;
  }
  if (window_ || !options_.drawEveryFrame) RenderFrame(false);  // a presented back buffer is undefined
  int w = 0, h = 0;
  OutputSize(w, h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot != nullptr;
  if (ok && surface_) {
    // Works on a copy, so that forcing the alpha below does not alter the frame itself.
    ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_ARGB8888,
                           shot->pixels, shot->pitch) == 0;
  } else if (ok) {
    ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  }
  if (ok) {
    // An opaque picture, whatever the alpha left in the buffer.
    SDL_LockSurface(shot);
    for (int y = 0; y < h; ++y) {
      // Rows are found by the pitch, in bytes, because a surface's rows may be padded beyond w *
      // 4.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(shot);
    ok = IMG_SavePNG(shot, path.c_str()) == 0;
  }
  if (!ok) Log::Errorf("[ Render ] cannot save screenshot \"{}\": {}", path, SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

// ---- window events ----

// ---- installation and facades ----

Renderer& InstallRenderer(Engine& engine, RenderBackend backend) {
  RenderOptions o;
  o.backend = backend;
  return InstallRenderer(engine, o);
}

Renderer& InstallRenderer(Engine& engine, const RenderOptions& options) {
  // Only one renderer per engine: if there is one already it is returned as it is, and the options
  // passed here are ignored. Otherwise the engine takes ownership of the new one.
  if (Renderer* r = engine.Get<Renderer>()) return *r;
  return *engine.Add(std::make_unique<Renderer>(options, &engine));
}

// Null without a current engine, or when that engine has no renderer. The facades below each
// handle that case.
Renderer* CurrentRenderer() { return Engine::HasCurrent() ? Engine::Current().Get<Renderer>() : nullptr; }

bool SaveScreenshot(const std::string& pngPath) {
  Renderer* r = CurrentRenderer();
  if (!r) {
    Log::Errorf("[ Render ] no screenshot \"{}\": no renderer installed", pngPath);
    return false;
  }
  return r->SaveScreenshot(pngPath);
}

int Screen::width() {
  const Renderer* r = CurrentRenderer();
  // Without a renderer, a portrait screen of 1080 by 1920 is reported, so that layout code still
  // gets a usable size.
  return r ? r->screenWidth() : 1080;
}

int Screen::height() {
  const Renderer* r = CurrentRenderer();
  return r ? r->screenHeight() : 1920;
}

}  // namespace engine
