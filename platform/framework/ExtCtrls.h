/*
 * Declares a non-visual timer component and a set of simple controls, with each class's start
 * values given beside its fields. Getters return the field as it stands. A setter defined here
 * does no more than store its value or hand it to Assign, while the other setters are only
 * declared. Where a method may change a size or an answer, as in CanResize and CanAutoSize, it
 * does so through reference parameters, so callers must read those back after the call.
 */
#pragma once
// TTimer: a component that fires OnTimer every Interval milliseconds while it is enabled. Its
// ticks come as WM_TIMER to a hidden window of its own, so every message loop serves them.
// Beside it the framework's plain visual controls: the panel with its bevels and caption, the
// picture, the shape, the bevel and the splitter that resizes its neighbour.

#include "platform/framework/Component.h"
#include "platform/framework/Controls.h"
#include "platform/framework/WndMethods.h"

class TTimer : public TComponent {
  KX_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  unsigned GetInterval() const { return FInterval; }
  void SetInterval(unsigned AValue);
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& AValue);

protected:
  // Virtual, so a descendant can replace what a tick does without touching the hidden window or
  // UpdateTimer.
  virtual void Timer();

private:
  void UpdateTimer();
  void WndProc(TMessage& AMessage);

  // Null until the timer is given a window; before that there is nothing a WM_TIMER could be sent
  // to.
  HWND FWindowHandle = nullptr;
  // In milliseconds, so a new timer ticks once a second. TWriter leaves out a value equal to the
  // property's declared default: if that default is 1000 and this start value became 500, a timer
  // set to 1000 would not be stored and would load as 500.
  unsigned FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
};

// Draws AWidth rings inside ARect, top and left in ATopColor, bottom and right in ABottomColor;
// ARect comes back inside the rings.
void Frame3D(TCanvas* ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor, int AWidth);

// --- panels ----------------------------------------------------------------------------------------------

class TCustomPanel : public TCustomPanelBase {
  KX_CLASS(TCustomPanel, TCustomPanelBase)
  explicit TCustomPanel(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int AValue);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  bool GetFullRepaint() const { return FFullRepaint; }
  // Only stores the flag; the call itself asks for no repaint.
  void SetFullRepaint(bool AValue) { FFullRepaint = AValue; }
  bool GetLocked() const { return FLocked; }
  void SetLocked(bool AValue) { FLocked = AValue; }
  void AdjustClientRect(TRect& ARect) override;

protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void CMTextChanged(TMessage& AMessage);
  void CMBorderChanged(TMessage& AMessage);
  void WMWindowPosChanged(TWMWindowPosChanged& AMessage);

private:
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TBevelCut FBevelInner = bvNone;
  // Together with the two fields around it this gives a raised outer bevel of width 1 and no inner
  // one as the start state.
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FShowCaption = true;
  bool FFullRepaint = true;
  bool FLocked = false;
};

// Adds only its class entry and a constructor. The behaviour lives in TCustomPanel, so a change
// there reaches this class too.
class TPanel : public TCustomPanel {
  KX_CLASS(TPanel, TCustomPanel)
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// --- the bevel -------------------------------------------------------------------------------------------

KX_ENUM(TBevelStyle, bsLowered, bsRaised);
// The constants are used unqualified and share the bs prefix with TBevelStyle and TBorderStyle, so
// a name taken by one of the three cannot be given to another. An enumeration property is streamed
// by constant name, so renaming one makes streams that hold the old name fail to load.
KX_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);

class TBevel : public TGraphicControl {
  KX_CLASS(TBevel, TGraphicControl)
  explicit TBevel(TComponent* AOwner);

  TBevelShape GetShape() const { return FShape; }
  void SetShape(TBevelShape AValue);
  TBevelStyle GetStyle() const { return FStyle; }
  void SetStyle(TBevelStyle AValue);

protected:
  void Paint() override;

private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// --- the shape -------------------------------------------------------------------------------------------

KX_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle);

class TShape : public TGraphicControl {
  KX_CLASS(TShape, TGraphicControl)
  explicit TShape(TComponent* AOwner);
  ~TShape() override;

  TShapeType GetShape() const { return FShape; }
  void SetShape(TShapeType AValue);
  TPen* GetPen() const { return FPen; }
  // The caller's pen is not adopted: FPen stays the same object and takes the new values through
  // Assign. A pointer from GetPen therefore stays good after this call.
  void SetPen(TPen* AValue) { FPen->Assign(AValue); }
  TBrush* GetBrush() const { return FBrush; }
  // Works as SetPen does, on the shape's own brush.
  void SetBrush(TBrush* AValue) { FBrush->Assign(AValue); }
  void StyleChanged(TObject* ASender);

protected:
  void Paint() override;

private:
  TShapeType FShape = stRectangle;
  // This pointer and FBrush have no start value, so the constructor must set both before a getter
  // or setter is used; the setters dereference them without a check.
  TPen* FPen;
  TBrush* FBrush;
};

// --- the image -------------------------------------------------------------------------------------------

class TImage : public TGraphicControl {
  KX_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture* GetPicture() const { return FPicture; }
  // Passes the value to the image's own picture, so FPicture keeps its identity and the argument
  // stays with the caller.
  void SetPicture(TPicture* AValue) { FPicture->Assign(AValue); }
  // A canvas to draw the picture on; an empty picture becomes a bitmap of the control's size.
  // Raises EInvalidOperation when the picture is not a bitmap.
  TCanvas* GetCanvas();
  bool GetCenter() const { return FCenter; }
  void SetCenter(bool AValue);
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool AValue);
  bool GetProportional() const { return FProportional; }
  void SetProportional(bool AValue);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
  // Stores the flag without asking for a repaint, unlike a setter that would have to redraw for
  // its effect to show.
  void SetIncrementalDisplay(bool AValue) { FIncrementalDisplay = AValue; }
  // Where the picture is drawn in the client area.
  TRect DestRect();

protected:
  void Paint() override;
  bool CanAutoSize(int& ANewWidth, int& ANewHeight) override;

private:
  void PictureChanged(TObject* ASender);
  // Has no start value: the constructor must set it before SetPicture, which dereferences it at
  // once.
  TPicture* FPicture;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FIncrementalDisplay = false;
  bool FDrawing = false;
};

// --- the splitter ----------------------------------------------------------------------------------------

KX_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern);
using TCanResizeSplitterEvent = TMethodEvent<TObject*, int&, bool&>;

// Dragged with the mouse, it resizes the aligned control on its near side (left of a left-aligned
// splitter, above a top-aligned one, and so on).
class TSplitter : public TGraphicControl {
  KX_CLASS(TSplitter, TGraphicControl)
  explicit TSplitter(TComponent* AOwner);
  ~TSplitter() override;

  bool GetAutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool AValue) { FAutoSnap = AValue; }
  bool GetBeveled() const { return FBeveled; }
  void SetBeveled(bool AValue);
  int GetMinSize() const { return FMinSize; }
  void SetMinSize(int AValue);
  TResizeStyle GetResizeStyle() const { return FResizeStyle; }
  // Only stores the style; nothing is drawn or resized by the call.
  void SetResizeStyle(TResizeStyle AValue) { FResizeStyle = AValue; }
  const TCanResizeSplitterEvent& GetOnCanResize() const { return FOnCanResize; }
  // The handler gets the sender, the proposed size and a flag, the last two by reference, so it
  // can alter the size as well as answer yes or no.
  void SetOnCanResize(const TCanResizeSplitterEvent& AValue) { FOnCanResize = AValue; }
  const TNotifyEvent& GetOnMoved() const { return FOnMoved; }
  void SetOnMoved(const TNotifyEvent& AValue) { FOnMoved = AValue; }
  const TNotifyEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TNotifyEvent& AValue) { FOnPaint = AValue; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  using TControl::CanResize;
  using TControl::DoCanResize;
  // A one-size form beside TControl's own. Declaring it would hide the inherited overloads under
  // C++ name lookup, which is why the using declarations above bring them back. This one is
  // virtual and DoCanResize is not, so a descendant changes the decision here.
  virtual bool CanResize(int& ANewSize);
  bool DoCanResize(int& ANewSize);
  void RequestAlignChanged();
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  TControl* FindControl();
  // Has two results, both returned through references: the size for the neighbour and the split
  // offset.
  void CalcSplitSize(int X, int Y, int& ANewSize, int& ASplit);
  void UpdateControlSize();
  void DrawLine();
  void StopSizing();

  TControl* FControl = nullptr;
  TPoint FDownPos{};
  int FMaxSize = 0;
  // The start value of the minimum size, 30, stands until SetMinSize is called.
  int FMinSize = 30;
  int FNewSize = 0;
  // Starts at -1, which no real control size can be, so it cannot be mistaken for a remembered
  // size.
  int FOldSize = -1;
  int FSplit = 0;
  bool FAutoSnap = true;
  bool FBeveled = false;
  bool FLineVisible = false;
  int FLineX = 0;
  int FLineY = 0;
  TResizeStyle FResizeStyle = rsPattern;
  TCanResizeSplitterEvent FOnCanResize;
  TNotifyEvent FOnMoved;
  TNotifyEvent FOnPaint;
};
