#pragma once
// Window controllers: the objects the skinned window engine attaches to the windows it can skin.
// A controller knows its window and the framework control behind it, picks the skin painter it
// draws with (its own, or its master's), and subclasses the window exactly while it needs to see
// its messages. The engine keeps every attached controller in one owning list and refreshes them
// when the skin controllers change.

#include "controls/kxControlsMouse.h"
#include "foundation/kxClassesLists.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Messages.h"

class TkxWindowProcLinkedObject;
class TqxSkinLookAndFeelPainter;

// The engine's private window messages.
constexpr UINT QXSM_REDRAWFRAME = 0x8113;
constexpr UINT QXSM_UPDATECAPTION = 0x8114;
constexpr UINT QXSM_UPDATEREGION = 0x8115;
constexpr UINT QXSM_ATTACHLATER = 0x8116;
constexpr UINT QXSM_UPDATELABELS = 0x8117;
constexpr UINT QXSM_ISSKINFORM = 0x8118;
constexpr UINT QXSM_HIDEMDIBORDER = 0x8119;

class TqxSkinWinController : public TkxIUnknownObject, public IkxMouseTrackingCaller {
  KX_CLASS(TqxSkinWinController, TkxIUnknownObject)
  using TCreateArgs = std::tuple<HWND>;
  // The window is known at once but bound (hooked, refreshed) only once the object is complete,
  // so that the subclass decides the hook.
  explicit TqxSkinWinController(HWND AHandle);
  // Lets go of the weak links on it: the engine watches controllers across the events it raises.
  ~TqxSkinWinController() override;
  void AfterConstruction() override;
  // Dependants lose their master, tracking stops and the window is let go.
  void BeforeDestruction() override;
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;

  virtual TqxSkinLookAndFeelPainter* GetSkinPainter() { return nullptr; }
  // The controller of the parent form's window.
  virtual TqxSkinWinController* GetMaster();
  virtual bool GetCanUseSkin();
  virtual bool UseSkin();
  virtual bool NeedHook() { return UseSkin(); }
  // The window procedure the hook replaced.
  virtual void DefWndProc(TMessage& AMessage);
  // Subclasses the window while NeedHook says so.
  virtual void Hook();
  virtual void ReleaseDependants();
  virtual void Unhook();
  virtual void WndProc(TMessage& AMessage) { DefWndProc(AMessage); }
  void MouseLeave() override {}
  virtual void InvalidateNC();
  virtual void Refresh() { InvalidateNC(); }
  // Master, painter and skin use read again.
  virtual void RefreshController();
  virtual void Update();
  void RefreshControllerAndUpdate();
  void RedrawFrame(bool AUpdateNow);

  static bool IsMDIChildWindow(HWND AHandle);
  static bool IsMDIClientWindow(HWND AHandle);
  static bool IsMessageDlgWindow(HWND AHandle);
  // A controller is attached to the window and draws it in a skin.
  static bool IsSkinActive(HWND AHandle);

  // The master's painter when there is a master.
  TqxSkinLookAndFeelPainter* GetLookAndFeelPainter();
  bool GetIsHooked() const { return FHandle && FWindowProcObject; }
  bool GetHasGraphicChildren() const;
  HWND GetHandle() const { return FHandle; }
  void SetHandle(HWND AValue) { BindWindow(AValue); }
  TqxSkinWinController* GetMasterController() const { return FMaster; }
  TWinControl* GetWinControl() const { return FWinControl; }
  TkxWindowProcLinkedObject* GetWindowProcObject() const { return FWindowProcObject; }
  void ClearMaster() { FMaster = nullptr; }
  // The control's window is being made again: the controller lets the old window go and waits
  // for the new one.
  void ReleaseWindowForRecreation();

protected:
  void BindWindow(HWND AValue);

  bool FCanUseSkin = false;
  HWND FHandle = nullptr;
  TqxSkinLookAndFeelPainter* FLookAndFeelPainter = nullptr;
  TqxSkinWinController* FMaster = nullptr;
  TWinControl* FWinControl = nullptr;
  TkxWindowProcLinkedObject* FWindowProcObject = nullptr;

private:
  HWND FCreateHandle;
};
using TqxSkinWinControllerClass = TClassOf<TqxSkinWinController>;

class TqxSkinWinControllersList : public TkxObjectList {
  KX_CLASS(TqxSkinWinControllersList, TkxObjectList)
  explicit TqxSkinWinControllersList(bool AOwnObjects = true) : TkxObjectList(AOwnObjects) {}
  TqxSkinWinController* GetItem(int AIndex) const { return static_cast<TqxSkinWinController*>(Get(AIndex)); }
  // The first match in list order; nil for a nil control or a 0 handle.
  TqxSkinWinController* GetControllerByControl(TWinControl* AControl) const;
  TqxSkinWinController* GetControllerByHandle(HWND AHandle) const;
  // Every painter is chosen before any window is updated, so that dependants see their masters'.
  void Refresh();
};

// The engine's one owning list of attached controllers.
class TqxSkinSkinnedControlsControllers : public TqxSkinWinControllersList {
  KX_CLASS(TqxSkinSkinnedControlsControllers, TqxSkinWinControllersList)
  TqxSkinSkinnedControlsControllers() : TqxSkinWinControllersList(true) {}
  void NotifyMasterDestroying(TqxSkinWinController* AMaster);
  using TqxSkinWinControllersList::Refresh;
  // The controller found and every controller whose master it is.
  void Refresh(TWinControl* AControl);
  void Refresh(HWND AHandle);
  void Refresh(TqxSkinWinController* AMaster);
};

// Questions about the form behind a window.
class TqxSkinFormHelper {
public:
  static TCustomForm* GetForm(HWND AHandle);
  // False for nil, and for a form that refuses the skin through the registered message.
  static bool CanUseSkin(TCustomForm* AForm);
  static TCustomForm* GetActiveMDIChild(HWND AHandle);
  static TCustomForm* GetZoomedMDIChild(HWND AHandle);
  static int GetClientOffset(HWND AHandle);
  static bool HasClientEdge(HWND AHandle);
  static bool IsAlphaBlendUsed(HWND AHandle);
};

// The attached controllers: nil before the engine is installed and after it is removed.
TqxSkinSkinnedControlsControllers* qxSkinnedControlsControllers();
namespace detail {
void set_skinned_controls_controllers(TqxSkinSkinnedControlsControllers* AList);
} // namespace detail

// The control's text for a framework window, else the text read from the window.
String qxSkinGetWindowText(HWND AHandle);
// Clips the bounds of every visible opaque child control out of the DC.
void qxSkinExcludeOpaqueChildren(TWinControl* AControl, HDC DC);
