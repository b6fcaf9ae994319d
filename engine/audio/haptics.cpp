/*
 * Passes haptic pulses to a single back end, chosen when the Haptics system is installed and owned
 * by it from then on. The engine owns the system; Current looks it up there and installs a silent
 * one if there is none, after which a later install can't change the kind. Pulses carry real time,
 * which runs on while game time is paused.
 */
#include "engine/audio/haptics.h"

#include "engine/log/log.h"

namespace engine {
namespace {

class NullHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticType, double) override {}
};

}  // namespace

const char* HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Warning:
      return "warning";
    case HapticType::Success:
      return "success";
    case HapticType::HeavyImpact:
      return "heavy impact";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

Haptics::Haptics(Engine& engine, std::unique_ptr<HapticsBackend> backend, HapticsBackendKind kind)
    : engine_(engine), backend_(std::move(backend)), kind_(kind) {}

Haptics& Haptics::Current() {
  Engine& e = Engine::Current();
  if (Haptics* h = e.Get<Haptics>()) return *h;
  return InstallHaptics(e, HapticsBackendKind::None);
}

void Haptics::Play(HapticType type) { backend_->Play(type, engine_.timeState().realtimeSinceStartup); }

RecordingHapticsBackend* Haptics::recorder() {
  // The cast relies on kind_ matching the object in backend_, which InstallHaptics ensures by
  // choosing both together.
  return kind_ == HapticsBackendKind::Recording ? static_cast<RecordingHapticsBackend*>(backend_.get()) : nullptr;
}

Haptics& InstallHaptics(Engine& engine, HapticsBackendKind kind) {
  if (Haptics* existing = engine.Get<Haptics>()) {
    Log::Warning("[ Haptics ] haptics are already installed; keeping the first");
    return *existing;
  }
  std::unique_ptr<HapticsBackend> backend;
  if (kind == HapticsBackendKind::Recording) {
    backend = std::make_unique<RecordingHapticsBackend>();
  } else {
    backend = std::make_unique<NullHapticsBackend>();
  }
  return *engine.Add(std::make_unique<Haptics>(engine, std::move(backend), kind));
}

}  // namespace engine
