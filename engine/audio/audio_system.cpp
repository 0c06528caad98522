// AudioSystem: source bookkeeping on the game thread, and the render pass
// that SDL's audio thread (or Advance on the null device) runs.
//
// A render copies the playing sources into voices under the lock, mixes
// them unlocked, then takes the lock again to store the new positions. Each
// source carries a serial that the game thread bumps whenever it moves the
// transport (Play, Stop, Pause, SetTime, SetClip); a render whose snapshot
// serial no longer matches drops its result, so the game thread always wins.

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/decibels.h"
#include "engine/audio/spatial.h"
#include "engine/audio/voice_mixer.h"

namespace dm {
namespace audio_detail {

enum class Transport : std::uint8_t { Stopped, Playing, Paused };

struct SourceSlot {
  std::uint32_t generation = 1;
  bool alive = false;
  AudioClipPtr clip;
  AudioSourceSettings settings;
  Transport transport = Transport::Stopped;
  double cursor = 0.0;      // clip frames
  std::uint32_t serial = 0;
  GainRamp left;            // last gains the mixer reached, for smooth changes
  GainRamp right;
};

struct ActiveVoice {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  std::uint32_t serial = 0;
  AudioClipPtr clip;  // keeps voice.clip alive while mixing unlocked
  Voice voice;
  bool ended = false;
};

struct FadingVoice {
  AudioClipPtr clip;
  Voice voice;
};

}  // namespace audio_detail

namespace {

using audio_detail::Transport;

// Bounds the stop tails a game could pile up by restarting sounds faster
// than they fade; beyond this the oldest tails are simply dropped.
constexpr std::size_t kMaxFadingVoices = 128;
// Advance() renders in blocks of this many frames.
constexpr int kAdvanceBlockFrames = 512;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

int GroupIndexForParameter(std::string_view name) {
  if (name == "MasterEx") return static_cast<int>(AudioGroup::Master);
  if (name == "MusicEx") return static_cast<int>(AudioGroup::Music);
  if (name == "SfxEx") return static_cast<int>(AudioGroup::Sfx);
  return -1;
}

void SanitizeSettings(AudioSourceSettings& s, const AudioSourceSettings& previous) {
  s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : previous.volume;
  s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, kMinPitch, kMaxPitch) : previous.pitch;
  s.spatialBlend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : previous.spatialBlend;
  if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) {
    s.position = previous.position;
  }
  if (!std::isfinite(s.minDistance)) s.minDistance = previous.minDistance;
  if (!std::isfinite(s.maxDistance)) s.maxDistance = previous.maxDistance;
  s.minDistance = std::max(s.minDistance, 0.001f);
  s.maxDistance = std::max(s.maxDistance, s.minDistance);
}

}  // namespace

std::optional<AudioGroup> AudioGroupFromName(std::string_view name) {
  if (name == "Master") return AudioGroup::Master;
  if (name == "Music") return AudioGroup::Music;
  if (name == "Sfx") return AudioGroup::Sfx;
  return std::nullopt;
}

std::string_view AudioGroupName(AudioGroup group) {
  switch (group) {
    case AudioGroup::Master: return "Master";
    case AudioGroup::Music: return "Music";
    case AudioGroup::Sfx: return "Sfx";
  }
  return "Master";
}

AudioSystem::AudioSystem(AudioDeviceRequest request)
    : limiter_(std::make_unique<audio_detail::Limiter>()) {
  active_.reserve(64);
  fadingMix_.reserve(kMaxFadingVoices);
  // Last: from here on SDL's thread may call Render.
  device_ = audio_detail::AudioDevice::Open(
      request, [this](float* out, int frames) { Render(out, frames); }, deviceLog_);
}

AudioSystem::~AudioSystem() {
  device_.reset();  // no render may run while the members below go away
}

AudioDeviceKind AudioSystem::DeviceKind() const { return device_->Kind(); }

ClipLoadResult AudioSystem::LoadClip(const std::filesystem::path& path) {
  return LoadAudioClipFromFile(path, kAudioMixRate);
}

ClipLoadResult AudioSystem::LoadClipFromMemory(std::span<const std::uint8_t> bytes, std::string_view name) {
  return LoadAudioClipFromMemory(bytes, name, kAudioMixRate);
}

audio_detail::SourceSlot* AudioSystem::Find(AudioSourceId id) {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  audio_detail::SourceSlot& slot = slots_[id.index];
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const audio_detail::SourceSlot* AudioSystem::Find(AudioSourceId id) const {
  return const_cast<AudioSystem*>(this)->Find(id);
}

void AudioSystem::FadeOut(audio_detail::SourceSlot& slot) {
  if (slot.transport == Transport::Playing && slot.clip &&
      (slot.left.current != 0.0f || slot.right.current != 0.0f)) {
    audio_detail::FadingVoice tail{slot.clip, {}};
    tail.voice = {slot.clip.get(), slot.cursor, static_cast<double>(slot.settings.pitch), slot.settings.loop,
                  slot.left, slot.right};
    tail.voice.left.SetTarget(0.0f);
    tail.voice.right.SetTarget(0.0f);
    if (fading_.size() >= kMaxFadingVoices) fading_.erase(fading_.begin());
    fading_.push_back(std::move(tail));
  }
  slot.left.Reset(0.0f);
  slot.right.Reset(0.0f);
  ++slot.serial;
}

AudioSourceId AudioSystem::CreateSource() {
  std::lock_guard lock(mutex_);
  std::uint32_t index = 0;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  audio_detail::SourceSlot& slot = slots_[index];
  const std::uint32_t generation = slot.generation;
  slot = audio_detail::SourceSlot{};
  slot.generation = generation;
  slot.alive = true;
  return {index, generation};
}

void AudioSystem::DestroySource(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot) return;
  FadeOut(*slot);
  slot->alive = false;
  slot->clip.reset();
  if (++slot->generation == 0) slot->generation = 1;  // 0 stays reserved for null ids
  freeSlots_.push_back(id.index);
}

bool AudioSystem::IsValid(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  return Find(id) != nullptr;
}

void AudioSystem::SetClip(AudioSourceId id, AudioClipPtr clip) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot) return;
  FadeOut(*slot);
  slot->transport = Transport::Stopped;
  slot->cursor = 0.0;
  slot->clip = std::move(clip);
}

AudioClipPtr AudioSystem::GetClip(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  const audio_detail::SourceSlot* slot = Find(id);
  return slot ? slot->clip : nullptr;
}

void AudioSystem::SetSettings(AudioSourceId id, const AudioSourceSettings& settings) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot) return;
  AudioSourceSettings clean = settings;
  SanitizeSettings(clean, slot->settings);
  slot->settings = clean;
}

AudioSourceSettings AudioSystem::GetSettings(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  const audio_detail::SourceSlot* slot = Find(id);
  return slot ? slot->settings : AudioSourceSettings{};
}

// The single-field setters all funnel through SetSettings' sanitising.
void AudioSystem::SetLoop(AudioSourceId id, bool loop) {
  AudioSourceSettings s = GetSettings(id);
  s.loop = loop;
  SetSettings(id, s);
}

void AudioSystem::SetVolume(AudioSourceId id, float volume) {
  AudioSourceSettings s = GetSettings(id);
  s.volume = volume;
  SetSettings(id, s);
}

void AudioSystem::SetPitch(AudioSourceId id, float pitch) {
  AudioSourceSettings s = GetSettings(id);
  s.pitch = pitch;
  SetSettings(id, s);
}

void AudioSystem::SetPosition(AudioSourceId id, const glm::vec3& position) {
  AudioSourceSettings s = GetSettings(id);
  s.position = position;
  SetSettings(id, s);
}

void AudioSystem::SetDistanceRange(AudioSourceId id, float minDistance, float maxDistance) {
  AudioSourceSettings s = GetSettings(id);
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  SetSettings(id, s);
}

void AudioSystem::SetRolloff(AudioSourceId id, AudioRolloff rolloff) {
  AudioSourceSettings s = GetSettings(id);
  s.rolloff = rolloff;
  SetSettings(id, s);
}

void AudioSystem::SetSpatialBlend(AudioSourceId id, float blend) {
  AudioSourceSettings s = GetSettings(id);
  s.spatialBlend = blend;
  SetSettings(id, s);
}

void AudioSystem::SetGroup(AudioSourceId id, AudioGroup group) {
  AudioSourceSettings s = GetSettings(id);
  s.group = group;
  SetSettings(id, s);
}

void AudioSystem::Play(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot || !slot->clip) return;
  const bool restart = slot->transport == Transport::Playing;
  FadeOut(*slot);
  if (restart) slot->cursor = 0.0;
  slot->transport = Transport::Playing;
}

void AudioSystem::Stop(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot) return;
  FadeOut(*slot);
  slot->transport = Transport::Stopped;
  slot->cursor = 0.0;
}

void AudioSystem::Pause(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot || slot->transport != Transport::Playing) return;
  FadeOut(*slot);
  slot->transport = Transport::Paused;
}

bool AudioSystem::IsPlaying(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  const audio_detail::SourceSlot* slot = Find(id);
  return slot && slot->transport == Transport::Playing;
}

bool AudioSystem::IsPaused(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  const audio_detail::SourceSlot* slot = Find(id);
  return slot && slot->transport == Transport::Paused;
}

void AudioSystem::SetTime(AudioSourceId id, double seconds) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot || !slot->clip || !std::isfinite(seconds)) return;
  const double frames = static_cast<double>(slot->clip->FrameCount());
  double cursor = std::max(seconds, 0.0) * static_cast<double>(slot->clip->SampleRate());
  cursor = slot->settings.loop && frames > 0.0 ? std::fmod(cursor, frames) : std::min(cursor, frames);
  const Transport transport = slot->transport;
  FadeOut(*slot);  // the old position glides out while the new one glides in
  slot->transport = transport;
  slot->cursor = cursor;
}

double AudioSystem::GetTime(AudioSourceId id) const {
  std::lock_guard lock(mutex_);
  const audio_detail::SourceSlot* slot = Find(id);
  if (!slot || !slot->clip) return 0.0;
  return slot->cursor / static_cast<double>(slot->clip->SampleRate());
}

void AudioSystem::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 right = glm::cross(forward, up);
  const float length = glm::length(right);
  std::lock_guard lock(mutex_);
  if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) {
    listenerPosition_ = position;
  }
  // A degenerate orientation (forward parallel to up) keeps the last good one.
  if (std::isfinite(length) && length > 1e-6f) listenerRight_ = right / length;
}

bool AudioSystem::SetFloat(std::string_view name, float db) {
  const int index = GroupIndexForParameter(name);
  if (index < 0 || std::isnan(db)) return false;
  std::lock_guard lock(mutex_);
  groupDb_[index] = std::clamp(db, kAudioSilenceDb, kAudioMaxDb);
  return true;
}

bool AudioSystem::GetFloat(std::string_view name, float& out) const {
  const int index = GroupIndexForParameter(name);
  if (index < 0) return false;
  std::lock_guard lock(mutex_);
  out = groupDb_[index];
  return true;
}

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
      const audio_detail::StereoGain ears = audio_detail::SpatialGains(
          listener, {s.position, s.minDistance, s.maxDistance, s.rolloff, s.spatialBlend});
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
      if (fading_.size() < kMaxFadingVoices) fading_.push_back(std::move(f));
    }
    if (captureEnabled_) capture_.insert(capture_.end(), out, out + static_cast<std::ptrdiff_t>(frames) * kAudioMixChannels);
  }
  fadingMix_.clear();
  active_.clear();  // may drop the last reference to a clip; done outside the lock
}

}  // namespace dm
