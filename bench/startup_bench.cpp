// Times two programs from process start to their first swapped frame, and
// measures their peak resident memory after a run of frames, in interleaved
// runs (the order alternates from run to run). The probe library is
// preloaded into both and ends each after the chosen swap.
//
//   startup_bench PROBE.so RUNS FRAMES_FOR_MEMORY PROGRAM BARE_PROGRAM
//
// Prints the medians and the ratios PROGRAM / BARE_PROGRAM.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char **environ;

namespace
{

struct Sample {
    bool ok = false;
    double seconds_to_first_swap = 0;
    long peak_rss_kb = 0;
};

double monotonic_seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Runs program with the probe until its swap number last_swap.
Sample run(const std::string &probe, const std::string &program, long last_swap)
{
    int report[2];
    if (pipe(report) != 0)
        return {};
    std::vector<std::string> settings = {
        "LD_PRELOAD=" + probe,
        "FIRST_SWAP_EXIT_AFTER=" + std::to_string(last_swap),
        "FIRST_SWAP_REPORT_FD=" + std::to_string(report[1]),
    };
    std::vector<char *> env;
    for (std::string &s : settings)
        env.push_back(s.data());
    for (char **e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};

    Sample sample;
    const double start = monotonic_seconds();
    pid_t child;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
        std::fprintf(stderr, "startup_bench: cannot start %s\n", program.c_str());
        close(report[0]);
        close(report[1]);
        return {};
    }
    close(report[1]);
    char line[64] = {};
    const ssize_t got = read(report[0], line, sizeof line - 1);
    close(report[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s ended before swap %ld\n", program.c_str(),
                     last_swap);
        return {};
    }
    sample.ok = true;
    sample.seconds_to_first_swap = std::atoll(line) / 1e9 - start;
    sample.peak_rss_kb = usage.ru_maxrss;
    return sample;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROBE.so RUNS FRAMES_FOR_MEMORY PROGRAM BARE_PROGRAM\n",
                     argv[0]);
        return 2;
    }
    const std::string probe = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const long frames = std::max(1L, std::atol(argv[3]));
    const std::string programs[2] = {argv[4], argv[5]};

    // Once each, untimed: the shader cache and the file cache warm alike.
    for (const std::string &program : programs)
        if (!run(probe, program, 1).ok)
            return 1;

    std::vector<double> startup[2], startup_ratio, rss[2], rss_ratio;
    for (int r = 0; r < runs; ++r) {
        Sample s[2];
        for (int k = 0; k < 2; ++k) {
            const int which = (r + k) % 2;
            s[which] = run(probe, programs[which], 1);
            if (!s[which].ok)
                return 1;
        }
        Sample m[2];
        for (int k = 0; k < 2; ++k) {
            const int which = (r + k) % 2;
            m[which] = run(probe, programs[which], frames);
            if (!m[which].ok)
                return 1;
        }
        for (int k = 0; k < 2; ++k) {
            startup[k].push_back(s[k].seconds_to_first_swap);
            rss[k].push_back(static_cast<double>(m[k].peak_rss_kb));
        }
        startup_ratio.push_back(s[0].seconds_to_first_swap / s[1].seconds_to_first_swap);
        rss_ratio.push_back(static_cast<double>(m[0].peak_rss_kb) / m[1].peak_rss_kb);
    }

    std::printf("Start-up to the first swapped frame, median of %d interleaved runs:\n", runs);
    std::printf("  %-40s %8.2f ms\n", programs[0].c_str(), 1e3 * median(startup[0]));
    std::printf("  %-40s %8.2f ms\n", programs[1].c_str(), 1e3 * median(startup[1]));
    std::printf("  ratio                                    %8.3f   (target <= 1.05)\n",
                median(startup_ratio));
    std::printf("Peak resident memory after %ld frames, median of %d runs:\n", frames, runs);
    std::printf("  %-40s %8.0f kB\n", programs[0].c_str(), median(rss[0]));
    std::printf("  %-40s %8.0f kB\n", programs[1].c_str(), median(rss[1]));
    std::printf("  ratio                                    %8.3f   (target <= 1.03)\n",
                median(rss_ratio));
    return 0;
}
