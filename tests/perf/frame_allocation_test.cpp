// Once the window is up, the game's loop allocates nothing: posting and
// taking messages, translating X input, dispatching it and drawing and
// showing a frame. The game's loop runs pass by pass under an allocation
// counter, idle and with real input (clicks, key presses, a reset) arriving
// through the X server; a bare Xlib/GLX loop drawing the same frame runs
// beside it, so that the GL driver's and Xlib's own allocations are shown
// for comparison.
// Before the X headers, whose None and Bool macros it would trip over.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "bare_frame.h"
#include "bare_glx_window.h"
#include "game.h"
#include "game_loop.h"
#include "main.h"
#include "x_test_support.h"

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using test_support::TestDisplay;

// Client-area points: the middle of square A, and one below every band.
constexpr int kSquareAx = 60, kSquareAy = 60;
constexpr int kMissX = 60, kMissY = 450;

// Idle passes between two inputs, and the most passes an input may take to
// show its effect on the board.
constexpr int kPassesBetweenInputs = 16;
constexpr int kPassesToArrive = 5000;

enum class Input { Nothing, ClickA, ClickMiss, KeyW, KeySpace, ShiftB, KeyR };

// What the game must show once an input has been handled.
enum class Effect { Nothing, AUnwrapped, AWrapped, Miss, AllWrapped };

struct Step {
    Input input;
    Effect effect;
};

struct Scenario {
    const char *name;
    Step steps[6];
    int step_count;
};

const Scenario kScenarios[] = {
    {"idle", {{Input::Nothing, Effect::Nothing}}, 1},
    {"clicks",
     {{Input::ClickA, Effect::AUnwrapped},
      {Input::ClickA, Effect::AWrapped},
      {Input::ClickMiss, Effect::Miss}},
     3},
    {"keys",
     {{Input::ClickA, Effect::AUnwrapped},
      {Input::KeyW, Effect::Nothing},
      {Input::KeySpace, Effect::Nothing},
      {Input::ShiftB, Effect::Nothing},
      {Input::KeyR, Effect::AllWrapped}},
     5},
    {"reset", {{Input::ClickA, Effect::AUnwrapped}, {Input::KeyR, Effect::AllWrapped}}, 2},
};

bool all_wrapped()
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (!cgame->get_wrap_value(row, col))
                return false;
    return true;
}

bool shows(Effect effect)
{
    switch (effect) {
    case Effect::Nothing:
        return true;
    case Effect::AUnwrapped:
        return !cgame->get_wrap_value(0, 0);
    case Effect::AWrapped:
        return cgame->get_wrap_value(0, 0);
    case Effect::Miss:
        return choice[0] == 'X';
    case Effect::AllWrapped:
        return all_wrapped();
    }
    return false;
}

// The game window and a bare loop's window beside it (not overlapping, so
// both draw every pixel), and the test's own connection for input.
class FrameAllocations : public ::testing::TestWithParam<Scenario>
{
  protected:
    static void SetUpTestSuite()
    {
        input_ = std::make_unique<TestDisplay>();
        if (!input_->ok())
            return;
        game_ = std::make_unique<GameWindow>();
        if (!open_game_window(*game_))
            return;
        game_window_ = test_support::wait_for_window(*input_, "Brimblewick");
        bare_ = std::make_unique<BareGlxWindow>(600, 0, game_->client_width, game_->client_height);
        if (bare_->ok()) {
            setup_bare_projection();
            wglMakeCurrent(game_->hdc, game_->hrc);
        }
        if (game_window_ != None)
            test_support::wait_for_focus(*input_, game_window_);
        // Everything done once is done here: the first frames, the first
        // key lookups, the first clicks.
        for (const Scenario &scenario : kScenarios)
            warmed_up_ = play(scenario) && warmed_up_;
        if (bare_->ok()) {
            bare_->make_current();
            for (int i = 0; i < 64; ++i)
                bare_pass();
        }
    }

    static void TearDownTestSuite()
    {
        bare_.reset();
        if (game_)
            close_game_window(*game_);
        game_.reset();
        input_.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(input_->ok()) << input_->error();
        ASSERT_NE(game_->hwnd, nullptr) << "the game window did not open";
        ASSERT_NE(game_window_, static_cast<Window>(None)) << "no window captioned Brimblewick";
        ASSERT_TRUE(bare_->ok()) << bare_->error();
        ASSERT_TRUE(warmed_up_) << "the warm-up input did not reach the game";
        wglMakeCurrent(game_->hdc, game_->hrc);
    }

    static void send(Input input)
    {
        Display *d = *input_;
        switch (input) {
        case Input::Nothing:
            break;
        case Input::ClickA:
            test_support::click(d, game_window_, kSquareAx, kSquareAy);
            break;
        case Input::ClickMiss:
            test_support::click(d, game_window_, kMissX, kMissY);
            break;
        case Input::KeyW:
            test_support::tap_key(d, XK_w);
            break;
        case Input::KeySpace:
            test_support::tap_key(d, XK_space);
            break;
        case Input::ShiftB:
            test_support::tap_key(d, XK_b, {XK_Shift_L});
            break;
        case Input::KeyR:
            test_support::tap_key(d, XK_r);
            break;
        }
    }

    // Plays every step: sends its input, runs passes until the board shows
    // its effect, then idles. False when an effect never showed.
    static bool play(const Scenario &scenario)
    {
        for (int s = 0; s < scenario.step_count; ++s) {
            const Step &step = scenario.steps[s];
            pause_counting();
            send(step.input);
            resume_counting();
            int passes = 0;
            while (!shows(step.effect) && passes < kPassesToArrive) {
                game_loop_pass(game_->hdc);
                ++passes;
            }
            if (!shows(step.effect))
                return false;
            for (int i = 0; i < kPassesBetweenInputs; ++i)
                game_loop_pass(game_->hdc);
            passes_ += passes + kPassesBetweenInputs;
        }
        return true;
    }

    static void bare_pass()
    {
        bare_->drain_events();
        draw_bare_frame();
        bare_->swap();
    }

    // Input is sent through the test's own connection; its allocations are
    // the test's, not the game's, so they are left out of the counts.
    static void pause_counting()
    {
        if (counting_)
            paused_ = add(paused_, stop_counting_allocations());
    }
    static void resume_counting()
    {
        if (counting_)
            start_counting_allocations();
    }
    static AllocationCounts add(AllocationCounts a, const AllocationCounts &b)
    {
        a.ours_new += b.ours_new;
        a.ours_malloc += b.ours_malloc;
        a.library_new += b.library_new;
        a.library_malloc += b.library_malloc;
        return a;
    }
    static void start()
    {
        paused_ = AllocationCounts{};
        counting_ = true;
        start_counting_allocations();
    }
    static AllocationCounts stop()
    {
        counting_ = false;
        return add(paused_, stop_counting_allocations());
    }

    static std::unique_ptr<TestDisplay> input_;
    static std::unique_ptr<GameWindow> game_;
    static std::unique_ptr<BareGlxWindow> bare_;
    static Window game_window_;
    static bool warmed_up_;
    static bool counting_;
    static AllocationCounts paused_;
    static long passes_;
};

std::unique_ptr<TestDisplay> FrameAllocations::input_;
std::unique_ptr<GameWindow> FrameAllocations::game_;
std::unique_ptr<BareGlxWindow> FrameAllocations::bare_;
Window FrameAllocations::game_window_ = None;
bool FrameAllocations::warmed_up_ = true;
bool FrameAllocations::counting_ = false;
AllocationCounts FrameAllocations::paused_;
long FrameAllocations::passes_ = 0;

constexpr int kRounds = 8;

TEST_P(FrameAllocations, SteadyStatePassesAllocateNothingOfOurOwn)
{
    const Scenario &scenario = GetParam();
    passes_ = 0;
    start();
    bool arrived = true;
    for (int round = 0; round < kRounds; ++round)
        arrived = play(scenario) && arrived;
    const AllocationCounts game = stop();
    ASSERT_TRUE(arrived) << "an input of the " << scenario.name
                         << " scenario never reached the game";

    // The bare loop, for the same number of idle passes per round.
    bare_->make_current();
    start_counting_allocations();
    const long game_passes = passes_;
    for (long i = 0; i < game_passes; ++i)
        bare_pass();
    const AllocationCounts bare = stop_counting_allocations();
    wglMakeCurrent(game_->hdc, game_->hrc);

    std::printf("%s: %ld passes of the game's loop, %ld allocations by our code; by the "
                "libraries %.1f a pass (%ld new, %ld malloc), against %.1f a pass in the bare "
                "GLX loop (%ld new, %ld malloc)\n",
                scenario.name, game_passes, game.ours(),
                static_cast<double>(game.libraries()) / game_passes, game.library_new,
                game.library_malloc, static_cast<double>(bare.libraries()) / game_passes,
                bare.library_new, bare.library_malloc);
    EXPECT_EQ(game.ours_new, 0) << "operator new called by our code";
    EXPECT_EQ(game.ours_malloc, 0) << "malloc and its relatives called by our code";
    // With no input, what the libraries allocate is the driver's own, the
    // same as the bare loop's: our code makes no allocating library call of
    // its own on a pass. (With input, Xlib also allocates a buffer for each
    // X event it reads, as it would for any client.)
    if (scenario.steps[0].input == Input::Nothing) {
        EXPECT_LE(game.libraries(), bare.libraries() + game_passes / 2)
            << "a pass of the game's loop makes the libraries allocate more than a bare loop's";
    }
}

INSTANTIATE_TEST_SUITE_P(Input, FrameAllocations, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario> &info) {
                             return std::string(info.param.name);
                         });

// Keeps the compiler from removing an allocation whose result is unused.
void keep(void *p) { asm volatile("" : : "g"(p) : "memory"); }

// The counter itself: an allocation made here, in this executable, is ours;
// one made inside a shared library (strdup is glibc's own) is not.
TEST(AllocationCounter, TellsOurAllocationsFromTheLibraries)
{
    start_counting_allocations();
    int *number = new int(5);
    keep(number);
    void *block = std::malloc(16);
    keep(block);
    char *copy = strdup("candy");
    keep(copy);
    const AllocationCounts counts = stop_counting_allocations();
    delete number;
    std::free(block);
    std::free(copy);
    EXPECT_EQ(counts.ours_new, 1);
    EXPECT_EQ(counts.ours_malloc, 1);
    EXPECT_EQ(counts.library_malloc, 1);
}

} // namespace
