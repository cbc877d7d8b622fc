/*
 * Drives menus through the platform itself: the tests build items, then ask the Windows menu
 * handle what it shows, or inject keys and clicks and record which handlers ran. An item is made
 * with an owner first and joins a menu only when it is added. Keys meant for an open menu must be
 * queued before it opens, because the menu runs its own loop and does not return until it closes.
 * Later tests cover shortcuts, check marks, the menu bar of a form and the measuring of items with
 * pictures.
 */
#include "ControlTestSupport.h"
#include "platform/framework/Menus.h"

namespace {

class MenuTest : public ControlTest {
protected:
  // There is no Pump here on purpose: the keys have to stay in the queue until a menu loop, or a
  // later Pump, takes them.
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Reads the text from the platform menu and not from the item. The buffer holds 63 characters
  // and the terminator, so longer text would be cut.
  static String ItemText(HMENU AMenu, int APosition) {
    WCHAR text[64] = {};
    GetMenuStringW(AMenu, static_cast<UINT>(APosition), text, 64, MF_BYPOSITION);
    return text;
  }
  // The item belongs to AOwner but is in no menu yet; the caller has to add it.
  static TMenuItem* Item(TComponent* AOwner, const String& ACaption) {
    auto* item = NewObject<TMenuItem>(AOwner);
    item->SetCaption(ACaption);
    return item;
  }
  // The program's list menu: Stop, line, Restart, line, and two disabled console items.
  static TPopupMenu* ListMenu(TComponent* AOwner, std::vector<String>& AClicks) {
    auto* menu = NewObject<TPopupMenu>(AOwner);
    for (const char16_t* caption : {u"Stop", u"-", u"Restart", u"-", u"Show console", u"Hide console"}) {
      TMenuItem* item = Item(AOwner, caption);
      // The handler keeps a reference to AClicks, so the vector must exist for as long as an item
      // can be clicked.
      item->SetOnClick([&AClicks, item](TObject* ASender) {
        EXPECT_EQ(ASender, item);
        AClicks.push_back(item->GetCaption());
      });
      menu->GetItems()->Add(item);
    }
    // Counting the two lines, Stop is item 0, Restart item 2 and the console items 4 and 5. The
    // tests rely on these positions.
    menu->GetItems()->GetItem(4)->SetEnabled(false);
    menu->GetItems()->GetItem(5)->SetEnabled(false);
    return menu;
  }
};

TEST_F(MenuTest, ItemsMakeThePlatformMenuAndChangesReachIt) {
  TForm* form = NewForm();
  auto* menu = NewObject<TPopupMenu>(form);
  TMenuItem* open = Item(form, u"&Open");
  open->SetShortCut(ShortCut(u'O', TShiftState{ssCtrl}));
  TMenuItem* more = Item(form, u"More");
  more->Add({Item(form, u"Inner"), Item(form, u"Second")});
  menu->GetItems()->Add({open, Item(form, u"-"), more, Item(form, u"Last")});
  HMENU handle = menu->GetHandle();
  ASSERT_EQ(GetMenuItemCount(handle), 4);
  // The shortcut is appended to the caption after a tab, which the platform uses to align it in
  // its own column.
  EXPECT_EQ(ItemText(handle, 0), u"&Open\tCtrl+O");
  EXPECT_EQ(GetMenuState(handle, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  HMENU sub = GetSubMenu(handle, 2);
  // The submenu is the very handle that the parent item reports, so later changes to its children
  // can be checked through sub.
  ASSERT_EQ(sub, more->GetHandle());
  EXPECT_EQ(ItemText(sub, 1), u"Second");
  EXPECT_EQ(GetMenuItemID(handle, 0), open->GetCommand());

  // State changes, hiding and moving items are seen in the platform menu at once.
  open->SetEnabled(false);
  open->SetChecked(true);
  EXPECT_EQ(GetMenuState(handle, open->GetCommand(), MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED),
            static_cast<UINT>(MF_GRAYED | MF_CHECKED));
  menu->GetItems()->GetItem(3)->SetDefault(true);
  // TRUE asks for the position instead of the command, and 3 is the item "Last".
  EXPECT_EQ(GetMenuDefaultItem(handle, TRUE, 0), 3u);
  more->GetItem(0)->SetVisible(false);
  // A hidden item leaves the platform menu but stays in the item list, so from here on the
  // positions in the two can differ.
  EXPECT_EQ(GetMenuItemCount(sub), 1);
  // Second moves in front of the hidden Inner, which becomes item 1 and is the one freed below.
  // The platform count stays at 1, since Inner was not shown.
  more->GetItem(1)->SetMenuIndex(0);
  EXPECT_EQ(more->GetItem(0)->GetCaption(), u"Second");
  more->GetItem(1)->Free();
  EXPECT_EQ(more->GetCount(), 1);
  EXPECT_EQ(GetMenuItemCount(sub), 1);
  EXPECT_EQ(menu->FindItem(open->GetCommand(), fkCommand), open);
  EXPECT_EQ(menu->FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle), more);
  // The search ignores both the case and the ampersand of the caption "&Open".
  EXPECT_EQ(menu->GetItems()->Find(u"open"), open);
  // An item that already sits in a menu cannot be added a second time.
  EXPECT_THROW(menu->GetItems()->Add(open), EMenuError);
  // Freeing the parent frees its children, whoever owns them.
  more->Free();
  EXPECT_EQ(menu->GetItems()->GetCount(), 3);
  EXPECT_EQ(form->FindComponent(u"Inner"), nullptr);
}

TEST_F(MenuTest, ShortCutsConvertToAndFromText) {
  struct Case {
    TShortCut ShortCut;
    const char16_t* Text;
  };
  const Case cases[] = {
      {static_cast<TShortCut>(u'A' | scCtrl), u"Ctrl+A"},
      {static_cast<TShortCut>(VK_F5), u"F5"},
      {static_cast<TShortCut>(VK_DELETE | scShift), u"Shift+Del"},
      {static_cast<TShortCut>(VK_RETURN | scCtrl | scAlt), u"Ctrl+Alt+Enter"},
      {static_cast<TShortCut>(u'7' | scShift | scCtrl | scAlt), u"Shift+Ctrl+Alt+7"},
      {static_cast<TShortCut>(VK_NUMPAD0 + 3), u"Num 3"},
      {static_cast<TShortCut>(VK_ESCAPE), u"Esc"},
  };
  // Each pair is checked in both directions, so the text must name the modifiers in the order
  // Shift, Ctrl, Alt.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << StringToUTF8(c.Text);
  }
  // Reading is more lenient than writing: case and the order of the modifiers do not matter, and ^
  // stands for Ctrl. A missing key or an unknown modifier gives scNone, not a partial shortcut.
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+x"), static_cast<TShortCut>(u'X' | scCtrl | scShift));
  EXPECT_EQ(TextToShortCut(u"^C"), static_cast<TShortCut>(u'C' | scCtrl));
  EXPECT_EQ(TextToShortCut(u"Ctrl+"), scNone);
  EXPECT_EQ(TextToShortCut(u"Hyper+Q"), scNone);
  EXPECT_EQ(ShortCutToText(scNone), u"");
  // A single ampersand marks the hotkey and is removed, while a doubled one stands for a real
  // ampersand and becomes one.
  EXPECT_EQ(StripHotkey(u"&Save && exit"), u"Save & exit");
}

TEST_F(MenuTest, ARightClickPopsTheControlsMenuAndTheChosenItemIsClicked) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  std::vector<String> clicks;
  TPopupMenu* menu = ListMenu(form, clicks);
  int popups = 0;
  menu->SetOnPopup([&](TObject* ASender) {
    EXPECT_EQ(ASender, menu);
    ++popups;
  });
  panel->SetPopupMenu(menu);
  form->Show();
  Pump();
  // The keys wait in the queue until the menu loop reads them: down past the line to Restart.
  TPoint at = panel->ClientToScreen(Point(20, 30));
  kx::win::InjectClick(POINT(at), VK_RBUTTON);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(clicks, std::vector<String>{u"Restart"});
  EXPECT_EQ(menu->GetPopupComponent(), panel);
  EXPECT_EQ(menu->GetPopupPoint(), at);
  // The disabled items cannot be chosen; Esc chooses nothing.
  clicks.clear();
  Key(VK_UP); // from the bottom: the disabled console items
  Key(VK_UP);
  Key(VK_RETURN);
  // Return on a disabled item leaves the menu open, so Esc is needed to end its loop; without it
  // Popup would not return.
  Key(VK_ESCAPE);
  menu->Popup(50, 50);
  EXPECT_TRUE(clicks.empty());
  Key(VK_DOWN);
  Key(VK_RETURN);
  // The first Down from a freshly opened menu lands on item 0, so Return chooses Stop.
  menu->Popup(50, 50);
  EXPECT_EQ(clicks, std::vector<String>{u"Stop"});
  // Without AutoPopup the control gets no menu from a right click.
  menu->SetAutoPopup(false);
  kx::win::InjectClick(POINT(at), VK_RBUTTON);
  Key(VK_RETURN);
  Pump();
  // One right click and two calls of Popup make three. The last right click added none.
  EXPECT_EQ(popups, 3);
  // A freed menu leaves the control without one.
  menu->Free();
  EXPECT_EQ(panel->GetPopupMenu(), nullptr);
}

TEST_F(MenuTest, RadioItemsAndAutoCheck) {
  TForm* form = NewForm();
  auto* menu = NewObject<TPopupMenu>(form);
  std::vector<TMenuItem*> items;
  // The three items share group 1, which makes them exclude one another. AutoCheck lets a click
  // change the mark without a handler.
  for (int i = 0; i < 3; ++i) {
    TMenuItem* item = Item(form, u"Radio " + IntToStr(i));
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetAutoCheck(true);
    menu->GetItems()->Add(item);
    items.push_back(item);
  }
  TMenuItem* toggle = Item(form, u"Toggle");
  toggle->SetAutoCheck(true);
  menu->GetItems()->Add(toggle);
  items[0]->SetChecked(true);
  // Checking item 2 must clear item 0, the one checked before it in the group.
  items[2]->Click();
  EXPECT_FALSE(items[0]->GetChecked());
  EXPECT_TRUE(items[2]->GetChecked());
  items[2]->Click();
  EXPECT_TRUE(items[2]->GetChecked()) << "a radio item stays checked";
  // Toggle has AutoCheck but is no radio item, so a second click takes the mark off again.
  toggle->Click();
  toggle->Click();
  EXPECT_FALSE(toggle->GetChecked());
  EXPECT_EQ(GetMenuState(menu->GetHandle(), items[2]->GetCommand(), MF_BYCOMMAND) & MF_CHECKED,
            static_cast<UINT>(MF_CHECKED));
}

TEST_F(MenuTest, ShortCutsOfAControlsMenuWorkWithoutOpeningIt) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  panel->SetTabStop(true);
  std::vector<String> clicks;
  TPopupMenu* menu = ListMenu(form, clicks);
  menu->GetItems()->GetItem(0)->SetShortCut(ShortCut(u'S', TShiftState{ssCtrl}));
  // Item 4 is disabled, so its F2 serves as the counterexample to the Ctrl+S of item 0.
  menu->GetItems()->GetItem(4)->SetShortCut(ShortCut(VK_F2, TShiftState{}));
  panel->SetPopupMenu(menu);
  form->Show();
  // The keys go to the focused control, and it is the panel's menu whose shortcuts are to be
  // tried.
  panel->SetFocus();
  Pump();
  // Ctrl is held down around the S and released before F2, or the second key would be read as
  // Ctrl+F2.
  kx::win::InjectKey(VK_CONTROL, true);
  Key(u'S');
  kx::win::InjectKey(VK_CONTROL, false);
  Key(VK_F2); // disabled: nothing
  Pump();
  EXPECT_EQ(clicks, std::vector<String>{u"Stop"});
}

TEST_F(MenuTest, AFormsMenuBarTakesCommandsAndShortCuts) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  panel->SetTabStop(true);
  auto* bar = NewObject<TMainMenu>(form);
  TMenuItem* file = Item(form, u"&File");
  TMenuItem* open = Item(form, u"&Open");
  open->SetShortCut(ShortCut(u'O', TShiftState{ssCtrl}));
  file->Add(open);
  bar->GetItems()->Add(file);
  int opened = 0, fileClicks = 0;
  open->SetOnClick([&](TObject*) { ++opened; });
  file->SetOnClick([&](TObject*) { ++fileClicks; });
  form->SetMenu(bar);
  form->Show();
  panel->SetFocus();
  Pump();
  ASSERT_EQ(GetMenu(form->GetHandle()), bar->GetHandle());
  // The command is sent straight to the window and is handled before the call returns. It clicks
  // Open but not its parent.
  SendMessageW(form->GetHandle(), WM_COMMAND, open->GetCommand(), 0);
  kx::win::InjectKey(VK_CONTROL, true);
  Key(u'O');
  kx::win::InjectKey(VK_CONTROL, false);
  Pump();
  // One click came from the command and one from Ctrl+O. File was clicked just for the shortcut,
  // hence its count of 1.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(fileClicks, 1) << "the shortcut of an inner item opens its parent first";
  // New items show up in the bar at once.
  bar->GetItems()->Add(Item(form, u"&Help"));
  EXPECT_EQ(GetMenuItemCount(GetMenu(form->GetHandle())), 2);
  // Freeing the bar has to detach it on both sides: the form forgets the component, and the window
  // loses its platform menu.
  bar->Free();
  EXPECT_EQ(form->GetMenu(), nullptr);
  EXPECT_EQ(GetMenu(form->GetHandle()), nullptr);
}

} // namespace

namespace {

TEST_F(MenuTest, AnItemsBitmapIsDrawnBesideItsCaptionAndMakesItTaller) {
  TForm* form = NewForm();
  auto* menu = NewObject<TPopupMenu>(form);
  TMenuItem* plain = Item(form, u"Plain");
  TMenuItem* pictured = Item(form, u"Pictured");
  menu->GetItems()->Add({plain, pictured, Item(form, u"-")});
  EXPECT_FALSE(pictured->HasBitmap());
  // Giving the bitmap a size is what makes it count. The bitmap is 24 high so that it exceeds the
  // default item height used below.
  pictured->GetBitmap()->SetSize(12, 24);
  EXPECT_TRUE(pictured->HasBitmap());
  MENUITEMINFOW info{};
  // The platform needs the size of the structure filled in before the call, and the mask limits
  // the answer to the bitmap.
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  GetMenuItemInfoW(menu->GetHandle(), pictured->GetCommand(), FALSE, &info);
  EXPECT_EQ(info.hbmpItem, pictured->GetBitmap()->GetHandle());

  // Measuring keeps the default height unless a glyph needs more; a line keeps it too.
  TCanvas* canvas = form->GetCanvas();
  struct Case {
    TMenuItem* Item;
    int Height;
  };
  // The default height of 17 goes in and comes back larger only when needed: the bitmap asks for
  // 24 + 2 = 26, while the plain item and the line keep 17.
  for (const Case& c : {Case{plain, 17}, Case{pictured, 26}, Case{menu->GetItems()->GetItem(2), 17}}) {
    int width = 0, height = 17;
    c.Item->MeasureItem(canvas, width, height);
    EXPECT_EQ(height, c.Height) << StringToUTF8(c.Item->GetCaption());
  }
  int width = 0, height = 17;
  pictured->MeasureItem(canvas, width, height);
  // The width is the 12 pixels of the bitmap plus the caption as the same canvas measures it.
  EXPECT_EQ(width, 12 + canvas->TextWidth(u"Pictured"));
  // The menu's images come before the item's bitmap.
  auto* images = NewObject<TImageList>(form);
  images->SetSize(16, 16);
  menu->SetImages(images);
  // The height is reset because measuring raises it but does not lower it: the 26 left by the
  // previous call would hide the new result.
  height = 17;
  pictured->MeasureItem(canvas, width, height);
  // An image of 16 plus 2 gives 18. Had the item's own bitmap still counted, the result would be
  // 26 again.
  EXPECT_EQ(height, 18);
}

} // namespace
