#include "start/StartPlatform.h"

#include "start/ProcessSetup.h"
#include "start/StartPlatformShared.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// An empty QT_QPA_PLATFORM counts as not set. "-platform=NAME" is recognised only once
// SplitQtOptionValues has made two arguments of it.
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

namespace {
void Say(const char* utf8) {
    WriteText(stderr, QString::fromUtf8(utf8));
}

// The handler that was in place before the guard; null while no guard is active.
QtMessageHandler g_previous = nullptr;

// What the guard says when the platform fails: its name, where it was chosen, and whether --pdf
// was asked for (which then needs a different hint).
struct CPlatformChoice {
    QString strName;   // empty: Qt's default
    QString strSource; // how it was chosen
    bool bChosenByUser = false;
    bool bPdf = false;
};
CPlatformChoice g_choice;
} // namespace

bool g_bProgramChosePlatform = false;

namespace {
CPlatformChoice ChoiceOf(int argc, char** argv) {
    CPlatformChoice choice;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if ((std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) &&
            i + 1 < argc) {
            // The value is stepped over so that it is not read as an option itself. With several
            // -platform options the last one counts.
            choice.strName = QString::fromLocal8Bit(argv[++i]);
            choice.strSource = QStringLiteral("gewählt mit -platform");
            choice.bChosenByUser = true;
        } else if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0) {
            choice.bPdf = true;
        }
    }
    // The variable is looked at only when the arguments name no platform.
    if (choice.strName.isEmpty() && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        choice.strName = qEnvironmentVariable("QT_QPA_PLATFORM");
        // After PreparePrintPlatform the variable holds the program's own list, such as
        // "xcb;offscreen", which the message must not present as the user's choice.
        choice.bChosenByUser = !g_bProgramChosePlatform;
        choice.strSource = choice.bChosenByUser ? QStringLiteral("aus QT_QPA_PLATFORM")
                                                : QStringLiteral("der Reihe nach versucht");
    }
    return choice;
}

void SayPlatformFailed() {
    QString text;
    if (!g_choice.strName.isEmpty()) {
        text = QStringLiteral("markreckon: Die Bildschirmanbindung „%1“ (%2) ließ sich nicht starten: "
                              "Qt kennt sie nicht, oder sie erreicht keinen Bildschirm.\n")
                   .arg(g_choice.strName, g_choice.strSource);
    } else {
        text = QStringLiteral("markreckon: Die Bildschirmanbindung von Qt ließ sich nicht starten; es ist "
                              "kein Bildschirm erreichbar.\n");
    }
    if (g_choice.bPdf && g_choice.bChosenByUser)
#ifdef _WIN32
        // Qt's offscreen platform on Windows has no fonts but those of QT_QPA_FONTDIR.
        text +=
            QStringLiteral("„--pdf“ braucht keinen Bildschirm: lass -platform und QT_QPA_PLATFORM weg.\n");
#else
        text += QStringLiteral("„--pdf“ braucht keinen Bildschirm: lass -platform und QT_QPA_PLATFORM weg "
                               "oder nimm „-platform offscreen“.\n");
#endif
    else if (!g_choice.bPdf)
        text += QStringLiteral("Zum Drucken ohne Bildschirm: „markreckon --pdf AUSGABE.pdf DATEI“.\n");
    Say(text.toUtf8().constData());
}

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt found no platform it could start (a display that is gone, a wrong -platform).
        SayPlatformFailed();
        // Returning would let Qt abort the process. _Exit runs no destructors or exit handlers,
        // which suits an application object that is only half built; Say has flushed the text
        // already.
        std::_Exit(1);
    }
    // A display that does not answer is tried, found missing and passed over: no warning then.
    if (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0)
        return;
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

CPlatformStartGuard::CPlatformStartGuard(int argc, char** argv) {
    // Filled before the handler is installed, since the handler may need it at the first message.
    g_choice = ChoiceOf(argc, argv);
    g_previous = qInstallMessageHandler(GuardHandler);
}

void CPlatformStartGuard::End() {
    // End may be called by hand and again by the destructor. Without this test the second call
    // would install the null left in g_previous, and so put Qt's default handler in place of
    // whatever is installed by then.
    if (!m_bActive)
        return;
    m_bActive = false;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}
