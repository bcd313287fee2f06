/*
 * Counts the frames in which no view is open, then prepares one view per Step, with m_next as the
 * place reached.
 */
#include "engine/ui/PrepareWhileIdle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void PrepareWhileIdle::Step(Renderer* renderer, std::span<GameObject* const> views,
                            const std::function<void(GameObject&)>& before) {
    if (!renderer || Done(views.size())) return;
    for (const GameObject* view : views)
        if (view && view->ActiveSelf()) {
            m_idle = 0;
            return;
        }
    if (++m_idle < m_wait) return;
    // Moves on before the checks, so a null view or one without a canvas costs one turn and is not
    // tried again.
    GameObject* view = views[m_next++];
    Canvas* canvas = view ? Canvas::Of(*view) : nullptr;
    if (!canvas) return;
    if (before) before(*view);
    canvas->PrepareHidden(*view, *renderer);
}

}  // namespace engine
