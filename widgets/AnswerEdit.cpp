#include "widgets/AnswerEdit.h"

#include "widgets/MessageBox.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {
constexpr int kCaretWidth = 8;
constexpr int kCaretHeight = 15;

// The line edit's own caret is as high as the font's line; the field paints its block caret itself.
class NoLineCaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

bool IsAnswerChar(QChar c) {
    char16_t u = c.unicode();
    return (u >= 'A' && u <= 'E') || (u >= 'a' && u <= 'e') || u == '*' || u == 8;
}
} // namespace

CAnswerEdit::CAnswerEdit(DWORD style, QWidget* parent) : CEdit(style | ES_UPPERCASE, parent) {
    auto* caret = new NoLineCaretStyle();
    caret->setParent(this);
    setStyle(caret);
    m_pCaretBlink = new QTimer(this);
    connect(m_pCaretBlink, &QTimer::timeout, this, [this] {
        m_bCaretOn = !m_bCaretOn;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &CAnswerEdit::RestartCaretBlink);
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

void CAnswerEdit::inputMethodEvent(QInputMethodEvent* event) {
    // A single character from an input method is a typed key and beeps like one.
    const QString commit = event->commitString();
    if (!isReadOnly() && commit.toUcs4().size() == 1 && !IsAnswerChar(commit.at(0)))
        MessageBeep();
    CEdit::inputMethodEvent(event);
}

void CAnswerEdit::RestartCaretBlink() {
    m_bCaretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_pCaretBlink->start(flash / 2);
    else
        m_pCaretBlink->stop();
    update();
}

void CAnswerEdit::focusInEvent(QFocusEvent* event) {
    CEdit::focusInEvent(event);
    RestartCaretBlink();
}

void CAnswerEdit::focusOutEvent(QFocusEvent* event) {
    CEdit::focusOutEvent(event);
    m_pCaretBlink->stop();
    update();
}

void CAnswerEdit::paintEvent(QPaintEvent* event) {
    CEdit::paintEvent(event);
    if (!hasFocus() || !m_bCaretOn || isReadOnly())
        return;
    // The line edit's caret rectangle starts 5 pixels left of the caret and is one pixel higher
    // than the text line; the block stands centred on that line and inverts what it covers.
    const QRect line = cursorRect();
    const int lineHeight = line.height() - 1;
    const QRect block(line.left() + 5, line.top() + (lineHeight - kCaretHeight) / 2, kCaretWidth,
                      kCaretHeight);
    QStyleOptionFrame option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &option, this));
    if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(block, Qt::black);
    } else {
        painter.fillRect(block, palette().color(QPalette::Text));
    }
}
