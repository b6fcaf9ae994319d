#include "engine/bindings/color_binders.h"

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The first component of type T on the object that has a colour, bound by
// getter and setter; the component itself is the tween's target.
template <class T>
TweenEngine::ColorBinder BinderFor() {
  return [](SceneObject& object, ColorAccess& out) {
    T* c = object.GetComponent<T>();
    if (!c) return false;
    out.owner = c;
    out.get = [c] { return c->GetColor(); };
    out.set = [c](Color v) { c->SetColor(v); };
    return true;
  };
}

}  // namespace

void InstallColorBinders(TweenEngine& tweens) {
  tweens.AddColorBinder(BinderFor<SpriteRenderer>());
  tweens.AddColorBinder(BinderFor<Graphic>());
  tweens.AddColorBinder(BinderFor<TextMesh>());
  tweens.AddColorBinder(BinderFor<TrailRenderer>());
}

}  // namespace engine
