/*
 * Builds a real engine with one object carrying a colour component and a fade, then ticks it and
 * checks that the alpha arrives at zero.
 */
#include "engine/bindings/color_binders.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// An authored fade reaches whichever colour component its object carries.
template <class C>
void ExpectFadeReaches() {
  Engine e;
  InstallColorBinders(InstallTweens(e));
  Scene* s = e.CreateScene("fade");
  s->BeginBuild();
  SceneObject* o = s->CreateObject("Faded");
  C* c = o->AddComponent<C>();
  auto* anim = o->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::Fade;
  anim->endAlpha = 0;
  anim->duration = 0.5f;
  s->EndBuild();
  // 40 ticks of 1/60 s make about 0.67 s, past the 0.5 s fade.
  for (int i = 0; i < 40; ++i) e.Tick(1.0f / 60);
  EXPECT_NEAR(c->GetColor().a, 0.0f, 1e-4);
}

TEST(ColorBindersTest, AuthoredFadeDrivesSpritesAndImages) {
  ExpectFadeReaches<SpriteRenderer>();
  // No binder names Image itself; it is reached through the one for Graphic.
  ExpectFadeReaches<Image>();
}

}  // namespace
}  // namespace engine
