#pragma once
// The drop-down editor unit: the mask editor with a drop-down button that opens a pop-up window
// against itself (kxDropDownEditCustom.cpp, kxDropDownEditView.cpp), its properties
// (kxDropDownEditProperties.cpp) and the pop-up window (kxDropDownEditPopup.cpp).

#include "editors/kxContainerPopupWindows.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxTextEditViewInfo.h"
#include "platform/framework/Controls.h"
#include "platform/framework/StringList.h"

// --- the drop-down editor ----------------------------------------------------------------------------
// A mask editor with a drop-down button that opens a pop-up window against itself. The pop-up
// shows what a descendant puts there; why it closed decides whether the value is taken and posted.

class TkxCustomDropDownEdit;
class TkxCustomEditPopupWindow;
class TkxSizeFrame;
using TkxCustomEditPopupWindowClass = TClassOf<TkxCustomEditPopupWindow>;

class TkxCustomDropDownEditProperties : public TkxCustomMaskEditProperties {
  KX_CLASS(TkxCustomDropDownEditProperties, TkxCustomMaskEditProperties)
  explicit TkxCustomDropDownEditProperties(TPersistent* AOwner);
  void AfterConstruction() override;

  TkxEditSupportedOperations GetSupportedOperations() override;
  bool LookupListIsPopupControl() override { return true; }
  TkxCustomEditViewDataClass GetViewDataClass() const override;

  virtual int DropDownButtonIndex() const { return 0; }
  virtual bool DropDownOnTextClick() const { return false; }
  virtual bool PostOnPopupClosed() const { return false; }
  virtual TkxCustomEditPopupWindowClass PopupWindowClass() const;
  virtual bool PopupIsModal() const { return true; }
  virtual bool PopupTakesFocus() const { return false; }

  // The glyph of the button at the glyph button index; nil when there is no such button. A glyph
  // with an image makes that button a glyph button, none makes a glyph button a down button again.
  TBitmap* GetButtonGlyph() const;
  void SetButtonGlyph(TBitmap* AValue);
  bool GetImmediateDropDownWhenActivated() const { return FImmediateDropDownWhenActivated; }
  void SetImmediateDropDownWhenActivated(bool AValue) { FImmediateDropDownWhenActivated = AValue; }
  bool GetImmediateDropDownWhenKeyPressed() const { return FImmediateDropDownWhenKeyPressed; }
  void SetImmediateDropDownWhenKeyPressed(bool AValue) { FImmediateDropDownWhenKeyPressed = AValue; }
  bool GetKeepArrowButtonPressedWhenDroppedDown() const { return FKeepArrowButtonPressedWhenDroppedDown; }
  void SetKeepArrowButtonPressedWhenDroppedDown(bool AValue) {
    SetAndReport(FKeepArrowButtonPressedWhenDroppedDown, AValue);
  }
  bool GetPopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool AValue) { FPopupAutoSize = AValue; }
  bool GetPopupClientEdge() const { return FPopupClientEdge; }
  void SetPopupClientEdge(bool AValue) { SetAndReport(FPopupClientEdge, AValue); }
  TkxPopupDirection GetPopupDirection() const { return FPopupDirection; }
  void SetPopupDirection(TkxPopupDirection AValue) { FPopupDirection = AValue; }
  TkxPopupAlignHorz GetPopupHorzAlignment() const { return FPopupHorzAlignment; }
  void SetPopupHorzAlignment(TkxPopupAlignHorz AValue) { FPopupHorzAlignment = AValue; }
  TkxPopupAlignVert GetPopupVertAlignment() const { return FPopupVertAlignment; }
  void SetPopupVertAlignment(TkxPopupAlignVert AValue) { FPopupVertAlignment = AValue; }
  TAlignment GetPopupAlignment() const;
  void SetPopupAlignment(TAlignment AValue);
  int GetPopupHeight() const { return FPopupHeight; }
  // Raised to PopupMinHeight.
  void SetPopupHeight(int AValue) { FPopupHeight = std::max(AValue, FPopupMinHeight); }
  int GetPopupMinHeight() const { return FPopupMinHeight; }
  void SetPopupMinHeight(int AValue);
  int GetPopupMinWidth() const { return FPopupMinWidth; }
  void SetPopupMinWidth(int AValue);
  int GetPopupWidth() const { return FPopupWidth; }
  // 0 means the editor's width; a positive width is raised to PopupMinWidth.
  void SetPopupWidth(int AValue);
  bool GetPopupSizeable() const { return FPopupSizeable; }
  void SetPopupSizeable(bool AValue) { SetAndReport(FPopupSizeable, AValue); }
  bool GetPopupSysPanelStyle() const { return FPopupSysPanelStyle; }
  void SetPopupSysPanelStyle(bool AValue) { SetAndReport(FPopupSysPanelStyle, AValue); }
  bool GetPostPopupValueOnTab() const { return FPostPopupValueOnTab; }
  void SetPostPopupValueOnTab(bool AValue) { FPostPopupValueOnTab = AValue; }

  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(const TCloseQueryEvent& AValue) { FOnCloseQuery = AValue; }
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }
  const TNotifyEvent& GetOnFinalizePopup() const { return FOnFinalizePopup; }
  void SetOnFinalizePopup(const TNotifyEvent& AValue) { FOnFinalizePopup = AValue; }
  const TNotifyEvent& GetOnInitPopup() const { return FOnInitPopup; }
  void SetOnInitPopup(const TNotifyEvent& AValue) { FOnInitPopup = AValue; }
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(const TNotifyEvent& AValue) { FOnPopup = AValue; }

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;
  // The drop-down button's kind follows its glyph before the editors hear of a change.
  void NotifyPropertiesChanged() override;

private:
  void SetAndReport(bool& AField, bool AValue);

  int FGlyphButtonIndex = 0;
  bool FImmediateDropDownWhenActivated = false;
  bool FImmediateDropDownWhenKeyPressed = true;
  bool FKeepArrowButtonPressedWhenDroppedDown = false;
  bool FPopupAutoSize = true;
  bool FPopupClientEdge = false;
  TkxPopupDirection FPopupDirection = pdVertical;
  int FPopupHeight = 0;
  TkxPopupAlignHorz FPopupHorzAlignment = pahLeft;
  int FPopupMinHeight = 0;
  int FPopupMinWidth = 0;
  bool FPopupSizeable = false;
  bool FPopupSysPanelStyle = false;
  TkxPopupAlignVert FPopupVertAlignment = pavBottom;
  int FPopupWidth = 0;
  bool FPostPopupValueOnTab = false;
  TCloseQueryEvent FOnCloseQuery;
  TNotifyEvent FOnCloseUp, FOnFinalizePopup, FOnInitPopup, FOnPopup;
};

class TkxCustomEditPopupWindowViewInfo;
// Asked with no canvas and an empty rectangle, a handler that sets AHandled tells the width it
// draws in ABorderWidth.
using TkxCustomDrawBorderEvent =
    TMethodEvent<TkxCustomEditPopupWindowViewInfo*, TkxCanvas*, const TRect&, bool&, int&>;

// The pop-up's painting state: the border by style, the client edge, the shadow and the panel band
// with its close button and size grip. The pop-up window fills it.
class TkxCustomEditPopupWindowViewInfo : public TkxContainerViewInfo {
  KX_CLASS(TkxCustomEditPopupWindowViewInfo, TkxContainerViewInfo)
  TkxCustomEditPopupWindowViewInfo() = default;
  ~TkxCustomEditPopupWindowViewInfo() override;
  void Paint(TkxCanvas* ACanvas) override;

  using TkxContainerViewInfo::DrawBorder;
  // R comes back inside the border.
  virtual void DrawBorder(TkxCanvas* ACanvas, TRect& R);
  // Border, client edge, shadow and panel band on each side; sets SysPanelHeight.
  virtual TRect GetBorderExtent();
  virtual TRect GetClientExtent() { return GetBorderExtent(); }
  virtual int GetSysPanelHeight();
  // The border alone, on every side.
  int GetBorderWidth();
  int GetClientEdgeWidth();
  // The separator on the band's side that faces the client area, where the style draws one.
  TRect GetSysPanelBorders() const;

  const TkxCustomDrawBorderEvent& GetOnCustomDrawBorder() const { return FOnCustomDrawBorder; }
  void SetOnCustomDrawBorder(const TkxCustomDrawBorderEvent& AValue) { FOnCustomDrawBorder = AValue; }

  // Hides the container's border style: the pop-up has its own kinds.
  TkxEditPopupBorderStyle BorderStyle = epbsDefault;
  bool ClientEdge = false;
  int MinSysPanelHeight = 0;
  bool ShowCloseButton = false;
  TRect CloseButtonRect;
  TkxButtonState CloseButtonState = kxbsNormal;
  bool Sizeable = false;
  TqxCorner SizeGripCorner = coBottomRight;
  TRect SizeGripRect;
  TRect SizeGripSizingRect;
  int SysPanelHeight = 0;
  TRect SysPanelBounds;
  bool SysPanelStyle = false;

private:
  TkxCustomDrawBorderEvent FOnCustomDrawBorder;
};

// Filled from the editor as it makes its view data: the drop-down button stays down while the
// pop-up is open, and the fixed list's text is drawn as a selected item while focused and closed.
class TkxCustomDropDownEditViewData : public TkxCustomTextEditViewData {
  KX_CLASS(TkxCustomDropDownEditViewData, TkxCustomTextEditViewData)
  using TkxCustomTextEditViewData::TkxCustomTextEditViewData;

  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  TkxCustomDropDownEditProperties* GetProperties() const {
    return static_cast<TkxCustomDropDownEditProperties*>(TkxCustomEditViewData::GetProperties());
  }

  bool HasPopupWindow = false;
  bool IsHotAndPopup = false;
  bool KeepArrowButtonPressedWhenDroppedDown = false;

protected:
  bool ButtonIsDown(TkxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) override;
  // The drop-down button cannot be pressed while the open pop-up's editor is under the mouse.
  bool ButtonCanBePressed(TkxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) override;
  int GetEditNativeState() override;
};

// Shows no hint while its editor's pop-up is open.
class TkxCustomDropDownInnerEdit : public TkxCustomInnerTextEdit {
  KX_CLASS(TkxCustomDropDownInnerEdit, TkxCustomInnerTextEdit)
  using TkxCustomInnerTextEdit::TkxCustomInnerTextEdit;

protected:
  void HandleCmHintShow(TMessage& AMessage);
};

// The drop-down editor's window: a painted border, an optional sunken client edge, a 3-pixel
// shadow, an optional panel band with a close button and a size grip, a size from the editor's
// settings and content, a side against the editor that puts the size grip in the corner away from
// it, and resizing by the grip or the borders with a size frame.
class TkxCustomEditPopupWindow : public TkxCustomPopupWindow {
  KX_CLASS(TkxCustomEditPopupWindow, TkxCustomPopupWindow)
  using TCreateArgs = std::tuple<TWinControl*>;
  explicit TkxCustomEditPopupWindow(TWinControl* AOwnerControl);
  ~TkxCustomEditPopupWindow() override;
  // The view info exists from here on and takes the settings.
  void AfterConstruction() override;

  TkxCustomDropDownEdit* GetEdit() const;
  TkxCustomEditPopupWindowViewInfo* GetViewInfo() const {
    return static_cast<TkxCustomEditPopupWindowViewInfo*>(inherited::GetViewInfo());
  }
  virtual void CalculateSize();
  void ComputePopupPosition(TPoint& P) override;
  // Public: the editor places the pop-up before it shows.
  void CorrectBoundsWithDesktopWorkArea(TPoint& APosition) override {
    inherited::CorrectBoundsWithDesktopWorkArea(APosition);
  }
  virtual void CalculateViewInfo();
  void RecalculateAndRepaint();
  // The room beside the editor, less the extents.
  TSize GetMaxPopupSize();
  // The border, client edge, shadow and panel band on each side.
  virtual TRect GetBorderExtent();
  int GetBorderExtent(int ASide) override;
  virtual TSize GetMinSize();
  void LockCheckSize() { ++FLockCheckSizeCount; }
  void UnlockCheckSize() { --FLockCheckSizeCount; }
  bool CanResize(int& ANewWidth, int& ANewHeight) override;
  using TkxCustomPopupWindow::Popup;
  void Popup(TWinControl* AFocusedControl) override;
  // Cuts the shadow down to the strips, less the bottom strip in front of the editor.
  void UpdateShadowRegion();
  // The editor's window goes: the pop-up's goes with it.
  using TkxCustomPopupWindow::DestroyHandle;
  // The parent form's alpha and colour key, where layered windows exist.
  void TakeTransparencyOf(TCustomForm* AForm);

  bool GetPopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool AValue) { FPopupAutoSize = AValue; }
  TkxEditPopupBorderStyle GetPopupBorderStyle() const { return FBorderStyle; }
  void SetPopupBorderStyle(TkxEditPopupBorderStyle AValue);
  bool GetClientEdge() const { return FClientEdge; }
  void SetClientEdge(bool AValue);
  bool GetCloseButton() const { return FCloseButton; }
  void SetCloseButton(bool AValue);
  bool GetNativeStyle() const { return FNativeStyle; }
  void SetNativeStyle(bool AValue);
  void SetShadow(bool AValue);
  bool GetShadow() const { return FShadow; }
  bool GetSizeable() const { return FSizeable; }
  void SetSizeable(bool AValue);
  int GetMinWidth() const { return FMinWidth; }
  bool GetSysPanelStyle() const { return FSysPanelStyle; }
  void SetSysPanelStyle(bool AValue);
  int GetMinSysPanelHeight() const { return GetViewInfo()->MinSysPanelHeight; }
  void SetMinSysPanelHeight(int AValue) { GetViewInfo()->MinSysPanelHeight = AValue; }
  void SetMinWidth(int AValue) { FMinWidth = AValue; }
  int GetMinHeight() const { return FMinHeight; }
  void SetMinHeight(int AValue) { FMinHeight = AValue; }
  int GetPopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(int AValue) { FPopupWidth = AValue; }
  int GetPopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(int AValue) { FPopupHeight = AValue; }
  TqxCorner GetSizeGripCorner() const { return GetViewInfo()->SizeGripCorner; }
  // Window coordinates: the whole window, and the content area inside border, band, edge and shadow.
  const TRect& GetViewBounds() const { return GetViewInfo()->Bounds; }
  const TRect& GetViewClientRect() const { return GetViewInfo()->ClientRect; }
  bool IsSizing() const { return FSizingCapture; }

protected:
  // The editor's properties answer whether the pop-up is modal, which also keeps it in the work area.
  bool AdjustsToWorkArea() override;
  void AdjustSizeToChildren() override { CalculateSize(); }
  void AdjustClientRect(TRect& ARect) override;
  TkxContainerViewInfoClass GetViewInfoClass() const override;
  void CreateParams(TCreateParams& AParams) override;
  void ModalCloseUp() override;
  void NotifyClosing() override;
  void NotifyMouseLeave(TControl* AControl) override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void HandleCharForFocus(TMessage& AMessage);
  virtual void SendCharToFocus(WideChar AChar);
  // 0 the close button, 1 and 2 the diagonals, 3 top or bottom, 4 left or right, -1 nothing.
  int HitTest(const TPoint& P);
  // The cursor and the close button's state for the mouse at P (client coordinates).
  void UpdateMouseState(const TPoint& P, bool ALeftButtonHeld);
  void StopSizing(bool AApply);

private:
  bool FPopupAutoSize = true;
  TkxEditPopupBorderStyle FBorderStyle = epbsDefault;
  bool FClientEdge = false;
  bool FCloseButton = false;
  int FMinHeight = 0, FMinWidth = 0;
  bool FNativeStyle = false;
  int FPopupHeight = 0, FPopupWidth = 0;
  bool FShadow = true;
  bool FSizeable = false;
  TkxSizeFrame* FSizeFrame = nullptr;
  TRect FSizeFrameBounds;
  bool FSysPanelStyle = false;
  TPoint FCapturePoint;
  bool FSizingCapture = false;
  int FSizingHitTest = -1;
  int FLockCheckSizeCount = 0;
};

// A typed character for the pop-up's focused control.
constexpr UINT kxPopupCharMessage = 0x8096;
// Posted to the editor after a paste: the open list follows the pasted text.
constexpr UINT kxSyncLookupWithTextMessage = 0x8097;

// What an in-place owner keeps of a drop-down editor between activations: the pop-up's size, once
// the user resized it (Initialized).
class TkxCustomDropDownEditData : public TkxCustomEditData {
  KX_CLASS(TkxCustomDropDownEditData, TkxCustomEditData)
  using TkxCustomEditData::TkxCustomEditData;
  bool Initialized = false;
  int Width = 0;
  int Height = 0;
};

// The look-and-feel of the controls inside the pop-up: the editor's buttons' kind, the native style
// of its view info and the skin of its style.
class TkxEditPopupControlLookAndFeel : public TkxLookAndFeel {
  KX_CLASS(TkxEditPopupControlLookAndFeel, TkxLookAndFeel)
  using TCreateArgs = std::tuple<TkxCustomDropDownEdit*>;
  explicit TkxEditPopupControlLookAndFeel(TkxCustomDropDownEdit* AEdit);
  TkxCustomDropDownEdit* GetEdit() const;
  // Reports, in one change, whichever of the three values the editor now answers differently.
  void RefreshFromEditor();

protected:
  TkxLookAndFeelKind EffectiveKind() const override;
  bool EffectiveNativeStyle() const override;
  String EffectiveSkinName() const override;
};

class TkxCustomDropDownEdit : public TkxCustomMaskEdit {
  KX_CLASS(TkxCustomDropDownEdit, TkxCustomMaskEdit)
  explicit TkxCustomDropDownEdit(TComponent* AOwner);
  TkxCustomDropDownEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomDropDownEdit() override;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomDropDownEditProperties* GetProperties() const {
    return static_cast<TkxCustomDropDownEditProperties*>(TkxCustomEdit::GetProperties());
  }
  TkxCustomDropDownEditProperties* GetActiveProperties() const {
    return static_cast<TkxCustomDropDownEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }
  bool GetDroppedDown() { return HasPopupWindow(); }
  void SetDroppedDown(bool AValue);
  // The pop-up exists and is listed as shown.
  bool HasPopupWindow() override;
  bool Focused() override;
  TkxCustomEditPopupWindow* GetPopupWindow() const { return FPopupWindow; }
  TkxEditCloseUpReason GetCloseUpReason() const { return FCloseUpReason; }
  TkxEditPopupControlLookAndFeel* GetPopupControlsLookAndFeel() const { return FPopupControlsLookAndFeel; }
  void BeforeDestruction() override;
  void PasteFromClipboard() override;

  // In place: the pop-up keeps a size the user gave it from one activation to the next.
  void Activate(TkxCustomEditData*& AEditData, bool ANeedSetFocus) override;
  void ActivateByKey(WideChar AKey, TkxCustomEditData*& AEditData) override;
  void ActivateByMouse(TShiftState AShift, int X, int Y, TkxCustomEditData*& AEditData) override;
  bool Deactivate() override;
  bool KeyClicksButton(WORD AKey, TShiftState AShift) override;
  void NotifyFocusChanged() override;

  // Called back by the pop-up.
  virtual bool HasPopupContent() { return false; }
  virtual void ClosePopupWindow(TkxEditCloseUpReason AReason);
  // The keys that close an open pop-up, also pressed inside a pop-up that has the focus: Alt+Up,
  // Alt+Down and F4 close it with crClose, Enter with crEnter (crCancel when editing may not
  // start), Esc with crCancel. True when the key closed it.
  bool ClosePopupByKey(WORD AKey, TShiftState AShift);
  virtual void NotifyFinalizePopup();
  virtual void PopupContentSize(TSize& ASize) { ASize = {}; }
  virtual void PositionPopupContent(const TRect&) {}
  virtual void StorePopupSize();
  // The rectangle the pop-up opens against, in the parent's client coordinates.
  TRect PopupOwnerBounds();
  bool PopupSizeChanged() const { return FPopupSizeChanged; }
  void SetPopupSizeChanged() { FPopupSizeChanged = true; }
  bool IsHotAndPopup() const { return FIsHotAndPopup; }
  // The list in the pop-up ignores the next mouse move while this is set.
  bool GetPopupMouseMoveLocked() const { return FPopupMouseMoveLocked; }
  void SetPopupMouseMoveLocked(bool AValue) { FPopupMouseMoveLocked = AValue; }

protected:
  void InitializeEdit() override;
  void ProcessKeyDown(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyPress(WideChar& AKey) override;
  void BeforeTabNavigation(TShiftState AShift) override;
  bool WantsTabKey() override;
  bool CanScrollLookupItems(bool AByMouseWheel) override;
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) override;
  void ButtonDown(int AButtonVisibleIndex) override;
  void HandleFocusExit() override;
  void ApplyPropertiesChange(TObject* ASender) override;
  void DestroyWnd() override;
  void DoStartDock(TDragObject*& ADragObject) override;
  void HandleComponentNotification(TComponent* AComponent, TOperation AOperation) override;
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift, bool AIsMouseEvent) override;
  void StyleChanged(TObject* AStyle) override;
  TkxContainerStyleValues GetNotPublishedStyleValues() const override;
  TkxCustomEditDataClass GetEditDataClass() const override;
  // The edit data of a new activation: not resized, the properties' size.
  void ResetEditData() override;
  // True when the key does not reach the pop-up first.
  bool SendsActivationKey(WORD AKey) override;
  TClassOf<TWinControl> GetInnerEditClass() const override;
  void InitializeViewData(TkxCustomEditViewData* AViewData) override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;

  virtual void MakePopupWindow();
  virtual void NotifyCloseUp();
  virtual void NotifyInitPopup();
  virtual void NotifyPopup();
  virtual void OpenPopup();
  virtual int PopupHeightSetting();
  virtual TWinControl* PopupFocusTarget();
  virtual int PopupWidthSetting();
  virtual void AttachLookupToPopup();
  virtual void ApplyPopupSettings();
  virtual void PopupControlsLookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) {}
  virtual void PreparePopupWindow();
  virtual bool CanHide() { return true; }

  virtual void HandlePopupShowed(TObject* ASender);
  void HandlePopupCloseQuery(TObject* ASender, bool& ACanClose);
  virtual void HandlePopupShowing(TObject*) {}
  virtual void HandlePopupClosing(TObject*) {}
  virtual void HandlePopupClosed(TObject* ASender);
  void HandleBiDiModeChanged(TMessage& AMessage);
  void SyncLookupWithText(TMessage& AMessage);
  // The edit data of the current in-place activation; nil stand-alone.
  TkxCustomDropDownEditData* DropDownEditData() const;

  bool FIsActivatingByMouse = false;
  TkxEditPopupControlLookAndFeel* FPopupControlsLookAndFeel = nullptr;
  bool FIsHotAndPopup = false;
  bool FPopupInitialized = false;
  bool FPopupMouseMoveLocked = false;
  bool FPopupSizeChanged = false;
  bool FSendChildrenStyle = false;
  bool FCloseUpReasonSet = false;
  TkxEditCloseUpReason FCloseUpReason = crUnknown;
  TkxCustomEditPopupWindow* FPopupWindow = nullptr;
};

class TkxFilterDropDownEditHelper : public TkxFilterMaskEditHelper {
  KX_CLASS(TkxFilterDropDownEditHelper, TkxFilterMaskEditHelper)
  bool EditPropertiesHasButtons() const override { return true; }
};
