// The modal responder: the test seam of the dialog service. While one is installed, no
// modal dialog, message box or file chooser waits for a user. Each is made as usual, and
// then, instead of being shown, it is handed to the responder, which reads what it shows
// and works its controls. What the responder does goes the same way as the user's input
// (a pressed button sends its WM_COMMAND, Enter and Escape their commands), so the dialog's
// own code decides when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"
#include "platform/resource_types.h"

namespace kelto {

enum class ModalKind { Dialog, MessageBox, FileChooser };

// One control of an open modal as it is now.
struct ModalControl {
  std::int32_t id = -1;
  ControlKind kind = ControlKind::LeftText;
  std::string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::int32_t scrollPosition = 0;  // scroll bars
  std::int32_t scrollMin = 0;
  std::int32_t scrollMax = 0;
};

// What a responder sees of the open modal and can do with it.
class ModalView {
 public:
  virtual ~ModalView() = default;

  virtual ModalKind Kind() const = 0;
  // The dialog template's number (0 for message boxes and file choosers).
  virtual std::int32_t TemplateId() const = 0;
  virtual WindowHandle Handle() const = 0;
  virtual std::string Caption() const = 0;
  // Every control in template order. A message box shows its text as a LeftText with id
  // -1 (after an Icon with id -1 when it has an icon: its text then is "warning" or
  // "error") and its button as a DefaultPushButton "OK" with id IDOK.
  virtual std::vector<ModalControl> Controls() const = 0;

  // Each answers false when it could not be done (no such control, a disabled one, or the
  // modal has ended).
  // Presses a button, check box or radio button as a click would.
  virtual bool Press(std::int32_t id) = 0;
  // Presses a check box or radio button when its state differs from checked.
  virtual bool SetChecked(std::int32_t id, bool checked) = 0;
  // A scroll request (SB_ code) on a scroll bar; position is the thumb's for
  // SB_THUMBTRACK and SB_THUMBPOSITION.
  virtual bool Scroll(std::int32_t id, std::uint16_t code, std::int32_t position = 0) = 0;
  virtual bool PressEnter() = 0;
  virtual bool PressEscape() = 0;
  virtual bool PressCloseBox() = 0;
  // File choosers: picks path as the user would (it must pass FileChoiceAllowed).
  virtual bool ChooseFile(const std::string& path) = 0;
  // Replaces the text of an edit field as the user would by typing it.
  virtual bool TypeText(std::int32_t, std::string_view) { return false; }

  virtual bool IsOpen() const = 0;
  // The result it ended with (IDOK, IDCANCEL, ...; file choosers IDOK or IDCANCEL).
  virtual std::int32_t Result() const = 0;
};

// Called for every modal while installed. When it returns and the modal is still open, the
// close box is pressed; if even that leaves it open, it ends with IDCANCEL, so that no
// modal can wait forever.
using ModalResponder = std::function<void(ModalView& modal)>;

// Installs responder (an empty one: modals wait for the user again).
void SetModalResponder(ModalResponder responder);

}  // namespace kelto
