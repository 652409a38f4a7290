#pragma once
#include "base/Types.h"
#include "base/Win1252.h"

#include <functional>
#include <string>

class QWidget;

// One box as the program asked for it; text and caption are Windows-1252 bytes.
struct MessageBoxRequest {
    CWin1252String text;
    CWin1252String caption;
    UINT style = MB_OK;
    QWidget* owner = nullptr;
};

// Shows a modal box and returns IDOK, IDYES, IDNO or IDCANCEL.
int MessageBox(CWin1252View text, CWin1252View caption, UINT style = MB_OK, QWidget* owner = nullptr);

// How many boxes were asked for so far, real or scripted: a control can tell that a step of its
// own ran into a box (whose modal run swallows the mouse release).
unsigned MessageBoxCount();

// Replaces the real box (tests script the answers); an empty function restores it.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// The beep of an edit control for an unexpected character; tests observe it.
void MessageBeep();
void SetBeepHandler(std::function<void()> handler);
