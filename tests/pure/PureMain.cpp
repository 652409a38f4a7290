// One main for the tests of pure code: no Qt application object at all, so code that quietly
// needs one (fonts, widgets, an event loop) fails here instead of passing by accident.
#include "base/Settings.h"
#include "strings/MarkReckonInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Nothing a test does reaches the user's settings or files.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    SetProgramInfo(MarkReckonProgramInfo());
    SetSettingsFileForTests(home.filePath(QStringLiteral("settings.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (QCoreApplication::instance()) {
        std::fprintf(stderr, "a test of pure code made an application object\n");
        return 1;
    }
    return result;
}
