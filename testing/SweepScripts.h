#pragma once
// The input users give a control, as steps of a sweep's script (EventSweep.h). Every point is taken
// when the script is made; the steps only post input and pump.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "testing/EventSweep.h"

namespace kx::testing::sweep {

inline POINT ScreenPoint(TControl* AControl, int X, int Y) {
  const TPoint p = AControl->ClientToScreen({X, Y});
  return POINT{p.X, p.Y};
}

inline TSweepStep Step(std::string AName, std::function<void()> ARun) { return {std::move(AName), std::move(ARun)}; }

inline void MoveTo(POINT APoint) {
  kx::win::InjectMouseMove(APoint);
  SweepPump();
}

inline void Click(POINT APoint, UINT AButton = VK_LBUTTON) {
  kx::win::InjectClick(APoint, AButton);
  SweepPump();
}

// A key with the modifiers held around it, each key down before it comes up.
inline void Key(UINT AKey, std::initializer_list<UINT> AModifiers = {}) {
  for (UINT m : AModifiers) kx::win::InjectKey(m, true);
  kx::win::InjectKey(AKey, true);
  kx::win::InjectKey(AKey, false);
  for (auto m = std::rbegin(AModifiers); m != std::rend(AModifiers); ++m) kx::win::InjectKey(*m, false);
  SweepPump();
}

// Keys pressed and let go in turn, with AModifier (0 for none) held around them, and left in the
// queue: a loop that a step's input opens (a pop-up's, a dialog's) reads them once it waits.
inline void Queue(const std::vector<UINT>& AKeys, UINT AModifier = 0) {
  if (AModifier) kx::win::InjectKey(AModifier, true);
  for (UINT key : AKeys) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  if (AModifier) kx::win::InjectKey(AModifier, false);
}

// Keys pressed and let go in turn, then handled.
inline void Keys(std::initializer_list<UINT> AKeys) {
  for (UINT key : AKeys) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  SweepPump();
}

inline TSweepStep KeyStep(std::string AName, UINT AKey, std::vector<UINT> AModifiers = {}) {
  std::vector<UINT> modifiers = std::move(AModifiers);
  return Step(std::move(AName), [AKey, modifiers] {
    for (UINT m : modifiers) kx::win::InjectKey(m, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) kx::win::InjectKey(*m, false);
    SweepPump();
  });
}

// The user drags the form's bottom-right corner by (ADX, ADY).
inline TSweepStep SizeForm(std::string AName, TCustomForm* AForm, int ADX, int ADY) {
  // The corner is taken where the form stands when the step runs: an earlier step may have sized it.
  auto form = std::make_shared<::detail::component_watch>(AForm);
  return Step(std::move(AName), [form, AForm, ADX, ADY] {
    if (!form->alive()) return;
    const TRect bounds = AForm->GetBoundsRect();
    const POINT corner{bounds.Right - 2, bounds.Bottom - 2};
    MoveTo(corner);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    kx::win::InjectMouseMove({corner.x + ADX / 2, corner.y + ADY / 2});
    kx::win::InjectMouseMove({corner.x + ADX, corner.y + ADY});
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    SweepPump();
  });
}

// What the sweep's scripts share, for a control at a point of its own.
struct TControlScript {
  TControl* Control;
  POINT At;     // a point of the control the user aims at
  POINT Away;   // a point of the form outside the control
  POINT Other;  // a point of another window (the sibling panel)
  POINT Desktop{1700, 40};
  TCustomForm* Form;

  TControlScript(TControl* AControl, int X, int Y) : Control(AControl), Form(GetParentForm(AControl)) {
    At = ScreenPoint(AControl, X, Y);
    const TRect client = Form->GetClientRect();
    const TPoint away = Form->ClientToScreen({client.Right - 4, 4});
    Away = POINT{away.X, away.Y};
    const TPoint other = Form->ClientToScreen({client.Right - 30, client.Bottom - 20});
    Other = POINT{other.X, other.Y};
  }

  // Showing, sizing, the mouse passing, clicks of every button, the wheel, timers, colours.
  void Mouse(TSweepScript& AScript) const {
    const POINT at = At, away = Away, other = Other, desktop = Desktop;
    AScript.push_back(SizeForm("the form sized larger by its border", Form, 60, 40));
    AScript.push_back(SizeForm("the form sized smaller by its border", Form, -60, -40));
    AScript.push_back(Step("the mouse enters", [=] {
      MoveTo(away);
      MoveTo(at);
    }));
    AScript.push_back(Step("the mouse moves", [=] {
      MoveTo({at.x + 3, at.y + 1});
      MoveTo({at.x + 6, at.y + 2});
      SweepWait(1000);
    }));
    AScript.push_back(Step("the mouse leaves for another window", [=] {
      MoveTo(other);
      SweepWait(500);
    }));
    AScript.push_back(Step("the mouse leaves for the desktop", [=] {
      MoveTo(at);
      SweepWait(500);
      kx::win::InjectMouseMove(desktop);
      kx::win::InjectMouseLeave();
      SweepPump();
      SweepWait(500);
    }));
    AScript.push_back(Step("a press, then a release", [=] {
      MoveTo(at);
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      SweepPump();
      SweepWait(300);
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      SweepPump();
    }));
    AScript.push_back(Step("a click", [=] { Click(at); }));
    AScript.push_back(Step("a double click", [=] {
      Click(at);
      Click(at);
    }));
    AScript.push_back(Step("a press dragged away and released", [=] {
      MoveTo(at);
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      SweepPump();
      for (int d = 5; d <= 30; d += 5) MoveTo({at.x + d, at.y + d});
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      SweepPump();
    }));
    AScript.push_back(Step("a right click, then Esc", [=] {
      // A menu's loop reads what waits in the queue: the keys go before the pump.
      kx::win::InjectClick(at, VK_RBUTTON);
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      SweepPump();
    }));
    AScript.push_back(Step("a middle click", [=] {
      Click(at, VK_MBUTTON);
      SweepWait(300);
      Click(at, VK_MBUTTON);
    }));
    AScript.push_back(Step("the wheel", [=] {
      MoveTo(at);
      kx::win::InjectMouseWheel(120);
      SweepPump();
      kx::win::InjectMouseWheel(-240);
      SweepPump();
    }));
    AScript.push_back(Step("the desktop's colours change", [] {
      const INT element = COLOR_BTNFACE;
      const COLORREF colour = GetSysColor(COLOR_BTNFACE);
      SetSysColors(1, &element, &colour);
      SweepPump();
    }));
    AScript.push_back(Step("time passes", [] { SweepWait(3000); }));
  }

  // Each entry of the context menu a right click shows, chosen by the arrows and Enter; Esc closes
  // the menu when the entry is grayed (Enter does nothing there).
  void ContextMenu(TSweepScript& AScript, int AEntries) const {
    const POINT at = At;
    for (int entry = 1; entry <= AEntries; ++entry)
      AScript.push_back(Step("context menu entry " + std::to_string(entry), [=] {
        Click(at);
        kx::win::InjectClick(at, VK_RBUTTON);
        for (int i = 0; i < entry; ++i) {
          kx::win::InjectKey(VK_DOWN, true);
          kx::win::InjectKey(VK_DOWN, false);
        }
        for (UINT key : {VK_RETURN, VK_ESCAPE}) {
          kx::win::InjectKey(key, true);
          kx::win::InjectKey(key, false);
        }
        SweepPump();
      }));
  }

  // The keyboard of a control that takes the focus: in by a click and Tab, then every key.
  void Keyboard(TSweepScript& AScript) const {
    const POINT at = At;
    AScript.push_back(Step("focused by a click", [=] { Click(at); }));
    AScript.push_back(KeyStep("Tab out", VK_TAB));
    AScript.push_back(KeyStep("Shift+Tab back", VK_TAB, {VK_SHIFT}));
    AScript.push_back(Step("focused again", [=] { Click(at); }));
    AScript.push_back(Step("letters", [] {
      kx::win::InjectText(u"ab");
      SweepPump();
    }));
    AScript.push_back(Step("digits", [] {
      kx::win::InjectText(u"12");
      SweepPump();
    }));
    struct key { const char* Name; UINT Key; std::vector<UINT> Modifiers; };
    const key keys[] = {
        {"Backspace", VK_BACK, {}},
        {"Left", VK_LEFT, {}},
        {"Delete", VK_DELETE, {}},
        {"Ctrl+Z", 'Z', {VK_CONTROL}},
        {"Shift+Home", VK_HOME, {VK_SHIFT}},
        {"Ctrl+C", 'C', {VK_CONTROL}},
        {"End", VK_END, {}},
        {"Ctrl+V", 'V', {VK_CONTROL}},
        {"Shift+Insert", VK_INSERT, {VK_SHIFT}},
        {"Home", VK_HOME, {}},
        {"Shift+End", VK_END, {VK_SHIFT}},
        {"Ctrl+X", 'X', {VK_CONTROL}},
        {"Ctrl+Z again", 'Z', {VK_CONTROL}},
        {"Shift+Left", VK_LEFT, {VK_SHIFT}},
        {"Shift+Delete", VK_DELETE, {VK_SHIFT}},
        {"Alt+Backspace", VK_BACK, {VK_MENU}},
        {"Right", VK_RIGHT, {}},
        {"Up", VK_UP, {}},
        {"Down", VK_DOWN, {}},
        {"Page Up", VK_PRIOR, {}},
        {"Page Down", VK_NEXT, {}},
        {"Enter", VK_RETURN, {}},
        {"Esc", VK_ESCAPE, {}},
        {"F4", VK_F4, {}},
        {"F4 again", VK_F4, {}},
        {"Alt+Down", VK_DOWN, {VK_MENU}},
        {"Alt+Up", VK_UP, {VK_MENU}},
    };
    for (const key& k : keys) AScript.push_back(KeyStep(k.Name, k.Key, k.Modifiers));
    // A context menu's loop reads what waits in the queue: Esc goes before the pump.
    AScript.push_back(Step("the application key, then Esc", [] {
      for (UINT key : {VK_APPS, VK_ESCAPE}) {
        kx::win::InjectKey(key, true);
        kx::win::InjectKey(key, false);
      }
      SweepPump();
    }));
    AScript.push_back(Step("Shift+F10, then Esc", [] {
      kx::win::InjectKey(VK_SHIFT, true);
      kx::win::InjectKey(VK_F10, true);
      kx::win::InjectKey(VK_F10, false);
      kx::win::InjectKey(VK_SHIFT, false);
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      SweepPump();
    }));
    AScript.push_back(KeyStep("Tab out at the end", VK_TAB));
  }
};

} // namespace kx::testing::sweep
