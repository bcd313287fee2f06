/*
 * Builds the guide popup and gives it a callback that sets up a clip's board from the replay's own
 * settings, building nothing when those settings cannot be read.
 */
#include "scenes/GuideScene.h"

#include "scenes/ClipScene.h"
#include "ui/frontend/GuideDialog.h"
#include "ui/frontend/GuidePrefabs.h"

using namespace engine;

GuideDialog& BuildGuide(GameObject& canvasRoot, const SceneContext& ctx) {
    // The callback keeps this pointer, so the context must outlive the dialog.
    const SceneContext* context = &ctx;
    return BuildGuideDialog(canvasRoot, *ctx.guide, *ctx.atlas, ctx.guideContent,
                            [context](Runtime& world, const ReplayFile& clip) {
                                std::string error;
                                // The clips were read and checked at start-up.
                                if (auto scene = ClipScene::Of(clip, error))
                                    BuildClipScene(world, *context, *scene);
                            });
}
