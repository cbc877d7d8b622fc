#pragma once
// The scroll bars of a skinned window that has the system's own (WS_HSCROLL, WS_VSCROLL): laid out
// beside the client area, hit-tested and operated by the library, which sends the window the
// standard scroll messages; the form painter draws them through the skin painter.

#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

#include "controls/kxLookAndFeelPainters.h"

class TkxTimer;
class TqxSkinCustomFormController;
class TqxSkinFormNonClientAreaInfo;
class TqxSkinFormScrollBarsController;
class TqxSkinFormScrollBarViewInfo;

KX_ENUM(TqxSkinFormScrollBar, saeHorzScroll, saeVertScroll);

class TqxSkinFormScrollBarPartViewInfo : public TObject {
  KX_CLASS(TqxSkinFormScrollBarPartViewInfo, TObject)
  TqxSkinFormScrollBarPartViewInfo(TqxSkinFormScrollBarViewInfo* AOwner, TkxScrollBarPart AKind)
      : FKind(AKind), FOwner(AOwner) {}
  const TRect& GetBounds() const { return FBounds; }
  TkxScrollBarPart GetKind() const { return FKind; }
  TqxSkinFormScrollBarViewInfo* GetOwner() const { return FOwner; }
  TkxButtonState GetState() const { return FState; }
  bool GetVisible() const { return FVisible; }

private:
  friend class TqxSkinFormScrollBarViewInfo;
  friend class TqxSkinFormScrollBarsController;
  TRect FBounds;
  TkxScrollBarPart FKind;
  TqxSkinFormScrollBarViewInfo* FOwner;
  TkxButtonState FState = kxbsNormal;
  bool FVisible = true;
};

class TqxSkinFormScrollBarViewInfo : public TObject {
  KX_CLASS(TqxSkinFormScrollBarViewInfo, TObject)
  TqxSkinFormScrollBarViewInfo(TqxSkinFormScrollBarsController* AController, TqxSkinFormScrollBar AKind);
  ~TqxSkinFormScrollBarViewInfo() override;

  const TRect& GetBounds() const { return FBounds; } // window coordinates
  TqxSkinFormScrollBarsController* GetController() const { return FController; }
  const SCROLLBARINFO& GetInfo() const { return FInfo; }
  TqxSkinFormScrollBar GetKind() const { return FKind; }
  bool GetIsHorizontal() const { return FKind == saeHorzScroll; }
  TqxSkinFormScrollBarPartViewInfo* GetPart(TkxScrollBarPart APart) const { return FParts[APart]; }
  bool GetVisible() const { return FVisible; }
  // The first visible part (sbpNone aside) containing P.
  TqxSkinFormScrollBarPartViewInfo* HitTest(const TPoint& P) const;
  void CalculateParts();
  void CalculateStates();

private:
  friend class TqxSkinFormScrollBarsController;
  TRect FBounds;
  TqxSkinFormScrollBarsController* FController;
  SCROLLBARINFO FInfo{};
  TqxSkinFormScrollBar FKind;
  TqxSkinFormScrollBarPartViewInfo* FParts[6]{};
  bool FVisible = false;
};

class TqxSkinFormScrollBarsController : public TObject {
  KX_CLASS(TqxSkinFormScrollBarsController, TObject)
  explicit TqxSkinFormScrollBarsController(TqxSkinCustomFormController* AController);
  ~TqxSkinFormScrollBarsController() override;

  virtual void CalculateScrollArea();
  // Adds the visible bars and the size grip, in screen coordinates.
  void CalculateDrawRegion(HRGN ARegion);
  TqxSkinFormScrollBarPartViewInfo* HitTest(const TPoint& P) const;
  bool HitTest(const TPoint& P, TqxSkinFormScrollBarPartViewInfo*& APart) const;
  // Window coordinates.
  void MouseDown(const TPoint& P);
  void MouseMove(const TPoint& P);
  void MouseUp(const TPoint& P);
  // A bar's background and visible parts, at the bar's bounds on ACanvas.
  void DrawScrollBar(TkxCanvas* ACanvas, TqxSkinFormScrollBar AScrollBar,
                     TkxCustomLookAndFeelPainter* APainter);

  TqxSkinCustomFormController* GetController() const { return FController; }
  // The frame geometry of the controller's window, which the bars lie in.
  TqxSkinFormNonClientAreaInfo* GetViewInfo() const;
  TqxSkinFormScrollBarViewInfo* GetScrollBarViewInfo(TqxSkinFormScrollBar AKind) const {
    return FScrollBarViewInfo[AKind];
  }
  TqxSkinFormScrollBarPartViewInfo* GetHotPart() const { return FHotPart; }
  TqxSkinFormScrollBarPartViewInfo* GetPressedPart() const { return FPressedPart; }
  bool GetIsTracking() const { return FIsTracking; }
  bool GetScrolling() const { return FScrolling; }
  bool GetSizeGripVisible() const;
  const TRect& GetSizeGripBounds() const { return FSizeGripBounds; }
  bool GetHasScrollsArea() const;
  TkxTimer* GetScrollTimer() const { return FScrollTimer; }

protected:
  virtual void DoScroll();
  // The system's information on the window's own bar (OBJID_HSCROLL, OBJID_VSCROLL).
  virtual bool QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo);

private:
  friend class TqxSkinFormScrollBarViewInfo;
  TqxSkinFormScrollBar GetTrackingScrollBarKind() const;
  void ReadScrollBarInfo(TqxSkinFormScrollBarViewInfo* ABar);
  void SetHotPart(TqxSkinFormScrollBarPartViewInfo* AValue);
  void SetPressedPart(TqxSkinFormScrollBarPartViewInfo* AValue);
  void StartTracking(const TPoint& P);
  void Changed();
  TPoint CursorInWindow() const;
  void ScrollTimerHandler(TObject* ASender);
  // False when a handler freed the controller, and the bars with it, meanwhile.
  bool SendScroll(TqxSkinFormScrollBar AKind, WORD ACode, WORD APosition = 0);
  HWND GetWindow() const;

  TqxSkinCustomFormController* FController;
  TqxSkinFormScrollBarPartViewInfo* FHotPart = nullptr;
  bool FIsTracking = false;
  TqxSkinFormScrollBarPartViewInfo* FPressedPart = nullptr;
  TqxSkinFormScrollBarViewInfo* FScrollBarViewInfo[2]{};
  bool FScrolling = false;
  TkxTimer* FScrollTimer = nullptr;
  TRect FSizeGripBounds;
  SCROLLINFO FTrackingAreaInfo{};
  TPoint FTrackingLastPoint;
  float FTrackingScale = 0;
  float FTrackPosition = 0;
};
