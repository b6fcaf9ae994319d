// Lets authored colour tweens (TweenAnimation kinds Color and Fade) drive the
// sprites, texts, images and trails of their object. The tween engine cannot
// know the rendering types, so the layer that sees both introduces them.
#pragma once

namespace engine {

class TweenEngine;

void InstallColorBinders(TweenEngine& tweens);

}  // namespace engine
