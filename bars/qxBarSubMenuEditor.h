#pragma once
// The sub-menu editor: a caption bar floating over the screen under which the links of a popup
// menu or a sub-item are shown as a menu, to be edited by dragging while customizing. One editor
// exists per process; opening it for other links switches it over.

#include "platform/framework/Forms.h"

class TqxBarItemLinks;

class TqxBarSubMenuEditor : public TForm {
  KX_CLASS(TqxBarSubMenuEditor, TForm)
  explicit TqxBarSubMenuEditor(TComponent* AOwner);
  ~TqxBarSubMenuEditor() override;

  TqxBarItemLinks* GetItemLinks() const { return FItemLinks; }
  // Other links hide the menu of the old ones and watch the new ones' owner; nil releases the
  // editor.
  void SetItemLinks(TqxBarItemLinks* AValue);
  // The width of the menu under the editor, which the editor keeps.
  int GetSubMenuWidth() const { return FSubMenuWidth; }
  // Deferred while the editor has a window, else at once; nothing while it is being destroyed.
  void Release();
  // Shows the menu of the links under the editor unless it is there, or an item being dragged
  // could not go into it; the editor takes the menu's width.
  void FormActivate(TObject* ASender);

protected:
  void CreateParams(TCreateParams& AParams) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void WndProc(TMessage& AMessage) override;

private:
  void FormClose(TObject* ASender, TCloseAction& AAction);
  void FormDestroy(TObject* ASender);
  void HideSubMenu();
  // Keeps the menu directly below the editor.
  void MoveSubMenu();

  TqxBarItemLinks* FItemLinks = nullptr;
  TComponent* FItemLinksOwner = nullptr;
  int FSubMenuWidth = 0;
};

// Starts customizing with the links' manager and shows the editor for AItemLinks.
void qxBarShowSubMenuEditor(TqxBarItemLinks* AItemLinks);
// The editor of the process, or nil.
TqxBarSubMenuEditor* qxBarActiveSubMenuEditor();
