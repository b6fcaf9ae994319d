/*
 * Switches the scene's stage groups on and off and places them to follow the stage number held by
 * stageSaver, which counts from 1 while the list counts from 0. onCreate numbers the stage records
 * and onStart shows the saved stage. PrepareThis, PrepareNext and PreparePrevious then set up a
 * group and emit the new-stage request last, so its subscribers find the scene ready. After
 * PrepareNext the old and new groups can both be active until CompletePrepare turns the old one
 * off and moves the new one to the origin.
 */
#include "game/core/stage_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "game/challenge/challenge_bullet.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_saver.h"
#include "game/core/stage_selection.h"
#include "game/core/stage_transition.h"
#include "game/results/next_or_coming_soon.h"

namespace quorl {

namespace {
constexpr engine::Vector3 kNextStagePosition{13, 0, 0};
constexpr engine::Vector3 kBoardStagePosition{19, 14, 0};
constexpr engine::Vector3 kBoardPosition{13, 0, 0};
}  // namespace

void StageController::Describe(engine::Fields<StageController>& f) {
  f("StageDesignGo", &StageController::StageDesignGo)("indexInsert", &StageController::indexInsert)(
      "insertTarget", &StageController::insertTarget);
}

void StageController::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  challengeBullet = injector.Resolve<ChallengeBullet>();
  gameMode = injector.Resolve<GameMode>();
  stageTransition = injector.Resolve<StageTransition>();
  nextOrComingSoon = injector.Resolve<NextOrComingSoon>();
}

void StageController::onCreate() {
  // Done here so that the records already carry their ids when onStart prepares the saved stage.
  InjectStageID();
  if (nextOrComingSoon)
    resultUIShowCompleteDisposable = nextOrComingSoon->resultUIShowCompleteAsObservable().Subscribe(
        [this](const auto&...) { OnResultUIShowComplete(); });
}

void StageController::onStart() {
  CleanStage();
  if (stageSaver) {
    Prepare(stageSaver->SavedCurrentStageID(), false);
  }
}

int StageController::CurrentStageIndex() const { return stageSaver ? stageSaver->SavedCurrentStageID() - 1 : -1; }

// The Ref guards the raw pointer: once it no longer resolves, callers get null instead of
// targetView.
StageTarget* StageController::Target() const { return target ? targetView : nullptr; }

void StageController::SetTarget(StageTarget* newTarget) {
  if (newTarget) {
    target = &newTarget->TargetComponent();
    targetView = newTarget;
  } else {
    target.reset();
    targetView = nullptr;
  }
  // Emitted for null too, and after both members are set, so a subscriber that calls Target() sees
  // the new state.
  targetChangeStream.Emit(newTarget);
}

engine::SceneObject* StageController::StageElement(int stageID) const {
  if (stageID < 1 || stageID > static_cast<int>(StageDesignGo.size())) return nullptr;
  return StageDesignGo[static_cast<size_t>(stageID - 1)].get();
}

Stage* StageController::StageRecordOf(const engine::SceneObject* element) {
  if (!element) return nullptr;
  const engine::SceneObject* child = element->Find("Target");
  if (!child) return nullptr;
  for (size_t i = 0; i < child->componentCount(); ++i)
    if (auto* t = dynamic_cast<StageTarget*>(child->component(i))) return t->GetStageData();
  return nullptr;
}

void StageController::InjectStageID() {
  for (size_t i = 0; i < StageDesignGo.size(); ++i) {
    if (Stage* record = StageRecordOf(StageDesignGo[i].get())) {
      // Index 0 gives id 1. A group without a record still uses up its number, so the ids after it
      // do not shift.
      record->id = static_cast<int>(i) + 1;
    } else {
      engine::Log::Warning(
          fmt::format("[ StageController ] stage element {} has no \"Target\" with a stage record", i + 1));
    }
  }
}

void StageController::CleanStage() {
  // The target is dropped without an emit on targetChangeStream.
  target.reset();
  targetView = nullptr;
  for (auto& element : StageDesignGo)
    if (element) element->SetActive(false);
}

void StageController::CleanStage(int stageID) {
  if (engine::SceneObject* element = StageElement(stageID)) element->SetActive(false);
}

void StageController::Prepare(int stageID, bool atOrigin) {
  if (stageSaver) stageSaver->SetSavedCurrentStageID(stageID);
  // The group is found from the number the saver now holds, not from stageID, so what is shown
  // agrees with the saver even if it did not take the new number.
  engine::SceneObject* element = StageElement(CurrentStageIndex() + 1);
  if (!element) return;
  if (atOrigin) {
    element->transform().SetLocalPosition({0, 0, 0});
    element->transform().SetLocalScale(engine::Vector3::one());
  }
  element->SetActive(true);
}

void StageController::PrepareThis() {
  arrivalByNext = false;
  CleanStage();
  if (engine::SceneObject* element = StageElement(CurrentStageIndex() + 1)) {
    element->transform().SetLocalPosition({0, 0, 0});
    element->transform().SetLocalScale(engine::Vector3::one());
    element->SetActive(true);
  }
  userRequestStartNewStageStream.Emit();
}

void StageController::PrepareNext() {
  if (!stageSaver) return;
  const int next = stageSaver->SavedCurrentStageID() + 1;
  if (!stageSaver->IsValid(next)) return;
  engine::SceneObject* element = StageElement(next);
  // The board needs both a hit and a stage marked for it; otherwise the group takes the plain
  // place to the right.
  const bool board =
      challengeBullet && challengeBullet->IsSuccess() && stageTransition && stageTransition->IsShowTime(next);
  if (element) element->transform().SetLocalScale(engine::Vector3::one());
  if (board) {
    if (element) element->transform().SetLocalPosition(kBoardStagePosition);
    stageTransition->Show();
    stageTransition->transform().SetLocalPosition(kBoardPosition);
  } else {
    if (element) element->transform().SetLocalPosition(kNextStagePosition);
    if (stageTransition) stageTransition->Hide();
  }
  // Set before Prepare and the request, so that anything reacting to either already sees an
  // arrival by next.
  arrivalByNext = true;
  // Passing true would move the group to the origin and undo the position set above.
  Prepare(next, false);
  userRequestStartNewStageStream.Emit();
}

void StageController::PreparePrevious() {
  if (!stageSaver) return;
  const int previous = stageSaver->SavedCurrentStageID() - 1;
  if (!stageSaver->IsValid(previous)) return;
  arrivalByNext = false;
  Prepare(previous, false);
  userRequestStartNewStageStream.Emit();
}

void StageController::CompletePrepare() {
  arrivalByNext = false;
  const int current = CurrentStageIndex() + 1;
  // PrepareNext advances by one, so the group left behind is current - 1. At stage 1 that is id 0,
  // which has no group.
  if (engine::SceneObject* previous = StageElement(current - 1)) previous->SetActive(false);
  if (engine::SceneObject* element = StageElement(current)) element->transform().SetLocalPosition({0, 0, 0});
  if (stageTransition) stageTransition->Hide();
}

void StageController::OnResultUIShowComplete() {
  if (!stageSaver) return;
  // Without a gameMode this counts as no challenge, so the stage is cleared whatever the shot did.
  const bool challenge = gameMode && gameMode->IsBulletChallenge();
  if (!challenge || (challengeBullet && challengeBullet->IsSuccess()))
    stageSaver->Clear(stageSaver->SavedCurrentStageID());
}

void StageController::OnGameResume(bool isChangeStage) {
  if (!isChangeStage) return;
  arrivalByNext = false;
  // Prepare only activates a group, so the others must be turned off first.
  CleanStage();
  // No pan follows a resume, so the group goes straight to the origin.
  Prepare(SelectedStage(), true);
}

void StageController::Insert() { InsertStageDesignElement(indexInsert, insertTarget.get()); }

void StageController::InsertStageDesignElement(int index, engine::SceneObject* element) {
  // With five groups, index 9 becomes 5 and appends, while -2 becomes 0 and inserts at the front.
  const int clamped = std::clamp(index, 0, static_cast<int>(StageDesignGo.size()));
  StageDesignGo.insert(StageDesignGo.begin() + clamped, engine::Ref<engine::SceneObject>(element));
}

}  // namespace quorl
