/*
 * Runs reaction targets through a whole stage and checks what they show and play. A maker builds a
 * target with the children its class looks up and records them in Parts; Rig puts that maker into
 * a TargetScene, and a case then calls Build(), Hit() and Leave() in that order and reads the
 * parts between the steps. The big table test samples the look after reset, hit and deactivation,
 * while the tests after it cover what needs finer timing: the monster's slap, retries in
 * mid-tween, the arrival of a second stage, the forecast, languages and missing parts. Makers
 * write into the Rig's own map, so parts and scene live and die together.
 */
#include "game/targets/reaction_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/bindings/color_binders.h"
#include "engine/log/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_engine.h"
#include "game/targets/target_test_scene.h"
#include "lib/localize/language.h"
#include "lib/tween/authored_tween_resetter.h"
#include "lib/tween/tweeners.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// Options() gives the scene a clip and an effect for these ids alone, so a sound that a new case
// wants to count or listen for has to be added here first.
constexpr const char* kReactionSounds[] = {"monster", "monster_boom", "alarm", "clank", "spray", "erase_folder"};
// The world point the scene's target sits at. Expected positions are built from it, such as the
// slap point at kAim plus kHandReachX.
constexpr engine::Vector3 kAim = TargetScene::kTargetPos;

// The sprites differ in nothing but their name, which is why the cases compare sprite()->name to
// tell which one a renderer shows.
SpritePtr Named(const std::string& name) { return engine::MakeRectSprite(name, {1, 1}, engine::Color::white()); }

// The position is local to the parent; without one the child lies on the parent's origin. Makers
// that check a target point pass an offset, so a class that answered with its own position would
// be noticed.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name, engine::Vector3 at = {}) {
  engine::SceneObject* o = parent.CreateChild(name);
  o->transform().SetLocalPosition(at);
  return o;
}
engine::SpriteRenderer* Renderer(engine::SceneObject& o) { return o.AddComponent<engine::SpriteRenderer>(); }

// The named parts of a stage's target that a case reads.
struct Parts {
  // Makers insert here directly, under the names the expectations use later. The pointers are
  // borrowed from the scene and are only good while it lives.
  std::map<std::string, engine::SceneObject*> o;
  // Uses at(), so a misspelt or unmade part throws std::out_of_range instead of inserting a null
  // pointer that would then be dereferenced.
  engine::SceneObject& operator[](const std::string& name) const { return *o.at(name); }
};
using Maker = std::function<TargetBehaviour*(engine::SceneObject& target, Parts& parts)>;

// The stages around reaction targets (the first one, or a plain stage and
// the reaction second), with the reaction sounds recorded and, when asked,
// the word table in Korean.
struct Rig {
  explicit Rig(Maker make, bool second = false, std::optional<Orvo::Localize::LanguageId> language = std::nullopt)
      : scene(Options(std::move(make), second, language, parts)), reactionStage(second ? 2 : 1) {
    engine::InstallColorBinders(*scene.engine.Get<engine::TweenEngine>());
    // The reaction shows before the result pans the camera to it.
    for (auto& record : scene.records) record->resultUIShowDelay = 2.0f;
  }

  // Static because it runs in the initializer of scene, before the Rig is complete; the one member
  // it may touch is parts, which is passed in.
  static TargetSceneOptions Options(Maker make, bool second, std::optional<Orvo::Localize::LanguageId> language,
                                    Parts& parts) {
    TargetSceneOptions o;
    // Captures the Rig's map by reference, as the maker fills it when the stage's target is made.
    // A Rig therefore has to stay where it was constructed: a copied or moved one would leave this
    // lambda writing to the old map.
    StageSetup setup{[make = std::move(make), &parts](engine::SceneObject& target) { return make(target, parts); }};
    // Must agree with reactionStage, which counts from one: with second set, the reaction is
    // element 1 of this vector and so stage 2, behind a default StageSetup.
    o.stages = second ? std::vector<StageSetup>{StageSetup{}, setup} : std::vector<StageSetup>{setup};
    o.extra = [language](TargetScene& s) {
      for (const char* id : kReactionSounds) {
        // Long enough to hear whether it was cut short.
        engine::WavData blip;
        blip.samples.assign(44100 * 3, 1000);
        s.audio->AddClip(id, blip);
        // The effect carries the same id as its clip, so one string serves both for the effect and
        // for Plays() and Sounding(), which ask the recorder by clip.
        Orvo::Sound::SoundPlayer::Effect effect;
        effect.id = id;
        effect.clip.push_back(engine::SoundName{id});
        s.soundPlayer->effects.push_back(effect);
      }
      // Without a language no table object exists at all. The FortuneCookie case of the big table
      // runs in that state and expects an English slip.
      if (!language) return;
      auto* table = s.scene->CreateObject("Language")->AddComponent<Orvo::Localize::Language>();
      table->mode = Orvo::Localize::Language::Mode::MANUAL;
      table->selectedLanguage = *language;
      Orvo::Localize::Language::Word word;
      word.str = {{Orvo::Localize::LanguageId::English, "Sound"}, {Orvo::Localize::LanguageId::Korean, "사운드"}};
      table->words = {word};
    };
    return o;
  }
  // Builds the scene; the first stage becomes current and resets.
  void Build() {
    scene.Build();
    // Waits for stage 1 even when the reaction is on stage 2. In that case the reaction is not
    // active yet when Build() returns, and the test has to play through the first stage to reach
    // it.
    scene.WaitUntil([this] { return scene.Target(1)->isActiveAndEnabled(); });
  }
  TargetBehaviour* Reaction() const { return scene.Target(reactionStage); }
  // The cast is unchecked, so T has to be the very class the Rig's maker added, or a base of it.
  template <class T>
  T* Target() const {
    return static_cast<T*>(Reaction());
  }
  // From the aiming lines to the hit; true on a hit, with the hit's frame
  // just run.
  bool Hit() {
    scene.StartGameAndTap();
    scene.WaitForAiming();
    return scene.Shoot();
  }
  // Leaves the stage: its group is deactivated, as a pick in the pause panel does.
  void Leave() { Reaction()->sceneObject()->parent()->SetActive(false); }
  int Plays(const char* clip) const { return scene.Plays(clip); }
  // Judges by the latest play of the clip only, and a clip that was never played counts as silent.
  // Because the clips are long, false after a hit means the sound was stopped rather than that it
  // ran out.
  bool Sounding(const char* clip) const {
    const auto plays = scene.audio->recorder()->PlaysOf(clip);
    return !plays.empty() && plays.back().sounding();
  }

  // Has to be declared before scene: members are initialized in this order, and the initializer of
  // scene hands out a reference to parts.
  Parts parts;
  TargetScene scene;
  int reactionStage = 1;
};

// The object must carry a SpriteRenderer; the pointer is used without a check.
float Alpha(const engine::SceneObject& o) { return o.GetComponent<engine::SpriteRenderer>()->color().a; }
float RotationZ(const engine::SceneObject& o) {
  const engine::Vector3 e = o.transform().localRotation().eulerAngles();
  return e.z > 180 ? e.z - 360 : e.z;
}
// Reads the object's own flag, not whether its parents are active. After Leave() the whole group
// is off, yet this still tells what the target itself did to the part.
bool Active(const engine::SceneObject& o) { return o.activeSelf(); }
// Both texts have to stand in the same line, so a message that names the missing part but not the
// stage does not count.
bool LoggedWithStage(std::string_view fragment) {
  for (const auto& line : engine::Log::Lines())
    if (line.find(fragment) != std::string::npos && line.find("stage ") != std::string::npos) return true;
  return false;
}

// ---- makers: the target with the children its class finds ----

TargetBehaviour* WithBox(engine::SceneObject& target, TargetBehaviour* t) {
  // Gives the shot something to land on. Makers finish with this call and return its result,
  // except those that set up a collider of their own.
  TargetScene::AddCollider(target);
  return t;
}

Maker MakeAlarmClock() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<AlarmClock>();
    auto* rock = o.AddComponent<engine::TweenAnimation>();
    rock->kind = engine::TweenAnimation::Kind::LocalRotate;
    rock->endValue = {0, 0, 8};
    rock->duration = 0.1f;
    // Endless, so the tween is still running at the 1.2 s reset check although one swing takes 0.1
    // s. If IsPlaying() is false after the hit, something stopped it; it cannot have ended by
    // itself.
    rock->loops = -1;
    rock->loopType = engine::LoopType::Yoyo;
    o.AddComponent<Orvo::Tween::AuthoredTweenResetter>();
    engine::SceneObject* led = p.o["LED"] = Child(o, "LED");
    Renderer(*led);
    auto* blink = led->AddComponent<engine::TweenAnimation>();
    blink->kind = engine::TweenAnimation::Kind::Fade;
    blink->endAlpha = 0.1f;
    blink->duration = 0.25f;
    blink->loops = -1;
    blink->loopType = engine::LoopType::Yoyo;
    led->AddComponent<Orvo::Tween::AuthoredTweenResetter>();
    return WithBox(o, t);
  };
}

Maker MakeCCTV() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<CCTV>();
    engine::SceneObject* light = p.o["CCTVLight"] = Child(o, "CCTVLight");
    Renderer(*light);
    auto* blink = light->AddComponent<Orvo::Tween::SpriteAlphaTweener>();
    blink->from = 1;
    blink->to = 0.1f;
    blink->duration = 0.8f;
    // Looping keeps the blink alive beyond its 0.8 s, so the check at 1.2 s finds it playing and
    // only the hit explains its end.
    blink->isLoop = true;
    blink->ignoreTimeScale = false;
    return WithBox(o, t);
  };
}

// A target whose reaction is one named child.
template <class T>
Maker MakeWithChild(const char* child, engine::Vector3 scale = {1, 1, 1}) {
  // The child starts at full scale and active. A zero scale at the reset check is therefore the
  // work of the class's reset and not of the way the part was made. The name is captured as a bare
  // pointer, so callers pass string literals.
  return [child, scale](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<T>();
    engine::SceneObject* c = p.o[child] = Child(o, child);
    Renderer(*c);
    c->transform().SetLocalScale(scale);
    return WithBox(o, t);
  };
}

Maker MakePinwheel() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<Pinwheel>();
    engine::SceneObject* wheel = p.o["Pinwheel"] = Child(o, "Pinwheel", {0, 0.2f, 0});
    // The collider sits on the wheel instead of the target, so this maker skips WithBox and sets
    // the hit layer by hand. The wheel is 0.2 above the target, which is also where the target
    // point is expected.
    wheel->SetLayer(Bullet::kHitLayer);
    wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
    return t;
  };
}

Maker MakeErasableIcon() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<ErasableIcon>();
    p.o["Messy"] = Child(o, "Messy");
    // Placed off the target's origin, so a target that reports its own position instead of the
    // point's "X" child fails the case.
    p.o["GradePoint"] = TargetScene::AddGradePoint(o, {0.2f, 0.1f, 0}, 0.1f, 0.2f, 0.3f)->sceneObject();
    return WithBox(o, t);
  };
}

Maker MakeArrangeableIcon() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<ArrangeableIcon>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Icon" + std::to_string(i);
      // Starts at (9, 9), which is neither the messy nor the organized place, so a reset that
      // moved nothing would show.
      engine::SceneObject* icon = p.o[name] = Child(o, name, {9, 9, 0});
      // Yields messy places in a row and organized ones in a column: icon 0 goes from (-1, 2) to
      // (-3, 2), icon 1 from (0, 2) to (-3, 1) and icon 2 from (1, 2) to (-3, 0). The x differs
      // for all three, so a tidying under way can be seen in x alone.
      t->icons.push_back({icon, {-1.0f + static_cast<float>(i), 2.0f}, {-3, 2.0f - static_cast<float>(i)}});
    }
    p.o["GradePoint"] = TargetScene::AddGradePoint(o, {-0.2f, 0.3f, 0}, 0.1f, 0.2f, 0.3f)->sceneObject();
    return WithBox(o, t);
  };
}

// Returns the component instead of a Maker, so MakeCat can add further children before finishing.
// T needs the members changeSpriteRenderer, normal and hit; the renderer is on a child, not on the
// target.
template <class T>
T* SpriteChanging(engine::SceneObject& o, Parts& p) {
  auto* t = o.AddComponent<T>();
  engine::SceneObject* face = p.o["Face"] = Child(o, "Face");
  t->changeSpriteRenderer = Renderer(*face);
  t->normal = Named("normal");
  t->hit = Named("hit");
  return t;
}

Maker MakeCat() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = SpriteChanging<Cat>(o, p);
    p.o["Shivering"] = Child(o, "Shivering");
    p.o["HeartEyeLeft"] = Child(o, "HeartEyeLeft");
    // Starts inactive, so the hit has to switch it on for the case to pass.
    p.o["HeartEyeLeft"]->SetActive(false);
    return WithBox(o, t);
  };
}

Maker MakeEarPhone() {
  return [](engine::SceneObject& o, Parts& p) { return WithBox(o, SpriteChanging<TangledEarPhone>(o, p)); };
}

Maker MakeStaticPhone() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<StaticPhone>();
    Renderer(o);
    t->on = Named("on");
    t->off = Named("off");
    // Created under the target's parent, as a sibling of the phone, so it does not ride along when
    // the phone rises.
    engine::SceneObject* screen = p.o["ScreenSprite"] = Child(*o.parent(), "ScreenSprite");
    Renderer(*screen);
    auto* glow = screen->AddComponent<engine::TweenAnimation>();
    glow->kind = engine::TweenAnimation::Kind::Fade;
    glow->endAlpha = 1;
    glow->duration = 0.6f;
    // The delay of 0.4 s and the fade of 0.6 s end at 1.0 s, in time for the big table's reset
    // check at 1.2 s, which expects full alpha.
    glow->delay = 0.4f;
    // A collider tall enough for the aim at kTargetPos from the risen phone.
    o.AddComponent<engine::BoxCollider2D>()->SetSize({1, 12});
    return t;
  };
}

// Numbers the names from zero, so Slips("kor", 1) holds just "kor0", and n = 0 gives an empty
// array, which stands for a language without fortunes.
std::vector<SpritePtr> Slips(const std::string& prefix, int n) {
  std::vector<SpritePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(Named(prefix + std::to_string(i)));
  return out;
}

Maker MakeFortuneCookie(int english = 3, int korean = 3) {
  return [english, korean](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<FortuneCookie>();
    t->messagesEng = Slips("eng", english);
    t->messagesKor = Slips("kor", korean);
    // Rests 2 above the target, while the hit look expects it at kAim, so the reaction has to move
    // the slip as well as unfold it.
    engine::SceneObject* message = p.o["Message"] = Child(o, "Message", {0, 2, 0});
    Renderer(*message);
    return WithBox(o, t);
  };
}

Maker MakeStarryNight(int big = 10, int small = 4, bool withEmptyStar = true) {
  return [big, small, withEmptyStar](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<StarryNight>();
    for (int i = 0; i < big + small; ++i) {
      // The index runs on across both kinds: with 10 and 4 the names are Star0 to Star9, then
      // SmallStar10 to SmallStar13. Both contain "Star", which the twinkle check in the big table
      // filters by.
      const std::string name = (i < big ? "Star" : "SmallStar") + std::to_string(i);
      engine::SceneObject* star = p.o[name] = Child(o, name, {static_cast<float>(i), 4, 0});
      (i < big ? t->stars : t->smallStars).emplace_back(Renderer(*star));
    }
    if (withEmptyStar) {
      engine::SceneObject* sky = Child(o, "Sky", {0.1f, 0, 0});
      // A grandchild of the target, so the class has to search deeper than its direct children.
      // The two offsets add up to (0.3, 0.05) from the target.
      p.o["EmptyStar"] = Child(*sky, "EmptyStar", {0.2f, 0.05f, 0});
    }
    return WithBox(o, t);
  };
}

Maker MakeWV(bool withV = true) {
  return [withV](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<WV>();
    // Nested below "Row" for the same reason as the star under its sky: a search of direct
    // children alone would miss it.
    if (withV) p.o["V"] = Child(*Child(o, "Row"), "V", {-0.3f, 0.2f, 0});
    return WithBox(o, t);
  };
}

Maker MakeMonster() {
  return [](engine::SceneObject& o, Parts& p) {
    auto* t = o.AddComponent<Monster>();
    p.o["Hand"] = Child(o, "Hand", {7, -9, 0});
    p.o["Ouch"] = Child(o, "Ouch", {-0.13f, 1.2f, 0});
    // The sign rests at zero scale, and the tests expect a retry to bring it back to exactly that.
    p.o["Ouch"]->transform().SetLocalScale(engine::Vector3::zero());
    // A world position, unlike the child offsets above: the slap test compares it with the sign's
    // position(), not its localPosition().
    t->ouchPopPos = {-2.5f, 2.2f, 0};
    return WithBox(o, t);
  };
}

// ---- every class: its look after the reset, after the hit, after the stop ----

enum class Phase { Reset, Hit, Stop };

// Each case gets one Rig and three calls of expect, so an expectation that doesn't look at the
// phase must hold in all three. Monster is not in the table, because its reaction lasts longer
// than the 0.4 s allowed here after the hit.
TEST(ReactionTargetsTest, EachClassShowsItsLookAfterResetHitAndStop) {
  struct Case {
    const char* name;
    Maker make;
    const char* hitSound;  // played once by the hit, or null
    std::function<void(Rig&, Phase)> expect;
  };
  const auto scaleOf = [](const Parts& p, const char* name) { return p[name].transform().localScale(); };
  const std::vector<Case> cases = {
      {"AlarmClock", MakeAlarmClock(), nullptr,
       [](Rig& r, Phase phase) {
         // The rocking tween is on the target itself and the blinking one on the LED. Nothing is
         // asserted for Phase::Stop; the silence after deactivation is checked in AlarmClockTest.
         auto* rock = r.Reaction()->GetComponent<engine::TweenAnimation>();
         auto* blink = r.parts["LED"].GetComponent<engine::TweenAnimation>();
         if (phase == Phase::Reset) {
           EXPECT_TRUE(rock->IsPlaying());
           EXPECT_TRUE(blink->IsPlaying());
           EXPECT_TRUE(r.Sounding("alarm"));
         } else if (phase == Phase::Hit) {
           EXPECT_FALSE(rock->IsPlaying());
           EXPECT_FALSE(blink->IsPlaying());
           // Demands the fixed dimmed value, so it is not enough for the hit to halt the blink at
           // whatever alpha it had reached.
           EXPECT_FLOAT_EQ(Alpha(r.parts["LED"]), AlarmClock::kDimmedAlpha);
           EXPECT_FALSE(r.Sounding("alarm"));
         }
       }},
      {"CCTV", MakeCCTV(), "clank",
       [](Rig& r, Phase phase) {
         auto* blink = r.parts["CCTVLight"].GetComponent<Orvo::Tween::SpriteAlphaTweener>();
         if (phase == Phase::Reset) {
           EXPECT_TRUE(blink->IsPlaying());
         }
         if (phase == Phase::Hit) {
           EXPECT_FALSE(blink->IsPlaying());
           // As with the clock's LED, the light must land on a fixed alpha and not merely stop
           // blinking.
           EXPECT_FLOAT_EQ(Alpha(r.parts["CCTVLight"]), CCTV::kOffAlpha);
         }
       }},
      {"LightBulb", MakeWithChild<LightBulb>("Bloom"), "clank",
       [](Rig& r, Phase phase) { EXPECT_EQ(Active(r.parts["Bloom"]), phase == Phase::Reset); }},
      {"BrokenWindow", [](engine::SceneObject& o, Parts&) { return WithBox(o, o.AddComponent<BrokenWindow>()); },
       "clank",
       [](Rig& r, Phase phase) {
         if (phase == Phase::Hit) {
           EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(), kAim), 0, 1e-4f);
         }
       }},
      {"PaintSpray", MakeWithChild<PaintSpray>("Paint"), "spray",
       [scaleOf](Rig& r, Phase phase) {
         // The paint spreads along x only, while y stays 1 throughout. Stop expects the same as
         // Hit: leaving the stage does not take the paint away.
         EXPECT_FLOAT_EQ(scaleOf(r.parts, "Paint").x, phase == Phase::Reset ? 0.0f : 1.0f);
         EXPECT_FLOAT_EQ(scaleOf(r.parts, "Paint").y, 1.0f);
       }},
      {"Toothpaste", MakeWithChild<Toothpaste>("Contents"), nullptr,
       [scaleOf](Rig& r, Phase phase) {
         const float s = phase == Phase::Reset ? 0.0f : 1.0f;
         EXPECT_EQ(scaleOf(r.parts, "Contents"), (engine::Vector3{s, s, s}));
       }},
      {"WhippedCream", MakeWithChild<WhippedCream>("Cream"), nullptr,
       [scaleOf](Rig& r, Phase phase) {
         const float s = phase == Phase::Reset ? 0.0f : 1.0f;
         EXPECT_EQ(scaleOf(r.parts, "Cream"), (engine::Vector3{s, s, s}));
       }},
      {"Pinwheel", MakePinwheel(), nullptr,
       [](Rig& r, Phase phase) {
         engine::SceneObject& wheel = r.parts["Pinwheel"];
         // The wheel turns only between hit and deactivation. Leaving has to end the tween and
         // also set the rotation back to 0; during the spin the angle is arbitrary and is not
         // checked.
         EXPECT_EQ(engine::tween::IsTweening(&wheel.transform()), phase == Phase::Hit);
         if (phase != Phase::Hit) {
           EXPECT_NEAR(RotationZ(wheel), 0, 1e-3f);
         }
         EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(), wheel.transform().position()), 0, 1e-4f);
       }},
      {"ErasableIcon", MakeErasableIcon(), "erase_folder",
       [](Rig& r, Phase phase) {
         EXPECT_EQ(Active(r.parts["Messy"]), phase == Phase::Reset);
         EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(),
                                               r.parts["GradePoint"].Find("X")->transform().position()),
                     0, 1e-4f);
       }},
      {"ArrangeableIcon", MakeArrangeableIcon(), nullptr,
       [](Rig& r, Phase phase) {
         for (const auto& icon : r.Target<ArrangeableIcon>()->icons) {
           // The tidying has finished by 0.4 s after the hit, and deactivation leaves the icons
           // organized; only a reset makes them messy again.
           const engine::Vector2 want = phase == Phase::Reset ? icon.messyLocalPos : icon.organizedLocalPos;
           EXPECT_EQ(icon.iconTrans->transform().localPosition(), (engine::Vector3{want.x, want.y, 0}));
         }
         EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(),
                                               r.parts["GradePoint"].Find("X")->transform().position()),
                     0, 1e-4f);
       }},
      {"Cat", MakeCat(), nullptr,
       [](Rig& r, Phase phase) {
         // Stop shares the expectations of Hit, so the cat has to keep its struck look until the
         // next reset.
         const bool reset = phase == Phase::Reset;
         EXPECT_EQ(r.parts["Face"].GetComponent<engine::SpriteRenderer>()->sprite()->name, reset ? "normal" : "hit");
         EXPECT_EQ(Active(r.parts["Shivering"]), reset);
         EXPECT_EQ(Active(r.parts["HeartEyeLeft"]), !reset);
         EXPECT_EQ(r.parts["HeartEyeLeft"].transform().localScale(), engine::Vector3::one()) << "the punch ends";
       }},
      {"TangledEarPhone", MakeEarPhone(), nullptr,
       [](Rig& r, Phase phase) {
         EXPECT_EQ(r.parts["Face"].GetComponent<engine::SpriteRenderer>()->sprite()->name,
                   phase == Phase::Reset ? "normal" : "hit");
       }},
      {"StaticPhone", MakeStaticPhone(), nullptr,
       [](Rig& r, Phase phase) {
         EXPECT_EQ(r.Reaction()->GetComponent<engine::SpriteRenderer>()->sprite()->name,
                   phase == Phase::Reset ? "on" : "off");
         // Holds in all three phases, because even the reset look is sampled at 1.2 s, after the
         // rise.
         EXPECT_NEAR(r.Reaction()->transform().localPosition().y, StaticPhone::kRaisedLocalY, 1e-4f);
         EXPECT_NEAR(Alpha(r.parts["ScreenSprite"]), 1, 1e-4f) << "the screen lit up as it rose";
       }},
      {"FortuneCookie", MakeFortuneCookie(), nullptr,
       [](Rig& r, Phase phase) {
         engine::SceneObject& slip = r.parts["Message"];
         // The slip is folded along x alone: (0, 1, 1) when hidden and (1, 1, 1) when shown.
         // Unlike paint or cream, it has to fold up again at deactivation.
         EXPECT_EQ(slip.transform().localScale(), (engine::Vector3{phase == Phase::Hit ? 1.0f : 0.0f, 1, 1}));
         if (phase != Phase::Hit) return;
         EXPECT_NEAR(engine::Vector3::Distance(slip.transform().position(), kAim), 0, 1e-4f);
         // rfind with position 0 tests for a prefix: it returns 0 if the name begins with "eng"
         // and npos otherwise. Which of the slips was drawn is left open.
         EXPECT_EQ(slip.GetComponent<engine::SpriteRenderer>()->sprite()->name.rfind("eng", 0), 0u);
         EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(), kAim), 0, 1e-4f);
       }},
      {"StarryNight", MakeStarryNight(), nullptr,
       [](Rig& r, Phase phase) {
         // Leaves out EmptyStar, which has no SpriteRenderer and serves only as the target point.
         // The hit must not disturb the twinkling; only deactivation ends it.
         for (const auto& [name, star] : r.parts.o)
           if (name.find("Star") != std::string::npos && name != "EmptyStar") {
             EXPECT_EQ(engine::tween::IsTweening(star->GetComponent<engine::SpriteRenderer>()), phase != Phase::Stop)
                 << name;
           }
         EXPECT_NEAR(
             engine::Vector3::Distance(r.Reaction()->GetTargetPos(), r.parts["EmptyStar"].transform().position()), 0,
             1e-4f);
       }},
      {"WV", MakeWV(), nullptr,
       [](Rig& r, Phase) {
         EXPECT_NEAR(engine::Vector3::Distance(r.Reaction()->GetTargetPos(), r.parts["V"].transform().position()), 0,
                     1e-4f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    r.scene.TickSeconds(1.2f);  // past every reset tween (the phone's rise)
    c.expect(r, Phase::Reset);
    // Compares against a count taken before the hit, so plays during the reset don't matter.
    const int before = c.hitSound ? r.Plays(c.hitSound) : 0;
    ASSERT_TRUE(r.Hit());
    // Long enough for the reactions in the table to finish, yet well short of the 2 s result delay
    // set in Rig, after which the camera would move.
    r.scene.TickSeconds(0.4f);
    if (c.hitSound) {
      EXPECT_EQ(r.Plays(c.hitSound), before + 1);
    }
    c.expect(r, Phase::Hit);
    r.Leave();
    r.scene.Tick();
    c.expect(r, Phase::Stop);
    // The fragment is deliberately broad: any line with both "no " and "stage " fails the case, so
    // a maker has to supply each part whose absence its class reports.
    EXPECT_FALSE(LoggedWithStage("no ")) << "every part was there";
  }
}

// ---- the monster ----

TEST(MonsterTest, TheSignPopsUpThenTheHandSlapsEightRightOfTheAimAndTheCameraShakes) {
  Rig r(MakeMonster());
  r.Build();
  engine::Transform& hand = r.parts["Hand"].transform();
  engine::Transform& ouch = r.parts["Ouch"].transform();
  engine::Transform& cam = r.scene.camera->transform();
  // Taken before the hit, as the later checks need the untouched place to tell waiting from
  // moving.
  const engine::Vector3 handRest = hand.position();
  ASSERT_TRUE(r.Hit());
  // Hit() returns with the hit's frame just run, so the times below count from that frame.
  const float hitAt = engine::Time::time();
  const auto since = [&] { return engine::Time::time() - hitAt; };
  // Ticks until the given time after the hit. The 1e-4 margin keeps float rounding from adding a
  // frame when a step lands just short of t. Time only moves forward, so the calls must have
  // rising values.
  const auto runTo = [&](float t) {
    while (since() < t - 1e-4f) r.scene.Tick();
  };
  const engine::Vector3 slapAt = kAim + engine::Vector3{Monster::kHandReachX, 0, 0};
  runTo(0.38f);
  EXPECT_EQ(ouch.localScale(), engine::Vector3::zero()) << "the sign waits 0.4 s";
  runTo(0.88f);
  EXPECT_EQ(hand.position(), handRest) << "the hand waits 0.9 s";
  // The sign started at 0.4 s and must have all but reached its place when the hand sets off.
  EXPECT_NEAR(engine::Vector3::Distance(ouch.position(), r.Target<Monster>()->ouchPopPos), 0, 0.05f);
  runTo(0.95f);
  EXPECT_NE(hand.position(), handRest);
  EXPECT_GT(hand.localScale().x, Monster::kHandEndScale.x + 0.2f) << "from 2.5 down";
  runTo(1.12f);
  // Read at 1.12 s, just ahead of the shake at 1.14 s, so it serves both as proof of movement at
  // 1.22 s and as the place the camera must return to.
  const engine::Vector3 camBefore = cam.position();
  runTo(1.22f);
  EXPECT_NE(cam.position(), camBefore) << "shaking";
  EXPECT_NEAR(engine::Vector3::Distance(hand.position(), slapAt), 0, 1e-3f);
  EXPECT_EQ(hand.localScale(), Monster::kHandEndScale);
  EXPECT_EQ(ouch.localScale(), engine::Vector3::one());
  runTo(1.4f);  // the shake ran from 1.14 s to 1.34 s; the result's pan has not begun
  EXPECT_EQ(cam.position(), camBefore) << "the shake ends where it began";
  // The sounds: "monster" at 0.2 s, "monster_boom" with the shake at 1.14 s.
  const auto monster = r.scene.audio->recorder()->PlaysOf("monster");
  const auto boom = r.scene.audio->recorder()->PlaysOf("monster_boom");
  ASSERT_EQ(monster.size(), 1u);
  ASSERT_EQ(boom.size(), 1u);
  // Expects a gap of 0.94 s between the two sounds. The tolerance of 0.03 s is there because
  // tweens and sounds start on whole frames.
  EXPECT_NEAR(boom[0].start - monster[0].start, 1.14 - 0.2, 0.03);
}

TEST(MonsterTest, LeavingTheStageWithinTheSlapCancelsItAndTheFreshTryStartsAtRest) {
  struct Case {
    const char* name;
    // Chosen against the slap's timetable: at 0.5 s the sign is out and the hand still waits for
    // 0.9 s, at 1.0 s the hand is moving, and at 1.1 s the shake is 0.04 s away.
    float leaveAt;  // seconds after the hit
    std::function<void(Rig&)> leave;
  };
  const std::vector<Case> cases = {
      {"retry before the hand", 0.5f, [](Rig& r) { r.scene.stage->PrepareThis(); }},
      {"retry during the slap", 1.0f, [](Rig& r) { r.scene.stage->PrepareThis(); }},
      {"leave before the shake, come back", 1.1f,
       [](Rig& r) {
         r.Leave();
         r.scene.TickSeconds(0.5f);
         r.scene.stage->PrepareThis();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(MakeMonster());
    r.Build();
    engine::Transform& hand = r.parts["Hand"].transform();
    engine::Transform& ouch = r.parts["Ouch"].transform();
    const engine::Vector3 handRest = hand.position();
    const engine::Vector3 ouchRest = ouch.position();
    const engine::Vector3 camRest = r.scene.camera->transform().position();
    ASSERT_TRUE(r.Hit());
    r.scene.TickSeconds(c.leaveAt);
    c.leave(r);
    // Even for the earliest leave this runs to 2.5 s after the hit, beyond the shake's end at 1.34
    // s, so a step that was still scheduled would have shown itself.
    r.scene.TickSeconds(2.0f);
    EXPECT_EQ(hand.position(), handRest);
    EXPECT_EQ(hand.localScale(), engine::Vector3::one());
    EXPECT_EQ(ouch.position(), ouchRest);
    EXPECT_EQ(ouch.localScale(), engine::Vector3::zero());
    // Only the boom is counted. The "monster" sound comes at 0.2 s, before the earliest leave, and
    // has rightly played by then.
    EXPECT_EQ(r.Plays("monster_boom"), 0);
    EXPECT_EQ(r.scene.camera->transform().position(), camRest);
  }
}

TEST(MonsterTest, AStageArrivingThroughNextKeepsTheHandAndSignInPlaceInItsGroupEveryTry) {
  Rig r(MakeMonster(), /*second=*/true);
  r.Build();
  r.scene.StartGameAndTap();
  r.scene.WaitForAiming();
  // This shot is at the plain first stage; its result has to appear before the next button can
  // lead to the reaction.
  ASSERT_TRUE(r.scene.Shoot());
  ASSERT_TRUE(r.scene.WaitForResult());
  r.scene.Click(r.scene.nextButton);
  ASSERT_TRUE(r.scene.WaitUntil([&] { return r.Reaction()->isActiveAndEnabled(); }));
  engine::Transform& group = r.Reaction()->sceneObject()->parent()->transform();
  EXPECT_GT(group.position().x, 5) << "created while the group still slides in";
  // Converts into the group's own space, so the slide does not matter. A rest place remembered in
  // world space while the group is still more than 5 to the right would come out shifted by that
  // distance once it has arrived.
  const auto inGroup = [&](const char* part) {
    return group.InverseTransformPoint(r.parts[part].transform().position());
  };
  const engine::Vector3 handAuthored = kAim + engine::Vector3{7, -9, 0};
  const engine::Vector3 ouchAuthored = kAim + engine::Vector3{-0.13f, 1.2f, 0};
  // The first pass checks the arrival itself and the other two the state after a retry, so a drift
  // that adds up from try to try would show.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(r.scene.WaitUntil([&] { return std::fabs(group.position().x) < 1e-4f; })) << "arrived";
    EXPECT_NEAR(engine::Vector3::Distance(inGroup("Hand"), handAuthored), 0, 1e-3f);
    EXPECT_NEAR(engine::Vector3::Distance(inGroup("Ouch"), ouchAuthored), 0, 1e-3f);
    r.scene.stage->PrepareThis();  // a retry
    r.scene.Tick();
  }
}

// ---- the alarm, the icons, the stars, the phone ----

TEST(AlarmClockTest, TheAlarmRingsAtEveryResetAndFallsSilentAtTheHitAndAtDeactivation) {
  Rig r(MakeAlarmClock());
  r.Build();
  EXPECT_EQ(r.Plays("alarm"), 1);
  EXPECT_TRUE(r.Sounding("alarm"));
  r.Leave();
  r.scene.Tick();
  // One frame after deactivation the sound must be gone, although the clip has plenty left to
  // play.
  EXPECT_FALSE(r.Sounding("alarm"));
  r.scene.stage->PrepareThis();
  r.scene.Tick();
  EXPECT_EQ(r.Plays("alarm"), 2);
  EXPECT_TRUE(r.Sounding("alarm"));
  // A retry after a hit rocks and blinks anew.
  ASSERT_TRUE(r.Hit());
  // Checked without another tick: the hit's own frame has to silence the alarm.
  EXPECT_FALSE(r.Sounding("alarm"));
  r.scene.stage->PrepareThis();
  r.scene.Tick(2);
  EXPECT_TRUE(r.Reaction()->GetComponent<engine::TweenAnimation>()->IsPlaying());
  EXPECT_TRUE(r.parts["LED"].GetComponent<engine::TweenAnimation>()->IsPlaying());
  EXPECT_EQ(r.Plays("alarm"), 3);
}

TEST(ArrangeableIconTest, AResetInTheMiddleOfTheTidyingPutsEveryIconBackAtOnce) {
  Rig r(MakeArrangeableIcon());
  r.Build();
  ASSERT_TRUE(r.Hit());
  // Early enough to catch the icons between their places, as the tidying takes longer than this
  // but less than the 0.4 s of the big table.
  r.scene.TickSeconds(0.15f);
  const auto& icons = r.Target<ArrangeableIcon>()->icons;
  EXPECT_NE(icons[0].iconTrans->transform().localPosition().x, icons[0].messyLocalPos.x) << "mid-way";
  r.scene.stage->PrepareThis();
  // Watches 30 frames rather than one, because a tidying tween that survived the reset would pull
  // the icons away again only in later frames.
  for (int frame = 0; frame < 30; ++frame) {
    r.scene.Tick();
    for (const auto& icon : icons)
      ASSERT_EQ(icon.iconTrans->transform().localPosition(),
                (engine::Vector3{icon.messyLocalPos.x, icon.messyLocalPos.y, 0}))
          << "frame " << frame;
  }
}

TEST(StarryNightTest, TenStarsAndFourSmallOnesTwinkleFromEveryActivationAndAllStopAtDeactivation) {
  Rig r(MakeStarryNight(10, 4));
  r.Build();
  std::vector<engine::SpriteRenderer*> all;
  // The big stars go in first, so an index below 10 means a big one in the checks below.
  for (const auto& s : r.Target<StarryNight>()->stars) all.push_back(s.get());
  for (const auto& s : r.Target<StarryNight>()->smallStars) all.push_back(s.get());
  ASSERT_EQ(all.size(), 14u);
  // The second pass shows that the twinkling starts again after a deactivation and not just once
  // at creation.
  for (int activation = 0; activation < 2; ++activation) {
    SCOPED_TRACE(activation);
    r.scene.TickSeconds(0.5f);
    for (size_t i = 0; i < all.size(); ++i) {
      const bool big = i < 10;
      EXPECT_TRUE(engine::tween::IsTweening(all[i])) << i;
      const float a = all[i]->color().a;
      // The alpha has to stay between the dim and the full value of its own kind, wherever in its
      // cycle each star happens to be.
      EXPECT_GE(a, (big ? StarryNight::kStarDimAlpha : StarryNight::kSmallDimAlpha) - 1e-4f) << i;
      EXPECT_LE(a, (big ? StarryNight::kStarAlpha : StarryNight::kSmallAlpha) + 1e-4f) << i;
    }
    r.Leave();
    r.scene.Tick();
    for (size_t i = 0; i < all.size(); ++i) EXPECT_FALSE(engine::tween::IsTweening(all[i])) << i;
    r.scene.stage->PrepareThis();
  }
}

TEST(StaticPhoneTest, ItRisesAfterEachResetAndItsForecastLeadsTheRise) {
  Rig r(MakeStaticPhone());
  r.Build();
  auto* phone = r.Target<StaticPhone>();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // Nothing has ticked since the reset here, so the phone must be low and the screen dark at
    // once, on the retry too.
    EXPECT_NEAR(phone->transform().localPosition().y, StaticPhone::kLowLocalY, 1e-4f);
    EXPECT_NEAR(Alpha(r.parts["ScreenSprite"]), 0, 1e-4f);
    // Forecast 0.5 s ahead from the reset, then watch the phone get there.
    const auto there = phone->ExposureAt(0.5f);
    ASSERT_TRUE(there.has_value());
    const engine::Vector3 own = phone->transform().position();
    // Since the phone is at kLowLocalY now, own.y minus that value is the height of its parent;
    // adding the local height for 0.5 s gives the world height to expect.
    const float expectedY = own.y - StaticPhone::kLowLocalY + StaticPhone::LocalYAt(0.5f);
    EXPECT_NEAR(there->point.y, expectedY, 1e-4f);
    r.scene.TickSeconds(0.5f);
    // Looser than the forecast check above, because the phone moves in whole frames and need not
    // be sampled at exactly 0.5 s.
    EXPECT_NEAR(phone->transform().position().y, expectedY, 0.02f);
    // Brings the total to 1.1 s after the reset, by which time the rise must be complete.
    r.scene.TickSeconds(0.6f);
    EXPECT_NEAR(phone->transform().localPosition().y, StaticPhone::kRaisedLocalY, 1e-4f);
    // A retry mid-rise starts it again rather than race it.
    r.scene.stage->PrepareThis();
  }
}

// ---- the fortune cookie and the language ----

TEST(FortuneCookieTest, KoreanShowsAKoreanSlipAndEachLanguageDrawsOverItsOwnArray) {
  struct Case {
    const char* name;
    Orvo::Localize::LanguageId language;
    // The lengths differ on purpose: with 5 English slips and 1 Korean, an index drawn over the
    // wrong array could be 0 to 4, of which only 0 exists.
    int english, korean;
    const char* prefix;  // of the slip shown; null: none
  };
  using L = Orvo::Localize::LanguageId;
  const std::vector<Case> cases = {
      {"Korean", L::Korean, 3, 3, "kor"},
      {"English", L::English, 3, 3, "eng"},
      {"Korean, fewer Korean slips", L::Korean, 5, 1, "kor0"},
      {"English, fewer English slips", L::English, 1, 5, "eng0"},
      {"Korean, none", L::Korean, 3, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeated with a fresh scene each time, since an index drawn over the wrong length may still
    // happen to fit once.
    for (int shot = 0; shot < 4; ++shot) {
      Rig r(MakeFortuneCookie(c.english, c.korean), false, c.language);
      r.Build();
      ASSERT_TRUE(r.Hit());
      r.scene.Tick(3);
      engine::SceneObject& slip = r.parts["Message"];
      // An empty array must leave the slip folded and log a message, without falling back to the
      // other language.
      if (!c.prefix) {
        EXPECT_EQ(slip.transform().localScale().x, 0) << "nothing shows";
        EXPECT_TRUE(LoggedWithStage("no fortunes in this language"));
        continue;
      }
      EXPECT_EQ(slip.transform().localScale().x, 1);
      const SpritePtr& shown = slip.GetComponent<engine::SpriteRenderer>()->sprite();
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown->name.rfind(c.prefix, 0), 0u) << shown->name;
    }
  }
}

// ---- target points on missing parts ----

TEST(ReactionTargetsTest, APointOnAMissingChildOrGradePointIsTheTargetsOwnPositionLoggedWithTheStage) {
  struct Case {
    const char* name;
    Maker make;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"Pinwheel", [](engine::SceneObject& o, Parts&) { return WithBox(o, o.AddComponent<Pinwheel>()); },
       "no child named \"Pinwheel\""},
      {"StarryNight", MakeStarryNight(2, 1, false), "no child named \"EmptyStar\""},
      {"WV", MakeWV(false), "no child named \"V\""},
      {"ErasableIcon", [](engine::SceneObject& o, Parts&) { return WithBox(o, o.AddComponent<ErasableIcon>()); },
       "no GradePoint"},
      {"ArrangeableIcon",
       [](engine::SceneObject& o, Parts&) {
         auto* t = o.AddComponent<ArrangeableIcon>();
         // An entry with nothing filled in, so the reset and the hit also have to cope with an
         // icon that has no object to move.
         t->icons.push_back({});
         return WithBox(o, t);
       },
       "no GradePoint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.make);
    r.Build();
    // The message is there after Build(), before the test itself asks for the target point.
    EXPECT_TRUE(LoggedWithStage(c.log));
    EXPECT_EQ(r.Reaction()->GetTargetPos(), r.Reaction()->transform().position());
    // A missing part must not hold up the stage: the shot still hits, the result still appears and
    // a retry still runs. Getting through these steps is the check.
    ASSERT_TRUE(r.Hit());
    ASSERT_TRUE(r.scene.WaitForResult());
    r.scene.stage->PrepareThis();
    r.scene.Tick(2);
  }
}

}  // namespace
}  // namespace quorl
