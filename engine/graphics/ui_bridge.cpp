/*
 * Connects the UI to the renderer in both directions: it measures text for layout and turns the
 * UI's draw list into 2D quads and texts on a layer. Measuring and drawing use the same two
 * default fonts, so laid-out widths match what appears. Sprite textures are uploaded when first
 * drawn and cached by sprite address.
 */
#include "engine/graphics/ui_bridge.h"

namespace dm {

namespace {
RectF Rect(const UiPixelRect& r) { return {r.x, r.y, r.w, r.h}; }

TextAlign2D Align(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return TextAlign2D::Left;
    case TextAlign::Center:
      return TextAlign2D::Centre;
    case TextAlign::Right:
      return TextAlign2D::Right;
  }
  return TextAlign2D::Left;
}

FillMode Fill(FillMethod m) {
  switch (m) {
    case FillMethod::None:
      return FillMode::None;
    case FillMethod::Horizontal:
      return FillMode::Horizontal;
    case FillMethod::Vertical:
      return FillMode::Vertical;
    case FillMethod::Radial360:
      return FillMode::Radial;
  }
  return FillMode::None;
}
}  // namespace

UiBridge::UiBridge(Renderer& renderer) : renderer_(renderer) {
  regular_ = renderer_.DefaultFont(false);
  bold_ = renderer_.DefaultFont(true);
  // The measurer is registered by raw pointer once the fonts are set; the destructor takes it back
  // so that no call reaches a dead object.
  SetTextMeasurer(this);
}

UiBridge::~UiBridge() { SetTextMeasurer(nullptr); }

float UiBridge::Width(std::string_view line, float size, bool bold) const {
  TextStyle s;
  s.size = size;
  s.font = bold ? bold_ : regular_;
  return renderer_.Ui().MeasureText(line, s).x;
}

float UiBridge::LineHeight(float size) const {
  TextStyle s;
  s.size = size;
  // Takes no bold flag, so bold lines are spaced by the regular font.
  s.font = regular_;
  return renderer_.Ui().LineHeight(s);
}

// The cache holds sprites weakly, so an entry counts only while its sprite lives. A sprite without
// pixels gets an empty handle, which is cached as well.
TextureHandle UiBridge::SpriteTexture(const SpriteRef& sprite) {
  auto it = sprites_.find(sprite.get());
  if (it != sprites_.end() && !it->second.first.expired()) return it->second.second;
  if (it != sprites_.end()) {  // a new sprite at the address of a gone one
    renderer_.DestroyTexture(it->second.second);
    sprites_.erase(it);
  }
  PixelImage img;
  img.width = sprite->width;
  img.height = sprite->height;
  img.rgba = sprite->rgba;
  TextureOptions o;
  o.repeat = false;
  const TextureHandle h = img.width > 0 && img.height > 0 ? renderer_.CreateTexture(img, o) : TextureHandle{};
  sprites_[sprite.get()] = {sprite, h};
  return h;
}

void UiBridge::Draw(const UiDrawList& list, Layer2D& layer) {
  // Quads and texts share one drawing order.
  for (const UiQuad& q : list.quads) {
    Quad2D d;
    d.rect = Rect(q.rect);
    d.colour = Colour(q.color.r, q.color.g, q.color.b, q.color.a);
    if (q.sprite) d.texture = SpriteTexture(q.sprite);
    // The clip rectangle is copied only when the quad is clipped; otherwise the default of Quad2D
    // stays. Texts pass an empty rectangle in that case.
    if (q.clipped) d.clip = Rect(q.clip);
    d.order = q.order;
    d.fill = Fill(q.fillMethod);
    d.fillAmount = q.fillAmount;
    d.fillReverse = q.fillOrigin == 1;
    layer.DrawQuad(d);
  }
  for (const UiTextRun& t : list.texts) {
    TextStyle s;
    s.size = t.size;
    s.font = t.bold ? bold_ : regular_;
    s.colour = Colour(t.color.r, t.color.g, t.color.b, t.color.a);
    s.align = Align(t.alignment);
    layer.DrawText(t.text, t.position, s, t.clipped ? Rect(t.clip) : RectF{}, t.order);
  }
}

}  // namespace dm
