#include "foundation/kxGeometry.h"

#include <cstdint>

namespace {

// Coordinates wrap like the platform's 32-bit integers instead of overflowing: rectangles read
// from streams may hold any values.
int wrap_add(int A, std::int64_t B) { return static_cast<int>(static_cast<std::int64_t>(A) + B); }
int wrap_sub(int A, int B) { return static_cast<int>(static_cast<std::int64_t>(A) - B); }

int floor_half(std::int64_t AValue) {
  return static_cast<int>(AValue >= 0 ? AValue / 2 : -((-AValue + 1) / 2));
}

void write_int32(std::uint8_t* ABytes, int AValue) {
  auto value = static_cast<std::uint32_t>(AValue);
  for (int i = 0; i < 4; ++i) ABytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

int read_int32(const std::uint8_t* ABytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(ABytes[i]) << (8 * i);
  return static_cast<int>(value);
}

} // namespace

KX_CLASS_INFO(TkxGeometryObject) {}

// --- TkxRect --------------------------------------------------------------------------------

KX_CLASS_INFO(TkxRect) {
  C.Property(u"Left", &TkxRect::GetLeft, &TkxRect::SetLeft);
  C.Property(u"Top", &TkxRect::GetTop, &TkxRect::SetTop);
  C.Property(u"Right", &TkxRect::GetRight, &TkxRect::SetRight);
  C.Property(u"Bottom", &TkxRect::GetBottom, &TkxRect::SetBottom);
}

int TkxRect::GetValue(int AIndex) const {
  switch (AIndex) {
  case 0:
    return FRect.left;
  case 1:
    return FRect.top;
  case 2:
    return FRect.right;
  default:
    return FRect.bottom;
  }
}

void TkxRect::SetValue(int AIndex, int AValue) {
  RECT rect = FRect;
  switch (AIndex) {
  case 0:
    rect.left = AValue;
    break;
  case 1:
    rect.top = AValue;
    break;
  case 2:
    rect.right = AValue;
    break;
  case 3:
    rect.bottom = AValue;
    break;
  default:
    return;
  }
  SetRect(rect);
}

void TkxRect::SetRect(const RECT& AValue) {
  RECT rect = AValue;
  AdjustRect(rect);
  if (rect == FRect) return;
  FRect = rect;
  DoChange();
}

bool TkxRect::IsEmpty() const { return kxRectIsVoid(FRect); }

bool TkxRect::IsEqual(const RECT& ARect) const { return kxRectSame(FRect, ARect); }

int TkxRect::GetWidth() const { return wrap_sub(FRect.right, FRect.left); }
int TkxRect::GetHeight() const { return wrap_sub(FRect.bottom, FRect.top); }

void TkxRect::SetWidth(int AValue) { SetValue(2, wrap_add(FRect.left, AValue)); }
void TkxRect::SetHeight(int AValue) { SetValue(3, wrap_add(FRect.top, AValue)); }

void TkxRect::SetTopLeft(const POINT& AValue) { SetRect({AValue.x, AValue.y, FRect.right, FRect.bottom}); }
void TkxRect::SetTopRight(const POINT& AValue) { SetRect({FRect.left, AValue.y, AValue.x, FRect.bottom}); }
void TkxRect::SetBottomLeft(const POINT& AValue) { SetRect({AValue.x, FRect.top, FRect.right, AValue.y}); }
void TkxRect::SetBottomRight(const POINT& AValue) { SetRect({FRect.left, FRect.top, AValue.x, AValue.y}); }

void TkxRect::CopyFrom(TPersistent* ASource) { SetRect(static_cast<TkxRect*>(ASource)->FRect); }

void TkxRect::LoadFromStream(TStream* AStream) {
  std::uint8_t bytes[16];
  AStream->ReadBuffer(bytes, sizeof bytes);
  SetRect({read_int32(bytes), read_int32(bytes + 4), read_int32(bytes + 8), read_int32(bytes + 12)});
}

void TkxRect::SaveToStream(TStream* AStream) {
  std::uint8_t bytes[16];
  write_int32(bytes, FRect.left);
  write_int32(bytes + 4, FRect.top);
  write_int32(bytes + 8, FRect.right);
  write_int32(bytes + 12, FRect.bottom);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

// --- TkxSize --------------------------------------------------------------------------------

KX_CLASS_INFO(TkxSize) {
  C.Property(u"Height", &TkxSize::GetHeight, &TkxSize::SetHeight).Stored([](TObject* AInstance) {
    return static_cast<TkxSize*>(AInstance)->IsValueStored(0);
  });
  C.Property(u"Width", &TkxSize::GetWidth, &TkxSize::SetWidth).Stored([](TObject* AInstance) {
    return static_cast<TkxSize*>(AInstance)->IsValueStored(1);
  });
}

int TkxSize::GetValue(int AIndex) const { return AIndex == 0 ? FSize.cy : FSize.cx; }

bool TkxSize::IsValueStored(int AIndex) const { return GetValue(AIndex) != 0; }

void TkxSize::AssignSize(const SIZE& AValue) {
  SIZE size{AValue.cx < 0 ? 0 : AValue.cx, AValue.cy < 0 ? 0 : AValue.cy};
  if (size == FSize) return;
  FSize = size;
  DoChange();
}

void TkxSize::CopyFrom(TPersistent* ASource) { AssignSize(static_cast<TkxSize*>(ASource)->FSize); }

void TkxSize::LoadFromStream(TStream* AStream) {
  std::uint8_t bytes[8];
  AStream->ReadBuffer(bytes, sizeof bytes);
  AssignSize({read_int32(bytes), read_int32(bytes + 4)});
}

void TkxSize::SaveToStream(TStream* AStream) {
  std::uint8_t bytes[8];
  write_int32(bytes, FSize.cx);
  write_int32(bytes + 4, FSize.cy);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

// --- routines -------------------------------------------------------------------------------

RECT kxRectExpand(const RECT& R, int ALeft, int ATop, int ARight, int ABottom) {
  return {wrap_sub(R.left, ALeft), wrap_sub(R.top, ATop), wrap_add(R.right, ARight),
          wrap_add(R.bottom, ABottom)};
}

bool kxRectIsVoid(const RECT& R) { return R.left >= R.right || R.top >= R.bottom; }

bool kxRectSame(const RECT& A, const RECT& B) { return A == B; }

RECT kxRectShift(const RECT& R, int DX, int DY, bool APositive) {
  std::int64_t dx = APositive ? DX : -static_cast<std::int64_t>(DX);
  std::int64_t dy = APositive ? DY : -static_cast<std::int64_t>(DY);
  return {wrap_add(R.left, dx), wrap_add(R.top, dy), wrap_add(R.right, dx), wrap_add(R.bottom, dy)};
}

bool kxRectContainsXY(const RECT& R, int X, int Y) {
  return R.left <= X && X < R.right && R.top <= Y && Y < R.bottom;
}

RECT kxRectTranspose(const RECT& R) { return {R.top, R.left, R.bottom, R.right}; }

RECT kxRectFromPoints(const POINT& ATopLeft, const POINT& ABottomRight) {
  return {ATopLeft.x, ATopLeft.y, ABottomRight.x, ABottomRight.y};
}

RECT kxRectNormalized(const RECT& R) {
  return {R.left < R.right ? R.left : R.right, R.top < R.bottom ? R.top : R.bottom,
          R.left < R.right ? R.right : R.left, R.top < R.bottom ? R.bottom : R.top};
}

RECT kxRectWithHorzSpan(const RECT& R, int ALeft, int AWidth) {
  return {ALeft, R.top, wrap_add(ALeft, AWidth), R.bottom};
}

RECT kxRectFitAspect(const RECT& R, int AWidth, int AHeight) {
  std::int64_t width = static_cast<std::int64_t>(R.right) - R.left;
  std::int64_t height = static_cast<std::int64_t>(R.bottom) - R.top;
  if (width <= 0 || height <= 0 || AWidth <= 0 || AHeight <= 0) return R;
  double ratio = static_cast<double>(AWidth) / AHeight;
  RECT result = R;
  // Either product stays within the rectangle's own width or height, so the truncation fits.
  if (static_cast<double>(width) / height >= ratio)
    result.right = wrap_add(R.left, static_cast<std::int64_t>(height * ratio));
  else
    result.bottom = wrap_add(R.top, static_cast<std::int64_t>(width / ratio));
  return result;
}

RECT kxRectPlaceCentered(const RECT& R, int AWidth, int AHeight) {
  int left = floor_half(static_cast<std::int64_t>(R.left) + R.right - AWidth);
  int top = floor_half(static_cast<std::int64_t>(R.top) + R.bottom - AHeight);
  return {left, top, wrap_add(left, AWidth), wrap_add(top, AHeight)};
}

POINT kxPointNegated(const POINT& P) { return {wrap_sub(0, P.x), wrap_sub(0, P.y)}; }

POINT kxPointShift(const POINT& P, int DX, int DY, bool APositive) {
  std::int64_t dx = APositive ? DX : -static_cast<std::int64_t>(DX);
  std::int64_t dy = APositive ? DY : -static_cast<std::int64_t>(DY);
  return {wrap_add(P.x, dx), wrap_add(P.y, dy)};
}

POINT kxMakePoint(int X, int Y) { return {X, Y}; }

SIZE kxSizeMake(int ACx, int ACy) { return {ACx, ACy}; }

bool kxSizeSame(const SIZE& A, const SIZE& B) { return A == B; }

// --- unit -----------------------------------------------------------------------------------

const TqxUnit kxGeometryUnit = {u"kxGeometry", [] { RegisterClass(TkxRect::StaticClass()); },
                                [] { UnRegisterClass(TkxRect::StaticClass()); }};
