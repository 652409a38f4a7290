#pragma once
#include "core/MarkReckonDoc.h"
#include "window/MarkReckonView.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolBar;

// The main window: menu, toolbar, status bar and the form view. It also carries out the
// single-document commands (New, Open, Save, Save As, recent files, Exit) for the one document;
// those live in FrameDocument.cpp, the lock-key panes' query in LockStates.
struct PrintOutcome;
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CMarkReckonDoc* GetActiveDocument() { return &m_doc; }
    CMarkReckonView* GetActiveView() const { return m_pView; }
    QAction* GetAction(int id) const;
    QToolBar* GetToolBar() const { return m_wndToolBar; }
    QMenu* GetMenu(int index) const;
    // Labels of the lock-state panes; empty where the platform does not report lock states.
    const std::vector<QLabel*>& IndicatorPanes() const { return m_indicators; }
    QLabel* IdlePane() const { return m_pIdlePane; }

    // Every command of menu, toolbar and accelerators arrives here.
    virtual void OnCommand(int nID);
    // Enables and checks the commands from their update handlers.
    void UpdateCommandUI();

    // Document commands.
    enum class OpenResult { Opened, Cancelled, Failed };
    BOOL OnNewDocumentAtStart();
    void OnFileNew();
    void OnFileOpen();
    OpenResult OpenDocumentFile(const QString& path);
    // Open as the user asks for it (menu, recent files, a drop, the command line): a file that this
    // program did not write is opened with a word about it.
    OpenResult OpenDocumentFileForUser(const QString& path);
    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    void OnFileMru(int index);
    // Asks whether a modified document is to be saved; false when the user cancels or saving fails.
    bool SaveModified();
    void OnAppExit();

    virtual void OnFilePrint();
    virtual void OnFilePrintPreview();
    virtual void OnFilePrintSetup();
    void ReportPrintOutcome(const PrintOutcome& outcome);

    // The untitled or file name and " - MarkReckon"; "[*]" stands for the modified marker.
    void UpdateFrameTitle();
    void UpdateIndicators();

    // Hands the desktop's recent-documents entry of an opened or saved sheet to defer, which runs
    // it when the window has first been painted (at once after that); without one it runs at once.
    // The file of the command line then costs the window's start nothing.
    void DeferDesktopWork(std::function<void(std::function<void()>)> defer) {
        m_deferDesktop = std::move(defer);
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void AddToDesktopRecent(const QString& path);
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RebuildRecentFiles();
    void DocumentReplaced();
    bool DoSave(QString path);
    void ForwardToFocusEdit(int nID);
    bool BelongsToThisWindow(QObject* object) const;
    // The window's share of the events of its widgets; true when the event was taken.
    bool PasteKeyPressed(const QKeyEvent* key);
    void LockKeyReleased(const QKeyEvent* key);
    void ShowGreyedPrompt(QAction* action);
    bool AcceptFileDrag(QDragMoveEvent* drag);
    bool OpenDroppedFile(QDropEvent* drop);

    CMarkReckonDoc m_doc;
    QPointer<CMarkReckonView> m_pView;
    QToolBar* m_wndToolBar = nullptr;
    std::function<void(std::function<void()>)> m_deferDesktop;
    QLabel* m_pIdlePane = nullptr;
    std::vector<QLabel*> m_indicators;
    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_menus;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pMruPlaceholder = nullptr;
    std::vector<QAction*> m_mruActions;
    QStringList m_mruPaths;
    bool m_bInitialUpdateDone = false;
    bool m_bGreyedPromptShown = false;
};

// A menu entry's text ("&Neu\tStrg+N") without the key that its first shortcut shows anyway.
QString MenuEntryText(const QString& menuText, const QList<QKeySequence>& keys);

// The shown form of a recent file: "&1 name", with the path shortened to fit.
QString RecentFileMenuText(int index, const QString& path);
