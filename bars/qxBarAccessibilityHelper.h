#pragma once
// The base of the bars' accessibility helpers. Every object the keyboard can reach (docks,
// toolbars and their marks and caption buttons, menus, item controls) owns one; together they form
// a tree beside the windows. The navigation controller moves its selected object through that tree
// with the arrows (geometrically, by screen bounds) and Tab (logically, by child order), and shows
// the key tips the helpers collect: short letter codes that a typed sequence executes. Nothing is
// handed to assistive technology; the helpers answer no name, role or value.

#include <memory>
#include <vector>

#include "controls/kxAccessibility.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Controls.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Events.h"
#include "platform/framework/Types.h"

class TqxBarAccessibilityHelper;
class TqxBarManager;

// Shows the key-tip windows of one key-tip tree. No object of the library supplies one: a
// program that wants visible key tips gives one at the root of its tree.
class IqxBarKeyTipWindowsManager : public IInterface {
  KX_INTERFACE(IqxBarKeyTipWindowsManager, "{A7C6A0B1-5B3F-4F36-9C57-0C2E3E1A6D21}")
  // Answers the window object it made.
  virtual TObject* ShowKeyTipWindow(const String& AText, const TPoint& ABasePoint, TAlignment AHorzAlign,
                                    TkxAlignmentVert AVertAlign, bool AEnabled) = 0;
  virtual void RemoveKeyTipWindow(TObject* AWindow) = 0;
  // The windows shown and removed since the last call take effect.
  virtual void ApplyChanges() = 0;
};

class IqxBarAccessibilityHelper : public IkxAccessibilityHelper {
  KX_INTERFACE(IqxBarAccessibilityHelper, "{93EF7E56-AC8C-4DE5-9024-1A225213B093}")
  virtual bool QueryKeyTipWindowsManager(IqxBarKeyTipWindowsManager*& AManager) = 0;
  virtual bool AllowsChildNavigation(WORD AKey) = 0;
  virtual TqxBarManager* GetBarManager() = 0;
  virtual IqxBarAccessibilityHelper* GetDefaultNavigationObject() = 0;
  virtual IqxBarAccessibilityHelper*
  GetNextNavigationObject(TkxAccessibilityNavigationDirection ADirection) = 0;
  virtual IqxBarAccessibilityHelper* GetTreeRoot() = 0;
  virtual bool ProcessNavigationKey(WORD& AKey) = 0;
  virtual bool AcceptsNavigationKey(WORD AKey) = 0;
  virtual bool HasNavigationFocus() = 0;
  virtual IqxBarAccessibilityHelper* GetTabNextObject(TShiftState AShift) = 0;
  virtual void SelectForNavigation(bool ASetFocus) = 0;
  virtual void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) = 0;
};

// Where and how a key tip shows, and what it executes.
struct TqxBarKeyTipInfo {
  String KeyTip;
  TPoint BasePoint{}; // screen
  TAlignment HorzAlign = taLeftJustify;
  TkxAlignmentVert VertAlign = vaTop;
  bool Visible = false;
  bool Enabled = false;
  TNotifyEvent OnExecute;
};

class TqxBarKeyTipData : public TObject {
  KX_CLASS(TqxBarKeyTipData, TObject)
  explicit TqxBarKeyTipData(const TqxBarKeyTipInfo& AKeyTipInfo) : FKeyTipInfo(AKeyTipInfo) {}

  const TqxBarKeyTipInfo& GetInfo() const { return FKeyTipInfo; }
  const String& GetKeyTip() const { return FKeyTipInfo.KeyTip; }
  void SetKeyTip(const String& AValue) { FKeyTipInfo.KeyTip = AValue; }
  String NormalizedKeyTip() const;
  TObject* GetKeyTipWindow() const { return FKeyTipWindow; }
  void ShowKeyTipWindow(IqxBarKeyTipWindowsManager* AManager);
  void HideKeyTipWindow(IqxBarKeyTipWindowsManager* AManager);

private:
  TqxBarKeyTipInfo FKeyTipInfo;
  TObject* FKeyTipWindow = nullptr;
};

// Collected key tips, in collection order.
using TqxBarKeyTipDataList = std::vector<std::unique_ptr<TqxBarKeyTipData>>;

// Numbers the key tips until no two are equal and none is the beginning of another: F, F, FX
// become F1, F2, FX; ten A become A01 to A10.
void qxBarMakeKeyTipsUnique(TqxBarKeyTipDataList& AList);

class TqxBarAccessibilityHelper : public TkxAccessibilityHelper, public IqxBarAccessibilityHelper {
  KX_CLASS(TqxBarAccessibilityHelper, TkxAccessibilityHelper)
  using TkxAccessibilityHelper::TkxAccessibilityHelper;

  // The one count of the base, for the interface it adds too.
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override {
    return TkxAccessibilityHelper::QueryInterface(AIID, AObj);
  }
  int _AddRef() override { return TkxAccessibilityHelper::_AddRef(); }
  int _Release() override { return TkxAccessibilityHelper::_Release(); }
  TqxBarAccessibilityHelper* GetHelperObject() override { return this; }
  void OwnerObjectGone() override { TkxAccessibilityHelper::OwnerObjectGone(); }

  // IqxBarAccessibilityHelper
  bool QueryKeyTipWindowsManager(IqxBarKeyTipWindowsManager*& AManager) override;
  bool AllowsChildNavigation(WORD) override { return true; }
  TqxBarManager* GetBarManager() override;
  IqxBarAccessibilityHelper* GetDefaultNavigationObject() override;
  IqxBarAccessibilityHelper* GetNextNavigationObject(TkxAccessibilityNavigationDirection ADirection) override;
  IqxBarAccessibilityHelper* GetTreeRoot() override;
  bool ProcessNavigationKey(WORD&) override { return false; }
  bool AcceptsNavigationKey(WORD) override { return false; }
  bool HasNavigationFocus() override;
  IqxBarAccessibilityHelper* GetTabNextObject(TShiftState AShift) override;
  void SelectForNavigation(bool ASetFocus) override;
  void UnselectForNavigation(IqxBarAccessibilityHelper* ANextSelectedObject) override;

  TqxBarAccessibilityHelper* Parent() { return AsBarHelper(GetParent()); }
  TqxBarAccessibilityHelper* ChildAt(int AIndex) { return AsBarHelper(ChildHelper(AIndex)); }
  int ChildIndex(TqxBarAccessibilityHelper* AChild) { return IndexOfChild(AChild); }
  TRect ScreenBounds() { return GetScreenBounds(CHILDID_SELF); }
  int State() { return StateOf(CHILDID_SELF); }
  // Nil while invisible; itself when selectable; else the first selectable object inside it.
  TqxBarAccessibilityHelper* GetFirstSelectableObject();

  // --- key tips ------------------------------------------------------------------------------
  virtual String GetConfiguredKeyTip() = 0;
  virtual String GetFallbackKeyTip() = 0;
  // The configured key tip, else the fallback one, cut to three characters.
  virtual String GetKeyTipText();
  virtual TqxBarKeyTipData* CreateKeyTipData();
  virtual void FillKeyTipInfo(TqxBarKeyTipInfo& AInfo);
  virtual void AddKeyTipData(TqxBarKeyTipDataList& AList);
  virtual void CollectKeyTipData(TqxBarKeyTipDataList& AList);
  // The key tips of every selectable object inside this one, made unique.
  void BuildUniqueKeyTips(TqxBarKeyTipDataList& AList);
  virtual TqxBarAccessibilityHelper* GetKeyTipParent() { return Parent(); }
  virtual bool ActsAsKeyTipContainer() { return GetSelectable(); }
  virtual void ExecuteKeyTip(TObject*) {}
  // Back to the key tips of the container above, or the end of keyboard handling.
  virtual void EscapeKeyTips();

  // --- navigation ----------------------------------------------------------------------------
  // This object while its owner lives; once the owner has gone, the object that shows the same
  // thing now (a control its bar made anew), or nil.
  virtual TqxBarAccessibilityHelper* GetLiveObject() { return IsOwnerObjectLive() ? this : nullptr; }
  virtual TqxBarAccessibilityHelper* TabChildAt(int AIndex) { return ChildAt(AIndex); }
  virtual int TabChildCount() { return GetChildCount(); }
  virtual int TabChildIndex(TqxBarAccessibilityHelper* AChild) { return ChildIndex(AChild); }
  virtual TqxBarAccessibilityHelper* TabNextChild(int AIndex, TShiftState AShift) {
    return FindTabNeighbour(AIndex, !AShift.Contains(ssShift));
  }
  virtual TqxBarAccessibilityHelper*
  GetDefaultSelectableObject(TkxAccessibilityNavigationDirection ADirection);
  // The selectable objects of AParent's subtree that lie towards ADirection from ABounds; the
  // selected object and the invisible ones are passed over with their subtrees.
  static void CollectNavigationCandidates(TqxBarAccessibilityHelper* ASelected,
                                          TqxBarAccessibilityHelper* AParent,
                                          std::vector<TqxBarAccessibilityHelper*>& AList, bool AOnlyNear,
                                          TkxAccessibilityNavigationDirection ADirection,
                                          const TRect& ABounds);

  static TqxBarAccessibilityHelper* AsBarHelper(TkxAccessibilityHelper* AHelper);

protected:
  void ForgetOwnerObject() override;
  // The next selectable object after (before) the child at AIndex, climbing to the parents and
  // wrapping round at the root.
  TqxBarAccessibilityHelper* FindTabNeighbour(int AIndex, bool AForward);
  TqxBarAccessibilityHelper* FindEdgeSelectable(bool AForward);
  static bool IsNavigationCandidate(TqxBarAccessibilityHelper* ACandidate, bool AOnlyNear,
                                    TkxAccessibilityNavigationDirection ADirection, const TRect& ABounds);
};

// The bar helper behind an interface; nil for nil.
inline TqxBarAccessibilityHelper* qxBarHelperObject(IqxBarAccessibilityHelper* AHelper) {
  return AHelper != nullptr ? static_cast<TqxBarAccessibilityHelper*>(AHelper->GetHelperObject()) : nullptr;
}
