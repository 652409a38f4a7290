/*
 * Shows message boxes and sounds the beep, each through a replaceable handler. MessageBox counts
 * the call, packs its arguments into a request and gives that to the handler if one is set, else
 * to ShowReal, which turns the style bits into the icon and buttons of a QMessageBox. Handlers and
 * counter are shared by the whole program.
 */
#include "widgets/MessageBox.h"

#include "base/Text.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Built on first use, so a handler can be set even while other files' statics are still being
// initialised.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}
std::function<void()>& Beep() {
    static std::function<void()> beep;
    return beep;
}

int ShowReal(const MessageBoxRequest& r) {
    // Without an owner the active window takes its place, so the box still belongs to a window of
    // the program.
    QWidget* owner = r.owner ? r.owner : QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(FromAnsi(r.caption));
    box.setText(FromAnsi(r.text));
    // The style packs icon and button set into one number, so each is masked out before comparing;
    // an unlisted icon value leaves the box without one.
    switch (r.style & MB_ICONMASK) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (r.style & MB_TYPEMASK) {
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the close box answer Cancel, not No.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return (r.style & MB_TYPEMASK) == MB_YESNO ? IDNO
                                                   : ((r.style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL);
    }
}

unsigned& BoxCount() {
    static unsigned count = 0;
    return count;
}
} // namespace

unsigned MessageBoxCount() {
    return BoxCount();
}

int MessageBox(CWin1252View text, CWin1252View caption, UINT style, QWidget* owner) {
    // Counted before the box runs, so the number has already risen while it is open, and scripted
    // answers count as well.
    ++BoxCount();
    MessageBoxRequest request{text, caption, style, owner};
    if (Handler())
        return Handler()(request);
    return ShowReal(request);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

void MessageBeep() {
    if (Beep())
        Beep()();
    else
        QApplication::beep();
}

// An empty function brings the application's beep back.
void SetBeepHandler(std::function<void()> handler) {
    Beep() = std::move(handler);
}
