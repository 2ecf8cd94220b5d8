#include "platform/resources.h"

#include <cstddef>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kelto {

struct EmbeddedResource {
  const char* name;
  const std::uint8_t* data;
  std::size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];
// Every resource's bytes, one after the other.
extern const std::uint8_t kEmbeddedBytes[];
extern const std::size_t kEmbeddedSize;

std::span<const std::uint8_t> ResourceBytes(std::string_view name) {
  for (const EmbeddedResource* r = kEmbeddedResources; r->name != nullptr; ++r) {
    if (name == r->name) return {r->data, r->size};
  }
  return {};
}

void ReleaseResourcePages() {
#if defined(__linux__)
  // Only whole pages inside the resources: read-only data of the program file, never
  // written, so the system reads it back from the file if it is touched again. All of
  // them, not only those of the resource just decoded: reading one page maps its
  // neighbours in as well.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(kEmbeddedBytes);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + kEmbeddedSize) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#endif
}

}  // namespace kelto
