/*
 * Splits a number into decimal digits and writes each into its text. SetText passes the value
 * through Clamped, which takes its upper bound from MaxValue, then divides the kept value by a
 * power of ten for each place.
 */
#include "lib/ui/positive_int_text_aggregator.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "lib/test/logger.h"

namespace Orvo::UI {

namespace {
constexpr const char* kTag = "[ PositiveIntTextAggregator ]";
// An int has at most ten decimal digits; texts before the last ten always
// hold leading zeros.
constexpr size_t kIntDigits = 10;

// The result fits 64 bits up to an exponent of 18; the callers stay below kIntDigits.
int64_t PowerOfTen(size_t exponent) {
  int64_t p = 1;
  for (size_t i = 0; i < exponent; ++i) p *= 10;
  return p;
}
}  // namespace

void PositiveIntTextAggregator::Describe(engine::Fields<PositiveIntTextAggregator>& f) {
  f("aggregation", &PositiveIntTextAggregator::aggregation);
  f("showZero", &PositiveIntTextAggregator::showZero);
}

int64_t PositiveIntTextAggregator::MaxValue() const {
  // Ten digits could read 9999999999, more than an int holds, so the int's own maximum is the
  // bound.
  if (aggregation.size() >= kIntDigits) return std::numeric_limits<int>::max();
  return PowerOfTen(aggregation.size()) - 1;
}

int PositiveIntTextAggregator::Clamped(int value) const {
  const int64_t clamped = std::clamp<int64_t>(value, 0, MaxValue());
  if (clamped != value) {
    const std::string where = sceneObject() ? sceneObject()->path() : std::string("?");
    Orvo::Test::Logger::Warning(
        fmt::format("\"{}\" cannot show {} with {} digits; it shows {}", where, value, aggregation.size(), clamped),
        kTag);
  }
  return static_cast<int>(clamped);
}

void PositiveIntTextAggregator::SetText(int value) {
  shown = Clamped(value);
  const size_t n = aggregation.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t exponent = n - 1 - i;
    // For 105 in three texts the leading parts are 1, 10 and 105, whose last digits are 1, 0 and
    // 5. The 10 is not zero, so the inner 0 stays visible.
    const int64_t leading = exponent >= kIntDigits ? 0 : shown / PowerOfTen(exponent);
    const bool show = i + 1 == n || leading != 0 || showZero;
    engine::Text* text = aggregation[i].get();
    // An unset ref skips its place without shifting the other digits.
    if (!text) continue;
    text->SetEnabled(show);
    if (show) text->SetText(cachedNumber[static_cast<size_t>(leading % 10)]);
  }
}

}  // namespace Orvo::UI
