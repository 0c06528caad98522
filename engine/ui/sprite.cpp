/*
 * Keeps one process-wide map from asset name to decoded picture, and lets scene data hold pictures
 * by name. Load fills the map on a miss, NameOf searches it from pointer back to name, and the
 * field traits use the two to turn a reference into JSON and back.
 */
#include "engine/ui/sprite.h"

#include <map>

#include "engine/data/assets.h"
#include "engine/render/image.h"

namespace dm {

namespace {
std::map<std::string, SpriteRef>& Cache() {
  static std::map<std::string, SpriteRef> cache;
  return cache;
}
}  // namespace

SpriteRef Sprites::Load(const std::string& name, std::string& error) {
  auto it = Cache().find(name);
  if (it != Cache().end()) return it->second;
  // Nothing is cached on failure, so a later Load of the same name tries the file again.
  auto img = LoadImageFile(Assets::Root() + "/" + name, &error);
  if (!img) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->width = img->width;
  sprite->height = img->height;
  sprite->rgba = std::move(img->rgba);
  Cache()[name] = sprite;
  return sprite;
}

const std::string& Sprites::NameOf(const Sprite* sprite) {
  static const std::string none;
  // A scan over the whole map comparing pointers; a sprite that Load did not create yields the
  // empty name.
  for (auto& [name, s] : Cache())
    if (s.get() == sprite) return name;
  return none;
}

nlohmann::json FieldTraits<SpriteRef>::Get(const SpriteRef& v) {
  if (!v) return nullptr;
  const std::string& name = Sprites::NameOf(v.get());
  return name.empty() ? nlohmann::json("(picture made by the game)") : nlohmann::json(name);
}

std::string FieldTraits<SpriteRef>::Set(SpriteRef& v, const nlohmann::json& j, const RefResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected a picture such as \"sprites/flag_1.png\", got " + j.dump();
  std::string error;
  // Loads into a local first, so a failed Set leaves v holding its old picture.
  SpriteRef s = Sprites::Load(j.get<std::string>(), error);
  if (!s) return error;
  v = std::move(s);
  return {};
}

void SpriteRenderer::Register(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

}  // namespace dm
