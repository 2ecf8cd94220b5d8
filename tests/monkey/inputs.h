// The random inputs of the monkey, each one line of the driver's script language, so
// that any list of them is a script that plays them again.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace kelto::drive {
class Driver;
}

namespace kelto::monkey {

// Makes one random input after another for a program that plays game mostly: it goes to
// other games now and then and comes back soon after.
class InputMaker {
 public:
  InputMaker(std::uint32_t seed, int game);

  // The first inputs of every session: a window of a usual size, the start, the game.
  std::vector<std::string> Opening() const;
  // The next input, aimed at what driver's program shows now.
  std::string Next(const drive::Driver& driver);

 private:
  int Below(int n);
  int Between(int lo, int hi);
  bool Chance(double p);

  std::string MouseLine(const drive::Driver& driver);
  std::string PileLine(const drive::Driver& driver);
  // A move made without the mouse, as the driver's play line.
  std::string PlayLine(const drive::Driver& driver);
  // A key of a run of keys: random play keys, or the keys that make one move the rules
  // allow (to its pile, down to its card, picked up, over to where it goes, put down).
  std::string KeyLine(const drive::Driver& driver);
  // The next key of the move aimed at; none when it is made, or out of reach.
  std::optional<std::string> AimedKey(const drive::Driver& driver);
  std::string CommandLine(const drive::Driver& driver);
  std::string AnswerLine();
  std::string WindowLine();

  std::mt19937 random_;
  int game_;
  // The keys still to come of a run of random play keys.
  int keyRun_ = 0;
  // The move the keys make now, by the game's pile numbers, and how many keys it has
  // taken so far.
  struct KeyAim {
    bool click = false;
    int from = 0;
    int index = 0;
    int to = 0;
    int keys = 0;
  };
  std::optional<KeyAim> aim_;
};

}  // namespace kelto::monkey
