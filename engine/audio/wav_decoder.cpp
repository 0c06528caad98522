// RIFF/WAVE reader. Walks the chunk list, takes the first "fmt " and "data"
// chunks and converts the samples to float. Anything it does not understand
// is reported with the chunk and field at fault rather than guessed at.

#include <cmath>
#include <cstring>

#include "engine/audio/pcm_data.h"

namespace dm::audio_detail {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

bool Fail(std::string& error, std::string_view name, const std::string& what) {
  error = std::string(name) + ": " + what;
  return false;
}

bool ParseFormat(const std::uint8_t* p, std::uint32_t size, std::string_view name, WavFormat& fmt, std::string& error) {
  if (size < 16) {
    return Fail(error, name, "fmt chunk: size " + std::to_string(size) + " is shorter than 16 bytes");
  }
  fmt.tag = ReadU16(p);
  fmt.channels = ReadU16(p + 2);
  fmt.sampleRate = ReadU32(p + 4);
  fmt.blockAlign = ReadU16(p + 12);
  fmt.bits = ReadU16(p + 14);
  if (fmt.tag == kFormatExtensible) {
    // The real format code is the first two bytes of the sub-format GUID.
    if (size < 40) return Fail(error, name, "fmt chunk: extensible format shorter than 40 bytes");
    fmt.tag = ReadU16(p + 24);
  }
  if (fmt.channels != 1 && fmt.channels != 2) {
    return Fail(error, name,
                "fmt chunk: channels " + std::to_string(fmt.channels) + " unsupported (mono or stereo only)");
  }
  if (fmt.sampleRate < 1000 || fmt.sampleRate > 384000) {
    return Fail(error, name, "fmt chunk: sample rate " + std::to_string(fmt.sampleRate) + " out of range");
  }
  const bool pcmOk = fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24);
  const bool floatOk = fmt.tag == kFormatFloat && fmt.bits == 32;
  if (!pcmOk && !floatOk) {
    return Fail(error, name,
                "fmt chunk: format " + std::to_string(fmt.tag) + " with " + std::to_string(fmt.bits) +
                    " bits per sample unsupported (PCM 8/16/24-bit or float 32-bit)");
  }
  if (fmt.blockAlign != fmt.channels * (fmt.bits / 8)) {
    return Fail(
        error, name,
        "fmt chunk: block align " + std::to_string(fmt.blockAlign) + " does not match channels and bits per sample");
  }
  return true;
}

float ConvertSample(const std::uint8_t* p, const WavFormat& fmt) {
  switch (fmt.bits) {
    case 8:
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // Place the 24 bits at the top of an int32 so the sign carries.
      const auto v =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                    static_cast<std::uint32_t>(p[2]) << 24);
      return static_cast<float>(v / 256) / 8388608.0f;
    }
    default: {
      float f = 0.0f;
      const std::uint32_t bitsValue = ReadU32(p);
      std::memcpy(&f, &bitsValue, sizeof f);
      return std::isfinite(f) ? f : 0.0f;  // a NaN would poison the whole mix
    }
  }
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, std::string_view name, PcmData& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(error, name, "header: not a RIFF/WAVE file");
  }
  // The RIFF size field is often wrong in files from streaming writers, so
  // the walk is bounded by the real byte count instead.
  WavFormat fmt;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + pos;
    const std::string id(reinterpret_cast<const char*>(header), 4);
    const std::uint32_t size = ReadU32(header + 4);
    const std::size_t bodyPos = pos + 8;
    const std::size_t left = bytes.size() - bodyPos;
    if (size > left) {
      return Fail(error, name,
                  "chunk '" + id + "': size " + std::to_string(size) + " runs past the end of the file (" +
                      std::to_string(left) + " bytes left)");
    }
    const std::uint8_t* body = bytes.data() + bodyPos;
    if (id == "fmt ") {
      if (!ParseFormat(body, size, name, fmt, error)) return false;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, name, "data chunk: comes before any fmt chunk");
      const std::size_t frames = size / fmt.blockAlign;  // a partial last frame is dropped
      if (frames == 0) return Fail(error, name, "data chunk: holds no complete sample frames");
      out.channels = fmt.channels;
      out.sampleRate = static_cast<int>(fmt.sampleRate);
      out.samples.resize(frames * fmt.channels);
      const std::size_t step = fmt.bits / 8;
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        out.samples[i] = ConvertSample(body + i * step, fmt);
      }
      return true;
    }
    pos = bodyPos + size + (size & 1u);  // chunks are padded to even length
  }
  return Fail(error, name, haveFormat ? "data chunk: missing" : "fmt chunk: missing");
}

}  // namespace dm::audio_detail
