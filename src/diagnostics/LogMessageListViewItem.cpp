#include "diagnostics/LogMessageListViewItem.h"

#include "diagnostics/Trim.h"
#include "engine/core/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExpandCollapseOnClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeChangesHandler.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

using namespace engine;

Color LogMessageListViewItem::ColorOf(LogType type) const {
    switch (type) {
        case LogType::Error: return m_errorColor;
        case LogType::Warning: return m_warningColor;
        default: return m_infoColor;  // Log, Assert and Exception
    }
}

// A closed console draws none of its rows, and draws them all again when it opens.
bool LogMessageListViewItem::Drawn() const {
    const Canvas* canvas = Canvas::Of(gameObject());
    return !canvas || canvas->Enabled();
}

void LogMessageListViewItem::UpdateView(const LogClientModel& model) {
    if (UIText* t = m_msgText.Get()) t->text = model.msg;
    // Naming a trace's calls first reads the program's debug information: not for a row that
    // nobody sees (the start-up lines reach the closed console in the first frame).
    if (UIText* t = m_stackTraceText.Get())
        t->text = Drawn() ? std::string(TrimmedView(model.stackTrace.ToString())) : std::string();
    if (UIImage* bg = m_backgroundImage.Get()) bg->color = ColorOf(model.logType);
    if (ExpandCollapseOnClick* e = m_expandCollapseOnClick.Get()) e->expanded = model.expanded;
    m_updateViewFrameId = Time().FrameCount();
}

void LogMessageListViewItem::Update() {
    if (Time().FrameCount() - m_updateViewFrameId != 1) return;
    m_updateViewFrameId = INT_MAX;
    Measure();
}

void LogMessageListViewItem::Measure() {
    RectTransform* msg = m_msgTransform.Get();
    RectTransform* self = m_selfTransform.Get();
    ExpandCollapseOnClick* expand = m_expandCollapseOnClick.Get();
    if (!msg || !self || !expand) return;
    const float nonExpanded = msg->Rect().h + m_nonExpandSizeExtra;
    float expandedSize = m_expandSizeExtra;
    for (GameObject* child : RectTransform::OrderedChildren(gameObject()))
        if (child->ActiveSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) expandedSize += rt->Rect().h;
    expand->nonExpandedSize = nonExpanded;
    expand->expandFactor = nonExpanded > 0.f ? expandedSize / nonExpanded : 1.f;
    // A row drawn again keeps its state: an opened row comes back open.
    const float size = expand->expanded ? expandedSize : nonExpanded;
    if (ISizeChangesHandler* handler = expand->SizeChangesHandler())
        handler->HandleSizeChangeRequest(*self, size);
}
