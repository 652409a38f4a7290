/*
 * Writes text and reads arguments in the system's own bytes.
 */
#include "start/ProcessSetup.h"

#include "base/NativeName.h"

#include <QByteArray>

bool WriteText(FILE* stream, const QString& text) {
    QByteArray bytes = text.toLocal8Bit();
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Buffered bytes may fail only here, on a full disk for example, so fwrite's count alone
    // proves nothing.
    const bool flushed = std::fflush(stream) == 0;
    return written == static_cast<size_t>(bytes.size()) && flushed && !std::ferror(stream);
}

QStringList ProgramArguments(int argc, char** argv) {
    return DecodeArguments(argc, argv);
}

void UseParentConsole() {}
