/*
 * Answers which build this is, from the value compiled in or from an override held by one engine.
 * A query looks for a BuildEnvOverride in the engine first and falls back to the compiled value.
 * Since the override is a system of that engine, other engines do not see it.
 */
#include "lib/test/build_env.h"

#include <memory>

#include "engine/engine.h"

#ifndef QUORL_BUILD_ENV_VALUE
// With no value from the build, this is production.
#define QUORL_BUILD_ENV_VALUE 0
#endif

namespace Orvo::Test {

namespace {

// Keeps the cast in CompiledBuildEnv() within the enumerators: a 3 stops the compilation.
static_assert(QUORL_BUILD_ENV_VALUE >= 0 && QUORL_BUILD_ENV_VALUE <= 2, "QUORL_BUILD_ENV_VALUE is 0, 1 or 2");

// A test's choice, held by the engine it was made for.
class BuildEnvOverride final : public engine::System {
 public:
  explicit BuildEnvOverride(BuildEnv env) : env(env) {}
  BuildEnv env;
};

}  // namespace

BuildEnv CompiledBuildEnv() { return static_cast<BuildEnv>(QUORL_BUILD_ENV_VALUE); }

BuildEnv CurrentBuildEnv(const engine::Engine& engine) {
  if (const auto* o = engine.Get<BuildEnvOverride>()) return o->env;
  return CompiledBuildEnv();
}

BuildEnv CurrentBuildEnv() {
  if (!engine::Engine::HasCurrent()) return CompiledBuildEnv();
  return CurrentBuildEnv(engine::Engine::Current());
}

std::string_view BuildEnvName(BuildEnv env) {
  switch (env) {
    case BuildEnv::production:
      return "production";
    case BuildEnv::internal:
      return "internal";
    case BuildEnv::editor:
      return "editor";
  }
  // Reached only by a value outside the enumerators.
  return "production";
}

bool IsEditorEnv(BuildEnv env) { return env == BuildEnv::editor; }
bool IsInternalTestEnv(BuildEnv env) { return env == BuildEnv::internal || env == BuildEnv::editor; }

namespace testing {
void OverrideBuildEnv(engine::Engine& engine, BuildEnv env) {
  if (auto* o = engine.Get<BuildEnvOverride>()) {
    // A second override changes the existing system instead of adding another.
    o->env = env;
    return;
  }
  engine.Add(std::make_unique<BuildEnvOverride>(env));
}
}  // namespace testing

}  // namespace Orvo::Test
