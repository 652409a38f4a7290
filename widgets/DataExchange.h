#pragma once
#include "base/Types.h"
#include "base/Win1252.h"
#include "widgets/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QWidget;
class QButtonGroup;
class CWndHost;

// One run of data exchange. After the first failed check every further DDX/DDV call does nothing,
// which is how an exchange stops at the failing field.
class CDataExchange {
public:
    CDataExchange(CWndHost* host, BOOL bSaveAndValidate)
        : m_pHost(host), m_bSaveAndValidate(bSaveAndValidate) {}
    QWidget* PrepareCtrl(int id);
    // Shows the framework's message, focuses the last prepared control and stops the exchange.
    void Fail(CWin1252View message);

    CWndHost* m_pHost;
    BOOL m_bSaveAndValidate;
    bool m_bFailed = false;
    int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CWin1252String& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDV_MaxChars(CDataExchange* pDX, CWin1252View value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_ControlWidget(CDataExchange* pDX, int nIDC, QWidget*& control);
template <class T> void DDX_Control(CDataExchange* pDX, int nIDC, T*& control) {
    QWidget* w = nullptr;
    DDX_ControlWidget(pDX, nIDC, w);
    if (w)
        control = qobject_cast<T*>(w);
}

// The part that dialogs and the form view share: controls built from a template, found by id,
// exchanged with members, and the notifications they send to their owner's handlers.
class CWndHost {
public:
    virtual ~CWndHost() = default;

    QWidget* GetDlgItem(int id) const;
    int GetDlgCtrlID(const QWidget* control) const;
    const std::vector<QWidget*>& Controls() const { return m_controls; }

    // TRUE: controls to members with validation; FALSE: members to controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    bool InExchange() const { return m_nExchangeDepth > 0; }
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }

    // Tooltips from the string resource whose id equals the control's id.
    void EnableToolTips(BOOL bEnable = TRUE);
    virtual QString OnToolTipText(int id) const;

    // Button clicks (BN_CLICKED) and edit changes (EN_CHANGE) of the controls; not delivered
    // while an exchange runs.
    virtual void OnCommand(int id) { (void)id; }
    virtual void OnEditChange(int id) { (void)id; }
    // Up-down controls: scroll code, position, the sending control.
    virtual void OnVScroll(UINT nSBCode, UINT nPos, QWidget* pScrollBar) {
        (void)nSBCode, (void)nPos, (void)pScrollBar;
    }
    // An answer entry field's report: wParam 1 content changed, 0 caret may have moved.
    virtual void OnAnswerEditNotify(int wParam, QWidget* field) { (void)wParam, (void)field; }

    QButtonGroup* RadioGroupOf(int firstId) const;
    QWidget* Surface() const { return m_pSurface; }

    // Dialog units in pixels, from the dialog font's average character width and height.
    static QSize DialogBaseUnits(const QFont& font);
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    // A control's place on the surface, also inside a group box.
    QRect SurfaceRect(const QWidget* control) const;
    // The innermost group box of the template around a rectangle in dialog units, else the surface:
    // the parent a control placed there by code takes, like the template's own.
    QWidget* ContainerAt(int x, int y, int cx, int cy) const;
    // Places a control made by code at a rectangle in dialog units, inside the group box there.
    void PlaceInTemplate(QWidget* control, int x, int y, int cx, int cy);

protected:
    void CreateControls(QWidget* surface, const DialogTemplate& tpl);

private:
    struct CBuildState;
    void SetUpSurface(const DialogTemplate& tpl);
    QWidget* CreateControl(const CtlSpec& c, QWidget* parent, CBuildState& state);
    void PlaceControl(QWidget* w, const CtlSpec& c);
    void ConnectNotifications(QWidget* w, int id);
    void NameControls(const DialogTemplate& tpl);
    double WidthToFitTexts(const DialogTemplate& tpl) const;

private:
    friend class CDataExchange;
    QWidget* m_pSurface = nullptr;
    QSize m_baseUnits{6, 13};
    double m_dWiden = 1.0; // horizontal dialog units widened so that every text fits
    std::vector<QWidget*> m_controls;
    std::map<int, QWidget*> m_byId;
    std::map<int, QButtonGroup*> m_radioGroups; // first id of a group -> group
    struct CGroupBoxPlace {
        QRect rect; // dialog units
        QWidget* box;
    };
    std::vector<CGroupBoxPlace> m_groupBoxes; // outer ones first
    int m_nExchangeDepth = 0;
};
