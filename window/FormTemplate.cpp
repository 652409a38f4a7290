/*
 * Describes the main form as a table of controls and settles the font it is built in.
 * UseFormFaceWhereTheDesktopNamesNone notes the desktop's font and may then change the
 * application's; MarkReckonFormTemplate later turns the noted font into the template's face and
 * size through FormFontFor. The note is what keeps the two apart, so it has to be taken before the
 * application font changes.
 */
#include "window/FormTemplate.h"

#include "window/Resource.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <optional>
#include <set>
#include <string>

namespace {
constexpr DWORD kAnswerField = WS_BORDER | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL;
// Question position and character count beside each answer field.
constexpr DWORD kNumberDisplay = ES_READONLY | ES_CENTER | ES_NUMBER | WS_EX_STATICEDGE | WS_TABSTOP;
constexpr DWORD kLayoutNumber = WS_BORDER | ES_NUMBER | WS_TABSTOP;
// By Win32 rules UDS_AUTOBUDDY takes the control just before the spin as its buddy, so in the
// table each spin has to follow its number field directly. The column field spans 49 to 76 and its
// spin 65 to 76, which puts the arrows inside the field's right end.
constexpr DWORD kSpin = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

const DialogTemplate kForm{
    IDD_MARKRECKON_FORM,
    "",
    475,
    250,
    {
        {IDC_ANSWERS, Ctl::AnswerEdit, "", 49, 32, 399, 12, kAnswerField},
        {IDC_ANSWERS_POS, Ctl::Edit, "", 223, 49, 27, 12, kNumberDisplay},
        LabelFor(IDC_ANSWERS_POS, {IDC_STATIC, Ctl::Static, "Frage", 200, 51, 19, 8}),
        Named("Anzahl der Antworten", {IDC_ANSWERS_COUNT, Ctl::Edit, "", 271, 49, 27, 12, kNumberDisplay}),
        LabelFor(IDC_ANSWERS_COUNT, {IDC_STATIC, Ctl::Static, "von", 254, 51, 13, 8}),
        Named("Antworten aus Textdatei importieren",
              {IDC_BROWSE_ANSWERS, Ctl::Button, "...", 451, 31, 11, 14, WS_TABSTOP}),
        LabelFor(IDC_ANSWERS,
                 {IDC_STATIC, Ctl::GroupBox, "1. Deine Antworten eingeben/importieren", 33, 15, 435, 52}),
        {IDC_SOLUTIONS, Ctl::AnswerEdit, "", 49, 96, 399, 12, kAnswerField},
        {IDC_SOLUTIONS_POS, Ctl::Edit, "", 223, 113, 27, 12, kNumberDisplay},
        LabelFor(IDC_SOLUTIONS_POS, {IDC_STATIC, Ctl::Static, "Frage", 199, 115, 19, 8}),
        Named("Anzahl der Lösungen", {IDC_SOLUTIONS_COUNT, Ctl::Edit, "", 271, 113, 27, 12, kNumberDisplay}),
        LabelFor(IDC_SOLUTIONS_COUNT, {IDC_STATIC, Ctl::Static, "von", 253, 115, 13, 8}),
        Named("Lösungen aus HTML- oder Textdatei importieren",
              {IDC_BROWSE_SOLUTIONS, Ctl::Button, "...", 451, 96, 11, 14, WS_TABSTOP}),
        LabelFor(IDC_SOLUTIONS,
                 {IDC_STATIC, Ctl::GroupBox, "2. Medi-Learn-Lösungen eingeben/importieren", 33, 81, 435, 52}),
        {IDC_COMMENT, Ctl::Edit, "", 122, 149, 326, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        LabelFor(IDC_COMMENT, {IDC_STATIC, Ctl::Static, "Kommentar (optional):", 49, 151, 70, 8}),
        {IDC_EVALUATE, Ctl::Button, "3. Auswertung erstellen", 196, 194, 83, 28, WS_TABSTOP},
        {IDC_COLUMNS, Ctl::Edit, "", 49, 195, 27, 14, kLayoutNumber},
        {IDC_COLUMNS_SPIN, Ctl::UpDown, "", 65, 195, 11, 14, kSpin},
        {IDC_ROWS, Ctl::Edit, "", 49, 215, 27, 14, kLayoutNumber},
        {IDC_ROWS_SPIN, Ctl::UpDown, "", 65, 215, 11, 14, kSpin},
        {IDC_COLOURED, Ctl::Check, "farbig", 119, 197, 33, 10, WS_TABSTOP},
        {IDC_STATIC, Ctl::GroupBox, "Layout der Auswertung", 33, 179, 132, 64},
        LabelFor(IDC_COLUMNS, {IDC_STATIC, Ctl::Static, "Spalten", 79, 198, 25, 8}),
        LabelFor(IDC_ROWS, {IDC_STATIC, Ctl::Static, "Zeilen", 79, 218, 20, 8}),
        {IDC_STATIC, Ctl::GroupBox, "Hinweis", 311, 179, 157, 64},
        {IDC_STATIC, Ctl::Static,
         "Ein Sternchen (*) als Lösung wird bei der Auswertung als nicht gewertet interpretiert. Entweder "
         "wurde die Frage aus der Wertung genommen oder die Lösung der Frage steht noch nicht fest.",
         318, 191, 144, 43},
    },
    false,
    false,
    // Where the desktop names no face: the labels were sized for a narrow sans serif, and DejaVu Sans,
    // Qt's usual stand-in, clips them. A face the desktop names is the form's, in its size.
    "Liberation Sans",
    9,
};
} // namespace

namespace {
// The font the desktop gave before UseFormFaceWhereTheDesktopNamesNone changed the application's.
std::optional<QFont>& DesktopFontAtStart() {
    // Empty until UseFormFaceWhereTheDesktopNamesNone has run; the form then falls back to the
    // application's current font.
    static std::optional<QFont> font;
    return font;
}

// The comparison is exact, so any other family, even "Sans", counts as a face the desktop chose.
bool NamesAFace(const QFont& desktop) {
    // Qt's stand-in where the desktop names nothing.
    return desktop.family() != QLatin1String("Sans Serif");
}
} // namespace

QFont FormFontFor(const QFont& desktop) {
    QFont font = desktop;
    if (!NamesAFace(desktop)) {
        font.setFamily(QString::fromUtf8(kForm.fontFace));
        font.setPointSizeF(kForm.fontPoints);
        return font;
    }
    // pointSizeF() is -1 for a font sized in pixels, which the template cannot use. At 96 dpi, 12
    // pixels come to 9 points.
    if (font.pointSizeF() <= 0) // a size in pixels: the points it comes to on this screen
        font.setPointSizeF(QFontInfo(desktop).pointSizeF());
    return font;
}

DialogTemplate MarkReckonFormTemplate() {
    const QFont font = FormFontFor(DesktopFontAtStart().value_or(QApplication::font()));
    // The template holds the face as text, which must outlive every form built from it.
    static std::set<std::string> faces;
    DialogTemplate tpl = kForm;
    // fontFace is a bare pointer. Elements of a std::set do not move when others are added, so
    // earlier pointers stay valid, and a face asked for again reuses its element.
    tpl.fontFace = faces.insert(font.family().toStdString()).first->c_str();
    tpl.fontPoints = font.pointSizeF();
    return tpl;
}

void UseFormFaceWhereTheDesktopNamesNone() {
    QFont font = QApplication::font();
    // Call this once: after the face has been replaced, a second call would note Liberation Sans
    // in the desktop's size as the desktop's own choice, and the form would lose its 9 points.
    DesktopFontAtStart() = font;
    if (NamesAFace(font))
        return;
    font.setFamily(QString::fromUtf8(kForm.fontFace));
    QApplication::setFont(font);
}
