/*
 * Drives one particle system through its emission rate and two delayed calls. onCreate remembers
 * the authored rate, StartSimulation restores it, and StopSimulation sets it to zero and schedules
 * DeactivateParticle. With a positive stopAfter, onEnable runs that whole cycle by itself.
 */
#include "lib/pool/particle_player.h"

#include "engine/scene/scene_object.h"
#include "lib/test/logger.h"

namespace Orvo::Particle {

void ParticlePlayer::Describe(engine::Fields<ParticlePlayer>& f) {
  f("particle", &ParticlePlayer::particle);
  f("stopAfter", &ParticlePlayer::stopAfter);
}

void ParticlePlayer::onCreate() {
  if (!particle) particle = GetComponentInChildren<engine::ParticleSystem>(true);
  engine::ParticleSystem* system = particle.get();
  if (!system) {
    Test::Logger::Error("\"" + sceneObject()->name() + "\" has no particle system to play", "[ ParticlePlayer ]");
    return;
  }
  mainModule = &system->main;
  emissionModule = &system->emission;
  // Read once, before a stop can zero the rate; read later, it could save 0 and a restart would
  // emit nothing.
  savedRateOverTime = emissionModule->rateOverTime;
}

void ParticlePlayer::onEnable() {
  if (stopAfter <= 0) return;
  StartSimulation();
  Invoke(kStop, stopAfter, [this] { StopSimulation(); });
}

void ParticlePlayer::StartSimulation() {
  // Without this, a hide left from an earlier stop would switch off the restarted effect.
  CancelInvoke(kDeactivate);
  engine::ParticleSystem* system = particle.get();
  if (!system) return;
  system->sceneObject()->SetActive(true);
  if (emissionModule) emissionModule->rateOverTime = savedRateOverTime;
  // A system whose cycle has ended (or that was never started) starts over.
  if (!system->isPlaying()) system->Play();
}

void ParticlePlayer::StopSimulation() {
  if (emissionModule) emissionModule->rateOverTime = 0;
  // An explicit stop replaces the timed one, which would otherwise fire later and schedule the
  // hide anew.
  CancelInvoke(kStop);
  CancelInvoke(kDeactivate);
  const float lifetime = mainModule ? mainModule->startLifetime : 0.0f;
  Invoke(kDeactivate, lifetime, [this] { DeactivateParticle(); });
}

void ParticlePlayer::DeactivateParticle() {
  if (engine::ParticleSystem* system = particle.get()) system->sceneObject()->SetActive(false);
}

}  // namespace Orvo::Particle
