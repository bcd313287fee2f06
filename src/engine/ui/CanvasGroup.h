// Opacity and interaction for a whole branch of the widget tree: a dialog fades in by tweening
// its group's alpha, and a dialog on its way out stops taking clicks by clearing
// `interactable` (or `blocksRaycasts`, to let the pointer through to what is behind).
// Groups multiply down the tree; `ignoreParentGroups` starts afresh at this group.
#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour {
public:
    // Multiplies the opacity of every graphic on this object and below it (0..1).
    float alpha = 1.f;
    // False: every UISelectable below is disabled (drawn with its disabled tint, no clicks).
    bool interactable = true;
    // False: no graphic below can be hit; the pointer goes through to what is behind.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
