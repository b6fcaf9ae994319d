// Every engine system the game runs with, installed in one fixed order. The
// app, the test world and the benchmarks differ only in their back ends.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/haptics.h"
#include "engine/render/renderer.h"

namespace engine {

class Engine;

struct SystemsOptions {
  AudioBackendKind audio = AudioBackendKind::None;
  AudioOptions audioOptions;
  HapticsBackendKind haptics = HapticsBackendKind::None;
  RenderOptions render;  // backend None draws nothing
};

// Prefs, input, physics, tweens (with the colour binders), audio, haptics,
// the renderer and the UI. Returns the renderer.
Renderer& InstallSystems(Engine& engine, const SystemsOptions& options);

}  // namespace engine
