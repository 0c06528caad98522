#pragma once
// A picture to show: pixels (RGBA, rows top first) with their size. The
// renderer uploads it on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/data/type_registry.h"

namespace dm {

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
using SpriteRef = std::shared_ptr<Sprite>;

// Pictures by asset name ("sprites/flag_1.png"), decoded once and shared.
class Sprites {
 public:
  // Null with the reason in `error` when the file is missing or not a picture.
  static SpriteRef Load(const std::string& name, std::string& error);
  static const std::string& NameOf(const Sprite* sprite);
};

template <>
struct FieldTraits<SpriteRef> {
  static constexpr FieldKind kind = FieldKind::Text;
  static nlohmann::json Get(const SpriteRef& v);
  static std::string Set(SpriteRef& v, const nlohmann::json& j, const RefResolver&);
};

// Shows a sprite on its object: a flat picture in the object's x/y plane,
// facing +z, centred on the object.
class SpriteRenderer : public Component {
  DM_COMPONENT(SpriteRenderer)
 public:
  static void Register(TypeBuilder<SpriteRenderer>& t);
  SpriteRef sprite;
  glm::vec4 color{1.0f};
  float pixelsPerUnit = 100.0f;  // the sprite's size in the world: pixels per metre
  void OnEnable() override { LiveList<SpriteRenderer>::Add(this); }
  void OnDisable() override { LiveList<SpriteRenderer>::Remove(this); }
};

}  // namespace dm
