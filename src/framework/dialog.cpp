#include "framework/dialog.h"

#include "framework/runtime_error.h"
#include "platform/dialogs.h"

namespace kelto {

Dialog::Dialog(WindowHandle parent, std::int32_t resourceId)
    : parent_(parent), resourceId_(resourceId) {
  TheDialogStack().Push(this);
}

Dialog::~Dialog() {
  // Normally its dialog took it off the stack already; one that never ran (or whose
  // template was missing) must not stay there pointing at nothing.
  TheDialogStack().Remove(this);
}

std::int32_t Dialog::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog() ? 1 : 0;
  return Window::WindowProc(message, wParam, lParam);
}

bool Dialog::CanClose(std::int32_t) {
  return true;
}

bool Dialog::OnInitDialog() {
  return true;
}

std::int32_t Execute(Dialog& dialog) {
  return RunModalDialog(dialog.ResourceId(), dialog.Parent(), SharedDialogProc, 0);
}

LResult SharedDialogProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam) {
  DialogStack& stack = TheDialogStack();
  // The dialog that owns this window; before WM_INITDIALOG none has it, and the newest
  // (the one being executed) is the one.
  Dialog* object = stack.Find(handle);
  if (object == nullptr) object = stack.Top();
  switch (message) {
    case WM_INITDIALOG:
      object->SetHandle(handle);
      break;
    case WM_COMMAND:
      if (wParam == static_cast<WParam>(IDOK) || wParam == static_cast<WParam>(IDCANCEL)) {
        const auto id = static_cast<std::int32_t>(wParam);
        if (object->CanClose(id)) {
          EndModalDialog(handle, id);
          return 1;
        }
      }
      break;
    case WM_NCDESTROY:
      // Off the stack; it still hears this last message.
      stack.Remove(object);
      break;
    default:
      break;
  }
  return object->WindowProc(message, wParam, lParam);
}

std::int16_t DialogStack::Push(Dialog* dialog) {
  if (count_ >= Capacity) RuntimeError(DialogStackError);
  entries_[static_cast<std::size_t>(count_)] = dialog;
  return ++count_;
}

Dialog* DialogStack::Pop() {
  if (count_ <= 0) RuntimeError(DialogStackError);
  --count_;
  Dialog* top = entries_[static_cast<std::size_t>(count_)];
  entries_[static_cast<std::size_t>(count_)] = nullptr;
  return top;
}

Dialog* DialogStack::Top() const {
  if (count_ <= 0) RuntimeError(DialogStackError);
  return entries_[static_cast<std::size_t>(count_ - 1)];
}

Dialog* DialogStack::Find(WindowHandle handle) const {
  if (!handle) return nullptr;
  for (std::int16_t i = count_; i > 0; --i) {
    Dialog* dialog = entries_[static_cast<std::size_t>(i - 1)];
    if (dialog->Handle() == handle) return dialog;
  }
  return nullptr;
}

bool DialogStack::Remove(const Dialog* dialog) {
  for (std::int16_t i = count_; i > 0; --i) {
    if (entries_[static_cast<std::size_t>(i - 1)] != dialog) continue;
    for (std::int16_t k = i; k < count_; ++k) {
      entries_[static_cast<std::size_t>(k - 1)] = entries_[static_cast<std::size_t>(k)];
    }
    --count_;
    entries_[static_cast<std::size_t>(count_)] = nullptr;
    return true;
  }
  return false;
}

DialogStack& TheDialogStack() {
  static DialogStack stack;
  return stack;
}

}  // namespace kelto
