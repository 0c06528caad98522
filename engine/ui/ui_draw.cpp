/*
 * Turns the world's canvases into a flat list of quads and text runs. Each frame LayoutUi places
 * the graphics in drawing order, then one loop converts every entry from bottom-left to top-left
 * pixels, emits its effect copies and then the graphic itself. A single counter numbers the items
 * across both lists, so the order of the pushes is the drawing order. UiSystem feeds the queued
 * events at the start of the frame and rebuilds the list in Render.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_effects.h"
#include "engine/ui/ui_event_feed.h"
#include "engine/ui/ui_screen.h"

namespace dm {

namespace {

// An effect copy: offset in top-left pixels and its colour.
struct Copy {
  glm::vec2 offset;
  glm::vec4 color;
};

// Shadow and outline copies of the graphic on `go`, in component order.
void EffectCopies(const GameObject& go, float scale, float alpha, std::vector<Copy>& out) {
  // The caller reuses one vector for all graphics, so copies from the previous one must go first.
  out.clear();
  for (const auto& owned : go.components()) {
    const Component* c = owned.get();
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    glm::vec2 d;
    glm::vec4 color;
    bool outline = false;
    if (auto* s = ExactCast<Shadow>(c)) {
      d = s->effectDistance;
      color = s->effectColor;
    } else if (auto* o = ExactCast<Outline>(c)) {
      d = o->effectDistance;
      color = o->effectColor;
      outline = true;
    } else {
      continue;
    }
    // The copy fades with its graphic: an effect alpha of 0.5 under a graphic at 0.8 gives 0.4.
    color.a *= alpha;
    // y up in the canvas, y down in the draw list.
    const glm::vec2 px(d.x * scale, -d.y * scale);
    out.push_back({px, color});
    // The first copy is already in, so an outline adds the other three corners. Distance (1, -1)
    // at scale 2 gives (2, 2), then (2, -2), (-2, 2) and (-2, -2).
    if (outline) {
      out.push_back({{px.x, -px.y}, color});
      out.push_back({{-px.x, px.y}, color});
      out.push_back({{-px.x, -px.y}, color});
    }
  }
}

UiPixelRect TopLeft(const UiRect& r, float screenH) {
  // The top edge is the screen height less the rectangle's upper y: min.y 100 and height 50 on a
  // 720 screen give 720 - 100 - 50 = 570.
  return {r.min.x, screenH - r.min.y - r.size.y, r.size.x, r.size.y};
}

}  // namespace

void BuildUiDrawList(const World& world, UiLayout& layout, UiDrawList& out) {
  out.Clear();
  out.screenWidth = UiScreen::Width();
  out.screenHeight = UiScreen::Height();
  const float screenH = static_cast<float>(out.screenHeight);
  LayoutUi(world, layout);
  const TextMeasurer& measurer = CurrentTextMeasurer();
  std::vector<Copy> copies;
  int order = 0;
  for (const UiGraphicEntry& e : layout.graphics) {
    const UiPixelRect rect = TopLeft(e.screenRect, screenH);
    const UiPixelRect clip = e.clipped ? TopLeft(e.clip, screenH) : UiPixelRect{};
    if (e.image) {
      const Image& img = *e.image;
      const glm::vec4 color = img.DisplayedColor();
      // Skipping here drops the effects too, and uses up no order numbers.
      if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) continue;
      UiQuad q;
      q.rect = rect;
      q.sprite = img.sprite;
      q.fillMethod = img.fillMethod;
      // Without a fill method the stored amount is ignored and the whole picture is shown.
      q.fillAmount = img.fillMethod == FillMethod::None ? 1.0f : std::clamp(img.fillAmount, 0.0f, 1.0f);
      q.fillOrigin = img.fillOrigin;
      q.clipped = e.clipped;
      q.clip = clip;
      q.sortingOrder = e.sortingOrder;
      EffectCopies(img.gameObject(), e.scaleFactor, color.a, copies);
      for (const Copy& c : copies) {
        UiQuad copy = q;
        copy.rect.x += c.offset.x;
        copy.rect.y += c.offset.y;
        copy.color = c.color;
        copy.order = order++;
        out.quads.push_back(std::move(copy));
      }
      q.color = color;
      // Numbered after the copies, which puts the graphic on top of its own shadow or outline.
      q.order = order++;
      out.quads.push_back(std::move(q));
      continue;
    }
    const Text& text = *e.text;
    if (text.text().empty() || text.color.a <= 0.0f) continue;
    const float scale = e.scaleFactor;
    // Lines are broken in reference units, the unit of fontSize: a 400 pixel rectangle at scale 2
    // wraps at 200. Results are scaled back to pixels afterwards.
    const float refWidth = e.screenRect.size.x / scale;
    const std::vector<std::string> lines =
        BreakLines(text.text(), text.fontSize, text.bold, text.wrap ? refWidth : 0.0f, measurer);
    const float lineH = measurer.LineHeight(text.fontSize) * scale;
    const float blockH = lineH * static_cast<float>(lines.size());
    float top = rect.y;  // top-left pixels
    // Two lines of 24 in a rectangle 100 high start 26 below its top. A block taller than the
    // rectangle gets a negative offset and sticks out equally at both ends.
    if (text.verticalAlignment == TextVerticalAlign::Middle) top = rect.y + (rect.h - blockH) * 0.5f;
    if (text.verticalAlignment == TextVerticalAlign::Bottom) top = rect.y + rect.h - blockH;
    float x = rect.x;
    if (text.alignment == TextAlign::Center) x = rect.x + rect.w * 0.5f;
    if (text.alignment == TextAlign::Right) x = rect.x + rect.w;
    EffectCopies(text.gameObject(), scale, text.color.a, copies);
    // One pass per copy and a last one for the label itself. Finishing all lines of a copy before
    // the next pass keeps a line's shadow from covering the text of its neighbour.
    for (size_t pass = 0; pass <= copies.size(); ++pass) {
      const bool main = pass == copies.size();
      const glm::vec2 offset = main ? glm::vec2(0.0f) : copies[pass].offset;
      for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line emits nothing but still takes up its height, since positions come from i.
        if (lines[i].empty()) continue;
        UiTextRun run;
        run.text = lines[i];
        run.position = glm::vec2(x, top + lineH * static_cast<float>(i)) + offset;
        run.size = text.fontSize * scale;
        run.color = main ? text.color : copies[pass].color;
        run.alignment = text.alignment;
        run.bold = text.bold;
        run.clipped = e.clipped;
        run.clip = clip;
        run.sortingOrder = e.sortingOrder;
        run.order = order++;
        out.texts.push_back(std::move(run));
      }
    }
  }
}

void UiSystem::BeginFrame() {
  for (const Event& e : queued_) FeedUiEvent(e);
  queued_.clear();
}

void UiSystem::Render() {
  // With no current world the previous draw list stays as it was.
  if (World::HasCurrent()) BuildUiDrawList(World::Current(), layout_, drawList_);
}

void UiSystem::OnSceneLoaded(const std::string&) { EventSystem::Instance().Reset(); }

}  // namespace dm
