#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace dm::audio_detail {
namespace {

// About 10.7 ms per callback: short enough for responsive sound effects,
// long enough that the callback overhead stays negligible.
constexpr Uint16 kDeviceBufferFrames = 512;

SDL_AudioDeviceID OpenOutput(void* self, void (*callback)(void*, Uint8*, int), std::string& log) {
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kAudioMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(kAudioMixChannels);
  want.samples = kDeviceBufferFrames;
  want.callback = callback;
  want.userdata = self;
  SDL_AudioSpec have;
  // No allowed changes: SDL converts to whatever the hardware really wants,
  // so the mixer always sees float stereo at kAudioMixRate.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    const char* driver = SDL_GetCurrentAudioDriver();
    log += std::string("audio: opening a device on driver '") + (driver ? driver : "?") +
           "' failed: " + SDL_GetError() + "\n";
  }
  return id;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioDeviceRequest request, RenderFn render, std::string& log) {
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->render_ = std::move(render);
  if (request == AudioDeviceRequest::Null) {
    log += "audio: null device requested; audio advances with the game clock\n";
    return device;
  }

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log += std::string("audio: SDL audio init failed: ") + SDL_GetError() + "\n";
    // No usable default driver at all; ask for the dummy one directly.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const bool dummyUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // don't leave our choice behind for later inits
    if (!dummyUp) {
      log += std::string("audio: SDL dummy driver init failed: ") + SDL_GetError() + "\n";
      log += "audio: using the null device\n";
      return device;
    }
  }
  device->ownsSubsystem_ = true;

  SDL_AudioDeviceID id = OpenOutput(device.get(), &AudioDevice::Callback, log);
  if (id == 0) {
    // Typical on machines without a sound card: ALSA initialises, then no
    // device opens. Re-initialise the driver layer as "dummy" and retry.
    if (SDL_AudioInit("dummy") == 0) {
      id = OpenOutput(device.get(), &AudioDevice::Callback, log);
    } else {
      log += std::string("audio: SDL dummy driver init failed: ") + SDL_GetError() + "\n";
    }
  }
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device->ownsSubsystem_ = false;
    log += "audio: using the null device\n";
    return device;
  }

  const char* driver = SDL_GetCurrentAudioDriver();
  const bool dummy = driver != nullptr && std::string_view(driver) == "dummy";
  device->kind_ = dummy ? AudioDeviceKind::Dummy : AudioDeviceKind::Hardware;
  device->deviceId_ = id;
  log += std::string("audio: opened output on driver '") + (driver ? driver : "?") + "'\n";
  SDL_PauseAudioDevice(id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kAudioMixChannels);
  auto* out = reinterpret_cast<float*>(stream);
  if (device->render_) {
    device->render_(out, frames);
  } else {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }
}

}  // namespace dm::audio_detail
