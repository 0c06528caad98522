/*
 * Turns presses of the music buttons into AudioController playlist commands and keeps the button
 * pair and the "IsPlayingPlaylist" preference in step with them. Starting or stopping writes the
 * preference, and the two start-up functions read it to restore the earlier state.
 */
#include "game/audio/playlist_buttons.h"

#include "engine/prefs/prefs.h"
#include "game/audio/audio_controller.h"

namespace dm::game {

namespace {
void Show(GameObject* PlayingBtn, GameObject* StopedBtn, bool playing) {
  if (PlayingBtn) PlayingBtn->SetActive(playing);
  if (StopedBtn) StopedBtn->SetActive(!playing);
}
}  // namespace

void PlaylistBtnClick(const std::string& function, GameObject* PlayingBtn, GameObject* StopedBtn) {
  if (function == "Play") {
    AudioController::Instance().PlaylistControl("Stop");
    Show(PlayingBtn, StopedBtn, false);
    Prefs::SetString("IsPlayingPlaylist", "No");
  } else if (function == "Stop") {
    AudioController::Instance().PlaylistControl("Play");
    Show(PlayingBtn, StopedBtn, true);
    Prefs::SetString("IsPlayingPlaylist", "Yes");
  } else if (function == "NextTrack" || function == "PreviousTrack") {
    AudioController::Instance().PlaylistControl(function);
  }
}

void ResumePlaylistFromPreference(GameObject* PlayingBtn, GameObject* StopedBtn) {
  // "Stop" is the press that starts music, so this plays the track, shows PlayingBtn and writes
  // back the "Yes" just read.
  if (Prefs::GetString("IsPlayingPlaylist") == "Yes") PlaylistBtnClick("Stop", PlayingBtn, StopedBtn);
}

void ShowPlaylistButtonsFromPreference(GameObject* PlayingBtn, GameObject* StopedBtn) {
  Show(PlayingBtn, StopedBtn, Prefs::GetString("IsPlayingPlaylist") == "Yes");
}

}  // namespace dm::game
