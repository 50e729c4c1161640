/*
 * Overlap and bounding box of two rectangles, with empty ones handled apart.
 */
#include "framework/geometry.h"

#include <algorithm>

void TRect::Intersect(const TRect& r) {
  A.X = std::max(A.X, r.A.X);
  A.Y = std::max(A.Y, r.A.Y);
  B.X = std::min(B.X, r.B.X);
  B.Y = std::min(B.Y, r.B.Y);
  if (Empty()) *this = TRect();
}

void TRect::Union(const TRect& r) {
  // An empty rectangle's corners must not stretch the result.
  if (r.Empty()) return;
  if (Empty()) {
    *this = r;
    return;
  }
  A.X = std::min(A.X, r.A.X);
  A.Y = std::min(A.Y, r.A.Y);
  B.X = std::max(B.X, r.B.X);
  B.Y = std::max(B.Y, r.B.Y);
}
