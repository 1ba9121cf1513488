#include "bare_frame.h"

#include <GL/gl.h>
#include <GL/glut.h>

namespace
{

void text(float x, float y, const char *s)
{
    glRasterPos2f(x, y);
    for (; *s != '\0'; ++s)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, *s);
}

void cell_corners(int row, int col)
{
    const int top = 425 - 100 * row;
    const int left = 200 * col;
    glVertex2i(left, top);
    glVertex2i(left, top - 100);
    glVertex2i(left + 200, top - 100);
    glVertex2i(left + 200, top);
}

} // namespace

void init_glut_for_text()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    int argc = 1;
    char program[] = "bare";
    char *argv[] = {program, nullptr};
    glutInit(&argc, argv);
}

void setup_bare_projection()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glOrtho(0, 800, 0, 425, -1, 1);
}

void draw_clear_frame()
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void draw_bare_frame()
{
    draw_clear_frame();
    glColor3f(0.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);
    text(5, 14, "Instructions: click squares to unwrap the candy bar.");
    text(5, 3, "Press R to reset the game, or Q to quit");
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            glBegin(GL_POLYGON);
            glColor3f(0.5f, 0.5f, 0.5f);
            cell_corners(row, col);
            glEnd();
        }
    }
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            glBegin(GL_LINE_LOOP);
            cell_corners(row, col);
            glEnd();
        }
    }
}
