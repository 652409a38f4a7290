/*
 * Converts between Qt's UTF-16 and single Windows-1252 bytes, one character at a time, with kHigh
 * for the bytes 0x80 to 0x9F and equal values elsewhere.
 */
#include "base/Win1252.h"

using win1252::kHigh;

char ToAnsiChar(QChar c) {
    const int byte = win1252::ByteOf(c.unicode());
    return byte < 0 ? '?' : static_cast<char>(byte);
}

QString FromAnsi(CWin1252View text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QLatin1Char(static_cast<char>(b)));
    }
    return out;
}

const QString& AnsiCharacters() {
    static const QString chars = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<size_t>(b)] = static_cast<char>(b);
        // Byte 0 is part of the text; the view takes its length from the string, so the zero does
        // not end it.
        return FromAnsi(CWin1252View(bytes));
    }();
    return chars;
}

CWin1252String ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the BMP is one '?'
        // For a pair c is still the high surrogate, which has no byte and so becomes '?', as an
        // unpaired one does.
        out.push_back(ToAnsiChar(c));
    }
    return CWin1252String(std::move(out));
}
