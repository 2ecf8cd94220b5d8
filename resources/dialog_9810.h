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
    {K::GroupBox, -1, "Game", 7, 5, 106, 114, 0},
    {K::AutoRadioButton, 201, "", 14, 17, 94, 10, ControlGroup},
    {K::AutoRadioButton, 202, "", 14, 29, 94, 10, 0},
    {K::AutoRadioButton, 203, "", 14, 41, 94, 10, 0},
    {K::AutoRadioButton, 204, "", 14, 53, 94, 10, 0},
    {K::AutoRadioButton, 205, "", 14, 65, 94, 10, 0},
    {K::AutoRadioButton, 206, "", 14, 77, 94, 10, 0},
    {K::AutoRadioButton, 207, "", 14, 89, 94, 10, 0},
    {K::AutoRadioButton, 208, "", 14, 101, 94, 10, 0},
    {K::GroupBox, 1010, "", 120, 5, 170, 114, ControlNoPrefix},
    {K::LeftText, 401, "", 127, 18, 100, 8, ControlNoPrefix},
    {K::LeftText, 301, "", 229, 18, 56, 8, ControlNoPrefix},
    {K::LeftText, 402, "", 127, 28, 100, 8, ControlNoPrefix},
    {K::LeftText, 302, "", 229, 28, 56, 8, ControlNoPrefix},
    {K::LeftText, 403, "", 127, 38, 100, 8, ControlNoPrefix},
    {K::LeftText, 303, "", 229, 38, 56, 8, ControlNoPrefix},
    {K::LeftText, 404, "", 127, 48, 100, 8, ControlNoPrefix},
    {K::LeftText, 304, "", 229, 48, 56, 8, ControlNoPrefix},
    {K::LeftText, 405, "", 127, 58, 100, 8, ControlNoPrefix},
    {K::LeftText, 305, "", 229, 58, 56, 8, ControlNoPrefix},
    {K::LeftText, 406, "", 127, 68, 100, 8, ControlNoPrefix},
    {K::LeftText, 306, "", 229, 68, 56, 8, ControlNoPrefix},
    {K::LeftText, 407, "", 127, 78, 100, 8, ControlNoPrefix},
    {K::LeftText, 307, "", 229, 78, 56, 8, ControlNoPrefix},
    {K::LeftText, 408, "", 127, 88, 100, 8, ControlNoPrefix},
    {K::LeftText, 308, "", 229, 88, 56, 8, ControlNoPrefix},
    {K::LeftText, 409, "", 127, 98, 100, 8, ControlNoPrefix},
    {K::LeftText, 309, "", 229, 98, 56, 8, ControlNoPrefix},
    {K::LeftText, 410, "", 127, 108, 100, 8, ControlNoPrefix},
    {K::LeftText, 310, "", 229, 108, 56, 8, ControlNoPrefix},
    {K::PushButton, 1002, "&Reset...", 7, 126, 50, 14, 0},
    {K::DefaultPushButton, 1, "Close", 240, 126, 50, 14, 0},
};

inline constexpr DialogControl ResetControls[] = {
    {K::LeftText, 101, "", 7, 7, 196, 24, ControlNoPrefix},
    {K::PushButton, 1, "&Reset", 99, 36, 50, 14, 0},
    {K::DefaultPushButton, 2, "Cancel", 153, 36, 50, 14, 0},
};

inline constexpr DialogTemplate Templates[] = {
    {9810, 30, 20, 297, 147, DialogCaption | DialogSystemMenu | DialogModalFrame, "Statistics",
     "Arial", 8, Controls},
    {9811, 60, 50, 210, 57, DialogCaption | DialogSystemMenu | DialogModalFrame, "Reset Statistics",
     "Arial", 8, ResetControls},
};

}  // namespace kelto::dialog9810

inline constexpr kelto::ResourceSet Dialog9810Resources{{}, {}, kelto::dialog9810::Templates, {}};
