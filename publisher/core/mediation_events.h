// The ad-mediation service's events as the SDK's own callback lists, one per
// format and kind (interstitial loaded, banner revenue paid, ...).
//
// The service reports on its own thread; Attach() hands each report to the
// dispatcher, so every subscriber runs on the main thread, in the frame after
// the report, in the order the reports came.
#pragma once

#include "engine/services/ad_services.h"
#include "publisher/core/callbacks.h"

namespace Pellam {

class MediationEvents {
 public:
  static constexpr int kFormats = 3;
  static constexpr int kKinds = 7;

  // Main thread: the callback list of one format and kind.
  static Callbacks<const engine::AdEvent&>& On(engine::AdFormat format, engine::AdEvent::Kind kind);
  // (Re)places the SDK's listener on the mediation service.
  static void Attach();
  // Main thread: runs the subscribers of the event.
  static void Dispatch(const engine::AdEvent& event);
};

}  // namespace Pellam
