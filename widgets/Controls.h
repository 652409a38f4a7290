#pragma once
#include "base/Types.h"
#include "base/Win1252.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>

class QTimer;
class QToolButton;

// Upper case as an ES_UPPERCASE field converts it: a letter whose capital Windows-1252 cannot hold
// (such as the micro sign) stays as it is instead of becoming '?' later.
QString UpperCaseAnsi(QString text);

// Edit control with Win32 style bits: upper-case, digits only, read-only, centred, and a typing
// limit that stops typing and pasting but never cuts text that the program sets.
class CEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CEdit(DWORD style = ES_AUTOHSCROLL, QWidget* parent = nullptr);
    DWORD GetStyle() const { return m_dwStyle; }
    void SetLimitText(int nMax); // 0 = no limit
    int GetLimitText() const { return m_nLimit; }
    // Program-set text, Windows-1252; upper-cased for ES_UPPERCASE like the control does. Always
    // reported as a change, also when the field already held that text.
    void SetWindowText(CWin1252View text);
    // Whether the field shows this text already (after its case conversion).
    bool HoldsText(CWin1252View text) const;
    CWin1252String GetWindowText() const;
    // Inserts the clipboard text at the caret within the typing limit (the edit control's paste).
    void Paste();
    // Text from outside entering at the caret, as Paste, a middle-click, a drop or an input
    // method's commit of several characters bring it: the owner's paste filter, then the first
    // line without control characters, digits only for ES_NUMBER, cut to the typing limit.
    void InsertPasted(const QString& text);
    // The owner's cleaning of such text; none leaves it as it is.
    void SetPasteFilter(std::function<QString(const QString&)> filter);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class CEditValidator;
    QString ShownForm(CWin1252View text) const;
    // What of text fits when `replaced` characters of the field give way to it.
    QString FitPasted(QString text, qsizetype replaced, bool bFiltered) const;
    std::function<QString(const QString&)> m_fnPasteFilter;
    DWORD m_dwStyle;
    int m_nLimit = 0;
    // While the user's input is handled: the length before it, which the limit is checked against.
    bool m_bUserInput = false;
    qsizetype m_nLengthBefore = 0;
};

// Up-down control: steps the buddy field's number within its range and tells its owner through
// the onScroll callback with SB_THUMBPOSITION per step and SB_ENDSCROLL when the step ends.
class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(DWORD style = 0, QWidget* parent = nullptr);
    void SetBuddy(CEdit* buddy);
    CEdit* GetBuddy() const { return m_pBuddy; }
    void SetRange(int lower, int upper);
    int GetPos() const;
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // One step as a click on an arrow or an arrow key does (+1 up, -1 down).
    void Step(int delta);
    void EndScroll();

    std::function<void(UINT code, UINT pos, CSpinButtonCtrl* ctrl)> onScroll;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The arrow of the running click while the mouse still holds it down, else null.
    QToolButton* HeldArrow() const;
    // One step of the arrow being clicked; the next follows after nextDelay ms while it is held.
    void ArrowStep(int nextDelay);

    DWORD m_dwStyle;
    CEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    QTimer* m_pRepeat = nullptr;
    int m_nRepeatDelta = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
