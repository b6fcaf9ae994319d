// Starts and gracefully stops a particle effect. StopSimulation stops the
// emission at once and lets the live particles finish their lifetime; only
// then is the effect's object deactivated (which returns a pooled effect to
// its pool). A StartSimulation before that moment cancels the hide and
// emits again at the authored rate.
//
// `stopAfter` (our addition) makes a one-shot puff: every time the object is
// enabled the effect starts, and `stopAfter` game seconds later it stops
// gracefully, so a pooled puff hands itself back once it has faded.
#pragma once

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace Orvo::Particle {

class ParticlePlayer : public engine::Component {
 public:
  // Authored. The effect; when unset, the first particle system on this
  // object or below it.
  engine::Ref<engine::ParticleSystem> particle;
  // Seconds after each enable at which the emission stops; 0 keeps emitting
  // until StopSimulation.
  float stopAfter = 0;

  void onCreate() override;
  void onEnable() override;

  void StartSimulation();
  void StopSimulation();
  void DeactivateParticle();

  float SavedRateOverTime() const { return savedRateOverTime; }

  static void Describe(engine::Fields<ParticlePlayer>& f);

 private:
  // Delayed-call keys, short enough to be stored without a heap allocation.
  static constexpr const char* kDeactivate = "Deactivate";
  static constexpr const char* kStop = "StopEmission";

  engine::ParticleSystem::MainModule* mainModule = nullptr;
  engine::ParticleSystem::EmissionModule* emissionModule = nullptr;
  float savedRateOverTime = 0;
};

}  // namespace Orvo::Particle
