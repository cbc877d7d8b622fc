/*
 * Tests the tab control around its painter: how a style picks the painter class, how much layout
 * and painting a change costs, which events are raised and what is streamed. Two small styles are
 * registered for the tests, and a control subclass with its own view info class counts layouts,
 * repaints and designer notices. Most tests run on a control without a form; the last one shows a
 * real window to check pixels, clicks and focus. Styles must be registered before a control is
 * made and stay so until it is gone, which the fixtures' SetUp and TearDown see to.
 */
#include <functional>
#include <string>
#include <vector>

#include "foundation/qxExceptions.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/tests/TestTabControl.h"
#include "platform/framework/Streams.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/winuser.h"

namespace pc_test {
namespace {

class TStyleAlpha : public TLayoutPainter {
  KX_CLASS(TStyleAlpha, TLayoutPainter)
  using TLayoutPainter::TLayoutPainter;
  // The number that SetStyle takes to choose this class. It has to differ from the other test
  // style's, and the tests count on 4 belonging to neither.
  static TkxPCStyleID GetStyleID() { return 1; }
  static String GetStyleName() { return u"Alpha"; }
};
KX_CLASS_INFO(TStyleAlpha) {}

class TStyleBeta : public TLayoutPainter {
  KX_CLASS(TStyleBeta, TLayoutPainter)
  using TLayoutPainter::TLayoutPainter;
  static TkxPCStyleID GetStyleID() { return 2; }
  static String GetStyleName() { return u"Beta"; }
};
KX_CLASS_INFO(TStyleBeta) {}

class TCountingViewInfo : public TkxCustomTabControlViewInfo {
  KX_CLASS(TCountingViewInfo, TkxCustomTabControlViewInfo)
  using TkxCustomTabControlViewInfo::TkxCustomTabControlViewInfo;
  // Counted before the inherited calculation, so a layout is noted each time one is run, whatever
  // comes of it.
  void DoCalculate() override {
    ++Layouts;
    TkxCustomTabControlViewInfo::DoCalculate();
  }
  int Layouts = 0;
};
KX_CLASS_INFO(TCountingViewInfo) {}

// Counts its layouts, its repaints and what it tells a form designer.
class TTabControl : public TkxCustomTabControl {
  KX_CLASS(TTabControl, TkxCustomTabControl)
  using TkxCustomTabControl::AdjustClientRect;
  using TkxCustomTabControl::ChangeScale;
  using TkxCustomTabControl::Loaded;
  using TkxCustomTabControl::TkxCustomTabControl;
  // Counts requests to repaint, not actual paints, so it works without a window.
  void Invalidate() override {
    ++Repaints;
    TkxCustomTabControl::Invalidate();
  }
  // The cast holds because GetViewInfoClass below makes the control create this view info class.
  // Change the two together.
  int Layouts() { return static_cast<TCountingViewInfo*>(GetViewInfo())->Layouts; }
  // Filling the control with tabs lays out and repaints as well, so a test calls this right before
  // the change it measures.
  void ResetCounts() {
    static_cast<TCountingViewInfo*>(GetViewInfo())->Layouts = 0;
    Repaints = 0;
  }
  TkxTabs* Tabs() { return GetProperties()->GetTabs(); }
  int Repaints = 0;
  int Modified = 0;

protected:
  TkxCustomTabControlViewInfoClass GetViewInfoClass() override { return TCountingViewInfo::StaticClass(); }
  // Replaces the notice to the designer by a count, as no form designer exists in the tests.
  void NotifyDesignerModified() override { ++Modified; }
};
KX_CLASS_INFO(TTabControl) {}

class CustomTabControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Alpha has to be registered first: the first style is the default, and several tests expect
    // its painter when no style is chosen.
    kxPCRegisterPainterClass(TkxPCPainterClass::Of<TStyleAlpha>());
    kxPCRegisterPainterClass(TkxPCPainterClass::Of<TStyleBeta>());
    Control = NewObject<TTabControl>(nullptr);
    kx::graphics_test::UseTestFont(Control->GetFont());
  }
  void TearDown() override {
    // The control goes before the classes do, so its painter never outlives the registration of
    // its style.
    TObject::Free(Control);
    kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TStyleAlpha>());
    kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TStyleBeta>());
  }
  TTabControl* Control = nullptr;
};

TEST_F(CustomTabControlTest, ANewControlHasItsDefaults) {
  EXPECT_EQ(Control->GetBoundsRect(), TRect(0, 0, 289, 193));
  EXPECT_TRUE(Control->GetFocusable());
  EXPECT_TRUE(Control->GetTabStop());
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  // With no tabs nothing is selected, and -1 stands for that.
  EXPECT_EQ(properties->GetTabIndex(), -1);
  EXPECT_EQ(properties->GetOptions().Bits(), 177u);
  EXPECT_EQ(properties->GetNavigatorPosition(), npRightTop);
  EXPECT_EQ(properties->GetTabCaptionAlignment(), taCenter);
  EXPECT_EQ(Control->GetPainter()->ClassType(), TStyleAlpha::StaticClass())
      << "the first style is the default";
  EXPECT_TRUE(Control->GetParentBackground());
}

TEST_F(CustomTabControlTest, TheStyleChoosesThePainter) {
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  properties->SetStyle(2);
  EXPECT_EQ(Control->GetPainter()->ClassType(), TStyleBeta::StaticClass());
  // No painter has style 4: the control follows its look-and-feel again.
  properties->SetStyle(4);
  EXPECT_EQ(properties->GetStyle(), 0);
  EXPECT_EQ(Control->GetPainter()->ClassType(), TStyleAlpha::StaticClass());

  // Registered names are matched without regard to case, so "beta" finds Beta. The word "Default"
  // is not: spelt "default" it counts as an unregistered name below.
  Control->SetStyleByStyleName(u"beta");
  EXPECT_EQ(properties->GetStyle(), 2);
  Control->SetStyleByStyleName(u"Default");
  EXPECT_EQ(properties->GetStyle(), 0);
  // Gives back the message of the exception, or "no error" if none came, so that a missing
  // exception fails the comparison with a readable text.
  auto error_of = [](const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (const EqxException& e) {
      return String(e.Message());
    }
    return String(u"no error");
  };
  EXPECT_EQ(error_of([&] { Control->SetStyleByStyleName(u"default"); }),
            u"TkxCustomTabControl.SetStyleByName: default is an unregistered style name");
  EXPECT_EQ(error_of([&] { Control->SetStandardStyle(tsButtons); }),
            u"TkxCustomTabControl.SetStandardStyle: tsButtons is an unsupported standard style");

  // A style whose class has gone fails when the painter is made again.
  properties->SetStyle(2);
  // The painter already made is not affected. The failure comes only when the look-and-feel's kind
  // changes and the control looks up the class of style 2 again, after which it has no painter at
  // all.
  kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TStyleBeta>());
  EXPECT_EQ(error_of([&] { Control->GetLookAndFeel()->SetKind(lfFlat); }),
            u"TkxCustomTabControl.GetPainterInstance: PCPainterClass is nil");
  EXPECT_EQ(Control->GetPainter(), nullptr);
  // Registered again both for the check that follows and for TearDown, which unregisters the class
  // once more.
  kxPCRegisterPainterClass(TkxPCPainterClass::Of<TStyleBeta>());
  // The style property kept its 2 through the failure, so one more look-and-feel change is enough
  // to get Beta's painter; the style need not be set again.
  Control->GetLookAndFeel()->SetKind(lfStandard);
  EXPECT_EQ(Control->GetPainter()->ClassType(), TStyleBeta::StaticClass());
}

// The work each change makes: layouts, then repaints.
struct WorkCase {
  const char* Name;
  std::function<void(TkxCustomTabControlProperties*)> Change;
  int Layouts, Repaints;
};
// The cases come in three weights: no work at all (0, 0), a repaint with the old layout (0, 1),
// and a new layout with its repaint (1, 1). A value that is refused or already set must cost
// nothing.
const WorkCase kWorkCases[] = {
    {"ImageBorder -1", [](auto* P) { P->SetImageBorder(-1); }, 0, 0},
    {"ImageBorder 3", [](auto* P) { P->SetImageBorder(3); }, 1, 1},
    {"RotatedTabsMaxWidth -5, 0 already", [](auto* P) { P->SetRotatedTabsMaxWidth(-5); }, 0, 0},
    {"RotatedTabsMaxWidth 10: the rows only", [](auto* P) { P->SetRotatedTabsMaxWidth(10); }, 0, 1},
    {"pcoSort", [](auto* P) { P->SetOptions(P->GetOptions() + pcoSort); }, 0, 0},
    {"pcoRedrawOnResize", [](auto* P) { P->SetOptions(P->GetOptions() - pcoRedrawOnResize); }, 0, 0},
    {"pcoUsePageColorForTab", [](auto* P) { P->SetOptions(P->GetOptions() + pcoUsePageColorForTab); }, 0, 1},
    {"pcoGoDialog", [](auto* P) { P->SetOptions(P->GetOptions() + pcoGoDialog); }, 1, 1},
    {"RaggedRight in one row", [](auto* P) { P->SetRaggedRight(true); }, 0, 0},
    {"ActivateFocusedTab off", [](auto* P) { P->SetActivateFocusedTab(false); }, 0, 0},
    {"OwnerDraw", [](auto* P) { P->SetOwnerDraw(true); }, 0, 1},
    {"TabIndex -2 and past the tabs",
     [](auto* P) {
       // With three tabs the indexes run from 0 to 2, so both -2 and 3 are out of range and
       // neither may cost any work.
       P->SetTabIndex(-2);
       P->SetTabIndex(3);
     },
     0, 0},
    {"TabIndex 1", [](auto* P) { P->SetTabIndex(1); }, 1, 1},
    {"a custom button's hint",
     [](auto* P) { P->GetCustomButtons()->GetButtons()->GetItem(0)->SetHint(u"x"); }, 1, 1},
    {"an update of several changes",
     [](auto* P) {
       // On their own, some of these changes would each lay out or repaint. Between BeginUpdate
       // and EndUpdate they are gathered, and the end of the update does one layout and one
       // repaint for all of them.
       P->BeginUpdate();
       P->SetTabIndex(2);
       P->SetHotTrack(true);
       P->SetOwnerDraw(true);
       P->SetRotatedTabsMaxWidth(20);
       P->EndUpdate();
     },
     1, 1},
};

TEST_F(CustomTabControlTest, EachChangeDoesTheWorkItsWeightNeeds) {
  for (const WorkCase& c : kWorkCases) {
    // Gives each case a new control, so no case depends on the ones before. The calls stay paired
    // with the framework's own: its SetUp made the control freed first, and its TearDown frees the
    // last one.
    TearDown();
    SetUp();
    TkxCustomTabControlProperties* properties = Control->GetProperties();
    for (const char16_t* caption : {u"A", u"B", u"C"}) Control->Tabs()->Add(caption);
    properties->GetCustomButtons()->GetButtons()->Add();
    // Set before the counting starts: the ActivateFocusedTab case therefore sets a value that
    // already stands, and the check after the loop is a true change from off to on.
    properties->SetActivateFocusedTab(false);
    int events = 0;
    Control->SetOnChange([&](TObject*) { ++events; });
    Control->SetOnChanging([&](TObject*, bool&) { ++events; });
    Control->ResetCounts();
    c.Change(properties);
    EXPECT_EQ(Control->Layouts(), c.Layouts) << c.Name;
    EXPECT_EQ(Control->Repaints, c.Repaints) << c.Name;
    // The case is recognised by the start of its name, so renaming it would silently drop this
    // check. The other cases may raise events, as selecting a tab does.
    if (std::string(c.Name).starts_with("an update")) {
      EXPECT_EQ(events, 0) << "nothing is asked or told";
    }
  }
  // Turning ActivateFocusedTab on lays out again.
  Control->ResetCounts();
  // Runs on the control left over from the last case, which still has its three tabs and the
  // option off.
  Control->GetProperties()->SetActivateFocusedTab(true);
  EXPECT_EQ(Control->Layouts(), 1);
}

TEST_F(CustomTabControlTest, AHandlerCannotChangeTheTabItIsAskedAbout) {
  for (const char16_t* caption : {u"A", u"B", u"C"}) Control->Tabs()->Add(caption);
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  std::vector<std::string> events;
  Control->SetOnChanging([&](TObject* ASender, bool&) {
    EXPECT_EQ(ASender, Control);
    events.push_back("changing");
    // Tries to select another tab while the change to tab 1 is still being asked about. The call
    // is ignored: tab 1 is selected in the end, and no second pair of events is raised.
    properties->SetTabIndex(2);
  });
  Control->SetOnChange([&](TObject*) { events.push_back("change"); });
  properties->SetTabIndex(1);
  EXPECT_EQ(properties->GetTabIndex(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
  // A refusal leaves everything as it was.
  Control->SetOnChanging([&](TObject*, bool& AAllow) { AAllow = false; });
  Control->ResetCounts();
  properties->SetTabIndex(0);
  EXPECT_EQ(properties->GetTabIndex(), 1);
  // Asking the handler comes before any work, so a refused change costs no layout.
  EXPECT_EQ(Control->Layouts(), 0);
}

TEST_F(CustomTabControlTest, TheExtendedCloseQuestionIsAskedForEveryTab) {
  for (const char16_t* caption : {u"A", u"B", u"C", u"D"}) Control->Tabs()->Add(caption);
  Control->GetProperties()->SetTabIndex(1);
  int plain = 0;
  Control->SetOnCanClose([&](TObject* ASender, bool& ACanClose) {
    EXPECT_EQ(ASender, Control);
    ++plain;
    ACanClose = false;
  });
  // Tab 3 is not the selected one, so it closes without a question although the handler would
  // refuse.
  Control->CloseTab(3);
  EXPECT_EQ(Control->Tabs()->GetCommaText(), u"A,B,C") << "only the selected tab is asked about";
  // Tab 1 is selected; the handler is asked once and refuses, so three tabs remain.
  Control->CloseTab(1);
  EXPECT_EQ(Control->Tabs()->GetCount(), 3);
  EXPECT_EQ(plain, 1);
  std::vector<int> extended;
  Control->SetOnCanCloseEx([&](TObject*, int AIndex, bool& ACanClose) {
    extended.push_back(AIndex);
    // Refuses tab 1 alone. Closing tab 2, which is not selected, is asked about now and goes
    // through; closing tab 1 is refused, which leaves A and B.
    ACanClose = AIndex != 1;
  });
  Control->CloseTab(2);
  Control->CloseTab(1);
  EXPECT_EQ(extended, (std::vector<int>{2, 1}));
  // The plain handler is still set, but the extended one takes its place: its count stays at the 1
  // from before.
  EXPECT_EQ(plain, 1) << "no longer asked";
  EXPECT_EQ(Control->Tabs()->GetCommaText(), u"A,B");
}

TEST_F(CustomTabControlTest, ThePropertiesEventsComeAsTheControls) {
  Control->Tabs()->Add(u"A");
  TkxCustomTabControlProperties* properties = Control->GetProperties();
  std::vector<std::string> events;
  int images = 0;
  Control->SetOnGetImageIndex([&](TObject* ASender, int, int&) {
    EXPECT_EQ(ASender, Control);
    ++images;
  });
  // Leaves the flag as it came, and the control goes on to create the tab itself. With A at index
  // 0 the new tab gets index 1, as the next handler reports.
  Control->SetOnNewTabButtonClick([&](TObject* ASender, bool&) {
    EXPECT_EQ(ASender, Control);
    events.push_back("new button");
  });
  Control->SetOnNewTabCreate([&](TObject* ASender, int AIndex) {
    EXPECT_EQ(ASender, Control);
    events.push_back("new tab " + std::to_string(AIndex));
  });
  Control->SetOnDrawTab([&](TkxCustomTabControl* AControl, TkxTab* ATab, bool& ADefaultDraw) {
    EXPECT_EQ(AControl, Control);
    EXPECT_EQ(ATab, Control->Tabs()->GetTabs(0));
    ADefaultDraw = false;
  });
  properties->GetImageIndex(Control->Tabs()->GetTabs(0));
  properties->NewTabButtonClick();
  // The handler is set but not enough: until OwnerDraw is on, the answer is false and the tab is
  // drawn in the usual way.
  EXPECT_FALSE(properties->DoDrawTab(0)) << "without owner drawing";
  properties->SetOwnerDraw(true);
  // True says that the handler has done the drawing, as it cleared ADefaultDraw.
  EXPECT_TRUE(properties->DoDrawTab(0));
  EXPECT_EQ(events, (std::vector<std::string>{"new button", "new tab 1"}));
  // The direct call above accounts for one; the exact number is left open, as layouts may ask for
  // images too.
  EXPECT_GT(images, 0);
}

TEST_F(CustomTabControlTest, ThePageRectangleIsStoredReadAndScaled) {
  Control->SetName(u"Tabs1");
  Control->SetBounds(0, 0, 200, 120);
  Control->Tabs()->Add(u"A");
  const TRect page = Control->GetPainter()->CalculatePageClientRect();
  ASSERT_EQ(page, TRect(0, 20, 200, 120)) << "the test style has no frame";
  TMemoryStream stream;
  stream.WriteComponent(Control);
  // Property names stand in the binary stream as plain text, so searching the bytes shows which
  // were written. The size is passed along because the data may hold zero bytes, which would end a
  // C string early.
  const std::string bytes(static_cast<const char*>(stream.GetMemory()), std::size_t(stream.GetSize()));
  for (const char* name : {"ClientRectBottom", "ClientRectRight", "ClientRectTop"})
    EXPECT_NE(bytes.find(name), std::string::npos) << name;
  EXPECT_EQ(bytes.find("ClientRectLeft"), std::string::npos) << "a Left of 0 is left out";

  // Against an ancestor only the sides that differ.
  auto* ancestor = NewObject<TTabControl>(nullptr);
  // Only 20 pixels higher than Control: its page is (0, 20, 200, 140) against (0, 20, 200, 120),
  // so the bottom is the one side that differs.
  ancestor->SetBounds(0, 0, 200, 140);
  ancestor->GetProperties()->GetTabs()->Add(u"A");
  TMemoryStream descendent;
  TWriter writer(&descendent);
  writer.WriteDescendent(Control, ancestor);
  const std::string written(static_cast<const char*>(descendent.GetMemory()),
                            std::size_t(descendent.GetSize()));
  EXPECT_NE(written.find("ClientRectBottom"), std::string::npos);
  for (const char* name : {"ClientRectLeft", "ClientRectRight", "ClientRectTop"})
    EXPECT_EQ(written.find(name), std::string::npos) << name;
  ancestor->Free();

  // Read back, each side read is scaled, and while loading it is the page area.
  auto* copy = NewObject<TTabControl>(nullptr);
  stream.SetPosition(0);
  stream.ReadComponent(copy);
  // Doubles the sides that were read: 20, 200 and 120 become 40, 400 and 240, and the left stays
  // 0.
  copy->ChangeScale(2, 1);
  // The stored rectangle is used only while the control is loading, so the state is put back on by
  // hand for the check and taken off again before the control is freed.
  copy->IncludeState(csLoading);
  TRect read;
  copy->AdjustClientRect(read);
  EXPECT_EQ(read, TRect(0, 40, 400, 240));
  copy->ExcludeState(csLoading);
  copy->Free();
}

TEST_F(CustomTabControlTest, AStoredSelectionIsTakenAgainAfterLoading) {
  Control->IncludeState(csLoading);
  for (const char16_t* caption : {u"A", u"B", u"C"}) Control->Tabs()->Add(caption);
  // Out of range on purpose: while loading, the index is taken without being sorted out, as a
  // stream may set it before the tabs are complete.
  Control->GetProperties()->SetTabIndex(-5);
  int events = 0;
  Control->SetOnChange([&](TObject*) { ++events; });
  Control->ExcludeState(csLoading);
  // Called by hand in the place of the stream reader, after the loading state is cleared. It
  // settles the stored index, here to -1, and must not report this as a change made by the user.
  Control->Loaded();
  EXPECT_EQ(Control->GetProperties()->GetTabIndex(), -1) << "nothing below -1 is selected";
  EXPECT_EQ(Control->GetViewInfo()->GetMainTabVisibleIndex(), -1);
  EXPECT_EQ(events, 0);
}

TEST_F(CustomTabControlTest, AFormDesignerMayClickArrowsAndTabsNotSelected) {
  // Eight tabs are more than the default width of 289 holds, so the navigator arrows are there to
  // be hit.
  for (int i = 0; i < 8; ++i) Control->Tabs()->Add(u"Tab");
  Control->GetProperties()->SetTabIndex(1);
  Control->SetDesigning(true);
  // An answer of 1 lets the click through to the control at design time; 0 leaves it to the form
  // designer, which then selects or drags the control as a whole.
  auto hit = [&](int X, int Y) { return Control->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(X, Y)); };
  EXPECT_EQ(hit(5, 5), 1) << "the first tab";
  EXPECT_EQ(hit(45, 5), 0) << "the selected tab";
  EXPECT_EQ(hit(100, 60), 0) << "the page";
  const TRect arrow = Control->GetViewInfo()->GetNavigatorButtonInfo(nbBottomRight)->FBounds;
  EXPECT_EQ(hit(arrow.Left + 1, arrow.Top + 1), 1);
  // A selection made in the designer is told to it.
  Control->Modified = 0;
  Control->GetProperties()->SetTabIndex(2);
  // Exactly one notice for one selection, so the form is marked as modified without repeated
  // calls.
  EXPECT_EQ(Control->Modified, 1);
  Control->SetDesigning(false);
}

TEST_F(CustomTabControlTest, AnUnfocusableControlLeavesTheTabOrder) {
  auto* parent = NewObject<TTabControl>(nullptr);
  Control->SetParent(parent);
  std::vector<TWinControl*> list;
  parent->GetTabOrderList(list);
  EXPECT_EQ(list, std::vector<TWinControl*>{Control});
  Control->SetFocusable(false);
  list.clear();
  parent->GetTabOrderList(list);
  EXPECT_TRUE(list.empty());
  // Taken out of the parent before that is freed, because TearDown still has to free Control
  // itself.
  Control->SetParent(nullptr);
  parent->Free();
}

class TabControlWindowTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    kxPCRegisterPainterClass(TkxPCPainterClass::Of<TStyleAlpha>());
  }
  void TearDown() override {
    // The test below leaves its form standing, so the base class cleans up first and the style is
    // unregistered only afterwards.
    ControlTest::TearDown();
    kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TStyleAlpha>());
  }
};

TEST_F(TabControlWindowTest, ItsPainterDrawsItAndOnlyTheSelectedTabTakesTheFocus) {
  TForm* form = NewForm(300, 200);
  auto* other = Add<TTestPanel>(form, 0, 0, 10, 10);
  other->SetTabStop(true);
  auto* control = Add<TTabControl>(form, 0, 20, 240, 160);
  for (const char16_t* caption : {u"A", u"B", u"C"}) control->Tabs()->Add(caption);
  form->Show();
  Pump();
  // Puts the focus elsewhere first; otherwise the control might hold it from the start and the
  // checks on Focused would show nothing.
  other->SetFocus();
  Pump();
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  // ColorToRGB gives blue in the high byte and red in the low one, the captured pixels the
  // reverse. The outer bytes are swapped: clRed goes from 0x0000FF to 0xFF0000.
  const auto rgb = [](TColor AColor) {
    const auto c = static_cast<std::uint32_t>(ColorToRGB(AColor));
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  };
  EXPECT_EQ(shot->Pixel(20, 10) & 0xFFFFFF, rgb(clRed)) << "a tab, red in the test style";
  EXPECT_EQ(shot->Pixel(130, 10) & 0xFFFFFF, rgb(clBtnFace)) << "beside the tabs";
  EXPECT_EQ(shot->Pixel(120, 100) & 0xFFFFFF, 0xFFFFFFu) << "the page";

  // The press on a tab that is not selected selects it without taking the focus.
  kx::win::InjectClick(POINT(control->ClientToScreen({60, 10})));
  Pump();
  EXPECT_FALSE(control->Focused()) << "a tab not selected";
  EXPECT_EQ(control->GetProperties()->GetTabIndex(), 1);
  kx::win::AdvanceClock(1000); // not a double click
  // The same spot is pressed again, but tab 1 is selected by now, and this time the press takes
  // the focus.
  kx::win::InjectClick(POINT(control->ClientToScreen({60, 10})));
  Pump();
  EXPECT_TRUE(control->Focused()) << "the selected tab";
  // Claims the arrow keys from the dialog handling, which would otherwise use them to move between
  // controls.
  EXPECT_NE(SendMessageW(control->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
}

} // namespace
} // namespace pc_test
