#include "render/PolynomialRoots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lk {

int solveQuadratic(double roots[2], double a, double b, double c)
{
    // Near zero against the other terms, the quadratic term only loses precision.
    if (a == 0 || std::fabs(b) > 1e12 * std::fabs(a)) {
        if (b == 0)
            return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return 0;
    if (discriminant == 0) {
        roots[0] = -b / (2 * a);
        return 1;
    }
    // The root of the larger magnitude first, the other from the product: no cancellation.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    roots[0] = q / a;
    roots[1] = q != 0 ? c / q : -roots[0];
    return 2;
}

int solveCubic(double roots[3], double a, double b, double c, double d)
{
    if (a == 0 || std::fabs(b) > 1e8 * std::fabs(a))
        return solveQuadratic(roots, b, c, d);
    // Depressed form x = u - b/3 of the monic cubic x^3 + b x^2 + c x + d.
    b /= a;
    c /= a;
    d /= a;
    const double shift = b / 3;
    const double p = c - b * shift;
    const double q = d - c * shift + 2 * shift * shift * shift;
    const double halfQ = q / 2, thirdP = p / 3;
    const double discriminant = halfQ * halfQ + thirdP * thirdP * thirdP;
    if (discriminant > 0) {
        const double s = std::sqrt(discriminant);
        roots[0] = std::cbrt(-halfQ + s) + std::cbrt(-halfQ - s) - shift;
        return 1;
    }
    if (thirdP == 0) {
        roots[0] = -shift;
        return 1;
    }
    // Three real roots (two or three of them equal when the discriminant is zero).
    const double r = std::sqrt(-thirdP);
    const double angle = std::acos(std::clamp(-halfQ / (r * r * r), -1.0, 1.0)) / 3;
    for (int k = 0; k < 3; ++k)
        roots[k] = 2 * r * std::cos(angle - 2 * std::numbers::pi * k / 3) - shift;
    return 3;
}

} // namespace lk
