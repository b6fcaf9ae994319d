// A 2D rigid body: makes its object and the colliders on it and below it move
// under gravity, velocity and contacts.
//
// Physics steps in fixed steps of 0.02 s of scaled time (none while the game
// is paused). Before each step, transforms changed by code or tweens are
// pushed to the world (a moved body is teleported and woken); after it, the
// bodies that moved write their position and rotation back to their objects.
// Only the XY position and the turn about the world z axis are written; the
// object's z and any tilt or mirror stay as they were.
//
// Settings made while the body is out of the world (object inactive, component
// disabled) are kept and apply when it enters.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class Physics2D;
namespace physics_detail {
struct BodyRecord;
}

enum class ForceMode2D : int32_t {
  Force = 0,    // applied over the next step (units: mass x distance / s^2)
  Impulse = 1,  // an instant change of momentum (mass x distance / s)
};

class Rigidbody2D final : public Component {
 public:
  enum class BodyType : int32_t {
    Dynamic = 0,    // moved by gravity, forces and contacts
    Kinematic = 1,  // moved only by its velocity; pushes dynamic bodies
    Static = 2,     // never moves
  };

  ~Rigidbody2D() override;
  void onEnable() override;
  void onDisable() override;

  BodyType bodyType() const { return bodyType_; }
  void SetBodyType(BodyType type);
  bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }
  // True: Kinematic; false: Dynamic.
  void SetIsKinematic(bool kinematic);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // With useAutoMass off (the default) the body weighs `mass` whatever its
  // colliders; with it on, the colliders' area times density.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool autoMass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // World position and rotation (degrees) of the body. Setting either moves
  // the object at once, teleports the body and wakes it.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 worldCenterOfMass() const;

  // Dynamic bodies only. An impulse changes the velocity by impulse / mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Counter-clockwise; an impulse changes the angular velocity by
  // impulse / inertia radians per second.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // A sleeping body does not move until woken: by WakeUp, a velocity, a force,
  // a teleport, or a contact with an awake body. Sleep() stops it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }

  static void Describe(Fields<Rigidbody2D>& f);

 private:
  friend class Physics2D;
  // Box2D derives mass from the shapes; a fixed `mass` rescales it, keeping
  // the centre of mass and the shape of the inertia. Called whenever the
  // shapes, the type or the mass settings change.
  void ApplyMassSettings();

  BodyType bodyType_ = BodyType::Dynamic;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;

  // Kept while out of the world.
  Vector2 velocity_{};
  float angularVelocity_ = 0;  // degrees per second
  bool awake_ = true;

  Physics2D* world_ = nullptr;
  physics_detail::BodyRecord* record_ = nullptr;
};

template <>
struct EnumInfo<Rigidbody2D::BodyType> {
  static constexpr EnumEntry entries[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
};

}  // namespace engine
