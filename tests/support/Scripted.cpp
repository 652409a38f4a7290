/*
 * Answers message boxes and file dialogs from queues that the test fills beforehand, and records
 * each request. Reset installs the handlers and empties all the state, which is global to the
 * binary; the Expect functions then add answers, and the handlers take them in the same order.
 * VerifyAllUsed reports leftovers, so it has to run before the next Reset clears them.
 */
#include "support/Scripted.h"

#include "base/Clock.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "widgets/Dialog.h"

#include <deque>
#include <gtest/gtest.h>

namespace {
std::deque<int> g_boxAnswers;
std::vector<Scripted::Box> g_boxes;
std::deque<std::optional<QString>> g_files;
std::vector<FileDialogRequest> g_fileRequests;
int g_beeps = 0;

int OnBox(const MessageBoxRequest& r) {
    Scripted::Box box{FromAnsi(r.text).toStdString(), FromAnsi(r.caption).toStdString(), r.style};
    // Recorded before the answer is looked up, so an unexpected box is listed as well.
    g_boxes.push_back(box);
    if (g_boxAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
        // The test has failed, but the code that asked still needs an answer to go on. The mask
        // drops icon and other bits: a plain OK box gets IDOK, a yes/no box IDCANCEL.
        return (r.style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
    int answer = g_boxAnswers.front();
    g_boxAnswers.pop_front();
    return answer;
}

std::optional<QString> OnFile(const FileDialogRequest& r) {
    g_fileRequests.push_back(r);
    // An empty queue is a failure, whereas a queued nullopt is a scripted cancel.
    if (g_files.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    auto path = g_files.front();
    g_files.pop_front();
    return path;
}
} // namespace

namespace Scripted {
void Reset() {
    g_boxAnswers.clear();
    g_boxes.clear();
    g_files.clear();
    g_fileRequests.clear();
    g_beeps = 0;
    SetMessageBoxHandler(OnBox);
    SetFileDialogHandler(OnFile);
    SetBeepHandler([] { ++g_beeps; });
    // The string filter and the clock are set back to empty values, so a replacement made by one
    // test does not reach the next.
    SetStringTableFilter({});
    SetClock({});
    ClearModalHooks();
}

void VerifyAllUsed() {
    EXPECT_TRUE(g_boxAnswers.empty()) << g_boxAnswers.size() << " scripted message box(es) never shown";
    EXPECT_TRUE(g_files.empty()) << g_files.size() << " scripted file dialog(s) never shown";
    EXPECT_EQ(PendingModalHooks(), 0u) << "scripted dialog(s) never opened";
}

void ExpectBox(int answer) {
    g_boxAnswers.push_back(answer);
}
const std::vector<Box>& Boxes() {
    return g_boxes;
}
std::vector<Box> TakeBoxes() {
    // Leaves an empty record behind, so a later check sees just the boxes shown since.
    return std::exchange(g_boxes, {});
}
void ExpectFileDialog(std::optional<QString> path) {
    g_files.push_back(std::move(path));
}
const std::vector<FileDialogRequest>& FileDialogs() {
    return g_fileRequests;
}
int Beeps() {
    return g_beeps;
}
} // namespace Scripted
