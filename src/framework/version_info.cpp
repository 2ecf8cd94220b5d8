/*
 * Holds one shared version object for the running program and reads named texts out of version
 * data. The three named readers go through QueryVersionText, which builds the block path, looks it
 * up and cuts the result to the short text limit.
 */
#include "framework/version_info.h"

#include <memory>
#include <optional>

#include "framework/utilities.h"
#include "platform/version_block.h"

namespace kelto {
namespace {

std::unique_ptr<VersionInfo> loaded;

// Cuts text to at most limit bytes, backing off so that no UTF-8 sequence is split.
std::string CutText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // text[end] is the first byte dropped. If a two-byte character fills bytes 254 and 255, byte 255
  // is a continuation, so end steps back to 254 and the whole character goes.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return std::string(text.substr(0, end));
}

}  // namespace

VersionInfo::VersionInfo(std::string_view fileName)
    : data_(ReadVersionData(std::string(fileName))) {}

std::string QueryVersionText(const VersionInfo& info, std::string_view name) {
  if (info.Size() == 0) return {};
  const std::string path = "\\StringFileInfo\\040904B0\\" + std::string(name);
  const std::optional<std::string_view> value = QueryVersionValue(info.Data(), path);
  if (!value) return {};
  return CutText(*value, ShortTextLimit);
}

std::string ProductNameOf(const VersionInfo& info) {
  return QueryVersionText(info, "ProductName");
}

std::string LegalCopyrightOf(const VersionInfo& info) {
  return QueryVersionText(info, "LegalCopyright");
}

std::string ProductVersionOf(const VersionInfo& info) {
  return QueryVersionText(info, "ProductVersion");
}

void LoadVersionInfo(std::string_view fileName) {
  // Ends the life of the object that earlier VersionInfoOf references point to.
  loaded = std::make_unique<VersionInfo>(fileName);
}

void ReleaseVersionInfo() {
  loaded.reset();
}

const VersionInfo& VersionInfoOf(const Application*) {
  static const VersionInfo none{std::string_view{}};
  return loaded ? *loaded : none;
}

}  // namespace kelto
