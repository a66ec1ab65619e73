/*
 * Computes the elementary functions in double from its own range reductions and polynomials, then
 * narrows the result to float in Finish. The float functions sort out NaN before they call the
 * kernels. Sine, cosine and tangent share SinCosDouble; the inverse functions rest on
 * AtanPositive, mostly through Atan2Double; Pow and Cbrt join LogDouble with ExpDouble. The
 * constants and the ranges belong together: a polynomial is accurate only on the interval its
 * reduction delivers.
 */
#include "platform/math/Exact.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Platform::Mathf {

namespace {

constexpr double kPiO2Hi = 1.57079632673412561417e+00;  // the first 33 bits of pi/2
constexpr double kPiO2Lo = 6.07710050650619224932e-11;  // pi/2 - kPiO2Hi
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiO2 = 1.57079632679489655800e+00;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// NaN is the only value that differs from itself.
bool IsNaN(float x) { return x != x; }

// Rounds to the nearest integer, halves away from zero; |x| below 2^52.
double RoundToInt(double x) { return static_cast<double>(static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5)); }

// Kernels on [-pi/4, pi/4], accurate to float precision when evaluated in double.
double SinKernel(double x) {
  const double z = x * x, w = z * z, r = -1.98393348360966317347e-04 + z * 2.71831149398982190640e-06, s = z * x;
  return (x + s * (-1.66666666416265235595e-01 + z * 8.33332938588946318e-03)) + s * w * r;
}

double CosKernel(double x) {
  const double z = x * x, w = z * z, r = -1.38867637746099294692e-03 + z * 2.43904487962774090654e-05;
  return ((1.0 + z * -4.99999997251031003120e-01) + w * 4.16666233237390631894e-02) + (w * z) * r;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for large x).
double Reduce(double x, int& quadrant) {
  const double k = RoundToInt(x * kTwoOverPi);
  // The mask also works for negative k: -1 & 3 is 3, the quadrant just below zero.
  quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
  // With 33 bits in kPiO2Hi, its product with k is exact while k fits in 20 bits, so the
  // subtraction loses little; the second term then puts back the rest of pi/2.
  return (x - k * kPiO2Hi) - k * kPiO2Lo;
}

void SinCosDouble(float x, double& s, double& c) {
  int q = 0;
  const double r = Reduce(x, q);
  const double sr = SinKernel(r), cr = CosKernel(r);
  // Each quarter turn swaps sine and cosine and flips one sign. For x = 3, k is 2 and r is about
  // -0.1416, so s = -sin(r) = 0.1411 and c = -cos(r) = -0.9900.
  switch (q) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

// atan on [0, inf), in double: reduced to |t| <= 7/16 around four anchors, then a polynomial.
double AtanPositive(double x) {
  static const double kHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                               1.57079632679489655800e+00};
  static const double kAt[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                               -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                               6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                               -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  int id = -1;
  // Uses atan(x) = atan(c) + atan((x - c) / (1 + c * x)) with c = 0.5, 1, 1.5 or infinity; kHi
  // holds atan(c) for each. For x = 1 the id is 1 and the reduced x is 0, so the result is kHi[1],
  // pi/4. The first case has both parts of the fraction doubled.
  if (x >= 0.4375) {
    if (x < 1.1875) {
      if (x < 0.6875) id = 0, x = (2.0 * x - 1.0) / (2.0 + x);
      else id = 1, x = (x - 1.0) / (x + 1.0);
    } else {
      if (x < 2.4375) id = 2, x = (x - 1.5) / (1.0 + 1.5 * x);
      else id = 3, x = -1.0 / x;
    }
  }
  const double z = x * x, w = z * z;
  // The odd and even terms of the polynomial are summed apart, both in powers of w; adding them in
  // another order would change the last bits.
  const double s1 = z * (kAt[0] + w * (kAt[2] + w * (kAt[4] + w * (kAt[6] + w * (kAt[8] + w * kAt[10])))));
  const double s2 = w * (kAt[1] + w * (kAt[3] + w * (kAt[5] + w * (kAt[7] + w * kAt[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return kHi[id] + (x - x * (s1 + s2));
}

double Atan2Double(double y, double x) {
  const double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
  double a;
  // Settled first, as 0 / 0 below would give NaN.
  if (ax == 0.0 && ay == 0.0) a = 0.0;
  else if (ax == 0.0 || ay > ax * 1e17) a = kPiO2;
  else a = AtanPositive(ay / ax);
  // The angle so far is for the first quadrant; this mirrors it to the left half. For y = 1, x =
  // -1 it turns pi/4 into 3 pi/4. signbit is needed because -0.0 < 0 is false.
  if (x < 0 || (x == 0.0 && std::signbit(x))) a = kPi - a;
  return y < 0 || (y == 0.0 && std::signbit(y)) ? -a : a;
}

// 2^k for an integer k within the double range.
double TwoTo(int k) {
  // Writes the exponent field directly, so k must lie in [-1022, 1023]. For k = 1 the field is
  // 1024, which is 2.0.
  const uint64_t bits = static_cast<uint64_t>(k + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

double ExpDouble(double x) {
  // The two limits keep k between -1021 and 1023, within what TwoTo can build.
  if (x > 709.0) return std::numeric_limits<double>::infinity();
  if (x < -708.0) return 0.0;
  // Splits e^x into 2^k * e^r. For x = 1, k is 1 and r is 0.3069, so the result is 1.3591 * 2 =
  // 2.7183.
  const double k = RoundToInt(x / kLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
  // Taylor terms up to r^11 / 11!: within 1e-16 relative for |r| <= 0.35.
  static const double kInverseFactorial[] = {
      1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0,
      1.0 / 120.0,      1.0 / 24.0,      1.0 / 6.0,      0.5,           1.0,          1.0};
  double p = 0.0;
  for (double c : kInverseFactorial) p = p * r + c;
  return p * TwoTo(static_cast<int>(k));
}

// ln x for finite x > 0: x = m * 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh((m - 1) / (m + 1)).
double LogDouble(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int e = static_cast<int>(bits >> 52 & 0x7ff);
  if (e == 0) {                // subnormal: scale into the normal range first
    x *= 18014398509481984.0;  // 2^54
    std::memcpy(&bits, &x, sizeof bits);
    e = static_cast<int>(bits >> 52 & 0x7ff) - 54;
  }
  e -= 1023;
  // Replaces the exponent with that of 1, which leaves m in [1, 2).
  bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
  double m;
  std::memcpy(&m, &bits, sizeof m);
  // Brings m close to 1 on either side. For x = 3, m = 1.5 and e = 1 become 0.75 and 2. Without
  // it, an x just below 1 would be the difference of two nearly equal terms.
  if (m > 1.4142135623730951) m *= 0.5, ++e;
  const double s = (m - 1.0) / (m + 1.0), z = s * s;
  // atanh series to s^23: |s| <= 0.1716, so the rest is below 1e-18.
  double p = 0.0;
  for (int n = 23; n >= 3; n -= 2) p = p * z + 1.0 / n;
  // The small parts are added together before the large one, so the low bits of ln 2 are not lost.
  return e * kLn2Hi + (2.0 * s + 2.0 * s * z * p + e * kLn2Lo);
}

float Finish(double v) { return static_cast<float>(v); }

}  // namespace

void SinCos(float x, float& s, float& c) {
  if (IsNaN(x) || x == kInf || x == -kInf) {
    s = c = kNaN;
    return;
  }
  double sd, cd;
  SinCosDouble(x, sd, cd);
  s = Finish(sd);
  c = Finish(cd);
}

float Sin(float x) {
  float s, c;
  SinCos(x, s, c);
  return s;
}

float Cos(float x) {
  float s, c;
  SinCos(x, s, c);
  return c;
}

float Tan(float x) {
  if (IsNaN(x) || x == kInf || x == -kInf) return kNaN;
  double s, c;
  SinCosDouble(x, s, c);
  return Finish(s / c);
}

float Atan(float x) {
  if (IsNaN(x)) return x;
  const double a = x == kInf || x == -kInf ? kPiO2 : AtanPositive(x < 0 ? -static_cast<double>(x) : x);
  return Finish(x < 0 ? -a : a);
}

float Atan2(float y, float x) {
  if (IsNaN(x) || IsNaN(y)) return kNaN;
  if (x == kInf || x == -kInf || y == kInf || y == -kInf) {
    // Only the signs and which is infinite matter.
    const double fx = x == kInf ? 1.0 : x == -kInf ? -1.0 : 0.0, fy = y == kInf ? 1.0 : y == -kInf ? -1.0 : 0.0;
    // Two infinities count as equally large, so the result is a diagonal: y = inf, x = -inf gives
    // 3 pi/4.
    if (fx != 0.0 && fy != 0.0) return Finish(Atan2Double(fy, fx));
    if (fx != 0.0) return Finish(Atan2Double(y < 0 ? -0.0 : 0.0, fx));
    return Finish(Atan2Double(fy, x));
  }
  return Finish(Atan2Double(y, x));
}

// Leaves out the narrowing and the NaN and infinity cases of Atan2, so pass finite values.
double Atan2Precise(double y, double x) { return Atan2Double(y, x); }

float Asin(float x) {
  if (IsNaN(x) || x > 1.0f || x < -1.0f) return kNaN;
  const double d = x;
  // The angle whose sine is d has cosine sqrt(1 - d * d), written here as a product. The range
  // check above keeps the root's argument from going negative. For 0.5 this is atan2(0.5, 0.8660)
  // = 0.5236.
  return Finish(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
  if (IsNaN(x) || x > 1.0f || x < -1.0f) return kNaN;
  const double d = x;
  return Finish(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Exp(float x) {
  if (IsNaN(x)) return x;
  // Infinities need no case of their own: the limits in ExpDouble turn them into infinity and 0.
  return Finish(ExpDouble(x));
}

float Log(float x) {
  if (IsNaN(x) || x < 0.0f) return kNaN;
  // Catches -0 as well, which passes the test for negative numbers above.
  if (x == 0.0f) return -kInf;
  if (x == kInf) return x;
  return Finish(LogDouble(x));
}

// For 8, LogDouble finds m = 1 and e = 3, so the series adds nothing and the quotient is 3.
float Log2(float x) {
  if (IsNaN(x) || x < 0.0f) return kNaN;
  if (x == 0.0f) return -kInf;
  if (x == kInf) return x;
  // Powers of two come out exact.
  return Finish(LogDouble(x) / kLn2);
}

float Pow(float x, float y) {
  // The order of these tests decides the results: a y of 0 gives 1 even when x is NaN, while a NaN
  // y gives NaN even when x is 1.
  if (y == 0.0f) return 1.0f;
  if (IsNaN(x) || IsNaN(y)) return kNaN;
  if (x == 1.0f) return 1.0f;
  if (x == 0.0f) return y > 0.0f ? 0.0f : kInf;
  double sign = 1.0;
  if (x < 0.0f) {
    const double yi = RoundToInt(y);
    if (yi != y || y > 1e15f || y < -1e15f) return kNaN;
    // A negative base needs a whole y, and an odd one keeps the minus sign: (-2)^3 is computed as
    // 2^3 = 8 and returned as -8, while (-2)^0.5 is NaN.
    if (static_cast<int64_t>(yi) & 1) sign = -1.0;
  }
  // Answered here because LogDouble takes finite values only.
  if (x == kInf || x == -kInf) return Finish(sign * (y > 0.0f ? kInf : 0.0));
  const double ax = x < 0.0f ? -static_cast<double>(x) : x;
  return Finish(sign * ExpDouble(y * LogDouble(ax)));
}

float Cbrt(float x) {
  if (IsNaN(x) || x == 0.0f || x == kInf || x == -kInf) return x;
  const double a = x < 0.0f ? -static_cast<double>(x) : x;
  double r = ExpDouble(LogDouble(a) / 3.0);
  // Pulls r towards the root of r^3 = a and so removes most of the rounding error left by the
  // logarithm and exponential. It works on the absolute value; the sign returns in the last line.
  r = r - (r * r * r - a) / (3.0 * r * r);  // one Newton step
  return Finish(x < 0.0f ? -r : r);
}

}  // namespace Platform::Mathf
