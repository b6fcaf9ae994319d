// Haptic pulses: warning, success, heavy impact. Desktop builds have nothing
// to buzz, so the default back end does nothing; tests use the recorder.
//
//   engine::Haptics::Current().Play(engine::HapticType::Success);
#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace engine {

enum class HapticType { Warning, Success, HeavyImpact };

const char* HapticTypeName(HapticType type);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type, double time) = 0;
};

struct RecordedHaptic {
  HapticType type;
  double time;  // real seconds since start-up
};

// Lists every pulse asked for.
class RecordingHapticsBackend final : public HapticsBackend {
 public:
  void Play(HapticType type, double time) override { pulses_.push_back({type, time}); }
  const std::vector<RecordedHaptic>& pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 private:
  std::vector<RecordedHaptic> pulses_;
};

enum class HapticsBackendKind {
  None,       // desktop: nothing happens
  Recording,  // tests
};

class Haptics final : public System {
 public:
  Haptics(Engine& engine, std::unique_ptr<HapticsBackend> backend, HapticsBackendKind kind);

  // The running engine's haptics; an engine without any gets None.
  static Haptics& Current();

  void Play(HapticType type);

  HapticsBackendKind kind() const { return kind_; }
  // The recorder, with the recording back end; null otherwise.
  RecordingHapticsBackend* recorder();

 private:
  Engine& engine_;
  std::unique_ptr<HapticsBackend> backend_;
  HapticsBackendKind kind_;
};

// Installing twice keeps the first.
Haptics& InstallHaptics(Engine& engine, HapticsBackendKind kind);

}  // namespace engine
