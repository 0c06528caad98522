/*
 * Registers the gallery package's types and the two picture components with the type registry, in
 * one call.
 */
#include "game/custom/custom_billboard_image.h"
#include "game/custom/custom_types.h"
#include "game/custom/picture_picker.h"
#include "packages/gallery/gallery.h"

namespace dm::game {

void RegisterPictureTypes() {
  gallery::RegisterGalleryTypes();
  TypeRegistry::Instance().Register<CustomBillboardImage>();
  TypeRegistry::Instance().Register<ProfilePicturePicker>();
}

}  // namespace dm::game
