#pragma once

#include "Kit/Scene/NURBSControlPoint.h"
#include "Kit/Utils/Log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace Kit::Scene {

// A NURBS curve over N-dimensional control points.
//
// The degree is chosen by the owner; a curve with fewer control points than
// degree + 1 uses degree (points - 1). Unless a knot vector is given, the knots
// are clamped and uniform on [0, 1]: degree + 1 zeros, then k / (n - degree) for
// k = 1 .. n - degree - 1, then degree + 1 ones. The curve starts at the first
// control point and ends at the last.
//
// The knot span of a parameter is found by counting the interior knots that are
// not greater than it, so parameters below 0 or above 1 continue the first or
// last polynomial piece (the curve is extrapolated, not clamped).
template <unsigned int N>
class NURBSCurve
{
public:
    using Point = std::array<float, N>;
    using ControlPoint = NURBSControlPoint<N>;

    // Highest degree the evaluator handles; a higher request is lowered to it.
    static constexpr unsigned int MaxDegree = 15;

    // An empty cubic curve; it answers the zero point until it gets control points.
    NURBSCurve() = default;

    NURBSCurve(std::vector<ControlPoint> points, unsigned int degree)
        : mControlPoints(std::move(points)), mDegree(std::min(degree, MaxDegree))
    {
        rebuildKnots();
    }

    // A curve with an explicit knot vector of (points + degree + 1) non-decreasing
    // values. A knot vector that does not fit is replaced by the clamped uniform one.
    NURBSCurve(std::vector<ControlPoint> points, unsigned int degree, std::vector<float> knots)
        : mControlPoints(std::move(points)), mDegree(std::min(degree, MaxDegree))
    {
        if (knotsFit(knots)) {
            mKnots = std::move(knots);
        } else {
            Utils::warning() << "NURBSCurve: knot vector does not fit the control points, using clamped uniform knots"
                             << std::endl;
            rebuildKnots();
        }
    }

    // Replaces the control points; the knots become clamped uniform for the new count.
    void setControlPoints(std::vector<ControlPoint> points)
    {
        mControlPoints = std::move(points);
        rebuildKnots();
    }

    void insertControlPoint(const ControlPoint& point)
    {
        mControlPoints.push_back(point);
        rebuildKnots();
    }

    void setDegree(unsigned int degree)
    {
        mDegree = std::min(degree, MaxDegree);
        rebuildKnots();
    }

    // The degree in use: the requested one, lowered when there are too few points.
    unsigned int getDegree() const
    {
        if (mControlPoints.empty())
            return 0;
        return std::min<unsigned int>(mDegree, static_cast<unsigned int>(mControlPoints.size() - 1));
    }
    unsigned int getOrder() const { return getDegree() + 1; }

    const std::vector<ControlPoint>& getControlPoints() const { return mControlPoints; }
    const std::vector<float>& getKnots() const { return mKnots; }
    bool empty() const { return mControlPoints.empty(); }

    // The clamped uniform knot vector on [0, 1] for count points of the given degree
    // (the degree must be below count).
    static std::vector<float> clampedUniformKnots(std::size_t count, unsigned int degree)
    {
        std::vector<float> knots;
        if (count == 0)
            return knots;
        const std::size_t order = degree + 1;
        const std::size_t inner = count - order; // number of interior knots
        knots.reserve(count + order);
        knots.insert(knots.end(), order, 0.0f);
        const float divisor = static_cast<float>(inner + 1);
        for (std::size_t k = 1; k <= inner; ++k)
            knots.push_back(static_cast<float>(k) / divisor);
        knots.insert(knots.end(), order, 1.0f);
        return knots;
    }

    // The first K components of the point at u, by de Boor's algorithm on those
    // components only: the fast path for curves of weight 1 whose users need just a
    // part of each point (the position of a six-component track point). A curve with
    // other weights answers through sampleAt.
    template <unsigned int K>
    std::array<float, K> sampleLeadingAt(float u) const
    {
        static_assert(K <= N, "a curve point has only N components");
        std::array<float, K> result{};
        if (mControlPoints.empty())
            return result;
        const unsigned int p = getDegree();
        const std::size_t span = findSpan(u);
        bool unweighted = true;
        for (unsigned int j = 0; j <= p; ++j)
            unweighted = unweighted && mControlPoints[span - p + j].weight == 1.0f;
        if (!unweighted) {
            const Point full = sampleAt(u);
            std::copy(full.begin(), full.begin() + K, result.begin());
            return result;
        }
        double d[MaxDegree + 1][K];
        for (unsigned int j = 0; j <= p; ++j)
            for (unsigned int c = 0; c < K; ++c)
                d[j][c] = mControlPoints[span - p + j].data[c];
        const double x = u;
        for (unsigned int r = 1; r <= p; ++r) {
            for (unsigned int j = p; j >= r; --j) {
                const double left = mKnots[span - p + j];
                const double right = mKnots[span + 1 + j - r];
                const double alpha = right > left ? (x - left) / (right - left) : 0.0;
                for (unsigned int c = 0; c < K; ++c)
                    d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
            }
        }
        for (unsigned int c = 0; c < K; ++c)
            result[c] = static_cast<float>(d[p][c]);
        return result;
    }

    // The point of the curve at u (weights divided out).
    Point sampleAt(float u) const
    {
        Point result{};
        if (mControlPoints.empty())
            return result;
        const unsigned int p = getDegree();
        const std::size_t span = findSpan(u);
        double basis[MaxDegree + 1][MaxDegree + 1];
        basisFunctionDerivatives(span, u, p, 0, basis);

        double homogeneous[N + 1] = {};
        accumulate(span, p, basis[0], homogeneous);
        const double w = homogeneous[N];
        for (unsigned int c = 0; c < N; ++c)
            result[c] = static_cast<float>(homogeneous[c] / w);
        return result;
    }

    // The point at u followed by its derivatives with respect to u up to the given
    // order, which is capped at the degree: entries 0 .. min(derivatives, degree).
    std::vector<Point> sampleAt(float u, unsigned int derivatives) const
    {
        if (mControlPoints.empty())
            return std::vector<Point>(1, Point{});
        const unsigned int p = getDegree();
        const unsigned int d = std::min(derivatives, p);
        const std::size_t span = findSpan(u);
        double basis[MaxDegree + 1][MaxDegree + 1];
        basisFunctionDerivatives(span, u, p, d, basis);

        // Derivatives of the weighted (homogeneous) curve, then the quotient rule
        // C(k) = (A(k) - sum_{i=1..k} binom(k, i) w(i) C(k - i)) / w.
        std::vector<std::array<double, N + 1>> homogeneous(d + 1);
        for (unsigned int k = 0; k <= d; ++k) {
            homogeneous[k].fill(0.0);
            accumulate(span, p, basis[k], homogeneous[k].data());
        }
        std::vector<std::array<double, N>> curve(d + 1);
        const double w = homogeneous[0][N];
        for (unsigned int k = 0; k <= d; ++k) {
            for (unsigned int c = 0; c < N; ++c) {
                double v = homogeneous[k][c];
                double binomial = 1.0;
                for (unsigned int i = 1; i <= k; ++i) {
                    binomial = binomial * static_cast<double>(k - i + 1) / static_cast<double>(i);
                    v -= binomial * homogeneous[i][N] * curve[k - i][c];
                }
                curve[k][c] = v / w;
            }
        }
        std::vector<Point> result(d + 1);
        for (unsigned int k = 0; k <= d; ++k)
            for (unsigned int c = 0; c < N; ++c)
                result[k][c] = static_cast<float>(curve[k][c]);
        return result;
    }

private:
    bool knotsFit(const std::vector<float>& knots) const
    {
        if (mControlPoints.empty())
            return knots.empty();
        if (knots.size() != mControlPoints.size() + getDegree() + 1)
            return false;
        return std::is_sorted(knots.begin(), knots.end());
    }

    void rebuildKnots() { mKnots = clampedUniformKnots(mControlPoints.size(), getDegree()); }

    // Index of the knot span for u: degree + the number of interior knots <= u.
    std::size_t findSpan(float u) const
    {
        const std::size_t p = getDegree();
        const std::size_t n = mControlPoints.size();
        if (n <= p + 1)
            return p;
        auto first = mKnots.begin() + static_cast<std::ptrdiff_t>(p + 1);
        auto last = mKnots.begin() + static_cast<std::ptrdiff_t>(n);
        return p + static_cast<std::size_t>(std::upper_bound(first, last, u) - first);
    }

    // The non-zero basis functions of the span and their derivatives up to order d
    // (ders[k][j] is the k-th derivative of basis function span - p + j).
    void basisFunctionDerivatives(std::size_t span, float uf, unsigned int p, unsigned int d,
                                  double ders[MaxDegree + 1][MaxDegree + 1]) const
    {
        const double u = uf;
        double ndu[MaxDegree + 1][MaxDegree + 1];
        double left[MaxDegree + 1];
        double right[MaxDegree + 1];
        ndu[0][0] = 1.0;
        for (unsigned int j = 1; j <= p; ++j) {
            left[j] = u - mKnots[span + 1 - j];
            right[j] = mKnots[span + j] - u;
            double saved = 0.0;
            for (unsigned int r = 0; r < j; ++r) {
                ndu[j][r] = right[r + 1] + left[j - r];
                const double temp = ndu[r][j - 1] / ndu[j][r];
                ndu[r][j] = saved + right[r + 1] * temp;
                saved = left[j - r] * temp;
            }
            ndu[j][j] = saved;
        }
        for (unsigned int j = 0; j <= p; ++j)
            ders[0][j] = ndu[j][p];
        if (d == 0)
            return;

        double a[2][MaxDegree + 1];
        for (unsigned int r = 0; r <= p; ++r) {
            unsigned int s1 = 0;
            unsigned int s2 = 1;
            a[0][0] = 1.0;
            for (unsigned int k = 1; k <= d; ++k) {
                double dv = 0.0;
                const int rk = static_cast<int>(r) - static_cast<int>(k);
                const int pk = static_cast<int>(p) - static_cast<int>(k);
                if (static_cast<int>(r) >= static_cast<int>(k)) {
                    a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                    dv = a[s2][0] * ndu[rk][pk];
                }
                const int j1 = rk >= -1 ? 1 : -rk;
                const int j2 = (static_cast<int>(r) - 1 <= pk) ? static_cast<int>(k) - 1 : static_cast<int>(p) - static_cast<int>(r);
                for (int j = j1; j <= j2; ++j) {
                    a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                    dv += a[s2][j] * ndu[rk + j][pk];
                }
                if (static_cast<int>(r) <= pk) {
                    a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                    dv += a[s2][k] * ndu[r][pk];
                }
                ders[k][r] = dv;
                std::swap(s1, s2);
            }
        }
        double factor = p;
        for (unsigned int k = 1; k <= d; ++k) {
            for (unsigned int j = 0; j <= p; ++j)
                ders[k][j] *= factor;
            factor *= static_cast<double>(p - k);
        }
    }

    // out[0..N-1] += sum_j basis[j] * w_j * P_j, out[N] += sum_j basis[j] * w_j.
    void accumulate(std::size_t span, unsigned int p, const double* basis, double* out) const
    {
        for (unsigned int j = 0; j <= p; ++j) {
            const ControlPoint& cp = mControlPoints[span - p + j];
            const double bw = basis[j] * cp.weight;
            for (unsigned int c = 0; c < N; ++c)
                out[c] += bw * cp.data[c];
            out[N] += bw;
        }
    }

    std::vector<ControlPoint> mControlPoints;
    std::vector<float> mKnots;
    unsigned int mDegree = 3;
};

} // namespace Kit::Scene
