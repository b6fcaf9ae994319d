// Authored fields and the component registry.
//
// Each component type describes the fields a scene file may set, once:
//
//   static void Describe(engine::Fields<AimLine>& f) {
//     f("sway", &AimLine::sway)("duration", &AimLine::duration);
//   }
//
// and each module registers its types in one explicit function
// (RegisterShootingComponents(registry)). The loader walks documents through
// the FieldNode / FieldContext interfaces, so only the loader knows JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Scene;
class SceneObject;
class Component;

// Base of authored data records (stages, rifles, SDK settings).
class DesignAsset {
 public:
  virtual ~DesignAsset() = default;
};

// One node of an authored document.
class FieldNode {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  virtual ~FieldNode() = default;
  virtual Kind kind() const = 0;
  virtual bool AsBool() const = 0;
  virtual int64_t AsInt() const = 0;
  virtual double AsFloat() const = 0;  // Int nodes too
  virtual std::string AsString() const = 0;
  virtual size_t size() const = 0;                                  // array elements
  virtual const FieldNode* At(size_t i) const = 0;                  // array element
  virtual const FieldNode* Member(std::string_view key) const = 0;  // object member or null
  virtual std::vector<std::string> Keys() const = 0;                // object members in order
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
};

// What a field codec may ask of the loader.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Reports "expected <expected>, found <what the node holds>" at the node.
  virtual void Error(const FieldNode& at, std::string_view expected) = 0;
  // References resolve after the whole scene is built, before injection.
  virtual void DeferObject(const FieldNode& at, std::string reference, std::function<void(SceneObject*)> assign) = 0;
  // `assign` returns false when the component is not of the wanted type.
  virtual void DeferComponent(const FieldNode& at, std::string reference, std::function<bool(Component*)> assign) = 0;
  // "asset:design/stages#12"; null (and an error) when it resolves to nothing.
  virtual const DesignAsset* Design(const FieldNode& at, std::string_view reference, const std::type_info& type) = 0;
  // Named resources ("sprite:img_hole"); null (and an error) when missing.
  virtual std::shared_ptr<const void> Resource(const FieldNode& at, std::string_view kind, std::string_view name,
                                               const std::type_info& type) = 0;
  // A problem that is not a wrong value ("unknown field ..."), reported as
  // given at the node.
  virtual void Report(const FieldNode& at, std::string_view message) { Error(at, message); }
};

// Enumerations readable by name: specialise with
//   template <> struct engine::EnumInfo<Game::Status> {
//     static constexpr engine::EnumEntry entries[] = {{"Start", 0}, ...};
//   };
struct EnumEntry {
  const char* name;
  int64_t value;
};
template <class E>
struct EnumInfo;

template <class T>
class Fields;

template <class T>
concept Describable = requires(Fields<T>& f) {
  T::Describe(f);
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumInfo<E>::entries;
};

// Reads one field value. Specialise for new field types.
template <class M, class Enable = void>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const FieldNode&, FieldContext&)> read;
};

template <class T>
class Fields {
 public:
  template <class M>
  Fields& operator()(const char* name, M T::*member) {
    infos_.push_back({name, [member](void* o, const FieldNode& n, FieldContext& c) {
                        FieldCodec<M>::Read(n, c, static_cast<T*>(o)->*member);
                      }});
    return *this;
  }
  // A field read by hand (for values that need conversion on load).
  Fields& Custom(const char* name, std::function<void(T&, const FieldNode&, FieldContext&)> read) {
    infos_.push_back({name, [read = std::move(read)](void* o, const FieldNode& n, FieldContext& c) {
                        read(*static_cast<T*>(o), n, c);
                      }});
    return *this;
  }
  // The authored fields of a base class.
  template <class B>
  Fields& Base() {
    static_assert(std::is_base_of_v<B, T>);
    Fields<B> base;
    B::Describe(base);
    for (auto& info : base.infos()) {
      infos_.push_back({info.name, [read = info.read](void* o, const FieldNode& n, FieldContext& c) {
                          read(static_cast<B*>(static_cast<T*>(o)), n, c);
                        }});
    }
    return *this;
  }
  const std::vector<FieldInfo>& infos() const { return infos_; }

 private:
  std::vector<FieldInfo> infos_;
};

// Reads an object node into a described record, reporting unknown members.
// `what` names the record in messages ("AimLine").
void ReadDescribed(const std::vector<FieldInfo>& fields, void* object, const FieldNode& node, FieldContext& ctx,
                   std::string_view what);
// The same, leaving the members named in `reserved` to the caller (the
// loader's "type" and "enabled" of a component).
void ReadDescribedExcept(const std::vector<FieldInfo>& fields, void* object, const FieldNode& node, FieldContext& ctx,
                         std::string_view what, const std::vector<std::string_view>& reserved);
// "quorl::TargetInfo" (engine/inject).
std::string DemangledTypeName(const std::type_info& t);
// "TargetInfo": the type's own name, for messages.
std::string RecordTypeName(const std::type_info& t);

template <class T>
const std::vector<FieldInfo>& DescribedFields() {
  static const std::vector<FieldInfo> fields = [] {
    Fields<T> f;
    T::Describe(f);
    return f.infos();
  }();
  return fields;
}

// ---- codecs for the built-in field types ----

template <>
struct FieldCodec<bool> {
  static void Read(const FieldNode& n, FieldContext& c, bool& out);
};
template <>
struct FieldCodec<int> {
  static void Read(const FieldNode& n, FieldContext& c, int& out);
};
template <>
struct FieldCodec<int64_t> {
  static void Read(const FieldNode& n, FieldContext& c, int64_t& out);
};
template <>
struct FieldCodec<float> {
  static void Read(const FieldNode& n, FieldContext& c, float& out);
};
template <>
struct FieldCodec<double> {
  static void Read(const FieldNode& n, FieldContext& c, double& out);
};
template <>
struct FieldCodec<std::string> {
  static void Read(const FieldNode& n, FieldContext& c, std::string& out);
};
template <>
struct FieldCodec<Vector2> {
  static void Read(const FieldNode& n, FieldContext& c, Vector2& out);
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const FieldNode& n, FieldContext& c, Vector3& out);
};
template <>
struct FieldCodec<Color> {
  static void Read(const FieldNode& n, FieldContext& c, Color& out);
};
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(const FieldNode& n, FieldContext& c, AnimationCurve& out);
};
template <>
struct FieldCodec<Gradient> {
  static void Read(const FieldNode& n, FieldContext& c, Gradient& out);
};

bool ReadEnumValue(const FieldNode& n, FieldContext& c, const EnumEntry* entries, size_t count, int64_t& out);

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
  static void Read(const FieldNode& n, FieldContext& c, E& out) {
    int64_t v = 0;
    constexpr size_t count = sizeof(EnumInfo<E>::entries) / sizeof(EnumEntry);
    if (ReadEnumValue(n, c, EnumInfo<E>::entries, count, v)) out = static_cast<E>(v);
  }
};

template <class M>
struct FieldCodec<std::vector<M>> {
  static void Read(const FieldNode& n, FieldContext& c, std::vector<M>& out) {
    if (n.kind() != FieldNode::Kind::Array) {
      c.Error(n, "an array");
      return;
    }
    out.clear();
    out.resize(n.size());
    for (size_t i = 0; i < n.size(); ++i) FieldCodec<M>::Read(*n.At(i), c, out[i]);
  }
};

// Nested value records with their own Describe.
template <class R>
struct FieldCodec<
    R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Component, R> && !std::is_base_of_v<DesignAsset, R>>> {
  static void Read(const FieldNode& n, FieldContext& c, R& out) {
    ReadDescribed(DescribedFields<R>(), &out, n, c, RecordTypeName(typeid(R)));
  }
};

// "@/path" object references.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(const FieldNode& n, FieldContext& c, Ref<SceneObject>& out);
};

// "@/path#Type" (or "@/path": the first component of the field's type).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const FieldNode& n, FieldContext& c, Ref<T>& out) {
    if (n.kind() == FieldNode::Kind::Null) {
      out = nullptr;
      return;
    }
    if (n.kind() != FieldNode::Kind::String) {
      c.Error(n, "a component reference \"@/path#Type\"");
      return;
    }
    Ref<T>* slot = &out;
    c.DeferComponent(n, n.AsString(), [slot](Component* comp) {
      T* t = dynamic_cast<T*>(comp);
      if (!t) return false;
      *slot = t;
      return true;
    });
  }
};

// "asset:design/stages#12" design-record references.
template <class T>
struct FieldCodec<const T*, std::enable_if_t<std::is_base_of_v<DesignAsset, T>>> {
  static void Read(const FieldNode& n, FieldContext& c, const T*& out) {
    if (n.kind() == FieldNode::Kind::Null) {
      out = nullptr;
      return;
    }
    if (n.kind() != FieldNode::Kind::String) {
      c.Error(n, "a design reference \"asset:design/<file>#<id>\"");
      return;
    }
    out = dynamic_cast<const T*>(c.Design(n, n.AsString(), typeid(T)));
  }
};
// The same for the few records code writes at run time (the stage id): the
// records belong to the engine's Assets system, which outlives every scene.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DesignAsset, T> && !std::is_const_v<T>>> {
  static void Read(const FieldNode& n, FieldContext& c, T*& out) {
    const T* record = nullptr;
    FieldCodec<const T*>::Read(n, c, record);
    out = const_cast<T*>(record);
  }
};

// Objects keyed by name ({"en": ..., "ko": ...}), read in authored order.
template <class M>
struct FieldCodec<std::map<std::string, M>> {
  static void Read(const FieldNode& n, FieldContext& c, std::map<std::string, M>& out) {
    if (n.kind() != FieldNode::Kind::Object) {
      c.Error(n, "an object");
      return;
    }
    out.clear();
    for (const std::string& key : n.Keys()) FieldCodec<M>::Read(*n.Member(key), c, out[key]);
  }
};

// A clip of the audio system by name: "sound:reload" (null reads as none).
struct SoundName {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const SoundName&) const = default;
};
template <>
struct FieldCodec<SoundName> {
  static void Read(const FieldNode& n, FieldContext& c, SoundName& out);
};

// ---- the registry ----

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    const std::vector<FieldInfo>* fields;
  };
  struct DesignEntry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DesignAsset>()> create;
    const std::vector<FieldInfo>* fields;
  };

  template <class T>
  void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    entries_.push_back({std::move(name), std::type_index(typeid(T)), [] { return MakeComponent<T>(); }, FieldsOf<T>()});
  }
  template <class T>
  void RegisterDesign(std::string name) {
    static_assert(std::is_base_of_v<DesignAsset, T>);
    designs_.push_back(
        {std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, FieldsOf<T>()});
  }

  // A plain data file ("lang/words.json") read strictly into a T by the
  // asset checker (the game reads it with Assets::ReadData).
  struct DataEntry {
    std::string path;
    std::string name;
    std::function<std::shared_ptr<void>()> create;
    const std::vector<FieldInfo>* fields;
  };
  template <class T>
  void RegisterData(std::string path) {
    data_.push_back({std::move(path), RecordTypeName(typeid(T)),
                     [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }, &DescribedFields<T>()});
  }
  const std::vector<DataEntry>& dataFiles() const { return data_; }

  // Checks of a whole built scene that `quorl validate` runs, for a
  // component that needs a partner elsewhere in its scene: each appends its
  // problems, one message each. The scene is built but nothing of it ran.
  using SceneCheck = std::function<void(const Scene& scene, std::vector<std::string>& problems)>;
  void AddSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }
  const std::vector<SceneCheck>& sceneChecks() const { return sceneChecks_; }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  // The registered name of a component's own type ("" when unregistered).
  std::string NameOf(const Component& c) const;
  const DesignEntry* FindDesign(std::string_view name) const;
  const DesignEntry* FindDesign(std::type_index type) const;
  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<DesignEntry>& designs() const { return designs_; }

 private:
  template <class T>
  static const std::vector<FieldInfo>* FieldsOf() {
    if constexpr (Describable<T>) {
      return &DescribedFields<T>();
    } else {
      static const std::vector<FieldInfo> none;
      return &none;
    }
  }
  std::vector<Entry> entries_;
  std::vector<DesignEntry> designs_;
  std::vector<DataEntry> data_;
  std::vector<SceneCheck> sceneChecks_;
};

}  // namespace engine
