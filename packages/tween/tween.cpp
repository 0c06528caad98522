/*
 * Implements the tween handle and the functions that create tweens. Each creator gets a state from
 * AddTween and gives it two closures: `capture` records the start value and `apply` writes the
 * value for a given progress. The handle holds that state weakly, so its setters lock it first and
 * do nothing once it is gone. The closures keep raw pointers to their targets, so they must not
 * run after the target is destroyed.
 */
#include "packages/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "packages/tween/tween_runner.h"

namespace dm::tween {

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Has no effect once the tween has started.
  if (auto s = state_.lock(); s && !s->started) s->delayLeft = std::max(seconds, 0.0f);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // Any negative count becomes -1, for endless, and 0 is raised to 1.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto s = state_.lock()) s->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}
void Tween::Kill(bool complete) {
  if (auto s = state_.lock()) Finish(*s, complete);
}
bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->dead;
}

namespace {

// A from-to tween of one value: `read` gets the start, `write` sets it.
template <class V, class Read, class Write>
Tween Between(GameObject& object, Component* component, float duration, V to, Read read, Write write) {
  // `from` is shared because capture and apply are separate closures: what one stores, the other
  // must see. It is filled at once and read again by capture, so changes made to the target during
  // a delay count. Progress is not clamped, which lets overshooting curves go past `to`.
  auto t = AddTween(object, component, duration);
  auto from = std::make_shared<V>(read());
  t->capture = [from, read] { *from = read(); };
  t->apply = [from, to, write](float p) { write(*from + (to - *from) * p); };
  return Tween(t);
}

}  // namespace

Tween AnchorPosTo(RectTransform& target, glm::vec2 to, float duration) {
  RectTransform* r = &target;
  return Between(
      target.gameObject(), r, duration, to, [r] { return r->anchoredPosition; },
      [r](glm::vec2 v) { r->anchoredPosition = v; });
}

Tween ScaleTo(Transform& target, glm::vec3 to, float duration) {
  Transform* tr = &target;
  // No component is passed, so the tween is registered on the object alone.
  return Between(
      target.gameObject(), nullptr, duration, to, [tr] { return tr->LocalScale(); },
      [tr](glm::vec3 v) { tr->SetLocalScale(v); });
}

Tween ScaleTo(Transform& target, float to, float duration) { return ScaleTo(target, glm::vec3(to), duration); }

Tween ScaleAxisTo(Transform& target, int axis, float to, float duration) {
  Transform* tr = &target;
  const int a = std::clamp(axis, 0, 2);
  return Between(
      target.gameObject(), nullptr, duration, to, [tr, a] { return tr->LocalScale()[a]; },
      [tr, a](float v) {
        // Reads the whole scale afresh on each step and replaces one axis, so tweens on different
        // axes can run side by side.
        glm::vec3 s = tr->LocalScale();
        s[a] = v;
        tr->SetLocalScale(s);
      });
}

Tween ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  Transform* tr = &target;
  auto t = AddTween(target.gameObject(), nullptr, duration);
  struct Shake {
    glm::vec3 base{1.0f};
    std::vector<glm::vec3> points;  // offsets: 0, the shakes, 0
  };
  auto shake = std::make_shared<Shake>();
  const int n = std::max(vibrato, 1);
  // 90 degrees gives 0.5: on the first shake each axis is then 0.5 plus a random -0.5..0.5, that
  // is 0..1 before strength.
  const float stray = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
  t->capture = [shake, tr, n, stray, strength, fadeOut] {
    shake->base = tr->LocalScale();
    // Starts the list over with a zero offset, so capturing again does not pile up points.
    shake->points.assign(1, glm::vec3(0.0f));
    for (int i = 0; i < n; ++i) {
      // A plain back-and-forth, turned towards a random direction by `stray`.
      const float sign = i % 2 == 0 ? 1.0f : -1.0f;
      glm::vec3 d;
      for (int a = 0; a < 3; ++a) d[a] = sign * (1.0f - stray) + stray * Random::Range(-1.0f, 1.0f);
      // With ten shakes the factor falls from 1.0 to 0.1; the closing zero point finishes the
      // fade.
      const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
      shake->points.push_back(d * strength * fade);
    }
    shake->points.push_back(glm::vec3(0.0f));
  };
  t->apply = [shake, tr](float p) {
    if (shake->points.size() < 2) return;
    const float segments = static_cast<float>(shake->points.size() - 1);
    const float at = std::clamp(p, 0.0f, 1.0f) * segments;
    // Ten shakes make 12 points and 11 segments, so p = 0.5 gives at = 5.5, midway between points
    // 5 and 6. At p = 1 the cap keeps k + 1 in range and f becomes 1, landing exactly on the base
    // scale.
    const size_t k = std::min(static_cast<size_t>(at), shake->points.size() - 2);
    const float f = at - static_cast<float>(k);
    tr->SetLocalScale(shake->base + shake->points[k] + (shake->points[k + 1] - shake->points[k]) * f);
  };
  return Tween(t);
}

Tween ColorTo(Image& target, glm::vec4 to, float duration) {
  Image* i = &target;
  return Between(
      target.gameObject(), i, duration, to, [i] { return i->color; }, [i](glm::vec4 v) { i->color = v; });
}
Tween ColorTo(Text& target, glm::vec4 to, float duration) {
  Text* x = &target;
  return Between(
      target.gameObject(), x, duration, to, [x] { return x->color; }, [x](glm::vec4 v) { x->color = v; });
}
Tween FadeTo(Image& target, float alpha, float duration) {
  Image* i = &target;
  // Writes alpha alone, so colour changes made elsewhere meanwhile are kept.
  return Between(
      target.gameObject(), i, duration, alpha, [i] { return i->color.a; }, [i](float v) { i->color.a = v; });
}
Tween FadeTo(Text& target, float alpha, float duration) {
  Text* x = &target;
  return Between(
      target.gameObject(), x, duration, alpha, [x] { return x->color.a; }, [x](float v) { x->color.a = v; });
}

}  // namespace dm::tween
