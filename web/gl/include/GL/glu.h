/* The GLU subset of the browser build: gluOrtho2D. */
#ifndef BRIMBLEWICK_WEB_GLU_H
#define BRIMBLEWICK_WEB_GLU_H

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);

#ifdef __cplusplus
}
#endif

#endif /* BRIMBLEWICK_WEB_GLU_H */
