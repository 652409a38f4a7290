#pragma once
// The answer files of a group read as --score reads them, for the window's group report.
#include "grademath/GroupStats.h"

#include <QStringList>

// Adds each file's answers to stats; what could not be read or was cut, one message a file.
QStringList AddAnswerFiles(CGroupStats& stats, const QStringList& files);
