// Small component and record types for the loader's tests, benchmark and
// fuzz target: one field of every authored field type, a lifecycle probe and
// two design record types. Header-only so that bench/ and the fuzz target can
// share them without putting them in the engine library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace engine::asset_test {

enum class Mood : int32_t { Calm = 0, Angry = 1, Sleepy = 5 };

}  // namespace engine::asset_test

template <>
struct engine::EnumInfo<engine::asset_test::Mood> {
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 5}};
};

namespace engine::asset_test {

// A nested value record (like a stage's target description).
struct Info {
  std::string name;
  int distance = 0;
  Vector3 position{};
  std::shared_ptr<const Sprite> sprite;

  static void Describe(Fields<Info>& f) {
    f("name", &Info::name)("distance", &Info::distance)("position", &Info::position)("sprite", &Info::sprite);
  }
};

struct Level : DesignAsset {
  int id = 0;
  Mood mood = Mood::Calm;
  float speed = 1;
  Info info;
  const Level* next = nullptr;
  Ref<SceneObject> anchor;  // never valid in a record: records outlive scenes

  static void Describe(Fields<Level>& f) {
    f("id", &Level::id)("mood", &Level::mood)("speed", &Level::speed)("info", &Level::info)("next", &Level::next)(
        "anchor", &Level::anchor);
  }
};

struct Gun : DesignAsset {
  std::string label;
  int capacity = 15;
  std::vector<const Level*> levels;
  SoundName shot;

  static void Describe(Fields<Gun>& f) {
    f("label", &Gun::label)("capacity", &Gun::capacity)("levels", &Gun::levels)("shot", &Gun::shot);
  }
};

class Probe;

// Every authored field type once.
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Vector2 v2{};
  Vector3 v3{};
  Color color = Color::white();
  AnimationCurve curve;
  Gradient gradient;
  Mood mood = Mood::Calm;
  std::shared_ptr<const Sprite> sprite;
  SoundName sound;
  Ref<SceneObject> target;
  Ref<Probe> probe;
  const Level* level = nullptr;
  Gun* gun = nullptr;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> targets;
  Info info;
  std::vector<Info> infos;
  std::map<std::string, float> weights;

  static void Describe(Fields<Everything>& f) {
    f("flag", &Everything::flag)("count", &Everything::count)("big", &Everything::big)("ratio", &Everything::ratio)(
        "precise", &Everything::precise)("label", &Everything::label)("v2", &Everything::v2)("v3", &Everything::v3)(
        "color", &Everything::color)("curve", &Everything::curve)("gradient", &Everything::gradient)(
        "mood", &Everything::mood)("sprite", &Everything::sprite)("sound", &Everything::sound)(
        "target", &Everything::target)("probe", &Everything::probe)("level", &Everything::level)(
        "gun", &Everything::gun)("numbers", &Everything::numbers)("targets", &Everything::targets)(
        "info", &Everything::info)("infos", &Everything::infos)("weights", &Everything::weights);
  }
};

// Notes what it saw at onCreate: references must be resolved by then.
class Probe : public Component {
 public:
  int value = 0;
  Ref<SceneObject> other;
  Ref<Probe> peer;

  bool created = false;
  int peerValueAtCreate = -1;
  std::string otherAtCreate;

  static void Describe(Fields<Probe>& f) { f("value", &Probe::value)("other", &Probe::other)("peer", &Probe::peer); }

  void onCreate() override {
    created = true;
    if (peer) peerValueAtCreate = peer->value;
    if (other) otherAtCreate = other->path();
  }
};

// A base with fields and a derived type that adds its own.
class Mover : public Component {
 public:
  float speed = 1;
  Vector2 direction{1, 0};
  static void Describe(Fields<Mover>& f) { f("speed", &Mover::speed)("direction", &Mover::direction); }
};
class Bouncer : public Mover {
 public:
  int bounces = 0;
  static void Describe(Fields<Bouncer>& f) { f.Base<Mover>()("bounces", &Bouncer::bounces); }
};

// No authored fields.
class Marker : public Component {};

inline void RegisterTestComponents(ComponentRegistry& r) {
  r.Register<Everything>("Everything");
  r.Register<Probe>("Probe");
  r.Register<Mover>("Mover");
  r.Register<Bouncer>("Bouncer");
  r.Register<Marker>("Marker");
  r.RegisterDesign<Level>("Level");
  r.RegisterDesign<Gun>("Gun");
}

}  // namespace engine::asset_test
