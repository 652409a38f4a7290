/*
 * Adds up the correct answers and question counts of four partial exams and shows a percentage for
 * each exam and for the whole. The constructor fills the inputs from the caller's arrays, and
 * OnButton leads to either a calculation or a reset. Both work on the members and then call
 * UpdateData(FALSE) to show them. After the dialog has closed, TakeTotalScore hands the totals to
 * the caller, with m_bReset deciding whether the start values replace them.
 */
#include "dialogs/TotalScoreDlg.h"

#include "dialogs/GradesResource.h"
#include "grademath/GradeMath.h"

const DialogTemplate& CTotalScoreDlg::Template() {
    constexpr DWORD kCorrect = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD kQuestions = ES_AUTOHSCROLL | WS_TABSTOP;
    // Result fields are read-only and have no WS_TABSTOP, so the Tab key moves through the inputs
    // and buttons alone.
    constexpr DWORD kShown = ES_READONLY | ES_AUTOHSCROLL;
    static const char* const kOf = "richtige Antworten von";
    // Built on the first call and kept for later dialogs. The default button is "Berechnen" and
    // there is no IDOK button, so Enter calculates instead of closing the dialog.
    static const DialogTemplate tpl{
        IDD_TOTALSCORE,
        "Gesamtergebnis berechnen",
        271,
        166,
        {
            {IDC_STATIC, Ctl::GroupBox, "Prüfungen", 7, 5, 257, 88},
            {IDC_STATIC, Ctl::Static, "1.", 14, 22, 10, 10},
            Named("1. Prüfung: richtige Antworten", {IDC_CORRECT1, Ctl::Edit, "", 26, 19, 30, 13, kCorrect}),
            {IDC_STATIC, Ctl::Static, kOf, 60, 22, 84, 10},
            Named("1. Prüfung: Fragen", {IDC_QUESTIONS1, Ctl::Edit, "", 146, 19, 30, 13, kQuestions}),
            {IDC_STATIC, Ctl::Static, "Fragen.", 180, 22, 28, 10},
            Named("1. Prüfung: Prozent", {IDC_PERCENT1, Ctl::Edit, "", 210, 19, 38, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "%", 251, 22, 8, 10},
            {IDC_STATIC, Ctl::Static, "2.", 14, 39, 10, 10},
            Named("2. Prüfung: richtige Antworten", {IDC_CORRECT2, Ctl::Edit, "", 26, 36, 30, 13, kCorrect}),
            {IDC_STATIC, Ctl::Static, kOf, 60, 39, 84, 10},
            Named("2. Prüfung: Fragen", {IDC_QUESTIONS2, Ctl::Edit, "", 146, 36, 30, 13, kQuestions}),
            {IDC_STATIC, Ctl::Static, "Fragen.", 180, 39, 28, 10},
            Named("2. Prüfung: Prozent", {IDC_PERCENT2, Ctl::Edit, "", 210, 36, 38, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "%", 251, 39, 8, 10},
            {IDC_STATIC, Ctl::Static, "3.", 14, 56, 10, 10},
            Named("3. Prüfung: richtige Antworten", {IDC_CORRECT3, Ctl::Edit, "", 26, 53, 30, 13, kCorrect}),
            {IDC_STATIC, Ctl::Static, kOf, 60, 56, 84, 10},
            Named("3. Prüfung: Fragen", {IDC_QUESTIONS3, Ctl::Edit, "", 146, 53, 30, 13, kQuestions}),
            {IDC_STATIC, Ctl::Static, "Fragen.", 180, 56, 28, 10},
            Named("3. Prüfung: Prozent", {IDC_PERCENT3, Ctl::Edit, "", 210, 53, 38, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "%", 251, 56, 8, 10},
            {IDC_STATIC, Ctl::Static, "4.", 14, 73, 10, 10},
            Named("4. Prüfung: richtige Antworten", {IDC_CORRECT4, Ctl::Edit, "", 26, 70, 30, 13, kCorrect}),
            {IDC_STATIC, Ctl::Static, kOf, 60, 73, 84, 10},
            Named("4. Prüfung: Fragen", {IDC_QUESTIONS4, Ctl::Edit, "", 146, 70, 30, 13, kQuestions}),
            {IDC_STATIC, Ctl::Static, "Fragen.", 180, 73, 28, 10},
            Named("4. Prüfung: Prozent", {IDC_PERCENT4, Ctl::Edit, "", 210, 70, 38, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "%", 251, 73, 8, 10},
            {IDC_STATIC, Ctl::GroupBox, "Gesamtergebnis", 7, 98, 257, 34},
            Named("Gesamtergebnis: richtige Antworten",
                  {IDC_CORRECT_TOTAL, Ctl::Edit, "", 26, 113, 30, 13, kShown}),
            {IDC_STATIC, Ctl::Static, kOf, 60, 116, 84, 10},
            Named("Gesamtergebnis: Fragen", {IDC_QUESTIONS_TOTAL, Ctl::Edit, "", 146, 113, 30, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "Fragen.", 180, 116, 28, 10},
            Named("Gesamtergebnis: Prozent", {IDC_PERCENT_TOTAL, Ctl::Edit, "", 210, 113, 38, 13, kShown}),
            {IDC_STATIC, Ctl::Static, "%", 251, 116, 8, 10},
            {IDC_CALCULATE_TOTAL, Ctl::DefButton, "Berechnen", 7, 142, 60, 16, WS_TABSTOP},
            {IDC_RESET, Ctl::Button, "Reset", 73, 142, 60, 16, WS_TABSTOP},
            {IDCANCEL, Ctl::Button, "Abbrechen", 204, 142, 60, 16, WS_TABSTOP},
        },
    };
    return tpl;
}

// Both arrays must have at least four elements; element 0 belongs to the row labelled "1.". The
// totals start at 0 and the percentages empty until a calculation fills them.
CTotalScoreDlg::CTotalScoreDlg(QWidget* pParent, const int* anCorrect, const int* anQuestions)
    : CDialog(Template(), pParent), m_nQuestions1(anQuestions[0]), m_nQuestions2(anQuestions[1]),
      m_nQuestions3(anQuestions[2]), m_nQuestions4(anQuestions[3]), m_nCorrect1(anCorrect[0]),
      m_nCorrect2(anCorrect[1]), m_nCorrect3(anCorrect[2]), m_nCorrect4(anCorrect[3]) {}

// Runs in both directions, so reading the dialog also reads the read-only totals and percentages
// back into their members. Each range or length check follows the exchange of its own field and
// tests the value just moved.
void CTotalScoreDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUESTIONS1, m_nQuestions1);
    DDV_MinMaxInt(pDX, m_nQuestions1, 0, 16000);
    DDX_Text(pDX, IDC_QUESTIONS2, m_nQuestions2);
    DDV_MinMaxInt(pDX, m_nQuestions2, 0, 16000);
    DDX_Text(pDX, IDC_QUESTIONS3, m_nQuestions3);
    DDV_MinMaxInt(pDX, m_nQuestions3, 0, 16000);
    DDX_Text(pDX, IDC_QUESTIONS4, m_nQuestions4);
    DDV_MinMaxInt(pDX, m_nQuestions4, 0, 16000);
    DDX_Text(pDX, IDC_QUESTIONS_TOTAL, m_nQuestionsTotal);
    // Four times the 16000 allowed for one exam, so the sum of four valid entries passes. The same
    // holds for the correct answers below.
    DDV_MinMaxInt(pDX, m_nQuestionsTotal, 0, 64000);
    DDX_Text(pDX, IDC_CORRECT1, m_nCorrect1);
    DDV_MinMaxInt(pDX, m_nCorrect1, 0, 16000);
    DDX_Text(pDX, IDC_CORRECT2, m_nCorrect2);
    DDV_MinMaxInt(pDX, m_nCorrect2, 0, 16000);
    DDX_Text(pDX, IDC_CORRECT3, m_nCorrect3);
    DDV_MinMaxInt(pDX, m_nCorrect3, 0, 16000);
    DDX_Text(pDX, IDC_CORRECT4, m_nCorrect4);
    DDV_MinMaxInt(pDX, m_nCorrect4, 0, 16000);
    DDX_Text(pDX, IDC_CORRECT_TOTAL, m_nCorrectTotal);
    DDV_MinMaxInt(pDX, m_nCorrectTotal, 0, 64000);
    DDX_Text(pDX, IDC_PERCENT1, m_strPercent1);
    DDV_MaxChars(pDX, m_strPercent1, 10);
    DDX_Text(pDX, IDC_PERCENT2, m_strPercent2);
    DDV_MaxChars(pDX, m_strPercent2, 10);
    DDX_Text(pDX, IDC_PERCENT3, m_strPercent3);
    DDV_MaxChars(pDX, m_strPercent3, 10);
    DDX_Text(pDX, IDC_PERCENT4, m_strPercent4);
    DDV_MaxChars(pDX, m_strPercent4, 10);
    DDX_Text(pDX, IDC_PERCENT_TOTAL, m_strPercentTotal);
    DDV_MaxChars(pDX, m_strPercentTotal, 10);
}

void CTotalScoreDlg::OnButton(int id) {
    if (id == IDC_CALCULATE_TOTAL)
        OnCalculateTotal();
    else if (id == IDC_RESET)
        OnReset();
}

// Reads the inputs, derives the results from them and shows everything again. The totals have to
// be set before the last percentage, which is worked out from them.
void CTotalScoreDlg::OnCalculateTotal() {
    UpdateData(TRUE); // a failed field has shown its message; go on with the members as they are
    m_strPercent1 = PercentText(m_nCorrect1, m_nQuestions1);
    m_strPercent2 = PercentText(m_nCorrect2, m_nQuestions2);
    m_strPercent3 = PercentText(m_nCorrect3, m_nQuestions3);
    m_strPercent4 = PercentText(m_nCorrect4, m_nQuestions4);
    m_nQuestionsTotal = SumOfFour(m_nQuestions1, m_nQuestions2, m_nQuestions3, m_nQuestions4);
    m_nCorrectTotal = SumOfFour(m_nCorrect1, m_nCorrect2, m_nCorrect3, m_nCorrect4);
    // Taken from the sums, not averaged over the exams: 10 of 20 and 90 of 100 give 100 of 120,
    // about 83 percent, while the mean of 50 and 90 percent would be 70. Larger exams therefore
    // weigh more.
    m_strPercentTotal = PercentText(m_nCorrectTotal, m_nQuestionsTotal);
    UpdateData(FALSE);
}

// Clears inputs and results without reading the fields first, so a half-typed or invalid entry
// raises no message.
void CTotalScoreDlg::OnReset() {
    m_nQuestions1 = m_nQuestions2 = m_nQuestions3 = m_nQuestions4 = 0;
    m_nCorrect1 = m_nCorrect2 = m_nCorrect3 = m_nCorrect4 = 0;
    m_nQuestionsTotal = m_nCorrectTotal = 0;
    // The percentages become empty text instead of a computed value, as in a newly opened dialog.
    m_strPercent1.clear();
    m_strPercent2.clear();
    m_strPercent3.clear();
    m_strPercent4.clear();
    m_strPercentTotal.clear();
    // Zero totals also occur when nothing has been calculated, so the flag is what tells
    // TakeTotalScore that the user asked for a reset.
    m_bReset = TRUE;
    UpdateData(FALSE);
}

void TakeTotalScore(const CTotalScoreDlg& dlg, int anCorrect[4], int anQuestions[4], int& nEvalCount,
                    int& nPoints, int& nScored, int& nPassLimit) {
    // These are the totals of the last calculation: numbers typed after it do not count, and
    // without one both totals are 0. Unless there was a reset, the four slots and nEvalCount stay
    // as they are.
    nPoints = dlg.m_nCorrectTotal;
    nScored = dlg.m_nQuestionsTotal;
    nPassLimit = TotalScorePassLimit(dlg.m_nQuestionsTotal);
    // Has to come after the assignments above, because it replaces the three values they have just
    // set.
    if (dlg.m_bReset) {
        // Clears the caller's own arrays, so a dialog built from them later starts with zeros.
        for (int i = 0; i < 4; ++i)
            anCorrect[i] = anQuestions[i] = 0;
        nEvalCount = 0;
        nPoints = 0;
        // Must agree with the start values of the view. The pass limit below is 60 percent of this
        // count: 320 * 0.6 = 192.
        nScored = 320;
        nPassLimit = 192;
    }
}
