#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frame.h"

namespace dm {

void Camera::SetWorld(const glm::mat4& world) { view = glm::inverse(world); }

glm::vec3 Camera::Position() const { return glm::vec3(glm::inverse(view)[3]); }

glm::mat4 Camera::Projection(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

}  // namespace dm
