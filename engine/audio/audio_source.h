#pragma once
// The scene side of audio: AudioSource and AudioListener components over the
// AudioSystem, the service the running game owns (AudioEngine), and clips by
// asset name ("sounds/btn_click" is assets/sounds/btn_click.ogg or .wav).
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace dm {

// The running game's audio service, plugged into the frame: it follows the
// listener and, on the null device of headless runs, advances playback by
// each frame's unscaled time so that clips end on the game's clock.
class AudioEngine : public EngineSystem {
 public:
  explicit AudioEngine(AudioDeviceRequest request);
  ~AudioEngine() override;
  static AudioEngine* Current();  // null when the game runs without one
  AudioSystem& system() { return system_; }

  // A clip by asset name, loaded once; null with the reason logged. Long
  // sounds (music) come back as a stand-in that is decoded, on a worker
  // thread, only when a source plays it, and let go when no source does:
  // a playlist then holds one decoded track, not all of them.
  AudioClipPtr Clip(const std::string& name);
  bool IsDeferred(const AudioClip* clip) const { return deferred_.count(clip) != 0; }
  // The decoded clip of a stand-in: ready, or still being decoded (null).
  AudioClipPtr Resolve(const AudioClipPtr& standIn);

  void Render() override;

 private:
  AudioSystem system_;
  std::map<std::string, AudioClipPtr> clips_;
  struct Deferred {
    std::string path;
    std::weak_ptr<const AudioClip> decoded;
    std::shared_future<ClipLoadResult> decoding;
    bool busy = false;
  };
  std::map<const AudioClip*, Deferred> deferred_;
  AudioEngine* previous_ = nullptr;
};

class AudioSource : public Component {
  DM_COMPONENT(AudioSource)
 public:
  static void Register(TypeBuilder<AudioSource>& t);

  AudioClipPtr clip;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  float spatialBlend = 0.0f;  // 0 flat, 1 placed in the world
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioGroup outputAudioMixerGroup = AudioGroup::Sfx;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const;
  double time() const;
  void SetTime(double seconds);
  // Plays a clip over whatever this source plays, at this source's settings.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // Pushes the fields above to the mixer (after changing several).
  void Apply();

 private:
  void StartResolved();
  AudioSourceId id_;
  std::vector<AudioSourceId> oneShots_;
  AudioClipPtr decoded_;      // the decoded form of a deferred clip while it is ours
  bool pendingPlay_ = false;  // Play asked for while the clip is still decoding
};

// The ears of the scene: the mixer hears from this object's pose.
class AudioListener : public Component {
  DM_COMPONENT(AudioListener)
 public:
  static void Register(TypeBuilder<AudioListener>&) {}
};

template <>
struct FieldTraits<AudioClipPtr> {
  static constexpr FieldKind kind = FieldKind::Text;
  static nlohmann::json Get(const AudioClipPtr& v) { return v ? nlohmann::json(v->Name()) : nlohmann::json(); }
  static std::string Set(AudioClipPtr& v, const nlohmann::json& j, const RefResolver&);
};

template <>
struct FieldTraits<AudioGroup> {
  static constexpr FieldKind kind = FieldKind::Text;
  static nlohmann::json Get(const AudioGroup& v) { return std::string(AudioGroupName(v)); }
  static std::string Set(AudioGroup& v, const nlohmann::json& j, const RefResolver&);
};

void RegisterAudioTypes();

}  // namespace dm
