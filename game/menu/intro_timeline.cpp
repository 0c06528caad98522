/*
 * Plays a two-shot camera flight as a sequence started each time the component is enabled. Play
 * advances a clock once a frame, derives a camera position from the eased share of the shot that
 * has passed, and lets Aim place and turn the camera. Missing cameras, target or fade image are
 * skipped while the timing runs on.
 */
#include "game/menu/intro_timeline.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace dm::game {

void IntroTimeline::Register(TypeBuilder<IntroTimeline>& t) {
  t.Field("Camera1", &IntroTimeline::Camera1);
  t.Field("Camera2", &IntroTimeline::Camera2);
  t.Field("target", &IntroTimeline::target);
  t.Field("fade", &IntroTimeline::fade);
  t.Field("firstShot", &IntroTimeline::firstShot);
  t.Field("secondShot", &IntroTimeline::secondShot);
  t.Field("radius", &IntroTimeline::radius);
  t.Field("height", &IntroTimeline::height);
  t.Field("showAtEnd", &IntroTimeline::showAtEnd);
  t.Field("onFinished", &IntroTimeline::onFinished);
}

void IntroTimeline::OnEnable() { StartSequence("Play", Play()); }

void IntroTimeline::Aim(GameObject& camera, const glm::vec3& from) const {
  // Looks 1.2 above the target's origin, or at the world origin without a target.
  const glm::vec3 at = target ? target->transform().Position() + glm::vec3(0, 1.2f, 0) : glm::vec3(0.0f);
  camera.transform().SetPosition(from);
  const glm::vec3 dir = glm::normalize(at - from);
  // Cameras look along -z.
  camera.transform().SetRotation(glm::quatLookAtRH(dir, glm::vec3(0, 1, 0)));
}

namespace {
// Eases 0..1 with zero slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

Sequence IntroTimeline::Play() {
  // Read once, so the flight path stays put even if the target moves; Aim reads the position
  // afresh.
  const glm::vec3 centre = target ? target->transform().Position() : glm::vec3(0.0f);
  if (Camera1) Camera1->SetActive(true);
  if (Camera2) Camera2->SetActive(false);
  float t = 0.0f;
  while (t < firstShot) {
    const float k = Smooth(t / firstShot);
    // Swings from -150 to -30 degrees. Halfway, at -90, the default radius and height put the
    // camera at (-11, 3.75, 0) from the centre.
    const float angle = glm::radians(-150.0f + 120.0f * k);
    if (Camera1)
      Aim(*Camera1, centre + glm::vec3(std::sin(angle) * radius, height + 1.5f * (1.0f - k), std::cos(angle) * radius));
    if (fade) fade->color.a = glm::clamp(1.0f - t / 1.0f, 0.0f, 1.0f);
    co_await NextFrame();
    t += Time::DeltaTime();
  }
  // Clears what is left of the one-second fade when the first shot is shorter than that, or is
  // zero and its loop never runs.
  if (fade) fade->color.a = 0.0f;
  if (Camera1) Camera1->SetActive(false);
  if (Camera2) Camera2->SetActive(true);
  t = 0.0f;
  while (t < secondShot) {
    const float k = Smooth(t / secondShot);
    // Low in front of the truck (trucks face -z), gliding closer and rising.
    const glm::vec3 from = centre + glm::vec3(-5.0f + 2.5f * k, 0.8f + 1.6f * k, -19.0f + 5.0f * k);
    if (Camera2) Aim(*Camera2, from);
    co_await NextFrame();
    t += Time::DeltaTime();
  }
  // These objects may have been destroyed while the shots played.
  for (GameObject* o : showAtEnd)
    if (o && !o->IsDestroyed()) o->SetActive(true);
  onFinished.Invoke();
}

}  // namespace dm::game
