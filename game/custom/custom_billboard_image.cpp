#include "game/custom/custom_billboard_image.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/custom/picture_load.h"
#include "game/game_state/game_controller.h"

namespace dm::game {

namespace {
constexpr const char* kMenuScene = "GamePlay";
}

void CustomBillboardImage::Register(TypeBuilder<CustomBillboardImage>& t) {
  t.Field("imagePicker", &CustomBillboardImage::imagePicker);
  t.Field("worldSize", &CustomBillboardImage::worldSize);
  t.Handler("OnPressShowBillboardPicker", &CustomBillboardImage::OnPressShowBillboardPicker);
  t.Handler("SetImage", static_cast<void (CustomBillboardImage::*)()>(&CustomBillboardImage::SetImage));
  t.Handler("LoadImageB", &CustomBillboardImage::StartLoadImageB);
}

void CustomBillboardImage::Awake() {
  if (const RectTransform* r = gameObject().GetComponent<RectTransform>(); r && r->anchorMin == r->anchorMax) {
    uiBox_ = r->sizeDelta;
    hasUiBox_ = true;
  }
  const bool inMenu = SceneManager::ActiveSceneName() == kMenuScene;
  if (inMenu && imagePicker) {
    picked_ = imagePicker->onPicked.Subscribe([this](const std::string& path) { OnPicked(path); });
    refused_ = imagePicker->onRefused.Subscribe([this](const std::string& url) { OnRefused(url); });
  }
  if (!Prefs::HasKey(kIsCustomBillboardsKey)) Prefs::SetString(kIsCustomBillboardsKey, "No");
  if (Prefs::GetString(kIsCustomBillboardsKey) != "Yes") return;
  if (inMenu) {
    SetImage();
  } else if (SpriteRef held = GameController::Instance().GetSprite()) {
    SetImage(std::move(held));
  }
  // Otherwise the billboard keeps the picture its scene gives it.
}

void CustomBillboardImage::OnPressShowBillboardPicker() {
  if (!imagePicker) return;
  GameController::ImagePickerCallFrom = kPickerForBillboard;
  gallery::PickRequest request;
  request.title = "Select Image";
  request.outputFileName = kBillboardCopyName;
  request.maxSize = kPictureMaxSize;
  imagePicker->Show(request);
}

void CustomBillboardImage::OnPicked(const std::string& path) {
  if (GameController::ImagePickerCallFrom == kPickerForBillboard) StartLoadImageB(path);
}

void CustomBillboardImage::OnRefused(const std::string&) {
  // The picker found the chosen file unreadable and logged it: as with a
  // failed load, the billboards go back to their scene pictures.
  if (GameController::ImagePickerCallFrom == kPickerForBillboard) Prefs::SetString(kIsCustomBillboardsKey, "No");
}

void CustomBillboardImage::StartLoadImageB(const std::string& path) { StartSequence("LoadImageB", LoadImageB(path)); }

Sequence CustomBillboardImage::LoadImageB(std::string path) {
  const std::string url = "file://" + path;
  co_await NextFrame();  // the load completes in the frame after it was asked for
  std::optional<LoadedPicture> picture = LoadPicture(path);
  if (!picture) {
    LogPictureLoadFailure(url);
    Prefs::SetString(kIsCustomBillboardsKey, "No");
    co_return;
  }
  GameController::Instance().SetCustomeBillboard(picture->png);
  Prefs::SetInt(kBillboardWidthKey, picture->width);
  Prefs::SetInt(kBillboardHeightKey, picture->height);
  SetImage();
}

void CustomBillboardImage::SetImage() {
  SpriteRef sprite = SpriteFromPng(GameController::Instance().GetCustomeBillboard());
  // No stored picture (or one that cannot be read): the scene's picture stays.
  if (!sprite) return;
  SetImage(sprite);
  Prefs::SetString(kIsCustomBillboardsKey, "Yes");
  GameController::Instance().AddSpriteRenderer(std::move(sprite));
}

void CustomBillboardImage::SetImage(SpriteRef sprite) {
  if (!sprite || sprite->width <= 0 || sprite->height <= 0) return;
  const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
  if (Image* image = gameObject().GetComponent<Image>()) {
    // A rectangle of fixed size takes the picture's shape within it; a
    // stretched one shows the picture across the whole of it.
    if (hasUiBox_ && uiBox_.x > 0.0f && uiBox_.y > 0.0f) {
      if (RectTransform* r = gameObject().GetComponent<RectTransform>()) {
        const float scale = std::min(uiBox_.x / w, uiBox_.y / h);
        r->sizeDelta = {w * scale, h * scale};
      }
    }
    image->sprite = sprite;
    image->color = glm::vec4(1.0f);  // the picture in its own colours (a scene may start the image clear)
  }
  if (SpriteRenderer* renderer = gameObject().GetComponent<SpriteRenderer>()) {
    if (worldSize.x > 0.0f && worldSize.y > 0.0f) renderer->pixelsPerUnit = std::max(w / worldSize.x, h / worldSize.y);
    renderer->sprite = sprite;
  }
}

SpriteRef CustomBillboardImage::ShownSprite() const {
  if (const Image* image = gameObject().GetComponent<Image>()) return image->sprite;
  if (const SpriteRenderer* renderer = gameObject().GetComponent<SpriteRenderer>()) return renderer->sprite;
  return nullptr;
}

}  // namespace dm::game
