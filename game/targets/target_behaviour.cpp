/*
 * Gives targets their shared life cycle and a set of variants that react to a hit or place
 * themselves from stored preferences. An enabled target subscribes to the stage controller's
 * target changes and then announces itself; when a target with its own stage id is announced,
 * OnReset puts it back in its authored place. Variants extend OnReset after calling the base, and
 * override OnPlayHit or GetTargetPos. PositionMemorableTarget and ChoosableTarget write to
 * engine::Prefs, and RememberableTarget and ChosenTarget read from there at each reset. The free
 * functions at the end find named children and tag log lines with the stage.
 */
#include "game/targets/target_behaviour.h"

#include <fmt/format.h>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/grade_point.h"
#include "game/shooting/bullet.h"
#include "game/shooting/scope.h"
#include "game/targets/in_game_scaler.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

namespace {

// Falls back to the type name, so that a component without a scene object can still be named in a
// log line.
std::string NameOf(const engine::Component& c) { return c.sceneObject() ? c.sceneObject()->path() : c.TypeName(); }

// The world position of what the bullet's last hit test found, if anything.
engine::Vector3 HittedOrOwn(const engine::Ref<Bullet>& bullet, const engine::Component& self) {
  // Either the bullet or its hit object may be missing; both cases end at the component's own
  // position.
  if (const Bullet* b = bullet.get())
    if (const engine::SceneObject* hitted = b->GetHitted()) return hitted->transform().position();
  return self.transform().position();
}

}  // namespace

// ---- TargetBehaviour ----

void TargetBehaviour::Describe(engine::Fields<TargetBehaviour>& f) { f("stageData", &TargetBehaviour::stageData); }

// These references may stay empty. onEnable and InjectTarget check the stage and AimPoint checks
// the scope, so a missing one costs a feature rather than a crash. Injection has to come before
// onEnable, or no subscription is made.
void TargetBehaviour::OnInject(engine::Injector& injector) {
  GameBehaviour::OnInject(injector);
  stage = injector.Resolve<StageController>();
  scope = injector.Resolve<Scope>();
}

void TargetBehaviour::onCreate() {
  GameBehaviour::onCreate();
  // Having no grade point is allowed: CalculateGrade then returns S and GetSAim returns null.
  gradePoint_ = GetComponentInChildren<GradePoint>(false);
}

void TargetBehaviour::onEnable() {
  GameBehaviour::onEnable();
  // Subscribing comes before InjectTarget, so a change published during SetTarget already reaches
  // this target and can reset it.
  if (stage)
    onTargetChangedisposable =
        stage->targetChangeAsObservable().Subscribe([this](StageTarget* target) { OnTargetChange(target); });
  InjectTarget();
}

// The subscription's callback holds a raw this pointer, so it has to be disposed here. OnStop runs
// first and lets a derived class halt its own motion.
void TargetBehaviour::onDisable() {
  GameBehaviour::onDisable();
  OnStop();
  onTargetChangedisposable.Dispose();
}

void TargetBehaviour::InjectTarget() {
  if (!stage) {
    engine::Log::Warningf("[ TargetBehaviour ] \"{}\" has no stage controller to announce itself to", NameOf(*this));
    return;
  }
  stage->SetTarget(this);
}

void TargetBehaviour::OnTargetChange(StageTarget* target) {
  const Stage* announced = target ? target->GetStageData() : nullptr;
  if (!announced || !stageData) return;
  // Compares ids, not pointers: a target also resets when a different target with the same stage
  // id is announced. Other stages' targets hear the same event and stay as they are.
  if (announced->id == stageData->id) OnReset();
}

void TargetBehaviour::OnReset() {
  // A local position, so the target moves along with its parent. Without stage data it keeps its
  // present place.
  if (stageData) transform().SetLocalPosition(stageData->target.position);
}

engine::Vector3 TargetBehaviour::GetTargetPos() { return transform().position(); }

// The index of the first radius larger than the distance is used directly as the Grade value, so
// the radii must rise and follow the enum's order. With radii 0.15, 0.3 and 0.45, a distance of
// 0.2 fails the first and passes the second, giving index 1; 0.45 or more gives C.
Grade TargetBehaviour::CalculateGrade() {
  const GradePoint* point = gradePoint_.get();
  if (!point) return Grade::S;
  const engine::Vector3 aim = AimPoint();
  // Measured in x and y only; depth plays no part in the grade.
  const float distance = engine::Vector2::Distance(point->GetXPos(), {aim.x, aim.y});
  const auto& radii = point->GetPointsDistance();
  for (size_t i = 0; i < radii.size(); ++i)
    if (distance < radii[i]) return static_cast<Grade>(i);
  return Grade::C;
}

void TargetBehaviour::SetGradePoint(GradePoint* point) { gradePoint_ = point; }

// Null without a grade point, so callers have to check.
engine::Transform* TargetBehaviour::GetSAim() {
  const GradePoint* point = gradePoint_.get();
  return point ? point->GetXTrans() : nullptr;
}

bool TargetBehaviour::IsThisTargetClear() const {
  return stageSaver && stageData && stageSaver->IsClearStage(stageData->id);
}

engine::Vector3 TargetBehaviour::AimPoint() {
  if (const Scope* s = scope.get()) return s->GetAim();
  // Warns once per target, as the aim may be asked for many times. The origin it then returns is a
  // real position, so a grade is measured from there.
  if (!reportedNoScope) {
    reportedNoScope = true;
    engine::Log::Warningf("[ TargetBehaviour ] \"{}\" has no scope; its aim reads as the origin", NameOf(*this));
  }
  return {};
}

// ---- target points ----

void FixedPositionTarget::Describe(engine::Fields<FixedPositionTarget>& f) {
  // Base registers the fields of TargetBehaviour, stageData among them, alongside the subclass's
  // own.
  f.Base<TargetBehaviour>()("fix", &FixedPositionTarget::fix);
}

// The offset is added in world space, so it does not turn or scale with the target.
engine::Vector3 FixedPositionTarget::GetTargetPos() { return transform().position() + fix; }

void AimPositionTarget::Describe(engine::Fields<AimPositionTarget>& f) {
  f.Base<TargetBehaviour>()("fix", &AimPositionTarget::fix);
}

engine::Vector3 AimPositionTarget::GetTargetPos() { return AimPoint() + fix; }

engine::Vector3 HitPositionTarget::GetTargetPos() { return AimPoint(); }

void TargetPosAdjustableTarget::Describe(engine::Fields<TargetPosAdjustableTarget>& f) {
  f.Base<TargetBehaviour>()("target", &TargetPosAdjustableTarget::target);
}

engine::Vector3 TargetPosAdjustableTarget::GetTargetPos() {
  // An empty reference falls back to the target's own position.
  if (const engine::SceneObject* t = target.get()) return t->transform().position();
  return transform().position();
}

// ---- SpriteChangableTarget ----

void SpriteChangableTarget::Describe(engine::Fields<SpriteChangableTarget>& f) {
  f.Base<TargetBehaviour>()("changeSpriteRenderer", &SpriteChangableTarget::changeSpriteRenderer)(
      "normal", &SpriteChangableTarget::normal)("hit", &SpriteChangableTarget::hit);
}

void SpriteChangableTarget::OnPlayHit() { Show(hit); }

// Undoes the sprite change from OnPlayHit, so a retry does not open with the hit picture.
void SpriteChangableTarget::OnReset() {
  TargetBehaviour::OnReset();
  Show(normal);
}

void SpriteChangableTarget::Show(const SpritePtr& sprite) {
  engine::SpriteRenderer* renderer = changeSpriteRenderer.get();
  if (!renderer) {
    engine::Log::Warningf("[ SpriteChangableTarget ] \"{}\" has no changeSpriteRenderer", NameOf(*this));
    return;
  }
  renderer->SetSprite(sprite);
}

// ---- SoundingTarget ----

void SoundingTarget::Describe(engine::Fields<SoundingTarget>& f) {
  f.Base<TargetBehaviour>()("soundName", &SoundingTarget::soundName);
}

void SoundingTarget::OnPlayHit() {
  // Without a sound player the hit is simply silent.
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(soundName, 0);
}

// ---- RemovableTarget ----

void RemovableTarget::Describe(engine::Fields<RemovableTarget>& f) {
  f.Base<TargetBehaviour>()("removeTarget", &RemovableTarget::removeTarget);
}

void RemovableTarget::OnPlayHit() { OnRemove(); }

void RemovableTarget::OnReset() {
  TargetBehaviour::OnReset();
  // Switches back on the same list that OnRemove switched off, so a retry starts with everything
  // in place.
  Orvo::Util::Util::SetActiveAll(removeTarget, true);
}

void RemovableTarget::OnRemove() { Orvo::Util::Util::SetActiveAll(removeTarget, false); }

// ---- PositionMemorableTarget ----

void PositionMemorableTarget::Describe(engine::Fields<PositionMemorableTarget>& f) {
  f.Base<TargetBehaviour>()("prefMemoryKey", &PositionMemorableTarget::prefMemoryKey);
}

void PositionMemorableTarget::OnPlayHit() {
  // Stored relative to the target, not as a world point: an aim at (2.5, 1) on a target at (2, 0)
  // is kept as (0.5, 1).
  const engine::Vector3 offset = AimPoint() - transform().position();
  LeaveMemory(Orvo::SerializableVector3(offset));
}

void PositionMemorableTarget::LeaveMemory(const Orvo::SerializableVector3& offset) {
  // Without a key there is no place to store the offset, so the hit is dropped with a warning and
  // earlier memories stay untouched.
  if (prefMemoryKey.empty()) {
    engine::Log::Warningf("[ PositionMemorableTarget ] \"{}\" has no prefMemoryKey; the hit is not remembered",
                          NameOf(*this));
    return;
  }
  engine::Prefs::SetString(prefMemoryKey, Orvo::Util::Util::SerializeObjToString(offset));
}

engine::Vector3 PositionMemorableTarget::Remember(std::string_view key) const {
  const std::string text = engine::Prefs::GetString(key, "");
  const auto value = Orvo::Util::Util::DeserializeStringSerializedToObj<Orvo::SerializableVector3>(text);
  // Text that does not parse reads as zero, which puts a remembered object at its parent's origin
  // instead of failing the reset.
  if (!value) {
    engine::Log::Warningf("[ PositionMemorableTarget ] the memory under \"{}\" is corrupt; it reads as (0, 0, 0)", key);
    return {};
  }
  return value->ToVector3();
}

// ---- RememberableTarget ----

void RememberableTarget::Rememberable::Describe(engine::Fields<Rememberable>& f) {
  f("prefKey", &Rememberable::prefKey)("transform", &Rememberable::transform);
}

void RememberableTarget::Describe(engine::Fields<RememberableTarget>& f) {
  f.Base<PositionMemorableTarget>()("rememberable", &RememberableTarget::rememberable);
}

void RememberableTarget::OnInject(engine::Injector& injector) {
  // The base call resolves the stage and scope, which the announcement and the aim depend on.
  PositionMemorableTarget::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
}

engine::Vector3 RememberableTarget::GetTargetPos() { return HittedOrOwn(bullet, *this); }

void RememberableTarget::OnReset() {
  // The target is put in its place first; the remembered objects are then laid out by local
  // position.
  PositionMemorableTarget::OnReset();
  RememberTargets();
}

void RememberableTarget::RememberTargets() {
  // Everything is hidden before anything is shown, so an object that was already visible is
  // switched off and on again at each reset.
  for (const Rememberable& r : rememberable)
    if (engine::SceneObject* o = r.transform.get()) o->SetActive(false);
  const float scale = InGameScaler::scale();
  // Offsets are recorded in world units but applied as local positions, so the game's scale is
  // divided out: at scale 2 an offset of 1 becomes 0.5. A scale of zero or less counts as 1, which
  // avoids dividing by zero.
  const float divisor = scale > 0 ? scale : 1.0f;
  for (size_t i = 0; i < rememberable.size(); ++i) {
    const Rememberable& r = rememberable[i];
    engine::SceneObject* o = r.transform.get();
    if (!o) {
      engine::Log::Warningf("[ RememberableTarget ] \"{}\" rememberable {} has no object to show", NameOf(*this), i);
      continue;
    }
    o->SetActive(true);
    o->transform().SetLocalPosition(Remember(r.prefKey) / divisor);
  }
}

// ---- ChosenTarget ----

void ChosenTarget::ChosenInfo::Describe(engine::Fields<ChosenInfo>& f) {
  f("prefValue", &ChosenInfo::prefValue)("sprite", &ChosenInfo::sprite)("pos", &ChosenInfo::pos);
}

void ChosenTarget::Chosen::Describe(engine::Fields<Chosen>& f) {
  f("chosenPrefKey", &Chosen::chosenPrefKey)("defaultPrefValue", &Chosen::defaultPrefValue)(
      "chosenRenderer", &Chosen::chosenRenderer)("info", &Chosen::info);
}

void ChosenTarget::Describe(engine::Fields<ChosenTarget>& f) {
  f.Base<TargetBehaviour>()("chosen", &ChosenTarget::chosen);
}

// Returns the first match, so of two options with the same value the later one is never picked; -1
// means no match.
int ChosenTarget::IndexOf(const Chosen& entry, std::string_view prefValue) {
  for (size_t i = 0; i < entry.info.size(); ++i)
    if (entry.info[i].prefValue == prefValue) return static_cast<int>(i);
  return -1;
}

void ChosenTarget::OnReset() {
  TargetBehaviour::OnReset();
  ShowChosen();
}

void ChosenTarget::ShowChosen() {
  for (size_t i = 0; i < chosen.size(); ++i) ShowEntry(chosen[i], i);
}

void ChosenTarget::ShowEntry(const Chosen& entry, size_t entryIndex) {
  if (entry.info.empty()) {
    engine::Log::Warningf("[ ChosenTarget ] \"{}\" chosen {} has no options", NameOf(*this), entryIndex);
    return;
  }
  // The stored choice wins, and the authored default stands in until something has been stored
  // under the key.
  const std::string value = engine::Prefs::HasKey(entry.chosenPrefKey)
                                ? engine::Prefs::GetString(entry.chosenPrefKey, entry.defaultPrefValue)
                                : entry.defaultPrefValue;
  int k = IndexOf(entry, value);
  // Falls back in two steps. With options "red" and "blue", default "blue" and a stored "green",
  // the lookup gives -1 and then 1 for the default. If the default matches nothing either, option
  // 0 is shown.
  if (k < 0) {
    k = IndexOf(entry, entry.defaultPrefValue);
    engine::Log::Warningf(
        "[ ChosenTarget ] \"{}\" chosen {}: the value \"{}\" under \"{}\" matches no option; showing option {}",
        NameOf(*this), entryIndex, value, entry.chosenPrefKey, k < 0 ? 0 : k);
    if (k < 0) k = 0;
  }
  // The index is in range here: an empty list returned early, and k is either a match or 0.
  const ChosenInfo& option = entry.info[static_cast<size_t>(k)];
  engine::SpriteRenderer* renderer = entry.chosenRenderer.get();
  if (!renderer) {
    engine::Log::Warningf("[ ChosenTarget ] \"{}\" chosen {} has no chosenRenderer", NameOf(*this), entryIndex);
    return;
  }
  renderer->SetSprite(option.sprite);
  // The position belongs to the option as much as the sprite does, so changing the choice moves
  // the renderer too.
  renderer->transform().SetLocalPosition(option.pos);
}

// ---- ChoosableTarget ----

void ChoosableTarget::Describe(engine::Fields<ChoosableTarget>& f) {
  f.Base<TargetBehaviour>()("choosePrefKey", &ChoosableTarget::choosePrefKey)("defaultPrefValue",
                                                                              &ChoosableTarget::defaultPrefValue);
}

void ChoosableTarget::OnInject(engine::Injector& injector) {
  TargetBehaviour::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
}

void ChoosableTarget::OnPlayHit() {
  const engine::SceneObject* hitted = bullet ? bullet->GetHitted() : nullptr;
  // What gets stored is the name of the object that was hit. A ChosenTarget reading the same key
  // finds its option only if a prefValue equals that name exactly.
  const std::string& value = hitted ? hitted->name() : defaultPrefValue;
  if (choosePrefKey.empty()) {
    engine::Log::Warningf("[ ChoosableTarget ] \"{}\" has no choosePrefKey; the choice \"{}\" is not stored",
                          NameOf(*this), value);
    return;
  }
  engine::Prefs::SetString(choosePrefKey, value);
}

engine::Vector3 ChoosableTarget::GetTargetPos() { return HittedOrOwn(bullet, *this); }

// Gives text such as stage 3 ("Group/Target"). Stage 0 stands for a target without stage data.
std::string TargetPlace(const TargetBehaviour& target) {
  const int id = target.stageData ? target.stageData->id : 0;
  return fmt::format("stage {} (\"{}\")", id, target.sceneObject() ? target.sceneObject()->path() : std::string("?"));
}

void LogTargetProblem(const TargetBehaviour& target, std::string_view tag, std::string_view problem,
                      std::string_view consequence) {
  // Without a consequence the line ends after the problem, so no stray semicolon is left at its
  // end.
  if (consequence.empty())
    engine::Log::Warningf("[ {} ] {}: {}", tag, TargetPlace(target), problem);
  else
    engine::Log::Warningf("[ {} ] {}: {}; {}", tag, TargetPlace(target), problem, consequence);
}

engine::SceneObject* FindTargetPart(const TargetBehaviour& target, std::string_view tag, std::string_view name,
                                    std::string_view consequence, PartDepth depth) {
  const engine::SceneObject* self = target.sceneObject();
  engine::SceneObject* part = nullptr;
  // Children looks only one level down, while the other depth searches the whole subtree. A target
  // without a scene object is treated like one whose child is missing: it is logged, and the
  // caller gets null and must check for it.
  if (self) part = depth == PartDepth::Children ? self->Find(name) : self->FindDeep(name);
  if (!part) LogTargetProblem(target, tag, fmt::format("no child named \"{}\"", name), consequence);
  return part;
}

}  // namespace quorl
