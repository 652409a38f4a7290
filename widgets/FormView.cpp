/*
 * Builds the template's controls on an inner widget that keeps its own size while the scroll area
 * moves it.
 */
#include "widgets/FormView.h"

CFormView::CFormView(const DialogTemplate& tpl, QWidget* parent) : QScrollArea(parent) {
    auto* surface = new QWidget;
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setWidget(surface);
    CreateControls(surface, tpl);
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    OnUpdate();
}
