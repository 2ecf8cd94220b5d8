// The end of the desktop session as the program meets it. A session manager that asks
// every program to save its work gets WM_ENDSESSION (wParam 1) posted to each top-level
// window, which then keeps what it must and goes on running (the session may still be
// cancelled). A termination signal (SIGTERM, SIGHUP, SIGINT: the session ending, the
// terminal going, Ctrl+C) closes every top-level window as its close box would, so the
// program ends the ordinary way.
#pragma once

namespace kelto {

// Starts watching, once per process. The program and the driver call it; tests do not,
// so that a signal keeps its usual meaning for them.
void WatchSessionEnd();

// What a termination signal does: cancels every modal, and any that opens from then on,
// and closes every top-level window as its close box would.
void EndForSignal();

// What a session manager's request to save does, for the driver and tests.
void SimulateSessionSave();

}  // namespace kelto
