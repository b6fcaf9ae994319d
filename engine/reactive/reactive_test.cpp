/*
 * Exercises the dispatch rules of the streams and the delays driven by engine ticks. The stream
 * tests record what callbacks receive while subscribing, disposing or emitting from inside a
 * dispatch. The delay tests step an engine by 0.1 s per tick, since delayed values arrive only
 * when it runs.
 */
#include "engine/reactive/reactive.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(ObservableValueTest, ReplaysCurrentValueAndSkipsUnchangedValues) {
  ObservableValue<int> v(3);
  std::vector<int> got;
  auto sub = v.Subscribe([&](int x) { got.push_back(x); });
  v.SetValue(3);
  v.SetValue(4);
  v.SetValue(4);
  EXPECT_EQ(got, (std::vector<int>{3, 4}));
  sub.Dispose();
  v.SetValue(5);
  EXPECT_EQ(got.size(), 2u);
}

TEST(EventStreamTest, SubscriberAddedDuringDispatchMissesThatValue) {
  EventStream<int> s;
  std::vector<int> late;
  Subscription lateSub;
  auto first = s.Subscribe([&](int) {
    // Added during Emit(1), so it first hears 2; the active check keeps the second emit from
    // replacing it.
    if (!lateSub.active()) lateSub = s.Subscribe([&](int x) { late.push_back(x); });
  });
  s.Emit(1);
  s.Emit(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(EventStreamTest, SubscriberDisposedDuringDispatchIsNotCalledAgain) {
  EventStream<> s;
  int secondCalls = 0;
  Subscription second;
  // Runs before second in subscription order, so second is disposed before its turn even in the
  // first emit.
  auto first = s.Subscribe([&] { second.Dispose(); });
  second = s.Subscribe([&] { ++secondCalls; });
  s.Emit();
  s.Emit();
  EXPECT_EQ(secondCalls, 0);
}

TEST(EventStreamTest, NestedEmitsAreDeliveredInOrderAndSelfDisposeIsSafe) {
  EventStream<int> s;
  std::vector<int> got;
  Subscription self;
  auto sub = s.Subscribe([&](int x) {
    got.push_back(x);
    if (x == 1) s.Emit(2);
  });
  // First reached by the nested Emit(2), where it disposes itself; the outer Emit(1) then skips it
  // and removes its slot, leaving one subscriber.
  self = s.Subscribe([&](int) { self.Dispose(); });
  s.Emit(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.subscriberCount(), 1u);
}

TEST(EventStreamTest, ObservableAndSubscriptionOutliveTheStreamSafely) {
  Subscription sub;
  Observable<int> view;
  {
    EventStream<int> s;
    view = s.AsObservable();
    sub = view.Subscribe([](int) {});
  }
  // The stream is already destroyed, so this must do nothing.
  sub.Dispose();
  auto none = view.Subscribe([](int) {});
  EXPECT_FALSE(none.active());
}

class DelayTest : public ::testing::Test {
 protected:
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(0.1f);
  }
  Engine engine;
};

TEST_F(DelayTest, DelayFrameDeliversNextFrameEvenWhilePausedAndKeepsOrder) {
  ObservableValue<int> v(0);
  std::vector<std::pair<int64_t, int>> got;
  auto sub = v.AsObservable().DelayFrame(1).Subscribe([&](int x) { got.push_back({Time::frameCount(), x}); });
  // Only its address is used, to identify who holds the pause.
  int owner = 0;
  Time::HoldPause(&owner);
  Step();  // frame 1 delivers the replayed 0 scheduled at frame 0
  v.SetValue(1);
  v.SetValue(2);  // two changes in one frame
  Step();
  EXPECT_EQ(got, (std::vector<std::pair<int64_t, int>>{{1, 0}, {2, 1}, {2, 2}}));
  Time::ReleasePause(&owner);
}

TEST_F(DelayTest, DelayWaitsScaledSecondsAndDisposeCancelsPendingDeliveries) {
  EventStream<int> s;
  std::vector<int> got;
  auto sub = s.AsObservable().Delay(0.25f).Subscribe([&](int x) { got.push_back(x); });
  s.Emit(7);
  // 0.2 s have passed, short of 0.25; the third tick reaches 0.3 and delivers.
  Step(2);
  EXPECT_TRUE(got.empty());
  Step();
  EXPECT_EQ(got, (std::vector<int>{7}));
  s.Emit(8);
  // The 8 is already scheduled; five ticks pass its due time to show it never arrives.
  sub.Dispose();
  Step(5);
  EXPECT_EQ(got, (std::vector<int>{7}));
}

}  // namespace
}  // namespace engine
