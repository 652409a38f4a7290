#pragma once
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

// Scripted answers for message boxes and file dialogs. Each expected box takes one canned answer;
// a box or dialog nobody expected fails the test. Everything shown is recorded.
namespace Scripted {
void Reset();
void VerifyAllUsed();

// The next box is answered with `answer` (IDOK, IDYES, IDNO, IDCANCEL).
void ExpectBox(int answer);
// Boxes shown so far (text and caption as UTF-8, for readable assertions).
struct Box {
    std::string text;
    std::string caption;
    unsigned style;
};
const std::vector<Box>& Boxes();

// The next file dialog returns `path`, or cancels when nullopt.
void ExpectFileDialog(std::optional<QString> path);
const std::vector<FileDialogRequest>& FileDialogs();

int Beeps();
// Removes and returns all recorded boxes.
std::vector<Box> TakeBoxes();
} // namespace Scripted
