// The answer collector on the head of an answer file, and the reading of that head from disk.
#include "dialogs/AnswerImport.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string letters = CollectAnswerLetters(in.substr(0, kAnswerFileBytes)).Bytes();
    if (letters.size() > kMaxAnswers)
        std::abort();
    // Second, independent reading: the collected letters must be exactly the stars and A to E of
    // the head, in order, up to the cap.
    size_t next = 0;
    for (char c : in.substr(0, kAnswerFileBytes)) {
        if (c != '*' && (c < 'A' || c > 'E'))
            continue;
        if (next == kMaxAnswers)
            break;
        // The bound is tested before the index, so a result that is too short aborts here; one
        // that is too long is caught after the loop.
        if (next >= letters.size() || letters[next++] != c)
            std::abort();
    }
    if (next != letters.size())
        std::abort();

    static const std::string path = [] {
        char name[] = "/tmp/fuzz_import_answers_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);

        return std::string(name);
    }();
    {
        // The block closes the stream, which flushes the bytes before the reader opens the file.
        // Only the name lasts between runs; the file is recreated each time.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(in.data(), static_cast<std::streamsize>(in.size()));
    }
    std::optional<std::string> head = ReadAnswerFileHead(QString::fromStdString(path));
    std::remove(path.c_str()); // libFuzzer ends without running exit handlers
    if (!head || *head != in.substr(0, kAnswerFileBytes))
        std::abort();
    return 0;
}
