/*
 * Checks how a bar manager's options, events, styles and design-time settings reach the bars,
 * menus and outside listeners that depend on them. The simpler tests build a manager on the form
 * and read its answers back. Tests of visible effects share a fixture with a shown form and a
 * docked toolbar of two buttons, and pump messages so that layout and painting settle between
 * steps. Pending paints have to be looked for before the next pump, because painting clears them.
 * Fake designers and counters stand in for the listeners, and the local ones are detached before
 * they go out of scope. A last fixture runs under a fake visual theme that can be switched off and
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarXPPainter.h"
#include "bars/qxBars.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/syscolors.h"

#include "platform/win/input.h"
#include "platform/win/settings.h"

#include "BarFakeTheme.h"
#include "BarTestBars.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"

namespace {

// Counts the painters made: every restyle makes one.
class TCountingManager : public TqxBarManager {
  KX_CLASS(TCountingManager, TqxBarManager)
  explicit TCountingManager(TComponent* AOwner) : TqxBarManager(AOwner) {}
  // Counts the call and then leaves the choice to the base class, so the manager under test still
  // gets its usual painter.
  TqxBarPainterClass ChoosePainterClass() override {
    ++Restyled;
    return TqxBarManager::ChoosePainterClass();
  }
  int Restyled = 0;
};

} // namespace

KX_CLASS_INFO(TCountingManager) {}

namespace {

using BarManagerOptionsTest = BarsTest;

// Reads a brush's colour back through its handle. GetObjectW returns the number of bytes it wrote,
// so a handle that is no longer a brush gives 0, which fails the size comparison and yields
// CLR_INVALID. That lets one helper check both the colour of a live brush and the death of a freed
// one.
COLORREF brush_color(HBRUSH ABrush) {
  LOGBRUSH info{};
  return GetObjectW(ABrush, sizeof(info), &info) == sizeof(info) ? info.lbColor : CLR_INVALID;
}

TEST_F(BarManagerOptionsTest, TheFlatToolbarBrushesFollowTheSystemColoursWhileTheManagerLives) {
  const INT elements[] = {COLOR_BTNSHADOW, COLOR_BTNFACE};
  const COLORREF colors[] = {RGB(100, 150, 200), RGB(200, 100, 0)};
  // The colours go back afterwards: the tests after this one draw in the usual ones.
  const COLORREF saved[] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE)};
  // The destructor puts the colours back at the end of the scope, also when an expectation fails.
  // It holds pointers only, so the saved array has to be declared before it and outlive it.
  struct Restore {
    const INT* Elements;
    const COLORREF* Colors;
    ~Restore() { SetSysColors(2, Elements, Colors); }
  } restore{elements, saved};
  SetSysColors(2, elements, colors);
  auto* m = NewObject<TqxBarManager>(Form);
  // Each channel is scaled on its own: 100, 150 and 200 times 8/10 give 80, 120 and 160.
  EXPECT_EQ(brush_color(m->GetFlatToolbarsBorderBrush()), RGB(80, 120, 160)) << "8/10 of the shadow";
  // Each channel moves 16 percent of its distance to 255, rounded: 200 + 8.8 gives 209, 100 + 24.8
  // gives 125 and 0 + 40.8 gives 41.
  EXPECT_EQ(brush_color(m->GetFlatToolbarsBrush()), RGB(209, 125, 41)) << "16 percent towards white";
  EXPECT_EQ(brush_color(m->GetFlatToolbarsDownedBrush()), ColorToRGB(qxMixSystemLightColor(11, 9, 73)));
  EXPECT_EQ(brush_color(m->GetFlatToolbarsDownedSelBrush()), ColorToRGB(qxMixSystemLightColor(14, 44, 40)));
  EXPECT_EQ(brush_color(m->GetFlatToolbarsSelBrush()), ColorToRGB(qxMixSystemLightColor(-2, 30, 72)));
  // The handle is kept because the manager cannot be asked for it once it is freed.
  HBRUSH border = m->GetFlatToolbarsBorderBrush();
  m->Free();
  EXPECT_EQ(brush_color(border), CLR_INVALID) << "freed with the manager";
}

TEST_F(BarManagerOptionsTest, ABackgroundPictureRestylesTheBarsUnlessNothingChanged) {
  auto* m = NewObject<TCountingManager>(Form);
  TqxBarBackgrounds* backgrounds = m->GetBackgrounds();
  // The count so far is the baseline, as making the manager may already have chosen a painter.
  // From here the expected number is raised by one inside each check that should see a restyle,
  // and left alone where none should happen.
  int restyled = m->Restyled;
  backgrounds->SetBar(nullptr);
  EXPECT_EQ(m->Restyled, restyled) << "clearing an empty picture";
  TBitmap picture(8, 8);
  backgrounds->SetBar(&picture);
  EXPECT_EQ(m->Restyled, ++restyled);
  // This draws on the bitmap the options hand out, not on the local picture, so the change has to
  // travel from that bitmap back to the manager.
  backgrounds->GetBar()->GetCanvas()->FillRect(TRect(0, 0, 2, 2));
  EXPECT_EQ(m->Restyled, ++restyled) << "the picture reports its own changes";
  backgrounds->SetSubMenu(&picture);
  EXPECT_EQ(m->Restyled, restyled) << "menus read theirs when they paint";
  EXPECT_EQ(backgrounds->GetSubMenu()->GetWidth(), 8);
  backgrounds->SetBar(nullptr);
  EXPECT_EQ(m->Restyled, ++restyled);
  EXPECT_TRUE(backgrounds->GetBar()->GetEmpty());
}

TEST_F(BarManagerOptionsTest, ImageOptionsForgetFreedListsAndSizeTheGlyphs) {
  auto* m = NewObject<TqxBarManager>(Form);
  TqxBarImageOptions* options = m->GetImageOptions();
  EXPECT_EQ(options->GetImageListBkColor(), 0xFF00FF);
  EXPECT_TRUE(options->GetCacheGlyphs() && options->GetStretchGlyphs() &&
              options->GetUseLeftBottomPixelAsTransparent());
  // One list serves as both the normal and the hot images, so a single Free must clear two
  // references.
  auto* shared = NewObject<TImageList>(Form);
  m->SetImages(shared);
  m->SetHotImages(shared);
  EXPECT_EQ(options->GetImages(), shared) << "the manager's views write the options";
  shared->Free();
  EXPECT_EQ(m->GetImages(), nullptr);
  EXPECT_EQ(m->GetHotImages(), nullptr);

  // The size goes through five states: 16 for small icons, 32 for large icons, still 32 when large
  // images are wanted but there is no list, 24 once a 24 by 24 list is set, and 16 again when
  // large icons are off, although the large list stays assigned.
  EXPECT_EQ(options->GetGlyphSize(), 16);
  m->SetLargeIcons(true);
  EXPECT_EQ(options->GetGlyphSize(), 32);
  m->SetUseLargeImagesForLargeIcons(true);
  EXPECT_EQ(options->GetGlyphSize(), 32) << "no large images to take the size from";
  auto* large = NewObject<TImageList>(Form);
  large->SetSize(24, 24);
  m->SetLargeImages(large);
  EXPECT_EQ(options->GetGlyphSize(), 24);
  m->SetLargeIcons(false);
  EXPECT_EQ(options->GetGlyphSize(), 16);

  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* other = NewObject<TqxBarManager>(panel);
  // The source still has glyph caching on, so switching it off here makes the two differ. If
  // Assign copied the setting, it would come back as true.
  other->GetImageOptions()->SetCacheGlyphs(false);
  other->GetImageOptions()->Assign(options);
  EXPECT_EQ(other->GetLargeImages(), large);
  EXPECT_TRUE(other->GetUseLargeImagesForLargeIcons());
  EXPECT_FALSE(other->GetImageOptions()->GetCacheGlyphs()) << "not copied";
}

TEST_F(BarManagerOptionsTest, PopupMenuLinksTakeOnlyControlsOfTheFormAndForgetFreedOnes) {
  auto* m = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* inner = NewObject<TPanel>(Form);
  inner->SetParent(panel);
  TForm* elsewhere = NewObject<TForm>(Application);
  auto* stranger = NewObject<TPanel>(elsewhere);
  stranger->SetParent(elsewhere);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);

  // A new link processes child controls by default. A control is accepted if it is the manager's
  // form or sits on it at any depth tried here: inner is a panel within a panel.
  TqxBarPopupMenuLink* link = m->GetPopupMenuLinks()->Add();
  EXPECT_TRUE(link->GetProcessChildren());
  link->SetControl(stranger);
  EXPECT_EQ(link->GetControl(), nullptr) << "not on the manager's form";
  link->SetControl(Form);
  EXPECT_EQ(link->GetControl(), Form);
  link->SetControl(inner);
  EXPECT_EQ(link->GetControl(), inner);
  // With the window handles made, the same refusal is tried again, this time with real windows to
  // go by.
  Form->HandleNeeded();
  inner->HandleNeeded();
  stranger->HandleNeeded();
  // The link held inner before this, so a refused control clears the link and does not leave the
  // former one in place.
  link->SetControl(stranger);
  EXPECT_EQ(link->GetControl(), nullptr) << "by windows too";
  link->SetControl(inner);
  link->SetPopupMenu(menu);

  TqxBarPopupMenuLink* copy = m->GetPopupMenuLinks()->Add();
  inner->SetName(u"Inner");
  menu->SetName(u"Menu");
  copy->Assign(link);
  EXPECT_EQ(copy->GetControl(), inner);
  EXPECT_EQ(copy->GetPopupMenu(), menu);

  // Both the link and its copy point at this control, and each has to drop it on its own.
  inner->Free();
  EXPECT_EQ(link->GetControl(), nullptr);
  EXPECT_EQ(copy->GetControl(), nullptr);
  menu->Free();
  EXPECT_EQ(link->GetPopupMenu(), nullptr);
}

TEST_F(BarManagerOptionsTest, EachNotificationFiresItsEvent) {
  auto* m = NewObject<TqxBarManager>(Form);
  std::vector<std::string> log;
  // The bar is added before any handler is assigned, so its own arrival leaves nothing in the log.
  TqxBar* bar = m->GetBars()->Add();
  // These are made-up addresses that serve only as recognisable values to compare. They must never
  // be dereferenced, so they suit only notifications that pass their argument straight on.
  auto* links = reinterpret_cast<TqxBarItemLinks*>(0x20);
  auto* link = reinterpret_cast<TqxBarItemLink*>(0x30);
  // Each maker returns a handler that logs its name, with a suffix if the sender or argument is
  // not the expected one. A mix-up therefore shows in the final comparison of the log, with the
  // name of the event concerned. The name is captured as a pointer, which is fine for the string
  // literals passed here.
  auto bar_event = [&](const char* AName) {
    return TqxBarEvent([&log, AName, m, bar](TqxBarManager* ASender, TqxBar* ABar) {
      log.push_back(std::string(AName) + (ASender == m && ABar == bar ? "" : " (wrong arguments)"));
    });
  };
  auto link_event = [&](const char* AName) {
    return TqxBarItemLinkEvent([&log, AName, m, link](TqxBarManager* ASender, TqxBarItemLink* ALink) {
      log.push_back(std::string(AName) + (ASender == m && ALink == link ? "" : " (wrong arguments)"));
    });
  };
  auto notify_event = [&](const char* AName) {
    return TNotifyEvent([&log, AName, m](TObject* ASender) {
      log.push_back(std::string(AName) + (ASender == m ? "" : " (wrong arguments)"));
    });
  };
  auto popup_event = [&](const char* AName) {
    return TqxBarShowPopupEvent([&log, AName, m, links](TqxBarManager* ASender, TqxBarItemLinks* ALinks) {
      log.push_back(std::string(AName) + (ASender == m && ALinks == links ? "" : " (wrong arguments)"));
    });
  };
  auto merge_event = [&](const char* AName) {
    return TqxBarMergeEvent([&log, AName, m](TqxBarManager* ASender, TqxBarManager* AChild, bool AAddItems) {
      log.push_back(std::string(AName) +
                    (ASender == m && AChild == m && AAddItems ? "" : " (wrong arguments)"));
    });
  };

  // Nothing assigned: nothing fires, and the answers are the neutral ones.
  bool confirm = true;
  // Without a handler a reset counts as not handled, docking is allowed, and a close passes
  // quietly.
  EXPECT_FALSE(m->NotifyBarReset(bar, confirm));
  EXPECT_TRUE(m->NotifyDocking(bar, dsTop, nullptr));
  m->NotifyBarClose(bar);

  m->SetOnBarAdd(bar_event("BarAdd"));
  m->SetOnBarAfterReset(bar_event("BarAfterReset"));
  m->SetOnBarBeforeReset(bar_event("BarBeforeReset"));
  m->SetOnBarClose(bar_event("BarClose"));
  m->SetOnBarDelete(bar_event("BarDelete"));
  m->SetOnBarDockingStyleChange(bar_event("BarDockingStyleChange"));
  m->SetOnBarVisibleChange(bar_event("BarVisibleChange"));
  m->SetOnItemLinkAdd(link_event("ItemLinkAdd"));
  m->SetOnItemLinkChange(link_event("ItemLinkChange"));
  m->SetOnItemLinkDelete(link_event("ItemLinkDelete"));
  m->SetOnCloseButtonClick(notify_event("CloseButtonClick"));
  m->SetOnHelpButtonClick(notify_event("HelpButtonClick"));
  m->SetOnShowCustomizingForm(notify_event("ShowCustomizingForm"));
  m->SetOnHideCustomizingForm(notify_event("HideCustomizingForm"));
  m->SetOnShowCustomizingPopup(popup_event("ShowCustomizingPopup"));
  m->SetOnShowToolbarsPopup(popup_event("ShowToolbarsPopup"));
  m->SetOnMerge(merge_event("Merge"));
  m->SetOnMenuMerge(merge_event("MenuMerge"));
  m->SetOnClickItem(
      [&](TqxBarManager*, TqxBarItem* AItem) { log.push_back(AItem == nullptr ? "ClickItem" : "?"); });
  m->NotifyBarAdd(bar);
  m->NotifyBarAfterReset(bar);
  m->NotifyBarBeforeReset(bar);
  m->NotifyBarClose(bar);
  m->NotifyBarDelete(bar);
  m->NotifyBarDockingStyleChange(bar);
  m->NotifyBarVisibleChange(bar);
  m->NotifyItemLinkAdd(link);
  m->NotifyItemLinkChange(link);
  m->NotifyItemLinkDelete(link);
  m->NotifyCloseButtonClick();
  m->NotifyHelpButtonClick();
  // One notification serves two events: true fires the show event and false the hide event.
  m->NotifyShowCustomizingForm(true);
  m->NotifyShowCustomizingForm(false);
  m->NotifyShowCustomizingPopup(links);
  m->NotifyShowToolbarsPopup(links);
  // The last argument picks the event: false gives Merge and true gives MenuMerge. The manager is
  // passed as its own child, which is enough to check that the arguments arrive.
  m->NotifyMerge(m, true, false);
  m->NotifyMerge(m, true, true);
  m->NotifyClickItem(nullptr);
  // The whole log is compared, in the order of the calls above, so a missing, repeated or
  // misdirected event fails the test.
  EXPECT_EQ(log, (std::vector<std::string>{"BarAdd", "BarAfterReset", "BarBeforeReset", "BarClose",
                                           "BarDelete", "BarDockingStyleChange", "BarVisibleChange",
                                           "ItemLinkAdd", "ItemLinkChange", "ItemLinkDelete",
                                           "CloseButtonClick", "HelpButtonClick", "ShowCustomizingForm",
                                           "HideCustomizingForm", "ShowCustomizingPopup", "ShowToolbarsPopup",
                                           "Merge", "MenuMerge", "ClickItem"}));

  // The events that answer.
  m->SetOnBarReset([](TqxBarManager*, TqxBar*, bool& AHandled, bool& AShowConfirmation) {
    AHandled = true;
    AShowConfirmation = false;
  });
  EXPECT_TRUE(m->NotifyBarReset(bar, confirm));
  EXPECT_FALSE(confirm);
  // The manager's own rule forbids the left side, and the handler below forbids the bottom. Left
  // is offered as false and stays false, top is offered as true and stays true, and bottom is
  // offered as true but comes back false.
  m->SetNotDocking({dsLeft});
  std::vector<bool> offered;
  m->SetOnDocking([&](TqxBar*, TqxBarDockingStyle AStyle, TqxDockControl*, bool& ACanDocking) {
    offered.push_back(ACanDocking);
    if (AStyle == dsBottom) ACanDocking = false;
  });
  EXPECT_FALSE(m->NotifyDocking(bar, dsLeft, nullptr));
  EXPECT_TRUE(m->NotifyDocking(bar, dsTop, nullptr));
  EXPECT_FALSE(m->NotifyDocking(bar, dsBottom, nullptr));
  EXPECT_EQ(offered, (std::vector<bool>{false, true, true})) << "the event sees the manager's answer";
  m->SetOnMergeItemLink([](TqxBarManager*, TqxBarItemLinks*, TqxBarItemLinks*, TqxBarItemLink*,
                           TqxBarItemMergeKind& AKind, int& AIndex) {
    AKind = mkNone;
    AIndex = 3;
  });
  // Both start values differ from what the handler sets, so the checks prove that its answers come
  // back through the references.
  TqxBarItemMergeKind kind = mkAdd;
  int index = -1;
  m->NotifyMergeItemLink(links, links, link, kind, index);
  EXPECT_EQ(kind, mkNone);
  EXPECT_EQ(index, 3);
}

TEST_F(BarManagerOptionsTest, EditControlsTakeTheLookOfTheBarsPainter) {
  auto* m = NewObject<TqxBarManager>(Form);
  TkxLookAndFeel edit(nullptr);
  struct Case {
    TqxBarManagerStyle Style;
    TkxLookAndFeelKind Kind;
    bool Native;
  };
  for (Case c :
       {Case{bmsStandard, lfFlat, false}, Case{bmsEnhanced, lfFlat, false}, Case{bmsFlat, lfUltraFlat, false},
        Case{bmsXP, lfFlat, false} /* no visual styles: the enhanced painter */,
        Case{bmsOffice11, lfOffice11, false}}) {
    m->SetStyle(c.Style);
    // The target is reset before each style to a kind and a native flag that no case expects. Both
    // must therefore be written anew each time, and nothing left from the previous style can pass.
    edit.SetKind(lfStandard);
    edit.SetNativeStyle(true);
    m->AssignEditLookAndFeel(&edit);
    EXPECT_EQ(edit.GetKind(), c.Kind) << "style " << c.Style;
    EXPECT_EQ(edit.GetNativeStyle(), c.Native) << "style " << c.Style;
  }
  m->SetStyle(bmsUseLookAndFeel);
  m->GetLookAndFeel()->SetKind(lfUltraFlat);
  m->AssignEditLookAndFeel(&edit);
  EXPECT_EQ(edit.GetKind(), lfUltraFlat) << "the look of the kind's painter";
}

TEST_F(BarManagerOptionsTest, AtDesignTimeItemsNamedAfterTheManagerFollowItsNewName) {
  auto* m = NewObject<TqxBarManager>(Form);
  m->SetName(u"BarManager1");
  auto item = [&](const String& AName) {
    TqxBarItem* result = NewObject<TqxBarItem>(Form);
    result->SetName(AName);
    return result;
  };
  // The names cover the four outcomes: a plain prefix, a prefix in another case, no prefix at all,
  // and one whose new name is already taken by the component named MenuCopy.
  TqxBarItem* open = item(u"BarManager1Open");
  TqxBarItem* save = item(u"barmanager1Save");
  TqxBarItem* other = item(u"Other");
  TqxBarItem* copy = item(u"BarManager1Copy");
  NewObject<TComponent>(Form)->SetName(u"MenuCopy");
  m->SetName(u"Bars");
  EXPECT_EQ(open->GetName(), u"BarManager1Open") << "only at design time";
  // The first name is put back so that the items' prefixes match the manager's name again before
  // the design-time rename.
  m->SetName(u"BarManager1");

  Form->SetDesigning(true);
  // Only the prefix is exchanged: BarManager1Open becomes MenuOpen. An item whose new name cannot
  // be given keeps its old one, and the rename of the manager still goes through.
  m->SetName(u"Menu");
  EXPECT_EQ(open->GetName(), u"MenuOpen");
  EXPECT_EQ(save->GetName(), u"MenuSave") << "compared without case";
  EXPECT_EQ(other->GetName(), u"Other");
  EXPECT_EQ(copy->GetName(), u"BarManager1Copy") << "the form refuses a second MenuCopy";
}

// A manager on a shown form with a toolbar of buttons docked at the top.
class BarManagerEffectsTest : public BarManagerOptionsTest {
protected:
  // The form is shown first and the messages are pumped last, so each test starts with a laid-out
  // toolbar and no paint outstanding from the setup.
  void SetUp() override {
    BarManagerOptionsTest::SetUp();
    Form->SetBounds(0, 0, 500, 300);
    Form->Show();
    Manager = NewObject<TqxBarManager>(Form);
    Bar = Manager->GetBars()->Add();
    Bar->SetCaption(u"Stream");
    for (const char16_t* caption : {u"Play", u"Stop"}) {
      auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
      button->SetCaption(caption);
      Bar->GetItemLinks()->Add(button);
      Buttons.push_back(button);
    }
    Bar->SetDockingStyle(dsTop);
    Bar->SetVisible(true);
    Pump();
  }
  // Needs a bar that has a control at the moment. Ask again after a change that may make a new
  // window.
  HWND BarWindow() const { return Bar->GetControl()->GetHandle(); }
  // Asks whether a paint is pending without changing that: no erase is requested and the region is
  // not validated, so asking twice gives the same answer. Pumping paints the window, so call this
  // before Pump.
  static bool HasUpdate(HWND AWnd) { return GetUpdateRect(AWnd, nullptr, FALSE) != 0; }

  TqxBarManager* Manager = nullptr;
  TqxBar* Bar = nullptr;
  std::vector<TqxBarButton*> Buttons;
};

TEST_F(BarManagerEffectsTest, AChangeOfTheWorkAreaBringsTheFloatingBarsIntoIt) {
  Bar->SetDockingStyle(dsNone);
  Pump();
  // The position lies outside the 640 by 480 area set next, both to the right and below.
  // SWP_NOSIZE makes the two zeros for the size ignored.
  SetWindowPos(BarWindow(), nullptr, 700, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT area{0, 0, 640, 480};
  // SPIF_SENDCHANGE broadcasts the new setting to the top-level windows, which is how the manager
  // can hear of it.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, SPIF_SENDCHANGE));
  Pump();
  RECT r{};
  GetWindowRect(BarWindow(), &r);
  EXPECT_LE(r.right, 640);
  EXPECT_LE(r.bottom, 480);
}

TEST_F(BarManagerEffectsTest, AFontChangeReachesThePopupMenusAndTheHandlers) {
  auto* follower = NewObject<TqxBarPopupMenu>(Form);
  auto* own = NewObject<TqxBarPopupMenu>(Form);
  auto font = std::make_unique<TFont>();
  font->SetName(u"Courier New");
  // The same font object is turned into Arial further down, so this menu keeps Courier New only
  // because it holds its own copy.
  own->SetFont(font.get());
  struct Listener {
    int Calls = 0;
    void Changed(TObject*, const void*) { ++Calls; }
  } listener;
  Manager->GetSystemFontChangedHandlers()->Add(TkxEventHandler(&listener, &Listener::Changed));
  Manager->SetScaled(false);
  font->SetName(u"Arial");
  font->SetHeight(-20);
  Manager->SetFont(font.get());
  EXPECT_EQ(follower->GetFont()->GetHeight(), -20);
  EXPECT_EQ(follower->GetFont()->GetName(), u"Arial");
  EXPECT_FALSE(follower->GetUseOwnFont());
  EXPECT_EQ(own->GetFont()->GetName(), u"Courier New") << "a menu with its own font keeps it";
  EXPECT_GE(listener.Calls, 1);
  // The listener lives on the stack while the manager lives on after the test body, so the handler
  // must go now. It is found by an equal handler built from the same object and method.
  Manager->GetSystemFontChangedHandlers()->Remove(TkxEventHandler(&listener, &Listener::Changed));
}

// Every setter that changes the look shows its change without another paint.
TEST_F(BarManagerEffectsTest, SettersThatChangeTheLookLayOutAndRepaint) {
  // The arrow width counts only for a button that shows an arrow, so one button becomes a
  // drop-down first.
  Buttons[1]->SetButtonStyle(bsDropDown);
  Pump();
  const int width = Bar->GetControl()->GetWidth();
  Manager->SetButtonArrowWidth(20);
  Pump();
  EXPECT_GT(Bar->GetControl()->GetWidth(), width) << "the drop-down arrow grew";
  // A width of 1 is refused, and the former 20 stays.
  Manager->SetButtonArrowWidth(1);
  EXPECT_EQ(Manager->GetButtonArrowWidth(), 20);

  Manager->SetLargeButtonArrowWidth(20);
  EXPECT_TRUE(HasUpdate(BarWindow()));
  // Painting here clears the pending update, so the next check can only see what the next setter
  // caused.
  Pump();
  Manager->SetAutoAlignBars(true);
  EXPECT_TRUE(HasUpdate(BarWindow()));
  Pump();

  TqxDockControl* top = Manager->GetBuiltInDockControl(dsTop);
  RECT window{}, client{};
  GetWindowRect(top->GetHandle(), &window);
  GetClientRect(top->GetHandle(), &client);
  // A client rectangle starts at 0, so its bottom is its height. Equal heights mean the dock has
  // no frame yet; with the sunken border the window becomes taller than its client area.
  EXPECT_EQ(window.bottom - window.top, client.bottom);
  Manager->SetSunkenBorder(true);
  Pump();
  GetWindowRect(top->GetHandle(), &window);
  GetClientRect(top->GetHandle(), &client);
  EXPECT_GT(window.bottom - window.top, client.bottom) << "the dock framed itself again";
}

TEST_F(BarManagerEffectsTest, TheCloseButtonOptionsDeselectAndRepaintTheMainMenu) {
  Bar->SetIsMainMenu(true);
  Pump();
  ASSERT_EQ(Manager->GetMainMenuControl(), Bar->GetControl());
  EXPECT_EQ(Manager->GetParentForm(), Form);
  using Setter = void (TqxBarManager::*)(bool);
  for (Setter setter : {&TqxBarManager::SetShowCloseButton, &TqxBarManager::SetFlatCloseButton}) {
    // The rectangle is read anew in each pass, as the setter of the pass before may have moved the
    // buttons.
    const TRect r = Buttons[0]->GetLink(0)->GetItemRect();
    const TPoint p = Bar->GetControl()->ClientToScreen(r.CenterPoint());
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    ASSERT_NE(Bar->GetControl()->GetSelectedLink(), nullptr);
    (Manager->*setter)(true);
    EXPECT_EQ(Bar->GetControl()->GetSelectedLink(), nullptr);
    EXPECT_TRUE(HasUpdate(BarWindow()));
    // The mouse leaves the bar so that the next pass enters the button afresh and selects it
    // again.
    kx::win::InjectMouseMove(POINT{450, 250});
    Pump();
  }
}

TEST_F(BarManagerEffectsTest, AChangedImageListRepaintsTheItemsThatShowItsPictures) {
  auto* images = NewObject<TImageList>(Form);
  TBitmap picture(16, 16);
  images->Add(&picture, nullptr);
  Manager->SetImages(images);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(Buttons[0]);
  struct Case {
    int ImageIndex;
    bool Repainted;
  };
  // With index 0 the button shows the replaced picture and its menu must repaint. With -1 it shows
  // none, and the menu must be left alone.
  for (const Case c : {Case{0, true}, Case{-1, false}}) {
    Buttons[0]->SetImageIndex(c.ImageIndex);
    menu->Popup(100, 100);
    Pump();
    HWND window = menu->GetItemLinks()->GetBarControl()->GetHandle();
    // The window has to be clean before the list changes, or an earlier paint request would pass
    // for the repaint.
    ASSERT_FALSE(HasUpdate(window));
    images->Replace(0, &picture, nullptr);
    EXPECT_EQ(HasUpdate(window), c.Repainted) << c.ImageIndex;
    TqxBarManager::HideAll();
    Pump();
    EXPECT_EQ(menu->GetItemLinks()->GetBarControl(), nullptr) << "the menu closed";
  }
}

TEST_F(BarManagerEffectsTest, AtDesignTimeTheDesignerNamesSelectsAndHearsOfNewOrder) {
  TTestDesigner designer;
  Manager->SetDesigning(true, false);
  Manager->SetDesignHelper(&designer);
  // The test designer supplies the number 7. Once it is detached, the manager finds the name
  // itself and gives Toolbar1.
  EXPECT_EQ(Manager->GetUniqueToolbarName(u"Toolbar"), u"Toolbar7");
  TqxBar* added = Manager->AddToolBar(false, false);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(designer.Selection, std::vector<TPersistent*>{added});
  EXPECT_EQ(qxBarDesignControllerInstance()->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(added));
  Manager->SetDesignHelper(nullptr);
  Manager->SetDesigning(false, false);
  EXPECT_EQ(Manager->GetUniqueToolbarName(u"Toolbar"), u"Toolbar1");

  struct Case {
    const char* Name;
    std::function<void()> Change;
  };
  // The lambdas look up the fixture's Manager when they run, not when they are made, so they act
  // on the manager put there in the loop below.
  const Case cases[] = {{"exchange", [&] { Manager->ExchangeItems(0, 1); }},
                        {"move", [&] { Manager->MoveItem(1, 0); }}};
  for (const Case& c : cases) {
    // Each case gets a new manager with two items, because the modified flag must start out false
    // to prove anything.
    auto* other = NewObject<TqxBarManager>(NewObject<TPanel>(Form));
    other->AddButton();
    other->AddButton();
    ASSERT_FALSE(other->GetModified());
    Manager = other;
    c.Change();
    EXPECT_TRUE(other->GetModified()) << c.Name;
  }
}

// The form designer: it counts what it is told.
struct CountingFormDesigner : IDesignerNotify {
  void Modified() override { ++Count; }
  int Count = 0;
};

// The options the customization dialog shows are the developer's too: written as the object
// inspector writes them, each tells the form designer.
TEST_F(BarManagerEffectsTest, AtDesignTimeTheDialogsOptionsTellTheFormDesigner) {
  CountingFormDesigner designer;
  Form->SetDesigner(&designer);
  Form->SetDesigning(true, false);
  Manager->SetDesigning(true, false);
  struct Case {
    const char16_t* Property;
    std::int64_t Value;
  };
  const Case cases[] = {{u"MenuAnimations", maFade},
                        {u"MenusShowRecentItemsFirst", 0},
                        {u"ShowFullMenusAfterDelay", 0},
                        {u"ShowHint", 0},
                        {u"ShowShortCutInHint", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Property));
    const int before = designer.Count;
    // Written by name through the property's type information, so the setter runs as it would for
    // an edit in the inspector. The first write must report exactly one change and the second,
    // with the same value, none.
    SetOrdProp(Manager, c.Property, c.Value);
    EXPECT_EQ(GetOrdProp(Manager, c.Property), c.Value);
    EXPECT_EQ(designer.Count, before + 1);
    SetOrdProp(Manager, c.Property, c.Value);
    EXPECT_EQ(designer.Count, before + 1) << "an unchanged value is no change";
  }
  // The designer is a local object and the form outlives it, so it is detached before the test
  // body ends.
  Manager->SetDesigning(false, false);
  Form->SetDesigning(false, false);
  Form->SetDesigner(nullptr);
}

// Bars brought into a new work area are not the developer's change: the form stays unmodified.
TEST_F(BarManagerEffectsTest, BarsFittedIntoTheWorkAreaLeaveTheFormDesignerAlone) {
  CountingFormDesigner designer;
  Form->SetDesigner(&designer);
  Form->SetDesigning(true, false);
  Manager->SetDesigning(true, false);
  TqxBar* hidden = Manager->GetBars()->Add();
  hidden->SetCaption(u"Hidden");
  // With its width of 60 and height of 30 the bar would reach 1960 and 1100, past a screen of 1920
  // by 1080. It must end up no further than 1860 from the left and 1050 from the top.
  hidden->SetFloatLeft(1900);
  hidden->SetFloatTop(1070);
  hidden->SetFloatClientWidth(60);
  hidden->SetFloatClientHeight(30);
  const int before = designer.Count;
  // Sent rather than posted, so the bars are already fitted when the call returns and no pump is
  // needed. The first parameter is the colour depth, the second the new screen size.
  SendMessageW(Form->GetHandle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_LE(hidden->GetFloatLeft() + 60, 1920);
  EXPECT_LE(hidden->GetFloatTop() + 30, 1080);
  EXPECT_EQ(designer.Count, before);
  hidden->SetFloatLeft(10);
  EXPECT_EQ(designer.Count, before + 1) << "the notifications are held back only meanwhile";
  Manager->SetDesigning(false, false);
  Form->SetDesigning(false, false);
  Form->SetDesigner(nullptr);
}

// Customizing takes double clicks on every bar, whatever the style; leaving it, a bar of the
// standard style takes a double click as two presses again: the second closes the menu the first
// opened.
TEST_F(BarManagerEffectsTest, LeavingCustomizingGivesStandardBarsTheirSecondPressBack) {
  Manager->SetStyle(bmsStandard);
  TqxBarSubItem* file = nullptr;
  TqxBar* menu = NewFileMenuBar(Manager, file, false);
  Manager->Customizing(true);
  Pump();
  menu->SetVisible(true); // the bar's window is made while customizing
  Pump();
  Manager->Customizing(false);
  Pump();
  // The item's place is read only after customizing has ended and the messages have run, so the
  // clicks go to where the item finally is.
  const TRect r = file->GetLink(0)->GetItemRect();
  const TPoint p = menu->GetControl()->ClientToScreen(r.CenterPoint());
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr) << "the first press opens the menu";
  // The click falls on the same point as the first, so the two can count as a double click. The
  // menu closes only if the bar sees an ordinary second press.
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
}

class BarThemedManagerTest : public BarManagerOptionsTest {
protected:
  void SetUp() override {
    // The theme is in place before the base fixture builds anything and is removed only after that
    // fixture is torn down, so no object of the test outlives it.
    FakeBarTheme::Install();
    BarManagerOptionsTest::SetUp();
  }
  void TearDown() override {
    BarManagerOptionsTest::TearDown();
    FakeBarTheme::Uninstall();
  }
};

TEST_F(BarThemedManagerTest, SwitchingVisualStylesOffAndOnChoosesThePainterAgain) {
  auto* m = NewObject<TqxBarManager>(Form);
  m->SetStyle(bmsXP);
  EXPECT_EQ(m->GetPainter()->ClassType(), TqxBarXPPainter::StaticClass());
  // Changing the flag announces nothing by itself; the broadcast does. No pump follows, so the
  // painter has to be chosen again while the broadcast runs. Without visual styles the XP style
  // falls back to the enhanced painter, and it returns to its own when they are back.
  FakeBarTheme::Active = false;
  kx::win::BroadcastThemeChange();
  EXPECT_EQ(m->GetPainter()->ClassType(), TqxBarEnhancedPainter::StaticClass());
  FakeBarTheme::Active = true;
  kx::win::BroadcastThemeChange();
  EXPECT_EQ(m->GetPainter()->ClassType(), TqxBarXPPainter::StaticClass());
}

} // namespace
