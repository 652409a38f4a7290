/*
 * Builds the main window around one view and its document and routes commands to whoever carries
 * them out. Menus, toolbar, shortcuts and recent files lead to OnCommand, which refreshes the
 * enabled states and then calls the view, the focused field or a handler of the frame. An event
 * filter on the application sees paste keys, lock keys and file drags before the fields do.
 * Actions have to exist before menus and toolbar, which look them up by id, and UpdateCommandUI
 * brings them in line with document, view and bars.
 */
#include "window/MainFrame.h"

#include "window/LazyIcon.h"
#include "window/LockStates.h"

#include "widgets/PrintDialogs.h"

#include "base/ProgramInfo.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "window/Commands.h"
#include "window/ErrorBox.h"
#include "window/MarkReckonApp.h"
#include "window/MarkReckonView.h"
#include "window/Resource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {
// Links that are not local files are skipped, so a drag of web addresses alone gives an empty
// list, as does a null mime.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList files;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

QKeySequence KeyOf(const QKeyEvent* e) {
    // The keypad flag is dropped so that a key on the number pad matches the same shortcut as its
    // twin on the main block.
    return QKeySequence(QKeyCombination(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key())));
}
} // namespace

QString RecentFileMenuText(int index, const QString& path) {
    // Long paths keep their root and as many trailing folders as fit, like "/.../Prüfungen/Physikum.mrk".
    constexpr int kMaxChars = 40;
    QString shown = QDir::toNativeSeparators(path);
    const QChar sep = QDir::separator();
    if (shown.size() > kMaxChars) {
        QStringList parts = shown.split(sep);
        // The file name is kept whole, even when it alone is longer than the limit; only folders
        // are left out.
        QString tail = parts.takeLast();
        QString head = parts.isEmpty() ? QString() : parts.takeFirst();
        while (!parts.isEmpty() && head.size() + 4 + parts.last().size() + 1 + tail.size() <= kMaxChars)
            tail = parts.takeLast() + sep + tail;
        // No folders remain when the file lies directly under the root; nothing was left out then,
        // so no dots are drawn.
        shown = parts.isEmpty() ? head + sep + tail : head + sep + QStringLiteral("...") + sep + tail;
    }
    // A single & would be taken as a mnemonic. Doubling comes after the shortening so that the
    // extra characters do not count towards the length.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}

QString MenuEntryText(const QString& menuText, const QList<QKeySequence>& keys) {
    // The menu draws the key of the entry's shortcut itself, so screen readers hear the name alone and
    // get the key as the shortcut. Where Qt would spell the key otherwise (no German translation), the
    // text keeps it, so the menu reads the same.
    const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
    // With "Strg+O" after the tab, the tail is cut if Qt also writes "Strg+O", and kept if Qt
    // writes "Ctrl+O".
    if (tab < 0 || keys.isEmpty() || keys.first().toString(QKeySequence::NativeText) != menuText.mid(tab + 1))
        return menuText;
    return menuText.left(tab);
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    InitProgramResources();
    setObjectName(QStringLiteral("CMainFrame"));
    // QMainWindow would otherwise offer its own context menu for showing and hiding the toolbar.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_pView = new CMarkReckonView(this);
    m_pView->SetDocument(&m_doc);
    setCentralWidget(m_pView);
    // The document reports changes through this callback, which captures the frame; the destructor
    // clears it again.
    m_doc.onModifiedChanged = [this] {
        UpdateFrameTitle();
        UpdateCommandUI();
    };

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // Files dropped anywhere on the window are opened, also over the form's fields.
    setAcceptDrops(true);
    // Installed on the application because a field with the focus would otherwise handle keys and
    // drops before its window hears of them.
    qApp->installEventFilter(this);
    connect(m_pView, &CMarkReckonView::commandStateChanged, this, &CMainFrame::UpdateCommandUI);
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateCommandUI);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateCommandUI);

    // The window fits the form, within the screen.
    QSize form = m_pView->widget() ? m_pView->widget()->size() : QSize(640, 400);
    int chrome =
        menuBar()->sizeHint().height() + m_wndToolBar->sizeHint().height() + statusBar()->sizeHint().height();
    QSize size(form.width() + 2 * m_pView->frameWidth() + 2,
               form.height() + chrome + 2 * m_pView->frameWidth() + 2);
    // An available area of 1000 by 700 limits the window to 950 by 665.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);

    UpdateFrameTitle();
    RebuildRecentFiles();
    UpdateCommandUI();
    UpdateIndicators();
}

// Connections and callbacks are cut first, since a focus change or clipboard signal during
// teardown would otherwise reach a frame that is half gone.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    m_doc.onModifiedChanged = nullptr;
    // The view goes before the document it shows.
    if (m_pView)
        disconnect(m_pView, nullptr, this, nullptr);
    // Left to Qt, the view would be deleted by the base class, after the member m_doc it points to
    // had already been destroyed.
    delete m_pView.data();
}

QAction* CMainFrame::GetAction(int id) const {
    // The recent files stand in the menu in place of "Letzte Datei" while there are any.
    int mru = id - ID_FILE_MRU_FILE1;
    if (mru >= 0 && mru < static_cast<int>(m_mruActions.size()))
        return m_mruActions[static_cast<size_t>(mru)];
    auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

QMenu* CMainFrame::GetMenu(int index) const {
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[static_cast<size_t>(index)]
                                                                  : nullptr;
}

void CMainFrame::CreateActions() {
    for (const CommandInfo& c : CommandTable()) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("command_%1").arg(c.id));
        action->setData(c.id);
        if (c.menuText)
            action->setText(MenuEntryText(QString::fromUtf8(c.menuText), KeysOf(c.id)));
        action->setStatusTip(CommandPrompt(c.id));
        QString tip = CommandToolTip(c.id);
        // A command without a tooltip of its own shows its status bar prompt instead.
        action->setToolTip(tip.isEmpty() ? CommandPrompt(c.id) : tip);
        if (c.iconName)
            action->setIcon(LazyIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.iconName))));
        action->setIconVisibleInMenu(false);
        action->setShortcuts(KeysOf(c.id));
        action->setShortcutContext(Qt::WindowShortcut);
        // Holding a shortcut down carries the command out once, not repeatedly.
        action->setAutoRepeat(false);
        if (c.id == ID_VIEW_TOOLBAR || c.id == ID_VIEW_STATUS_BAR) {
            // A click flips the check mark by itself; UpdateCommandUI then sets it from the bar's
            // actual visibility.
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (c.id == ID_FILE_MRU_FILE1) {
            // Stands in the menu while the list is empty; the recent files take its place.
            action->setEnabled(false);
            action->setStatusTip(LoadQString(ID_FILE_MRU_FILE1, "Öffnet dieses Dokument."));
            m_pMruPlaceholder = action;
        } else {
            // Copied so that the lambda holds a plain number and not the loop's reference c.
            int id = c.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
        // Accelerators work with the menu bar and toolbar hidden, too.
        addAction(action);
        m_actions[c.id] = action;
    }
}

void CMainFrame::CreateMenus() {
    for (const MenuSpec& spec : MenuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(spec.title));
        for (int id : spec.items) {
            // An id of 0 stands for a separator. Any other id must be in CommandTable, because
            // at() throws for one that has no action.
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.at(id));
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            // The recent files are read anew each time the File menu opens, so changes in the
            // stored list show up.
            if (menu == m_pFileMenu)
                RebuildRecentFiles();
            UpdateCommandUI();
        });
        // Closing the menu takes away a greyed entry's prompt, which would otherwise stay in the
        // status bar.
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowGreyedPrompt(nullptr); });
        // The first menu of the layout is taken as the File menu, the one the recent files are put
        // into, so it has to stay first.
        if (!m_pFileMenu)
            m_pFileMenu = menu;
        m_menus.push_back(menu);
    }
}

void CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(QStringLiteral("Symbolleiste"), this);
    m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_wndToolBar->setIconSize(QSize(16, 16));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : ToolbarLayout()) {
        if (id == 0)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(m_actions.at(id));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    // A prompt shown by the bar hides this pane; when the prompt goes, "Bereit" is back.
    m_pIdlePane = new QLabel(LoadQString(AFX_IDS_IDLEMESSAGE, "Bereit"), bar);
    // Where the bar draws its prompts, so the text does not jump between the two.
    m_pIdlePane->setContentsMargins(4, 0, 0, 0);
    bar->addWidget(m_pIdlePane, 1);
    // Without known states there are no panes, and the empty m_indicators makes UpdateIndicators
    // return at once.
    if (!QueryLockStates().known)
        return;
    // The order has to match the array in UpdateIndicators, which pairs panes and states by
    // position.
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("indicator_%1").arg(id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Kept as a property because the label's own text is emptied while the lock is off.
        pane->setProperty("indicatorText", LoadQString(static_cast<UINT>(id), ""));
        // A fixed least width keeps the pane from shrinking when its text is empty.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        bar->addPermanentWidget(pane);
        m_indicators.push_back(pane);
    }
}

void CMainFrame::UpdateIndicators() {
    if (m_indicators.empty())
        return;
    LockStates s = QueryLockStates();
    const bool on[] = {s.caps, s.num, s.scroll};
    for (size_t i = 0; i < m_indicators.size() && i < 3; ++i)
        m_indicators[i]->setText(on[i] ? m_indicators[i]->property("indicatorText").toString() : QString());
}

void CMainFrame::UpdateCommandUI() {
    // The document's callback is set before the actions are created, so a call may find none yet.
    // Beyond this point the ids used below must be in the command table: the index operator would
    // add a null action for a missing one.
    if (m_actions.empty())
        return;
    m_actions[ID_FILE_SAVE]->setEnabled(m_doc.OnUpdateFileSave());
    bool print = m_pView && m_pView->OnUpdateFilePrint();
    bool preview = m_pView && m_pView->OnUpdateFilePrintPreview();
    m_actions[ID_FILE_PRINT]->setEnabled(print);
    m_actions[ID_FILE_PRINT_PREVIEW]->setEnabled(preview);
    m_actions[ID_EDIT_PASTE]->setEnabled(m_pView && m_pView->OnUpdateEditPaste());
    // isHidden() tells whether the bar itself was put away. isVisible() would also be false while
    // the whole window is not shown yet.
    m_actions[ID_VIEW_TOOLBAR]->setChecked(m_wndToolBar && !m_wndToolBar->isHidden());
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(!statusBar()->isHidden());
}

// Commands marked for the view or the focused field go there first, then the recent files by their
// id range, and the rest to the switch. Unknown ids do nothing.
void CMainFrame::OnCommand(int nID) {
    // A command whose update handler says no is not carried out, whichever way it arrived.
    UpdateCommandUI();
    if (QAction* action = GetAction(nID); action && !action->isEnabled())
        return;
    const CommandInfo* info = FindCommand(nID);
    if (info && info->target == CmdTarget::View && info->viewHandler) {
        if (m_pView)
            (m_pView->*(info->viewHandler))();
    } else if (info && info->target == CmdTarget::FocusEdit) {
        ForwardToFocusEdit(nID);
    } else if (nID >= ID_FILE_MRU_FILE1 && nID < ID_FILE_MRU_FILE1 + RecentFileCount()) {
        // Ids map to list positions: ID_FILE_MRU_FILE1 + 2 opens the entry at index 2, the third
        // in the menu.
        OnFileMru(nID - ID_FILE_MRU_FILE1);
    } else {
        switch (nID) {
        case ID_FILE_NEW:
            OnFileNew();
            break;
        case ID_FILE_OPEN:
            OnFileOpen();
            break;
        case ID_FILE_SAVE:
            OnFileSave();
            break;
        case ID_FILE_SAVE_AS:
            OnFileSaveAs();
            break;
        case ID_FILE_PRINT:
            OnFilePrint();
            break;
        case ID_FILE_PRINT_PREVIEW:
            OnFilePrintPreview();
            break;
        case ID_FILE_PRINT_SETUP:
            OnFilePrintSetup();
            break;
        case ID_APP_EXIT:
            OnAppExit();
            break;
        case ID_APP_ABOUT:
            CMarkReckonApp::OnAppAbout();
            break;
        case ID_VIEW_TOOLBAR:
            // Showing the bar exactly when it is hidden toggles it.
            m_wndToolBar->setVisible(m_wndToolBar->isHidden());
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(statusBar()->isHidden());
            break;
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            break; // the frame has a single pane
        default:
            break;
        }
    }
    // A second refresh, because the command may have changed what is allowed now, such as saving
    // or pasting.
    UpdateCommandUI();
}

void CMainFrame::ForwardToFocusEdit(int nID) {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The focus may lie in a dialog of its own or on something other than a line edit; the command
    // then does nothing.
    if (!edit || !BelongsToThisWindow(edit))
        return;
    // Copying works in read-only fields too, while cut and undo need one that can be edited.
    if (nID == ID_EDIT_COPY)
        edit->copy();
    else if (nID == ID_EDIT_CUT && !edit->isReadOnly())
        edit->cut();
    else if (nID == ID_EDIT_UNDO && !edit->isReadOnly())
        edit->undo();
}

// False for dialogs and menus, which are windows of their own, and for objects that are not
// widgets, such as the native window that receives a key before the field does.
bool CMainFrame::BelongsToThisWindow(QObject* object) const {
    auto* w = qobject_cast<QWidget*>(object);
    return w && w->window() == this;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    bool taken = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        taken = BelongsToThisWindow(watched) && PasteKeyPressed(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (BelongsToThisWindow(watched))
            LockKeyReleased(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::WindowActivate:
        // Lock keys may have been pressed while another window was active, so the panes are read
        // again on return.
        if (watched == this)
            UpdateIndicators();
        break;
    case QEvent::MouseMove:
        // Only the menus of the menu bar are followed, not a field's context menu.
        if (auto* menu = qobject_cast<QMenu*>(watched);
            menu && std::find(m_menus.begin(), m_menus.end(), menu) != m_menus.end())
            ShowGreyedPrompt(menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // The cast holds for both events, since QDragEnterEvent derives from QDragMoveEvent. Moves
        // have to be accepted as well, or the field under the pointer would decide about them.
        taken = BelongsToThisWindow(watched) && AcceptFileDrag(static_cast<QDragMoveEvent*>(event));
        break;
    case QEvent::Drop:
        taken = BelongsToThisWindow(watched) && OpenDroppedFile(static_cast<QDropEvent*>(event));
        break;
    default:
        break;
    }
    // A taken event is swallowed here and never reaches the field.
    return taken || QMainWindow::eventFilter(watched, event);
}

// A field pastes Ctrl+V itself; while our cleaning paste is enabled it goes first.
bool CMainFrame::PasteKeyPressed(const QKeyEvent* key) {
    if (!KeysOf(ID_EDIT_PASTE).contains(KeyOf(key)))
        return false;
    // The decision below reads the action's enabled state, so it is brought up to date first.
    UpdateCommandUI();
    // When the command is disabled the key goes on to the field, which handles it in its own way.
    if (!m_actions[ID_EDIT_PASTE]->isEnabled())
        return false;
    OnCommand(ID_EDIT_PASTE);
    return true;
}

// Qt's menu shows no prompt for a greyed entry; the framework shows every command's prompt, as the
// toolbar does. An enabled entry's prompt is Qt's own.
void CMainFrame::ShowGreyedPrompt(QAction* action) {
    const bool greyed = action && !action->isEnabled() && !action->isSeparator();
    if (greyed) {
        // A status tip event sent to the frame shows its text in the status bar; an empty one
        // clears it.
        QStatusTipEvent tip(action->statusTip());
        QApplication::sendEvent(this, &tip);
    } else if (m_bGreyedPromptShown) {
        // Cleared only if a greyed prompt was showing, because otherwise this would wipe out the
        // prompt Qt shows for an enabled entry.
        QStatusTipEvent gone{QString()};
        QApplication::sendEvent(this, &gone);
    }
    m_bGreyedPromptShown = greyed;
}

void CMainFrame::LockKeyReleased(const QKeyEvent* key) {
    const int k = key->key();
    if (k == Qt::Key_CapsLock || k == Qt::Key_NumLock || k == Qt::Key_ScrollLock)
        UpdateIndicators();
}

bool CMainFrame::AcceptFileDrag(QDragMoveEvent* drag) {
    if (LocalFiles(drag->mimeData()).isEmpty())
        return false;
    // Copy is set whatever the source proposes: after a move the source might delete the file that
    // is being opened.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    return true;
}

bool CMainFrame::OpenDroppedFile(QDropEvent* drop) {
    const QStringList files = LocalFiles(drop->mimeData());
    if (files.isEmpty())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened after the drop has finished, so the source is not kept waiting by a box.
    const QString path = files.first();
    // With the frame as context object, the call is dropped if the window is destroyed before the
    // event loop gets to it.
    QTimer::singleShot(0, this, [this, path] {
        activateWindow();
        OpenDocumentFileForUser(path);
    });
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // SaveModified is false on cancel and on a failed save, and the window then stays open with
    // its changes.
    if (SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::UpdateFrameTitle() {
    QString name = m_doc.GetTitle().isEmpty() ? CDocument::UntitledName() : m_doc.GetTitle();
    // A literal "[*]" in a file name must not become the modified marker.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Qt replaces the single [*] with an asterisk while the window is modified and removes it
    // otherwise. A sheet named "a[*]" is written "a[*][*]", which Qt shows as a literal "[*]".
    setWindowTitle(name + QStringLiteral("[*] - ") + FromAnsi(ProgramTitle()));
    setWindowModified(m_doc.IsModified() != FALSE);
}

void CMainFrame::RebuildRecentFiles() {
    if (!m_pFileMenu || !m_pMruPlaceholder)
        return;
    for (QAction* a : m_mruActions) {
        m_pFileMenu->removeAction(a);
        removeAction(a);
        // Deleted later because this may run inside the triggered signal of one of these very
        // actions, when OnFileMru rebuilds the list.
        a->deleteLater();
    }
    m_mruActions.clear();
    m_mruPaths = GetRecentFiles();
    // The placeholder is hidden rather than removed, as it also marks the spot where the entries
    // are inserted.
    m_pMruPlaceholder->setVisible(m_mruPaths.isEmpty());
    for (int i = 0; i < m_mruPaths.size() && i < RecentFileCount(); ++i) {
        auto* action = new QAction(RecentFileMenuText(i, m_mruPaths[i]), this);
        action->setObjectName(QStringLiteral("command_%1").arg(ID_FILE_MRU_FILE1 + i));
        action->setStatusTip(
            LoadQString(static_cast<UINT>(ID_FILE_MRU_FILE1 + i), "Öffnet dieses Dokument."));
        action->setToolTip(QDir::toNativeSeparators(m_mruPaths[i]));
        int id = ID_FILE_MRU_FILE1 + i;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Inserting each entry before the placeholder keeps them in list order.
        m_pFileMenu->insertAction(m_pMruPlaceholder, action);
        m_mruActions.push_back(action);
    }
}

void CMainFrame::OnAppExit() {
    // Goes through closeEvent, so leaving by the menu asks about unsaved changes just like closing
    // the window.
    close();
}

void CMainFrame::OnFilePrint() {
    // Asked here as well as in OnCommand, so that a direct call without a view or anything to
    // print does nothing.
    if (!m_pView || !m_pView->OnUpdateFilePrint())
        return;
    ReportPrintOutcome(PrintWithDialog(*m_pView, this, m_doc.GetTitle(), m_doc.GetPathName()));
}

void CMainFrame::OnFilePrintPreview() {
    if (!m_pView || !m_pView->OnUpdateFilePrintPreview())
        return;
    ReportPrintOutcome(PrintPreview(*m_pView, this, m_doc.GetTitle() + QStringLiteral(" - MarkReckon"),
                                    m_doc.GetPathName(), m_doc.GetTitle()));
}

void CMainFrame::OnFilePrintSetup() {
    ReportPrintOutcome(PrintSetup(this));
}

void CMainFrame::ReportPrintOutcome(const PrintOutcome& outcome) {
    // A cancelled print is the user's own choice and stays silent; only a real failure gets a box.
    if (!outcome.bOk && !outcome.bCancelled)
        ShowError(outcome.strError, this);
}
