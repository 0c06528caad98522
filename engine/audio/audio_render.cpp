// The render pass: what SDL's audio thread runs per callback, and what
// Advance() runs on the null device.
//
// A render copies the playing sources into voices under the lock, mixes
// them unlocked, then takes the lock again to store the new positions. Each
// source carries a serial that the game thread bumps whenever it moves the
// transport (Play, Stop, Pause, SetTime, SetClip); a render whose snapshot
// serial no longer matches drops its result, so the game thread always wins.

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/decibels.h"
#include "engine/audio/source_state.h"
#include "engine/audio/spatial.h"

namespace dm {
namespace {

using audio_detail::Transport;

// Advance() renders in blocks of this many frames.
constexpr int kAdvanceBlockFrames = 512;

}  // namespace

void AudioSystem::Advance(double seconds) {
  if (device_->Kind() != AudioDeviceKind::Null) return;
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  pendingFrames_ += seconds * static_cast<double>(kAudioMixRate);
  // The small bias keeps 0.1 s from becoming 4799.9999 frames.
  auto frames = static_cast<long long>(std::floor(pendingFrames_ + 1e-6));
  pendingFrames_ -= static_cast<double>(frames);
  scratch_.resize(static_cast<std::size_t>(kAdvanceBlockFrames) * kAudioMixChannels);
  while (frames > 0) {
    const int block = static_cast<int>(std::min<long long>(frames, kAdvanceBlockFrames));
    Render(scratch_.data(), block);
    frames -= block;
  }
}

void AudioSystem::SetCaptureEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  captureEnabled_ = enabled;
  if (!enabled) capture_.clear();
}

std::vector<float> AudioSystem::TakeCapture() {
  std::lock_guard lock(mutex_);
  std::vector<float> taken;
  taken.swap(capture_);
  return taken;
}

void AudioSystem::Render(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kAudioMixChannels, 0.0f);
  active_.clear();
  {
    std::lock_guard lock(mutex_);
    const audio_detail::ListenerPose listener{listenerPosition_, listenerRight_};
    const float master = DbToGain(groupDb_[static_cast<int>(AudioGroup::Master)]);
    const float groupGain[3] = {master, master * DbToGain(groupDb_[static_cast<int>(AudioGroup::Music)]),
                                master * DbToGain(groupDb_[static_cast<int>(AudioGroup::Sfx)])};
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      const audio_detail::SourceSlot& slot = slots_[i];
      if (!slot.alive || slot.transport != Transport::Playing || !slot.clip) continue;
      const AudioSourceSettings& s = slot.settings;
      const float gain = s.volume * groupGain[static_cast<int>(s.group)];
      const audio_detail::StereoGain ears =
          audio_detail::SpatialGains(listener, {s.position, s.minDistance, s.maxDistance, s.rolloff, s.spatialBlend});
      audio_detail::ActiveVoice& v = active_.emplace_back();
      v.slot = i;
      v.generation = slot.generation;
      v.serial = slot.serial;
      v.clip = slot.clip;
      v.voice = {slot.clip.get(), slot.cursor, static_cast<double>(s.pitch), s.loop, slot.left, slot.right};
      v.voice.left.SetTarget(gain * ears.left);
      v.voice.right.SetTarget(gain * ears.right);
    }
    for (audio_detail::FadingVoice& f : fading_) fadingMix_.push_back(std::move(f));
    fading_.clear();
  }

  for (audio_detail::ActiveVoice& v : active_) v.ended = !audio_detail::MixVoice(v.voice, out, frames);
  std::size_t kept = 0;
  for (audio_detail::FadingVoice& f : fadingMix_) {
    const bool clipLeft = audio_detail::MixVoice(f.voice, out, frames);
    const bool silent = f.voice.left.Settled() && f.voice.right.Settled();
    if (!clipLeft || silent) continue;
    if (&fadingMix_[kept] != &f) fadingMix_[kept] = std::move(f);
    ++kept;
  }
  fadingMix_.resize(kept);
  limiter_->Process(out, frames);

  {
    std::lock_guard lock(mutex_);
    for (const audio_detail::ActiveVoice& v : active_) {
      audio_detail::SourceSlot& slot = slots_[v.slot];
      if (!slot.alive || slot.generation != v.generation || slot.serial != v.serial) continue;
      if (v.ended) {
        slot.transport = Transport::Stopped;
        slot.cursor = 0.0;
        slot.left.Reset(0.0f);
        slot.right.Reset(0.0f);
      } else {
        slot.cursor = v.voice.cursor;
        slot.left = v.voice.left;
        slot.right = v.voice.right;
      }
    }
    for (audio_detail::FadingVoice& f : fadingMix_) {
      if (fading_.size() < audio_detail::kMaxFadingVoices) fading_.push_back(std::move(f));
    }
    if (captureEnabled_)
      capture_.insert(capture_.end(), out, out + static_cast<std::ptrdiff_t>(frames) * kAudioMixChannels);
  }
  fadingMix_.clear();
  active_.clear();  // may drop the last reference to a clip; done outside the lock
}

}  // namespace dm
