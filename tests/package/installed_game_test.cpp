// The game as a package installed it: started by its installed path, one
// square clicked, the trace line read back, then Q, and exit status 0.
//
//   installed_game_test PATH-OF-THE-INSTALLED-GAME   (under tests/with-xvfb.sh)
#include "game_frame.h"
#include "game_session.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

const char *installed_game = nullptr;

// A client-area pixel inside square F's cell and its pointer band.
constexpr test_support::ClientPixel kSquareF = test_support::square_centre('F');

TEST(InstalledGame, PlaysASquareAndQuitsWithQ)
{
    GameSession game(GameCommand::from_environment(installed_game));
    ASSERT_TRUE(game.wait_for_window())
        << "no window \"Brimblewick\" appeared; stderr: " << game.errors();

    game.click(kSquareF.x, kSquareF.y);
    game.wait_until([&] { return game.output().size() >= 2; });
    EXPECT_EQ(game.output(), "5\n");
    EXPECT_TRUE(game.wait_until([&] {
        return near(game.pixel(kSquareF.x, kSquareF.y), test_support::unwrapped_brown, 3);
    })) << "square F shows "
        << game.pixel(kSquareF.x, kSquareF.y);

    game.press_key(XK_q);
    EXPECT_EQ(game.wait_for_exit(), 0);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-OF-THE-INSTALLED-GAME\n", argv[0]);
        return 2;
    }
    installed_game = argv[1];
    return RUN_ALL_TESTS();
}
