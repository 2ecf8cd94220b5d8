// Dialog 9810, Statistics: the games and variations on the left, one radio button each
// (201 + n for the n-th, named when it opens), the figures of the one chosen on the right,
// each a label (401 + i) and its value (301 + i) filled in when it opens, the group box
// 1010 named after the game; Reset (1002) and Close. Dialog 9811 asks before Reset: its
// text (101) names the game; Cancel is the default button.
#pragma once

#include "platform/resource_types.h"

namespace kelto::dialog9810 {

using K = ControlKind;

inline constexpr DialogControl Controls[] = {
    {K::GroupBox, -1, "Game", 7, 5, 106, 118, 0},
    {K::AutoRadioButton, 201, "", 14, 20, 94, 10, ControlGroup},
    {K::AutoRadioButton, 202, "", 14, 32, 94, 10, 0},
    {K::AutoRadioButton, 203, "", 14, 44, 94, 10, 0},
    {K::AutoRadioButton, 204, "", 14, 56, 94, 10, 0},
    {K::AutoRadioButton, 205, "", 14, 68, 94, 10, 0},
    {K::AutoRadioButton, 206, "", 14, 80, 94, 10, 0},
    {K::AutoRadioButton, 207, "", 14, 92, 94, 10, 0},
    {K::AutoRadioButton, 208, "", 14, 104, 94, 10, 0},
    {K::GroupBox, 1010, "", 120, 5, 170, 118, ControlNoPrefix},
    {K::LeftText, 401, "", 127, 21, 100, 8, ControlNoPrefix},
    {K::LeftText, 301, "", 229, 21, 56, 8, ControlNoPrefix},
    {K::LeftText, 402, "", 127, 31, 100, 8, ControlNoPrefix},
    {K::LeftText, 302, "", 229, 31, 56, 8, ControlNoPrefix},
    {K::LeftText, 403, "", 127, 41, 100, 8, ControlNoPrefix},
    {K::LeftText, 303, "", 229, 41, 56, 8, ControlNoPrefix},
    {K::LeftText, 404, "", 127, 51, 100, 8, ControlNoPrefix},
    {K::LeftText, 304, "", 229, 51, 56, 8, ControlNoPrefix},
    {K::LeftText, 405, "", 127, 61, 100, 8, ControlNoPrefix},
    {K::LeftText, 305, "", 229, 61, 56, 8, ControlNoPrefix},
    {K::LeftText, 406, "", 127, 71, 100, 8, ControlNoPrefix},
    {K::LeftText, 306, "", 229, 71, 56, 8, ControlNoPrefix},
    {K::LeftText, 407, "", 127, 81, 100, 8, ControlNoPrefix},
    {K::LeftText, 307, "", 229, 81, 56, 8, ControlNoPrefix},
    {K::LeftText, 408, "", 127, 91, 100, 8, ControlNoPrefix},
    {K::LeftText, 308, "", 229, 91, 56, 8, ControlNoPrefix},
    {K::LeftText, 409, "", 127, 101, 100, 8, ControlNoPrefix},
    {K::LeftText, 309, "", 229, 101, 56, 8, ControlNoPrefix},
    {K::LeftText, 410, "", 127, 111, 100, 8, ControlNoPrefix},
    {K::LeftText, 310, "", 229, 111, 56, 8, ControlNoPrefix},
    {K::PushButton, 1002, "&Reset...", 7, 129, 50, 14, 0},
    {K::DefaultPushButton, 1, "Close", 240, 129, 50, 14, 0},
};

inline constexpr DialogControl ResetControls[] = {
    {K::LeftText, 101, "", 7, 7, 196, 24, ControlNoPrefix},
    {K::PushButton, 1, "&Reset", 99, 36, 50, 14, 0},
    {K::DefaultPushButton, 2, "Cancel", 153, 36, 50, 14, 0},
};

inline constexpr DialogTemplate Templates[] = {
    {9810, 30, 20, 297, 150, DialogCaption | DialogSystemMenu | DialogModalFrame, "Statistics",
     "Arial", 8, Controls},
    {9811, 60, 50, 210, 57, DialogCaption | DialogSystemMenu | DialogModalFrame, "Reset Statistics",
     "Arial", 8, ResetControls},
};

}  // namespace kelto::dialog9810

inline constexpr kelto::ResourceSet Dialog9810Resources{{}, {}, kelto::dialog9810::Templates, {}};
