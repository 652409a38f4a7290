#pragma once
#include "base/Types.h"

#include <vector>

// A dialog or form described as a resource script does: controls in template (and tab) order,
// positions in dialog units. Texts are UTF-8.
enum class Ctl {
    Edit,
    AnswerEdit,
    Static,
    Icon,
    GroupBox,
    Button,
    DefButton,
    Radio,
    Check,
    DropList,
    UpDown
};

constexpr int IDC_STATIC = -1;

struct CtlSpec {
    int id;
    Ctl kind;
    const char* text;
    int x, y, cx, cy;
    DWORD style = 0;
    std::vector<const char*> items = {}; // initial items of a drop-down list
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    std::vector<CtlSpec> controls;
    bool sysMenu = true;    // title bar with close box
    bool appWindow = false; // own taskbar button
    // The template's own font (family, points); without one the application font is used.
    const char* fontFace = nullptr;
    int fontPoints = 0;
};
