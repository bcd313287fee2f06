// A RecyclingListView that holds its items' data: a shared list of models, one per item. The
// list is shared, not copied (SetData keeps the caller's list; changes made to it through
// Data() show in the rows after the next ResetItems). UpdateViewsHolder reads Model(index).
#pragma once

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "engine/ui/RecyclingListView.h"

namespace engine {

template <typename TModel>
class RecyclingListViewOf : public RecyclingListView {
public:
    using Models = std::vector<TModel>;

    // Shows `models` (nullptr: none) as the list's items.
    void SetData(std::shared_ptr<Models> models, bool contentPanelEndEdgeStationary = false) {
        m_data = models ? std::move(models) : std::make_shared<Models>();
        ResetItems(int(m_data->size()), contentPanelEndEdgeStationary);
    }
    const std::shared_ptr<Models>& DataList() const { return m_data; }
    Models& Data() { return *m_data; }
    const TModel& Model(int index) const {
        assert(index >= 0 && index < int(m_data->size()) &&
               "RecyclingListViewOf::Model: item index outside the data");
        return (*m_data)[size_t(index)];
    }
    // Appends one model as a new last item (the other items keep their sizes).
    void Add(TModel model, bool contentPanelEndEdgeStationary = false) {
        m_data->push_back(std::move(model));
        InsertItems(int(m_data->size()) - 1, 1, contentPanelEndEdgeStationary);
    }
    // Removes the model and the item at `index`; an index out of range changes nothing.
    void RemoveAt(int index, bool contentPanelEndEdgeStationary = false) {
        if (index < 0 || index >= int(m_data->size())) return;
        m_data->erase(m_data->begin() + index);
        RemoveItem(index, contentPanelEndEdgeStationary);
    }
    // Removes `count` models and items from `index` (clamped to the items there are).
    void RemoveRange(int index, int count, bool contentPanelEndEdgeStationary = false) {
        if (index < 0 || index >= int(m_data->size()) || count <= 0) return;
        count = std::min(count, int(m_data->size()) - index);
        m_data->erase(m_data->begin() + index, m_data->begin() + index + count);
        RemoveItems(index, count, contentPanelEndEdgeStationary);
    }
    // Appends models as new last items in one step.
    template <typename It>
    void AddRange(It first, It last, bool contentPanelEndEdgeStationary = false) {
        const int at = int(m_data->size());
        m_data->insert(m_data->end(), first, last);
        InsertItems(at, int(m_data->size()) - at, contentPanelEndEdgeStationary);
    }
    void Clear(bool contentPanelEndEdgeStationary = false) {
        m_data->clear();
        ResetItems(0, contentPanelEndEdgeStationary);
    }

private:
    std::shared_ptr<Models> m_data = std::make_shared<Models>();
};

}  // namespace engine
