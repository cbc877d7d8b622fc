#pragma once
// The accessibility interface through which screen readers and other clients read the program's
// user interface, and the accessibility library's entry that finds the object of a window.
// Child ids: CHILDID_SELF (0) is the object itself, n the object's n-th child.

#include "platform/framework/ActiveX.h"
#include "platform/rtl/String.h"
#include "platform/win/winuser.h"

class IAccessible : public IDispatch {
  KX_INTERFACE(IAccessible, "{618736E0-3C3D-11CF-810C-00AA00389B71}")
  virtual HRESULT get_accParent(TInterfaceRef<IDispatch>& ppdispParent) = 0;
  virtual HRESULT get_accChildCount(int& pcountChildren) = 0;
  virtual HRESULT get_accChild(const OleVariant& varChild, TInterfaceRef<IDispatch>& ppdispChild) = 0;
  virtual HRESULT get_accName(const OleVariant& varChild, String& pszName) = 0;
  virtual HRESULT get_accValue(const OleVariant& varChild, String& pszValue) = 0;
  virtual HRESULT get_accDescription(const OleVariant& varChild, String& pszDescription) = 0;
  virtual HRESULT get_accRole(const OleVariant& varChild, OleVariant& pvarRole) = 0;
  virtual HRESULT get_accState(const OleVariant& varChild, OleVariant& pvarState) = 0;
  virtual HRESULT get_accHelp(const OleVariant& varChild, String& pszHelp) = 0;
  virtual HRESULT get_accHelpTopic(String& pszHelpFile, const OleVariant& varChild, int& pidTopic) = 0;
  virtual HRESULT get_accKeyboardShortcut(const OleVariant& varChild, String& pszKeyboardShortcut) = 0;
  virtual HRESULT get_accFocus(OleVariant& pvarChild) = 0;
  virtual HRESULT get_accSelection(OleVariant& pvarChildren) = 0;
  virtual HRESULT get_accDefaultAction(const OleVariant& varChild, String& pszDefaultAction) = 0;
  virtual HRESULT accSelect(int flagsSelect, const OleVariant& varChild) = 0;
  virtual HRESULT accLocation(int& pxLeft, int& pyTop, int& pcxWidth, int& pcyHeight,
                              const OleVariant& varChild) = 0;
  virtual HRESULT accNavigate(int navDir, const OleVariant& varStart, OleVariant& pvarEndUpAt) = 0;
  virtual HRESULT accHitTest(int xLeft, int yTop, OleVariant& pvarChild) = 0;
  virtual HRESULT accDoDefaultAction(const OleVariant& varChild) = 0;
  virtual HRESULT put_accName(const OleVariant& varChild, const String& pszName) = 0;
  virtual HRESULT put_accValue(const OleVariant& varChild, const String& pszValue) = 0;
};

// "AccessibleObjectFromWindow" of "oleacc.dll": the object (OBJID_WINDOW, ...) of a window, as the
// interface asked for, with a reference the caller releases.
using TAccessibleObjectFromWindow = HRESULT(HWND AWnd, DWORD AObjectID, const TGUID& AIID, void** AObject);
