#pragma once
// The real roots of polynomials of degree two and three, in closed form. A leading coefficient
// of zero falls back to the lower degree; an equation with every coefficient zero has no roots
// reported.

namespace lk {

// a x^2 + b x + c = 0; answers the number of roots written.
int solveQuadratic(double roots[2], double a, double b, double c);
// a x^3 + b x^2 + c x + d = 0; answers the number of roots written.
int solveCubic(double roots[3], double a, double b, double c, double d);

} // namespace lk
