#pragma once
// Builds the frame's UiDrawList from the canvases of a world, and the
// engine system that does so in the Render phase.
#include "engine/core/engine.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

namespace dm {

// Clears `out` and fills it; `layout` is scratch space kept by the caller.
void BuildUiDrawList(const World& world, UiLayout& layout, UiDrawList& out);

// Add it to the engine before the renderer: its Render() builds the list
// that the renderer then reads through DrawList() in its own Render().
class UiSystem : public EngineSystem {
 public:
  void Render() override;
  void OnSceneLoaded(const std::string& name) override;
  const UiDrawList& DrawList() const { return drawList_; }

 private:
  UiLayout layout_;
  UiDrawList drawList_;
};

}  // namespace dm
