/*
 * The GLUT subset of the browser build: the 9 x 15 bitmap font and
 * glutInit. GLUT owns no window, context or loop here.
 */
#ifndef BRIMBLEWICK_WEB_GLUT_H
#define BRIMBLEWICK_WEB_GLUT_H

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Font handles are addresses of the fonts' tables. */
extern const struct BrimblewickBitmapFont glut_bitmap_9_by_15;
#define GLUT_BITMAP_9_BY_15 ((void *)&glut_bitmap_9_by_15)

void glutInit(int *argcp, char **argv);
void glutBitmapCharacter(void *font, int character);
int glutBitmapWidth(void *font, int character);

#ifdef __cplusplus
}
#endif

#endif /* BRIMBLEWICK_WEB_GLUT_H */
