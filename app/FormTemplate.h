#pragma once
#include "framework/DialogTemplate.h"

// IDD_MARKRECKON_FORM: the main form, positions in dialog units, controls in tab order.
const DialogTemplate& MarkReckonFormTemplate();
