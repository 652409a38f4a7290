#pragma once
#include "widgets/DataExchange.h"

#include <QDialog>
#include <functional>

class CDialog;

// Tests get each dialog handed to them once it is shown, in the order the dialogs open.
using ModalHook = std::function<void(CDialog* dialog)>;
void PushModalHook(ModalHook hook);
void ClearModalHooks();
size_t PendingModalHooks();

// Modal dialog built from a template. OK reads the controls and closes only when that read
// passes; Escape, the close box and IDCANCEL cancel; Enter presses the default button.
class CDialog : public QDialog, public CWndHost {
    Q_OBJECT
public:
    explicit CDialog(const DialogTemplate& tpl, QWidget* parent = nullptr);

    int DoModal();
    void EndDialog(int nResult);
    // The template's controls exist from construction; OnInitDialog runs when the run starts.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Presses a button as a click would (tests and keyboard handling).
    void ClickButton(int id);
    int Result() const { return m_nResult; }

protected:
    void reject() override;
    void accept() override;
    void OnCommand(int id) override;
    // Button clicks other than IDOK and IDCANCEL.
    virtual void OnButton(int id) { (void)id; }

private:
    int m_nResult = IDCANCEL;
};
