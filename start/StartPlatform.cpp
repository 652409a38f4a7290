#include "start/StartPlatform.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool PlatformChosen(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void Say(const char* utf8) {
    QByteArray bytes = QString::fromUtf8(utf8).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QtMessageHandler g_previous = nullptr;

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt found no platform it could start (a display that is gone, a wrong -platform).
        Say("markreckon: Die Bildschirmanbindung von Qt ließ sich nicht starten; es ist kein "
            "Bildschirm erreichbar.\nZum Drucken ohne Bildschirm: „markreckon --pdf AUSGABE.pdf "
            "DATEI“.\n");
        std::_Exit(1);
    }
    // A display that does not answer is tried, found missing and passed over: no warning then.
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return;
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

void PreparePrintPlatform(int argc, char** argv) {
    if (PlatformChosen(argc, argv))
        return;
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms += "xcb;";
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
}

bool CheckWindowPlatform(int argc, char** argv) {
    if (PlatformChosen(argc, argv) || HasDisplay())
        return true;
    Say("markreckon: Es ist kein Bildschirm verfügbar (weder DISPLAY noch WAYLAND_DISPLAY ist "
        "gesetzt), das Fenster kann nicht geöffnet werden.\nZum Drucken ohne Bildschirm: "
        "„markreckon --pdf AUSGABE.pdf DATEI“.\n");
    return false;
}

CPlatformStartGuard::CPlatformStartGuard() {
    g_previous = qInstallMessageHandler(GuardHandler);
}

void CPlatformStartGuard::End() {
    if (!m_bActive)
        return;
    m_bActive = false;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}
