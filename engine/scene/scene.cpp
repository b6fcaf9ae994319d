/*
 * Drives scene objects and their components through creation, enabling, disabling and destruction,
 * and owns the root objects. Walks first copy raw component pointers into a list, then test each
 * component's flags just before its callback, because game code can change the tree in between.
 * The created, enabled and destroyed flags change before the matching callback runs, so a nested
 * walk does not repeat it. Scene::Destroy only queues with the engine, while DestroyNow does the
 * teardown.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/guard.h"

namespace engine {

namespace {

// Depth-first, parent before children. Only objects active in hierarchy when
// `activeOnly`; the walk reads the tree as it is now.
void Collect(SceneObject* o, bool activeOnly, std::vector<Component*>& out) {
  // A skipped object hides its whole subtree. Only activeSelf is tested here, so an activeOnly
  // walk relies on the caller starting at an object whose ancestors are active.
  if (o->isDestroyed() || (activeOnly && !o->activeSelf())) return;
  for (size_t i = 0; i < o->componentCount(); ++i) out.push_back(o->component(i));
  for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), activeOnly, out);
}

SceneObject* FindIn(SceneObject* o, std::string_view name, bool activeOnly) {
  if (o->isDestroyed() || (activeOnly && !o->activeSelf())) return nullptr;
  // The object itself is tested before its children, so of two objects with the same name in one
  // branch the shallower one wins.
  if (o->name() == name) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (SceneObject* f = FindIn(o->child(i), name, activeOnly)) return f;
  return nullptr;
}

}  // namespace

Scene::Scene(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), injector_(&engine->projectInjector()) {}

Scene::~Scene() = default;

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  // An EndBuild without a BeginBuild is ignored. With nested builds only the outermost close does
  // the work: depth 2 drops to 1 and returns, then 1 drops to 0 and goes on.
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;

  std::vector<Component*> all;
  for (const auto& r : roots_) Collect(r.get(), false, all);
  std::vector<Component*> fresh;
  for (Component* c : all)
    if (!c->injected_) fresh.push_back(c);

  // All installers run before the first injection, so a component can receive a binding from an
  // installer that sits later in the tree.
  for (Component* c : fresh)
    if (auto* inst = dynamic_cast<Installer*>(c))
      CallGameCode(c, "InstallBindings", [&] { inst->InstallBindings(injector_); });
  for (Component* c : fresh) Inject(c);

  // Every onCreate of the build before any onEnable.
  std::vector<Component*> active;
  for (const auto& r : roots_) Collect(r.get(), true, active);
  // The flags are read again for each component, since an earlier onCreate may have created,
  // destroyed or deactivated this one.
  for (Component* c : active)
    if (!c->created_ && !c->destroyed_ && c->owner_->activeInHierarchy()) CreateComponent(c);
  // The list is gathered afresh because the onCreate calls may have added objects or switched some
  // off.
  active.clear();
  for (const auto& r : roots_) Collect(r.get(), true, active);
  for (Component* c : active)
    if (c->created_ && c->enabled_ && !c->enableNotified_ && !c->destroyed_ && c->owner_->activeInHierarchy())
      EnableComponent(c);
}

void Scene::Inject(Component* c) {
  if (c->injected_) return;
  // Set before OnInject, so a walk started from inside it does not inject the component a second
  // time.
  c->injected_ = true;
  // The asker names the component and its object path while it is being injected. It holds the raw
  // pointer, so it is cleared right after the call.
  injector_.SetAsker([c] { return fmt::format("{} on \"{}\"", c->TypeName(), c->owner_->path()); });
  CallGameCode(c, "OnInject", [&] { c->OnInject(injector_); });
  injector_.SetAsker(nullptr);
}

Scene::ScratchList::ScratchList(Scene& scene) : scene_(scene) {
  // A list is added only when nesting goes deeper than before. With one list in use (depth 1, size
  // 1) a nested walk adds a second and depth becomes 2. Each vector sits behind a unique_ptr, so
  // growing scratch_ does not move the list an outer walk is still reading.
  if (scene_.scratchDepth_ == scene_.scratch_.size())
    scene_.scratch_.push_back(std::make_unique<std::vector<Component*>>());
  list_ = scene_.scratch_[scene_.scratchDepth_++].get();
  list_->clear();
}

Scene::ScratchList::~ScratchList() {
  list_->clear();
  --scene_.scratchDepth_;
}

void Scene::ActivateSubtree(SceneObject* root) {
  ScratchList scratch(*this);
  std::vector<Component*>& list = scratch.list();
  Collect(root, true, list);
  for (Component* c : list) {
    if (!c->injected_) Inject(c);
    if (!c->created_ && !c->destroyed_ && c->owner_->activeInHierarchy()) CreateComponent(c);
  }
  list.clear();
  Collect(root, true, list);
  for (Component* c : list)
    if (c->created_ && c->enabled_ && !c->enableNotified_ && !c->destroyed_ && c->owner_->activeInHierarchy())
      EnableComponent(c);
}

void Scene::DeactivateSubtree(SceneObject* root) {
  ScratchList scratch(*this);
  std::vector<Component*>& list = scratch.list();
  // Inactive objects must be included: the root's own flag may already be off, and an activeOnly
  // walk would stop there.
  Collect(root, false, list);
  for (Component* c : list)
    if (c->enableNotified_ && !c->owner_->activeInHierarchy()) DisableComponent(c);
  // A separate pass after every onDisable, so routines started by those callbacks end too, as do
  // routines of components that were not enabled.
  for (Component* c : list)
    if (c->routineCount_ > 0 && !c->owner_->activeInHierarchy()) engine_->StopRoutinesOf(c);
}

void Scene::CreateComponent(Component* c) {
  c->created_ = true;
  CallGameCode(c, "onCreate", [c] { c->onCreate(); });
}

void Scene::EnableComponent(Component* c) {
  c->enableNotified_ = true;
  // A component that has not started yet goes to the start queue; one that is only being enabled
  // again returns straight to the frame list.
  if (c->started_) {
    engine_->AddToFrameList(c);
  } else {
    engine_->QueueStart(c);
  }
  CallGameCode(c, "onEnable", [c] { c->onEnable(); });
}

void Scene::DisableComponent(Component* c) {
  c->enableNotified_ = false;
  engine_->RemoveFromFrameList(c);
  CallGameCode(c, "onDisable", [c] { c->onDisable(); });
}

void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  // onDisable comes before onDestroy, and destroyed_ is still false while it runs. onDestroy is
  // skipped for a component whose onCreate never ran.
  if (c->enableNotified_) DisableComponent(c);
  c->destroyed_ = true;
  if (c->created_) CallGameCode(c, "onDestroy", [c] { c->onDestroy(); });
  engine_->StopRoutinesOf(c);
  engine_->CancelInvokes(c, {}, true);
  engine_->RemoveFromFrameList(c);
  // The queue holds raw pointers, so an entry left behind would dangle once the owner frees the
  // component.
  auto& ps = engine_->pendingStarts_;
  ps.erase(std::remove(ps.begin(), ps.end(), c), ps.end());
}

void Scene::DestroyNow(SceneObject* object) {
  if (object->destroyed_) return;
  std::vector<Component*> list;
  // The whole list is disabled before the first onDestroy, so no component in the subtree is still
  // enabled when its neighbours are destroyed.
  Collect(object, false, list);
  // Leaving the scene counts as deactivation first.
  for (Component* c : list)
    if (c->enableNotified_) DisableComponent(c);
  for (Component* c : list) DestroyComponentNow(c);
  std::vector<SceneObject*> objects;
  // The lambda takes itself as an argument in order to recurse. Objects are marked only after the
  // callbacks above, which therefore still see them as live.
  auto mark = [&objects](auto& self, SceneObject* o) -> void {
    o->destroyed_ = true;
    objects.push_back(o);
    for (size_t i = 0; i < o->childCount(); ++i) self(self, o->child(i));
  };
  mark(mark, object);
  // Components added during onDestroy of others die with their object too.
  for (SceneObject* o : objects)
    for (size_t i = 0; i < o->componentCount(); ++i) DestroyComponentNow(o->component(i));

  // Erasing the owning pointer frees the object and its subtree, so the pointer must not be used
  // after this.
  if (SceneObject* p = object->parent_) {
    auto& sibs = p->children_;
    for (auto it = sibs.begin(); it != sibs.end(); ++it)
      if (it->get() == object) {
        sibs.erase(it);
        break;
      }
  } else {
    RemoveRoot(object);
  }
}

void Scene::DontDestroyOnLoad(SceneObject* object) {
  if (!object || object->isDestroyed()) return;
  Scene* from = object->scene();
  Scene* to = from->engine()->persistentScene();
  if (from == to) return;
  // SetParent puts the object among the roots of its current scene, which is where the loop below
  // looks for it.
  if (object->parent()) object->SetParent(nullptr, true);
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
    if (it->get() == object) {
      // Ownership is taken out before the erase, which would otherwise delete the object.
      std::unique_ptr<SceneObject> moved = std::move(*it);
      from->roots_.erase(it);
      SetSceneOfSubtree(moved.get(), to);
      to->roots_.push_back(std::move(moved));
      return;
    }
}

void Scene::SetSceneOfSubtree(SceneObject* object, Scene* scene) {
  object->scene_ = scene;
  for (const auto& child : object->children_) SetSceneOfSubtree(child.get(), scene);
}

void Scene::RemoveRoot(SceneObject* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == object) {
      roots_.erase(it);
      return;
    }
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& r : roots_)
    if (SceneObject* f = FindIn(r.get(), name, true)) return f;
  return nullptr;
}

SceneObject* Scene::FindObjectIncludingInactive(std::string_view name) const {
  for (const auto& r : roots_)
    if (SceneObject* f = FindIn(r.get(), name, false)) return f;
  return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/A/B" has become "A/B" here: slash is 1, first is "A" and "B" goes to the object's own
  // FindPath. Only the first live root with that name is followed.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != first || r->isDestroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->FindPath(path.substr(slash + 1));
  }
  return nullptr;
}

SceneObject* Scene::Find(std::string_view name) {
  Engine& e = Engine::Current();
  // Scenes are searched in the engine's order, and the first match wins.
  for (size_t i = 0; i < e.sceneCount(); ++i)
    if (SceneObject* f = e.scene(i)->FindObject(name)) return f;
  return nullptr;
}

SceneObject* Scene::FindIncludingInactive(std::string_view name) {
  Engine& e = Engine::Current();
  for (size_t i = 0; i < e.sceneCount(); ++i)
    if (SceneObject* f = e.scene(i)->FindObjectIncludingInactive(name)) return f;
  return nullptr;
}

void Scene::Destroy(SceneObject* object) {
  if (object) object->scene()->engine()->QueueDestroy(object);
}

void Scene::Destroy(Component* component) {
  if (component && component->sceneObject()) component->scene()->engine()->QueueDestroy(component);
}

}  // namespace engine
