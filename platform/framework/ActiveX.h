#pragma once
// The automation interfaces the framework's objects answer to clients outside the program:
// IDispatch, IOleWindow, and OleVariant, the counted automation variant they pass. Interface
// outputs are references that the callee fills, as the framework's "out" parameters.

#include "platform/framework/Interfaces.h"
#include "platform/rtl/winnls.h"
#include "platform/win/oleauto.h"

class IDispatch : public IInterface {
  KX_INTERFACE(IDispatch, "{00020400-0000-0000-C000-000000000046}")
  virtual HRESULT GetTypeInfoCount(int& ACount) = 0;
  virtual HRESULT GetTypeInfo(int AIndex, LCID ALocaleID, void** ATypeInfo) = 0;
  virtual HRESULT GetIDsOfNames(const TGUID& AIID, void* ANames, int ANameCount, LCID ALocaleID,
                                void* ADispIDs) = 0;
  virtual HRESULT Invoke(int ADispID, const TGUID& AIID, LCID ALocaleID, WORD AFlags, void* AParams,
                         void* AVarResult, void* AExcepInfo, void* AArgErr) = 0;
};

class IOleWindow : public IInterface {
  KX_INTERFACE(IOleWindow, "{00000114-0000-0000-C000-000000000046}")
  virtual HRESULT GetWindow(HWND& AWnd) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL AEnterMode) = 0;
};

// Empty, a 32-bit integer or a dispatch interface; a copy holds its own reference to the interface.
struct OleVariant {
  OleVariant() = default;
  OleVariant(LONG AValue) : vt(VT_I4), lVal(AValue) {}
  OleVariant(IDispatch* AValue) : vt(VT_DISPATCH), pdispVal(AValue) {}

  void Clear() { *this = OleVariant(); }

  VARTYPE vt = VT_EMPTY;
  LONG lVal = 0;
  TInterfaceRef<IDispatch> pdispVal;
};
