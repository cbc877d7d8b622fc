#pragma once
// The framework's plain button and panel drawn in the skin of their form: their controllers
// subclass the window and paint it with the parent form's skin painter.

#include "skins/qxSkinsFormController.h"

class TqxSkinCustomControlViewInfo : public TObject {
  KX_CLASS(TqxSkinCustomControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TqxSkinWinController*>;
  explicit TqxSkinCustomControlViewInfo(TqxSkinWinController* AController) : FController(AController) {}
  TqxSkinWinController* GetController() const { return FController; }

protected:
  TqxSkinWinController* FController;
};

class TqxSkinCustomControlPainter : public TObject {
  KX_CLASS(TqxSkinCustomControlPainter, TObject)
  explicit TqxSkinCustomControlPainter(TqxSkinCustomControlViewInfo* AViewInfo) : FViewInfo(AViewInfo) {}
  void BeginPaint(HDC) {}
  void EndPaint() {}
  virtual void DrawBackground() {}

protected:
  TqxSkinCustomControlViewInfo* FViewInfo;
};

class TqxSkinButtonController : public TqxSkinCustomController {
  KX_CLASS(TqxSkinButtonController, TqxSkinCustomController)
  using TqxSkinCustomController::TqxSkinCustomController;
};

class TqxSkinPanelController : public TqxSkinCustomController {
  KX_CLASS(TqxSkinPanelController, TqxSkinCustomController)
  using TqxSkinCustomController::TqxSkinCustomController;
};
