#pragma once
// Key tips made visible as a program makes them: its dock's helper, at the root of the tree, gives
// the key-tip windows (here kept as texts).

#include <algorithm>
#include <map>
#include <vector>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarDockControl.h"

// Keeps the texts of the key-tip windows it shows.
class TKeyTipWindows : public IqxBarKeyTipWindowsManager {
public:
  HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  int _AddRef() override { return 1; }
  int _Release() override { return 1; }
  TObject* ShowKeyTipWindow(const String& AText, const TPoint&, TAlignment, TkxAlignmentVert, bool) override {
    auto* window = new TObject;
    Windows[window] = AText;
    return window;
  }
  void RemoveKeyTipWindow(TObject* AWindow) override {
    Windows.erase(AWindow);
    delete AWindow;
  }
  void ApplyChanges() override { ++Passes; }
  std::vector<String> Shown() const {
    std::vector<String> texts;
    for (const auto& [window, text] : Windows) texts.push_back(text);
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  ~TKeyTipWindows() {
    for (auto& [window, text] : Windows) delete window;
  }
  std::map<TObject*, String> Windows;
  int Passes = 0;
};

class TKeyTipRootHelper : public TqxDockControlAccessibilityHelper {
  KX_CLASS(TKeyTipRootHelper, TqxDockControlAccessibilityHelper)
  using TqxDockControlAccessibilityHelper::TqxDockControlAccessibilityHelper;
  bool QueryKeyTipWindowsManager(IqxBarKeyTipWindowsManager*& AManager) override {
    AManager = Windows;
    return AManager != nullptr;
  }
  static inline IqxBarKeyTipWindowsManager* Windows = nullptr;
};

class TKeyTipDock : public TqxBarDockControl {
  KX_CLASS(TKeyTipDock, TqxBarDockControl)
  using TqxBarDockControl::TqxBarDockControl;
  TClass GetAccessibilityHelperClass() override { return TKeyTipRootHelper::StaticClass(); }
};
