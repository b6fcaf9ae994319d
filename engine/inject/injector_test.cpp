#include "engine/inject/injector.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace engine {
namespace {

struct Service {
  int value = 0;
};
struct Missing {};

class Client : public Component {
 public:
  Service* service = nullptr;
  Service* horizontal = nullptr;
  Missing* missing = nullptr;
  void OnInject(Injector& in) override {
    service = in.Resolve<Service>();
    horizontal = in.Resolve<Service>("HorizontalAim");
    missing = in.Resolve<Missing>();
  }
};

class Binder : public Installer {
 public:
  Service plain{1}, aim{2};
  void InstallBindings(Injector& in) override {
    in.Bind<Service>(&plain);
    in.Bind<Service>("HorizontalAim", &aim);
  }
};

TEST(InjectorTest, InstallerBindsFirstInactiveComponentsAreInjectedMissingIsLogged) {
  Log::ClearLines();
  Engine e;
  Scene* s = e.CreateScene("inject");
  s->BeginBuild();
  SceneObject* off = s->CreateObject("Off");
  off->SetActive(false);
  auto* client = off->AddComponent<Client>();
  auto* binder = s->CreateObject("Installer")->AddComponent<Binder>();
  s->EndBuild();
  EXPECT_EQ(client->service, &binder->plain);
  EXPECT_EQ(client->horizontal, &binder->aim);
  EXPECT_EQ(client->missing, nullptr);
  EXPECT_TRUE(Log::Contains("Missing"));
  EXPECT_TRUE(Log::Contains("Client on \"/Off\""));
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  RandomGenerator a(42), b(42), other(43);
  EXPECT_NE(a.NextU32(), other.NextU32());
  b.NextU32();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  bool sawMax = false;
  for (int i = 0; i < 1000; ++i) {
    int r = a.Range(0, 3);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 3);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    sawMax |= r == 2;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_FALSE(a.Percent(0));
  EXPECT_TRUE(a.Percent(100));
}

TEST(ClockTest, LocalDayFollowsTheOffsetAcrossMidnight) {
  FakeClock clock(86400 * 10 - 60, 0);  // 23:59 UTC
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 9);
  clock.SetOffset(3600);
  EXPECT_EQ(clock.LocalDayNumber(clock.NowUtc()), 10);
  clock.SetOffsetRule([](int64_t t) { return t < 86400 * 10 ? -3600 : 0; });
  EXPECT_EQ(clock.LocalDayNumber(86400 * 10 - 60), 9);
}

}  // namespace
}  // namespace engine
