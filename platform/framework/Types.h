/*
 * Provides value types for points, sizes and rectangles that convert implicitly to and from POINT,
 * SIZE and RECT, with the arithmetic for moving, growing and hit testing them. The right and
 * bottom edges lie just outside a rectangle, and width, emptiness, containment, intersection and
 * union all follow from that rule. The free functions build values or forward to the methods,
 * while the two that combine rectangles write to ADest and return whether it has an area. Swapped
 * edges are not put in order: such a rectangle simply counts as empty.
 */
#pragma once
// Points, rectangles and sizes of the framework, laid out as the platform's POINT, RECT and SIZE
// so that they pass to the drawing and window functions unchanged.

#include <algorithm>

#include "platform/rtl/windef.h"

struct TPoint {
  LONG X = 0;
  LONG Y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(LONG AX, LONG AY) : X(AX), Y(AY) {}
  constexpr TPoint(const POINT& P) : X(P.x), Y(P.y) {}
  constexpr operator POINT() const { return {X, Y}; }
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
  constexpr TPoint operator+(const TPoint& P) const { return {X + P.X, Y + P.Y}; }
  constexpr TPoint operator-(const TPoint& P) const { return {X - P.X, Y - P.Y}; }
  void Offset(LONG DX, LONG DY) {
    X += DX;
    Y += DY;
  }
};

struct TSize {
  LONG cx = 0;
  LONG cy = 0;

  constexpr TSize() = default;
  constexpr TSize(LONG ACX, LONG ACY) : cx(ACX), cy(ACY) {}
  constexpr TSize(const SIZE& S) : cx(S.cx), cy(S.cy) {}
  constexpr operator SIZE() const { return {cx, cy}; }
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
  constexpr LONG Width() const { return cx; }
  constexpr LONG Height() const { return cy; }
};

struct TRect {
  LONG Left = 0;
  LONG Top = 0;
  LONG Right = 0;
  LONG Bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(LONG ALeft, LONG ATop, LONG ARight, LONG ABottom)
      : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom) {}
  constexpr TRect(const TPoint& ATopLeft, const TPoint& ABottomRight)
      : Left(ATopLeft.X), Top(ATopLeft.Y), Right(ABottomRight.X), Bottom(ABottomRight.Y) {}
  constexpr TRect(const RECT& R) : Left(R.left), Top(R.top), Right(R.right), Bottom(R.bottom) {}
  constexpr operator RECT() const { return {Left, Top, Right, Bottom}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;

  // The same memory as the platform's RECT, for functions that write a rectangle back.
  RECT* AsRECT() { return reinterpret_cast<RECT*>(this); }
  const RECT* AsRECT() const { return reinterpret_cast<const RECT*>(this); }

  constexpr LONG Width() const { return Right - Left; }
  constexpr LONG Height() const { return Bottom - Top; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  constexpr TPoint CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
  // Empty when it has no area: right not beyond left or bottom not below top.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Left and top are inside, right and bottom are not, so two rectangles that share an edge never
  // both contain a point on it.
  constexpr bool Contains(const TPoint& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  void Offset(LONG DX, LONG DY) {
    Left += DX;
    Right += DX;
    Top += DY;
    Bottom += DY;
  }
  // Each side moves by the full amount, so the width grows by twice DX: 10..20 inflated by 3
  // becomes 7..23. Negative values shrink it and can leave it empty.
  void Inflate(LONG DX, LONG DY) {
    Left -= DX;
    Right += DX;
    Top -= DY;
    Bottom += DY;
  }
};

// AsRECT reinterprets the memory in place, so a field added to TRect would break it; this stops
// the build when a size differs.
static_assert(sizeof(TRect) == sizeof(RECT) && sizeof(TPoint) == sizeof(POINT) && sizeof(TSize) == sizeof(SIZE));

constexpr TPoint Point(LONG AX, LONG AY) { return {AX, AY}; }
constexpr TSize Size(LONG ACX, LONG ACY) { return {ACX, ACY}; }
constexpr TRect Rect(LONG ALeft, LONG ATop, LONG ARight, LONG ABottom) { return {ALeft, ATop, ARight, ABottom}; }
constexpr TRect Rect(const TPoint& ATopLeft, const TPoint& ABottomRight) { return {ATopLeft, ABottomRight}; }
constexpr TRect Bounds(LONG ALeft, LONG ATop, LONG AWidth, LONG AHeight) {
  return {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}
constexpr bool PtInRect(const TRect& R, const TPoint& P) { return R.Contains(P); }
constexpr bool IsRectEmpty(const TRect& R) { return R.IsEmpty(); }
// The common part; false (and an empty result) when there is none.
inline bool IntersectRect(TRect& ADest, const TRect& R1, const TRect& R2) {
  // The new rectangle is complete before ADest is written, so ADest may be R1 or R2 itself. For
  // 0..10 and 5..20 the common span is 5..10; for 0..5 and 8..10 it is 8..5, which is empty.
  ADest = TRect(std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
                std::min(R1.Bottom, R2.Bottom));
  if (ADest.IsEmpty()) {
    ADest = TRect();
    return false;
  }
  return true;
}
// The smallest rectangle holding both; empty rectangles do not count.
inline bool UnionRect(TRect& ADest, const TRect& R1, const TRect& R2) {
  if (R1.IsEmpty())
    ADest = R2;
  else if (R2.IsEmpty())
    ADest = R1;
  else
    ADest = TRect(std::min(R1.Left, R2.Left), std::min(R1.Top, R2.Top), std::max(R1.Right, R2.Right),
                  std::max(R1.Bottom, R2.Bottom));
  // Only reached with an empty result when both inputs were empty; the odd edges copied from R2
  // are then replaced by zeros.
  if (ADest.IsEmpty()) {
    ADest = TRect();
    return false;
  }
  return true;
}
inline void OffsetRect(TRect& R, LONG DX, LONG DY) { R.Offset(DX, DY); }
inline void InflateRect(TRect& R, LONG DX, LONG DY) { R.Inflate(DX, DY); }
