// The version information of an executable file: product name, version and copyright
// line, read from the version block the file carries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelto {

class Application;

// The version data of one file, read once when the object is made. A file that cannot be
// read or carries no version block gives Size 0, and every text read from it is empty.
class VersionInfo {
 public:
  explicit VersionInfo(std::string_view fileName);

  std::int32_t Size() const { return static_cast<std::int32_t>(data_.size()); }
  std::span<const std::uint8_t> Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// The text name of the string table "040904B0", at most 255 bytes (never cutting a
// character in two); "" when there is none or the info has no data.
std::string QueryVersionText(const VersionInfo& info, std::string_view name);

std::string ProductNameOf(const VersionInfo& info);
std::string LegalCopyrightOf(const VersionInfo& info);
std::string ProductVersionOf(const VersionInfo& info);

// The running program's version information: loaded by the application object from the
// program's own file (ExecutablePath) and released when it ends.
void LoadVersionInfo(std::string_view fileName);
void ReleaseVersionInfo();

// The loaded version information (the argument is not used); an empty one before
// LoadVersionInfo and after ReleaseVersionInfo.
const VersionInfo& VersionInfoOf(const Application* app);

}  // namespace kelto
