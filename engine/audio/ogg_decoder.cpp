// Ogg Vorbis through libvorbisfile, always from memory: file loads read the
// bytes first, so there is one decode path and vorbisfile never touches the
// file system itself.

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/pcm_data.h"

namespace dm::audio_detail {
namespace {

// A read position over borrowed bytes, which must outlive the decoder. The callbacks keep pos
// between 0 and the size, so the subtraction in ReadCallback cannot wrap.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

std::size_t ReadCallback(void* dst, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t left = stream->bytes.size() - stream->pos;
  // Follows fread: only whole items are copied and counted. With 100 bytes left, a request for
  // 4096 items of 1 byte returns 100, and the next returns 0, the end of the data.
  const std::size_t items = std::min(count, left / size);
  std::memcpy(dst, stream->bytes.data() + stream->pos, items * size);
  stream->pos += items * size;
  return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  const auto size = static_cast<ogg_int64_t>(stream->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(stream->pos);
  else if (whence == SEEK_END)
    base = size;
  // In a 1000-byte stream, SEEK_END with -100 lands on 900. A target outside the data fails and
  // leaves pos where it was; the end itself is allowed.
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  stream->pos = static_cast<std::size_t>(target);
  return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

const char* DescribeVorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "invalid Vorbis header";
    case OV_EFAULT:
      return "internal decoder fault";
    case OV_EBADLINK:
      return "corrupt link in the stream";
    case OV_EINVAL:
      return "invalid stream";
    default:
      return "decode failed";
  }
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, std::string_view name, const std::string& what) {
  error = std::string(name) + ": " + what;
  return false;
}

}  // namespace

bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string_view name, PcmData& out, std::string& error) {
  MemoryStream stream{bytes, 0};
  // The close callback is null because the bytes belong to the caller. Seek and tell make the
  // stream seekable, which ov_pcm_total needs.
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  OggVorbis_File file;
  const int openResult = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
  if (openResult != 0) {
    return Fail(error, name, std::string("ogg stream: ") + DescribeVorbisError(openResult));
  }
  // From here on `file` owns decoder state and must be cleared on every path.
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr) return Fail(error, name, "vorbis header: missing stream info");
  if (info->channels != 1 && info->channels != 2) {
    return Fail(error, name,
                "vorbis header: channels " + std::to_string(info->channels) + " unsupported (mono or stereo only)");
  }
  if (info->rate < 1000 || info->rate > 384000) {
    return Fail(error, name, "vorbis header: sample rate " + std::to_string(info->rate) + " out of range");
  }
  // Filled in before decoding, so a later failure can leave partial samples in out; callers must
  // go by the return value.
  out.channels = info->channels;
  out.sampleRate = static_cast<int>(info->rate);
  out.samples.clear();
  // The total only sizes the reservation and may be an error code below zero; the loop below
  // decides the real length.
  if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > 0) {
    out.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(out.channels));
  }

  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // 4096 is an upper limit in frames per channel, and a call may return fewer. The buffers
    // belong to vorbisfile and are copied before the next read.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; vorbisfile resyncs
    if (frames < 0) {
      return Fail(error, name, std::string("audio data: ") + DescribeVorbisError(static_cast<int>(frames)));
    }
    // A chained file can change format between sections, but out has room for just one channel
    // count and rate.
    const vorbis_info* sectionInfo = ov_info(&file, section);
    if (sectionInfo == nullptr || sectionInfo->channels != out.channels || sectionInfo->rate != info->rate) {
      return Fail(error, name, "chained stream: later section changes channels or sample rate");
    }
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < out.channels; ++c) {
        // Vorbisfile keeps one array per channel; this order interleaves them, so stereo becomes
        // L0 R0 L1 R1. Non-finite samples turn into silence.
        const float v = pcm[c][i];
        out.samples.push_back(std::isfinite(v) ? v : 0.0f);
      }
    }
  }
  if (out.samples.empty()) return Fail(error, name, "audio data: stream holds no samples");
  return true;
}

}  // namespace dm::audio_detail
