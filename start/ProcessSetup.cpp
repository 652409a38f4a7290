/*
 * Gives the process its names, locale, German Qt texts and error wording. SetUpApplication reads
 * GetProgramInfo and needs the application object, so SetProgramInfo and that object's
 * construction come before it.
 */
#include "start/ProcessSetup.h"

#include "base/ProgramInfo.h"
#include "base/StringTable.h"
#include "base/Text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

bool InstallGermanQtTranslations() {
    // Set only after a successful load, so a failed call can be repeated and a successful one
    // installs nothing twice.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    bool loaded = t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#ifdef Q_OS_WIN
    // Qt's DLLs lie beside the program there, so its translations are the program's own.
    if (!loaded)
        loaded = t->load(QStringLiteral("qtbase_de"),
                         QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
#endif
    if (!loaded) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void SetUpProcessLocale() {
    // As Qt does at start, so also where no application object came first.
    std::setlocale(LC_ALL, "");
    // Has to follow the LC_ALL call, which under de_DE would otherwise bring back the decimal
    // comma.
    std::setlocale(LC_NUMERIC, "C");
}

void SetUpApplication() {
    QCoreApplication::setOrganizationName(GetProgramInfo().strCompany);
    QCoreApplication::setApplicationName(FromAnsi(ProgramTitle()));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARKRECKON_VERSION));
    // Qt's application constructor may set the locale from the environment, so the numeric reset
    // comes after it.
    SetUpProcessLocale();
    InstallGermanQtTranslations();
}

namespace {
constexpr UINT kErrorCaptionId = 61446; // the import dialogs' IDS_ERROR_CAPTION
}

QString ErrorCaption() {
    return LoadQString(kErrorCaptionId, "Fehler");
}

int ReportInvalidArguments(const CCommandLineInfo& info) {
    WriteText(stderr, QStringLiteral("markreckon: ") + info.m_strError +
                          QStringLiteral("\nWeitere Informationen mit „markreckon --help“.\n"));
    // Keeps wrong arguments apart from the 1 of a failed run.
    return 2;
}
