#pragma once
#include "widgets/Controls.h"

// Entry field for answer strings: beeps at characters other than A-E, a-e, '*' and backspace
// (and still enters them, upper-cased), shows a block caret of 8 x 15 pixels, has no context menu, and
// reports its length and caret index to its owner after every change, key release and click. Lives here
// rather than with the form because the solution import dialog uses it too.
class CAnswerEdit : public CEdit {
    Q_OBJECT
public:
    explicit CAnswerEdit(DWORD style = ES_UPPERCASE | ES_AUTOHSCROLL, QWidget* parent = nullptr);
    ~CAnswerEdit() override;

    void UpdatePosition();

    int m_nCaretIndex = 0;
    int m_nTextLength = 0;

signals:
    // Sent synchronously; with nothing connected nothing is sent.
    void answerEditNotify(int wParam);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnChange();
    // The block caret shows at once after each move and blinks at the desktop's rate.
    void RestartCaretBlink();
    QTimer* m_pCaretBlink = nullptr;
    bool m_bCaretOn = true;
};
