/*
 * Tracks open dialogs in a vector, newest at the back, and turns a back-key press into Hide() or
 * Show() on one dialog. Lookups and removals first purge entries whose component reference has
 * gone null, so the raw showable pointers they compare or return belong to components still alive.
 * The quit dialog sits outside the vector, is held just as weakly, and is reached only when the
 * vector is empty after purging.
 */
#include "lib/ui/android_ui_stacker.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"

namespace Orvo::Android {

void AndroidUIStacker::onCreate() { stackedUI.reserve(8); }

void AndroidUIStacker::onFrame() {
  if (engine::Input::GetBackKeyDown()) TestBackKey();
}

// Casts sideways from the interface to the component base. A failed cast yields an Entry with a
// null component, which Push drops and Quit reads as no dialog.
AndroidUIStacker::Entry AndroidUIStacker::MakeEntry(Orvo::UI::IShowable& dialog) {
  auto* component = dynamic_cast<engine::Component*>(&dialog);
  if (!component) {
    engine::Log::Errorf("[ AndroidUIStacker ] a dialog that is not a component cannot be stacked");
    return {};
  }
  return Entry{engine::Ref<engine::Component>(component), &dialog};
}

void AndroidUIStacker::DropDestroyed() {
  stackedUI.erase(std::remove_if(stackedUI.begin(), stackedUI.end(), [](const Entry& e) { return !e.component; }),
                  stackedUI.end());
}

void AndroidUIStacker::Push(Orvo::UI::IShowable& dialog) {
  if (IsStacked(dialog)) return;
  Entry entry = MakeEntry(dialog);
  if (entry.component) stackedUI.push_back(entry);
}

Orvo::UI::IShowable* AndroidUIStacker::Pop() {
  DropDestroyed();
  if (stackedUI.empty()) return nullptr;
  Orvo::UI::IShowable* top = stackedUI.back().showable;
  stackedUI.pop_back();
  return top;
}

bool AndroidUIStacker::Remove(const Orvo::UI::IShowable& dialog) {
  DropDestroyed();
  auto it = std::find_if(stackedUI.begin(), stackedUI.end(), [&](const Entry& e) { return e.showable == &dialog; });
  if (it == stackedUI.end()) return false;
  stackedUI.erase(it);
  return true;
}

void AndroidUIStacker::Clear() { stackedUI.clear(); }

bool AndroidUIStacker::IsUIStacked() { return Count() > 0; }

bool AndroidUIStacker::IsStacked(const Orvo::UI::IShowable& dialog) {
  DropDestroyed();
  return std::any_of(stackedUI.begin(), stackedUI.end(), [&](const Entry& e) { return e.showable == &dialog; });
}

Orvo::UI::IShowable* AndroidUIStacker::Top() {
  DropDestroyed();
  return stackedUI.empty() ? nullptr : stackedUI.back().showable;
}

int AndroidUIStacker::Count() {
  DropDestroyed();
  return static_cast<int>(stackedUI.size());
}

// A refused dialog still replaces the earlier one, leaving no quit dialog.
void AndroidUIStacker::Inject(Orvo::UI::IShowable* quitDialog) { quit = quitDialog ? MakeEntry(*quitDialog) : Entry{}; }

Orvo::UI::IShowable* AndroidUIStacker::Quit() { return quit.component ? quit.showable : nullptr; }

void AndroidUIStacker::TestBackKey() {
  if (Orvo::UI::IShowable* top = Top()) {
    // The entry is not popped here: Hide() must call Remove, or the same dialog stays on top and
    // takes the next back key too.
    top->Hide();
    return;
  }
  Orvo::UI::IShowable* quitDialog = Quit();
  if (!quitDialog) return;
  if (quitDialog->IsShowing()) {
    quitDialog->Hide();
  } else {
    quitDialog->Show();
  }
}

}  // namespace Orvo::Android
