#pragma once
// The owner-drawn control every library control stands on: its own canvas and look-and-feel,
// its own scroll bars with a size grip, the keys it asks the dialog manager for, focus on click,
// context menus from either kind of pop-up menu, wheel and middle-button scrolling, mouse capture
// by an object, auto-drag detection, its own drag-and-drop states, font listeners and painting
// through a memory DC.
//
// The framework's entry points (WndProc, MouseDown, CreateParams and the others) lead to the
// control's own handlers (HandleWindowMessage, HandleMouseDown, SetupWindowParams ...), which
// descendants override.

#include <vector>

#include "controls/kxControlsRoutines.h"
#include "controls/kxControlsSystemInfo.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/StdCtrls.h"

class TkxControl;
class TkxControlScrollBar;
class TkxSizeGrip;
class TkxDragAndDropObject;
using TkxDragAndDropObjectClass = TClassOf<TkxDragAndDropObject>;
class TkxDragImageList;
using TkxDragImageListClass = TClassOf<TkxDragImageList>;
using TkxControlScrollBarClass = TClassOf<TkxControlScrollBar>;
using TkxSizeGripClass = TClassOf<TkxSizeGrip>;

KX_ENUM(TkxControlBorderStyle, kxcbsNone, kxcbsDefault);
KX_ENUM(TkxDragAndDropState, ddsNone, ddsStarting, ddsInProcess);
KX_ENUM(TkxKey, kAll, kArrows, kChars, kTab);
using TkxKeys = TSet<TkxKey>;
KX_ENUM(TkxDirection, dirNone, dirLeft, dirRight, dirUp, dirDown);

// A control whose look-and-feel others (hint windows) draw in.
class IkxLookAndFeelContainer {
  KX_INTERFACE(IkxLookAndFeelContainer, "{7C58BB15-3F73-4AE2-AAE1-5C17BA1641E4}")
  virtual TkxLookAndFeel* GetLookAndFeel() = 0;

protected:
  virtual ~IkxLookAndFeelContainer() = default;
};

// A control that shows a picture behind itself and its scroll bars.
class IkxBackgroundProvider {
  KX_INTERFACE(IkxBackgroundProvider, "{7459EA66-D21B-4A9A-B493-2565F1E834B8}")
  // Null: no picture.
  virtual TkxBitmap* GetBackgroundBitmap() = 0;
  // The control in whose client coordinates the picture lies.
  virtual TWinControl* GetBackgroundControl() = 0;

protected:
  virtual ~IkxBackgroundProvider() = default;
};

// A control told first, before its font listeners, that its font changed.
class IkxControlFontChange {
  KX_INTERFACE(IkxControlFontChange, "{5743ED37-6327-4914-8D9F-FC2A530EE825}")
  virtual void ControlFontChanged(TFont* AFont) = 0;

protected:
  virtual ~IkxControlFontChange() = default;
};

class IkxFontListener {
  KX_INTERFACE(IkxFontListener, "{B144DD7E-0B27-439A-B908-FC3ACFE6A2D3}")
  virtual void FontListenerChanged(TObject* ASender, TFont* AFont) = 0;

protected:
  virtual ~IkxFontListener() = default;
};

class TkxControl : public TCustomControl,
                   public IqxSystemInfoListener,
                   public IqxLocalizerListener,
                   public IkxLookAndFeelContainer {
  KX_CLASS(TkxControl, TCustomControl)
  explicit TkxControl(TComponent* AOwner);
  ~TkxControl() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // The control's canvas once it has a window; before that a screen canvas.
  TkxCanvas* GetActiveCanvas();
  TkxCanvas* GetCanvas() const { return FCanvas; }
  TkxLookAndFeel* GetLookAndFeel() override;
  // Takes the values; the object stays the control's own.
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TkxControlBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TkxControlBorderStyle AValue);
  // Only a framework pop-up menu or a pop-up menu component is kept; anything else reads nil.
  TComponent* GetPopupMenu() const override;
  TComponent* GetPopupMenuComponent() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* AValue);
  TkxKeys GetKeys() const { return FKeys; }
  void SetKeys(TkxKeys AValue);
  bool GetFocusOnClick() const { return FFocusOnClick; }
  void SetFocusOnClick(bool AValue) { FFocusOnClick = AValue; }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);

  // The area the control draws in, and that area less the border and the shown scroll bars.
  virtual TRect GetBounds();
  virtual TRect GetClientBounds();
  virtual bool IsDesigning();
  virtual bool IsFocused();
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }

  // Scroll bars (kxControlsScrollBars.cpp).
  TkxControlScrollBar* GetHScrollBar() const { return FHScrollBar; }
  TkxControlScrollBar* GetVScrollBar() const { return FVScrollBar; }
  TkxSizeGrip* GetSizeGrip() const { return FSizeGrip; }
  bool HorzScrollBarShown();
  bool VertScrollBarShown();
  // Called from InitScrollBarsParameters: what one bar is to show.
  void SetScrollBarInfo(TScrollBarKind AScrollBarKind, int AMin, int AMax, int AStep, int APage, int APos,
                        bool AAllowShow, bool AAllowHide);
  void LockScrollBars();
  void UnlockScrollBars();
  // One line in the direction; nothing for dirNone.
  void ScrollContent(TkxDirection ADirection);
  void ScrollWindow(int DX, int DY, const TRect* AScrollRect);

  // Mouse (kxControlsMouse.cpp).
  TObject* GetMouseCaptureObject() const { return FMouseCaptureObject; }
  void SetMouseCaptureObject(TObject* AValue);
  bool GetIsScrollingContent() const { return FIsScrollingContent; }
  // A WM_MOUSEMOVE at the cursor, so that hot parts follow a change under a still mouse.
  void PostMouseMove();
  void PostMouseMove(const TPoint& AMousePos);

  // The control's own drag-and-drop (kxControlsDragAndDrop.cpp).
  TkxDragAndDropState GetDragAndDropState() const { return FDragAndDropState; }
  void SetDragAndDropState(TkxDragAndDropState AValue);
  // Made on first use.
  TkxDragAndDropObject* GetDragAndDropObject();
  void BeginDragAndDrop();
  void FinishDragAndDrop(bool AAccepted);
  virtual bool StartDrag(TDragObject* ADragObject);

  // The framework's drag-and-drop (kxControlsDragAndDrop.cpp). The list is made on first request
  // and handed out only while it holds an image.
  TDragImageList* GetDragImages() override;
  void DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) override;
  void DragDrop(TObject* ASource, int X, int Y) override;
  void DoEndDrag(TObject* ATarget, int X, int Y) override;
  void DoStartDrag(TDragObject*& ADragObject) override;

  void InvalidateRect(const TRect& R, bool AEraseBackground);
  void InvalidateRgn(TkxRegion* ARegion, bool AEraseBackground);
  void InvalidateWithChildren();
  void UpdateWithChildren();
  void AddFontListener(IkxFontListener* AListener);
  void RemoveFontListener(IkxFontListener* AListener);

  const TNotifyEvent& GetOnFocusChanged() const { return FOnFocusChanged; }
  void SetOnFocusChanged(const TNotifyEvent& AValue) { FOnFocusChanged = AValue; }

  // IkxLookAndFeelContainer, IqxSystemInfoListener, IqxLocalizerListener.
  void SystemInfoChanged(int AParameter) override;
  void TranslationChanged() override {}

  // The mouse-wheel handling; true when the wheel was used.
  virtual bool HandleMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos);
  virtual bool FocusOnClickAllowedAt(int X, int Y);

protected:
  // The framework's entry points.
  void WndProc(TMessage& AMessage) override { HandleWindowMessage(AMessage); }
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    HandleComponentNotification(AComponent, AOperation);
  }
  void CreateParams(TCreateParams& AParams) override { SetupWindowParams(AParams); }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override {
    HandleMouseDown(AButton, AShift, X, Y);
  }
  void MouseMove(TShiftState AShift, int X, int Y) override { HandleMouseMove(AShift, X, Y); }
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override {
    HandleMouseUp(AButton, AShift, X, Y);
  }
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override { HandleContextPopup(AMousePos, AHandled); }
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) override {
    return HandleMouseWheel(AShift, AWheelDelta, AMousePos);
  }
  void Resize() override { HandleResize(); }
  // The framework's own entering and leaving events come through NotifyMouseEnter/Leave instead.
  void MouseEnter() override {}
  void MouseLeave() override {}

  virtual void HandleWindowMessage(TMessage& AMessage);
  virtual void HandleComponentNotification(TComponent* AComponent, TOperation AOperation);
  virtual void SetupWindowParams(TCreateParams& AParams);
  virtual void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual void HandleMouseMove(TShiftState AShift, int X, int Y);
  virtual void HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual void HandleContextPopup(TPoint AMousePos, bool& AHandled);
  virtual void HandleResize();
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC ADC) override;
  void SetParentBackground(bool AValue) override;
  void Paint() override;

  // The control's own virtual operations, in the order the library gives them.
  virtual bool ShowPopupMenuAt(TComponent* AMenu, int X, int Y);
  virtual bool UseInheritedPaintBuffering() { return false; }
  virtual void NotifyDesignerModified();
  virtual void EraseBackground(HDC ADC);
  virtual void FillBackground(TkxCanvas* ACanvas, const TRect& R);
  virtual void AfterMouseDownMessage(TMouseButton AButton, int X, int Y);
  virtual void BeforeMouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void BringScrollBarsToFront();
  virtual void EndMouseOperations();
  virtual void DrawControl();
  virtual int GetBorderSize();
  virtual TCursor CursorAt(int, int) { return FDefaultCursor; }
  // 0 none, 1 horizontal, 2 vertical.
  virtual int GetMouseWheelScrollingKind();
  virtual bool KeepBufferedPaintAlpha() { return false; }
  virtual TkxControlScrollBarClass GetScrollBarClass(TScrollBarKind AKind);
  virtual TkxSizeGripClass GetSizeGripClass();
  virtual void AttachScrollBars();
  virtual void ClipToClientBounds();
  virtual bool AllowBufferedPaint() { return true; }
  virtual bool FocusOnClickAllowed();
  virtual bool FocusOnScrollBarClickAllowed() { return FocusOnClickAllowed(); }
  virtual bool ErasesBackground() { return false; }
  virtual bool IsInternalControl(TControl* AControl);
  virtual bool RedrawOnResizeNeeded() { return false; }
  virtual bool AdjustMousePosOnFocus() { return true; }
  virtual void ParentBackgroundChanged() {}
  virtual TkxCustomLookAndFeelPainter* CurrentPainter();
  virtual void ApplyLookAndFeelChange(TkxLookAndFeel*, TkxLookAndFeelValues) {}
  virtual bool CanScrollContent(TkxDirection) { return false; }
  virtual bool CanUpdateScrollBars() { return HasScrollBars(); }
  virtual void RecalculateScrollBars();
  virtual void GetHScrollBarBounds(TRect& R);
  virtual void GetSizeGripBounds(TRect& R);
  virtual TScrollStyle GetSystemSizedScrollBars() { return ssBoth; }
  virtual void GetVScrollBarBounds(TRect& R);
  virtual void InitScrollBarsParameters() {}
  virtual bool IsPixelScrollBar(TScrollBarKind) { return false; }
  virtual bool IsSizeGripVisible();
  virtual bool HasScrollBars() { return true; }
  virtual bool ScrollBarsOnTop() { return !IsDesigning(); }
  virtual void Scroll(TScrollBarKind, TScrollCode, int&) {}
  virtual void SetScrollBarsBounds();
  virtual void UpdateScrollBarsState();
  virtual void RequestScrollBarsUpdate();
  virtual bool AllowDesignTimeDrag(int, int, TShiftState) { return true; }
  virtual bool CancelDragOnCaptureLoss() { return true; }
  virtual TkxDragAndDropObject* CreateDragAndDropObject();
  virtual TkxDragAndDropObjectClass GetDragAndDropObjectClass();
  // The framework drag object's class; null leaves the framework to make its own.
  virtual TDragControlObjectClass GetDragObjectClass();
  virtual void DrawDragImage(TkxCanvas*, const TRect&) {}
  virtual TkxDragImageListClass GetDragImagesClass();
  virtual TPoint GetDragImagesSize() { return {0, 0}; }
  // One image of GetDragImagesSize, drawn by DrawDragImage; none when either extent is 0.
  virtual void InitDragImages(TkxDragImageList* ADragImages);
  virtual bool IsCopyDragDrop() { return kxIsCtrlPressed(); }
  virtual bool HasDragImages() { return false; }
  virtual bool CanFocusEx();
  virtual bool AcceptMousePosForClick(int X, int Y);
  virtual bool IsMouseInPressedArea(int X, int Y);

  // The control's dynamic operations.
  virtual void AddChildComponent(TComponent* AComponent);
  virtual void RemoveChildComponent(TComponent* AComponent);
  virtual void CancelMouseOperation();
  virtual bool GetDesignHitTest(int X, int Y, TShiftState AShift);
  virtual void NotifyMouseEnter(TControl* AControl);
  virtual void NotifyMouseLeave(TControl* AControl);
  virtual void NotifyFocusEnter() {}
  virtual void NotifyFocusLeave() {}
  virtual bool MayFocus() { return true; }
  virtual void NotifyBoundsChanged();
  virtual void NotifyColorChanged() {}
  virtual void RememberCursor() { FDefaultCursor = GetCursor(); }
  virtual void NotifyFocusChanged() { InvokeEvent(FOnFocusChanged, this); }
  virtual void NotifyFontChanged();
  virtual void NotifyTextChanged() {}
  virtual void NotifyVisibleChanged() {}
  virtual bool KeepCaptureWithoutFocus() { return false; }
  virtual void DragAndDropStep(const TPoint& P, bool& AAccepted);
  virtual void StopDragAndDrop(bool AAccepted);
  virtual bool StartDragAndDrop(const TPoint&) { return false; }
  virtual bool CanDrag(int, int) { return FDragAndDropState == ddsNone; }

  // Middle-button scrolling, run by AfterMouseDownMessage (kxControlsMouse.cpp).
  void RunScrollAnchorLoop();
  // Whether the key is a shortcut of the pop-up menu of the control or of a library control
  // around it; the shortcut then runs.
  bool FindPopupMenuShortCut(TWMKey& AMessage);

  // Set by a descendant that draws in less than its client area.
  TRect FBounds;

private:
  friend class TkxControlScrollBar;
  friend class TkxControlChildComponent;
  friend class TkxDragControlObject;
  void HandleLookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  void HandleScrollBarScroll(TObject* ASender, TScrollCode AScrollCode, int& AScrollPos);
  void CreateScrollBars();
  void DestroyScrollBars();
  void CalculateScrollBarsParams();
  TPoint MessagePosition(const TMessage& AMessage);

  // Message handlers (kxControlsInput.cpp).
  void WMPaint(TWMPaint& AMessage);
  void WMEraseBkgnd(TWMEraseBkgnd& AMessage);
  void WMCancelMode(TMessage& AMessage);
  void WMSetCursor(TWMSetCursor& AMessage);
  void WMNCCalcSize(TMessage& AMessage);
  void WMGetDlgCode(TMessage& AMessage);
  void CMVisibleChanged(TMessage& AMessage);
  void CMColorChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMCursorChanged(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);
  void CMMouseEnter(TCMMouseEnterLeave& AMessage);
  void CMMouseLeave(TCMMouseEnterLeave& AMessage);
  void CMDesignHitTest(TCMDesignHitTest& AMessage);
  void CMInvalidate(TMessage& AMessage);
  void UpdateScrollBarsSizes(TMessage& AMessage);
  void CNKeyDown(TWMKey& AMessage);
  void CNSysKeyDown(TWMKey& AMessage);

  TkxScreenCanvas* FActiveCanvas = nullptr;
  TkxControlBorderStyle FBorderStyle = kxcbsNone;
  bool FCalculatingScrollBarsParams = false;
  TkxCanvas* FCanvas = nullptr;
  bool FCreatingWindow = false;
  TCursor FDefaultCursor = crDefault;
  TkxDragAndDropObject* FDragAndDropObject = nullptr;
  TkxDragAndDropObjectClass FDragAndDropObjectClass;
  TkxDragImageList* FDragImages = nullptr;
  TCursor FDragAndDropPrevCursor = crDefault;
  TkxDragAndDropState FDragAndDropState = ddsNone;
  bool FFinishingDragAndDrop = false;
  bool FBeginningDragAndDrop = false;
  bool FFocusOnClick = true;
  std::vector<IkxFontListener*> FFontListenerList;
  TkxControlScrollBar* FHScrollBar = nullptr;
  bool FInitialHScrollBarVisible = false;
  bool FInitialVScrollBarVisible = false;
  bool FIsInitialScrollBarsParams = false;
  TkxKeys FKeys;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  bool FMouseButtonPressed = false;
  TObject* FMouseCaptureObject = nullptr;
  TPoint FMouseDownPos;
  bool FMouseRightButtonReleased = false;
  TScrollStyle FScrollBars = ssBoth;
  int FScrollBarsLockCount = 0;
  bool FScrollBarsUpdateNeeded = false;
  TkxSizeGrip* FSizeGrip = nullptr;
  bool FUpdatingScrollBars = false;
  TkxControlScrollBar* FVScrollBar = nullptr;
  bool FIsScrollingContent = false;
  TNotifyEvent FOnFocusChanged;
};

// A component that belongs to a library control as its parent component.
class TkxControlChildComponent : public TkxComponent {
  KX_CLASS(TkxControlChildComponent, TkxComponent)
  explicit TkxControlChildComponent(TComponent* AOwner);
  // Owned by the control's owner when AAssignOwner, else by nobody.
  TkxControlChildComponent(TkxControl* AControl, bool AAssignOwner);
  ~TkxControlChildComponent() override;
  // Runs the initialization hook once a descendant's object stands.
  void AfterConstruction() override {
    inherited::AfterConstruction();
    Initialize();
  }

  TkxControl* GetControl() const { return FControl; }
  virtual void SetControl(TkxControl* AValue) { FControl = AValue; }
  TComponent* GetParentComponent() override { return FControl; }
  bool HasParent() override { return FControl != nullptr; }
  void SetParentComponent(TComponent* AValue) override;
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }

protected:
  virtual void Initialize() {}

private:
  TkxControl* FControl = nullptr;
};
