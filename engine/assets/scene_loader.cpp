/*
 * Builds scene objects and components from JSON documents, in one go or in time slices.
 * SceneBuilder walks the nodes depth first, creates each object, applies its own members and then
 * those of the template instances around it, and reads component fields through the registry.
 * References met on the way are queued and resolved after the tree stands, so the nodes they point
 * to must live until then. Problems are collected in a SceneLoadReport and building goes on past
 * them. The free functions at the end parse the input, run a builder and hand the errors to the
 * caller or the log.
 */
#include "engine/assets/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/assets/load_context.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/held_scene.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

using Kind = FieldNode::Kind;

constexpr std::string_view kReferenceExpected = "a reference \"@/path\", \"@./path\" or \"@/path#Type\"";

// An override of one object (or of one component on it) inside a template
// instance.
struct OverrideEntry {
  std::string key;   // as authored, for messages
  std::string path;  // below the instance root; "" is the root itself
  std::string type;  // component type; "" overrides the object
  const FieldNode* node = nullptr;
  // Raised as objects and components are built. BuildInstance reports any value other than 1 when
  // the instance is complete.
  int matches = 0;
};

// One template instance being built.
struct Layer {
  std::string templateName;
  const FieldNode* instance = nullptr;
  SceneObject* root = nullptr;  // set when the template's root object is created
  std::vector<OverrideEntry> entries;
  // Held back until the instance is built, because override paths are matched against current
  // names. Renaming "A" to "X" at once would stop an override for "A/B" from finding its object.
  std::vector<std::pair<SceneObject*, std::string>> renames;
};

// A reference waiting for the tree to stand. Exactly one of object and component is set, and that
// tells Resolve which kind the field wants. The node is not owned: it lies in a document or among
// the builder's merged nodes.
struct Pending {
  const FieldNode* at;
  std::string reference;
  SceneObject* base;  // "@./" starts here; null is the scene
  std::function<void(SceneObject*)> object;
  std::function<bool(Component*)> component;
};

std::string JoinNames(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// The field context used while a tree is built. Where LoadContext rejects object and component
// references, this one queues them for Resolve. One builder serves one load, since the pending
// list, the layers and the cap flag all belong to that load.
class SceneBuilder final : public LoadContext {
 public:
  SceneBuilder(Scene& scene, Assets& assets, const ComponentRegistry& registry, ErrorSink& sink,
               SceneLoadReport& report)
      : LoadContext(assets, sink), scene_(scene), registry_(registry), report_(report) {
    // The map holds pointers to the registry's entries and views of their names, so the registry
    // must outlive the builder.
    for (const auto& e : registry.entries()) {
      entries_.emplace(e.name, &e);
      typeNames_.push_back(e.name);
    }
  }

  // The presence of "template" alone picks the instance path. A "template" of the wrong kind is
  // therefore reported there and not quietly built as a plain object. Null means nothing was
  // created for this node.
  SceneObject* Build(const FieldNode& node, SceneObject* parent) {
    if (node.kind() != Kind::Object) {
      Error(node, "a scene object {\"name\": ..., \"components\": [...], ...} or a template instance");
      return nullptr;
    }
    if (node.Member("template")) return BuildInstance(node, parent);
    return BuildPlain(node, parent);
  }

  // Run after the last Build. With absolute false, references that start with "@/" are dropped
  // without a report and their fields stay unassigned.
  void Resolve(bool absolute);

  // Sliced builds: the children of scene-level plain objects are queued on
  // `work` (last to build on top) instead of built at once, so a caller can
  // build them a few at a time in the same order a whole build would.
  struct WorkItem {
    const FieldNode* node;
    SceneObject* parent;
  };
  // Call this before the first Build. The list belongs to the caller and must outlive the
  // building; while work_ is null, children are built at once.
  void QueueChildrenOn(std::vector<WorkItem>* work) { work_ = work; }

  // The base is taken now because the layers that define it are popped long before Resolve runs.
  void DeferObject(const FieldNode& at, std::string reference, std::function<void(SceneObject*)> assign) override {
    pending_.push_back({&at, std::move(reference), CurrentBase(), std::move(assign), nullptr});
  }
  void DeferComponent(const FieldNode& at, std::string reference, std::function<bool(Component*)> assign) override {
    pending_.push_back({&at, std::move(reference), CurrentBase(), nullptr, std::move(assign)});
  }

 private:
  SceneObject* BuildPlain(const FieldNode& node, SceneObject* parent);
  SceneObject* BuildInstance(const FieldNode& node, SceneObject* parent);
  void BuildComponent(SceneObject* obj, const FieldNode& node);
  void BuildChildren(SceneObject* obj, const FieldNode* children);
  void BuildComponents(SceneObject* obj, const FieldNode* components);
  void ParseOverrides(Layer& layer, const FieldNode* overrides);
  void ApplyMembers(SceneObject* obj, const FieldNode& node);
  void ReadTransform(SceneObject* obj, const FieldNode& node);
  void CheckMembers(const FieldNode& node, std::initializer_list<std::string_view> allowed, std::string_view what);
  void ReportObjectCap(const FieldNode& node);
  SceneObject* ResolvePath(const Pending& p, std::string_view path, std::string& problem) const;
  std::string ComponentList(const SceneObject* obj) const;
  // Lays one override over a component's node. Anything that is not an object on both sides is
  // simply replaced. The nodes live in a deque because later merges point at earlier ones, and
  // appending to a deque does not move its elements.
  const FieldNode* Merge(const FieldNode* base, const FieldNode* over) {
    if (base->kind() != Kind::Object || over->kind() != Kind::Object) return over;
    merged_.emplace_back(base, over);
    return &merged_.back();
  }
  const ComponentRegistry::Entry* FindEntry(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
  }
  // The innermost instance whose root exists owns the reference, so "@./" in a nested template
  // starts at the nested root. A layer still without a root is passed over, and outside templates
  // the result is null, meaning the scene.
  SceneObject* CurrentBase() const {
    for (size_t i = layers_.size(); i-- > 0;)
      if (layers_[i]->root) return layers_[i]->root;
    return nullptr;
  }
  // "A/B" from `root` down to `obj` ("" for the root; "\x01" when `obj` is
  // not below it, which matches no override).
  static std::string RelativePath(const SceneObject* obj, const SceneObject* root) {
    // The chain is gathered from the object upwards and then read backwards, so the names come out
    // from the top down, without the root's own name.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = obj; o != root; o = o->parent()) {
      if (!o) return "\x01";
      chain.push_back(o);
    }
    std::string out;
    for (size_t i = chain.size(); i-- > 0;) {
      if (!out.empty()) out += '/';
      out += chain[i]->name();
    }
    return out;
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  SceneLoadReport& report_;
  std::unordered_map<std::string_view, const ComponentRegistry::Entry*> entries_;
  std::vector<std::string> typeNames_;
  std::vector<std::unique_ptr<Layer>> layers_;  // outermost first
  std::vector<Pending> pending_;
  std::deque<MergedNode> merged_;
  std::vector<std::shared_ptr<const Document>> templates_;  // kept alive until references resolve
  bool objectCapReported_ = false;
  std::vector<WorkItem>* work_ = nullptr;
};

// A template that expands without bound (each one holding ten of the next)
// would take seconds and gigabytes: the build stops at the cap, once, naming
// the chain of templates that was being expanded.
void SceneBuilder::ReportObjectCap(const FieldNode& node) {
  // Every further object over the cap comes through here as well, so the flag keeps one overflow
  // from filling the report.
  if (objectCapReported_) return;
  objectCapReported_ = true;
  std::string chain;
  for (const auto& l : layers_) chain += (chain.empty() ? "" : " -> ") + l->templateName;
  Report(node, fmt::format("expected at most {} objects in one scene, found more (while expanding {})",
                           kMaxSceneObjects, chain.empty() ? std::string("no template") : "templates " + chain));
}

// Unknown members are reported and otherwise ignored, so a misspelt key costs that one value while
// the rest of the node is still read. The report sits on the member itself, which gives the error
// its exact pointer.
void SceneBuilder::CheckMembers(const FieldNode& node, std::initializer_list<std::string_view> allowed,
                                std::string_view what) {
  for (const std::string& key : node.Keys()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (known) continue;
    std::vector<std::string> candidates(allowed.begin(), allowed.end());
    Report(*node.Member(key), fmt::format("expected a member of {} ({}), found unknown member \"{}\"{}", what,
                                          JoinNames(allowed), key, Suggest(key, candidates)));
  }
}

SceneObject* SceneBuilder::BuildPlain(const FieldNode& node, SceneObject* parent) {
  // Checked before creation, so the object that would pass the cap is refused together with its
  // components and children. The count lives in the report and covers the whole load, not one
  // template.
  if (report_.objects >= kMaxSceneObjects) {
    ReportObjectCap(node);
    return nullptr;
  }
  CheckMembers(node, {"name", "active", "layer", "transform", "components", "children"}, "a scene object");
  std::string name = "Object";
  if (const FieldNode* n = node.Member("name")) {
    if (n->kind() == Kind::String) {
      name = n->AsString();
    } else {
      Error(*n, "a name string");
    }
  }
  // The outermost instance that gives a name names its root.
  for (const auto& layer : layers_) {
    // A layer with a root has already named it. When a template's root is itself an instance,
    // several layers are still waiting here, and the first of them that gives a name decides. If
    // none does, the name from the node stays.
    if (layer->root) continue;
    const FieldNode* n = layer->instance->Member("name");
    if (n && n->kind() == Kind::String) {
      name = n->AsString();
      break;
    }
  }
  SceneObject* obj = scene_.CreateObject(std::move(name), parent);
  ++report_.objects;
  // One object can be the root of several nested instances at once. This must happen before the
  // loop below, which measures override paths from layer.root.
  for (const auto& layer : layers_)
    if (!layer->root) layer->root = obj;

  ApplyMembers(obj, node);
  // Then what each enclosing instance says about this object, inner first,
  // so that the outermost word wins.
  for (size_t i = layers_.size(); i-- > 0;) {
    Layer& layer = *layers_[i];
    // Within one layer the instance's own members come first and its override entries second, so
    // an entry for "." wins over the same member written directly on the instance.
    if (layer.root == obj) ApplyMembers(obj, *layer.instance);
    if (layer.entries.empty()) continue;
    const std::string rel = RelativePath(obj, layer.root);
    for (OverrideEntry& e : layer.entries) {
      // Entries with a type are left to BuildComponent, which counts and merges them when the
      // component is made.
      if (!e.type.empty() || e.path != rel) continue;
      ++e.matches;
      ApplyMembers(obj, *e.node);
      if (const FieldNode* n = e.node->Member("name"); n && n->kind() == Kind::String)
        layer.renames.emplace_back(obj, n->AsString());
    }
  }
  BuildComponents(obj, node.Member("components"));
  BuildChildren(obj, node.Member("children"));
  return obj;
}

void SceneBuilder::BuildComponents(SceneObject* obj, const FieldNode* components) {
  if (!components) return;
  if (components->kind() != Kind::Array) {
    Error(*components, "an array of components");
    return;
  }
  // A component that cannot be built is reported and skipped; the ones after it are still built.
  for (size_t i = 0; i < components->size(); ++i) BuildComponent(obj, *components->At(i));
}

void SceneBuilder::BuildChildren(SceneObject* obj, const FieldNode* children) {
  if (!children) return;
  if (children->kind() != Kind::Array) {
    Error(*children, "an array of scene objects");
    return;
  }
  // Children inside a template are not queued, because their overrides and "@./" base depend on
  // layers_, which is unwound before a later slice would run. The list is taken from the back, so
  // children 0, 1, 2 are pushed as 2, 1, 0 and come off in order.
  if (work_ && layers_.empty()) {
    for (size_t i = children->size(); i-- > 0;) work_->push_back({children->At(i), obj});
    return;
  }
  for (size_t i = 0; i < children->size(); ++i) Build(*children->At(i), obj);
}

// Called several times for one object, first with its own node and then with each instance and
// override that speaks about it. A member that is absent or of the wrong kind leaves the earlier
// value in place, so an override need only name what it changes.
void SceneBuilder::ApplyMembers(SceneObject* obj, const FieldNode& node) {
  if (const FieldNode* a = node.Member("active")) {
    if (a->kind() == Kind::Bool) {
      obj->SetActive(a->AsBool());
    } else {
      Error(*a, "true or false");
    }
  }
  if (const FieldNode* l = node.Member("layer")) {
    if (l->kind() == Kind::Int && l->AsInt() >= 0 && l->AsInt() <= 31) {
      obj->SetLayer(static_cast<int>(l->AsInt()));
    } else {
      Error(*l, "a layer from 0 to 31");
    }
  }
  if (const FieldNode* t = node.Member("transform")) ReadTransform(obj, *t);
}

// A vector written in full (read over `current`), or as one number that
// `widen` turns into a vector; `fallback` stands in for a number that does
// not read.
template <class Widen>
Vector3 ReadVectorOrNumber(const FieldNode& node, FieldContext& context, Vector3 current, float fallback,
                           const Widen& widen) {
  // Anything but a number goes to the vector codec, which starts from the current value and
  // reports what it cannot read.
  if (!node.isNumber()) {
    FieldCodec<Vector3>::Read(node, context, current);
    return current;
  }
  float k = fallback;
  FieldCodec<float>::Read(node, context, k);
  return widen(k);
}

// Each part is read over what the transform holds now, so an override with only "position" keeps
// the rotation and scale set by the template.
void SceneBuilder::ReadTransform(SceneObject* obj, const FieldNode& node) {
  if (node.kind() != Kind::Object) {
    Error(node, "a transform {\"position\": [x, y, z], \"rotation\": degrees, \"scale\": s}");
    return;
  }
  CheckMembers(node, {"position", "rotation", "scale"}, "a transform");
  Transform& t = obj->transform();
  if (const FieldNode* p = node.Member("position")) {
    Vector3 v = t.localPosition();
    FieldCodec<Vector3>::Read(*p, *this, v);
    t.SetLocalPosition(v);
  }
  // A single number is a turn about z and replaces all three angles: 90 gives (0, 0, 90), even if
  // the template had set x or y.
  if (const FieldNode* r = node.Member("rotation")) {
    t.SetLocalEulerAngles(ReadVectorOrNumber(*r, *this, t.localEulerAngles(), 0, [](float z) {
      return Vector3{0, 0, z};
    }));
  }
  // A single number scales all axes alike: 2 gives (2, 2, 2). The fallback is 1, so a number that
  // does not read leaves the object unscaled and not collapsed to zero size.
  if (const FieldNode* s = node.Member("scale")) {
    t.SetLocalScale(ReadVectorOrNumber(*s, *this, t.localScale(), 1, [](float k) { return Vector3{k, k, k}; }));
  }
}

// Finds the type, merges the overrides that address it, fills a new component from the merged node
// and only then gives it to the object. A component that throws on creation or while its fields
// are read is therefore not attached.
void SceneBuilder::BuildComponent(SceneObject* obj, const FieldNode& node) {
  if (node.kind() != Kind::Object) {
    Error(node, "a component {\"type\": \"<Type>\", <field>: <value>, ...}");
    return;
  }
  const FieldNode* typeNode = node.Member("type");
  if (!typeNode || typeNode->kind() != Kind::String) {
    Error(typeNode ? *typeNode : node, "a component with a \"type\" string");
    return;
  }
  const std::string typeName = typeNode->AsString();
  const ComponentRegistry::Entry* entry = FindEntry(typeName);
  if (!entry) {
    Report(*typeNode, fmt::format("expected a registered component type, found \"{}\"{}", typeName,
                                  Suggest(typeName, typeNames_)));
    return;
  }
  // "#Type" overrides address the first component of that type on an object.
  bool first = true;
  for (size_t i = 0; i < obj->componentCount(); ++i) {
    const Component& c = *obj->component(i);  // typeid of a call's result warns on clang
    // Compares exact types, so a component of a derived class already on the object does not count
    // as an earlier one of this type.
    if (std::type_index(typeid(c)) == entry->type) first = false;
  }
  const FieldNode* merged = &node;
  // Layers go from inner to outer and each merge lies on top of the last, so for a field set by
  // two instances the outermost value is read.
  for (size_t i = layers_.size(); i-- > 0;) {
    Layer& layer = *layers_[i];
    if (layer.entries.empty()) continue;
    const std::string rel = RelativePath(obj, layer.root);
    for (OverrideEntry& e : layer.entries) {
      if (e.type != entry->name || e.path != rel) continue;
      // Matches are counted for later components of the type too, although only the first takes
      // the override. With two of them the count reaches 2 and BuildInstance reports the key as
      // not unique.
      ++e.matches;
      if (first) merged = Merge(merged, e.node);
    }
  }

  // "type" and "enabled" are read by the loader itself from the same JSON object, so a described
  // field with either name would clash. The clash is reported, and the component is still built
  // with those names passed as exceptions.
  for (const FieldInfo& f : *entry->fields)
    if (f.name == "type" || f.name == "enabled")
      Report(*typeNode, fmt::format("expected a component type without a field named \"{}\", found {} (scene files "
                                    "use \"{}\" for every component)",
                                    f.name, entry->name, f.name));
  std::unique_ptr<Component> component;
  try {
    component = entry->create();
    static const std::vector<std::string_view> kReserved = {"type", "enabled"};
    // The field descriptions work from an untyped address. Casting to void with dynamic_cast
    // yields the start of the complete object, which can differ from the Component pointer when
    // the class has several bases.
    ReadDescribedExcept(*entry->fields, dynamic_cast<void*>(component.get()), *merged, *this, entry->name, kReserved);
  } catch (const std::exception& e) {
    Report(node, fmt::format("expected a {} that can be built, found one that threw: {}", entry->name, e.what()));
    return;
  }
  bool enabled = true;
  // Read from the merged node, so an instance can switch a template's component on or off like any
  // other value.
  if (const FieldNode* en = merged->Member("enabled")) {
    if (en->kind() == Kind::Bool) {
      enabled = en->AsBool();
    } else {
      Error(*en, "true or false");
    }
  }
  Component* raw = obj->AddComponentOwned(std::move(component));
  if (!enabled) raw->SetEnabled(false);
  ++report_.components;
}

// Turns the keys of "overrides" into entries that the build matches by path and type. A key or
// value that cannot be used is reported and left out, so it does not come back later as an
// override that matched nothing.
void SceneBuilder::ParseOverrides(Layer& layer, const FieldNode* overrides) {
  if (!overrides) return;
  if (overrides->kind() != Kind::Object) {
    Error(*overrides, "overrides {\"<path>\": {...}, \"<path>#<Type>\": {...}}");
    return;
  }
  for (const std::string& key : overrides->Keys()) {
    const FieldNode& value = *overrides->Member(key);
    // Splits at the last '#': "A/B#Gun" gives path "A/B" and type "Gun", and "#Gun" gives the
    // instance root and type "Gun". Without a '#', substr up to npos keeps the whole key as the
    // path.
    const size_t hash = key.rfind('#');
    std::string_view path = std::string_view(key).substr(0, hash);
    const std::string type = hash == std::string::npos ? std::string() : key.substr(hash + 1);
    // RelativePath yields "" for the root and no leading "./", so both spellings are brought to
    // that form or they would match nothing.
    if (path == ".") path = {};
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    if ((!path.empty() && !Assets::IsSafeName(path)) || (hash != std::string::npos && type.empty())) {
      Report(value,
             fmt::format("expected an override key \"<path>\", \"<path>#<Type>\" or \"#<Type>\", found \"{}\"", key));
      continue;
    }
    // Looked up now so that a misspelt type gets a suggestion, where a plain count of zero matches
    // could not tell why.
    if (!type.empty() && !FindEntry(type)) {
      Report(value, fmt::format("expected a registered component type in \"{}\", found \"{}\"{}", key, type,
                                Suggest(type, typeNames_)));
      continue;
    }
    if (value.kind() != Kind::Object) {
      Error(value, type.empty() ? "an object override {\"active\": ..., \"transform\": ...}"
                                : "a component override {<field>: <value>, ...}");
      continue;
    }
    if (type.empty()) {
      CheckMembers(value, {"name", "active", "layer", "transform"}, "an object override");
      if (const FieldNode* n = value.Member("name"); n && n->kind() != Kind::String) Error(*n, "a name string");
    } else if (const FieldNode* t = value.Member("type")) {
      // Reported, but the entry stays and its other fields apply. The component's type comes from
      // its own node before any merge, so this member cannot change it.
      Report(*t, fmt::format("expected the fields of {}, found \"type\" (an override cannot change a type)", type));
    }
    layer.entries.push_back({key, std::string(path), type, &value, 0});
  }
}

// Expands a template below parent. The instance becomes a layer for as long as its objects are
// built, then its overrides are checked and its renames applied. Null means that no root object
// was made.
SceneObject* SceneBuilder::BuildInstance(const FieldNode& node, SceneObject* parent) {
  CheckMembers(node, {"template", "name", "active", "layer", "transform", "overrides", "components", "children"},
               "a template instance");
  const FieldNode& templateNode = *node.Member("template");
  if (templateNode.kind() != Kind::String || !Assets::IsSafeName(templateNode.AsString())) {
    Error(templateNode, "a template name below templates/ (\"stages/thief1\")");
    return nullptr;
  }
  const std::string name = templateNode.AsString();
  // layers_ holds the templates being expanded right now, so loops through several files are
  // caught as well: a holding b holding a is reported as "a -> b -> a". Using one template twice
  // side by side is fine, since the first layer is gone by then.
  for (const auto& layer : layers_) {
    if (layer->templateName != name) continue;
    std::string chain;
    for (const auto& l : layers_) chain += l->templateName + " -> ";
    Report(templateNode,
           fmt::format("expected a template that does not contain itself, found \"{}\" ({}{})", name, chain, name));
    return nullptr;
  }
  const std::string path = "templates/" + name + ".json";
  // Existence is tested apart from loading so that a missing file can suggest similar names, while
  // a file that does not parse gets its own message.
  if (!assets().Exists(path)) {
    std::vector<std::string> known;
    // Removes 10 characters in front and 5 behind: "templates/stages/thief1.json" has 28, and the
    // 13 that remain are "stages/thief1".
    for (const std::string& p : assets().ListDocuments("templates"))
      known.push_back(p.substr(10, p.size() - 15));  // "templates/" ... ".json"
    Report(templateNode, fmt::format("expected a template of templates/, found \"{}\" (there is no {}){}", name, path,
                                     Suggest(name, known)));
    return nullptr;
  }
  auto doc = assets().Load(path, sink());
  if (!doc) {
    Report(templateNode, fmt::format("expected a template that loads, found \"{}\" ({} is not JSON)", name, path));
    return nullptr;
  }
  templates_.push_back(doc);
  if (const FieldNode* n = node.Member("name"); n && n->kind() != Kind::String) Error(*n, "a name string");

  // Held by pointer because nested instances push onto layers_ while the reference layer is in
  // use; growing a vector of plain Layers would leave that reference dangling.
  auto owned = std::make_unique<Layer>();
  Layer& layer = *owned;
  layer.templateName = name;
  layer.instance = &node;
  ParseOverrides(layer, node.Member("overrides"));
  layers_.push_back(std::move(owned));

  // The template's root may be an instance itself, which pushes the next layer. If nothing was
  // built, the override checks are skipped, so one broken template does not also report each of
  // its overrides as unmatched.
  SceneObject* obj = Build(doc->root(), parent);
  if (obj) {
    // Built while the layer is still active, so the instance's overrides reach these additions
    // too. A component added here counts as a match, and one of a type the root already has can
    // make a "#Type" key ambiguous.
    BuildComponents(obj, node.Member("components"));
    BuildChildren(obj, node.Member("children"));
    for (const OverrideEntry& e : layer.entries) {
      const std::string what = e.type.empty() ? "an object" : "a " + e.type;
      if (e.matches == 0) {
        Report(*e.node, fmt::format("expected \"{}\" to name {} of template \"{}\", found none", e.key, what, name));
      } else if (e.matches > 1) {
        Report(*e.node, fmt::format("expected \"{}\" to name one {} of template \"{}\", found {} (it must be unique)",
                                    e.key, e.type.empty() ? std::string("object") : e.type, name, e.matches));
      }
    }
    // Safe only after the components and children above, since their override paths were matched
    // by the old names.
    for (auto& [o, newName] : layer.renames) o->SetName(newName);
  }
  // No return stands between the push and this pop. Keep it so: a layer left behind would apply
  // its overrides to later objects and make the next use of the template look like recursion.
  layers_.pop_back();
  return obj;
}

// Names an object's components for messages, by registered name where there is one and by the
// component's own type name otherwise.
std::string SceneBuilder::ComponentList(const SceneObject* obj) const {
  std::string out;
  for (size_t i = 0; i < obj->componentCount(); ++i) {
    std::string n = registry_.NameOf(*obj->component(i));
    if (n.empty()) n = obj->component(i)->TypeName();
    out += (out.empty() ? "" : ", ") + n;
  }
  return out.empty() ? "none" : out;
}

// Walks the path one name at a time from the scene or from the reference's base. On failure it
// returns null and puts the message in problem for the caller to report. The path must not be
// empty, which Resolve has checked.
SceneObject* SceneBuilder::ResolvePath(const Pending& p, std::string_view path, std::string& problem) const {
  SceneObject* cur = nullptr;  // null: the scene, above every root
  if (path.front() == '/') {
    path.remove_prefix(1);
  } else {
    // Outside templates the base is null, so "@./A" finds the root object A just as "@/A" does.
    cur = p.base;
    if (path == ".") path = {};
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
  }
  // Inside a template, places are named from its root, so that the message
  // is the same for every instance (and reported once).
  auto where = [&p](const SceneObject* o) {
    if (!o) return std::string("the scene");
    if (o == p.base) return std::string("the template root");
    std::string rel;
    for (const SceneObject* a = o; a; a = a->parent()) {
      if (a == p.base) return fmt::format("\"./{}\"", rel);
      rel = rel.empty() ? a->name() : a->name() + "/" + rel;
    }
    return fmt::format("\"{}\"", o->path());
  };
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // A slash at the very end leaves nothing to read, so "/A/" means "/A", while the doubled slash
    // in "/A//B" gives an empty name and an error.
    start = slash == std::string_view::npos ? path.size() : slash + 1;
    if (seg.empty() || seg == ".") {
      problem = fmt::format("expected a path of object names, found \"{}\" (an empty name)", p.reference);
      return nullptr;
    }
    if (seg == "..") {
      // The parent of a root object is null, which stands for the scene: from root A, "../B" names
      // the root B beside it. One more ".." from there has nowhere to go.
      if (!cur) {
        problem = fmt::format("expected a path inside the scene, found \"{}\" (\"..\" above the roots)", p.reference);
        return nullptr;
      }
      cur = cur->parent();
      continue;
    }
    SceneObject* match = nullptr;
    size_t count = 0;
    const size_t n = cur ? cur->childCount() : scene_.rootCount();
    for (size_t i = 0; i < n; ++i) {
      SceneObject* c = cur ? cur->child(i) : scene_.root(i);
      // Destroyed objects can still be in the lists, so they are passed over. The scan goes on
      // after the first hit because two siblings with one name make the path ambiguous, which is
      // an error and not a silent choice of the first.
      if (c->isDestroyed() || c->name() != seg) continue;
      if (++count == 1) match = c;
    }
    if (count == 0) {
      problem = fmt::format("expected an object at \"{}\", found none: {} has no {} \"{}\"", p.reference, where(cur),
                            cur ? "child" : "root", seg);
      return nullptr;
    }
    if (count > 1) {
      problem = fmt::format("expected a unique path \"{}\", found {} objects named \"{}\" under {}", p.reference, count,
                            seg, where(cur));
      return nullptr;
    }
    cur = match;
  }
  // Reached when the path ends above the roots, as "/" does, or "." when there is no template
  // base.
  if (!cur) problem = fmt::format("expected an object, found \"{}\" (the scene itself)", p.reference);
  return cur;
}

void SceneBuilder::Resolve(bool absolute) {
  // The queue is moved out and cleared, which leaves pending_ in a known empty state and keeps the
  // loop apart from anything deferred while it runs.
  std::vector<Pending> pending = std::move(pending_);
  pending_.clear();
  for (const Pending& p : pending) {
    const std::string_view ref = p.reference;
    if (ref.size() < 2 || ref[0] != '@') {
      Error(*p.at, kReferenceExpected);
      continue;
    }
    const std::string_view body = ref.substr(1);
    // Splits at the last '#': "@/A/B#Gun" gives path "/A/B" and type "Gun".
    const size_t hash = body.rfind('#');
    const std::string_view path = body.substr(0, hash);
    const std::string_view type = hash == std::string_view::npos ? std::string_view() : body.substr(hash + 1);
    const bool isAbsolute = !path.empty() && path.front() == '/';
    const bool isRelative = path == "." || path == ".." || path.substr(0, 2) == "./" || path.substr(0, 3) == "../";
    // The path must say where it starts, so "@A" is refused. A '#' without a type is refused too,
    // and is not read as a reference to any component that fits.
    if ((!isAbsolute && !isRelative) || (hash != std::string_view::npos && type.empty())) {
      Error(*p.at, kReferenceExpected);
      continue;
    }
    if (isAbsolute && !absolute) continue;
    // Counts references that were tried, including those that fail below, but not the absolute
    // ones skipped above.
    ++report_.references;
    std::string problem;
    SceneObject* obj = ResolvePath(p, path, problem);
    if (!obj) {
      Report(*p.at, problem);
      continue;
    }
    if (p.object) {
      if (!type.empty()) {
        Report(*p.at,
               fmt::format("expected an object reference \"@/path\", found \"{}\" (a component reference)", ref));
      } else {
        p.object(obj);
      }
      continue;
    }
    if (!type.empty()) {
      const ComponentRegistry::Entry* entry = FindEntry(type);
      if (!entry) {
        Report(*p.at, fmt::format("expected a registered component type after '#', found \"{}\"{}", ref,
                                  Suggest(type, typeNames_)));
        continue;
      }
      Component* found = nullptr;
      // With a type given, the first component of exactly that type is chosen. The callback then
      // says whether it fits the field; if it does not, no other component is tried.
      for (size_t i = 0; i < obj->componentCount() && !found; ++i) {
        Component* c = obj->component(i);
        if (std::type_index(typeid(*c)) == entry->type) found = c;
      }
      if (!found) {
        Report(*p.at, fmt::format("expected a {} on \"{}\", found \"{}\" (its components: {})", type, obj->path(), ref,
                                  ComponentList(obj)));
      } else if (!p.component(found)) {
        Report(*p.at,
               fmt::format("expected a component of the field's type, found \"{}\" (a {} is not one)", ref, type));
      }
      continue;
    }
    // Without a type, the components are offered in order until the callback accepts one, so the
    // field's own type makes the choice.
    bool assigned = false;
    for (size_t i = 0; i < obj->componentCount() && !assigned; ++i) assigned = p.component(obj->component(i));
    if (!assigned)
      Report(*p.at, fmt::format("expected an object with a component of the field's type, found \"{}\" (its "
                                "components: {})",
                                ref, ComponentList(obj)));
  }
}

// Prefers a non-empty "name" in the document and falls back to the file name without its folders
// and suffix.
std::string SceneName(const Document& doc) {
  const FieldNode& root = doc.root();
  if (const FieldNode* n = root.Member("name"); n && n->kind() == Kind::String && !n->AsString().empty())
    return n->AsString();
  std::string_view file = doc.file();
  if (size_t slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  // The longer suffix is tried first: "a.scene.json" becomes "a", where trying ".json" first would
  // leave "a.scene". A file named only by its suffix keeps the name, so the result does not become
  // empty that way.
  for (std::string_view suffix : {".scene.json", ".json"})
    if (file.size() > suffix.size() && file.substr(file.size() - suffix.size()) == suffix) {
      file.remove_suffix(suffix.size());
      break;
    }
  return std::string(file);
}

void Deliver(const std::vector<AssetError>& found, std::vector<std::string>* errors) {
  for (const AssetError& e : found) {
    if (errors) {
      errors->push_back(e.ToString());
    } else {
      Log::Error("[ Assets ] " + e.ToString());
    }
  }
}

std::string QuoteJson(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(ch)));
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

namespace {

// Checks a scene document's root; its "objects" array, or null (reported).
const FieldNode* SceneObjects(SceneBuilder& builder, const FieldNode& root) {
  if (root.kind() != Kind::Object) {
    builder.Error(root, "a scene {\"name\": ..., \"objects\": [...]}");
    return nullptr;
  }
  // Unknown members and a bad name are reported without stopping the load; only a root that is no
  // object or a missing "objects" array leaves nothing to build.
  for (const std::string& key : root.Keys())
    if (key != "name" && key != "objects")
      builder.Report(*root.Member(key),
                     fmt::format("expected a member of a scene (name, objects), found unknown member \"{}\"", key));
  if (const FieldNode* n = root.Member("name"); n && n->kind() != Kind::String)
    builder.Error(*n, "a scene name string");
  const FieldNode* objects = root.Member("objects");
  if (!objects || objects->kind() != Kind::Array) {
    builder.Error(objects ? *objects : root, "a scene with an \"objects\" array");
    return nullptr;
  }
  return objects;
}

}  // namespace

// Builds all roots, then resolves, since a reference may point to an object that comes later in
// the file. With finish false the scene stays in its build state and the caller must end it. The
// result is true only if this call added no error; errors already in the report do not count.
bool BuildScene(Scene& scene, Assets& assets, const ComponentRegistry& registry, const Document& document, bool finish,
                SceneLoadReport& report) {
  ErrorSink sink(&report.errors);
  SceneBuilder builder(scene, assets, registry, sink, report);
  scene.BeginBuild();
  if (const FieldNode* objects = SceneObjects(builder, document.root()))
    for (size_t i = 0; i < objects->size(); ++i) builder.Build(*objects->At(i), nullptr);
  builder.Resolve(true);
  if (finish) scene.EndBuild();
  return sink.count() == 0;
}

// State kept between slices. The builder and the work list hold pointers into the document, so the
// shared pointer here keeps it loaded until the references resolve.
struct SlicedSceneBuild::Impl {
  Impl(Scene& scene, Assets& assets, const ComponentRegistry& registry, std::shared_ptr<const Document> doc)
      : scene(scene),
        assets(assets),
        document(std::move(doc)),
        sink(&report.errors),
        builder(std::make_unique<SceneBuilder>(scene, assets, registry, sink, report)) {
    // Set before any Build, so that even the first root queues its children. The roots are then
    // pushed in reverse, to come off the back in file order.
    builder->QueueChildrenOn(&work);
    if (const FieldNode* objects = SceneObjects(*builder, document->root()))
      for (size_t i = objects->size(); i-- > 0;) work.push_back({objects->At(i), nullptr});
  }
  Scene& scene;
  Assets& assets;
  std::shared_ptr<const Document> document;
  // Must stay above sink and builder: both take references to it, and members are initialised in
  // the order they are declared.
  SceneLoadReport report;
  ErrorSink sink;
  std::unique_ptr<SceneBuilder> builder;  // until the references resolve
  std::vector<SceneBuilder::WorkItem> work;
  bool resolved = false;
  // Found once the references resolve; taken from the back. Nothing of the
  // held scene runs between slices, so they stay valid.
  std::vector<PreparedWhileHeld*> preparing;
  bool prepared = false;
};

SlicedSceneBuild::SlicedSceneBuild(Scene& scene, Assets& assets, const ComponentRegistry& registry,
                                   std::shared_ptr<const Document> document) {
  // Nothing in this class calls EndBuild, so the scene is still in its build state when Step
  // reports that it is done.
  scene.BeginBuild();
  impl_ = std::make_unique<Impl>(scene, assets, registry, std::move(document));
}

SlicedSceneBuild::~SlicedSceneBuild() = default;

// Works in units: one queued object, the resolving of all references, or one component's
// preparation. The clock is read only between units, so a large template, built as a single unit,
// can run past the time given. Returns true once everything is prepared.
bool SlicedSceneBuild::Step(double seconds) {
  if (impl_->prepared) return true;
  using Clock = std::chrono::steady_clock;
  // A negative time counts as zero, and the do loop still completes one unit per call, so repeated
  // calls make progress on any budget.
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  do {
    if (!impl_->resolved) {
      if (impl_->work.empty()) {
        ResolveReferences();
      } else {
        // Copied and popped before the build, because Build pushes the object's children onto the
        // same vector and may move its storage.
        const SceneBuilder::WorkItem item = impl_->work.back();
        impl_->work.pop_back();
        impl_->builder->Build(*item.node, item.parent);
      }
    } else if (!impl_->preparing.empty()) {
      PreparedWhileHeld* component = impl_->preparing.back();
      impl_->preparing.pop_back();
      component->PrepareWhileHeld();
    }
    // Tested in the same pass that resolves, so a scene without components to prepare finishes at
    // once and not one call later.
    if (impl_->resolved && impl_->preparing.empty()) {
      Finish();
      return true;
    }
  } while (Clock::now() < end);
  return false;
}

void SlicedSceneBuild::ResolveReferences() {
  // References resolve once the whole tree stands.
  impl_->builder->Resolve(true);
  impl_->resolved = true;
  // What the build kept for its references (the document, merged templates)
  // goes now, while the scene waits, not in the frame it comes in.
  impl_->builder.reset();
  impl_->document.reset();
  std::vector<PreparedWhileHeld*> found = impl_->scene.AllComponents<PreparedWhileHeld>(true);
  // Taken from the back: tree order.
  impl_->preparing.assign(found.rbegin(), found.rend());
}

void SlicedSceneBuild::Finish() {
  // Step returns early once this is set, so the release of documents and the observer's notice
  // happen once however often it is called.
  impl_->prepared = true;
  // The templates it instanced, and those its components prepared from.
  impl_->assets.ReleaseDocuments();
  if (Engine* engine = impl_->scene.engine())
    if (auto* observer = engine->Get<HeldSceneObserver>()) observer->OnHeldSceneBuilt(impl_->scene);
}

const SceneLoadReport& SlicedSceneBuild::report() const { return impl_->report; }

std::string SceneDocumentName(const Document& document) { return SceneName(document); }

// Builds one object or template instance below parent, or as a root when parent is null. A
// returned object does not mean a clean load: errors in its parts are only in the report. The
// node's document is needed for this call alone, since the references resolve before it returns.
SceneObject* BuildObject(Scene& scene, Assets& assets, const ComponentRegistry& registry, const FieldNode& object,
                         SceneObject* parent, bool finish, bool resolveAbsolute, SceneLoadReport& report) {
  ErrorSink sink(&report.errors);
  SceneBuilder builder(scene, assets, registry, sink, report);
  scene.BeginBuild();
  SceneObject* obj = builder.Build(object, parent);
  builder.Resolve(resolveAbsolute);
  if (finish) scene.EndBuild();
  return obj;
}

SceneObject* BuildTemplate(Scene& scene, Assets& assets, const ComponentRegistry& registry,
                           std::string_view templateName, SceneObject* parent, bool finish, bool resolveAbsolute,
                           SceneLoadReport& report) {
  // Writes a small instance document so that a template asked for by name takes the same path and
  // checks as one in a scene file. The name is quoted so that a quote or backslash in it cannot
  // break the JSON.
  auto doc = Document::Parse("{\"template\": " + QuoteJson(templateName) + "}", "(template instance)", report.errors);
  if (!doc) return nullptr;
  return BuildObject(scene, assets, registry, doc->root(), parent, finish, resolveAbsolute, report);
}

namespace {

// A new scene built from `doc` (none when the document did not load), the
// errors of the whole load handed to `errors` or the log.
Scene* FinishSceneLoad(Engine& engine, Assets& assets, const ComponentRegistry& registry, const Document* doc,
                       SceneLoadReport& report, std::vector<std::string>* errors) {
  Scene* scene = nullptr;
  // Only a document that did not load gives no scene. One with errors inside still yields a scene,
  // with whatever could be built.
  if (doc) {
    scene = engine.CreateScene(SceneName(*doc));
    BuildScene(*scene, assets, registry, *doc, true, report);
  }
  // Errors are handed over before the engine is told, so they are already out when the notice sets
  // anything off.
  Deliver(report.errors, errors);
  if (scene) engine.NotifySceneLoaded(scene);
  return scene;
}

}  // namespace

// The file name is not opened. It marks the place in error messages and supplies the scene's name
// when the document gives none.
Scene* LoadSceneFromString(Engine& engine, const ComponentRegistry& registry, std::string_view json,
                           std::string_view fileName, std::vector<std::string>* errors) {
  Assets& assets = Assets::Of(engine, registry);
  SceneLoadReport report;
  auto doc = Document::Parse(json, std::string(fileName), report.errors);
  return FinishSceneLoad(engine, assets, registry, doc.get(), report, errors);
}

Scene* LoadSceneFile(Engine& engine, const ComponentRegistry& registry, const std::string& path,
                     std::vector<std::string>* errors) {
  Assets& assets = Assets::Of(engine, registry);
  SceneLoadReport report;
  ErrorSink sink(&report.errors);
  // The document is not kept in the cache, so this local pointer keeps it alive until the build
  // below is done.
  auto doc = assets.Load(path, sink, /*cache=*/false);
  return FinishSceneLoad(engine, assets, registry, doc.get(), report, errors);
}

// The scene must belong to an engine, since the assets are looked up through it. Null comes back
// when the text does not parse or no root object could be made.
SceneObject* InstantiateFromString(Scene& scene, const ComponentRegistry& registry, std::string_view objectJson,
                                   SceneObject* parent, std::vector<std::string>* errors) {
  Assets& assets = Assets::Of(*scene.engine(), registry);
  SceneLoadReport report;
  auto doc = Document::Parse(objectJson, "(instance)", report.errors);
  SceneObject* obj = nullptr;
  if (doc) obj = BuildObject(scene, assets, registry, doc->root(), parent, true, true, report);
  Deliver(report.errors, errors);
  return obj;
}

SceneObject* InstantiateTemplate(Scene& scene, const ComponentRegistry& registry, std::string_view templateName,
                                 SceneObject* parent, std::vector<std::string>* errors) {
  SceneLoadReport report;
  SceneObject* obj =
      BuildTemplate(scene, Assets::Of(*scene.engine(), registry), registry, templateName, parent, true, true, report);
  Deliver(report.errors, errors);
  return obj;
}

}  // namespace engine
