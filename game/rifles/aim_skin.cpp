/*
 * Shows at most one decoration, the one belonging to the equipped rifle. BuildMap turns the
 * authored object names into a lookup by id, PutOn picks the current skin from it, and Show and
 * Hide then toggle just that one. PutOn must come before Show, which does nothing without a
 * current skin.
 */
#include "game/rifles/aim_skin.h"

#include <charconv>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace quorl {

namespace {
constexpr const char* kTag = "[ AimSkin ]";

// The whole name as a decimal int, or false ("3a", "", " 3" and overflows
// are not rifle ids).
bool ParseRifleId(const std::string& name, int& id) {
  const char* first = name.data();
  const char* last = first + name.size();
  // Parsing stops at the first character that does not fit, so "3a" yields 3 with `end` at the 'a'
  // and fails the test against `last`. "12" is read to its end and passes. A leading minus is
  // accepted, a plus is not.
  const auto [end, error] = std::from_chars(first, last, id);
  return error == std::errc() && end == last && !name.empty();
}
}  // namespace

void AimSkin::Describe(engine::Fields<AimSkin>& f) { f("skins", &AimSkin::skins); }

void AimSkin::onCreate() { BuildMap(); }

void AimSkin::BuildMap() {
  if (mapBuilt) return;
  // The map is built once; skins added to the list afterwards are not found by PutOn.
  mapBuilt = true;
  for (const auto& skin : skins) {
    engine::SceneObject* object = skin.get();
    if (!object) continue;
    int id = 0;
    if (!ParseRifleId(object->name(), id)) {
      engine::Log::Warningf("{} skin \"{}\" is not named by a rifle id; skipped", kTag, object->path());
      continue;
    }
    // emplace leaves an existing entry alone, so the order of the authored list decides which
    // duplicate wins.
    if (!aimDic.emplace(id, object).second) {
      engine::Log::Warningf("{} a second skin \"{}\" for rifle {}; the first one is kept", kTag, object->path(), id);
    }
  }
}

void AimSkin::PutOn(int rifleID) {
  BuildMap();
  // Goes through the authored list, not the map, so skins that were skipped for their name or as
  // duplicates are hidden as well.
  for (const auto& skin : skins)
    if (engine::SceneObject* object = skin.get()) object->SetActive(false);
  const auto found = aimDic.find(rifleID);
  currentSkin = found != aimDic.end() ? found->second.get() : nullptr;
}

void AimSkin::TakeOff() {
  if (engine::SceneObject* skin = currentSkin.get()) skin->SetActive(false);
  // Once forgotten, the skin cannot come back through Show until the next PutOn.
  currentSkin = nullptr;
}

void AimSkin::Show() {
  if (engine::SceneObject* skin = currentSkin.get()) skin->SetActive(true);
}

void AimSkin::Hide() {
  if (engine::SceneObject* skin = currentSkin.get()) skin->SetActive(false);
}

bool AimSkin::IsShowing() const {
  const engine::SceneObject* skin = currentSkin.get();
  return skin && skin->activeSelf();
}

void AimSkin::OnGameResume(bool isChangeStage) {
  // A missing game counts as having left GameStart, so the skin is hidden. A resume into the same
  // stage leaves it as it was.
  if (isChangeStage && (!game || game->GameStatus().Value() != Game::Status::GameStart)) Hide();
}

}  // namespace quorl
