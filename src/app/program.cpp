#include "app/program.h"

#include "cards/random.h"
#include "platform/clock.h"
#include "platform/window_system.h"
#include "table/layout.h"

namespace kelto {

void StartProgramModules() {
  EnsurePlatform();
  SeedRandom(TickCount());
  StartTableModule();
}

}  // namespace kelto
