// glutInit and the 9 x 15 bitmap font, whose glyphs come from the table
// generated at build time from freeglut's source.
#include "glyphs_9x15.h"

#include <GL/glut.h>

struct BrimblewickBitmapFont {
    int height;
    float xorig, yorig;
    const unsigned char (*glyphs)[glyph_9x15_bytes];
};

extern "C" const BrimblewickBitmapFont glut_bitmap_9_by_15 = {
    glyph_9x15_height, glyph_9x15_xorig, glyph_9x15_yorig, glyphs_9x15};

namespace
{

// The glyph of a character (its width, then its rows), or nullptr.
const unsigned char *glyph_of(void *font, int character)
{
    if (font != GLUT_BITMAP_9_BY_15 || character < 0 || character >= glyph_9x15_count)
        return nullptr;
    return glut_bitmap_9_by_15.glyphs[character];
}

} // namespace

// Nothing to set up: GLUT makes no window here, and its font needs none.
void glutInit(int *, char **) {}

void glutBitmapCharacter(void *font, int character)
{
    const unsigned char *glyph = glyph_of(font, character);
    if (glyph == nullptr)
        return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const BrimblewickBitmapFont &f = glut_bitmap_9_by_15;
    glBitmap(glyph[0], f.height, f.xorig, f.yorig, static_cast<float>(glyph[0]), 0, glyph + 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

int glutBitmapWidth(void *font, int character)
{
    const unsigned char *glyph = glyph_of(font, character);
    return glyph == nullptr ? 0 : glyph[0];
}
