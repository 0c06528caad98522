#pragma once
// A billboard that shows the player's own picture. It sits on a UI Image
// (the preview in the settings panel's "Billboard" section) or on a world
// SpriteRenderer (the boards by the road and in the menu's yard), and shows
// the scene's own picture until the player has chosen one. A UI image shows
// the picture in its own colours (its colour becomes opaque white), so a
// scene can start it clear over a placeholder.
//
// In the menu it listens to the gallery picker: a file picked for the
// billboard ("Billboard" in ImagePickerCallFrom) is loaded, kept as PNG in
// the save file with its size in "WBillboard"/"HBillboard", and shown; the
// sprite is also handed to the game-state service, which holds it so that
// the billboards of the drives show it without reading the save file.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/sprite.h"
#include "packages/gallery/gallery.h"

namespace dm::game {

class CustomBillboardImage : public Component {
  DM_COMPONENT(CustomBillboardImage)
 public:
  static void Register(TypeBuilder<CustomBillboardImage>& t);

  // The scene's gallery picker (menu only).
  gallery::GalleryPicker* imagePicker = nullptr;
  // The face of a world billboard in metres: the picture is fitted inside
  // it with its aspect kept.
  glm::vec2 worldSize{4.0f, 2.5f};

  void Awake() override;

  // The picture button of the billboard section.
  void OnPressShowBillboardPicker();
  // Builds the billboard sprite from the save file and shows it.
  void SetImage();
  // Shows this sprite (code only).
  void SetImage(SpriteRef sprite);
  // Takes a picked file: loads it, stores it and shows it.
  Sequence LoadImageB(std::string path);

  // The sprite this billboard shows now (null: none).
  SpriteRef ShownSprite() const;

 private:
  void OnPicked(const std::string& path);
  void OnRefused(const std::string& url);
  void StartLoadImageB(const std::string& path);

  gallery::Subscription picked_;
  gallery::Subscription refused_;
  // The UI rectangle's size as the scene gave it: pictures are fitted inside.
  glm::vec2 uiBox_{0.0f};
  bool hasUiBox_ = false;
};

}  // namespace dm::game
