// The screen-space overlay the interface is drawn on: one per scene (more may exist, drawn in
// ascending `sortingOrder`). The objects under the canvas's object that carry a RectTransform
// are its widget tree; the canvas draws them after the world through the Renderer's overlay,
// parents before children and siblings in child order, and it is where the event system
// looks for the widgets under the pointer.
//
// Scaling: the interface is laid out for `referenceResolution` (1280 x 720 canvas units) and
// scaled to the window by one factor (see ComputeScale). The canvas's own rectangle is the
// whole render target in canvas units, so its size in canvas units follows the window's shape:
// with the default Expand mode a 1280 x 720 box always fits inside it (on a 4:3 screen the
// canvas is 1280 x 960 units, on a 19.5:9 phone 1560 x 720), and nothing laid out for the
// reference resolution ever overlaps or leaves the screen.
//
// Creating the first canvas creates the EventSystem and the Tweener modules; do it while
// assembling a scene (modules must not be created inside a module hook).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class CanvasGroup;
class Renderer;
class RectTransform;
class UIBehaviour;
class UIGraphic;
class UIRectMask;
class UISelectable;

class Canvas : public Component {
public:
    enum class ScaleMode {
        // Blend between fitting the width (match 0) and fitting the height (match 1), in
        // logarithmic space like the usual canvas scalers.
        MatchWidthOrHeight,
        // The smaller of the two fits: the reference box always fits on the screen.
        Expand,
        // The larger of the two: the reference box always covers the screen.
        Shrink,
        // `constantScale` render pixels per canvas unit, whatever the window.
        ConstantPixelSize,
    };

    Vec2 referenceResolution{1280.f, 720.f};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only: 0 width .. 1 height
    float constantScale = 1.f;        // ConstantPixelSize only
    // Canvases are drawn in ascending order and hit-tested in descending order.
    int sortingOrder = 0;

    // Render pixels per canvas unit for a screen of `screenPixels`.
    static float ComputeScale(Vec2 screenPixels, Vec2 reference, ScaleMode mode, float match);
    float ScaleFactor() const;
    // The render target in render pixels (the renderer's RenderSize; the reference size when
    // there is no renderer).
    Vec2 ScreenSize() const;
    // The canvas in canvas units: the screen size divided by the scale.
    Vec2 Size() const;
    // The canvas's own frame: origin at the screen's top-left, canvas units.
    UIFrame RootFrame() const;

    // The canvas an object is drawn on: the nearest canvas on it or above it, or nullptr.
    static Canvas* Of(const GameObject& object);

    // The object of the top-most raycast-target graphic under the screen point (render
    // pixels) with no canvas group above it refusing raycasts, or nullptr.
    GameObject* Raycast(Vec2 screen);
    // Runs OnCanvasLayout of the tree's behaviours, children first (the event system calls it
    // once a frame after the tweens).
    void UpdateLayout();
    // Draws the tree (the overlay does this each rendered frame). The first time, the pictures
    // of all it shows are asked for first (UIGraphic::Prepare), so that those not made yet
    // are made on worker threads side by side rather than one after another as it draws.
    void Draw(Renderer& renderer);
    // Has every enabled graphic under `root` (an object under this canvas, active or not)
    // make ahead what its first draw would make (UIGraphic::Prepare), laid out as if it and
    // everything under it were shown: a closed popup's pictures are made on worker threads
    // while the screen is idle, and the frame that opens it does not wait for them.
    void PrepareHidden(const GameObject& root, Renderer& renderer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Node {
        GameObject* object;
        UIRenderState state;
        bool blocksRaycasts;
        int firstGraphic, endGraphic;  // into m_graphics
    };
    // An object of the tree and what the walk reads of it (the first of each kind, as
    // GetComponent finds it; every graphic in component order).
    struct TreeEntry {
        GameObject* object;
        const RectTransform* rect;
        const CanvasGroup* group;
        const UIRectMask* mask;
        const UISelectable* selectable;
        int firstGraphic, endGraphic;  // into m_treeGraphics
        int end;                       // the entry after its subtree
    };
    void BuildTree();
    void AddToTree(GameObject& o);
    void BuildNodes();
    void DropNodes();
    void Walk(int entry, const UIFrame& parentFrame, const UIRenderState& parent, bool blocks,
              bool isRoot);
    void PrepareWalk(int entry, const UIFrame& parentFrame, const UIRenderState& parent,
                     Renderer& renderer);
    // Hands `sink` every value Walk reads, in the order it reads them (while the tree and these
    // stay the same, so do the nodes); stops as soon as the sink answers false.
    template <typename Sink>
    bool VisitInputs(int entry, Sink& sink, bool isRoot) const;
    void LayoutWalk(GameObject& o);
    struct LayoutEntry {
        GameObject* object;
        int end;            // the entry after its subtree
        bool nestedCanvas;  // a child with a canvas of its own: not walked
        int firstBehaviour, endBehaviour;  // into m_layoutBehaviours
    };
    struct LayoutBehaviour {
        UIBehaviour* behaviour;
        size_t component;  // its index among its object's components
    };
    void BuildLayoutTree();
    void AddToLayoutTree(GameObject& o, bool nestedCanvas);
    bool LayoutFromTree(int index);

    std::vector<Node> m_nodes;
    std::vector<UIGraphic*> m_graphics;
    // What m_nodes were made from: the tree's version and VisitInputs' values (valid while
    // m_nodesTree is not 0).
    std::uint64_t m_nodesTree = 0;
    bool m_drawnOnce = false;
    std::vector<std::uint32_t> m_inputs;
    std::vector<GameObject*> m_childStack;  // the children the walks are going through
    std::vector<TreeEntry> m_tree;
    std::vector<UIGraphic*> m_treeGraphics;
    std::uint64_t m_treeVersion = 0;
    std::vector<LayoutEntry> m_layoutTree;
    std::vector<LayoutBehaviour> m_layoutBehaviours;
    std::uint64_t m_layoutVersion = 0;
    bool m_layingOut = false;
    int m_overlayId = 0;
    bool m_registered = false;
};

}  // namespace engine
