/*
 * Steps a recorded clip through a separate world at the pace of real time. Restart builds that
 * world together with its in-memory store, and Update feeds it frames until the recording ends,
 * holds the last one and calls Restart again. The store must outlive the world that uses it, which
 * sets the order in Restart and OnDestroy.
 */
#include "ui/frontend/ClipPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIWorldView.h"
#include "game/state/GameStorage.h"

using namespace engine;

namespace {
constexpr int kMaxFramesPerUpdate = 4;  // a slow frame of the menu does not snowball
}

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::SetClip(std::shared_ptr<const ReplayFile> clip) {
    m_clip = std::move(clip);
    // Cleared before Restart, which counts the first start as 1.
    m_starts = 0;
    Restart();
}

int ClipPlayer::FramesPlayed() const {
    UIWorldView* view = m_view.Get();
    Runtime* world = view ? view->World() : nullptr;
    const InputRecording* rec = world ? world->FindModule<InputRecording>() : nullptr;
    return rec ? rec->FramesDone() : 0;
}

void ClipPlayer::Restart() {
    UIWorldView* view = m_view.Get();
    if (!view) return;
    m_pending = m_held = 0.f;
    if (!m_clip) {
        view->DestroyWorld();
        m_store.reset();
        return;
    }
    // The old world goes (with its store still there) before the new store takes over.
    std::unique_ptr<Prefs> store = Prefs::OpenInMemory();
    view->NewWorld(m_clip->seed, [&](Runtime& world) {
        GameStorage::UseStore(store.get());
        world.Module<InputRecording>().StartPlaying(*m_clip, nullptr);
        if (m_buildScene) m_buildScene(world, *m_clip);
    });
    // Frees the previous store, so it has to wait until NewWorld has replaced the world that was
    // using it.
    m_store = std::move(store);
    ++m_starts;
}

void ClipPlayer::Update() {
    UIWorldView* view = m_view.Get();
    Runtime* world = view ? view->World() : nullptr;
    if (!world) return;
    InputRecording& rec = world->Module<InputRecording>();
    const float dt = Time().UnscaledDeltaTime();
    if (rec.PlaybackFinished()) {
        m_held += dt;
        if (m_held >= m_holdAtEnd) Restart();
        return;
    }
    m_pending += dt;
    for (int i = 0; i < kMaxFramesPerUpdate && !rec.PlaybackFinished(); ++i) {
        const float step = rec.FrameTime(dt);
        // Only whole recorded frames are played. With frames of 0.02 s, an update of 0.05 s plays
        // two and keeps 0.01 s for the next update.
        if (m_pending < step) break;
        m_pending -= step;
        view->StepWorld(step);
    }
    // With the same frames, an update of 0.4 s plays four, leaving 0.32 s, which is dropped.
    if (m_pending > 0.25f) m_pending = 0.f;  // fell far behind: catch up no further
}

void ClipPlayer::OnDestroy() {
    if (UIWorldView* view = m_view.Get()) view->DestroyWorld();
    m_store.reset();
}
