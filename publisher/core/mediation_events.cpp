/*
 * Carries ad reports from the mediation listener to subscriber lists kept in SdkState. The
 * listener captures the shared queue and posts a copy of each event, so the queued action does not
 * rely on the caller's reference.
 */
#include "publisher/core/mediation_events.h"

#include "engine/engine.h"
#include "engine/services/sdk_services.h"
#include "publisher/core/sdk_state.h"

namespace Pellam {

Callbacks<const engine::AdEvent&>& MediationEvents::On(engine::AdFormat format, engine::AdEvent::Kind kind) {
  return SdkState::Current().mediationEvents[static_cast<int>(format)][static_cast<int>(kind)];
}

void MediationEvents::Attach() {
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  engine::SdkServices::Of(engine::Engine::Current()).mediation->SetAdListener([queue](const engine::AdEvent& e) {
    queue->Enqueue([e] { Dispatch(e); });
  });
}

void MediationEvents::Dispatch(const engine::AdEvent& event) {
  const int format = static_cast<int>(event.format);
  const int kind = static_cast<int>(event.kind);
  // On() indexes its array unchecked, so an event outside it, such as kind 7, is dropped here.
  if (format < 0 || format >= kFormats || kind < 0 || kind >= kKinds) return;
  On(event.format, event.kind).Invoke(event);
}

}  // namespace Pellam
