#pragma once
// A persistent rectangle and size that components publish as sub-properties: they raise a change
// event and have a fixed little-endian stream form (16 and 8 bytes) that skin data relies on.
// Also the library's plain rectangle and point routines.

#include "foundation/qxCoreClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Streams.h"
#include "platform/framework/Types.h"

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
  bool IsEqual(const TRect& ARect) const;
  bool IsEqual(const TkxRect* ARect) const { return IsEqual(ARect->FRect); }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  const TRect& GetRect() const { return FRect; }
  void SetRect(const TRect& AValue);
  int GetLeft() const { return FRect.Left; }
  int GetTop() const { return FRect.Top; }
  int GetRight() const { return FRect.Right; }
  int GetBottom() const { return FRect.Bottom; }
  void SetLeft(int AValue) { SetValue(0, AValue); }
  void SetTop(int AValue) { SetValue(1, AValue); }
  void SetRight(int AValue) { SetValue(2, AValue); }
  void SetBottom(int AValue) { SetValue(3, AValue); }
  // Negative for a reversed rectangle.
  int GetWidth() const;
  int GetHeight() const;
  void SetWidth(int AValue);
  void SetHeight(int AValue);
  TPoint GetTopLeft() const { return {FRect.Left, FRect.Top}; }
  TPoint GetTopRight() const { return {FRect.Right, FRect.Top}; }
  TPoint GetBottomLeft() const { return {FRect.Left, FRect.Bottom}; }
  TPoint GetBottomRight() const { return {FRect.Right, FRect.Bottom}; }
  void SetTopLeft(const TPoint& AValue);
  void SetTopRight(const TPoint& AValue);
  void SetBottomLeft(const TPoint& AValue);
  void SetBottomRight(const TPoint& AValue);

protected:
  // Lets a descendant correct a new rectangle before it is compared and stored.
  virtual void AdjustRect(TRect&) {}
  void CopyFrom(TPersistent* ASource) override;

private:
  TRect FRect;
};

class TkxSize : public TkxGeometryObject {
  KX_CLASS(TkxSize, TkxGeometryObject)
  using TkxGeometryObject::TkxGeometryObject;

  bool IsEmpty() const { return FSize.cx == 0 && FSize.cy == 0; }
  bool IsEqual(const TSize& ASize) const { return FSize == ASize; }
  bool IsEqual(const TkxSize* ASize) const { return IsEqual(ASize->FSize); }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  const TSize& GetSize() const { return FSize; }
  // Negative components become 0.
  void SetSize(const TSize& AValue) { AssignSize(AValue); }
  int GetHeight() const { return GetValue(0); }
  int GetWidth() const { return GetValue(1); }
  void SetHeight(int AValue) { AssignSize({FSize.cx, AValue}); }
  void SetWidth(int AValue) { AssignSize({AValue, FSize.cy}); }

protected:
  // 0 the height, anything else the width.
  virtual int GetValue(int AIndex) const;
  virtual bool IsValueStored(int AIndex) const;
  virtual void AssignSize(const TSize& AValue);
  void CopyFrom(TPersistent* ASource) override;

private:
  TSize FSize;
};

TRect kxRectExpand(const TRect& R, int ALeft, int ATop, int ARight, int ABottom);
bool kxRectIsVoid(const TRect& R);
bool kxRectSame(const TRect& A, const TRect& B);
TRect kxRectShift(const TRect& R, int DX, int DY, bool APositive = true);
bool kxRectContainsXY(const TRect& R, int X, int Y);
TRect kxRectTranspose(const TRect& R);
TRect kxRectFromPoints(const TPoint& ATopLeft, const TPoint& ABottomRight);
TRect kxRectNormalized(const TRect& R);
TRect kxRectWithHorzSpan(const TRect& R, int ALeft, int AWidth);
// Shrinks R's width or height so that it takes the aspect AWidth : AHeight.
TRect kxRectFitAspect(const TRect& R, int AWidth, int AHeight);
// A rectangle of that size centred in R; an odd remainder goes after it.
TRect kxRectPlaceCentered(const TRect& R, int AWidth, int AHeight);
TPoint kxPointNegated(const TPoint& P);
TPoint kxPointShift(const TPoint& P, int DX, int DY, bool APositive = true);
TPoint kxMakePoint(int X, int Y);
TSize kxSizeMake(int ACx, int ACy);
bool kxSizeSame(const TSize& A, const TSize& B);

// Registers TkxRect for streaming by class name.
extern const TqxUnit kxGeometryUnit;
