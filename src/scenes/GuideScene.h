// The guide popup as the scenes build it: the layout and content read at start-up
// (SceneContext::guide, guideContent), the clips played by BuildClipScene. Built closed under
// `canvasRoot`; the main menu activates its object to open it (hiding the banner first).
#pragma once

#include "scenes/SceneContext.h"

namespace engine {
class GameObject;
}
class GuideDialog;

GuideDialog& BuildGuide(engine::GameObject& canvasRoot, const SceneContext& context);
