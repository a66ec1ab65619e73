#pragma once

namespace Platform::Mathf {

// Transcendental functions that give the same bits on every compiler, standard library and platform:
// glibc, musl (the browser's) and the compilers' own constant folding each round std::sin and friends
// their own way, and one ulp apart is enough for two builds to play different games. These use only
// additions, multiplications, divisions and square roots of doubles (each exactly rounded by IEEE 754)
// and come within an ulp of the float result. Angles in radians; arguments beyond about 1e6 radians
// lose accuracy but stay deterministic.
float Sin(float x);
float Cos(float x);
/// Both at once, for the same argument.
void SinCos(float x, float& s, float& c);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
/// Angle of (x, y) in [-pi, pi].
float Atan2(float y, float x);
/// The same in double precision, for callers that keep their angles in doubles (finite arguments).
double Atan2Precise(double y, double x);
float Exp(float x);
/// Natural logarithm; -inf at 0, NaN below.
float Log(float x);
float Log2(float x);
/// x to the y for x > 0, x == 0 and negative x with an integer y; NaN otherwise.
float Pow(float x, float y);
float Cbrt(float x);

}  // namespace Platform::Mathf
