// Whether a modal dialog, message box or file chooser is waiting for its answer, and who
// is told as the first begins and the last ends: what runs by the clock (the time of a
// deal) stands still while the player reads.
#pragma once

#include <functional>

namespace kelto {

// Held by the dialog service for as long as one modal waits for its answer (the user's,
// or a modal responder's).
class ModalWait {
 public:
  ModalWait();
  ~ModalWait();
  ModalWait(const ModalWait&) = delete;
  ModalWait& operator=(const ModalWait&) = delete;
};

// How many modals wait now (they nest).
int ModalsWaiting();

// Called with true when a modal begins to wait while none did, and with false when the
// last one waiting ends. One listener at a time; an empty one stops.
using ModalWaitListener = std::function<void(bool waiting)>;
void SetModalWaitListener(ModalWaitListener listener);

}  // namespace kelto
