/*
 * Runs every tween from one list of heap-allocated records, which handles reach by id rather than
 * by pointer. To and the helpers build a record, Add ties it to its target and retires the tween
 * it replaces, and LateFrame advances the clock, eases the value and hands it to `apply`. Ending a
 * tween only marks it dead; the sweep at the end of LateFrame is what frees it. Callbacks may
 * therefore start or kill tweens in the middle of a step.
 */
#include "engine/ui/Tweener.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// --- Handles ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = m_tweener ? m_tweener->Find(m_id) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (auto* t = m_tweener ? m_tweener->Find(m_id) : nullptr) t->unscaled = unscaled;
    return *this;
}

// Holds one callback: a second call replaces the first. It does not run when the tween is
// replaced, killed without `complete`, or loses its target.
TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
    if (auto* t = m_tweener ? m_tweener->Find(m_id) : nullptr) t->onComplete = std::move(done);
    return *this;
}

bool TweenHandle::IsPlaying() const {
    const auto* t = m_tweener ? m_tweener->Find(m_id) : nullptr;
    return t && !m_tweener->TargetGone(*t);
}

// --- The module ---------------------------------------------------------------------------

Tweener::Tweener(Runtime& runtime) : m_runtime(runtime) {}
Tweener::~Tweener() = default;

Tweener::Tween* Tweener::Find(std::uint64_t id) const {
    for (const auto& t : m_tweens)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

// A tween without a target never counts as gone; otherwise the weak lifeline decides, so the raw
// pointer is not dereferenced after the target's destruction.
bool Tweener::TargetGone(const Tween& t) const {
    return t.target && t.life.expired();
}

void Tweener::Finish(Tween& t, bool callComplete) {
    if (t.dead) return;
    // Marked before the callbacks run, so a Kill made from inside one skips this tween and cannot
    // finish it twice.
    t.dead = true;
    if (!callComplete || TargetGone(t)) return;
    if (t.apply) t.apply(t.to);
    if (auto done = std::move(t.onComplete)) done();
}

TweenHandle Tweener::Add(std::unique_ptr<Tween> t) {
    t->id = ++m_nextId;
    if (t->target) {
        t->life = t->target->Lifeline();
        // Replaced tweens are marked directly instead of through Finish: no jump to the end, no
        // OnComplete. The value stays where it was, so a fade from 1 to 0 replaced at 0.4 by a
        // fade to 1 carries on from 0.4.
        if (!t->property.empty())
            for (auto& other : m_tweens)
                if (!other->dead && other->target == t->target && other->property == t->property)
                    other->dead = true;
    }
    TweenHandle h(this, t->id);
    m_tweens.push_back(std::move(t));
    return h;
}

TweenHandle Tweener::To(const Object* target, float from, float to, float duration,
                        std::function<void(float)> apply, std::string property) {
    auto t = std::make_unique<Tween>();
    t->target = target;
    t->from = from;
    t->to = to;
    t->duration = duration;
    t->apply = std::move(apply);
    t->property = std::move(property);
    return Add(std::move(t));
}

void Tweener::LateFrame(Runtime&) {
    const FrameClock& clock = m_runtime.Clock();
    // Tweens started by a callback below take their first step next frame.
    size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index on each pass because a callback can grow the vector and move its
        // storage; the Tween itself stays put on the heap.
        Tween* t = m_tweens[i].get();
        if (t->dead) continue;
        if (TargetGone(*t)) {
            t->dead = true;
            continue;
        }
        float dt = t->unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        if (t->delay > 0.f) {
            t->delay -= dt;
            if (t->delay > 0.f) continue;
            // The part of the frame left after the delay counts towards the tween: with 0.02 s of
            // delay left and a 0.05 s frame, it advances 0.03 s.
            dt = -t->delay;
            t->delay = 0.f;
        }
        if (!t->started) {
            t->started = true;
            if (t->readStart) t->from = t->readStart();
        }
        t->elapsed += dt;
        // Capped at 1, and a duration of 0 or less ends on the first step. At 0.3 s of a 0.25 s
        // tween the ratio 1.2 becomes 1, and Finish applies `to` itself, bypassing the easing.
        float k = t->duration > 0.f ? std::min(1.f, t->elapsed / t->duration) : 1.f;
        if (k >= 1.f) {
            Finish(*t, true);
            continue;
        }
        if (t->apply) t->apply(Lerp(t->from, t->to, EaseValue(t->ease, k)));
    }
    std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

// Stopped tweens stay in the list until the LateFrame sweep, since this may be called from a
// callback while that loop is running.
int Tweener::Kill(const Object* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        Tween& t = *m_tweens[i];
        if (t.dead || t.target != target) continue;
        Finish(t, complete);
        ++n;
    }
    return n;
}

bool Tweener::IsTweening(const Object* target) const {
    for (const auto& t : m_tweens)
        if (!t->dead && t->target == target && !TargetGone(*t)) return true;
    return false;
}

size_t Tweener::ActiveCount() const {
    size_t n = 0;
    for (const auto& t : m_tweens)
        if (!t->dead && !TargetGone(*t)) ++n;
    return n;
}

// --- Helpers ------------------------------------------------------------------------------

TweenHandle Tweener::FadeAlpha(UIGraphic& g, float to, float duration) {
    UIGraphic* p = &g;
    TweenHandle h = To(
        p, 0.f, to, duration, [p](float a) { p->SetAlpha(a); }, "alpha");
    // The 0 passed as `from` is a placeholder, overwritten by the alpha read at the first step.
    // Find cannot fail here, as the tween was only just added.
    Find(h.Id())->readStart = [p] { return p->Alpha(); };
    return h;
}

TweenHandle Tweener::FadeAlpha(CanvasGroup& g, float to, float duration) {
    CanvasGroup* p = &g;
    TweenHandle h = To(
        p, 0.f, to, duration, [p](float a) { p->alpha = a; }, "alpha");
    Find(h.Id())->readStart = [p] { return p->alpha; };
    return h;
}

TweenHandle Tweener::MoveVec(const Object& target, std::function<Vec2()> get,
                             std::function<void(Vec2)> set, Vec2 to, float duration,
                             std::string property) {
    // Shared by both closures: readStart stores the starting vector here and `apply` blends from
    // it. The tween's own float runs from 0 to 1 as the share travelled, so x going from 0.5 to 1
    // is 0.75 at a share of 0.5.
    auto from = std::make_shared<Vec2>();
    TweenHandle h = To(
        &target, 0.f, 1.f, duration,
        [set, from, to](float k) {
            set({Lerp(from->x, to.x, k), Lerp(from->y, to.y, k)});
        },
        std::move(property));
    Find(h.Id())->readStart = [get, from] {
        *from = get();
        return 0.f;
    };
    return h;
}

TweenHandle Tweener::ScaleTo(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* p = &rect;
    return MoveVec(
        rect, [p] { return p->localScale; }, [p](Vec2 v) { p->localScale = v; }, to, duration,
        "scale");
}

}  // namespace engine
