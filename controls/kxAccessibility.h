#pragma once
// The accessibility helper: the object through which screen readers and other accessibility
// clients see a control or a part of one. It answers the accessibility interface once, for every
// descendant: each call is checked, its child id decoded and answered from a few virtual queries
// (name, role, state, children, bounds, default action ...) that the descendants override.
//
// Child ids are the interface's: 0 is the object itself, n (1 <= n <= GetChildCount()) the child
// with index n - 1. The queries that take a child id get it in that form, so a first child that
// is a simple element is never mistaken for the object.
//
// The object that a helper describes tells it when it dies (OwnerObjectGone); from then on every
// call answers S_OK with empty results and nothing reaches the dead object. No exception leaves
// an interface call: one raised while reading the caller's child id answers E_INVALIDARG, any
// other E_FAIL.

#include "foundation/qxUnits.h"
#include "platform/framework/Menus.h"
#include "platform/framework/OleAcc.h"
#include "platform/framework/TypInfo.h"
#include "platform/framework/Types.h"

class TkxAccessibilityHelper;

KX_ENUM(TkxAccessibilityNavigationDirection, andLeft, andUp, andRight, andDown, andPrev, andNext);
// Which optional properties an object or child has; the location also gates hit testing and
// navigation.
KX_ENUM(TkxAccessibilitySupportedProperty, aspDefaultAction, aspDescription, aspFocus, aspLocation,
        aspKeyboardShortcut, aspValue);
using TkxAccessibilitySupportedProperties = TSet<TkxAccessibilitySupportedProperty>;
// What lies under a point: nothing, the object itself, or one of its children.
KX_ENUM(TkxAccessibilityHitTest, ahtNone, ahtSelf, ahtChild);

class IkxAccessibilityHelper : public IInterface {
  KX_INTERFACE(IkxAccessibilityHelper, "{2E225A27-F619-432D-9827-7975A9191296}")
  virtual TkxAccessibilityHelper* GetHelperObject() = 0;
  // Told by the described object as it is destroyed.
  virtual void OwnerObjectGone() = 0;
};

// Counted: it lives while a client or its owner holds a reference.
class TkxAccessibilityHelper : public TInterfacedObject,
                               public IAccessible,
                               public IOleWindow,
                               public IkxAccessibilityHelper {
  KX_CLASS(TkxAccessibilityHelper, TInterfacedObject)
  using TCreateArgs = std::tuple<TObject*>;
  explicit TkxAccessibilityHelper(TObject* AOwnerObject);

  // One count for every interface of the object.
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override { return TInterfacedObject::_AddRef(); }
  int _Release() override { return TInterfacedObject::_Release(); }

  // The next child after (or before) AStartIndex whose helper is selectable, or -1; a start below
  // 0 searches from the first (or last) child. A start at or above GetChildCount() raises.
  int GetNextSelectableChildIndex(int AStartIndex, bool AGoForward);
  TkxAccessibilityHelper* TopmostHelper();
  bool GetVisible();

  virtual TkxAccessibilityHelper* ChildHelper(int AIndex);
  virtual int GetChildCount();
  virtual HWND GetOwnerObjectWindow();
  virtual TkxAccessibilityHelper* GetParent();
  virtual bool GetSelectable();
  TObject* GetOwnerObject() const { return FOwnerObject; }
  bool IsOwnerObjectLive() const { return FIsOwnerObjectLive; }

  // IkxAccessibilityHelper
  TkxAccessibilityHelper* GetHelperObject() override { return this; }
  void OwnerObjectGone() override;

  // IDispatch: no type information; the interface is called directly.
  HRESULT GetTypeInfoCount(int& ACount) override;
  HRESULT GetTypeInfo(int AIndex, LCID ALocaleID, void** ATypeInfo) override;
  HRESULT GetIDsOfNames(const TGUID& AIID, void* ANames, int ANameCount, LCID ALocaleID,
                        void* ADispIDs) override;
  HRESULT Invoke(int ADispID, const TGUID& AIID, LCID ALocaleID, WORD AFlags, void* AParams, void* AVarResult,
                 void* AExcepInfo, void* AArgErr) override;

  // IOleWindow
  HRESULT GetWindow(HWND& AWnd) override;
  HRESULT ContextSensitiveHelp(BOOL AEnterMode) override;

  // IAccessible
  HRESULT get_accParent(TInterfaceRef<IDispatch>& ppdispParent) override;
  HRESULT get_accChildCount(int& pcountChildren) override;
  HRESULT get_accChild(const OleVariant& varChild, TInterfaceRef<IDispatch>& ppdispChild) override;
  HRESULT get_accName(const OleVariant& varChild, String& pszName) override;
  HRESULT get_accValue(const OleVariant& varChild, String& pszValue) override;
  HRESULT get_accDescription(const OleVariant& varChild, String& pszDescription) override;
  HRESULT get_accRole(const OleVariant& varChild, OleVariant& pvarRole) override;
  HRESULT get_accState(const OleVariant& varChild, OleVariant& pvarState) override;
  HRESULT get_accHelp(const OleVariant& varChild, String& pszHelp) override;
  HRESULT get_accHelpTopic(String& pszHelpFile, const OleVariant& varChild, int& pidTopic) override;
  HRESULT get_accKeyboardShortcut(const OleVariant& varChild, String& pszKeyboardShortcut) override;
  HRESULT get_accFocus(OleVariant& pvarChild) override;
  HRESULT get_accSelection(OleVariant& pvarChildren) override;
  HRESULT get_accDefaultAction(const OleVariant& varChild, String& pszDefaultAction) override;
  HRESULT accSelect(int flagsSelect, const OleVariant& varChild) override;
  HRESULT accLocation(int& pxLeft, int& pyTop, int& pcxWidth, int& pcyHeight,
                      const OleVariant& varChild) override;
  HRESULT accNavigate(int navDir, const OleVariant& varStart, OleVariant& pvarEndUpAt) override;
  HRESULT accHitTest(int xLeft, int yTop, OleVariant& pvarChild) override;
  HRESULT accDoDefaultAction(const OleVariant& varChild) override;
  HRESULT put_accName(const OleVariant& varChild, const String& pszName) override;
  HRESULT put_accValue(const OleVariant& varChild, const String& pszValue) override;

protected:
  // The queries. Those about children and values raise until a descendant that reports
  // children or values overrides them; the others answer nothing.
  virtual void ForgetOwnerObject();
  virtual bool IsSimpleChildElement(int AIndex);
  virtual void PerformDefaultAction(int AChildID);
  virtual bool QueryFocusedChild(bool& AIsChildFocused, int& AChildIndex);
  virtual int IndexOfChild(TkxAccessibilityHelper* AChild);
  virtual String DefaultActionText(int AChildID);
  virtual String DescriptionText(int AChildID);
  virtual TkxAccessibilityHitTest HitTestChild(int X, int Y, int& AChildIndex);
  virtual void KeyboardAccessInfo(int AChildID, TShortCut& AShortCut, String& ACaptionWithAccelChars);
  virtual String NameText(int AChildID);
  virtual int RoleOf(int AChildID);
  virtual int StateOf(int AChildID);
  virtual TkxAccessibilitySupportedProperties SupportedPropertiesOf(int AChildID);
  virtual String ValueText(int AChildID);
  virtual int NavigateChild(int AIndex, TkxAccessibilityNavigationDirection ADirection);
  virtual void ChangeValue(int AChildID, const String& AValue);
  virtual TRect GetScreenBounds(int AChildID);

  // False, with S_OK, once the owner is gone.
  bool CheckOwnerAlive(HRESULT& AResult);
  // The child id of a simple element or of the object itself; false with the answer otherwise.
  bool DecodeChildId(const OleVariant& AVarChild, int& AChildID, HRESULT& AResult);
  HRESULT ResultForText(const String& AText);
  // A child that is no simple element is given as its helper's interface.
  void ChildIdToDispatch(OleVariant& AVarChild);

  bool FIsOwnerObjectLive = true;
  TObject* FOwnerObject = nullptr;

private:
  bool HasLocation() { return SupportedPropertiesOf(CHILDID_SELF).Contains(aspLocation); }
  bool ChildIsSimple(int AIndex, bool& ASimple);
  // The body's answer for the decoded child id, once that child has the required properties.
  template <class Body>
  HRESULT AnswerForChild(const OleVariant& AVarChild, TkxAccessibilitySupportedProperties ARequired,
                         Body&& ABody);
  // The answer of a member the helper does not have.
  HRESULT MemberNotFound();
  HRESULT NavigateFromSelf(int ANavDir, OleVariant& AEndUpAt);
  IDispatch* Dispatch() { return static_cast<IAccessible*>(this); }
};
using TkxAccessibilityHelperClass = TClassOf<TkxAccessibilityHelper>;

// Start-up binds "AccessibleObjectFromWindow" of "oleacc.dll" when the library is there;
// shut-down frees the library.
extern const TqxUnit kxAccessibilityUnit;
