#include "platform/math/Trig.h"

#include <cmath>
#include <limits>

// Everything is worked in double from a float argument and rounded once at
// the end: the series below are accurate to about 1e-16, so the float is the
// correctly rounded one but for arguments a hair from a rounding boundary.
namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
// pi/2 in two parts: the first has 33 significant bits, so k times it is
// exact for every k below 2^20 and the reduction loses nothing.
constexpr double HalfPiHi = 1.57079632673412561417e+00;
constexpr double HalfPiLo = 6.07710050650619224932e-11;
constexpr double HalfPi = 1.57079632679489661923;
constexpr double TwoOverPi = 6.36619772367581382433e-01;
constexpr double TwoPi = 6.28318530717958647692;
constexpr double Pi = 3.14159265358979323846;
constexpr double SixthPi = 0.52359877559829887308;
constexpr double Sqrt3 = 1.73205080756887729353;
constexpr double TanTwelfthPi = 0.26794919243112270647;

// Taylor series on [-pi/4, pi/4]; the first term left out is below 5e-17.
double SinSeries(double r) {
    const double r2 = r * r;
    double s = -1.0 / 1307674368000.0;
    s = 1.0 / 6227020800.0 + r2 * s;
    s = -1.0 / 39916800.0 + r2 * s;
    s = 1.0 / 362880.0 + r2 * s;
    s = -1.0 / 5040.0 + r2 * s;
    s = 1.0 / 120.0 + r2 * s;
    s = -1.0 / 6.0 + r2 * s;
    return r + r * r2 * s;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double c = 1.0 / 20922789888000.0;
    c = -1.0 / 87178291200.0 + r2 * c;
    c = 1.0 / 479001600.0 + r2 * c;
    c = -1.0 / 3628800.0 + r2 * c;
    c = 1.0 / 40320.0 + r2 * c;
    c = -1.0 / 720.0 + r2 * c;
    c = 1.0 / 24.0 + r2 * c;
    c = -0.5 + r2 * c;
    return 1.0 + r2 * c;
}

// sin (want == 0) or cos (want == 1) of x.
double SinOrCos(double x, int want) {
    if (!std::isfinite(x)) return Nan;
    if (want == 0 && x == 0.0) return x;  // the sign of a zero stays
    // Far out the reduction by parts would lose bits; fmod is exact, and no
    // flight turns that far.
    if (std::fabs(x) > 1.0e6) x = std::fmod(x, TwoPi);
    const double k = std::floor(x * TwoOverPi + 0.5);
    const double r = (x - k * HalfPiHi) - k * HalfPiLo;
    const int quadrant = (static_cast<int>(std::fmod(k, 4.0)) + 4 + want) % 4;
    switch (quadrant) {
        case 0: return SinSeries(r);
        case 1: return CosSeries(r);
        case 2: return -SinSeries(r);
        default: return -CosSeries(r);
    }
}

// arctangent of |x| <= tan(pi/12): its alternating series to x^29.
double AtanSeries(double x) {
    const double x2 = x * x;
    double s = 0.0;
    for (int n = 29; n >= 3; n -= 2) s = (((n / 2) % 2 == 0) ? 1.0 : -1.0) / n + x2 * s;
    return x + x * x2 * s;
}

double Atan(double x) {
    if (std::isnan(x)) return Nan;
    const bool negative = x < 0.0;
    double a = std::fabs(x);
    const bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    const bool shifted = a > TanTwelfthPi;
    // tan(t - pi/6) brings [tan(pi/12), 1] into the series' range.
    if (shifted) a = (a * Sqrt3 - 1.0) / (a + Sqrt3);
    double r = AtanSeries(a);
    if (shifted) r += SixthPi;
    if (inverted) r = HalfPi - r;
    return negative ? -r : r;
}

double Atan2d(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return Nan;
    if (x == 0.0 && y == 0.0) return std::signbit(x) ? std::copysign(Pi, y) : y;
    if (std::fabs(y) <= std::fabs(x)) {
        const double a = Atan(y / x);
        if (x > 0.0) return a;
        return std::signbit(y) ? a - Pi : a + Pi;
    }
    return std::copysign(HalfPi, y) - Atan(x / y);
}

}  // namespace

namespace Math {

float Sin(float radians) { return static_cast<float>(SinOrCos(radians, 0)); }

float Cos(float radians) { return static_cast<float>(SinOrCos(radians, 1)); }

float Atan2(float y, float x) { return static_cast<float>(Atan2d(y, x)); }

// (1 - x)(1 + x) of a float is exact in double.
float Acos(float x) {
    const double d = x;
    if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(Nan);
    return static_cast<float>(Atan2d(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Asin(float x) {
    const double d = x;
    if (!(d >= -1.0 && d <= 1.0)) return static_cast<float>(Nan);
    return static_cast<float>(Atan2d(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return glm::quat(Cos(half), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace Math
