/*
 * Shows a once-per-version dialog and a self-closing banner, both animated by tweens on unscaled
 * time, so they keep moving while the game is paused. The dialog goes from onStart to Show and is
 * closed by its button or any other caller of Hide. The banner has no caller-facing methods:
 * enabling its object starts the animation, and the last tween disables it again.
 */
#include "game/menus/announcements.h"

#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/service_bridge.h"
#include "lib/ui/android_ui_stacker.h"
#include "lib/ui/dialog_pop.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Android::AndroidUIStacker;
using Orvo::UI::DialogPop;

namespace {

engine::Tween SineInOut(engine::Tween t) { return t.SetEase(engine::Ease::InOutSine).SetUnscaled(); }

}  // namespace

void Notice::Describe(engine::Fields<Notice>& f) {
  f("dialog", &Notice::dialog);
  f("version", &Notice::version);
  f("closeButton", &Notice::closeButton);
}

void Notice::onCreate() {
  if (closeButton) closeClick = closeButton->AddListener([this] { Hide(); });
  if (dialog) dialog->SetActive(false);
}

void Notice::onStart() {
  if (analytics::RetentionDay() > 0 && engine::Prefs::GetInt(PrefKey(), 0) != 1) Show();
}

void Notice::Show() {
  // A second call while the dialog is up would push it on the back-key stack twice and restart the
  // pop-in.
  if (isShowing || !dialog) return;
  if (auto* stacker = AndroidUIStacker::Instance()) stacker->Push(*this);
  dialog->SetActive(true);
  engine::Transform& t = dialog->transform();
  engine::tween::Kill(&t);
  t.SetLocalScale({DialogPop::kStartScaleX, 0, t.localScale().z});
  SineInOut(engine::tween::ScaleX(t, 1, DialogPop::kScaleXDuration));
  SineInOut(engine::tween::ScaleY(t, 1, DialogPop::kScaleYDuration));
  // Written on showing rather than on closing, so a dialog left open when the app ends does not
  // come back at the next start.
  engine::Prefs::SetInt(PrefKey(), 1);
  isShowing = true;
}

void Notice::Hide() {
  if (!isShowing || !dialog) return;
  if (auto* stacker = AndroidUIStacker::Instance()) stacker->Remove(*this);
  engine::Transform& t = dialog->transform();
  engine::tween::Kill(&t);
  engine::Ref<engine::SceneObject> go = dialog;
  // The tween finishes after Hide has returned, and either object may be destroyed by then, so the
  // callback tests both references. Until it runs isShowing stays true, and a Show during the
  // closing animation is ignored.
  engine::Ref<Notice> self(this);
  SineInOut(engine::tween::ScaleY(t, 0, DialogPop::kPopOutDuration)).OnComplete([self, go] {
    if (self) self->isShowing = false;
    if (go) go->SetActive(false);
  });
}

void Message::onCreate() {
  thisTrans = GetComponent<engine::RectTransform>();
  engine::SceneObject* bg = sceneObject()->Find("BG");
  engine::SceneObject* label = sceneObject()->Find("Text");
  image = bg ? bg->GetComponent<engine::Image>() : nullptr;
  text = label ? label->GetComponent<engine::Text>() : nullptr;
}

void Message::onEnable() {
  if (!thisTrans) return;
  engine::Transform& t = sceneObject()->transform();
  // Tweens are killed per target, so the rect, transform, image and text each need their own call.
  // A delayed squash left from an earlier run would otherwise deactivate the banner in the middle
  // of the new one.
  engine::tween::Kill(thisTrans.get());
  engine::tween::Kill(&t);
  thisTrans->SetAnchoredPosition({0, kShowY});
  t.SetLocalScale({0.7f, 0, t.localScale().z});
  SineInOut(engine::tween::ScaleX(t, 1, 0.15f));
  SineInOut(engine::tween::ScaleY(t, 1, 0.3f));
  if (image) {
    engine::tween::Kill(image.get());
    Orvo::Util::Util::SetAlpha(*image, 0);
    engine::tween::FadeTo(*image, 1, 0.3f).SetUnscaled();
    // Both fades act on the same alpha but do not overlap: the first ends at 0.3 s and this one
    // waits until 1.2 s.
    engine::tween::FadeTo(*image, 0, 0.3f).SetDelay(kStay).SetUnscaled();
  }
  if (text) {
    engine::tween::Kill(text.get());
    Orvo::Util::Util::SetAlpha(*text, 0);
    engine::tween::FadeTo(*text, 1, 0.3f).SetUnscaled();
  }
  engine::Ref<engine::SceneObject> go = sceneObject();
  // Waits until 1.2 s, long after the 0.3 s growth on the same axis has ended, and deactivates the
  // object at 1.36 s. The next enable then starts over from onEnable.
  SineInOut(engine::tween::ScaleY(t, 0, 0.16f)).SetDelay(kStay).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

}  // namespace quorl
