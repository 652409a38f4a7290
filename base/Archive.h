#pragma once
#include "base/Win1252.h"

#include <QIODevice>
#include <cstdint>
#include <string>

// Byte stream of a document. Reading past the end sets the failure flag instead of throwing;
// a string whose length prefix claims more bytes than remain fails at once, without allocating.
class CArchive {
public:
    enum Mode { store, load };
    CArchive(QIODevice* device, Mode mode) : m_pDevice(device), m_mode(mode) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    // Whether a load has read every byte there is.
    bool AtEnd() const { return m_pDevice->atEnd(); }
    bool Failed() const { return m_bFailed; }
    // Why it failed, in German, for the user.
    const char* FailureText() const { return m_pszFailure; }
    // Whether a wide string that was read held characters outside Windows-1252 (now '?').
    bool LostCharacters() const { return m_bLostCharacters; }

    void Write(const void* data, size_t size);
    bool Read(void* data, size_t size);
    // Length-prefixed single-byte string: 1 byte below 0xFF, FF + 16 bit below 0xFFFF, else FF FFFF + 32 bit.
    void WriteString(CWin1252View text);
    bool ReadString(CWin1252String& text);

    void Fail(const char* why);

private:
    bool ReadU8(uint8_t& v) { return Read(&v, 1); }
    bool ReadU16(uint16_t& v);
    bool ReadU32(uint32_t& v);
    bool ReadWideString(uint32_t chars, CWin1252String& text);

    QIODevice* m_pDevice;
    Mode m_mode;
    bool m_bFailed = false;
    bool m_bLostCharacters = false;
    const char* m_pszFailure = "";
};
