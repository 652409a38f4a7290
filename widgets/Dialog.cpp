/*
 * Runs a template dialog modally and reports how it ended. DoModal lets OnInitDialog fill the
 * controls, sets the focus, schedules at most one waiting hook and blocks in exec. Button clicks
 * and Qt's own accept and reject meet in OnOK and OnCancel, whose versions here close through
 * EndDialog; that stores the result DoModal returns.
 */
#include "widgets/Dialog.h"

#include "base/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace {
std::deque<ModalHook>& Hooks() {
    static std::deque<ModalHook> hooks;
    return hooks;
}
} // namespace

void PushModalHook(ModalHook hook) {
    Hooks().push_back(std::move(hook));
}
void ClearModalHooks() {
    Hooks().clear();
}
size_t PendingModalHooks() {
    return Hooks().size();
}

CDialog::CDialog(const DialogTemplate& tpl, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()) {
    setWindowTitle(QString::fromUtf8(tpl.caption));
    // CustomizeWindowHint drops Qt's default title bar buttons, so without sysMenu there is no
    // close box.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (tpl.sysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tpl.appWindow) // a taskbar button of its own
        flags = (flags & ~Qt::Dialog) | Qt::Window | Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setModal(true);
    CreateControls(this, tpl);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

int CDialog::DoModal() {
    m_nResult = IDCANCEL;
    if (OnInitDialog()) {
        // The first control that takes the focus gets it, like the dialog manager does.
        for (QWidget* w : Controls())
            if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    if (!Hooks().empty()) {
        ModalHook hook = std::move(Hooks().front());
        // Taken off the queue before exec, so a dialog opened from within this one gets the next
        // hook.
        Hooks().pop_front();
        QPointer<CDialog> self(this);
        // The zero timer waits for exec's event loop, so the hook finds the dialog already
        // running.
        QTimer::singleShot(0, this, [self, hook] {
            if (self)
                hook(self);
        });
    }
    exec();
    return m_nResult;
}

void CDialog::EndDialog(int nResult) {
    m_nResult = nResult;
    // done does not call accept or reject, which would lead back here through OnOK or OnCancel.
    done(nResult);
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::reject() {
    OnCancel();
}
void CDialog::accept() {
    OnOK();
}

void CDialog::OnCommand(int id) {
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else
        OnButton(id);
}

void CDialog::ClickButton(int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        button->click();
}
