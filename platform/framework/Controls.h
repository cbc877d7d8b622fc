#pragma once
// The visual controls: TControl (a rectangle on a parent, windowless unless a descendant gives it
// a window), TWinControl (a window of the window system), TCustomControl and TGraphicControl
// (painted through a canvas), and what they share: alignment, anchors, constraints, margins,
// drag-and-drop objects and the mouse object.
//
// Messages reach a control through WindowProc (WndProc by default), which dispatches them to the
// class's handler table and from there to DefaultHandler; a window's procedure is the control's
// MainWndProc, which sends any exception to the application's exception handler.

#include <functional>
#include <vector>

#include "platform/framework/ActnList.h"
#include "platform/framework/Component.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Types.h"
#include "platform/framework/WndMethods.h"

class TControl;
class TWinControl;
class TCustomForm;
class TDragObject;
class TDragImageList;
class TDragDockObject;

KX_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
using TAlignSet = TSet<TAlign>;
KX_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom);
using TAnchors = TSet<TAnchorKind>;
KX_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
        csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
        csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
        csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins, csGestures,
        csPaintBlackOpaqueOnGlass, csOverrideStylePaint);
using TControlStyle = TSet<TControlStyleItem>;
KX_ENUM(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
        csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning,
        csRecreating, csAligning, csGlassPaint, csPrintClient);
using TControlState = TSet<TControlStateItem>;
KX_ENUM(TDragMode, dmManual, dmAutomatic);
KX_ENUM(TDragKind, dkDrag, dkDock);
KX_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove);
KX_ENUM(TDockOrientation, doNoOrient, doHorizontal, doVertical);
KX_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly);
KX_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);
using TBorderStyle = TFormBorderStyle;
KX_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace);
KX_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);
// Which stored sides of a control are still to be scaled once it is read.
KX_ENUM(TScalingFlag, sfLeft, sfTop, sfWidth, sfHeight, sfFont, sfDesignSize);
using TScalingFlags = TSet<TScalingFlag>;
KX_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);
using TLeftRight = TAlignment;
KX_ENUM(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter);
// The input-method mode a window asks for while it has the focus, and the name of the input
// method's keyboard layout. Only kept: the platform has no input method.
KX_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
        imSHanguel, imHanguel);
using TImeName = String;

using TCursor = short;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

using TMouseEvent = TMethodEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TMethodEvent<TObject*, TShiftState, int, int>;
using TMouseWheelEvent = TMethodEvent<TObject*, TShiftState, int, TPoint, bool&>;
using TMouseWheelUpDownEvent = TMethodEvent<TObject*, TShiftState, TPoint, bool&>;
using TKeyEvent = TMethodEvent<TObject*, WORD&, TShiftState>;
using TKeyPressEvent = TMethodEvent<TObject*, char16_t&>;
using TContextPopupEvent = TMethodEvent<TObject*, TPoint, bool&>;
using TDragOverEvent = TMethodEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TDragDropEvent = TMethodEvent<TObject*, TObject*, int, int>;
using TStartDragEvent = TMethodEvent<TObject*, TDragObject*&>;
using TEndDragEvent = TMethodEvent<TObject*, TObject*, int, int>;
using TCanResizeEvent = TMethodEvent<TObject*, int&, int&, bool&>;
using TConstrainedResizeEvent = TMethodEvent<TObject*, int&, int&, int&, int&>;
using TStartDockEvent = TMethodEvent<TObject*, TDragDockObject*&>;
using TDockDropEvent = TMethodEvent<TObject*, TDragDockObject*, int, int>;
using TDockOverEvent = TMethodEvent<TObject*, TDragDockObject*, int, int, TDragState, bool&>;
using TUnDockEvent = TMethodEvent<TObject*, TControl*, TWinControl*, bool&>;
using TGetSiteInfoEvent = TMethodEvent<TObject*, TControl*, TRect&, TPoint, bool&>;
using TAlignPositionEvent = TMethodEvent<TWinControl*, TControl*, int&, int&, int&, int&, TRect&>;

// What CreateWnd passes to the window system.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};
  String WinClassName;
};

// --- size constraints, margins, padding ------------------------------------------------------------

class TSizeConstraints : public TPersistent {
  KX_CLASS(TSizeConstraints, TPersistent)
  explicit TSizeConstraints(TControl* AControl) : FControl(AControl) {}

  int GetMaxHeight() const { return FMaxHeight; }
  int GetMaxWidth() const { return FMaxWidth; }
  int GetMinHeight() const { return FMinHeight; }
  int GetMinWidth() const { return FMinWidth; }
  void SetMaxHeight(int AValue);
  void SetMaxWidth(int AValue);
  void SetMinHeight(int AValue);
  void SetMinWidth(int AValue);
  TControl* GetControl() const { return FControl; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  void AssignTo(TPersistent* ADest) override;
  virtual void Change();

private:
  friend class TControl;
  TControl* FControl;
  int FMaxHeight = 0;
  int FMaxWidth = 0;
  int FMinHeight = 0;
  int FMinWidth = 0;
  TNotifyEvent FOnChange;
};

// Four distances around a rectangle; margins keep a control apart from its neighbours when it is
// aligned with margins, padding keeps a parent's aligned children off its edges.
class TMargins : public TPersistent {
  KX_CLASS(TMargins, TPersistent)
  explicit TMargins(TControl* AControl);

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetRight() const { return FRight; }
  int GetBottom() const { return FBottom; }
  void SetLeft(int AValue) { SetMargin(FLeft, AValue); }
  void SetTop(int AValue) { SetMargin(FTop, AValue); }
  void SetRight(int AValue) { SetMargin(FRight, AValue); }
  void SetBottom(int AValue) { SetMargin(FBottom, AValue); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
  TControl* GetControl() const { return FControl; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  // The control's bounds grown by the margins.
  void SetControlBounds(int ALeft, int ATop, int AWidth, int AHeight, bool AAligning = false);
  void SetControlBounds(const TRect& ARect, bool AAligning = false);
  static TRect InitDefaults(TMargins* AMargins);

protected:
  void AssignTo(TPersistent* ADest) override;
  virtual void Change();
  virtual int DefaultValue() const { return 3; }

private:
  void SetMargin(int& AField, int AValue);
  TControl* FControl;
  int FLeft = 3;
  int FTop = 3;
  int FRight = 3;
  int FBottom = 3;
  TNotifyEvent FOnChange;
};

class TPadding : public TMargins {
  KX_CLASS(TPadding, TMargins)
  explicit TPadding(TControl* AControl);

protected:
  int DefaultValue() const override { return 0; }
};

// --- drag and drop ----------------------------------------------------------------------------------

class TDragObject : public TObject {
  KX_CLASS(TDragObject, TObject)
  TDragObject() = default;

  virtual void Assign(TDragObject* ASource);
  virtual void Finished(TObject* ATarget, int X, int Y, bool AAccepted);
  virtual String GetName() { return ClassName(); }
  virtual void HideDragImage() {}
  virtual void ShowDragImage() {}
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual TCursor GetDragCursor(bool AAccepted, int X, int Y);
  // Called once the drop or cancel has been announced; frees the object when the framework made it.
  virtual void EndDrag(TObject*, int, int) {}

  bool GetAlwaysShowDragImages() const { return FAlwaysShowDragImages; }
  void SetAlwaysShowDragImages(bool AValue) { FAlwaysShowDragImages = AValue; }
  bool GetCancelling() const { return FCancelling; }
  void SetCancelling(bool AValue) { FCancelling = AValue; }
  HWND GetDragHandle() const { return FDragHandle; }
  void SetDragHandle(HWND AValue) { FDragHandle = AValue; }
  TPoint GetDragPos() const { return FDragPos; }
  void SetDragPos(TPoint AValue) { FDragPos = AValue; }
  TPoint GetDragTargetPos() const { return FDragTargetPos; }
  void SetDragTargetPos(TPoint AValue) { FDragTargetPos = AValue; }
  TObject* GetDragTarget() const { return FDragTarget; }
  void SetDragTarget(TObject* AValue) { FDragTarget = AValue; }
  bool GetDropped() const { return FDropped; }
  bool GetMouseDeltaX() const { return FMouseDeltaX; }
  bool GetMouseDeltaY() const { return FMouseDeltaY; }

protected:
  friend class TControl;
  friend void DragTo(const TPoint&);
  friend void DragDone(bool);
  bool FAlwaysShowDragImages = false;
  bool FCancelling = false;
  HWND FDragHandle = nullptr;
  TPoint FDragPos{};
  TPoint FDragTargetPos{};
  TObject* FDragTarget = nullptr;
  bool FDropped = false;
  double FMouseDeltaX = 0;
  double FMouseDeltaY = 0;
  bool FRightClickCancels = false;
};

// A drag object the framework frees itself once the drag is over.
class TDragObjectEx : public TDragObject {
  KX_CLASS(TDragObjectEx, TDragObject)
  TDragObjectEx() = default;
};

class TBaseDragControlObject : public TDragObject {
  KX_CLASS(TBaseDragControlObject, TDragObject)
  using TCreateArgs = std::tuple<TControl*>;
  explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
  void Assign(TDragObject* ASource) override;
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* AValue) { FControl = AValue; }
  void EndDrag(TObject* ATarget, int X, int Y) override;

protected:
  virtual void EndDragControl(TObject* ATarget, int X, int Y);

private:
  TControl* FControl;
};

class TDragControlObject : public TBaseDragControlObject {
  KX_CLASS(TDragControlObject, TBaseDragControlObject)
  explicit TDragControlObject(TControl* AControl) : TBaseDragControlObject(AControl) {}
  TDragImageList* GetDragImages() override;
  TCursor GetDragCursor(bool AAccepted, int X, int Y) override;
  void HideDragImage() override;
  void ShowDragImage() override;
};

using TDragControlObjectClass = TClassOf<TDragControlObject>;

class TDragControlObjectEx : public TDragControlObject {
  KX_CLASS(TDragControlObjectEx, TDragControlObject)
  explicit TDragControlObjectEx(TControl* AControl) : TDragControlObject(AControl) {}
};

// What a docking drag carries: the control and where it would go, in screen coordinates.
class TDragDockObject : public TBaseDragControlObject {
  KX_CLASS(TDragDockObject, TBaseDragControlObject)
  explicit TDragDockObject(TControl* AControl) : TBaseDragControlObject(AControl) {}
  TRect GetDockRect() const { return FDockRect; }
  void SetDockRect(const TRect& AValue) { FDockRect = AValue; }
  TAlign GetDropAlign() const { return FDropAlign; }
  void SetDropAlign(TAlign AValue) { FDropAlign = AValue; }
  TControl* GetDropOnControl() const { return FDropOnControl; }
  void SetDropOnControl(TControl* AValue) { FDropOnControl = AValue; }
  bool GetFloating() const { return FFloating; }
  void SetFloating(bool AValue) { FFloating = AValue; }

protected:
  // The control hears OnEndDock rather than OnEndDrag.
  void EndDragControl(TObject* ATarget, int X, int Y) override;

private:
  TRect FDockRect;
  TAlign FDropAlign = alNone;
  TControl* FDropOnControl = nullptr;
  bool FFloating = false;
};

// CM_DRAG's record.
struct TDragRec {
  TPoint Pos;
  TDragObject* Source;
  TObject* Target;
  bool Docking;
};

struct TDockNotifyRec {
  UINT ClientMsg;
  WPARAM MsgWParam;
  LPARAM MsgLParam;
};

// The drag in progress, if any. A drag object the control supplied itself reaches the targets'
// DragOver and DragDrop as their source; one the framework made stands for its control there.
TDragObject* DragObject();
bool IsDragging();
// Moves the drag to a screen point (from the drag's mouse loop; tests call it to step a drag).
void DragTo(const TPoint& APos);
void DragDone(bool ADrop);
// Also from the start-drag event: the drag then never begins.
void CancelDrag();
// The control that would take a drop at a screen point.
TControl* FindDragTarget(const TPoint& APos, bool AAllowDisabled);

// --- the control's action link --------------------------------------------------------------------

// A control shows its action's caption, enabled state, hint and visibility while it still shows
// the action's value, and its OnClick is the action's OnExecute while it still is.
class TControlActionLink : public TActionLink {
  KX_CLASS(TControlActionLink, TActionLink)
  explicit TControlActionLink(TObject* AClient);

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHint(const String& AValue) override;
  void SetVisible(bool AValue) override;
  void SetOnExecute(const TNotifyEvent& AValue) override;
  // Adds the action's shortcut to the hint ("%s (%s)") when the application shows shortcuts in
  // hints and the action's OnHint lets the hint show. False would keep the hint from showing.
  virtual bool DoShowHint(String& AHintStr);

protected:
  void AssignClient(TObject* AClient) override;
  TControl* FClient = nullptr;
};
using TControlActionLinkClass = TClassOf<TControlActionLink>;

// --- the control ---------------------------------------------------------------------------------

class TControl : public TComponent {
  KX_CLASS(TControl, TComponent)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  // Messages.
  virtual void WndProc(TMessage& AMessage);
  void DefaultHandler(TMessage& AMessage) override;
  LRESULT Perform(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);
  template <class P> LRESULT Perform(UINT AMsg, WPARAM AWParam, P* ALParam) {
    return Perform(AMsg, AWParam, reinterpret_cast<LPARAM>(ALParam));
  }
  const TWndMethod& GetWindowProc() const { return FWindowProc; }
  void SetWindowProc(const TWndMethod& AValue) { FWindowProc = AValue; }

  // Parent and geometry.
  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  TComponent* GetParentComponent() override;
  // A control read from a stored definition lies on the control it was stored under.
  void ReadState(TReader* AReader) override;
  bool HasParent() override { return FParent != nullptr; }
  void SetParentComponent(TComponent* AValue) override;
  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int AValue) { SetBounds(AValue, FTop, FWidth, FHeight); }
  void SetTop(int AValue) { SetBounds(FLeft, AValue, FWidth, FHeight); }
  void SetWidth(int AValue) { SetBounds(FLeft, FTop, AValue, FHeight); }
  void SetHeight(int AValue) { SetBounds(FLeft, FTop, FWidth, AValue); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect GetBoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& ARect) { SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }
  virtual TRect GetClientRect();
  int GetClientWidth() { return GetClientRect().Right; }
  int GetClientHeight() { return GetClientRect().Bottom; }
  void SetClientWidth(int AValue);
  void SetClientHeight(int AValue);
  void SetClientSize(TPoint AValue);
  virtual TPoint GetClientOrigin();
  TPoint ClientToScreen(TPoint APoint);
  TPoint ScreenToClient(TPoint APoint);
  TPoint ClientToParent(TPoint APoint, TWinControl* AParent = nullptr);
  TPoint ParentToClient(TPoint APoint, TWinControl* AParent = nullptr);

  // Alignment, anchors, constraints, size.
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign AValue);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors AValue);
  TSizeConstraints* GetConstraints() const { return FConstraints; }
  void SetConstraints(TSizeConstraints* AValue) { FConstraints->Assign(AValue); }
  TMargins* GetMargins() const { return FMargins; }
  void SetMargins(TMargins* AValue) { FMargins->Assign(AValue); }
  bool GetAlignWithMargins() const { return FControlStyle.Contains(csAlignWithMargins); }
  void SetAlignWithMargins(bool AValue);
  bool GetAutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool AValue);
  virtual bool CanAutoSize(int& ANewWidth, int& ANewHeight);
  virtual bool CanResize(int& ANewWidth, int& ANewHeight);
  virtual void ConstrainedResize(int& AMinWidth, int& AMinHeight, int& AMaxWidth, int& AMaxHeight);
  void AdjustSize();
  // Asks the parent to lay out its children again; a control may hold such requests back.
  virtual void RequestAlign();
  // The anchor rules follow the control's current position and its parent's size.
  void UpdateAnchorRules();
  TPoint GetExplicitSize() const { return TPoint{FExplicitWidth, FExplicitHeight}; }

  // State.
  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool AValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool AValue);
  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle AValue) { FControlStyle = AValue; }
  TControlState GetControlState() const { return FControlState; }
  void SetControlState(TControlState AValue) { FControlState = AValue; }
  bool IsControlVisible() const;

  // Appearance.
  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool AValue);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool AValue);
  TBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool AValue);
  bool UseRightToLeftAlignment() const { return false; }
  bool UseRightToLeftReading() const { return false; }
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  // The help topic of the control; 0 for none.
  int GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(int AValue) { FHelpContext = AValue; }
  // The pop-up menu component (a TPopupMenu once the menus exist); freeing it clears the property.
  virtual TComponent* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* AValue);
  TDragMode GetDragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode AValue) { FDragMode = AValue; }
  TDragKind GetDragKind() const { return FDragKind; }
  void SetDragKind(TDragKind AValue) { FDragKind = AValue; }
  TCursor GetDragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor AValue) { FDragCursor = AValue; }
  bool GetIsControl() const { return FIsControl; }
  void SetIsControl(bool AValue) { FIsControl = AValue; }
  bool GetDesktopFont() const { return FDesktopFont; }
  void SetDesktopFont(bool AValue);

  // Text.
  String GetText();
  void SetText(const String& AValue);
  String GetCaption() { return GetText(); }
  void SetCaption(const String& AValue) { SetText(AValue); }
  int GetTextLen();
  int GetTextBuf(char16_t* ABuffer, int ABufSize);
  void SetTextBuf(const char16_t* ABuffer);

  // Painting.
  virtual void Invalidate();
  virtual void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Topmost: the last of the parent's list of its kind (windowed or not), which is painted above.
  virtual void SetZOrder(bool ATopMost);

  // Mouse, drag.
  void BeginDrag(bool AImmediate, int AThreshold = -1);
  void EndDrag(bool ADrop);
  bool Dragging() const;
  virtual bool MouseCapture() const;
  void SetMouseCapture(bool AValue);
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Drag events, fired by the drag machinery.
  virtual void DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept);
  virtual void DragDrop(TObject* ASource, int X, int Y);
  virtual void DoEndDrag(TObject* ATarget, int X, int Y);
  virtual void DoStartDrag(TDragObject*& ADragObject);

  // Actions. The control's OnClick, caption, enabled state, hint and visibility follow the action
  // while they are linked; a freed action leaves the control.
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* AValue);
  TControlActionLink* GetActionLink() const { return FActionLink; }
  // Lets the action update itself (its OnUpdate); the form calls it while the application idles.
  virtual void InitiateAction();

  // Scaling and misc.
  virtual void ChangeScale(int AM, int AD);
  virtual TCustomForm* GetParentFormOf() const;
  HWND GetParentWindowHandle() const;
  virtual void Click();
  virtual void DblClick();

  // Events.
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }
  const TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(const TNotifyEvent& AValue) { FOnDblClick = AValue; }
  const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(const TMouseEvent& AValue) { FOnMouseDown = AValue; }
  const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(const TMouseMoveEvent& AValue) { FOnMouseMove = AValue; }
  const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(const TMouseEvent& AValue) { FOnMouseUp = AValue; }
  const TMouseWheelEvent& GetOnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(const TMouseWheelEvent& AValue) { FOnMouseWheel = AValue; }
  const TMouseWheelUpDownEvent& GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(const TMouseWheelUpDownEvent& AValue) { FOnMouseWheelDown = AValue; }
  const TMouseWheelUpDownEvent& GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(const TMouseWheelUpDownEvent& AValue) { FOnMouseWheelUp = AValue; }
  const TNotifyEvent& GetOnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(const TNotifyEvent& AValue) { FOnMouseEnter = AValue; }
  const TNotifyEvent& GetOnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(const TNotifyEvent& AValue) { FOnMouseLeave = AValue; }
  const TNotifyEvent& GetOnResize() const { return FOnResize; }
  void SetOnResize(const TNotifyEvent& AValue) { FOnResize = AValue; }
  const TContextPopupEvent& GetOnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(const TContextPopupEvent& AValue) { FOnContextPopup = AValue; }
  const TDragOverEvent& GetOnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(const TDragOverEvent& AValue) { FOnDragOver = AValue; }
  const TDragDropEvent& GetOnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(const TDragDropEvent& AValue) { FOnDragDrop = AValue; }
  const TStartDragEvent& GetOnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(const TStartDragEvent& AValue) { FOnStartDrag = AValue; }
  const TEndDragEvent& GetOnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(const TEndDragEvent& AValue) { FOnEndDrag = AValue; }
  const TStartDockEvent& GetOnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(const TStartDockEvent& AValue) { FOnStartDock = AValue; }
  const TEndDragEvent& GetOnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(const TEndDragEvent& AValue) { FOnEndDock = AValue; }

  // Docking. A control docked into a dock site is one of the site's dock clients; the site it
  // leaves is asked first (DoUnDock) and may refuse, which changes nothing and answers False.
  TWinControl* GetHostDockSite() const { return FHostDockSite; }
  void SetHostDockSite(TWinControl* AValue);
  // A form without a parent, or a control whose host is a floating dock form.
  bool GetFloating() const;
  // The size it takes when it floats: its size when it was last docked or floated.
  int GetUndockWidth() const { return FUndockWidth > 0 ? FUndockWidth : FWidth; }
  int GetUndockHeight() const { return FUndockHeight > 0 ? FUndockHeight : FHeight; }
  // Docks into the site; a null site floats the control at its undocked size.
  bool ManualDock(TWinControl* ANewDockSite, TControl* ADropControl = nullptr, TAlign AControlSide = alNone);
  // Floats at a screen rectangle: a form as a window of its own, any other control in a floating
  // dock form.
  bool ManualFloat(const TRect& AScreenPos);
  // Becomes a dock client of the site at ARect (the site's client coordinates), or floats at
  // ARect on the screen for a null site; the site it leaves hears of it (CM_UNDOCKCLIENT).
  virtual void Dock(TWinControl* ANewDockSite, const TRect& ARect);
  const TCanResizeEvent& GetOnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(const TCanResizeEvent& AValue) { FOnCanResize = AValue; }
  const TConstrainedResizeEvent& GetOnConstrainedResize() const { return FOnConstrainedResize; }
  void SetOnConstrainedResize(const TConstrainedResizeEvent& AValue) { FOnConstrainedResize = AValue; }

  // The window-system side: a windowless control has none.
  virtual bool HasHandle() const { return false; }
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  void SetName(const String& AValue) override;

protected:
  friend class TWinControl;
  friend class TMargins;
  friend class TSizeConstraints;
  friend class TApplication;
  friend class TCustomForm;
  friend void DragTo(const TPoint&);
  friend void DragDone(bool);
  friend class TControlActionLink;
  friend class TDragDockObject;

  virtual TControlActionLinkClass GetActionLinkClass() const;
  // With ACheckDefaults (the action is being loaded) only the control's values that are still
  // their defaults take the action's.
  virtual void ActionChange(TObject* ASender, bool ACheckDefaults);
  void DoActionChange(TObject* ASender);
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;

  virtual void Changed();
  virtual void Resize();
  virtual void SetParentBackground(bool) {}
  virtual void DoConstraintsChange(TObject* ASender);
  virtual void DoMarginChange(TObject* ASender);
  virtual void DoConstrainedResize(int& ANewWidth, int& ANewHeight);
  virtual bool DoCanAutoSize(int& ANewWidth, int& ANewHeight);
  virtual bool DoCanResize(int& ANewWidth, int& ANewHeight);
  virtual void FontChanged(TObject* ASender);
  virtual void SetZOrderPosition(int APosition);
  virtual void VisibleChanging() {}
  virtual bool GetClientOriginIsOwnWindow() const { return false; }

  // Mouse input, the dynamic methods descendants override.
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual void MouseMove(TShiftState AShift, int X, int Y);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos);
  virtual bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos);
  virtual bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos);
  virtual void DoContextPopup(TPoint AMousePos, bool& AHandled);
  virtual void MouseEnter() { InvokeEvent(FOnMouseEnter, this); }
  virtual void MouseLeave() { InvokeEvent(FOnMouseLeave, this); }
  virtual void BeginAutoDrag();
  virtual void DragCanceled() {}
  virtual void PositionDockRect(TDragDockObject*) {}
  // Moves the control into the site (its parent) or, for a null site, out into its own window.
  virtual void DoDock(TWinControl* ANewDockSite, TRect& ARect);
  virtual void DoStartDock(TDragObject*& ADragObject);
  virtual void DoEndDock(TObject* ATarget, int X, int Y);
  // Tells the host dock site of a message the client handled (CM_DOCKNOTIFICATION).
  void SendDockNotification(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  virtual void UpdateBoundsRect(const TRect& ARect);
  void InvalidateControl(bool AIsVisible, bool AIsOpaque);
  bool CheckNewSize(int& ANewWidth, int& ANewHeight);
  // Sends a message to the parent form's windowed chain starting at the parent.
  void SendCancelMode(TControl* ASender);

  // Message handlers.
  void WMLButtonDown(TWMMouse& AMessage);
  void WMRButtonDown(TWMMouse& AMessage);
  void WMMButtonDown(TWMMouse& AMessage);
  void WMLButtonDblClk(TWMMouse& AMessage);
  void WMRButtonDblClk(TWMMouse& AMessage);
  void WMMButtonDblClk(TWMMouse& AMessage);
  void WMLButtonUp(TWMMouse& AMessage);
  void WMRButtonUp(TWMMouse& AMessage);
  void WMMButtonUp(TWMMouse& AMessage);
  void WMMouseMove(TWMMouse& AMessage);
  void WMMouseWheel(TWMMouseWheel& AMessage);
  void WMContextMenu(TWMContextMenu& AMessage);
  void WMWindowPosChanged(TWMWindowPosChanged& AMessage);
  void WMCancelMode(TWMNoParams& AMessage);
  void CMVisibleChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMColorChanged(TMessage& AMessage);
  void CMParentFontChanged(TMessage& AMessage);
  void CMParentColorChanged(TMessage& AMessage);
  void CMParentShowHintChanged(TMessage& AMessage);
  void CMParentBiDiModeChanged(TMessage& AMessage);
  void CMHitTest(TCMHitTest& AMessage);
  void CMMouseEnter(TCMMouseEnterLeave& AMessage);
  void CMMouseLeave(TCMMouseEnterLeave& AMessage);
  void CMMouseWheel(TCMMouseWheel& AMessage);
  void CMHintShow(TCMHintShow& AMessage);
  void CMDesignHitTest(TCMDesignHitTest& AMessage);
  void CMDrag(TCMDrag& AMessage);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  int FExplicitLeft = 0;
  int FExplicitTop = 0;
  int FExplicitWidth = 0;
  int FExplicitHeight = 0;
  TControlStyle FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  TControlState FControlState;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FParentColor = true;
  bool FParentShowHint = true;
  bool FParentBiDiMode = true;
  bool FShowHint = false;
  bool FAutoSize = false;
  bool FDesktopFont = false;
  bool FIsControl = false;
  bool FAnchorMove = false;
  bool FAligning = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors = {akLeft, akTop};
  TPoint FAnchorRules{};
  TPoint FOriginalParentSize{};
  TSizeConstraints* FConstraints = nullptr;
  TMargins* FMargins = nullptr;
  TFont* FFont = nullptr;
  TColor FColor = clWindow;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  String FText;
  String FHint;
  int FHelpContext = 0;
  TComponent* FPopupMenu = nullptr;
  TControlActionLink* FActionLink = nullptr;
  TWndMethod FWindowProc;
  int FScalingFlags = 0;

  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseUp;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  TMouseWheelUpDownEvent FOnMouseWheelUp;
  TNotifyEvent FOnMouseEnter;
  TNotifyEvent FOnMouseLeave;
  TNotifyEvent FOnResize;
  TContextPopupEvent FOnContextPopup;
  TDragOverEvent FOnDragOver;
  TDragDropEvent FOnDragDrop;
  TStartDragEvent FOnStartDrag;
  TEndDragEvent FOnEndDrag;
  TCanResizeEvent FOnCanResize;
  TConstrainedResizeEvent FOnConstrainedResize;
  TStartDockEvent FOnStartDock;
  TEndDragEvent FOnEndDock;
  TWinControl* FHostDockSite = nullptr;
  int FUndockWidth = 0;
  int FUndockHeight = 0;

private:
  void DoMouseDown(TWMMouse& AMessage, TMouseButton AButton, TShiftState AShift);
  void DoMouseUp(TWMMouse& AMessage, TMouseButton AButton);
  void DoBeginDrag(bool AImmediate, int AThreshold);
  bool FromParentFont = false;
};
using TControlClass = TClassOf<TControl>;

// --- the windowed control ------------------------------------------------------------------------

class TWinControl : public TControl {
  KX_CLASS(TWinControl, TControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // The window.
  HWND GetHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  bool HasHandle() const override { return FHandle != nullptr; }
  void HandleNeeded();
  HWND GetParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND AValue);
  bool GetShowing() const { return FShowing; }
  void RecreateWnd();
  void DefaultHandler(TMessage& AMessage) override;
  void WndProc(TMessage& AMessage) override;
  // The window procedure the window system calls: WindowProc with exceptions going to the
  // application's handler.
  void MainWndProc(TMessage& AMessage);
  WNDPROC GetDefWndProc() const { return FDefWndProc; }
  void SetDefWndProc(WNDPROC AValue) { FDefWndProc = AValue; }

  // Children.
  int GetControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* GetControl(int AIndex) const;
  bool ContainsControl(TControl* AControl) const;
  TControl* ControlAtPos(TPoint APos, bool AAllowDisabled, bool AAllowWinControls = false,
                         bool AAllLevels = false);
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void Broadcast(TMessage& AMessage);
  void NotifyControls(UINT AMsg);
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  TWinControl* FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop,
                               bool ACheckParent);
  // The tab stops inside, in tab order, each followed by its own; a control may take itself out.
  virtual void GetTabOrderList(std::vector<TWinControl*>& AList);
  void SelectFirst();
  void SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop);

  // Layout.
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel != 0; }
  void ReAlign() { Realign(); }
  virtual void AlignControls(TControl* AControl, TRect& ARect);
  virtual void AdjustClientRect(TRect& ARect);
  TPadding* GetPadding() const { return FPadding; }
  void SetPadding(TPadding* AValue) { FPadding->Assign(AValue); }
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int AValue);
  TRect GetClientRect() override;
  TPoint GetClientOrigin() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool GetDockSite() const { return FDockSite; }
  void SetDockSite(bool AValue) { FDockSite = AValue; }
  bool GetUseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool AValue) { FUseDockManager = AValue; }
  int GetDockClientCount() const { return static_cast<int>(FDockClients.size()); }
  TControl* GetDockClients(int AIndex) const { return FDockClients.at(static_cast<std::size_t>(AIndex)); }
  // Docking, the dynamic methods: a drop docks the source's control here (CM_DOCKCLIENT), then
  // OnDockDrop; OnDockOver may refuse a drag over the site; the site's influence is its window
  // rectangle, and OnGetSiteInfo may change it or refuse.
  virtual void DockDrop(TDragDockObject* ASource, int X, int Y);
  virtual void DockOver(TDragDockObject* ASource, int X, int Y, TDragState AState, bool& AAccept);
  virtual void GetSiteInfo(TControl* AClient, TRect& AInfluenceRect, TPoint AMousePos, bool& ACanDock);
  const TDockDropEvent& GetOnDockDrop() const { return FOnDockDrop; }
  void SetOnDockDrop(const TDockDropEvent& AValue) { FOnDockDrop = AValue; }
  const TDockOverEvent& GetOnDockOver() const { return FOnDockOver; }
  void SetOnDockOver(const TDockOverEvent& AValue) { FOnDockOver = AValue; }
  const TUnDockEvent& GetOnUnDock() const { return FOnUnDock; }
  void SetOnUnDock(const TUnDockEvent& AValue) { FOnUnDock = AValue; }
  const TGetSiteInfoEvent& GetOnGetSiteInfo() const { return FOnGetSiteInfo; }
  void SetOnGetSiteInfo(const TGetSiteInfoEvent& AValue) { FOnGetSiteInfo = AValue; }
  const TAlignPositionEvent& GetOnAlignPosition() const { return FOnAlignPosition; }
  void SetOnAlignPosition(const TAlignPositionEvent& AValue) { FOnAlignPosition = AValue; }

  // Focus.
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  int GetTabOrder() const;
  void SetTabOrder(int AValue);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool AValue);
  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool AValue);
  bool GetParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool AValue) { FParentDoubleBuffered = AValue; }
  bool GetParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  void SetParentBackground(bool AValue) override;
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue);
  bool GetParentCtl3D() const { return FParentCtl3D; }
  // Back on: the parent's Ctl3D again.
  void SetParentCtl3D(bool AValue);
  TImeMode GetImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode AValue) { FImeMode = AValue; }
  const TImeName& GetImeName() const { return FImeName; }
  void SetImeName(const TImeName& AValue) { FImeName = AValue; }

  // Painting.
  TBrush* GetBrush() const { return FBrush; }
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  void PaintTo(HDC ADC, int X, int Y);
  void PaintTo(TCanvas* ACanvas, int X, int Y);

  // Keys.
  const TNotifyEvent& GetOnEnter() const { return FOnEnter; }
  void SetOnEnter(const TNotifyEvent& AValue) { FOnEnter = AValue; }
  const TNotifyEvent& GetOnExit() const { return FOnExit; }
  void SetOnExit(const TNotifyEvent& AValue) { FOnExit = AValue; }
  const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(const TKeyEvent& AValue) { FOnKeyDown = AValue; }
  const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(const TKeyPressEvent& AValue) { FOnKeyPress = AValue; }
  const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(const TKeyEvent& AValue) { FOnKeyUp = AValue; }

  void ChangeScale(int AM, int AD) override;
  void SetZOrderPosition(int APosition) override;

protected:
  friend class TControl;
  friend class TCustomForm;
  friend class TApplication;
  friend struct detail_window_bridge;
  friend void DragDone(bool);

  virtual void CreateParams(TCreateParams& AParams);
  virtual void CreateWindowHandle(const TCreateParams& AParams);
  virtual void CreateWnd();
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void DestroyHandle();
  // The window as it is, without making one. A control may let go of its window without
  // destroying it (the window keeps reaching the control) and take a kept window back, in
  // CreateWnd, instead of making a new one.
  HWND GetWindowHandle() const { return FHandle; }
  void SetWindowHandle(HWND AValue);
  // A kept window the control gives up: it gets the control's default window procedure back and
  // no longer reaches the control. The caller destroys it.
  void ReleaseWindow(HWND AWnd);
  void CreateSubClass(TCreateParams& AParams, const char16_t* AControlClassName);
  virtual void UpdateBounds();
  virtual void UpdateShowing();
  void UpdateControlState();
  void SetZOrder(bool ATopMost) override;
  virtual void PaintWindow(HDC ADC);
  virtual void PaintHandler(TWMPaint& AMessage);
  void PaintControls(HDC ADC, TControl* AFirst);
  virtual void AlignControl(TControl* AControl);
  virtual void DoAlignPosition(TControl* AControl, int& ANewLeft, int& ANewTop, int& ANewWidth,
                               int& ANewHeight, TRect& AAlignRect);
  virtual void CustomAlignPosition(TControl* AControl, int& ANewLeft, int& ANewTop, int& ANewWidth,
                                   int& ANewHeight, TRect& AAlignRect);
  virtual void ControlsAligned() {}
  bool DoCanAutoSize(int& ANewWidth, int& ANewHeight) override;
  virtual void DoEnter() { InvokeEvent(FOnEnter, this); }
  virtual void DoExit() { InvokeEvent(FOnExit, this); }
  virtual void KeyDown(WORD& AKey, TShiftState AShift);
  virtual void KeyUp(WORD& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  virtual bool DoKeyDown(TWMKey& AMessage);
  virtual bool DoKeyUp(TWMKey& AMessage);
  virtual bool DoKeyPress(TWMKey& AMessage);
  virtual bool DialogChar(TWMKey&) { return false; }
  virtual void SelectFirstChild() {}
  virtual bool IsControlMouseMsg(TWMMouse& AMessage);
  virtual void ShowControl(TControl* AControl);
  // A client docks here: it becomes a child at ARect. A client leaves: nothing more by default.
  virtual void DoAddDockClient(TControl* AClient, const TRect& ARect);
  virtual void DoRemoveDockClient(TControl*) {}
  // OnUnDock may keep the client.
  virtual bool DoUnDock(TWinControl* ANewTarget, TControl* AClient);
  void RemoveFocus(bool ARemovingControl);
  void UpdateUIState(WORD) {}
  void ResetIme() {}
  void Insert(TControl* AControl);
  void Remove(TControl* AControl);

  // Message handlers.
  void WMPaint(TWMPaint& AMessage);
  void WMEraseBkgnd(TWMEraseBkgnd& AMessage);
  void WMPrintClient(TWMPrintClient& AMessage);
  void WMSize(TWMSize& AMessage);
  void WMMove(TWMMove& AMessage);
  void WMWindowPosChanged(TWMWindowPosChanged& AMessage);
  void WMSetFocus(TWMSetFocus& AMessage);
  void WMKillFocus(TWMKillFocus& AMessage);
  void WMSetCursor(TWMSetCursor& AMessage);
  void WMCommand(TWMCommand& AMessage);
  void WMNotify(TMessage& AMessage);
  void WMDrawItem(TMessage& AMessage);
  void WMCtlColor(TWMCtlColor& AMessage);
  void WMHScroll(TMessage& AMessage);
  void WMVScroll(TMessage& AMessage);
  void WMKeyDown(TWMKey& AMessage);
  void WMSysKeyDown(TWMKey& AMessage);
  void WMKeyUp(TWMKey& AMessage);
  void WMSysKeyUp(TWMKey& AMessage);
  void WMChar(TWMKey& AMessage);
  void WMSysChar(TWMKey& AMessage);
  void WMGetDlgCode(TMessage& AMessage);
  void WMContextMenu(TWMContextMenu& AMessage);
  void WMNCDestroy(TMessage& AMessage);
  void CNKeyDown(TWMKey& AMessage);
  void CNKeyUp(TWMKey& AMessage);
  void CNChar(TWMKey& AMessage);
  void CNSysKeyDown(TWMKey& AMessage);
  void CNSysChar(TWMKey& AMessage);
  void CMChildKey(TCMChildKey& AMessage);
  void CMDialogKey(TCMDialogKey& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);
  void CMEnter(TMessage& AMessage);
  void CMExit(TMessage& AMessage);
  void CMFocusChanged(TCMFocusChanged& AMessage);
  void CMShowingChanged(TMessage& AMessage);
  void CMVisibleChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMColorChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMParentCtl3DChanged(TMessage& AMessage);
  void CMCtl3DChanged(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);
  void CMShowHintChanged(TMessage& AMessage);
  void CMRecreateWnd(TMessage& AMessage);
  void CMInvalidate(TMessage& AMessage);
  void CMControlChange(TCMControlChange& AMessage);
  void CMCancelMode(TCMCancelMode& AMessage);
  void CMMouseWheel(TCMMouseWheel& AMessage);
  void CMSysColorChange(TMessage& AMessage);
  void CMWinIniChange(TMessage& AMessage);
  void CMDrag(TCMDrag& AMessage);
  void CMDockClient(TMessage& AMessage);
  void CMUnDockClient(TMessage& AMessage);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  TBrush* FBrush = nullptr;
  TPadding* FPadding = nullptr;
  int FAlignLevel = 0;
  int FBorderWidth = 0;
  bool FShowing = false;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FInPaintTo = false;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  TPoint FDesignSize{};
  String FWinClassName;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
  TKeyEvent FOnKeyDown;
  TKeyPressEvent FOnKeyPress;
  TKeyEvent FOnKeyUp;
  TAlignPositionEvent FOnAlignPosition;
  bool FDockSite = false;
  bool FUseDockManager = false;
  TDockDropEvent FOnDockDrop;
  TDockOverEvent FOnDockOver;
  TUnDockEvent FOnUnDock;
  TGetSiteInfoEvent FOnGetSiteInfo;
  std::vector<TControl*> FDockClients;

private:
  void DoAlign(TAlign AAlign, TRect& ARect, TControl* AControl, std::vector<TControl*>& AAligned);
  void DoPosition(TControl* AControl, TAlign AAlign, TRect& ARect);
  bool AlignWork();
  void UpdateTabOrder(int AValue);
};
using TWinControlClass = TClassOf<TWinControl>;

// The canvas of a control: its handle is a DC of the control's window (or of its parent's window
// for a windowless control), obtained when first needed and released with FreeHandle.
class TControlCanvas : public TCanvas {
  KX_CLASS(TControlCanvas, TCanvas)
  TControlCanvas();
  ~TControlCanvas() override;
  void FreeHandle();
  // Gives back the window DCs of every control canvas not locked: they are held only while a
  // message is being handled.
  static void FreeDeviceContexts();
  void UpdateTextFlags() {}
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* AControl);

protected:
  void CreateHandle() override;

private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

class TCustomControl : public TWinControl {
  KX_CLASS(TCustomControl, TWinControl)
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* GetCanvas() const { return FCanvas; }

protected:
  virtual void Paint() {}
  void PaintWindow(HDC ADC) override;

private:
  TCanvas* FCanvas = nullptr;
};

class TGraphicControl : public TControl {
  KX_CLASS(TGraphicControl, TControl)
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* GetCanvas() const { return FCanvas; }

protected:
  virtual void Paint() {}
  void WMPaint(TWMPaint& AMessage);

private:
  TCanvas* FCanvas = nullptr;
};

// A control that holds other controls and may have a frame (the base of panels).
class TCustomPanelBase : public TCustomControl {
  KX_CLASS(TCustomPanelBase, TCustomControl)
  explicit TCustomPanelBase(TComponent* AOwner);
};

// --- the mouse ------------------------------------------------------------------------------------

class TMouse {
public:
  TPoint GetCursorPos() const;
  void SetCursorPos(TPoint AValue);
  HWND GetCapture() const;
  void SetCapture(HWND AValue);
  int GetDragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(int AValue) { FDragThreshold = AValue; }
  bool GetDragImmediate() const { return FDragImmediate; }
  void SetDragImmediate(bool AValue) { FDragImmediate = AValue; }
  // Read from the system's settings on first use (and again after SettingsChanged).
  int GetWheelScrollLines() const;
  void SetWheelScrollLines(int AValue) { FWheelScrollLines = AValue; }
  void SettingsChanged() { FWheelScrollLines = -1; }
  bool GetMousePresent() const { return true; }
  bool GetWheelPresent() const { return true; }

private:
  int FDragThreshold = 5;
  bool FDragImmediate = true;
  mutable int FWheelScrollLines = -1;
};
extern TMouse* Mouse;

// --- helpers -------------------------------------------------------------------------------------

// The control of a window the framework created (null for others).
TWinControl* FindControl(HWND AHandle);
TCustomForm* GetParentForm(TControl* AControl, bool ATopForm = true);
TCustomForm* ValidParentForm(TControl* AControl, bool ATopForm = true);
// The window whose class the framework registered (GetClassNameW of it is the class name).
bool IsFrameworkWindow(HWND AHandle);
// Hooks the menus install: how a control's pop-up menu is shown and checked for shortcuts.
namespace detail {
struct popup_menu_hooks {
  std::function<bool(TComponent* AMenu, TControl* AControl, int X, int Y)> Popup;
  std::function<bool(TComponent* AMenu, TWMKey& AMessage)> IsShortCut;
};
popup_menu_hooks& popup_menu_services();
} // namespace detail
