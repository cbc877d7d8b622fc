/*
 * Keeps a rectangle and a size as objects that announce their changes and save themselves as
 * 32-bit values, and supplies plain functions for rectangles, points and sizes. Edits of a TkxRect
 * converge on SetRect and those of a TkxSize on AssignSize, where the new value is corrected,
 * compared with the held one, stored and only then announced through DoChange, so an equal value
 * stays silent. Edge and offset sums are taken in 64 bits and cut back to 32. The plain functions
 * hold no state and return new values.
 */
#include "foundation/kxGeometry.h"

#include <cstdint>

namespace {

// Coordinates wrap like the platform's 32-bit integers instead of overflowing: rectangles read
// from streams may hold any values.
int wrap_add(int A, std::int64_t B) { return static_cast<int>(static_cast<std::int64_t>(A) + B); }
int wrap_sub(int A, int B) { return static_cast<int>(static_cast<std::int64_t>(A) - B); }

// Halves rounding down, where plain division would round towards zero: -3 gives -2, not -1.
// kxRectPlaceCentered needs this to place alike on both sides of the origin.
int floor_half(std::int64_t AValue) {
  return static_cast<int>(AValue >= 0 ? AValue / 2 : -((-AValue + 1) / 2));
}

// Low byte first whatever the host's byte order: -2 becomes FE FF FF FF. The unsigned copy keeps
// the sign out of the shifts.
void write_int32(std::uint8_t* ABytes, int AValue) {
  auto value = static_cast<std::uint32_t>(AValue);
  for (int i = 0; i < 4; ++i) ABytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

int read_int32(const std::uint8_t* ABytes) {
  std::uint32_t value = 0;
  // Widened before the shift, because a byte promoted to int could be shifted into the sign bit.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(ABytes[i]) << (8 * i);
  return static_cast<int>(value);
}

} // namespace

KX_CLASS_INFO(TkxGeometryObject) {}

// --- TkxRect --------------------------------------------------------------------------------

KX_CLASS_INFO(TkxRect) {
  // Each edge has its own setter, so assigning all four can raise up to four change events;
  // SetRect raises at most one.
  C.Property(u"Left", &TkxRect::GetLeft, &TkxRect::SetLeft);
  C.Property(u"Top", &TkxRect::GetTop, &TkxRect::SetTop);
  C.Property(u"Right", &TkxRect::GetRight, &TkxRect::SetRight);
  C.Property(u"Bottom", &TkxRect::GetBottom, &TkxRect::SetBottom);
}

int TkxRect::GetValue(int AIndex) const {
  switch (AIndex) {
  case 0:
    return FRect.Left;
  case 1:
    return FRect.Top;
  case 2:
    return FRect.Right;
  default:
    return FRect.Bottom;
  }
}

void TkxRect::SetValue(int AIndex, int AValue) {
  // Edits a copy, so that SetRect can still compare the new bounds with the old ones.
  TRect rect = FRect;
  switch (AIndex) {
  case 0:
    rect.Left = AValue;
    break;
  case 1:
    rect.Top = AValue;
    break;
  case 2:
    rect.Right = AValue;
    break;
  case 3:
    rect.Bottom = AValue;
    break;
  default:
    return;
  }
  SetRect(rect);
}

void TkxRect::SetRect(const TRect& AValue) {
  TRect rect = AValue;
  // Adjusted before the comparison: a value that is corrected back to the current bounds raises no
  // event.
  AdjustRect(rect);
  if (rect == FRect) return;
  // Stored before the event, so a handler already reads the new bounds.
  FRect = rect;
  DoChange();
}

bool TkxRect::IsEmpty() const { return kxRectIsVoid(FRect); }

bool TkxRect::IsEqual(const TRect& ARect) const { return kxRectSame(FRect, ARect); }

int TkxRect::GetWidth() const { return wrap_sub(FRect.Right, FRect.Left); }
int TkxRect::GetHeight() const { return wrap_sub(FRect.Bottom, FRect.Top); }

// Left stays and Right moves. The sum may wrap: Left 2147483647 with width 1 puts Right at
// -2147483648, and GetWidth wraps back to 1.
void TkxRect::SetWidth(int AValue) { SetValue(2, wrap_add(FRect.Left, AValue)); }
void TkxRect::SetHeight(int AValue) { SetValue(3, wrap_add(FRect.Top, AValue)); }

// The corner setters move two edges in one SetRect call, so a handler never sees just one of them
// moved.
void TkxRect::SetTopLeft(const TPoint& AValue) { SetRect({AValue.X, AValue.Y, FRect.Right, FRect.Bottom}); }
void TkxRect::SetTopRight(const TPoint& AValue) { SetRect({FRect.Left, AValue.Y, AValue.X, FRect.Bottom}); }
void TkxRect::SetBottomLeft(const TPoint& AValue) { SetRect({AValue.X, FRect.Top, FRect.Right, AValue.Y}); }
void TkxRect::SetBottomRight(const TPoint& AValue) { SetRect({FRect.Left, FRect.Top, AValue.X, AValue.Y}); }

void TkxRect::CopyFrom(TPersistent* ASource) { SetRect(static_cast<TkxRect*>(ASource)->FRect); }

void TkxRect::LoadFromStream(TStream* AStream) {
  std::uint8_t bytes[16];
  AStream->ReadBuffer(bytes, sizeof bytes);
  // The order Left, Top, Right, Bottom must match SaveToStream. Loading bounds equal to the
  // current ones raises no event.
  SetRect({read_int32(bytes), read_int32(bytes + 4), read_int32(bytes + 8), read_int32(bytes + 12)});
}

void TkxRect::SaveToStream(TStream* AStream) {
  std::uint8_t bytes[16];
  write_int32(bytes, FRect.Left);
  write_int32(bytes + 4, FRect.Top);
  write_int32(bytes + 8, FRect.Right);
  write_int32(bytes + 12, FRect.Bottom);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

// --- TkxSize --------------------------------------------------------------------------------

KX_CLASS_INFO(TkxSize) {
  // Index 0 is the height and 1 the width, the reverse of the stream order. A zero dimension is
  // not stored.
  C.Property(u"Height", &TkxSize::GetHeight, &TkxSize::SetHeight).Stored([](TObject* AInstance) {
    return static_cast<TkxSize*>(AInstance)->IsValueStored(0);
  });
  C.Property(u"Width", &TkxSize::GetWidth, &TkxSize::SetWidth).Stored([](TObject* AInstance) {
    return static_cast<TkxSize*>(AInstance)->IsValueStored(1);
  });
}

int TkxSize::GetValue(int AIndex) const { return AIndex == 0 ? FSize.cy : FSize.cx; }

bool TkxSize::IsValueStored(int AIndex) const { return GetValue(AIndex) != 0; }

void TkxSize::AssignSize(const TSize& AValue) {
  // Clamped before the comparison, so setting a width of -5 on a zero width changes nothing and
  // raises no event.
  TSize size{AValue.cx < 0 ? 0 : AValue.cx, AValue.cy < 0 ? 0 : AValue.cy};
  if (size == FSize) return;
  FSize = size;
  DoChange();
}

void TkxSize::CopyFrom(TPersistent* ASource) { AssignSize(static_cast<TkxSize*>(ASource)->FSize); }

void TkxSize::LoadFromStream(TStream* AStream) {
  std::uint8_t bytes[8];
  AStream->ReadBuffer(bytes, sizeof bytes);
  // Width comes first, as in SaveToStream. Negative values in the stream load as 0.
  AssignSize({read_int32(bytes), read_int32(bytes + 4)});
}

void TkxSize::SaveToStream(TStream* AStream) {
  std::uint8_t bytes[8];
  write_int32(bytes, FSize.cx);
  write_int32(bytes + 4, FSize.cy);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

// --- routines -------------------------------------------------------------------------------

TRect kxRectExpand(const TRect& R, int ALeft, int ATop, int ARight, int ABottom) {
  // Positive amounts push the edges outwards, negative ones pull them in: (0, 0, 10, 10) with 1,
  // 2, 3, 4 gives (-1, -2, 13, 14).
  return {wrap_sub(R.Left, ALeft), wrap_sub(R.Top, ATop), wrap_add(R.Right, ARight),
          wrap_add(R.Bottom, ABottom)};
}

// Reversed rectangles count as void too, not just those of zero width or height.
bool kxRectIsVoid(const TRect& R) { return R.Left >= R.Right || R.Top >= R.Bottom; }

bool kxRectSame(const TRect& A, const TRect& B) { return A == B; }

TRect kxRectShift(const TRect& R, int DX, int DY, bool APositive) {
  // Negated in 64 bits, since the negative of -2147483648 does not fit an int.
  std::int64_t dx = APositive ? DX : -static_cast<std::int64_t>(DX);
  std::int64_t dy = APositive ? DY : -static_cast<std::int64_t>(DY);
  return {wrap_add(R.Left, dx), wrap_add(R.Top, dy), wrap_add(R.Right, dx), wrap_add(R.Bottom, dy)};
}

bool kxRectContainsXY(const TRect& R, int X, int Y) {
  // Right and Bottom are exclusive: a span of 0 to 10 holds 0 and 9 but not 10, and a void
  // rectangle holds no point.
  return R.Left <= X && X < R.Right && R.Top <= Y && Y < R.Bottom;
}

TRect kxRectTranspose(const TRect& R) { return {R.Top, R.Left, R.Bottom, R.Right}; }

TRect kxRectFromPoints(const TPoint& ATopLeft, const TPoint& ABottomRight) {
  return {ATopLeft.X, ATopLeft.Y, ABottomRight.X, ABottomRight.Y};
}

TRect kxRectNormalized(const TRect& R) {
  // Each axis is put in order by itself: (10, 0, 2, 5) becomes (2, 0, 10, 5).
  return {R.Left < R.Right ? R.Left : R.Right, R.Top < R.Bottom ? R.Top : R.Bottom,
          R.Left < R.Right ? R.Right : R.Left, R.Top < R.Bottom ? R.Bottom : R.Top};
}

TRect kxRectWithHorzSpan(const TRect& R, int ALeft, int AWidth) {
  return {ALeft, R.Top, wrap_add(ALeft, AWidth), R.Bottom};
}

TRect kxRectFitAspect(const TRect& R, int AWidth, int AHeight) {
  // The distance between two int edges can exceed an int, hence 64 bits.
  std::int64_t width = static_cast<std::int64_t>(R.Right) - R.Left;
  std::int64_t height = static_cast<std::int64_t>(R.Bottom) - R.Top;
  // Also keeps zero out of the divisions below.
  if (width <= 0 || height <= 0 || AWidth <= 0 || AHeight <= 0) return R;
  // The top left corner stays put. A 100 by 50 rectangle becomes 50 by 50 for 1 : 1, and 100 by 25
  // for 4 : 1.
  double ratio = static_cast<double>(AWidth) / AHeight;
  TRect result = R;
  // Either product stays within the rectangle's own width or height, so the truncation fits.
  if (static_cast<double>(width) / height >= ratio)
    result.Right = wrap_add(R.Left, static_cast<std::int64_t>(height * ratio));
  else
    result.Bottom = wrap_add(R.Top, static_cast<std::int64_t>(width / ratio));
  return result;
}

TRect kxRectPlaceCentered(const TRect& R, int AWidth, int AHeight) {
  // Width 5 in a span of 0 to 10 starts at 2, leaving 2 before and 3 after; in -10 to 0 it starts
  // at -8, with the same split.
  int left = floor_half(static_cast<std::int64_t>(R.Left) + R.Right - AWidth);
  int top = floor_half(static_cast<std::int64_t>(R.Top) + R.Bottom - AHeight);
  return {left, top, wrap_add(left, AWidth), wrap_add(top, AHeight)};
}

// A coordinate of -2147483648 wraps back to itself.
TPoint kxPointNegated(const TPoint& P) { return {wrap_sub(0, P.X), wrap_sub(0, P.Y)}; }

TPoint kxPointShift(const TPoint& P, int DX, int DY, bool APositive) {
  std::int64_t dx = APositive ? DX : -static_cast<std::int64_t>(DX);
  std::int64_t dy = APositive ? DY : -static_cast<std::int64_t>(DY);
  return {wrap_add(P.X, dx), wrap_add(P.Y, dy)};
}

TPoint kxMakePoint(int X, int Y) { return {X, Y}; }

TSize kxSizeMake(int ACx, int ACy) { return {ACx, ACy}; }

bool kxSizeSame(const TSize& A, const TSize& B) { return A == B; }

// --- unit -----------------------------------------------------------------------------------

const TqxUnit kxGeometryUnit = {u"kxGeometry", [] { RegisterClass(TkxRect::StaticClass()); },
                                [] { UnRegisterClass(TkxRect::StaticClass()); }};
