// glutInit and the 9 x 15 bitmap font, whose glyphs come from the table
// generated at build time from freeglut's source; and the text the font
// draws, kept as text for each frame presented (gl_subset_frame_text), for
// a program to tell assistive technology what its window says.
#include "gl_context.h"
#include "gl_subset.h"
#include "glyphs_9x15.h"

#include <GL/glut.h>

#include <cstring>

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

// The characters a frame draws, as runs: a character drawn where the one
// before it left the raster position continues its run, any other starts a
// new run, after a line feed.
struct DrawnText {
    int length;
    char characters[1024];
    float next_x, next_y;
};
DrawnText drawn_text;
// The text of the frame presented last, with its NUL.
char presented_text[sizeof drawn_text.characters + 1];

void note_drawn_character(const GlSubsetContext &gl, int character, int advance)
{
    if (!gl.raster_valid)
        return;
    const float at[2] = {gl.raster_position.x, gl.raster_position.y};
    DrawnText &d = drawn_text;
    const int capacity = static_cast<int>(sizeof d.characters);
    if (d.length > 0 && (at[0] != d.next_x || at[1] != d.next_y) && d.length < capacity) {
        d.characters[d.length++] = '\n';
    }
    if (d.length < capacity)
        d.characters[d.length++] = static_cast<char>(character);
    d.next_x = at[0] + static_cast<float>(advance);
    d.next_y = at[1];
}

} // namespace

void gl_subset_end_frame_text()
{
    std::memcpy(presented_text, drawn_text.characters, static_cast<size_t>(drawn_text.length));
    presented_text[drawn_text.length] = '\0';
    drawn_text.length = 0;
}

const char *gl_subset_frame_text() { return presented_text; }

// Nothing to set up: GLUT makes no window here, and its font needs none.
void glutInit(int *, char **) {}

void glutBitmapCharacter(void *font, int character)
{
    const unsigned char *glyph = glyph_of(font, character);
    if (glyph == nullptr)
        return;
    // glBitmap of the glyph's byte-aligned rows, in the context itself:
    // the unpack alignment the program set stays as it is.
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    note_drawn_character(*gl, character, glyph[0]);
    const BrimblewickBitmapFont &f = glut_bitmap_9_by_15;
    bitmap_at_raster(*gl, glyph[0], f.height, f.xorig, f.yorig, static_cast<float>(glyph[0]), 0,
                     glyph + 1, 1);
}

int glutBitmapWidth(void *font, int character)
{
    const unsigned char *glyph = glyph_of(font, character);
    return glyph == nullptr ? 0 : glyph[0];
}
