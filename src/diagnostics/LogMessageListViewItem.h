// One row of the log console: the message, coloured by its type, over the stack trace of the
// logging call, which shows when the row is opened by a click. The row measures its texts in
// the frame after it was drawn (the layout has sized them by then) and asks the list for the
// height that fits its state: the message alone, or the message and the trace.
#pragma once

#include <climits>

#include "diagnostics/LogMessageListView.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ExpandCollapseOnClick;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

class LogMessageListViewItem : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::UIText> m_msgText;
    engine::Ref<engine::UIText> m_stackTraceText;
    engine::Ref<engine::RectTransform> m_msgTransform;
    engine::Ref<engine::RectTransform> m_selfTransform;
    engine::Ref<engine::UIImage> m_backgroundImage;
    engine::Ref<engine::ExpandCollapseOnClick> m_expandCollapseOnClick;
    engine::Color m_infoColor{0.12f, 0.23f, 0.27f, 1.f};
    engine::Color m_warningColor{0.42f, 0.34f, 0.08f, 1.f};
    engine::Color m_errorColor{0.45f, 0.13f, 0.15f, 1.f};
    float m_nonExpandSizeExtra = 12.f;  // canvas units added to the message's height
    float m_expandSizeExtra = 16.f;     // canvas units added to the texts' heights

    void UpdateView(const LogClientModel& model);
    // Measures the row when it was drawn in the frame before.
    void Update() override;

    // The background colour of a message type.
    engine::Color ColorOf(engine::LogType type) const;

private:
    bool Drawn() const;
    void Measure();
    std::int64_t m_updateViewFrameId = INT_MAX;
};
