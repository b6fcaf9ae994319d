// Objects kept across scene loads.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

class Counter : public Component {
 public:
  // Goes up once for each onFrame call, so it shows how many frames reached this component.
  int frames = 0;
  bool destroyed = false;
  void onFrame() override { ++frames; }
  void onDestroy() override { destroyed = true; }
};

TEST(DontDestroyOnLoad, TheObjectOutlivesTheSceneItCameFrom) {
  Engine e;
  Scene* level = e.CreateScene("level");
  SceneObject* parent = level->CreateObject("Parent");
  SceneObject* kept = level->CreateObject("Kept", parent);
  SceneObject* child = kept->CreateChild("Child");
  auto* counter = child->AddComponent<Counter>();
  // Taken before the move, so the later check also proves that changing scenes leaves the
  // component's life token intact.
  Ref<Counter> ref(counter);

  Scene::DontDestroyOnLoad(kept);
  EXPECT_EQ(kept->parent(), nullptr) << "made a root first";
  EXPECT_EQ(kept->scene(), e.persistentScene());
  EXPECT_EQ(child->scene(), e.persistentScene()) << "the whole subtree moves";
  EXPECT_EQ(e.persistentScene()->name(), "DontDestroyOnLoad");

  e.UnloadScene(level);
  e.Tick(0.016f);
  // An expired Ref stops the test here, before the raw counter pointer below is read.
  ASSERT_TRUE(ref);
  EXPECT_FALSE(counter->destroyed);
  // One Tick gives exactly one onFrame: the move neither drops the component from the frame loop
  // nor enters it twice.
  EXPECT_EQ(counter->frames, 1);
  EXPECT_EQ(Scene::Find("Child"), child);

  Scene::DontDestroyOnLoad(kept);  // already kept: nothing changes
  EXPECT_EQ(e.persistentScene()->rootCount(), 1u);
}

TEST(DontDestroyOnLoad, UnloadingThePersistentSceneMakesAFreshOneOnNextUse) {
  Engine e;
  Scene* first = e.persistentScene();
  EXPECT_EQ(e.persistentScene(), first);
  e.UnloadScene(first);
  // The persistent scene counts as a loaded scene, so unloading it leaves zero.
  EXPECT_EQ(e.sceneCount(), 0u);
  EXPECT_NE(e.persistentScene(), nullptr);
  EXPECT_EQ(e.sceneCount(), 1u);
}

}  // namespace
}  // namespace engine
