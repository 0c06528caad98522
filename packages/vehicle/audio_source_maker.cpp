/*
 * Builds a child object with a fully spatial audio source and, for a clip neither looped nor kept,
 * schedules the child's destruction.
 */
#include "packages/vehicle/audio_source_maker.h"

#include "engine/core/world.h"
#include "packages/vehicle/vehicle_settings.h"

namespace dm::vehicle {

AudioSource* CreateAudioSource(GameObject& parent, const std::string& name, float minDistance, float maxDistance,
                               float volume, const AudioClipPtr& clip, bool loop, bool playNow, bool keep) {
  GameObject& go = World::Current().CreateObject(name, &parent.transform());
  AudioSource& s = go.AddComponent<AudioSource>();
  s.clip = clip;
  s.loop = loop;
  s.volume = volume;
  s.spatialBlend = 1.0f;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  if (playNow && clip) s.Play();
  // A looping source has no end and a null clip no length, so neither gets a timer. The margin
  // removes a 2 s clip after 2.1 s.
  if (!keep && !loop && clip) {
    const float seconds = static_cast<float>(clip->LengthSeconds()) + 0.1f;
    s.Invoke("RemoveWhenPlayed", seconds, [&go] { World::Current().Destroy(go); });
  }
  return &s;
}

}  // namespace dm::vehicle
