#pragma once
namespace dm::game {
// Gallery pictures for the profile and the billboards.
void RegisterPictureTypes();
// Links out of the game: store page, developer page, privacy page, share.
void RegisterShareTypes();
}  // namespace dm::game
