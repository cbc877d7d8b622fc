#pragma once
// Menus that the library builds for itself out of bar items: a pop-up menu on a private bar manager
// whose form is never shown. Its entries are internal items, so they are never in the manager's
// item list, never offered for customizing and never stored. There is one menu helper per process,
// and so one such menu at a time: preparing a menu frees the previous one with its entries.

#include <memory>

#include "foundation/qxUnits.h"
#include "platform/framework/Component.h"
#include "platform/framework/Lists.h"

class TBitmap;
class TCustomImageList;
class TForm;
class TkxLookAndFeel;
class TqxBarManager;
class TqxBarPopupMenu;

KX_ENUM(TqxBarBuiltInMenuItemType, bmitDefault, bmitChecked, bmitSubItem);

class TqxBarBuiltInMenuHelper : public TObject {
  KX_CLASS(TqxBarBuiltInMenuHelper, TObject)
  // Paints with the look-and-feel's painter and never stretches a glyph.
  TqxBarBuiltInMenuHelper();
  ~TqxBarBuiltInMenuHelper() override;

  // Frees the previous menu, then makes an empty one.
  void CreatePopupMenu();
  // Frees the entries, then the menu; harmless when there is none.
  void DestroyPopupMenu();
  // An entry in AOwner's item links: a sub-item for bmitSubItem, else a button, checked-style for
  // bmitChecked (only such a button shows AChecked). Nil when AOwner holds no item links.
  TComponent* CreateMenuItem(TComponent* AOwner, const String& ACaption, int ACommand, bool AEnabled,
                             TqxBarBuiltInMenuItemType AItemType, bool AChecked, int AImageIndex,
                             bool AWithSeparator, TBitmap* AGlyph);
  // An enabled checked-style entry of the current menu.
  TComponent* CreateMenuItem(const String& ACaption, int ACommand, bool AChecked, int AImageIndex);

  TqxBarManager* GetBarManager() const { return FBarManager; }
  TqxBarPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  // The entries of the current menu, which the helper frees.
  TComponentList* GetItems() const { return FItems.get(); }
  TCustomImageList* GetImages() const;
  void SetImages(TCustomImageList* AValue);
  // Writing makes the manager's look-and-feel follow AValue.
  TkxLookAndFeel* GetLookAndFeel() const;
  void SetLookAndFeel(TkxLookAndFeel* AValue);
  // Told with the chosen entry.
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }

private:
  void ItemClickHandler(TObject* ASender);

  TqxBarManager* FBarManager;
  std::unique_ptr<TComponentList> FItems;
  TqxBarPopupMenu* FPopupMenu = nullptr;
  TNotifyEvent FOnClick;
};

// The process-wide objects, each made on first use. Nil once the unit's finalization has begun.
// Freeing the form from outside (as freeing every form does) takes the manager and the helper
// with it; they are made anew on the next use.
TForm* qxBarBuiltInMenuForm();
TqxBarManager* qxBarBuiltInMenuManager();
TqxBarBuiltInMenuHelper* qxBarBuiltInMenuHelperInstance();
// The helper if it exists; never makes one.
TqxBarBuiltInMenuHelper* qxBarBuiltInMenuHelperIfAny();

// Its finalization frees the helper, the manager and the form. Runs after qxBarUnit.
extern const TqxUnit qxBarBuiltInMenuUnit;
