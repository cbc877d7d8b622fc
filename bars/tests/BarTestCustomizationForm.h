/*
 * Sets up three list boxes side by side and hands them to the base through the getters. A change
 * of the design selection goes on to the bars and items lists as a message, while the description
 * and the switches to the items page are just recorded.
 */
#pragma once
// A customization dialog with nothing but its three lists, standing for the concrete dialog: the
// base's machinery works through the lists alone.

#include "bars/qxBarCustomizationForm.h"
#include "platform/framework/StdCtrls.h"

class TTestCustomizationForm : public TqxBarCustomCustomizationForm {
  KX_CLASS(TTestCustomizationForm, TqxBarCustomCustomizationForm)
  explicit TTestCustomizationForm(TqxBarManager* AManager) : TqxBarCustomCustomizationForm(AManager) {
    Bars = Place(8, 8);
    Categories = Place(128, 8);
    Items = Place(248, 8);
  }
  TCustomListBox* GetBarsList() override { return Bars; }
  TCustomListBox* GetCategoriesList() override { return Categories; }
  TCustomListBox* GetItemsList() override { return Items; }
  void DesignSelectionChanged(TObject*) override {
    // The lists are made with this form as owner and their pointers are not cleared, so a change
    // arriving during destruction could reach freed lists.
    if (GetComponentState().Contains(csDestroying)) return;
    for (TCustomListBox* list : {GetBarsList(), GetItemsList()}) list->Perform(WM_LISTSYNCSELECTION, 0, 0);
  }
  void SelectPage(int) override {}
  void SwitchToItemsPage() override { ++ItemsPageSwitches; }
  void UpdateHelpButton() override {}
  void UpdateOptions() override {}
  void SetDescription(const String& AText) override { Description = AText; }

  TListBox* Bars = nullptr;
  TListBox* Categories = nullptr;
  TListBox* Items = nullptr;
  String Description;
  int ItemsPageSwitches = 0;

private:
  TListBox* Place(int X, int Y) {
    auto* list = NewObject<TListBox>(this);
    list->SetParent(this);
    // Width 112 fits the constructor's steps of 120: the first list spans 8 to 120, the next
    // starts at 128.
    list->SetBounds(X, Y, 112, 200);
    return list;
  }
};
