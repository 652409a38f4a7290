// Interleaved whole-process timing: every command runs once per round, in a fresh random order each
// round, so that the drift of a shared machine falls on all of them alike.
//
//   bench_runner [--rounds N] [--min-rounds N] [--budget SECONDS] [--title TEXT] [--summary FILE] PLAN
//
// PLAN has one entry per line, fields separated by tabs:
//   cmd    NAME  SETUP  [VAR=value ...] PROGRAM [ARG ...]
//          SETUP is a shell command run untimed before each run ("" for none); the leading VAR=value
//          fields are set in the program's environment. Its output goes through a pipe that is read to
//          the end (as `cmd | wc` would), its standard error to NAME.err beside PLAN.
//   ratio  LABEL  A  B  [UNITS_A UNITS_B]    median (and minimum) of A over B, per unit when given
//   delta  LABEL  A  B  [COUNT UNIT]          median of A minus median of B, in ms or per COUNT UNITs
//   memory LABEL  A  [B]                      peak resident memory of A (and over B)
// Ratios go to standard output and, one tab-separated line each, to the summary file.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
struct Command {
    std::string name, setup;
    std::vector<std::string> env, argv;
    std::vector<double> seconds;
    long peakKiB = 0;
    int failures = 0, lastStatus = 0;
    std::string firstOutput;
};

struct Report {
    std::string kind, label;
    std::vector<std::string> args;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    for (;;) {
        size_t tab = line.find('\t', pos);
        fields.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        if (tab == std::string::npos)
            return fields;
        pos = tab + 1;
    }
}

bool IsAssignment(const std::string& s) {
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    return std::all_of(s.begin(), s.begin() + static_cast<long>(eq),
                       [](char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); });
}

// The parent's environment with the command's assignments put over it.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        size_t eq = s.find('=');
        if (eq != std::string::npos)
            vars[s.substr(0, eq)] = s;
    }
    for (const std::string& s : overrides)
        vars[s.substr(0, s.find('='))] = s;
    std::vector<std::string> out;
    for (auto& [key, value] : vars)
        out.push_back(value);
    return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// One timed run: spawn, read the output to its end, wait. The clock covers all three.
bool RunOnce(Command& c, const std::string& errPath) {
    if (!c.setup.empty() && std::system(c.setup.c_str()) != 0) {
        std::fprintf(stderr, "%s: set-up failed: %s\n", c.name.c_str(), c.setup.c_str());
        return false;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = c.argv, envs = Environment(c.env);
    std::vector<char*> pa = Pointers(argv), pe = Pointers(envs);
    pid_t pid = 0;
    auto begin = std::chrono::steady_clock::now();
    int rc = posix_spawnp(&pid, pa[0], &actions, nullptr, pa.data(), pe.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "%s: cannot start %s: %s\n", c.name.c_str(), pa[0], std::strerror(rc));
        return false;
    }
    char buf[65536];
    std::string head;
    for (;;) {
        ssize_t got = read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (head.size() < 200)
            head.append(buf, static_cast<size_t>(std::min<ssize_t>(got, 200)));
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    auto end = std::chrono::steady_clock::now();
    c.seconds.push_back(std::chrono::duration<double>(end - begin).count());
    c.peakKiB = std::max(c.peakKiB, usage.ru_maxrss);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code != 0) {
        ++c.failures;
        c.lastStatus = code;
    }
    if (c.seconds.size() == 1) {
        size_t nl = head.find('\n');
        c.firstOutput = head.substr(0, std::min<size_t>(nl, 40));
    }
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void Usage() {
    std::fprintf(stderr,
                 "usage: bench_runner [--rounds N] [--min-rounds N] [--budget SECONDS] [--title TEXT] "
                 "[--summary FILE] PLAN\n");
}
} // namespace

int main(int argc, char** argv) {
    int rounds = 15, minRounds = 5;
    double budget = 1e9;
    std::string title, summaryPath, planPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--rounds")
            rounds = std::stoi(value());
        else if (a == "--min-rounds")
            minRounds = std::stoi(value());
        else if (a == "--budget")
            budget = std::stod(value());
        else if (a == "--title")
            title = value();
        else if (a == "--summary")
            summaryPath = value();
        else if (planPath.empty() && a[0] != '-')
            planPath = a;
        else {
            Usage();
            return 2;
        }
    }
    if (planPath.empty()) {
        Usage();
        return 2;
    }
    minRounds = std::min(std::max(minRounds, 1), std::max(rounds, 1));

    std::vector<Command> commands;
    std::vector<Report> reports;
    std::ifstream plan(planPath);
    std::string line;
    while (std::getline(plan, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = Split(line);
        if (f[0] == "cmd" && f.size() >= 4) {
            Command c;
            c.name = f[1];
            c.setup = f[2];
            size_t i = 3;
            for (; i < f.size() && IsAssignment(f[i]); ++i)
                c.env.push_back(f[i]);
            c.argv.assign(f.begin() + static_cast<long>(i), f.end());
            if (c.argv.empty()) {
                std::fprintf(stderr, "%s: no program\n", c.name.c_str());
                return 2;
            }
            commands.push_back(std::move(c));
        } else if ((f[0] == "ratio" || f[0] == "delta" || f[0] == "memory") && f.size() >= 3) {
            reports.push_back({f[0], f[1], std::vector<std::string>(f.begin() + 2, f.end())});
        } else {
            std::fprintf(stderr, "%s: cannot read the line: %s\n", planPath.c_str(), line.c_str());
            return 2;
        }
    }
    if (commands.empty()) {
        std::fprintf(stderr, "%s: no commands\n", planPath.c_str());
        return 2;
    }
    std::map<std::string, Command*> byName;
    for (Command& c : commands)
        byName[c.name] = &c;
    for (const Report& r : reports)
        for (size_t i = 0; i < (r.kind == "memory" ? std::min<size_t>(r.args.size(), 2) : 2); ++i)
            if (i >= r.args.size() || !byName.count(r.args[i])) {
                std::fprintf(stderr, "%s: %s names no command\n", planPath.c_str(), r.label.c_str());
                return 2;
            }

    const std::string dir = planPath.substr(0, planPath.find_last_of('/') + 1);
    std::mt19937 rng(std::random_device{}());
    std::vector<size_t> order(commands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // One round untimed: page cache, font cache and the dynamic loader's files are warm for all.
    for (Command& c : commands) {
        if (!RunOnce(c, dir + c.name + ".err"))
            return 1;
        c.seconds.clear();
        c.peakKiB = 0;
    }
    auto started = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < rounds; ++done) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (done >= minRounds && elapsed > budget)
            break;
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i : order)
            if (!RunOnce(commands[i], dir + commands[i].name + ".err"))
                return 1;
    }

    if (!title.empty())
        std::printf("== %s (%d rounds)\n", title.c_str(), done);
    std::printf("  %-22s %10s %10s %10s  %s\n", "command", "min ms", "median ms", "peak MiB", "first output");
    for (const Command& c : commands) {
        std::printf("  %-22s %10.1f %10.1f %10.1f  %s\n", c.name.c_str(), Min(c.seconds) * 1e3,
                    Median(c.seconds) * 1e3, static_cast<double>(c.peakKiB) / 1024, c.firstOutput.c_str());
        if (c.failures)
            std::printf("  %-22s exit status %d in %d of %zu runs (see %s.err)\n", "", c.lastStatus,
                        c.failures, c.seconds.size(), c.name.c_str());
    }
    FILE* summary = summaryPath.empty() ? nullptr : std::fopen(summaryPath.c_str(), "a");
    for (const Report& r : reports) {
        const Command& a = *byName[r.args[0]];
        char med[128], min[128];
        if (r.kind == "ratio") {
            const Command& b = *byName[r.args[1]];
            double ua = r.args.size() >= 4 ? std::stod(r.args[2]) : 1,
                   ub = r.args.size() >= 4 ? std::stod(r.args[3]) : 1;
            std::snprintf(med, sizeof med, "%.2f×", (Median(a.seconds) / ua) / (Median(b.seconds) / ub));
            std::snprintf(min, sizeof min, "%.2f×", (Min(a.seconds) / ua) / (Min(b.seconds) / ub));
        } else if (r.kind == "delta") {
            const Command& b = *byName[r.args[1]];
            double dMed = Median(a.seconds) - Median(b.seconds), dMin = Min(a.seconds) - Min(b.seconds);
            if (r.args.size() >= 4) {
                double count = std::stod(r.args[2]);
                std::snprintf(med, sizeof med, "%.2f µs per %s", dMed / count * 1e6, r.args[3].c_str());
                std::snprintf(min, sizeof min, "%.2f µs", dMin / count * 1e6);
            } else {
                std::snprintf(med, sizeof med, "%+.1f ms", dMed * 1e3);
                std::snprintf(min, sizeof min, "%+.1f ms", dMin * 1e3);
            }
        } else {
            // Memory has no spread worth a second figure: the peak over all runs, and over B's.
            double mib = static_cast<double>(a.peakKiB) / 1024;
            if (r.args.size() >= 2)
                std::snprintf(med, sizeof med, "%.1f MiB (%.2f× %s)", mib,
                              mib / (static_cast<double>(byName[r.args[1]]->peakKiB) / 1024),
                              r.args[1].c_str());
            else
                std::snprintf(med, sizeof med, "%.1f MiB", mib);
            min[0] = '\0';
        }
        if (r.kind == "memory")
            std::printf("  %s: %s\n", r.label.c_str(), med);
        else
            std::printf("  %s: %s (min %s)\n", r.label.c_str(), med, min);
        if (summary)
            std::fprintf(summary, "%s\t%s\t%s\n", r.label.c_str(), med, min);
    }
    if (summary)
        std::fclose(summary);
    for (const Command& c : commands)
        if (c.failures)
            return 1;
    return 0;
}
