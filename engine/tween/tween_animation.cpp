/*
 * Turns timing and target fields authored in a scene into live tweens, on demand. A control that
 * needs a tween goes through Ensure, which hands back the live one or builds a new one: the
 * subclass saves or restores its origin, Make builds the tween, then the shared settings are
 * applied. The origin is saved before the first successful Make, so Restart and Rewind can replay
 * from it after a kill. Pause and Kill act on the current handle and make nothing.
 */
#include "engine/tween/tween_animation.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_engine.h"

namespace engine {

// ---- AuthoredTween ----

void AuthoredTween::Describe(Fields<AuthoredTween>& f) {
  // The registered field list follows this order, and the registration test compares it name by
  // name.
  f("duration", &AuthoredTween::duration)("delay", &AuthoredTween::delay)("ease", &AuthoredTween::ease)(
      "curve", &AuthoredTween::curve)("loops", &AuthoredTween::loops)("loopType", &AuthoredTween::loopType)(
      "relative", &AuthoredTween::relative)("unscaled", &AuthoredTween::unscaled)("autoPlay", &AuthoredTween::autoPlay)(
      "autoKill", &AuthoredTween::autoKill);
}

// With restoreOrigin false a remade tween starts from the object's present state; with true it
// starts from the saved origin. made_ is set only after Make succeeds, so after a failed Make the
// next call saves the origin afresh.
Tween AuthoredTween::Ensure(bool restoreOrigin) {
  if (tween_.IsActive()) return tween_;
  if (!made_) {
    SaveOrigin();
  } else if (restoreOrigin) {
    RestoreOrigin();
  }
  tween_ = Make();
  if (!tween_.IsActive()) return tween_;
  made_ = true;
  // Fields are applied only while making the tween; changing loops or delay on a live one does
  // nothing until it is killed and made again.
  tween_.SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill).SetUnscaled(unscaled);
  if (!curve.empty()) {
    tween_.SetEase(curve);
  } else {
    tween_.SetEase(ease);
  }
  if (relative) tween_.SetRelative();
  return tween_;
}

void AuthoredTween::Play() { Ensure(false).Play(); }

void AuthoredTween::Pause() { tween_.Pause(); }

void AuthoredTween::Restart() {
  if (tween_.IsActive()) {
    tween_.Restart();
  } else {
    Ensure(true);  // a new tween plays from its beginning
  }
}

void AuthoredTween::Rewind() {
  if (tween_.IsActive()) {
    tween_.Rewind();
  } else {
    // Make returns a playing tween, so it has to be paused to hold the start pose.
    Ensure(true).Pause();
  }
}

void AuthoredTween::Complete() { Ensure(false).Complete(); }

void AuthoredTween::Kill() { tween_.Kill(); }

void AuthoredTween::PlayForward() { Ensure(false).PlayForward(); }

void AuthoredTween::PlayBackwards() { Ensure(false).PlayBackwards(); }

// Tests made_, not IsActive, so a tween made and then killed before onStart is not brought back.
void AuthoredTween::onStart() {
  // Someone may already have played, rewound or paused it during onEnable.
  if (autoPlay && !made_) Ensure(false);
}

void AuthoredTween::onDestroy() { tween_.Kill(); }

// ---- TweenAnimation ----

void TweenAnimation::Describe(Fields<TweenAnimation>& f) {
  f.Base<AuthoredTween>();
  f("kind", &TweenAnimation::kind)("endValue", &TweenAnimation::endValue)("endColor", &TweenAnimation::endColor)(
      "endAlpha", &TweenAnimation::endAlpha)("rotateMode", &TweenAnimation::rotateMode)(
      "vibrato", &TweenAnimation::vibrato)("elasticity", &TweenAnimation::elasticity)(
      "randomness", &TweenAnimation::randomness)("snapping", &TweenAnimation::snapping)("fadeOut",
                                                                                        &TweenAnimation::fadeOut);
}

// Needs both accessors, since a tween reads the start colour and writes the new ones. The origin
// methods ask the engine directly, so the error is logged from Make alone.
bool TweenAnimation::BindColor(ColorAccess& out) const {
  const TweenEngine* te = TweenEngine::Find();
  if (te && te->BindColor(*sceneObject(), out) && out.get && out.set) return true;
  Log::Errorf("[ TweenAnimation ] \"{}\": nothing with a colour to animate on this object", sceneObject()->path());
  return false;
}

Tween TweenAnimation::Make() {
  Transform& t = transform();
  switch (kind) {
    case Kind::LocalMove:
      return tween::LocalMove(t, endValue, duration);
    case Kind::Move:
      return tween::Move(t, endValue, duration);
    case Kind::LocalRotate:
      return tween::LocalRotate(t, endValue, duration, rotateMode);
    case Kind::Rotate:
      return tween::Rotate(t, endValue, duration, rotateMode);
    case Kind::Scale:
      return tween::Scale(t, endValue, duration);
    case Kind::Color:
    case Kind::Fade: {
      ColorAccess access;
      // The empty handle leaves made_ as it was in Ensure, so a later control call tries to bind
      // again.
      if (!BindColor(access)) return {};
      Tween tw = kind == Kind::Color ? tween::To(access.get, access.set, endColor, duration)
                                     : tween::FadeTo(access.get, access.set, endAlpha, duration);
      // Colour tweens are not built on the transform, so the binder's owner, when there is one,
      // becomes their target.
      return access.owner ? tw.SetTarget(access.owner) : tw;
    }
    case Kind::PunchPosition:
      return tween::PunchPosition(t, endValue, duration, vibrato, elasticity);
    case Kind::PunchScale:
      return tween::PunchScale(t, endValue, duration, vibrato, elasticity);
    case Kind::PunchRotation:
      return tween::PunchRotation(t, endValue, duration, vibrato, elasticity);
    case Kind::ShakePosition:
      // Shakes take the duration before the strength, the reverse of the punches above.
      return tween::ShakePosition(t, duration, endValue, vibrato, randomness, snapping, fadeOut);
    case Kind::ShakeRotation:
      return tween::ShakeRotation(t, duration, endValue, vibrato, randomness, fadeOut);
  }
  return {};
}

// Saves the whole transform whatever the kind, but a colour only for the colour kinds.
void TweenAnimation::SaveOrigin() {
  const Transform& t = transform();
  originLocalPosition_ = t.localPosition();
  originPosition_ = t.position();
  originLocalRotation_ = t.localRotation();
  originScale_ = t.localScale();
  // Ensure may save more than once while Make keeps failing, so an earlier colour must not linger.
  hasOriginColor_ = false;
  if (kind == Kind::Color || kind == Kind::Fade) {
    ColorAccess access;
    const TweenEngine* te = TweenEngine::Find();
    if (te && te->BindColor(*sceneObject(), access) && access.get) {
      originColor_ = access.get();
      hasOriginColor_ = true;
    }
  }
}

// Writes back just the property this kind animates, leaving changes made elsewhere to the others
// in place.
void TweenAnimation::RestoreOrigin() {
  Transform& t = transform();
  switch (kind) {
    case Kind::LocalMove:
    case Kind::PunchPosition:
    case Kind::ShakePosition:
      t.SetLocalPosition(originLocalPosition_);
      break;
    case Kind::Move:
      t.SetPosition(originPosition_);
      break;
    case Kind::LocalRotate:
    case Kind::Rotate:
    case Kind::PunchRotation:
    case Kind::ShakeRotation:
      t.SetLocalRotation(originLocalRotation_);
      break;
    case Kind::Scale:
    case Kind::PunchScale:
      t.SetLocalScale(originScale_);
      break;
    case Kind::Color:
    case Kind::Fade: {
      ColorAccess access;
      const TweenEngine* te = TweenEngine::Find();
      if (hasOriginColor_ && te && te->BindColor(*sceneObject(), access) && access.set) access.set(originColor_);
      break;
    }
  }
}

// ---- TweenPath ----

void TweenPath::Describe(Fields<TweenPath>& f) {
  f.Base<AuthoredTween>();
  f("waypoints", &TweenPath::waypoints)("pathType", &TweenPath::pathType);
}

Tween TweenPath::Make() { return tween::LocalPath(transform(), waypoints, duration, pathType); }

void TweenPath::SaveOrigin() { originLocalPosition_ = transform().localPosition(); }

void TweenPath::RestoreOrigin() { transform().SetLocalPosition(originLocalPosition_); }

}  // namespace engine
