#include "framework/AnswerEdit.h"

#include "framework/MessageBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalBlocker>

namespace {
// A solid block caret, 8 pixels wide, while the field has the focus.
class BlockCaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

bool IsAnswerChar(QChar c) {
    char16_t u = c.unicode();
    return (u >= 'A' && u <= 'E') || (u >= 'a' && u <= 'e') || u == '*' || u == 8;
}
} // namespace

CAnswerEdit::CAnswerEdit(DWORD style, QWidget* parent) : CEdit(style | ES_UPPERCASE, parent) {
    auto* caret = new BlockCaretStyle();
    caret->setParent(this);
    setStyle(caret);
    // The owner's data exchange sets the same limit; a field without one still stops at 255.
    SetLimitText(255);
    connect(this, &QLineEdit::textChanged, this, &CAnswerEdit::OnChange);
}

CAnswerEdit::~CAnswerEdit() = default;

void CAnswerEdit::UpdatePosition() {
    m_nTextLength = static_cast<int>(text().size());
    m_nCaretIndex = cursorPosition();
}

void CAnswerEdit::OnChange() {
    // Text set around the typing path (setText) is upper-cased here like typed text.
    const QString upper = UpperCaseAnsi(text());
    if (upper != text()) {
        const int pos = cursorPosition();
        {
            QSignalBlocker quiet(this);
            setText(upper);
        }
        setCursorPosition(pos);
    }
    UpdatePosition();
    emit answerEditNotify(1);
}

bool CAnswerEdit::event(QEvent* event) {
    // The paste keys belong to the window's paste command, which cleans the clipboard text first;
    // the line edit would otherwise claim them for its own paste.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event) == QKeySequence::Paste) {
        event->ignore();
        return true;
    }
    return CEdit::event(event);
}

void CAnswerEdit::keyPressEvent(QKeyEvent* event) {
    // Only characters are filtered; navigation and shortcut keys pass silently.
    QString typed = event->text();
    if (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).unicode() == 8) &&
        !IsAnswerChar(typed.at(0)) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        MessageBeep();
    CEdit::keyPressEvent(event);
}

void CAnswerEdit::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        UpdatePosition();
        emit answerEditNotify(0);
    }
    CEdit::keyReleaseEvent(event);
}

void CAnswerEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        UpdatePosition();
        emit answerEditNotify(0);
    }
    CEdit::mouseReleaseEvent(event);
}

void CAnswerEdit::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
