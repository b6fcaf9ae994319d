// The 2D physics world (Box2D underneath) and its queries.
//
//   engine::RaycastHit2D hits[10];
//   int n = engine::Physics2D::CircleCast(aim, radius, {0, 0}, 0.05f, hits, 1 << 8);
//   if (n > 0) Use(hits[0].collider->sceneObject());
//
// Queries see every transform change made so far, this frame included (code,
// tweens): before a query runs, colliders whose transform changed are moved,
// and rebuilt when their projected shape changed. Results come in a fixed order, so the same scene always gives
// the same first hit:
//   1. distance travelled along the cast before touching (0 when the circle
//      already overlaps at the origin),
//   2. then how far the circle's centre is from the collider at that moment
//      (0 when the centre lies inside it), so among overlapping colliders the
//      one under the centre comes first,
//   3. then the object's instance id (creation order), then the collider's.
// Layer masks select objects by layer: bit n stands for layer n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
namespace physics_detail {
struct Affine2;
struct ColliderRecord;
}  // namespace physics_detail

struct RaycastHit2D {
  Ref<Collider2D> collider;  // empty for "no hit"; stays safe after the collider is destroyed
  Vector2 point;             // where the cast first touches the collider's surface
  Vector2 normal;            // surface normal there, towards the cast (zero when overlapping at the origin)
  Vector2 centroid;          // centre of the cast circle at that moment
  float distance = 0;        // travelled along the direction
  float fraction = 0;        // distance / cast distance (0 for a cast of zero length)

  explicit operator bool() const { return static_cast<bool>(collider); }
  SceneObject* sceneObject() const;
  Rigidbody2D* rigidbody() const;
};

class Physics2D final : public System {
 public:
  static constexpr int kAllLayers = -1;
  // Longer casts are cut to this length (world units).
  static constexpr float kMaxCastDistance = 100000.0f;

  Physics2D();
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // ---- on the running engine (no hits when physics is not installed) ----
  static Physics2D* Instance();
  // Sweeps a circle from `origin` along `direction` (normalised; zero means
  // "stay", making it an overlap test) for `distance` units and fills
  // `results` with the colliders it touches, in the order above. Returns how
  // many were stored (at most results.size()); the entries after them are
  // cleared, so a kept results[0] never shows an older cast's hit.
  static int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                        std::span<RaycastHit2D> results, int layerMask = kAllLayers);
  // The first hit only.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                 int layerMask = kAllLayers);
  // The first collider containing the point (by object id), or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  static int OverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask = kAllLayers);

  // ---- this world ----
  int QueryCircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                      int layerMask = kAllLayers);
  int QueryOverlapPoint(Vector2 point, std::span<Collider2D*> results, int layerMask = kAllLayers);

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);  // default (0, -9.81)
  // Whether queries report trigger colliders (default true).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  // Contacts between the two layers are ignored (queries are not affected).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Pushes every pending transform and shape change to the world. Queries
  // and steps call it; game code never needs to.
  void SyncTransforms();
  // Advances the world by dt seconds (the engine calls this per fixed step).
  void Step(float dt);

  size_t bodyCount() const;      // registered rigid bodies
  size_t colliderCount() const;  // registered colliders
  size_t shapeCount() const;     // Box2D fixtures currently built

  // Frame loop hooks.
  void OnBeforeFixedSteps() override;
  void OnFixedStep(float dt) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  // Pushes one body's transform change now (a teleport through Rigidbody2D).
  void SyncBody(Rigidbody2D* body);
  void SyncColliderNow(const Collider2D* collider);
  // A collider's shape settings changed.
  void FlagGeometry(Collider2D* collider);
  // `forStep` also refreshes layers for contact filtering (queries read the
  // layer of each candidate live instead).
  void Sync(bool forStep);
  void SyncCollider(size_t index, bool forStep);
  // The phases of SyncCollider.
  void RefilterIfLayerChanged(physics_detail::ColliderRecord& r, int layer);
  void ReattachToNearestBody(physics_detail::ColliderRecord& r, SceneObject* object);
  // False (fixtures dropped until the transform is sane) for a world
  // transform that is not finite.
  bool PlaceBody(physics_detail::ColliderRecord& r, const physics_detail::Affine2& world,
                 physics_detail::Affine2& toBody);
  void RebuildFixtures(physics_detail::ColliderRecord& r, const physics_detail::Affine2& toBody);

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
};

// Adds the physics system to the engine (once; later calls return it).
Physics2D& InstallPhysics(Engine& engine);

}  // namespace engine
