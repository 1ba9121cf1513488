// The one colour type of the tests: a pixel as 8-bit red, green and blue,
// read back from the X server or from OpenGL, and compared with a
// tolerance for the rasteriser's rounding.
#pragma once

#include <cstdlib>
#include <ostream>
#include <string>

namespace test_support
{

struct Rgb {
    int red, green, blue; // 0 to 255
};

// Whether two colours differ by at most tolerance in each channel.
inline bool near(const Rgb &a, const Rgb &b, int tolerance = 8)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

inline bool operator==(const Rgb &a, const Rgb &b) { return near(a, b, 0); }
inline bool operator!=(const Rgb &a, const Rgb &b) { return !(a == b); }

inline std::string to_string(const Rgb &c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ")";
}

inline std::ostream &operator<<(std::ostream &out, const Rgb &c) { return out << to_string(c); }

} // namespace test_support
