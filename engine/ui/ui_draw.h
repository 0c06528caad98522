#pragma once
// Builds the frame's UiDrawList from the canvases of a world, and the
// engine system that does so in the Render phase.
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/events.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

namespace dm {

// Clears `out` and fills it; `layout` is scratch space kept by the caller.
void BuildUiDrawList(const World& world, UiLayout& layout, UiDrawList& out);

// The UI in the frame. Add it to the engine after input and before the
// renderer. Platform events queued with Queue() reach the UI in BeginFrame
// (so clicks run their handlers inside the frame, as input does); Render()
// builds the draw list that the renderer then reads through DrawList() in
// its own Render().
class UiSystem : public EngineSystem {
 public:
  void Queue(const Event& event) { queued_.push_back(event); }
  void BeginFrame() override;
  void Render() override;
  void OnSceneLoaded(const std::string& name) override;
  const UiDrawList& DrawList() const { return drawList_; }

 private:
  std::vector<Event> queued_;
  UiLayout layout_;
  UiDrawList drawList_;
};

}  // namespace dm
