#include "platform/resources.h"

#include <cstddef>

namespace kelto {

struct EmbeddedResource {
  const char* name;
  const std::uint8_t* data;
  std::size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];

std::span<const std::uint8_t> ResourceBytes(std::string_view name) {
  for (const EmbeddedResource* r = kEmbeddedResources; r->name != nullptr; ++r) {
    if (name == r->name) return {r->data, r->size};
  }
  return {};
}

}  // namespace kelto
