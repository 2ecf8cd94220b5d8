// The busy cursor over every window of the program while the player waits for an answer.
#pragma once

namespace kelto {

// Shows the busy cursor from Show until the object goes (or Hide); nests.
class BusyCursor {
 public:
  BusyCursor() = default;
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void Show();
  void Hide();
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// How many busy cursors have been shown in this run (tests and the driver).
int BusyCursorsShown();

}  // namespace kelto
