/*
 * Drives an engine frame by frame and records which component callbacks ran, in what order.
 * Recorder appends "label:callback" entries to a single static log, which outlives each test, so
 * SetUp empties it before the test body runs. TakeLog hands over the entries and leaves the log
 * empty, so each check sees only what happened since the last one. A derived fixture with its own
 * SetUp must call this one first.
 */
#pragma once
// A running engine for tests: frames advance a virtual clock by 1/60 s, as
// headless runs do. Recorder components write their callbacks into one log
// so that tests can check the order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"

namespace dm::test {

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
  DM_COMPONENT(Recorder)
 public:
  static void Register(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label);
    t.Field("count", &Recorder::count);
    t.Field("scale", &Recorder::scale);
    t.Field("target", &Recorder::target);
    t.Field("peer", &Recorder::peer);
    t.Field("items", &Recorder::items);
    t.Handler("Ping", &Recorder::Ping);
    t.Handler("Add", &Recorder::Add);
    t.Handler("Say", &Recorder::Say);
  }
  std::string label = "r";
  int count = 0;
  float scale = 1.0f;
  GameObject* target = nullptr;
  Recorder* peer = nullptr;
  std::vector<int> items;
  // Set to false to keep the per-frame callbacks out of the log; Awake, Start and the rest are
  // still noted.
  bool recordFrames = true;

  // The label is read at the time of the call, so callbacks that run before a test sets it are
  // logged under "r".
  void Note(const std::string& what) { CallLog().push_back(label + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void Add(int n) { count += n; }
  void Say(std::string text) { Note("Say " + text); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CallLog().clear();
    TypeRegistry::Instance().Register<Recorder>();
  }
  // Runs n frames of 1/60 s each.
  void Frames(int n = 1) {
    // Engine::Frame gets the absolute time, not a step. Dividing a running count keeps rounding
    // errors from adding up, and the count carries on between calls: Frames(2) after Frames(3)
    // passes 4/60 and 5/60.
    for (int i = 0; i < n; ++i) engine.Frame(static_cast<double>(++frame_) / 60.0);
  }
  World& world() { return engine.world(); }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(CallLog());
    return out;
  }

  Engine engine;

 private:
  int64_t frame_ = 0;
};

}  // namespace dm::test
