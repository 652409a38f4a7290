#pragma once
#include "widgets/DataExchange.h"

#include <QScrollArea>

class CDocument;

// A view whose client area is a dialog template; it scrolls when the window is smaller.
class CFormView : public QScrollArea, public CWndHost {
    Q_OBJECT
public:
    explicit CFormView(const DialogTemplate& tpl, QWidget* parent = nullptr);

    void SetDocument(CDocument* doc) { m_pDocument = doc; }
    CDocument* GetDocument() const { return m_pDocument; }

    // First showing: members into the controls, then OnUpdate.
    virtual void OnInitialUpdate();
    // The document was replaced (New, Open) or asks its views to refresh.
    virtual void OnUpdate() {}

private:
    CDocument* m_pDocument = nullptr;
};
