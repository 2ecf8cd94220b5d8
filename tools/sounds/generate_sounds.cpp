// Synthesizes the sound effects of Kelto Solitaire and writes them as RIFF WAVE files:
//   CARD_FLICK.wav  a short crisp card snap, PCM mono 22050 Hz 16-bit, 664 samples;
//   GOLF_CLAP.wav   a round of polite applause, PCM mono 11025 Hz 8-bit, 29839 samples.
// Everything is computed from fixed seeds, so a run always writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Signal = std::vector<double>;
constexpr double kPi = std::numbers::pi;

// A small deterministic random source (splitmix64), independent of the library's.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform in [-1, 1).
  double White() { return 2.0 * Unit() - 1.0; }

 private:
  std::uint64_t state_;
};

// A second-order filter section (the usual audio band-pass and high-pass designs).
class Biquad {
 public:
  static Biquad BandPass(double rate, double centre, double q) {
    const double w = 2 * kPi * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return Biquad(alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0);
  }
  static Biquad HighPass(double rate, double corner, double q) {
    const double w = 2 * kPi * corner / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
  }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a1, double a2)
      : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A burst that rises in attack seconds and then dies away with time constant decay.
double Burst(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return std::sin(0.5 * kPi * t / attack);
  return std::exp(-(t - attack) / decay);
}

// Scales s so that its largest magnitude is peak.
void Normalize(Signal& s, double peak) {
  double most = 0;
  for (double v : s) most = std::max(most, std::abs(v));
  if (most > 0) {
    for (double& v : s) v *= peak / most;
  }
}

// Fades the last seconds of s to exact silence along a half cosine.
void FadeOut(Signal& s, double rate, double seconds) {
  const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const double g =
        0.5 * (1 + std::cos(kPi * static_cast<double>(i + 1) / static_cast<double>(n)));
    s[s.size() - n + i] *= g;
  }
}

// Raises the first seconds of s from silence along a half cosine.
void FadeIn(Signal& s, double rate, double seconds) {
  const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    s[i] *= 0.5 * (1 - std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
  }
}

// A short room: four parallel feedback combs and an all-pass, mixed in at wet.
void AddRoom(Signal& s, double rate, double wet) {
  const double combMs[] = {29.7, 37.1, 41.1, 43.7};
  Signal room(s.size(), 0.0);
  for (double ms : combMs) {
    const auto d = static_cast<std::size_t>(ms * rate / 1000);
    Signal line(s.size(), 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
      line[i] = s[i] + (i >= d ? 0.62 * line[i - d] : 0.0);
      room[i] += 0.25 * line[i];
    }
  }
  const auto d = static_cast<std::size_t>(5.0 * rate / 1000);
  Signal out(s.size(), 0.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double delayedIn = i >= d ? room[i - d] : 0.0, delayedOut = i >= d ? out[i - d] : 0.0;
    out[i] = -0.7 * room[i] + delayedIn + 0.7 * delayedOut;
  }
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = (1 - wet) * s[i] + wet * out[i];
}

// The snap of a card turned over onto the table: a hard papery click, a brief rustle of the
// card's edge and the soft knock of the card landing on the cloth.
Signal CardFlick() {
  constexpr double rate = 22050;
  constexpr std::size_t length = 664;
  Noise noise(0xC0FFEE17);
  Signal s(length, 0.0);
  Biquad crisp = Biquad::HighPass(rate, 1800, 0.7);
  Biquad edge = Biquad::BandPass(rate, 4200, 1.1);
  Biquad edge2 = Biquad::BandPass(rate, 4200, 1.1);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double click = crisp(noise.White()) * Burst(t, 0.00025, 0.0016);
    const double rustle = edge2(edge(noise.White())) * Burst(t - 0.0012, 0.0015, 0.0055);
    const double knock = std::sin(2 * kPi * 310 * t) * Burst(t, 0.0006, 0.0048) +
                         0.5 * std::sin(2 * kPi * 1370 * t + 0.6) * Burst(t, 0.0003, 0.0024);
    s[i] = 1.0 * click + 2.4 * rustle + 0.35 * knock;
  }
  Normalize(s, 0.70);
  FadeOut(s, rate, 0.004);
  return s;
}

// Polite applause from a small gallery: each clapper has hands of their own (pitch and
// sharpness of the clap), a pace of their own, a place nearer or farther from the listener,
// and joins and stops at a moment of their own, so the round swells in, carries, and thins
// out to silence.
Signal GolfClap() {
  constexpr double rate = 11025;
  constexpr std::size_t length = 29839;
  constexpr int clappers = 28;
  Noise noise(0x601FC1A9);
  Signal s(length, 0.0);
  for (int c = 0; c < clappers; ++c) {
    const double centre = noise.Between(750, 2400), q = noise.Between(0.9, 1.8);
    const double decay = noise.Between(0.005, 0.012);
    // A few people close by, the rest of the gallery farther back.
    const double loud = c < 6 ? noise.Between(0.7, 1.0) : noise.Between(0.25, 0.55);
    const double pace = 1.0 / noise.Between(3.2, 5.0);
    const double start = noise.Between(0.0, 0.35), stop = noise.Between(1.6, 2.5);
    for (double at = start; at < stop; at += pace * noise.Between(0.85, 1.15)) {
      Biquad hands = Biquad::BandPass(rate, centre * noise.Between(0.93, 1.07), q);
      // Everyone claps a little softer in their last half second, as a round trails off.
      const double tiring = std::clamp((stop - at) / 0.5, 0.35, 1.0);
      const double gain = loud * noise.Between(0.7, 1.0) * tiring;
      const auto first = static_cast<std::size_t>(at * rate);
      const auto span = static_cast<std::size_t>((0.0008 + 7 * decay) * rate);
      for (std::size_t i = 0; i < span && first + i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        s[first + i] += gain * hands(noise.White()) * Burst(t, 0.0008, decay);
      }
    }
  }
  AddRoom(s, rate, 0.3);
  Normalize(s, 0.80);
  FadeIn(s, rate, 0.004);
  FadeOut(s, rate, 0.3);
  return s;
}

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Quantizes s to PCM (16-bit signed, or 8-bit unsigned with a triangular dither that fades
// with the sound, so true silence stays exactly at the midpoint) and wraps it in RIFF WAVE.
std::string Wave(const Signal& s, std::uint32_t rate, std::uint16_t bits) {
  std::string data;
  Noise dither(0xD17E);
  double level = 0;
  for (double v : s) {
    if (bits == 16) {
      PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                       std::clamp(std::lround(v * 32767.0), -32767l, 32767l))));
    } else {
      level = std::max(std::abs(v), level * 0.995);
      const double d = std::min(1.0, level / 0.02) * (dither.Unit() - dither.Unit());
      data += static_cast<char>(std::clamp(128 + std::lround(v * 127.0 + d), 1l, 255l));
    }
  }
  const auto dataSize = static_cast<std::uint32_t>(data.size());
  if (dataSize % 2 == 1) data += '\0';  // chunks keep an even length
  std::string out = "RIFF";
  PutU32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, 1);
  PutU32(out, rate);
  PutU32(out, rate * (bits / 8u));
  PutU16(out, static_cast<std::uint16_t>(bits / 8u));
  PutU16(out, bits);
  out += "data";
  PutU32(out, dataSize);
  return out + data;
}

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "kelto-sounds: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelto-sounds OUTPUT-FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const bool ok = Write(dir + "CARD_FLICK.wav", Wave(CardFlick(), 22050, 16)) &&
                  Write(dir + "GOLF_CLAP.wav", Wave(GolfClap(), 11025, 8));
  return ok ? 0 : 1;
}
