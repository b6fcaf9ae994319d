// A simple particle system: particles are emitted at rateOverTime per second
// from a circle of `shape.radius` around the object, fly outwards within
// `shape.arc` degrees about the object's up direction at startSpeed, fall with
// gravityModifier x 9.81, and live startLifetime seconds. Size and colour may
// change over a particle's life. Particles live in world space and use game
// time (or real time with main.useUnscaledTime).
#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public RendererComponent {
 public:
  struct MainModule {
    float duration = 5;  // seconds of emission per cycle
    bool loop = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 200;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    static void Describe(Fields<MainModule>& f);
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    static void Describe(Fields<EmissionModule>& f);
  };
  struct ShapeModule {
    float radius = 0;
    float arc = 360;  // degrees, centred on the object's up
    static void Describe(Fields<ShapeModule>& f);
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 0);
    static void Describe(Fields<SizeOverLifetimeModule>& f);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
    static void Describe(Fields<ColorOverLifetimeModule>& f);
  };

  // Authored settings; change them freely while playing.
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  std::shared_ptr<const Sprite> sprite;  // null: a round dot

  // Starts (or restarts) emitting.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits `count` particles at once.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing or with live particles.
  bool IsAlive() const { return playing_ || live_ > 0; }
  int particleCount() const { return live_; }

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void Draw(Renderer& renderer, const Affine2& worldToOutput) override;

  static void Describe(Fields<ParticleSystem>& f);

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float z;
    float age;
    float lifetime;
    float size;
    Color color;
  };
  void Spawn(int count);
  void EnsureCapacity();

  std::vector<Particle> particles_;  // the first live_ are alive
  int live_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace engine
