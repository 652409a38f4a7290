#pragma once
// The common start of the picture tools: the program's name and texts, a settings store of their
// own, boxes answered with OK, and the folders from the command line (OUT_DIR [EXAMPLES_DIR]).
#include "base/Settings.h"
#include "strings/MarkReckonInfo.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

class PictureTool {
public:
    PictureTool(int argc, char** argv, const char* name) {
        SetProgramInfo(MarkReckonProgramInfo());
        if (argc < 2) {
            std::fprintf(stderr, "usage: %s OUT_DIR [EXAMPLES_DIR]\n", name);
            return;
        }
        SetSettingsFileForTests(m_settings.filePath("settings.ini")); // never the user's store
        out = QString::fromLocal8Bit(argv[1]);
        examples = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("examples"));
        QDir().mkpath(out);
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        ready = true;
    }

    bool ready = false; // false: no output folder given, the usage line is written
    QString out;
    QDir examples;

private:
    QTemporaryDir m_settings;
};
