#pragma once
// The pop-up editor: a drop-down editor whose pop-up shows an ordinary control of the form. While
// the pop-up is open the control is borrowed: taken out of its place, put into the pop-up and
// stretched over it; when the pop-up closes it goes back with its alignment, bounds, parent and
// visibility. The pop-up takes the keyboard focus.

#include "editors/kxDropDownEdit.h"
#include "platform/framework/Forms.h"

// What the editor remembers of the control while it is borrowed.
struct TkxPrevPopupControlData {
  // The control the pop-up holds: it goes back even when PopupControl changed meanwhile.
  TControl* Control = nullptr;
  TAlign Align = alNone;
  TRect Bounds;
  TWinControl* Parent = nullptr;
  bool Visible = false;
  TFormBorderStyle BorderStyle = bsNone;
  // The control inside the pop-up that had the focus when it closed.
  TWinControl* ActiveControl = nullptr;
};

class TkxCustomPopupEditProperties : public TkxCustomDropDownEditProperties {
  KX_CLASS(TkxCustomPopupEditProperties, TkxCustomDropDownEditProperties)
  explicit TkxCustomPopupEditProperties(TPersistent* AOwner);

  TkxCustomEditClass GetContainerClass() const override;
  TkxCustomEditPopupWindowClass PopupWindowClass() const override;
  bool PopupTakesFocus() const override { return true; }
  bool LookupListIsPopupControl() override { return false; }

  TControl* GetPopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* AValue);

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;
  void ForgetImageList(TComponent* AComponent) override;

private:
  TControl* FPopupControl = nullptr;
};

class TkxPopupEditProperties : public TkxCustomPopupEditProperties {
  KX_CLASS(TkxPopupEditProperties, TkxCustomPopupEditProperties)
  explicit TkxPopupEditProperties(TPersistent* AOwner);
};

// Draws the border as if the client edge were on; the edge's extent still follows the setting.
class TkxPopupEditPopupWindowViewInfo : public TkxCustomEditPopupWindowViewInfo {
  KX_CLASS(TkxPopupEditPopupWindowViewInfo, TkxCustomEditPopupWindowViewInfo)
  using TkxCustomEditPopupWindowViewInfo::DrawBorder;
  void DrawBorder(TkxCanvas* ACanvas, TRect& R) override;
};

class TkxPopupEditPopupWindow : public TkxCustomEditPopupWindow {
  KX_CLASS(TkxPopupEditPopupWindow, TkxCustomEditPopupWindow)
  using TkxCustomEditPopupWindow::TkxCustomEditPopupWindow;

protected:
  TkxContainerViewInfoClass GetViewInfoClass() const override;
};

class TkxCustomPopupEdit : public TkxCustomDropDownEdit {
  KX_CLASS(TkxCustomPopupEdit, TkxCustomDropDownEdit)
  explicit TkxCustomPopupEdit(TComponent* AOwner);
  TkxCustomPopupEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomPopupEdit() override;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomPopupEditProperties* GetProperties() const {
    return static_cast<TkxCustomPopupEditProperties*>(TkxCustomEdit::GetProperties());
  }
  TkxCustomPopupEditProperties* GetActiveProperties() const {
    return static_cast<TkxCustomPopupEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }

  bool HasPopupContent() override { return GetActiveProperties()->GetPopupControl() != nullptr; }
  void PopupContentSize(TSize& ASize) override;
  void PositionPopupContent(const TRect& ARect) override;
  // Closes after the current message, for the given reason.
  virtual void PostClosePopup(TkxEditCloseUpReason AReason);

protected:
  void NotifyInitPopup() override;
  TWinControl* PopupFocusTarget() override;
  void PreparePopupWindow() override;
  void HandlePopupClosing(TObject* ASender) override;
  void HandlePopupClosed(TObject* ASender) override;
  void HandleComponentNotification(TComponent* AComponent, TOperation AOperation) override;
  virtual void RestorePopupControl();
  virtual void SavePopupControlData();

private:
  TkxPrevPopupControlData FPrevPopupControlData;
};

class TkxPopupEdit : public TkxCustomPopupEdit {
  KX_CLASS(TkxPopupEdit, TkxCustomPopupEdit)
  using TkxCustomPopupEdit::TkxCustomPopupEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxPopupEditProperties* GetProperties() const {
    return static_cast<TkxPopupEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxPopupEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxPopupEditProperties* GetActiveProperties() const {
    return static_cast<TkxPopupEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }
};
