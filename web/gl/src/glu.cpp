// gluOrtho2D: glOrtho with near -1 and far 1.
#include <GL/glu.h>

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1, 1);
}
