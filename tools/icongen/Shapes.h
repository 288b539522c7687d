#pragma once
// Flat vector pictures described by signed distance: a shape tells, for any point, how far it
// is from the shape's edge (negative inside). Unions, cut-outs and strokes are plain min/max
// arithmetic on distances, and the painter turns a distance into antialiased coverage, so every
// icon comes out crisp at any size from one description.
//
// Coordinates are in a 128 x 128 design square, y pointing down; angles are in degrees,
// clockwise from the positive x axis (as they appear on screen).

#include <cstdint>
#include <functional>
#include <vector>

namespace icongen {

struct V {
    double x, y;
};

using Shape = std::function<double(V)>;

Shape Circle(V centre, double radius);
Shape Box(V centre, V half, double corner = 0.0);
Shape Ellipse(V centre, double rx, double ry);
Shape Segment(V a, V b, double width);  // a stroke with round caps
Shape Polyline(std::vector<V> points, double width);
Shape Polygon(std::vector<V> points);
Shape Arc(V centre, double radius, double width, double fromDeg, double toDeg);
Shape Star(V centre, int points, double outer, double inner, double turnDeg = -90.0);

Shape Union(std::vector<Shape> parts);
Shape Cut(Shape from, Shape hole);
Shape Intersect(Shape a, Shape b);
Shape Round(Shape s, double radius);     // grows the shape and rounds its corners
Shape Outline(Shape s, double width);    // a stroke along the edge
Shape Rotate(Shape s, V about, double degrees);
Shape MirrorX(Shape s);                  // left and right swapped about the square's middle

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Layer {
    Shape shape;
    Rgba color;
};

// An icon paints its layers in order over a white halo that follows their joint outline, so it
// reads on light and dark backgrounds alike.
struct Icon {
    std::vector<Layer> layers;
};

// Straight (not premultiplied) RGBA rows, size x size.
std::vector<std::uint8_t> Paint(const Icon& icon, int size);

}  // namespace icongen
