#pragma once
// Skid marks: dark strips the tyres leave where they slip. A wheel adds a
// mark at its contact point each step it slips, passing the index the last
// mark returned (or -1 to start a new strip); the strips fade with their
// slip and are kept to a fixed number of segments, oldest first out.
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_components.h"

namespace dm::vehicle {

class Skidmarks : public Component {
  DM_COMPONENT(Skidmarks)
 public:
  static void Register(TypeBuilder<Skidmarks>& t);
  int maxMarks = 2048;         // segments kept in all strips together
  float markWidth = 0.35f;     // metres
  float groundOffset = 0.03f;  // lifted off the ground against flicker
  float minDistance = 0.25f;   // metres between points of a strip

  // Returns the new mark's index, to pass back as `lastIndex` next time; -1
  // when the point is too close to the last one (pass the old index again).
  int AddSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity, int lastIndex);
  int markCount() const { return static_cast<int>(marks_.size()); }

  // The one manager of the scene (made on first use under a new object).
  static Skidmarks& Instance();

  void OnDestroy() override;

 private:
  struct Mark {
    glm::vec3 position;
    TrailStrip* strip;
  };
  TrailStrip* NewStrip();
  std::deque<Mark> marks_;         // oldest first
  std::vector<TrailStrip*> idle_;  // emptied strips, reused
  int first_ = 0;                  // the index marks_.front() was handed out as
};

}  // namespace dm::vehicle
