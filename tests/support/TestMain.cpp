// One main for every test binary: an offscreen QApplication, a temporary settings store, and
// message boxes and file dialogs that fail the test unless a test scripted them.
#include "support/Scripted.h"

#include "base/Settings.h"
#include "strings/MarkReckonInfo.h"
#include "widgets/Dialog.h"
#ifdef _WIN32
#include "paint/QtFaces.h"
#include "print/FaceLookup.h"

#include <QGuiApplication>
#endif

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ResetBetweenTests : public ::testing::EmptyTestEventListener {
public:
    explicit ResetBetweenTests(QString dir) : m_dir(std::move(dir)) {}

private:
    // Each test starts on an empty settings store of its own, also when one process runs them all.
    void OnTestStart(const ::testing::TestInfo&) override {
        Scripted::Reset();
        SetSettingsFileForTests(m_dir + QStringLiteral("/settings-%1.ini").arg(++m_nTests));
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        Scripted::VerifyAllUsed();
        Scripted::Reset();
    }
    QString m_dir;
    int m_nTests = 0;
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
#ifdef _WIN32
    // As the program does: the PDF faces there are Qt's.
    UseQtPdfFaces(QtFaceSource(), [](int& c, char** v) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QGuiApplication>(c, v);
    });
#endif
    SetSettingsFileForTests(home.filePath("settings.ini"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests(home.path()));
    return RUN_ALL_TESTS();
}
