#include "engine/render/render_warmup.h"

#include <chrono>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/renderer_component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

RenderWarmup::RenderWarmup(Renderer& renderer, double budgetSeconds) : renderer_(renderer), budget_(budgetSeconds) {}

RenderWarmup& RenderWarmup::Install(Engine& engine, Renderer& renderer, double budgetSeconds) {
  if (auto* existing = dynamic_cast<RenderWarmup*>(engine.Get<HeldSceneObserver>())) return *existing;
  auto* warmup = new RenderWarmup(renderer, budgetSeconds);
  engine.Add(std::unique_ptr<HeldSceneObserver>(warmup));
  return *warmup;
}

void RenderWarmup::OnHeldSceneBuilt(Scene& scene) {
  if (!renderer_.hasOutput() || scene.rootCount() == 0) return;
  // A newer held scene takes the place of one not yet warmed.
  roots_.clear();
  work_.clear();
  next_ = 0;
  for (size_t i = 0; i < scene.rootCount(); ++i) roots_.emplace_back(scene.root(i));
  anchor_ = scene.root(0);
}

void RenderWarmup::OnEndOfFrame() {
  if (idle()) return;
  if (!SceneStillHeld()) {
    roots_.clear();
    work_.clear();
    next_ = 0;
    uploadsLeft_ = false;
    return;
  }
  ++framesWorked_;
  // The walk is a frame's work of its own; the pieces follow from the next.
  if (!roots_.empty()) {
    CollectWork();
    return;
  }
  if (next_ < work_.size()) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget_));
    do {
      PreparedWork& piece = work_[next_++];
      if (piece.owner) {
        piece.run(renderer_);
        ++piecesDone_;
      }
    } while (next_ < work_.size() && Clock::now() < end);
    if (next_ == work_.size()) {
      work_ = {};
      next_ = 0;
      uploadsLeft_ = true;
      uploadPage_ = 0;
    }
    return;
  }
  uploadsLeft_ = UploadOnePage();
}

bool RenderWarmup::SceneStillHeld() {
  SceneObject* anchor = anchor_.get();
  Scene* scene = anchor ? anchor->scene() : nullptr;
  if (!scene || !scene->engine()) return false;
  const Engine& engine = *scene->engine();
  for (size_t i = 0; i < engine.sceneCount(); ++i)
    if (engine.scene(i) == scene) return false;
  return true;
}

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
      if (!(camera->cullingMask() & (1 << item.layer))) continue;
      auto* r = static_cast<RendererComponent*>(item.renderer.get());
      if (r) work_.push_back({item.renderer, [r, view](Renderer& renderer) { r->Prepare(renderer, view); }});
    }
  }
  worldItems_ = {};
}

// The renderer's own walk (Renderer::Collect): active objects, enabled components.
void RenderWarmup::CollectObject(SceneObject* o, std::vector<SceneObject*>& cameras) {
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
