#pragma once
// The skin controller: the component an application drops on a form to run the program in a
// skin. Its kind, native style and skin name are the root look-and-feel's, so every library
// control that does not set its own values paints with the named skin; its image set and its skin
// switch are the skins' process-wide choices. On top of that the live controllers decide, for the
// skinned window engine, which forms and plain child windows are drawn in a skin and with which
// painter; the application may veto or redirect that per form and per control through events.

#include "controls/kxLookAndFeels.h"
#include "platform/framework/Forms.h"
#include "skins/qxSkinsCore.h"

class TqxSkinLookAndFeelPainter;
class TqxSkinFormController;

using TqxSkinFormEvent = TMethodEvent<TObject*, TCustomForm*, String&, bool&>;
using TqxSkinControlEvent = TMethodEvent<TObject*, TWinControl*, bool&>;
using TqxSkinPopupSysMenuEvent = TMethodEvent<TObject*, TCustomForm*, HMENU>;

class TqxSkinController : public TkxLookAndFeelController {
  KX_CLASS(TqxSkinController, TkxLookAndFeelController)
  // Listed, then every attached window is refreshed.
  explicit TqxSkinController(TComponent* AOwner);
  // Lets go of the weak links the engine holds while it asks the controllers.
  ~TqxSkinController() override;
  // Refreshes while still listed (and already destroying, so that it takes no part), then leaves.
  void BeforeDestruction() override;
  void Loaded() override;

  TqxSkinImageSet GetUseImageSet() const { return qxSkinImageSet; }
  void SetUseImageSet(TqxSkinImageSet AValue);
  bool GetUseSkins() const { return kxUseSkins; }
  void SetUseSkins(bool AValue);
  // True when the engine's controller of the form draws it with a skin painter.
  bool GetFormSkin(TCustomForm* AForm, String& ASkinName);
  // Every skinned window when AControl is nil, else its controller and their dependants.
  void Refresh(TWinControl* AControl = nullptr);

  virtual void NotifyPopupSysMenu(TCustomForm* AForm, HMENU ASysMenu);
  virtual void NotifySkinControl(TWinControl* AControl, bool& AUseSkin);
  virtual void NotifySkinForm(TCustomForm* AForm, String& ASkinName, bool& AUseSkin);

  const TqxSkinPopupSysMenuEvent& GetOnPopupSysMenu() const { return FOnPopupSysMenu; }
  void SetOnPopupSysMenu(const TqxSkinPopupSysMenuEvent& AValue) { FOnPopupSysMenu = AValue; }
  const TqxSkinControlEvent& GetOnSkinControl() const { return FOnSkinControl; }
  void SetOnSkinControl(const TqxSkinControlEvent& AValue) { FOnSkinControl = AValue; }
  const TqxSkinFormEvent& GetOnSkinForm() const { return FOnSkinForm; }
  void SetOnSkinForm(const TqxSkinFormEvent& AValue) { FOnSkinForm = AValue; }

protected:
  void RootChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override;
  void RootDestroying(TkxLookAndFeel* ASender) override;

private:
  TqxSkinPopupSysMenuEvent FOnPopupSysMenu;
  TqxSkinControlEvent FOnSkinControl;
  TqxSkinFormEvent FOnSkinForm;
};

// The live skin controllers in creation order.
class TqxSkinControllersList : public TList {
  KX_CLASS(TqxSkinControllersList, TList)
  TqxSkinController* GetController(int AIndex) const { return static_cast<TqxSkinController*>(Get(AIndex)); }
  // The painter of a top-level form: the newest controller that yields one decides; nil without
  // any controller.
  static TqxSkinLookAndFeelPainter* CanSkinForm(TCustomForm* AForm);
  // Whether a child window may be skinned: asked of the controllers newest first until one says so.
  static bool CanSkinControl(TWinControl* AControl);
  // Tells every controller, oldest first, that the form's system menu is about to show.
  static void NotifyPopupSysMenu(TCustomForm* AForm, HMENU ASysMenu);
  // The skin painter registered under the name (any case).
  static bool GetSkinPainter(const String& AName, TqxSkinLookAndFeelPainter*& APainter);
};

// Nil before the skinned-form unit starts and after it stops.
TqxSkinControllersList* qxSkinControllersList();

// A form that carries its own window controller instead of being attached by the engine's hook.
class TqxSkinForm : public TForm {
  KX_CLASS(TqxSkinForm, TForm)
  explicit TqxSkinForm(TComponent* AOwner) : TForm(AOwner) {}
  ~TqxSkinForm() override;
  TqxSkinFormController* GetController() const { return FController; }
  // Answers that it carries its own controller; everything else goes through the controller.
  void WndProc(TMessage& AMessage) override;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;

private:
  friend class TqxSkinCustomFormController;
  // The form's own procedure, under the controller.
  void InheritedWndProc(TMessage& AMessage) { inherited::WndProc(AMessage); }
  void ReleaseController();
  TqxSkinFormController* FController = nullptr;
};

// Installs the skinned window engine at start-up, before any window exists, and removes it at
// the end: the controllers list, the hook watching every window of the thread, the attached
// controllers. Starts after the hooks and the control base.
extern const TqxUnit qxSkinsFormUnit;
