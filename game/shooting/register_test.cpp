// The shooting types load from scene files under their names, with their
// authored fields.
#include "game/shooting/register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/rifles/rifle_saver.h"
#include "game/shooting/aim_line.h"
#include "game/shooting/bullet.h"
#include "game/shooting/cartridge.h"
#include "game/shooting/sniper.h"

namespace quorl {
namespace {

// The registry is filled once and each name is looked up in turn. EXPECT rather than ASSERT keeps
// the loop going, so one run lists all the missing names, each printed by the streamed message.
TEST(ShootingRegisterTest, EveryTypeIsRegisteredByName) {
  engine::ComponentRegistry registry;
  RegisterShootingComponents(registry);
  for (const char* name :
       {"AimLine", "Scope", "AimHelper", "AimTracker", "TapToShootScreenButton", "Sniper", "Bullet", "Cartridge"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

// Loads one scene string in which curves come in both forms a field accepts, a name ("linear",
// "easeInOut") and a list of four-number keys, then reads the values back from the components.
TEST(ShootingRegisterTest, AuthoredFieldsLoadFromASceneFile) {
  engine::ComponentRegistry registry;
  RegisterShootingComponents(registry);
  engine::Engine engine;
  std::vector<std::string> errors;
  engine::Scene* scene = engine::LoadSceneFromString(engine, registry, R"({"objects": [
    {"name": "HorizontalAimLine", "components": [{"type": "AimLine", "sway": [0, 3.5], "swayRandom": [0, 0.5],
      "aim": [0, 2], "duration": 1.4, "aimSound": "aim2", "lockCurve": "linear",
      "positiveSwayCurve": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]], "negativeSwayCurve": "easeInOut"}]},
    {"name": "Sniper", "components": [{"type": "Sniper", "shootSound": "shoot2"}]},
    {"name": "Bullet", "components": [{"type": "Bullet", "hitSound": "hit2", "missSound": "miss2"}]},
    {"name": "Cartridge", "components": [{"type": "Cartridge", "primaryCapacity": 9}]}
  ]})",
                                                     "shooting.scene.json", &errors);
  // ASSERT stops the test here, because the checks below dereference the scene.
  ASSERT_NE(scene, nullptr);
  // front() on an empty vector is undefined, so the message picks the first error only when there
  // is one.
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  auto* line = scene->FindObject("HorizontalAimLine")->GetComponent<AimLine>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->sway.y, 3.5f);
  EXPECT_EQ(line->swayRandom.y, 0.5f);
  EXPECT_EQ(line->aim.y, 2.0f);
  // Read through GetOriginDuration(), the value from which Scope scales a stage's duration.
  EXPECT_EQ(line->GetOriginDuration(), 1.4f);
  EXPECT_EQ(line->aimSound, "aim2");
  // One key for each of the three inner arrays in the scene string. The two named curves are
  // checked only for having been filled at all.
  EXPECT_EQ(line->positiveSwayCurve.length(), 3u);
  EXPECT_FALSE(line->negativeSwayCurve.empty());
  EXPECT_FALSE(line->lockCurve.empty());
  EXPECT_EQ(scene->FindObject("Sniper")->GetComponent<Sniper>()->shootSound, "shoot2");
  EXPECT_EQ(scene->FindObject("Bullet")->GetComponent<Bullet>()->hitSound, "hit2");
  EXPECT_EQ(scene->FindObject("Bullet")->GetComponent<Bullet>()->missSound, "miss2");
  EXPECT_EQ(scene->FindObject("Cartridge")->GetComponent<Cartridge>()->primaryCapacity, 9);
}

}  // namespace
}  // namespace quorl
