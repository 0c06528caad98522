/*
 * Places collider shapes on the UI plane and, in each fixed step, finds the overlapping pairs and
 * tells both objects. Enabled colliders sit in a shared live list; FixedStep copies it, works out
 * each collider's world corners once and runs a separating-axis test on the pairs. Comparing this
 * step's pairs with those kept in touching_ decides between enter, stay and exit. A callback can
 * switch a collider off in mid-step, so the live list is asked again before calls are sent.
 */
#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/ui/rect_transform.h"

namespace dm {

void Collider2D::OnEnable() { LiveList<Collider2D>::Add(this); }
void Collider2D::OnDisable() { LiveList<Collider2D>::Remove(this); }
void Collider2D::OnDestroy() { LiveList<Collider2D>::Remove(this); }

glm::vec2 Collider2D::PlanePosition() const {
  if (const RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
    const UiPlacement p = PlaceRect(*rt);
    // The pivot is a fraction of the rectangle: minimum (100, 50), size (40, 20) and pivot (0.5,
    // 0.5) give (120, 60).
    return p.canvasRect.min + rt->pivot * p.canvasRect.size;
  }
  const glm::vec3 w = transform().Position();
  return {w.x, w.y};
}

float Collider2D::PlaneRoll() const {
  float roll = 0.0f;
  for (const Transform* t = &transform(); t; t = t->Parent()) roll += t->LocalEulerAngles().z;
  return roll;
}

std::vector<glm::vec2> Collider2D::Place(const std::vector<glm::vec2>& local) const {
  const glm::vec2 at = PlanePosition();
  const float r = glm::radians(PlaneRoll());
  const float c = std::cos(r), s = std::sin(r);
  std::vector<glm::vec2> out;
  out.reserve(local.size());
  for (glm::vec2 p : local) {
    // The offset goes in before the turn, so it rotates with the object: point (1, 0) with offset
    // (1, 0) at roll 90 lands (0, 2) from the position.
    p += offset;
    out.push_back(at + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y));
  }
  return out;
}

void BoxCollider2D::Register(TypeBuilder<BoxCollider2D>& t) {
  t.Field("isTrigger", &BoxCollider2D::isTrigger);
  t.Field("offset", &BoxCollider2D::offset);
  t.Field("size", &BoxCollider2D::size);
}

std::vector<glm::vec2> BoxCollider2D::WorldPoints() const {
  glm::vec2 s = size;
  glm::vec2 centre(0.0f);
  if (const RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
    const glm::vec2 rectSize = PlaceRect(*rt).canvasRect.size;
    if (s.x <= 0.0f) s.x = rectSize.x;
    if (s.y <= 0.0f) s.y = rectSize.y;
    // A 100 by 40 rectangle with pivot (0, 0) gives a centre of (50, 20).
    centre = (glm::vec2(0.5f) - rt->pivot) * rectSize;  // the box sits on the rectangle, not on the pivot
  }
  const glm::vec2 h = s * 0.5f;
  return Place({centre + glm::vec2(-h.x, -h.y), centre + glm::vec2(h.x, -h.y), centre + glm::vec2(h.x, h.y),
                centre + glm::vec2(-h.x, h.y)});
}

void PolygonCollider2D::Register(TypeBuilder<PolygonCollider2D>& t) {
  t.Field("isTrigger", &PolygonCollider2D::isTrigger);
  t.Field("offset", &PolygonCollider2D::offset);
  t.Field("points", &PolygonCollider2D::points);
}

std::vector<glm::vec2> PolygonCollider2D::WorldPoints() const { return Place(points); }

namespace {

// Projects a polygon onto an axis.
void Project(const std::vector<glm::vec2>& poly, glm::vec2 axis, float& lo, float& hi) {
  // Needs at least one point; ConvexOverlap turns shorter lists away first.
  lo = hi = glm::dot(poly[0], axis);
  for (const glm::vec2& p : poly) {
    const float d = glm::dot(p, axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

bool Separated(const std::vector<glm::vec2>& edges, const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  for (size_t i = 0; i < edges.size(); ++i) {
    const glm::vec2 e = edges[(i + 1) % edges.size()] - edges[i];
    // The edge's normal stays unnormalised: both shapes are projected on the same axis, so its
    // length cannot change the comparison.
    const glm::vec2 axis(-e.y, e.x);
    if (axis == glm::vec2(0.0f)) continue;
    float alo, ahi, blo, bhi;
    Project(a, axis, alo, ahi);
    Project(b, axis, blo, bhi);
    // Ranges that merely meet, such as 0..5 and 5..9, leave no gap.
    if (ahi < blo || bhi < alo) return true;
  }
  return false;
}

void Send(Collider2D& to, Collider2D& other, int kind) {
  // Copy: a callback may add or remove components.
  std::vector<Component*> list;
  for (const auto& c : to.gameObject().components()) list.push_back(c.get());
  for (Component* c : list) {
    // Asked just before each call, since an earlier callback in this loop may have destroyed a
    // later component.
    if (c->IsDestroyed()) continue;
    if (kind == 0) c->OnTriggerEnter2D(other);
    if (kind == 1) c->OnTriggerStay2D(other);
    if (kind == 2) c->OnTriggerExit2D(other);
  }
}

}  // namespace

bool ConvexOverlap(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  if (a.size() < 2 || b.size() < 2) return false;
  // The separating axis may come from either polygon, so the edges of both are tried.
  return !Separated(a, a, b) && !Separated(b, a, b);
}

void Physics2DSystem::FixedStep() {
  const std::vector<Collider2D*> all = LiveList<Collider2D>::All();
  std::vector<std::vector<glm::vec2>> shapes;
  shapes.reserve(all.size());
  for (Collider2D* c : all) shapes.push_back(c->WorldPoints());
  now_.clear();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
      if (&all[i]->gameObject() == &all[j]->gameObject()) continue;
      if (!ConvexOverlap(shapes[i], shapes[j])) continue;
      // Ordered by address, so the pair compares equal to last step's even if the list order has
      // changed.
      Pair p = all[i] < all[j] ? Pair{all[i], all[j]} : Pair{all[j], all[i]};
      now_.push_back(p);
    }
  // Pairs whose collider went away are forgotten without an exit.
  auto live = [](const Collider2D* c) {
    const auto& v = LiveList<Collider2D>::All();
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  std::vector<Pair> before;
  // Leaves touching_ empty; a pair gets back in only after both calls below, so one cut short by a
  // switched-off collider is not remembered.
  before.swap(touching_);
  for (const Pair& p : now_) {
    const bool was = std::find(before.begin(), before.end(), p) != before.end();
    if (!live(p.a) || !live(p.b)) continue;  // an earlier call switched one off
    Send(*p.a, *p.b, was ? 1 : 0);
    if (!live(p.a) || !live(p.b)) continue;
    Send(*p.b, *p.a, was ? 1 : 0);
    touching_.push_back(p);
  }
  // What remains are pairs that overlapped last step but not now, including those where neither
  // collider is a trigger any more.
  for (const Pair& p : before) {
    if (std::find(now_.begin(), now_.end(), p) != now_.end()) continue;
    if (!live(p.a) || !live(p.b)) continue;
    Send(*p.a, *p.b, 2);
    if (live(p.a) && live(p.b)) Send(*p.b, *p.a, 2);
  }
}

void RegisterPhysics2DTypes() {
  TypeRegistry::Instance().Register<BoxCollider2D>();
  TypeRegistry::Instance().Register<PolygonCollider2D>();
}

}  // namespace dm
