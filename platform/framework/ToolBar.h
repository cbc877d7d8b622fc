#pragma once
// The tool bar: a strip (alTop by default) that lays its tool buttons out from left to right in
// the order they were added. A tool button shows its image from the tool bar's Images; bound to an
// action it takes the action's image, hint and enabled state and runs the action when clicked. A
// separator is a narrow gap with an etched line. A flat tool bar draws a button's frame only while
// the mouse is over it or it is pressed.

#include <vector>

#include "platform/framework/Controls.h"

class TChangeLink;
class TCustomImageList;
class TToolBar;

KX_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider);

class TToolButton : public TGraphicControl {
  KX_CLASS(TToolButton, TGraphicControl)
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  TToolButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TToolButtonStyle AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  bool GetDown() const { return FDown; }
  void SetDown(bool AValue);
  // The place among the tool bar's buttons (-1 outside a tool bar).
  int GetIndex() const;
  TToolBar* GetToolBar() const { return FToolBar; }
  void SetToolBar(TToolBar* AValue);
  void SetParent(TWinControl* AParent) override;
  void Click() override;

protected:
  TControlActionLinkClass GetActionLinkClass() const override;
  void ActionChange(TObject* ASender, bool ACheckDefaults) override;
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  friend class TToolBar;
  friend class TToolButtonActionLink;
  TToolBar* FToolBar = nullptr;
  TToolButtonStyle FStyle = tbsButton;
  int FImageIndex = -1;
  bool FDown = false;
  bool FPressed = false; // the left button went down here and is still down
  bool FMouseInside = false;
};

// The link between a tool button and its action: the image follows the action's as well.
class TToolButtonActionLink : public TControlActionLink {
  KX_CLASS(TToolButtonActionLink, TControlActionLink)
  explicit TToolButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {}

  bool IsImageIndexLinked() override;
  void SetImageIndex(int AValue) override;
};

class TToolBar : public TCustomControl {
  KX_CLASS(TToolBar, TCustomControl)
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int GetButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* GetButton(int AIndex) const { return FButtons.at(static_cast<size_t>(AIndex)); }
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  int GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int AValue);
  int GetButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int AValue);
  // Places the buttons again (after one was added, removed, hidden or restyled).
  void UpdateButtons();

protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  friend class TToolButton;
  void InsertButton(TToolButton* AButton);
  void RemoveButton(TToolButton* AButton);
  void ImageListChange(TObject* ASender);

  std::vector<TToolButton*> FButtons;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink;
  bool FFlat = false;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  bool FUpdating = false;
};
