/*
 * Reads and writes binary data on a QIODevice, with numbers stored low byte first and strings
 * behind a length prefix. Every transfer goes through Read or Write, which record a failure in the
 * archive; after that, further calls do nothing. A caller can thus run a series of operations and
 * check for failure once at the end. Strings are held as Windows-1252, and 16-bit ones are
 * converted while reading.
 */
#include "base/Archive.h"

#include "base/Text.h"

namespace {
const char* const kEndOfFile = "Die Datei ist unvollständig: sie endet mitten in den Daten.";
const char* const kWriteError = "Die Daten konnten nicht geschrieben werden.";
} // namespace

// Keeps the first reason, since later failures are usually just its consequences.
void CArchive::Fail(const char* why) {
    if (!m_bFailed)
        m_pszFailure = why;
    m_bFailed = true;
}

void CArchive::Write(const void* data, size_t size) {
    if (m_bFailed || size == 0)
        return;
    // A short write counts as a failure too, not just an error return.
    if (m_pDevice->write(static_cast<const char*>(data), static_cast<qint64>(size)) !=
        static_cast<qint64>(size))
        Fail(kWriteError);
}

bool CArchive::Read(void* data, size_t size) {
    if (m_bFailed)
        return false;
    if (size == 0)
        return true;
    // After a short read the buffer may be partly filled, so its contents must not be used when
    // this returns false.
    if (m_pDevice->read(static_cast<char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        Fail(kEndOfFile);
        return false;
    }
    return true;
}

bool CArchive::ReadU16(uint16_t& v) {
    uint8_t b[2];
    if (!Read(b, 2))
        return false;
    // The bytes 34 12 give 0x1234 on any host; v stays unchanged if the read fails.
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool CArchive::ReadU32(uint32_t& v) {
    uint8_t b[4];
    if (!Read(b, 4))
        return false;
    // The casts come before the shifts, because a byte promoted to int could overflow when shifted
    // by 24.
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// The prefix takes 1, 3 or 7 bytes: length 5 is 05, length 300 is FF 2C 01. Length 0xFFFE already
// uses the long form, as that 16-bit value marks a wide string for ReadString.
void CArchive::WriteString(CWin1252View text) {
    size_t n = text.size();
    uint8_t prefix[7];
    size_t len = 0;
    if (n < 0xFF) {
        prefix[len++] = static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        prefix[len++] = 0xFF;
        prefix[len++] = static_cast<uint8_t>(n);
        prefix[len++] = static_cast<uint8_t>(n >> 8);
    } else {
        prefix[len++] = 0xFF;
        prefix[len++] = 0xFF;
        prefix[len++] = 0xFF;
        uint32_t n32 = static_cast<uint32_t>(n);
        for (int i = 0; i < 4; ++i)
            prefix[len++] = static_cast<uint8_t>(n32 >> (8 * i));
    }
    Write(prefix, len);
    Write(text.data(), n);
}

bool CArchive::ReadString(CWin1252String& text) {
    uint8_t b = 0;
    if (!ReadU8(b))
        return false;
    uint32_t n = b;
    if (b == 0xFF) {
        uint16_t w = 0;
        if (!ReadU16(w))
            return false;
        if (w == 0xFFFE) {
            // Wide-string marker: a new length prefix follows, counting 16-bit characters.
            uint8_t b2 = 0;
            if (!ReadU8(b2))
                return false;
            uint32_t chars = b2;
            if (b2 == 0xFF) {
                uint16_t w2 = 0;
                if (!ReadU16(w2))
                    return false;
                chars = w2;
                // The 32-bit count is read only after 0xFFFF; otherwise the 16-bit value stands.
                if (w2 == 0xFFFF && !ReadU32(chars))
                    return false;
            }
            return ReadWideString(chars, text);
        }
        n = w;
        if (w == 0xFFFF && !ReadU32(n))
            return false;
    }
    // Never trust the prefix further than the file goes.
    qint64 left = m_pDevice->bytesAvailable();
    // Checked before resizing, so a damaged prefix cannot demand gigabytes. A sequential device
    // cannot tell its full length; there a shortage shows up in Read.
    if (!m_pDevice->isSequential() && static_cast<qint64>(n) > left) {
        Fail(kEndOfFile);
        return false;
    }
    std::string out;
    out.resize(n);
    if (!Read(out.data(), n))
        return false;
    // Assigned last, so text keeps its old value on every failure.
    text = CWin1252String(std::move(out));
    return true;
}

bool CArchive::ReadWideString(uint32_t chars, CWin1252String& text) {
    qint64 left = m_pDevice->bytesAvailable();
    // The product is formed in 64 bits, where even the largest 32-bit count cannot overflow.
    if (static_cast<qint64>(chars) * 2 > left) {
        Fail(kEndOfFile);
        return false;
    }
    QByteArray raw(static_cast<qsizetype>(chars) * 2, Qt::Uninitialized);
    if (!Read(raw.data(), static_cast<size_t>(raw.size())))
        return false;
    QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), chars);
    // Converting back and comparing finds any loss. It sets a flag but is no failure, so the
    // string is still delivered.
    text = ToAnsi(wide);
    // A character that Windows-1252 cannot hold became '?'.
    if (FromAnsi(text) != wide)
        m_bLostCharacters = true;
    return true;
}
