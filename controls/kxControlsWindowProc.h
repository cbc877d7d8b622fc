#pragma once
// Chains of window-procedure hooks, one chain per control or per window handle. Each message goes
// to the hook added last; a hook passes it on with DefaultProc to the hook added before it, down
// to the first link, which holds the window's own procedure from before the chain existed.

#include "foundation/kxClassesLists.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Controls.h"
#include "platform/framework/WndMethods.h"
#include "platform/rtl/windef.h"
#include "platform/win/winuser.h"

class TkxWindowProcLinkedObject : public TkxDoublyLinkedObject {
  KX_CLASS(TkxWindowProcLinkedObject, TkxDoublyLinkedObject)
  // Passes the message to the hook added before this one.
  void DefaultProc(TMessage& AMessage);
  TControl* GetControl() const { return FControl; }
  HWND GetHandle() const { return FHandle; }
  const TWndMethod& GetWindowProc() const { return FWindowProc; }

private:
  friend class TkxControlSubclassingHelper;
  friend class TkxWin32SubclassingHelper;
  friend class TkxWindowProcController;
  friend class TkxWindowProcLinkedObjectList;
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TWndMethod FWindowProc;
};

class TkxSubclassingHelper : public TObject {
  KX_CLASS(TkxSubclassingHelper, TObject)
  TkxSubclassingHelper() = default;
  virtual TkxWindowProcLinkedObject* NewHookLink() = 0;
  virtual void UnhookWindowProc() = 0;
  // Sends the window's messages to AWndProc from now on; FDefaultWindowProc keeps what it had.
  virtual void HookWindowProc(const TWndMethod& AWndProc) = 0;
  const TWndMethod& GetDefaultWindowProc() const { return FDefaultWindowProc; }

protected:
  TWndMethod FDefaultWindowProc;
};

// Subclasses a framework control through its WindowProc.
class TkxControlSubclassingHelper : public TkxSubclassingHelper {
  KX_CLASS(TkxControlSubclassingHelper, TkxSubclassingHelper)
  explicit TkxControlSubclassingHelper(TControl* AControl) : FControl(AControl) {}
  TkxWindowProcLinkedObject* NewHookLink() override;
  void UnhookWindowProc() override;
  void HookWindowProc(const TWndMethod& AWndProc) override;

private:
  TControl* FControl;
};

// Subclasses a raw window through its window procedure.
class TkxWin32SubclassingHelper : public TkxSubclassingHelper {
  KX_CLASS(TkxWin32SubclassingHelper, TkxSubclassingHelper)
  explicit TkxWin32SubclassingHelper(HWND AHandle) : FHandle(AHandle) {}
  ~TkxWin32SubclassingHelper() override;
  TkxWindowProcLinkedObject* NewHookLink() override;
  void UnhookWindowProc() override;
  void HookWindowProc(const TWndMethod& AWndProc) override;

private:
  static LRESULT SubclassProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void CallDefaultWindowProc(TMessage& AMessage);
  WNDPROC FAPIDefaultWndProc = nullptr;
  TWndMethod FAPIWndProc;
  HWND FHandle;
};

class TkxWindowProcLinkedObjectList : public TkxDoublyLinkedObjectList {
  KX_CLASS(TkxWindowProcLinkedObjectList, TkxDoublyLinkedObjectList)
  explicit TkxWindowProcLinkedObjectList(TControl* AControl);
  explicit TkxWindowProcLinkedObjectList(HWND AHandle);
  // Puts the window's own procedure back.
  ~TkxWindowProcLinkedObjectList() override;
  TControl* GetControl() const { return FControl; }
  HWND GetHandle() const { return FHandle; }

protected:
  TkxDoublyLinkedObject* NewLinkedObject() override;
  virtual void Initialize();

private:
  void WndProc(TMessage& AMessage);
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TkxSubclassingHelper* FHelper = nullptr;
};

class TkxWindowProcController : public TObject {
  KX_CLASS(TkxWindowProcController, TObject)
  TkxWindowProcController();
  ~TkxWindowProcController() override;
  // Nil for a nil control or a 0 handle.
  TkxWindowProcLinkedObject* Add(TControl* AControl, const TWndMethod& AWndProc);
  TkxWindowProcLinkedObject* Add(HWND AHandle, const TWndMethod& AWndProc);
  // Removes and frees the hook and nils the variable; the chain goes with its last hook.
  void Remove(TkxWindowProcLinkedObject*& AWndProcObject);
  int GetChainCount() const { return FWindowProcObjects->GetCount(); }

private:
  TkxWindowProcLinkedObjectList* Find(TControl* AControl, HWND AHandle) const;
  TkxWindowProcLinkedObject* AddHook(TkxWindowProcLinkedObjectList* AChain, const TWndMethod& AWndProc);
  TkxObjectList* FWindowProcObjects;
};
