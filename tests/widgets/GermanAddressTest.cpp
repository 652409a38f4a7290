// The program speaks to its user with "du" everywhere: in the string table, in every fallback text,
// in the framework's own messages and in the German manual page.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
TEST(GermanAddress, NoTextSaysSie) {
    const QString root = QStringLiteral(MARKRECKON_SOURCE_DIR);
    // "Bitte geben Sie", "Sind Sie", "Sie haben", "Ihre Datei"; "Sie kann nicht gelesen werden" (the file)
    // is no address.
    static const QRegularExpression formal(
        QStringLiteral("\\b(\\w+en|Sind|Haben|Können|Möchten|Wollen|Müssen) Sie\\b|"
                       "\\bSie (haben|sind|können|müssen|möchten|wollen|dürfen)\\b|"
                       "\\b(Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres|Ihnen)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    int files = 0;
    for (const char* folder :
         {"framework", "core", "import", "report", "grades", "strings", "app", "cli", "packaging"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {"*.cpp", "*.h", "*.1", "*.xml", "*.desktop"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            ++files;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QRegularExpressionMatch m = formal.match(lines[i]);
                EXPECT_FALSE(m.hasMatch())
                    << file.fileName().toStdString() << ":" << i + 1 << ": " << m.captured().toStdString();
            }
        }
    }
    EXPECT_GT(files, 20); // the folders were found
}
} // namespace
