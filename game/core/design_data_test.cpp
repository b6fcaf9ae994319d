// The shipped design data: assets/design/{rifles,rifle_design,stages,stage_design}.json.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/assets.h"
#include "engine/assets/load_context.h"
#include "game/core/register.h"
#include "game/core/rifle.h"
#include "game/core/stage.h"

namespace quorl {
namespace {

// Each test builds its own copy. The component types are registered first, then the assets are
// installed over the source tree's assets directory, and only then are the design files loaded.
// Load errors are collected in errors, so a test can report them together.
struct Loaded {
  Loaded() {
    RegisterCoreComponents(registry);
    assets = &engine::Assets::Install(e, std::string(QUORL_SOURCE_DIR) + "/assets", registry);
    engine::ErrorSink sink(&errors);
    for (const char* f : {"design/rifles", "design/rifle_design", "design/stages", "design/stage_design"})
      files.push_back(assets->LoadDesignFile(f, sink));
  }
  // Everything but references to sprites, which the sprite library provides.
  std::vector<std::string> OtherErrors() const {
    // The filter goes by message text: an error whose message contains "sprite" is dropped,
    // whatever its cause, so wording decides what the tests see.
    std::vector<std::string> out;
    for (const auto& err : errors)
      if (err.message.find("sprite") == std::string::npos) out.push_back(err.ToString());
    return out;
  }
  // Declared before e and so destroyed after it, because Install is given this registry.
  engine::ComponentRegistry registry;
  engine::Engine e;
  engine::Assets* assets = nullptr;
  std::vector<engine::AssetError> errors;
  // One entry per name in the constructor's list, in that order. An entry can be null, which the
  // first test checks for.
  std::vector<engine::Assets::DesignFile*> files;
};

TEST(DesignDataTest, OneRifleRecordPerRifleID) {
  Loaded l;
  for (auto* f : l.files) ASSERT_NE(f, nullptr);
  // Comparing with an empty list instead of testing empty() makes a failure print the messages.
  EXPECT_EQ(l.OtherErrors(), std::vector<std::string>{});
  auto designs = l.assets->Records<RifleDesign>("design/rifle_design");
  ASSERT_EQ(designs.size(), 1u);
  const RifleDesign& design = *designs[0];
  ASSERT_EQ(design.Count(), kRifleCount);
  std::set<std::string> sprites;
  // Ids start at 1 and have no gaps: with the count equal to kRifleCount, each id up to it must
  // give a record.
  for (int id = 1; id <= kRifleCount; ++id) {
    SCOPED_TRACE(id);
    const Rifle* r = design.Get(static_cast<RifleID>(id));
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->speed, 0);
    EXPECT_GT(r->capacity, 0);
    EXPECT_GT(r->caliber, 0.0f);
    EXPECT_FALSE(r->shootSound.empty());
    EXPECT_FALSE(r->bulletTrail.colorKeys().empty());
  }
  const Rifle* def = design.Get(RifleID::defaultRifle);
  // These pin the shipped values of the default rifle, so a balance change in the JSON needs the
  // same change here.
  EXPECT_EQ(def->speed, 100);
  EXPECT_EQ(def->capacity, 15);
  EXPECT_FLOAT_EQ(def->caliber, 0.01f);
}

TEST(DesignDataTest, StagesAndTheirAliases) {
  Loaded l;
  EXPECT_EQ(l.OtherErrors(), std::vector<std::string>{});
  auto designs = l.assets->Records<StageDesign>("design/stage_design");
  ASSERT_EQ(designs.size(), 1u);
  const StageDesign& design = *designs[0];
  ASSERT_GT(design.Count(), 0);
  for (int id = 1; id <= design.Count(); ++id) {
    const Stage* s = design.Get(id);
    ASSERT_NE(s, nullptr) << id;
    EXPECT_FALSE(s->target.name.empty());
    EXPECT_GT(s->target.mDistance, 0);
  }
  // A role is found by its first stage; a second one would never be reached.
  for (const auto& entry : engine::EnumInfo<StageAlias>::entries) {
    // Value 0 is exempt, so several stages may share it.
    if (entry.value == 0) continue;
    int n = 0;
    // Each match adds 1. If stages 2 and 7 had the same alias, n would be 2 and the check would
    // fail with the alias name.
    for (const Stage* s : design.stages) n += s->alias == static_cast<StageAlias>(entry.value);
    EXPECT_LE(n, 1) << entry.name;
  }
}

}  // namespace
}  // namespace quorl
