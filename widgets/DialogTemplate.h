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
    // Screen readers' name of the control: the label that names it, or the name itself.
    int labelFor = 0;           // a static or group box: the id of the control it labels
    const char* name = nullptr; // the control's name, where no label gives it
};

// The template pairs a label with its control, as QLabel::setBuddy does: screen readers name the
// control after the label's text (without access key, line breaks and final colon).
inline CtlSpec LabelFor(int id, CtlSpec label) {
    label.labelFor = id;
    return label;
}
// The control's name given outright: where no label names it, or its text does not say what it does
// (a button "...").
inline CtlSpec Named(const char* name, CtlSpec control) {
    control.name = name;
    return control;
}

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    std::vector<CtlSpec> controls;
    bool sysMenu = true;    // title bar with close box
    bool appWindow = false; // own taskbar button
    // The template's own font (family, points); without one the application font is used.
    const char* fontFace = nullptr;
    double fontPoints = 0;
};
