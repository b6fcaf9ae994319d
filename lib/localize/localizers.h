// Components that adapt their object to the language in force, once, when
// the object is created: each copies Language::Instance()'s language at
// onCreate, applies itself, and removes itself at onStart (the object
// stays), so a shift never accumulates. A localizer on an object created
// later (an instantiated template) applies when that object is created.
//
// A spec is an authored list of per-language entries; the first entry for
// the language wins, and no entry leaves the object as authored.
//
//   TextLocalizer        the UI text shows word `wordIndex` (an invalid index
//                        logs "[ ORVO E ][ Localizer ] : Not valid index" and
//                        keeps the authored text, as an empty table does)
//   TextMeshLocalizer    the same on a text mesh
//   FontLocalizer        font and font size of the object's UI text, else of
//                        its text mesh
//   ImageLocalizer       the UI image's sprite, then its native size
//   SpriteLocalizer      the sprite renderer's sprite
//   SceneObjectLocalizer local position += deltaLocalPos
//   UILocalizer          anchored position += deltaPos
//
// LocalizationActivator is no localizer: at its creation it sets each target
// active exactly when its language is in force, in list order (the last
// entry for a target wins), and it stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/localize/language.h"

namespace engine {
class Text;
class TextMesh;
class Image;
class SpriteRenderer;
class RectTransform;
class SceneObject;
struct Font;
struct Sprite;
}  // namespace engine

namespace Orvo::Localize {

class Localizer : public engine::Component {
 public:
  LanguageId language = LanguageId::English;

  void onCreate() override;
  void onStart() override;

  static void Describe(engine::Fields<Localizer>& f);

 protected:
  // The entry of `spec` for `language`, or null.
  template <class Entry>
  const Entry* Match(const std::vector<Entry>& spec) const {
    for (const Entry& e : spec)
      if (e.lang == language) return &e;
    return nullptr;
  }
};

// The word to show, or nothing (logged) when `wordIndex` is not in the table.
bool LocalizedWord(int wordIndex, std::string& out);

class TextLocalizer : public Localizer {
 public:
  int wordIndex = 0;
  engine::Ref<engine::Text> text;  // authored; else the Text on this object
  std::string translation;

  void onCreate() override;
  static void Describe(engine::Fields<TextLocalizer>& f);
};

class TextMeshLocalizer : public Localizer {
 public:
  int wordIndex = 0;
  engine::Ref<engine::TextMesh> text;  // authored; else the TextMesh on this object
  std::string translation;

  void onCreate() override;
  static void Describe(engine::Fields<TextMeshLocalizer>& f);
};

class FontLocalizer : public Localizer {
 public:
  struct Spec {
    LanguageId lang = LanguageId::English;
    std::shared_ptr<const engine::Font> font;
    int fontSize = 0;  // 0 keeps the size
    static void Describe(engine::Fields<Spec>& f);
  };
  std::vector<Spec> spec;

  void onCreate() override;
  static void Describe(engine::Fields<FontLocalizer>& f);
};

struct SpriteSpec {
  LanguageId lang = LanguageId::English;
  std::shared_ptr<const engine::Sprite> sprite;
  static void Describe(engine::Fields<SpriteSpec>& f);
};

class ImageLocalizer : public Localizer {
 public:
  std::vector<SpriteSpec> spec;
  engine::Ref<engine::Image> image;  // authored; else the Image on this object

  void onCreate() override;
  static void Describe(engine::Fields<ImageLocalizer>& f);
};

class SpriteLocalizer : public Localizer {
 public:
  std::vector<SpriteSpec> spec;
  engine::Ref<engine::SpriteRenderer> sprite;  // authored; else the renderer on this object

  void onCreate() override;
  static void Describe(engine::Fields<SpriteLocalizer>& f);
};

class SceneObjectLocalizer : public Localizer {
 public:
  struct Spec {
    LanguageId lang = LanguageId::English;
    engine::Vector2 deltaLocalPos{};
    static void Describe(engine::Fields<Spec>& f);
  };
  std::vector<Spec> spec;

  void onCreate() override;
  static void Describe(engine::Fields<SceneObjectLocalizer>& f);
};

class UILocalizer : public Localizer {
 public:
  struct Spec {
    LanguageId lang = LanguageId::English;
    engine::Vector2 deltaPos{};
    static void Describe(engine::Fields<Spec>& f);
  };
  std::vector<Spec> spec;
  engine::Ref<engine::RectTransform> rectTrans;  // authored; else the one on this object

  void onCreate() override;
  static void Describe(engine::Fields<UILocalizer>& f);
};

class LocalizationActivator : public engine::Component {
 public:
  struct ActiveTarget {
    LanguageId lang = LanguageId::English;
    engine::Ref<engine::SceneObject> target;
    static void Describe(engine::Fields<ActiveTarget>& f);
  };
  std::vector<ActiveTarget> activeTarget;

  void onCreate() override;
  static void Describe(engine::Fields<LocalizationActivator>& f);
};

}  // namespace Orvo::Localize
