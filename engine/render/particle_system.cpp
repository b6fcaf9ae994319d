/*
 * Simulates particles in one array whose first live_ entries are alive, and draws them as scaled,
 * tinted sprites. Each frame first ages and moves what is alive, then turns elapsed time into new
 * particles, which Spawn appends at the end of the live range. Emit reaches Spawn directly, so
 * bursts work whether or not the system is playing. Drawing changes no particle.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

void ParticleSystem::MainModule::Describe(Fields<MainModule>& f) {
  f("duration", &MainModule::duration)("loop", &MainModule::loop)("startLifetime", &MainModule::startLifetime)(
      "startSpeed", &MainModule::startSpeed)("startSize", &MainModule::startSize)(
      "startColor", &MainModule::startColor)("gravityModifier", &MainModule::gravityModifier)(
      "maxParticles", &MainModule::maxParticles)("playOnAwake", &MainModule::playOnAwake)("useUnscaledTime",
                                                                                          &MainModule::useUnscaledTime);
}
void ParticleSystem::EmissionModule::Describe(Fields<EmissionModule>& f) {
  f("enabled", &EmissionModule::enabled)("rateOverTime", &EmissionModule::rateOverTime);
}
void ParticleSystem::ShapeModule::Describe(Fields<ShapeModule>& f) {
  f("radius", &ShapeModule::radius)("arc", &ShapeModule::arc);
}
void ParticleSystem::SizeOverLifetimeModule::Describe(Fields<SizeOverLifetimeModule>& f) {
  f("enabled", &SizeOverLifetimeModule::enabled)("size", &SizeOverLifetimeModule::size);
}
void ParticleSystem::ColorOverLifetimeModule::Describe(Fields<ColorOverLifetimeModule>& f) {
  f("enabled", &ColorOverLifetimeModule::enabled)("color", &ColorOverLifetimeModule::color);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.Base<RendererComponent>();
  f("main", &ParticleSystem::main)("emission", &ParticleSystem::emission)("shape", &ParticleSystem::shape)(
      "sizeOverLifetime", &ParticleSystem::sizeOverLifetime)("colorOverLifetime", &ParticleSystem::colorOverLifetime)(
      "sprite", &ParticleSystem::sprite);
}

// The array grows but never shrinks, while live_ is cut to the current limit: lowering
// maxParticles from 200 to 50 with 120 alive keeps the first 50. A negative limit counts as 0.
void ParticleSystem::EnsureCapacity() {
  const size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
  if (particles_.size() < cap) particles_.resize(cap);
  live_ = std::min(live_, static_cast<int>(cap));
}

// Restarts the cycle and forgets any owed fraction of a particle, but leaves live particles in
// place.
void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  EnsureCapacity();
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { live_ = 0; }

void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  Spawn(count);
}

// The object's place and heading are read once for all `count`: its world
// rotation walks the parents, and a burst spawns dozens.
void ParticleSystem::Spawn(int count) {
  // Only the free room is filled: with a limit of 200 and 190 alive, a request for 50 yields 10.
  count = std::min(count, std::min(main.maxParticles, static_cast<int>(particles_.size())) - live_);
  if (count <= 0) return;
  Scene* owner = scene();
  RandomGenerator& rng = owner && owner->engine() ? owner->engine()->random() : Engine::Current().random();
  const Vector3 origin = transform().position();
  // Up of the object, turned by a random angle inside the arc.
  const Vector3 up3 = transform().rotation() * Vector3{0, 1, 0};
  const float base = std::atan2(up3.y, up3.x);
  // Half the arc lies on either side of the heading: an unrotated object points at 90 degrees, so
  // an arc of 90 spans 45 to 135.
  const float half = std::clamp(shape.arc, 0.0f, 360.0f) * 0.5f * kDeg2Rad;
  for (int i = 0; i < count; ++i) {
    const float a = base + rng.Range(-half, half);
    const Vector2 dir{std::cos(a), std::sin(a)};
    Particle& p = particles_[static_cast<size_t>(live_++)];
    p.position = origin.xy() + dir * (shape.radius * rng.Value());
    p.velocity = dir * main.startSpeed;
    p.z = origin.z;
    p.age = 0;
    // The lower bound keeps the division by lifetime in Draw away from zero.
    p.lifetime = std::max(1e-3f, main.startLifetime);
    p.size = main.startSize;
    p.color = main.startColor;
  }
}

void ParticleSystem::onEnable() {
  EnsureCapacity();
  if (main.playOnAwake) Play();
}

// Clearing as well means that a re-enabled system starts empty instead of resuming old particles.
void ParticleSystem::onDisable() {
  Stop();
  Clear();
}

void ParticleSystem::onFrame() {
  const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt <= 0) return;
  EnsureCapacity();
  // Age and move; dead particles are replaced by the last live one.
  const Vector2 gravity{0, -9.81f * main.gravityModifier};
  for (int i = 0; i < live_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put so that the particle moved into this slot is still aged and moved this frame.
      // Removal therefore changes the array order, and with it the drawing order.
      p = particles_[static_cast<size_t>(--live_)];
      continue;
    }
    // Velocity is updated before position, so gravity already affects the step in which it is
    // applied.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  // Tested only after the loop above, so particles of a stopped system still move and expire.
  if (!playing_ || !emitting_) return;
  cycleTime_ += dt;
  if (emission.enabled && emission.rateOverTime > 0) {
    // The fraction carries over between frames: at 10 per second and 0.016 s a frame adds 0.16, so
    // the seventh reaches 1.12, spawns one and keeps 0.12.
    emitDebt_ += emission.rateOverTime * dt;
    int due = 0;
    while (emitDebt_ >= 1) {
      emitDebt_ -= 1;
      ++due;
    }
    Spawn(due);
  }
  if (cycleTime_ >= main.duration) {
    if (main.loop) {
      // Keeps the overshoot, so 5.01 s into a 5 s cycle becomes 0.01. The lower bound avoids fmod
      // by zero, which gives NaN.
      cycleTime_ = std::fmod(cycleTime_, std::max(1e-3f, main.duration));
    } else {
      emitting_ = false;
      playing_ = false;
    }
  }
}

void ParticleSystem::Draw(Renderer& renderer, const Affine2& m) {
  static const std::shared_ptr<const Sprite> dot = [] {
    auto s = std::make_shared<Sprite>(*MakeEllipseSprite("particle", {1, 1}, Color::white()));
    s->pixelsPerUnit = 24;  // a coarse circle is plenty for a dot
    return std::shared_ptr<const Sprite>(std::move(s));
  }();
  const std::shared_ptr<const Sprite>& s = sprite ? sprite : dot;
  // A particle's size is the length of the sprite's longer side: a 2 by 1 sprite at size 0.2 gets
  // k = 0.1 and is drawn 0.2 by 0.1.
  const float unit = std::max(s->size.x, s->size.y);
  if (unit <= 0) return;
  for (int i = 0; i < live_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    const float t = p.age / p.lifetime;
    float size = p.size;
    if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(t);
    Color c = p.color;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(t);
    if (size <= 0 || c.a <= 0) continue;
    const float k = size / unit;
    renderer.DrawSprite(s, m * Affine2::Translation(p.position) * Affine2::Scaling({k, k}), c);
  }
}

}  // namespace engine
