/*
 * Runs the dialogs' show and hide cycle on two flags: isShowing stays true until the pop-out ends,
 * and isHiding marks the pop-out itself. The buttons wired in onCreate lead to OpenLink, which
 * finishes with Hide, or to Hide directly. The back-key stacker is optional and skipped when there
 * is no instance.
 */
#include "lib/engage/link_dialogs.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/services/sdk_services.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "lib/engage/links.h"
#include "lib/ui/android_ui_stacker.h"

namespace Orvo::Encourage {

void OutLinkDialog::Describe(engine::Fields<OutLinkDialog>& f) {
  f("dialog", &OutLinkDialog::dialog);
  f("androidURL", &OutLinkDialog::androidURL);
  f("iosURL", &OutLinkDialog::iosURL);
  f("linkButton", &OutLinkDialog::linkButton);
  f("laterButton", &OutLinkDialog::laterButton);
}

// Defaults for the store links; LinkDialog sets none, so its URLs stay empty until authored.
RateUs::RateUs() {
  androidURL = Links::storeDetails;
  iosURL = Links::appStore;
}

void OutLinkDialog::onCreate() {
  if (!dialog) engine::Log::Warningf("[ {} ] \"{}\" has no dialog to show", TypeName(), sceneObject()->path());
  if (linkButton) linkClick = linkButton->AddListener([this] { OpenLink(); });
  if (laterButton) laterClick = laterButton->AddListener([this] { Hide(); });
}

void OutLinkDialog::Show() {
  // A Show during the pop-out gets past this check, pushes the dialog on the stack again and pops
  // it back in.
  if (isShowing && !isHiding) return;
  if (!dialog) return;
  if (auto* stacker = Orvo::Android::AndroidUIStacker::Instance()) stacker->Push(*this);
  isHiding = false;
  pop.PopIn(*dialog);
  isShowing = true;
  onShow.Emit();
}

void OutLinkDialog::Hide() {
  if (!isShowing || isHiding || !dialog) return;
  isHiding = true;
  if (auto* stacker = Orvo::Android::AndroidUIStacker::Instance()) stacker->Remove(*this);
  // The callback runs later, so it holds a Ref and checks it before touching the component.
  pop.PopOut(*dialog, [self = engine::Ref<OutLinkDialog>(this)] {
    if (!self) return;
    self->isHiding = false;
    self->isShowing = false;
    self->onHide.Emit();
  });
}

void OutLinkDialog::OpenLink() {
  if (!isShowing || isHiding) return;
  const bool iPhone = engine::RunsIPhoneGame(engine::Engine::Current());
  engine::UrlOpener::Of(engine::Engine::Current()).Open(iPhone ? iosURL : androidURL);
  Hide();
}

}  // namespace Orvo::Encourage
