// Dialog 9801, Select Deal: the number of the deal to play, filled in with the number of
// the deal in play when it opens.
#pragma once

#include "platform/resource_types.h"

namespace kelto {

inline constexpr DialogControl Dialog9801Controls[] = {
    {ControlKind::LeftText, -1, "&Deal number (0 to 4294967295):", 7, 7, 150, 8},
    {ControlKind::Edit, 101, "", 7, 18, 150, 12},
    {ControlKind::DefaultPushButton, 1, "OK", 53, 38, 50, 14},
    {ControlKind::PushButton, 2, "Cancel", 107, 38, 50, 14},
};

inline constexpr DialogTemplate Dialog9801Templates[] = {
    {9801, 40, 30, 164, 59, DialogCaption | DialogSystemMenu | DialogModalFrame, "Select Deal",
     "Arial", 8, Dialog9801Controls},
};

inline constexpr ResourceSet Dialog9801Resources{{}, {}, Dialog9801Templates, {}};

}  // namespace kelto
