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

private:
  void SetAndReport(bool& AField, bool AValue);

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
  TkxPopupAlignVert FPopupVertAlignment = pavBottom;
  int FPopupWidth = 0;
  bool FPostPopupValueOnTab = false;
  TCloseQueryEvent FOnCloseQuery;
  TNotifyEvent FOnCloseUp, FOnFinalizePopup, FOnInitPopup, FOnPopup;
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
// shadow, a size from the editor's settings and content, a side against the editor that puts the
// size grip in the corner away from it, and resizing by the borders with a size frame.
class TkxCustomEditPopupWindow : public TkxCustomPopupWindow {
  KX_CLASS(TkxCustomEditPopupWindow, TkxCustomPopupWindow)
  using TCreateArgs = std::tuple<TWinControl*>;
  explicit TkxCustomEditPopupWindow(TWinControl* AOwnerControl);
  ~TkxCustomEditPopupWindow() override;

  TkxCustomDropDownEdit* GetEdit() const;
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
  // The border, client edge and shadow on each side.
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

  bool GetPopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool AValue) { FPopupAutoSize = AValue; }
  TkxEditPopupBorderStyle GetPopupBorderStyle() const { return FBorderStyle; }
  void SetPopupBorderStyle(TkxEditPopupBorderStyle AValue) { FBorderStyle = AValue; }
  void SetClientEdge(bool AValue) { FClientEdge = AValue; }
  void SetShadow(bool AValue) { FShadow = AValue; }
  bool GetShadow() const { return FShadow; }
  bool GetSizeable() const { return FSizeable; }
  void SetSizeable(bool AValue) { FSizeable = AValue; }
  int GetMinWidth() const { return FMinWidth; }
  void SetMinWidth(int AValue) { FMinWidth = AValue; }
  int GetMinHeight() const { return FMinHeight; }
  void SetMinHeight(int AValue) { FMinHeight = AValue; }
  int GetPopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(int AValue) { FPopupWidth = AValue; }
  int GetPopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(int AValue) { FPopupHeight = AValue; }
  TqxCorner GetSizeGripCorner() const { return FSizeGripCorner; }
  // Window coordinates: the whole window, and the content area inside border, edge and shadow.
  const TRect& GetViewBounds() const { return FBounds; }
  const TRect& GetViewClientRect() const { return FClientRect; }
  bool IsSizing() const { return FSizingCapture; }

protected:
  bool AdjustsToWorkArea() override { return true; }
  void AdjustSizeToChildren() override { CalculateSize(); }
  void AdjustClientRect(TRect& ARect) override;
  void ModalCloseUp() override;
  void NotifyClosing() override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void HandleCharForFocus(TMessage& AMessage);
  virtual void SendCharToFocus(WideChar AChar);
  // -1 nothing, 1 and 2 the diagonals, 3 top or bottom, 4 left or right.
  int HitTest(const TPoint& P);
  void StopSizing(bool AApply);

private:
  bool FPopupAutoSize = true;
  TkxEditPopupBorderStyle FBorderStyle = epbsDefault;
  bool FClientEdge = false;
  int FMinHeight = 0, FMinWidth = 0;
  int FPopupHeight = 0, FPopupWidth = 0;
  bool FShadow = true;
  bool FSizeable = false;
  TkxSizeFrame* FSizeFrame = nullptr;
  TRect FSizeFrameBounds;
  TPoint FCapturePoint;
  bool FSizingCapture = false;
  int FSizingHitTest = -1;
  int FLockCheckSizeCount = 0;
  TqxCorner FSizeGripCorner = coBottomRight;
  TRect FBounds, FClientRect;
};

// A typed character for the pop-up's focused control.
constexpr UINT kxPopupCharMessage = 0x8096;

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

  // Called back by the pop-up.
  virtual bool HasPopupContent() { return false; }
  virtual void ClosePopupWindow(TkxEditCloseUpReason AReason);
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
  bool CanScrollLookupItems(bool) override { return HasInnerEdit(); }
  void ButtonDown(int AButtonVisibleIndex) override;
  void HandleFocusExit() override;
  void ApplyPropertiesChange(TObject* ASender) override;
  void DestroyWnd() override;
  void HandleComponentNotification(TComponent* AComponent, TOperation AOperation) override;
  TClassOf<TWinControl> GetInnerEditClass() const override;
  void InitializeViewData(TkxCustomEditViewData* AViewData) override;
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                       bool AIsMouseEvent) override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;

  virtual void MakePopupWindow();
  virtual void NotifyCloseUp();
  virtual void NotifyInitPopup();
  virtual void NotifyPopup();
  virtual void OpenPopup();
  virtual int PopupHeightSetting() { return GetActiveProperties()->GetPopupHeight(); }
  virtual TWinControl* PopupFocusTarget();
  virtual int PopupWidthSetting() { return GetActiveProperties()->GetPopupWidth(); }
  virtual void AttachLookupToPopup();
  virtual void ApplyPopupSettings();
  virtual void PreparePopupWindow();
  virtual bool CanHide() { return true; }

  virtual void HandlePopupShowed(TObject* ASender);
  void HandlePopupCloseQuery(TObject* ASender, bool& ACanClose);
  void HandlePopupClosed(TObject* ASender);

  bool FIsHotAndPopup = false;
  bool FPopupInitialized = false;
  bool FPopupMouseMoveLocked = false;
  bool FPopupSizeChanged = false;
  bool FCloseUpReasonSet = false;
  TkxEditCloseUpReason FCloseUpReason = crUnknown;
  TkxCustomEditPopupWindow* FPopupWindow = nullptr;
};

class TkxFilterDropDownEditHelper : public TkxFilterMaskEditHelper {
  KX_CLASS(TkxFilterDropDownEditHelper, TkxFilterMaskEditHelper)
  bool EditPropertiesHasButtons() const override { return true; }
};
