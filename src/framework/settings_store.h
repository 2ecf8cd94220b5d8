// The per-user settings: typed reads with defaults and range checks, fire-and-forget
// writes. The application object is the store; every read goes to the backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings_backend.h"

namespace kelto {

class SettingsStore {
 public:
  explicit SettingsStore(std::unique_ptr<SettingsBackend> backend);
  virtual ~SettingsStore();

  virtual bool ReadBool(std::string_view section, std::string_view key, bool defaultValue);
  virtual std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue);
  // The stored value when it is a whole 32-bit number with min <= value <= max, else the
  // default.
  virtual std::int32_t ReadIntegerInRange(std::string_view section, std::string_view key,
                                          std::int32_t defaultValue, std::int32_t max,
                                          std::int32_t min);
  // The stored text ("" when an empty text is stored), or the default when absent.
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue);
  virtual void WriteBool(std::string_view section, std::string_view key, bool value);
  virtual void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteString(std::string_view section, std::string_view key, std::string_view text);

  SettingsBackend& Backend() { return *backend_; }
  // Replaces where the settings live (the driver and tests point it at their own folder).
  void SetBackend(std::unique_ptr<SettingsBackend> backend) { backend_ = std::move(backend); }

 private:
  std::unique_ptr<SettingsBackend> backend_;
};

// "Game-" followed by the game number, for example "Game-3".
std::string GameSectionName(std::int16_t gameNumber);
bool ShowVariationDialogSetting(SettingsStore& store);
void StoreVariation(SettingsStore& store, std::int16_t gameNumber, std::int32_t variation);

}  // namespace kelto
