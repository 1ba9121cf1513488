#include "viewport_transform.h"

Vec4 window_of(const int viewport[4], const Vec4 &clip)
{
    const float half_width = viewport[2] * 0.5f;
    const float half_height = viewport[3] * 0.5f;
    const float x = clip.x / clip.w, y = clip.y / clip.w, z = clip.z / clip.w;
    return {x * half_width + (viewport[0] + half_width),
            y * half_height + (viewport[1] + half_height), z * 0.5f + 0.5f, 1 / clip.w};
}

ClipVertex clip_vertex_at(const int viewport[4], float x, float y, const unsigned char rgba[4])
{
    const float half_width = viewport[2] * 0.5f;
    const float half_height = viewport[3] * 0.5f;
    return {(x - (viewport[0] + half_width)) / half_width,
            (y - (viewport[1] + half_height)) / half_height,
            {rgba[0], rgba[1], rgba[2], rgba[3]}};
}
