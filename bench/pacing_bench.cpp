// The game left alone, and clicked, as a player runs it: its frame rate and
// CPU (the game's and the X server's, from /proc) against the unpaced bare
// loop drawing the same frame, in interleaved rounds on one X server; its
// frame rate with pacing off (vblank_mode=0) against the same bare loop;
// and the time from a click to the screen. The probe, preloaded into both
// programs, reports every swap on standard output, where the game also
// writes its trace line for each move.
//
//   pacing_bench PROBE.so ROUNDS GAME BARE_PROGRAM
//
// A click is an XTest press and release on square F at a random moment;
// its time to the screen runs from the press to the return of the first
// swap after the move's trace line.
#include "x_window_lookup.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace
{

constexpr double kWarmUpSeconds = 1.0;
constexpr double kIdleSeconds = 4.0;
constexpr int kMinimumClicks = 60;
constexpr int kSquareFx = 180, kSquareFy = 150; // client-area pixels

long long monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void sleep_for_seconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// CPU time of every thread of a process so far, in nanoseconds.
long long cpu_ns(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return 0;
    long long total = 0;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long on_cpu = 0;
        if (schedstat >> on_cpu)
            total += on_cpu;
    }
    closedir(dir);
    return total;
}

// The X server's process, from the peer of the connection's socket.
pid_t server_pid(Display *display)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

// One program running with the probe, its standard output read on a thread
// of its own: the swaps' times, and after how many swaps each other line
// (a trace line) came.
class Run
{
  public:
    Run(const std::string &probe, const std::string &program, bool pacing_off)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> settings = {"LD_PRELOAD=" + probe, "SWAP_REPORT_FD=1"};
        if (pacing_off)
            settings.push_back("vblank_mode=0");
        std::vector<char *> env;
        for (std::string &s : settings)
            env.push_back(s.data());
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "vblank_mode=", 12) != 0)
                env.push_back(*e);
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        reader_ = std::thread([this, fd = out[0]] { read_lines(fd); });
    }

    ~Run()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable())
            reader_.join();
    }

    pid_t pid() const { return pid_; }

    long swaps()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<long>(swaps_.size());
    }

    // Waits until the program has swapped `count` times; false on timeout.
    bool wait_for_swaps(long count, double seconds = 20)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return static_cast<long>(swaps_.size()) >= count; });
    }

    long trace_lines()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<long>(trace_at_.size());
    }

    // The time of the first swap after trace line number `line` (from 0),
    // once both have come; 0 on timeout.
    long long first_swap_after_trace(long line, double seconds = 2)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        long long at = 0;
        changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
            if (static_cast<long>(trace_at_.size()) <= line)
                return false;
            const size_t swap = trace_at_[static_cast<size_t>(line)];
            if (swap >= swaps_.size())
                return false;
            at = swaps_[swap];
            return true;
        });
        return at;
    }

  private:
    void read_lines(int fd)
    {
        FILE *in = fdopen(fd, "r");
        char line[128];
        while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (std::strncmp(line, "swap ", 5) == 0)
                swaps_.push_back(std::atoll(line + 5));
            else
                trace_at_.push_back(swaps_.size());
            changed_.notify_all();
        }
        if (in != nullptr)
            std::fclose(in);
    }

    pid_t pid_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<long long> swaps_;
    std::vector<size_t> trace_at_;
};

struct Idle {
    bool ok = false;
    double frames_per_second = 0;
    double cores = 0; // the program's CPU and the X server's, per second
};

// Frames and CPU over kIdleSeconds, after kWarmUpSeconds from the first swap.
Idle measure_idle(Run &run, pid_t server)
{
    Idle idle;
    if (run.pid() <= 0 || !run.wait_for_swaps(1))
        return idle;
    sleep_for_seconds(kWarmUpSeconds);
    const long swaps = run.swaps();
    const long long cpu = cpu_ns(run.pid()) + cpu_ns(server);
    const long long start = monotonic_ns();
    sleep_for_seconds(kIdleSeconds);
    const double seconds = (monotonic_ns() - start) / 1e9;
    idle.frames_per_second = (run.swaps() - swaps) / seconds;
    idle.cores = (cpu_ns(run.pid()) + cpu_ns(server) - cpu) / 1e9 / seconds;
    idle.ok = true;
    return idle;
}

// Clicks square F `count` times at random moments; adds each click's time to
// the screen, in milliseconds, to latencies. False when one never showed.
bool click_and_time(Display *display, Run &run, int count, std::mt19937 &random,
                    std::vector<double> &latencies)
{
    const Window game = find_window_named(display, "Brimblewick");
    if (game == None)
        return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, game, DefaultRootWindow(display), kSquareFx, kSquareFy, &x, &y,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    std::uniform_real_distribution<double> pause(0.06, 0.16);
    for (int i = 0; i < count; ++i) {
        sleep_for_seconds(pause(random));
        const long line = run.trace_lines();
        const long long pressed = monotonic_ns();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const long long shown = run.first_swap_after_trace(line);
        if (shown == 0)
            return false;
        latencies.push_back((shown - pressed) / 1e6);
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t rank = static_cast<size_t>(p / 100 * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PROBE.so ROUNDS GAME BARE_PROGRAM\n", argv[0]);
        return 2;
    }
    const std::string probe = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    const std::string game = argv[3], bare = argv[4];
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "pacing_bench: cannot open the X display\n");
        return 1;
    }
    const pid_t server = server_pid(display);
    if (server <= 0) {
        std::fprintf(stderr, "pacing_bench: cannot tell the X server's process\n");
        return 1;
    }
    const int clicks_per_round = std::max(10, (kMinimumClicks + rounds - 1) / rounds);
    std::mt19937 random(20261222);

    std::vector<double> paced_fps, paced_cores, bare_fps, bare_cores, unpaced_fps;
    std::vector<double> cpu_ratio, per_frame_ratio, unpaced_ratio, latencies;
    for (int round = 0; round < rounds; ++round) {
        Idle paced, plain, unpaced;
        // The order alternates from round to round.
        for (int k = 0; k < 3; ++k) {
            switch ((round + k) % 3) {
            case 0: {
                Run run(probe, game, false);
                paced = measure_idle(run, server);
                if (paced.ok &&
                    !click_and_time(display, run, clicks_per_round, random, latencies)) {
                    std::fprintf(stderr, "pacing_bench: a click never reached the screen\n");
                    return 1;
                }
                break;
            }
            case 1: {
                Run run(probe, bare, true);
                plain = measure_idle(run, server);
                break;
            }
            case 2: {
                Run run(probe, game, true);
                unpaced = measure_idle(run, server);
                break;
            }
            }
        }
        if (!paced.ok || !plain.ok || !unpaced.ok) {
            std::fprintf(stderr, "pacing_bench: a program never showed a frame\n");
            return 1;
        }
        paced_fps.push_back(paced.frames_per_second);
        paced_cores.push_back(paced.cores);
        bare_fps.push_back(plain.frames_per_second);
        bare_cores.push_back(plain.cores);
        unpaced_fps.push_back(unpaced.frames_per_second);
        cpu_ratio.push_back(paced.cores / plain.cores);
        per_frame_ratio.push_back((paced.cores / paced.frames_per_second) /
                                  (plain.cores / plain.frames_per_second));
        unpaced_ratio.push_back(unpaced.frames_per_second / plain.frames_per_second);
    }
    XCloseDisplay(display);

    std::printf("Left alone on the first board, %.0f s after %.0f s of start-up, medians of %d "
                "interleaved rounds:\n",
                kIdleSeconds, kWarmUpSeconds, rounds);
    std::printf("  game, paced                 %8.1f frames/s  %6.3f cores (game + X server)\n",
                median(paced_fps), median(paced_cores));
    std::printf("  bare frame loop, unpaced    %8.1f frames/s  %6.3f cores (loop + X server)\n",
                median(bare_fps), median(bare_cores));
    std::printf("  game, vblank_mode=0         %8.1f frames/s\n", median(unpaced_fps));
    std::printf("  game paced frames/s         %8.1f   (target 55 to 65)\n", median(paced_fps));
    std::printf("  game paced / bare CPU       %8.4f   (target <= 0.08)\n", median(cpu_ratio));
    std::printf(
        "  game paced / bare CPU a frame %6.3f   (1 would be paced frames at no extra cost)\n",
        median(per_frame_ratio));
    std::printf("  game unpaced / bare frames  %8.3f\n", median(unpaced_ratio));
    std::printf("Click to screen, %zu XTest clicks at random moments, press to the first swap "
                "after the move's trace line:\n",
                latencies.size());
    std::printf("  p50 %.2f ms, p99 %.2f ms, most %.2f ms   (target p99 <= 20 ms)\n",
                percentile(latencies, 50), percentile(latencies, 99), percentile(latencies, 100));
    return 0;
}
