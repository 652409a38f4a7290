#pragma once
#include <QIODevice>
#include <string>

// What the output files' devices share on every system: writes gathered into pieces of 64 KiB,
// each handed whole to the system (WriteOut), and the first failure's error code kept, after which
// every write is refused. The platform halves (OutputFilePosix.cpp, OutputFileWindows.cpp) say how
// a piece is written, synced and closed.
class CBufferedDevice : public QIODevice {
public:
    CBufferedDevice() { open(QIODevice::WriteOnly); }

    bool isSequential() const override { return true; }
    // errno or the Windows error code of the first failure; 0 while every write went through.
    unsigned long Error() const { return m_nError; }
    bool Flush() {
        if (m_nError == 0)
            m_nError = WriteOut(m_buffer);
        m_buffer.clear();
        return m_nError == 0;
    }

protected:
    // Writes all of data (also none); 0, or the system's error code.
    virtual unsigned long WriteOut(const std::string& data) = 0;
    // Keeps a failure of a sync or close unless an earlier one is kept already.
    void Keep(unsigned long nError) {
        if (m_nError == 0)
            m_nError = nError;
    }

    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_nError != 0)
            return -1;
        m_buffer.append(data, static_cast<size_t>(size));
        if (m_buffer.size() >= kChunk && !Flush())
            return -1;
        return size;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    unsigned long m_nError = 0;
    std::string m_buffer;
};
