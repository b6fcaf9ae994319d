/*
 * Applies the language in force to an object's text, font, picture or position. The localizers
 * share one sequence: the base onCreate copies the selected language, an empty component reference
 * is filled from the same object where the class has one, and the matching word or entry is
 * applied. Texts go through LocalizedWord, which asks the table directly, while the others pick
 * their entry with Match, which compares against the copied language. So the base onCreate has to
 * run before Match in each override. LocalizationActivator stands apart and reads the table
 * itself.
 */
#include "lib/localize/localizers.h"

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lib/test/logger.h"

namespace Orvo::Localize {

void Localizer::Describe(engine::Fields<Localizer>& f) { f("language", &Localizer::language); }

// Without a table, `language` keeps its earlier value, which is English unless something else has
// set the field.
void Localizer::onCreate() {
  if (Language* table = Language::Instance()) language = table->SelectedLanguage();
}

// Passes the component itself, so only the localizer goes. None of the localizers here overrides
// this, so their work has to be finished in onCreate.
void Localizer::onStart() { engine::Scene::Destroy(this); }

// Writes `out` only when it returns true, so after a refusal the caller's `translation` still
// holds what it held before.
bool LocalizedWord(int wordIndex, std::string& out) {
  Language* table = Language::Instance();
  if (!table) return false;
  // An empty table has already said why (the words file); the authored texts
  // stay without a line per label.
  if (table->WordCount() == 0) return false;
  if (!table->IsValidIndex(wordIndex)) {
    Test::Logger::Error("Not valid index", "[ Localizer ]");
    return false;
  }
  out = table->GetTranslated(wordIndex);
  return true;
}

// ---- texts ----

void TextLocalizer::Describe(engine::Fields<TextLocalizer>& f) {
  f.Base<Localizer>();
  f("wordIndex", &TextLocalizer::wordIndex);
  f("text", &TextLocalizer::text);
  f("translation", &TextLocalizer::translation);
}

void TextLocalizer::onCreate() {
  Localizer::onCreate();
  if (!text) text = GetComponent<engine::Text>();
  if (!LocalizedWord(wordIndex, translation)) return;
  // The word stays in `translation` even when no Text was found; only showing it needs the
  // component.
  if (engine::Text* t = text.get()) t->SetText(translation);
}

void TextMeshLocalizer::Describe(engine::Fields<TextMeshLocalizer>& f) {
  f.Base<Localizer>();
  f("wordIndex", &TextMeshLocalizer::wordIndex);
  f("text", &TextMeshLocalizer::text);
  f("translation", &TextMeshLocalizer::translation);
}

void TextMeshLocalizer::onCreate() {
  Localizer::onCreate();
  if (!text) text = GetComponent<engine::TextMesh>();
  if (!LocalizedWord(wordIndex, translation)) return;
  if (engine::TextMesh* t = text.get()) t->SetText(translation);
}

// ---- fonts and pictures ----

void FontLocalizer::Spec::Describe(engine::Fields<Spec>& f) {
  f("lang", &Spec::lang);
  f("font", &Spec::font);
  f("fontSize", &Spec::fontSize);
}

void FontLocalizer::Describe(engine::Fields<FontLocalizer>& f) {
  f.Base<Localizer>();
  f("spec", &FontLocalizer::spec);
}

void FontLocalizer::onCreate() {
  Localizer::onCreate();
  // `entry` points into `spec`, so the vector must not change while the entry is in use.
  const Spec* entry = Match(spec);
  if (!entry) return;
  // Our renderer draws a text mesh with its font directly: there is no
  // separate material to hand the mesh's renderer.
  auto apply = [entry](auto& target) {
    // A null font or a size of 0 or less leaves that property alone, so an entry can change just
    // one of the two.
    if (entry->font) target.SetFont(entry->font);
    if (entry->fontSize > 0) target.SetFontSize(entry->fontSize);
  };
  // The UI text comes first: when an object has both kinds, its text mesh is left as authored.
  if (engine::Text* text = GetComponent<engine::Text>())
    apply(*text);
  else if (engine::TextMesh* mesh = GetComponent<engine::TextMesh>())
    apply(*mesh);
}

void SpriteSpec::Describe(engine::Fields<SpriteSpec>& f) {
  f("lang", &SpriteSpec::lang);
  f("sprite", &SpriteSpec::sprite);
}

void ImageLocalizer::Describe(engine::Fields<ImageLocalizer>& f) {
  f.Base<Localizer>();
  f("spec", &ImageLocalizer::spec);
  f("image", &ImageLocalizer::image);
}

void ImageLocalizer::onCreate() {
  Localizer::onCreate();
  if (!image) image = GetComponent<engine::Image>();
  const SpriteSpec* entry = Match(spec);
  engine::Image* target = image.get();
  if (!entry || !target) return;
  // The sprite has to be set before the native size, which is taken from the sprite the image then
  // holds.
  target->SetSprite(entry->sprite);
  target->SetNativeSize();
}

void SpriteLocalizer::Describe(engine::Fields<SpriteLocalizer>& f) {
  f.Base<Localizer>();
  f("spec", &SpriteLocalizer::spec);
  f("sprite", &SpriteLocalizer::sprite);
}

void SpriteLocalizer::onCreate() {
  Localizer::onCreate();
  if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
  const SpriteSpec* entry = Match(spec);
  if (engine::SpriteRenderer* target = sprite.get(); entry && target) target->SetSprite(entry->sprite);
}

// ---- positions ----

void SceneObjectLocalizer::Spec::Describe(engine::Fields<Spec>& f) {
  f("lang", &Spec::lang);
  f("deltaLocalPos", &Spec::deltaLocalPos);
}

void SceneObjectLocalizer::Describe(engine::Fields<SceneObjectLocalizer>& f) {
  f.Base<Localizer>();
  f("spec", &SceneObjectLocalizer::spec);
}

// Adds to the current position and keeps z: a position of (2, 5, 1) with a delta of (0.5, -1)
// becomes (2.5, 4, 1). A second run would shift it again.
void SceneObjectLocalizer::onCreate() {
  Localizer::onCreate();
  const Spec* entry = Match(spec);
  if (!entry) return;
  engine::Vector3 p = transform().localPosition();
  p.x += entry->deltaLocalPos.x;
  p.y += entry->deltaLocalPos.y;
  transform().SetLocalPosition(p);
}

void UILocalizer::Spec::Describe(engine::Fields<Spec>& f) {
  f("lang", &Spec::lang);
  f("deltaPos", &Spec::deltaPos);
}

void UILocalizer::Describe(engine::Fields<UILocalizer>& f) {
  f.Base<Localizer>();
  f("spec", &UILocalizer::spec);
  f("rectTrans", &UILocalizer::rectTrans);
}

void UILocalizer::onCreate() {
  Localizer::onCreate();
  if (!rectTrans) rectTrans = GetComponent<engine::RectTransform>();
  const Spec* entry = Match(spec);
  engine::RectTransform* rect = rectTrans.get();
  if (!entry || !rect) return;
  const engine::Vector2 p = rect->anchoredPosition();
  // The delta is relative to the authored place: (100, 40) with a delta of (-20, 0) gives (80,
  // 40).
  rect->SetAnchoredPosition({p.x + entry->deltaPos.x, p.y + entry->deltaPos.y});
}

// ---- objects ----

void LocalizationActivator::ActiveTarget::Describe(engine::Fields<ActiveTarget>& f) {
  f("lang", &ActiveTarget::lang);
  f("target", &ActiveTarget::target);
}

void LocalizationActivator::Describe(engine::Fields<LocalizationActivator>& f) {
  f("activeTarget", &LocalizationActivator::activeTarget);
}

void LocalizationActivator::onCreate() {
  Language* table = Language::Instance();
  // This class does not derive from Localizer, so it has no copied language; without a table it
  // acts as if English were selected.
  const LanguageId selected = table ? table->SelectedLanguage() : LanguageId::English;
  // Each entry sets its target on or off without regard to the others. If a target is listed first
  // for English and then for another language, English switches it on and the second entry
  // switches it off again.
  for (const ActiveTarget& entry : activeTarget)
    if (engine::SceneObject* target = entry.target.get()) target->SetActive(entry.lang == selected);
}

}  // namespace Orvo::Localize
