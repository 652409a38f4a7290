#include "framework/Print.h"

#include "framework/DCPainter.h"
#include "framework/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>

namespace {
QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

PrintOutcome Failed(const QString& text) {
    return PrintOutcome{false, false, text};
}
PrintOutcome Cancelled() {
    return PrintOutcome{true, true, {}};
}

QString SaveError(const QSaveFile& file, const QString& path) {
    QFileInfo dir(QFileInfo(path).absolutePath());
    if (QFileInfo(path).isDir())
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    if (!dir.exists())
        return QStringLiteral("Der Ordner existiert nicht.");
    if (!dir.isWritable())
        return QStringLiteral("In diesem Ordner darf nicht geschrieben werden.");
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("Beim Schreiben trat ein Fehler auf (ist der Datenträger voll?).");
    default:
        return QStringLiteral("Zugriff nicht möglich.");
    }
}
} // namespace

QString NoUsableFontText() {
    bool bUsable = !QFontDatabase::families().isEmpty();
    if (bUsable) {
        const QRawFont raw = QRawFont::fromFont(QFont(QGuiApplication::font()));
        const QList<quint32> glyphs =
            raw.isValid() ? raw.glyphIndexesForString(QStringLiteral("A")) : QList<quint32>();
        bUsable = !glyphs.isEmpty() && glyphs.first() != 0;
    }
    if (bUsable)
        return {};
    return QStringLiteral("Es ist keine Schrift verfügbar, mit der die Auswertung gedruckt werden könnte; "
                          "statt der Buchstaben stünden nur Kästchen auf dem Blatt.\n"
                          "Installiere eine Schrift (zum Beispiel „fonts-liberation“) oder starte ohne "
                          "„-platform minimal“.");
}

QPageLayout SheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                       QPageLayout::Millimeter);
}

bool DrawPrintPages(CPrintHost& host, CPrintInfo& info, QPainter& painter, QPagedPaintDevice& device) {
    CPainterDC dc(painter, device);
    host.OnBeginPrinting(&dc, &info);
    UINT nFrom = std::max(info.GetFromPage(), info.GetMinPage());
    UINT nTo = std::min(info.GetToPage(), info.GetMaxPage());
    if (info.GetMaxPage() == 0xFFFF && info.GetToPage() == 0xFFFF)
        nTo = nFrom; // page count unknown: one page
    bool bOk = true;
    info.m_bContinuePrinting = TRUE;
    for (UINT nPage = nFrom; nPage <= nTo && info.m_bContinuePrinting; ++nPage) {
        if (nPage != nFrom && !device.newPage()) {
            bOk = false;
            break;
        }
        info.m_nCurPage = nPage;
        // No painter.save()/restore() around the page: the surface keeps its own font and
        // colours, and restoring the painter behind its back would part the two.
        host.OnPrint(&dc, &info);
    }
    host.OnEndPrinting(&dc, &info);
    return bOk;
}

void CPrintHost::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CPrintHost::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CPrintHost::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo)
        return FALSE;
    pInfo->SetFromTo(pInfo->GetMinPage(), pInfo->GetMaxPage());
    if (pInfo->m_bPreview || pInfo->m_bDirect || pInfo->m_bPdf)
        return TRUE;
    // A run that wants a dialog but has nobody to show it to prints nothing.
    return pInfo->m_pfnPrintDialog ? pInfo->m_pfnPrintDialog(pInfo) : FALSE;
}

PrintOutcome PrintToPdf(CPrintHost& host, const QString& path, const QString& title) {
    if (path.isEmpty())
        return Failed(QStringLiteral("Es wurde kein Name für die PDF-Datei angegeben."));
    auto fail = [&](const QString& why) {
        return Failed(
            QStringLiteral("Die PDF-Datei „%1“ kann nicht geschrieben werden.\n%2").arg(Native(path), why));
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    if (QString why = NoUsableFontText(); !why.isEmpty())
        return fail(why);
    CPrintInfo info;
    info.m_bPdf = TRUE;
    if (!host.OnPreparePrinting(&info))
        return Cancelled();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(SaveError(file, path));
    bool bOk = true;
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(SheetPageLayout());
        writer.setTitle(title);
        writer.setCreator(GetProgramInfo().strPdfCreator);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(QStringLiteral("Die Ausgabe konnte nicht begonnen werden."));
        }
        bOk = DrawPrintPages(host, info, painter, writer);
        bOk = painter.end() && bOk;
    }
    if (!bOk) {
        file.cancelWriting();
        return fail(QStringLiteral("Beim Erzeugen der Seiten ist ein Fehler aufgetreten."));
    }
    if (!file.commit())
        return fail(SaveError(file, path));
    return {};
}
