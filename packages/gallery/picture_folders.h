#pragma once
// Where the player's pictures are on this computer and what a folder holds,
// as the in-game browser shows it: sub-folders first, then picture files,
// each group sorted by name without regard to case; hidden entries (names
// starting with '.') are left out.
#include <string>
#include <vector>

namespace dm::gallery {

// $HOME, else the account's home folder from the password database.
std::string HomeFolder();
// The desktop's Pictures folder: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR
// line of user-dirs.dirs ($XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
// Not checked for existence.
std::string PicturesFolder();

// True for names the decoder reads as pictures: .png .jpg .jpeg .bmp .gif
// .tga, in any letter case.
bool IsPictureName(const std::string& name);

struct FolderEntry {
  std::string name;
  std::string path;
  bool isFolder = false;
};

struct FolderListing {
  bool ok = false;
  std::string error;  // when not ok
  std::vector<FolderEntry> entries;
  bool truncated = false;  // more than kMaxFolderEntries entries: the rest is left out
};

inline constexpr std::size_t kMaxFolderEntries = 5000;

FolderListing ListFolder(const std::string& folder);

}  // namespace dm::gallery
