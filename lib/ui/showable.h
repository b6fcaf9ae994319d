// What every dialog that the back key can close offers. A dialog's Show()
// pushes it on the back-key stack and its Hide() pops it.
#pragma once

namespace Orvo::UI {

class IShowable {
 public:
  virtual ~IShowable() = default;
  virtual void Show() = 0;
  virtual bool IsShowing() const = 0;
  virtual void Hide() = 0;
};

}  // namespace Orvo::UI
