/*
 * Lets the developer strip trigger two publisher features by hand: each component forwards
 * OnTestExecution() straight to its feature, and the promotion one logs an error instead when its
 * authored reference is empty.
 */
#include "publisher/promotion/test_functions.h"

#include "publisher/core/halcyx_logger.h"
#include "publisher/promotion/cross_promotion.h"
#include "publisher/splash/review.h"

namespace Pellam {

void ReviewTestFunction::OnTestExecution() { Review::RequestReview(); }

void PromotionTestFunction::Describe(engine::Fields<PromotionTestFunction>& f) {
  f("crossPromotion", &PromotionTestFunction::crossPromotion);
}

void PromotionTestFunction::OnTestExecution() {
  if (!crossPromotion) {
    HalcyxLogger::Error("PromotionTestFunction: no crossPromotion to show");
    return;
  }
  crossPromotion->ShowCP();
}

}  // namespace Pellam
