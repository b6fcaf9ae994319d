// Small components scene authors attach to objects to get a behaviour without
// code. Each one's whole effect is told here.
//
//   DontDestroy         at onCreate moves its object (and subtree) to the
//                       scene of objects that survive scene loads.
//   SceneObjectExposer  SetActiveTrue() / SetActiveFalse() switch its own
//                       object (for authored events and buttons).
//   PlatformSwitcher    at onCreate activates the objects listed for the
//                       running platform (the desktop counts as `android`,
//                       `editor` is never the running platform). All listed
//                       objects must be authored inactive: if any is active,
//                       the error "<list> object must be deactivate on awake"
//                       (first offending list, in the order android, ios,
//                       editor) is logged and nothing is activated.
//   PositionTracker     every onLateFrame puts `thisTrans` (its own transform
//                       when unset) at the target's world x and y plus
//                       `relation`, at the target's world z. Without a
//                       target: one log line, nothing moved.
//   SortingOrderSetter  at onStart sets its object's renderer's sorting order.
//                       Without a renderer: one log line, nothing set.
//   StatusForward       fires its enable stream at every onEnable and its
//                       disable stream at every onDisable.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Orvo::Util {

class DontDestroy : public engine::Component {
 public:
  void onCreate() override;
  static void Describe(engine::Fields<DontDestroy>&) {}
};

class SceneObjectExposer : public engine::Component {
 public:
  void SetActiveTrue();
  void SetActiveFalse();
  static void Describe(engine::Fields<SceneObjectExposer>&) {}
};

class PlatformSwitcher : public engine::Component {
 public:
  // Authored, every object inactive.
  std::vector<engine::Ref<engine::SceneObject>> android;
  std::vector<engine::Ref<engine::SceneObject>> ios;
  std::vector<engine::Ref<engine::SceneObject>> editor;

  void onCreate() override;
  static void Describe(engine::Fields<PlatformSwitcher>& f);

 private:
  // The first list holding an active object logs its error; true when none does.
  bool AllAuthoredInactive() const;
};

class PositionTracker : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::SceneObject> target;
  engine::Vector2 relation{};
  // Authored, optional: the object that follows (this object when unset).
  engine::Ref<engine::SceneObject> thisTrans;

  void onLateFrame() override;
  static void Describe(engine::Fields<PositionTracker>& f);

 private:
  bool missingTargetLogged = false;
};

class SortingOrderSetter : public engine::Component {
 public:
  int sortingOrder = 0;  // authored

  void onStart() override;
  static void Describe(engine::Fields<SortingOrderSetter>& f);
};

class StatusForward : public engine::Component {
 public:
  void onEnable() override { onStatusEnable.Emit(); }
  void onDisable() override { onStatusDisable.Emit(); }

  engine::Observable<> onStatusEnableAsObservable() const { return onStatusEnable.AsObservable(); }
  engine::Observable<> onStatusDisableAsObservable() const { return onStatusDisable.AsObservable(); }

  static void Describe(engine::Fields<StatusForward>&) {}

 private:
  engine::EventStream<> onStatusEnable;
  engine::EventStream<> onStatusDisable;
};

}  // namespace Orvo::Util
