#include "start/WindowLoader.h"

#include "start/FontWarmUp.h"
#include "start/ProcessSetup.h"
#include "start/WindowMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#ifndef MARKRECKON_WINDOW_MODULE
#define MARKRECKON_WINDOW_MODULE "markreckon-window.so"
#endif
#ifndef MARKRECKON_WINDOW_MODULE_DIR
#define MARKRECKON_WINDOW_MODULE_DIR "../lib/markreckon"
#endif

namespace {
// The folder of the running program file, links resolved. Never the environment or the current
// folder: what is loaded into the program must come from where the program itself lies.
QString ProgramFolder() {
    char* real = realpath("/proc/self/exe", nullptr);
    if (!real)
        return {};
    QString path = QString::fromLocal8Bit(real);
    std::free(real);
    return QFileInfo(path).absolutePath();
}

// The warm-up of the running window part, for the module's plain function pointer.
CFontWarmUp* g_pFontWarmUp = nullptr;

void WaitForFonts() {
    if (g_pFontWarmUp)
        g_pFontWarmUp->Wait();
}

struct CFontWarmUpScope {
    explicit CFontWarmUpScope(CFontWarmUp& fonts) { g_pFontWarmUp = &fonts; }
    ~CFontWarmUpScope() { g_pFontWarmUp = nullptr; }
};

int Fail(const QString& text) {
    WriteText(stderr, QStringLiteral("markreckon: ") + text + QLatin1Char('\n'));
    return 1;
}
} // namespace

int RunWindowPart(int argc, char* argv[]) {
    // From here on a window or a printer is wanted, and with it the fonts.
    CFontWarmUp fonts;
    fonts.Start();
    CFontWarmUpScope scope(fonts);
    const QString folder = ProgramFolder();
    if (folder.isEmpty())
        return Fail(QStringLiteral("Der Ort des Programms lässt sich nicht bestimmen (/proc/self/exe); das "
                                   "Fenster kann nicht geöffnet werden."));
    const QString name = QStringLiteral(MARKRECKON_WINDOW_MODULE);
    const QStringList candidates = {folder + QStringLiteral("/" MARKRECKON_WINDOW_MODULE_DIR "/") + name,
                                    folder + QLatin1Char('/') + name};
    QString found;
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            found = QFileInfo(candidate).canonicalFilePath();
            break;
        }
    }
    if (found.isEmpty())
        return Fail(QStringLiteral("Der Programmteil für das Fenster und das Drucken (%1) fehlt; gesucht in "
                                   "„%2“ und „%3“. Bitte installiere MarkReckon neu.")
                        .arg(name, QDir::cleanPath(QFileInfo(candidates[0]).absolutePath()), folder));
    void* module = dlopen(QFile::encodeName(found).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return Fail(QStringLiteral("Der Programmteil für das Fenster und das Drucken „%1“ lässt sich nicht "
                                   "laden: %2\nBitte installiere MarkReckon neu.")
                        .arg(found, QString::fromLocal8Bit(dlerror())));
    const auto* entry = static_cast<const CWindowModule*>(dlsym(module, MARKRECKON_WINDOW_SYMBOL));
    if (!entry || !entry->pszVersion || std::strcmp(entry->pszVersion, MARKRECKON_VERSION) != 0 ||
        !entry->pfnRun)
        return Fail(QStringLiteral("Der Programmteil „%1“ gehört nicht zu dieser Version von MarkReckon. "
                                   "Bitte installiere MarkReckon neu.")
                        .arg(found));
    // The module stays loaded until the process ends: Qt's objects in it live that long.
    return entry->pfnRun(argc, argv, &WaitForFonts);
}
