#pragma once
// A persistent rectangle and size that components publish as sub-properties: they raise a change
// event and have a fixed little-endian stream form (16 and 8 bytes) that skin data relies on.
// Also the library's plain rectangle and point routines.

#include "foundation/qxCoreClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Streams.h"

class TkxGeometryObject : public TkxOwnedPersistent {
  KX_CLASS(TkxGeometryObject, TkxOwnedPersistent)
  using TkxOwnedPersistent::TkxOwnedPersistent;
  virtual void LoadFromStream(TStream*) {}
  virtual void SaveToStream(TStream*) {}
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  virtual void DoChange() { InvokeEvent(FOnChange, this); }

private:
  TNotifyEvent FOnChange;
};

class TkxRect : public TkxGeometryObject {
  KX_CLASS(TkxRect, TkxGeometryObject)
  using TkxGeometryObject::TkxGeometryObject;

  // 0 Left, 1 Top, 2 Right, anything else Bottom.
  int GetValue(int AIndex) const;
  // 0..3; any other index changes nothing.
  void SetValue(int AIndex, int AValue);
  bool IsEmpty() const;
  bool IsEqual(const RECT& ARect) const;
  bool IsEqual(const TkxRect* ARect) const { return IsEqual(ARect->FRect); }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  const RECT& GetRect() const { return FRect; }
  void SetRect(const RECT& AValue);
  int GetLeft() const { return FRect.left; }
  int GetTop() const { return FRect.top; }
  int GetRight() const { return FRect.right; }
  int GetBottom() const { return FRect.bottom; }
  void SetLeft(int AValue) { SetValue(0, AValue); }
  void SetTop(int AValue) { SetValue(1, AValue); }
  void SetRight(int AValue) { SetValue(2, AValue); }
  void SetBottom(int AValue) { SetValue(3, AValue); }
  // Negative for a reversed rectangle.
  int GetWidth() const;
  int GetHeight() const;
  void SetWidth(int AValue);
  void SetHeight(int AValue);
  POINT GetTopLeft() const { return {FRect.left, FRect.top}; }
  POINT GetTopRight() const { return {FRect.right, FRect.top}; }
  POINT GetBottomLeft() const { return {FRect.left, FRect.bottom}; }
  POINT GetBottomRight() const { return {FRect.right, FRect.bottom}; }
  void SetTopLeft(const POINT& AValue);
  void SetTopRight(const POINT& AValue);
  void SetBottomLeft(const POINT& AValue);
  void SetBottomRight(const POINT& AValue);

protected:
  // Lets a descendant correct a new rectangle before it is compared and stored.
  virtual void AdjustRect(RECT&) {}
  void CopyFrom(TPersistent* ASource) override;

private:
  RECT FRect{};
};

class TkxSize : public TkxGeometryObject {
  KX_CLASS(TkxSize, TkxGeometryObject)
  using TkxGeometryObject::TkxGeometryObject;

  bool IsEmpty() const { return FSize.cx == 0 && FSize.cy == 0; }
  bool IsEqual(const SIZE& ASize) const { return FSize == ASize; }
  bool IsEqual(const TkxSize* ASize) const { return IsEqual(ASize->FSize); }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  const SIZE& GetSize() const { return FSize; }
  // Negative components become 0.
  void SetSize(const SIZE& AValue) { AssignSize(AValue); }
  int GetHeight() const { return GetValue(0); }
  int GetWidth() const { return GetValue(1); }
  void SetHeight(int AValue) { AssignSize({FSize.cx, AValue}); }
  void SetWidth(int AValue) { AssignSize({AValue, FSize.cy}); }

protected:
  // 0 the height, anything else the width.
  virtual int GetValue(int AIndex) const;
  virtual bool IsValueStored(int AIndex) const;
  virtual void AssignSize(const SIZE& AValue);
  void CopyFrom(TPersistent* ASource) override;

private:
  SIZE FSize{};
};

RECT kxRectExpand(const RECT& R, int ALeft, int ATop, int ARight, int ABottom);
bool kxRectIsVoid(const RECT& R);
bool kxRectSame(const RECT& A, const RECT& B);
RECT kxRectShift(const RECT& R, int DX, int DY, bool APositive = true);
bool kxRectContainsXY(const RECT& R, int X, int Y);
RECT kxRectTranspose(const RECT& R);
RECT kxRectFromPoints(const POINT& ATopLeft, const POINT& ABottomRight);
RECT kxRectNormalized(const RECT& R);
RECT kxRectWithHorzSpan(const RECT& R, int ALeft, int AWidth);
// Shrinks R's width or height so that it takes the aspect AWidth : AHeight.
RECT kxRectFitAspect(const RECT& R, int AWidth, int AHeight);
// A rectangle of that size centred in R; an odd remainder goes after it.
RECT kxRectPlaceCentered(const RECT& R, int AWidth, int AHeight);
POINT kxPointNegated(const POINT& P);
POINT kxPointShift(const POINT& P, int DX, int DY, bool APositive = true);
POINT kxMakePoint(int X, int Y);
SIZE kxSizeMake(int ACx, int ACy);
bool kxSizeSame(const SIZE& A, const SIZE& B);

// Registers TkxRect for streaming by class name.
extern const TqxUnit kxGeometryUnit;
