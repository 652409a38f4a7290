#pragma once
// Driving the grade tools' live dialogs in tests.
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Text.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Runs `dlg` modally; `drive` gets the live dialog. A dialog the test left open is cancelled so
// that a failed expectation cannot hang the run.
template <class Dlg> int RunModal(Dlg& dlg, const std::function<void(Dlg&)>& drive) {
    PushModalHook([&dlg, drive](CDialog* shown) {
        EXPECT_EQ(shown, &dlg);
        drive(dlg);
        if (dlg.isVisible())
            dlg.EndDialog(-1);
    });
    return dlg.DoModal();
}

inline QLineEdit* Field(CWndHost& host, int id) {
    auto* edit = qobject_cast<QLineEdit*>(host.GetDlgItem(id));
    EXPECT_NE(edit, nullptr) << "no edit " << id;
    return edit;
}

inline std::string FieldText(CWndHost& host, int id) {
    QLineEdit* edit = Field(host, id);
    return edit ? edit->text().toStdString() : std::string("<none>");
}

inline void SetField(CWndHost& host, int id, const char* text) {
    if (QLineEdit* edit = Field(host, id))
        edit->setText(QString::fromUtf8(text));
}

#include <QTest>

// Replaces the field's text by typing, as a user would.
inline void TypeInto(CWndHost& host, int id, const char* text) {
    if (QLineEdit* edit = Field(host, id)) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
}
