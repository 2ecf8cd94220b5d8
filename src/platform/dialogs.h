// The dialog service: modal dialogs built from templates of the resource script, their
// controls, message boxes and the file-open dialog. Each runs modally: the caller's
// message queue waits until it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/resource_types.h"

namespace kelto {

// Messages a dialog's controls answer (also through SendWindowMessage).
inline constexpr std::uint32_t BM_GETCHECK = 240;  // answers BST_
inline constexpr std::uint32_t BM_SETCHECK = 241;  // wParam: BST_
inline constexpr std::int32_t BST_UNCHECKED = 0;
inline constexpr std::int32_t BST_CHECKED = 1;
// An edit field selects its characters wParam up to lParam (0 to -1: all of them).
inline constexpr std::uint32_t EM_SETSEL = 177;

using DialogProcedure = LResult (*)(WindowHandle dialog, std::uint32_t message, WParam wParam,
                                    LParam lParam);

// Runs the dialog template templateId modally over owner. The procedure receives, in order:
// WM_INITDIALOG (lParam: param) once every control exists and before the dialog shows (a
// non-zero answer lets the first control take the focus); while it runs WM_COMMAND with
// (control id, BN_CLICKED) and the control's handle for pressed buttons, check boxes and
// radio buttons (automatic ones have changed state already), wParam exactly IDOK for Enter
// (or the default button's id when it has another), exactly IDCANCEL for Escape, WM_CLOSE
// and then, when that is answered 0, IDCANCEL for the close box, and WM_HSCROLL (SB_ code,
// thumb position; lParam: the bar) for scroll bars, which move only when told to; finally
// WM_DESTROY and, last, WM_NCDESTROY. Nothing ends the dialog but EndModalDialog. Answers
// the result given to EndModalDialog, or -1 when there is no such template.
std::int32_t RunModalDialog(std::int32_t templateId, WindowHandle owner, DialogProcedure procedure,
                            LParam param = 0);
// The same from a template the caller holds (which must outlive the run).
std::int32_t RunModalDialogFrom(const DialogTemplate& source, WindowHandle owner,
                                DialogProcedure procedure, LParam param = 0);
// Ends the running dialog with result once its procedure returns. Answers false when dialog
// is not a running modal dialog.
bool EndModalDialog(WindowHandle dialog, std::int32_t result);
// The template a running dialog was made from; 0 for none.
std::int32_t DialogTemplateId(WindowHandle dialog);

// Controls of a dialog. Texts and enabling use SetWindowTitle, WindowTitle and
// EnableNativeWindow; hiding and showing ShowNativeWindow.
WindowHandle DialogItem(WindowHandle dialog, std::int32_t id);
// BST_ state of a check box or radio button; BST_UNCHECKED for other controls.
std::int32_t ButtonCheckState(WindowHandle control);
void SetButtonCheckState(WindowHandle control, std::int32_t state);
void SetScrollRange(WindowHandle control, std::int32_t min, std::int32_t max, bool redraw);
// Sets the position (kept within the range); answers the position before.
std::int32_t SetScrollPosition(WindowHandle control, std::int32_t position, bool redraw);
std::int32_t ScrollPosition(WindowHandle control);

// Message boxes: the text, the caption, an OK button and one of these icons. Answers IDOK.
enum class MessageIcon { None, Warning, Error, Information };
std::int32_t ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageIcon icon);

// The file-open dialog. filterPattern is one wildcard pattern such as "*.BMP", matched
// without regard to letter case.
struct OpenFileRequest {
  std::string title;
  std::string filterName;     // "Image (BMP)"
  std::string filterPattern;  // "*.BMP"
  bool fileMustExist = true;
  bool pathMustExist = true;
};
// The chosen file's path, or nothing when the user cancelled.
std::optional<std::string> ChooseFileToOpen(WindowHandle owner, const OpenFileRequest& request);
// Whether a path may be chosen under request: it matches the pattern, and the file (or
// its folder) exists as the flags ask. A folder is never chosen; anything else that exists
// may be (what it holds is the caller's to check).
bool FileChoiceAllowed(const OpenFileRequest& request, const std::string& path);

}  // namespace kelto
