/*
 * Plays background tracks and short effects through audio sources bound by the scene, on one
 * instance that survives scene loads. PlaylistControl sets PlaylistState, and Update reads it each
 * frame, calling Playlist for another track once the source falls silent. The track index is
 * static, so it outlives the instance, while the volumes and the choice between ordered and random
 * play come from Prefs.
 */
#include "game/audio/audio_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace dm::game {

AudioController* AudioController::instance_ = nullptr;
int AudioController::CurrentTrackNumber = -1;

void AudioController::Register(TypeBuilder<AudioController>& t) {
  t.Field("MasterAMG", &AudioController::MasterAMG);
  t.Field("MusicAMG", &AudioController::MusicAMG);
  t.Field("SfxAMG", &AudioController::SfxAMG);
  t.Field("SFX_AudioSource", &AudioController::SFX_AudioSource);
  t.Field("BtnClick_AudioSource", &AudioController::BtnClick_AudioSource);
  t.Field("TrailerAttachClip", &AudioController::TrailerAttachClip);
  t.Field("AchievementClip", &AudioController::AchievementClip);
  t.Field("ErrorClip", &AudioController::ErrorClip);
  t.Field("TransitionClip", &AudioController::TransitionClip);
  t.Field("AlertClip", &AudioController::AlertClip);
  t.Field("PlaylistAudioSource", &AudioController::PlaylistAudioSource);
  t.Field("BgTracks", &AudioController::BgTracks);
  t.Static("CurrentTrackNumber", &CurrentTrackNumber);
  t.Field("PlaylistState", &AudioController::PlaylistState);
  t.Handler("PlaySFX", &AudioController::PlaySFX);
  t.Handler("PlayButtonClick", &AudioController::PlayButtonClick);
  t.Handler("PlaylistControl", &AudioController::PlaylistControl);
  t.Handler("Playlist", &AudioController::Playlist);
}

void RegisterAudioControllerTypes() { TypeRegistry::Instance().Register<AudioController>(); }

bool AudioController::HasInstance() { return instance_ != nullptr; }

AudioController& AudioController::Instance() {
  // Awake must have run by the time AddComponent returns: it is what sets instance_, which the
  // next line dereferences. A controller made this way has no sources or clips, hence the null
  // checks in the methods below.
  if (!instance_) World::Current().CreateObject("AudioController").AddComponent<AudioController>();
  return *instance_;
}

void AudioController::Awake() {
  if (instance_ && instance_ != this) {
    World::Current().DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  World::Current().KeepAcrossLoads(gameObject());
}

void AudioController::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here; the comparison keeps it from clearing the
  // pointer to the surviving instance.
  if (instance_ == this) instance_ = nullptr;
}

void AudioController::Start() {
  // The stored levels are the exposed parameters' values themselves (dB).
  if (MasterAMG.valid) AudioMixerGroup::audioMixer().SetFloat("MasterEx", Prefs::GetFloat("MasterVolume"));
  if (MusicAMG.valid) AudioMixerGroup::audioMixer().SetFloat("MusicEx", Prefs::GetFloat("MusicVolume"));
  if (SfxAMG.valid) AudioMixerGroup::audioMixer().SetFloat("SfxEx", Prefs::GetFloat("SfxVolume"));
}

void AudioController::Update() {
  if (PlaylistState == "Playing" && PlaylistAudioSource && !PlaylistAudioSource->isPlaying()) Playlist(1);
}

void AudioController::Playlist(int PosOrNeg) {
  const int count = static_cast<int>(BgTracks.size());
  // With no tracks there is nothing to pick (a bare controller has none).
  if (count == 0 || !PlaylistAudioSource) return;
  if (Prefs::GetString("PlaylistRandom") == "No") {
    // Past the last track comes the first, before the first the last. From
    // the initial -1 a step back lands on -2, which also means the last.
    CurrentTrackNumber += PosOrNeg;
    // With three tracks, a step of 1 from index 2 gives 3 and wraps to 0, and a step of -1 from 0
    // gives -1 and wraps to 2.
    if (CurrentTrackNumber >= count)
      CurrentTrackNumber = 0;
    else if (CurrentTrackNumber < 0)
      CurrentTrackNumber = count - 1;
  } else {
    // Any stored value but "No" lands here. The direction is ignored, so next and previous both
    // draw afresh, and the same track may come up again.
    CurrentTrackNumber = Random::Range(0, count);
  }
  PlaylistAudioSource->clip = BgTracks[static_cast<size_t>(CurrentTrackNumber)];
  PlaylistAudioSource->SetTime(0.0);
  PlaylistAudioSource->Play();
  Trace::Emit("music", {{"track", CurrentTrackNumber}});
}

void AudioController::PlaylistControl(const std::string& Action) {
  if (Action == "Play") {
    if (PlaylistAudioSource) {
      PlaylistAudioSource->SetTime(0.0);
      PlaylistAudioSource->Play();
      // A source without a clip has nothing to report yet. With the state now "Playing", Update
      // finds the source silent and calls Playlist(1), which in ordered play goes from -1 to track
      // 0 and emits the trace itself.
      if (PlaylistAudioSource->clip) Trace::Emit("music", {{"track", CurrentTrackNumber}});
    }
    PlaylistState = "Playing";
  } else if (Action == "Stop") {
    // The state has to change along with the source, or Update would take the silence for a
    // finished track and start another.
    PlaylistState = "Stop";
    if (PlaylistAudioSource) PlaylistAudioSource->Stop();
  } else if (Action == "NextTrack") {
    // Skipping leaves PlaylistState alone, so whether another track follows this one still depends
    // on the last "Play" or "Stop".
    Playlist(1);
  } else if (Action == "PreviousTrack") {
    Playlist(-1);
  }
}

void AudioController::PlaySFX(const std::string& SfxName) {
  Trace::Emit("sfx", {{"name", SfxName}});
  // Effects share one source, so a new one cuts off the last. This comes before the "BtnClick"
  // branch, so a click requested by name silences a running effect too.
  if (SFX_AudioSource && SFX_AudioSource->isPlaying()) SFX_AudioSource->Stop();
  if (SfxName == "BtnClick") {
    if (BtnClick_AudioSource) BtnClick_AudioSource->Play();
    return;
  }
  if (!SFX_AudioSource) return;
  if (SfxName == "Transition")
    SFX_AudioSource->clip = TransitionClip;
  else if (SfxName == "Achievement")
    SFX_AudioSource->clip = AchievementClip;
  else if (SfxName == "Error")
    SFX_AudioSource->clip = ErrorClip;
  else if (SfxName == "TrailerAttach")
    SFX_AudioSource->clip = TrailerAttachClip;
  else if (SfxName == "Alert")
    SFX_AudioSource->clip = AlertClip;
  // Any other name replays the last effect clip.
  SFX_AudioSource->Play();
}

// Unlike PlaySFX with "BtnClick", this lets an effect on SFX_AudioSource play on; the trace entry
// is the same.
void AudioController::PlayButtonClick() {
  Trace::Emit("sfx", {{"name", "BtnClick"}});
  if (BtnClick_AudioSource) BtnClick_AudioSource->Play();
}

}  // namespace dm::game
