// AudioSystem on the game thread: device start-up, source bookkeeping,
// transport, levels and listener. The render pass is in audio_render.cpp.

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/decibels.h"
#include "engine/audio/source_state.h"
#include "engine/audio/voice_mixer.h"

namespace dm {

namespace {

using audio_detail::Transport;

// SanitizeSettings clamps to this range, so a pitch of 0 or -2 is stored as 0.01 and one of 40 as
// 16.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

// The result indexes groupDb_, so it relies on the enum order Master 0, Music 1, Sfx 2. Matching
// is exact; other names give -1, which callers must reject before indexing.
int GroupIndexForParameter(std::string_view name) {
  if (name == "MasterEx") return static_cast<int>(AudioGroup::Master);
  if (name == "MusicEx") return static_cast<int>(AudioGroup::Music);
  if (name == "SfxEx") return static_cast<int>(AudioGroup::Sfx);
  return -1;
}

// A non-finite field keeps its previous value instead of being clamped, so an infinite volume
// leaves the old level rather than jumping to 1. The finite test has to come first because
// std::clamp lets NaN through.
void SanitizeSettings(AudioSourceSettings& s, const AudioSourceSettings& previous) {
  s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : previous.volume;
  s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, kMinPitch, kMaxPitch) : previous.pitch;
  s.spatialBlend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : previous.spatialBlend;
  // One bad coordinate rejects the whole vector, so the source never lands at a mix of old and new
  // coordinates.
  if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z)) {
    s.position = previous.position;
  }
  if (!std::isfinite(s.minDistance)) s.minDistance = previous.minDistance;
  if (!std::isfinite(s.maxDistance)) s.maxDistance = previous.maxDistance;
  // The minimum is settled first because the maximum is raised to meet it: 10 and 4 become 10 and
  // 10. The small floor also keeps a min / distance rolloff from becoming 0 / 0 at the source
  // itself.
  s.minDistance = std::max(s.minDistance, 0.001f);
  s.maxDistance = std::max(s.maxDistance, s.minDistance);
}

}  // namespace

// The limiter is built in the initializer list so that it exists before the device opened below
// can ask for audio.
AudioSystem::AudioSystem(AudioDeviceRequest request) : limiter_(std::make_unique<audio_detail::Limiter>()) {
  active_.reserve(64);
  fadingMix_.reserve(audio_detail::kMaxFadingVoices);
  // Last: from here on SDL's thread may call Render.
  device_ = audio_detail::AudioDevice::Open(
      request, [this](float* out, int frames) { Render(out, frames); }, deviceLog_);
}

// Defined here because the header only forward declares the types its vectors and unique_ptrs
// hold.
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

// Call with mutex_ held, and drop the pointer before unlocking, since CreateSource may reallocate
// slots_. The generation test rejects ids of earlier owners: once the source {3, 1} is destroyed,
// slot 3 moves to generation 2 and the old id no longer matches, even after reuse.
audio_detail::SourceSlot* AudioSystem::Find(AudioSourceId id) {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  audio_detail::SourceSlot& slot = slots_[id.index];
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const audio_detail::SourceSlot* AudioSystem::Find(AudioSourceId id) const {
  // The cast is sound because the other overload modifies nothing.
  return const_cast<AudioSystem*>(this)->Find(id);
}

// Hands the audible part of a source to fading_ as an independent voice, so the caller may rewind,
// re-clip or free the slot at once without a click. Call it with mutex_ held and before changing
// clip, cursor or transport, because the tail copies them. A source that is not playing, or whose
// gains are both zero, leaves no tail.
void AudioSystem::FadeOut(audio_detail::SourceSlot& slot) {
  if (slot.transport == Transport::Playing && slot.clip && (slot.left.current != 0.0f || slot.right.current != 0.0f)) {
    // The tail shares ownership of the clip, which keeps the raw pointer in its voice valid after
    // the slot lets go.
    audio_detail::FadingVoice tail{slot.clip, {}};
    tail.voice = {slot.clip.get(),    slot.cursor, static_cast<double>(slot.settings.pitch),
                  slot.settings.loop, slot.left,   slot.right};
    tail.voice.left.SetTarget(0.0f);
    tail.voice.right.SetTarget(0.0f);
    // At the cap the oldest tail is dropped, so a burst of stops cannot grow the list.
    if (fading_.size() >= audio_detail::kMaxFadingVoices) fading_.erase(fading_.begin());
    fading_.push_back(std::move(tail));
  }
  // Zero gain makes whatever the slot plays next glide up from silence.
  slot.left.Reset(0.0f);
  slot.right.Reset(0.0f);
  // Any serial noted before this call stops matching, which marks the slot's playback as
  // interrupted.
  ++slot.serial;
}

AudioSourceId AudioSystem::CreateSource() {
  std::lock_guard lock(mutex_);
  std::uint32_t index = 0;
  if (!freeSlots_.empty()) {
    // The most recently freed slot is reused first; slots_ grows only when none is free.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  audio_detail::SourceSlot& slot = slots_[index];
  const std::uint32_t generation = slot.generation;
  // The full reset drops the previous owner's settings and cursor. The generation is carried
  // across it, since falling back to the default could make old ids valid again.
  slot = audio_detail::SourceSlot{};
  slot.generation = generation;
  slot.alive = true;
  return {index, generation};
}

void AudioSystem::DestroySource(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  // A second destroy with the same id fails here, so an index cannot enter freeSlots_ twice.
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
  // Runs while the slot still holds the old clip and cursor, so the outgoing sound fades from
  // where it was. Setting the same clip again also stops and rewinds; a null clip is accepted, and
  // Play then does nothing.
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
  // Sanitised as a copy, with the stored settings as the fallback for bad fields. Transport and
  // cursor are untouched, so a playing source carries on.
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
  // Edit locks once to read and again to write, so these setters must not hold the non-recursive
  // mutex_ themselves. For a stale id the change is applied to defaults and then discarded.
  Edit(id, [&](AudioSourceSettings& s) { s.loop = loop; });
}
void AudioSystem::SetVolume(AudioSourceId id, float volume) {
  Edit(id, [&](AudioSourceSettings& s) { s.volume = volume; });
}
void AudioSystem::SetPitch(AudioSourceId id, float pitch) {
  Edit(id, [&](AudioSourceSettings& s) { s.pitch = pitch; });
}
void AudioSystem::SetPosition(AudioSourceId id, const glm::vec3& position) {
  Edit(id, [&](AudioSourceSettings& s) { s.position = position; });
}
void AudioSystem::SetDistanceRange(AudioSourceId id, float minDistance, float maxDistance) {
  // Both distances go in one edit because they are sanitised as a pair: moving from 50..100 to
  // 1..10 by maximum first would raise the 10 back to 50.
  Edit(id, [&](AudioSourceSettings& s) {
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
  });
}
void AudioSystem::SetRolloff(AudioSourceId id, AudioRolloff rolloff) {
  Edit(id, [&](AudioSourceSettings& s) { s.rolloff = rolloff; });
}
void AudioSystem::SetSpatialBlend(AudioSourceId id, float blend) {
  Edit(id, [&](AudioSourceSettings& s) { s.spatialBlend = blend; });
}
void AudioSystem::SetGroup(AudioSourceId id, AudioGroup group) {
  Edit(id, [&](AudioSourceSettings& s) { s.group = group; });
}

void AudioSystem::Play(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot || !slot->clip) return;
  // Only a playing source restarts. One paused at 3 s resumes there, while one playing at 3 s goes
  // back to 0 as its old sound fades on from 3 s.
  const bool restart = slot->transport == Transport::Playing;
  FadeOut(*slot);
  if (restart) slot->cursor = 0.0;
  slot->transport = Transport::Playing;
}

void AudioSystem::Stop(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  if (!slot) return;
  // The fade precedes the rewind, or the tail would continue from frame 0. A paused source leaves
  // no tail but is still rewound.
  FadeOut(*slot);
  slot->transport = Transport::Stopped;
  slot->cursor = 0.0;
}

void AudioSystem::Pause(AudioSourceId id) {
  std::lock_guard lock(mutex_);
  audio_detail::SourceSlot* slot = Find(id);
  // A stopped source cannot become paused, so a time set on it beforehand stays as it is.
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
  // The cursor counts clip frames. For a 10 s clip at 48000 Hz, 12 s is frame 576000: looping
  // wraps it to 96000 (2 s), otherwise it stops at 480000, the end. Negative times become 0 even
  // when looping, and the frames test avoids fmod by zero, which is NaN.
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
  // Pitch is not divided out, so this is a position in the clip, not elapsed time: frame 72000 at
  // 48000 Hz reads 1.5.
  return slot->cursor / static_cast<double>(slot->clip->SampleRate());
}

void AudioSystem::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  // Only the right vector is kept, normalised below so the lengths of forward and up do not
  // matter. Position and orientation are checked separately, so a bad one does not block the
  // other.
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
  // NaN would pass through the clamp, so it is refused; infinities are accepted and become -80 or
  // +20.
  if (index < 0 || std::isnan(db)) return false;
  std::lock_guard lock(mutex_);
  groupDb_[index] = std::clamp(db, kAudioSilenceDb, kAudioMaxDb);
  return true;
}

bool AudioSystem::GetFloat(std::string_view name, float& out) const {
  const int index = GroupIndexForParameter(name);
  if (index < 0) return false;
  std::lock_guard lock(mutex_);
  // This is the clamped level, so setting 35 reads back 20. For an unknown name, out is left
  // untouched.
  out = groupDb_[index];
  return true;
}

}  // namespace dm
