// Kelto Solitaire: starts the modules, makes the one application object, and runs the
// message loop until the player quits.
#include "app/program.h"
#include "app/solitaire_application.h"
#include "platform/settings_backend.h"

int main() {
  kelto::StartProgramModules();
  kelto::SolitaireApplication application(kelto::MakeDesktopSettings());
  application.Start();
  return kelto::Run(application);
}
