// Testers' keys to every stage and rifle (lib/test/build_switches.h says
// which builds run them; in the shipped game they write nothing).
//
//   AllStageOpen          (editor) and
//   InternalAllStageOpen  (internal test builds): "clearStage" + i = true for
//                         every stage i of `stageDesign`, then
//                         "challengeStage" = the number of stages, so every
//                         stage is cleared and reachable.
//   AllGunOpen            (internal test builds): "ownRifle" + i = true for
//                         every rifle i of `rifleDesign`, and no other key.
#pragma once

#include "engine/scene/fields.h"
#include "lib/test/build_switches.h"

namespace quorl {

class StageDesign;
class RifleDesign;

class AllStageOpen : public Orvo::Test::EditorOnly {
 public:
  const StageDesign* stageDesign = nullptr;  // authored

  void OnCreateEditorEnv() override;
  static void Describe(engine::Fields<AllStageOpen>& f);
};

class InternalAllStageOpen : public Orvo::Test::InternalTestOnly {
 public:
  const StageDesign* stageDesign = nullptr;  // authored

  void OnCreateInternalTestEnv() override;
  void OnCreateProductionEnv() override {}
  static void Describe(engine::Fields<InternalAllStageOpen>& f);
};

class AllGunOpen : public Orvo::Test::InternalTestOnly {
 public:
  const RifleDesign* rifleDesign = nullptr;  // authored

  void OnCreateInternalTestEnv() override;
  void OnCreateProductionEnv() override {}
  static void Describe(engine::Fields<AllGunOpen>& f);
};

}  // namespace quorl
