// One main for every test binary: an offscreen QApplication, a temporary settings store, and
// message boxes and file dialogs that fail the test unless a test scripted them.
#include "support/Scripted.h"

#include "framework/Dialog.h"
#include "framework/Settings.h"
#include "strings/MarkReckonInfo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Scripted::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        Scripted::VerifyAllUsed();
        Scripted::Reset();
    }
};
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Nothing a test does reaches the user's settings or desktop files.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QApplication app(argc, argv);
    SetProgramInfo(MarkReckonProgramInfo());
    SetSettingsFileForTests(home.filePath("settings.ini"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
    return RUN_ALL_TESTS();
}
