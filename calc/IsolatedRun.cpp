#include "IsolatedRun.h"

#if defined(_WIN32)

std::optional<std::string> runIsolated(const std::function<std::string()> &work,
                                       std::chrono::milliseconds, std::size_t)
{
    return work();
}

#else

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // This runs in the child, so a failed write ends it with a non-zero status, which the
        // parent turns into nullopt.
        if (written <= 0)
            _exit(2);
        done += static_cast<std::size_t>(written);
    }
}

// Reads until the child closes its end, or false when time runs out first.
bool readAll(int fd, std::string &bytes, std::chrono::steady_clock::time_point deadline)
{
    char buffer[65536];
    for (;;) {
        // The time left is worked out afresh on each pass, so a child that trickles out bytes
        // cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The data a process holds (Linux's VmData, in bytes); 0 when unknown.
std::size_t dataBytes()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmData: %lu kB", &kilobytes) == 1)
            break;
    }
    std::fclose(status);
    return static_cast<std::size_t>(kilobytes) * 1024;
}

// The child starts with its parent's data; beyond that it may take `growth`
// bytes, so that a parser that makes room for what a damaged file declares
// fails in the child instead of taking the machine's memory.
void limitGrowth(std::size_t growth)
{
    const std::size_t inherited = dataBytes();
    if (growth == 0 || inherited == 0)
        return;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(inherited + growth);
    setrlimit(RLIMIT_DATA, &limit);
}

// A crash in the child is its own: handlers the parent set up (crash reports,
// a fuzzer's) do not run there.
void defaultCrashSignals()
{
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, SIG_DFL);
}

} // namespace

std::optional<std::string> runIsolated(const std::function<std::string()> &work,
                                       std::chrono::milliseconds limit, std::size_t growth)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // What a crashing parser prints (a sanitizer's report too) is nobody's business.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        defaultCrashSignals();
        limitGrowth(growth);
        // An exception (bad_alloc past the limit) must not unwind into the
        // parent's code, which the child shares.
        try {
            writeAll(pipeEnds[1], work());
        } catch (...) {
            _exit(3);
        }
        // _exit: none of the parent's exit handlers or buffered output run twice.
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string bytes;
    const bool finished = readAll(pipeEnds[0], bytes, std::chrono::steady_clock::now() + limit);
    close(pipeEnds[0]);
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return bytes;
}

#endif
