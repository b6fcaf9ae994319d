// The developer strip's test functions (internal builds show the strip; see
// lib/test/build_switches.h): request a store review, show the next cross
// promotion.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/test/build_switches.h"

namespace Pellam {

class CrossPromotion;

class ReviewTestFunction : public engine::Component, public Orvo::Test::ITestFunctionExecutable {
 public:
  void OnTestExecution() override;
  static void Describe(engine::Fields<ReviewTestFunction>&) {}
};

class PromotionTestFunction : public engine::Component, public Orvo::Test::ITestFunctionExecutable {
 public:
  engine::Ref<CrossPromotion> crossPromotion;  // authored

  void OnTestExecution() override;
  static void Describe(engine::Fields<PromotionTestFunction>& f);
};

}  // namespace Pellam
