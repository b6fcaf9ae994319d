// The scene-wide stack of open dialogs that the back key closes, newest on
// top, and the quit dialog offered when none is open.
//
// A dialog's Show() pushes it and its Hide() removes it. Removal is by
// identity (Remove), so a dialog closed by its own button never takes another
// dialog off the stack; Pop() is kept for callers that close whatever is on
// top and returns null on an empty stack. Pushing a dialog already stacked
// does nothing, so a Show() repeated while showing stacks it once.
//
// The back key (tested in onFrame; TestBackKey runs the same steps):
//   stack not empty  -> Hide() on the top dialog (the dialog removes itself)
//   else quit dialog -> Hide() it when showing, else Show() it
//   else             -> nothing
//
// Entries are weak: a dialog destroyed while stacked drops out by itself.
#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "lib/persistence/singleton.h"
#include "lib/ui/showable.h"

namespace Orvo::Android {

class AndroidUIStacker : public Orvo::Pattern::Singleton<AndroidUIStacker> {
 public:
  void onCreate() override;
  void onFrame() override;

  // `dialog` must be a Component as well; anything else is refused with a log line.
  void Push(Orvo::UI::IShowable& dialog);
  // Removes and returns the top dialog, or null when nothing is stacked.
  Orvo::UI::IShowable* Pop();
  // Removes `dialog` wherever it is in the stack; false when it was not stacked.
  bool Remove(const Orvo::UI::IShowable& dialog);
  void Clear();
  bool IsUIStacked();
  bool IsStacked(const Orvo::UI::IShowable& dialog);
  // The top dialog, or null.
  Orvo::UI::IShowable* Top();
  int Count();
  // Sets the quit dialog (null forgets it).
  void Inject(Orvo::UI::IShowable* quitDialog);
  Orvo::UI::IShowable* Quit();
  void TestBackKey();

 private:
  struct Entry {
    engine::Ref<engine::Component> component;
    Orvo::UI::IShowable* showable = nullptr;  // valid while `component` is
  };
  static Entry MakeEntry(Orvo::UI::IShowable& dialog);
  void DropDestroyed();

  std::vector<Entry> stackedUI;
  Entry quit;
};

}  // namespace Orvo::Android
