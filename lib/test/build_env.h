// Which kind of build this is: the shipped game (production), a build for
// the makers' testers (internal), or the makers' editing build (editor).
//
// The build decides once, at configure time: CMake's QUORL_BUILD_ENV
// (production, the default for `make`, CI and releases; internal, which
// `make internal` builds; editor). No flag, file or remote value can change
// it at run time, so a shipped game can never be talked into opening every
// stage. Tests alone pick another environment for one engine
// (testing::OverrideBuildEnv), to run both sides of every switch in one
// test program.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Engine;
}

namespace Orvo::Test {

enum class BuildEnv : uint8_t { production = 0, internal = 1, editor = 2 };

// The environment compiled into this build.
BuildEnv CompiledBuildEnv();
// The environment of `engine`: the compiled one, unless a test overrode it.
BuildEnv CurrentBuildEnv(const engine::Engine& engine);
BuildEnv CurrentBuildEnv();  // of the running engine
// "production", "internal", "editor".
std::string_view BuildEnvName(BuildEnv env);

// Editor-only objects exist only in the editor; an internal build treats
// them as production does. Internal-test-only objects take their internal
// side in the editor too.
bool IsEditorEnv(BuildEnv env);
bool IsInternalTestEnv(BuildEnv env);

namespace testing {
// For tests only: `engine` behaves as a build of `env` from now on.
void OverrideBuildEnv(engine::Engine& engine, BuildEnv env);
}  // namespace testing

}  // namespace Orvo::Test
