// Dialog 500, the Information box: the product name, version and copyright line (filled
// in when it opens), the maker's address, the program icon and "Check for Updates ...".
//
// This is the form of every dialog resource: the controls in order (the order is the tab
// order, and group boxes lie behind the others), the template, and the set the resource
// script collects.
#pragma once

#include "platform/resource_types.h"

namespace kelto {

inline constexpr DialogControl Dialog500Controls[] = {
    {ControlKind::DefaultPushButton, 1, "Close", 177, 5, 51, 13},
    {ControlKind::LeftText, 204, "<Kelto App Name>", 33, 5, 139, 8},
    {ControlKind::LeftText, 202, "<version>", 33, 13, 105, 8},
    {ControlKind::LeftText, 203, "<Copyright>", 33, 21, 178, 8},
    {ControlKind::LeftText, -1, "contact@orvane.example", 34, 29, 99, 8},
    {ControlKind::Icon, -1, "MAINICON", 6, 6, 20, 20},
    {ControlKind::CentredText, -1, "", 18, 41, 197, 34},
    {ControlKind::PushButton, 101, "Check for Updates ...", 54, 79, 127, 14},
};

inline constexpr DialogTemplate Dialog500Templates[] = {
    {500, 21, 28, 235, 98, DialogModalFrame, "", "Arial", 10, Dialog500Controls},
};

inline constexpr ResourceSet Dialog500Resources{{}, {}, Dialog500Templates, {}};

}  // namespace kelto
