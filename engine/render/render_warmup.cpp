/*
 * Prepares the drawing of a held scene ahead of time, spread over frame ends. OnHeldSceneBuilt
 * only records the roots; OnEndOfFrame then steps through walking the objects, running the
 * collected pieces, requesting label glyphs and handling dirty glyph pages. Pieces and labels
 * share a time budget per frame and the cursor next_. The work is dropped as soon as the scene is
 * no longer held.
 */
#include "engine/render/render_warmup.h"

#include <chrono>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/renderer_component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

RenderWarmup::RenderWarmup(Renderer& renderer, double budgetSeconds) : renderer_(renderer), budget_(budgetSeconds) {}

// When a RenderWarmup is already installed it is returned as it is, and the renderer and budget
// passed here are ignored. Otherwise the engine takes ownership, and the returned reference
// depends on the engine keeping it.
RenderWarmup& RenderWarmup::Install(Engine& engine, Renderer& renderer, double budgetSeconds) {
  if (auto* existing = dynamic_cast<RenderWarmup*>(engine.Get<HeldSceneObserver>())) return *existing;
  auto warmup = std::make_unique<RenderWarmup>(renderer, budgetSeconds);
  RenderWarmup& kept = *warmup;
  engine.Add(std::unique_ptr<HeldSceneObserver>(std::move(warmup)));
  return kept;
}

void RenderWarmup::OnHeldSceneBuilt(Scene& scene) {
  if (!renderer_.hasOutput() || scene.rootCount() == 0) return;
  // A newer held scene takes the place of one not yet warmed.
  Drop();
  for (size_t i = 0; i < scene.rootCount(); ++i) roots_.emplace_back(scene.root(i));
  // The first root stands for the whole scene when SceneStillHeld looks it up later.
  anchor_ = scene.root(0);
  phase_ = Phase::Walk;
}

// next_ has to be reset along with the lists, since it indexes whichever of them is being worked
// through.
void RenderWarmup::Drop() {
  roots_.clear();
  work_ = {};
  sizes_ = {};
  next_ = 0;
  phase_ = Phase::Idle;
}

void RenderWarmup::OnEndOfFrame() {
  if (phase_ == Phase::Idle) return;
  if (!SceneStillHeld()) {
    Drop();
    return;
  }
  ++framesWorked_;
  switch (phase_) {
    case Phase::Walk:  // a frame's work of its own
      CollectWork();
      phase_ = Phase::Pieces;
      break;
    case Phase::Pieces:
      if (RunPieces()) {
        // Read only after the pieces have run, so that sizes they brought into use are included.
        sizes_ = renderer_.glyphs().SizesInUse();
        phase_ = Phase::Labels;
      }
      break;
    case Phase::Labels:
      if (RunLabels()) {
        uploadPage_ = 0;
        phase_ = Phase::Uploads;
      }
      break;
    case Phase::Uploads:
      if (!UploadOnePage()) Drop();
      break;
    case Phase::Idle:
      break;
  }
}

namespace {
// Runs `run` on the items of `list` from `next` on until `seconds` of wall
// time are spent (at least one item); true, the list emptied, when none is left.
template <class T, class F>
bool RunWithinBudget(std::vector<T>& list, size_t& next, double seconds, F&& run) {
  using SteadyClock = std::chrono::steady_clock;
  const SteadyClock::time_point end =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
  // The clock is checked after an item, so one can overrun: with a 2 ms budget and items of 0.8
  // ms, three run and the call ends at about 2.4 ms.
  while (next < list.size()) {
    run(list[next++]);
    if (SteadyClock::now() >= end) break;
  }
  if (next < list.size()) return false;
  list = {};
  next = 0;
  return true;
}
}  // namespace

bool RenderWarmup::RunPieces() {
  return RunWithinBudget(work_, next_, budget_, [this](PreparedWork& piece) {
    // The owner may have gone since the walk; its piece holds a raw pointer to it and must not run
    // then.
    if (!piece.owner) return;
    piece.run(renderer_);
    ++piecesDone_;
  });
}

bool RenderWarmup::RunLabels() {
  static constexpr std::string_view kLabelCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  GlyphCache& glyphs = renderer_.glyphs();
  return RunWithinBudget(sizes_, next_, budget_, [&glyphs](const GlyphCache::SizeInUse& size) {
    // Called for its effect on the cache, so the result is dropped. One list item covers all 36
    // characters of a font and size, and the budget is not checked in between.
    for (const char c : kLabelCharacters) glyphs.GetGlyph(*size.font, size.pixelSize, static_cast<char32_t>(c));
  });
}

// Held means that the anchor is alive and its scene has an engine, yet the scene is missing from
// that engine's list. Once listed, it no longer counts as held.
bool RenderWarmup::SceneStillHeld() {
  SceneObject* anchor = anchor_.get();
  Scene* scene = anchor ? anchor->scene() : nullptr;
  if (!scene || !scene->engine()) return false;
  const Engine& engine = *scene->engine();
  for (size_t i = 0; i < engine.sceneCount(); ++i)
    if (engine.scene(i) == scene) return false;
  return true;
}

// Renderers are gathered first and paired with cameras afterwards, because a camera may come later
// in the walk than the objects it sees. Two cameras that both see 30 renderers add 60 pieces.
void RenderWarmup::CollectWork() {
  std::vector<SceneObject*> cameras;
  worldItems_.clear();
  for (const Ref<SceneObject>& root : roots_)
    if (SceneObject* o = root.get()) CollectObject(o, cameras);
  roots_.clear();
  // The canvases' pieces came with the walk; the world renderers' follow,
  // once per camera that sees them.
  for (SceneObject* cameraObject : cameras) {
    const Camera* camera = cameraObject->GetComponent<Camera>();
    const Affine2 view = renderer_.screenToOutput() * camera->WorldToScreen();
    for (const WorldItem& item : worldItems_) {
      // The mask has one bit per layer: layer 3 is tested against 1 << 3 = 8.
      if (!(camera->cullingMask() & (1 << item.layer))) continue;
      auto* r = static_cast<RendererComponent*>(item.renderer.get());
      if (r) work_.push_back({item.renderer, [r, view](Renderer& renderer) { r->Prepare(renderer, view); }});
    }
  }
  worldItems_ = {};
}

// The renderer's own walk (Renderer::Collect): active objects, enabled components.
void RenderWarmup::CollectObject(SceneObject* o, std::vector<SceneObject*>& cameras) {
  // Returning here also skips the children, so an inactive object hides its whole subtree.
  if (!o->activeSelf()) return;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->component(i);
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<RendererComponent*>(c)) {
      worldItems_.push_back({r, o->layer()});
    } else if (auto* overlay = dynamic_cast<ScreenOverlay*>(c)) {
      overlay->PrepareOverlay(renderer_, work_);
    } else if (dynamic_cast<Camera*>(c)) {
      cameras.push_back(o);
    }
  }
  for (size_t i = 0; i < o->childCount(); ++i) CollectObject(o->child(i), cameras);
}

// Handles at most one dirty page per call and returns whether pages remain to be looked at. With
// four pages, of which 0 and 2 are dirty, the first call takes 0, the second skips 1 and takes 2,
// and the third finds 3 unchanged and returns false.
bool RenderWarmup::UploadOnePage() {
  // The software back end draws from the bitmaps themselves.
  if (!renderer_.sdl()) return false;
  GlyphCache& glyphs = renderer_.glyphs();
  while (uploadPage_ < glyphs.pageCount()) {
    const int page = uploadPage_++;
    if (glyphs.PageDirty(page)) {
      glyphs.PageTexture(page, renderer_.sdl());
      return uploadPage_ < glyphs.pageCount();
    }
  }
  return false;
}

}  // namespace engine
