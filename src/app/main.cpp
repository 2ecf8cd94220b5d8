// Kelto Solitaire: starts the modules, makes the one application object, and runs the
// message loop until the player quits.
#if defined(__linux__)
#include <malloc.h>
#endif

#include "app/program.h"
#include "app/solitaire_application.h"
#include "platform/settings_backend.h"

int main() {
#if defined(M_TRIM_THRESHOLD)
  // Card faces are made anew at every card size, some tens of kilobytes each: the heap
  // keeps what the faces of the old size leave free for those of the new one, instead of
  // handing it back and faulting it in again within the same resize.
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
  kelto::StartProgramModules();
  kelto::SolitaireApplication application(kelto::MakeDesktopSettings());
  application.Start();
  return kelto::Run(application);
}
