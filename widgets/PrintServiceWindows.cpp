#include "widgets/PrintServiceWindows.h"
#include "widgets/PrintService.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/WinApiWindows.h"

#include <winspool.h>

namespace {
// Qt's print engine says only in a warning that StartDoc failed, and calls StartPage before it
// returns, which overwrites the error code; the code is taken while the warning is given.
QtMessageHandler g_previous = nullptr;
bool g_bListening = false;
DWORD g_nStartError = 0;
bool g_bStartFailed = false;

void JobHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const DWORD code = GetLastError();
    // qErrnoWarning, which the engine uses, reports as critical.
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        message.startsWith(QLatin1String("QWin32PrintEngine::begin: "))) {
        // The first failure is the cause; what follows from it (StartPage) is not.
        if (!g_bStartFailed &&
            message.startsWith(QLatin1String("QWin32PrintEngine::begin: StartDoc failed"))) {
            g_bStartFailed = true;
            g_nStartError = code;
        }
        if (g_bStartFailed)
            return; // said by the program in German instead
    }
    if (g_previous)
        g_previous(type, context, message);
}

void StopListening() {
    if (!g_bListening)
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_bListening = false;
}

QString SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text =
        length ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed() : QString();
    if (buffer)
        LocalFree(buffer);
    return text;
}

// The printer's state from the spooler; nothing when it cannot be asked.
std::optional<DWORD> PrinterStatus(const QString& printerName) {
    std::wstring name = printerName.toStdWString();
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, &defaults))
        return std::nullopt;
    std::optional<DWORD> status;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    // A printer's description is a few kilobytes; more is no answer to trust.
    if (needed > 0 && needed < (1u << 20)) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterW(printer, 2, buffer.data(), needed, &needed))
            status = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->Status;
    }
    ClosePrinter(printer);
    return status;
}
} // namespace

namespace PrintService {
QString WindowsErrorText(unsigned long code) {
    switch (code) {
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("Zugriff verweigert: Auf diesem Drucker darf nicht gedruckt werden.");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("Auf dem Datenträger ist nicht genügend Platz.");
    case ERROR_PRINT_CANCELLED:
    case ERROR_CANCELLED:
        return QStringLiteral("Der Druckauftrag wurde abgebrochen.");
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_PRINTER_NOT_FOUND:
        return QStringLiteral("Der Drucker ist der Druckwarteschlange nicht bekannt.");
    case ERROR_PRINTER_DELETED:
        return QStringLiteral("Der Drucker wurde entfernt.");
    case RPC_S_SERVER_UNAVAILABLE:
        return QStringLiteral("Die Druckwarteschlange (Dienst „Spooler“) ist nicht erreichbar.");
    default:
        break;
    }
    const QString system = SystemText(static_cast<DWORD>(code));
    return system.isEmpty() ? QStringLiteral("Windows-Fehler %1.").arg(code)
                            : QStringLiteral("Windows-Fehler %1: %2").arg(code).arg(system);
}

bool Reachable() {
    // Only a spooler that does not answer is unreachable; any other failure is left to the job.
    DWORD needed = 0, count = 0;
    if (EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count))
        return true;
    const DWORD error = GetLastError();
    return error != RPC_S_SERVER_UNAVAILABLE && error != RPC_S_SERVER_TOO_BUSY;
}

QString UnreachableHint() {
    return QStringLiteral("Prüfe, ob die Druckwarteschlange (Dienst „Spooler“) läuft.");
}

QString Refusal(const QString& printerName) {
    // A paused or offline printer keeps the job until it is back; only one being removed takes none.
    const std::optional<DWORD> status = PrinterStatus(printerName);
    if (status && (*status & PRINTER_STATUS_PENDING_DELETION))
        return QStringLiteral("Der Drucker wird gerade entfernt.");
    return {};
}

void BeginJob() {
    StopListening();
    g_bStartFailed = false;
    g_nStartError = 0;
    g_previous = qInstallMessageHandler(JobHandler);
    g_bListening = true;
}

QString StartRefusal() {
    StopListening();
    if (!g_bStartFailed)
        return {};
    return g_nStartError ? WindowsErrorText(g_nStartError)
                         : QStringLiteral("Die Druckwarteschlange nennt keinen Grund.");
}

QString JobRefusal() {
    // The spooler's answer to a job that started comes later, in its queue; Qt waits for none.
    StopListening();
    return {};
}
} // namespace PrintService
