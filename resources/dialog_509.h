// Dialog 509, the pile information popup: the number of cards in the pile over a sunken
// line, and the pile's rules text below it. The caption and both texts are placeholders
// that the popup replaces before it shows.
#pragma once

#include "platform/resource_types.h"

namespace kelto {

inline constexpr DialogControl Dialog509Controls[] = {
    {ControlKind::LeftText, 101, "# of cards in the pile", 4, 2, 106, 8},
    {ControlKind::LeftText, 102, "descrition of the pile", 4, 14, 112, 82},
    {ControlKind::SunkenSeparator, -1, "", 4, 12, 106, 1},
};

inline constexpr DialogTemplate Dialog509Templates[] = {
    {509, 40, 29, 120, 101, DialogCaption | DialogSystemMenu | DialogModalFrame, "",
     "Times New Roman", 12, Dialog509Controls},
};

inline constexpr ResourceSet Dialog509Resources{{}, {}, Dialog509Templates, {}};

}  // namespace kelto
