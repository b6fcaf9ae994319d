/*
 * Walks each scene document as plain data and reports coming-soon stages that are not last in
 * their order. For each scene a SceneOrders first reads everything, mapping object paths to nodes
 * and collecting the stage lists, and only then resolves the references in those lists. A
 * referenced group is searched through its components, template and children. Read must therefore
 * run before Problems, and the loaded documents must outlive the node pointers kept from them.
 */
#include "app/coming_soon_check.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/document.h"

namespace quorl::app {

namespace {

constexpr std::string_view kComingSoonType = "ComingSoonDev";

// One stage order as the scene lists it: references to stage groups.
struct StageOrder {
  std::string name;  // "stage order 0 (authored)", "stage order 1 (remote order 0)"
  std::vector<std::string> groups;
};

class SceneOrders {
 public:
  SceneOrders(engine::Assets& assets, std::shared_ptr<const engine::Document> scene)
      : assets_(assets), scene_(std::move(scene)) {}

  // Every order and every object's path in the scene.
  void Read() {
    // All paths are gathered before any reference is resolved, because an order can name an object
    // that comes later in the scene.
    if (const engine::FieldNode* objects = scene_->root().Member("objects"))
      for (size_t i = 0; i < objects->size(); ++i) ReadObject(*objects->At(i), "");
  }

  // The lines for the orders that put a coming-soon stage anywhere but last.
  std::vector<std::string> Problems() {
    std::vector<std::string> lines;
    for (const StageOrder& order : orders_)
      for (size_t i = 0; i + 1 < order.groups.size(); ++i)
        if (IsComingSoon(order.groups[i]))
          lines.push_back(fmt::format("{}: {} puts the coming-soon stage \"{}\" at {} of {}; it must be last",
                                      scene_->file(), order.name, order.groups[i], i + 1, order.groups.size()));
    return lines;
  }

 private:
  static std::string StringOf(const engine::FieldNode* node) {
    // A missing or non-string node becomes an empty string, so a bad list entry still keeps its
    // place and the printed positions match the scene.
    return node && node->kind() == engine::FieldNode::Kind::String ? node->AsString() : std::string();
  }

  void ReadObject(const engine::FieldNode& object, const std::string& parentPath) {
    const std::string path = parentPath + "/" + StringOf(object.Member("name"));
    // Keys look like "/StageController/Stage43", with a slash in front. If two siblings share a
    // name, the later one replaces the earlier. The pointers stay valid because scene_ holds the
    // document.
    objects_[path] = &object;
    if (const engine::FieldNode* components = object.Member("components"))
      for (size_t i = 0; i < components->size(); ++i) ReadOrders(*components->At(i));
    if (const engine::FieldNode* children = object.Member("children"))
      for (size_t i = 0; i < children->size(); ++i) ReadObject(*children->At(i), path);
  }

  void ReadOrders(const engine::FieldNode& component) {
    // The component's type is not checked: whichever component has these fields contributes
    // orders.
    AddOrder(component.Member("StageDesignGo"), "(authored)");
    if (const engine::FieldNode* remote = component.Member("remoteStageDesigns"))
      for (size_t i = 0; i < remote->size(); ++i)
        AddOrder(remote->At(i)->Member("StageDesignGo"), fmt::format("(remote order {})", i));
  }

  void AddOrder(const engine::FieldNode* list, const std::string& what) {
    if (!list || list->kind() != engine::FieldNode::Kind::Array) return;
    // The number is the count of orders found so far in the whole scene, while the text in
    // brackets counts within one component. A list that is absent or not an array takes no number,
    // so without an authored list the first remote one is "stage order 0 (remote order 0)".
    StageOrder order{fmt::format("stage order {} {}", orders_.size(), what), {}};
    for (size_t i = 0; i < list->size(); ++i) order.groups.push_back(StringOf(list->At(i)));
    orders_.push_back(std::move(order));
  }

  // "@/StageController/Stage43" -> whether that group holds a ComingSoonDev.
  bool IsComingSoon(const std::string& reference) {
    // Dropping the "@" leaves exactly the key used in objects_. A reference in another form, or
    // one to an unknown path, counts as not coming soon.
    if (reference.rfind("@", 0) != 0) return false;
    const auto it = objects_.find(reference.substr(1));
    return it != objects_.end() && HoldsComingSoon(*it->second, 0);
  }

  bool HoldsComingSoon(const engine::FieldNode& object, int depth) {
    // Depth grows with each template and each child level alike, so 32 limits both kinds of
    // nesting together.
    if (depth > 32) return false;  // a template that instances itself
    if (const engine::FieldNode* components = object.Member("components"))
      for (size_t i = 0; i < components->size(); ++i)
        if (StringOf(components->At(i)->Member("type")) == kComingSoonType) return true;
    // The template is searched as well as the object's own parts, since an instance can carry
    // components and children of its own.
    if (const std::string tpl = StringOf(object.Member("template")); !tpl.empty()) {
      if (const engine::FieldNode* root = Template(tpl); root && HoldsComingSoon(*root, depth + 1)) return true;
    }
    if (const engine::FieldNode* children = object.Member("children"))
      for (size_t i = 0; i < children->size(); ++i)
        if (HoldsComingSoon(*children->At(i), depth + 1)) return true;
    return false;
  }

  const engine::FieldNode* Template(const std::string& name) {
    // Broken templates are the asset checker's to report.
    std::vector<engine::AssetError> ignored;
    engine::ErrorSink sink(&ignored);
    auto doc = assets_.Load("templates/" + name + ".json", sink);
    if (!doc) return nullptr;
    // Holding the document keeps the returned root pointer valid after the local doc is gone.
    templates_.push_back(doc);
    return &doc->root();
  }

  engine::Assets& assets_;
  std::shared_ptr<const engine::Document> scene_;
  std::vector<std::shared_ptr<const engine::Document>> templates_;
  std::map<std::string, const engine::FieldNode*> objects_;
  std::vector<StageOrder> orders_;
};

}  // namespace

int CheckComingSoonLast(const std::string& assetsDir, const engine::ComponentRegistry& registry, std::ostream& out) {
  engine::Assets assets(assetsDir, registry);
  std::vector<engine::AssetError> ignored;
  engine::ErrorSink sink(&ignored);
  int problems = 0;
  for (const std::string& path : assets.ListDocuments("scenes")) {
    auto scene = assets.Load(path, sink);
    // A scene that fails to load is skipped and adds nothing to the count.
    if (!scene) continue;
    // A new reader for each scene restarts the order numbers and keeps equal paths in different
    // scenes apart.
    SceneOrders orders(assets, scene);
    orders.Read();
    for (const std::string& line : orders.Problems()) {
      out << line << "\n";
      ++problems;
    }
  }
  return problems;
}

}  // namespace quorl::app
