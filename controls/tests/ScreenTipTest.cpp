/*
 * Checks screen tips from their layout up to the window on the screen. The fixture builds a form
 * with a control, a repository holding one tip, and a controller whose hint style keeps the links
 * from controls and actions to tips. Layout tests measure a tip through a view info without
 * showing it; others ask the style which tip belongs to a control, or let the mouse rest on a
 * control until the hint window appears. Several tests free tips, controls or the controller
 * midway, because links and windows must then let go of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "controls/qxScreenTipViewInfo.h"
#include "platform/display/headless.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

// A controller whose hint style is fixed to the screen tip style on construction, which is what
// makes the cast of GetHintStyle in the fixture valid.
class TScreenTipController : public TkxCustomHintStyleController {
  KX_CLASS(TScreenTipController, TkxCustomHintStyleController)
  explicit TScreenTipController(TComponent* AOwner) : TkxCustomHintStyleController(AOwner) {
    SetHintStyleClass(TqxScreenTipStyle::StaticClass());
  }
};
KX_CLASS_INFO(TScreenTipController) {}

class ScreenTipTest : public LibraryControlTest {
protected:
  void SetUp() override {
    LibraryControlTest::SetUp();
    Form = NewForm(500, 300);
    Form->SetColor(clWhite);
    Control = Add<TContentControl>(Form, 20, 20, 100, 40);
    Repository = NewObject<TqxScreenTipRepository>(Form);
    // Named before the tip is added, as the tip's own name starts with the repository's:
    // "TipsScreenTip1".
    Repository->SetName(u"Tips");
    Controller = NewObject<TScreenTipController>(Form);
    Style = static_cast<TqxScreenTipStyle*>(Controller->GetHintStyle());
    Tip = Repository->GetItems()->Add();
  }
  void TearDown() override {
    // Takes away a handler left by the test before the base class tears the application down; the
    // test for null covers a fixture that has no application.
    if (Application) Application->SetOnShowHint(nullptr);
    LibraryControlTest::TearDown();
  }
  // The tip laid out as its window would, on a canvas of the window.
  TqxScreenTipViewInfoHelper* Layout(TqxScreenTip* ATip, const String& AHint = {},
                                     const String& AShortCut = {}) {
    // Frees the view info of the previous call, so a helper returned earlier must not be used
    // after the next Layout.
    ViewInfo.reset(
        new TqxScreenTipViewInfo(ATip, NewObject<TqxScreenTipPainter>(qxHintPainter()), AHint, AShortCut));
    // The object is made with plain new and not with NewObject, so this step is called by hand
    // before anything is calculated.
    ViewInfo->AfterConstruction();
    // The text is measured on the hint window's canvas, which needs the window's handle.
    Controller->GetHintWindow()->HandleNeeded();
    ViewInfo->Calculate(Controller->GetHintWindow()->GetCanvas());
    return static_cast<TqxScreenTipViewInfoHelper*>(ViewInfo->GetHelper());
  }
  // A navy square inside a fuchsia margin, the glyph's transparent colour.
  static TBitmap* Glyph(int AWidth, int AHeight) {
    // The caller owns the bitmap and has to free it.
    auto* glyph = NewObject<TBitmap>();
    glyph->SetSize(AWidth, AHeight);
    glyph->GetCanvas()->GetBrush()->SetColor(clFuchsia);
    glyph->GetCanvas()->FillRect(TRect(0, 0, AWidth, AHeight));
    glyph->GetCanvas()->GetBrush()->SetColor(clNavy);
    // Leaves two pixels of fuchsia on each side: a glyph of 16 by 16 gets a navy square of 12 by
    // 12.
    glyph->GetCanvas()->FillRect(TRect(2, 2, AWidth - 2, AHeight - 2));
    return glyph;
  }

  // Lets unique_ptr release a framework object through Free in place of delete.
  struct view_info_deleter {
    void operator()(TqxScreenTipViewInfo* AViewInfo) const { AViewInfo->Free(); }
  };
  std::unique_ptr<TqxScreenTipViewInfo, view_info_deleter> ViewInfo;
  TForm* Form = nullptr;
  TContentControl* Control = nullptr;
  TqxScreenTipRepository* Repository = nullptr;
  TScreenTipController* Controller = nullptr;
  TqxScreenTipStyle* Style = nullptr;
  TqxScreenTip* Tip = nullptr;
};

TEST_F(ScreenTipTest, ATipIs210Or318PixelsWideUnlessItsHeaderOrFooterNeedsMore) {
  EXPECT_EQ(Tip->GetName(), u"TipsScreenTip1");
  Tip->GetHeader()->SetText(u"Save");
  Tip->GetDescription()->SetText(u"Keeps the stream list in its file.");
  EXPECT_EQ(Layout(Tip)->GetBoundsRect().Width(), 210);
  TBitmap* glyph = Glyph(32, 32);
  Tip->GetDescription()->SetGlyph(glyph);
  // The glyph alone raises the width from 210 to 318, before any layout is made.
  EXPECT_EQ(Tip->GetWidth(), 318);
  EXPECT_EQ(Layout(Tip)->GetBoundsRect().Width(), 318);
  Tip->GetDescription()->SetGlyph(nullptr);
  glyph->Free();

  const String longHeader = u"A header that runs far wider than the two hundred and ten pixels of a tip";
  Tip->GetHeader()->SetText(longHeader);
  TqxScreenTipViewInfoHelper* helper = Layout(Tip);
  TCanvas* canvas = Controller->GetHintWindow()->GetCanvas();
  // The canvas must hold the header's font, or the width measured below would not be the one the
  // layout used.
  canvas->GetFont()->Assign(Repository->BandFont(stbHeader));
  // The text plus an indent of 6 pixels on each side.
  EXPECT_EQ(helper->GetBoundsRect().Width(), canvas->TextWidth(longHeader) + 2 * 6);
  Tip->SetWidth(600);
  EXPECT_EQ(Layout(Tip)->GetBoundsRect().Width(), 600) << "a width set counts when wider";
}

TEST_F(ScreenTipTest, BandsStackFromTheTopWithTheirIndents) {
  Tip->GetHeader()->SetText(u"Save");
  Tip->GetDescription()->SetText(u"Keeps the stream list.");
  TqxScreenTipViewInfoHelper* helper = Layout(Tip);
  ASSERT_EQ(helper->GetBandViewInfos().size(), 2u) << "an empty footer is not shown";
  TqxScreenTipBandViewInfo* header = helper->GetBandViewInfos()[0];
  TqxScreenTipBandViewInfo* description = helper->GetBandViewInfos()[1];
  EXPECT_EQ(header->GetBounds().Top, 0);
  // The bands touch: each starts where the one above it ends, and the last one ends the tip.
  EXPECT_EQ(description->GetBounds().Top, header->GetBounds().Bottom);
  EXPECT_EQ(helper->GetBoundsRect().Bottom, description->GetBounds().Bottom);
  EXPECT_EQ(header->GetTextBounds().Left, 6);
  EXPECT_EQ(header->GetTextBounds().Top, 6);
  EXPECT_EQ(description->GetTextBounds().Left, 14);
  // The description is indented by 14 on both sides, which leaves 182 of the 210 pixels for its
  // text.
  EXPECT_EQ(description->GetTextBounds().Right, 210 - 14);
  // Six pixels above the text and six below it.
  EXPECT_EQ(description->GetBounds().Height(), description->GetTextBounds().Height() + 12);

  // A header without text is shown for a hint that stands in for it.
  Tip->GetHeader()->SetText(String());
  // Only the description is left. The hint counts as a header only once SetUseHintAsHeader is on,
  // as the next lines show.
  EXPECT_EQ(Layout(Tip)->GetBandViewInfos().size(), 1u);
  Tip->SetUseHintAsHeader(true);
  helper = Layout(Tip, u"Hint text");
  ASSERT_EQ(helper->GetBandViewInfos().size(), 2u);
  EXPECT_EQ(helper->GetBandViewInfos()[0]->GetText(), u"Hint text");
}

TEST_F(ScreenTipTest, AnActionsShortcutFollowsTheHeaderAndTheHintComesFromTheTip) {
  auto* action = NewObject<TAction>(Form);
  action->SetShortCut(TShortCut('S') | scCtrl);
  // The link below names the action and not the control, so the tip can only be found by way of
  // the control's action.
  Control->SetAction(action);
  Style->GetScreenTipActionLinks()->Add()->SetAction(action);
  Style->GetScreenTipActionLinks()->GetLink(0)->SetScreenTip(Tip);
  Tip->GetHeader()->SetText(u"Save");
  TqxScreenTip* found = nullptr;
  String shortCut;
  Style->FindScreenTip(Control, found, shortCut);
  EXPECT_EQ(found, Tip);
  // The shortcut text comes with its leading blank and brackets, so the header can append it as it
  // is: "Save" becomes "Save (Ctrl+S)".
  EXPECT_EQ(shortCut, u" (Ctrl+S)");
  EXPECT_EQ(Layout(Tip, {}, shortCut)->GetBandViewInfos()[0]->GetText(), u"Save (Ctrl+S)");

  // A control's own link wins over its action's.
  TqxScreenTip* own = Repository->GetItems()->Add();
  Style->GetScreenTipLinks()->Add()->SetControl(Control);
  Style->GetScreenTipLinks()->GetLink(0)->SetScreenTip(own);
  Style->FindScreenTip(Control, found, shortCut);
  EXPECT_EQ(found, own);

  // An empty hint takes the header, or a blank, so that the framework shows a hint at all.
  own->GetHeader()->SetText(u"Own");
  String hint;
  bool canShow = true;
  THintInfo info;
  // The style looks up the tip by this control, which by now has its own link.
  info.HintControl = Control;
  Style->PrepareHint(hint, canShow, info);
  EXPECT_EQ(hint, u"Own");
  hint = String();
  own->GetHeader()->SetText(String());
  Style->PrepareHint(hint, canShow, info);
  EXPECT_EQ(hint, u" ");
  // A hint that has text is left alone, even though the control has a tip.
  hint = u"Given";
  Style->PrepareHint(hint, canShow, info);
  EXPECT_EQ(hint, u"Given");
}

// A control with a screen tip and no hint text of its own shows the tip when the mouse rests on it.
TEST_F(ScreenTipTest, HoveringAControlWithATipButNoHintShowsTheTip) {
  Control->SetShowHint(true);
  // With an empty hint it is the style that has to supply a text, or no window would come up.
  ASSERT_TRUE(Control->GetHint().empty());
  Style->GetScreenTipLinks()->Add()->SetControl(Control);
  Style->GetScreenTipLinks()->GetLink(0)->SetScreenTip(Tip);
  Tip->GetHeader()->SetText(u"Start");
  Tip->GetDescription()->SetText(u"Relays the selected stream.");
  Controller->SetHintPause(200);
  // The pointer enters the control, moves two pixels within it and then rests for the whole pause
  // of 200 ms.
  MoveTo(At(Control, 20, 20));
  MoveTo(At(Control, 22, 20));
  Advance(200);
  THintWindow* window = Application->GetHintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->InheritsFrom(TqxScreenTipWindow::StaticClass()));
  EXPECT_TRUE(window->HandleAllocated() && IsWindowVisible(window->GetHandle()));
  RECT r{};
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(r.right - r.left, 211) << "the tip's own width and a pixel of its frame, not a plain hint's";
  // A control without a tip and without a hint still shows nothing.
  auto* plain = Add<TContentControl>(Form, 200, 20, 100, 40);
  plain->SetShowHint(true);
  MoveTo(At(plain, 20, 20));
  MoveTo(At(plain, 22, 20));
  // Well past the pause of 200 ms, so that a hint that was merely late would still be caught.
  Advance(1000);
  window = Application->GetHintWindow();
  // No window, a window without a handle and a hidden window all count as showing nothing.
  EXPECT_FALSE(window && window->HandleAllocated() && IsWindowVisible(window->GetHandle()));
}

// A bar item's control: it offers its own screen tip, or its action's, and its shortcut text.
class TProviderControl : public TContentControl, public IqxScreenTipProvider {
  KX_CLASS(TProviderControl, TContentControl)
  using TContentControl::TContentControl;
  // Set directly by the test, to go through the three cases: neither, an action only, and a tip of
  // its own as well.
  TBasicAction* Action = nullptr;
  TqxScreenTip* ScreenTip = nullptr;
  TBasicAction* GetAction() override { return Action; }
  TqxScreenTip* GetScreenTip() override { return ScreenTip; }
  // A fixed text that the test's action does not have, so finding it shows that the provider was
  // asked.
  String GetShortCut() override { return u" (F5)"; }
};
KX_CLASS_INFO(TProviderControl) {}

TEST_F(ScreenTipTest, AProviderOffersItsOwnScreenTipOrItsActionsLink) {
  auto* item = Add<TProviderControl>(Form, 200, 20, 50, 20);
  auto* action = NewObject<TAction>(Form);
  Style->GetScreenTipActionLinks()->Add()->SetAction(action);
  Style->GetScreenTipActionLinks()->GetLink(0)->SetScreenTip(Tip);
  TqxScreenTip* found = nullptr;
  String shortCut;
  Style->FindScreenTip(item, found, shortCut);
  // The action is linked to a tip already, but the item does not offer the action yet.
  EXPECT_EQ(found, nullptr);
  item->Action = action;
  Style->FindScreenTip(item, found, shortCut);
  EXPECT_EQ(found, Tip);
  EXPECT_EQ(shortCut, u" (F5)");
  TqxScreenTip* own = Repository->GetItems()->Add();
  // The item still has its action, so this also shows that its own tip comes first.
  item->ScreenTip = own;
  Style->FindScreenTip(item, found, shortCut);
  EXPECT_EQ(found, own);
}

TEST_F(ScreenTipTest, WithoutDescriptionsTheHintIsPlainWithTheTipsHeader) {
  auto* window = static_cast<TqxScreenTipWindow*>(Controller->GetHintWindow());
  Tip->GetHeader()->SetText(u"Save");
  Tip->GetDescription()->SetText(u"Keeps the stream list.");
  window->SetScreenTip(Tip);
  // CalcHintRect chooses the kind of view info anew on each call: the full screen tip here, the
  // plain one once descriptions are switched off.
  window->CalcHintRect(Screen->GetWidth(), u"Hint", nullptr);
  EXPECT_TRUE(window->GetViewInfo()->InheritsFrom(TqxScreenTipViewInfo::StaticClass()));
  Repository->SetShowDescription(false);
  const TRect r = window->CalcHintRect(Screen->GetWidth(), u"Hint", nullptr);
  ASSERT_TRUE(window->GetViewInfo()->InheritsFrom(TqxScreenTipLikeHintViewInfo::StaticClass()));
  auto* helper = static_cast<TqxHintViewInfoHelper*>(window->GetViewInfo()->GetHelper());
  // The text is the tip's header and not the "Hint" passed in.
  EXPECT_EQ(helper->GetText(), u"Save");
  EXPECT_EQ(r, helper->GetBoundsRect());
  // Eleven pixels of margins around the text.
  TCanvas* canvas = window->GetCanvas();
  // Makes sure that the canvas has its handle and the current font selected before the text is
  // measured.
  canvas->RequiredState({csHandleValid, csFontValid});
  EXPECT_EQ(r.Width(), canvas->TextWidth(u"Save") + 11);

  // No hint style in use: the framework's own hint.
  window->SetScreenTip(nullptr);
  Controller->Free();
  Controller = nullptr;
  auto* plain = NewObject<TqxScreenTipWindow>(nullptr);
  // With no style and no text there is nothing to show, so the rectangle is empty.
  EXPECT_EQ(plain->CalcHintRect(500, String(), nullptr), TRect());
  EXPECT_TRUE(plain->GetStandardHint());
  plain->Free();
}

TEST_F(ScreenTipTest, ARenameReachesTheHeaderUntilTheHeaderIsEdited) {
  // A header that equals the tip's name follows a rename; once the two differ, the header is taken
  // as edited and stays.
  Tip->GetHeader()->SetText(Tip->GetName());
  Tip->SetName(u"SaveTip");
  EXPECT_EQ(Tip->GetHeader()->GetText(), u"SaveTip");
  EXPECT_EQ(Tip->GetDisplayName(), u"SaveTip - 'SaveTip'");
  Tip->GetHeader()->SetText(u"Save");
  Tip->SetName(u"SaveTip2");
  EXPECT_EQ(Tip->GetHeader()->GetText(), u"Save");
}

TEST_F(ScreenTipTest, AFontNeverChangedIsNotStoredAndFollowsTheHintFont) {
  // Until they are changed, the band fonts follow the screen's hint font, the header in bold, and
  // are not written to the form's stream.
  EXPECT_FALSE(IsStoredProp(Repository, u"HeaderFont"));
  EXPECT_TRUE(Repository->BandFont(stbHeader)->GetStyle().Contains(fsBold));
  EXPECT_FALSE(Repository->BandFont(stbDescription)->GetStyle().Contains(fsBold));
  EXPECT_TRUE(Repository->IsDefaultTextColor(stbDescription));
  const int size = Screen->GetHintFont()->GetSize();
  Screen->GetHintFont()->SetSize(size + 3);
  EXPECT_EQ(Repository->BandFont(stbDescription)->GetSize(), size + 3);
  // One changed property is enough to make this font the repository's own: it is stored from now
  // on and BandFont returns it, while the footer's font is still not stored.
  Repository->GetDescriptionFont()->SetColor(clRed);
  EXPECT_TRUE(IsStoredProp(Repository, u"DescriptionFont"));
  EXPECT_FALSE(IsStoredProp(Repository, u"FooterFont"));
  EXPECT_EQ(Repository->BandFont(stbDescription), Repository->GetDescriptionFont());
  EXPECT_FALSE(Repository->IsDefaultTextColor(stbDescription));
  // The screen's hint font is shared, so its size is put back for whatever runs next.
  Screen->GetHintFont()->SetSize(size);
}

TEST_F(ScreenTipTest, FreedScreenTipsControlsAndActionsLeaveEveryLink) {
  auto* action = NewObject<TAction>(Form);
  // The tip, the control and the action are each linked twice, since clearing only the first link
  // found would leave a dangling pointer in the second.
  for (int i = 0; i < 2; ++i) {
    Style->GetScreenTipLinks()->Add()->SetControl(Control);
    Style->GetScreenTipLinks()->GetLink(i)->SetScreenTip(Tip);
    Style->GetScreenTipActionLinks()->Add()->SetAction(action);
    Style->GetScreenTipActionLinks()->GetLink(i)->SetScreenTip(Tip);
  }
  Tip->Free();
  // The links themselves stay in their lists; only their references become null.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Style->GetScreenTipLinks()->GetLink(i)->GetScreenTip(), nullptr) << i;
    EXPECT_EQ(Style->GetScreenTipActionLinks()->GetLink(i)->GetScreenTip(), nullptr) << i;
  }
  Control->Free();
  action->Free();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(static_cast<TqxScreenTipLink*>(Style->GetScreenTipLinks()->GetLink(i))->GetControl(), nullptr)
        << i;
    EXPECT_EQ(static_cast<TqxScreenTipActionLink*>(Style->GetScreenTipActionLinks()->GetLink(i))->GetAction(),
              nullptr)
        << i;
  }
}

// Two controls share a tip kept on another form: when one link lets go of it, the controller must
// still hear that the tip is freed, for the other link.
TEST_F(ScreenTipTest, ATipSharedByTwoLinksIsForgottenByTheOtherWhenOneLetsGo) {
  // The ways in which the first link can let go of the shared tip; the second one ignores the tip
  // it is given.
  const std::pair<const char*, std::function<void(TqxScreenTipLinks*, TqxScreenTip*)>> roads[] = {
      {"pointed at another tip",
       [](TqxScreenTipLinks* L, TqxScreenTip* T) { L->GetLink(0)->SetScreenTip(T); }},
      {"deleted", [](TqxScreenTipLinks* L, TqxScreenTip*) { L->Delete(0); }},
  };
  for (const auto& [name, let_go] : roads) {
    SCOPED_TRACE(name);
    // The repository belongs to this form, so freeing the form later frees the shared tip while
    // the links live on.
    TForm* tips = NewForm(200, 100);
    auto* repository = NewObject<TqxScreenTipRepository>(tips);
    TqxScreenTip* shared = repository->GetItems()->Add();
    shared->GetHeader()->SetText(u"Shared");
    auto* other = Add<TContentControl>(Form, 20, 120, 100, 40);
    other->SetShowHint(true);
    other->SetHint(u"Plain");
    TqxScreenTipLinks* links = Style->GetScreenTipLinks();
    links->Clear();
    // The order matters: link 0, which lets go, is Control's, and the last link is other's.
    for (TControl* control : {static_cast<TControl*>(Control), static_cast<TControl*>(other)}) {
      TqxScreenTipLink* link = links->Add();
      link->SetControl(control);
      link->SetScreenTip(shared);
    }
    let_go(links, Tip);
    tips->Free();
    Pump();
    // After the deletion one link is left and after the redirection two, so the last index, 0 or
    // 1, is that of other in both rounds.
    TqxScreenTipLink* kept = static_cast<TqxScreenTipLink*>(links->GetLink(links->GetCount() - 1));
    ASSERT_EQ(kept->GetControl(), other);
    EXPECT_EQ(kept->GetScreenTip(), nullptr);
    Controller->SetHintPause(200);
    MoveTo(At(other, 20, 20));
    MoveTo(At(other, 22, 20));
    Advance(200);
    THintWindow* window = Application->GetHintWindow();
    ASSERT_TRUE(window && window->HandleAllocated() && IsWindowVisible(window->GetHandle()));
    // With its tip gone, the control must fall back to its own hint text.
    EXPECT_EQ(window->GetCaption(), u"Plain");
    // Takes the pointer away and lets time pass, so that the hint is gone before the control is
    // freed and the next round begins.
    MoveTo({1900, 1060});
    Advance(3000);
    other->Free();
  }
}

TEST_F(ScreenTipTest, HidingForgetsTheTipAndAPlainHintLaterIsNotCutToItsShape) {
  auto* window = NewObject<TqxScreenTipWindow>(nullptr);
  Tip->GetHeader()->SetText(u"Save");
  window->SetScreenTip(Tip);
  const TPoint at = Form->ClientToScreen({200, 100});
  TRect r = window->CalcHintRect(Screen->GetWidth(), u"Hint", nullptr);
  // CalcHintRect measures from the origin, so the rectangle is moved to its place on the screen.
  r.Offset(at.X, at.Y);
  window->ActivateHint(r, u"Hint");
  Pump();
  HWND handle = window->GetHandle();
  // GetWindowRgn copies into a region that must exist already, and returns ERROR for a window that
  // has none.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(handle, region), ERROR) << "a screen tip is rounded";
  // Set by hand, because this window is shown directly and not by resting the mouse on the
  // control.
  HintController()->SetHintedControl(Control);
  ASSERT_NE(window->GetViewInfo(), nullptr);

  // Hidden through the system and not through a method of the window, which has to notice it by
  // itself.
  ShowWindow(handle, SW_HIDE);
  EXPECT_EQ(window->GetViewInfo(), nullptr);
  EXPECT_EQ(kxGetHintedControl(), nullptr) << "the cursor is away: nothing is hinted any more";

  // No hint style any more: the same window shows a plain hint, whole.
  window->SetScreenTip(nullptr);
  Controller->Free();
  Controller = nullptr;
  r = window->CalcHintRect(Screen->GetWidth(), u"Plain", nullptr);
  ASSERT_TRUE(window->GetStandardHint());
  r.Offset(at.X, at.Y);
  window->ActivateHint(r, u"Plain");
  Pump();
  // The rounded region of the screen tip must be gone, or it would cut the corners off the plain
  // hint.
  EXPECT_EQ(GetWindowRgn(handle, region), ERROR);
  DeleteObject(region);
  window->Free();
}

TEST_F(ScreenTipTest, AScreenTipShowsItsBandsOverTheForm) {
  Tip->GetHeader()->SetText(u"Save");
  Tip->GetDescription()->SetText(u"Keeps the stream list in stream.ipt.");
  TBitmap* glyph = Glyph(16, 16);
  Tip->GetHeader()->SetGlyph(glyph);
  glyph->Free();
  Tip->SetUseStandardFooter(true);
  Repository->GetStandardFooter()->SetText(u"Press F1 for help.");
  const TPoint at = Form->ClientToScreen({200, 100});
  const TRect bounds = Style->GetScreenTipBounds(Tip, String());
  EXPECT_EQ(bounds.Width(), 210);
  Style->ShowScreenTip(at.X, at.Y, String(), Tip);
  Pump();
  HWND window = Controller->GetHintWindow()->GetHandle();
  ASSERT_TRUE(IsWindowVisible(window));
  // A tip must not take the activation away from the form.
  EXPECT_NE(GetActiveWindow(), window);
  RECT r;
  GetWindowRect(window, &r);
  // The desktop is captured, and not the window alone, so that the form shows at the rounded
  // corners as it does for the user.
  auto desktop = kx::display::CaptureDesktop();
  auto picture = std::make_unique<kx::gdi::Surface>(r.right - r.left + 4, r.bottom - r.top + 4);
  // Copies the window with two pixels of its surroundings on each side, hence the extra 4 in the
  // size and the offset of -2.
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x)
      picture->Row(y)[x] = desktop->Pixel(r.left - 2 + x, r.top - 2 + y);
  kx::testing::ExpectMatchesReference(*picture, "controls_screen_tip", kx::testing::kAntiAliasedText);
}

} // namespace
