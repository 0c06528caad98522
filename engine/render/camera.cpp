/*
 * Converts between world space and screen pixels for a camera that stores its view matrix rather
 * than its placement. WorldToScreen and ScreenRay are opposite paths through the same view,
 * projection and viewport, where the viewport is a fraction of the target with y up while pixels
 * have y down.
 */
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frame.h"

namespace dm {

void CameraView::SetWorld(const glm::mat4& world) { view = glm::inverse(world); }

glm::vec3 CameraView::Position() const { return glm::vec3(glm::inverse(view)[3]); }

glm::mat4 CameraView::Projection(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize;
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

float CameraView::Aspect(int width, int height) const {
  const float w = viewport.w * static_cast<float>(width), h = viewport.h * static_cast<float>(height);
  // A target of zero height yields 1 instead of a division by zero.
  return h > 0.0f ? w / h : 1.0f;
}

glm::vec3 CameraView::WorldToScreen(glm::vec3 world, int width, int height) const {
  const glm::vec4 eye = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Projection(Aspect(width, height)) * eye;
  // A point in the camera's own plane has w near 0; it is placed at the viewport's centre instead
  // of at infinity.
  const glm::vec2 ndc = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float x = (viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.w) * w;
  const float yUp = (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.h) * h;
  // The camera looks down negative z, so the third value is positive in front of it and negative
  // behind.
  return {x, h - yUp, -eye.z};
}

void CameraView::ScreenRay(glm::vec2 pixel, int width, int height, glm::vec3* origin, glm::vec3* direction) const {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float nx = ((pixel.x / w) - viewport.x) / viewport.w * 2.0f - 1.0f;
  const float ny = ((1.0f - pixel.y / h) - viewport.y) / viewport.h * 2.0f - 1.0f;
  const glm::mat4 inv = glm::inverse(Projection(Aspect(width, height)) * view);
  // Unprojects the pixel on the near plane (z -1) and on the far plane (z 1); the ray runs from
  // one to the other, which serves both projections.
  const glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f), b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  const glm::vec3 nearPoint = glm::vec3(a) / a.w, farPoint = glm::vec3(b) / b.w;
  if (origin) *origin = nearPoint;
  if (direction) *direction = glm::normalize(farPoint - nearPoint);
}

}  // namespace dm
