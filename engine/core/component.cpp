/*
 * Forwards a component's sequences and timed calls to the world of its object, passing the
 * component itself as the key. Without an object these calls do nothing or return false. Starting
 * work is also refused once destruction is requested, while stopping and querying still go
 * through.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/handler_lookup.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dm {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, and kept even when there is no object yet.
  enabled_ = enabled;
  if (object_) object_->world().UpdateLiveState(*this);
}

bool Component::StartSequence(std::string name, Sequence sequence) {
  if (!object_ || destroyRequested_) return false;
  return object_->world().StartSequence(*this, std::move(name), std::move(sequence));
}

void Component::StopSequence(std::string_view name) {
  if (object_) object_->world().StopSequence(*this, name);
}

void Component::StopAllSequences() {
  if (object_) object_->world().StopAllSequences(*this);
}

bool Component::IsSequenceRunning(std::string_view name) const {
  return object_ && object_->world().IsSequenceRunning(*this, name);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  // A repeat of 0 makes it a single call.
  InvokeRepeating(std::move(name), delay, 0.0f, std::move(call));
}

void Component::Invoke(const std::string& name, float delay) {
  // The handler is looked up now, not when the delay ends, so an unknown name is logged here and
  // nothing is scheduled.
  std::function<void()> call = FindNoArgumentHandler(*this, name);
  if (!call) {
    Log::Warning("Invoke: " + std::string(TypeName()) + " has no handler \"" + name + "\"");
    return;
  }
  Invoke(name, delay, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeat, std::function<void()> call) {
  if (!object_ || destroyRequested_) return;
  ScheduledCall s;
  s.name = std::move(name);
  s.owner = this;
  // Absolute due time: a delay of 0.5 requested at 10.0 is stored as 10.5.
  s.at = Time::CurrentTime() + static_cast<double>(delay);
  s.repeat = repeat;
  s.call = std::move(call);
  object_->world().Schedule(std::move(s));
}

void Component::CancelInvoke(std::string_view name) {
  if (object_) object_->world().CancelScheduled(*this, name, false);
}

void Component::CancelInvoke() {
  // Shares the World call with the named overload; the last argument, true here and false there,
  // tells them apart.
  if (object_) object_->world().CancelScheduled(*this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const { return object_ && object_->world().IsScheduled(*this, name); }

}  // namespace dm
