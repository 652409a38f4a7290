#pragma once
// Between the shared part of StartPlatform.cpp and its platform halves.

// A platform was chosen by QT_QPA_PLATFORM or -platform before "--".
bool PlatformChosen(int argc, char** argv);
// PreparePrintPlatform set QT_QPA_PLATFORM itself: the guard then names no choice of the user's.
extern bool g_bProgramChosePlatform;
