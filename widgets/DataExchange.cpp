/*
 * Moves values between a window's data members and its controls, and builds those controls from a
 * dialog template. An exchange starts in UpdateData, which hands one CDataExchange to
 * DoDataExchange; the DDX functions copy in the direction of its m_bSaveAndValidate, and the DDV
 * functions check the control that the DDX call before them recorded. The first Fail sets
 * m_bFailed, after which the remaining calls do nothing, so the message and the focus belong to
 * the first bad field. CreateControls must run first, since it fills m_controls, m_byId and
 * m_radioGroups, which the lookups use. m_controls keeps the template's order, and the naming and
 * fitting passes pair the two by index.
 */
#include "widgets/DataExchange.h"

#include "base/ProgramInfo.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "widgets/AnswerEdit.h"
#include "widgets/Controls.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
// Anything that is not a line edit, and a null pointer too, yields an empty string.
CWin1252String GetText(QWidget* w) {
    if (auto* edit = qobject_cast<CEdit*>(w))
        return edit->GetWindowText();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return ToAnsi(line->text());
    return {};
}

// CEdit is tested first because it is a QLineEdit as well: HoldsText compares after the case
// conversion, so "abc" counts as held by an upper-case field showing "ABC".
void SetText(QWidget* w, CWin1252View text) {
    // A control that already shows the value is not rewritten, so its caret stays where it is.
    if (auto* edit = qobject_cast<CEdit*>(w)) {
        if (!edit->HoldsText(text))
            edit->SetWindowText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // Cut to what the field can hold before comparing; a longer value would otherwise never
        // equal the field and would be rewritten on every exchange.
        QString q = FromAnsi(text.substr(0, static_cast<size_t>(line->maxLength())));
        if (line->text() != q)
            line->setText(q);
    }
}

// Like sscanf("%d%c") == 1: blanks, an optional sign and digits, nothing after them.
bool ParseInt(CWin1252View s, long long& out) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    // The sign is consumed in both cases, and only '-' makes the number negative.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    size_t digits = 0;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v cannot overflow however long the input is. The check is
        // on the size without the sign, so accepted values run from -2147483647 to 2147483647 and
        // fit an int.
        if (v > INT_MAX)
            return false;
    }
    // Refuses an empty field, a lone sign and anything after the digits, even a blank: "  -42"
    // gives -42, "42 " fails. On failure out is left untouched.
    if (digits == 0 || i != s.size())
        return false;
    out = negative ? -v : v;
    return true;
}
} // namespace

// The id is recorded even when no such control exists; Fail and DDV_MaxChars go by it, so a check
// has to follow directly on the DDX call for its control.
QWidget* CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    return m_pHost->GetDlgItem(id);
}

// The flag is set before the box opens, and focus moves once the box has returned. Selecting the
// whole text lets the next key replace the bad entry. With an unknown last control only the
// message appears.
void CDataExchange::Fail(CWin1252View message) {
    m_bFailed = true;
    MessageBox(message, ProgramTitle(), MB_ICONEXCLAMATION | MB_OK,
               m_pHost->Surface() ? m_pHost->Surface()->window() : nullptr);
    if (QWidget* w = m_pHost->GetDlgItem(m_idLastControl)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->selectAll();
    }
}

// After an earlier failure the member keeps its old value, but members stored before that failure
// are not rolled back.
void DDX_Text(CDataExchange* pDX, int nIDC, CWin1252String& value) {
    if (pDX->m_bFailed)
        return;
    QWidget* w = pDX->PrepareCtrl(nIDC);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetText(w);
    else
        SetText(w, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bFailed)
        return;
    QWidget* w = pDX->PrepareCtrl(nIDC);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // A failed parse leaves the member as it was; only a complete number reaches it.
        if (!ParseInt(GetText(w), v)) {
            pDX->Fail("Bitte gib eine ganze Zahl ein.");
            return;
        }
        value = static_cast<int>(v);
    } else {
        SetText(w, DecimalText(value));
    }
}

// Works in both directions: saving checks the length, loading passes the limit on to the field so
// that the user cannot type past it. Only a CEdit takes a typing limit.
void DDV_MaxChars(CDataExchange* pDX, CWin1252View value, int nChars) {
    if (pDX->m_bFailed)
        return;
    if (pDX->m_bSaveAndValidate) {
        if (static_cast<int>(value.size()) > nChars)
            pDX->Fail(Sprintf("Bitte gib nicht mehr als %d Zeichen ein.", {nChars}));
    } else if (auto* edit = qobject_cast<CEdit*>(pDX->m_pHost->GetDlgItem(pDX->m_idLastControl))) {
        edit->SetLimitText(nChars);
    }
}

// Both bounds are allowed values. Nothing is checked on loading, so a member outside the range is
// still shown.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal)
        pDX->Fail(Sprintf("Bitte gib eine ganze Zahl zwischen %d und %d ein.", {minVal, maxVal}));
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
    if (pDX->m_bFailed)
        return;
    auto* box = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(nIDC));
    if (!box)
        return;
    // Any nonzero member shows as checked, but is saved back as TRUE; a member holding 2 therefore
    // does not survive a round trip.
    if (pDX->m_bSaveAndValidate)
        value = box->isChecked() ? TRUE : FALSE;
    else if (box->isChecked() != (value != FALSE))
        box->setChecked(value != FALSE);
}

// The member is the zero-based place of the checked button in its group, or -1 when none is
// checked. nIDC has to be the id of the button that opened the group, since the groups are stored
// under that id.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bFailed)
        return;
    pDX->PrepareCtrl(nIDC);
    QButtonGroup* group = pDX->m_pHost->RadioGroupOf(nIDC);
    if (!group)
        return;
    QList<QAbstractButton*> buttons = group->buttons();
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = static_cast<int>(i);
    } else {
        // An exclusive group refuses to uncheck its checked button, so -1 could not clear the
        // group. With exclusivity off each button is set on its own: a value of 1 among three
        // buttons gives off, on, off.
        group->setExclusive(false);
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked() != (i == value))
                buttons[i]->setChecked(i == value);
        group->setExclusive(true);
    }
}

// An index of -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (pDX->m_bFailed)
        return;
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// Runs the same way for loading and saving, and sets the pointer to null for an unknown id. It
// does not go through PrepareCtrl, so the control recorded for a following check stays the same.
void DDX_ControlWidget(CDataExchange* pDX, int nIDC, QWidget*& control) {
    if (pDX->m_bFailed)
        return;
    control = pDX->m_pHost->GetDlgItem(nIDC);
}

QWidget* CWndHost::GetDlgItem(int id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// Searches by pointer, as the map is keyed by id. CreateControls does not register id 0, so 0
// clearly means that the control is not registered.
int CWndHost::GetDlgCtrlID(const QWidget* control) const {
    for (const auto& [id, w] : m_byId)
        if (w == control)
            return id;
    return 0;
}

QButtonGroup* CWndHost::RadioGroupOf(int firstId) const {
    auto it = m_radioGroups.find(firstId);
    return it == m_radioGroups.end() ? nullptr : it->second;
}

BOOL CWndHost::UpdateData(BOOL bSaveAndValidate) {
    // No control notification reaches a handler while members and controls are exchanged.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // Each blocker restores the control's earlier state when the vector is destroyed, so a nested
    // exchange does not unblock controls too soon. CEdit::SetWindowText emits textChanged itself
    // but respects the block.
    blockers.reserve(m_controls.size());
    for (QWidget* w : m_controls)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));
    // A counter instead of a flag: when a nested UpdateData ends, the outer exchange is still
    // marked as running.
    ++m_nExchangeDepth;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    --m_nExchangeDepth;
    return dx.m_bFailed ? FALSE : TRUE;
}

QString CWndHost::OnToolTipText(int id) const {
    return id > 0 ? LoadQString(static_cast<UINT>(id), "") : QString();
}

// Only controls with a registered id are reached; an empty string removes a tip set earlier.
void CWndHost::EnableToolTips(BOOL bEnable) {
    for (const auto& [id, w] : m_byId)
        w->setToolTip(bEnable ? OnToolTipText(id) : QString());
}

QSize CWndHost::DialogBaseUnits(const QFont& font) {
    // The average letter width, rounded: 52 letters measuring 390 pixels give 390 / 26 = 15, then
    // (15 + 1) / 2 = 8 for an average of 7.5. At least 1 is returned, so that the units cannot
    // collapse to zero.
    QFontMetrics fm(font);
    int avg =
        (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 +
         1) /
        2;
    return QSize(std::max(avg, 1), std::max(fm.height(), 1));
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height,
// both rounded. With base units of 7 by 15 and no widening, x = 10 gives 17.5, so 18, and y = 10
// gives 154 / 8 = 19. Only the horizontal side follows m_dWiden.
QRect CWndHost::MapDialogRect(int x, int y, int cx, int cy) const {
    auto mx = [this](int v) {
        return static_cast<int>(std::floor(v * m_baseUnits.width() * m_dWiden / 4.0 + 0.5));
    };
    auto my = [this](int v) { return (v * m_baseUnits.height() + 4) / 8; };
    return QRect(mx(x), my(y), mx(cx), my(cy));
}

// What building one control leaves for the next: the radio group being filled, the label whose
// mnemonic waits for the next focusable control.
struct CWndHost::CBuildState {
    QButtonGroup* group = nullptr;
    // Lets a radio button that follows some other kind of control open a new group even without
    // WS_GROUP.
    bool previousWasRadio = false;
    QLabel* pendingBuddy = nullptr;
};

namespace {
// A label's text as a name: no access key, line breaks joined (a hyphen there ends), no final colon.
QString NameFromText(const char* text) {
    const QString t = QString::fromUtf8(text ? text : "");
    QString name;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A single '&' only marks the access key and is dropped, while a doubled one stands for a
        // real '&': "Save && &Close" becomes "Save & Close".
        if (t[i] == QLatin1Char('&') && i + 1 < t.size() && t[i + 1] != QLatin1Char('&'))
            continue;
        if (t[i] == QLatin1Char('&'))
            ++i;
        name += t[i];
    }
    // Has to come before simplified(), which turns line breaks into blanks: "Wieder-\nholen:"
    // becomes "Wiederholen", where the other order would leave "Wieder- holen".
    name.replace(QStringLiteral("-\n"), QString());
    name = name.simplified();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}
} // namespace

// Expects a host without controls: m_controls gets one entry per template control, group boxes
// included, so that m_controls[i] belongs to tpl.controls[i]. The surface is kept as a plain
// pointer and is used by later placement calls.
void CWndHost::CreateControls(QWidget* surface, const DialogTemplate& tpl) {
    m_pSurface = surface;
    SetUpSurface(tpl);
    // Group boxes first, outer before inner: each control is made inside the box around it, so
    // screen readers hear the box with the controls it holds.
    std::vector<size_t> boxes;
    for (size_t i = 0; i < tpl.controls.size(); ++i)
        if (tpl.controls[i].kind == Ctl::GroupBox)
            boxes.push_back(i);
    // A box is at least as large as any box inside it, so sorting by falling area puts containers
    // first: 200 by 100 comes before 80 by 40. ContainerAt can only find boxes that have already
    // been made.
    std::stable_sort(boxes.begin(), boxes.end(), [&tpl](size_t a, size_t b) {
        const CtlSpec &p = tpl.controls[a], &q = tpl.controls[b];
        return p.cx * p.cy > q.cx * q.cy;
    });
    std::map<size_t, QWidget*> madeBoxes;
    for (size_t i : boxes) {
        const CtlSpec& c = tpl.controls[i];
        auto* box = new QGroupBox(QString::fromUtf8(c.text ? c.text : ""), ContainerAt(c.x, c.y, c.cx, c.cy));
        box->setFocusPolicy(Qt::NoFocus);
        // Its own title, not that of a box around it, which Qt would give a nameless one.
        box->setAccessibleName(NameFromText(c.text));
        PlaceControl(box, c);
        // Stored in template units, not pixels, so the containment tests and the second placement
        // after widening work from unrounded values.
        m_groupBoxes.push_back({QRect(c.x, c.y, c.cx, c.cy), box});
        madeBoxes[i] = box;
    }
    CBuildState state;
    for (size_t i = 0; i < tpl.controls.size(); ++i) {
        const CtlSpec& c = tpl.controls[i];
        QWidget* w = nullptr;
        if (c.kind == Ctl::GroupBox) {
            // The box was made earlier but takes its place in m_controls here, at its template
            // index.
            w = madeBoxes[i];
        } else {
            QWidget* parent = ContainerAt(c.x, c.y, c.cx, c.cy);
            // An up-down control sits at its buddy, so in the buddy's box.
            if (c.kind == Ctl::UpDown && (c.style & UDS_AUTOBUDDY) && !m_controls.empty() &&
                qobject_cast<CEdit*>(m_controls.back()))
                parent = m_controls.back()->parentWidget();
            w = CreateControl(c, parent, state);
            PlaceControl(w, c);
        }
        // Set after the control is made, so that CreateControl sees the kind of the one before it.
        state.previousWasRadio = c.kind == Ctl::Radio;
        if (c.style & WS_DISABLED)
            w->setEnabled(false);
        // These two ids do not identify a single control and are left out of the lookup. If
        // another id occurs twice, the later control replaces the earlier one.
        if (c.id != IDC_STATIC && c.id != 0)
            m_byId[c.id] = w;
        // Group boxes, up-down controls and plain labels take no focus, so a waiting mnemonic
        // passes over them to the next control that does.
        if (state.pendingBuddy && state.pendingBuddy != w && w->focusPolicy() != Qt::NoFocus) {
            state.pendingBuddy->setBuddy(w);
            state.pendingBuddy = nullptr;
        }
        m_controls.push_back(w);
        ConnectNotifications(w, c.id);
    }
    // Reorders siblings only: a control that overlaps a box without lying wholly inside it stays
    // visible above it.
    for (const CGroupBoxPlace& box : m_groupBoxes)
        box.box->lower();
    // Needs all controls to exist, since a label may name one that comes later in the template.
    NameControls(tpl);
    // A face wider than the one the template was laid out in widens all of it alike.
    if (const double widen = WidthToFitTexts(tpl); widen > 1.0) {
        // Must be set before the calls below, which read it through MapDialogRect. Boxes move
        // before their contents because a child's position is worked out from where its parent now
        // stands.
        m_dWiden = widen;
        QRect size = MapDialogRect(0, 0, tpl.cx, tpl.cy);
        m_pSurface->setFixedSize(size.width(), size.height());
        for (const CGroupBoxPlace& box : m_groupBoxes) // outer first, as they were made
            PlaceInTemplate(box.box, box.rect.x(), box.rect.y(), box.rect.width(), box.rect.height());
        // Going in template order gives a buddy edit its full width back before the up-down
        // control after it takes its share; otherwise the edit would shrink twice.
        for (size_t i = 0; i < tpl.controls.size(); ++i)
            if (tpl.controls[i].kind != Ctl::GroupBox)
                PlaceControl(m_controls[i], tpl.controls[i]);
    }
}

// How much wider the dialog units must be for every text to fit its control: 1 where the template's
// font is as wide as the one it was laid out in. Word-wrapped texts must fit their height.
double CWndHost::WidthToFitTexts(const DialogTemplate& tpl) const {
    // One factor serves the whole dialog, and the neediest control decides it. A control 40 units
    // wide at a base width of 8 has 80 pixels; a text needing 100 asks for 1.25.
    double widen = 1.0;
    const double unit = m_baseUnits.width() / 4.0;
    for (size_t i = 0; i < tpl.controls.size(); ++i) {
        const CtlSpec& c = tpl.controls[i];
        QWidget* w = m_controls[i];
        const QFontMetrics fm(w->font());
        const double width = c.cx * unit;
        double need = 0;
        if (auto* label = qobject_cast<QLabel*>(w);
            label && c.kind == Ctl::Static && !label->text().isEmpty()) {
            const int height = (c.cy * m_baseUnits.height() + 4) / 8;
            if (height >= 2 * fm.lineSpacing()) {
                // Several lines: as wide as it takes for the wrapped text to fit the height.
                for (double f = widen; f < 2.0; f += 0.02) {
                    // The rectangle is made very tall so that only its width shapes the wrapping.
                    const QRect r(0, 0, static_cast<int>(width * f), 1 << 20);
                    if (fm.boundingRect(r, Qt::TextWordWrap, label->text()).height() <= height)
                        break;
                    need = width * (f + 0.02);
                }
            } else {
                need = fm.horizontalAdvance(label->text());
            }
        } else if (c.kind == Ctl::Check || c.kind == Ctl::Radio) {
            // The size hint also counts the indicator beside the text.
            need = w->sizeHint().width();
        } else if (c.kind == Ctl::Button || c.kind == Ctl::DefButton || c.kind == Ctl::GroupBox) {
            // The widest line decides, measured without access key marks. A control with no usable
            // text skips the measuring.
            for (const QString& line : NameFromText(c.text).isEmpty()
                                           ? QStringList()
                                           : QString::fromUtf8(c.text).split(QLatin1Char('\n')))
                need = std::max(need, fm.horizontalAdvance(QString(line).remove(QLatin1Char('&'))) + 4.0);
        }
        // A control of zero width is passed over, as it would make the division meaningless.
        if (width > 0 && need > width)
            widen = std::max(widen, need / width);
    }
    // The dialog grows to twice its width at most, even if some text would still not fit.
    return std::min(widen, 2.0);
}

// Takes template units. A control that only partly overlaps a box does not count as inside it and
// goes to the next box out, or to the surface.
QWidget* CWndHost::ContainerAt(int x, int y, int cx, int cy) const {
    QWidget* container = m_pSurface;
    for (const CGroupBoxPlace& box : m_groupBoxes) // outer first: the last that holds it is the innermost
        if (box.rect.contains(QRect(x, y, cx, cy)))
            container = box.box;
    return container;
}

// Gives surface coordinates however deeply the control is nested in boxes; the control has to be a
// descendant of the surface.
QRect CWndHost::SurfaceRect(const QWidget* control) const {
    return QRect(control->mapTo(m_pSurface, QPoint(0, 0)), control->size());
}

void CWndHost::PlaceInTemplate(QWidget* control, int x, int y, int cx, int cy) {
    QRect r = MapDialogRect(x, y, cx, cy);
    // MapDialogRect counts from the surface, setGeometry from the parent. In a box at (10, 20), a
    // control meant for (30, 50) on the surface is set to (20, 30). The parent must therefore be
    // in its final place already.
    if (QWidget* parent = control->parentWidget(); parent && parent != m_pSurface)
        r.translate(-parent->mapTo(m_pSurface, QPoint(0, 0)));
    control->setGeometry(r);
}

// The template's font, the dialog units it gives, and the surface's size in them.
void CWndHost::SetUpSurface(const DialogTemplate& tpl) {
    // The font comes first, because the base units are measured from it and the surface's size
    // from those. Without a face name the surface keeps its own font, and the point size is
    // ignored as well.
    if (tpl.fontFace && *tpl.fontFace) {
        QFont font = m_pSurface->font();
        font.setFamily(QString::fromUtf8(tpl.fontFace));
        if (tpl.fontPoints > 0)
            font.setPointSizeF(tpl.fontPoints);
        m_pSurface->setFont(font);
    }
    m_baseUnits = DialogBaseUnits(m_pSurface->font());
    QRect size = MapDialogRect(0, 0, tpl.cx, tpl.cy);
    m_pSurface->setFixedSize(size.width(), size.height());
}

// The new widget belongs to the parent passed as surface, which may be a group box. Position, id
// and notifications are left to CreateControls.
QWidget* CWndHost::CreateControl(const CtlSpec& c, QWidget* surface, CBuildState& state) {
    QString text = QString::fromUtf8(c.text ? c.text : "");
    switch (c.kind) {
    case Ctl::Edit:
    case Ctl::AnswerEdit: {
        CEdit* edit =
            c.kind == Ctl::AnswerEdit ? new CAnswerEdit(c.style, surface) : new CEdit(c.style, surface);
        if (c.style & WS_EX_STATICEDGE)
            edit->setFrame(true);
        return edit;
    }
    case Ctl::Static: {
        auto* label = new QLabel(text, surface);
        label->setWordWrap(true);
        label->setAlignment(((c.style & SS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) |
                            ((c.style & SS_SUNKEN) ? Qt::AlignVCenter : Qt::AlignTop));
        if (c.style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The label waits here for its buddy and takes over from one still waiting. Without a
        // mnemonic the text is shown literally, so characters that look like markup are not
        // interpreted.
        if (text.contains(QLatin1Char('&')))
            state.pendingBuddy = label;
        else
            label->setTextFormat(Qt::PlainText);
        return label;
    }
    case Ctl::Icon: {
        // The template's text becomes the object name and is not displayed.
        auto* label = new QLabel(surface);
        label->setObjectName(text);
        return label;
    }
    case Ctl::GroupBox: // made first, by CreateControls
        break;
    case Ctl::Button:
    case Ctl::DefButton: {
        auto* button = new QPushButton(text, surface);
        button->setDefault(c.kind == Ctl::DefButton);
        // In a dialog, Enter then presses the button that has the focus instead of the default
        // one.
        button->setAutoDefault(true);
        return button;
    }
    case Ctl::Radio: {
        auto* radio = new QRadioButton(text, surface);
        // Two radio buttons, an edit and another radio button make two groups. Each is stored
        // under the id of its first button, the id DDX_Radio has to be given.
        if ((c.style & WS_GROUP) || !state.previousWasRadio || !state.group) {
            state.group = new QButtonGroup(surface);
            m_radioGroups[c.id] = state.group;
        }
        state.group->addButton(radio);
        return radio;
    }
    case Ctl::Check:
        return new QCheckBox(text, surface);
    case Ctl::DropList: {
        auto* combo = new QComboBox(surface);
        for (const char* item : c.items)
            combo->addItem(QString::fromUtf8(item));
        return combo;
    }
    case Ctl::UpDown: {
        auto* spin = new CSpinButtonCtrl(c.style, surface);
        // As in Win32 the buddy is the control just before it in the template; when that is no
        // edit there is none, and no earlier edit is looked for.
        if ((c.style & UDS_AUTOBUDDY) && !m_controls.empty())
            if (auto* buddy = qobject_cast<CEdit*>(m_controls.back()))
                spin->SetBuddy(buddy);
        // This callback is not a Qt signal, so the blockers in UpdateData do not hold it back; the
        // test inside it does.
        spin->onScroll = [this](UINT code, UINT pos, CSpinButtonCtrl* ctrl) {
            if (!InExchange())
                OnVScroll(code, pos, ctrl);
        };
        return spin;
    }
    }
    return new QWidget(surface); // not reached: every kind is handled above
}

void CWndHost::PlaceControl(QWidget* w, const CtlSpec& c) {
    PlaceInTemplate(w, c.x, c.y, c.cx, c.cy);
    const QRect r = w->geometry();
    auto* spin = c.kind == Ctl::UpDown ? static_cast<CSpinButtonCtrl*>(w) : nullptr;
    if (spin && spin->GetBuddy() && (c.style & UDS_ALIGNRIGHT)) {
        // Like the Win32 control: sit at the buddy's right edge, the buddy giving up the room.
        CEdit* buddy = spin->GetBuddy();
        // Both geometries count from the same parent, as CreateControls puts the up-down control
        // in its buddy's box. A buddy at x = 100, 60 wide, with a 16 wide control shrinks to 44,
        // and the arrows go to x = 144. The minimums of 12 and 8 keep both usable when space is
        // short, even if the pair then sticks out.
        QRect b = buddy->geometry();
        int width = std::max(r.width(), 12);
        buddy->setGeometry(b.x(), b.y(), std::max(b.width() - width, 8), b.height());
        w->setGeometry(b.x() + std::max(b.width() - width, 8), b.y(), width, b.height());
    }
}

// Notifications to the owner's handlers, never during an exchange.
void CWndHost::ConnectNotifications(QWidget* w, int id) {
    // Tested from the special to the general: an answer edit is a line edit too and would
    // otherwise report through OnEditChange. The control itself is the context object, so each
    // connection ends with it.
    if (auto* edit = qobject_cast<CAnswerEdit*>(w)) {
        QObject::connect(edit, &CAnswerEdit::answerEditNotify, edit, [this, edit](int wParam) {
            if (!InExchange())
                OnAnswerEditNotify(wParam, edit);
        });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(line, &QLineEdit::textChanged, line, [this, id] {
            if (!InExchange())
                OnEditChange(id);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // clicked comes from the user's action and not from setChecked, so a state set by the
        // program raises no command.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
            if (!InExchange())
                OnCommand(id);
        });
    }
}

// Screen readers' names come from the template: a control's own name, else the label paired with it;
// a button, check box or radio button is named by its text.
void CWndHost::NameControls(const DialogTemplate& tpl) {
    // Names given in the template are set in a pass of their own, so that no label's text can take
    // their place, whatever the order of the controls.
    for (size_t i = 0; i < tpl.controls.size(); ++i) {
        const CtlSpec& c = tpl.controls[i];
        if (c.name)
            m_controls[i]->setAccessibleName(QString::fromUtf8(c.name));
    }
    for (size_t i = 0; i < tpl.controls.size(); ++i) {
        const CtlSpec& c = tpl.controls[i];
        QWidget* w = m_controls[i];
        if (c.labelFor != 0) {
            if (QWidget* target = GetDlgItem(c.labelFor)) {
                // The first label naming a target wins, and a label already paired through its
                // mnemonic keeps that buddy.
                if (target->accessibleName().isEmpty())
                    target->setAccessibleName(NameFromText(c.text));
                if (auto* label = qobject_cast<QLabel*>(w); label && !label->buddy())
                    label->setBuddy(target);
            }
        }
        const bool named =
            c.kind == Ctl::Button || c.kind == Ctl::DefButton || c.kind == Ctl::Check || c.kind == Ctl::Radio;
        if (named && w->accessibleName().isEmpty())
            w->setAccessibleName(NameFromText(c.text));
    }
    // An up-down control steps its buddy's number and goes by its name.
    for (QWidget* w : m_controls)
        if (auto* spin = qobject_cast<CSpinButtonCtrl*>(w);
            spin && spin->GetBuddy() && w->accessibleName().isEmpty())
            w->setAccessibleName(spin->GetBuddy()->accessibleName());
}
