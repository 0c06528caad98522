/*
 * Answers time queries from the current engine's clock, or from an idle one when no engine exists.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace dm {

namespace {
TimeState& Current() {
  static TimeState idle;  // before any engine runs (tools, some tests)
  return Engine::HasCurrent() ? Engine::Current().time() : idle;
}
}  // namespace

TimeState& Time::State() { return Current(); }
float Time::TimeScale() { return Current().timeScale; }
// The comparison is written so that NaN also becomes 0.
void Time::SetTimeScale(float scale) { Current().timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::DeltaTime() {
  const TimeState& t = Current();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
double Time::CurrentTime() {
  const TimeState& t = Current();
  // Pairs with DeltaTime: during a fixed step both follow the fixed clock, so a ScaledSeconds wait
  // set there counts from fixedTime.
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() { return Current().unscaledTime; }
double Time::RealtimeSinceStartup() { return Current().realtimeSinceStartup; }
int64_t Time::FrameCount() { return Current().frameCount; }

}  // namespace dm
