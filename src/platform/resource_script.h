// Looking up the resource script: the menus, accelerator tables, dialog templates and
// strings that resources/ defines, by number.
//
// resources/resource_script.cpp holds the program's own resources. Each dialog brings its
// template, and the strings it uses, in a header of its own, resources/dialog_<id>.h,
// which defines
//   inline constexpr kelto::ResourceSet Dialog<id>Resources{...};
// (see resources/dialog_500.h for the form); the script includes each of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/resource_types.h"

namespace kelto {

// Each answers none (nullptr) when the script has no such resource.
const MenuTemplate* FindMenuTemplate(std::int32_t id);
const AcceleratorTemplate* FindAcceleratorTemplate(std::int32_t id);
const DialogTemplate* FindDialogTemplate(std::int32_t id);
const StringResource* FindStringResource(std::int32_t id);

}  // namespace kelto
