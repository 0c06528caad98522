/*
 * Converts mixer groups to and from their exact saved names, giving nullopt for unknown text.
 */
#include "engine/audio/audio_types.h"

namespace dm {

std::optional<AudioGroup> AudioGroupFromName(std::string_view name) {
  if (name == "Master") return AudioGroup::Master;
  if (name == "Music") return AudioGroup::Music;
  if (name == "Sfx") return AudioGroup::Sfx;
  return std::nullopt;
}

std::string_view AudioGroupName(AudioGroup group) {
  switch (group) {
    case AudioGroup::Master:
      return "Master";
    case AudioGroup::Music:
      return "Music";
    case AudioGroup::Sfx:
      return "Sfx";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Master";
}

}  // namespace dm
