/*
 * Draws the games service's screens as a card built from objects in the persistent scene. Both
 * Present methods call OpenCard, which closes the card before it, builds the frame with its title
 * and close button, and returns the list object that they fill with rows. The rows are made once
 * from the state passed in, so later changes to it show only when a screen is opened again. open_
 * refers to the card on show.
 */
#include "engine/services/games_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

using overlay::AddImage;
using overlay::AddRect;
using overlay::AddText;

constexpr Color kCard{0.12f, 0.13f, 0.17f, 0.97f};
constexpr Color kRow{0.2f, 0.21f, 0.27f, 1};
constexpr Color kDone{0.36f, 0.8f, 0.42f, 1};
constexpr Color kTextColor{0.92f, 0.93f, 0.96f, 1};
constexpr int kRows = 8;

// Keeps the close button's subscription with the card.
class CloseOnClick final : public Component {
 public:
  Subscription click;
};

// One row: a name at the left, a value at the right, a bar of `fill` (0-1).
void AddRow(SceneObject* list, int index, const std::string& name, const std::string& value, float fill) {
  // Rows are equal slices of the list's height counted from the top: index 0 covers 0.875 to 1 and
  // index 7 covers 0 to 0.125. An index of kRows or more would fall below the list, which is why
  // the callers stop there.
  const float top = 1.0f - static_cast<float>(index) / kRows;
  RectTransform* row = AddRect(list, "Row", {0, top - 1.0f / kRows}, {1, top}, {0, 0}, {-20, -16});
  AddImage(row, kRow);
  SceneObject* r = row->sceneObject();
  AddImage(AddRect(r, "Bar", {0, 0}, {std::clamp(fill, 0.0f, 1.0f), 0.12f}), kDone);
  AddText(AddRect(r, "Name", {0, 0.15f}, {0.68f, 1}, {20, 0}), name, 40, kTextColor)
      ->SetAlignment(TextAlignment::MiddleLeft);
  AddText(AddRect(r, "Value", {0.68f, 0.15f}, {1, 1}, {-20, 0}), value, 40, fill >= 1 ? kDone : kTextColor)
      ->SetAlignment(TextAlignment::MiddleRight);
}

}  // namespace

GamesOverlay::~GamesOverlay() {
  // The card belongs to the persistent scene and its close button calls back into this object, so
  // it must not outlive the overlay.
  if (SceneObject* o = open_.get()) Scene::Destroy(o);
}

void GamesOverlay::Close() {
  if (SceneObject* o = open_.get()) Scene::Destroy(o);
  open_ = nullptr;
}

SceneObject* GamesOverlay::OpenCard(const char* title) {
  // Keeps at most one card open, since open_ can refer to only one.
  Close();
  SceneObject* root = overlay::AddCanvas(*engine_.persistentScene(), "GamesServiceScreen", kOrder);
  open_ = root;
  AddImage(AddRect(root, "Backdrop", {0, 0}, {1, 1}), {0, 0, 0, 0.6f});  // takes every tap
  RectTransform* card = AddRect(root, "Card", {0.06f, 0.12f}, {0.94f, 0.88f});
  AddImage(card, kCard);
  SceneObject* c = card->sceneObject();
  AddText(AddRect(c, "Service", {0, 1}, {1, 1}, {0, -50}, {0, 60}), "games service", 34, {0.6f, 0.63f, 0.7f, 1});
  AddText(AddRect(c, "Title", {0, 1}, {1, 1}, {0, -130}, {0, 100}), title, 70, kTextColor);
  RectTransform* close = AddRect(c, "Close", {0.5f, 0}, {0.5f, 0}, {0, 110}, {420, 130});
  AddImage(close, {0.95f, 0.95f, 0.97f, 1});
  AddText(AddRect(close->sceneObject(), "Label", {0, 0}, {1, 1}), "Close", 52, {0.1f, 0.1f, 0.15f, 1});
  auto* closer = root->AddComponent<CloseOnClick>();
  closer->click = close->sceneObject()->AddComponent<Button>()->AddListener([this] { Close(); });
  // The list is smaller than the card, which leaves room for the title above it and the button
  // below.
  return AddRect(c, "List", {0, 0}, {1, 1}, {0, 0}, {-60, -460})->sceneObject();
}

void GamesOverlay::PresentAchievements(const GamesServiceState& state) {
  SceneObject* list = OpenCard("Achievements");
  if (state.achievements.empty()) {
    AddText(AddRect(list, "Empty", {0, 0.8f}, {1, 1}), "Nothing unlocked yet", 44, kTextColor);
    return;
  }
  int i = 0;
  for (const AchievementState& a : state.achievements) {
    if (i == kRows) break;
    // Progress runs from 0 to 100 and the bar from 0 to 1: a progress of 40 fills 0.4 of the row
    // and reads "40%".
    const float fill = static_cast<float>(a.progress / 100.0);
    AddRow(list, i++, a.id, fill >= 1 ? "Unlocked" : fmt::format("{:.0f}%", a.progress), fill);
  }
}

void GamesOverlay::PresentLeaderboards(const GamesServiceState& state, const std::string& leaderboardId) {
  SceneObject* list = OpenCard("Leaderboards");
  int i = 0;
  for (const ScoreState& s : state.scores) {
    if (i == kRows) break;
    // Skipped boards do not advance i, so the rows stay packed from the top and the limit counts
    // only rows drawn.
    if (!leaderboardId.empty() && s.id != leaderboardId) continue;
    AddRow(list, i++, s.id, fmt::format("best {}  last {}", s.best, s.last), 1);
  }
  // Covers both a player without scores and an id that matches none of them.
  if (i == 0) AddText(AddRect(list, "Empty", {0, 0.8f}, {1, 1}), "No scores yet", 44, kTextColor);
}

}  // namespace engine
