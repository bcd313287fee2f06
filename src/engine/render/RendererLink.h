// What cameras and drawables share: the renderer they are registered with while active and
// enabled (the renderer sets it), and their creation number, counted per kind, which orders
// equals (the main camera is the earliest, equal sorting orders draw in creation order).
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class Renderer;

template <class Kind>
class RendererLink {
public:
    std::uint64_t CreationIndex() const { return m_creationIndex; }

protected:
    Renderer* m_renderer = nullptr;  // set while registered

private:
    friend class Renderer;
    static inline std::atomic<std::uint64_t> s_next{1};
    std::uint64_t m_creationIndex = s_next++;
};

}  // namespace engine
