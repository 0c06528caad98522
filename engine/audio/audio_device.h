#pragma once
// Internal: the output the mixer feeds. Opens SDL's audio device (float32
// stereo at the mix rate) and falls back to SDL's dummy driver, then to no
// device at all, so start-up never fails for want of a sound card.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_types.h"

namespace dm::audio_detail {

class AudioDevice {
 public:
  // Called on SDL's audio thread with a buffer of `frames` stereo frames to
  // fill completely.
  using RenderFn = std::function<void(float* out, int frames)>;

  // Always returns a device; `log` collects why any step fell back. The
  // render function may be called before Open returns.
  static std::unique_ptr<AudioDevice> Open(AudioDeviceRequest request, RenderFn render, std::string& log);

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  // Stops the callback (waiting for one in flight) and releases SDL audio.
  ~AudioDevice();

  AudioDeviceKind Kind() const { return kind_; }

 private:
  AudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  AudioDeviceKind kind_ = AudioDeviceKind::Null;
  unsigned deviceId_ = 0;       // SDL_AudioDeviceID; 0 = none open
  bool ownsSubsystem_ = false;  // we called SDL_InitSubSystem(SDL_INIT_AUDIO)
  RenderFn render_;
};

}  // namespace dm::audio_detail
