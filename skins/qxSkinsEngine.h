#pragma once
// The skinned window engine: a call-window-procedure hook sees every window of the thread being
// created and destroyed, attaches a window controller of the class the chooser picks, and frees
// it with its window. MDI clients are attached a moment later, through a message posted to the
// engine's own window, once the client is complete.

#include "skins/qxSkinsWinController.h"

class TqxSkinWinControllerHelper : public TObject {
  KX_CLASS(TqxSkinWinControllerHelper, TObject)
  TqxSkinWinControllerHelper();
  ~TqxSkinWinControllerHelper() override;
  void InitializeEngine(HWND AHandle);
  void FinalizeEngine(HWND AHandle);
  // Tells the MDI frame of a child to redraw its caption.
  void ChildChanged(HWND AHandle);
  HWND GetHandle() const { return FHandle; }
  // Frees the controller of a control that went while waiting for its new window.
  void WatchRecreation(TWinControl* AControl);

private:
  void WndProc(TMessage& AMessage);
  void AttachNow(HWND AHandle);
  HWND FHandle = nullptr;
  TComponent* FRecreationWatcher = nullptr;
};

// The controller class for a window, nil when the engine does not skin it.
using TqxSkinControllerClassChooser = TqxSkinWinControllerClass (*)(HWND AHandle);
TqxSkinWinControllerClass qxSkinChooseControllerClass(HWND AHandle);
// The chooser the engine asks for every window it may attach to: qxSkinChooseControllerClass
// from installation on, nil (nothing attached) while the engine is not installed.
TqxSkinControllerClassChooser qxSkinControllerClassChooser();
void qxSkinSetControllerClassChooser(TqxSkinControllerClassChooser AChooser);

// Attaches a controller of the class to the window, or re-binds the controller of its control
// when the window was made again; then the controller is refreshed.
void qxSkinInitializeEngine(TqxSkinWinControllerClass AClass, HWND AHandle);
// Frees the window's controller, which unhooks itself first.
void qxSkinFinalizeEngine(HWND AHandle);
// Refreshes every attached controller (AControl nil), or AControl's and its dependants.
// False when there is nothing to refresh yet (no skinned windows' list, or the program ending).
bool qxSkinRefreshControllers(TWinControl* AControl);

// Nil while the engine is not installed.
TqxSkinWinControllerHelper* qxSkinWinControllerHelper();

void qxSkinInstallEngine();
void qxSkinRemoveEngine();
