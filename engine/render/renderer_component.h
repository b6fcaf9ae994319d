// Base of the components the renderer draws in the world: sprite renderers,
// text meshes, trails and particle systems.
#pragma once

#include "engine/render/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Renderer;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

template <>
struct EnumInfo<SpriteMaskInteraction> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2}};
};

class RendererComponent : public Component {
 public:
  // Higher orders draw on top; ties go by z (farther first), then scene order.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // How the sprite masks of the scene clip this renderer.
  SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

  // Draws through `worldToOutput` (world units to output pixels).
  virtual void Draw(Renderer& renderer, const Affine2& worldToOutput) = 0;
  // What Draw would do first, without drawing (texts laid out, sprites
  // tessellated), for a renderer of a scene that is not drawn yet.
  virtual void Prepare(Renderer& /*renderer*/, const Affine2& /*worldToOutput*/) {}

  static void Describe(Fields<RendererComponent>& f);

 protected:
  int sortingOrder_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace engine
