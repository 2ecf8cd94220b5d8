// What every run of the program does before its application object is made, shared by
// the program and the scripted driver so that both start the same way.
#pragma once

namespace kelto {

// Starts the desktop services (and the watch on the session's end), the random source
// and the table module (largest card size, card sound).
void StartProgramModules();

}  // namespace kelto
