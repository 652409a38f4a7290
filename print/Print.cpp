#include "print/Print.h"

#include "base/OutputFile.h"
#include "base/ProgramInfo.h"
#include "base/Text.h"
#include "print/DCPainter.h"
#include "print/FaceLookup.h"
#include "print/PdfOutput.h"

#include <algorithm>

namespace {
PrintOutcome Failed(const QString& text) {
    return PrintOutcome{false, false, text};
}
PrintOutcome Cancelled() {
    return PrintOutcome{true, true, {}};
}

QString TooManyPagesText(UINT nPages) {
    return QStringLiteral("Die Ausgabe hätte %1 Seiten; ein Druck kann höchstens %2 Seiten umfassen.\n"
                          "Es wurde nichts gedruckt.")
        .arg(nPages)
        .arg(CPrintInfo::kMaxPages);
}
} // namespace

bool DrawPrintRun(CPrintHost& host, CPrintInfo& info, CPainterDC& dc, const std::function<bool()>& newPage) {
    host.OnBeginPrinting(&dc, &info);
    UINT nFrom = std::max(info.GetFromPage(), info.GetMinPage());
    UINT nTo = std::min(info.GetToPage(), info.GetMaxPage());
    if (!info.IsMaxPageKnown() && info.GetToPage() == 0xFFFF)
        nTo = nFrom; // page count unknown: one page
    bool bOk = true;
    info.m_bContinuePrinting = TRUE;
    for (UINT nPage = nFrom; nPage <= nTo && info.m_bContinuePrinting; ++nPage) {
        if (nPage != nFrom && !newPage()) {
            bOk = false;
            break;
        }
        info.m_nCurPage = nPage;
        // No painter.save()/restore() around the page: the surface keeps its own font and
        // colours, and restoring the painter behind its back would part the two.
        host.OnPrint(&dc, &info);
        dc.Flush(); // before the device turns the page
    }
    host.OnEndPrinting(&dc, &info);
    return bOk;
}

void CPrintHost::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CPrintHost::OnEndPrinting(CDC*, CPrintInfo*) {}

PrintOutcome NotPrepared(const CPrintInfo& info) {
    return info.m_strError.isEmpty() ? Cancelled() : Failed(info.m_strError);
}

BOOL CPrintHost::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo)
        return FALSE;
    if (pInfo->IsMaxPageKnown() && pInfo->GetMaxPage() > CPrintInfo::kMaxPages) {
        pInfo->m_strError = TooManyPagesText(pInfo->GetMaxPage());
        return FALSE;
    }
    pInfo->SetFromTo(pInfo->GetMinPage(), pInfo->GetMaxPage());
    if (pInfo->m_bPreview || pInfo->m_bDirect || pInfo->m_bPdf)
        return TRUE;
    // A run that wants a dialog but has nobody to show it to prints nothing.
    return pInfo->m_pfnPrintDialog ? pInfo->m_pfnPrintDialog(pInfo) : FALSE;
}

namespace {
QString PdfFailure(const QString& path, const QString& why) {
    return QStringLiteral("Die PDF-Datei „%1“ kann nicht geschrieben werden.\n%2").arg(ShownPath(path), why);
}
} // namespace

PrintOutcome PrintToPdf(CPrintHost& host, const QString& path, const QString& title,
                        const QString& inputPath) {
    if (path.isEmpty())
        return Failed(QStringLiteral("Es wurde kein Name für die PDF-Datei angegeben."));
    if (QString why = PdfFaceSource().NoUsableFontText(); !why.isEmpty())
        return Failed(PdfFailure(path, why));
    CPrintInfo info;
    info.m_bPdf = TRUE;
    if (!host.OnPreparePrinting(&info))
        return NotPrepared(info);
    return PrintPagesToPdf(host, info, path, title, inputPath, SheetPaper());
}

PrintOutcome PrintPagesToPdf(CPrintHost& host, CPrintInfo& info, const QString& path, const QString& title,
                             const QString& inputPath, const PaperLayout& layout) {
    auto fail = [&](const QString& why) { return Failed(PdfFailure(path, why)); };
    if (path.isEmpty())
        return Failed(QStringLiteral("Es wurde kein Name für die PDF-Datei angegeben."));
    COutputFile file(path);
    if (!file.Open(inputPath))
        return fail(file.ErrorText());
    bool bOk = true;
    QString fontError;
    {
        CPdfOutput pdf(*file.Device(), title, GetProgramInfo().strPdfCreator, layout);
        {
            CPainterDC dc(pdf, pdf.Metrics(), PdfFaceSource());
            bOk = DrawPrintRun(host, info, dc, [&pdf] { return pdf.NewPage(); });
        }
        bOk = pdf.Finish() && bOk;
        fontError = pdf.FontError();
    }
    if (!bOk) {
        // Only a refused write stops the pages; the file knows its cause and, asked to commit,
        // leaves an old file as it was.
        if (!file.Commit())
            return fail(file.ErrorText());
        return fail(QStringLiteral("Beim Erzeugen der Seiten ist ein Fehler aufgetreten."));
    }
    // Not committed: an old file stays as it was, a new one is not made.
    if (!fontError.isEmpty())
        return fail(fontError);
    if (!file.Commit())
        return fail(file.ErrorText());
    return {};
}
