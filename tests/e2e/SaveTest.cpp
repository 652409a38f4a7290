// Saves of the real program beside other writers, on other users' files, under signals and with
// names of the longest length.
#include "FolderTest.h"
#include "base/SaveLock.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#endif

namespace {
QByteArray Field(const QByteArray& s) {
    QByteArray bytes;
    auto put = [&bytes](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    if (s.size() < 255) {
        put(static_cast<quint32>(s.size()), 1);
    } else if (s.size() < 0xFFFF) {
        bytes += '\xFF';
        put(static_cast<quint32>(s.size()), 2);
    } else {
        bytes += "\xFF\xFF\xFF";
        put(static_cast<quint32>(s.size()), 4);
    }
    return bytes + s;
}

QByteArray Mrk(const QByteArray& answers, const QByteArray& solutions, const QByteArray& comment) {
    return Field(answers) + Field(solutions) + Field(comment);
}

// The three strings of a sheet; nothing when the bytes are none.
std::optional<std::vector<QByteArray>> Strings(const QByteArray& bytes) {
    std::vector<QByteArray> strings;
    qsizetype at = 0;
    auto u = [&](int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += n;
        return v;
    };
    for (int i = 0; i < 3; ++i) {
        if (at >= bytes.size())
            return std::nullopt;
        quint32 n = u(1);
        if (n == 0xFF) {
            n = u(2);
            if (n == 0xFFFF)
                n = u(4);
        }
        if (at + n > bytes.size())
            return std::nullopt;
        strings.push_back(bytes.mid(at, n));
        at += n;
    }
    if (at != bytes.size())
        return std::nullopt;
    return strings;
}

// "1 A\n2 B\n…": a text key of n solutions, one of five patterns.
QByteArray TextKey(int pattern, int n) {
    QByteArray key;
    for (int q = 0; q < n; ++q)
        key += QByteArray::number(q + 1) + ' ' + "ABCDE"[(q * 7 + pattern) % 5] + '\n';
    return key;
}
QByteArray KeyLetters(int pattern, int n) {
    QByteArray letters;
    for (int q = 0; q < n; ++q)
        letters += "ABCDE"[(q * 7 + pattern) % 5];
    return letters;
}
QByteArray AnswerLetters(int pattern, int n) {
    QByteArray letters;
    for (int q = 0; q < n; ++q)
        letters += "ABCDE"[(q * 3 + pattern) % 5];
    return letters;
}

class SaveTest : public FolderTest {
protected:
    QProcessEnvironment Env() const { return OffscreenEnvironment(dir.path()); }
    ProgramRun Run(const QStringList& args, std::function<void()> child = {},
                   const QString& program = QStringLiteral(MARKRECKON_BINARY)) {
        return RunProgram(
            program, args,
            RunSetup().Env(Env()).WorkDir(dir.path()).Child(std::move(child)).TimeoutMs(120000));
    }
    // The names of the files in the test's folder, hidden ones too.
    QStringList Names(const QString& folder = {}) const {
        return QDir(folder.isEmpty() ? dir.path() : folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The same, sorted, as one line to compare and print.
    std::string NameList(const QString& folder = {}) const {
        QStringList names = Names(folder);
        names.sort();
        return names.join(' ').toStdString();
    }

#ifndef _WIN32 // POSIX processes and signals
    // Starts the program with fork and exec, so that the test sees the signal it died of.
    pid_t Spawn(const QStringList& args, bool bIgnoreHangUp = false) {
        std::vector<QByteArray> argBytes{QByteArrayLiteral(MARKRECKON_BINARY)};
        for (const QString& a : args)
            argBytes.push_back(QFile::encodeName(a));
        std::vector<QByteArray> envBytes;
        for (const QString& e : Env().toStringList())
            envBytes.push_back(e.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (QByteArray& a : argBytes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envBytes)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const QByteArray work = QFile::encodeName(dir.path());
        const pid_t pid = fork();
        if (pid == 0) {
            // As from a shell: the three signals at their defaults, or SIGHUP ignored as by nohup.
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            for (int s : {SIGTERM, SIGINT, SIGHUP})
                sigaction(s, &dfl, nullptr);
            if (bIgnoreHangUp) {
                struct sigaction ign {};
                ign.sa_handler = SIG_IGN;
                sigaction(SIGHUP, &ign, nullptr);
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (chdir(work.constData()) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }

    // Runs the program and sends `nSignal` while a temporary file beginning with `prefix` exists:
    // the program is stopped when one shows, and signalled only if it is still there. The wait
    // status of the run; nothing when no run was caught with its temporary file.
    std::optional<int> SignalDuringWrite(const QStringList& args, const QString& prefix, int nSignal,
                                         bool bIgnoreHangUp = false) {
        auto temporary = [&] {
            for (const QString& name : Names())
                if (name.startsWith(prefix) && name.size() == prefix.size() + 6)
                    return true;
            return false;
        };
        for (int attempt = 0; attempt < 5; ++attempt) {
            const pid_t pid = Spawn(args, bIgnoreHangUp);
            if (pid < 0)
                return std::nullopt;
            bool bSent = false;
            int status = 0;
            QElapsedTimer clock;
            clock.start();
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (!bSent && temporary()) {
                    kill(pid, SIGSTOP);
                    waitpid(pid, &status, WUNTRACED);
                    if (WIFSTOPPED(status) && temporary()) {
                        kill(pid, nSignal);
                        bSent = true;
                    }
                    kill(pid, SIGCONT);
                    if (!WIFSTOPPED(status))
                        break; // it ended meanwhile
                }
                if (clock.elapsed() > 120000) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    ADD_FAILURE() << "the run did not end";
                    return std::nullopt;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (bSent)
                return status;
        }
        return std::nullopt;
    }
#endif
};

// Ten --set-answers and ten --set-solutions at once on a sheet with a 20 MB comment: each runs
// from its read to its rename alone, so the sheet ends with one of the answers and one of the
// keys, and nothing of the comment is lost. Without the lock one kind of change was lost in
// nine of ten such rounds.
TEST_F(SaveTest, TwentyParallelWritersLoseNoUpdate) {
    const QByteArray comment(20 * 1000 * 1000, 'k');
    const QString sheet = Write("bogen.mrk", Mrk("AAAA", "BBBB", comment));
    std::vector<QByteArray> answers, keys;
    for (int i = 0; i < 10; ++i) {
        answers.push_back(AnswerLetters(i, 20 + i));
        keys.push_back(KeyLetters(i, 30 + i));
        Write(QStringLiteral("a%1.txt").arg(i), answers.back());
        Write(QStringLiteral("k%1.txt").arg(i), TextKey(i, 30 + i));
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 10; ++i) {
        for (const char* kind : {"a", "k"}) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(Env());
            p->setWorkingDirectory(dir.path());
            const bool bAnswers = kind[0] == 'a';
            p->start(QStringLiteral(MARKRECKON_BINARY),
                     {bAnswers ? "--set-answers" : "--set-solutions",
                      QStringLiteral("%1%2.txt").arg(kind).arg(i), "bogen.mrk"});
            runs.push_back(std::move(p));
        }
    }
    for (auto& p : runs) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const std::optional<std::vector<QByteArray>> strings = Strings(Read(sheet));
    ASSERT_TRUE(strings) << "not one whole sheet";
    EXPECT_NE(std::find(answers.begin(), answers.end(), (*strings)[0]), answers.end())
        << "the answers were lost: " << (*strings)[0].toStdString();
    EXPECT_NE(std::find(keys.begin(), keys.end(), (*strings)[1]), keys.end())
        << "the solutions were lost: " << (*strings)[1].toStdString();
    EXPECT_TRUE((*strings)[2] == comment) << "the comment changed";
    EXPECT_EQ(Names().filter("bogen.mrk").join(' ').toStdString(), "bogen.mrk")
        << "a lock or temporary file is left";
}

// A writer that holds the lock for longer than the wait: the second one gives up after ten
// seconds, names the holder, leaves the sheet alone and ends with status 1; once the lock is
// free, it saves.
TEST_F(SaveTest, ASecondWriterWaitsThenNamesTheHolder) {
    const QByteArray before = Mrk("AB", "AB", "vorher");
    const QString sheet = Write("bogen.mrk", before);
    Write("a.txt", "CDE");
    CSaveLock held(sheet);
    ASSERT_TRUE(held.Acquire());
    ASSERT_TRUE(held.IsHeld());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(".bogen.mrk.lock")));
    QElapsedTimer clock;
    clock.start();
    ProgramRun r = Run({"--set-answers", "a.txt", "bogen.mrk"});
    ASSERT_TRUE(r.finished);
    EXPECT_GE(clock.elapsed(), CSaveLock::kWaitSeconds * 1000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.Err().contains("„bogen.mrk“ wird gerade von einem anderen Programm gespeichert"))
        << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains(QStringLiteral("Prozess %1 des Benutzers").arg(getpid())))
        << r.Err().toStdString();
    EXPECT_TRUE(r.Err().contains("Nach 10 Sekunden Warten")) << r.Err().toStdString();
    EXPECT_EQ(Read(sheet), before);

    // A holder that finishes within the wait: the writer saves after it.
    QProcess late;
    late.setProcessEnvironment(Env());
    late.setWorkingDirectory(dir.path());
    late.start(QStringLiteral(MARKRECKON_BINARY), {"--set-answers", "a.txt", "bogen.mrk"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Read(sheet), before) << "written while the lock was held";
    held.Release();
    ASSERT_TRUE(late.waitForFinished(60000));
    EXPECT_EQ(late.exitCode(), 0) << late.readAllStandardError().toStdString();
    EXPECT_EQ(Read(sheet), Mrk("CDE", "AB", "vorher"));
    EXPECT_EQ(Names().filter("bogen").join(' ').toStdString(), "bogen.mrk");
}

#ifndef _WIN32 // POSIX users, groups, modes and access lists
// Two users and a group folder: A (not in the group) owns a.mrk, mode 660, group G; B is in G.
// B's save cannot give the file back to A, so it is B's, keeps group and mode, and an access list
// entry gives A the rights A had; A reads it and saves it in turn, and B reads that. Root's save
// of a user's file leaves it the user's.
TEST_F(SaveTest, AnotherUsersSaveLeavesTheOwnerTheirAccess) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as two users needs root";
    const uid_t userA = 64101, userB = 64102;
    const gid_t groupG = 64110, groupA = 64111;
    const QString folder = dir.filePath("gruppe");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray folderBytes = QFile::encodeName(folder);
    // A's access list entry needs a file system that keeps access lists.
    {
        const QString probe = Write("probe", "");
        const unsigned char acl[] = {2, 0,    0,    0,    1,    0,    6, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4,   0, 4,
                                     0, 0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0,    0xFF, 0xFF, 0xFF, 0xFF};
        if (setxattr(QFile::encodeName(probe).constData(), "system.posix_acl_access", acl, sizeof acl, 0) !=
            0)
            GTEST_SKIP() << "the test folder's file system keeps no access lists";
        QFile::remove(probe);
    }
    // Both users reach the folder, the program and the key.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chown(folderBytes.constData(), userA, groupG), 0);
    ASSERT_EQ(chmod(folderBytes.constData(), 02770), 0);
    const QString program = dir.filePath("markreckon");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MARKRECKON_BINARY), program));
    ASSERT_EQ(chmod(QFile::encodeName(program).constData(), 0755), 0);
    Write("k.txt", TextKey(1, 12));
    Write("a.txt", AnswerLetters(2, 12));
    for (const char* name : {"homeA", "homeB"}) {
        ASSERT_TRUE(QDir().mkdir(dir.filePath(name)));
        ASSERT_EQ(chown(QFile::encodeName(dir.filePath(name)).constData(), name[4] == 'A' ? userA : userB,
                        name[4] == 'A' ? groupA : groupG),
                  0);
    }
    const QString sheet = folder + "/a.mrk";
    const QByteArray sheetBytes = QFile::encodeName(sheet);
    Write(sheet, Mrk("AB", "AB", "von A"));
    ASSERT_EQ(chown(sheetBytes.constData(), userA, groupG), 0);
    ASSERT_EQ(chmod(sheetBytes.constData(), 0660), 0);

    auto as = [&](uid_t uid, gid_t gid, const QStringList& args) {
        const QString home = dir.filePath(uid == userA ? "homeA" : "homeB");
        QProcessEnvironment env = OffscreenEnvironment(home);
        return RunProgram(program, args,
                          RunSetup().Env(env).WorkDir(folder).TimeoutMs(120000).Child([uid, gid] {
                              if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                                  _exit(99);
                          }));
    };
    struct stat st {};
    // B's save.
    ProgramRun b = as(userB, groupG, {"--set-solutions", dir.filePath("k.txt"), "a.mrk"});
    ASSERT_NE(b.exitCode, 99) << "could not become user B";
    ASSERT_EQ(b.exitCode, 0) << b.Err().toStdString();
    ASSERT_EQ(stat(sheetBytes.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, userB) << "B may not give a file away";
    EXPECT_EQ(st.st_gid, groupG);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    char acl[256];
    const ssize_t n = getxattr(sheetBytes.constData(), "system.posix_acl_access", acl, sizeof acl);
    EXPECT_GT(n, 4) << "no access list for A";
    EXPECT_EQ(NameList(folder), "a.mrk") << "a temporary or lock file is left";
    // A, who is not in the group, reads it and saves it in turn.
    ProgramRun a = as(userA, groupA, {"--evaluate", "a.mrk"});
    ASSERT_NE(a.exitCode, 99) << "could not become user A";
    EXPECT_EQ(a.exitCode, 0) << "A lost the file: " << a.Err().toStdString();
    EXPECT_TRUE(a.Out().contains("von  12 richtig")) << a.Out().toStdString();
    a = as(userA, groupA, {"--set-answers", dir.filePath("a.txt"), "a.mrk"});
    EXPECT_EQ(a.exitCode, 0) << a.Err().toStdString();
    ASSERT_EQ(stat(sheetBytes.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, userA);
    b = as(userB, groupG, {"--evaluate", "a.mrk"});
    EXPECT_EQ(b.exitCode, 0) << b.Err().toStdString();
    EXPECT_EQ(Strings(Read(sheet)).value_or(std::vector<QByteArray>(3))[0], AnswerLetters(2, 12));

    // Root's save gives the file back to its owner, with its group and mode and no access list
    // of its own.
    const QString own = Write(folder + "/b.mrk", Mrk("A", "A", ""));
    const QByteArray ownBytes = QFile::encodeName(own);
    ASSERT_EQ(chown(ownBytes.constData(), userA, groupA), 0);
    ASSERT_EQ(chmod(ownBytes.constData(), 0640), 0);
    ProgramRun r = Run({"--set-answers", "a.txt", own});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    ASSERT_EQ(stat(ownBytes.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, userA);
    EXPECT_EQ(st.st_gid, groupA);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_LT(getxattr(ownBytes.constData(), "system.posix_acl_access", acl, sizeof acl), 0);
}
#endif

#ifndef _WIN32 // POSIX users, modes and a mount namespace
// Where the file system keeps no access lists (ramfs, in a mount namespace of the run's own), B's
// save of A's file goes on only if A keeps access through the mode; else it is refused and the
// file stays A's, as it was.
TEST_F(SaveTest, WithoutAccessListsASaveThatWouldLockOutTheOwnerIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as two users needs root";
    Write("k.txt", TextKey(2, 6));
    const QString sheet = Write("a.mrk", Mrk("AB", "AB", "von A"));
    const QString script = QString::fromUtf8(R"sh(
mount -t ramfs none "$1" || exit 77
cd "$1" && cp "$2" prog && cp "$3" k.txt && chmod 755 . prog && chmod 644 k.txt || exit 78
mkdir g && chown 64101:64110 g && chmod 2777 g || exit 78
for mode in 660 666; do
    cp "$4" g/a$mode.mrk && chown 64101:64110 g/a$mode.mrk && chmod $mode g/a$mode.mrk || exit 78
    (cd g && HOME="$1" setpriv --reuid=64102 --regid=64110 --clear-groups ../prog --set-solutions ../k.txt a$mode.mrk)
    echo "mode $mode: status $? $(stat -c '%u %g %a %s' g/a$mode.mrk) $(ls -A g | tr '\n' ' ')"
done
)sh");
    const QString mount = dir.filePath("ram");
    ASSERT_TRUE(QDir().mkdir(mount));
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ProgramRun r = RunProgram(QStringLiteral("unshare"),
                              {"-m", "sh", "-c", script, "sh", mount, QStringLiteral(MARKRECKON_BINARY),
                               dir.filePath("k.txt"), sheet},
                              RunSetup().Env(Env()).WorkDir(dir.path()));
    if (r.exitCode == 77 || (r.exitCode != 0 && r.Err().contains("unshare")))
        GTEST_SKIP() << "no mount namespace or ramfs here: " << r.Err().toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.Err().toStdString();
    const QString sizeBefore = QString::number(Read(sheet).size());
    // 660: A is not in the group, so only an access list would keep A's access.
    EXPECT_TRUE(r.Out().contains("mode 660: status 1 64101 64110 660 " + sizeBefore + " a660.mrk \n"))
        << r.Out().toStdString();
    EXPECT_TRUE(r.Err().contains("kennt keine Zugriffslisten")) << r.Err().toStdString();
    // 666: A keeps reading and writing it as one of the others.
    EXPECT_TRUE(r.Out().contains("mode 666: status 0 64102 64110 666 ")) << r.Out().toStdString();
}
#endif

#ifndef _WIN32 // POSIX signals sent to a stopped process
// SIGTERM, SIGINT and SIGHUP while a save writes its temporary file: the file is removed, with
// the lock file, the sheet stays as it was, and the program dies of the signal.
TEST_F(SaveTest, ASignalDuringASaveRemovesTheTemporaryFile) {
    const QByteArray before = Mrk("AB", "AB", QByteArray(64 * 1000 * 1000, 'k'));
    const QString sheet = Write("bogen.mrk", before);
    Write("k.txt", TextKey(3, 40));
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(nSignal));
        const std::optional<int> status =
            SignalDuringWrite({"--set-solutions", "k.txt", "bogen.mrk"}, "bogen.mrk.", nSignal);
        ASSERT_TRUE(status) << "no run was caught while it wrote";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == nSignal) << "status " << *status;
        EXPECT_EQ(NameList(), "bogen.mrk k.txt");
        EXPECT_TRUE(Read(sheet) == before);
    }
    // Started with SIGHUP ignored, as by nohup: it stays ignored and the save goes through.
    const std::optional<int> status =
        SignalDuringWrite({"--set-solutions", "k.txt", "bogen.mrk"}, "bogen.mrk.", SIGHUP, true);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_EQ(Strings(Read(sheet)).value_or(std::vector<QByteArray>(3))[1], KeyLetters(3, 40));
    EXPECT_EQ(NameList(), "bogen.mrk k.txt");
}
#endif

#ifndef _WIN32 // POSIX signals sent to a stopped process
// The same during --pdf of a large sheet: the old PDF stays, no temporary file is left.
TEST_F(SaveTest, ASignalDuringAPdfRemovesTheTemporaryFile) {
    QByteArray answers, solutions;
    for (int q = 0; q < 60000; ++q) {
        answers += "ABCDE"[q % 5];
        solutions += "ABCDA"[q % 5];
    }
    Write("gross.mrk", Mrk(answers, solutions, ""));
    const QString pdf = Write("aus.pdf", "altes PDF");
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(nSignal));
        const std::optional<int> status =
            SignalDuringWrite({"--pdf", "aus.pdf", "gross.mrk"}, "aus.pdf.", nSignal);
        ASSERT_TRUE(status) << "no run was caught while it wrote";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == nSignal) << "status " << *status;
        EXPECT_EQ(NameList(), "aus.pdf gross.mrk");
        EXPECT_EQ(Read(pdf), "altes PDF");
    }
}
#endif

#ifndef _WIN32 // Linux's 255-byte names; Windows counts UTF-16 units within its path limit
// Names of 249 to 255 bytes: the temporary and the lock file get shorter names, the sheet and the
// PDF keep theirs, through every command that writes.
TEST_F(SaveTest, NamesOfTheLongestLengthAreSaved) {
    Write("k.txt", TextKey(0, 8));
    Write("a.txt", KeyLetters(0, 8));
    for (int nLength : {249, 250, 254, 255}) {
        SCOPED_TRACE(nLength);
        const QString base = QString(nLength - 4, QLatin1Char('n'));
        const QString sheet = base + ".mrk", pdf = base + ".pdf";
        ProgramRun r = Run({"--set-solutions", "k.txt", sheet});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        r = Run({"--set-answers", "a.txt", sheet});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        r = Run({"--pdf", pdf, sheet});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        EXPECT_TRUE(QFileInfo(dir.filePath(pdf)).size() > 1000);
        r = Run({"--evaluate", sheet});
        EXPECT_TRUE(r.Out().contains("8 von   8 richtig")) << r.Out().toStdString();
        // Of a name in two-byte letters, no letter is cut in half.
        const QString wide = QString((nLength - 4) / 2, QChar(0xE4)) + ".mrk";
        r = Run({"--set-solutions", "k.txt", wide});
        EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
        QStringList expected{"a.txt", "k.txt", pdf, sheet, wide};
        expected.sort();
        EXPECT_EQ(NameList(), expected.join(' ').toStdString());
        for (const QString& name : {sheet, pdf, wide})
            QFile::remove(dir.filePath(name));
    }
}
#endif

// A lock file for a name of 255 bytes fits too, and two such names share none.
TEST_F(SaveTest, LockFilesOfLongNamesFitAndDiffer) {
    const QString a = dir.filePath(QString(251, 'n') + ".mrk"), b = dir.filePath(QString(250, 'n') + "m.mrk");
    CSaveLock lockA(a), lockB(b);
    ASSERT_TRUE(lockA.Acquire());
    ASSERT_TRUE(lockB.Acquire());
    EXPECT_TRUE(lockA.IsHeld());
    EXPECT_TRUE(lockB.IsHeld());
    EXPECT_NE(lockA.LockPath(), lockB.LockPath());
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(lockA.LockPath())));
    EXPECT_LE(QFileInfo(QFile::decodeName(lockA.LockPath())).fileName().toUtf8().size(), 255);
    lockA.Release();
    lockB.Release();
    EXPECT_EQ(NameList(), "");
}

#ifndef _WIN32 // symbolic links (Windows gives them to administrators only)
// --pdf through a link to a file that does not exist yet writes that file; the link stays.
TEST_F(SaveTest, APdfThroughALinkToNothingWritesItsFile) {
    Write("bogen.mrk", Mrk("ABC", "ABD", ""));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("ziel")));
    ASSERT_TRUE(QFile::link(QStringLiteral("ziel/aus.pdf"), dir.filePath("verweis.pdf")));
    ProgramRun r = Run({"--pdf", "verweis.pdf", "bogen.mrk"});
    EXPECT_EQ(r.exitCode, 0) << r.Err().toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("verweis.pdf")).isSymLink()) << "the link was replaced";
    EXPECT_TRUE(Read(dir.filePath("ziel/aus.pdf")).startsWith("%PDF-"));
    EXPECT_EQ(NameList(dir.filePath("ziel")), "aus.pdf");
}
#endif

// A --pdf-dir that cannot be made names why: a file of that name, a file in its path, a
// read-only volume.
TEST_F(SaveTest, APdfFolderThatCannotBeMadeNamesTheCause) {
    Write("k.txt", TextKey(0, 5));
    Write("a.txt", KeyLetters(0, 5));
    Write("pdfs", "eine Datei");
    for (const char* folder : {"pdfs", "pdfs/unter"}) {
        ProgramRun r = Run({"--score", "k.txt", "a.txt", "--pdf-dir", folder});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.Err().contains(
            QStringLiteral("Der Ordner „%1“ für die PDF-Dateien kann nicht angelegt werden.\n")
                .arg(QDir::toNativeSeparators(QString::fromUtf8(folder)))))
            << r.Err().toStdString();
        EXPECT_TRUE(r.Err().contains("die kein Ordner ist")) << r.Err().toStdString();
    }
#ifndef _WIN32 // a read-only volume from a mount namespace of the run's own
    const QString mount = dir.filePath("nurlesen");
    ASSERT_TRUE(QDir().mkdir(mount));
    const QString script = QStringLiteral("mount -t tmpfs -o ro none \"$1\" || exit 77; shift; exec \"$@\"");
    ProgramRun r = RunProgram(QStringLiteral("unshare"),
                              {"-m", "sh", "-c", script, "sh", mount, QStringLiteral(MARKRECKON_BINARY),
                               "--score", "k.txt", "a.txt", "--pdf-dir", mount + "/pdfs"},
                              RunSetup().Env(Env()).WorkDir(dir.path()));
    if (r.exitCode == 77 || (r.exitCode != 0 && r.Err().contains("unshare")))
        GTEST_SKIP() << "no mount namespace here: " << r.Err().toStdString();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.Err().contains("nur zum Lesen eingebunden")) << r.Err().toStdString();
#endif
}
} // namespace
