/*
 * Runs the rifle page: RifleSelector steps through the display list and shows the picture, and
 * RifleContents shows the figures and the purchase entry of the rifle it is handed. A step changes
 * selectedRifle and calls UpdateUI(), which passes the record to RifleContents; that in turn asks
 * the selector whether the rifle is owned and where it stands in the list. Selecting does not
 * equip: this code reads the RifleSaver but does not write to it.
 */
#include "game/rifles/rifle_selector.h"

#include <fmt/format.h>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/challenge/game_mode.h"
#include "game/menus/labels.h"
#include "game/rifles/rifle_saver.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

void PlayEffect(const char* id) {
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(id, 0);
}

// Accepts a null parent and returns null if any link is missing, so callers can chain lookups and
// check once at the end.
template <class T>
T* ChildComponent(engine::SceneObject* parent, std::string_view name) {
  engine::SceneObject* child = parent ? parent->Find(name) : nullptr;
  return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- RifleContents --------------------------------------------------------------------

void RifleContents::Describe(engine::Fields<RifleContents>& f) { f("purchaseMethod", &RifleContents::purchaseMethod); }

void RifleContents::OnInject(engine::Injector& injector) {
  rifleSaver = injector.Resolve<RifleSaver>();
  rifleSelector = injector.Resolve<RifleSelector>();
  gameMode = injector.Resolve<GameMode>();
}

void RifleContents::onCreate() {
  engine::SceneObject* speed = sceneObject()->Find("SpeedContents");
  engine::SceneObject* bullet = sceneObject()->Find("BulletContents");
  speedContentsTrans = speed ? speed->GetComponent<engine::RectTransform>() : nullptr;
  bulletContentsTrans = bullet ? bullet->GetComponent<engine::RectTransform>() : nullptr;
  speedText = ChildComponent<engine::Text>(speed, "SpeedText");
  bulletText = ChildComponent<engine::Text>(bullet, "BulletText");
  if (!speedText || !bulletText)
    engine::Log::Warningf(
        "[ RifleContents ] \"{}\" needs \"SpeedContents/SpeedText\" and \"BulletContents/BulletText\"",
        sceneObject()->path());
}

// The last two hex digits of each color are its alpha: the label is drawn at about half strength
// (80) and the number at full (FF).
std::string RifleContents::SpeedLine(const Rifle& rifle) {
  return fmt::format("<color=#4F3F2580>{}</color> <color=#4F3F25FF>{}%</color>", GetTranslated(INDEX_SPEED),
                     rifle.speed);
}

// The stored caliber is scaled by 127 to give millimetres, so 0.1 is shown as 12.7.
std::string RifleContents::CaliberLine(const Rifle& rifle) {
  return fmt::format("<color=#4F3F2580>{}</color> <color=#4F3F25FF>{}mm</color>", GetTranslated(INDEX_SIZE),
                     FormatN1(static_cast<double>(rifle.caliber) * 127.0));
}

// In reload mode the second text shows the magazine capacity instead of the caliber, and the speed
// block moves to its anchor. The address of the record is kept, so the record must outlive this
// use.
void RifleContents::UpdateUI(const Rifle& rifle) {
  currentRifle = &rifle;
  if (speedText) speedText->SetText(SpeedLine(rifle));
  const bool reload = gameMode && gameMode->mode == GameMode::Mode::reload;
  if (reload && speedContentsTrans) speedContentsTrans->SetAnchoredPosition({0, 0});
  if (bulletText) bulletText->SetText(reload ? fmt::format("{}", rifle.capacity) : CaliberLine(rifle));
  UpdatePurchase(rifle);
}

// Hides every entry first, so the one of the previous rifle cannot stay visible. purchaseMethod
// runs parallel to the selector's display list: an unowned rifle at display index 2 shows
// purchaseMethod[2]. An owned rifle, one not on display or one past the end of the list shows
// none.
void RifleContents::UpdatePurchase(const Rifle& rifle) {
  Util::SetActiveAll(purchaseMethod, false);
  if (!rifleSelector || rifleSelector->IsOwned(rifle.id)) return;
  const int index = rifleSelector->DisplayIndexOf(rifle.id);
  if (index >= 0 && index < static_cast<int>(purchaseMethod.size()))
    Util::SetActive(purchaseMethod[static_cast<size_t>(index)], true);
}

// ---- RifleSelector --------------------------------------------------------------------

void RifleSelector::Describe(engine::Fields<RifleSelector>& f) { f("display", &RifleSelector::display); }

void RifleSelector::OnInject(engine::Injector& injector) { rifleSaver = injector.Resolve<RifleSaver>(); }

void RifleSelector::onCreate() {
  FindParts();
  // The resting x is read once, before any page slide has moved the holder; read during a slide,
  // it would make later slides end in the wrong place.
  if (rifleImageParentTrans) initialAnchorPosX = rifleImageParentTrans->anchoredPosition().x;
  BindSavedRifle();
}

void RifleSelector::FindParts() {
  engine::SceneObject* root = sceneObject();
  engine::SceneObject* picture = Util::FindDeeply(root, "RifleImage");
  rifleImage = picture ? picture->GetComponent<engine::Image>() : nullptr;
  rifleImageTrans = picture ? picture->GetComponent<engine::RectTransform>() : nullptr;
  engine::SceneObject* holder = picture ? picture->parent() : nullptr;
  rifleImageParentTrans = holder ? holder->GetComponent<engine::RectTransform>() : nullptr;
  // The contents are a sibling of this object, so they are looked up from the parent; with no
  // parent the lookup gives null.
  engine::SceneObject* page = root->parent();
  rifleContents = ChildComponent<RifleContents>(page, "RifleContents");
  arrows.Bind(
      *root, "RifleSelector", [this] { SelectPrevious(); }, [this] { SelectNext(); });
  if (!rifleImage || !rifleImageParentTrans || !rifleContents)
    engine::Log::Warningf(
        "[ RifleSelector ] \"{}\" misses \"RifleImage\" (under a holder) or a sibling \"RifleContents\"", root->path());
}

void RifleSelector::onEnable() { UpdateUI(); }

// The default rifle and the equipped one count as owned even without a stored ownership flag, so a
// rifle that is equipped but not owned is shown here at full alpha. An invalid id, or no saver, is
// not owned.
bool RifleSelector::IsOwned(RifleID id) const {
  if (!rifleSaver || !rifleSaver->IsValid(id)) return false;
  return id == RifleID::defaultRifle || id == rifleSaver->SavedCurrentRifle() || rifleSaver->IsOwn(id);
}

void RifleSelector::BindSavedRifle() {
  selectedRifle = rifleSaver ? rifleSaver->SavedCurrentRifle() : RifleID::defaultRifle;
  cachedSelectedRifle = selectedRifle;
}

// Drops a rifle that was only being looked at and returns to the one that was equipped when
// BindSavedRifle() last ran.
void RifleSelector::ValidateSelection() {
  if (!IsOwned(selectedRifle)) selectedRifle = cachedSelectedRifle;
}

// Skips null entries and gives the first match, or -1 when the rifle is not on display.
int RifleSelector::DisplayIndexOf(RifleID id) const {
  for (int i = 0; i < DisplayCount(); ++i)
    if (display[static_cast<size_t>(i)] && display[static_cast<size_t>(i)]->id == id) return i;
  return -1;
}

// Without a record the picture is cleared and the contents keep their last text; the arrows are
// refreshed either way.
void RifleSelector::UpdateUI() {
  const Rifle* rifle = rifleSaver ? rifleSaver->RecordOf(selectedRifle) : nullptr;
  RefreshPicture(rifle);
  if (rifle && rifleContents) rifleContents->UpdateUI(*rifle);
  RefreshButtons();
}

void RifleSelector::RefreshPicture(const Rifle* rifle) {
  if (!rifleImage || !rifleImageTrans) return;
  // Stops a running fade, so the alpha written here is the one that stays.
  engine::tween::Kill(rifleImage.get());
  Util::SetAlpha(*rifleImage, IsOwned(selectedRifle) ? 1 : kUnownedAlpha);
  // The sprite is set before the size and the pivot, since both are worked out for the image as it
  // then is.
  rifleImage->SetSprite(rifle ? rifle->sprite : nullptr);
  Util::SetNativeSize(*rifleImage, *rifleImageTrans, kMaxSide);
  Util::UpdatePivot(*rifleImage, *rifleImageTrans);
}

// Hides the arrow that would lead off the list. With three entries, index 0 hides the first arrow
// and index 2 the second. Index -1 shows only the second, matching Step(), which then goes to
// entry 0.
void RifleSelector::RefreshButtons() {
  const int i = DisplayIndexOf(selectedRifle);
  arrows.SetAlpha(i <= 0 ? kHiddenAlpha : 1, i < DisplayCount() - 1 ? 1 : kHiddenAlpha);
}

// The list does not wrap: with three entries, stepping by 1 from index 2 gives 3, which plays
// "wrong" and leaves the selection alone. A null entry blocks the step in the same way and is not
// jumped over. The sign of the step also sets the side the picture slides from.
void RifleSelector::Step(int by) {
  const int i = DisplayIndexOf(selectedRifle);
  // An id not on display steps onto the first entry.
  const int target = i < 0 ? 0 : i + by;
  if (target < 0 || target >= DisplayCount() || !display[static_cast<size_t>(target)]) {
    PlayEffect("wrong");
    return;
  }
  PlayEffect("click");
  selectedRifle = display[static_cast<size_t>(target)]->id;
  UpdateUI();
  // After the refresh, so the fade starts from 0 and ends at the alpha just written.
  if (rifleImageParentTrans && rifleImage)
    Orvo::UI::PageScroll::Play(*rifleImageParentTrans, initialAnchorPosX, by * Orvo::UI::PageScroll::kOffset,
                               *rifleImage, IsOwned(selectedRifle) ? 1 : kUnownedAlpha);
}

void RifleSelector::SelectPrevious() { Step(-1); }
void RifleSelector::SelectNext() { Step(1); }

}  // namespace quorl
