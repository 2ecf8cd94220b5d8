// Dialog 502, the Table Background dialog: three scroll bars for the table colour, the
// picture switch and Browse, the chosen picture's file, folder and size, and the strings
// the dialog shows (101-104). The file, folder and picture texts are placeholders that the
// dialog replaces before it shows.
#pragma once

#include "platform/resource_types.h"

namespace kelto {

inline constexpr DialogControl Dialog502Controls[] = {
    {ControlKind::PushButton, 2, "Cancel", 199, 134, 50, 14},
    {ControlKind::DefaultPushButton, 1, "OK", 255, 134, 50, 14},
    {ControlKind::HorizontalScrollBar, 101, "", 47, 19, 102, 10},
    {ControlKind::HorizontalScrollBar, 102, "", 47, 35, 102, 10},
    {ControlKind::HorizontalScrollBar, 103, "", 47, 51, 102, 10},
    {ControlKind::AutoCheckBox, 1000, "Include Image in Background", 185, 19, 110, 10},
    {ControlKind::PushButton, 1001, "Bro&wse...", 248, 82, 50, 14},
    {ControlKind::GroupBox, -1, "Color", 5, 5, 161, 65},
    {ControlKind::CentredText, -1, "Red", 14, 19, 20, 8},
    {ControlKind::CentredText, -1, "Green", 14, 35, 20, 8},
    {ControlKind::CentredText, -1, "Blue", 14, 52, 20, 8},
    {ControlKind::RightText, -1, "-", 35, 18, 8, 8},
    {ControlKind::RightText, -1, "-", 35, 35, 8, 8},
    {ControlKind::RightText, -1, "-", 35, 51, 8, 8},
    {ControlKind::LeftText, -1, "+", 154, 19, 8, 8},
    {ControlKind::LeftText, -1, "+", 154, 36, 8, 8},
    {ControlKind::LeftText, -1, "+", 154, 52, 8, 8},
    {ControlKind::GroupBox, -1, "Image", 6, 72, 299, 56},
    {ControlKind::LeftText, 1004, "Static", 34, 85, 205, 9, ControlNoPrefix},
    {ControlKind::LeftText, 1005, "Static", 34, 100, 263, 9, ControlNoPrefix},
    {ControlKind::RightText, -1, "File:", 12, 85, 18, 9},
    {ControlKind::RightText, -1, "From:", 11, 100, 19, 9},
    {ControlKind::CentredText, 1007, "messages...", 12, 113, 284, 11, ControlNoPrefix},
    {ControlKind::GroupBox, -1, "Options", 173, 5, 132, 65},
};

inline constexpr DialogTemplate Dialog502Templates[] = {
    {502, 40, 30, 311, 153, DialogCaption | DialogSystemMenu | DialogModalFrame, "Table Background",
     "Arial", 8, Dialog502Controls},
};

inline constexpr StringResource Dialog502Strings[] = {
    {101, "no image selected, press the Browse button to select an image file"},
    {102, "Image File Problem"},
    {103, "Not a valid image. Must be a Windows BMP file (.bmp extension)."},
    {104, "Select an Image"},
};

inline constexpr ResourceSet Dialog502Resources{{}, {}, Dialog502Templates, Dialog502Strings};

}  // namespace kelto
