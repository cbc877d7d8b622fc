// Menu items, menus, the menu bar and pop-up menus.

#include "platform/framework/Menus.h"

#include <algorithm>
#include <bitset>

#include "platform/framework/Forms.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

// Keeps trees of menu items in step with the window system's menus and turns commands, shortcuts
// and sub-menu openings into clicks on those items. Platform menus are built on first request,
// from an item down through its visible children; after a change the parent's menu is emptied and
// filled again, and the menu at the root is told. In the other direction, a command number, menu
// handle or shortcut is looked up by a depth-first search and the item found is clicked. Items
// share one pool of command numbers, and pop-up menus share one hidden window.
KX_CLASS_INFO(TMenuItem) {
  // The defaults given here repeat the initial values of the fields in the class, so the two have
  // to be changed together.
  C.Property(u"AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  C.Property(u"Break", &TMenuItem::GetBreak, &TMenuItem::SetBreak).Default(mbNone);
  C.Property(u"Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
  C.Property(u"Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
  C.Property(u"Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault).Default(false);
  C.Property(u"Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
  C.Property(u"GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  C.Property(u"Hint", &TMenuItem::GetHint, &TMenuItem::SetHint);
  C.Property(u"ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  C.Property(u"RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem).Default(false);
  C.Property(u"ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(0);
  C.Property(u"Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
  C.Property(u"OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
}
KX_CLASS_INFO(TMenu) {
  C.Property(u"Images", &TMenu::GetImages, &TMenu::SetImages);
  // Items has no setter: the root item is made by the menu's constructor and stays the same for
  // the menu's life.
  C.Property(u"Items", &TMenu::GetItems);
}
KX_CLASS_INFO(TMainMenu) { C.Property(u"AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge).Default(false); }
KX_CLASS_INFO(TPopupMenu) {
  C.Property(u"Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment).Default(paLeft);
  C.Property(u"AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  C.Property(u"TrackButton", &TPopupMenu::GetTrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
  C.Property(u"OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

namespace {

// Command numbers in use; 0 is never given out, so "no command" stays 0.
class command_pool {
public:
  // The search goes on from the last number handed out, so a number just given back is not reused
  // until the counter has gone round. After 0xFFFF it wraps to 1. The loop makes 65535 tries, one
  // for each usable number, and throws when all of them are taken.
  WORD Take() {
    for (int tries = 1; tries < 0x10000; ++tries) {
      FNext = FNext >= 0xFFFF ? 1 : FNext + 1;
      if (!FUsed.test(FNext)) {
        FUsed.set(FNext);
        return static_cast<WORD>(FNext);
      }
    }
    throw EMenuError(u"Too many menu items");
  }
  void Give(WORD ACommand) {
    // The test keeps 0 out of the pool's bookkeeping, as it is never a number that was taken.
    if (ACommand) FUsed.reset(ACommand);
  }

private:
  std::bitset<0x10000> FUsed;
  unsigned FNext = 0;
};

command_pool& commands() {
  // Made on first use, so the pool is ready for whichever item is constructed first.
  static command_pool pool;
  return pool;
}

// The hidden window that owns every pop-up menu while it is shown: the menu loop's notifications
// come to it. It exists while some pop-up menu does.
class popup_list {
public:
  static popup_list& Instance() {
    static popup_list list;
    return list;
  }
  void Add(TPopupMenu* AMenu) {
    // The window is made with the first menu in the list, so Window() is null until something has
    // been added.
    if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &popup_list::WndProc));
    FMenus.push_back(AMenu);
  }
  void Remove(TPopupMenu* AMenu) {
    std::erase(FMenus, AMenu);
    if (FMenus.empty() && FWindow) {
      DeallocateHWnd(FWindow);
      FWindow = nullptr;
    }
  }
  HWND Window() const { return FWindow; }

private:
  void WndProc(TMessage& AMessage) {
    switch (AMessage.Msg) {
    case WM_COMMAND:
      // A click may run a handler that makes or frees pop-up menus. The loop therefore walks a
      // copy of the list and checks the live list before it touches each menu, as a pointer in the
      // copy may be stale by then.
      for (TPopupMenu* menu : std::vector<TPopupMenu*>(FMenus))
        if (std::find(FMenus.begin(), FMenus.end(), menu) != FMenus.end() &&
            menu->DispatchCommand(LOWORD(AMessage.WParam)))
          return;
      break;
    case WM_INITMENUPOPUP:
      // Opening a sub-menu clicks its item, so the same copy and check are needed here as for a
      // command.
      for (TPopupMenu* menu : std::vector<TPopupMenu*>(FMenus))
        if (std::find(FMenus.begin(), FMenus.end(), menu) != FMenus.end() &&
            menu->DispatchPopup(reinterpret_cast<HMENU>(AMessage.WParam)))
          return;
      break;
    case WM_MENUSELECT:
      if (Application) {
        String hint;
        // A high word of 0xFFFF with no menu handle means that the menu has closed. The hint then
        // stays empty, which clears the one shown before.
        if (HIWORD(AMessage.WParam) != 0xFFFF || AMessage.LParam != 0) {
          UINT_PTR value = LOWORD(AMessage.WParam);
          TFindItemKind kind = fkCommand;
          if (HIWORD(AMessage.WParam) & MF_POPUP) {
            // For an entry that opens a sub-menu the low word is a position, not a command number,
            // so the sub-menu's handle is fetched and searched for. The position counts entries of
            // the platform menu, where hidden items are absent, so it can't be used as an index
            // into the item's children.
            value = reinterpret_cast<UINT_PTR>(GetSubMenu(reinterpret_cast<HMENU>(AMessage.LParam), LOWORD(AMessage.WParam)));
            kind = fkHandle;
          }
          // This loop only looks items up and runs no handlers, so it can walk the live list.
          for (TPopupMenu* menu : FMenus)
            if (TMenuItem* item = menu->FindItem(value, kind)) {
              hint = item->GetHint();
              break;
            }
        }
        Application->SetHint(hint);
      }
      return;
    default:
      break;
    }
    AMessage.Result = DefWindowProcW(FWindow, AMessage.Msg, AMessage.WParam, AMessage.LParam);
  }

  HWND FWindow = nullptr;
  std::vector<TPopupMenu*> FMenus;
};

// Names of the keys that have no character of their own.
struct key_caption {
  WORD Key;
  const char16_t* Caption;
};
constexpr key_caption kKeyCaptions[] = {
    {VK_BACK, u"BkSp"},   {VK_TAB, u"Tab"},    {VK_ESCAPE, u"Esc"},  {VK_RETURN, u"Enter"}, {VK_SPACE, u"Space"},
    {VK_PRIOR, u"PgUp"},  {VK_NEXT, u"PgDn"},  {VK_END, u"End"},     {VK_HOME, u"Home"},    {VK_LEFT, u"Left"},
    {VK_UP, u"Up"},       {VK_RIGHT, u"Right"}, {VK_DOWN, u"Down"},  {VK_INSERT, u"Ins"},   {VK_DELETE, u"Del"},
    {VK_MULTIPLY, u"Num *"}, {VK_ADD, u"Num +"}, {VK_SUBTRACT, u"Num -"}, {VK_DECIMAL, u"Num Del"},
    {VK_DIVIDE, u"Num /"},
};

// Gives the display name of a virtual key, or an empty string when it has none. The table comes
// first, then the ranges that can be computed: 0x74 is VK_F1 + 4 and gives "F5", and VK_NUMPAD0 +
// 7 gives "Num 7".
String key_text(WORD AKey) {
  for (const auto& caption : kKeyCaptions)
    if (caption.Key == AKey) return caption.Caption;
  // The virtual key codes of digits and capital letters equal their character codes, so the key
  // can be used as the character.
  if ((AKey >= u'0' && AKey <= u'9') || (AKey >= u'A' && AKey <= u'Z')) return String(1, static_cast<char16_t>(AKey));
  if (AKey >= VK_NUMPAD0 && AKey <= VK_NUMPAD9) return u"Num " + String(1, static_cast<char16_t>(u'0' + AKey - VK_NUMPAD0));
  if (AKey >= VK_F1 && AKey <= VK_F1 + 23) return u"F" + IntToStr(AKey - VK_F1 + 1);
  if (AKey >= 0xBA && AKey <= 0xE2) {
    // What these keys type depends on the keyboard layout, so the system is asked. The mask drops
    // the top bit, which marks a dead key; control characters, the space and 0 for no character
    // count as no name.
    UINT ch = MapVirtualKeyW(AKey, MAPVK_VK_TO_CHAR) & 0x7FFF;
    if (ch > u' ') return String(1, static_cast<char16_t>(ch));
  }
  return String();
}

// Compares without case and cuts the prefix off AText only on a match, so a caller can try one
// prefix after another on the same string.
bool take_prefix(String& AText, const String& APrefix) {
  if (AText.size() < APrefix.size()) return false;
  if (!SameText(AText.substr(0, APrefix.size()), APrefix)) return false;
  AText.erase(0, APrefix.size());
  return true;
}

TShiftState key_shift_state(const TWMKey& AMessage) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  // Bit 29 of a key message's data tells whether Alt was down, so Alt is read from the message,
  // while Shift and Ctrl come from the keyboard state.
  if (AMessage.KeyData & 0x20000000) shift.Include(ssAlt);
  return shift;
}

// Searches the items below AItem depth first, each item before its own children, and returns the
// first match. AItem itself is not tested, so a caller that wants the root has to test it
// separately.
TMenuItem* find_in(TMenuItem* AItem, UINT_PTR AValue, TFindItemKind AKind) {
  for (int i = 0; i < AItem->GetCount(); ++i) {
    TMenuItem* item = AItem->GetItem(i);
    switch (AKind) {
    case fkCommand:
      // An item with children stands for a sub-menu and is never the answer to a command; its
      // children are still searched.
      if (item->GetCommand() == AValue && item->GetCount() == 0) return item;
      break;
    case fkHandle:
      // HandleAllocated is asked first because GetHandle would create a platform menu just for the
      // comparison.
      if (item->HandleAllocated() && reinterpret_cast<UINT_PTR>(item->GetHandle()) == AValue) return item;
      break;
    case fkShortCut:
      // Items without a shortcut hold scNone, so a search for that value must not match them.
      if (item->GetShortCut() == AValue && item->GetShortCut() != scNone) return item;
      break;
    }
    if (TMenuItem* found = find_in(item, AValue, AKind)) return found;
  }
  return nullptr;
}

void install_popup_services() {
  auto& services = detail::popup_menu_services();
  // The services are filled in by the first pop-up menu constructed; later ones find Popup set and
  // leave them alone.
  if (services.Popup) return;
  services.Popup = [](TComponent* AMenu, TControl* AControl, int X, int Y) {
    auto* menu = dynamic_cast<TPopupMenu*>(AMenu);
    // False tells the caller that no menu was shown, either because AMenu is not a pop-up menu or
    // because its AutoPopup is off.
    if (!menu || !menu->GetAutoPopup()) return false;
    // Set before Popup so that an OnPopup handler can already ask which control the menu is for.
    menu->SetPopupComponent(AControl);
    menu->Popup(X, Y);
    return true;
  };
  services.IsShortCut = [](TComponent* AMenu, TWMKey& AMessage) {
    auto* menu = dynamic_cast<TMenu*>(AMenu);
    return menu && menu->IsShortCut(AMessage);
  };
}

} // namespace

// --- shortcuts -------------------------------------------------------------------------------------------

TShortCut ShortCut(WORD AKey, TShiftState AShift) {
  // The top bits of a shortcut hold scShift, scCtrl and scAlt, so a key that reaches into them
  // can't be encoded. F5 (0x74) with Shift and Ctrl gives 0x74 | 0x2000 | 0x4000 = 0x6074.
  if (AKey & 0xF000) return scNone;
  TShortCut result = AKey;
  if (AShift.Contains(ssShift)) result |= scShift;
  if (AShift.Contains(ssCtrl)) result |= scCtrl;
  if (AShift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut AShortCut, WORD& AKey, TShiftState& AShift) {
  AKey = AShortCut & ~(scShift | scCtrl | scAlt);
  AShift = TShiftState();
  if (AShortCut & scShift) AShift.Include(ssShift);
  if (AShortCut & scCtrl) AShift.Include(ssCtrl);
  if (AShortCut & scAlt) AShift.Include(ssAlt);
}

String ShortCutToText(TShortCut AShortCut) {
  // Only the low byte names the key. A key without a name gives an empty text even if modifiers
  // are set, so no bare "Ctrl+" comes out.
  String name = key_text(static_cast<WORD>(AShortCut & 0xFF));
  if (name.empty()) return String();
  String result;
  // The modifiers come out in a fixed order whatever order they were typed in: 0x6074 reads
  // "Shift+Ctrl+F5".
  if (AShortCut & scShift) result += u"Shift+";
  if (AShortCut & scCtrl) result += u"Ctrl+";
  if (AShortCut & scAlt) result += u"Alt+";
  return result + name;
}

TShortCut TextToShortCut(const String& AText) {
  String text = AText;
  TShortCut shift = 0;
  // Prefixes are taken off the front until none fits, so their order and case don't matter, and
  // "^" counts as Ctrl. "ctrl+shift+f5" leaves "f5" with 0x6000 collected.
  for (;;) {
    if (take_prefix(text, u"Shift+"))
      shift |= scShift;
    else if (take_prefix(text, u"^"))
      shift |= scCtrl;
    else if (take_prefix(text, u"Ctrl+"))
      shift |= scCtrl;
    else if (take_prefix(text, u"Alt+"))
      shift |= scAlt;
    else
      break;
  }
  // Without this test an empty rest would equal the empty name of the first key that has none, and
  // "Ctrl+" would become a shortcut.
  if (text.empty()) return scNone;
  // The names come from key_text, the function that ShortCutToText uses, so both directions agree
  // on them. The lowest key code with a matching name wins.
  for (WORD key = 0x08; key <= 0xFF; ++key)
    if (SameText(text, key_text(key))) return static_cast<TShortCut>(key | shift);
  return scNone;
}

String StripHotkey(const String& AText) {
  String result;
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'&') {
      // A doubled mark gives one "&" and both characters are consumed; a single one is dropped,
      // also at the end of the text. "Save && E&xit" becomes "Save & Exit".
      if (i + 1 < AText.size() && AText[i + 1] == u'&') {
        result += u'&';
        ++i;
      }
      continue;
    }
    result += AText[i];
  }
  return result;
}

// --- the item --------------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { FCommand = commands().Take(); }

void TMenuItem::BeforeDestruction() {
  // Marks the item as being destroyed before the children go, so that their calls to Remove don't
  // refill a platform menu that is about to disappear.
  Destroying();
  // Children go with their parent, whoever owns them.
  while (!FItems.empty()) FItems.back()->Free();
  // The parent lets go before the handle is destroyed: Remove empties the parent's platform menu
  // and so detaches this item's sub-menu from it.
  if (FParent) FParent->Remove(this);
  DestroyHandle();
  TComponent::BeforeDestruction();
}

TMenuItem::~TMenuItem() {
  delete FBitmap;
  // The number goes back only now, so no other item can be given it while this one exists.
  commands().Give(FCommand);
}

void TMenuItem::DestroyHandle() {
  if (!FHandle) return;
  // The children's menus are theirs; the platform would destroy them with this one.
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  DestroyMenu(FHandle);
  FHandle = nullptr;
}

TMenuItem* TMenuItem::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) throw EMenuError(u"Menu index out of range");
  return FItems[static_cast<std::size_t>(AIndex)];
}

void TMenuItem::Add(std::initializer_list<TMenuItem*> AItems) {
  for (TMenuItem* item : AItems) Add(item);
}

void TMenuItem::Insert(int AIndex, TMenuItem* AItem) {
  if (!AItem) return;
  // An item has at most one parent. To move it, Remove it from the old one first.
  if (AItem->FParent) throw EMenuError(u"Menu inserted twice");
  if (AIndex < 0 || AIndex > GetCount()) throw EMenuError(u"Menu index out of range");
  // Walks up from this item to the root. Adding an item to itself or to one of its descendants
  // would close a circle, and the searches and climbs through the tree would never end.
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == AItem) throw EMenuError(u"Menu inserted twice");
  FItems.insert(FItems.begin() + AIndex, AItem);
  AItem->FParent = this;
  RebuildHandle();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(AItem);
  // When the newcomer is a checked radio item it wins: the items of its group that were checked
  // before are unchecked.
  if (AItem->FRadioItem && AItem->FChecked) AItem->TurnSiblingsOff();
}

// The child takes itself out of FItems through Remove while it is being freed. GetItem throws for
// an index out of range.
void TMenuItem::Delete(int AIndex) { GetItem(AIndex)->Free(); }

void TMenuItem::Remove(TMenuItem* AItem) {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  if (it == FItems.end()) throw EMenuError(u"Sub-menu is not in menu");
  // The child leaves the list before the rebuild, or it would be appended to the platform menu
  // again.
  FItems.erase(it);
  AItem->FParent = nullptr;
  if (!GetComponentState().Contains(csDestroying)) {
    RebuildHandle();
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(nullptr);
  } else if (FHandle) {
    // Only the platform menu needs to let the child go; this item is going too.
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  }
}

void TMenuItem::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* AItem) const {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Looks at direct children only and returns the first match, so "&Open" is found by "open" but not
// inside a sub-menu.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
  String wanted = StripHotkey(ACaption);
  for (TMenuItem* item : FItems)
    if (SameText(StripHotkey(item->FCaption), wanted)) return item;
  return nullptr;
}

// Climbs to the top of the tree, where alone FMenu is set. The result is null for items that are
// not yet part of a menu.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

int TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int AValue) {
  if (!FParent) return;
  // Kept in a local because Remove clears FParent before Insert is called.
  TMenuItem* parent = FParent;
  int count = parent->GetCount();
  // The last valid index is count - 1, which is also the append position once the item has been
  // taken out. With four items, 9 becomes 3, and Insert(3) appends to the remaining three.
  AValue = std::clamp(AValue, 0, count - 1);
  if (AValue == GetMenuIndex()) return;
  parent->Remove(this);
  parent->Insert(AValue, this);
}

TComponent* TMenuItem::GetParentComponent() {
  // The root item is an inner detail of the menu, so its children name the menu itself as their
  // parent. SetParentComponent does the reverse and adds to the root when it is given a menu.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* AValue) {
  // The old parent is left first because Insert refuses an item that still has one. If AValue is
  // neither a menu nor an item, the item ends up without a parent.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(AValue))
    menu->GetItems()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(AValue))
    item->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // Only children owned by ARoot are reported; those with another owner are passed over.
  for (TMenuItem* item : FItems)
    if (item->GetOwner() == ARoot) AProc(item);
}

void TMenuItem::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  MenuChanged(true);
}

void TMenuItem::SetChecked(bool AValue) {
  if (FChecked == AValue) return;
  FChecked = AValue;
  // The rest of the group is cleared first, so the group has a single checked item by the time
  // this one reports its change.
  if (AValue && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

// Checking a radio item unchecks the others of its group.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  // The group index is compared too, so one parent can hold several independent radio groups:
  // checking an item of group 1 leaves the checked item of group 2 alone.
  for (TMenuItem* item : FParent->FItems)
    if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex && item->FChecked) {
      item->FChecked = false;
      item->MenuChanged(false);
    }
}

void TMenuItem::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  MenuChanged(false);
}

void TMenuItem::SetDefault(bool AValue) {
  if (FDefault == AValue) return;
  // A parent has one default item at a time. The siblings' flags are cleared without a
  // notification each, as the single MenuChanged below refills the whole parent menu from the
  // flags.
  if (AValue && FParent)
    for (TMenuItem* item : FParent->FItems)
      if (item != this) item->FDefault = false;
  FDefault = AValue;
  MenuChanged(true);
}

void TMenuItem::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  // A hidden item keeps its place in the parent's list and is only left out when the platform menu
  // is filled.
  FVisible = AValue;
  MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool AValue) {
  if (FRadioItem == AValue) return;
  FRadioItem = AValue;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetGroupIndex(BYTE AValue) {
  if (FGroupIndex == AValue) return;
  FGroupIndex = AValue;
  // A checked radio item that moves into another group takes over there, and the one checked
  // before is cleared.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetBreak(TMenuBreak AValue) {
  if (FBreak == AValue) return;
  FBreak = AValue;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut AValue) {
  if (FShortCut == AValue) return;
  FShortCut = AValue;
  MenuChanged(true);
}

void TMenuItem::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  MenuChanged(true);
}

TBitmap* TMenuItem::GetBitmap() {
  if (!FBitmap) {
    FBitmap = new TBitmap;
    // Drawing into the bitmap or assigning to it later reports back here, so the parent's platform
    // menu picks up the new image.
    FBitmap->OnChange = TNotifyEvent(this, &TMenuItem::BitmapChanged);
  }
  return FBitmap;
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->GetEmpty(); }

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& AWidth, int& AHeight) {
  if (IsLine()) {
    // A separator needs no width of its own, and AHeight keeps the default the caller passed in.
    AWidth = 0;
    return;
  }
  SIZE glyph{0, 0};
  // The menu's image list takes precedence over the item's own bitmap, and its size is reserved
  // whether or not this item has an image index.
  TMenu* menu = GetParentMenu();
  if (menu && menu->GetImages())
    glyph = SIZE{menu->GetImages()->GetWidth(), menu->GetImages()->GetHeight()};
  else if (HasBitmap())
    glyph = SIZE{FBitmap->GetWidth(), FBitmap->GetHeight()};
  AWidth = glyph.cx + (ACanvas ? ACanvas->TextWidth(StripHotkey(FCaption)) : 0);
  // The window system's rule for an item with a bitmap: one pixel above and below it.
  AHeight = std::max<int>(AHeight, glyph.cy + 2);
}

void TMenuItem::MenuChanged(bool) {
  if (GetComponentState().Contains(csDestroying)) return;
  // The item's entry lives in the platform menu of its parent, so that is the one to refill. The
  // menu is told afterwards, when the new entries are in place.
  if (FParent) FParent->RebuildHandle();
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this);
}

HMENU TMenuItem::GetHandle() {
  if (!FHandle) {
    // Only the root of a menu bar is made with CreateMenu; pop-up roots and sub-menus need
    // CreatePopupMenu. FHandle has to be set before RebuildHandle, which does nothing without it.
    FHandle = (FMenu && FMenu->IsMenuBar()) ? CreateMenu() : CreatePopupMenu();
    RebuildHandle();
  }
  return FHandle;
}

void TMenuItem::RebuildHandle() {
  // Until somebody has asked for the handle there is nothing to refill; GetHandle fills it from
  // the current state when it is made.
  if (!FHandle || GetComponentState().Contains(csDestroying)) return;
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  for (TMenuItem* item : FItems)
    if (item->FVisible) item->AppendTo(FHandle);
}

void TMenuItem::AppendTo(HMENU AMenu) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  // Declared at this level because info points into its buffer until InsertMenuItemW has returned.
  String text;
  if (IsLine()) {
    info.fType = MFT_SEPARATOR;
  } else {
    info.fType = MFT_STRING;
    if (FRadioItem) info.fType |= MFT_RADIOCHECK;
    text = FCaption;
    // Text after a tab goes into the menu's shortcut column, as in "Open", tab, "Ctrl+O". An item
    // with children opens a sub-menu and shows no shortcut.
    if (FShortCut != scNone && FItems.empty()) text += u"\t" + ShortCutToText(FShortCut);
    info.fMask |= MIIM_STRING;
    info.dwTypeData = text.data();
  }
  if (FBreak == mbBreak) info.fType |= MFT_MENUBREAK;
  if (FBreak == mbBarBreak) info.fType |= MFT_MENUBARBREAK;
  if (!FEnabled) info.fState |= MFS_GRAYED;
  if (FChecked) info.fState |= MFS_CHECKED;
  if (FDefault) info.fState |= MFS_DEFAULT;
  if (HasBitmap()) {
    info.fMask |= MIIM_BITMAP;
    info.hbmpItem = FBitmap->GetHandle();
  }
  info.wID = FCommand;
  // For an item with children GetHandle builds its sub-menu on first use, and that one builds
  // those below it, so asking for the root's handle creates the whole visible tree.
  info.hSubMenu = FItems.empty() ? nullptr : GetHandle();
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  // Position -1 appends at the end, so the entries follow the order of FItems.
  InsertMenuItemW(AMenu, static_cast<UINT>(-1), TRUE, &info);
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // The check changes before OnClick runs, so the handler sees the new state. A radio item is only
  // ever switched on by a click; other items toggle.
  if (FAutoCheck) SetChecked(FRadioItem ? true : !FChecked);
  InvokeEvent(FOnClick, this);
}

// --- the menu -------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = NewObject<TMenuItem>(this);
  // This link marks the item as the root: GetParentMenu finds the menu through it, and GetHandle
  // uses it to choose between a bar and a pop-up.
  FItems->FMenu = this;
}

TMenu::~TMenu() { FItems = nullptr; }

void TMenu::SetWindowHandle(HWND AValue) { FWindowHandle = AValue; }

void TMenu::SetImages(TCustomImageList* AValue) {
  if (FImages == AValue) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = AValue;
  // The list belongs to someone else. The notification lets the menu drop its pointer when the
  // list is freed.
  if (FImages) FImages->FreeNotification(this);
  FItems->RebuildHandle();
}

void TMenu::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FImages) FImages = nullptr;
}

TMenuItem* TMenu::FindItem(UINT_PTR AValue, TFindItemKind AKind) {
  // find_in tests only the items below the root, so the root's own handle is compared here.
  if (AKind == fkHandle && FItems->HandleAllocated() && reinterpret_cast<UINT_PTR>(FItems->GetHandle()) == AValue)
    return FItems;
  return find_in(FItems, AValue, AKind);
}

bool TMenu::DispatchCommand(WORD ACommand) {
  TMenuItem* item = FindItem(ACommand, fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU AMenu) {
  TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
  if (!item) return false;
  // The root opening is recognised as this menu's but clicks nothing. For a sub-menu the click
  // comes before it is shown, so an OnClick handler can still adjust its items.
  if (item != FItems) item->Click();
  return true;
}

bool TMenu::IsShortCut(TWMKey& AMessage) {
  TShortCut shortCut = ShortCut(AMessage.CharCode, key_shift_state(AMessage));
  if (shortCut == scNone) return false;
  TMenuItem* item = FindItem(shortCut, fkShortCut);
  if (!item) return false;
  // Items whose parents are hidden or disabled cannot be reached, so neither can their keys.
  for (TMenuItem* p = item; p && p != FItems; p = p->GetParent())
    if (!p->GetEnabled() || !p->GetVisible()) return false;
  // The parents are clicked first, innermost to outermost, as if their sub-menus had been opened,
  // so their handlers can bring the item up to date. If one of them disables the item, its Click
  // does nothing, but the key still counts as handled.
  for (TMenuItem* p = item->GetParent(); p && p != FItems; p = p->GetParent()) p->Click();
  item->Click();
  return true;
}

void TMenu::GetChildren(TGetChildProc AProc, TComponent* ARoot) { FItems->GetChildren(AProc, ARoot); }

// --- the menu bar ----------------------------------------------------------------------------------------

TMainMenu::~TMainMenu() {
  // The bar is taken off only if the window still exists and still shows this very menu; a
  // different menu set on it since then is left in place.
  if (GetWindowHandle() && IsWindow(GetWindowHandle()) && GetItems()->HandleAllocated() &&
      GetMenu(GetWindowHandle()) == GetHandle())
    SetMenu(GetWindowHandle(), nullptr);
}

void TMainMenu::SetWindowHandle(HWND AValue) {
  HWND old = GetWindowHandle();
  // The old window loses the bar before the new one gets it, under the same conditions as in the
  // destructor. A window that is already gone is left alone.
  if (old && old != AValue && IsWindow(old) && GetItems()->HandleAllocated() && GetMenu(old) == GetHandle())
    SetMenu(old, nullptr);
  TMenu::SetWindowHandle(AValue);
  if (AValue) SetMenu(AValue, GetHandle());
}

void TMainMenu::MenuChanged(TMenuItem*) {
  // The window system does not repaint a menu bar when its entries change, so a redraw is
  // requested.
  if (GetWindowHandle() && IsWindow(GetWindowHandle())) DrawMenuBar(GetWindowHandle());
}

// --- the pop-up menu -----------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
  install_popup_services();
  // Has to come before the next line: adding the first menu is what creates the shared window.
  popup_list::Instance().Add(this);
  SetWindowHandle(popup_list::Instance().Window());
}

TPopupMenu::~TPopupMenu() { popup_list::Instance().Remove(this); }

void TPopupMenu::SetPopupComponent(TComponent* AValue) {
  if (FPopupComponent == AValue) return;
  // Only the current component is watched, so the old registration is ended before the pointer
  // changes.
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = AValue;
  if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation AOperation) {
  TMenu::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  // Indexed by the enum values, so the entries must stay in the order of TPopupAlignment and
  // TTrackButton.
  static const UINT alignments[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  static const UINT buttons[] = {TPM_RIGHTBUTTON, TPM_LEFTBUTTON};
  FPopupPoint = TPoint(X, Y);
  // OnPopup and whatever runs while the menu is tracked may free the menu.
  detail::component_watch self(this);
  // Runs before the handle is fetched and the entries are counted, so an OnPopup handler can still
  // fill the menu. If no visible item is left after it, nothing is shown.
  DoPopup(this);
  if (!self.alive()) return;
  HMENU handle = GetHandle();
  if (GetMenuItemCount(handle) == 0) return;
  HWND window = popup_list::Instance().Window();
  // TPM_RETURNCMD makes the call return the chosen command instead of posting it, with 0 when the
  // user picks nothing. The click can therefore run here, after the menu has closed.
  UINT flags = alignments[FAlignment] | buttons[FTrackButton] | TPM_RETURNCMD;
  SetWindowHandle(window);
  UINT command = static_cast<UINT>(TrackPopupMenu(handle, flags, X, Y, 0, window, nullptr));
  if (command != 0 && self.alive()) DispatchCommand(static_cast<WORD>(command));
}

// --- menus built in code ---------------------------------------------------------------------------------

TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   const TNotifyEvent& AOnClick, const String& AName) {
  // Made without an owner: the caller holds the item until it is added to a parent, which then
  // frees it along with itself.
  auto* item = NewObject<TMenuItem>(nullptr);
  item->SetName(AName);
  item->SetCaption(ACaption);
  item->SetShortCut(AShortCut);
  item->SetChecked(AChecked);
  item->SetEnabled(AEnabled);
  item->SetOnClick(AOnClick);
  return item;
}

TMenuItem* NewLine() {
  auto* item = NewObject<TMenuItem>(nullptr);
  // This caption is what IsLine tests for, so it alone turns the item into a separator.
  item->SetCaption(u"-");
  return item;
}

TMenuItem* NewSubMenu(const String& ACaption, const String& AName, std::initializer_list<TMenuItem*> AItems) {
  auto* item = NewObject<TMenuItem>(nullptr);
  item->SetName(AName);
  item->SetCaption(ACaption);
  // The items become children of the new one and are freed with it; one that already has a parent
  // makes Insert throw.
  item->Add(AItems);
  return item;
}

TPopupMenu* NewPopupMenu(TComponent* AOwner, const String& AName, TPopupAlignment AAlignment, bool AAutoPopup,
                         std::initializer_list<TMenuItem*> AItems) {
  auto* menu = NewObject<TPopupMenu>(AOwner);
  menu->SetName(AName);
  menu->SetAlignment(AAlignment);
  menu->SetAutoPopup(AAutoPopup);
  // The items go under the menu's root in the order given, while the menu itself belongs to
  // AOwner.
  menu->GetItems()->Add(AItems);
  return menu;
}
