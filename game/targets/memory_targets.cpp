/*
 * Runs the stages that store a hit or a choice and show it again later, along with their flames,
 * blinking lights, sauce and stacked plates. The base classes do the storing and choosing, so the
 * overrides here mostly call the base first and then add their visuals. A reset returns a target
 * to its starting look, a hit starts its effects, and a stop halts what still runs. Endless tweens
 * are found again through the object they animate, so each one must be killed on that same object
 * before its values are set by hand.
 */
#include "game/targets/memory_targets.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/inject/injector.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/results/grade_point.h"
#include "game/shooting/bullet.h"
#include "lib/animation/sprite_frame_animation.h"
#include "lib/sound/sound_player.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

constexpr float kFlickerAlpha = 0.5f, kFlickerSeconds = 0.1f;
constexpr float kBreathScale = 0.7f, kBreathSeconds = 1.0f;
// Shared by XMasStar and MerryXmas, whose aim point lies this far above the object's own origin.
constexpr float kStarRise = 5.0f;

constexpr std::string_view kPartStaysStill = "that part stays still";

void LogMissing(const TargetBehaviour& t, std::string_view tag, std::string_view problem) {
  LogTargetProblem(t, tag, problem, kPartStaysStill);
}

void SetAlpha(engine::SpriteRenderer& r, float alpha) {
  // The colour is read, changed and written back whole, so the authored red, green and blue
  // survive.
  engine::Color c = r.color();
  c.a = alpha;
  r.SetColor(c);
}

void PlayEffect(const char* name) {
  // Without a sound player the effect is skipped and the hit goes on in silence.
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->PlayOneShotEffect(name, 0);
}

}  // namespace

void KillFlame(engine::SpriteRenderer& glow) {
  // A flame is two tweens with different owners: the fade belongs to the renderer, the breathing
  // to its transform. Killing only one would leave the other running.
  engine::tween::Kill(&glow);
  engine::tween::Kill(&glow.transform());
}

void PauseFlame(engine::SpriteRenderer& glow) {
  engine::tween::Pause(&glow);
  engine::tween::Pause(&glow.transform());
}

void LightFlame(engine::SpriteRenderer& glow) {
  // The order matters. Old tweens must be gone before the values are set, or they would overwrite
  // them, and the values must be set before the new tweens start from them: a flame relit at scale
  // 0.7 would otherwise breathe from 0.7 to 0.7 and stand still.
  KillFlame(glow);
  SetAlpha(glow, 1);
  glow.transform().SetLocalScale(engine::Vector3::one());
  engine::tween::FadeTo(glow, kFlickerAlpha, kFlickerSeconds)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetEase(engine::Ease::Flash);
  engine::tween::Scale(glow.transform(), kBreathScale, kBreathSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

// The candle's own flame shown, lit and placed just above where the bullet struck.
void LightFlameAtAim(engine::SpriteRenderer* glow, engine::Vector3 aim) {
  if (!glow) return;
  glow->sceneObject()->SetActive(true);
  LightFlame(*glow);
  // For an aim at (1, 2, 0) the glow is placed at (1, 2.35, 0).
  glow->transform().SetPosition(aim + engine::Vector3{0, FirstCandle::kGlowRise, 0});
}

void PutOutFlame(engine::SpriteRenderer* glow) {
  if (!glow) return;
  // Alpha and scale stay wherever the tweens left them; LightFlame sets both again before the
  // flame is next shown.
  KillFlame(*glow);
  glow->sceneObject()->SetActive(false);
}

// =============================================================================================
// FirstCandle

void FirstCandle::onCreate() {
  PositionMemorableTarget::onCreate();
  // A missing glow is logged once here and leaves the reference null, which the reset, hit and
  // stop handlers accept by doing nothing for the flame.
  engine::SceneObject* glow = sceneObject()->FindDeep("LightGlow");
  lightGlowSprite = glow ? glow->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!lightGlowSprite) {
    LogMissing(*this, "FirstCandle", "no child \"LightGlow\" with a sprite renderer");
    return;
  }
  glow->SetActive(false);
}

void FirstCandle::OnReset() {
  PositionMemorableTarget::OnReset();
  PutOutFlame(lightGlowSprite.get());
}

void FirstCandle::OnPlayHit() {
  PositionMemorableTarget::OnPlayHit();
  LightFlameAtAim(lightGlowSprite.get(), AimPoint());
}

void FirstCandle::OnStop() {
  // Paused rather than killed, so the flame stays visible as it is. The next hit or reset kills
  // the paused pair.
  if (engine::SpriteRenderer* glow = lightGlowSprite.get()) PauseFlame(*glow);
}

// =============================================================================================
// Candle

void Candle::CandleLight::Describe(engine::Fields<CandleLight>& f) {
  f("prefKey", &CandleLight::prefKey);
  f("candleLightTrans", &CandleLight::candleLightTrans);
  f("lightGlowSprite", &CandleLight::lightGlowSprite);
}

void Candle::Describe(engine::Fields<Candle>& f) {
  f.Base<PositionMemorableTarget>();
  f("memoryCandleLights", &Candle::memoryCandleLights);
  f("lightGlowSprite", &Candle::lightGlowSprite);
}

void Candle::onCreate() {
  PositionMemorableTarget::onCreate();
  // Missing parts do not end the setup: the remaining flames are still hidden, and each gap is
  // logged with its index, counted from 0.
  if (engine::SpriteRenderer* glow = lightGlowSprite.get()) {
    glow->sceneObject()->SetActive(false);
  } else {
    LogMissing(*this, "Candle", "no lightGlowSprite");
  }
  for (size_t i = 0; i < memoryCandleLights.size(); ++i) {
    const CandleLight& light = memoryCandleLights[i];
    if (engine::SceneObject* flame = light.candleLightTrans.get()) {
      flame->SetActive(false);
    } else {
      LogMissing(*this, "Candle", fmt::format("memoryCandleLights {} has no candleLightTrans", i));
    }
  }
}

void Candle::OnReset() {
  PositionMemorableTarget::OnReset();
  // Only this candle's own flame goes out. The remembered ones are placed and lit again right
  // after, from the stored values.
  PutOutFlame(lightGlowSprite.get());
  RememberOtherCandle();
}

void Candle::RememberOtherCandle() {
  for (const CandleLight& light : memoryCandleLights) {
    engine::SceneObject* flame = light.candleLightTrans.get();
    // A flame without a stored key is skipped and so stays hidden, as onCreate left it.
    if (!flame || !engine::Prefs::HasKey(light.prefKey)) continue;
    flame->SetActive(true);
    // The stored value is an offset from the target: with this candle at (2, 0, 0) and a
    // remembered (0.5, 1, 0), the flame stands at (2.5, 1, 0).
    flame->transform().SetPosition(transform().position() + Remember(light.prefKey));
    // Lighting begins by killing the old pair, so repeated resets do not stack tweens. An entry
    // without a glow still shows its flame object, only unanimated.
    if (engine::SpriteRenderer* glow = light.lightGlowSprite.get()) LightFlame(*glow);
  }
}

void Candle::OnPlayHit() {
  PositionMemorableTarget::OnPlayHit();
  LightFlameAtAim(lightGlowSprite.get(), AimPoint());
}

void Candle::OnStop() {
  if (engine::SpriteRenderer* glow = lightGlowSprite.get()) PauseFlame(*glow);
  for (const CandleLight& light : memoryCandleLights)
    if (engine::SpriteRenderer* glow = light.lightGlowSprite.get()) PauseFlame(*glow);
}

// =============================================================================================
// XMasStar, FirePlace

engine::Vector3 XMasStar::GetTargetPos() { return transform().position() + engine::Vector3{0, kStarRise, 0}; }

void FirePlace::OnPlayHit() {
  RememberableTarget::OnPlayHit();
  PlayEffect("bell");
}

// =============================================================================================
// MerryXmas

void MerryXmas::Describe(engine::Fields<MerryXmas>& f) {
  f.Base<RememberableTarget>();
  f("lights", &MerryXmas::lights);
  f("blinkCurve", &MerryXmas::blinkCurve);
}

void MerryXmas::OnReset() {
  RememberableTarget::OnReset();
  TurnLightOff();
}

void MerryXmas::OnPlayHit() {
  RememberableTarget::OnPlayHit();
  TurnLightOn();
  PlayEffect("xmas");
}

void MerryXmas::OnStop() {
  // Lights and sound end together, so nothing started by the hit outlasts the stop.
  TurnLightOff();
  if (auto* player = Orvo::Sound::SoundPlayer::Instance()) player->StopEffect();
}

engine::Vector3 MerryXmas::GetTargetPos() { return transform().position() + engine::Vector3{0, kStarRise, 0}; }

void MerryXmas::TurnLightOff() {
  for (const auto& ref : lights) {
    engine::SpriteRenderer* light = ref.get();
    if (!light) continue;
    // The fade is killed before alpha is restored, or its next step would dim the light again.
    // Only the renderer is disabled; the object stays active.
    engine::tween::Kill(light);
    SetAlpha(*light, 1);
    light->SetEnabled(false);
  }
}

void MerryXmas::TurnLightOn() {
  for (const auto& ref : lights) {
    engine::SpriteRenderer* light = ref.get();
    if (!light) continue;
    light->SetEnabled(true);
    SetAlpha(*light, 1);
    // A random delay of up to 0.3 s for each light keeps them from blinking in step. No earlier
    // fade is killed here, so TurnLightOff has to come first, which the reset takes care of.
    engine::tween::FadeTo(*light, kBlinkAlpha, kBlinkSeconds)
        .SetEase(blinkCurve)
        .SetDelay(engine::Random::Range(0.0f, kMaxBlinkDelay))
        .SetLoops(-1, engine::LoopType::Restart);
  }
}

// =============================================================================================
// HotdogSauce

void HotdogSauce::Describe(engine::Fields<HotdogSauce>& f) {
  f.Base<ChoosableTarget>();
  f("ketchupFly", &HotdogSauce::ketchupFly);
  f("mustardFly", &HotdogSauce::mustardFly);
  f("flyCurve", &HotdogSauce::flyCurve);
}

void HotdogSauce::OnInject(engine::Injector& injector) {
  ChoosableTarget::OnInject(injector);
  bullet = injector.Resolve<Bullet>();
}

void HotdogSauce::OnReset() {
  ChoosableTarget::OnReset();
  for (const auto* squirt : {&ketchupFly, &mustardFly}) {
    engine::SceneObject* o = squirt->get();
    if (!o) continue;
    // A squirt still moving would overwrite the start position, so its tween ends first. Both
    // squirts are put back, whichever was used.
    engine::tween::Kill(&o->transform());
    o->transform().SetLocalPosition(kSquirtStart);
    o->SetActive(false);
  }
}

void HotdogSauce::OnPlayHit() {
  ChoosableTarget::OnPlayHit();
  const engine::SceneObject* hitted = bullet ? bullet->GetHitted() : nullptr;
  if (!hitted) return;
  engine::SceneObject* squirt = nullptr;
  // The name of the struck object selects the squirt, so the bottles in the scene must be called
  // exactly this. With another name, or with nothing struck, no sauce flies.
  if (hitted->name() == "Ketchup") {
    squirt = ketchupFly.get();
  } else if (hitted->name() == "Mustard") {
    squirt = mustardFly.get();
  }
  if (!squirt) return;
  squirt->SetActive(true);
  // Only y moves, from the -1.074 set by the reset to 10.26; x stays at the start value.
  engine::tween::LocalMoveY(squirt->transform(), kSquirtY, kSquirtSeconds).SetEase(flyCurve);
}

// =============================================================================================
// Hotdog

void Hotdog::Describe(engine::Fields<Hotdog>& f) {
  f.Base<ChosenTarget>();
  f("dropSauceCurve", &Hotdog::dropSauceCurve);
}

void Hotdog::OnReset() {
  ChosenTarget::OnReset();
  // Only the first chosen entry is dropped. An empty list and an entry without a renderer end in
  // the same log line.
  engine::SpriteRenderer* sauce = chosen.empty() ? nullptr : chosen.front().chosenRenderer.get();
  if (!sauce) {
    LogMissing(*this, "Hotdog", "no chosen entry with a renderer to drop");
    return;
  }
  engine::Transform& t = sauce->transform();
  engine::tween::Kill(&t);
  engine::Vector3 p = t.localPosition();
  // Only y is replaced, so the sauce keeps its x and z while falling from 14.39 to 2.104. The
  // earlier drop was killed above, so a quick retry starts from the top again.
  p.y = kDropFromY;
  t.SetLocalPosition(p);
  engine::tween::LocalMoveY(t, kDropToY, kDropSeconds).SetEase(dropSauceCurve);
}

// =============================================================================================
// Burger, Cafe, CafeFly

void StackedPlate::onCreate() {
  ChosenTarget::onCreate();
  for (engine::Rigidbody2D* body : sceneObject()->GetComponentsInChildren<engine::Rigidbody2D>()) {
    // The three lists grow together and share an index. Places are local, so they remain valid
    // wherever the stage group stands.
    ingredientsRigidbody.emplace_back(body);
    initPos.push_back(body->transform().localPosition());
    initRot.push_back(body->transform().localRotation());
  }
  if (ingredientsRigidbody.empty()) LogMissing(*this, TypeName(), "no rigid bodies to stack");
}

void StackedPlate::OnReset() {
  ChosenTarget::OnReset();
  for (size_t i = 0; i < ingredientsRigidbody.size(); ++i) {
    // A body that no longer exists is skipped but keeps its slot, so the other indices still
    // match.
    engine::Rigidbody2D* body = ingredientsRigidbody[i].get();
    if (!body) continue;
    body->transform().SetLocalPosition(initPos[i]);
    body->transform().SetLocalRotation(initRot[i]);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    // The last build ended by putting the bodies to sleep; they have to be woken to stack again.
    body->WakeUp();
  }
  // Without the cancel, a reset 1 s after another would still get the first call at 1.5 s and put
  // the new stack to sleep after 0.5 s.
  CancelInvoke(BuildEndName());
  Invoke(BuildEndName(), kBuildSeconds, [this] { OnBuildEnd(); });
}

void StackedPlate::OnBuildEnd() {
  for (const auto& ref : ingredientsRigidbody)
    if (engine::Rigidbody2D* body = ref.get()) body->Sleep();
}

// The pending call is itself the state, so the name given to Invoke, CancelInvoke and this query
// must be the same.
bool StackedPlate::IsSettling() const { return IsInvoking(BuildEndName()); }

// The look-ahead is ignored because a settled stack stands still. The aim is the bullseye if there
// is one, otherwise the target's own position.
std::optional<ExposureForecast::Exposure> StackedPlate::ExposureAt(float) const {
  if (!isActiveAndEnabled() || IsSettling()) return std::nullopt;
  const GradePoint* bullseye = gradePoint();
  return Exposure{bullseye ? bullseye->GetXPos() : transform().position().xy(), kReach};
}

void CafeFly::onCreate() {
  StackedPlate::onCreate();
  flyTrans = FindTargetPart(*this, "CafeFly", "Fly", kPartStaysStill);
  // Without a fly the reset starts no routine and the forecast stays empty, while the plate still
  // works.
  if (!flyTrans) return;
  flyFrameAnimation = flyTrans->GetComponent<Orvo::Animation::SpriteFrameAnimation>();
}

void CafeFly::OnReset() {
  StackedPlate::OnReset();
  if (flyTrans) Util::StartRoutineSingleton(*this, fly, Fly());
}

engine::Routine CafeFly::Fly() {
  engine::Transform& t = flyTrans->transform();
  // A turn left over from an earlier run would go on rotating the fly after its rotation is set
  // back below.
  engine::tween::Kill(&t);
  flyStartedAt = engine::Time::time();
  int cursor = 0;
  t.SetLocalPosition({kSpots[0], t.localPosition().y, t.localPosition().z});
  t.SetLocalRotation(engine::Quaternion::identity());
  co_await engine::WaitForSeconds(kWaits[cursor]);
  for (;;) {
    const float x = kSpots[cursor];
    t.SetLocalPosition({x, t.localPosition().y, t.localPosition().z});
    engine::tween::LocalRotate(t, {0, x < 0 ? 180.0f : 0.0f, 0}, kTurnSeconds);
    // The cursor moves on before the wait, so a spot is held for the wait of the next index. Spot
    // 1.5 holds until 4 s, -1.5 until 8, 2.3 until 12, -2.3 until 14, then 1.5 again until 16.
    cursor = (cursor + 1) % 4;
    co_await engine::WaitForSeconds(kWaits[cursor]);
  }
}

float CafeFly::SpotAt(float t) {
  // The first spot holds for the first wait and again for the next one.
  if (t < kWaits[0] + kWaits[1]) return kSpots[0];
  float into = t - kWaits[0] - kWaits[1];
  constexpr float kCircuit = kWaits[0] + kWaits[1] + kWaits[2] + kWaits[3];
  // After the first 4 s the pattern repeats every 12 s. For t = 13, into is 9; taking off the two
  // dwells of 4 leaves 1, which is under 2, so the fly is at -2.3. The remainder is below the sum
  // of the four dwells, which ends the loop within one round.
  into = std::fmod(into, kCircuit);
  for (int i = 1;; i = (i + 1) % 4) {
    const float dwell = kWaits[(i + 1) % 4];
    if (into < dwell) return kSpots[i];
    into -= dwell;
  }
}

std::optional<ExposureForecast::Exposure> CafeFly::ExposureAt(float secondsAhead) const {
  if (!flyTrans || !IsRoutineRunning(fly)) return std::nullopt;
  const float t = engine::Time::time() + secondsAhead - flyStartedAt;
  // A spot change lands within a frame or two of the clock: not worth a shot.
  constexpr float kEdge = 0.1f;
  // At t = 3.95 the spot is 1.5, but 0.1 s later it is -1.5, so nothing is offered. This must
  // follow the same timetable as Fly().
  if (SpotAt(t) != SpotAt(t - kEdge) || SpotAt(t) != SpotAt(t + kEdge)) return std::nullopt;
  const engine::Transform& ft = flyTrans->transform();
  // The jump is worked out in the fly's local space and then turned into world space as a vector:
  // from 1.5 to a coming -1.5 the shift is -3 before the parent's scale and rotation apply.
  const engine::Vector3 shift{SpotAt(t) - ft.localPosition().x, 0, 0};
  const engine::Transform* parent = ft.parent();
  const engine::Vector3 world = ft.position() + (parent ? parent->TransformVector(shift) : shift);
  return Exposure{world.xy(), kReach * std::fabs(ft.lossyScale().y)};
}

void CafeFly::OnPlayHit() {
  // With the routine ended the fly hops no further, and ExposureAt, which asks whether it is
  // running, returns nothing.
  Util::StopRoutineSingleton(*this, fly);
  if (auto* animation = flyFrameAnimation.get()) animation->Stop();
}

void CafeFly::OnStop() { Util::StopRoutineSingleton(*this, fly); }

}  // namespace quorl
