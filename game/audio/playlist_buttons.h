#pragma once
// The music buttons that the menu, the drive and the tutorial each carry:
// PlayingBtn shows while music plays, StopedBtn while it is stopped. Each
// scene controller's PlaylistBtnClick forwards here.
#include <string>

#include "engine/core/game_object.h"

namespace dm::game {

// The button's text names the state it shows, so pressing it switches to
// the other one: "Play" stops, "Stop" plays; "NextTrack" and "PreviousTrack"
// pass through; anything else does nothing.
void PlaylistBtnClick(const std::string& function, GameObject* PlayingBtn, GameObject* StopedBtn);

// Menu and tutorial at creation: music on restarts the current track.
void ResumePlaylistFromPreference(GameObject* PlayingBtn, GameObject* StopedBtn);
// Drive and tutorial start-up: only the buttons follow the preference.
void ShowPlaylistButtonsFromPreference(GameObject* PlayingBtn, GameObject* StopedBtn);

}  // namespace dm::game
