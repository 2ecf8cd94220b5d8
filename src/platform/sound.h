// The sound service: plays the program's WAVE resources by name, asynchronously or to the
// end, through the desktop's sound server, and silently when there is none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelto {

// Async starts the sound and returns at once; Sync returns when it has been heard.
enum class SoundMode { Async, Sync };

// "async" or "sync".
const char* SoundModeName(SoundMode mode);

// Plays the WAVE resource name ("CARD_FLICK" plays resources/sounds/CARD_FLICK.wav).
// Whatever plays now is stopped first. Sync waits until the server has played the sound,
// at most its length plus a margin. Answers false when nothing was played: no such
// resource, data that is not a playable WAVE, no sound server (remembered, so later calls
// cost nothing), or for Sync a sound that did not play to its end. Called from the UI
// thread only.
bool PlaySoundResource(std::string_view name, SoundMode mode);

// Stops what plays now, if anything.
void StopSound();

// Receives every play and stop request instead of the sound server while installed: the
// test seam of the sound service (and how the scripted driver reports sounds).
class SoundRecorder {
 public:
  virtual ~SoundRecorder() = default;
  virtual void OnPlay(std::string_view name, SoundMode mode) = 0;
  virtual void OnStop() {}
};

// Installs recorder (none: back to the sound server). The recorder is not owned.
void InstallSoundRecorder(SoundRecorder* recorder);

// A recorder that keeps the requests in order, installed for as long as it lives.
class SoundLog : public SoundRecorder {
 public:
  // One play request.
  struct Entry {
    std::string name;
    SoundMode mode;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  SoundLog();
  ~SoundLog() override;
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  void OnPlay(std::string_view name, SoundMode mode) override;
  void OnStop() override;

  const std::vector<Entry>& Plays() const { return plays_; }
  int Stops() const { return stops_; }
  void Clear();

 private:
  std::vector<Entry> plays_;
  int stops_ = 0;
};

}  // namespace kelto
