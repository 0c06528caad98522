/*
 * Holds one replaceable function that finds a component's handler by name; until one is installed,
 * lookups return an empty function.
 */
#include "engine/core/handler_lookup.h"

namespace dm {

namespace {
HandlerFinder& Finder() {
  static HandlerFinder finder;
  return finder;
}
}  // namespace

void SetHandlerFinder(HandlerFinder finder) { Finder() = std::move(finder); }

std::function<void()> FindNoArgumentHandler(Component& component, const std::string& name) {
  return Finder() ? Finder()(component, name) : std::function<void()>{};
}

}  // namespace dm
