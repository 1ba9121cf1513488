// Frames read back from a real rendering context: the status lines chosen by
// the board and the selection, the cells' colours and their outlines.
#include "game.h"
#include "game_window.h"
#include "main.h"
#include "stdout_capture.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const int kStdoutFullyBuffered = make_stdout_fully_buffered();

const std::string kInstructions = "Instructions: click squares to unwrap the candy bar.";
const std::string kResetOrQuit = "Press R to reset the game, or Q to quit";
const std::string kCongratulations = "Congratulations!! You won!";
const std::string kIncorrect = "Incorrect choice! Try again...";

struct Rgb {
    int r, g, b;
};
const Rgb kGrey = {128, 128, 128};
const Rgb kBrown = {204, 153, 102};
const Rgb kBlack = {0, 0, 0};
const Rgb kWhite = {255, 255, 255};

bool close_to(const Rgb &a, const Rgb &b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The pixel rows, counted from the bottom of the client area, that only the
// first status line reaches and those that only the second reaches. Their
// baselines are 14 and 3 units up (rows 15 and 3 of a 462-pixel client
// area); glyphs reach 9 pixels above it and 3 below, and the board's
// outline starts at row 26.
const int kFirstLineRows[2] = {15, 24};
const int kSecondLineRows[2] = {0, 11};

// One window with the game's rendering context, shared by every test.
class Frame : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        window_ = open_game_window();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(EnableOpenGL(window_, &dc_, &context_));
        int argc = 1;
        char name[] = "render_test";
        char *argv[] = {name, nullptr};
        glutInit(&argc, argv);
        SetupProjection(win_width, win_height);
        RECT client;
        ASSERT_TRUE(GetClientRect(window_, &client));
        width_ = client.right - client.left;
        height_ = client.bottom - client.top;
    }

    static void TearDownTestSuite()
    {
        DisableOpenGL(window_, dc_, context_);
        DestroyWindow(window_);
    }

    void SetUp() override
    {
        stdout_of([] { cgame->reset(); });
        choice[0] = 'Z';
    }

    // Draws one frame and reads it back from the back buffer; returns what
    // the frame wrote to standard output.
    std::string render()
    {
        std::string out = stdout_of([] { Render(); });
        glFinish();
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        return out;
    }

    // The pixel at column x, row y counted from the bottom.
    Rgb pixel(int x, int y) const
    {
        const unsigned char *p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // The pixel under the drawing point (x, y) in the 800 x 425 units.
    Rgb at_units(double x, double y) const
    {
        return pixel(static_cast<int>(x * width_ / 800), static_cast<int>(y * height_ / 425));
    }

    Rgb cell_centre(int row, int col) const
    {
        return at_units(200 * col + 100, 425 - 100 * row - 50);
    }

    // The columns of the leftmost and rightmost black pixels in the rows
    // [rows[0], rows[1]], or {-1, -1} when there are none.
    std::pair<int, int> ink_extent(const int (&rows)[2]) const
    {
        int left = -1, right = -1;
        for (int y = rows[0]; y <= rows[1]; ++y)
            for (int x = 0; x < width_; ++x)
                if (close_to(pixel(x, y), kBlack)) {
                    if (left < 0 || x < left)
                        left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }

    // Checks that a status line of text is drawn in rows, as wide as its
    // characters at 9 pixels each from the origin 5 units in; an empty
    // text means that nothing is drawn there.
    void expect_line(const int (&rows)[2], const std::string &text) const
    {
        auto [left, right] = ink_extent(rows);
        if (text.empty()) {
            EXPECT_EQ(left, -1) << "no status line expected in rows " << rows[0];
            return;
        }
        const int origin = 5 * width_ / 800;
        const int chars = static_cast<int>(text.size());
        EXPECT_GE(left, origin) << text;
        EXPECT_LT(left, origin + 9) << text;
        EXPECT_GE(right, origin + 9 * (chars - 1)) << text;
        EXPECT_LT(right, origin + 9 * chars) << text;
    }

    void expect_cells(const std::string &unwrapped) const
    {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                const char letter = static_cast<char>('A' + 4 * row + col);
                const bool brown = unwrapped.find(letter) != std::string::npos;
                EXPECT_TRUE(close_to(cell_centre(row, col), brown ? kBrown : kGrey))
                    << "square " << letter << " is " << cell_centre(row, col);
            }
    }

    static void clear_board() { cgame->won(); }

    static HWND window_;
    static HDC dc_;
    static HGLRC context_;
    static int width_;
    static int height_;
    std::vector<unsigned char> pixels_;
};

HWND Frame::window_;
HDC Frame::dc_;
HGLRC Frame::context_;
int Frame::width_;
int Frame::height_;

// What one frame does for each kind of board and selection.
TEST_F(Frame, StatusFollowsTheBoardAndTheSelection)
{
    struct Case {
        bool clear;
        char choice;
        std::string first_line, second_line;
        std::string trace;     // written by a move that the frame plays
        std::string unwrapped; // the squares drawn light brown
        char choice_after;
    };
    const std::string all = "ABCDEFGHIJKLMNOP";
    const std::vector<Case> cases = {
        {true, 'Z', kCongratulations, kResetOrQuit, "", all, 'Z'},
        {true, 'F', kCongratulations, kResetOrQuit, "", all, 'Z'},
        {true, 'X', kCongratulations, kResetOrQuit, "", all, 'Z'},
        {false, 'Z', kInstructions, kResetOrQuit, "", "", 'Z'},
        {false, 'F', "F", "", "5\n", "BEFGJ", 'Z'},
        {false, 'A', "A", "", "0\n", "ABE", 'Z'},
        {false, 'P', "P", "", "15\n", "LOP", 'Z'},
        {false, 'X', kIncorrect, "", "", "", 'X'},
        {false, '?', kIncorrect, "", "", "", '?'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("board ") + (c.clear ? "clear" : "wrapped") + ", choice " +
                     c.choice);
        SetUp();
        if (c.clear)
            clear_board();
        choice[0] = c.choice;

        EXPECT_EQ(render(), c.trace);
        expect_line(kFirstLineRows, c.first_line);
        expect_line(kSecondLineRows, c.second_line);
        expect_cells(c.unwrapped);
        EXPECT_EQ(choice[0], c.choice_after);
        EXPECT_EQ(choice[1], '\0');
    }
}

TEST_F(Frame, PlayedLetterShowsForOneFrameOnly)
{
    choice[0] = 'F';
    EXPECT_EQ(render(), "5\n");
    expect_line(kFirstLineRows, "F");
    EXPECT_EQ(render(), "");
    expect_line(kFirstLineRows, kInstructions);
    expect_line(kSecondLineRows, kResetOrQuit);
    expect_cells("BEFGJ");
}

TEST_F(Frame, WinningMoveShowsItsLetterThenTheCongratulations)
{
    stdout_of([] {
        for (char letter : std::string("CEL"))
            cgame->play(letter);
    });
    choice[0] = 'N';
    EXPECT_EQ(render(), "13\n");
    expect_line(kFirstLineRows, "N");
    expect_cells("ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(cgame->winner());

    render();
    expect_line(kFirstLineRows, kCongratulations);
    expect_line(kSecondLineRows, kResetOrQuit);
}

TEST_F(Frame, MissMessageStaysUntilTheNextClick)
{
    choice[0] = 'X';
    for (int frame = 0; frame < 3; ++frame) {
        render();
        expect_line(kFirstLineRows, kIncorrect);
        expect_line(kSecondLineRows, "");
    }
    getChoice(10, 10);
    EXPECT_EQ(render(), "0\n");
    expect_line(kFirstLineRows, "A");
}

TEST_F(Frame, BackgroundIsWhiteAndOutlinesAreBlack)
{
    render();
    EXPECT_TRUE(close_to(at_units(790, 8), kWhite)) << at_units(790, 8);
    // Borders between cells, inside the board, and along its edges.
    const std::vector<std::pair<double, double>> border_points = {
        {200, 375}, {400, 275}, {600, 175},       {100, 325}, {300, 225},
        {500, 125}, {700, 25},  {100, 425 - 0.5}, {1, 275},   {799, 175},
    };
    for (auto [x, y] : border_points)
        EXPECT_TRUE(close_to(at_units(x, y), kBlack))
            << "border at " << x << ", " << y << " is " << at_units(x, y);
}

TEST_F(Frame, LeavesTheTransformationAndCapabilitiesAsFound)
{
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    render();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(before[i], after[i]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_LINE_SMOOTH, GL_TEXTURE_2D})
        EXPECT_FALSE(glIsEnabled(cap)) << "capability " << cap;
    // The projection matrix stays the identity; the mapping is in the
    // modelview matrix.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection[i], i % 5 == 0 ? 1.0f : 0.0f);
}

} // namespace
