#include "framework/Controls.h"

#include "framework/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

// Applies the style's case conversion, digit filter and typing limit to what the user enters.
class CEditValidator : public QValidator {
public:
    explicit CEditValidator(CEdit* edit) : QValidator(edit), m_pEdit(edit) {}
    State validate(QString& input, int& /*pos*/) const override {
        DWORD style = m_pEdit->m_dwStyle;
        if (style & ES_UPPERCASE)
            input = UpperCaseAnsi(input);
        if (style & ES_NUMBER) {
            for (QChar c : input)
                if (!c.isDigit())
                    return Invalid;
        }
        int limit = m_pEdit->m_nLimit;
        // Only the user's input is limited; a text already over the limit (set by the program) may
        // still be shortened. (The edit already holds the new text here, so the length before the
        // input is kept by the edit.)
        if (limit > 0 && m_pEdit->m_bUserInput && input.size() > limit &&
            input.size() > m_pEdit->m_nLengthBefore)
            return Invalid;
        return Acceptable;
    }

private:
    CEdit* m_pEdit;
};

QString UpperCaseAnsi(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar upper = text[i].toUpper();
        if (upper != text[i] && (ToAnsiChar(upper) != '?' || ToAnsiChar(text[i]) == '?'))
            text[i] = upper;
    }
    return text;
}

CEdit::CEdit(DWORD style, QWidget* parent) : QLineEdit(parent), m_dwStyle(style) {
    setValidator(new CEditValidator(this));
    setReadOnly(style & ES_READONLY);
    if (style & ES_READONLY) {
        // Read-only fields show the window's surface, as on Windows, so nobody tries to type there.
        QPalette pal = palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        setPalette(pal);
    }
    if (style & ES_CENTER)
        setAlignment(Qt::AlignCenter);
}

void CEdit::SetLimitText(int nMax) {
    m_nLimit = nMax > 0 ? nMax : 0;
}

void CEdit::SetWindowText(const std::string& text) {
    // The control holds at most maxLength() characters; converting more of a huge string would
    // only cost memory.
    QString q = FromAnsi(std::string_view(text).substr(0, static_cast<size_t>(maxLength())));
    if (m_dwStyle & ES_UPPERCASE)
        q = UpperCaseAnsi(q);
    if (q == QLineEdit::text())
        return;
    // Like a Win32 edit control, program-set text leaves the caret at the start; the change is
    // reported once the caret stands there, so owners show question 1 of the new text.
    const bool wasBlocked = blockSignals(true);
    setText(q);
    setCursorPosition(0);
    blockSignals(wasBlocked);
    if (!wasBlocked)
        emit textChanged(QLineEdit::text());
}

std::string CEdit::GetWindowText() const {
    return ToAnsi(text());
}

void CEdit::Paste() {
    if (isReadOnly())
        return;
    QString clip = QApplication::clipboard()->text();
    // A single-line edit takes the text up to the first line break.
    qsizetype br = clip.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (br >= 0)
        clip.truncate(br);
    if (m_nLimit > 0) {
        qsizetype room = m_nLimit - (text().size() - selectedText().size());
        if (room < 0)
            room = 0;
        if (clip.size() > room)
            clip.truncate(room);
    }
    if (m_dwStyle & ES_NUMBER) {
        for (QChar c : clip)
            if (!c.isDigit()) {
                QApplication::beep();
                return;
            }
    }
    insert(clip);
}

bool CEdit::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop: {
        const bool outer = !m_bUserInput;
        if (outer) {
            m_bUserInput = true;
            m_nLengthBefore = text().size();
        }
        const bool handled = QLineEdit::event(event);
        if (outer)
            m_bUserInput = false;
        return handled;
    }
    default:
        return QLineEdit::event(event);
    }
}

void CEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        Paste();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

CSpinButtonCtrl::CSpinButtonCtrl(DWORD style, QWidget* parent)
    : QWidget(parent), m_dwStyle(style), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this)) {
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_pUp, m_pDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    setFocusPolicy(Qt::NoFocus);
    // Like the Win32 control: a step when the arrow goes down, repeated while it is held, and the
    // end of the scroll when it is released.
    m_pRepeat = new QTimer(this);
    connect(m_pRepeat, &QTimer::timeout, this, [this] {
        m_pRepeat->setInterval(50);
        Step(m_nRepeatDelta);
    });
    auto press = [this](int delta) {
        m_nRepeatDelta = delta;
        Step(delta);
        m_pRepeat->start(400);
    };
    auto release = [this] {
        m_pRepeat->stop();
        EndScroll();
    };
    connect(m_pUp, &QToolButton::pressed, this, [press] { press(+1); });
    connect(m_pDown, &QToolButton::pressed, this, [press] { press(-1); });
    connect(m_pUp, &QToolButton::released, this, release);
    connect(m_pDown, &QToolButton::released, this, release);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent*) {
    int h = height() / 2;
    m_pUp->setGeometry(0, 0, width(), h);
    m_pDown->setGeometry(0, h, width(), height() - h);
}

void CSpinButtonCtrl::SetBuddy(CEdit* buddy) {
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy && (m_dwStyle & UDS_ARROWKEYS))
        m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
}

int CSpinButtonCtrl::GetPos() const {
    return m_nPos;
}

void CSpinButtonCtrl::Step(int delta) {
    if (m_pBuddy) {
        bool ok = false;
        int typed = m_pBuddy->text().trimmed().toInt(&ok);
        if (ok)
            m_nPos = typed;
    }
    int lo = std::min(m_nLower, m_nUpper), hi = std::max(m_nLower, m_nUpper);
    if (m_nLower > m_nUpper)
        delta = -delta;
    m_nPos = std::clamp(m_nPos + delta, lo, hi);
    if (m_pBuddy && (m_dwStyle & UDS_SETBUDDYINT)) {
        QString text = QString::number(m_nPos);
        if (m_pBuddy->text() != text)
            m_pBuddy->setText(text);
    }
    if (onScroll)
        onScroll(SB_THUMBPOSITION, static_cast<UINT>(m_nPos), this);
}

void CSpinButtonCtrl::EndScroll() {
    if (onScroll)
        onScroll(SB_ENDSCROLL, static_cast<UINT>(m_nPos), this);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBuddy && isEnabled()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                Step(key->key() == Qt::Key_Up ? +1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !key->isAutoRepeat()) {
                EndScroll();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
