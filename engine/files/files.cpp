/*
 * Reads whole files into memory, replaces files in one step, and works out where the player's data
 * is kept. Failures come back as false plus a message that starts with the path, and ReadText is
 * ReadAll with the bytes copied into a string. The data folder is one process-wide string that
 * DataFolder::Set fills and DataFolder::Path reads, falling back to the environment while it is
 * empty.
 */
#include "engine/files/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace dm {

namespace {
std::string Reason() { return std::strerror(errno); }
}  // namespace

bool Files::ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open: " + Reason();
    return false;
  }
  out.clear();
  // The size only serves to reserve memory. The loop below reads until fread returns 0, so a file
  // that cannot seek or reports no size still comes in whole.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0) out.reserve(static_cast<size_t>(size));
    std::fseek(f, 0, SEEK_SET);
  }
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    error = path + ": read failed";
    return false;
  }
  return true;
}

bool Files::ReadText(const std::string& path, std::string& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(path, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool Files::WriteAtomic(const std::string& path, const void* data, size_t size, std::string& error) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temp + ": cannot create: " + Reason();
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  // write may take fewer bytes than offered: if it takes 4 of 10, p moves on 4 and 6 are left.
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      error = temp + ": write failed: " + Reason();
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // Must come before the rename, or a crash could leave the new name on data that never reached
  // the disk.
  if (::fsync(fd) != 0) {
    error = temp + ": flush to disk failed: " + Reason();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  ::close(fd);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = path + ": cannot replace: " + Reason();
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool Files::MakeDirectories(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    error = path + ": cannot create the folder: " + ec.message();
    return false;
  }
  return true;
}

namespace {
std::string& DataPath() {
  static std::string path;
  return path;
}
}  // namespace

std::string DataFolder::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts; a relative one falls through to HOME.
  if (xdg && *xdg == '/') return std::string(xdg) + "/dunmoravel";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/dunmoravel";
}

void DataFolder::Set(std::string path) { DataPath() = std::move(path); }

const std::string& DataFolder::Path() {
  if (DataPath().empty()) DataPath() = DefaultPath();
  return DataPath();
}

}  // namespace dm
