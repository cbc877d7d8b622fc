#pragma once
// The accessibility helpers of the bar objects: together they build the keyboard's navigation
// tree. A dock's children are its toolbars row by row; a toolbar's are its item controls followed
// by its caption buttons; a menu is a root of its own, reached from the item that opened it. Each
// helper tells the navigation controller what is selectable, where it lies on screen, how a key
// moves inside its object, what selection and unselection do, and where its key tip sits.

#include "bars/qxBarAccessibilityHelper.h"
#include "bars/qxBarControlTypes.h"

class TCustomqxBarControl;
class TqxBarCaptionButton;
class TqxBarCaptionButtons;
class TqxBarControl;
class TqxBarItemControl;
class TqxBarItemLink;
class TqxBarSubMenuControl;
class TqxDockControl;
class TkxObjectLink;

class TqxDockControlAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TqxDockControlAccessibilityHelper, TqxBarAccessibilityHelper)
  using TqxBarAccessibilityHelper::TqxBarAccessibilityHelper;

  TqxDockControl* DockControl() const;
  TqxBarManager* GetBarManager() override;
  TkxAccessibilityHelper* ChildHelper(int AIndex) override;
  int GetChildCount() override;
  HWND GetOwnerObjectWindow() override;
  String GetConfiguredKeyTip() override { return String(); }
  String GetFallbackKeyTip() override { return String(); }

protected:
  int IndexOfChild(TkxAccessibilityHelper* AChild) override;
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;
};

class TCustomqxBarControlAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TCustomqxBarControlAccessibilityHelper, TqxBarAccessibilityHelper)
  using TqxBarAccessibilityHelper::TqxBarAccessibilityHelper;

  // The bar that shows the controls hidden by truncation: no bar of the library has one.
  virtual TCustomqxBarControl* GetHiddenItemsBarControl();
  virtual TCustomqxBarControl* BarControl() const;
  virtual void GetItemKeyTipPosition(TqxBarItemControl* AItemControl, TPoint& ABasePoint,
                                     TkxAlignmentVert& AVertAlign, TAlignment& AHorzAlign);
  virtual void GetNextObjectFromControl(TqxBarItemControl* AItemControl,
                                        TkxAccessibilityNavigationDirection ADirection,
                                        IqxBarAccessibilityHelper*& AObject);
  virtual bool AreChildrenHidden() { return false; }
  virtual void LeaveNavigation();

  // The keys belong to an edit of the bar while it has the focus.
  bool AllowsChildNavigation(WORD AKey) override;
  TqxBarManager* GetBarManager() override;
  TkxAccessibilityHelper* ChildHelper(int AIndex) override;
  int GetChildCount() override;
  HWND GetOwnerObjectWindow() override;
  String GetConfiguredKeyTip() override { return String(); }
  String GetFallbackKeyTip() override { return String(); }
  TqxBarAccessibilityHelper* TabNextChild(int AIndex, TShiftState AShift) override;

protected:
  int IndexOfChild(TkxAccessibilityHelper* AChild) override;
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;
  int ItemControlCount();
};

// A toolbar or the main menu's bar.
class TqxBarControlAccessibilityHelper : public TCustomqxBarControlAccessibilityHelper {
  KX_CLASS(TqxBarControlAccessibilityHelper, TCustomqxBarControlAccessibilityHelper)
  using TCustomqxBarControlAccessibilityHelper::TCustomqxBarControlAccessibilityHelper;

  TqxBarControl* Toolbar() const;
  // Where a caption button's key tip stands across the caption: no bar of the library says.
  virtual void GetCaptionButtonKeyTipPosition(TqxBarCaptionButton* AButton, int& ABasePointY,
                                              TkxAlignmentVert& AVertAlign);
  IqxBarAccessibilityHelper* GetDefaultNavigationObject() override { return this; }
  bool ProcessNavigationKey(WORD& AKey) override;
  void SelectForNavigation(bool ASetFocus) override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;
  void GetNextObjectFromControl(TqxBarItemControl* AItemControl,
                                TkxAccessibilityNavigationDirection ADirection,
                                IqxBarAccessibilityHelper*& AObject) override;
  TkxAccessibilityHelper* ChildHelper(int AIndex) override;
  int GetChildCount() override;
  TkxAccessibilityHelper* GetParent() override;

protected:
  int IndexOfChild(TkxAccessibilityHelper* AChild) override;

private:
  TqxBarCaptionButtons* ShownCaptionButtons() const;
};

// The toolbar's mark, the button at its end that drops the toolbar's menu of hidden and
// customizing entries.
class TqxBarControlMarkAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TqxBarControlMarkAccessibilityHelper, TqxBarAccessibilityHelper)
  using TqxBarAccessibilityHelper::TqxBarAccessibilityHelper;

  TqxBarControl* Toolbar() const;
  // The mark's menu closed: cancelled while the keyboard navigates, the mark is selected again.
  void CloseUpHandler(TqxBarCloseUpReason AReason);
  TqxBarManager* GetBarManager() override;
  HWND GetOwnerObjectWindow() override;
  TkxAccessibilityHelper* GetParent() override;
  bool GetSelectable() override { return GetVisible(); }
  // Enter and Space open the popup, which takes the keyboard with its first entry selected.
  bool ProcessNavigationKey(WORD& AKey) override;
  bool AcceptsNavigationKey(WORD AKey) override;
  void SelectForNavigation(bool ASetFocus) override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;
  String GetConfiguredKeyTip() override { return String(); }
  String GetFallbackKeyTip() override { return String(); }

protected:
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;

private:
  TRect MarkRect() const;
  void RefreshMark();
};

class TqxBarSubMenuControlAccessibilityHelper : public TCustomqxBarControlAccessibilityHelper {
  KX_CLASS(TqxBarSubMenuControlAccessibilityHelper, TCustomqxBarControlAccessibilityHelper)
  using TCustomqxBarControlAccessibilityHelper::TCustomqxBarControlAccessibilityHelper;

  TqxBarSubMenuControl* SubMenu() const;
  TqxBarManager* GetBarManager() override;
  bool ProcessNavigationKey(WORD& AKey) override;
  void LeaveNavigation() override;
  TqxBarAccessibilityHelper* GetKeyTipParent() override;
  bool ActsAsKeyTipContainer() override { return true; }
  void EscapeKeyTips() override;
  void GetItemKeyTipPosition(TqxBarItemControl* AItemControl, TPoint& ABasePoint,
                             TkxAlignmentVert& AVertAlign, TAlignment& AHorzAlign) override;

protected:
  TqxBarItemLink* GetNextLink(TqxBarItemLink* ACurrent, bool AForward);
  void NavigateHorizontally(bool AToLeft);
  void NavigateVertically(bool AUp, bool AByTab);
};

class TqxBarCaptionButtonsAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TqxBarCaptionButtonsAccessibilityHelper, TqxBarAccessibilityHelper)
  using TqxBarAccessibilityHelper::TqxBarAccessibilityHelper;

  TqxBarCaptionButtons* Buttons() const;
  // The window that draws the buttons; nil without one.
  TCustomqxBarControl* BarControl() const;
  void UpdateButtonStates();
  TqxBarManager* GetBarManager() override;
  TkxAccessibilityHelper* ChildHelper(int AIndex) override;
  int GetChildCount() override;
  HWND GetOwnerObjectWindow() override;
  TkxAccessibilityHelper* GetParent() override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;
  String GetConfiguredKeyTip() override { return String(); }
  String GetFallbackKeyTip() override { return String(); }

protected:
  int IndexOfChild(TkxAccessibilityHelper* AChild) override;
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;
};

class TqxBarCaptionButtonAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TqxBarCaptionButtonAccessibilityHelper, TqxBarAccessibilityHelper)
  using TqxBarAccessibilityHelper::TqxBarAccessibilityHelper;

  TqxBarCaptionButton* Button() const;
  TqxBarManager* GetBarManager() override;
  HWND GetOwnerObjectWindow() override;
  TkxAccessibilityHelper* GetParent() override;
  bool GetSelectable() override { return GetVisible(); }
  bool ProcessNavigationKey(WORD& AKey) override;
  bool AcceptsNavigationKey(WORD AKey) override;
  void SelectForNavigation(bool ASetFocus) override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;
  String GetConfiguredKeyTip() override;
  String GetFallbackKeyTip() override { return u"Y"; }
  void FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) override;
  void ExecuteKeyTip(TObject* ASender) override;

protected:
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;

private:
  TqxBarCaptionButtonsAccessibilityHelper* ButtonsHelper() const;
  void Click();
};

class TqxBarItemControlAccessibilityHelper : public TqxBarAccessibilityHelper {
  KX_CLASS(TqxBarItemControlAccessibilityHelper, TqxBarAccessibilityHelper)
  explicit TqxBarItemControlAccessibilityHelper(TObject* AOwnerObject);
  ~TqxBarItemControlAccessibilityHelper() override;

  TqxBarItemControl* ItemControl() const;
  // The helper of the control's bar; nil when the control has no bar.
  TCustomqxBarControlAccessibilityHelper* ParentBarHelper() const;
  virtual bool RedirectsHiddenKeyTip() { return false; }

  TqxBarManager* GetBarManager() override;
  IqxBarAccessibilityHelper* GetNextNavigationObject(TkxAccessibilityNavigationDirection ADirection) override;
  bool ProcessNavigationKey(WORD& AKey) override;
  void SelectForNavigation(bool ASetFocus) override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;
  HWND GetOwnerObjectWindow() override;
  TkxAccessibilityHelper* GetParent() override;
  bool GetSelectable() override;
  String GetConfiguredKeyTip() override;
  String GetFallbackKeyTip() override;
  void FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) override;
  // The helper of the control that shows the link now.
  TqxBarAccessibilityHelper* GetLiveObject() override;

protected:
  int StateOf(int AChildID) override;
  TRect GetScreenBounds(int AChildID) override;
  // Ends keyboard handling with this control as the object it ends at, before the control acts.
  void StopKeyboardHandlingHere();

private:
  // Weak: the link outlives the controls its bar makes anew.
  TkxObjectLink* FItemLink;
};

class TqxBarButtonLikeControlAccessibilityHelper : public TqxBarItemControlAccessibilityHelper {
  KX_CLASS(TqxBarButtonLikeControlAccessibilityHelper, TqxBarItemControlAccessibilityHelper)
  using TqxBarItemControlAccessibilityHelper::TqxBarItemControlAccessibilityHelper;

  bool RedirectsHiddenKeyTip() override { return OpensByKeyTip(); }
  void ExecuteKeyTip(TObject* ASender) override;
  virtual void ClickByKeyTip();
  virtual bool OpensByKeyTip() { return false; }
  // Answers whether something opened.
  virtual bool DropDownByKeyTip() { return false; }

protected:
  void OpenByKeyTip();
};

class TqxBarButtonControlAccessibilityHelper : public TqxBarButtonLikeControlAccessibilityHelper {
  KX_CLASS(TqxBarButtonControlAccessibilityHelper, TqxBarButtonLikeControlAccessibilityHelper)
  using TqxBarButtonLikeControlAccessibilityHelper::TqxBarButtonLikeControlAccessibilityHelper;
  bool OpensByKeyTip() override;
  bool DropDownByKeyTip() override;
};

class TqxBarSubItemControlAccessibilityHelper : public TqxBarButtonLikeControlAccessibilityHelper {
  KX_CLASS(TqxBarSubItemControlAccessibilityHelper, TqxBarButtonLikeControlAccessibilityHelper)
  using TqxBarButtonLikeControlAccessibilityHelper::TqxBarButtonLikeControlAccessibilityHelper;
  bool OpensByKeyTip() override { return true; }
  bool DropDownByKeyTip() override;
};

// Edits and combos: a key tip focuses the edit.
class TqxBarWinControlAccessibilityHelper : public TqxBarItemControlAccessibilityHelper {
  KX_CLASS(TqxBarWinControlAccessibilityHelper, TqxBarItemControlAccessibilityHelper)
  using TqxBarItemControlAccessibilityHelper::TqxBarItemControlAccessibilityHelper;
  bool RedirectsHiddenKeyTip() override { return true; }
  void ExecuteKeyTip(TObject* ASender) override;
};

// The helper an owner keeps, made on first use from the class it names.
TInterfaceRef<IqxBarAccessibilityHelper> qxBarCreateAccessibilityHelper(TClass AHelperClass, TObject* AOwner);

// The accessibility helper of the main menu window of the manager whose owner AWnd is: the root
// of keyboard navigation and key tips on that form. False (AHelper nil) without a manager, a main
// menu or its window.
bool qxBarRootAccessibleObject(HWND AWnd, IqxBarAccessibilityHelper*& AHelper);
