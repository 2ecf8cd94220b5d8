#include "platform/modal_responder.h"

#include "platform/window_qt.h"

namespace kelto {
namespace {
ModalResponder& Installed() {
  static ModalResponder responder;
  return responder;
}
}  // namespace

void SetModalResponder(ModalResponder responder) {
  Installed() = std::move(responder);
}

bool RespondToModal(ModalView& modal, const std::function<void()>& forceEnd) {
  if (!Installed()) return false;
  // A copy: the responder may install another while it runs, and modals nest.
  ModalResponder responder = Installed();
  responder(modal);
  if (modal.IsOpen()) modal.PressCloseBox();
  if (modal.IsOpen()) forceEnd();
  return true;
}

}  // namespace kelto
