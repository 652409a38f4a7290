#pragma once
// Driving live dialogs in tests: each dialog is handed to the test once it is shown (the modal
// hook), and a dialog the test leaves open is ended so that a failed step cannot hang the run.
#include "base/Text.h"
#include "widgets/Controls.h"
#include "widgets/Dialog.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Runs `body` on the next dialog that opens, which must be a T; a dialog left open is a failure
// and is cancelled.
template <class T> void OnNextDialog(std::function<void(T*)> body) {
    PushModalHook([body](CDialog* d) {
        T* dlg = dynamic_cast<T*>(d);
        if (!dlg)
            ADD_FAILURE() << "a different dialog opened";
        else
            body(dlg);
        if (d->isVisible()) {
            ADD_FAILURE() << "dialog left open";
            d->EndDialog(IDCANCEL);
        }
    });
}

// Runs `dlg` modally; `drive` gets it once it is shown. A dialog that `drive` leaves open ends
// with -1 (a dialog without an OK button is left open on purpose).
template <class Dlg> int RunModal(Dlg& dlg, const std::function<void(Dlg&)>& drive) {
    PushModalHook([&dlg, drive](CDialog* shown) {
        EXPECT_EQ(shown, &dlg);
        drive(dlg);
        if (dlg.isVisible())
            dlg.EndDialog(-1);
    });
    return dlg.DoModal();
}

// The edit field `id` of a dialog or form; a failure when there is none.
inline CEdit* EditOf(CWndHost& host, int id) {
    auto* edit = qobject_cast<CEdit*>(host.GetDlgItem(id));
    EXPECT_NE(edit, nullptr) << "no edit " << id;
    return edit;
}

// What the field shows, as UTF-8.
inline std::string FieldText(CWndHost& host, int id) {
    CEdit* edit = EditOf(host, id);
    return edit ? edit->text().toStdString() : std::string("<none>");
}

inline void SetField(CWndHost& host, int id, const QString& text) {
    if (CEdit* edit = EditOf(host, id))
        edit->setText(text);
}
inline void SetField(CWndHost& host, int id, const char* text) {
    SetField(host, id, QString::fromUtf8(text));
}

// Replaces the field's text by typing, as a user would.
inline void TypeInto(CWndHost& host, int id, const char* text) {
    if (CEdit* edit = EditOf(host, id)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
}
