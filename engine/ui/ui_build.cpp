/*
 * Creates UI objects in the current world, so one must exist before either builder is called. Both
 * put the object on the UI layer and add its RectTransform; the root also gets a Canvas, and its
 * reference can then serve as the parent for CreateUiRect.
 */
#include "engine/ui/ui_build.h"

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace dm {

int UiLayer() {
  // Looked up on the first call and kept for the whole run; layer 5 stands in when the name is not
  // found.
  static const int layer = [] {
    const int l = Layers::NameToLayer("UI");
    return l >= 0 ? l : 5;
  }();
  return layer;
}

GameObject& CreateUiRect(GameObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 pivot) {
  GameObject& go = World::Current().CreateObject(std::move(name), &parent.transform());
  go.SetLayer(UiLayer());
  RectTransform& r = go.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = anchoredPosition;
  r.sizeDelta = sizeDelta;
  return go;
}

GameObject& CreateUiRoot(std::string name, int sortingOrder) {
  GameObject& root = World::Current().CreateObject(std::move(name));
  root.SetLayer(UiLayer());
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  root.AddComponent<RectTransform>().SetStretch();
  return root;
}

}  // namespace dm
