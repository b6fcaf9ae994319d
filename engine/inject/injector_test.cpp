/*
 * Builds a small scene with an installer and a client that asks for a plain binding, a binding
 * under an id and a type nobody bound. It checks the injected pointers, and that the log names
 * both the missing type and the component that asked.
 */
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
  // The client is inactive and created before the installer, so its pointers match only if
  // bindings are installed ahead of injection and injection also reaches inactive objects.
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

}  // namespace
}  // namespace engine
