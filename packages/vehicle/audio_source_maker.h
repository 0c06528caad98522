#pragma once
// Makes an audio source on a child object of `parent`: the one way the
// vehicle parts create their sounds. A source not kept removes itself when
// its clip has played (one-shots such as a horn blast or a door).
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace dm::vehicle {

AudioSource* CreateAudioSource(GameObject& parent, const std::string& name, float minDistance, float maxDistance,
                               float volume, const AudioClipPtr& clip, bool loop, bool playNow, bool keep);

}  // namespace dm::vehicle
