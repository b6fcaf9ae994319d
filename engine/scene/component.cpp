/*
 * Implements the component's side of enabling, routines and delayed calls. The component keeps
 * flags and counts, while the scene delivers enable and disable notifications and the engine holds
 * the routines and invokes. Calls are forwarded with this as the key, after local checks that turn
 * away inactive or destroyed components or skip needless engine calls.
 */
#include "engine/scene/component.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the component is created, or while the scene is building, only the flag changes and no
  // notification goes out from here.
  if (!owner_ || destroyed_ || owner_->scene()->building() || !created_) return;
  // enableNotified_ keeps the notifications paired: no second enable without a disable between
  // them.
  if (enabled && owner_->activeInHierarchy() && !enableNotified_) {
    owner_->scene()->EnableComponent(this);
  } else if (!enabled && enableNotified_) {
    owner_->scene()->DisableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

Transform& Component::transform() const { return owner_->transform(); }
Scene* Component::scene() const { return owner_->scene(); }

std::string Component::TypeName() const {
  // typeid on the polymorphic object gives the derived type, so "engine::Host" becomes "Host".
  std::string full = DemangledTypeName(typeid(*this));
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's activity counts: a component with enabled_ false can still start routines.
  // Refusal returns an empty handle, which tests as false.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
    Log::Warningf("[ Routine ] {} on \"{}\" cannot start a routine while inactive", TypeName(),
                  owner_ ? owner_->name() : std::string());
    return {};
  }
  return scene()->engine()->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) scene()->engine()->StopRoutine(this, handle);
}

void Component::StopAllRoutines() {
  if (routineCount_ > 0) scene()->engine()->StopRoutinesOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return handle && scene()->engine()->IsRoutineRunning(handle);
}

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
  // Unlike StartRoutine, an inactive object is accepted here.
  if (destroyed_) return;
  scene()->engine()->AddInvoke(this, name, delaySeconds, std::move(fn));
}

bool Component::IsInvoking(std::string_view name) const {
  return invokeCount_ > 0 && scene()->engine()->HasInvoke(this, name);
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

void Component::CancelInvoke(std::string_view name) {
  if (invokeCount_ > 0) scene()->engine()->CancelInvokes(this, name, false);
}

void Component::CancelInvoke() {
  if (invokeCount_ > 0) scene()->engine()->CancelInvokes(this, {}, true);
}

}  // namespace engine
