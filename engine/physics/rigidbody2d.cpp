/*
 * Keeps a body's settings in member fields and mirrors them onto a Box2D body while `record_` is
 * set. Setting changes are stored first and then forwarded; without a record the stored value
 * waits. Motion and pose getters prefer the live body and fall back to the fields or the
 * transform. Changes of type, mass or rotation lock end in ApplyMassSettings, because Box2D
 * recomputes mass on its own. Angles are degrees at this interface and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

using physics_detail::Affine2;
using physics_detail::FromB2;
using physics_detail::IsFinite;
using physics_detail::ToB2;
using physics_detail::WorldOf;

Rigidbody2D::~Rigidbody2D() {
  // Covers destruction while still registered, since the world's record holds a raw pointer to
  // this component.
  if (world_) world_->Unregister(this);
}

void Rigidbody2D::onEnable() {
  // With no physics world the body stays unregistered, and every method takes its
  // `record_`-is-null path.
  if (Physics2D* w = WorldOf(*this)) w->Register(this);
}

void Rigidbody2D::onDisable() {
  if (world_) world_->Unregister(this);
}

void Rigidbody2D::Describe(Fields<Rigidbody2D>& f) {
  f("bodyType", &Rigidbody2D::bodyType_)("mass", &Rigidbody2D::mass_)("useAutoMass", &Rigidbody2D::useAutoMass_)(
      "gravityScale", &Rigidbody2D::gravityScale_)("drag", &Rigidbody2D::drag_)(
      "angularDrag", &Rigidbody2D::angularDrag_)("freezeRotation", &Rigidbody2D::freezeRotation_);
}

void Rigidbody2D::ApplyMassSettings() {
  if (!record_) return;
  b2Body* b = record_->body;
  if (b->GetType() != b2_dynamicBody) return;
  // Starts again from the shapes' own mass, so repeated calls never rescale an already rescaled
  // value.
  b->ResetMassData();
  if (useAutoMass_) return;
  b2MassData automatic;
  b->GetMassData(&automatic);  // I about the body origin
  b2MassData wanted;
  // Describe binds `mass_` directly, past the check in SetMass, so the floor is applied here too.
  wanted.mass = std::max(mass_, 1e-4f);
  wanted.center = automatic.center;
  wanted.I = 0;
  const float cc = b2Dot(automatic.center, automatic.center);
  if (automatic.mass > 0 && automatic.I > 0) {
    const float aboutCentre = (automatic.I - automatic.mass * cc) * (wanted.mass / automatic.mass);
    // Box2D asserts a positive inertia about the centre after taking the
    // parallel-axis term back out; drop rotation inertia rather than risk it.
    if (aboutCentre > 1e-4f * wanted.mass * cc && aboutCentre > 1e-12f) {
      wanted.I = aboutCentre + wanted.mass * cc;
      // Repeats Box2D's subtraction in floats: a large mass * cc can swallow a small inertia in
      // rounding.
      if (!(wanted.I - wanted.mass * cc > 0.0f)) wanted.I = 0;
    }
  }
  b->SetMassData(&wanted);
}

void Rigidbody2D::SetBodyType(BodyType type) {
  bodyType_ = type;
  if (!record_) return;
  // Box2D's SetType resets the mass to the shapes' value, so a fixed mass has to be put back
  // afterwards.
  record_->body->SetType(ToB2(type));
  ApplyMassSettings();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

Vector2 Rigidbody2D::velocity() const { return record_ ? FromB2(record_->body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!IsFinite(velocity)) return;
  if (bodyType_ == BodyType::Static) velocity = {};
  velocity_ = velocity;
  if (record_) record_->body->SetLinearVelocity(ToB2(velocity));  // wakes the body unless zero
}

float Rigidbody2D::angularVelocity() const {
  return record_ ? record_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  if (bodyType_ == BodyType::Static) degreesPerSecond = 0;
  angularVelocity_ = degreesPerSecond;
  if (record_) record_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (record_) {
    record_->body->SetGravityScale(scale);
    // A sleeping body is not integrated, so it would ignore the new gravity until something else
    // woke it.
    record_->body->SetAwake(true);
  }
}

float Rigidbody2D::mass() const {
  // Only a live dynamic body has a shape-derived mass to report; Box2D gives the other types zero.
  if (record_ && useAutoMass_ && record_->body->GetType() == b2_dynamicBody) return record_->body->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    Log::Warningf("[ Physics2D ] Rigidbody2D on \"{}\": mass must be positive, got {}; using 0.0001",
                  sceneObject() ? sceneObject()->path() : std::string("?"), mass);
    mass = 1e-4f;
  }
  mass_ = mass;
  ApplyMassSettings();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  useAutoMass_ = autoMass;
  ApplyMassSettings();
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (record_) record_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (record_) record_->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!record_) return;
  // This also resets the mass data in Box2D, hence the call below.
  record_->body->SetFixedRotation(freeze);
  ApplyMassSettings();
}

Vector2 Rigidbody2D::position() const {
  if (record_) return FromB2(record_->body->GetPosition());
  return transform().position().xy();
}

void Rigidbody2D::SetPosition(Vector2 position) {
  if (!IsFinite(position)) return;
  Transform& t = transform();
  const Vector3 old = t.position();
  t.SetPosition({position.x, position.y, old.z});
  if (!record_) return;
  world_->SyncBody(this);
  // Wakes explicitly because setting the position it already has changes no transform, yet must
  // still wake it.
  record_->body->SetAwake(true);
}

float Rigidbody2D::rotation() const {
  if (record_) return record_->body->GetAngle() * kRad2Deg;
  return physics_detail::PoseOf(Affine2::FromWorld(transform().localToWorldMatrix())).angle * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  // Turn about world z by the difference, so a tilt or mirror is kept.
  Transform& t = transform();
  const float current = physics_detail::PoseOf(Affine2::FromWorld(t.localToWorldMatrix())).angle * kRad2Deg;
  // Multiplying on the left turns in world space, after the existing rotation: from 20 to 30
  // degrees applies a 10 degree turn.
  t.SetRotation(Quaternion::AngleAxis(degrees - current, {0, 0, 1}) * t.rotation());
  if (!record_) return;
  world_->SyncBody(this);
  record_->body->SetAwake(true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (record_) return FromB2(record_->body->GetWorldCenter());
  return transform().position().xy();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!IsFinite(force) || bodyType_ != BodyType::Dynamic) return;
  // An impulse can be banked as velocity, 6 on mass 2 adding 3, and uses `mass_` even with
  // automatic mass. A continuous force has no step to act over and is dropped.
  if (!record_) {
    if (mode == ForceMode2D::Impulse) velocity_ += force / std::max(mass_, 1e-4f);
    return;
  }
  if (mode == ForceMode2D::Impulse) {
    record_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    record_->body->ApplyForceToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || bodyType_ != BodyType::Dynamic || !record_) return;
  if (mode == ForceMode2D::Impulse) {
    record_->body->ApplyAngularImpulse(torque, true);
  } else {
    record_->body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::Sleep() {
  awake_ = false;
  // Box2D zeroes the velocities of a body put to sleep; the stored copies must agree for when the
  // record is gone.
  velocity_ = {};
  angularVelocity_ = 0;
  if (record_) record_->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  awake_ = true;
  if (record_) record_->body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return record_ ? !record_->body->IsAwake() : !awake_; }

}  // namespace engine
