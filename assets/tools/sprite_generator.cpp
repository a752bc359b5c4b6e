// Writes the pictures of the room's symbols and clues as PNG files:
//   sprite_generator <sprites folder>
// Every picture is drawn from the tables below with distance-field shapes
// and a stroke font (digits and capitals), so the archive carries no drawn
// art and the build makes the same bytes every time. What a picture needs
// in words is written on its panel in the scene instead.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// pictures() pairs each file key with a callback that paints one picture, and main runs each on
// its own Canvas and saves the PNG. A Shape is a closure that answers how far a point lies from
// its edge; small shapes are joined by unite, cut and outline, and Canvas::fill turns the distance
// at each pixel into coverage. Fills are laid over one another in call order, so a background must
// come before what stands on it. Coordinates are fractions of the unit square, so the pixel size
// is chosen in main alone.
constexpr double kPi = 3.14159265358979323846;

struct V {
    double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double len(V a) { return std::sqrt(dot(a, a)); }

// Channels run 0 to 1 and aren't multiplied by alpha; a colour given three values is opaque.
struct Rgba {
    double r, g, b, a = 1;
};

// Signed distance in picture units (negative inside). Pictures are drawn on
// a square of side 1 with y up; the canvas maps it to pixels.
using Shape = std::function<double(V)>;

// The arguments are captured by value, here and in the builders below, since the Shape is used
// after the call returns.
Shape circle(V c, double r) {
    return [=](V p) { return len(p - c) - r; };
}
Shape ellipse(V c, double rx, double ry) {
    // Scaled circle: close enough to a true distance for the small
    // eccentricities used here.
    return [=](V p) {
        V q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        // Scaling back by the smaller radius understates distance along the long axis: with radii
        // 0.3 and 0.2, a point 0.4 out gives 0.067, not 0.1, so the edge is a little softer there.
        return (len(q) - 1) * std::min(rx, ry);
    };
}
// hw and hh are half sizes that already include the rounding: the box is shrunk by round and the
// distance then eased out by the same amount, so straight sides stay put.
Shape rect(V c, double hw, double hh, double round = 0) {
    return [=](V p) {
        V d{std::abs(p.x - c.x) - hw + round, std::abs(p.y - c.y) - hh + round};
        V outside{std::max(d.x, 0.0), std::max(d.y, 0.0)};
        // The first term is the distance from outside, corners included; the second is negative
        // inside, to the nearest side. At most one of them is nonzero.
        return len(outside) + std::min(std::max(d.x, d.y), 0.0) - round;
    };
}
Shape segment(V a, V b, double width) {
    return [=](V p) {
        V pa = p - a, ba = b - a;
        // Position of the nearest point along a-b, held to the segment so both ends come out
        // round. The 1e-12 keeps equal end points from dividing by zero; they give a dot.
        double h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-12), 0.0, 1.0);
        return len(pa - ba * h) - width / 2;
    };
}
Shape polyline(std::vector<V> pts, double width) {
    return [=](V p) {
        double d = 1e9;
        for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, segment(pts[i], pts[i + 1], width)(p));
        return d;
    };
}
// Any simple polygon (even-odd inside test).
Shape polygon(std::vector<V> v) {
    return [=](V p) {
        // Squared distances are compared and the root is taken once at the end. Needs at least one
        // point, and neighbours that differ, because each edge is divided by its squared length.
        double d = dot(p - v[0], p - v[0]);
        double s = 1;
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            V e = v[j] - v[i], w = p - v[i];
            V b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            d = std::min(d, dot(b, b));
            // Tests whether a horizontal ray from p crosses this edge. Each crossing flips the
            // sign, so an odd number means inside. One end is compared with >= and the other with
            // <, so a corner shared by two edges isn't counted twice.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Shape unite(Shape a, Shape b) {
    return [=](V p) { return std::min(a(p), b(p)); };
}
Shape cut(Shape a, Shape b) {
    return [=](V p) { return std::max(a(p), -b(p)); };
}
Shape outline(Shape a, double width) {
    // A band centred on the edge: width 0.07 reaches 0.035 to either side.
    return [=](V p) { return std::abs(a(p)) - width / 2; };
}

std::vector<V> star_points(V c, double outer, double inner, int tips = 5) {
    std::vector<V> pts;
    for (int i = 0; i < tips * 2; ++i) {
        double r = i % 2 ? inner : outer;
        // Starts straight up and steps by half the angle between tips, 36 degrees for five, so
        // even points are tips and odd ones notches.
        double a = kPi / 2 + i * kPi / tips;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}
Shape heart(V c, double s) {
    Shape lobes =
        unite(circle({c.x - s * 0.5, c.y + s * 0.25}, s * 0.55), circle({c.x + s * 0.5, c.y + s * 0.25}, s * 0.55));
    // The triangle's top corners stop at 1.02 s, just within the 1.05 s that the lobes reach, so
    // they don't stick out.
    Shape tip = polygon({{c.x - s * 1.02, c.y + s * 0.1}, {c.x + s * 1.02, c.y + s * 0.1}, {c.x, c.y - s * 1.1}});
    return unite(lobes, tip);
}
Shape crescent(V c, double r) { return cut(circle(c, r), circle({c.x + r * 0.45, c.y + r * 0.25}, r * 0.85)); }
Shape cloud(V c, double s) {
    Shape a = unite(circle({c.x - s * 0.45, c.y}, s * 0.4), circle({c.x + s * 0.05, c.y + s * 0.22}, s * 0.5));
    // The rounded bar's underside is at c.y - 0.4 s, where the two side puffs also end, which
    // gives the cloud a flat bottom.
    Shape b = unite(circle({c.x + s * 0.55, c.y - s * 0.02}, s * 0.38),
                    rect({c.x + s * 0.05, c.y - s * 0.2}, s * 0.6, s * 0.2, s * 0.15));
    return unite(a, b);
}

class Canvas {
public:
    explicit Canvas(int size) : size_(size), px_(static_cast<size_t>(size) * size, {0, 0, 0, 0}) {}

    // Paints where the shape is, with an edge one pixel soft.
    void fill(const Shape& shape, Rgba c) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                // Samples the pixel's centre and turns y over, since row 0 is the top row: on 128
                // pixels it lies at y = 0.996.
                V p{(x + 0.5) / size_, 1 - (y + 0.5) / size_};
                // Times size_ the distance is in pixels: half a pixel inside gives full cover, the
                // edge 0.5, half a pixel outside 0.
                double cover = std::clamp(0.5 - shape(p) * size_, 0.0, 1.0) * c.a;
                // Also keeps the divisions below from 0 / 0 on a pixel that is still transparent.
                if (cover <= 0) continue;
                Rgba& d = px_[static_cast<size_t>(y) * size_ + x];
                // Source-over blending; the colours aren't premultiplied, so each sum is divided
                // by the new alpha. White at 0.7 over an opaque 0.2 gives 0.7 + 0.2 * 0.3 = 0.76.
                double a = cover + d.a * (1 - cover);
                d.r = (c.r * cover + d.r * d.a * (1 - cover)) / a;
                d.g = (c.g * cover + d.g * d.a * (1 - cover)) / a;
                d.b = (c.b * cover + d.b * d.a * (1 - cover)) / a;
                d.a = a;
            }
    }

    std::vector<uint8_t> png() const;

private:
    int size_;
    std::vector<Rgba> px_;
};

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the checksum covers the type as well, hence the
    // joined body.
    put_u32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<uint8_t> Canvas::png() const {
    std::vector<uint8_t> raw;
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < size_; ++y) {
        // Each row opens with its filter type, 0 for none; a 128-pixel picture makes 128 * (1 +
        // 512) = 65664 bytes.
        raw.push_back(0);
        for (int x = 0; x < size_; ++x) {
            const Rgba& p = px_[static_cast<size_t>(y) * size_ + x];
            raw.insert(raw.end(), {byte(p.r), byte(p.g), byte(p.b), byte(p.a)});
        }
    }
    // Room for the worst case; compress2 then writes the true size back into packed_size, and the
    // resize drops the unused tail.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packed_size);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(size_));
    put_u32(header, static_cast<uint32_t>(size_));
    // 8 bits per channel and colour type 6 for RGBA, which must match the four bytes per pixel
    // above, then the standard compression and filter methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

// ---------------------------------------------------------------------------
// The stroke font: strokes on a 4 x 6 grid, y up.

using Strokes = std::vector<std::vector<V>>;

const std::map<char, Strokes>& font() {
    // Each inner list is one pen stroke, and a second list lifts the pen. polyline doesn't close a
    // loop, so a closed one such as 0 repeats its first point.
    static const std::map<char, Strokes> glyphs = {
        {'0', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'1', {{{1, 5}, {2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'2', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {0, 0}, {4, 0}}}},
        {'3',
         {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1.5, 3}},
          {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'4', {{{3, 0}, {3, 6}, {0, 2}, {4, 2}}}},
        {'5', {{{4, 6}, {0, 6}, {0, 3.5}, {3, 3.5}, {4, 2.5}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'6',
         {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.5}, {3, 3.5}, {1, 3.5}, {0, 2.5}}}},
        {'7', {{{0, 6}, {4, 6}, {1.5, 0}}}},
        {'8',
         {{{1, 3.2}, {0, 4.2}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4.2}, {3, 3.2}, {1, 3.2}},
          {{1, 3.2}, {0, 2.2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.2}, {3, 3.2}}}},
        {'9',
         {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 3.5}, {1, 2.5}, {3, 2.5}, {4, 3.5}}}},
        {'A', {{{0, 0}, {2, 6}, {4, 0}}, {{0.7, 2}, {3.3, 2}}}},
        {'B', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}},
        {'E', {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}}},
        {'I', {{{2, 0}, {2, 6}}, {{1, 6}, {3, 6}}, {{1, 0}, {3, 0}}}},
        {'J', {{{1, 6}, {4, 6}}, {{3, 6}, {3, 1}, {2, 0}, {1, 0}, {0, 1}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2.5}}, {{1.3, 3.6}, {4, 0}}}},
        {'L', {{{0, 6}, {0, 0}, {4, 0}}}},
        {'O', {{{1, 0}, {3, 0}, {4, 1.5}, {4, 4.5}, {3, 6}, {1, 6}, {0, 4.5}, {0, 1.5}, {1, 0}}}},
        {'R', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{2, 3}, {4, 0}}}},
        {'S', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'T', {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}}},
        {'Y', {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}}},
    };
    return glyphs;
}

// `text` centred at c, each glyph `height` tall.
Shape lettering(const std::string& text, V c, double height) {
    // A glyph is 4 units wide and 1.4 more separate it from the next. At height 0.56 a unit is
    // about 0.093 and a stroke 0.079 wide.
    const double unit = height / 6, advance = 5.4 * unit, weight = 0.85 * unit;
    // Takes off the gap after the last glyph, so one glyph is 5.4 - 1.4 = 4 units wide and truly
    // centred.
    const double width = advance * static_cast<double>(text.size()) - 1.4 * unit;
    std::vector<Shape> strokes;
    for (size_t i = 0; i < text.size(); ++i) {
        auto glyph = font().find(text[i]);
        // A character without a glyph leaves a gap, as the origin goes by index; add its strokes
        // to font() before using it.
        if (glyph == font().end()) continue;
        V origin{c.x - width / 2 + advance * static_cast<double>(i), c.y - height / 2};
        for (const auto& line : glyph->second) {
            std::vector<V> pts;
            for (V g : line) pts.push_back(origin + g * unit);
            strokes.push_back(polyline(pts, weight));
        }
    }
    return [strokes](V p) {
        double d = 1e9;
        for (const Shape& s : strokes) d = std::min(d, s(p));
        return d;
    };
}

// ---------------------------------------------------------------------------
// Pictures

constexpr Rgba kInk{0.12, 0.12, 0.16};
constexpr Rgba kTile{0.97, 0.94, 0.86};
const V kMid{0.5, 0.5};

using Draw = std::function<void(Canvas&)>;

// Call it before drawing the symbol, which it would cover. The face is 0.03 smaller on each side
// than the slab below, which leaves a rim of about 4 pixels at 128.
void tile(Canvas& c, Rgba face = kTile) {
    c.fill(rect(kMid, 0.47, 0.47, 0.08), {0.35, 0.32, 0.3});
    c.fill(rect(kMid, 0.44, 0.44, 0.06), face);
}

Draw symbol_text(const std::string& text) {
    return [text](Canvas& c) {
        tile(c);
        c.fill(lettering(text, kMid, 0.56), kInk);
    };
}

Draw filled(Shape shape, Rgba colour) {
    return [shape, colour](Canvas& c) {
        tile(c);
        c.fill(shape, colour);
    };
}

Draw outlined(Shape shape) {
    return [shape](Canvas& c) {
        tile(c);
        c.fill(outline(shape, 0.07), kInk);
    };
}

Draw lamp(Rgba colour) {
    return [colour](Canvas& c) {
        tile(c, {0.2, 0.2, 0.24});
        // The half-bright disc stays visible around the lit one as a ring from 0.3 to 0.36.
        c.fill(circle(kMid, 0.36), {colour.r * 0.5, colour.g * 0.5, colour.b * 0.5});
        c.fill(circle(kMid, 0.3), colour);
        c.fill(circle({0.4, 0.6}, 0.08), {1, 1, 1, 0.7});
    };
}

Draw swatch(Rgba colour) {
    return [colour](Canvas& c) {
        c.fill(rect(kMid, 0.47, 0.47, 0.08), {0.2, 0.2, 0.2});
        c.fill(rect(kMid, 0.42, 0.42, 0.05), colour);
    };
}

Shape sun_shape(V centre, double r) {
    Shape s = circle(centre, r);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        V dir{std::cos(a), std::sin(a)};
        // The ray starts at 1.35 r and so stays clear of the disc: for r = 0.17 it runs from 0.23
        // to 0.32. Each pass wraps the earlier union in a new one.
        s = unite(s, segment(centre + dir * (r * 1.35), centre + dir * (r * 1.9), r * 0.28));
    }
    return s;
}

Draw sun() {
    return [](Canvas& c) {
        tile(c);
        c.fill(sun_shape(kMid, 0.17), {0.95, 0.6, 0.05});
    };
}
Draw moon() { return filled(crescent(kMid, 0.3), {0.85, 0.7, 0.1}); }
Draw weather_cloud() { return filled(cloud({0.48, 0.52}, 0.32), {0.45, 0.5, 0.6}); }
Draw rain() {
    return [](Canvas& c) {
        tile(c);
        c.fill(cloud({0.48, 0.62}, 0.28), {0.4, 0.45, 0.55});
        for (double x : {0.32, 0.5, 0.68}) c.fill(segment({x + 0.03, 0.36}, {x - 0.04, 0.18}, 0.05), {0.15, 0.4, 0.9});
    };
}
Draw snow() {
    return [](Canvas& c) {
        tile(c);
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3;
            V d{std::cos(a) * 0.3, std::sin(a) * 0.3};
            c.fill(segment(kMid - d, kMid + d, 0.06), {0.2, 0.55, 0.85});
        }
        c.fill(circle(kMid, 0.07), {0.2, 0.55, 0.85});
    };
}
Draw thunder() {
    return [](Canvas& c) {
        tile(c);
        c.fill(cloud({0.48, 0.66}, 0.26), {0.35, 0.35, 0.45});
        c.fill(polygon({{0.52, 0.5}, {0.36, 0.3}, {0.48, 0.3}, {0.4, 0.1}, {0.64, 0.36}, {0.52, 0.36}, {0.6, 0.5}}),
               {0.98, 0.8, 0.1});
    };
}
Draw coconut() {
    return [](Canvas& c) {
        tile(c);
        c.fill(circle(kMid, 0.3), {0.45, 0.28, 0.12});
        for (V eye : {V{0.42, 0.58}, V{0.58, 0.58}, V{0.5, 0.44}}) c.fill(circle(eye, 0.045), {0.2, 0.12, 0.05});
    };
}
Draw palm_leaf() {
    return [](Canvas& c) {
        tile(c);
        const Rgba green{0.15, 0.55, 0.2};
        c.fill(segment({0.22, 0.22}, {0.78, 0.78}, 0.04), green);
        for (int i = 1; i <= 5; ++i) {
            // Runs from 0.24 to 0.72, and the factor 0.56 / 0.72 below stretches it to the stem's
            // length, so the fifth pair sits right at the tip, 0.78.
            double t = 0.12 + i * 0.12;
            V on{0.22 + t * 0.56 / 0.72, 0.22 + t * 0.56 / 0.72};
            c.fill(segment(on, on + V{-0.2, 0.06}, 0.05), green);
            c.fill(segment(on, on + V{0.06, -0.2}, 0.05), green);
        }
    };
}
Draw wave() {
    return [](Canvas& c) {
        tile(c);
        for (double base : {0.38, 0.58}) {
            std::vector<V> pts;
            for (int i = 0; i <= 24; ++i) {
                double x = 0.15 + i * 0.7 / 24;
                pts.push_back({x, base + 0.07 * std::sin((x - 0.15) * 2 * kPi / 0.35)});
            }
            c.fill(polyline(pts, 0.06), {0.1, 0.45, 0.85});
        }
    };
}
Draw apple() {
    return [](Canvas& c) {
        tile(c);
        c.fill(unite(circle({0.42, 0.45}, 0.22), circle({0.58, 0.45}, 0.22)), {0.85, 0.12, 0.1});
        c.fill(segment({0.5, 0.62}, {0.54, 0.8}, 0.04), {0.35, 0.2, 0.08});
        c.fill(ellipse({0.64, 0.76}, 0.09, 0.045), {0.2, 0.6, 0.15});
    };
}
Draw banana() {
    return [](Canvas& c) {
        tile(c);
        // A disc less the same disc raised by 0.12 leaves a curved sliver, thickest at the bottom,
        // whose ends point up.
        c.fill(cut(circle({0.5, 0.62}, 0.34), circle({0.5, 0.74}, 0.34)), {0.97, 0.82, 0.15});
        c.fill(circle({0.18, 0.6}, 0.03), {0.35, 0.25, 0.1});
    };
}
Draw cherry() {
    return [](Canvas& c) {
        tile(c);
        const Rgba stem{0.3, 0.45, 0.12};
        c.fill(segment({0.35, 0.36}, {0.55, 0.8}, 0.035), stem);
        c.fill(segment({0.66, 0.34}, {0.55, 0.8}, 0.035), stem);
        c.fill(circle({0.33, 0.3}, 0.13), {0.75, 0.05, 0.15});
        c.fill(circle({0.67, 0.28}, 0.13), {0.75, 0.05, 0.15});
    };
}
Draw grape() {
    return [](Canvas& c) {
        tile(c);
        const Rgba purple{0.45, 0.15, 0.55};
        // Rows of three, two and one. Neighbours in a row are 0.15 or 0.16 apart and 0.17 wide, so
        // they merge into one bunch.
        const V berries[] = {{0.35, 0.64}, {0.5, 0.64}, {0.65, 0.64}, {0.42, 0.5}, {0.58, 0.5}, {0.5, 0.36}};
        for (V b : berries) c.fill(circle(b, 0.085), purple);
        c.fill(segment({0.5, 0.72}, {0.55, 0.86}, 0.035), {0.35, 0.25, 0.1});
    };
}
Draw lemon() {
    return [](Canvas& c) {
        tile(c);
        c.fill(unite(ellipse(kMid, 0.3, 0.2), unite(circle({0.19, 0.5}, 0.04), circle({0.81, 0.5}, 0.04))),
               {0.95, 0.88, 0.15});
    };
}
Draw melon() {
    return [](Canvas& c) {
        tile(c);
        c.fill(circle(kMid, 0.3), {0.45, 0.7, 0.3});
        Shape net = segment({0.3, 0.3}, {0.7, 0.7}, 0.025);
        net = unite(net, segment({0.3, 0.7}, {0.7, 0.3}, 0.025));
        net = unite(net, segment({0.22, 0.5}, {0.78, 0.5}, 0.025));
        // The larger of two distances is their overlap, so the net can't show outside the melon
        // whatever its lines' lengths.
        c.fill([net](V p) { return std::max(net(p), circle(kMid, 0.3)(p)); }, {0.85, 0.9, 0.7});
        c.fill(segment({0.5, 0.8}, {0.5, 0.88}, 0.04), {0.35, 0.25, 0.1});
    };
}

// A fin pointing right from its pivot, so that a turn by 45 degrees shows.
Draw fin() {
    return [](Canvas& c) {
        const Rgba body{0.2, 0.5, 0.75};
        c.fill(polygon({{0.18, 0.36}, {0.18, 0.64}, {0.9, 0.5}}), body);
        c.fill(circle({0.2, 0.5}, 0.14), body);
        c.fill(circle({0.2, 0.5}, 0.05), {0.95, 0.95, 0.95});
    };
}

// A scallop whose hinge is on the left (or, mirrored, on the right).
Draw shell(bool mirrored) {
    return [mirrored](Canvas& c) {
        auto at = [mirrored](V p) { return mirrored ? V{1 - p.x, p.y} : p; };
        const V hinge = at({0.18, 0.5});
        std::vector<V> fan{hinge};
        for (int i = 0; i <= 12; ++i) {
            // 13 points from -60 to 60 degrees around the hinge, with heights cut to 0.6; the
            // middle one lands at x = 0.84, before any mirroring.
            double a = -kPi / 3 + i * (2 * kPi / 3) / 12;
            fan.push_back(at({0.18 + 0.66 * std::cos(a), 0.5 + 0.66 * std::sin(a) * 0.6}));
        }
        c.fill(polygon(fan), {0.95, 0.75, 0.6});
        // Point 0 is the hinge itself; points 1, 4, 7, 10 and 13 give five ribs, including both
        // edges and the middle.
        for (size_t i = 1; i < fan.size(); i += 3) c.fill(segment(hinge, fan[i], 0.025), {0.7, 0.4, 0.3});
        c.fill(rect(hinge, 0.06, 0.1, 0.02), {0.7, 0.4, 0.3});
    };
}

// The wood box's drum, drawn on the unit square and shown stretched to a
// strip four times as tall as wide: the row that comes under the lock's
// reading band at each of the drum's four heights holds that many marks.
Draw wood_drum() {
    return [](Canvas& c) {
        c.fill(rect(kMid, 0.5, 0.5), {0.62, 0.45, 0.28});
        const double squash = 90.0 / 380.0;  // keeps the marks round once stretched
        // Centres of the rows, indexed by the number of marks they hold; y points up, so the empty
        // row is the top one. The steps aren't quite even, so an evenly spaced formula would shift
        // the rows.
        const double rows[] = {0.737, 0.579, 0.421, 0.255};
        for (int value = 0; value < 4; ++value) {
            const double y = rows[value];
            c.fill(rect({0.5, y}, 0.46, 0.055, 0.01), {0.78, 0.62, 0.42});
            // Centres the marks on 0.5: two sit at 0.36 and 0.64, three at 0.22, 0.5 and 0.78, and
            // value 0 draws none.
            for (int m = 0; m < value; ++m)
                c.fill(ellipse({0.5 + (m - (value - 1) / 2.0) * 0.28, y}, 0.1, 0.1 * squash), kInk);
        }
    };
}

// Pads with zeros on the left: 3 at width 2 gives 03. A longer number is kept whole.
std::string numbered(const std::string& prefix, int n, int width) {
    std::string digits = std::to_string(n);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    return prefix + digits;
}

// Every symbol sprite that a code box loads by key, in symbol order, then
// the few clue pictures that need a drawing.
std::vector<std::pair<std::string, Draw>> pictures() {
    std::vector<std::pair<std::string, Draw>> out;
    for (int d = 0; d <= 9; ++d) out.emplace_back(numbered("up_st_04_no_", d, 1), symbol_text(std::to_string(d)));
    // The key holds the position, not the letter: A is 01 and Y is 06. Changing the order moves
    // letters to other keys.
    const std::string moji = "AIKRSY";
    for (size_t i = 0; i < moji.size(); ++i)
        out.emplace_back(numbered("up_st_06_moji_", static_cast<int>(i) + 1, 2), symbol_text(moji.substr(i, 1)));

    // The place in this list fixes the number in the file name, so a new picture belongs at the
    // end, with the loop's count raised to match.
    const Draw marks[] = {
        filled(polygon(star_points(kMid, 0.36, 0.15)), {0.9, 0.65, 0.05}),                        // star
        filled(circle(kMid, 0.3), {0.85, 0.15, 0.15}),                                            // circle
        filled(polygon({{0.5, 0.84}, {0.15, 0.22}, {0.85, 0.22}}), {0.15, 0.55, 0.2}),            // triangle
        filled(rect(kMid, 0.28, 0.28), {0.15, 0.35, 0.8}),                                        // square
        filled(heart({0.5, 0.52}, 0.3), {0.9, 0.25, 0.5}),                                        // heart
        filled(polygon({{0.5, 0.86}, {0.16, 0.5}, {0.5, 0.14}, {0.84, 0.5}}), {0.45, 0.2, 0.7}),  // diamond
    };
    for (int i = 0; i < 6; ++i) out.emplace_back(numbered("up_st_03_mark_", i + 1, 1), marks[i]);

    const Rgba lamps[] = {{0.95, 0.15, 0.1}, {0.98, 0.85, 0.1}, {0.15, 0.8, 0.25}, {0.15, 0.4, 0.95}};
    for (int i = 0; i < 4; ++i) out.emplace_back(numbered("up_st_10_light_", i + 1, 1), lamp(lamps[i]));

    const Rgba rainbow[] = {{0.9, 0.1, 0.1},   {0.98, 0.55, 0.05}, {0.98, 0.9, 0.1}, {0.15, 0.7, 0.2},
                            {0.1, 0.45, 0.95}, {0.25, 0.1, 0.55},  {0.7, 0.35, 0.9}};
    for (int i = 0; i < 7; ++i) out.emplace_back(numbered("up_st_06_color_", i + 1, 1), swatch(rainbow[i]));

    const Draw desk[] = {coconut(), palm_leaf(), sun(), moon(), wave()};
    for (int i = 0; i < 5; ++i) out.emplace_back(numbered("up_st_07_btn_", i + 1, 2), desk[i]);

    const Draw fruit[] = {apple(), banana(), cherry(), grape(), lemon(), melon()};
    for (int i = 0; i < 6; ++i) out.emplace_back(numbered("up_st_12_btn_", i + 1, 2), fruit[i]);

    const Draw storage[] = {
        outlined(circle(kMid, 0.3)),
        [](Canvas& c) {
            tile(c);
            // Painted solid, because outlined would trace the border of the cross instead of
            // filling its bars.
            c.fill(unite(segment({0.24, 0.24}, {0.76, 0.76}, 0.08), segment({0.24, 0.76}, {0.76, 0.24}, 0.08)), kInk);
        },
        outlined(polygon({{0.5, 0.82}, {0.18, 0.24}, {0.82, 0.24}})),
        outlined(rect(kMid, 0.28, 0.28)),
        outlined(polygon(star_points(kMid, 0.36, 0.15))),
        outlined(crescent(kMid, 0.3)),
        // Inset rather than a band: the heart's crease would show as a line.
        [](Canvas& c) {
            tile(c);
            c.fill(heart({0.5, 0.52}, 0.3), kInk);
            c.fill(heart({0.5, 0.53}, 0.22), kTile);
        },
    };
    for (int i = 0; i < 7; ++i) out.emplace_back(numbered("mark_st_14_", i, 2), storage[i]);

    const Draw weather[] = {sun(), weather_cloud(), rain(), snow(), thunder(), moon()};
    for (int i = 0; i < 6; ++i) out.emplace_back(numbered("up_st_11_btn_a_", i + 1, 2), weather[i]);

    // The key keeps the small letter, while the picture shows the capital, as font() has no small
    // ones: a gives A.
    for (char letter : std::string("abejlort"))
        out.emplace_back(std::string("up_st_13_btn_") + letter,
                         symbol_text(std::string(1, static_cast<char>(letter - 'a' + 'A'))));

    // Pictures whose direction is the clue: the fish's fins (turned by the
    // code box and tilted on the restaurant's plates) and the shells.
    out.emplace_back("fish_fin", fin());
    out.emplace_back("clue_shell", shell(false));
    out.emplace_back("clue_shell_flipped", shell(true));
    out.emplace_back("wood_drum", wood_drum());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprite_generator <sprites folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A failure isn't reported here; it shows when the first file can't be opened.
    std::filesystem::create_directories(folder, ec);
    constexpr int kSize = 128;
    for (const auto& [key, draw] : pictures()) {
        Canvas canvas(kSize);
        draw(canvas);
        const std::vector<uint8_t> bytes = canvas.png();
        std::ofstream out(folder / (key + ".png"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One test covers both a failed open and a failed write. Pictures saved before it stay on
        // disk.
        if (!out) {
            std::fprintf(stderr, "sprite_generator: cannot write %s\n", (folder / (key + ".png")).c_str());
            return 1;
        }
    }
    return 0;
}
