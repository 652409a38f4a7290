#include "window/DesktopRecent.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#include "base/WinApiWindows.h"

// The shell headers name a COM class "Shell", which would collide with the program's namespace.
#define Shell ShellCoClass
#include <shlobj.h>
#undef Shell

namespace Shell {
void AddToRecentDocuments(const QString& filePath) {
    if (filePath.isEmpty())
        return;
    // The shell keeps the list (and the jump list of the program's task bar button) itself.
    const std::wstring path = QDir::toNativeSeparators(QFileInfo(filePath).absoluteFilePath()).toStdWString();
    SHAddToRecentDocs(SHARD_PATHW, path.c_str());
}
} // namespace Shell
