#pragma once
// Puts the UI's draw list on the renderer's 2D layer, and lets the UI lay
// text out with the renderer's real font metrics.
#include <map>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw_list.h"

namespace dm {

class UiBridge : public TextMeasurer {
 public:
  explicit UiBridge(Renderer& renderer);
  ~UiBridge() override;

  void Draw(const UiDrawList& list, Layer2D& layer);

  float Width(std::string_view line, float size, bool bold) const override;
  float LineHeight(float size) const override;

 private:
  TextureHandle SpriteTexture(const SpriteRef& sprite);
  Renderer& renderer_;
  std::map<const Sprite*, std::pair<std::weak_ptr<Sprite>, TextureHandle>> sprites_;
  FontHandle regular_{}, bold_{};
};

}  // namespace dm
