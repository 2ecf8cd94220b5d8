// Dialog objects: modal dialogs built from a template of the resource script, whose
// messages reach the object through one shared dialog procedure and the stack of live
// dialog objects.
#pragma once

#include <array>
#include <cstdint>

#include "framework/window.h"
#include "platform/messages.h"

namespace kelto {

// A modal dialog made from dialog template ResourceId, owned by Parent. The object is
// pushed on the dialog stack when it is made (the 101st live one stops the process with
// run-time error 999) and leaves it when its dialog is destroyed, or when the object is.
class Dialog : public Window {
 public:
  Dialog(WindowHandle parent, std::int32_t resourceId);
  ~Dialog() override;

  // WM_INITDIALOG answers 1 when OnInitDialog answers true, 0 otherwise; everything else
  // goes to the Window dispatcher, so buttons, and Enter or Escape refused by CanClose,
  // reach OnCommand.
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // Asked before Enter (IDOK), Escape or the close box (IDCANCEL) ends the dialog.
  virtual bool CanClose(std::int32_t id);
  virtual bool OnInitDialog();

  WindowHandle Parent() const { return parent_; }
  std::int32_t ResourceId() const { return resourceId_; }

 private:
  WindowHandle parent_;
  std::int32_t resourceId_;
};

// Runs the dialog modally; answers the code it ended with (IDOK, IDCANCEL, ...) or -1 when
// its template is missing.
std::int32_t Execute(Dialog& dialog);

// The dialog procedure every dialog runs with: WM_INITDIALOG gives the object its handle;
// WM_COMMAND with wParam exactly IDOK or IDCANCEL ends the dialog when CanClose agrees;
// WM_NCDESTROY pops the object off the stack; then the object's WindowProc answers.
LResult SharedDialogProc(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam);

// The stack of live dialog objects: modal dialogs nest strictly, so the innermost one is
// on top. Room for 100; pushing on a full stack and popping or reading an empty one stop
// the process with run-time error 999.
class DialogStack {
 public:
  static constexpr std::int16_t Capacity = 100;

  std::int16_t Push(Dialog* dialog);
  Dialog* Pop();
  Dialog* Top() const;
  std::int16_t Count() const { return count_; }
  // The live dialog whose handle is handle, searched from the top; none when no dialog has
  // it (yet).
  Dialog* Find(WindowHandle handle) const;
  // Takes dialog off the stack wherever it is; answers whether it was there.
  bool Remove(const Dialog* dialog);

 private:
  std::int16_t count_ = 0;
  std::array<Dialog*, Capacity> entries_{};
};

DialogStack& TheDialogStack();

}  // namespace kelto
