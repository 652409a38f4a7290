/*
 * Shows the program's About box: a fixed template supplies the texts and positions, and the
 * constructor then fits the program icon into the one picture control.
 */
#include "window/AboutDlg.h"

#include "window/LazyIcon.h"
#include "window/Resource.h"

#include <QIcon>
#include <QLabel>

namespace {
const DialogTemplate kAboutBox{
    IDD_ABOUTBOX,
    "Info über MarkReckon",
    250,
    178,
    {
        Named("MarkReckon", {IDC_STATIC, Ctl::Icon, "IDR_MAINFRAME", 218, 10, 21, 20}),
        {IDC_STATIC, Ctl::Static, "MarkReckon, Version 2.5", 10, 38, 230, 8, SS_CENTER},
        {IDC_STATIC, Ctl::Static,
         "Programm zum Ermitteln von erreichten Punktzahlen bei IMPP-Prüfungen und Klausuren\n"
         "(mit integriertem Notenrechner).",
         10, 54, 230, 32, SS_CENTER},
        {IDC_STATIC, Ctl::GroupBox, "HINWEIS", 7, 94, 236, 52},
        {IDC_STATIC, Ctl::Static, "", 14, 107, 222, 34},
        {IDOK, Ctl::DefButton, "OK", 100, 155, 50, 14, WS_TABSTOP | WS_GROUP},
    },
};
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kAboutBox, parent) {
    // The icon's label is recognised by its object name. If no label carries that name, the loop
    // sets no picture and nothing reports it.
    for (QWidget* w : Controls())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->objectName() == QLatin1String("IDR_MAINFRAME")) {
            // An icon control takes the icon's own size, 32 x 32 pixels.
            label->resize(32, 32);
            // Rendered at the label's own 32 x 32, so the picture fills it exactly.
            label->setPixmap(ProgramIcon(QStringLiteral(":/icons/markreckon.svg")).pixmap(32, 32));
        }
}
