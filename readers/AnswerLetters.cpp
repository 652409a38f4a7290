#include "readers/AnswerLetters.h"

#include "base/NativeName.h"
#include "readers/SolutionScanner.h"

#include <QFile>
#include <QFileInfo>

CWin1252String CollectAnswerLetters(std::string_view bytes) {
    CWin1252String out;
    for (char c : bytes) {
        if (out.size() >= kMaxAnswers)
            break;
        if (IsSolutionChar(c))
            out += c;
    }
    return out;
}

std::optional<std::string> ReadAnswerFileHead(const QString& strPath) {
    // Only regular files: a folder cannot be read, a pipe or a device might block or never end.
    if (strPath.isEmpty() || !NativeFileInfo(strPath).bFile)
        return std::nullopt;
    QFile file;
    if (OpenNativeForReading(file, strPath) != 0)
        return std::nullopt;
    std::string head(kAnswerFileBytes, '\0');
    qint64 got = file.read(head.data(), static_cast<qint64>(head.size()));
    file.close();
    if (got < 0)
        return std::nullopt;
    head.resize(static_cast<size_t>(got));
    return head;
}
