#pragma once
// A game test with a home folder of its own (HOME, the Pictures folder and
// PATH point into the test's folder, restored afterwards) and a bounded
// wait for the picker's worker threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "tests/game/game_fixture.h"

namespace dm::test {

class GalleryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    home = dir.File("home");
    pictures = home + "/Pictures";
    std::filesystem::create_directories(pictures);
    SetEnv("HOME", home);
    SetEnv("XDG_PICTURES_DIR", pictures);
    SetEnv("XDG_CONFIG_HOME", home + "/.config");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void SetEnv(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void UnsetEnv(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
  }
  // Runs frames until `done` holds; false if it does not within 30 s of real
  // time (worker threads decode the pictures, so frames alone do not say).
  template <class F>
  bool FramesUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::string home, pictures;

 private:
  void Remember(const std::string& name) {
    if (saved_.count(name)) return;
    const char* v = std::getenv(name.c_str());
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace dm::test
