// The GL subset's answers to what it does not do: each call it cannot carry
// out records the error OpenGL would, for glGetError, and changes nothing.
// And what its frames send to WebGL: nothing for a frame that is the one
// drawn last, a redraw for any change that can change a pixel; the text
// each frame drew kept for the program; the frame so far for a read in the
// middle of one; window positions from each axis's own viewport origin. (What it draws is checked pixel for
// pixel against the desktop by the front end's render test and the play
// comparison.)
#include "gl_subset.h"
#include "test_window.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

// A window of the game's size with a current rendering context.
class GlSubset : public testing::Test
{
  public:
    // The window's client area, the game's.
    static int client_width, client_height;

  protected:
    static void SetUpTestSuite()
    {
        hwnd =
            create_test_window("GlSubsetTest", "GL subset", WS_CAPTION, DefWindowProcA, NULL, NULL);
        RECT client = {};
        GetClientRect(hwnd, &client);
        client_width = client.right;
        client_height = client.bottom;
        dc = GetDC(hwnd);
        set_opengl_pixel_format(dc);
        rc = wglCreateContext(dc);
        wglMakeCurrent(dc, rc);
    }
    static void TearDownTestSuite()
    {
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(rc);
        DestroyWindow(hwnd);
    }
    void SetUp() override
    {
        ASSERT_NE(wglGetCurrentContext(), nullptr);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // The colour of client pixel (x, y) counted from the bottom, as 0xRRGGBB.
    static unsigned int pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] << 16 | rgba[1] << 8 | rgba[2];
    }

    static HWND hwnd;
    static HDC dc;
    static HGLRC rc;
};
int GlSubset::client_width;
int GlSubset::client_height;
HWND GlSubset::hwnd;
HDC GlSubset::dc;
HGLRC GlSubset::rc;

TEST_F(GlSubset, WhatItCannotDoIsAnErrorForGlGetError)
{
    // A GL 1.1 capability the subset has no part of.
    const GLenum lighting = 0x0B50;
    struct Case {
        const char *what;
        void (*call)();
        GLenum error;
    } cases[] = {
        {"points", [] { glBegin(GL_POINTS); }, GL_INVALID_ENUM},
        {"a primitive GL does not have", [] { glBegin(GL_POLYGON + 1); }, GL_INVALID_ENUM},
        {"enabling a capability", [] { glEnable(lighting); }, GL_INVALID_ENUM},
        {"disabling what GL does not have", [] { glDisable(0x1234); }, GL_INVALID_ENUM},
        {"a line width of 0", [] { glLineWidth(0); }, GL_INVALID_VALUE},
        {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"glBegin inside glBegin",
         [] {
             glBegin(GL_LINES);
             glBegin(GL_LINES);
             glEnd();
         },
         GL_INVALID_OPERATION},
        {"a matrix GL does not have", [] { glMatrixMode(0x1234); }, GL_INVALID_ENUM},
        {"popping the last matrix", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
        {"reading pixels in a format WebGL 1 does not read",
         [] {
             unsigned char rgb[3];
             glReadPixels(0, 0, 1, 1, GL_RGBA + 1, GL_UNSIGNED_BYTE, rgb);
         },
         GL_INVALID_ENUM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(glGetError(), c.error);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "read once, the error is gone";
    }
}

TEST_F(GlSubset, WhatGlAllowsIsNoError)
{
    glDisable(GL_DEPTH_TEST); // off already: nothing to do
    glMatrixMode(GL_TEXTURE);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlSubset, TheFirstErrorIsKeptUntilItIsRead)
{
    glLineWidth(-1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlSubset, ARefusedCallChangesNothing)
{
    glViewport(0, 0, client_width, client_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, client_width, 0, client_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Points are refused, so the vertices after them belong to no
    // primitive and nothing is drawn...
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    glVertex2i(10, 10);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(pixel(10, 10), 0x000000u);

    // ...and a refused line width leaves the one before: 3 pixels across.
    glLineWidth(3);
    glLineWidth(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    glVertex2f(100, 100.5f);
    glVertex2f(200, 100.5f);
    glEnd();
    glFinish();
    EXPECT_EQ(pixel(150, 98), 0x000000u);
    EXPECT_EQ(pixel(150, 99), 0xFF0000u);
    EXPECT_EQ(pixel(150, 100), 0xFF0000u);
    EXPECT_EQ(pixel(150, 101), 0xFF0000u);
    EXPECT_EQ(pixel(150, 102), 0x000000u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

// Counts from now on the calls made on the current WebGL context.
EM_JS(void, start_counting_webgl_calls, (), {
    var gl = GLctx;
    if (!gl.countedCalls) {
        for (var name in gl) {
            if (typeof gl[name] != 'function')
                continue;
            (function(original) {
                gl[name] = function()
                {
                    gl.countedCalls.n++;
                    return original.apply(gl, arguments);
                };
            })(gl[name]);
        }
    }
    gl.countedCalls = {n : 0};
});

EM_JS(int, webgl_calls, (), { return GLctx.countedCalls.n; });


namespace
{

// Ends a frame as the browser's present does.
void end_frame()
{
    gl_subset_flush();
    gl_subset_end_frame_text();
}

// A small frame of what the game's frames are made of, with a field for
// each thing that decides its pixels or its text, and for a command left
// out of its end or added to it.
struct Frame {
    int viewport_width = 0; // the client area's, once drawn
    float shift = 0; // a translation of the modelview matrix
    float clear_colour = 1;
    float cell_grey = 0.5f;
    float line_width = 3;
    const char *text = "Ab"; // in the bitmap font
    int raster_x = 300;
    unsigned char bitmap_row = 0xA5;
    bool bitmap = true;        // the frame's last command
    bool square_after = false; // one command more after it
};

void draw(const Frame &f)
{
    const int width = f.viewport_width > 0 ? f.viewport_width : GlSubset::client_width;
    glViewport(0, 0, width, GlSubset::client_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GlSubset::client_width, 0, GlSubset::client_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(f.shift, 0, 0);
    glClearColor(f.clear_colour, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(f.cell_grey, f.cell_grey, f.cell_grey);
    glBegin(GL_POLYGON);
    glVertex2i(10, 200);
    glVertex2i(10, 100);
    glVertex2i(110, 100);
    glVertex2i(110, 200);
    glEnd();
    glColor3f(0, 0, 0);
    glLineWidth(f.line_width);
    glBegin(GL_LINE_LOOP);
    glVertex2i(10, 200);
    glVertex2i(10, 100);
    glVertex2i(110, 100);
    glVertex2i(110, 200);
    glEnd();
    glRasterPos2i(200, 300);
    for (const char *c = f.text; *c != 0; ++c)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, *c);
    if (f.bitmap) {
        const unsigned char bits[2] = {f.bitmap_row, 0xFF};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glRasterPos2i(f.raster_x, 20);
        glBitmap(8, 2, 0, 0, 8, 0, bits);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    if (f.square_after) {
        glBegin(GL_QUADS);
        glVertex2i(400, 400);
        glVertex2i(410, 400);
        glVertex2i(410, 410);
        glVertex2i(400, 410);
        glEnd();
    }
}

// A blue clear, a red square and, unless `until_red`, a green one beside it.
void draw_squares(bool until_red)
{
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const struct {
        float colour[3];
        int left;
    } squares[] = {{{1, 0, 0}, 10}, {{0, 1, 0}, 30}};
    for (const auto &s : squares) {
        if (until_red && s.left > 10)
            break;
        glColor3f(s.colour[0], s.colour[1], s.colour[2]);
        glBegin(GL_QUADS);
        glVertex2i(s.left, 10);
        glVertex2i(s.left + 10, 10);
        glVertex2i(s.left + 10, 20);
        glVertex2i(s.left, 20);
        glEnd();
    }
}

} // namespace

TEST_F(GlSubset, AFrameIsDrawnUnlessItIsTheOneDrawnLast)
{
    struct Case {
        const char *what;
        void (*change)(Frame &);
    } cases[] = {
        {"the viewport", [](Frame &f) { f.viewport_width = GlSubset::client_width - 1; }},
        {"the modelview matrix", [](Frame &f) { f.shift = 1; }},
        {"the clear colour", [](Frame &f) { f.clear_colour = 254 / 255.0f; }},
        {"a colour by its least step", [](Frame &f) { f.cell_grey = 0.5f + 1 / 255.0f; }},
        {"the line width", [](Frame &f) { f.line_width = 2; }},
        {"the raster position", [](Frame &f) { f.raster_x = 301; }},
        {"one bit of a bitmap", [](Frame &f) { f.bitmap_row = 0xA4; }},
        {"the text, for one as long", [](Frame &f) { f.text = "Ac"; }},
        // The frame on screen and the changed one are the same as far as
        // the shorter goes.
        {"the last command left out", [](Frame &f) { f.bitmap = false; }},
        {"a command more at the end", [](Frame &f) { f.square_after = true; }},
    };
    end_frame(); // ends the frame the tests before drew
    const Frame base;
    draw(base);
    end_frame();
    const unsigned int bitmap_pixel = pixel(base.raster_x, 20);
    EXPECT_EQ(bitmap_pixel, 0x000000u) << "the bitmap's first bit is set";
    EXPECT_EQ(std::string(gl_subset_frame_text()), base.text);

    start_counting_webgl_calls();
    draw(base);
    end_frame();
    EXPECT_EQ(webgl_calls(), 0) << "the same frame again";
    EXPECT_EQ(std::string(gl_subset_frame_text()), base.text) << "whose text is kept";

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Frame changed = base;
        c.change(changed);
        start_counting_webgl_calls();
        draw(changed);
        end_frame();
        const int calls = webgl_calls();
        EXPECT_GT(calls, 0) << "a changed frame is drawn";
        EXPECT_LE(calls, 5) << "in a few calls";
        EXPECT_EQ(std::string(gl_subset_frame_text()), changed.text) << "with its text";
        start_counting_webgl_calls();
        draw(changed);
        end_frame();
        EXPECT_EQ(webgl_calls(), 0) << "and then not again";
        draw(base);
        end_frame();
    }
}

// The font's text as the frame keeps it: each run where the one before
// it left the raster position, a line for each jump; nothing from a raster
// position outside the window; and the program's unpack alignment left as
// it set it.
TEST_F(GlSubset, TheTextKeptIsWhatTheFontDrewInTheWindow)
{
    end_frame(); // ends the frame the tests before drew
    glViewport(0, 0, GlSubset::client_width, GlSubset::client_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GlSubset::client_width, 0, GlSubset::client_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    const struct {
        int x, y;
        const char *text;
    } runs[] = {{200, 300, "Ab"}, {-50, 300, "X"}, {200, 100, "c"}};
    for (const auto &run : runs) {
        glRasterPos2i(run.x, run.y);
        for (const char *c = run.text; *c != 0; ++c)
            glutBitmapCharacter(GLUT_BITMAP_9_BY_15, *c);
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    end_frame();
    EXPECT_EQ(std::string(gl_subset_frame_text()), "Ab\nc");
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(GlSubset, PixelsReadInTheMiddleOfAFrameAreTheFrameSoFar)
{
    end_frame();
    draw_squares(false);
    end_frame();
    EXPECT_EQ(pixel(35, 15), 0x00FF00u);
    // The next frame begins as the last one did; read after its red
    // square, it has no green one yet.
    draw_squares(true);
    EXPECT_EQ(pixel(15, 15), 0xFF0000u);
    EXPECT_EQ(pixel(35, 15), 0x0000FFu);
    // What comes after the read is drawn at the swap.
    glColor3f(1, 1, 0);
    glBegin(GL_QUADS);
    glVertex2i(50, 10);
    glVertex2i(60, 10);
    glVertex2i(60, 20);
    glVertex2i(50, 20);
    glEnd();
    end_frame();
    EXPECT_EQ(pixel(15, 15), 0xFF0000u);
    EXPECT_EQ(pixel(35, 15), 0x0000FFu);
    EXPECT_EQ(pixel(55, 15), 0xFFFF00u);
}

// A raster position goes to the window through the viewport, each axis from
// its own origin: the point at the centre of the clip volume lands at the
// viewport's centre, and a bitmap drawn there at that pixel.
TEST_F(GlSubset, WindowPositionsTakeEachAxisFromItsOwnViewportOrigin)
{
    const struct {
        int x, y;
    } origins[] = {{0, 0}, {10, 40}, {40, 10}};
    for (const auto &origin : origins) {
        SCOPED_TRACE(testing::Message() << "viewport at (" << origin.x << ", " << origin.y << ")");
        end_frame();
        glViewport(origin.x, origin.y, 200, 100);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0, 0, 0);
        glRasterPos2f(0, 0);
        GLfloat at[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
        EXPECT_FLOAT_EQ(at[0], origin.x + 100.0f);
        EXPECT_FLOAT_EQ(at[1], origin.y + 50.0f);
        const unsigned char bits[1] = {0x80};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBitmap(1, 1, 0, 0, 0, 0, bits);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        end_frame();
        EXPECT_EQ(pixel(origin.x + 100, origin.y + 50), 0x000000u) << "the bitmap's pixel";
        EXPECT_EQ(pixel(origin.y + 100, origin.x + 50), origin.x == origin.y ? 0u : 0xFFFFFFu)
            << "and not the one with the axes' origins swapped";
    }
    glViewport(0, 0, client_width, client_height);
}
