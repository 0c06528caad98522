/*
 * Flattens the canvas hierarchy into one ordered list of placed graphics. LayoutUi collects and
 * sorts the layers, works out each layer's rectangle, scale and inherited clip, and starts a Walk
 * at its canvas object. Visit places a child and VisitPlaced lists its graphics, then recurses
 * through Visit. Rectangles stay in reference units on the way down and are scaled to screen
 * pixels only for the entries and clips.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"

namespace dm {

namespace {

struct Layer {
  Canvas* canvas;
  int order;
};

struct Walk {
  UiLayout& out;
  // The canvas object this walk started from.
  GameObject* layerRoot;
  int order;
  float scale;

  void Visit(GameObject& go, const UiRect& parentLocal, const UiFrame& parentFrame, UiRect clip, bool clipped) {
    if (!go.activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    bool mask = false;
    for (const auto& owned : go.components()) {
      Component* c = owned.get();
      if (c->IsDestroyed()) continue;
      // An overrideSorting canvas met below the layer's root has its own entry in the layer list;
      // going on would list its graphics twice. When that canvas is disabled, its objects stay in
      // this layer.
      if (auto* canvas = ExactCast<Canvas>(c);
          canvas && &go != layerRoot && canvas->isActiveAndEnabled() && canvas->overrideSorting)
        return;  // a layer of its own
      if (!rt) rt = ExactCast<RectTransform>(c);
      if (!mask && c->isActiveAndEnabled() && ExactCast<RectMask>(c)) mask = true;
    }
    UiRect local = parentLocal;
    UiFrame frame = parentFrame;
    // An object without a RectTransform passes its parent's rectangle and frame on, so its
    // children are placed as if it were not there.
    if (rt) {
      local = rt->LocalRect(parentLocal);
      frame = rt->ChildFrame(parentFrame, local);
    }
    VisitPlaced(go, local, frame, clip, clipped, mask);
  }

  void VisitPlaced(GameObject& go, const UiRect& local, const UiFrame& frame, UiRect clip, bool clipped, bool mask) {
    const UiRect placed = frame.Map(local);
    const UiRect screen{placed.min * scale, placed.size * scale};
    for (const auto& owned : go.components()) {
      Component* c = owned.get();
      if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
      UiGraphicEntry e;
      if (auto* image = ExactCast<Image>(c)) {
        e.image = image;
      } else if (auto* text = ExactCast<Text>(c)) {
        e.text = text;
      } else {
        continue;
      }
      e.graphic = c;
      e.screenRect = screen;
      e.clip = clip;
      e.clipped = clipped;
      e.sortingOrder = order;
      e.scaleFactor = scale;
      out.graphics.push_back(e);
    }
    // Applied after the object's own graphics are listed, so a mask cuts its children but not the
    // graphic beside it. Clip and flag are by-value parameters, so siblings of this object keep
    // the outer clip.
    if (mask) {
      // Nested masks narrow each other: x from 0 to 100 inside x from 50 to 200 leaves 50 to 100.
      clip = clipped ? Intersect(clip, screen) : screen;
      clipped = true;
    }
    for (Transform* child : go.transform().Children()) Visit(child->gameObject(), local, frame, clip, clipped);
  }
};

bool HasMask(const GameObject& go) {
  for (const auto& c : go.components())
    if (!c->IsDestroyed() && c->isActiveAndEnabled() && ExactCast<RectMask>(c.get())) return true;
  return false;
}

// The clip that masks above a nested canvas put on it.
bool ClipAbove(GameObject& go, UiRect& clip) {
  bool clipped = false;
  // A nested layer starts its own walk and so gets no clip from its ancestors; this climb gathers
  // their masks again.
  for (Transform* t = go.transform().Parent(); t; t = t->Parent()) {
    GameObject& up = t->gameObject();
    if (!HasMask(up)) continue;
    const RectTransform* rt = up.GetComponent<RectTransform>();
    if (!rt) continue;
    const UiRect r = PlaceRect(*rt).screenRect;
    // The first mask found replaces the unset clip, since intersecting with a default rectangle
    // would be meaningless.
    clip = clipped ? Intersect(clip, r) : r;
    clipped = true;
  }
  return clipped;
}

}  // namespace

void LayoutUi(const World& world, UiLayout& out) {
  out.Clear();
  std::vector<Layer> layers;
  for (Canvas* c : Canvas::Live())
    if (&c->gameObject().world() == &world && (c->overrideSorting || c->IsRoot()))
      layers.push_back({c, c->sortingOrder});
  // Creation order breaks ties.
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    // Comparing serials on equal orders keeps ties from depending on std::sort, which is not
    // stable.
    return a.order != b.order ? a.order < b.order : a.canvas->serial() < b.canvas->serial();
  });
  for (const Layer& layer : layers) {
    GameObject& go = layer.canvas->gameObject();
    if (!go.activeInHierarchy()) continue;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    UiPlacement at;
    // These canvases cover the screen: 2560x1440 at scale 2 gives a local rectangle of 1280x720.
    if (layer.canvas->IsRoot() || !rt) {
      at.scaleFactor = layer.canvas->ScaleFactor();
      at.localRect = {{0.0f, 0.0f}, UiScreen::Size() / at.scaleFactor};
    } else {
      at = PlaceRect(*rt);
      // Without a canvas in the placement there is no scale to walk with, so the layer is skipped.
      if (!at.canvas) continue;
    }
    Walk walk{out, &go, layer.order, at.scaleFactor};
    UiRect clip;
    const bool clipped = !layer.canvas->IsRoot() && ClipAbove(go, clip);
    // Enters below Visit because the root's rectangle is already worked out here.
    walk.VisitPlaced(go, at.localRect, at.frame, clip, clipped, HasMask(go));
  }
}

}  // namespace dm
