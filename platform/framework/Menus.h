#pragma once
// Menus over the window system's menus: TMenuItem (a command or a sub-menu), TMenu (a tree of
// items with one root), TMainMenu (a form's menu bar) and TPopupMenu (a context menu shown at a
// point by the window system's own menu loop). Shortcuts are a virtual key with scShift, scCtrl
// and scAlt; ShortCutToText and TextToShortCut convert them to and from their display text.
//
// Each item with children owns a platform menu, filled again whenever an item below it changes;
// items are told apart by command numbers that are unique in the process.

#include <vector>

#include "platform/framework/Controls.h"
#include "platform/framework/ImgList.h"

class TMenu;
class TMainMenu;

KX_DECLARE_EXCEPTION(EMenuError, Exception);

using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

KX_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);
KX_ENUM(TPopupAlignment, paLeft, paRight, paCenter);
KX_ENUM(TTrackButton, tbRightButton, tbLeftButton);
KX_ENUM(TFindItemKind, fkCommand, fkHandle, fkShortCut);

class TMenuItem : public TComponent {
  KX_CLASS(TMenuItem, TComponent)
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  void BeforeDestruction() override;

  // Children.
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TMenuItem* GetItem(int AIndex) const;
  TMenuItem* operator[](int AIndex) const { return GetItem(AIndex); }
  void Add(TMenuItem* AItem) { Insert(GetCount(), AItem); }
  void Add(std::initializer_list<TMenuItem*> AItems);
  void Insert(int AIndex, TMenuItem* AItem);
  // Deletes (frees) the child at AIndex.
  void Delete(int AIndex);
  // Takes the child out of this item without freeing it.
  void Remove(TMenuItem* AItem);
  void Clear();
  int IndexOf(const TMenuItem* AItem) const;
  // The child with that caption (ampersands ignored, compared without case).
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* GetParent() const { return FParent; }
  TMenu* GetParentMenu() const;
  int GetMenuIndex() const;
  void SetMenuIndex(int AValue);

  // Properties.
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue) { FAutoCheck = AValue; }
  bool GetRadioItem() const { return FRadioItem; }
  void SetRadioItem(bool AValue);
  BYTE GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(BYTE AValue);
  TMenuBreak GetBreak() const { return FBreak; }
  void SetBreak(TMenuBreak AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }
  // Drawn beside the caption unless empty; made on first use.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* AValue) { GetBitmap()->Assign(AValue); }
  bool HasBitmap() const;

  // The item's size as the menu lays it out on ACanvas. AHeight comes in as the default item
  // height and grows to hold a taller glyph (the menu's image or the item's bitmap).
  virtual void MeasureItem(TCanvas* ACanvas, int& AWidth, int& AHeight);

  // "-" is a separator line.
  bool IsLine() const { return FCaption == u"-"; }
  WORD GetCommand() const { return FCommand; }
  // The platform menu of the children (made on first use).
  HMENU GetHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Fires OnClick (after AutoCheck); nothing for a disabled item.
  virtual void Click();
  virtual void InitiateAction() {}

  bool HasParent() override { return true; }
  TComponent* GetParentComponent() override;
  void SetParentComponent(TComponent* AValue) override;
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

protected:
  // The item's own look changed: its parent's menu is filled again.
  void MenuChanged(bool ARebuild);

private:
  friend class TMenu;
  void RebuildHandle();
  void AppendTo(HMENU AMenu);
  void TurnSiblingsOff();
  void DestroyHandle();
  void BitmapChanged(TObject*) { MenuChanged(true); }

  String FCaption;
  HMENU FHandle = nullptr;
  WORD FCommand = 0;
  bool FChecked = false;
  bool FEnabled = true;
  bool FDefault = false;
  bool FVisible = true;
  bool FAutoCheck = false;
  bool FRadioItem = false;
  BYTE FGroupIndex = 0;
  TMenuBreak FBreak = mbNone;
  String FHint;
  TShortCut FShortCut = scNone;
  int FImageIndex = -1;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr; // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
  TBitmap* FBitmap = nullptr;
  TNotifyEvent FOnClick;
};

class TMenu : public TComponent {
  KX_CLASS(TMenu, TComponent)
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem* GetItems() const { return FItems; }
  HMENU GetHandle() { return FItems->GetHandle(); }
  // The window that receives the menu's commands (the form of a menu bar).
  HWND GetWindowHandle() const { return FWindowHandle; }
  virtual void SetWindowHandle(HWND AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);

  // Clicks the item of that command; False when no item has it.
  bool DispatchCommand(WORD ACommand);
  // Clicks the item whose sub-menu is about to open.
  bool DispatchPopup(HMENU AMenu);
  TMenuItem* FindItem(UINT_PTR AValue, TFindItemKind AKind);
  // Clicks the enabled item whose shortcut is the key of the message.
  virtual bool IsShortCut(TWMKey& AMessage);
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

  // Whether the root is a menu bar rather than a pop-up.
  virtual bool IsMenuBar() const { return false; }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // An item of the menu changed (after its platform menu was filled again).
  virtual void MenuChanged(TMenuItem*) {}

private:
  friend class TMenuItem;
  TMenuItem* FItems;
  HWND FWindowHandle = nullptr;
  TCustomImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
  KX_CLASS(TMainMenu, TMenu)
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
  bool IsMenuBar() const override { return true; }
  // Shows the bar on that window (0 takes it off the window it was on).
  void SetWindowHandle(HWND AValue) override;
  bool GetAutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool AValue) { FAutoMerge = AValue; }

protected:
  void MenuChanged(TMenuItem* AItem) override;

private:
  bool FAutoMerge = false;
};

class TPopupMenu : public TMenu {
  KX_CLASS(TPopupMenu, TMenu)
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // Shows the menu at a screen point and runs the menu loop; the chosen item is clicked after
  // the menu has closed, before Popup returns.
  virtual void Popup(int X, int Y);
  TPoint GetPopupPoint() const { return FPopupPoint; }
  TPopupAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment AValue) { FAlignment = AValue; }
  bool GetAutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool AValue) { FAutoPopup = AValue; }
  // The control that was right-clicked.
  TComponent* GetPopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* AValue);
  TTrackButton GetTrackButton() const { return FTrackButton; }
  void SetTrackButton(TTrackButton AValue) { FTrackButton = AValue; }
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(const TNotifyEvent& AValue) { FOnPopup = AValue; }

protected:
  virtual void DoPopup(TObject* ASender) { InvokeEvent(FOnPopup, ASender); }
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  TPoint FPopupPoint{-1, -1};
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TTrackButton FTrackButton = tbRightButton;
  TNotifyEvent FOnPopup;
};

// "Ctrl+Shift+F5" and back; TextToShortCut answers scNone for text it does not know.
String ShortCutToText(TShortCut AShortCut);
TShortCut TextToShortCut(const String& AText);
TShortCut ShortCut(WORD AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, WORD& AKey, TShiftState& AShift);
// The caption without its accelerator marks ("&&" stays one "&").
String StripHotkey(const String& AText);

// Menus built in code.
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TNotifyEvent& AOnClick, const String& AName);
TMenuItem* NewLine();
TMenuItem* NewSubMenu(const String& ACaption, const String& AName, std::initializer_list<TMenuItem*> AItems);
TPopupMenu* NewPopupMenu(TComponent* AOwner, const String& AName, TPopupAlignment AAlignment, bool AAutoPopup,
                         std::initializer_list<TMenuItem*> AItems);
