/*
 * Checks the search scheme, the four texts made of two group markers, a start codon and a stop
 * codon, first as stored data and then in the dialog that edits it. The store tests write and read
 * through an isolated settings file, where a missing value gives the default but a stored empty
 * one stays empty. The dialog tests queue the answers to message boxes and a body for the next
 * dialog before calling DoModal(), then look at its result and members. The dialog hands back
 * edits and an answer; saving is a separate call.
 */
#include "ImportTestUtil.h"
#include "tests/support/Win1252Bytes.h"

#include "base/StringTable.h"
#include "base/Text.h"
#include "dialogs/SearchScheme.h"
#include "readers/ImportResource.h"
#include "support/Scripted.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace importtest;

namespace {
const CWin1252String kDefaultA = "<td bgcolor=\"#ebebe6\" style=\"border-left:1px solid #ffffff;\""_w1252;
const CWin1252String kDefaultB = "<td bgcolor=\"#ffffff\" style=\"border-left:1px solid #ffffff;\""_w1252;
// The member order is group A, group B, start codon, stop codon. Both markers stop inside the td
// tag, before its closing ">", which is the default start codon.
const SearchScheme kDefaults{kDefaultA, kDefaultB, ">"_w1252, "&nbsp;"_w1252};
const SearchScheme kEdited{"<td class=\"a\""_w1252, "<td class=\"b\""_w1252, "<b>"_w1252, "</b>"_w1252};

const char* const kQuestion =
    "Soll das Such-Schema gespeichert werden?\n(Das bisherige wird dabei überschrieben!)";
} // namespace

TEST(SearchScheme, DefaultsFitTheMediLearnTables) {
    EXPECT_EQ(GetDefaultSearchScheme(), kDefaults);
    EXPECT_EQ(kDefaultA.size(), 60u);
    EXPECT_EQ(kDefaultB.size(), 60u);
}

TEST(SearchScheme, FallbacksHaveTheSameTexts) {
    // With the filter set for ids 61459 to 61468, the defaults and the key names must be the same
    // as ever. A key name that differed would leave a scheme already stored unfound.
    SetStringTableFilter([](UINT id) { return id >= 61459 && id <= 61468; });
    EXPECT_EQ(GetDefaultSearchScheme(), kDefaults);
    CWin1252String section, a, b, start, stop;
    GetSearchSchemeKeys(section, a, b, start, stop);
    EXPECT_EQ(section, "Suchschema");
    EXPECT_EQ(a, "GruppeA");
    EXPECT_EQ(b, "GruppeB");
    EXPECT_EQ(start, "Startcodon");
    EXPECT_EQ(stop, "Stopcodon");
}

TEST(SearchScheme, NothingStoredReadsTheDefaultsAndWritesNothing) {
    IsolatedSettings settings;
    EXPECT_EQ(LoadSearchScheme(), kDefaults);
    // Reading must not write the defaults back, so that a store without a scheme stays without
    // one.
    EXPECT_TRUE(settings.SchemeKeys().isEmpty());
}

TEST(SearchScheme, SavedSchemeIsReadBackUnderItsKeys) {
    IsolatedSettings settings;
    SaveSearchScheme(kEdited);
    EXPECT_EQ(LoadSearchScheme(), kEdited);
    // The raw keys are checked too: a round trip alone would also pass if saving and loading
    // shared a wrong key.
    EXPECT_EQ(settings.Value("Suchschema/GruppeA"), "<td class=\"a\"");
    EXPECT_EQ(settings.Value("Suchschema/GruppeB"), "<td class=\"b\"");
    EXPECT_EQ(settings.Value("Suchschema/Startcodon"), "<b>");
    EXPECT_EQ(settings.Value("Suchschema/Stopcodon"), "</b>");
}

TEST(SearchScheme, StoredEmptyValuesStayEmpty) {
    IsolatedSettings settings;
    // Empty texts are a valid choice and must not be taken for missing ones, which would bring the
    // defaults back.
    SaveSearchScheme({""_w1252, kDefaultB, ""_w1252, ""_w1252});
    SearchScheme loaded = LoadSearchScheme();
    EXPECT_EQ(loaded.strGroupA, "");
    EXPECT_EQ(loaded.strGroupB, kDefaultB);
    EXPECT_EQ(loaded.strStartCodon, "");
    EXPECT_EQ(loaded.strStopCodon, "");
}

TEST(SearchScheme, UmlautsSurviveTheStore) {
    IsolatedSettings settings;
    SearchScheme s = kEdited;
    // The program holds Windows-1252 text while the store works with QString, so "ö" is converted
    // on the way out and again on the way in.
    s.strGroupA = ToAnsi(QStringLiteral("<td title=\"Lösung\""));
    SaveSearchScheme(s);
    EXPECT_EQ(LoadSearchScheme(), s);
}

TEST(SearchSchemeDlg, OpensWithTheGivenValuesAndTheirLimits) {
    OnNextDialog<CSearchSchemeDlg>([](CSearchSchemeDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Such-Schema ändern"));
        EXPECT_EQ(Text(dlg, IDC_SCHEME_GROUP_A), kEdited.strGroupA);
        EXPECT_EQ(Text(dlg, IDC_SCHEME_GROUP_B), kEdited.strGroupB);
        EXPECT_EQ(Text(dlg, IDC_START_CODON), kEdited.strStartCodon);
        EXPECT_EQ(Text(dlg, IDC_SCHEME_STOP_CODON), kEdited.strStopCodon);
        EXPECT_EQ(Edit(dlg, IDC_SCHEME_GROUP_A)->GetLimitText(), 500);
        EXPECT_EQ(Edit(dlg, IDC_SCHEME_GROUP_B)->GetLimitText(), 500);
        EXPECT_EQ(Edit(dlg, IDC_START_CODON)->GetLimitText(), 50);
        EXPECT_EQ(Edit(dlg, IDC_SCHEME_STOP_CODON)->GetLimitText(), 50);
        EXPECT_EQ(dlg->focusWidget(), Edit(dlg, IDC_SCHEME_GROUP_A));
        // Typing stops at the limit.
        CEdit* start = Edit(dlg, IDC_START_CODON);
        start->clear();
        // Real key events are used so that the field's limit applies: of 60 typed characters 50
        // remain.
        QTest::keyClicks(start, QString(60, QLatin1Char('x')));
        EXPECT_EQ(start->text().size(), 50);
        dlg->ClickButton(IDCANCEL);
    });
    CSearchSchemeDlg dlg(nullptr, kEdited.strGroupA, kEdited.strGroupB, kEdited.strStartCodon,
                         kEdited.strStopCodon);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(SearchSchemeDlg, DefaultsButtonShowsTheDefaultsAndKeepsTheDialogOpen) {
    IsolatedSettings settings;
    OnNextDialog<CSearchSchemeDlg>([](CSearchSchemeDlg* dlg) {
        dlg->ClickButton(IDC_SCHEME_DEFAULTS);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Text(dlg, IDC_SCHEME_GROUP_A), kDefaultA);
        EXPECT_EQ(Text(dlg, IDC_SCHEME_GROUP_B), kDefaultB);
        EXPECT_EQ(Text(dlg, IDC_START_CODON), ">");
        EXPECT_EQ(Text(dlg, IDC_SCHEME_STOP_CODON), "&nbsp;");
        dlg->ClickButton(IDCANCEL);
    });
    CSearchSchemeDlg dlg(nullptr, kEdited.strGroupA, kEdited.strGroupB, kEdited.strStartCodon,
                         kEdited.strStopCodon);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The button only fills the fields. It neither saves nor asks, and cancelling afterwards
    // leaves the store untouched.
    EXPECT_TRUE(settings.SchemeKeys().isEmpty());
    EXPECT_TRUE(Scripted::Boxes().empty());
}

TEST(SearchSchemeDlg, OkAsksAndEndsWithTheAnswer) {
    // Yes and no both close the dialog and both hand over the edited texts. DoModal() returns the
    // answer itself, not IDOK, so the caller can tell the two apart.
    for (int answer : {IDYES, IDNO}) {
        Scripted::ExpectBox(answer);
        OnNextDialog<CSearchSchemeDlg>([](CSearchSchemeDlg* dlg) {
            Edit(dlg, IDC_SCHEME_STOP_CODON)->setText(QString());
            QTest::keyClicks(Edit(dlg, IDC_SCHEME_STOP_CODON), QStringLiteral("</td>"));
            dlg->ClickButton(IDOK);
        });
        CSearchSchemeDlg dlg(nullptr, kDefaultA, kDefaultB, ">"_w1252, "&nbsp;"_w1252);
        EXPECT_EQ(dlg.DoModal(), answer);
        EXPECT_EQ(dlg.m_strStopCodon, "</td>");
        EXPECT_EQ(dlg.m_strGroupA, kDefaultA);
        ASSERT_EQ(Scripted::Boxes().size(), 1u);
        EXPECT_EQ(Scripted::Boxes()[0].text, kQuestion);
        EXPECT_EQ(Scripted::Boxes()[0].caption, "Bist du sicher?");
        EXPECT_EQ(Scripted::Boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Empties the record, so that the second turn again finds exactly one box.
        Scripted::TakeBoxes();
    }
}

TEST(SearchSchemeDlg, CancelInTheQuestionKeepsTheDialogOpenWithTheEdits) {
    // The answers are used in order: the first OK meets IDCANCEL and returns to the dialog, the
    // second meets IDYES and ends it.
    Scripted::ExpectBox(IDCANCEL);
    Scripted::ExpectBox(IDYES);
    OnNextDialog<CSearchSchemeDlg>([](CSearchSchemeDlg* dlg) {
        Edit(dlg, IDC_SCHEME_GROUP_B)->setText(QStringLiteral("<td x"));
        QTest::keyClick(Edit(dlg, IDC_SCHEME_GROUP_B), Qt::Key_Return); // Enter is OK
        EXPECT_TRUE(dlg->isVisible());
        // The edit must still be there after the cancelled question, since the second OK hands
        // over this same text.
        EXPECT_EQ(Text(dlg, IDC_SCHEME_GROUP_B), "<td x");
        dlg->ClickButton(IDOK);
    });
    CSearchSchemeDlg dlg(nullptr, kDefaultA, kDefaultB, ">"_w1252, "&nbsp;"_w1252);
    EXPECT_EQ(dlg.DoModal(), IDYES);
    EXPECT_EQ(dlg.m_strGroupB, "<td x");
}

TEST(SearchSchemeDlg, EscapeCancels) {
    // Escape gives the same result as the cancel button, so a caller has one code to handle for
    // both.
    OnNextDialog<CSearchSchemeDlg>([](CSearchSchemeDlg* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    CSearchSchemeDlg dlg(nullptr, kDefaultA, kDefaultB, ">"_w1252, "&nbsp;"_w1252);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
