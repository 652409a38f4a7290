#pragma once
#include "widgets/DialogTemplate.h"

#include <QFont>

// IDD_MARKRECKON_FORM: the main form, positions in dialog units, controls in tab order, in the font
// FormFontFor gives for the desktop's font at start (its dialog units scale with it).
DialogTemplate MarkReckonFormTemplate();

// The form's font: the desktop's face and size where the desktop names a face, else Liberation Sans
// 9 pt as the form was laid out in.
QFont FormFontFor(const QFont& desktop);

// Where the desktop names no face of its own (Qt falls back to "Sans Serif"), the whole window,
// its menus, bars and dialogs, takes the form's face in the desktop's size: one face to load
// before the window shows instead of two. A face the desktop names stays. Notes the desktop's font for
// the form first.
void UseFormFaceWhereTheDesktopNamesNone();
