// The skinned tab painter with the program's two skins, "Black" and "MirkalonStyle": a live control
// that changes its skin draws as a new control in that skin would, controls too small for their
// tabs draw inside themselves, and clear header buttons show the parent's own pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/StdCtrls.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/tests/SkinTabPainterTestSupport.h"
#include "skins/tests/SkinsDrawTestSupport.h"

namespace skin_tab_painter_built_in_test {

using pc_test::rgb;

const char16_t* const kBuiltInSkins[] = {u"Black", u"MirkalonStyle"};

// A parent whose every pixel tells where it is, so that a picture of it shifted by a pixel differs.
class TPatternPanel : public TCustomPanelBase {
  KX_CLASS(TPatternPanel, TCustomPanelBase)
  explicit TPatternPanel(TComponent* AOwner) : TCustomPanelBase(AOwner) {}
  ~TPatternPanel() override { delete FPattern; }

  static std::uint32_t At(int X, int Y) {
    return std::uint32_t((X * 5) & 0xFF) << 16 | std::uint32_t((Y * 9) & 0xFF) << 8 |
           (((X ^ Y) & 4) ? 0x20 : 0xD0);
  }

protected:
  void Paint() override {
    if (!FPattern || FPattern->GetWidth() != GetWidth() || FPattern->GetHeight() != GetHeight()) {
      delete FPattern;
      FPattern = new TBitmap();
      FPattern->SetPixelFormat(pf32bit);
      FPattern->SetSize(GetWidth(), GetHeight());
      for (int y = 0; y < GetHeight(); ++y) {
        auto* row = static_cast<std::uint32_t*>(FPattern->ScanLine(y));
        for (int x = 0; x < GetWidth(); ++x) row[x] = At(x, y);
      }
    }
    GetCanvas()->Draw(0, 0, FPattern);
  }

private:
  TBitmap* FPattern = nullptr;
};
KX_CLASS_INFO(TPatternPanel) {}

class SkinTabPainterBuiltInTest : public skin_tab_painter_test_support::SkinTabControlTest {
protected:
  void SetUp() override {
    SkinTabControlTest::SetUp();
    StartUnits({&qxSkinBlackUnit, &qxSkinMirkalonStyleUnit});
  }

  // A page control with one page per caption in the skin, with the close and go buttons and a
  // header button of its own.
  static TkxPageControl* NewControl(TWinControl* AParent, const TRect& ABounds, TkxTabPosition APosition,
                                    std::initializer_list<String> ACaptions, const char16_t* ASkin) {
    TkxPageControl* control = NewSkinnedControl(AParent, ABounds.Left, ABounds.Top, ABounds.Width(),
                                                ABounds.Height(), APosition, ACaptions, ASkin);
    control->SetOptions({pcoCloseButton, pcoGoDialog});
    control->GetProperties()->GetCustomButtons()->GetButtons()->Add();
    return control;
  }

  // How many pixels of two pictures of one size differ, and where the first does.
  static std::string Differences(const std::unique_ptr<kx::gdi::Surface>& A,
                                 const std::unique_ptr<kx::gdi::Surface>& B) {
    if (A->Width() != B->Width() || A->Height() != B->Height()) return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < A->Height(); ++y)
      for (int x = 0; x < A->Width(); ++x)
        if (At(A, x, y) != At(B, x, y) && count++ == 0)
          first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
  }
};

// --- a change of skin --------------------------------------------------------------------------------

struct SwitchLayout {
  TkxTabPosition Position;
  bool MultiLine;
};

// A live control is switched between both skins and none, and back. After each switch its tabs,
// buttons, page and every pixel, the pages' included, are those of a control made in that skin:
// nothing of the skin before stays in its layout, its pane's cache or its pages.
TEST_F(SkinTabPainterBuiltInTest, ALiveControlFollowsEverySwitchOfSkin) {
  const char16_t* const switches[] = {u"Black", u"MirkalonStyle", u"", u"Black", u"", u"MirkalonStyle"};
  const SwitchLayout layouts[] = {{tpTop, false}, {tpRight, true}};
  for (const SwitchLayout& layout : layouts) {
    const auto dress = [&](TkxPageControl* AControl) {
      AControl->SetMultiLine(layout.MultiLine);
      AControl->SetHotTrack(true);
      AControl->GetPages(2)->SetEnabled(false);
      AControl->SetActivePageIndex(1);
    };
    // Each form's first control takes the focus, which only one page control could show.
    const auto newForm = [] {
      TForm* form = NewForm(320, 190);
      Add<TEdit>(form, 0, 172, 60, 18);
      return form;
    };
    const TRect bounds{0, 0, 300, 170};
    const std::initializer_list<String> captions = {
        u"Streaming", u"Settings", u"Off", u"Video/audio settings", u"Logo / watermark", u"Sixth"};
    TForm* form = newForm();
    TkxPageControl* live = NewControl(form, bounds, layout.Position, captions, u"MirkalonStyle");
    dress(live);
    form->Show();
    Pump();
    auto before = Shot(live);
    for (const char16_t* skin : switches) {
      const std::string name =
          "position " + std::to_string(int(layout.Position)) + ", skin \"" + StringToUTF8(skin) + "\"";
      live->GetLookAndFeel()->SetSkinName(skin);
      Pump();
      TForm* other = newForm();
      TkxPageControl* fresh = NewControl(other, bounds, layout.Position, captions, skin);
      dress(fresh);
      other->Show();
      Pump();
      ASSERT_EQ(live->GetPainter()->ClassType(), fresh->GetPainter()->ClassType()) << name;
      EXPECT_EQ(Painter(live) != nullptr, *skin != 0) << name;
      TkxCustomTabControlViewInfo *l = live->GetViewInfo(), *f = fresh->GetViewInfo();
      EXPECT_EQ(l->PageClientRect(), f->PageClientRect()) << name;
      EXPECT_EQ(l->FRowCount, f->FRowCount) << name;
      for (int i = 0; i < live->GetTabCount(); ++i) {
        EXPECT_EQ(Tab(live, i)->GetNormalRect(), Tab(fresh, i)->GetNormalRect()) << name << ", tab " << i;
        EXPECT_EQ(Tab(live, i)->GetFullRect(), Tab(fresh, i)->GetFullRect()) << name << ", tab " << i;
      }
      ASSERT_EQ(l->GetNavigatorButtonCount(), f->GetNavigatorButtonCount()) << name;
      for (int i = 0; i < l->GetNavigatorButtonCount(); ++i)
        EXPECT_EQ(l->GetNavigatorButtonInfos(i)->FBounds, f->GetNavigatorButtonInfos(i)->FBounds) << name;
      auto shot = Shot(live);
      EXPECT_EQ(Differences(shot, Shot(fresh)), "") << name;
      EXPECT_NE(Differences(shot, before), "") << name << ": the switch changed nothing";
      before = std::move(shot);
      other->Free();
    }
    form->Free();
  }
}

// --- small controls ----------------------------------------------------------------------------------

enum class RowMode { Scrolling, MultiLine, Squeezed };

// Controls of no size or too small for any tab, and tabs squeezed to nothing in a row that does not
// scroll, draw in both skins at every position without touching anything outside the control.
TEST_F(SkinTabPainterBuiltInTest, TinyControlsAndTabsOfNoSizePaintInsideThemselves) {
  const TSize sizes[] = {{0, 0}, {0, 40}, {40, 0}, {1, 1}, {6, 6}, {14, 200}, {200, 14}, {60, 60}};
  TForm* form = NewForm(300, 300);
  int tabsOfNoSize = 0;
  for (const char16_t* skin : kBuiltInSkins)
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight})
      for (const TSize& size : sizes)
        for (RowMode mode : {RowMode::Scrolling, RowMode::MultiLine, RowMode::Squeezed}) {
          TkxPageControl* control =
              NewControl(form, {10, 10, 10 + size.cx, 10 + size.cy}, position,
                         {u"One", u"Two", u"Three", u"", u"Five", u"Six", u"Seven", u"Eight"}, skin);
          control->SetMultiLine(mode == RowMode::MultiLine);
          control->GetProperties()->SetTabsScroll(mode != RowMode::Squeezed);
          control->SetActivePageIndex(3);
          form->Show();
          Pump();
          ASSERT_NE(Painter(control), nullptr);
          EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(control), "")
              << StringToUTF8(skin) << ", position " << int(position) << ", " << size.cx << " by " << size.cy
              << ", mode " << int(mode);
          int first, last;
          control->GetViewInfo()->InitializeVisibleTabRange(first, last);
          for (int i = first; i <= last; ++i) tabsOfNoSize += Tab(control, i)->FNormalWidth <= 0;
          control->Free();
        }
  EXPECT_GT(tabsOfNoSize, 0) << "some rows squeeze their tabs to nothing";
  form->Free();
}

// --- clear buttons -----------------------------------------------------------------------------------

const TColor kInk = TColor(0x3050E0);

// A button element whose four images are ink in their upper half and clear in their lower half.
TqxSkinElement* new_half_clear_button(TqxSkin* ASkin) {
  TqxSkinElement* element = ASkin->AddGroup(u"PageControl")->AddElement(u"TabButton");
  element->SetColor(clNone);
  TqxSkinImage* image = element->GetImage();
  image->SetStates({esNormal});
  image->SetImageCount(4);
  image->SetImageLayout(ilHorizontal);
  image->SetStretch(smStretch);
  skins_draw_test::paint_texture(
      image, 4 * 16, 16, [](int, int y) -> DWORD { return y < 8 ? skins_draw_test::opaque(kInk) : 0; });
  return element;
}

// Header and navigator buttons of a clear element show the parent's pixels where the element is
// clear, each from the place of the parent it covers, and the element's ink where it is not.
TEST_F(SkinTabPainterBuiltInTest, ClearButtonsShowTheParentsOwnPixels) {
  TqxSkin* scratch = NewObject<TqxSkin>(String(u"Clear"), HMODULE(nullptr), false);
  TqxSkinElement* clear = new_half_clear_button(scratch);
  ASSERT_TRUE(clear->IsAlphaUsed());
  for (const char16_t* skin : kBuiltInSkins) {
    TForm* form = NewForm(360, 200);
    auto* panel = Add<TPatternPanel>(form, 10, 10, 340, 180);
    const TPoint corner{17, 23};
    TkxPageControl* control =
        NewControl(panel, {corner.X, corner.Y, corner.X + 280, corner.Y + 120}, tpTop,
                   {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven"}, skin);
    form->Show();
    Pump();
    Info(control).PageControlButton = clear;
    Info(control).PageControlButtonHorz = clear;
    control->Invalidate();
    Pump();
    auto shot = Shot(control);
    TkxCustomTabControlViewInfo* info = control->GetViewInfo();
    int headerButtons = 0;
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i) {
      const TRect r = info->GetNavigatorButtonInfos(i)->FBounds;
      const bool header =
          dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i)) != nullptr;
      headerButtons += header;
      ASSERT_GE(r.Height(), 10);
      const std::string name =
          StringToUTF8(skin) + ", " + (header ? "header button " : "navigator button ") + std::to_string(i);
      EXPECT_EQ(At(shot, r.Left + 2, r.Top + 2), rgb(kInk)) << name;
      int wrong = 0;
      std::string where;
      for (int y = r.Bottom - 3; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
          if (At(shot, x, y) != TPatternPanel::At(corner.X + x, corner.Y + y) && wrong++ == 0)
            where = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      EXPECT_EQ(wrong, 0) << name << where;
    }
    EXPECT_EQ(headerButtons, 1) << StringToUTF8(skin);
    form->Free();
  }
  scratch->Free();
}

} // namespace skin_tab_painter_built_in_test
