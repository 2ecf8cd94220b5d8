// Dialog 509: the pile information popup. Its caption and both texts are placeholders that
// the popup replaces before it shows.
#pragma once

#include "platform/resource_types.h"

namespace kelto::dialog509 {

inline constexpr DialogControl Controls[] = {
    {ControlKind::LeftText, 101, "# of cards in the pile", 4, 2, 106, 8, 0},
    {ControlKind::LeftText, 102, "descrition of the pile", 4, 14, 112, 82, 0},
    {ControlKind::SunkenSeparator, -1, "", 4, 12, 106, 1, 0},
};

inline constexpr DialogTemplate Templates[] = {
    {509, 40, 29, 120, 101, DialogCaption | DialogSystemMenu | DialogModalFrame, "",
     "Times New Roman", 12, Controls},
};

}  // namespace kelto::dialog509

inline constexpr kelto::ResourceSet Dialog509Resources{{}, {}, kelto::dialog509::Templates, {}};
