/*
 * Works out the home and Pictures folders and lists one folder's sub-folders and picture files for
 * display. The Pictures lookup takes the first absolute path from the environment or the
 * user-dirs.dirs file and otherwise builds one under the home folder, so a relative value falls
 * through to the next source. ListFolder filters each entry by type and name, caps the number
 * kept, then sorts them.
 */
#include "packages/gallery/picture_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace dm::gallery {

namespace {

std::string Lower(std::string s) {
  // std::tolower is undefined for most negative values, and non-ASCII bytes can be negative as
  // plain char, hence the cast first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The folder a user-dirs.dirs line names: XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    // The key must start the line, so commented-out lines do not match.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is replaced; substr(5) drops its five characters, so $HOME/Pictures
    // with home /home/u becomes /home/u/Pictures.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string PicturesFolder() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
  const std::string home = HomeFolder();
  const std::string fromDirs = PicturesFromUserDirs(home);
  if (!fromDirs.empty()) return fromDirs;
  return (std::filesystem::path(home) / "Pictures").string();
}

bool IsPictureName(const std::string& name) {
  const std::string ext = Lower(std::filesystem::path(name).extension().string());
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".gif" || ext == ".tga";
}

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) {
    listing.error = folder + ": " + ec.message();
    return listing;
  }
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;  // an entry that vanished while listing ends the walk; what was read stays
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);  // follows links
    if (typeError) continue;
    if (!isFolder && !(it->is_regular_file(typeError) && IsPictureName(name))) continue;
    // The cap counts entries that passed the filters and applies before the sort, so a truncated
    // listing holds whichever ones the directory yielded first.
    if (listing.entries.size() >= kMaxFolderEntries) {
      listing.truncated = true;
      break;
    }
    listing.entries.push_back({name, it->path().string(), isFolder});
  }
  std::sort(listing.entries.begin(), listing.entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    const std::string la = Lower(a.name), lb = Lower(b.name);
    // Names that differ only in case are ordered by their exact bytes, so A.png comes before
    // a.png.
    return la != lb ? la < lb : a.name < b.name;
  });
  listing.ok = true;
  return listing;
}

}  // namespace dm::gallery
