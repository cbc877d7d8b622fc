#pragma once
// The container: the owner-drawn control under every editor. It wraps at most one native child
// window, the inner control (an edit box, a list box), draws the border, background and shadow
// around it from four state styles, keeps its own state (normal, focused, disabled, hot) in a
// small view info recalculated whenever the state, the mouse or a style changes, hands keys and
// focus to the inner control, lays it over its client rectangle and clips it with a window
// region, and can lay its own look-and-feel scroll bars over the inner control's native ones.
//
// The framework's entry points (AlignControls, KeyDown) lead to the container's own handlers
// (AlignInnerControl, HandleKeyDown), as the control base's do.

#include "controls/kxControls.h"
#include "controls/kxControlsMouse.h"
#include "editors/kxContainerRoutines.h"
#include "editors/kxContainerStyles.h"

KX_ENUM(TkxMouseButton, kxmbNone, kxmbLeft, kxmbRight, kxmbMiddle);
KX_ENUM(TkxContainerHotState, chsNoHotTrack, chsNormal, chsSelected);

class TkxContainerViewInfo;
using TkxContainerViewInfoClass = TClassOf<TkxContainerViewInfo>;

// What an inner control tells of itself: the control, and the container it lies in.
class IkxContainerInnerControl {
  KX_INTERFACE(IkxContainerInnerControl, "{F428C7CE-31DA-43E7-AD69-9E4FC717E641}")
  virtual TWinControl* GetControl() = 0;
  virtual TkxContainer* GetControlContainer() = 0;

protected:
  virtual ~IkxContainerInnerControl() = default;
};

// The painting state of one container or pop-up window.
class TkxContainerViewInfo : public TObject {
  KX_CLASS(TkxContainerViewInfo, TObject)
  TkxContainerViewInfo() = default;
  // Only the client rectangle, and only from another view info.
  virtual void Assign(TObject* ASource);
  // A new empty region; the caller owns it.
  virtual TkxRegion* GetUpdateRegion(TObject* AViewInfo);
  // Moves the border rectangle, the bounds and the client rectangle.
  virtual void Offset(int DX, int DY);
  virtual void Paint(TkxCanvas* ACanvas);
  // The painter and whether it skins, from the style's look-and-feel.
  virtual void UpdateStyle(TkxContainerStyle* AStyle);

  TColor GetBackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor AValue) { WriteBackgroundColor(AValue); }

  TColor BorderColor = clDefault;
  TRect BorderRect;
  TkxContainerBorderStyle BorderStyle = cbsNone;
  int BorderWidth = 0;
  TRect Bounds;
  TRect ClientRect;
  TkxContainerState ContainerState = {csNormal};
  TkxBorders Edges;
  TkxContainerHotState HotState = chsNoHotTrack;
  int NativePart = 0;
  int NativeState = 0;
  bool NativeStyle = false;
  TkxCustomLookAndFeelPainter* Painter = nullptr;
  bool Shadow = false;
  TqxThemedObjectType ThemedObjectType = totButton;
  bool UseSkins = false;

protected:
  // The painter's container border around R.
  virtual void DrawBorder(TkxCanvas* ACanvas, const TRect& R);
  virtual TkxContainerBorderStyle QueryBorderStyle() { return BorderStyle; }
  // Shadow, border and background, or their native look.
  virtual void PaintBackground(TkxCanvas* ACanvas);
  virtual void WriteBackgroundColor(TColor AValue) { FBackgroundColor = AValue; }

  TColor FBackgroundColor = clDefault;
};

// The region last given to the inner control; IsEmpty means none.
struct TkxContainerInnerControlBounds {
  bool IsEmpty = true;
  TRect Rect;
};

// The size grip last drawn between the own scroll bars, in the inner control's window coordinates.
struct TkxContainerSizeGripData {
  TRect Bounds;
  bool Visible = false;
};

class TkxContainer : public TkxControl {
  KX_CLASS(TkxContainer, TkxControl)
  explicit TkxContainer(TComponent* AOwner);
  ~TkxContainer() override;
  // Makes the styles and the view info of the class's own classes.
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // The container window or the inner control has the focus.
  bool Focused() override;
  TDragImageList* GetDragImages() override;
  // None of the children; the inner control in the container's place while it is the form's
  // active control.
  void GetTabOrderList(std::vector<TWinControl*>& AList) override;
  // Passes the focus on to the inner control.
  void SetFocus() override;
  void Invalidate() override;
  void Update() override;
  void SetDragMode(TDragMode AValue) override;
  void SetDragKind(TDragKind AValue);
  void TranslationChanged() override;
  // A font of the style's own scales with the control.
  void ChangeScale(int AM, int AD) override;
  // The normal style's.
  TkxLookAndFeel* GetLookAndFeel() override { return GetStyle()->GetLookAndFeel(); }
  // The skin's colours where the style assigns none; clDefault without a skin.
  virtual void GetSkinColors(TColor& AColor, TColor& ATextColor);

  void ClearSavedChildControlRegions() { FInnerControlBounds.IsEmpty = true; }
  // The part of the control the operator sees: less the shadow and the transparent border.
  virtual void GetVisibleBounds(TRect& R);
  virtual bool HasPopupWindow() { return false; }
  // A reflected key-down that opens the pop-up menu: handled.
  virtual bool InnerControlMenuHandler(TMessage& AMessage);
  virtual bool IsInplace() const { return false; }
  // Lays the own scroll bars over the inner control's native ones and copies their state.
  virtual void SetScrollBarsParameters(bool AIsScrolling = false);
  bool HasInnerControl() const { return FInnerControl != nullptr; }
  bool HasInnerControlHandle() const { return FInnerControl && FInnerControl->HandleAllocated(); }
  // Offers a message of the inner control to DoInnerControlDefaultHandler; true when handled.
  bool InnerControlDefaultHandler(TMessage& AMessage);
  // Whether a style property is published: an extended (state) style asks the normal style
  // first; a style value the container does not publish is not.
  bool IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle);
  void LockAlignControls(bool ALock);
  void LockPopupMenu(bool ALock);
  void RestoreStyles();
  // Asks for SetScrollBarsParameters through the message queue.
  void UpdateScrollBarsParameters();
  // The refresh step for the cursor where it is, with no button.
  void ShortRefreshContainer(bool AIsMouseEvent);

  // The inner control, else the container.
  TWinControl* GetActiveControl();
  TkxStyleController* GetFakeStyleController() const { return GetStyle()->GetStyleController(); }
  void SetFakeStyleController(TkxStyleController*) {}
  TWinControl* GetInnerControl() const { return FInnerControl; }
  void SetInnerControl(TWinControl* AValue);
  TkxContainerViewInfo* GetViewInfo() const { return FViewInfo; }
  const TkxContainerSizeGripData& GetSizeGripData() const { return FSizeGripData; }
  TkxContainerStyles* GetStyles() const { return FStyles; }
  TkxContainerStyle* GetStyle() const { return FStyles->GetStyle(); }
  TkxContainerStyle* GetStyleFocused() const { return FStyles->GetStyleFocused(); }
  TkxContainerStyle* GetStyleDisabled() const { return FStyles->GetStyleDisabled(); }
  TkxContainerStyle* GetStyleHot() const { return FStyles->GetStyleHot(); }
  void SetStyle(TkxContainerStyle* AValue) { FStyles->SetStyle(AValue); }
  void SetStyleFocused(TkxContainerStyle* AValue) { FStyles->SetStyleFocused(AValue); }
  void SetStyleDisabled(TkxContainerStyle* AValue) { FStyles->SetStyleDisabled(AValue); }
  void SetStyleHot(TkxContainerStyle* AValue) { FStyles->SetStyleHot(AValue); }

  // A new container follows its parent's colour when this answers True.
  virtual bool DefaultParentColor() { return false; }
  virtual TkxContainerStyleValues GetNotPublishedStyleValues() const { return {}; }
  virtual TkxContainerStyleClass GetStyleClass() const;
  virtual TkxContainerStylesClass GetStylesClass() const;
  virtual TkxContainerViewInfoClass GetViewInfoClass() const;
  // Every reported change of one of the four styles: the view info is recalculated, and the
  // control's colour and font follow the normal style.
  virtual void StyleChanged(TObject* AStyle);
  // The style of the current state.
  virtual TkxContainerStyle* GetActiveStyle();
  virtual TColor GetBackgroundColor();
  virtual bool UsesTransparentBorder();
  virtual bool HasShadow();
  // Bounds less the border extent, grown by the border width where there are edges.
  virtual void GetShadowBounds(TRect& R);
  virtual void GetShadowBoundsExtent(TRect& R) { R = {}; }
  // The part of AControl's own rectangle inside AVisibleRect; empty when nothing is cut.
  virtual void ClipInnerControlBounds(const TRect& AVisibleRect, TWinControl* AControl,
                                      TkxContainerInnerControlBounds& ABounds);

protected:
  // The framework's and the control base's entry points.
  void AlignControls(TControl* AControl, TRect& ARect) override { AlignInnerControl(AControl, ARect); }
  void KeyDown(WORD& AKey, TShiftState AShift) override { HandleKeyDown(AKey, AShift); }
  void HandleWindowMessage(TMessage& AMessage) override;
  void HandleComponentNotification(TComponent* AComponent, TOperation AOperation) override;
  void SetupWindowParams(TCreateParams& AParams) override;
  void CreateWindowHandle(const TCreateParams& AParams) override;
  void CreateHandle() override;
  void Paint() override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void HandleMouseMove(TShiftState AShift, int X, int Y) override;
  void HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void HandleContextPopup(TPoint AMousePos, bool& AHandled) override;
  void NotifyMouseEnter(TControl* AControl) override;
  void NotifyMouseLeave(TControl* AControl) override;
  TRect GetClientBounds() override { return FViewInfo->ClientRect; }
  bool FocusOnClickAllowed() override;
  void RequestScrollBarsUpdate() override;
  bool HasScrollBars() override { return false; }
  // The wheel belongs to the inner control.
  int GetMouseWheelScrollingKind() override { return 0; }

  virtual void AlignInnerControl(TControl* AControl, TRect& ARect);
  virtual void HandleKeyDown(WORD& AKey, TShiftState AShift);

  // The container's own operations, in the order the library gives them.
  // Colour and font of the inner control from the view info and the active style.
  virtual void AdjustInnerControl();
  virtual void AdjustScrollBarPosition(TkxScrollBar* AScrollBar);
  virtual void CalculateViewInfo(const TPoint& P, bool AIsMouseEvent);
  virtual bool HandlesTabKey() { return true; }
  virtual bool CanRefreshContainer();
  virtual bool CanShowPopupMenu(const TPoint&) { return true; }
  virtual HRGN GetWindowRegion();
  virtual bool DoInnerControlDefaultHandler(TMessage&) { return false; }
  // Run after the refreshes of mouse events.
  virtual void ProcessViewInfoChanges() {}
  virtual bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift, bool AIsMouseEvent);
  virtual void HandleMouseTrackingLeave();
  virtual TColor GetBorderColor();
  virtual TColor GetSkinBorderColor(bool AHighlighted);
  // The border's width on each side, and the shadow on the right and bottom.
  virtual void GetBorderExtent(TRect& R);
  virtual TkxEditStateColorKind GetSkinPaintState();
  virtual void GetExcludedWindowRect(TRect& R) { R = {}; }
  virtual TkxContainerStyle* GetStyleForState();
  virtual bool IsNativeScrollBarVisible(const SCROLLBARINFO& AInfo);
  virtual bool IsContainerFocused() { return Focused(); }
  // True gives the children the standard alignment and tab order.
  virtual bool UsesStandardAlignment() { return false; }
  virtual bool IsMouseTracking();
  virtual bool IsNativeStyle();
  virtual bool IsReadOnly() { return false; }
  virtual bool IsTransparentBackground() { return false; }
  virtual void AdjustInnerControlBounds();
  // While a copy is painted, only what the window region shows.
  virtual void ClipToWindowRegion();
  virtual void UpdateWindowRegion();
  virtual TqxThemedObjectType GetThemedObjectType() { return totEdit; }
  virtual int GetNativePart();
  virtual int GetNativeState();
  // The native bar in the container's client coordinates as (left, top, width, height); empty
  // when it leaves the container.
  virtual void GetScrollBarBounds(const SCROLLBARINFO& AInfo, TRect& R);
  virtual bool GetScrollBarEnabled(TkxScrollBar* AScrollBar, const SCROLLBARINFO& AInfo);
  virtual bool GetInnerControlScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind);
  virtual void FocusInnerControl();
  virtual void SetScrollBarVisible(TkxScrollBar* AScrollBar, bool AVisible);

  // Message handlers.
  void HandleWmKillFocus(TWMKillFocus& AMessage);
  void HandleWmSetFocus(TWMSetFocus& AMessage);
  void HandleWmNcPaint(TMessage& AMessage);
  void HandleWmSetCursor(TWMSetCursor& AMessage);
  void HandleWmWindowPosChanged(TWMWindowPosChanged& AMessage);
  void HandleWmWindowPosChanging(TWMWindowPosChanging& AMessage);
  void HandleCmEnabledChanged(TMessage& AMessage);
  void HandleCmFontChanged(TMessage& AMessage);
  void HandleCmColorChanged(TMessage& AMessage);
  void HandleCmParentColorChanged(TMessage& AMessage);
  void HandleCmParentFontChanged(TMessage& AMessage);
  void HandleCmCursorChanged(TMessage& AMessage);
  // Ctl3D, system colours and the private refresh message.
  void HandleRefreshMessage(TMessage& AMessage);
  void HandleUpdateScrollBarsMessage(TMessage& AMessage);

  bool IsViewInfoCalculated() const { return FIsViewInfoCalculated; }
  // While locked, refreshes only mark that one is due.
  void LockRefresh(bool ALock);

  bool FInnerControlMouseDown = false;
  bool FInternalSetting = false;
  bool FIsCreating = false;
  TkxContainerViewInfo* FViewInfo = nullptr;

private:
  // The mouse-tracking caller: the framework's own MouseLeave takes the name in the control.
  class TTrackingCaller : public IkxMouseTrackingCaller {
  public:
    explicit TTrackingCaller(TkxContainer* AContainer) : FContainer(AContainer) {}
    void MouseLeave() override { FContainer->HandleMouseTrackingLeave(); }

  private:
    TkxContainer* FContainer;
  };

  // The refresh step of ShortRefreshContainer and the mouse handlers.
  bool RefreshContainer(const TPoint& P, TkxMouseButton AButton, TShiftState AShift, bool AIsMouseEvent);
  void BeginMouseTracking();

  struct TActiveStyleData {
    TkxContainerState ContainerState;
    TkxContainerStyle* ActiveStyle = nullptr;
  };
  TActiveStyleData FActiveStyleData;
  bool FHasChanges = false;
  TWinControl* FInnerControl = nullptr;
  TkxContainerInnerControlBounds FInnerControlBounds;
  bool FIsViewInfoCalculated = false;
  int FLockAlignControlsCount = 0;
  int FPopupMenuLockCount = 0;
  int FProcessEventsLockCount = 0;
  int FRefreshLockCount = 0;
  bool FScrollBarsCalculating = false;
  TkxContainerSizeGripData FSizeGripData;
  TkxContainerStyles* FStyles = nullptr;
  TTrackingCaller FTrackingCaller{this};

  // The pop-up hooks tell the owner container of a lost focus; the inner list box hands it input.
  friend struct TkxPopupHooks;
  friend class TkxCustomInnerListBox;
};

// The shift state of the last mouse press or release on any container, empty again once the
// mouse has left one.
TShiftState kxContainerShiftState();

// The control's window region: ABounds.Rect, or none when ABounds.IsEmpty.
void kxSetInnerControlRegion(TWinControl* AControl, const TkxContainerInnerControlBounds& ABounds);
// The visible font of the container's active style, in the skin's text colour when there is one.
TFont* kxGetContainerVisibleFont(TkxContainer* AContainer);
// The size grip between the own scroll bars of the inner control's container, in the inner
// control's window coordinates; empty unless both bars show.
void kxGetSizeGripRect(TWinControl* AInnerControl, TRect& R);
// R in the inner control's window DC, in the painter's size-grip area colour.
void kxFillInnerControlArea(TkxContainer* AContainer, const TRect& R);

// The window message through which UpdateScrollBarsParameters asks.
constexpr UINT kxContainerUpdateScrollBarsMessage = 0x8080;
// Makes a container refresh its view info.
constexpr UINT kxContainerRefreshMessage = 0x807F;

// Puts the style controllers in the controls' class group and looks up the scroll-bar info.
extern const TqxUnit kxContainerUnit;
