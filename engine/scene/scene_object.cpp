/*
 * Implements the tree node: activation, lookup by name or path, moving to another parent and
 * taking in new components. SetActive and SetParent compare activeInHierarchy before and after the
 * change and call the scene's activation walks only when the result differs. While a build is open
 * they change just the data, and Scene::EndBuild runs the callbacks later.
 */
#include "engine/scene/scene_object.h"

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() {
  // Children first, then components, so nothing sees a half-torn parent.
  children_.clear();
  components_.clear();
}

std::string SceneObject::path() const {
  std::string p = parent_ ? parent_->path() : std::string();
  return p + "/" + name_;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  // Below an inactive parent the flag still changes, but was and now are both false, so no
  // callback runs until the parent is activated.
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (scene_->building() || destroyed_) return;
  const bool now = activeInHierarchy();
  if (!was && now) {
    scene_->ActivateSubtree(this);
  } else if (was && !now) {
    scene_->DeactivateSubtree(this);
  }
}

size_t SceneObject::siblingIndex() const {
  if (!parent_) {
    for (size_t i = 0; i < scene_->rootCount(); ++i)
      if (scene_->root(i) == this) return i;
    return 0;
  }
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

SceneObject* SceneObject::Find(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name && !c->destroyed_) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (SceneObject* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  // Empty parts are skipped, so "A//B" finds the same object as "A/B", and an empty path returns
  // this object. A part that is not found makes cur null, which ends the loop.
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) cur = cur->Find(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  // Walks up from the new parent; meeting this object means the new parent lies below it.
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The active state and world pose must be read before relinking, since both depend on the old
  // ancestors.
  const bool wasActive = activeInHierarchy();
  const Matrix4x4 world = transform_.localToWorldMatrix();
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();

  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& sibs = parent_->children_;
    for (auto it = sibs.begin(); it != sibs.end(); ++it)
      if (it->get() == this) {
        // Moved out before the erase, so that removing the slot does not delete this object while
        // it is running.
        self = std::move(*it);
        sibs.erase(it);
        break;
      }
  } else {
    for (size_t i = 0; i < scene_->roots_.size(); ++i)
      if (scene_->roots_[i].get() == this) {
        self = std::move(scene_->roots_[i]);
        scene_->roots_.erase(scene_->roots_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  transform_.InvalidateParents();
  if (worldPositionStays) {
    (void)world;
    // The setters convert world values to local ones through the new parent, so parent_ must
    // already be changed.
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vector3::one();
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. Where the parent
    // scale is 0, the world value is kept as the local one.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)});
  } else {
    // The local values stay as they are, so the object takes a new world pose; only the cached
    // matrices need marking.
    transform_.Invalidate();
  }
  if (scene_->building() || destroyed_) return;
  const bool nowActive = activeInHierarchy();
  if (!wasActive && nowActive) {
    scene_->ActivateSubtree(this);
  } else if (wasActive && !nowActive) {
    scene_->DeactivateSubtree(this);
  }
}

Component* SceneObject::AddComponentOwned(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set first, because injection already reads the owner's path.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (scene_->building() || destroyed_) return raw;
  scene_->Inject(raw);
  if (activeInHierarchy()) {
    scene_->CreateComponent(raw);
    // Tested again after onCreate, which may have deactivated the object, or disabled, enabled or
    // destroyed the component.
    if (raw->enabled_ && activeInHierarchy() && !raw->enableNotified_ && !raw->destroyed_) scene_->EnableComponent(raw);
  }
  return raw;
}

}  // namespace engine
