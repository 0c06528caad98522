#include "engine/audio/audio_source.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"

namespace dm {

namespace {
AudioEngine* gAudio = nullptr;
// Sound files larger than this (compressed) are decoded only when played.
constexpr std::uintmax_t kDeferAboveBytes = 512 * 1024;
}  // namespace

// previous_ takes the old pointer before the body replaces it, and the destructor puts it back.
// Nested engines must therefore be destroyed in reverse order of construction.
AudioEngine::AudioEngine(AudioDeviceRequest request) : system_(request), previous_(gAudio) { gAudio = this; }
AudioEngine::~AudioEngine() { gAudio = previous_; }
AudioEngine* AudioEngine::Current() { return gAudio; }

// Tries .ogg before .wav, and an .ogg that fails to decode still lets the .wav be tried. If both
// fail, the last error is the one logged.
AudioClipPtr AudioEngine::Clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  AudioClipPtr clip;
  std::string error = "no such sound (looked for .ogg and .wav)";
  for (const char* ext : {".ogg", ".wav"}) {
    const std::string path = Assets::Root() + "/" + name + ext;
    if (!std::filesystem::exists(path)) continue;
    std::error_code ec;
    // On failure file_size returns the largest possible value, which would pass the size test, so
    // ec is checked after it and such a file is loaded directly. A file of exactly 524288 bytes is
    // not deferred.
    if (std::filesystem::file_size(path, ec) > kDeferAboveBytes && !ec) {
      // A stand-in with the name and no samples; see Resolve.
      clip = std::make_shared<AudioClip>(name, 2, kAudioMixRate, std::vector<float>{});
      deferred_[clip.get()].path = path;
      break;
    }
    ClipLoadResult r = AudioSystem::LoadClip(path);
    if (r) {
      clip = r.clip;
      break;
    }
    error = r.error;
  }
  if (!clip) Log::Error("Sound \"" + name + "\": " + error);
  clips_[name] = clip;  // a bad clip is reported once
  return clip;
}

// Returns the clip itself when it is not deferred, the decoded samples when they are ready, and
// null while decoding is under way, so callers must ask again later.
AudioClipPtr AudioEngine::Resolve(const AudioClipPtr& standIn) {
  auto it = deferred_.find(standIn.get());
  if (it == deferred_.end()) return standIn;
  Deferred& d = it->second;
  if (AudioClipPtr ready = d.decoded.lock()) return ready;
  if (!d.busy) {
    // The path is copied into the task, so the worker never touches deferred_. The busy flag stops
    // repeated calls from starting a second decode.
    d.decoding = std::async(std::launch::async, [path = d.path] { return AudioSystem::LoadClip(path); }).share();
    d.busy = true;
  }
  // A zero wait only polls, so the game thread does not block on a long decode.
  if (d.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  ClipLoadResult r = d.decoding.get();
  d.busy = false;
  // The future's shared state also holds the clip. Releasing it leaves d.decoded as a weak
  // reference that can expire, after which the next Resolve decodes the file again.
  d.decoding = {};
  if (!r) {
    Log::Error("Sound \"" + standIn->Name() + "\": " + r.error);
    deferred_.erase(it);  // a bad file is reported once and then plays as silence
    return standIn;
  }
  d.decoded = r.clip;
  return r.clip;
}

void AudioEngine::Render() {
  if (World::HasCurrent())
    if (AudioListener* l = World::Current().FindFirst<AudioListener>()) {
      // The listener moves before Advance, so the null device mixes with this frame's pose.
      const Transform& t = l->transform();
      system_.SetListener(t.Position(), t.Forward(), t.Up());
    }
  if (system_.DeviceKind() == AudioDeviceKind::Null) system_.Advance(Time::UnscaledDeltaTime());
}

std::string FieldTraits<AudioClipPtr>::Set(AudioClipPtr& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected a sound name such as \"sounds/btn_click\", got " + j.dump();
  const std::string name = j.get<std::string>();
  AudioEngine* audio = AudioEngine::Current();
  if (!audio) {
    // No audio service (tools, some tests): the name is kept in a silent clip.
    v = std::make_shared<AudioClip>(name, 1, kAudioMixRate, std::vector<float>{});
    return {};
  }
  v = audio->Clip(name);
  return v ? std::string{} : "the sound \"" + name + "\" cannot be loaded";
}

std::string FieldTraits<AudioGroup>::Set(AudioGroup& v, const nlohmann::json& j, const RefResolver&) {
  if (!j.is_string()) return "expected \"Master\", \"Music\" or \"Sfx\", got " + j.dump();
  const auto g = AudioGroupFromName(j.get<std::string>());
  if (!g) return "expected \"Master\", \"Music\" or \"Sfx\", got " + j.dump();
  v = *g;
  return {};
}

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  t.Readout("isPlaying", &AudioSource::isPlaying);
  t.Handler("Play", &AudioSource::Play);
  t.Handler("Stop", &AudioSource::Stop);
  t.Handler("Pause", &AudioSource::Pause);
}

void AudioSource::Awake() {
  if (AudioEngine* a = AudioEngine::Current()) id_ = a->system().CreateSource();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// Reaches only the main voice; one-shots already started play on.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (AudioEngine* a = AudioEngine::Current()) {
    a->system().DestroySource(id_);
    for (AudioSourceId s : oneShots_) a->system().DestroySource(s);
  }
  id_ = {};
  oneShots_.clear();
}

// Copies the component's fields to the main voice. Both start paths call it just before playing,
// so the voice begins with the current values.
void AudioSource::Apply() {
  AudioEngine* a = AudioEngine::Current();
  if (!a || id_.IsNull()) return;
  AudioSourceSettings s;
  s.loop = loop;
  s.volume = volume;
  s.pitch = pitch;
  s.spatialBlend = spatialBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.group = outputAudioMixerGroup;
  s.position = transform().Position();
  a->system().SetSettings(id_, s);
}

void AudioSource::LateUpdate() {
  if (pendingPlay_) StartResolved();
  if (spatialBlend > 0.0f)
    if (AudioEngine* a = AudioEngine::Current()) a->system().SetPosition(id_, transform().Position());
}

void AudioSource::Play() {
  AudioEngine* a = AudioEngine::Current();
  if (!a || id_.IsNull()) return;
  if (clip && a->IsDeferred(clip.get())) {
    // Long sounds decode first; LateUpdate starts them when they are ready.
    a->system().Stop(id_);
    // Must be set before StartResolved, which returns at once when nothing is pending. A sound
    // that is already decoded starts within this same call.
    pendingPlay_ = true;
    decoded_ = nullptr;
    StartResolved();
    return;
  }
  pendingPlay_ = false;
  decoded_ = nullptr;
  if (a->system().GetClip(id_) != clip) a->system().SetClip(id_, clip);
  Apply();
  a->system().Play(id_);
}

void AudioSource::StartResolved() {
  AudioEngine* a = AudioEngine::Current();
  if (!a || !pendingPlay_ || !clip) return;
  AudioClipPtr ready = a->Resolve(clip);
  if (!ready) return;  // still decoding
  pendingPlay_ = false;
  // Keeps a strong reference, since the engine's own entry for the decoded samples is weak.
  decoded_ = ready;
  a->system().SetClip(id_, decoded_);
  Apply();
  a->system().Play(id_);
}

void AudioSource::Stop() {
  // Cancels a start still waiting for its decode. The decode itself runs on, and a later Play can
  // pick up its result.
  pendingPlay_ = false;
  if (AudioEngine* a = AudioEngine::Current()) a->system().Stop(id_);
}

void AudioSource::Pause() {
  if (AudioEngine* a = AudioEngine::Current()) a->system().Pause(id_);
}

bool AudioSource::isPlaying() const {
  if (pendingPlay_) return true;  // decoding, about to play
  AudioEngine* a = AudioEngine::Current();
  return a && a->system().IsPlaying(id_);
}

double AudioSource::time() const {
  AudioEngine* a = AudioEngine::Current();
  return a ? a->system().GetTime(id_) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (AudioEngine* a = AudioEngine::Current()) a->system().SetTime(id_, seconds);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  AudioEngine* a = AudioEngine::Current();
  if (!a || !oneShot) return;
  AudioSystem& sys = a->system();
  // Reuse a voice that has finished; keep a few for overlapping effects.
  AudioSourceId voice;
  for (AudioSourceId s : oneShots_)
    if (!sys.IsPlaying(s)) {
      voice = s;
      break;
    }
  if (voice.IsNull()) {
    // With eight voices all busy, the front one is cut off and moved to the back, so repeated
    // steals go round the pool. From voices 1 to 8, the ninth sound takes 1, leaving 2 to 8 then
    // 1, and the tenth takes 2.
    if (oneShots_.size() >= 8) {
      voice = oneShots_.front();
      std::rotate(oneShots_.begin(), oneShots_.begin() + 1, oneShots_.end());
    } else {
      voice = sys.CreateSource();
      oneShots_.push_back(voice);
    }
  }
  AudioSourceSettings s;
  // The scale multiplies the source's own volume: 0.5 with a scale of 0.5 plays at 0.25.
  s.volume = volume * volumeScale;
  s.pitch = pitch;
  s.spatialBlend = spatialBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.group = outputAudioMixerGroup;
  // Taken once at the start; LateUpdate moves only the main voice, so a one-shot stays where it
  // was fired.
  s.position = transform().Position();
  sys.SetClip(voice, oneShot);
  // A reused voice still carries the settings of its last sound, so they are replaced before Play.
  sys.SetSettings(voice, s);
  sys.Play(voice);
}

void RegisterAudioTypes() {
  TypeRegistry::Instance().Register<AudioSource>();
  TypeRegistry::Instance().Register<AudioListener>();
}

}  // namespace dm
