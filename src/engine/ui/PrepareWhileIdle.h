// Closed views (popups, dialogs) made ready ahead while the screen is idle: once none of them
// has been open for a number of frames in a row, one view a frame has its canvas prepare it
// (Canvas::PrepareHidden), so that the frame that first opens it does not rasterise its
// pictures or open its font sizes.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace engine {

class GameObject;
class Renderer;

class PrepareWhileIdle {
public:
    explicit PrepareWhileIdle(int idleFrames) : m_wait(idleFrames) {}

    // Once a frame, with the views in the order they are to be prepared (the same each
    // frame; null entries are skipped). `before`, if set, runs on a view just before it is
    // prepared (to make content it otherwise makes when it first opens).
    void Step(Renderer* renderer, std::span<GameObject* const> views,
              const std::function<void(GameObject&)>& before = nullptr);
    bool Done(std::size_t viewCount) const { return m_next >= viewCount; }

private:
    int m_wait;
    int m_idle = 0;
    std::size_t m_next = 0;
};

}  // namespace engine
