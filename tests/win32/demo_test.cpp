// The demo program, written only against the layer's Win32 API, run as its
// own process: its window, its OpenGL drawing, clicks and keys, its close
// request and exit code, and the ways it can lose or never get a display.
#include <gtest/gtest.h>

#include "child_process.h"
#include "x_test_support.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace
{

using test_support::ChildProcess;
using test_support::Rgb;

const char *const demo_caption = "Win32 layer demo";

class Demo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok()) << x.error();
        ASSERT_TRUE(demo.started());
        ASSERT_TRUE(demo.wait_for_output("ready\n", test_support::default_timeout))
            << demo.standard_error();
        window = test_support::wait_for_window(x, demo_caption);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(test_support::wait_for_focus(x, window));
    }

    bool shows(const Rgb &colour)
    {
        return test_support::wait_until([&] {
            return test_support::near(test_support::read_pixel(x, window, 247, 231), colour);
        });
    }

    test_support::TestDisplay x;
    ChildProcess demo{{WIN32_DEMO}};
    Window window = 0;
};

TEST_F(Demo, DrawsReactsToClicksAndKeysAndQuitsOnItsCloseRequestWithExitCodeZero)
{
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x, window, &attributes));
    EXPECT_EQ(attributes.width, 494);
    EXPECT_EQ(attributes.height, 462);
    EXPECT_TRUE(shows({0, 0, 255})) << "blue at first";

    test_support::click(x, window, 120, 80);
    EXPECT_TRUE(demo.wait_for_output("click 120 80\n", test_support::default_timeout));
    EXPECT_TRUE(shows({0, 255, 0})) << "green after a click";

    test_support::tap_key(x, XK_r);
    EXPECT_TRUE(demo.wait_for_output("key 0x52\nchar 114\n", test_support::default_timeout));
    EXPECT_TRUE(shows({255, 0, 0})) << "red after R";

    test_support::send_close_request(x, window);
    ASSERT_TRUE(demo.wait_for_exit(test_support::default_timeout));
    EXPECT_EQ(demo.exit_status(), 0);
    EXPECT_NE(demo.standard_output().find("close\nexit\n"), std::string::npos)
        << demo.standard_output();
    EXPECT_EQ(demo.standard_error(), "");
}

TEST_F(Demo, LosingTheDisplayEndsItWithAClearMessageAndAFailureStatus)
{
    XKillClient(x, window); // the server closes the demo's connection
    XSync(x, False);
    ASSERT_TRUE(demo.wait_for_exit(test_support::default_timeout)) << "hung after losing X";
    EXPECT_NE(demo.exit_status(), 0);
    EXPECT_NE(demo.standard_error().find("lost the connection to X display"), std::string::npos)
        << demo.standard_error();
}

TEST(DemoWithoutDisplay, FailsWithOneLineNamingTheDisplay)
{
    setenv("DISPLAY", ":4321", 1);
    ChildProcess demo{{WIN32_DEMO}};
    ASSERT_TRUE(demo.wait_for_exit(test_support::default_timeout));
    EXPECT_EQ(demo.exit_status(), 1);
    // The program's own line, with the layer's reason through FormatMessageA.
    EXPECT_EQ(demo.standard_error(),
              "win32_demo: cannot create the window: cannot open X display \":4321\"\n");
}

} // namespace
