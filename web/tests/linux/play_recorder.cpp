// Plays a script on the desktop game under the current X display and keeps
// what each step left: the whole client area and the standard output so far;
// then the exit status. The browser comparison plays the same script in a
// page and compares with these files.
//
//   web_play_recorder SCRIPT OUTPUT_DIR
//
// OUTPUT_DIR gets step-N.rgb (the client area's pixels, RGB, top row first),
// step-N.out, final.out and exit (the status, or "none").
#include "game_frame.h"
#include "game_session.h"
#include "x_test_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef BRIMBLEWICK_PROGRAM
#error "BRIMBLEWICK_PROGRAM names the desktop game program"
#endif

namespace ts = test_support;

namespace
{

constexpr int kClientWidth = ts::game_client_width;
constexpr int kClientHeight = ts::game_client_height;

struct Action {
    std::string verb; // click, key, close
    int x = 0, y = 0;
    std::string key;
};

std::vector<Action> read_script(const std::string &path)
{
    std::ifstream in(path);
    std::vector<Action> actions;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Action a;
        if (!(words >> a.verb))
            continue;
        if (a.verb == "click")
            words >> a.x >> a.y;
        else if (a.verb == "key")
            words >> a.key;
        actions.push_back(a);
    }
    return actions;
}

unsigned long keysym_of(const std::string &name)
{
    if (name == "escape")
        return XK_Escape;
    return XStringToKeysym(name.c_str());
}

// The client area as RGB bytes, top row first.
std::string client_pixels(Display *display, Window window)
{
    XSync(display, False);
    XImage *image =
        XGetImage(display, window, 0, 0, kClientWidth, kClientHeight, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::string rgb;
    rgb.reserve(kClientWidth * kClientHeight * 3);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
            mask >>= 1, ++shift;
        return static_cast<char>(((pixel >> shift) & mask) * 255 / mask);
    };
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            rgb.push_back(channel(p, image->red_mask));
            rgb.push_back(channel(p, image->green_mask));
            rgb.push_back(channel(p, image->blue_mask));
        }
    XDestroyImage(image);
    return rgb;
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The frame once the game has handled the input and drawn a few frames
// since, read until two readings agree.
std::string settled_frame(GameSession &game, Display *display, Window window)
{
    std::string last;
    for (int attempt = 0; attempt < 50; ++attempt) {
        game.wait_for_frames(3);
        std::string now = client_pixels(display, window);
        if (!now.empty() && now == last)
            return now;
        last = now;
    }
    return last;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: web_play_recorder SCRIPT OUTPUT_DIR\n";
        return 2;
    }
    const std::vector<Action> actions = read_script(argv[1]);
    const std::string dir = argv[2];
    if (actions.empty()) {
        std::cerr << argv[1] << ": no actions\n";
        return 2;
    }

    GameSession game(GameCommand{{BRIMBLEWICK_PROGRAM}});
    ts::TestDisplay display;
    if (!display.ok() || !game.wait_for_window()) {
        std::cerr << "no game window: " << display.error() << game.errors() << "\n";
        return 1;
    }
    Window window = find_window_named(display, "Brimblewick");
    settled_frame(game, display, window);

    for (size_t i = 0; i < actions.size(); ++i) {
        const Action &a = actions[i];
        if (a.verb == "click")
            game.click(a.x, a.y);
        else if (a.verb == "key")
            game.press_key(keysym_of(a.key));
        else if (a.verb == "close")
            game.request_close();
        if (i + 1 == actions.size())
            break; // the game ends
        const std::string step = dir + "/step-" + std::to_string(i + 1);
        write_file(step + ".rgb", settled_frame(game, display, window));
        write_file(step + ".out", game.output());
    }
    const std::optional<int> status = game.wait_for_exit();
    write_file(dir + "/final.out", game.output());
    write_file(dir + "/exit", status ? std::to_string(*status) : "none");
    return 0;
}
