/*
 * Keeps the scene's tyre marks as one queue of points spread over several strips, and hands out a
 * running index for each point. A wheel passes its last index back to lengthen the same strip; an
 * index that has left the queue starts a new one. AddSkidMark adds to both the queue and the
 * strip, so trimming takes the front of both.
 */
#include "packages/vehicle/skidmarks.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dm::vehicle {

namespace {
Skidmarks* gSkidmarks = nullptr;
}

void Skidmarks::Register(TypeBuilder<Skidmarks>& t) {
  t.Field("maxMarks", &Skidmarks::maxMarks);
  t.Field("markWidth", &Skidmarks::markWidth);
  t.Field("groundOffset", &Skidmarks::groundOffset);
  t.Field("minDistance", &Skidmarks::minDistance);
  t.Readout("markCount", &Skidmarks::markCount);
}

Skidmarks& Skidmarks::Instance() {
  if (!gSkidmarks) gSkidmarks = &World::Current().CreateObject("Skidmarks").AddComponent<Skidmarks>();
  return *gSkidmarks;
}

void Skidmarks::OnDestroy() {
  // Only the registered manager clears the pointer, so that Instance() can make a new one later.
  if (gSkidmarks == this) gSkidmarks = nullptr;
}

TrailStrip* Skidmarks::NewStrip() {
  if (!idle_.empty()) {
    TrailStrip* t = idle_.back();
    idle_.pop_back();
    return t;
  }
  GameObject& go = World::Current().CreateObject("Strip", &transform());
  TrailStrip& t = go.AddComponent<TrailStrip>();
  t.color = {0.08f, 0.08f, 0.08f, 0.75f};
  return &t;
}

int Skidmarks::AddSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity, int lastIndex) {
  if (gSkidmarks == nullptr) gSkidmarks = this;
  TrailStrip* strip = nullptr;
  // With first_ at 100, index 120 is slot 20, while 99 gives -1 and counts as gone.
  const int local = lastIndex - first_;
  if (lastIndex >= 0 && local >= 0 && local < static_cast<int>(marks_.size())) {
    const Mark& last = marks_[static_cast<size_t>(local)];
    if (glm::distance(last.position, position) < minDistance) return -1;
    strip = last.strip;
  } else {
    strip = NewStrip();
  }
  strip->width = markWidth;
  strip->AddPoint(position + normal * groundOffset, normal, std::clamp(intensity, 0.0f, 1.0f));
  marks_.push_back({position, strip});
  // The oldest mark goes first; an emptied strip waits to be reused.
  while (static_cast<int>(marks_.size()) > std::max(2, maxMarks)) {
    TrailStrip* oldest = marks_.front().strip;
    if (!oldest->points.empty()) oldest->points.erase(oldest->points.begin());
    if (oldest->points.empty()) idle_.push_back(oldest);
    marks_.pop_front();
    // Moving first_ with each removal keeps the indices already handed out on the same marks.
    ++first_;
  }
  return first_ + static_cast<int>(marks_.size()) - 1;
}

}  // namespace dm::vehicle
