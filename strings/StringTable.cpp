// The program's string table (language German). Texts are UTF-8 here and Windows-1252 once loaded.
#include "strings/MarkReckonInfo.h"

namespace {
// A row pairs an id with a text that keeps to characters Windows-1252 has, since ToAnsi turns
// others into '?'. Ids do not ascend throughout: 1042 follows 1066 and 61551 stands before 61540,
// so a binary search would miss rows. Placeholders are filled in order and by type: 61455 takes
// three integers, then a floating-point value for %1.2f, and %% gives one percent sign. Text 128
// has seven parts split at newlines; the second is empty, and losing its newline would shift the
// later ones. File filters alternate label and pattern between bars and end with two bars.
const StringResource kStrings[] = {
    {128,
     "MarkReckon\n\nMarkReckon\nMarkReckon-Dokument (*.mrk)\n.mrk\nMarkReckon.Document\nMarkReckon Document"},

    // Tooltips of the form's controls.
    {1000, "Gebe hier deine Antworten ein."},
    {1002, "Gebe hier die richtigen Lösungen ein."},
    {1012, "Prüfung auswerten"},
    {1025, "Antworten aus Textdatei importieren"},
    {1027, "Lösungen aus HTML- oder Textdatei importieren"},
    {1066, "Hier kannst du einen Kommentar eingeben."},
    // Tooltips of the grade calculator.
    {1042, "Daten aus vergangenen Examina übernehmen"},
    {1077, "Bestehensgrenze auf 60 Prozent setzen"},
    {1078, "Bestehensgrenze aus dem Durchschnitt der Erstteilnehmer berechnen"},
    // Tooltips of the solution import dialog.
    {1052, "Sind die Lösungen spaltenweise angeordnet?"},
    {1053, "Datei auswählen"},
    {1058, "Sind die Lösungen erst das vorläufige Ergebnis (z.B. um 16:00 am Prüfungstag)?"},
    {1062, "Lösungen aus Datei importieren"},
    {1063, "Lösungen übernehmen"},
    {1069, "Klicke hier, um das Suchschema zu ändern."},
    {1075, "Wie viele Spalten hat die Medi-Learn-Tabelle?"},
    {1076, "Wie viele Zeilen hat die Medi-Learn-Tabelle?"},

    // Command prompts: status-bar text, then after "\n" the tooltip.
    {32771, "Berechnet die Gesamtpunktzahl aus mehreren Teilprüfungen.\nGesamtpunktzahl berechnen"},
    {32772, "Importiert die gegebenen Antworten aus einer externen Textdatei.\nAntworten importieren"},
    {32773, "Importiert die Lösungen aus einer externen HTML- oder Textdatei.\nLösungen importieren"},
    {32774, "Berechnet die erzielte schriftliche Note.\nNote berechnen"},
    {32775, "Vergleicht die Lösungen mit einem zweiten Schlüssel und zeigt, was sich für dein Ergebnis "
            "ändert.\nLösungen vergleichen"},
    {32776, "Wertet viele Antwortdateien gegen einen Schlüssel aus und zeigt die Gruppenauswertung.\n"
            "Gruppenauswertung"},
    {57344, "MarkReckon"},
    {57345, "Bereit"},
    {57600, "Erstellt ein neues Dokument.\nNeu"},
    {57601, "Öffnet ein bestehendes Dokument.\nÖffnen"},
    {57603, "Speichert das aktive Dokument.\nSpeichern"},
    {57604, "Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter"},
    {57606, "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung"},
    {57607, "Druckt eine ausführliche Auswertung.\nAuswertung drucken"},
    {57609, "Zeigt eine ausführliche Auswertung an.\nAuswertung ansehen"},
    {57616, "Öffnet dieses Dokument."},
    {57617, "Öffnet dieses Dokument."},
    {57618, "Öffnet dieses Dokument."},
    {57619, "Öffnet dieses Dokument."},
    {57637, "Fügt Text aus der Zwischenablage ein."},
    {57664, "Zeigt Programm-Informationen, Versionsnummer und Copyright an.\nInfo"},
    {57665, "Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden"},
    {59137, "UF"},
    {59138, "NUM"},
    {59139, "RF"},
    {59392, "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten"},
    {59393, "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten"},

    // Messages, captions, filters and defaults.
    {61446, "Fehler"},
    {61447, "Achtung!"},
    {61448, "Du hast keine Datei ausgewählt, aus der die Daten importiert werden sollen."},
    {61449, "Es sind keine Daten vorhanden, die übernommen werden könnten.\nHast du auch den Button "
            "'Importieren' gedrückt?"},
    {61450, "Kann die Datei '%s' nicht öffnen."},
    {61451, "Die Anzahl der gegebenen Antworten (= %i) stimmt nicht mit der Anzahl der Lösungen (= %i) "
            "überein.\nSoll trotzdem eine Auswertung vorgenommen werden?"},
    {61452, "Es wurden %i Fragen importiert. Sollen diese jetzt übernommen\nwerden (die bisherigen Daten "
            "werden dabei überschrieben)?"},
    {61453, "Bist du sicher?"},
    {61454, "Auswertung:"},
    {61455, "Um eine ausführliche Auswertung zu erhalten, klicke\nauf das Drucker-Symbol oder wähle "
            "'Datei->Drucken...'\nbzw. 'Datei->Auswertung ansehen' im Menü.\n\nZusammenfassung:\n      %i "
            "richtige Antworten\n      %i gewertete Fragen (von %i)\n      %1.2f%% korrekt."},
    {61456, "Es wurden keine Daten gefunden, die importiert werden könnten.\nWenn du versucht hast, eine "
            "HTML-Datei zu importieren,\nkönnte es sein, daß das Problem durch anpassen des "
            "Such-Schemas\nbehoben werden kann."},
    {61457, "HTML-Dateien (*.htm; *.html)|*.htm;*.html|Text-Dateien (*.txt)|*.txt|Komma-separierte Dateien "
            "(*.csv)|*.csv|Alle Dateien (*.*)|*.*||"},
    {61458, "Text-Dateien (*.txt)|*.txt|Komma-separierte Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*||"},
    {61459, "<td bgcolor=\"#ebebe6\" style=\"border-left:1px solid #ffffff;\""},
    {61460, "<td bgcolor=\"#ffffff\" style=\"border-left:1px solid #ffffff;\""},
    {61461, ">"},
    {61462, "&nbsp;"},
    {61463,
     "Du hast die vorläufigen Ergebnisse importiert. Dabei kann es vorkommen,\ndaß am Ende der Zeile zu "
     "viele Lösungen als \"*\" gefunden wurden.\nBitte lösche in einem solchen Falle die überzähligen Fragen "
     "am Schluß\n(beim Physikum sind das: alle ab 160), bevor du auf 'Übernehmen' klickst."},
    {61464, "Suchschema"},
    {61465, "GruppeA"},
    {61466, "GruppeB"},
    {61467, "Startcodon"},
    {61468, "Stopcodon"},
    {61469, "Soll das Such-Schema gespeichert werden?\n(Das bisherige wird dabei überschrieben!)"},

    // Pass limit from the average.
    {61520, "Bitte gib den Durchschnitt in Punkten ein, mit höchstens zwei Nachkommastellen nach Punkt oder "
            "Komma (z.B. 230.45), zwischen 0 und 32000."},
    {61521,
     "Der Durchschnitt (%s) liegt über der Zahl der gewerteten Aufgaben (%i); bitte prüfe deine Eingabe."},
    {61522,
     "Ein Durchschnitt von 0 Punkten kann nicht der veröffentlichte sein; die Bestehensgrenze wäre 0.\n"
     "Bitte gib den Durchschnitt in Punkten ein."},

    // Comparing the solutions with a second key.
    {61530, "Lösungsschlüssel (*.htm; *.html; *.txt; *.mrk)|*.htm;*.html;*.txt;*.mrk|HTML-Dateien (*.htm; "
            "*.html)|*.htm;*.html|Text-Dateien (*.txt)|*.txt|MarkReckon-Dokumente (*.mrk)|*.mrk|Alle Dateien "
            "(*.*)|*.*||"},
    {61531, "Die beiden Schlüssel sind gleich."},
    {61532, "Fragen mit Unterschied: %i."},
    {61533, " Nur im neuen Schlüssel: Frage %i bis %i."},
    {61534, " Nur im bisherigen Schlüssel: Frage %i bis %i."},
    {61535, " Nur im neuen Schlüssel: Frage %i."},
    {61536, " Nur im bisherigen Schlüssel: Frage %i."},
    {61537, "bisher: %s"},
    {61538, "neu: %s"},
    {61539, "Unterschied: %s %s, %s %s"},
    {61551, "Der zweite Schlüssel hat %i Fragen; verglichen werden die ersten 255."},

    // What the import dialogs remember: section, folders per dialog, choices of the last import.
    {61540, "Zuletzt"},
    {61541, "OrdnerLoesungen"},
    {61542, "OrdnerAntworten"},
    {61543, "OrdnerVergleich"},
    {61544, "OrdnerBoegen"},
    {61545, "Dateityp"},
    {61546, "Gruppe"},
    {61547, "Vorlaeufig"},
    {61548, "Spaltenweise"},
    {61549, "Zeilen"},
    {61550, "Spalten"},
};
} // namespace

// The way the table leaves this file, since kStrings has internal linkage; MarkReckonProgramInfo
// stores the result in info.strings. Some rows are tied to code elsewhere. Id 57344 is also
// nTitleId, and its text equals pszTitleFallback, so a new title needs both changed. The texts
// 61540 to 61550 are names in the settings store, not words for the user: with another spelling of
// "Zuletzt" or "OrdnerBoegen", a folder saved by an earlier run would no longer be found.
// TextTest.cpp expects the exact texts of 61446 and 61448 and expects id 1 to be absent.
std::span<const StringResource> ProgramStrings() {
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count changed anywhere. The span only points at the rows and copies nothing; this holds
    // because kStrings has static storage duration and outlives the call. A table built locally in
    // this function would leave the caller with a dangling view. The elements are const, so a
    // holder of the span cannot alter a text.
    return kStrings;
}
