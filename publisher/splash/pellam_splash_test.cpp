// The splash's scene contract as `quorl validate` checks it.
#include "publisher/splash/pellam_splash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/validate.h"
#include "engine/scene/fields.h"
#include "engine/ui/register.h"
#include "publisher/core/register.h"

namespace Pellam {
namespace {

// Takes the place of AsyncSceneTransfer: the check looks up the base engine::SceneTransfer, so a
// registered subclass is enough to satisfy it, and Transfer() can stay empty because the test only
// needs the component to be present.
class TestTransfer : public engine::SceneTransfer {
 public:
  void Transfer() override {}
  static void Describe(engine::Fields<TestTransfer>&) {}
};

TEST(PellamSplashValidateTest, ASplashWithoutASceneTransferIsReported) {
  const struct {
    const char* name;
    const char* transfer;
    bool reported;
  } cases[] = {
      {"no SceneTransfer object", "", true},
      {"an object without the component", R"(, {"name": "SceneTransfer"})", true},
      {"a SceneTransfer", R"(, {"name": "SceneTransfer", "components": [{"type": "TestTransfer"}]})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    namespace fs = std::filesystem;
    // The process id keeps test processes running at once apart; the cases share one directory,
    // which is why each removes it at its end.
    const fs::path dir = fs::temp_directory_path() / ("pellam_splash_validate_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is closed and flushed at the end of this statement,
    // before RunValidate reads it.
    std::ofstream(dir / "scenes" / "Splash.scene.json")
        << R"({"objects": [{"name": "Logo", "components": [{"type": "Image"}, {"type": "PellamSplash"}]})" << c.transfer
        << "]}";
    engine::ComponentRegistry registry;
    engine::RegisterUIComponents(registry);
    RegisterPellamTypes(registry);
    registry.Register<TestTransfer>("TestTransfer");
    std::ostringstream out;
    const int code = engine::RunValidate(dir.string(), registry, out);
    // A non-zero code alone could come from another problem in the scene, so the message is
    // checked as well.
    EXPECT_EQ(code != 0, c.reported) << out.str();
    EXPECT_EQ(
        out.str().find("expected a scene object \"SceneTransfer\" with an AsyncSceneTransfer") != std::string::npos,
        c.reported)
        << out.str();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace Pellam
