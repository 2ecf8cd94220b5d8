// Dialog 9820, How to Play: the rules of the game in play and what each of its piles is
// for, in a text that scrolls, over a Close button. The caption and the text are filled in
// when it opens.
#pragma once

#include "platform/resource_types.h"

namespace kelto {

inline constexpr DialogControl Dialog9820Controls[] = {
    {ControlKind::ReadOnlyText, 101, "", 4, 4, 232, 150},
    {ControlKind::DefaultPushButton, 1, "Close", 186, 158, 50, 14},
};

inline constexpr DialogTemplate Dialog9820Templates[] = {
    {9820, 20, 10, 240, 176, DialogCaption | DialogSystemMenu | DialogModalFrame, "How to Play",
     "Arial", 8, Dialog9820Controls},
};

inline constexpr ResourceSet Dialog9820Resources{{}, {}, Dialog9820Templates, {}};

}  // namespace kelto
