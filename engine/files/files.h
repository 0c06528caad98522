#pragma once
// Whole-file reads and crash-safe writes, and the persistent data folder.
#include <cstdint>
#include <string>
#include <vector>

namespace dm {

class Files {
 public:
  // False with a message naming the file when it cannot be read.
  static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error);
  static bool ReadText(const std::string& path, std::string& out, std::string& error);
  // Writes a temporary file beside `path`, flushes it to disk, then renames
  // it over `path`: a crash leaves either the old file or the new one whole.
  static bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string& error);
  static bool WriteAtomic(const std::string& path, const std::string& text, std::string& error) {
    return WriteAtomic(path, text.data(), text.size(), error);
  }
  static bool Exists(const std::string& path);
  static bool MakeDirectories(const std::string& path, std::string& error);
};

// The folder where the game keeps the player's data: `--data-dir DIR`, else
// $XDG_DATA_HOME/dunmoravel, else ~/.local/share/dunmoravel.
class DataFolder {
 public:
  static std::string DefaultPath();
  static void Set(std::string path);
  static const std::string& Path();
};

}  // namespace dm
