/*
 * Keeps an object's components and its effective active state, which follows its own flag and its
 * parents'. SetActive changes the flag and RefreshActiveInHierarchy carries the result down the
 * tree, while the World is told of each affected or newly attached component.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace dm {

GameObject::GameObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Transform& Component::transform() const { return object_->transform(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  Transform* parent = transform_.Parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged state ends the walk here: a child switched off itself shields its whole subtree
  // from a parent's change.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) world_.UpdateLiveState(*components_[i]);
  // Walks a copy, since callbacks may change the child list. Each child gets the member, not
  // `now`, in case a callback toggled this object again.
  const std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  Attach(std::move(component));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner and list entry are set before the World hears of the component, because Awake can run in
  // that call.
  c->object_ = this;
  components_.push_back(std::move(component));
  world_.OnComponentAttached(*c);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyRequested_ && c->TypeName() == typeName) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace dm
