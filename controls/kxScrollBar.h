#pragma once
// The library's own scroll bar: arrows, thumb and page areas drawn by the look-and-feel painter,
// so that scrolling looks the same as everything else the painter draws. It keeps its range, page
// and position, tracks the thumb, repeats arrow and page clicks on a timer and reports every
// movement with the platform's scroll codes.

#include <cstdint>

#include "controls/kxLookAndFeels.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxThemeManager.h"
#include "platform/framework/Controls.h"
#include "platform/framework/StdCtrls.h"

class TkxScrollBar;

struct TkxScrollBarState {
  TkxScrollBarPart PressedPart = sbpNone;
  TkxScrollBarPart HotPart = sbpNone;
};

// Where the parts of one bar lie, in its client coordinates.
class TkxScrollBarViewInfo : public TObject {
  KX_CLASS(TkxScrollBarViewInfo, TObject)
  using TCreateArgs = std::tuple<TkxScrollBar*>;
  explicit TkxScrollBarViewInfo(TkxScrollBar* AScrollBar) : FScrollBar(AScrollBar) {}

  virtual void Calculate() { CalculateRects(); }
  // The page areas between the arrows and the thumb; empty without a thumb.
  void AdjustPageRects();
  // Reads the painter's minimum thumb length.
  void CalculateMinThumnailSize();
  void CalculateThumbnailRect();
  // Moves the thumb along the bar so that it starts at APos, keeping its length.
  void SetThumbnailPos(int APos);

  const TRect& GetBottomRightArrowRect() const { return FBottomRightArrowRect; }
  const TRect& GetPageDownRect() const { return FPageDownRect; }
  const TRect& GetPageUpRect() const { return FPageUpRect; }
  TkxScrollBar* GetScrollBar() const { return FScrollBar; }
  const TRect& GetThumbnailRect() const { return FThumbnailRect; }
  int GetThumbnailSize() const { return FThumbnailSize; }
  const TRect& GetTopLeftArrowRect() const { return FTopLeftArrowRect; }

protected:
  virtual void CalculateRects();

  TRect FBottomRightArrowRect;
  TRect FPageDownRect;
  TRect FPageUpRect;
  TkxScrollBar* FScrollBar;
  TRect FThumbnailRect;
  int FThumbnailSize = 0;
  TRect FTopLeftArrowRect;
};
using TkxScrollBarViewInfoClass = TClassOf<TkxScrollBarViewInfo>;

class TkxScrollBar : public TCustomControl {
  KX_CLASS(TkxScrollBar, TCustomControl)
  // Horizontal, 121 wide and as high as the system's horizontal bar, range 0..100, steps of 1.
  explicit TkxScrollBar(TComponent* AOwner);
  ~TkxScrollBar() override;
  void AfterConstruction() override;

  // Raises EInvalidOperation "Scrollbar property out of range" for an upside-down range or a page
  // larger than it, changing nothing; a position outside the range is brought into it.
  void SetScrollParams(int AMin, int AMax, int APosition, int APageSize, bool ARedraw = true);
  void SetParams(int APosition, int AMin, int AMax) { SetScrollParams(AMin, AMax, APosition, FPageSize); }

  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind AValue);
  int GetMin() const { return FMin; }
  void SetMin(int AValue) { SetScrollParams(AValue, FMax, FPosition, FPageSize); }
  int GetMax() const { return FMax; }
  void SetMax(int AValue) { SetScrollParams(FMin, AValue, FPosition, FPageSize); }
  int GetPageSize() const { return FPageSize; }
  void SetPageSize(int AValue) { SetScrollParams(FMin, FMax, FPosition, AValue); }
  int GetPosition() const { return FPosition; }
  void SetPosition(int AValue) { SetScrollParams(FMin, FMax, AValue, FPageSize); }
  TScrollBarInc GetSmallChange() const { return FSmallChange; }
  // Values below 1 give 1.
  void SetSmallChange(TScrollBarInc AValue);
  TScrollBarInc GetLargeChange() const { return FLargeChange; }
  void SetLargeChange(TScrollBarInc AValue);
  bool GetUnlimitedTracking() const { return FUnlimitedTracking; }
  void SetUnlimitedTracking(bool AValue) { FUnlimitedTracking = AValue; }
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  // The user's setting wins over a skin that turns the 3-D look off for a while.
  bool GetCtl3D() const { return TWinControl::GetCtl3D() || FRealCtl3D; }
  void SetCtl3D(bool AValue);
  bool IsCtl3DStored() const { return !GetParentCtl3D(); }

  const TkxScrollBarState& GetState() const { return FState; }
  TkxScrollBarViewInfo* GetViewInfo() const { return FViewInfo; }
  TkxScrollBarPart HitTestPart(const TPoint& P);
  TkxButtonState GetPartState(TkxScrollBarPart APart);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TScrollEvent& GetOnScroll() const { return FOnScroll; }
  void SetOnScroll(const TScrollEvent& AValue) { FOnScroll = AValue; }

protected:
  virtual void NotifyChange();
  virtual TkxScrollBarViewInfoClass GetViewInfoClass() { return TkxScrollBarViewInfo::StaticClass(); }
  virtual void DrawScrollBar(TkxCanvas* ACanvas);
  virtual void DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R);
  virtual void DoDrawScrollBarPart(TkxCanvas* ACanvas, const TRect& R, TkxScrollBarPart APart,
                                   TkxButtonState AState);
  virtual void DrawScrollBarPart(TkxCanvas* ACanvas, const TRect& R, TkxScrollBarPart APart);
  virtual bool IsButtonHotTrack();
  virtual void NotifyScroll(TScrollCode AScrollCode, int& AScrollPos);
  virtual int GetMinThumbnailSize();

  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  // The look-and-feel's painter for scroll bars: the native one only where the theme serves them.
  TkxCustomLookAndFeelPainter* GetPainter() const;
  // Moves by a scroll code; a track moves the position without telling OnChange.
  void Scroll(TScrollCode AScrollCode);

private:
  friend class TkxScrollBarViewInfo;
  void ApplyCtl3D(bool AValue);
  void EndTracking();
  int GetPositionFromThumbnail();
  void HandleLookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  void HandleThemeChanged();
  void HandleTimer(TObject* ASender);
  bool IsPointerOverPressedPart();
  void ScrollByPart(TkxScrollBarPart APart);
  void UpdateViewInfo();

  void WMEraseBkgnd(TWMEraseBkgnd& AMessage);
  void WMCancelMode(TMessage& AMessage);
  void CMVisibleChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMMouseEnter(TCMMouseEnterLeave& AMessage);
  void CMMouseLeave(TCMMouseEnterLeave& AMessage);
  void CMCtl3DChanged(TMessage& AMessage);
  void CMSysColorChange(TMessage& AMessage);
  void CNCtlColorScrollBar(TMessage& AMessage);
  void CNScroll(TMessage& AMessage);

  TPoint FDownMousePos;
  TScrollBarKind FKind = sbHorizontal;
  TScrollBarInc FLargeChange = 1;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  int FMax = 100;
  int FMin = 0;
  int FPageSize = 0;
  int FPosition = 0;
  bool FRealCtl3D = true;
  int FSavePosition = 0;
  TPoint FSaveThumbnailPos;
  TScrollBarInc FSmallChange = 1;
  TqxThemeChangedNotificator* FThemeChangedNotificator = nullptr;
  TkxTimer* FTimer = nullptr;
  bool FUnlimitedTracking = false;
  TNotifyEvent FOnChange;
  TScrollEvent FOnScroll;
  TkxScrollBarState FState;
  TkxScrollBarViewInfo* FViewInfo = nullptr;
};
