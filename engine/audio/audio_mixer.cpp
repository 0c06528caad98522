/*
 * Gives game code one place to read and write mixer levels, with or without an audio engine. A
 * write goes to a static map and then to the current engine, while a read prefers the engine and
 * falls back to the map.
 */
#include "engine/audio/audio_mixer.h"

#include <map>
#include <string>

#include "engine/audio/audio_source.h"

namespace dm {

namespace {
// Levels set while no audio service runs.
std::map<std::string, float, std::less<>>& Kept() {
  static std::map<std::string, float, std::less<>> kept{{"MasterEx", 0.0f}, {"MusicEx", 0.0f}, {"SfxEx", 0.0f}};
  return kept;
}
}  // namespace

bool AudioMixer::SetFloat(std::string_view name, float db) {
  // The map's fixed keys decide which names exist, so an unknown name never reaches the engine.
  auto it = Kept().find(name);
  if (it == Kept().end()) return false;
  it->second = db;
  if (AudioEngine* a = AudioEngine::Current()) return a->system().SetFloat(name, db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) {
  if (AudioEngine* a = AudioEngine::Current()) return a->system().GetFloat(name, db);
  auto it = Kept().find(name);
  if (it == Kept().end()) return false;
  db = it->second;
  return true;
}

}  // namespace dm
