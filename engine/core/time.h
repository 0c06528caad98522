#pragma once
// Game time as components see it. The frame loop (engine.cpp) is the only
// writer; everything else reads through these static accessors, which speak
// for the engine that is running now.
//
// Scaled time stops when the time scale is 0 (and so do fixed steps and
// scaled waits); unscaled and real time always run. In headless runs the real
// clock is a virtual one that advances 1/60 s per frame.
#include <cstdint>

namespace dm {

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;                // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;        // seconds of this frame, ignoring the time scale
  float fixedDeltaTime = 0.02f;          // the physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped (limits catch-up steps)
  double time = 0.0;                     // scaled seconds since start
  double unscaledTime = 0.0;             // unscaled seconds since start
  double fixedTime = 0.0;                // scaled time of the last fixed step
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float TimeScale();
  // Negative scales are refused (clamped to 0): nothing in the game runs backwards.
  static void SetTimeScale(float scale);
  // Inside FixedUpdate this is the fixed step, as a component expects.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double CurrentTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static TimeState& State();
};

}  // namespace dm
