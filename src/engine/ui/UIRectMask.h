// Clips the drawing and the pointer hits of everything below this object to its rectangle
// (scrolling lists show their rows only inside their viewport). Masks nest: the clip is the
// intersection of every mask above.
#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class UIRectMask : public UIBehaviour {};

}  // namespace engine
