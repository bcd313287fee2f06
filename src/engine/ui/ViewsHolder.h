// One reusable row of a RecyclingListView: the row object (built from the list's item
// prefab) and the views the row's code fills. A list keeps only as many holders as rows fit
// in its viewport and moves them from item to item while it scrolls; ItemIndex() says which
// item a holder shows now. Derive from it to keep references to the row's widgets, found once
// in CollectViews.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class RectTransform;
class RecyclingListView;

class ViewsHolder {
public:
    virtual ~ViewsHolder() = default;

    // Binds the holder to its freshly built row object and collects its views.
    void Init(GameObject& root, int itemIndex);
    // Finds the row's widgets on Root() (called once by Init).
    virtual void CollectViews() {}

    // The row object; nullptr if someone destroyed it.
    GameObject* Root() const { return m_root.Get(); }
    RectTransform* Rect() const;
    int ItemIndex() const { return m_itemIndex; }

private:
    friend class RecyclingListView;
    Ref<GameObject> m_root;
    int m_itemIndex = -1;
    bool m_needsUpdate = true;
};

}  // namespace engine
