#pragma once
// The one hint window of the process that all bar managers share, with its show, hide and
// recently-hidden timers. TqxBarManager::ActivateHint decides when a hint shows.

#include "platform/framework/Forms.h"
#include "platform/framework/Interfaces.h"

class TqxBarCustomHintViewInfo;
class TqxBarManager;

// An object whose hint a manager shows (an item control).
class IqxBarHintSource {
  KX_INTERFACE(IqxBarHintSource, "{FD28413C-3BB2-434C-958B-96976FF40A6A}")
  virtual void GetHintText(String& AHint, String& AShortCut) = 0;
  virtual bool IsHintEnabled() = 0;
  // Where the hint goes for the cursor at ACursorPos (screen coordinates).
  virtual TPoint GetHintPosition(TPoint ACursorPos, int AHintHeight) = 0;
  // What the bar hint window shows for the hint and its shortcut text (a screen tip, say); the
  // caller owns it. Nil leaves the window to show the plain hint.
  virtual TqxBarCustomHintViewInfo* CreateHintViewInfo(const String& AHint, const String& AShortCut) = 0;

protected:
  virtual ~IqxBarHintSource() = default;
};

// A hint object that can show the application's own hint instead.
class IqxBarCustomHintSource {
  KX_INTERFACE(IqxBarCustomHintSource, "{F5F3DC47-15DA-4206-A1A0-A967A2E801D8}")
  virtual bool SupportsCustomHint() = 0;
  virtual TControl* GetHintControl() = 0;

protected:
  virtual ~IqxBarCustomHintSource() = default;
};

// The shared hint window; nil until a manager first asks for one.
THintWindow* qxBarHintWindow();
// The last manager is gone.
void qxBarFreeHintWindow();
// A manager is going: its hint goes with it and the timers stop serving it.
void qxBarForgetHintManager(TqxBarManager* AManager);
