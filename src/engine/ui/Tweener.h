// Tweens: values that move from a start to an end over a time on an easing curve, for the
// interface's fades, popups and slides. Every tween belongs to a target object (a component
// or game object) and ends silently when that object is destroyed.
//
// Reach it as `runtime.Module<Tweener>()` (the first Canvas creates it). Tweens advance in
// the LateFrame step (after LateUpdate), on scaled time by default, or on real time with
// SetUnscaledTime, so a dialog still animates while the game is paused at time scale 0.
// A tween started before the LateFrame step takes its first step in that same frame.
//
// A new tween of the same target and the same named property (the helpers name theirs:
// "alpha", "scale", "position", "color", "size") replaces the running one, so fading a piece
// out again restarts its fade instead of two fades fighting over it.
//
//   tweener.FadeAlpha(group, 0.f, 0.25f).SetEase(Ease::OutQuad).SetUnscaledTime()
//          .OnComplete([&] { dialog.SetActive(false); });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ease.h"

namespace engine {

class CanvasGroup;
class RectTransform;
class Tweener;
class UIGraphic;

// Names one tween for setting its options and stopping it. A handle whose tween has ended
// (or was replaced) does nothing. Keep handles no longer than the runtime.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    // Called once when the tween reaches its end (or is killed with `complete`).
    TweenHandle& OnComplete(std::function<void()> done);
    bool IsPlaying() const;
    std::uint64_t Id() const { return m_id; }

private:
    friend class Tweener;
    TweenHandle(Tweener* t, std::uint64_t id) : m_tweener(t), m_id(id) {}
    Tweener* m_tweener = nullptr;
    std::uint64_t m_id = 0;
};

class Tweener : public RuntimeModule {
public:
    static constexpr int kOrder = -100;

    explicit Tweener(Runtime& runtime);
    ~Tweener() override;
    int Order() const override { return kOrder; }
    void LateFrame(Runtime&) override;

    // A float from `from` to `to` over `duration` seconds, handed to `apply` at each step (the
    // last step hands exactly `to`). `target` is the object it animates (nullptr: none, the
    // tween then lives until it ends or is killed by id); `property` names what it animates
    // for the replacement rule above (empty: never replaced).
    TweenHandle To(const Object* target, float from, float to, float duration,
                   std::function<void(float)> apply, std::string property = "");

    // --- Helpers for the interface ----------------------------------------------------------
    TweenHandle FadeAlpha(UIGraphic& graphic, float to, float duration);
    TweenHandle FadeAlpha(CanvasGroup& group, float to, float duration);
    TweenHandle ScaleTo(RectTransform& rect, Vec2 to, float duration);

    // Stops every tween of `target` (with `complete`: each jumps to its end and calls its
    // OnComplete). Answers how many were stopped.
    int Kill(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

private:
    friend class TweenHandle;
    struct Tween {
        std::uint64_t id = 0;
        const Object* target = nullptr;
        std::weak_ptr<const void> life;
        std::string property;
        float from = 0.f, to = 1.f, duration = 0.f, delay = 0.f, elapsed = 0.f;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool started = false;
        bool dead = false;
        std::function<float()> readStart;  // the helpers read their start when they start
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    Tween* Find(std::uint64_t id) const;
    bool TargetGone(const Tween& t) const;
    void Finish(Tween& t, bool callComplete);
    TweenHandle Add(std::unique_ptr<Tween> t);
    // A 0..1 tween that moves a Vec2 of `target`, its start read by `get` when it starts.
    TweenHandle MoveVec(const Object& target, std::function<Vec2()> get,
                        std::function<void(Vec2)> set, Vec2 to, float duration,
                        std::string property);

    Runtime& m_runtime;
    std::vector<std::unique_ptr<Tween>> m_tweens;
    std::uint64_t m_nextId = 0;
};

}  // namespace engine
