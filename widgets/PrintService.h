#pragma once
// What the print service (CUPS; on Windows the spooler) says where Qt does not pass it on: whether it can be
// reached, whether a queue takes jobs, and whether it took the job Qt just handed it. Qt's print engine
// ignores the answer of its submission, so a queue that refuses jobs would look printed.
// Where the service is not CUPS, or Qt did not load it, nothing can be asked and every
// answer is the harmless one.
#include <QString>

namespace PrintService {
// False only when the service is there to ask and cannot be reached.
bool Reachable();
// What the user can do when it cannot be reached ("Prüfe, ob der Druckdienst (CUPS) läuft.").
QString UnreachableHint();
// Empty when the queue takes jobs (a paused queue holds them: it does); else why not.
QString Refusal(const QString& printerName);
// Right before a job is handed over: forgets the service's earlier answers, so that JobRefusal
// speaks of this job only.
void BeginJob();
// When Qt could not start the job: the service's reason, empty where it gives none.
QString StartRefusal();
// After Qt handed the job over: empty when the service took it, else its answer.
QString JobRefusal();
} // namespace PrintService
