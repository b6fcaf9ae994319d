// Building blocks of the stand-ins' own screens (the ad overlay, the games
// service's screens): a canvas in a scene, rectangles between anchors,
// flat images and plain texts, all made in code.
#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {

class Scene;
class SceneObject;
class RectTransform;
class Image;
class Text;

namespace overlay {

// A root object with its own canvas, drawn at `order` above lower ones.
SceneObject* AddCanvas(Scene& scene, const char* name, int order);
// A child rectangle between two anchors, moved by `offset`, grown by `size`.
RectTransform* AddRect(SceneObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset = {},
                       Vector2 size = {});
Image* AddImage(RectTransform* rt, Color color);
Text* AddText(RectTransform* rt, std::string text, int size, Color color);

}  // namespace overlay
}  // namespace engine
