// The renderer: draws the loaded scenes at frame step 12.
//
// Back ends: a window (SDL_RenderGeometry, accelerated when available,
// software otherwise; resizable, letterboxed to keep the aspect ratio), a
// software surface for headless screenshots (no video subsystem; drawn by
// SoftwareRaster, which is several times faster than SDL's software
// geometry) and none at all. The game sees a
// logical screen (1080x1920 by default) in pixels with the origin at the
// bottom-left, whatever the size of the output.
//
// Draw order: world renderers by sorting order, then z (farther first), then
// scene order, once per camera (cameras by depth); then the screen overlays
// (UI canvases) by their order. Meshes, images and glyph pages are cached,
// so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/render/geometry.h"
#include "engine/render/software_raster.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/scene/ref.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

class Camera;
class Component;
class RendererComponent;
class SpriteMask;
class Renderer;

enum class RenderBackend { None, Software, Window };

struct RenderOptions {
  RenderBackend backend = RenderBackend::None;
  int width = 540;  // window or surface size in pixels
  int height = 960;
  int logicalWidth = 1080;  // the screen the game sees; 0 = the output size
  int logicalHeight = 1920;
  std::string title = "Quorl";
  // False: frame step 12 draws nothing, and a frame is drawn only when one is
  // saved or read (a headless run that keeps one screenshot).
  bool drawEveryFrame = true;
};

// One piece of the work a first draw does (a text laid out and its glyphs
// rasterised, a sprite tessellated), collected ahead and run later
// (engine/render/render_warmup.h). Skipped once `owner` has gone.
struct PreparedWork {
  Ref<Component> owner;
  std::function<void(Renderer&)> run;
};

// Drawn after the world, lowest order first (the UI canvases).
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual int overlayOrder() const = 0;
  virtual void DrawOverlay(Renderer& renderer) = 0;
  // Appends, without drawing, the work its next draw would do, one piece
  // per graphic.
  virtual void PrepareOverlay(Renderer& /*renderer*/, std::vector<PreparedWork>& /*out*/) {}
};

class Renderer final : public System {
 public:
  // `engine`: whose scenes are drawn (null: the running engine's).
  explicit Renderer(const RenderOptions& options, Engine* engine = nullptr);
  ~Renderer() override;

  RenderBackend backend() const { return options_.backend; }
  // False when the back end could not be created (the renderer then draws nothing).
  bool hasOutput() const { return sdl_ != nullptr || surface_ != nullptr; }

  // The window's graphics device was lost and is back (a browser's WebGL
  // context restored): the SDL renderer and every texture are made again;
  // images are decoded again at their next draw, glyph pages uploaded from
  // their kept bitmaps. False, with a log line, when no accelerated renderer
  // can be made (the window back end then draws nothing: SwitchToSoftware).
  bool ResetDevice();
  // Draws on with the software back end at the window's size, the window
  // closed (no graphics device to be had). False when no surface is made.
  bool SwitchToSoftware();

  // The logical screen, in pixels.
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  // For the none back end (and tests): the logical screen size.
  void SetScreenSize(int width, int height);
  // The output in pixels (the window's drawable or the surface).
  void OutputSize(int& width, int& height) const;

  void OnRender() override;
  // Draws one frame now; presents it when `present` and a window is open.
  void RenderFrame(bool present = true);

  // The last frame as PNG (IMG_SavePNG); drawn now when frames are drawn
  // only on demand. False, with a log line, on failure.
  bool SaveScreenshot(const std::string& pngPath);
  // The last frame, 0xRRGGBBAA per pixel, top row first.
  bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height);
  // The output pixel under a logical screen point (origin bottom-left).
  Color ReadScreenPixel(Vector2 screenPoint);
  // The last frame as bytes R, G, B, A per pixel, top row first (what a
  // browser canvas's ImageData holds), into `bytes` of width x height x 4;
  // false unless the software back end drew it at that size.
  bool ReadPixelsRgba32(uint8_t* bytes, int width, int height);

  // Window back end (window_events.cpp): turns pending SDL events into
  // platform events.
  void PumpEvents(Engine& engine);
  // The same, first waiting up to `timeoutSeconds` for an event without
  // using the processor: the loop of an app in the background.
  void WaitEvents(Engine& engine, double timeoutSeconds);
  // Events of other windows of the app (the desktop toast) go to `handler`
  // first; it returns true for the ones it took. Null removes it.
  void SetForeignEventHandler(std::function<bool(const SDL_Event&)> handler) { foreignEvents_ = std::move(handler); }
  // Brings the game's window back from minimized and to the front.
  void RestoreWindow();
  // Logical screen point of a window position (SDL window coordinates).
  Vector2 WindowToScreen(float windowX, float windowY) const;
  // Logical screen point of an output pixel position, and the reverse (a
  // browser page maps its canvas through these: the canvas is the output).
  Vector2 OutputToScreen(Vector2 output) const;
  Vector2 ScreenToOutput(Vector2 screen) const;

  // Cameras register while enabled.
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }

  struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int worldItems = 0;
    int overlays = 0;
  };
  const FrameStats& stats() const { return stats_; }

  // ---- drawing, for renderer components during RenderFrame ----
  // All maps take drawing-space coordinates to output pixels.

  // Logical screen -> output pixels.
  const Affine2& screenToOutput() const { return screenToOutput_; }
  // `toOutput` maps the sprite's local space (pivot at the origin).
  void DrawSprite(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput, Color tint);
  // What drawing the sprite through `toOutput` would do first, without
  // drawing: its mesh tessellated, its image decoded, its texts laid out.
  void PrepareSprite(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput);
  // Repeats the sprite over `size` (local units), the grid aligned on the pivot.
  void DrawSpriteTiled(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput, Color tint, Vector2 size);
  // The sprite stretched over `rect` (local units), as a UI image draws it.
  void DrawSpriteInRect(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput, Color tint,
                        const Rect& rect);
  void PrepareSpriteInRect(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput, const Rect& rect);
  void DrawRect(const Rect& rect, const Affine2& toOutput, Color color);
  void DrawMesh(const MeshVertex* vertices, int vertexCount, const int* indices, int indexCount,
                const Affine2& toOutput, Color tint);
  // A laid-out text; `toOutput` maps layout units with the box's top-left at the origin.
  void DrawText(const TextLayout& layout, const Affine2& toOutput, Color tint);
  // The raster size for text of `fontSize` layout units drawn through `toOutput`.
  int TextPixelSize(float fontSize, const Affine2& toOutput) const;
  GlyphCache& glyphs() { return glyphs_; }

  // Clipping of everything drawn until changed; the region's polygons are in
  // output pixels and must outlive the draws.
  void SetClip(const ClipRegion& region);
  void ClearClip() { SetClip({}); }
  const ClipRegion& clip() const { return clip_; }
  // The sprite's area as convex polygons in output pixels, appended to `out`.
  void AppendConvexPieces(const std::shared_ptr<const Sprite>& sprite, const Affine2& toOutput,
                          std::vector<ConvexPolygon>& out);

  // Tessellated once per sprite.
  const SpriteMesh& MeshFor(const std::shared_ptr<const Sprite>& sprite);
  // The window's SDL renderer (null for the software surface, which this
  // renderer rasterises itself).
  SDL_Renderer* sdl() const { return sdl_; }

 private:
  struct MeshEntry {
    SpriteMesh mesh;
    std::vector<TextLayout> texts;      // one per text part
    std::weak_ptr<const Sprite> owner;  // to notice a new sprite at a freed address
  };
  // What a batch of triangles samples and whether it blends.
  struct DrawSource {
    SDL_Texture* texture = nullptr;        // window back end
    const SDL_Surface* surface = nullptr;  // software back end
    bool blend = false;
    bool operator==(const DrawSource&) const = default;
  };
  struct ImageEntry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
  };
  struct WorldItem {
    int sortingOrder;
    float z;
    uint32_t order;
    RendererComponent* renderer;
  };
  struct OverlayItem {
    int order;
    uint32_t sceneOrder;
    ScreenOverlay* overlay;
  };

  bool CreateBackend();
  bool CreateSurface();
  // The window's SDL renderer and its white texture; `allowSoftware`: SDL's
  // own software renderer when no accelerated one is made.
  bool CreateWindowRenderer(bool allowSoftware);
  // Every texture and the SDL renderer go; bitmaps and decoded surfaces stay.
  void ReleaseWindowRenderer();
  // Room for a frame's batches and draw lists, once there is an output.
  void ReserveFrameBuffers();
  // Draws the current frame unless every frame is drawn anyway.
  void DrawIfOnDemand();
  void TranslateWindowEvent(Engine& engine, const SDL_Event& event);
  void Collect(SceneObject* object);
  void ComputeViewport();
  void DrawWorld(Camera& camera);
  DrawSource FillSource(bool opaque) const;
  bool ImageSource(const Sprite& sprite, DrawSource& out);
  void UseSource(const DrawSource& source);
  // `textured` false: a fill, blended only when a vertex is translucent.
  void EmitTriangle(const ClipVertex tri[3], const DrawSource& source, bool textured);
  void Flush();
  MeshEntry& EntryFor(const std::shared_ptr<const Sprite>& sprite);
  void DrawSpriteParts(const Sprite& sprite, MeshEntry& entry, const Affine2& toOutput, Color tint);
  // Lays out the text of mesh part `part` for `toOutput`; false when its font
  // is missing. `place` maps the laid-out text to output pixels.
  bool LayOutSpriteText(const Sprite& sprite, MeshEntry& entry, size_t part, const Affine2& toOutput, Affine2& place);

  RenderOptions options_;
  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::function<bool(const SDL_Event&)> foreignEvents_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  int screenW_ = 1080, screenH_ = 1920;
  int outputW_ = 0, outputH_ = 0;
  Affine2 screenToOutput_;
  int viewport_[4] = {0, 0, 0, 0};
  bool videoInit_ = false;

  GlyphCache glyphs_;
  TriangleClipper clipper_;
  ClipRegion clip_;
  std::unordered_map<const Sprite*, MeshEntry> meshes_;
  std::unordered_map<std::string, ImageEntry> images_;
  SoftwareRaster raster_;

  std::vector<Camera*> cameras_;
  std::vector<Camera*> drawCameras_;
  std::vector<WorldItem> items_;
  std::vector<OverlayItem> overlays_;
  std::vector<SpriteMask*> masks_;
  std::vector<ConvexPolygon> maskPolygons_;
  std::vector<ConvexPolygon> scratchPolygons_;
  uint32_t walkOrder_ = 0;

  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  DrawSource batchSource_;
  SDL_Texture* whiteTexture_ = nullptr;  // window: translucent fills sample it
  FrameStats stats_;
  bool pointerDown_ = false;
};

// Adds the renderer to the engine (once; a second call returns the first).
Renderer& InstallRenderer(Engine& engine, RenderBackend backend);
Renderer& InstallRenderer(Engine& engine, const RenderOptions& options);
// The running engine's renderer, or null.
Renderer* CurrentRenderer();
// Saves the running engine's last frame (quorl --screenshot).
bool SaveScreenshot(const std::string& pngPath);
// Polls the window's events into the running engine; call once per frame.
void PumpPlatformEvents(Engine& engine);

// The logical screen of the running engine (1080x1920 without a renderer).
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
