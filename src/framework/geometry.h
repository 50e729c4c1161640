// Points and rectangles in a view's owner coordinates.
// A rectangle's far corner (B) is exclusive: (15,7)-(64,16) is 49 columns by 9 rows.
#pragma once

#include <ostream>

struct TPoint {
  int X = 0;
  int Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
  TPoint& operator+=(const TPoint& p) {
    X += p.X;
    Y += p.Y;
    return *this;
  }
  TPoint& operator-=(const TPoint& p) {
    X -= p.X;
    Y -= p.Y;
    return *this;
  }
  friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
  friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
  friend std::ostream& operator<<(std::ostream& os, const TPoint& p) {
    return os << '(' << p.X << ',' << p.Y << ')';
  }
};

struct TRect {
  TPoint A;
  TPoint B;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
  TRect(TPoint a, TPoint b) : A(a), B(b) {}

  void Move(int dx, int dy) {
    A.X += dx;
    A.Y += dy;
    B.X += dx;
    B.Y += dy;
  }
  void Grow(int dx, int dy) {
    A.X -= dx;
    A.Y -= dy;
    B.X += dx;
    B.Y += dy;
  }
  // Shrinks this rectangle to its overlap with r (empty when they do not meet).
  void Intersect(const TRect& r);
  // Grows this rectangle to the smallest one holding both.
  void Union(const TRect& r);
  bool Contains(const TPoint& p) const {
    return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y;
  }
  bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
  int Width() const { return B.X - A.X; }
  int Height() const { return B.Y - A.Y; }

  friend bool operator==(const TRect&, const TRect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TRect& r) {
    return os << r.A << '-' << r.B;
  }
};
