#pragma once
// Hints for parts of an owner-drawn control (a tab, an item, a button of its own): the control
// asks the helper for a hint about an object with a hint area and a text rectangle; the helper
// places the hint window over the text, follows the mouse over the area, checks every 100 ms
// that the control is still under the cursor, hides the hint after the hide pause and on a press,
// and keeps or replaces the hint when the control asks again.

#include "controls/kxControlsMouse.h"
#include "controls/qxCustomHint.h"
#include "foundation/qxCoreClasses.h"

// An object that knows where its hint applies and how it behaves.
class IkxHintableObject {
  KX_INTERFACE(IkxHintableObject, "{C9A9AA4B-BF57-40B7-8010-5222ACC1B0BF}")
  // P in the host control's client coordinates.
  virtual bool HasHintPoint(const TPoint& P) = 0;
  // The hint follows the mouse.
  virtual bool IsHintAtMousePos() = 0;
  virtual bool UseHintHidePause() = 0;

protected:
  virtual ~IkxHintableObject() = default;
};

class TkxCustomHintHelper : public TkxIUnknownObject, public IkxMouseTrackingCaller2 {
  KX_CLASS(TkxCustomHintHelper, TkxIUnknownObject)
  TkxCustomHintHelper() = default;
  ~TkxCustomHintHelper() override;

  // Bounds in the host control's client coordinates; AFont, when given, is the hint's font.
  void ShowHint(const TRect& AHintAreaBounds, const TRect& ATextRect, const String& AText,
                bool AIsHintMultiLine, TObject* AHintObject, TFont* AFont = nullptr);
  void HideHint();
  void CancelHint();
  void ResetLastHintElement() { FLastHintableObject = nullptr; }
  // A press on the host control.
  virtual void MouseDown();

  void MouseLeave() override { CancelHint(); }
  bool IsPointInCaller(const TPoint& P) override;

  THintWindow* GetHintWindow() const { return FHintWindow; }
  TObject* GetHintableObject() const { return FHintableObject; }

protected:
  // No button held (when presses suppress hints) and the host control under the cursor in an
  // active form.
  virtual bool HintAllowed();
  virtual void ExpandTextRectToWindow(TRect& R);
  virtual TWinControl* TrackedWinControl() { return HostControl(); }
  virtual void GetHintAreaDefaultBounds(TRect& R);
  virtual int GetHintHidePause();
  virtual THintWindowClass GetHintWindowClass() { return ActiveHintWindowClass(); }
  // The window over the text rectangle: one line never wraps, several wrap at the rectangle.
  virtual void CalculateHintWindowRect(const TRect& AHintAreaBounds, const TRect& ATextRect, TRect& R,
                                       bool AIsHintMultiLine, const String& AText);
  virtual TWinControl* HostControl() { return nullptr; }
  virtual bool IsHintAtMousePos();
  virtual bool SuppressesHintOnPress() { return true; }
  virtual bool UseHintHidePause();

private:
  void StartTimers();
  void CheckHint(TObject* ASender);
  void HideTimerExpired(TObject* ASender);
  IkxHintableObject* Hintable() const { return dynamic_cast<IkxHintableObject*>(FHintableObject); }

  TObject* FHintableObject = nullptr;
  TRect FHintAreaBounds;
  TkxTimer* FHintCheckerTimer = nullptr;
  TkxTimer* FHintHideTimer = nullptr;
  int FHintHidePause = 0;
  TObject* FLastHintableObject = nullptr;
  TPoint FLastHintMousePos;
  String FLastHintText;
  TRect FHintTextRect;
  THintWindow* FHintWindow = nullptr;
  // Counts the hints cancelled: one cancelled while the program's OnShowHint ran is not shown.
  unsigned FCancelCount = 0;
};
