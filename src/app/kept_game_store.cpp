#include "app/kept_game_store.h"

#include <filesystem>
#include <system_error>

#include "engine/kept_game.h"
#include "platform/settings_backend.h"
#include "platform/user_files.h"

namespace kelto {

namespace {

// The most files of one kind set aside beside a slot; beyond that a game to set aside
// stays where it is.
constexpr int SetAsideNames = 100;

}  // namespace

std::string KeptGameSlotName(int slot) {
  std::string name(KeptGameFile);
  if (slot > 1) name += "-" + std::to_string(slot);
  return name;
}

KeptGameStore::KeptGameStore(SettingsBackend& files) : files_(files) {
  for (int slot = 1; slot <= KeptGameSlots && !lock_; ++slot) {
    lock_ = files_.LockUserFile(KeptGameSlotName(slot) + "-lock");
    if (lock_) name_ = KeptGameSlotName(slot);
  }
  if (!lock_) return;
  // The slot is ours: nobody else writes its file, so what a write left behind is stray.
  path_ = files_.UserFilePath(name_);
  if (!path_.empty()) RemoveStrayTemporaries(path_);
  // Still marked: the start that took the game up ended before it was on the table.
  SetAside(Marked(), name_ + "-crashed");
}

KeptGameStore::~KeptGameStore() {
  // What waits is written before the slot is free for another copy to take.
  writer_.reset();
  lock_.reset();
}

std::optional<std::string> KeptGameStore::TakeForResuming() {
  if (!HasSlot()) return std::nullopt;
  Flush();
  // Marked first: reading and taking up a game that ends the program is never tried again.
  if (!files_.RenameUserFile(name_, Marked())) return std::nullopt;
  std::optional<std::string> text = files_.ReadUserFile(Marked());
  if (!text) SetAsideTaken();
  return text;
}

void KeptGameStore::Resumed() {
  if (HasSlot()) files_.RenameUserFile(Marked(), name_);
}

void KeptGameStore::SetAsideTaken() {
  if (HasSlot()) SetAside(Marked(), name_ + "-damaged");
}

bool KeptGameStore::Exists(const std::string& name) const {
  const std::string path = files_.UserFilePath(name);
  if (path.empty()) return files_.ReadUserFile(name).has_value();
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void KeptGameStore::SetAside(const std::string& from, const std::string& base) {
  if (!Exists(from)) return;
  for (int n = 1; n <= SetAsideNames; ++n) {
    if (files_.RenameUserFile(from, n == 1 ? base : base + "-" + std::to_string(n))) return;
  }
}

BackgroundFileWriter* KeptGameStore::Writer() {
  // Made with the first write, so that starting costs no thread.
  if (!writer_ && !path_.empty()) {
    writer_ = std::make_unique<BackgroundFileWriter>(KeptGameSpacing);
  }
  return writer_.get();
}

void KeptGameStore::Keep(std::string text) {
  if (!HasSlot()) return;
  if (BackgroundFileWriter* writer = Writer()) {
    writer->Replace(path_, std::move(text));
  } else {
    files_.WriteUserFile(name_, text);
  }
}

void KeptGameStore::Forget() {
  if (!HasSlot()) return;
  if (BackgroundFileWriter* writer = Writer()) {
    writer->Remove(path_);
  } else {
    files_.RemoveUserFile(name_);
  }
}

void KeptGameStore::Flush() {
  if (writer_) writer_->Flush();
}

}  // namespace kelto
