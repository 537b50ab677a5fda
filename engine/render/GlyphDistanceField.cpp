#include "engine/render/GlyphDistanceField.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

// Sections: [outline] [inside test] [distance] [field]
//
// Every expression that yields a distance, a root or a crossing is written as stb_truetype
// writes it (same operands, same order, float throughout), so the results are the same
// floats; only which edges get looked at, and how often, differs.

namespace engine {
namespace {

// ---- [outline] -----------------------------------------------------------------------------

// One edge in field pixels (y down), as the library's distance loop sees vertex i: a line
// from (x0, y0) back to (x1, y1), or a curve from (x0, y0) over the control point (x1, y1)
// back to (x2, y2). `precompute` is the library's per-vertex value (1 / length of a line,
// 1 / |b|² of a curve, 0 when degenerate).
struct Edge {
    bool curve = false;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float precompute = 0.0f;
    float boxX0 = 0.0f, boxY0 = 0.0f, boxX1 = 0.0f, boxY1 = 0.0f;
};

std::vector<Edge> EdgesOf(const stbtt_vertex* verts, int count, float scaleX, float scaleY) {
    std::vector<Edge> edges;
    for (int i = 1; i < count; ++i) {
        const stbtt_vertex& v = verts[i];
        const stbtt_vertex& back = verts[i - 1];
        Edge e;
        e.x0 = v.x * scaleX;
        e.y0 = v.y * scaleY;
        if (v.type == STBTT_vline) {
            e.x1 = back.x * scaleX;
            e.y1 = back.y * scaleY;
            const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
            const float dist = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            if (dist == 0) {
                continue;  // the library skips lines of no length
            }
            e.precompute = 1.0f / dist;
            e.boxX0 = std::min(x0, x1);
            e.boxX1 = std::max(x0, x1);
            e.boxY0 = std::min(y0, y1);
            e.boxY1 = std::max(y0, y1);
        } else if (v.type == STBTT_vcurve) {
            e.curve = true;
            e.x2 = back.x * scaleX;
            e.y2 = back.y * scaleY;
            e.x1 = v.cx * scaleX;
            e.y1 = v.cy * scaleY;
            const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
            const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
            const float len2 = bx * bx + by * by;
            e.precompute = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
            e.boxX0 = std::min(std::min(x0, x1), x2);
            e.boxY0 = std::min(std::min(y0, y1), y2);
            e.boxX1 = std::max(std::max(x0, x1), x2);
            e.boxY1 = std::max(std::max(y0, y1), y2);
        } else {
            continue;  // moves; cubic curves are not part of the library's field either
        }
        edges.push_back(e);
    }
    return edges;
}

// ---- [inside test] -------------------------------------------------------------------------

// Where a row's ray from the far left crosses the outline, in font units. A pixel at x is
// crossed by this record when x > `after` and the crossing lies left of x: for a line
// `at` < x, for a curve ((q0x − x) + p) + q < 0, the library's own sum.
struct Crossing {
    bool curve = false;
    float after = 0.0f;
    float at = 0.0f;                       // lines
    float q0x = 0.0f, p = 0.0f, q = 0.0f;  // curves
    int direction = 0;
};

bool Equal(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1];
}

void AddLineCrossing(float y, int x0, int y0, int x1, int y1, float after,
                     std::vector<Crossing>& out) {
    if (y > std::min(y0, y1) && y < std::max(y0, y1)) {
        Crossing c;
        c.after = std::max(after, static_cast<float>(std::min(x0, x1)));
        c.at = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
        c.direction = (y0 < y1) ? 1 : -1;
        out.push_back(c);
    }
}

// The library's ray–curve intersection for the ray (1, 0) from (x, y), split into the part
// that depends on y (here) and the part that depends on x (Crosses).
void AddCurveCrossings(float y, const float q0[2], const float q1[2], const float q2[2],
                       float after, std::vector<Crossing>& out) {
    const float q0perp = q0[1], q1perp = q1[1], q2perp = q2[1], roperp = y;
    const float a = q0perp - 2 * q1perp + q2perp;
    const float b = q1perp - q0perp;
    const float c = q0perp - roperp;
    float s0 = 0., s1 = 0.;
    int numS = 0;
    if (a != 0.0) {
        const float discr = b * b - a * c;
        if (discr > 0.0) {
            const float rcpna = -1 / a;
            const float d = std::sqrt(discr);
            s0 = (b + d) * rcpna;
            s1 = (b - d) * rcpna;
            if (s0 >= 0.0 && s0 <= 1.0) {
                numS = 1;
            }
            if (d > 0.0 && s1 >= 0.0 && s1 <= 1.0) {
                if (numS == 0) {
                    s0 = s1;
                }
                ++numS;
            }
        }
    } else {
        s0 = c / (-2 * b);
        if (s0 >= 0.0 && s0 <= 1.0) {
            numS = 1;
        }
    }
    const float q10d = q1[0] - q0[0];
    const float q20d = q2[0] - q0[0];
    const float roots[2] = {s0, s1};
    for (int k = 0; k < numS; ++k) {
        const float s = roots[k];
        Crossing cr;
        cr.curve = true;
        cr.after = after;
        cr.q0x = q0[0];
        cr.p = s * (2.0f - 2.0f * s) * q10d;
        cr.q = s * s * q20d;
        cr.direction = (a * s + b) < 0 ? -1 : 1;
        out.push_back(cr);
    }
}

// The crossings of the row at font-unit height y (nudged off the vertices as the library
// does), in vertex order.
void RowCrossings(float y, const stbtt_vertex* verts, int count, std::vector<Crossing>& out) {
    out.clear();
    const float yFrac = std::fmod(y, 1.0f);
    if (yFrac < 0.01f) {
        y += 0.01f;
    } else if (yFrac > 0.99f) {
        y -= 0.01f;
    }
    for (int i = 1; i < count; ++i) {
        const stbtt_vertex& v = verts[i];
        const stbtt_vertex& back = verts[i - 1];
        if (v.type == STBTT_vline) {
            AddLineCrossing(y, back.x, back.y, v.x, v.y, -INFINITY, out);
        } else if (v.type == STBTT_vcurve) {
            const int x0 = back.x, y0 = back.y, x1 = v.cx, y1 = v.cy, x2 = v.x, y2 = v.y;
            const int ax = std::min(x0, std::min(x1, x2)), ay = std::min(y0, std::min(y1, y2));
            const int by = std::max(y0, std::max(y1, y2));
            if (!(y > ay && y < by)) {
                continue;
            }
            const float after = static_cast<float>(ax);
            const float q0[2] = {static_cast<float>(x0), static_cast<float>(y0)};
            const float q1[2] = {static_cast<float>(x1), static_cast<float>(y1)};
            const float q2[2] = {static_cast<float>(x2), static_cast<float>(y2)};
            if (Equal(q0, q1) || Equal(q1, q2)) {
                AddLineCrossing(y, x0, y0, x2, y2, after, out);
            } else {
                AddCurveCrossings(y, q0, q1, q2, after, out);
            }
        }
    }
}

int Winding(float x, const std::vector<Crossing>& crossings) {
    int winding = 0;
    for (const Crossing& c : crossings) {
        if (!(x > c.after)) {
            continue;
        }
        const bool left = c.curve ? (c.q0x - x) + c.p + c.q < 0 : c.at < x;
        if (left) {
            winding += c.direction;
        }
    }
    return winding;
}

// ---- [distance] ----------------------------------------------------------------------------

float CubeRoot(float x) {
    if (x < 0) {
        return -static_cast<float>(std::pow(-x, 1.0f / 3.0f));
    }
    return static_cast<float>(std::pow(x, 1.0f / 3.0f));
}

// x³ + a·x² + b·x + c = 0, the library's closed form.
int SolveCubic(float a, float b, float c, float* r) {
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const float z = std::sqrt(d);
        float u = (-q + z) / 2;
        float v = (-q - z) / 2;
        u = CubeRoot(u);
        v = CubeRoot(v);
        r[0] = s + u + v;
        return 1;
    }
    const float u = std::sqrt(-p / 3);
    const float v = static_cast<float>(std::acos(-std::sqrt(-27 / p3) * q / 2)) / 3;
    const float m = std::cos(v);
    const float n = static_cast<float>(std::cos(v - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

void LineDistance(const Edge& e, float sx, float sy, float& minDist) {
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < minDist * minDist) {
        minDist = std::sqrt(dist2);
    }
    const float dist = std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * e.precompute;
    if (dist < minDist) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float px = x0 - sx, py = y0 - sy;
        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
        if (t >= 0.0f && t <= 1.0f) {
            minDist = dist;
        }
    }
}

void CurveDistance(const Edge& e, float sx, float sy, float& minDist) {
    if (!(sx > e.boxX0 - minDist && sx < e.boxX1 + minDist && sy > e.boxY0 - minDist &&
          sy < e.boxY1 + minDist)) {
        return;
    }
    const float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
    int num = 0;
    const float ax = x1 - x0, ay = y1 - y0;
    const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    const float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    const float aInv = e.precompute;
    if (aInv == 0.0) {  // second degree: the quadratic formula
        const float a = 3 * (ax * bx + ay * by);
        const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        const float c = mx * ax + my * ay;
        if (a == 0.0) {
            if (b != 0.0) {
                res[num++] = -c / b;
            }
        } else {
            const float discriminant = b * b - 4 * a * c;
            if (discriminant < 0) {
                num = 0;
            } else {
                const float root = std::sqrt(discriminant);
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        const float b = 3 * (ax * bx + ay * by) * aInv;
        const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        const float d = (mx * ax + my * ay) * aInv;
        num = SolveCubic(b, c, d, res);
    }
    float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < minDist * minDist) {
        minDist = std::sqrt(dist2);
    }
    for (int k = 0; k < num; ++k) {
        if (res[k] >= 0.0f && res[k] <= 1.0f) {
            const float t = res[k], it = 1.0f - t;
            const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
            const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
            dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
            if (dist2 < minDist * minDist) {
                minDist = std::sqrt(dist2);
            }
        }
    }
}

}  // namespace

// ---- [field] -------------------------------------------------------------------------------

bool GlyphDistanceField::Make(const stbtt_fontinfo& font, int glyph, float scale, int padding,
                              std::uint8_t onEdge, float pixelDistanceScale,
                              GlyphFieldBitmap& out) {
    out = GlyphFieldBitmap{};
    if (scale == 0) {
        return false;
    }
    const float scaleX = scale, scaleY = -scale;  // field rows run downwards
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1) {
        return false;
    }
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    out.width = ix1 - ix0;
    out.height = iy1 - iy0;
    out.xoff = ix0;
    out.yoff = iy0;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height),
                      0);

    stbtt_vertex* verts = nullptr;
    const int count = stbtt_GetGlyphShape(&font, glyph, &verts);
    const std::vector<Edge> edges = EdgesOf(verts, count, scaleX, scaleY);

    // Beyond this distance a byte is 0 or 255 whatever the exact distance, so no edge
    // farther away can change it; it also starts every pixel's search.
    const float scaleMagnitude = std::fabs(pixelDistanceScale);
    const float saturated =
        scaleMagnitude > 0.0f
            ? static_cast<float>(std::max<int>(onEdge, 255 - onEdge)) / scaleMagnitude + 1.0f
            : 999999.0f;

    std::vector<const Edge*> near;
    std::vector<Crossing> crossings;
    std::uint8_t* pixel = out.pixels.data();
    for (int y = iy0; y < iy1; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        near.clear();
        for (const Edge& e : edges) {
            if (sy > e.boxY0 - saturated && sy < e.boxY1 + saturated) {
                near.push_back(&e);
            }
        }
        RowCrossings(sy / scaleY, verts, count, crossings);
        for (int x = ix0; x < ix1; ++x) {
            const float sx = static_cast<float>(x) + 0.5f;
            float minDist = saturated;
            for (const Edge* e : near) {
                if (e->curve) {
                    CurveDistance(*e, sx, sy, minDist);
                } else if (sx > e->boxX0 - saturated && sx < e->boxX1 + saturated) {
                    LineDistance(*e, sx, sy, minDist);
                }
            }
            if (Winding(sx / scaleX, crossings) == 0) {
                minDist = -minDist;  // outside
            }
            float val = onEdge + pixelDistanceScale * minDist;
            if (val < 0) {
                val = 0;
            } else if (val > 255) {
                val = 255;
            }
            *pixel++ = static_cast<std::uint8_t>(val);
        }
    }
    stbtt_FreeShape(&font, verts);
    return true;
}

}  // namespace engine
