/*
 * Checks how tab control properties report changes and what the control makes of them. The fixture
 * shows a control, wraps the handlers through which its properties notify it, and collects one
 * letter for each report in Log, so that a test can compare both the number and the order of
 * reports. On this rest the tests of single settings, of updates and of styles. Others read the
 * view info after the layout, to see which navigator buttons and custom buttons appear. The custom
 * button tests use page controls of their own and no log.
 */
#include <functional>
#include <string>
#include <vector>

#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "pagecontrol/tests/TestTabControl.h"
#include "platform/rtl/Exceptions.h"

namespace pc_test {
namespace {

// Shown tab controls 250 long, in the fixed rows style unless told, and what the properties of the last one tell
// it, in order: H, M and L for the weights of work a change needs, S for a style change; G and C
// for the control's OnChanging and OnChange.
class PropertiesTest : public FixedRowsTest {
protected:
  // Gives each test a control without tabs and without the fixed rows style; a test that needs
  // another calls Shown again.
  void SetUp() override {
    FixedRowsTest::SetUp();
    Shown(0, false);
  }
  // Control and Properties then mean the new control. Earlier ones stay alive, and their handlers
  // still write to the same Log. The handlers are hooked in last, after the tabs are added and the
  // form is shown, so this preparation is not logged.
  TkxCustomTabControl* Shown(int ATabs, bool AFixedRows = true) {
    TForm* form = NewForm();
    Control = NewObject<TkxCustomTabControl>(form);
    Control->SetBounds(10, 10, 250, 100);
    Control->SetParent(form);
    if (AFixedRows) UseFixedRows(Control);
    Properties = Control->GetProperties();
    for (int i = 0; i < ATabs; ++i) Properties->GetTabs()->Add(u"Tab");
    form->Show();
    Pump();
    // The control hears each change as before.
    const TkxCustomTabControlPropertiesChangedEvent changed = Properties->GetOnChanged();
    Properties->SetOnChanged([this, changed](TObject* ASender, TkxCustomTabControlPropertiesChangedType AType) {
      // The change type serves as an index into the string, so this relies on its values being 0,
      // 1 and 2 in the order H, M, L.
      Log += "HML"[AType];
      changed(ASender, AType);
    });
    const TNotifyEvent styleChanged = Properties->GetOnStyleChanged();
    Properties->SetOnStyleChanged([this, styleChanged](TObject* ASender) {
      Log += 'S';
      styleChanged(ASender);
    });
    Control->SetOnChange([this](TObject*) { Log += 'C'; });
    Control->SetOnChanging([this](TObject*, bool& AAllow) {
      Log += 'G';
      AAllow = Allow;
    });
    // Drops the letters left by a control shown earlier in the same test.
    Log.clear();
    return Control;
  }
  // Adds to the control shown last and forgets what the adding reported, so a test starts from an
  // empty log.
  void AddTabs(std::initializer_list<const char16_t*> ACaptions) {
    for (const char16_t* caption : ACaptions) Properties->GetTabs()->Add(caption);
    Log.clear();
  }
  // A running count of layout requests. Tests compare it with an earlier reading, as showing the
  // control may have raised it already.
  unsigned Layouts() const { return Control->GetViewInfo()->FLayoutRequests; }
  TkxCustomTabControl* Control = nullptr;
  TkxCustomTabControlProperties* Properties = nullptr;
  std::string Log;
  // The answer the OnChanging handler gives to the control.
  bool Allow = true;
};

TEST_F(PropertiesTest, NewPropertiesHaveTheirDefaults) {
  EXPECT_EQ(Properties->GetTabIndex(), -1);
  EXPECT_EQ(Properties->GetOptions(), kxPCDefaultOptions);
  // The raw bits are checked as well, because the comparison above would still hold if the default
  // constant itself changed.
  EXPECT_EQ(Properties->GetOptions().Bits(), 177u);
  EXPECT_EQ(Properties->GetNavigatorPosition(), npRightTop);
  EXPECT_EQ(Properties->GetTabCaptionAlignment(), taCenter);
  EXPECT_TRUE(Properties->GetTabsScroll());
  EXPECT_TRUE(Properties->GetActivateFocusedTab());
  EXPECT_EQ(Properties->GetStyle(), 0);
  EXPECT_EQ(Properties->GetTabSlants()->GetKind(), skSlant);
  EXPECT_EQ(Properties->GetCustomButtons()->GetCount(), 0);
}

// Each setting reports the weight of work its change needs, and nothing when nothing changes.
struct WeightCase {
  const char* Name;
  std::function<void(TkxCustomTabControlProperties*)> Change;
  std::string Reports;
};
// When one call changes several options, a single report covers them: pcoCloseButton with pcoSort
// gives one H, although pcoSort alone gives nothing. A value that ends up equal to the stored one
// is silent, as with slant positions set to {spLeft}.
const WeightCase kWeightCases[] = {
    {"ImageBorder -1 is ignored", [](auto* P) { P->SetImageBorder(-1); }, ""},
    {"ImageBorder 2", [](auto* P) { P->SetImageBorder(2); }, "H"},
    {"RotatedTabsMaxWidth -5 is 0 already", [](auto* P) { P->SetRotatedTabsMaxWidth(-5); }, ""},
    {"RotatedTabsMaxWidth 10, then -5 stores 0",
     [](auto* P) {
       // The step to 10 makes the next call a real change: -5 is stored as 0, which differs from
       // 10, hence the second M. In the case before, 0 was already there.
       P->SetRotatedTabsMaxWidth(10);
       P->SetRotatedTabsMaxWidth(-5);
     },
     "MM"},
    {"pcoSort", [](auto* P) { P->SetOptions(P->GetOptions() + pcoSort); }, ""},
    {"pcoRedrawOnResize", [](auto* P) { P->SetOptions(P->GetOptions() - pcoRedrawOnResize); }, ""},
    {"pcoUsePageColorForTab", [](auto* P) { P->SetOptions(P->GetOptions() + pcoUsePageColorForTab); }, "L"},
    {"pcoCloseButton with pcoSort",
     [](auto* P) { P->SetOptions(P->GetOptions() + pcoCloseButton + pcoSort); }, "H"},
    {"pcoTopToBottomText", [](auto* P) { P->SetOptions(P->GetOptions() + pcoTopToBottomText); }, "H"},
    {"RaggedRight in one row", [](auto* P) { P->SetRaggedRight(true); }, ""},
    {"RaggedRight in rows",
     [](auto* P) {
       // Ragged right matters only with several rows, so multi-line comes first and each call
       // reports its own H. In one row the same setting is silent.
       P->SetMultiLine(true);
       P->SetRaggedRight(true);
     },
     "HH"},
    {"ActivateFocusedTab off, then on",
     [](auto* P) {
       // The two calls together give one report, not two.
       P->SetActivateFocusedTab(false);
       P->SetActivateFocusedTab(true);
     },
     "H"},
    {"OwnerDraw", [](auto* P) { P->SetOwnerDraw(true); }, "L"},
    {"HotTrack", [](auto* P) { P->SetHotTrack(true); }, "H"},
    {"TabWidth", [](auto* P) { P->SetTabWidth(30); }, "H"},
    {"TabHeight", [](auto* P) { P->SetTabHeight(30); }, "H"},
    {"TabCaptionAlignment", [](auto* P) { P->SetTabCaptionAlignment(taLeftJustify); }, "H"},
    {"NavigatorPosition", [](auto* P) { P->SetNavigatorPosition(npLeftTop); }, "H"},
    {"TabsScroll", [](auto* P) { P->SetTabsScroll(false); }, "H"},
    {"ScrollOpposite", [](auto* P) { P->SetScrollOpposite(true); }, "H"},
    {"AllowDisabledTabAccess", [](auto* P) { P->SetAllowDisabledTabAccess(true); }, "H"},
    {"CloseButtonMode", [](auto* P) { P->SetCloseButtonMode(cbmActiveTab); }, "H"},
    {"plain switches",
     [](auto* P) {
       // None of these four settings reports anything.
       P->SetAllowTabDragDrop(true);
       P->SetCloseTabWithMiddleClick(true);
       P->SetShowTabHints(true);
       P->SetShowButtonHints(true);
     },
     ""},
    {"TabSlants", [](auto* P) { P->GetTabSlants()->SetKind(skCutCorner); }, "H"},
    {"TabSlants to the positions they have", [](auto* P) { P->GetTabSlants()->SetPositions({spLeft}); }, ""},
    {"custom button mode", [](auto* P) { P->GetCustomButtons()->SetMode(cbmEveryTab); }, "H"},
    {"a custom button and its hint",
     [](auto* P) { P->GetCustomButtons()->GetButtons()->Add()->SetHint(u"Pin"); }, "HH"},
    {"the images",
     [](auto* P) {
       // The list is static and so outlives the control; setting it and taking it away are two
       // changes, each with its H.
       static TCustomImageList images(16, 16);
       P->SetImages(&images);
       P->SetImages(nullptr);
     },
     "HH"},
};

TEST_F(PropertiesTest, EachSettingReportsItsWeight) {
  for (const WeightCase& c : kWeightCases) {
    // A new control for each case, since a setting left by the case before could turn a change
    // into no change.
    Shown(0, false);
    c.Change(Properties);
    EXPECT_EQ(Log, c.Reports) << c.Name;
  }
  EXPECT_EQ(Properties->GetRotatedTabsMaxWidth(), 0);
  // The value wraps instead of being limited: 70000 - 65536 = 4464.
  Properties->SetTabWidth(70000);
  EXPECT_EQ(Properties->GetTabWidth(), 70000 - 65536) << "a 16-bit value";
}

TEST_F(PropertiesTest, AnUpdateReportsOnceAtItsEndAndAsksNothing) {
  AddTabs({u"A", u"B", u"C"});
  const unsigned layouts = Layouts();
  Properties->BeginUpdate();
  // Inside an update neither OnChanging nor OnChange is called, as a G or C would appear in the
  // log. The new index still takes effect, which is checked after EndUpdate.
  Properties->SetTabIndex(2);
  Properties->SetHotTrack(true);
  Properties->SetMultiLine(true);
  // On its own this would report only L. Coming last, it shows that the final report is the
  // heaviest of the update and not the latest.
  Properties->SetOwnerDraw(true);
  EXPECT_EQ(Log, "");
  EXPECT_EQ(Layouts(), layouts);
  Properties->EndUpdate();
  EXPECT_EQ(Log, "H");
  EXPECT_EQ(Layouts(), layouts + 1) << "one layout";
  EXPECT_EQ(Properties->GetTabIndex(), 2);
  Properties->BeginUpdate();
  Properties->SetHotTrack(false);
  // Ends the update without a report, so the log still holds just the H from before.
  Properties->CancelUpdate();
  EXPECT_EQ(Log, "H");

  // Assigning is one update.
  Log.clear();
  // Created without an owner, so the test must free it. Its own changes stay out of the log,
  // because only the control's properties are hooked.
  auto* source = NewObject<TkxCustomTabControlProperties>(static_cast<TPersistent*>(nullptr));
  source->SetNavigatorPosition(npLeftBottom);
  source->SetRotatedTabsMaxWidth(40);
  source->SetTabWidth(70);
  source->SetTabCaptionAlignment(taRightJustify);
  source->GetTabSlants()->SetPositions({spRight});
  // Several settings differ, among them the rotated width that alone reports M; they come out as
  // one H.
  Properties->Assign(source);
  EXPECT_EQ(Log, "H");
  EXPECT_EQ(Properties->GetNavigatorPosition(), npLeftBottom);
  EXPECT_EQ(Properties->GetRotatedTabsMaxWidth(), 40);
  EXPECT_EQ(Properties->GetTabWidth(), 70);
  EXPECT_EQ(Properties->GetTabCaptionAlignment(), taRightJustify);
  EXPECT_EQ(Properties->GetTabSlants()->GetPositions(), TkxTabSlantPositions{spRight});
  EXPECT_FALSE(Properties->GetHotTrack());
  source->Free();
}

// The control follows each change of the style asked for: to its painter, or to the default style's
// when the style has none.
TEST_F(PropertiesTest, AStyleWithoutAPainterIsStoredAsZero) {
  TkxCustomTabControl* control = Shown(2);
  TkxCustomTabControlProperties* properties = control->GetProperties();
  // Shown has put the control in the fixed rows style, so it goes back to 0 first; otherwise
  // asking for that style below would be no change.
  properties->SetStyle(0);
  Pump();
  Log.clear();
  properties->SetStyle(TFixedRowsPainter::GetStyleID());
  EXPECT_EQ(properties->GetStyle(), TFixedRowsPainter::GetStyleID());
  EXPECT_NE(dynamic_cast<TFixedRowsPainter*>(control->GetPainter()), nullptr);
  // The value 4 has no painter here, so the properties read back 0 and the control takes the
  // default style's painter.
  properties->SetStyle(4);
  EXPECT_EQ(properties->GetStyle(), 0);
  EXPECT_EQ(dynamic_cast<TFixedRowsPainter*>(control->GetPainter()), nullptr) << "the default style's";
  // The cast above also yields null when there is no painter at all, so its presence needs a check
  // of its own.
  ASSERT_NE(control->GetPainter(), nullptr);
  // Asking for 4 again is told once more, since the properties hold 0 and not 4. This is the third
  // S.
  properties->SetStyle(4);
  EXPECT_EQ(Log, "SSS") << "each change of the value asked for is told";
  EXPECT_EQ(properties->GetStyle(), 0);
}

// The header buttons the options ask for, with two tabs that fit and with eight that do not.
TEST_F(PropertiesTest, TheLayoutAsksForNavigatorButtonsByTheOptions) {
  struct Case {
    TkxPCOptions Options;
    bool MultiLine;
    // The buttons expected when all tabs fit in the header, and when they do not.
    TkxPCNavigatorButtons AllFit, NotAllFit;
  };
  const TkxPCNavigatorButtons arrows{nbTopLeft, nbBottomRight};
  // Arrows come only when the tabs do not fit, and not at all with pcoNoArrows. With the default
  // options the go button shows even when all tabs fit; with just pcoGoDialog and pcoCloseButton
  // it waits until they do not. In multi-line mode no button shows, the close button included.
  const Case cases[] = {
      {kxPCDefaultOptions, false, {}, arrows},
      {kxPCDefaultOptions + pcoGoDialog, false, {nbGoDialog}, arrows + nbGoDialog},
      {{pcoGoDialog, pcoCloseButton}, false, {nbClose}, arrows + nbGoDialog + nbClose},
      {{pcoNoArrows, pcoCloseButton}, false, {nbClose}, {nbClose}},
      {kxPCDefaultOptions + pcoGoDialog + pcoCloseButton, true, {}, {}},
  };
  // Asks the view info about each button in turn and gathers those present, so that one comparison
  // also catches a button too many.
  const auto shown = [](TkxCustomTabControl* AControl) {
    TkxPCNavigatorButtons buttons;
    for (TkxPCNavigatorButton button : {nbTopLeft, nbBottomRight, nbGoDialog, nbClose})
      if (AControl->GetViewInfo()->HasNavigatorButton(button)) buttons = buttons + button;
    return buttons;
  };
  // Both controls are 250 long, so the number of tabs alone decides whether they fit. Local
  // pointers are needed, as the second call moves Control on to the new control.
  TkxCustomTabControl* fit = Shown(2);
  TkxCustomTabControl* notFit = Shown(8);
  for (const Case& c : cases) {
    // Each case sets both the options and the multi-line mode, so nothing carries over from the
    // case before.
    for (TkxCustomTabControl* control : {fit, notFit}) {
      control->GetProperties()->SetOptions(c.Options);
      control->GetProperties()->SetMultiLine(c.MultiLine);
    }
    Pump();
    EXPECT_EQ(shown(fit), c.AllFit);
    EXPECT_EQ(shown(notFit), c.NotAllFit);
  }
}

// Custom buttons belong to a tab control's properties. A button shows on each tab its handler lets
// it, and a copy takes the settings into another control.
class CustomButtonsTest : public PageControlUnitsTest {
protected:
  // The height is 80, so controls placed at 10 and 100 do not overlap on the form.
  TkxPageControl* NewPageControl(TForm* AForm, int ATop) {
    auto* control = Add<TkxPageControl>(AForm, 10, ATop, 300, 80);
    AddSheets(control, {u"A", u"B", u"C"});
    return control;
  }
  // One count for each tab in the view info, in its order.
  static std::vector<int> TabButtons(TkxPageControl* AControl) {
    std::vector<int> counts;
    TkxTabsViewInfo* tabs = AControl->GetViewInfo()->GetTabsViewInfo();
    for (int i = 0; i < tabs->ViewInfoCount(); ++i) counts.push_back(tabs->GetViewInfo(i)->GetButtonsCount());
    return counts;
  }
  // The navigator list may hold other buttons too; the cast counts only those that are custom
  // header buttons.
  static int HeaderButtons(TkxPageControl* AControl) {
    TkxCustomTabControlViewInfo* info = AControl->GetViewInfo();
    int count = 0;
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i)
      count += dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i)) != nullptr;
    return count;
  }
};

TEST_F(CustomButtonsTest, BelongToTabControlPropertiesAndCopyTheirSettings) {
  TForm* form = NewForm();
  try {
    // The owner must be a tab control's properties. A form is refused with EInvalidCast, so the
    // next line is reached only when the check fails to raise.
    NewObject<TkxPCCustomButtons>(static_cast<TPersistent*>(form));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(String(e.Message()), u"Invalid class typecast");
  }
  TkxPageControl* control = NewPageControl(form, 10);
  TkxPageControl* other = NewPageControl(form, 100);
  TkxPCCustomButtons* buttons = control->GetProperties()->GetCustomButtons();
  TkxPCButton* button = buttons->GetButtons()->Add();
  // Refuses the third tab, so with a button on every tab the counts are 1, 1, 0. The header still
  // shows its one button, because the position covers both places.
  button->SetOnCanShow([](TkxPCButton*, int ATabIndex, bool& ACanShow) { ACanShow = ATabIndex != 2; });
  button->SetPosition(pcbpTabsAndHeader);
  buttons->SetMode(cbmEveryTab);
  form->Show();
  Pump();
  EXPECT_EQ(TabButtons(control), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(HeaderButtons(control), 1);

  // These settings change before the copy, to values that differ from those first shown, so that
  // the copy can be seen to carry them.
  button->SetEnabled(false);
  button->SetTabImageIndex(3);
  buttons->SetMode(cbmActiveTab);
  // The active tab decides where the copied button appears: with cbmActiveTab and index 1 the
  // counts are 0, 1, 0.
  other->GetProperties()->SetTabIndex(1);
  other->GetProperties()->GetCustomButtons()->Assign(buttons);
  Pump();
  TkxPCButton* copy = other->GetProperties()->GetCustomButtons()->GetButtons()->GetItem(0);
  EXPECT_FALSE(copy->GetEnabled());
  EXPECT_EQ(copy->GetPosition(), pcbpTabsAndHeader);
  EXPECT_EQ(copy->GetTabImageIndex(), 3);
  EXPECT_EQ(other->GetProperties()->GetCustomButtons()->GetMode(), cbmActiveTab);
  EXPECT_EQ(TabButtons(other), (std::vector<int>{0, 1, 0})) << "on the other control's active tab";
  EXPECT_EQ(HeaderButtons(other), 1);
}

} // namespace
} // namespace pc_test
