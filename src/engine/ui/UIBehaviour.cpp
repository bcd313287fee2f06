/*
 * Looks the RectTransform up on the object at each call and caches nothing; only the non-const
 * accessor adds a missing one.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& UIBehaviour::rectTransform() {
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

const RectTransform* UIBehaviour::FindRectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

}  // namespace engine
