#pragma once
#include "widgets/Dialog.h"

// "Info über MarkReckon": version, description and the main icon.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
