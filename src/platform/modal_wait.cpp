#include "platform/modal_wait.h"

#include <utility>

namespace kelto {

namespace {

int waiting = 0;

ModalWaitListener& Listener() {
  static ModalWaitListener listener;
  return listener;
}

void Tell(bool now) {
  // A copy: the listener may set another as it is told.
  if (const ModalWaitListener listener = Listener()) listener(now);
}

}  // namespace

ModalWait::ModalWait() {
  if (++waiting == 1) Tell(true);
}

ModalWait::~ModalWait() {
  if (--waiting == 0) Tell(false);
}

int ModalsWaiting() {
  return waiting;
}

void SetModalWaitListener(ModalWaitListener listener) {
  Listener() = std::move(listener);
}

}  // namespace kelto
