#include "widgets/Controls.h"

#include "base/Text.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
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

QString CEdit::ShownForm(CWin1252View text) const {
    // The control holds at most maxLength() characters; converting more of a huge string would
    // only cost memory.
    QString q = FromAnsi(text.substr(0, static_cast<size_t>(maxLength())));
    if (m_dwStyle & ES_UPPERCASE)
        q = UpperCaseAnsi(q);
    return q;
}

bool CEdit::HoldsText(CWin1252View text) const {
    return ShownForm(text) == QLineEdit::text();
}

void CEdit::SetWindowText(CWin1252View text) {
    // Like a Win32 edit control, program-set text leaves the caret at the start and counts as a
    // change even when it equals what the field holds; the change is reported once the caret
    // stands there, so owners show question 1 of the new text.
    const QString q = ShownForm(text);
    const bool wasBlocked = blockSignals(true);
    setText(q);
    setCursorPosition(0);
    blockSignals(wasBlocked);
    if (!wasBlocked)
        emit textChanged(QLineEdit::text());
}

CWin1252String CEdit::GetWindowText() const {
    return ToAnsi(text());
}

void CEdit::SetPasteFilter(std::function<QString(const QString&)> filter) {
    m_fnPasteFilter = std::move(filter);
}

QString CEdit::FitPasted(QString text, qsizetype replaced, bool bFiltered) const {
    if (bFiltered && m_fnPasteFilter)
        text = m_fnPasteFilter(text);
    // A single-line edit takes the text up to the first line break. Other control characters would
    // stand unseen in the field and in the file; a tab keeps its gap as a blank.
    qsizetype br = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (br >= 0)
        text.truncate(br);
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t'))
            clean += QLatin1Char(' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    }
    if (m_nLimit > 0) {
        qsizetype room = m_nLimit - (QLineEdit::text().size() - replaced);
        if (room < 0)
            room = 0;
        if (clean.size() > room)
            clean.truncate(room);
    }
    return clean;
}

void CEdit::InsertPasted(const QString& text) {
    if (isReadOnly())
        return;
    const QString fitted = FitPasted(text, selectedText().size(), true);
    if (m_dwStyle & ES_NUMBER) {
        for (QChar c : fitted)
            if (!c.isDigit()) {
                QApplication::beep();
                return;
            }
    }
    insert(fitted);
}

void CEdit::Paste() {
    InsertPasted(QApplication::clipboard()->text());
}

void CEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The line edit would paste the selection as it stands.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            InsertPasted(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CEdit::dropEvent(QDropEvent* event) {
    // The line edit would insert the dropped text as it stands.
    const QMimeData* mime = event->mimeData();
    if (isReadOnly() || !mime || !mime->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    event->acceptProposedAction();
    InsertPasted(mime->text());
    // Ends the drop caret the line edit showed while the text hovered over it.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
}

void CEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // One character is a key of the input method, typed like any key; more at once is text from
    // elsewhere and is cleaned like a paste. Either way it stops at the typing limit.
    const bool typed = commit.toUcs4().size() <= 1;
    const qsizetype replaced = hasSelectedText() ? selectedText().size() : event->replacementLength();
    const QString fitted = FitPasted(commit, replaced, !typed);
    if (fitted == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&changed);
    event->accept();
}

void CEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Its paste would insert the clipboard text past the typing limit. The entry is known by the
    // line edit's own (translated) text.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &CEdit::Paste);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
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
    // Named by what they do: the arrows alone say nothing to a screen reader.
    m_pUp->setAccessibleName(QStringLiteral("Erhöhen"));
    m_pDown->setAccessibleName(QStringLiteral("Verringern"));
    for (QToolButton* b : {m_pUp, m_pDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    setFocusPolicy(Qt::NoFocus);
    // Like the Win32 control: a step when the arrow goes down, repeated while it is held, and the
    // end of the scroll when it is released. A step that shows a box ends the click there: the box
    // takes the release, so a repeat started or kept after it would never stop.
    m_pRepeat = new QTimer(this);
    m_pRepeat->setSingleShot(true);
    connect(m_pRepeat, &QTimer::timeout, this, [this] {
        if (HeldArrow()) {
            ArrowStep(50);
            return;
        }
        // The release never reached the arrow (taken by some other window): the click ends here.
        QToolButton* arrow = m_nRepeatDelta > 0 ? m_pUp : m_pDown;
        if (arrow->isDown()) {
            arrow->setDown(false);
            EndScroll();
        }
    });
    auto press = [this](int delta) {
        m_nRepeatDelta = delta;
        ArrowStep(400);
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

QToolButton* CSpinButtonCtrl::HeldArrow() const {
    QToolButton* arrow = m_nRepeatDelta > 0 ? m_pUp : m_pDown;
    if (!arrow->isDown() || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return nullptr;
    return arrow;
}

void CSpinButtonCtrl::ArrowStep(int nextDelay) {
    // Stopped before the step: a timer left running would fire inside a box's modal run.
    m_pRepeat->stop();
    const unsigned boxes = MessageBoxCount();
    Step(m_nRepeatDelta);
    if (MessageBoxCount() != boxes) {
        // The release went to the box; the arrow comes up and the scroll ends here.
        QToolButton* arrow = m_nRepeatDelta > 0 ? m_pUp : m_pDown;
        arrow->setDown(false);
        EndScroll();
        return;
    }
    m_pRepeat->start(nextDelay);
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
