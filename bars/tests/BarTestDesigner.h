#pragma once
// A designer that keeps its selection as a plain list of objects, standing for the host's form
// designer; it notes what it is asked to select and which handlers it opens. As a host does, it
// tells of a change of its selection only whoever listens to it (a design package may), never the
// caller that changed it in particular.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "bars/qxBarSelectableItem.h"
#include "platform/rtl/IntText.h"

class TTestDesigner : public IqxBarDesigner {
public:
  bool CanDeleteComponent(TComponent* AComponent) override { return AComponent != Undeletable; }
  void GetSelection(TList* AList) override {
    for (TPersistent* object : Selection) AList->Add(object);
  }
  TqxBarSelectionStatus GetSelectionStatus(TPersistent* AComponent) override {
    return IsComponentSelected(AComponent) ? ssActiveSelected : ssUnselected;
  }
  bool IsComponentSelected(TPersistent* AComponent) override {
    return std::find(Selection.begin(), Selection.end(), AComponent) != Selection.end();
  }
  void SelectComponent(TPersistent* AComponent, TqxBarSelectionOperation AOperation) override {
    Calls.emplace_back(AComponent, AOperation);
    if (AOperation == soExclusive) Selection.clear();
    std::erase(Selection, AComponent);
    if (AOperation != soExclude) Selection.push_back(AComponent);
    Changed();
  }
  void SetSelection(TList* AList) override {
    Selection.clear();
    for (int i = 0; i < AList->GetCount(); ++i) Selection.push_back(static_cast<TPersistent*>(AList->Get(i)));
    Changed();
  }
  void ShowDefaultEventHandler(TqxBarItem* AItem) override { Handlers.push_back(AItem); }
  // ABaseName and the first number from 7 this designer has not given yet, as the host's
  // designer would never give a name twice.
  String UniqueName(const String& ABaseName) override {
    for (int n = 7;; ++n) {
      String name = ABaseName + IntToStr(n);
      if (std::find(Given.begin(), Given.end(), name) == Given.end()) {
        Given.push_back(name);
        return name;
      }
    }
  }

  // What listens to the designer's selection; nobody when empty.
  std::function<void()> OnSelectionChanged;
  TComponent* Undeletable = nullptr;
  std::vector<TPersistent*> Selection;
  std::vector<std::pair<TPersistent*, TqxBarSelectionOperation>> Calls;
  std::vector<TqxBarItem*> Handlers;
  std::vector<String> Given;

private:
  void Changed() {
    if (OnSelectionChanged) OnSelectionChanged();
  }
};
