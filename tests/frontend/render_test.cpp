// Frames read back from a real rendering context: the status lines chosen by
// the board and the selection, the cells' colours and their outlines.
#include "bare_frame.h"
#include "colour.h"
#include "game.h"
#include "game_frame.h"
#include "game_pixel_format.h"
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

using test_support::Rgb;
constexpr Rgb kGrey = test_support::wrapped_grey;
constexpr Rgb kBrown = test_support::unwrapped_brown;
constexpr Rgb kBlack = test_support::outline_black;
constexpr Rgb kWhite = test_support::background_white;

bool close_to(const Rgb &a, const Rgb &b) { return test_support::near(a, b, 2); }

// The pixel rows, counted from the bottom of the client area, that only the
// first status line reaches and those that only the second reaches. Their
// baselines are 14 and 3 units up (rows 15 and 3 of a 462-pixel client
// area); glyphs reach 9 pixels above it and 3 below, and the board's
// outline starts at row 26.
const int kFirstLineRows[2] = {15, 24};
const int kSecondLineRows[2] = {0, 11};
// The rows of the status strip that the board leaves untouched.
const int kStripRows[2] = {0, 24};

// One window with the game's rendering context, shared by every test.
class Frame : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OpenGameWindow(NULL, &window_, &dc_, &context_));
        RECT client;
        ASSERT_TRUE(GetClientRect(window_, &client));
        width_ = client.right - client.left;
        height_ = client.bottom - client.top;
    }

    static void TearDownTestSuite() { CloseGameWindow(window_, dc_, context_); }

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
        pixels_ = read_back();
        return out;
    }

    // The back buffer, four bytes a pixel, bottom row first.
    std::vector<unsigned char> read_back() const
    {
        glFinish();
        std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The pixel at column x, row y counted from the bottom.
    Rgb pixel(int x, int y) const { return pixel_of(pixels_, x, y); }

    Rgb pixel_of(const std::vector<unsigned char> &pixels, int x, int y) const
    {
        const unsigned char *p = &pixels[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // The pixel under the drawing point (x, y) in the 800 x 425 units.
    Rgb at_units(double x, double y) const
    {
        return pixel(static_cast<int>(x * width_ / 800), static_cast<int>(y * height_ / 425));
    }

    Rgb cell_centre(int row, int col) const
    {
        const test_support::ClientPixel p = test_support::cell_centre(row, col, width_, height_);
        return pixel(p.x, height_ - 1 - p.y);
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

    // Checks both status lines: each as wide as its text (expect_line), and
    // the whole strip under the board pixel for pixel the same as the two
    // texts drawn on their own in black on white, with the same font at
    // the same origins (5, 14) and (5, 3). Empty texts draw nothing.
    void expect_status(const std::string &first, const std::string &second)
    {
        expect_line(kFirstLineRows, first);
        expect_line(kSecondLineRows, second);

        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.0f, 0.0f, 0.0f);
        auto draw_text = [](float y, const std::string &text) {
            glRasterPos2f(5.0f, y);
            for (char c : text)
                glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
        };
        draw_text(14.0f, first);
        draw_text(3.0f, second);
        const std::vector<unsigned char> expected = read_back();

        int differing = 0;
        std::string first_difference;
        for (int y = kStripRows[0]; y <= kStripRows[1]; ++y)
            for (int x = 0; x < width_; ++x)
                if (!close_to(pixel(x, y), pixel_of(expected, x, y)) && differing++ == 0)
                    first_difference = "first at column " + std::to_string(x) + ", row " +
                                       std::to_string(y) + ": " + to_string(pixel(x, y)) +
                                       " where the text gives " +
                                       to_string(pixel_of(expected, x, y));
        EXPECT_EQ(differing, 0) << "pixels of the status strip that differ from \"" << first
                                << "\" over \"" << second << "\"; " << first_difference;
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
// The tests that give windows of their own the game's pixel format take its
// request from game_pixel_format.h: the game's window has the format that
// request chooses.
TEST_F(Frame, TheGamesPixelFormatIsTheOneTheTestsAskFor)
{
    const PIXELFORMATDESCRIPTOR want = test_support::game_pixel_format();
    EXPECT_EQ(GetPixelFormat(dc_), ChoosePixelFormat(dc_, &want));
}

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
        expect_status(c.first_line, c.second_line);
        expect_cells(c.unwrapped);
        EXPECT_EQ(choice[0], c.choice_after);
        EXPECT_EQ(choice[1], '\0');
    }
}

TEST_F(Frame, PlayedLetterShowsForOneFrameOnly)
{
    choice[0] = 'F';
    EXPECT_EQ(render(), "5\n");
    expect_status("F", "");
    EXPECT_EQ(render(), "");
    expect_status(kInstructions, kResetOrQuit);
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
    expect_status("N", "");
    expect_cells("ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(cgame->winner());

    render();
    expect_status(kCongratulations, kResetOrQuit);
}

TEST_F(Frame, MissMessageStaysUntilTheNextClick)
{
    choice[0] = 'X';
    for (int frame = 0; frame < 3; ++frame) {
        render();
        expect_status(kIncorrect, "");
    }
    getChoice(10, 10);
    EXPECT_EQ(render(), "0\n");
    expect_status("A", "");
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

// The bare loops of the benchmarks draw the game's starting frame with
// plain GL and GLUT calls of their own; they are what the game's frame rate
// is measured against, so they must draw the very same pixels.
TEST_F(Frame, TheBareLoopsFrameIsTheGamesStartingFrame)
{
    render();
    const std::vector<unsigned char> game_frame = pixels_;

    glPushMatrix();
    setup_bare_projection();
    draw_bare_frame();
    glPopMatrix();
    const std::vector<unsigned char> bare_frame = read_back();

    int differing = 0;
    std::string first_difference;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (pixel_of(game_frame, x, y) != pixel_of(bare_frame, x, y) && differing++ == 0)
                first_difference = "first at column " + std::to_string(x) + ", row " +
                                   std::to_string(y) + ": the game's " +
                                   to_string(pixel_of(game_frame, x, y)) + ", the bare " +
                                   to_string(pixel_of(bare_frame, x, y));
    EXPECT_EQ(differing, 0) << "pixels that differ; " << first_difference;
    EXPECT_TRUE(close_to(cell_centre(0, 0), kGrey)) << "the frame compared shows the board";
}

} // namespace
