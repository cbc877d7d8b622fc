#pragma once
// What a bar window's kind allows in its customizing popup (design helpers, registered per
// bar-window class), and the entries that add new items to a bar at design time (add-item
// editors). Both are used as classes: the controller makes a short-lived instance to ask.

#include <vector>

#include "bars/qxBarItem.h"
#include "bars/qxBarSelectableItem.h"

class TqxBarDesignController;
class TqxBarItemLink;
class TqxBarItemLinks;

class TCustomqxBarControlDesignHelper : public TObject {
  KX_CLASS(TCustomqxBarControlDesignHelper, TObject)
  TCustomqxBarControlDesignHelper() = default;
  virtual bool CanDynamicallyChangeViewLevels() { return false; }
  void FilterItemActions(TqxBarCustomizationActions& ASupportedActions) {
    ASupportedActions -= GetForbiddenActions();
  }
  // The registered editors, in registration order.
  virtual void GetEditors(std::vector<TClass>& AEditors);
  virtual TqxBarCustomizationActions GetForbiddenActions();
};
using TCustomqxBarControlDesignHelperClass = TClassOf<TCustomqxBarControlDesignHelper>;

// Toolbars: paint styles may change.
class TqxBarControlDesignHelper : public TCustomqxBarControlDesignHelper {
  KX_CLASS(TqxBarControlDesignHelper, TCustomqxBarControlDesignHelper)
  using TCustomqxBarControlDesignHelper::TCustomqxBarControlDesignHelper;
  TqxBarCustomizationActions GetForbiddenActions() override;
};

// Menus: links may be marked most recently used, and a separator may be added.
class TqxBarSubMenuControlDesignHelper : public TCustomqxBarControlDesignHelper {
  KX_CLASS(TqxBarSubMenuControlDesignHelper, TCustomqxBarControlDesignHelper)
  using TCustomqxBarControlDesignHelper::TCustomqxBarControlDesignHelper;
  void GetEditors(std::vector<TClass>& AEditors) override;
  TqxBarCustomizationActions GetForbiddenActions() override;
};

// An add-item entry of the customizing popup.
class TqxBarControlEditor : public TObject {
  KX_CLASS(TqxBarControlEditor, TObject)
  TqxBarControlEditor() = default;
  // The item class a click on the entry captioned AItemName adds.
  virtual TqxBarItemClass GetNewItemClass(const String&) { return TqxBarItemClass(); }
  virtual String GetCaption() { return String(); }
  virtual void InitPopupItem(TqxBarItemLink*) {}
  virtual TqxBarItemClass GetPopupItemClass() { return TqxBarItemClass(); }
  virtual void InitAddedItem(TqxBarItemLink*, const String&) {}
  // Adds the editor's entry to the popup's links.
  virtual void InitCustomizationPopup(TqxBarItemLinks* AItemLinks);
};
using TqxBarControlEditorClass = TClassOf<TqxBarControlEditor>;

class TqxAddSubItemEditor : public TqxBarControlEditor {
  KX_CLASS(TqxAddSubItemEditor, TqxBarControlEditor)
  using TqxBarControlEditor::TqxBarControlEditor;
  TqxBarItemClass GetNewItemClass(const String&) override;
  String GetCaption() override;
  void InitPopupItem(TqxBarItemLink* ALink) override;
  TqxBarItemClass GetPopupItemClass() override;
};

class TqxAddButtonEditor : public TqxAddSubItemEditor {
  KX_CLASS(TqxAddButtonEditor, TqxAddSubItemEditor)
  using TqxAddSubItemEditor::TqxAddSubItemEditor;
  TqxBarItemClass GetNewItemClass(const String&) override;
  String GetCaption() override;
};

class TqxAddLargeButtonEditor : public TqxAddSubItemEditor {
  KX_CLASS(TqxAddLargeButtonEditor, TqxAddSubItemEditor)
  using TqxAddSubItemEditor::TqxAddSubItemEditor;
  TqxBarItemClass GetNewItemClass(const String&) override;
  String GetCaption() override;
};

class TqxAddSeparatorEditor : public TqxAddSubItemEditor {
  KX_CLASS(TqxAddSeparatorEditor, TqxAddSubItemEditor)
  using TqxAddSubItemEditor::TqxAddSubItemEditor;
  TqxBarItemClass GetNewItemClass(const String&) override;
  String GetCaption() override;
};

// "Add &Item": a sub-menu of every item class the customization dialog offers.
class TqxItemsEditorEx : public TqxBarControlEditor {
  KX_CLASS(TqxItemsEditorEx, TqxBarControlEditor)
  using TqxBarControlEditor::TqxBarControlEditor;
  TqxBarItemClass GetNewItemClass(const String& AItemName) override;
  String GetCaption() override;
  void InitPopupItem(TqxBarItemLink* ALink) override;
  TqxBarItemClass GetPopupItemClass() override;
  void FillItemClassEntries(TqxBarItemLinks* AItemLinks);
};

// The editors and helpers every controller starts with.
void qxBarRegisterDesignHelpersAndEditors(TqxBarDesignController* AController);
