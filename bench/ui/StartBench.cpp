// Cold starts of the program against bare Qt windows, in the same run and in
// turns, so that whatever else the machine does falls on both alike:
//   start_bench RUNS CANDIDATE ANCHOR [OTHER...]
// Each program is started RUNS times (after three unrecorded rounds), timed
// from its start to its end once its window has painted; then RUNS times
// with "--idle-memory" for its resident size a quarter of a second after the
// first paint; then three times under callgrind for the instructions it
// runs. Prints each figure's minimum and median, and the candidate's ratios
// to ANCHOR (the goals' yardstick) and to the others.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome
{
    pid_t pid = 0;
    double ms = 0;
    std::string out, err;
};

// Reads what a pipe holds without blocking.
void Drain(int fd, std::string &into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs a program to its end, at most `limit`; nothing when it cannot be
// started, fails, or takes longer (it is killed then).
std::optional<Outcome> Run(const std::vector<std::string> &command, std::chrono::seconds limit)
{
    int out[2], err[2];
    if (pipe2(out, O_NONBLOCK) != 0)
        return std::nullopt;
    if (pipe2(err, O_NONBLOCK) != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);

    Outcome outcome;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    outcome.pid = pid;
    close(out[1]);
    close(err[1]);
    int status = 0;
    bool ended = spawned != 0;
    while (!ended) {
        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            outcome.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ended = true;
        } else if (waited < 0 && errno != EINTR) {
            ended = true;
            status = -1;
        } else if (Clock::now() - start > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "start_bench: %s took longer than %llds\n", argv[0],
                         static_cast<long long>(limit.count()));
            status = -1;
            ended = true;
        } else {
            Drain(out[0], outcome.out);
            Drain(err[0], outcome.err);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    Drain(out[0], outcome.out);
    Drain(err[0], outcome.err);
    close(out[0]);
    close(err[0]);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "start_bench: %s failed\n%s", argv[0], outcome.err.c_str());
        return std::nullopt;
    }
    return outcome;
}

struct Figures
{
    double min = 0, median = 0;
};

Figures FiguresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return {};
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2};
}

std::string Name(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The instructions callgrind counted in the process it was started as; a
// child forked along the way reports apart, under its own id.
std::optional<double> Instructions(const Outcome &outcome)
{
    const std::string tag = "==" + std::to_string(outcome.pid) + "== Collected : ";
    const std::size_t at = outcome.err.find(tag);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtod(outcome.err.c_str() + at + tag.size(), nullptr);
}

void Report(const char *what, const char *unit, double scale,
            const std::vector<std::string> &programs,
            const std::vector<std::vector<double>> &samples)
{
    std::printf("%s:\n", what);
    std::vector<Figures> figures;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        figures.push_back(FiguresOf(samples[p]));
        std::printf("  %-28s min %9.2f %s   median %9.2f %s   (%zu runs)\n",
                    Name(programs[p]).c_str(), figures[p].min * scale, unit,
                    figures[p].median * scale, unit, samples[p].size());
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        if (figures[p].min <= 0 || figures[p].median <= 0)
            continue;
        std::printf("  %s ÷ %s: %.3f× (min) / %.3f× (median)\n", Name(programs[0]).c_str(),
                    Name(programs[p]).c_str(), figures[0].min / figures[p].min,
                    figures[0].median / figures[p].median);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: start_bench RUNS CANDIDATE ANCHOR [OTHER...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::vector<std::string> programs(argv + 2, argv + argc);
    const std::size_t count = programs.size();
    bool failed = false;

    std::vector<std::vector<double>> times(count), memory(count), instructions(count);
    for (int round = -3; round < runs; ++round) {
        for (std::size_t p = 0; p < count; ++p) {
            const auto outcome = Run({programs[p]}, std::chrono::seconds(20));
            failed |= !outcome;
            if (outcome && round >= 0)
                times[p].push_back(outcome->ms);
        }
    }
    for (int round = 0; round < runs; ++round) {
        for (std::size_t p = 0; p < count; ++p) {
            const auto outcome = Run({programs[p], "--idle-memory"}, std::chrono::seconds(20));
            failed |= !outcome;
            if (outcome)
                memory[p].push_back(std::strtod(outcome->out.c_str(), nullptr));
        }
    }
    for (int round = 0; round < 3; ++round) {
        for (std::size_t p = 0; p < count; ++p) {
            const auto outcome = Run({"/usr/bin/valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=/dev/null", programs[p]},
                                     std::chrono::seconds(180));
            failed |= !outcome;
            if (const auto counted = outcome ? Instructions(*outcome) : std::nullopt)
                instructions[p].push_back(*counted);
        }
    }

    Report("cold start to the window painted", "ms", 1, programs, times);
    Report("idle memory after start (resident)", "MB", 1.0 / 1024, programs, memory);
    Report("instructions of the start (callgrind)", "M", 1e-6, programs, instructions);
    std::fflush(stdout);
    return failed ? 1 : 0;
}
