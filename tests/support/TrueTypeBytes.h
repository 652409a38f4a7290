#pragma once
// Big-endian fields and the table checksum of a TrueType file, read independently of the
// subsetter so that its output can be checked against them. Header only: the fuzz target, which
// links no test support, includes it as well.
#include <QByteArray>

namespace TrueTypeBytes {
inline quint16 U16(const QByteArray& b, qsizetype pos) {
    return static_cast<quint16>((static_cast<quint8>(b.at(pos)) << 8) | static_cast<quint8>(b.at(pos + 1)));
}
inline quint32 U32(const QByteArray& b, qsizetype pos) {
    return (quint32{U16(b, pos)} << 16) | U16(b, pos + 2);
}
// The sum of the big-endian words, the last one padded with zeros.
inline quint32 Checksum(QByteArray b) {
    while (b.size() % 4)
        b.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < b.size(); i += 4)
        sum += U32(b, i);
    return sum;
}
// The tag of the first table in the file's directory whose checksum is wrong (head's summed with
// its checkSumAdjustment as zero); empty when every one is right.
inline QByteArray TableWithWrongChecksum(const QByteArray& file) {
    if (file.size() < 12)
        return QByteArrayLiteral("<directory>");
    for (qsizetype i = 0; i < qsizetype{U16(file, 4)}; ++i) {
        const qsizetype rec = 12 + i * 16;
        if (rec + 16 > file.size())
            return QByteArrayLiteral("<directory>");
        QByteArray table = file.mid(U32(file, rec + 8), U32(file, rec + 12));
        if (file.mid(rec, 4) == "head" && table.size() >= 12)
            table.replace(8, 4, QByteArray(4, '\0'));
        if (Checksum(table) != U32(file, rec + 4))
            return file.mid(rec, 4);
    }
    return {};
}
} // namespace TrueTypeBytes
