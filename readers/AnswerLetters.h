#pragma once
#include "base/Win1252.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr size_t kAnswerFileBytes = 1024; // an answer file is read no further
constexpr size_t kMaxAnswers = 255;

// The answer letters ('A'-'E' and '*') of the given bytes in order, at most 255; everything else is skipped.
[[nodiscard]] CWin1252String CollectAnswerLetters(std::string_view bytes);

// The first 1024 bytes of a regular file, or nothing when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadAnswerFileHead(const QString& strPath);
