// The Information box (dialog 500): the product name, version and copyright line of the
// program's own version information, and "Check for Updates ..." for the home page.
#pragma once

#include <cstdint>

#include "framework/dialog.h"

namespace kelto {

class Application;
class Window;

// The Information box.
class AboutDialog : public Dialog {
 public:
  AboutDialog(WindowHandle parent, Application& application);

  // 101 ("Check for Updates ...") opens the application's home page and leaves the box
  // open (answers 0); everything else goes to Dialog.
  std::int32_t OnCommand(std::uint16_t id) override;
  // Centres the box over its parent and fills in name, "Version " + version, copyright.
  bool OnInitDialog() override;

 private:
  Application& application_;
};

// Runs the Information box over frame modally, for TheApplication; answers 1.
std::int32_t ShowInformation(const Window& frame);

}  // namespace kelto
