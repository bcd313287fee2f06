/*
 * Each layout pass gathers the active children, measures the padded inner rectangle and places
 * them. A grid derives positions from the cell size and the child's index; a row or column first
 * sums the sizes, then stacks the children from a running position. Both leave the extent in
 * contentAlong, from which fitContent finally resizes the object itself.
 */
#include "engine/ui/UILayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Puts `child`'s rectangle at `topLeft` (parent units from the parent's top-left) with `size`.
void PlaceChild(RectTransform& child, Vec2 parentTopLeft, Vec2 topLeft, Vec2 size) {
    child.anchorMin = child.anchorMax = {0.f, 0.f};
    child.sizeDelta = size;
    // The position is that of the pivot, not the corner: a 100 x 40 child with a centred pivot,
    // placed 10, 20 from the parent's corner, gets 60, 40.
    child.anchoredPosition = {topLeft.x - parentTopLeft.x + child.pivot.x * size.x,
                              topLeft.y - parentTopLeft.y + child.pivot.y * size.y};
}

}  // namespace

void UILayoutGroup::OnCanvasLayout() {
    RectTransform& self = rectTransform();
    std::vector<RectTransform*> children;
    for (GameObject* ch : RectTransform::OrderedChildren(gameObject()))
        if (ch->ActiveSelf() && !ch->IsDestroyRequested())
            if (auto* rt = ch->GetComponent<RectTransform>()) children.push_back(rt);

    RectF rect = self.Rect();
    // Children are placed relative to the parent rectangle's top-left, which is what an
    // anchor of (0, 0) points at.
    Vec2 origin{rect.x, rect.y};
    float innerW = rect.w - padding.left - padding.right;
    float innerH = rect.h - padding.top - padding.bottom;
    float ax = 0.5f * float(HorizontalPart(childAlignment));
    float ay = 0.5f * float(VerticalPart(childAlignment));
    float contentAlong = 0.f;  // the children's extent along the stacking direction

    if (direction == Direction::Grid) {
        int n = int(children.size());
        // The last column needs no spacing after it, so one spacing is added to the width: for 320
        // units, cells of 100 and spacing 10, 330 / 110 gives 3. A width below one cell still
        // gives one column.
        int cols =
            columns > 0
                ? columns
                : std::max(1, int(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        int rows = n > 0 ? (n + cols - 1) / cols : 0;
        // Two children in a three-column grid are aligned as a block two cells wide, not three.
        int usedCols = std::min(cols, std::max(n, 1));
        float blockW = float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x;
        float blockH = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0.f;
        float x0 = rect.x + padding.left + (innerW - blockW) * ax;
        float y0 = rect.y + padding.top + (fitContent ? 0.f : (innerH - blockH) * ay);
        for (int i = 0; i < n; ++i) {
            Vec2 at{x0 + float(i % cols) * (cellSize.x + spacing.x),
                    y0 + float(i / cols) * (cellSize.y + spacing.y)};
            PlaceChild(*children[size_t(i)], origin, at, cellSize);
        }
        contentAlong = blockH;
    } else {
        bool vertical = direction == Direction::Vertical;
        std::vector<Vec2> sizes;
        float total = 0.f;
        for (RectTransform* ch : children) {
            RectF r = ch->Rect();
            Vec2 s{r.w, r.h};
            if (stretchCrossAxis) (vertical ? s.x : s.y) = vertical ? innerW : innerH;
            sizes.push_back(s);
            total += vertical ? s.y : s.x;
        }
        if (!children.empty())
            total += float(children.size() - 1) * (vertical ? spacing.y : spacing.x);
        float inner = vertical ? innerH : innerW;
        // The free space is shared out by the alignment: 300 units inside, a total of 140 and a
        // share of 0.5 start the first child 80 past the padding. With fitContent there is no free
        // space to share, as the object takes the content's size below.
        float along = (vertical ? rect.y + padding.top : rect.x + padding.left) +
                      (fitContent ? 0.f : (inner - total) * (vertical ? ay : ax));
        for (size_t i = 0; i < children.size(); ++i) {
            Vec2 s = sizes[i];
            Vec2 at;
            if (vertical)
                at = {rect.x + padding.left + (innerW - s.x) * ax, along};
            else
                at = {along, rect.y + padding.top + (innerH - s.y) * ay};
            PlaceChild(*children[i], origin, at, s);
            along += (vertical ? s.y + spacing.y : s.x + spacing.x);
        }
        contentAlong = total;
    }

    // Adds the difference instead of assigning the size, because sizeDelta equals the size only
    // when the anchors coincide. The children keep their places, being anchored to the top-left
    // corner.
    if (fitContent) {
        if (direction == Direction::Horizontal) {
            float want = padding.left + contentAlong + padding.right;
            self.sizeDelta.x += want - rect.w;
        } else {
            float want = padding.top + contentAlong + padding.bottom;
            self.sizeDelta.y += want - rect.h;
        }
    }
}

}  // namespace engine
