#include "readers/AnswerLetters.h"

#include "base/NativeName.h"
#include "readers/SolutionScanner.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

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

size_t CountAnswerLetters(std::string_view bytes) {
    return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), IsSolutionChar));
}

bool HoldsOtherThanAnswers(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return !IsSolutionChar(c) && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' &&
               c != '\f';
    });
}

bool LooksBinary(std::string_view bytes) {
    if (bytes.starts_with("%PDF-"))
        return true;
    // A byte order mark of UTF-16, either way round.
    auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const bool utf16 = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0 && utf16)
            continue;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) ||
            c == 0x7F)
            return true;
    }
    return false;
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
