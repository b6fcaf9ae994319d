#include "game/results/grade_saver.h"

#include <gtest/gtest.h>

#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

class GradeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Build();
    s.Tick();
  }
  TargetScene s;
  GradeSaver& saver() { return *s.gradeSaver; }
};

TEST_F(GradeStoreTest, GradesOnlyImprove) {
  EXPECT_EQ(saver().GetSavedGrade(1), std::nullopt);
  saver().SetSavedGrade(1, Grade::A);
  EXPECT_EQ(saver().GetSavedGrade(1), Grade::A);
  saver().SetSavedGrade(1, Grade::C);
  EXPECT_EQ(saver().GetSavedGrade(1), Grade::A);
  saver().SetSavedGrade(1, Grade::S);
  EXPECT_EQ(saver().GetSavedGrade(1), Grade::S);
  saver().SetSavedGrade(1, Grade::B);
  EXPECT_EQ(engine::Prefs::GetInt("gradeStage1", -1), 0);
  EXPECT_EQ(saver().GetSavedGrade(2), std::nullopt);
}

TEST_F(GradeStoreTest, InvalidStageIdsWriteNothing) {
  for (int id : {0, -1, 4}) {
    saver().SetSavedGrade(id, Grade::S);
    EXPECT_FALSE(engine::Prefs::HasKey("gradeStage" + std::to_string(id))) << id;
  }
}

// 999 is the store's "no grade"; anything else outside 0..3 is corrupt, read
// as no grade with a log line, and the next grade replaces it.
TEST_F(GradeStoreTest, AStoredValueOutsideTheGradesReadsAsNoGrade) {
  engine::Prefs::SetInt("gradeStage1", 999);
  EXPECT_EQ(saver().GetSavedGrade(1), std::nullopt);
  EXPECT_FALSE(engine::Log::Contains("[ GradeSaver ]"));
  for (int corrupt : {-1, 4, 42}) {
    engine::Prefs::SetInt("gradeStage1", corrupt);
    EXPECT_EQ(saver().GetSavedGrade(1), std::nullopt) << corrupt;
  }
  EXPECT_TRUE(engine::Log::Contains("[ GradeSaver ] \"gradeStage1\" holds 42, which is no grade"));
  engine::Prefs::SetInt("gradeStage1", -1);
  saver().SetSavedGrade(1, Grade::C);
  EXPECT_EQ(saver().GetSavedGrade(1), Grade::C);
}

TEST(GradeSaverTest, ConvertGivesTheMedal) {
  EXPECT_EQ(GradeSaver::Convert(Grade::S), GradeMedal::GOLD);
  EXPECT_EQ(GradeSaver::Convert(Grade::A), GradeMedal::GOLD);
  EXPECT_EQ(GradeSaver::Convert(Grade::B), GradeMedal::SILVER);
  EXPECT_EQ(GradeSaver::Convert(Grade::C), GradeMedal::BRONZE);
}

// A target that drops out of its place when hit, taking its rings along.
class FallingTarget : public StaticTarget {
 public:
  void OnPlayHit() override { transform().SetLocalPosition(transform().localPosition() + engine::Vector3{0, -5, 0}); }
};

// Graded now, the fallen target would be a C; the panel shows the S recorded
// at the hit, the grade that was saved.
TEST(GradeSaverTest, TheResultShowsTheGradeRecordedAtTheHit) {
  TargetSceneOptions options;
  options.stages.assign(1, StageSetup{[](engine::SceneObject& o) {
                          TargetScene::AddCollider(o);
                          TargetScene::AddGradePoint(o, {0, 0, 0}, 0.5f, 1.0f, 1.5f);
                          return o.AddComponent<FallingTarget>();
                        }});
  TargetScene s(options);
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  EXPECT_EQ(s.Target(1)->CalculateGrade(), Grade::C);
  EXPECT_EQ(s.gradeSaver->GetThisTryGrade(), Grade::S);
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(1), Grade::S);
  EXPECT_EQ(s.letter->sprite(), s.letters[0]);
}

}  // namespace
}  // namespace quorl
