/*
 * Runs the Information box modally from a local object and fills its texts from the application's
 * version information as the dialog initialises.
 */
#include "framework/about_dialog.h"

#include "framework/application.h"
#include "framework/version_info.h"
#include "framework/window_utilities.h"
#include "platform/window_system.h"

namespace kelto {

AboutDialog::AboutDialog(WindowHandle parent, Application& application)
    : Dialog(parent, 500), application_(application) {}

std::int32_t AboutDialog::OnCommand(std::uint16_t id) {
  if (id == 101) {
    // Whether a browser opened is not reported.
    OpenAddress(Handle(), application_.HomePageAddress());
    return 0;
  }
  return Dialog::OnCommand(id);
}

bool AboutDialog::OnInitDialog() {
  const bool result = Dialog::OnInitDialog();
  // SharedDialogProc has already stored the handle by now, so Handle() and ItemOf can reach the
  // window and its controls.
  CentreWindowOver(Handle(), Parent());
  const VersionInfo& info = VersionInfoOf(&application_);
  SetText(ItemOf(*this, 204), ProductNameOf(info));
  SetText(ItemOf(*this, 202), "Version " + ProductVersionOf(info));
  SetText(ItemOf(*this, 203), LegalCopyrightOf(info));
  return result;
}

std::int32_t ShowInformation(const Window& frame) {
  // Without an application there is no version information to show; the answer is 1 either way.
  if (TheApplication == nullptr) return 1;
  AboutDialog dialog(frame.Handle(), *TheApplication);
  Execute(dialog);
  return 1;
}

}  // namespace kelto
