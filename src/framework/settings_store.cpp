/*
 * Reads and writes typed settings by section and key on top of a backend that stores text.
 * Booleans travel through the integer methods as 1 and 0, and every integer read parses and checks
 * the text afresh. Integer text that cannot be used gives the caller's default instead of an
 * error.
 */
#include "framework/settings_store.h"

#include <charconv>
#include <limits>

#include "framework/utilities.h"

namespace kelto {

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend)
    : backend_(std::move(backend)) {}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
  // Any non-zero number counts as true, so a stored "2" reads as true, while "yes" is no number
  // and gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::int32_t SettingsStore::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue) {
  return ReadIntegerInRange(section, key, defaultValue, std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<std::int32_t>::min());
}

// Note that max comes before min. A value outside the range is not clamped: with default 5, max 10
// and min 1, a stored "12" gives 5, not 10.
std::int32_t SettingsStore::ReadIntegerInRange(std::string_view section, std::string_view key,
                                               std::int32_t defaultValue, std::int32_t max,
                                               std::int32_t min) {
  const auto stored = backend_->Get(section, key);
  if (!stored || stored->empty()) return defaultValue;
  std::int64_t value = 0;
  const char* first = stored->data();
  const char* last = first + stored->size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be the number: "12x" stops parsing at the x, so end differs from last and
  // the default is used.
  if (error != std::errc() || end != last) return defaultValue;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return defaultValue;
  }
  if (value < min || value > max) return defaultValue;
  return static_cast<std::int32_t>(value);
}

// Only a missing entry gives the default; a stored empty text comes back empty.
std::string SettingsStore::ReadString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) {
  const auto stored = backend_->Get(section, key);
  if (!stored) return std::string(defaultValue);
  // A stored text ends at its first zero, as a registry text would.
  return stored->substr(0, stored->find('\0'));
}

void SettingsStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteInteger(section, key, value ? 1 : 0);
}

void SettingsStore::WriteInteger(std::string_view section, std::string_view key,
                                 std::int32_t value) {
  backend_->Set(section, key, IntText(value));
}

void SettingsStore::WriteString(std::string_view section, std::string_view key,
                                std::string_view text) {
  backend_->Set(section, key, text);
}

// Number 7 gives "Game-7". Changing this form would leave variations already stored under the old
// names unread.
std::string GameSectionName(std::int16_t gameNumber) { return "Game-" + IntText(gameNumber); }

bool ShowVariationDialogSetting(SettingsStore& store) {
  return store.ReadBool("", "ShowVariationDialog", false);
}

void StoreVariation(SettingsStore& store, std::int16_t gameNumber, std::int32_t variation) {
  store.WriteInteger(GameSectionName(gameNumber), "Variation", variation);
}

}  // namespace kelto
