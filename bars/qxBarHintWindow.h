#pragma once
// The window that shows the hints of bar items and, in its screen-tip mode, their screen tips.
// A view info measures and paints what it shows; a plain bar hint is the hint and its shortcut
// text in the manager's font.

#include "controls/qxCustomHint.h"
#include "controls/qxCustomHintViewInfo.h"
#include "controls/qxScreenTip.h"
#include "controls/qxScreenTipViewInfo.h"

class TqxBarManager;

// A view info of the bar hint window: it says whether it is a screen tip and prepares the window.
class TqxBarCustomHintViewInfo : public TqxCustomHintViewInfo {
  KX_CLASS(TqxBarCustomHintViewInfo, TqxCustomHintViewInfo)
  TqxBarCustomHintViewInfo() = default;
  virtual bool IsScreenTip() { return false; }
  virtual void PrepareHintWindow(class TqxBarHintWindow* AWindow);
};

class TqxBarHintViewInfoHelper : public TqxHintViewInfoHelper {
  KX_CLASS(TqxBarHintViewInfoHelper, TqxHintViewInfoHelper)
  TqxBarHintViewInfoHelper(TqxBarManager* ABarManager, const String& AHint, const String& AShortCut,
                           const TPoint& ACursorPos)
      : TqxHintViewInfoHelper(AHint, AShortCut, ACursorPos), FBarManager(ABarManager) {}

protected:
  // The manager's font, unless the manager follows the system's fonts.
  void SelectSystemHintFont(TCanvas* ACanvas) override;

private:
  TqxBarManager* FBarManager;
};

class TqxBarHintViewInfo : public TqxBarCustomHintViewInfo {
  KX_CLASS(TqxBarHintViewInfo, TqxBarCustomHintViewInfo)
  TqxBarHintViewInfo(TqxBarManager* ABarManager, const String& AHint, const String& AShortCut,
                     const TPoint& ACursorPos)
      : FBarManager(ABarManager), FCursorPos(ACursorPos), FHint(AHint), FShortCut(AShortCut) {}
  // A plain hint also gives the window its text and the application's hint colour.
  void PrepareHintWindow(class TqxBarHintWindow* AWindow) override;

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override;

private:
  TqxBarManager* FBarManager;
  TPoint FCursorPos;
  String FHint;
  String FShortCut;
};

// A screen tip in the bar hint window: its bands in the look of the bars' painter.
class TqxBarScreenTipViewInfo : public TqxBarCustomHintViewInfo {
  KX_CLASS(TqxBarScreenTipViewInfo, TqxBarCustomHintViewInfo)
  // Takes the painter.
  TqxBarScreenTipViewInfo(TqxScreenTip* AScreenTip, TqxScreenTipPainter* APainter, const String& AHint,
                          const String& AShortCut)
      : FHint(AHint), FPainter(APainter), FScreenTip(AScreenTip), FShortCut(AShortCut) {}
  ~TqxBarScreenTipViewInfo() override;
  bool IsScreenTip() override { return true; }

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override;

private:
  String FHint;
  TqxScreenTipPainter* FPainter;
  TqxScreenTip* FScreenTip;
  String FShortCut;
};

// The screen tip of the bars' items; it adds nothing to the shared one.
class TqxBarScreenTip : public TqxScreenTip {
  KX_CLASS(TqxBarScreenTip, TqxScreenTip)
  using TCreateArgs = std::tuple<TComponent*>;
  using TqxScreenTip::TqxScreenTip;
};

class TqxBarHintWindow : public TkxBaseHintWindow {
  KX_CLASS(TqxBarHintWindow, TkxBaseHintWindow)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarHintWindow(TComponent* AOwner);
  ~TqxBarHintWindow() override;

  // AData is the manager whose hint it is: its hint object makes the view info (an item's screen
  // tip) where it can, else the window shows the plain hint with the manager's shortcut text. The
  // view info is kept until the next call, the window's hiding or its end.
  TRect CalcHintRect(int AMaxWidth, const String& AHint, void* AData) override;
  bool GetIsScreenTipWindow() const { return FIsScreenTipWindow; }
  void SetIsScreenTipWindow(bool AValue) { FIsScreenTipWindow = AValue; }
  TqxBarCustomHintViewInfo* GetViewInfo() const { return FViewInfo; }
  // How long a hint waits before it shows, and how long it stays.
  virtual int ShowPause() const { return FIsScreenTipWindow ? 900 : 1000; }
  // The pause of the hint AManager's hint object is about to show with AHint: a screen tip's or a
  // plain hint's, whichever the window showed last.
  int ComingHintShowPause(TqxBarManager* AManager, const String& AHint);
  virtual int HideDelay() const { return FIsScreenTipWindow ? 200000 : 10000; }

protected:
  void Paint() override;
  bool IsCustomShaped() override { return true; }
  void ApplyWindowRegion() override;
  void KeepInsideWorkArea(TRect& R) override;
  void WMShowWindow(TMessage& AMessage);

  bool FIsScreenTipWindow = false;
  TqxBarCustomHintViewInfo* FViewInfo = nullptr;
};
