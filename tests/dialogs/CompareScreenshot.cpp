// Picture of "Lösungen vergleichen" for the documentation: the provisional key of exam day against
// the official one, for the sample answers.
//   compare_screenshot OUT_DIR [EXAMPLES_DIR]
#include "PictureTool.h"
#include "dialogs/AnswerImport.h"
#include "dialogs/CompareResource.h"
#include "dialogs/CompareSolutionsDlg.h"
#include "readers/KeyReader.h"
#include "tests/support/Win1252Bytes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const PictureTool tool(argc, argv, "compare_screenshot");
    if (!tool.ready)
        return 2;
    const QString& out = tool.out;
    const QDir& examples = tool.examples;

    const CWin1252String answers =
        CollectAnswerLetters(ReadAnswerFileHead(examples.absoluteFilePath("antworten.txt")).value_or(""));
    KeyChoices provisional;
    provisional.bPreliminary = TRUE;
    CWin1252String oldKey = ReadKeyFile(examples.absoluteFilePath("loesungen-vorlaeufig.htm"),
                                        GetDefaultSearchScheme(), provisional)
                                .letters;
    // As the notice asks: the empty cells past the last question go before the key is taken.
    while (oldKey.size() > 100 && oldKey.back() == '*')
        oldKey.pop_back();
    if (answers.empty() || oldKey.empty()) {
        std::fprintf(stderr, "compare_screenshot: the examples could not be read\n");
        return 1;
    }

    bool ok = true;
    PushModalHook([&](CDialog* d) {
        if (auto* file = qobject_cast<QLineEdit*>(d->GetDlgItem(IDC_CMP_FILE)))
            file->setText(examples.filePath("loesungen.htm"));
        d->ClickButton(IDC_CMP_COMPARE);
        QApplication::processEvents();
        ok &= d->grab().save(out + "/compare-dialog.png");
        d->EndDialog(IDCANCEL);
    });
    CCompareSolutionsDlg dlg(nullptr, answers, oldKey);
    dlg.DoModal();
    std::printf("%s %s/compare-dialog.png\n", ok ? "wrote" : "FAILED", qPrintable(out));
    return ok ? 0 : 1;
}
