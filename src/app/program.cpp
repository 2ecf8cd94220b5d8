/*
 * Brings up the platform first, then the session watch, the random seed and the table module.
 */
#include "app/program.h"

#include "cards/random.h"
#include "platform/clock.h"
#include "platform/session.h"
#include "platform/window_system.h"
#include "table/layout.h"

namespace kelto {

void StartProgramModules() {
  EnsurePlatform();
  WatchSessionEnd();
  SeedRandom(TickCount());
  StartTableModule();
}

}  // namespace kelto
