#include "platform/sound.h"

#include <string>

#include "platform/resources.h"
#include "platform/sound_player.h"

namespace kelto {
namespace {

SoundRecorder* recorder = nullptr;

// Made on the first sound and kept to the end of the process: its worker may be waiting
// on a server that no longer answers, and the process must not wait for it when it exits.
SoundPlayer* player = nullptr;

SoundPlayer& ThePlayer() {
  if (player == nullptr) player = new SoundPlayer(MakePulseSoundOutput());
  return *player;
}

}  // namespace

const char* SoundModeName(SoundMode mode) {
  return mode == SoundMode::Sync ? "sync" : "async";
}

bool PlaySoundResource(std::string_view name, SoundMode mode) {
  const auto bytes = ResourceBytes("sounds/" + std::string(name) + ".wav");
  if (recorder != nullptr) {
    recorder->OnPlay(name, mode);
    return ParseWave(bytes).has_value();
  }
  return ThePlayer().Play(bytes, mode);
}

void StopSound() {
  if (recorder != nullptr) {
    recorder->OnStop();
    return;
  }
  if (player != nullptr) player->Stop();
}

void InstallSoundRecorder(SoundRecorder* r) {
  recorder = r;
}

SoundLog::SoundLog() {
  InstallSoundRecorder(this);
}

SoundLog::~SoundLog() {
  if (recorder == this) InstallSoundRecorder(nullptr);
}

void SoundLog::OnPlay(std::string_view name, SoundMode mode) {
  plays_.push_back({std::string(name), mode});
}

void SoundLog::OnStop() {
  ++stops_;
}

void SoundLog::Clear() {
  plays_.clear();
  stops_ = 0;
}

}  // namespace kelto
