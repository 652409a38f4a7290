#pragma once
#include "base/Settings.h"
#include "support/Scripted.h"
#include "tests/support/Win1252Bytes.h"
#include "window/Commands.h"
#include "window/MainFrame.h"
#include "window/MarkReckonApp.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A main frame that notes every command. The four tools and paste open dialogs or touch the
// clipboard in the view; here it is enough to see that they arrive, so they stop at the note.
class RecordingFrame : public CMainFrame {
public:
    std::vector<int> commands;
    int prints = 0, previews = 0, printSetups = 0;

    void OnCommand(int nID) override {
        commands.push_back(nID);
        const CommandInfo* info = FindCommand(nID);
        if (info && info->target == CmdTarget::View)
            return;
        CMainFrame::OnCommand(nID);
    }
    void OnFilePrint() override { ++prints; }
    void OnFilePrintPreview() override { ++previews; }
    void OnFilePrintSetup() override { ++printSetups; }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramResources();
        for (const QString& f : GetRecentFiles())
            RemoveRecentFile(f);
        frame = std::make_unique<RecordingFrame>();
        ASSERT_TRUE(frame->OnNewDocumentAtStart());
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override {
        // Nothing may ask anything when the test's window goes.
        frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        frame.reset();
    }

    CMarkReckonDoc* Doc() { return frame->GetActiveDocument(); }
    CMarkReckonView* View() { return frame->GetActiveView(); }
    QWidget* Field(int id) { return View()->GetDlgItem(id); }
    QAction* Action(int id) { return frame->GetAction(id); }

    // The title as the window manager shows it.
    QString Title() const {
        QString t = frame->windowTitle();
        return t.replace("[*]", frame->isWindowModified() ? "*" : "");
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return Path(name);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A change of the sheet, as the form makes it.
    void Change(const std::string& answers) {
        Doc()->m_data.m_strAnswers = W(answers);
        Doc()->SetModifiedFlag(TRUE);
    }

    QTemporaryDir dir;
    std::unique_ptr<RecordingFrame> frame;
};
