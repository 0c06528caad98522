// Clip loading: WAV variants built by hand, Ogg files made with sox, the
// load-time resampling, and clear errors for files that will not decode.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/audio/audio_test_util.h"

namespace dm {
namespace {

using audio_test::MakeWav;

struct WavCase {
  const char* label;
  int format;
  int bits;
  int channels;
  float tolerance;  // quantisation step of the format
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.label; }

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, DecodesSamplesAndLayout) {
  const WavCase& c = GetParam();
  // Distinct left and right values so a channel swap or mix-down shows.
  const std::vector<float> frames = {0.5f, -0.25f, -1.0f, 0.75f, 0.0f, 0.125f};
  std::vector<float> interleaved;
  for (std::size_t i = 0; i < frames.size(); i += 2) {
    interleaved.push_back(frames[i]);
    if (c.channels == 2) interleaved.push_back(frames[i + 1]);
  }
  const auto bytes = MakeWav(c.format, c.bits, c.channels, kAudioMixRate, interleaved);
  const ClipLoadResult result = LoadAudioClipFromMemory(bytes, c.label, kAudioMixRate);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.clip->Channels(), c.channels);
  EXPECT_EQ(result.clip->FrameCount(), 3u);
  ASSERT_EQ(result.clip->Samples().size(), interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    EXPECT_NEAR(result.clip->Samples()[i], interleaved[i], c.tolerance) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(WavCase{"pcm8_mono", 1, 8, 1, 1.0f / 64.0f},
                                           WavCase{"pcm8_stereo", 1, 8, 2, 1.0f / 64.0f},
                                           WavCase{"pcm16_mono", 1, 16, 1, 1.0f / 16384.0f},
                                           WavCase{"pcm16_stereo", 1, 16, 2, 1.0f / 16384.0f},
                                           WavCase{"float32_mono", 3, 32, 1, 0.0f},
                                           WavCase{"float32_stereo", 3, 32, 2, 0.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Largest difference from the ideal tone, away from the clip's edges where
// the filter sees only half its window.
float WorstInteriorError(const AudioClip& clip, float hz, float amplitude) {
  const auto ideal = audio_test::Sine(static_cast<int>(clip.FrameCount()), hz, kAudioMixRate, amplitude);
  float worst = 0.0f;
  for (std::size_t i = 64; i + 64 < ideal.size(); ++i) worst = std::max(worst, std::abs(clip.Samples()[i] - ideal[i]));
  return worst;
}

TEST(ClipLoad, ResamplesToTheMixRateAndKeepsTheLength) {
  // Half a second in must be half a second at 48 kHz with the same tone, also
  // near the top of the band (5 kHz from 22.05 kHz is where straight-line
  // interpolation between samples is off by a quarter of full scale) and at
  // an odd rate that shares its filter phases.
  struct Case {
    int rate;
    float hz;
  };
  for (const Case c : {Case{22050, 441.0f}, Case{22050, 5000.0f}, Case{44101, 5000.0f}}) {
    const auto bytes = MakeWav(3, 32, 1, c.rate, audio_test::Sine(c.rate / 2, c.hz, c.rate, 0.5f));
    const ClipLoadResult result = LoadAudioClipFromMemory(bytes, "tone.wav", kAudioMixRate);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->SampleRate(), kAudioMixRate);
    const double inFrames = static_cast<double>(c.rate / 2);
    EXPECT_EQ(result.clip->FrameCount(), static_cast<std::size_t>(std::llround(inFrames * kAudioMixRate / c.rate)));
    EXPECT_NEAR(result.clip->LengthSeconds(), 0.5, 1e-4);
    EXPECT_LT(WorstInteriorError(*result.clip, c.hz, 0.5f), 0.005f) << c.rate << " Hz, " << c.hz << " Hz tone";
  }
}

TEST(ClipLoad, DownsamplingDropsWhatTheMixRateCannotHold) {
  // At 96 kHz a 30 kHz tone is legal; at 48 kHz it would fold back to 18 kHz.
  // It must be filtered out while a 5 kHz tone beside it survives.
  const auto high = audio_test::Sine(9600, 30000.0f, 96000, 0.5f);
  const auto low = audio_test::Sine(9600, 5000.0f, 96000, 0.25f);
  std::vector<float> both(high.size());
  for (std::size_t i = 0; i < both.size(); ++i) both[i] = high[i] + low[i];
  const ClipLoadResult result = LoadAudioClipFromMemory(MakeWav(3, 32, 1, 96000, both), "hi.wav", kAudioMixRate);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.clip->FrameCount(), 4800u);
  EXPECT_LT(WorstInteriorError(*result.clip, 5000.0f, 0.25f), 0.01f);
}

TEST(ClipLoad, DecodesOggVorbisFiles) {
  const std::filesystem::path dir = DM_AUDIO_TEST_DATA;
  // Mono 22.05 kHz, 0.25 s sine at half scale.
  const ClipLoadResult mono = LoadAudioClipFromFile(dir / "tone_22k_mono.ogg", kAudioMixRate);
  ASSERT_TRUE(mono) << mono.error;
  EXPECT_EQ(mono.clip->Channels(), 1);
  EXPECT_NEAR(mono.clip->LengthSeconds(), 0.25, 0.002);
  double sum = 0.0;
  for (float v : mono.clip->Samples()) sum += static_cast<double>(v) * static_cast<double>(v);
  EXPECT_NEAR(std::sqrt(sum / static_cast<double>(mono.clip->FrameCount())), 0.5 / std::sqrt(2.0), 0.03);

  // Stereo 44.1 kHz, 0.1 s, tone on the left only: checks channel order.
  std::ifstream in(dir / "tone_44k_left.ogg", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ClipLoadResult stereo = LoadAudioClipFromMemory(bytes, "tone_44k_left.ogg", kAudioMixRate);
  ASSERT_TRUE(stereo) << stereo.error;
  EXPECT_EQ(stereo.clip->Channels(), 2);
  EXPECT_NEAR(stereo.clip->LengthSeconds(), 0.1, 0.002);
  const std::vector<float> s(stereo.clip->Samples().begin(), stereo.clip->Samples().end());
  EXPECT_NEAR(audio_test::ChannelRms(s, 0), 0.5 / std::sqrt(2.0), 0.03);
  EXPECT_LT(audio_test::ChannelRms(s, 1), 0.01);
}

struct BadFileCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* field;  // the part of the file the message must point at
};

std::vector<BadFileCase> BadFiles() {
  const auto good = MakeWav(1, 16, 1, 8000, std::vector<float>(100, 0.1f));
  auto truncated = good;
  truncated.resize(truncated.size() - 50);
  auto sixChannels = good;
  sixChannels[32 + 2] = 6;  // fmt chunk body starts at 32 (after the padded LIST)
  auto twelveBits = good;
  twelveBits[32 + 14] = 12;
  auto ogg = std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
  return {
      {"truncated.wav", truncated, "data"},
      {"six_channels.wav", sixChannels, "channels"},
      {"twelve_bit.wav", twelveBits, "bits per sample"},
      {"no_riff.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "header"},
      {"garbage.bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "header"},
      {"broken.ogg", ogg, "ogg stream"},
      {"empty.wav", {}, "header"},
  };
}

TEST(ClipLoad, CorruptDataGivesAnErrorNamingFileAndField) {
  for (const BadFileCase& c : BadFiles()) {
    const ClipLoadResult result = LoadAudioClipFromMemory(c.bytes, c.label, kAudioMixRate);
    EXPECT_FALSE(result) << c.label;
    EXPECT_EQ(result.error.rfind(std::string(c.label) + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
  }
}

TEST(ClipLoad, MissingFileAndCorruptFileOnDiskGiveErrors) {
  const auto dir = std::filesystem::temp_directory_path();
  const ClipLoadResult missing = LoadAudioClipFromFile(dir / "dm_audio_no_such_file.wav", kAudioMixRate);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("dm_audio_no_such_file.wav: file"), std::string::npos) << missing.error;

  const auto path = dir / "dm_audio_corrupt_test.ogg";
  {
    std::ofstream out(path, std::ios::binary);
    out << "OggS but not really a vorbis stream";
  }
  const ClipLoadResult corrupt = AudioSystem::LoadClip(path);
  std::filesystem::remove(path);
  EXPECT_FALSE(corrupt);
  EXPECT_NE(corrupt.error.find("dm_audio_corrupt_test.ogg"), std::string::npos) << corrupt.error;
}

}  // namespace
}  // namespace dm
