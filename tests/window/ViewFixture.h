#pragma once
#include "support/Scripted.h"

#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A shown form on a new document, as the program has it after start-up.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view.SetDocument(&doc);
        QObject::connect(&view, &CMarkReckonView::commandStateChanged, [this] {
            ++stateSignals;
            printStates.push_back(view.OnUpdateFilePrint());
        });
        view.OnInitialUpdate();
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QApplication::processEvents();
        stateSignals = 0;
        printStates.clear();
    }

    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(view.GetDlgItem(id)); }
    QString Text(int id) const { return Field(id)->text(); }
    // Clicks into a field and types there, as a user would.
    void Type(int id, const QString& keys) {
        Field(id)->setFocus();
        QTest::keyClicks(Field(id), keys);
    }
    // Replaces a field's text by typing.
    void Retype(int id, const QString& keys) {
        Field(id)->setFocus();
        Field(id)->selectAll();
        QTest::keyClicks(Field(id), keys);
    }
    // One key as real keys go: the release reaches whatever has the focus by then.
    void KeyAsUser(int id, Qt::Key key) {
        Field(id)->setFocus();
        QTest::keyPress(Field(id), key);
        QTest::keyRelease(QApplication::focusWidget(), key);
    }
    void ClickEvaluate() { QTest::mouseClick(view.GetDlgItem(IDC_EVALUATE), Qt::LeftButton); }

    CMarkReckonDoc doc;
    CMarkReckonView view;
    int stateSignals = 0;
    std::vector<bool> printStates; // Print enabled as seen at each commandStateChanged
};
