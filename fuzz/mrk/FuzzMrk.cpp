// The .mrk loader on arbitrary bytes: never crash, leak, or allocate more than the input justifies.
#include "core/Data.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    CData sheet;
    sheet.Serialize(ar);
    if (!ar.Failed()) {
        // What was read must store back to a prefix-equivalent form and read again the same.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        CArchive store(&out, CArchive::store);
        sheet.Serialize(store);
        QByteArray again = out.data();
        QBuffer in(&again);
        in.open(QIODevice::ReadOnly);
        CArchive reload(&in, CArchive::load);
        CData copy;
        copy.Serialize(reload);
        if (reload.Failed() || copy.m_strAnswers != sheet.m_strAnswers ||
            copy.m_strSolutions != sheet.m_strSolutions || copy.m_strComment != sheet.m_strComment)
            __builtin_trap();
    }
    return 0;
}
