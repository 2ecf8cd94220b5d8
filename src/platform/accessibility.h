// The accessibility service: what a window that draws its own pixels shows to assistive
// technology (a screen reader), as a list of parts with names and descriptions, and the
// events a screen reader follows (the focus moving, a text announced). The desktop's
// accessibility bus carries it (AT-SPI on Linux); without one, nothing happens.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/messages.h"

namespace kelto {

// One part of a window as a screen reader sees it.
struct AccessiblePart {
  std::string name;
  std::string description;
  // In the window's client coordinates.
  Rect bounds;
  // The keyboard can stop on it.
  bool focusable = false;
};

// What a window shows of itself. The service asks whenever a screen reader does; the
// answers must reflect the window as it is at that moment.
class AccessibleContent {
 public:
  virtual ~AccessibleContent() = default;
  virtual std::string AccessibleName() const = 0;
  virtual std::string AccessibleDescription() const = 0;
  virtual int PartCount() const = 0;
  // index 0..PartCount() - 1.
  virtual AccessiblePart Part(int index) const = 0;
  // The part the keyboard is on; -1 for none.
  virtual int FocusedPart() const = 0;
  // The last thing announced ("" for nothing yet): what a screen reader reads when told
  // that the announcement changed.
  virtual std::string Announcement() const = 0;
};

// Shows content (none: nothing) as the window's accessible children; content must outlive
// its use or be taken back by a call with none first.
void SetAccessibleContent(WindowHandle window, AccessibleContent* content);
// The parts changed: how many there are, or what they say.
void NotifyAccessibleParts(WindowHandle window);
// The keyboard moved to a part (or onto the same part, which now says something new).
void NotifyAccessibleFocus(WindowHandle window, int part);
// The announcement changed.
void NotifyAccessibleAnnouncement(WindowHandle window);
// Whether a screen reader (or any assistive technology) listens: the rest of the program
// can leave out building texts nobody reads.
bool AccessibilityActive();

}  // namespace kelto
