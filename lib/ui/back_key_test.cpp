// The back-key stack, the shared pop-in and pop-out and the quit dialog,
// driven through a headless world with the scripted back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/render/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "lib/ui/android_quit.h"
#include "lib/ui/android_ui_stacker.h"
#include "lib/ui/dialog_pop.h"
#include "lib/ui/ui_register.h"

namespace Orvo::UI {
namespace {

using Orvo::Android::AndroidUIStacker;

// A stacked dialog as the game's dialogs are: Show pushes and pops in, Hide
// removes itself and pops out. With `modal` off it neither pops nor pauses.
class StackedDialog : public engine::Component, public IShowable {
 public:
  bool modal = true;
  // Counts only the hides that got past the showing guard, so a test can tell a repeated Hide()
  // from a real one.
  int hides = 0;

  void Show() override {
    if (showing) return;
    AndroidUIStacker::Instance()->Push(*this);
    if (modal) pop.PopIn(*sceneObject()->Find("Panel"));
    showing = true;
  }
  bool IsShowing() const override { return showing; }
  void Hide() override {
    if (!showing) return;
    ++hides;
    // Leaves the stack before the pop-out starts, so a back key pressed during the animation
    // already goes to the dialog below.
    AndroidUIStacker::Instance()->Remove(*this);
    showing = false;
    if (modal) pop.PopOut(*sceneObject()->Find("Panel"));
  }
  static void Describe(engine::Fields<StackedDialog>& f) { f("modal", &StackedDialog::modal); }

 private:
  bool showing = false;
  // Passing this makes each dialog the owner of its own pause hold, so A and B can hold and
  // release independently.
  DialogPop pop{this};
};

// Dim, the object that the quit dialog shows and hides, starts inactive, while its AndroidQuit
// component sits on the active parent. A and B keep the default modal and start with an inactive
// Panel. Plain turns modal off, so its Panel is never popped and can start active.
constexpr const char* kScene = R"({"objects": [
  {"name": "Stacker", "components": [{"type": "AndroidUIStacker"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "QuitDialog", "components": [{"type": "RectTransform"},
        {"type": "AndroidQuit", "dialogGo": "@/Canvas/QuitDialog/Dim",
         "quitButton": "@/Canvas/QuitDialog/Dim/Quit#Button", "cancelButton": "@/Canvas/QuitDialog/Dim/Cancel#Button"}],
     "children": [{"name": "Dim", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "Cancel", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]},
    {"name": "A", "components": [{"type": "StackedDialog"}], "children": [{"name": "Panel", "active": false}]},
    {"name": "B", "components": [{"type": "StackedDialog"}], "children": [{"name": "Panel", "active": false}]},
    {"name": "Plain", "components": [{"type": "StackedDialog", "modal": false}], "children": [{"name": "Panel"}]}
  ]}]})";

// Builds a fresh engine world per test from kScene and gives short access to its components.
// Members are destroyed in reverse order, so the world goes before the options and the registry it
// was built with; keep world declared after them.
struct BackKeyWorld {
  BackKeyWorld() {
    engine::Log::ClearLines();
    engine::RegisterRenderComponents(registry);
    engine::RegisterUIComponents(registry);
    Orvo::UI::RegisterUIComponents(registry);
    registry.Register<StackedDialog>("StackedDialog");
    options.registry = &registry;
    options.dt = 0.02f;
    world = std::make_unique<engine::testing::World>(options);
    std::vector<std::string> errors;
    scene = world->LoadScene(kScene, &errors);
    // A load error marks the test as failed but does not stop it, so all errors are listed.
    for (const auto& e : errors) ADD_FAILURE() << e;
    world->Step();
  }
  template <class T>
  T* Get(std::string_view name) const {
    // The search includes inactive objects because the Quit and Cancel buttons lie under the
    // inactive Dim. An unknown name, or an object without a T, gives null.
    engine::SceneObject* o = scene->FindObjectIncludingInactive(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  AndroidQuit* quit() const { return Get<AndroidQuit>("QuitDialog"); }
  StackedDialog* dialog(std::string_view name) const { return Get<StackedDialog>(name); }
  AndroidUIStacker* stacker() const { return Get<AndroidUIStacker>("Stacker"); }
  // The scripted press takes effect in the step that follows, when the stacker's onFrame polls the
  // key.
  void Back() {
    world->Back();
    world->Step();
  }
  float scale() const { return engine::Time::timeScale(); }

  engine::ComponentRegistry registry;
  engine::testing::WorldOptions options;
  std::unique_ptr<engine::testing::World> world;
  engine::Scene* scene = nullptr;
};

TEST(AndroidUIStacker, BackKeyOnAnEmptyStackOffersToQuitAndAgainResumesAfterThePopOut) {
  BackKeyWorld w;
  // Fatal on mismatch, since the rest of the test assumes that the scene's quit dialog is the
  // injected one.
  ASSERT_EQ(w.stacker()->Quit(), w.quit());
  w.Back();
  EXPECT_TRUE(w.quit()->IsShowing());
  EXPECT_TRUE(w.quit()->dialogGo->activeSelf());
  EXPECT_EQ(w.scale(), 0);

  w.Back();
  EXPECT_FALSE(w.quit()->IsShowing()) << "not showing at once, before the pop-out ends";
  // Back() has already run one 0.02 s step, so about 0.17 s of the 0.2 s pop-out has passed here.
  // The further 0.1 s below carries it past the end, where the completion deactivates Dim and
  // releases the pause.
  w.world->StepSeconds(0.15f);
  EXPECT_EQ(w.scale(), 0) << "the game stays paused during the 0.2 s pop-out";
  EXPECT_TRUE(w.quit()->dialogGo->activeSelf());
  w.world->StepSeconds(0.1f);
  EXPECT_EQ(w.scale(), 1);
  EXPECT_FALSE(w.quit()->dialogGo->activeSelf());
}

// The stack is [A, B] with B on top. The first press hides B, whose Remove leaves [A]; the second
// hides A and leaves it empty. One press never closes two dialogs, nor closes one and opens the
// quit dialog.
TEST(AndroidUIStacker, BackKeyHidesOnlyTheTopDialogThenTheOneBelow) {
  BackKeyWorld w;
  w.dialog("A")->Show();
  w.dialog("B")->Show();
  w.Back();
  EXPECT_TRUE(w.dialog("A")->IsShowing());
  EXPECT_FALSE(w.dialog("B")->IsShowing());
  w.Back();
  EXPECT_FALSE(w.dialog("A")->IsShowing());
  EXPECT_FALSE(w.stacker()->IsUIStacked());
  EXPECT_FALSE(w.quit()->IsShowing()) << "the quit dialog comes only with the next back key";
}

TEST(AndroidUIStacker, ADialogClosedUnderAnotherRemovesItselfNotTheTop) {
  BackKeyWorld w;
  auto* a = w.dialog("A");
  auto* b = w.dialog("B");
  a->Show();
  b->Show();
  a->Hide();  // closed by its own button while B is on top
  // Remove matches by address, so taking A out of [A, B] leaves [B] with B as the top.
  EXPECT_EQ(w.stacker()->Top(), b);
  EXPECT_EQ(w.stacker()->Count(), 1);
  w.Back();
  EXPECT_FALSE(b->IsShowing());
}

TEST(AndroidUIStacker, PopOnAnEmptyStackReturnsNoneAndShowHideAreIdempotent) {
  BackKeyWorld w;
  EXPECT_EQ(w.stacker()->Pop(), nullptr);
  auto* a = w.dialog("A");
  a->Show();
  a->Show();
  // The dialog's own showing flag stops the second Show() before it reaches Push, so the count
  // stays at 1.
  EXPECT_EQ(w.stacker()->Count(), 1);
  a->Hide();
  a->Hide();  // a double tap during the pop-out
  // The first Hide() clears the showing flag at once, not when the pop-out ends, so the second
  // returns before counting.
  EXPECT_EQ(a->hides, 1);
  EXPECT_FALSE(w.stacker()->Remove(*a));
  w.dialog("B")->Show();
  // Pop takes B off the stack without hiding it. The comparison converts the StackedDialog pointer
  // to its IShowable base, which may have a different address from the object itself.
  EXPECT_EQ(w.stacker()->Pop(), w.dialog("B"));
}

// Neither dialog gets a Hide(), so nothing calls Remove or PopOut. The stack empties because the
// weak component references go null and are purged on the next query, and the pause ends because
// each DialogPop destructor releases its own hold.
TEST(AndroidUIStacker, ADestroyedDialogDropsOutOfTheStackAndReleasesItsHold) {
  BackKeyWorld w;
  w.dialog("A")->Show();
  w.dialog("B")->Show();
  EXPECT_EQ(w.scale(), 0);
  engine::Scene::Destroy(w.scene->FindObjectIncludingInactive("B"));
  engine::Scene::Destroy(w.scene->FindObjectIncludingInactive("A"));
  w.world->Step();
  EXPECT_FALSE(w.stacker()->IsUIStacked());
  EXPECT_EQ(w.scale(), 1);
  w.Back();
  EXPECT_TRUE(w.quit()->IsShowing()) << "with nothing stacked the back key offers to quit";
}

// Both cases start with A and the quit dialog holding the pause, then cancel the quit dialog. In
// the second case A hides 0.1 s later and reopens after another 0.05 s, well inside its 0.2 s
// pop-out. Its PopIn must kill that tween, or the completion would release the hold just taken and
// deactivate the panel.
TEST(DialogPop, APopOutReleasesOnlyItsOwnHold) {
  struct Case {
    const char* name;
    bool reopenDuringPopOut;
  };
  for (const Case c : {Case{"another dialog stays open", false}, Case{"reopened during the pop-out", true}}) {
    SCOPED_TRACE(c.name);
    BackKeyWorld w;
    w.dialog("A")->Show();
    w.quit()->Show();
    w.quit()->Cancel();
    if (c.reopenDuringPopOut) {
      w.world->StepSeconds(0.1f);
      w.dialog("A")->Hide();
      w.world->StepSeconds(0.05f);
      w.dialog("A")->Show();  // kills A's pending pop-out
    }
    // Long enough for both the 0.2 s pop-out of the quit dialog and the 0.3 s pop-in of A to end,
    // so a wrong release would have shown by now.
    w.world->StepSeconds(0.5f);
    EXPECT_FALSE(w.quit()->dialogGo->activeSelf());
    EXPECT_EQ(w.scale(), 0) << "A still holds the pause";
    EXPECT_TRUE(w.scene->FindObjectIncludingInactive("A")->Find("Panel")->activeSelf())
        << "a pop-in kills the pending pop-out, which would deactivate the panel";
    w.dialog("A")->Hide();
    w.world->StepSeconds(0.3f);
    EXPECT_EQ(w.scale(), 1);
  }
}

TEST(DialogPop, PopInStartsSquashedAndGrowsOnRealTime) {
  BackKeyWorld w;
  w.quit()->Show();
  engine::Transform& t = w.quit()->dialogGo->transform();
  // Read before any step, so these are the start values PopIn sets, not tween progress.
  EXPECT_FLOAT_EQ(t.localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(t.localScale().y, 0);
  // At 0.16 s the 0.15 s x tween is done while the 0.3 s y tween is about halfway. The second 0.16
  // s makes 0.32 s, past the end of both.
  w.world->StepSeconds(0.16f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1) << "x grows in 0.15 s though the game is paused";
  EXPECT_LT(t.localScale().y, 1);
  w.world->StepSeconds(0.16f);
  EXPECT_FLOAT_EQ(t.localScale().y, 1);
}

TEST(AndroidQuit, ButtonsQuitAndCancel) {
  BackKeyWorld w;
  w.Back();
  w.scene->FindObjectIncludingInactive("Cancel")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(w.quit()->IsShowing());
  // Checked before Quit is clicked, so the request seen at the end can only come from the Quit
  // button.
  EXPECT_FALSE(w.world->engine().quitRequested());
  w.world->StepSeconds(0.3f);
  w.Back();
  w.scene->FindObjectIncludingInactive("Quit")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(w.world->engine().quitRequested());
}

// The scene sets modal to false through Describe, so Show() and Hide() skip DialogPop and no pause
// is held. Push and Remove lie outside the modal check, so the back key still finds the dialog.
TEST(AndroidUIStacker, AStackedPlainDialogClosesWithoutTouchingTheTimeScale) {
  BackKeyWorld w;
  w.dialog("Plain")->Show();
  EXPECT_EQ(w.scale(), 1);
  w.Back();
  EXPECT_FALSE(w.dialog("Plain")->IsShowing());
  EXPECT_EQ(w.scale(), 1);
}

}  // namespace
}  // namespace Orvo::UI
