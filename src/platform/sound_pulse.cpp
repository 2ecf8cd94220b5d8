#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

#include "platform/sound_output.h"

namespace kelto {
namespace {

// How much the server buffers ahead of playback. Small, so that a write never runs far
// ahead of what is heard and a stop takes effect at once.
constexpr std::uint32_t kBufferMs = 80;
constexpr std::uint32_t kStartMs = 20;

// The simple API, found in its library when the first sound opens: the program starts
// without loading the sound server's client libraries (a dozen, codecs among them), and a
// desktop that lacks them plays no sound.
struct PulseApi {
  decltype(&pa_simple_new) simpleNew = nullptr;
  decltype(&pa_simple_free) simpleFree = nullptr;
  decltype(&pa_simple_write) simpleWrite = nullptr;
  decltype(&pa_simple_drain) simpleDrain = nullptr;
  decltype(&pa_simple_flush) simpleFlush = nullptr;
  decltype(&pa_simple_get_latency) simpleGetLatency = nullptr;
  decltype(&pa_sample_spec_valid) sampleSpecValid = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// None when the library or one of its calls is missing.
const PulseApi* Pulse() {
  static const PulseApi* api = []() -> const PulseApi* {
    void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static PulseApi found;
    if (Find(library, "pa_simple_new", found.simpleNew) &&
        Find(library, "pa_simple_free", found.simpleFree) &&
        Find(library, "pa_simple_write", found.simpleWrite) &&
        Find(library, "pa_simple_drain", found.simpleDrain) &&
        Find(library, "pa_simple_flush", found.simpleFlush) &&
        Find(library, "pa_simple_get_latency", found.simpleGetLatency) &&
        Find(library, "pa_sample_spec_valid", found.sampleSpecValid)) {
      return &found;
    }
    dlclose(library);
    return nullptr;
  }();
  return api;
}

// A playback stream on its own simple-API connection.
class PulseStream : public SoundStream {
 public:
  PulseStream(const PulseApi& api, pa_simple* s) : api_(api), s_(s) {}
  ~PulseStream() override {
    int error = 0;
    api_.simpleFlush(s_, &error);
    api_.simpleFree(s_);
  }
  bool Write(const std::uint8_t* data, std::size_t size) override {
    int error = 0;
    return api_.simpleWrite(s_, data, size, &error) >= 0;
  }
  bool Drain() override {
    int error = 0;
    return api_.simpleDrain(s_, &error) >= 0;
  }
  std::uint64_t LatencyUs() override {
    int error = 0;
    const pa_usec_t us = api_.simpleGetLatency(s_, &error);
    return us == static_cast<pa_usec_t>(-1) ? 0 : us;
  }

 private:
  const PulseApi& api_;
  pa_simple* s_;
};

// Streams on the default PulseAudio server.
class PulseOutput : public SoundOutput {
 public:
  std::unique_ptr<SoundStream> Open(const PcmFormat& format, std::size_t totalBytes) override {
    const PulseApi* api = Pulse();
    if (api == nullptr) return nullptr;
    pa_sample_spec spec{};
    spec.format = format.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = format.rate;
    spec.channels = static_cast<std::uint8_t>(format.channels);
    if (!api->sampleSpecValid(&spec)) return nullptr;

    const auto bytesFor = [&](std::uint32_t ms) {
      const std::uint64_t frames =
          std::max<std::uint64_t>(1, std::uint64_t{format.rate} * ms / 1000);
      return static_cast<std::uint32_t>(frames * format.FrameBytes());
    };
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(kBufferMs);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // Playback starts once this much is queued; a sound shorter than that would otherwise
    // wait for a drain that an asynchronous play never asks for.
    const std::size_t whole = totalBytes - totalBytes % format.FrameBytes();
    attr.prebuf = static_cast<std::uint32_t>(std::max<std::size_t>(
        format.FrameBytes(), std::min<std::size_t>(bytesFor(kStartMs), whole)));

    int error = 0;
    pa_simple* s = api->simpleNew(nullptr, "Kelto Solitaire", PA_STREAM_PLAYBACK, nullptr,
                                  "Sound effect", &spec, nullptr, &attr, &error);
    if (s == nullptr) return nullptr;
    return std::make_unique<PulseStream>(*api, s);
  }
};

}  // namespace

std::unique_ptr<SoundOutput> MakePulseSoundOutput() {
  return std::make_unique<PulseOutput>();
}

}  // namespace kelto
