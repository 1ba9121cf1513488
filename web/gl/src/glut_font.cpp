// glutInit and the 9 x 15 bitmap font, whose glyphs come from the table
// generated at build time from freeglut's source; and the text the font
// draws, handed to the page as text (for assistive technology) once a turn
// of the browser's event loop has drawn it.
#include "glyphs_9x15.h"

#include <GL/glut.h>

#include <emscripten.h>

struct BrimblewickBitmapFont {
    int height;
    float xorig, yorig;
    const unsigned char (*glyphs)[glyph_9x15_bytes];
};

extern "C" const BrimblewickBitmapFont glut_bitmap_9_by_15 = {glyph_9x15_height, glyph_9x15_xorig,
                                                              glyph_9x15_yorig, glyphs_9x15};

namespace
{

// The glyph of a character (its width, then its rows), or nullptr.
const unsigned char *glyph_of(void *font, int character)
{
    if (font != GLUT_BITMAP_9_BY_15 || character < 0 || character >= glyph_9x15_count)
        return nullptr;
    return glut_bitmap_9_by_15.glyphs[character];
}

// The characters drawn since the page last took them, as runs: a character
// drawn where the one before it left the raster position continues its
// run, any other starts a new run, after a line feed.
struct DrawnText {
    int length; // first: the page reads and clears it
    char characters[1024];
    float next_x, next_y;
};
DrawnText drawn_text;

// Once the program has gone back to the browser (it draws a frame in one
// turn of the event loop, then waits in SwapBuffers for the next), the
// page gets the turn's text: Module.frameText, and a call of
// Module.onFrameText(text) when the text differs from the last turn's.
// clang-format off
EM_JS(void, hand_drawn_text_to_page_after_turn, (DrawnText * drawn), {
    queueMicrotask(function() {
        var length = HEAP32[drawn >> 2];
        var text = "";
        for (var i = 0; i < length; ++i)
            text += String.fromCharCode(HEAPU8[drawn + 4 + i]);
        HEAP32[drawn >> 2] = 0;
        if (text === Module['frameText'])
            return;
        Module['frameText'] = text;
        if (Module['onFrameText'])
            Module['onFrameText'](text);
    });
});
// clang-format on

void note_drawn_character(int character, int advance)
{
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (valid != GL_TRUE)
        return;
    GLfloat at[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
    DrawnText &d = drawn_text;
    const int capacity = static_cast<int>(sizeof d.characters);
    if (d.length == 0) {
        hand_drawn_text_to_page_after_turn(&d);
    } else if ((at[0] != d.next_x || at[1] != d.next_y) && d.length < capacity) {
        d.characters[d.length++] = '\n';
    }
    if (d.length < capacity)
        d.characters[d.length++] = static_cast<char>(character);
    d.next_x = at[0] + static_cast<float>(advance);
    d.next_y = at[1];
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
    note_drawn_character(character, glyph[0]);
    const BrimblewickBitmapFont &f = glut_bitmap_9_by_15;
    glBitmap(glyph[0], f.height, f.xorig, f.yorig, static_cast<float>(glyph[0]), 0, glyph + 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

int glutBitmapWidth(void *font, int character)
{
    const unsigned char *glyph = glyph_of(font, character);
    return glyph == nullptr ? 0 : glyph[0];
}
