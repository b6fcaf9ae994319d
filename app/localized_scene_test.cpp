// The game scene in English and in Korean: every text a player can see comes
// from the word table (a localizer, or code reading it) or shows only digits,
// signs and units; none is empty, none draws a missing-glyph box, and each
// fits its box with no word cut at the edge. Korean texts are Hangul in the
// CJK font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_scene_world.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_target.h"
#include "game/results/result_text.h"
#include "game/results/stage_text.h"
#include "game/targets/target_behaviour.h"
#include "lib/localize/language.h"
#include "lib/localize/localizers.h"

namespace quorl::app {
namespace {

using Orvo::Localize::Language;
using Orvo::Localize::LanguageId;

bool IsHangul(char32_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF); }
bool IsLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Digits, signs and units only ("+10", "120m", "3").
bool OnlyDigitsSignsAndUnits(const std::string& s) {
  std::string rest;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("+-%./: ", c)) rest += c;
  return rest.empty() || rest == "m";
}

// Where a text of the scene gets its words.
bool FromTheTable(const engine::SceneObject& o) {
  return o.GetComponent<Orvo::Localize::TextLocalizer>() || o.GetComponent<StageText>() || o.GetComponent<ResultText>();
}

std::vector<engine::Text*> AllTexts(engine::Scene& scene) {
  std::vector<engine::Text*> texts;
  for (size_t i = 0; i < scene.rootCount(); ++i)
    for (engine::Text* t : scene.root(i)->GetComponentsInChildren<engine::Text>(true)) texts.push_back(t);
  return texts;
}

// Shows every panel of the canvas at once (the tutorial, the retry panel,
// pause, coming soon...), so each label is created and its localizers run.
void ActivateAll(engine::SceneObject& o) {
  o.SetActive(true);
  for (size_t i = 0; i < o.childCount(); ++i) ActivateAll(*o.child(i));
}

// True when the text shows Hangul.
bool ExpectReadable(engine::Text& t, engine::GlyphCache& glyphs, LanguageId language) {
  const std::string shown = t.text();
  SCOPED_TRACE(t.sceneObject()->path() + ": \"" + shown + "\"");
  // Set by code when shown: the magazine (empty outside the reload mode) and
  // the pooled toasts.
  const bool optional =
      t.sceneObject()->name() == "BulletText" || t.sceneObject()->path().starts_with("/Canvas/Toast/");
  EXPECT_TRUE(optional || !shown.empty());
  std::u32string chars;
  engine::DecodeUtf8(shown, chars);
  const engine::Font& font = t.font() ? *t.font() : *engine::DefaultFont();
  bool hangul = false, latin = false;
  for (char32_t c : chars) {
    EXPECT_TRUE(c == ' ' || glyphs.Provides(font, t.fontSize(), c))
        << "no glyph for U+" << std::hex << static_cast<uint32_t>(c);
    hangul = hangul || IsHangul(c);
    latin = latin || IsLatin(c);
  }
  EXPECT_TRUE(t.FitsRect());
  // No word wider than the box: wrapping would cut it.
  const float width = t.sceneObject()->GetComponent<engine::RectTransform>()->size().x;
  for (size_t start = 0; start < shown.size();) {
    const size_t end = std::min(shown.find(' ', start), shown.size());
    engine::TextLayoutInput in;
    in.font = &font;
    in.text = std::string_view(shown).substr(start, end - start);
    in.fontSize = t.drawnFontSize();
    in.pixelSize = static_cast<int>(t.drawnFontSize());
    in.horizontal = engine::HorizontalWrapMode::Overflow;
    engine::TextLayout word;
    word.Update(glyphs, in);
    EXPECT_LE(word.preferredSize().x, width + 1) << "\"" << in.text << "\" is cut";
    start = end + 1;
  }
  if (language == LanguageId::Korean && latin && !OnlyDigitsSignsAndUnits(shown)) {
    EXPECT_TRUE(hangul) << "English left in Korean";
    EXPECT_EQ(font.name, "WenQuanYiMicroHei");
  }
  EXPECT_TRUE(!hangul || font.name == "WenQuanYiMicroHei") << font.name;
  return hangul;
}

TEST(LocalizedSceneTest, EveryTextComesFromTheTableAndReadsWellInEnglishAndKorean) {
  for (LanguageId language : {LanguageId::English, LanguageId::Korean}) {
    SCOPED_TRACE(language == LanguageId::Korean ? "Korean" : "English");
    engine::Log::ClearLines();
    testing::GameSceneWorld g(engine::RenderBackend::Software, language);
    ASSERT_NE(g.scene, nullptr);
    ASSERT_NE(Language::Instance(), nullptr);
    EXPECT_EQ(Language::Instance()->SelectedLanguage(), language);

    // Before the first frame every localizer is still on its object.
    std::vector<engine::Text*> texts = AllTexts(*g.scene);
    ASSERT_GT(texts.size(), 20u);
    for (engine::Text* t : texts) {
      SCOPED_TRACE(t->sceneObject()->path() + ": \"" + t->text() + "\"");
      EXPECT_TRUE(FromTheTable(*t->sceneObject()) || OnlyDigitsSignsAndUnits(t->text()));
    }

    engine::Renderer* r = g.renderer();
    ASSERT_NE(r, nullptr);
    int shown = 0, hangul = 0;
    auto check = [&] {
      for (engine::Text* t : AllTexts(*g.scene))
        if (t->sceneObject()->activeInHierarchy()) {
          ++shown;
          hangul += ExpectReadable(*t, r->glyphs(), language);
        }
    };
    // The lobby with the tutorial card (gone once play starts), then every
    // panel of the play screen.
    g.world.Step(1);
    ActivateAll(*g.scene->FindObjectIncludingInactive("LobbyUI"));
    g.world.Step(2);
    check();
    ASSERT_TRUE(g.StartPlaying());
    ActivateAll(*g.scene->FindObjectIncludingInactive("Canvas"));
    g.world.Step(2);
    check();
    EXPECT_GE(shown, 35);
    EXPECT_EQ(hangul >= 20, language == LanguageId::Korean) << hangul;

    // The result card takes every target's name, in this language.
    engine::Text* card = g.Find<engine::Text>("TargetName");
    ASSERT_NE(card, nullptr);
    int names = 0;
    for (const auto& stageRef : g.Find<StageController>("StageController")->GetStageDesignGo())
      for (auto* target : stageRef->GetComponentsInChildren<TargetBehaviour>(true)) {
        const TargetInfo info = target->Info();
        ASSERT_TRUE(Language::Instance()->IsValidIndex(info.wordIndex)) << info.name;
        card->SetText(Language::Instance()->GetTranslated(info.wordIndex) + " " + std::to_string(info.mDistance) + "m");
        ExpectReadable(*card, r->glyphs(), language);
        ++names;
      }
    EXPECT_GE(names, 17);
    EXPECT_FALSE(engine::Log::Contains("[ Language ]"));
    EXPECT_FALSE(engine::Log::Contains("[ Localizer ]"));
  }
}

// Every word carries every language of word 0, none of them empty.
TEST(LocalizedSceneTest, TheWordsFileHasEveryLanguageOfWordZeroForEveryWord) {
  testing::GameSceneWorld g(engine::RenderBackend::None);
  Language* table = Language::Instance();
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->WordCount(), 40u);
  std::vector<LanguageId> languages;
  for (const auto& t : table->words.front().str) languages.push_back(t.lang);
  EXPECT_EQ(languages, (std::vector<LanguageId>{LanguageId::English, LanguageId::Korean}));
  // The words code names by index carry their meanings.
  using Orvo::Localize::LocalizeConstant;
  const std::vector<std::pair<int, const char*>> named = {{LocalizeConstant::INDEX_SOUND, "Sound"},
                                                          {LocalizeConstant::INDEX_HAPTIC, "Haptic"},
                                                          {LocalizeConstant::INDEX_ON, "ON"},
                                                          {LocalizeConstant::INDEX_OFF, "OFF"},
                                                          {LocalizeConstant::INDEX_SPEED, "Speed"},
                                                          {LocalizeConstant::INDEX_SIZE, "Size"},
                                                          {LocalizeConstant::INDEX_WATCH_ADS, "WATCH ADS "},
                                                          {LocalizeConstant::INDEX_SHOOT, "SHOOT "},
                                                          {LocalizeConstant::INDEX_MORE_BULLET, " MORE!"}};
  for (const auto& [index, english] : named) EXPECT_EQ(table->GetTranslated(index), english) << index;
  for (size_t i = 0; i < table->words.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& word = table->words[i].str;
    ASSERT_EQ(word.size(), languages.size());
    for (size_t k = 0; k < languages.size(); ++k) {
      EXPECT_EQ(word[k].lang, languages[k]);
      EXPECT_FALSE(word[k].str.empty());
    }
  }
}

}  // namespace
}  // namespace quorl::app
