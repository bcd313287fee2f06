// The engine's rectangles and points as SDL takes them, and back: for the engine's own .cpp
// files that call SDL (and for tests that build SDL values). Headers that the game includes
// never include this one.
#pragma once

#include <SDL_rect.h>

#include "engine/core/Math.h"

namespace engine {

inline SDL_FRect ToSdl(const RectF& r) {
    return {r.x, r.y, r.w, r.h};
}
inline SDL_Rect ToSdl(const IntRect& r) {
    return {r.x, r.y, r.width, r.height};
}
inline SDL_FPoint ToSdl(Vec2 p) {
    return {p.x, p.y};
}
inline RectF FromSdl(const SDL_FRect& r) {
    return {r.x, r.y, r.w, r.h};
}
inline IntRect FromSdl(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace engine
