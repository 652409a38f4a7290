#pragma once
#include "readers/AnswerLetters.h"

#include <QString>

class CEdit;
class QWidget;

// The open dialog for an answer file; empty when cancelled.
QString GetAnswerFileName(QWidget* parent = nullptr);

// Reads the file, asks whether to take its letters and on Ja sets them as the field's text, which
// the field then reports to its owner like typing. Boxes belong to `owner`.
void ImportAnswerFile(const QString& strPath, CEdit* pField, QWidget* owner = nullptr);
