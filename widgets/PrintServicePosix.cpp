#include "widgets/PrintService.h"

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#include <sys/socket.h>

namespace {
// The few libcups calls used, in their C form; found in the library Qt's CUPS plugin loaded, so the
// program needs no CUPS headers and loads nothing of its own.
struct cups_option_s {
    char* name;
    char* value;
};
struct cups_dest_s {
    char* name;
    char* instance;
    int is_default;
    int num_options;
    cups_option_s* options;
};
constexpr int kIppStatusErrorFirst = 0x0400; // below: successful-ok and its variants

struct CCups {
    cups_dest_s* (*getNamedDest)(void*, const char*, const char*) = nullptr;
    const char* (*getOption)(const char*, int, cups_option_s*) = nullptr;
    void (*freeDests)(int, cups_dest_s*) = nullptr;
    int (*lastError)() = nullptr;
    const char* (*lastErrorString)() = nullptr;
    const char* (*server)() = nullptr;
    int (*port)() = nullptr;
    int (*encryption)() = nullptr;
    void* (*connect)(const char*, int, void*, int, int, int, int, int*) = nullptr;
    void (*close)(void*) = nullptr;
    bool bOk = false;
};

const CCups& Cups() {
    static const CCups cups = [] {
        CCups c;
        void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib)
            return c;
        auto take = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        c.bOk = take(c.getNamedDest, "cupsGetNamedDest") && take(c.getOption, "cupsGetOption") &&
                take(c.freeDests, "cupsFreeDests") && take(c.lastError, "cupsLastError") &&
                take(c.lastErrorString, "cupsLastErrorString") && take(c.server, "cupsServer") &&
                take(c.port, "ippPort") && take(c.encryption, "cupsEncryption") &&
                take(c.connect, "httpConnect2") && take(c.close, "httpClose");
        return c;
    }();
    return cups;
}

// The queue's name without an instance ("Büro/duplex"), as the service knows it.
QByteArray QueueName(const QString& printerName) {
    return printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

int g_nErrorBefore = 0;
QByteArray g_errorTextBefore;
} // namespace

namespace PrintService {
QString UnreachableHint() {
    return QStringLiteral("Prüfe, ob der Druckdienst (CUPS) läuft.");
}

QString StartRefusal() {
    return {}; // Qt's CUPS engine starts every job; the answer comes with JobRefusal
}

bool Reachable() {
    const CCups& cups = Cups();
    if (!cups.bOk)
        return true;
    void* http =
        cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    cups.close(http);
    return true;
}

QString Refusal(const QString& printerName) {
    const CCups& cups = Cups();
    if (!cups.bOk)
        return {};
    cups_dest_s* dest = cups.getNamedDest(nullptr, QueueName(printerName).constData(), nullptr);
    if (!dest)
        return {}; // unknown here: the job's own answer tells
    QString why;
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstrcmp(accepting, "false") == 0)
        why = QStringLiteral("Die Warteschlange des Druckdienstes ist gesperrt (cupsreject); "
                             "mit „cupsaccept %1“ nimmt sie wieder Aufträge an.")
                  .arg(QString::fromLocal8Bit(QueueName(printerName)));
    cups.freeDests(1, dest);
    return why;
}

void BeginJob() {
    const CCups& cups = Cups();
    if (!cups.bOk)
        return;
    g_nErrorBefore = cups.lastError();
    g_errorTextBefore = cups.lastErrorString() ? QByteArray(cups.lastErrorString()) : QByteArray();
}

QString JobRefusal() {
    const CCups& cups = Cups();
    if (!cups.bOk)
        return {};
    const int status = cups.lastError();
    const QByteArray text = cups.lastErrorString() ? QByteArray(cups.lastErrorString()) : QByteArray();
    // An error that stood before the job and is unchanged is no answer to it.
    if (status < kIppStatusErrorFirst || (status == g_nErrorBefore && text == g_errorTextBefore))
        return {};
    return text.isEmpty() ? QStringLiteral("Fehler %1").arg(status, 4, 16, QLatin1Char('0'))
                          : QString::fromUtf8(text);
}
} // namespace PrintService

#else
namespace PrintService {
bool Reachable() {
    return true;
}
QString UnreachableHint() {
    return QStringLiteral("Prüfe, ob der Druckdienst läuft.");
}
QString StartRefusal() {
    return {};
}
QString Refusal(const QString&) {
    return {};
}
void BeginJob() {}
QString JobRefusal() {
    return {};
}
} // namespace PrintService
#endif
