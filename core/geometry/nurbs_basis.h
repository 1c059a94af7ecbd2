#pragma once

#include <array>
#include <cstddef>

#include "nurbs_data.h"

namespace talvor {

using BasisRow = std::array<double, NurbsData::kMaxDegree + 1>;
// derivatives[k][j] is the k-th derivative of basis function span - degree + j.
using BasisDerivatives = std::array<BasisRow, NurbsData::kMaxDegree + 1>;

// The knot span [knots[i], knots[i+1]) that holds u, within the domain; the
// domain's end belongs to the last non-empty span.
std::size_t knotSpan(const NurbsData& data, double u);

// The degree + 1 basis functions that are not zero at u, by the Cox-de Boor recursion.
void basisValues(const NurbsData& data, std::size_t span, double u, BasisRow& values);

// The functions of every degree up to the data's that are not zero at u:
// values[r][j] is function span - j + r of degree j, for r <= j (the rest of
// the table is the recursion's own).
void basisTriangle(const NurbsData& data, std::size_t span, double u, BasisDerivatives& values);

// Those functions and all their derivatives up to the degree at u.
void basisDerivatives(const NurbsData& data, std::size_t span, double u, BasisDerivatives& derivatives);

}  // namespace talvor
