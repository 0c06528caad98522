#pragma once
// How the core finds a component's registered handler by name (for
// Component::Invoke without a function). The type registry installs the
// finder; the core itself knows nothing of registered types.
#include <functional>
#include <string>

namespace dm {

class Component;
using HandlerFinder = std::function<std::function<void()>(Component&, const std::string&)>;
void SetHandlerFinder(HandlerFinder finder);
std::function<void()> FindNoArgumentHandler(Component& component, const std::string& name);

}  // namespace dm
