/*
 * Computes where a UI object lies, first in its parent's unscaled coordinates, then in canvas
 * space and on the screen. LocalRect resolves anchors, pivot and size, while ChildFrame gathers
 * the scales separately. PlaceRect joins the two by collecting the parents up to the root canvas
 * and applying them from the top down. It does so anew on each call and stores nothing.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_screen.h"

namespace dm {

UiRect Intersect(const UiRect& a, const UiRect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min);
  const glm::vec2 hi = glm::min(a.max(), b.max());
  // Rectangles that do not overlap would give a negative size; it becomes zero instead.
  return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

UiRect RectTransform::LocalRect(const UiRect& parent) const {
  const glm::vec2 lo = parent.min + parent.size * anchorMin;
  const glm::vec2 hi = parent.min + parent.size * anchorMax;
  const glm::vec2 size = (hi - lo) + sizeDelta;
  // With a parent 1280 wide, anchors 0 to 1, pivot 0.5 and sizeDelta.x -40, the width is 1240, the
  // reference point 640 and the left edge 640 - 620 = 20.
  const glm::vec2 reference = lo + (hi - lo) * pivot;
  const glm::vec2 pivotAt = reference + anchoredPosition;
  return {pivotAt - size * pivot, size};
}

UiFrame RectTransform::ChildFrame(const UiFrame& parentFrame, const UiRect& localRect) const {
  const glm::vec3& s3 = HasObject() ? gameObject().transform().LocalScale() : glm::vec3(1.0f);
  const glm::vec2 s(s3.x, s3.y);
  const glm::vec2 pivotAt = localRect.min + localRect.size * pivot;
  // Scaling by s around the pivot must leave the pivot in place, hence the (1 - s) shift. From an
  // identity frame with the pivot at 100 and s = 2, the origin is -100, and 100 maps to -100 + 200
  // = 100.
  return {parentFrame.origin + parentFrame.scale * pivotAt * (glm::vec2(1.0f) - s), parentFrame.scale * s};
}

UiPlacement PlaceRect(const RectTransform& rect) {
  UiPlacement out;
  // The chain from the object up to (not including) the root canvas's object.
  std::vector<GameObject*> chain;
  for (Transform* t = &rect.gameObject().transform(); t; t = t->Parent()) {
    GameObject& go = t->gameObject();
    Canvas* c = go.GetComponent<Canvas>();
    // A nested canvas does not stop the walk; it joins the chain and is laid out like any other
    // object.
    if (c && c->IsRoot()) {
      out.canvas = c;
      break;
    }
    chain.push_back(&go);
  }
  if (!out.canvas) return out;
  out.scaleFactor = out.canvas->ScaleFactor();
  // The root rectangle is the screen in reference pixels, whatever RectTransform the canvas object
  // may have: 2560x1440 at factor 2 gives 1280x720.
  UiRect local{{0.0f, 0.0f}, UiScreen::Size() / out.scaleFactor};
  UiFrame frame;
  UiRect placed = local;
  // Reversed, because each rectangle needs its parent's first. local stays unscaled for the next
  // step, and only placed includes the scales.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform* rt = (*it)->GetComponent<RectTransform>();
    if (!rt) continue;  // a plain object passes its parent's rectangle on
    local = rt->LocalRect(local);
    frame = rt->ChildFrame(frame, local);
    placed = frame.Map(local);
  }
  out.localRect = local;
  out.frame = frame;
  out.canvasRect = placed;
  out.screenRect = {placed.min * out.scaleFactor, placed.size * out.scaleFactor};
  return out;
}

}  // namespace dm
