/*
 * Builds closures that answer a signed distance for a point, and turns stacks of them into pixels.
 * The primitives measure the point directly, while the combinators keep copies of other shapes and
 * either combine their answers or move the point before asking. Paint runs the whole tree once per
 * layer use and pixel, so nothing is drawn until then. The sign and the edge must stay right in
 * any new shape, and the distance close to true near the edge, because antialiasing and halo are
 * read from it.
 */
#include "tools/icongen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace icongen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalo = 5.0;  // design units of white around every glyph

double Length(V v) { return std::hypot(v.x, v.y); }
V Minus(V a, V b) { return {a.x - b.x, a.y - b.y}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }

// Projects p onto the line and clamps to the ends, which is what gives strokes round caps. From
// (0,0) to (10,0), the point (13,4) has h = 1.3, clamped to 1, so the distance is 5. Coinciding
// ends use h = 0 and act as a dot.
double SegmentDistance(V p, V a, V b) {
    V pa = Minus(p, a), ba = Minus(b, a);
    double len2 = Dot(ba, ba);
    double h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0, 1.0) : 0.0;
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

}  // namespace

Shape Circle(V c, double r) {
    return [=](V p) { return Length(Minus(p, c)) - r; };
}

Shape Box(V c, V half, double corner) {
    return [=](V p) {
        // Measured from a rectangle shrunk by the corner radius, which the last line adds back.
        // With half 38 and corner 8 the centre gives max(-30, -30) - 8 = -38.
        double qx = std::abs(p.x - c.x) - (half.x - corner);
        double qy = std::abs(p.y - c.y) - (half.y - corner);
        double outside = Length({std::max(qx, 0.0), std::max(qy, 0.0)});
        return outside + std::min(std::max(qx, qy), 0.0) - corner;
    };
}

Shape Ellipse(V c, double rx, double ry) {
    // The implicit ellipse function divided by its gradient: exact on the edge and close
    // nearby, which is all antialiasing and the halo need.
    return [=](V p) {
        double x = p.x - c.x, y = p.y - c.y;
        double k0 = Length({x / rx, y / ry});
        double k1 = Length({x / (rx * rx), y / (ry * ry)});
        // Zero only at the centre, where the division below would be 0/0; the nearest edge is the
        // smaller radius away.
        if (k1 <= 0.0) return -std::min(rx, ry);
        return k0 * (k0 - 1.0) / k1;
    };
}

Shape Segment(V a, V b, double width) {
    return [=](V p) { return SegmentDistance(p, a, b) - 0.5 * width; };
}

Shape Polyline(std::vector<V> pts, double width) {
    return [pts = std::move(pts), width](V p) {
        double d = 1e9;
        for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
        return d - 0.5 * width;
    };
}

Shape Polygon(std::vector<V> pts) {
    return [pts = std::move(pts)](V p) {
        double d = 1e9;
        bool inside = false;
        // j trails i and starts at the last point, so the outline closes by itself.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
            // Even-odd crossing test on a ray towards +x.
            bool crosses = (pts[i].y > p.y) != (pts[j].y > p.y);
            // The division is reached only when the ends lie on different sides of p.y, so the
            // heights differ.
            if (crosses && p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// Sweeps run from the smaller to the larger angle and may pass 360. For 270 to 450, a point right
// of the centre has angle 0, lifted to 360 and inside; one on the left becomes 540, so it is
// measured to the nearer end cap.
Shape Arc(V c, double r, double width, double fromDeg, double toDeg) {
    double from = fromDeg * kPi / 180.0, to = toDeg * kPi / 180.0;
    V e0{c.x + r * std::cos(from), c.y + r * std::sin(from)};
    V e1{c.x + r * std::cos(to), c.y + r * std::sin(to)};
    return [=](V p) {
        V q = Minus(p, c);
        double a = std::atan2(q.y, q.x);
        // Bring the angle into the sweep's turn, starting at `from`.
        while (a < from) a += 2.0 * kPi;
        while (a >= from + 2.0 * kPi) a -= 2.0 * kPi;
        double d = a <= to ? std::abs(Length(q) - r) : std::min(Length(Minus(p, e0)), Length(Minus(p, e1)));
        return d - 0.5 * width;
    };
}

Shape Star(V c, int points, double outer, double inner, double turnDeg) {
    std::vector<V> pts;
    for (int k = 0; k < 2 * points; ++k) {
        // Tips and notches alternate every 180 / points degrees; with y pointing down, a turn of
        // -90 puts the first tip at the top.
        double a = (turnDeg + 180.0 * k / points) * kPi / 180.0;
        double r = k % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](V p) {
        double d = 1e9;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// Negating the hole swaps its inside and outside. A point 10 deep in the body and 3 deep in the
// hole gives max(-10, 3) = 3, so it is outside.
Shape Cut(Shape from, Shape hole) {
    return [=](V p) { return std::max(from(p), -hole(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](V p) { return std::max(a(p), b(p)); };
}

Shape Round(Shape s, double r) {
    return [=](V p) { return s(p) - r; };
}

Shape Outline(Shape s, double width) {
    return [=](V p) { return std::abs(s(p)) - 0.5 * width; };
}

Shape Rotate(Shape s, V about, double degrees) {
    // The point is turned backwards, which makes the shape appear turned forwards.
    double a = -degrees * kPi / 180.0;
    double ca = std::cos(a), sa = std::sin(a);
    return [=](V p) {
        V q = Minus(p, about);
        return s({about.x + q.x * ca - q.y * sa, about.y + q.x * sa + q.y * ca});
    };
}

Shape MirrorX(Shape s) {
    return [=](V p) { return s({128.0 - p.x, p.y}); };
}

std::vector<std::uint8_t> Paint(const Icon& icon, int size) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    double unit = 128.0 / size;  // design units per pixel
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre, in design units.
            V p{(x + 0.5) * unit, (y + 0.5) * unit};
            // Colour and coverage, composited "over" from the halo up.
            double r = 0, g = 0, b = 0, a = 0;
            // Keeps the colour straight by dividing by the new alpha; the early return avoids 0/0
            // while nothing is painted. Ink red 46 at half coverage over opaque white gives 150.5.
            auto over = [&](Rgba c, double coverage) {
                double ca = coverage * c.a / 255.0;
                double out = ca + a * (1.0 - ca);
                if (out <= 0) return;
                r = (c.r * ca + r * a * (1.0 - ca)) / out;
                g = (c.g * ca + g * a * (1.0 - ca)) / out;
                b = (c.b * ca + b * a * (1.0 - ca)) / out;
                a = out;
            };
            // A ramp one pixel wide: half covered on the edge, full half a pixel inside, none half
            // a pixel outside.
            auto coverage = [unit](double d) { return std::clamp(0.5 - d / unit, 0.0, 1.0); };
            // The minimum over the layers is their union, so they share one halo, which has to go
            // down before them. An icon without layers stays transparent.
            double joint = 1e9;
            for (const Layer& l : icon.layers) joint = std::min(joint, l.shape(p));
            over({255, 255, 255, 255}, coverage(joint - kHalo));
            for (const Layer& l : icon.layers) over(l.color, coverage(l.shape(p)));
            std::uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = static_cast<std::uint8_t>(std::lround(r));
            px[1] = static_cast<std::uint8_t>(std::lround(g));
            px[2] = static_cast<std::uint8_t>(std::lround(b));
            px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0));
        }
    }
    return pixels;
}

}  // namespace icongen
