// Drawing work done ahead for a scene that is built but held, so that its
// first frame does not do it. A game scene loading behind a splash would
// otherwise lay out every text, rasterise every glyph and upload the glyph
// pages in the one frame it comes in (tens of milliseconds in a window).
//
//   engine.Add(std::unique_ptr<engine::HeldSceneObserver>(new engine::RenderWarmup(renderer)));
//
// Once the held scene's tree stands (engine/scene/held_scene.h), the warm-up
// walks it as the renderer would draw it: the canvases' graphics and, for
// each of the scene's cameras, the world renderers it sees. At the end of
// the following frames it runs that work a few milliseconds at a time (at
// least one piece per frame): texts laid out (their glyphs rasterised into
// the atlas), sprites tessellated, images decoded. Labels change as the game
// starts (a count, a stage number, a localized word), so at every font and
// size in use the digits and capital letters are rasterised too. Then the
// glyph pages are uploaded to the window's textures, one page per frame.
// Nothing of the scene's game code runs; the layouts are what the texts'
// first draw keeps when their inputs have not changed, and the glyphs stay
// cached anyway.
//
// The walk prepares what is active as built (the first screen); the work
// stops when the scene comes in (or goes unrun) before it is done.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/held_scene.h"
#include "engine/scene/ref.h"

namespace engine {

class SceneObject;

class RenderWarmup final : public HeldSceneObserver {
 public:
  // Per frame, in seconds of wall time.
  static constexpr double kDefaultBudget = 0.003;

  explicit RenderWarmup(Renderer& renderer, double budgetSeconds = kDefaultBudget);

  // Installs one on `engine` (a second call returns the first).
  static RenderWarmup& Install(Engine& engine, Renderer& renderer, double budgetSeconds = kDefaultBudget);

  void OnHeldSceneBuilt(Scene& scene) override;
  void OnEndOfFrame() override;

  // Nothing waiting: no held scene, or its work all done (or dropped).
  bool idle() const { return phase_ == Phase::Idle; }
  // Pieces of work run so far, and frames that ran some.
  size_t piecesDone() const { return piecesDone_; }
  int framesWorked() const { return framesWorked_; }

 private:
  enum class Phase { Idle, Walk, Pieces, Labels, Uploads };
  void Drop();
  // The walk, in the frame after the build: the work of the scene's first draw.
  void CollectWork();
  // Runs pieces (Pieces) or sizes (Labels) until the budget is spent; true
  // when none is left.
  bool RunPieces();
  bool RunLabels();
  void CollectObject(SceneObject* object, std::vector<SceneObject*>& cameras);
  // False (and the work dropped) once the scene is gone or has come in.
  bool SceneStillHeld();
  // Uploads the next glyph page changed since its last upload; false once
  // no page is left to look at.
  bool UploadOnePage();

  Renderer& renderer_;
  const double budget_;
  Phase phase_ = Phase::Idle;
  std::vector<Ref<SceneObject>> roots_;  // the held scene's, until walked
  std::vector<PreparedWork> work_;
  std::vector<GlyphCache::SizeInUse> sizes_;
  size_t next_ = 0;          // into work_ or sizes_
  Ref<SceneObject> anchor_;  // an object of the held scene, to see where it is
  int uploadPage_ = 0;
  size_t piecesDone_ = 0;
  int framesWorked_ = 0;
  struct WorldItem {
    Ref<Component> renderer;
    int layer;
  };
  std::vector<WorldItem> worldItems_;  // scratch of the walk
};

}  // namespace engine
