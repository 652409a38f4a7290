/*
 * Walks the three length-prefixed strings of a sheet through the first bytes of a file and rejects
 * it at the first contradiction. The bytes 02 41 42 00 00 in a file of 5 move the position to 3, 4
 * and 5, which is the file's end, so they pass.
 */
#include "core/SheetBytes.h"

bool CouldBeOwnSheet(std::string_view head, int64_t nFileSize) {
    // Three strings need at least one length byte each.
    if (nFileSize < 3 || static_cast<int64_t>(head.size()) > nFileSize)
        return false;
    const auto byte = [&](int64_t at) { return static_cast<unsigned char>(head[static_cast<size_t>(at)]); };
    const auto inHead = [&](int64_t at) { return at < static_cast<int64_t>(head.size()); };
    int64_t at = 0;
    for (int string = 0; string < 3; ++string) {
        if (!inHead(at))
            return at < nFileSize; // the rest lies beyond what was read
        int64_t length = byte(at++);
        if (length == 0xFF) {
            // The length itself is cut off by the end of the head, so only its room in the file
            // can be checked.
            if (!inHead(at + 1))
                return at + 2 <= nFileSize;
            length = byte(at) | (byte(at + 1) << 8);
            at += 2;
            if (length == 0xFFFE)
                return true; // 16-bit characters: only a full read can tell
            if (length == 0xFFFF) {
                if (!inHead(at + 3))
                    return at + 4 <= nFileSize;
                length = int64_t{byte(at)} | (int64_t{byte(at + 1)} << 8) | (int64_t{byte(at + 2)} << 16) |
                         (int64_t{byte(at + 3)} << 24);
                at += 4;
            }
        }
        if (at + length > nFileSize)
            return false;
        // Text beyond the head goes unchecked here; its length still moves the position on.
        for (int64_t i = at; i < at + length && inHead(i); ++i)
            if (byte(i) < 0x20 || byte(i) == 0x7F)
                return false;
        at += length;
    }
    return at == nFileSize;
}
