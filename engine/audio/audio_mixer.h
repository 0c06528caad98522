#pragma once
// The mixer as game code sees it: output groups by name and the exposed
// parameters "MasterEx", "MusicEx", "SfxEx" (levels in dB: 0 unchanged,
// -80 silent). Without an audio service the values are kept, so settings
// screens still read back what they set.
#include <string_view>

#include "engine/audio/audio_types.h"
#include "engine/data/field_traits.h"

namespace dm {

class AudioMixer {
 public:
  // False for an unknown name.
  static bool SetFloat(std::string_view name, float db);
  static bool GetFloat(std::string_view name, float& db);
};

// A reference to one output group, as scene files name it ("Master", "Music",
// "Sfx"); all three belong to the one mixer.
struct AudioMixerGroup {
  bool valid = false;
  AudioGroup group = AudioGroup::Master;
  // The mixer this group belongs to.
  static AudioMixer audioMixer() { return {}; }
};

template <>
struct FieldTraits<AudioMixerGroup> {
  static constexpr FieldKind kind = FieldKind::Text;
  static nlohmann::json Get(const AudioMixerGroup& v) {
    return v.valid ? nlohmann::json(std::string(AudioGroupName(v.group))) : nlohmann::json();
  }
  static std::string Set(AudioMixerGroup& v, const nlohmann::json& j, const RefResolver&) {
    if (j.is_null()) {
      v = {};
      return {};
    }
    const auto g = j.is_string() ? AudioGroupFromName(j.get<std::string>()) : std::nullopt;
    if (!g) return "expected \"Master\", \"Music\" or \"Sfx\", got " + j.dump();
    v = {true, *g};
    return {};
  }
};

}  // namespace dm
