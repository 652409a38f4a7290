/*
 * Builds the main form view on a fixed template and leaves the initial update to its base class.
 * The command handlers have empty bodies, and OnUpdateEditPaste answers false.
 */
#include "app/MarkReckonView.h"

#include "app/Resource.h"

namespace {
const DialogTemplate kForm{IDD_MARKRECKON_FORM, "", 475, 250, {}};
} // namespace

CMarkReckonView::CMarkReckonView(QWidget* parent) : CFormView(kForm, parent) {}
void CMarkReckonView::OnInitialUpdate() { CFormView::OnInitialUpdate(); }
void CMarkReckonView::OnUpdate() {}
void CMarkReckonView::OnEvaluate() {}
void CMarkReckonView::OnTotalScore() {}
void CMarkReckonView::OnImportAnswers() {}
void CMarkReckonView::OnImportSolutions() {}
void CMarkReckonView::OnGradeCalc() {}
void CMarkReckonView::OnEditPaste() {}
bool CMarkReckonView::OnUpdateEditPaste() const { return false; }
