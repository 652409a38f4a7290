#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include "base/WinApiWindows.h"

namespace {
// The Unix path of a Windows one, from Wine's own mapping of its drives; empty outside Wine.
QString UnixPath(const QString& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(windowsPath));
    char* unix = toUnix(reinterpret_cast<const WCHAR*>(native.utf16()));
    if (!unix)
        return {};
    const QString path = QString::fromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

// An argument naming a file by its Windows path names it for the Linux tool by its Unix one.
QString ForHost(const QString& arg) {
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (!windowsPath.match(arg).hasMatch())
        return arg;
    const QString unix = UnixPath(arg);
    return unix.isEmpty() ? arg : unix;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray NulEnded(const QStringList& items) {
    QByteArray bytes;
    for (const QString& item : items)
        bytes += item.toUtf8() + '\0';
    return bytes;
}

// Wine starts a Linux program from a Windows one, but hands back no process to wait on and no exit
// status: tests/windows/host-tool.sh runs the tool and leaves its output and its status in files of a
// folder both sides see.
ProgramRun RunOnHost(const QString& program, const QStringList& args, const RunSetup& setup) {
    ProgramRun r;
    QTemporaryDir dir;
    const QString unixDir = UnixPath(dir.path());
    if (!dir.isValid() || unixDir.isEmpty()) {
        ADD_FAILURE() << "No folder for the Linux tool " << program.toStdString() << " (is this Wine?)";
        return r;
    }
    QStringList argv{program};
    for (const QString& arg : args)
        argv << ForHost(arg);
    // Only what the test set differs from this program's own environment, which is Windows'.
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QStringList env;
    for (const QString& name : setup.env.keys()) {
        const QString value = setup.env.value(name);
        if (!own.contains(name) || own.value(name) != value)
            env << name + u'=' + ForHost(value);
    }
    const int seconds = qMax(1, setup.timeoutMs / 1000);
    bool bWritten = WriteFile(dir.filePath("args"), NulEnded(argv)) &&
                    WriteFile(dir.filePath("env"), NulEnded(env)) &&
                    WriteFile(dir.filePath("seconds"), QByteArray::number(seconds));
    if (!setup.workDir.isEmpty())
        bWritten = bWritten && WriteFile(dir.filePath("cwd"), ForHost(setup.workDir).toUtf8());
    if (!setup.stdoutFile.isEmpty())
        bWritten = bWritten && WriteFile(dir.filePath("stdout"), ForHost(setup.stdoutFile).toUtf8());
    if (!bWritten) {
        ADD_FAILURE() << "Cannot hand " << program.toStdString() << " its arguments";
        return r;
    }
    std::wstring commandLine = QStringLiteral("bash \"%1\" \"%2\"")
                                   .arg(QString::fromUtf8(MARKRECKON_HOST_TOOL_SCRIPT), unixDir)
                                   .toStdWString();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\bash", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        ADD_FAILURE() << "Wine did not start the Linux tool " << program.toStdString();
        return r;
    }
    // Wine hands back no handle for a Linux process; close whatever there is.
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
    // The script ends the tool after its time; a little more for the script itself.
    QDeadlineTimer deadline(qint64(seconds + 15) * 1000);
    const QString statusFile = dir.filePath("status");
    while (!QFile::exists(statusFile) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "The Linux tool " << program.toStdString() << " left no status";
        return r;
    }
    const QString result = QString::fromUtf8(status.readAll()).trimmed();
    QFile out(dir.filePath("out")), err(dir.filePath("err"));
    if (setup.stdoutFile.isEmpty() && out.open(QIODevice::ReadOnly))
        r.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        r.err = err.readAll();
    r.finished = result != QLatin1String("timeout");
    r.crashed = !r.finished || result.startsWith(QLatin1String("signal"));
    bool bNumber = false;
    const int code = result.toInt(&bNumber);
    r.exitCode = r.crashed || !bNumber ? -1 : code;
    return r;
}
} // namespace
#endif

ProgramRun RunProgram(const QString& program, const QStringList& args, const RunSetup& setup) {
#ifdef _WIN32
    // A bare name is one of the build machine's Linux tools; the tests name Windows programs by path.
    if (!program.contains(u'/') && !program.contains(u'\\')) {
        if (setup.child)
            ADD_FAILURE() << "Only POSIX systems run a function in the child before the program.";
        return RunOnHost(program, args, setup);
    }
#endif
    QProcess p;
    p.setProcessEnvironment(setup.env);
    if (!setup.workDir.isEmpty())
        p.setWorkingDirectory(setup.workDir);
    if (!setup.stdoutFile.isEmpty())
        p.setStandardOutputFile(setup.stdoutFile);
    if (setup.child) {
#ifdef _WIN32
        ADD_FAILURE() << "Only POSIX systems run a function in the child before the program.";
#else
        p.setChildProcessModifier(setup.child);
#endif
    }
    p.start(program, args);
#ifdef _WIN32
    // Under Wine on a loaded machine a start now and then fails before the program runs at all;
    // nothing has happened then, so starting again changes nothing the test looks at.
    for (int attempt = 1; attempt < 3 && !p.waitForStarted() && p.error() == QProcess::FailedToStart;
         ++attempt) {
        QThread::msleep(500);
        p.start(program, args);
    }
#endif
    ProgramRun r;
    if (!p.waitForStarted() && p.error() == QProcess::FailedToStart) {
        r.exitCode = -1;
        r.err = "cannot start " + program.toUtf8() + ": " + p.errorString().toUtf8();
        return r;
    }
    r.finished = p.waitForFinished(setup.timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = r.crashed ? -1 : p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ToolRun Tool(const QString& program, const QStringList& args, const RunSetup& setup) {
    const ProgramRun r = RunProgram(program, args, setup);
    // A timeout, a crash or a status other than 0 each make bOk false; the output is handed over
    // in every case.
    return {r.finished && !r.crashed && r.exitCode == 0, r.Out()};
}

// Starts from the test's own environment and replaces four entries. With home /tmp/h, the data
// folder becomes /tmp/h/data.
QProcessEnvironment OffscreenEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", QDir(home).filePath("data"));
    env.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    env.insert("HOME", home);
    return env;
}

QString PdfText(const QString& pdf) {
    const ProgramRun r = RunProgram("pdftotext", {"-layout", pdf, "-"}, RunSetup().TimeoutMs(30000));
    EXPECT_TRUE(r.finished) << "pdftotext did not end on " << pdf.toStdString();
    // Folding turns the column gaps and line breaks of -layout into single spaces, so "Total
    // 12" is compared as "Total 12".
    return QString::fromUtf8(r.out).simplified();
}

QString WriteFontconfigWithoutLiberation(const QString& folder) {
    QFile conf(QDir(folder).filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return {};
    // The system's configuration is included first, then the fonts are rejected both by file path
    // and by family name, so a copy stored under another path is still caught by its family.
    conf.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <glob>*/liberation*</glob>
    <glob>*/Liberation*</glob>
    <pattern><patelt name="family"><string>Liberation Sans</string></patelt></pattern>
    <pattern><patelt name="family"><string>Liberation Mono</string></patelt></pattern>
  </rejectfont></selectfont>
</fontconfig>
)");
    return conf.fileName();
}

namespace {
#ifdef _WIN32
// A script that puts the host's font file $f under its name into folder $2: a hard link, or
// a copy where none can be made. Never a symbolic link: Wine removes the file a link points to when
// the test's folder is removed.
constexpr char kSameFile[] = R"(t=$(readlink -f -- "$f") && )"
                             R"({ ln -f -- "$t" "$2/${f##*/}" 2>/dev/null || cp -f -- "$t" "$2/${f##*/}"; })";
#endif

// A fontconfig file that offers the fonts of one folder, nothing of the system's.
QString WriteFontconfigOf(const QString& folder, const QString& fonts) {
    QFile conf(QDir(folder).filePath(QStringLiteral("only.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return {};
#ifdef _WIN32
    const QString fontDir = UnixPath(fonts), cacheDir = UnixPath(QDir(folder).filePath("cache"));
#else
    const QString fontDir = fonts, cacheDir = QDir(folder).filePath("cache");
#endif
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" +
               fontDir.toHtmlEscaped().toUtf8() + "</dir><cachedir>" + cacheDir.toHtmlEscaped().toUtf8() +
               "</cachedir></fontconfig>\n");
    return conf.fileName();
}
} // namespace

bool OfferFontsWithoutLiberation(QProcessEnvironment& env, const QString& folder) {
#ifdef _WIN32
    // The build's test fonts but Liberation, and but the lone Type 1 files of Linux: Windows installs
    // a Type 1 face only as a .pfm and .pfb pair.
    const QString fonts = QDir(folder).filePath(QStringLiteral("fonts"));
    const QString all = qEnvironmentVariable("QT_QPA_FONTDIR");
    if (all.isEmpty() || !QDir().mkpath(fonts))
        return false;
    const QString script =
        QStringLiteral("for f in \"$1\"/*; do case ${f##*/} in *[Ll]iberation* | *.pfb | *.pfa | *.t1) ;; "
                       "*) %1 || exit 1 ;; esac; done")
            .arg(QLatin1String(kSameFile));
    const ProgramRun made =
        RunProgram(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), all, fonts});
    const QString conf = WriteFontconfigOf(folder, fonts);
    if (made.exitCode != 0 || conf.isEmpty())
        return false;
    env.insert(QStringLiteral("QT_QPA_FONTDIR"), fonts);
#else
    const QString conf = WriteFontconfigWithoutLiberation(folder);
    if (conf.isEmpty())
        return false;
#endif
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    return true;
}

bool OfferOnlyFonts(QProcessEnvironment& env, const QString& folder, const QStringList& files) {
    const QString fonts = QDir(folder).filePath(QStringLiteral("fonts"));
    if (!QDir().mkpath(fonts))
        return false;
    for (const QString& file : files) {
#ifdef _WIN32
        // The font files are the host's, named by their Unix paths.
        const bool bPut =
            RunProgram(QStringLiteral("sh"),
                       {QStringLiteral("-c"), QStringLiteral("f=$1; ") + QLatin1String(kSameFile),
                        QStringLiteral("sh"), file, fonts})
                .exitCode == 0;
#else
        const bool bPut = QFile::link(file, QDir(fonts).filePath(QFileInfo(file).fileName()));
#endif
        if (!bPut)
            return false;
    }
    const QString conf = WriteFontconfigOf(folder, fonts);
    if (conf.isEmpty())
        return false;
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
#ifdef _WIN32
    env.insert(QStringLiteral("QT_QPA_FONTDIR"), fonts);
#endif
    return true;
}
