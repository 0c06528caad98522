#pragma once
// The game's audio service: owns the output device, the sources, the mixer
// groups and the listener. Sources are addressed by AudioSourceId so a scene
// component can own one id and forward its properties here.
//
// Threading: every method is for the game thread. SDL's audio thread takes
// the same mutex only to copy what it needs before mixing and to store
// playback positions afterwards; the mix itself runs unlocked.
//
// Transport: Play() starts from the source's current time (0 unless set with
// SetTime or left there by Pause) and restarts from 0 if already playing;
// Stop() rewinds to 0; a one-shot that reaches its end stops and rewinds.
// Starts, stops and level changes glide over 2 ms to avoid clicks.

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"

namespace dm {

namespace audio_detail {
class AudioDevice;
struct SourceSlot;
struct ActiveVoice;
struct FadingVoice;
class Limiter;
}  // namespace audio_detail

// Everything about a source except its clip and transport.
struct AudioSourceSettings {
  bool loop = false;
  float volume = 1.0f;         // 0..1
  float pitch = 1.0f;          // playback rate, 0.01..16; 2 = an octave up, twice as fast
  glm::vec3 position{0.0f};    // world position, used when spatialBlend > 0
  float minDistance = 1.0f;    // full level inside this radius
  float maxDistance = 500.0f;  // see AudioRolloff for what happens beyond
  AudioRolloff rolloff = AudioRolloff::Inverse;
  float spatialBlend = 0.0f;  // 0 = 2D (position ignored), 1 = 3D
  AudioGroup group = AudioGroup::Sfx;
};

class AudioSystem {
 public:
  explicit AudioSystem(AudioDeviceRequest request = AudioDeviceRequest::Auto);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioDeviceKind DeviceKind() const;
  // What happened while opening the device, one line per step, for the log.
  const std::string& DeviceLog() const { return deviceLog_; }

  // Clip loading at the mix rate (see audio_clip.h for the error format).
  // Touches no service state, so a loading thread may call these.
  static ClipLoadResult LoadClip(const std::filesystem::path& path);
  static ClipLoadResult LoadClipFromMemory(std::span<const std::uint8_t> bytes, std::string_view name);

  // Sources. Calls with a stale or null id do nothing and getters return
  // defaults, so a component that outlives the service cannot crash it.
  AudioSourceId CreateSource();
  void DestroySource(AudioSourceId id);
  bool IsValid(AudioSourceId id) const;

  void SetClip(AudioSourceId id, AudioClipPtr clip);  // stops the source
  AudioClipPtr GetClip(AudioSourceId id) const;
  void SetSettings(AudioSourceId id, const AudioSourceSettings& settings);
  AudioSourceSettings GetSettings(AudioSourceId id) const;
  void SetLoop(AudioSourceId id, bool loop);
  void SetVolume(AudioSourceId id, float volume);
  void SetPitch(AudioSourceId id, float pitch);
  void SetPosition(AudioSourceId id, const glm::vec3& position);
  void SetDistanceRange(AudioSourceId id, float minDistance, float maxDistance);
  void SetRolloff(AudioSourceId id, AudioRolloff rolloff);
  void SetSpatialBlend(AudioSourceId id, float blend);
  void SetGroup(AudioSourceId id, AudioGroup group);

  void Play(AudioSourceId id);
  void Stop(AudioSourceId id);
  void Pause(AudioSourceId id);  // keeps the time; Play() resumes from it
  bool IsPlaying(AudioSourceId id) const;
  bool IsPaused(AudioSourceId id) const;
  // Playback position in seconds of the clip (at pitch 1). SetTime clamps to
  // [0, length]; on a looping source it wraps instead.
  void SetTime(AudioSourceId id, double seconds);
  double GetTime(AudioSourceId id) const;

  // Listener pose; forward and up need not be unit length. Right is
  // cross(forward, up), so the default (forward -Z, up +Y) hears +X on the right.
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

  // Exposed mixer parameters "MasterEx", "MusicEx", "SfxEx" in dB: 0 leaves
  // the group unchanged, <= -80 is silence, values clamp to [-80, +20].
  // Both return false for an unknown name; SetFloat also for a NaN level.
  bool SetFloat(std::string_view name, float db);
  bool GetFloat(std::string_view name, float& out) const;

  // On the null device, mixes exactly `seconds` of audio (fractions of a
  // frame carry over to the next call), so clips end on the game's clock.
  // Does nothing on SDL devices, which pull audio in real time.
  void Advance(double seconds);

  // Capture keeps a copy of everything sent to the output (interleaved
  // stereo) until taken; meant for tests and tools, it grows without bound.
  void SetCaptureEnabled(bool enabled);
  std::vector<float> TakeCapture();

 private:
  // Reads a source's settings, lets `change` edit them, writes them back.
  template <class F>
  void Edit(AudioSourceId id, F&& change) {
    AudioSourceSettings s = GetSettings(id);
    change(s);
    SetSettings(id, s);
  }
  audio_detail::SourceSlot* Find(AudioSourceId id);
  const audio_detail::SourceSlot* Find(AudioSourceId id) const;
  void FadeOut(audio_detail::SourceSlot& slot);
  void Render(float* out, int frames);

  mutable std::mutex mutex_;
  // --- guarded by mutex_ ---
  std::vector<audio_detail::SourceSlot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<audio_detail::FadingVoice> fading_;  // stopped voices still gliding to silence
  float groupDb_[3] = {0.0f, 0.0f, 0.0f};          // indexed by AudioGroup
  glm::vec3 listenerPosition_{0.0f};
  glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
  bool captureEnabled_ = false;
  std::vector<float> capture_;
  // --- touched only by whichever thread renders (SDL's, or Advance's
  // caller on the null device). active_ grows to the most sources ever
  // playing at once and then stops allocating. ---
  std::vector<audio_detail::ActiveVoice> active_;
  std::vector<audio_detail::FadingVoice> fadingMix_;
  std::unique_ptr<audio_detail::Limiter> limiter_;
  std::vector<float> scratch_;  // Advance()'s render buffer
  double pendingFrames_ = 0.0;  // fractional frames Advance() still owes

  std::string deviceLog_;
  std::unique_ptr<audio_detail::AudioDevice> device_;  // opened last, closed first
};

}  // namespace dm
