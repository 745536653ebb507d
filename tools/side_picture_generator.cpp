// Paints the wizard's side picture and writes it as src/app/side_picture_data.cpp: a dusk sky
// over two hills, a lacquered brush whose loaded tip sweeps a many-coloured stroke down the
// picture, and a few stars and glints. Everything is computed: shapes are sampled 4 x 4 times a
// pixel for smooth edges, then the colours are cut down to a 256-entry palette of 6-bit levels.
//
//   g++ -std=c++20 -O2 tools/side_picture_generator.cpp -o side_picture_generator
//   ./side_picture_generator > src/app/side_picture_data.cpp

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr int kWidth = 81;
constexpr int kHeight = 216;
constexpr int kSamples = 4;  // per side of a pixel
constexpr int kColours = 256;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb operator-(Rgb a, Rgb b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
Rgb operator*(Rgb a, double k) {
  return {a.r * k, a.g * k, a.b * k};
}
Rgb Mix(Rgb a, Rgb b, double t) {
  return a + (b - a) * t;
}
Rgb Bytes(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}
const Rgb kWhite{1, 1, 1};

struct Point {
  double x = 0, y = 0;
};
Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, double k) {
  return {a.x * k, a.y * k};
}
double Dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}
double Cross(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}
double Length(Point a) {
  return std::sqrt(Dot(a, a));
}

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
double SmoothStep(double edge0, double edge1, double v) {
  const double t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
double Gauss(double d, double sigma) {
  return std::exp(-d * d / (2 * sigma * sigma));
}

// A colour ramp through stops at given positions.
struct Stop {
  double at;
  Rgb colour;
};
template <std::size_t N>
Rgb Ramp(const std::array<Stop, N>& stops, double t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < N; ++i) {
    if (t <= stops[i].at) {
      const double k = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return Mix(stops[i - 1].colour, stops[i].colour, SmoothStep(0, 1, k));
    }
  }
  return stops.back().colour;
}

// ---------------------------------------------------------------------------------------------
// Sky, sun, stars, clouds, hills

const std::array<Stop, 7> kSky = {{
    {0.00, Bytes(8, 10, 44)},
    {0.22, Bytes(30, 28, 98)},
    {0.44, Bytes(86, 42, 136)},
    {0.62, Bytes(168, 62, 136)},
    {0.76, Bytes(236, 104, 96)},
    {0.86, Bytes(252, 160, 84)},
    {0.93, Bytes(255, 206, 122)},
}};

const Point kSun{22, 186};

Rgb Sky(Point p) {
  Rgb c = Ramp(kSky, p.y / kHeight);
  // The sky warms towards the sun.
  const double d = Length(p - kSun);
  c = c + Bytes(255, 170, 90) * (0.55 * Gauss(d, 26) + 0.20 * Gauss(d, 60));
  const double disc = SmoothStep(11.5, 10.5, d);
  return Mix(c, Bytes(255, 244, 200), disc);
}

struct Star {
  Point at;
  double size;
  bool spikes;
};
const Star kStars[] = {
    {{12, 14}, 0.9, true},  {{34, 7}, 0.6, false},    {{8, 42}, 0.55, false},
    {{27, 30}, 0.5, false}, {{18, 64}, 0.7, true},    {{44, 24}, 0.45, false},
    {{5, 84}, 0.5, false},  {{38, 52}, 0.45, false},  {{56, 60}, 0.55, false},
    {{72, 78}, 0.6, true},  {{64, 100}, 0.45, false}, {{52, 40}, 0.4, false},
    {{23, 48}, 0.4, false}, {{76, 46}, 0.45, false},  {{4, 20}, 0.4, false},
};

Rgb AddStars(Rgb c, Point p) {
  for (const Star& s : kStars) {
    const Point d = p - s.at;
    double glow = Gauss(Length(d), s.size);
    if (s.spikes) {
      glow += 0.6 * Gauss(d.x, 0.35) * Gauss(d.y, 3.2 * s.size);
      glow += 0.6 * Gauss(d.y, 0.35) * Gauss(d.x, 3.2 * s.size);
    }
    c = c + Bytes(235, 235, 255) * std::min(1.0, glow);
  }
  return c;
}

// Long thin clouds lit from below by the low sun.
struct Cloud {
  Point centre;
  double half_length, half_height;
};
const Cloud kClouds[] = {
    {{60, 124}, 24, 2.8}, {{12, 134}, 20, 2.2}, {{48, 154}, 30, 3.0}, {{72, 170}, 16, 2.0}};

Rgb AddClouds(Rgb c, Point p) {
  for (const Cloud& k : kClouds) {
    const double dx = (p.x - k.centre.x) / k.half_length;
    const double dy = (p.y - k.centre.y) / k.half_height;
    const double shape = SmoothStep(1.0, 0.55, std::sqrt(dx * dx + dy * dy));
    // Lit underside, shaded top.
    const Rgb lit = Bytes(255, 214, 190);
    const Rgb shade = Bytes(110, 50, 112);
    c = Mix(c, Mix(shade, lit, SmoothStep(-0.7, 0.7, dy)), 0.9 * shape);
  }
  return c;
}

double FarRidge(double x) {
  return 192 + 4.5 * std::sin(x * 0.085 + 1.2) + 2 * std::sin(x * 0.27);
}
double NearRidge(double x) {
  return 202 + 5 * std::sin(x * 0.065 + 3.6) + 1.5 * std::sin(x * 0.31 + 0.5);
}

Rgb Hills(Rgb c, Point p) {
  const double far = SmoothStep(-0.5, 0.5, p.y - FarRidge(p.x));
  const Rgb far_colour = Mix(Bytes(128, 58, 104), Bytes(70, 30, 82), Clamp01((p.y - 186) / 20));
  c = Mix(c, far_colour, far);
  const double near = SmoothStep(-0.5, 0.5, p.y - NearRidge(p.x));
  const Rgb near_colour = Mix(Bytes(46, 20, 58), Bytes(18, 8, 30), Clamp01((p.y - 196) / 20));
  return Mix(c, near_colour, near);
}

// ---------------------------------------------------------------------------------------------
// The stroke: a chain of cubic curves, sampled into a polyline with its length along the way

struct Cubic {
  Point a, b, c, d;
};
const Cubic kStrokePath[] = {
    {{26, 104}, {12, 120}, {10, 138}, {30, 146}},
    {{30, 146}, {50, 154}, {74, 156}, {70, 176}},
    {{70, 176}, {67, 190}, {48, 196}, {30, 204}},
};

Point CubicAt(const Cubic& q, double t) {
  const double u = 1 - t;
  return q.a * (u * u * u) + q.b * (3 * u * u * t) + q.c * (3 * u * t * t) + q.d * (t * t * t);
}

struct Polyline {
  std::vector<Point> points;
  std::vector<double> along;  // distance from the start, 0..total
  double total = 0;
};

Polyline SampleStroke() {
  Polyline line;
  for (const Cubic& q : kStrokePath) {
    for (int i = line.points.empty() ? 0 : 1; i <= 200; ++i)
      line.points.push_back(CubicAt(q, i / 200.0));
  }
  line.along.push_back(0);
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    line.total += Length(line.points[i] - line.points[i - 1]);
    line.along.push_back(line.total);
  }
  return line;
}

// Nearest point of the polyline: fraction along it (0..1) and signed distance (left < 0).
struct Nearest {
  double s = 0, distance = 1e9;
};

Nearest NearestOn(const Polyline& line, Point p) {
  Nearest best;
  double best_abs = 1e9;
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const Point a = line.points[i - 1];
    const Point ab = line.points[i] - a;
    const double t = Clamp01(Dot(p - a, ab) / Dot(ab, ab));
    const Point off = p - (a + ab * t);
    const double d = Length(off);
    if (d < best_abs) {
      best_abs = d;
      best.distance = Cross(ab, off) < 0 ? -d : d;
      best.s = (line.along[i - 1] + t * (line.along[i] - line.along[i - 1])) / line.total;
    }
  }
  return best;
}

const std::array<Stop, 6> kPaint = {{
    {0.00, Bytes(255, 214, 80)},
    {0.20, Bytes(255, 130, 40)},
    {0.40, Bytes(232, 40, 96)},
    {0.60, Bytes(150, 50, 200)},
    {0.80, Bytes(50, 110, 240)},
    {1.00, Bytes(40, 220, 220)},
}};

double StrokeHalfWidth(double s) {
  const double swell = std::pow(std::sin(kPi / 2 * std::min(1.0, s * 3.5)), 0.6);
  const double taper = 1 - SmoothStep(0.45, 1.0, s) * 0.7;
  return 1.2 + 6.0 * swell * taper;
}

// How much paint the brush left at this point: the tail breaks up into dry streaks.
double StrokeCover(const Nearest& n) {
  const double half = StrokeHalfWidth(n.s);
  double cover = SmoothStep(half + 0.3, half - 0.3, std::abs(n.distance));
  if (n.s <= 0.0 || n.s >= 1.0) cover *= 0;
  const double u = n.distance / half;
  const double streak = 0.5 + 0.5 * std::sin(u * 11.0 + 1.3) * std::cos(u * 4.0);
  const double dry = SmoothStep(0.78, 1.0, n.s);
  return cover * (1 - dry * SmoothStep(0.55, 0.25, streak));
}

Rgb StrokeColour(const Nearest& n) {
  const double half = StrokeHalfWidth(n.s);
  const double u = std::clamp(n.distance / half, -1.0, 1.0);
  Rgb c = Ramp(kPaint, n.s);
  // A round ribbon of wet paint, lit from the upper left, with the bristles' grooves in it.
  const double body = 0.78 + 0.3 * std::sqrt(1 - u * u) - 0.12 * u;
  const double grooves = 1 + 0.07 * std::sin(u * 19 + n.s * 9);
  c = c * (body * grooves);
  return Mix(c, kWhite, 0.55 * Gauss(u + 0.4, 0.14));
}

// ---------------------------------------------------------------------------------------------
// The brush: along its axis from the end of the handle (0) to the tip of the bristles (1)

const Point kHandleEnd{71, 6};
const Point kTip{26, 104};
constexpr double kNeck = 0.47;
constexpr double kFerruleEnd = 0.66;

struct BrushPoint {
  double t;  // along the axis, 0..1
  double v;  // across, signed pixels (negative towards the light)
};

BrushPoint ToBrush(Point p) {
  const Point axis = kTip - kHandleEnd;
  const double length = Length(axis);
  const Point along = axis * (1 / length);
  // Square to the axis, towards the upper left, where the light comes from.
  const Point to_light{-along.y, along.x};
  return {Dot(p - kHandleEnd, along) / length, -Dot(p - kHandleEnd, to_light)};
}

double BrushHalfWidth(double t) {
  if (t < 0 || t > 1) return 0;
  if (t < kNeck) return 3.0 + 1.6 * SmoothStep(0, 0.38, t) - 0.7 * SmoothStep(0.38, kNeck, t);
  if (t < kFerruleEnd) return 3.9 + 1.5 * (t - kNeck) / (kFerruleEnd - kNeck);
  const double k = (t - kFerruleEnd) / (1 - kFerruleEnd);
  const double bulge = 5.4 + 0.8 * std::sin(kPi * std::min(1.0, k * 1.6));
  return bulge * std::pow(std::max(0.0, 1 - std::pow(k, 1.8)), 0.75);
}

double BrushCover(Point p) {
  const BrushPoint b = ToBrush(p);
  double cover = 0;
  if (b.t > 0 && b.t < 1) cover = SmoothStep(0.35, -0.35, std::abs(b.v) - BrushHalfWidth(b.t));
  // A rounded end on the handle.
  const double cap = Length(p - kHandleEnd);
  cover = std::max(cover, SmoothStep(3.35, 2.65, cap));
  return cover;
}

Rgb BrushColour(Point p) {
  const BrushPoint b = ToBrush(p);
  const double half = std::max(BrushHalfWidth(std::clamp(b.t, 0.0, 1.0)), 2.5);
  const double u = std::clamp(b.v / half, -1.0, 1.0);
  const double nz = std::sqrt(1 - u * u);
  const double light = Clamp01(0.75 * nz - 0.45 * u);
  if (b.t < kNeck) {
    // Glossy lacquer.
    Rgb c = Mix(Bytes(70, 6, 22), Bytes(196, 30, 48), light);
    c = Mix(c, Bytes(255, 230, 220), 0.85 * Gauss(u + 0.45, 0.13));
    // The warm sky reflected along the shaded edge.
    return Mix(c, Bytes(250, 140, 90), 0.35 * Gauss(u - 0.8, 0.12));
  }
  if (b.t < kFerruleEnd) {
    // Polished metal: a steep ramp of reflections across, two crimped bands.
    const std::array<Stop, 6> metal = {{
        {-1.0, Bytes(70, 66, 96)},
        {-0.45, Bytes(250, 250, 255)},
        {-0.1, Bytes(160, 160, 186)},
        {0.3, Bytes(90, 84, 120)},
        {0.65, Bytes(240, 170, 120)},
        {1.0, Bytes(80, 50, 70)},
    }};
    Rgb c = Ramp(metal, u);
    const double k = (b.t - kNeck) / (kFerruleEnd - kNeck);
    const double band = Gauss(k - 0.22, 0.035) + Gauss(k - 0.36, 0.035);
    return c * (1 - 0.45 * band);
  }
  // Bristles, loaded with the stroke's first colour towards the tip.
  const double k = (b.t - kFerruleEnd) / (1 - kFerruleEnd);
  Rgb c = Mix(Bytes(110, 70, 40), Bytes(214, 170, 110), light);
  const Rgb paint = Ramp(kPaint, 0) * (0.7 + 0.4 * light);
  c = Mix(c, paint, SmoothStep(0.35, 0.75, k));
  const double hairs = 1 + 0.12 * std::sin(b.v * 4.2 + 0.5);
  c = c * hairs;
  return Mix(c, kWhite, 0.35 * Gauss(u + 0.4, 0.15) * SmoothStep(0.2, 0.6, k));
}

struct Drop {
  Point at;
  double radius;
  double paint;  // where on the stroke's ramp its colour comes from
};
const Drop kDrops[] = {
    {{5, 118}, 1.6, 0.12},  {{9, 108}, 1.0, 0.08},  {{76, 146}, 1.9, 0.52},
    {{78, 136}, 1.1, 0.48}, {{74, 194}, 1.5, 0.86}, {{65, 200}, 0.9, 0.9},
};

// ---------------------------------------------------------------------------------------------
// One sample of the picture

Rgb Sample(const Polyline& stroke, Point p) {
  Rgb c = Sky(p);
  c = AddStars(c, p);
  c = AddClouds(c, p);
  c = Hills(c, p);

  // Soft shadows of the stroke and the brush, thrown down and to the right.
  const Point shadow_offset{2.2, 2.6};
  const Nearest shadowed = NearestOn(stroke, p - shadow_offset);
  double shadow = 0.45 * StrokeCover(shadowed);
  shadow = std::max(shadow, 0.5 * BrushCover(p - Point{3.0, 3.5}));
  c = c * (1 - shadow);

  const Nearest n = NearestOn(stroke, p);
  c = Mix(c, StrokeColour(n), StrokeCover(n));
  c = Mix(c, BrushColour(p), BrushCover(p));

  // Drops flung off the stroke where it turns.
  for (const Drop& d : kDrops) {
    const double r = Length(p - d.at);
    const double cover = SmoothStep(d.radius + 0.35, d.radius - 0.35, r);
    const Rgb paint = Ramp(kPaint, d.paint);
    const double lit =
        Gauss(Length(p - d.at + Point{d.radius * 0.35, d.radius * 0.35}), d.radius * 0.3);
    c = Mix(c, Mix(paint * 0.9, kWhite, 0.7 * lit), cover);
  }

  // Glints on the wet tip and on the metal.
  const Point glints[] = {{29, 97}, {58.5, 46}};
  for (const Point g : glints) {
    const Point d = p - g;
    const double star = Gauss(Length(d), 0.7) + 0.7 * Gauss(d.x, 0.3) * Gauss(d.y, 2.6) +
                        0.7 * Gauss(d.y, 0.3) * Gauss(d.x, 2.6);
    c = Mix(c, kWhite, Clamp01(star));
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// Down to 256 colours: k-means in 8-bit space, started from an even spread of the image's own
// colours, then each centre set to its nearest 6-bit level

using Colour3 = std::array<double, 3>;

double Distance2(const Colour3& a, const Colour3& b) {
  // Green weighs most to the eye, blue least.
  const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

double SixBitLevel(double v) {
  return 4 * std::clamp(std::round(v / 4), 0.0, 63.0);
}
Colour3 Snap(const Colour3& c) {
  return {SixBitLevel(c[0]), SixBitLevel(c[1]), SixBitLevel(c[2])};
}

std::vector<Colour3> Quantise(const std::vector<Colour3>& pixels) {
  // Start from pixels spread through the image sorted by brightness.
  std::vector<Colour3> sorted = pixels;
  std::sort(sorted.begin(), sorted.end(), [](const Colour3& a, const Colour3& b) {
    return a[0] * 3 + a[1] * 6 + a[2] < b[0] * 3 + b[1] * 6 + b[2];
  });
  std::vector<Colour3> centres(kColours);
  for (int i = 0; i < kColours; ++i) centres[i] = sorted[(sorted.size() - 1) * i / (kColours - 1)];

  std::vector<int> owner(pixels.size());
  for (int round = 0; round < 40; ++round) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      double best = 1e30;
      for (int k = 0; k < kColours; ++k) {
        const double d = Distance2(pixels[i], centres[k]);
        if (d < best) best = d, owner[i] = k;
      }
    }
    std::vector<Colour3> sum(kColours, Colour3{0, 0, 0});
    std::vector<int> count(kColours, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      for (int c = 0; c < 3; ++c) sum[owner[i]][c] += pixels[i][c];
      ++count[owner[i]];
    }
    // Centres sit on the 6-bit levels the palette can hold. An empty centre, or one that lands
    // on the same levels as another, moves to the pixel worst served, so no entry is wasted.
    std::set<Colour3> taken;
    for (int k = 0; k < kColours; ++k) {
      if (count[k] > 0) {
        for (int c = 0; c < 3; ++c) centres[k][c] = SixBitLevel(sum[k][c] / count[k]);
        if (taken.insert(centres[k]).second) continue;
      }
      double worst = -1;
      std::size_t worst_at = 0;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const double d = Distance2(pixels[i], centres[owner[i]]);
        if (d > worst && taken.count(Snap(pixels[i])) == 0) worst = d, worst_at = i;
      }
      centres[k] = Snap(pixels[worst_at]);
      taken.insert(centres[k]);
      owner[worst_at] = k;
    }
  }
  return centres;
}

}  // namespace

int main() {
  const Polyline stroke = SampleStroke();
  std::vector<Colour3> pixels;
  pixels.reserve(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
          const Rgb c = Sample(stroke, p);
          sum = sum + Rgb{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
        }
      }
      sum = sum * (255.0 / (kSamples * kSamples));
      pixels.push_back({sum.r, sum.g, sum.b});
    }
  }

  const std::vector<Colour3> palette = Quantise(pixels);
  // Half the error of each pixel is carried to its neighbours: enough to break the contours
  // the palette would draw across the smooth sky, not enough to roughen the shapes.
  std::vector<int> index(pixels.size());
  std::vector<Colour3> carried = pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      double best = 1e30;
      for (int k = 0; k < kColours; ++k) {
        const double d = Distance2(carried[i], palette[k]);
        if (d < best) best = d, index[i] = k;
      }
      const auto spread = [&](int dx, int dy, double share) {
        if (x + dx < 0 || x + dx >= kWidth || y + dy >= kHeight) return;
        for (int c = 0; c < 3; ++c) {
          carried[i + dy * kWidth + dx][c] += 0.5 * share * (carried[i][c] - palette[index[i]][c]);
        }
      };
      spread(1, 0, 7 / 16.0);
      spread(-1, 1, 3 / 16.0);
      spread(0, 1, 5 / 16.0);
      spread(1, 1, 1 / 16.0);
    }
  }

  std::printf(
      "// Generated by tools/side_picture_generator.cpp; do not edit. Run it again to change the\n"
      "// picture.\n\n"
      "#include \"app/side_picture_data.h\"\n\n"
      "namespace app {\n\n"
      "// clang-format off\n"
      "// Red, green, blue levels (0 to 63), four entries a line.\n"
      "const std::array<std::uint8_t, kSidePicturePaletteBytes> kSidePicturePalette = {\n");
  for (int k = 0; k < kColours; ++k) {
    if (k % 4 == 0) std::printf("   ");
    for (int c = 0; c < 3; ++c) std::printf(" 0x%02X,", static_cast<int>(palette[k][c] / 4));
    if (k % 4 == 3) std::printf("\n");
  }
  std::printf(
      "};\n\n"
      "// Palette indices, one row of the picture in three lines of 27.\n"
      "const std::array<std::uint8_t, kSidePicturePixels> kSidePictureIndices = {\n");
  for (int y = 0; y < kHeight; ++y) {
    for (int part = 0; part < 3; ++part) {
      std::printf("   ");
      for (int x = part * 27; x < part * 27 + 27; ++x)
        std::printf(" 0x%02X,", index[y * kWidth + x]);
      std::printf("\n");
    }
  }
  std::printf("};\n// clang-format on\n\n}  // namespace app\n");
  return 0;
}
