#pragma once
#include "widgets/DialogTemplate.h"

// IDD_MARKRECKON_FORM: the main form, positions in dialog units, controls in tab order.
const DialogTemplate& MarkReckonFormTemplate();

// Where the desktop names no face of its own (Qt falls back to "Sans Serif"), the whole window,
// its menus, bars and dialogs, takes the form's face in the desktop's size: one face to load
// before the window shows instead of two. A face the desktop names stays.
void UseFormFaceWhereTheDesktopNamesNone();
