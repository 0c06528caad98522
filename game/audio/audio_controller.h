#pragma once
// The sound service: a background-music playlist that carries on across
// scene loads, short effects named by a text key, and the stored volume
// levels applied to the mixer on its first frame. One instance, reached
// through Instance(); a copy a later scene brings along destroys itself.
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace dm::game {

class AudioController : public Component {
  DM_COMPONENT(AudioController)
 public:
  static void Register(TypeBuilder<AudioController>& t);

  AudioMixerGroup MasterAMG;
  AudioMixerGroup MusicAMG;
  AudioMixerGroup SfxAMG;
  AudioSource* SFX_AudioSource = nullptr;
  AudioSource* BtnClick_AudioSource = nullptr;
  AudioClipPtr TrailerAttachClip;
  AudioClipPtr AchievementClip;
  AudioClipPtr ErrorClip;
  AudioClipPtr TransitionClip;
  AudioClipPtr AlertClip;
  AudioSource* PlaylistAudioSource = nullptr;
  std::vector<AudioClipPtr> BgTracks;
  // Index into BgTracks of the current track; -1 before the first pick.
  static int CurrentTrackNumber;
  std::string PlaylistState = "None";

  static AudioController& Instance();
  static bool HasInstance();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlaySFX(const std::string& SfxName);
  void PlayButtonClick();
  void PlaylistControl(const std::string& Action);
  void Playlist(int PosOrNeg);

 private:
  static AudioController* instance_;
};

void RegisterAudioControllerTypes();

}  // namespace dm::game
