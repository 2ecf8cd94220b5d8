// The program's windows while a modal dialog, message box or file chooser waits for the
// user, for the dialog, message box and file chooser code.
#pragma once

#include <memory>

class QObject;
class QWidget;

namespace kelto {

// Marks a modal dialog, message box or file chooser waiting for the user. While one does,
// windows that need painting are painted whenever the desktop has nothing else to deliver,
// as the program's own loop would; posted messages wait for that loop. Neither the modal
// nor the window it belongs to stays minimized meanwhile: some window managers offer to
// minimize a dialog whatever it asks for, and take its owner along, which would leave the
// program out of sight with the dialog still waiting.
class ModalLoopScope {
 public:
  explicit ModalLoopScope(QWidget* modal);
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;

 private:
  std::unique_ptr<QObject> keeper_;
};

// The program is on its way out (a termination signal): every modal waiting for the user
// is cancelled, as Escape would, and so is each that opens while this holds.
void CancelModalsFromNowOn(bool on);

}  // namespace kelto
