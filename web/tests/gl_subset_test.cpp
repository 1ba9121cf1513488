// The GL subset's answers to what it does not do: each call it cannot carry
// out records the error OpenGL would, for glGetError, and changes nothing.
// (What it does draw is checked pixel for pixel against the desktop by the
// front end's render test and the play comparison.)
#include "test_window.h"

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace
{

// A window of the game's size with a current rendering context.
class GlSubset : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        hwnd = create_test_window("GlSubsetTest", "GL subset", WS_CAPTION, DefWindowProcA, NULL,
                                  NULL);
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
    glViewport(0, 0, 494, 462);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 494, 0, 462, -1, 1);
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
