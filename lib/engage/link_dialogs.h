// The dialogs that invite the player out of the game: RateUs (the store page)
// and LinkDialog (the video channel). Both close with the back key.
//
//   Show()  pushes the dialog on the back-key stack, pops `dialog` in (the
//           game's time is held by the dialog), fires onShow, IsShowing() true.
//   Hide()  removes it from the stack and pops it out; when the pop-out ends:
//           `dialog` inactive, the hold released, onHide fired, IsShowing()
//           false. A Hide() while the pop-out runs does nothing, so a double
//           tap on "Later" closes once.
//   Rate() / GoLink()  open the link of the running platform (the desktop
//           plays the Android game: `androidURL`) through the URL opener,
//           then Hide(). Only while shown and not closing, so one tap opens
//           one link.
//
// The optional buttons `linkButton` (Rate, or the channel) and `laterButton`
// are wired at onCreate.
#pragma once

#include <string>

#include "engine/reactive/reactive.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "lib/ui/dialog_pop.h"
#include "lib/ui/showable.h"

namespace engine {
class Button;
}

namespace Orvo::Encourage {

class OutLinkDialog : public engine::Component, public Orvo::UI::IShowable {
 public:
  // Authored.
  engine::Ref<engine::SceneObject> dialog;
  std::string androidURL;
  std::string iosURL;
  engine::Ref<engine::Button> linkButton;
  engine::Ref<engine::Button> laterButton;

  void onCreate() override;

  void Show() override;
  bool IsShowing() const override { return isShowing; }
  void Hide() override;

  engine::Observable<> onShowAsObservable() const { return onShow.AsObservable(); }
  engine::Observable<> onHideAsObservable() const { return onHide.AsObservable(); }

  static void Describe(engine::Fields<OutLinkDialog>& f);

 protected:
  // Opens the platform's link and hides.
  void OpenLink();

 private:
  engine::EventStream<> onShow;
  engine::EventStream<> onHide;
  bool isShowing = false;
  bool isHiding = false;
  Orvo::UI::DialogPop pop{this};
  engine::Subscription linkClick;
  engine::Subscription laterClick;
};

class RateUs : public OutLinkDialog {
 public:
  RateUs();
  void Rate() { OpenLink(); }
  static void Describe(engine::Fields<RateUs>& f) { f.Base<OutLinkDialog>(); }
};

class LinkDialog : public OutLinkDialog {
 public:
  void GoLink() { OpenLink(); }
  static void Describe(engine::Fields<LinkDialog>& f) { f.Base<OutLinkDialog>(); }
};

}  // namespace Orvo::Encourage
