// Dialog 9800: the variation dialog. Its caption names the game and is set when it opens;
// radio button 201 + i stands for variation i. The list box is kept hidden and unused.
#pragma once

#include "platform/resource_types.h"

namespace kelto::dialog9800 {

inline constexpr DialogControl Controls[] = {
    {ControlKind::DefaultPushButton, 1, "Close", 123, 80, 50, 14, 0},
    {ControlKind::GroupBox, -1, "Choose", 7, 5, 166, 46, 0},
    {ControlKind::AutoRadioButton, 201, "Standard (Deal Triples)", 16, 18, 148, 10, ControlGroup},
    {ControlKind::AutoRadioButton, 202, "Deal Singles", 16, 33, 148, 10, 0},
    {ControlKind::AutoCheckBox, 1001, "&Show this dialog on Game Selection", 9, 60, 164, 10,
     ControlGroup},
    {ControlKind::ListBox, 4001, "", 7, 80, 40, 14, ControlHidden},
};

inline constexpr DialogTemplate Templates[] = {
    {9800, 40, 30, 180, 101, DialogCaption | DialogSystemMenu | DialogModalFrame, "", "Arial", 8,
     Controls},
};

}  // namespace kelto::dialog9800

inline constexpr kelto::ResourceSet Dialog9800Resources{{}, {}, kelto::dialog9800::Templates, {}};
