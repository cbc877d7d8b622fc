#include <gtest/gtest.h>

#include "skins/tests/SkinFormTestSupport.h"

using namespace skin_form_test;

namespace {

TqxSkinFormNonClientAreaInfo& info_of(TestFormController* AController) { return *AController->GetViewInfo(); }

int hit(TestFormController* AController, int X, int Y) {
  return info_of(AController).GetHitTest(TPoint(X, Y), 0);
}

TRect hit_bounds(TestFormController* AController, TqxSkinFormIcon AIcon) {
  TqxSkinFormIconInfo* icon = info_of(AController).GetIconInfoList()->Find(AIcon);
  return icon ? icon->FHitBounds : TRect(-1, -1, -1, -1);
}

TqxSkinFormIcons icons_of(TestFormController* AController) {
  TqxSkinFormIcons icons;
  TqxSkinFormIconInfoList* list = info_of(AController).GetIconInfoList();
  for (int i = 0; i < list->GetCount(); ++i) icons.Include(list->GetItem(i)->FIconType);
  return icons;
}

} // namespace

// Without a visual style the skin frame lies in the system's: 4-pixel sizing frame, 23-pixel
// caption (frame and caption bar), the window at (100, 100) 300 x 200.
TEST_F(SkinFormTest, HitTestsEveryCornerSideCaptionAndButton) {
  TestFormController* window = Create(kOverlapped);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  ASSERT_TRUE(info.NativeBorderWidth());
  EXPECT_EQ(info.FBorderWidths, TRect(4, 23, 4, 4));
  EXPECT_EQ(info.FSizeFrame, TSize(4, 4));
  TRect close = hit_bounds(window, sfiClose), max = hit_bounds(window, sfiMaximize);
  TRect min = hit_bounds(window, sfiMinimize), menu = hit_bounds(window, sfiMenu);
  struct Case {
    int X, Y, Code;
  };
  const Case cases[] = {
      {100, 100, HTTOPLEFT},
      {103, 121, HTTOPLEFT},
      {399, 100, HTTOPRIGHT},
      {396, 122, HTTOPRIGHT},
      {100, 299, HTBOTTOMLEFT},
      {399, 299, HTBOTTOMRIGHT},
      {100, 200, HTLEFT},
      {399, 200, HTRIGHT},
      {200, 100, HTTOP},
      {200, 299, HTBOTTOM},
      {200, 110, HTCAPTION},
      {104, 123, 0},
      {250, 250, 0},
      {100 + close.Left, 110, HTCLOSE},
      {100 + close.Right - 1, 100 + close.Bottom - 1, HTCLOSE},
      {100 + max.Left, 110, HTMAXBUTTON},
      {100 + min.Left, 110, HTMINBUTTON},
      {100 + menu.Left, 110, HTSYSMENU},
      {100 + close.Left - 1, 110, HTCAPTION},
      // The sizing edge wins over a button reaching into it.
      {100 + close.Left, 100, HTTOP},
  };
  for (const Case& c : cases) EXPECT_EQ(hit(window, c.X, c.Y), c.Code) << c.X << "," << c.Y;
  // A code found before is kept.
  EXPECT_EQ(info.GetHitTest(TPoint(200, 110), HTCLIENT), HTCLIENT);

  TestFormController* help = Create(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, WS_EX_CONTEXTHELP);
  TRect button = hit_bounds(help, sfiHelp);
  EXPECT_EQ(hit(help, 100 + button.Left, 110), HTHELP);

  // A window that does not size has no sizing edges; one without caption has no caption.
  TestFormController* fixed = Create(WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  EXPECT_EQ(hit(fixed, 100, 100), HTCAPTION);
  EXPECT_EQ(hit(fixed, 100, 200), 0);
  TestFormController* bare = Create(WS_POPUP | WS_BORDER | WS_VISIBLE);
  EXPECT_EQ(icons_of(bare), TqxSkinFormIcons());
  EXPECT_EQ(hit(bare, 200, 150), 0);
}

TEST_F(SkinFormTest, ButtonsArePlacedFromTheRightWithTheMenuAtTheLeft) {
  TestFormController* window = Create(kOverlapped);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  TqxSkinFormIconInfoList* list = info.GetIconInfoList();
  ASSERT_EQ(list->GetCount(), 4);
  // Placement order is list order.
  const TqxSkinFormIcon order[] = {sfiMenu, sfiClose, sfiMaximize, sfiMinimize};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetItem(i)->FIconType, order[i]);
  TRect offsets = info.CaptionContentOffsets();
  TRect close = hit_bounds(window, sfiClose), max = hit_bounds(window, sfiMaximize);
  TRect min = hit_bounds(window, sfiMinimize), menu = hit_bounds(window, sfiMenu);
  EXPECT_EQ(close.Right, 300 - offsets.Right);
  EXPECT_EQ(max.Right, close.Left - 2);
  EXPECT_EQ(min.Right, max.Left - 2);
  EXPECT_EQ(menu.Left, 0 + 4 + 2); // past the left frame piece
  EXPECT_EQ(menu.Width(), 16);
  EXPECT_EQ(close.Top, offsets.Top);
  EXPECT_EQ(close.Bottom, 23 - offsets.Bottom);
  // Buttons keep the proportions of their element's minimum size, centred in their hit bounds.
  TqxSkinFormIconInfo* icon = list->Find(sfiClose);
  TSize expected =
      TqxSkinElementHelper::CalculateCaptionButtonSize(close.Height(), Info().FormIcons[1][sfiClose]);
  EXPECT_EQ(icon->FBounds.Size(), expected);
  EXPECT_EQ(icon->FBounds.Left, close.Left + (close.Width() - expected.cx) / 2);
  // The caption text runs from past the menu button to five pixels before the minimize button.
  EXPECT_EQ(info.FCaptionTextBounds.Left, menu.Right + offsets.Left);
  EXPECT_EQ(info.FCaptionTextBounds.Right, min.Left - 2 - 5);
}

// A caption font taller than the system's caption keeps the skin's whole caption offsets, which
// leave the menu button a hit area lower than its icon: the icon is centred on it, the odd pixel
// above.
TEST_F(SkinFormTest, AButtonLargerThanItsHitAreaIsCentredRoundingDown) {
  Info().FormCaptionDelta = 12;
  TestFormController* window = Create(kOverlapped);
  ASSERT_TRUE(info_of(window).GetSupressed());
  TqxSkinFormIconInfo* menu = info_of(window).GetIconInfoList()->Find(sfiMenu);
  const TRect hit = menu->FHitBounds;
  ASSERT_EQ(hit.Height(), 15);
  EXPECT_EQ(menu->FBounds, TRect(hit.Left, hit.Top - 1, hit.Left + 16, hit.Top + 15));
}

TEST_F(SkinFormTest, PresentButtonsFollowTheStyles) {
  struct Case {
    DWORD Style, ExStyle;
    TqxSkinFormIcons Icons;
  };
  const DWORD caption = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  const Case cases[] = {
      {kOverlapped, 0, {sfiMenu, sfiClose, sfiMinimize, sfiMaximize}},
      {caption, WS_EX_TOOLWINDOW, {sfiClose}},
      {caption, WS_EX_DLGMODALFRAME, {sfiClose}},
      // Help only for a dialog, or without minimize and maximize.
      {caption | WS_MINIMIZEBOX, WS_EX_CONTEXTHELP, {sfiMenu, sfiClose, sfiMinimize}},
      {caption | WS_MINIMIZEBOX, WS_EX_CONTEXTHELP | WS_EX_DLGMODALFRAME, {sfiClose, sfiMinimize, sfiHelp}},
      {caption, WS_EX_CONTEXTHELP, {sfiMenu, sfiClose, sfiHelp}},
      {kOverlapped | WS_MAXIMIZE, 0, {sfiMenu, sfiClose, sfiMinimize, sfiRestore}},
      {WS_POPUP | WS_BORDER | WS_SYSMENU | WS_VISIBLE, 0, {}},
  };
  for (const Case& c : cases) {
    TestFormController* window = Create(c.Style, c.ExStyle);
    EXPECT_EQ(icons_of(window), c.Icons) << std::hex << c.Style << " " << c.ExStyle;
  }
}

TEST_F(SkinFormTest, AToolWindowHasTheSmallCaptionAndOnlyItsCloseButton) {
  TestFormController* tool = Create(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, WS_EX_TOOLWINDOW);
  TqxSkinFormNonClientAreaInfo& info = info_of(tool);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  EXPECT_EQ(info.FCaptionFont->GetHeight(), metrics.lfSmCaptionFont.lfHeight);
  EXPECT_EQ(info.CaptionElement(), Info().FormFrames[0][bTop]);
  ASSERT_EQ(icons_of(tool), TqxSkinFormIcons{sfiClose});
  EXPECT_EQ(info.IconElement(sfiClose), Info().FormIcons[0][sfiClose]);
  // A normal window's caption font grows by the skin's font delta less one.
  TestFormController* window = Create(kOverlapped);
  TFont system;
  system.SetHandle(CreateFontIndirectW(&metrics.lfCaptionFont));
  EXPECT_EQ(info_of(window).FCaptionFont->GetSize(), system.GetSize() + Info().FormCaptionDelta - 1);
}

TEST_F(SkinFormTest, AnIconicWindowIsAllTopBorder) {
  TestFormController* window = Create(kOverlapped | WS_MINIMIZE, 0, 160, 30);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(info.FBorderWidths, TRect(0, r.bottom - r.top, 0, 0));
  EXPECT_EQ(info.FBorderBounds[bTop], info.FWindowBounds);
}

TEST_F(SkinFormTest, AMaximizedWindowsButtonsReachTheScreenEdges) {
  TestFormController* window = Create(kOverlapped);
  ShowWindow(window->GetHandle(), SW_MAXIMIZE);
  window->CalculateViewInfo();
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  ASSERT_TRUE(info.IsZoomed());
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  ASSERT_LT(r.top, 0);
  // The top pixel row of the screen and the left pixel column hit the buttons.
  TRect close = hit_bounds(window, sfiClose), menu = hit_bounds(window, sfiMenu);
  EXPECT_EQ(hit(window, r.left + close.Left + 2, 0), HTCLOSE);
  EXPECT_EQ(hit(window, 0, r.top + menu.Top + 2), HTSYSMENU);
  EXPECT_EQ(hit(window, 0, 0), HTSYSMENU);
  // A maximized window does not size.
  EXPECT_EQ(hit(window, 500, r.top), HTCAPTION);
}

TEST_F(SkinFormTest, AMenuBarKeepsTheSystemFrameAndScalesTheCaptionOffsets) {
  ActiveTheme theme;
  TestFormController* window = Create(kOverlapped);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, u"&File");
  SetMenu(window->GetHandle(), menu);
  window->CalculateViewInfo();
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  EXPECT_TRUE(info.FHasMenu);
  EXPECT_TRUE(info.NativeBorderWidth());
  EXPECT_FALSE(info.NeedCheckNonClientSize());
  // The caption reaches down to the menu bar's items, the separator lies under it.
  ASSERT_GT(info.FMenuBarHeight, 0);
  RECT client;
  GetClientRect(window->GetHandle(), &client);
  MapWindowPoints(window->GetHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  int caption = client.top - 100 - info.FMenuBarHeight;
  EXPECT_EQ(info.FBorderWidths, TRect(4, caption, 4, 4));
  EXPECT_EQ(info.FMenuSeparatorBounds, TRect(4, caption, 296, caption + 1));
  // The offsets 4 and 4 share what the caption leaves beside its content.
  float factor = 8.0f / float(caption - info.GetCaptionContentHeight());
  TRect offsets = info.CaptionContentOffsets();
  EXPECT_EQ(offsets.Top, std::lround(4 / factor));
  EXPECT_EQ(offsets.Left, std::lround(6 / factor));
}

TEST_F(SkinFormTest, AThemedWindowTakesTheSkinsFrameThickness) {
  ActiveTheme theme;
  TestFormController* window = Create(kOverlapped);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  ASSERT_FALSE(info.NativeBorderWidth());
  EXPECT_TRUE(info.NeedCheckNonClientSize());
  EXPECT_FALSE(info.GetSupressed());
  int caption = 4 + 4 + info.GetCaptionContentHeight();
  EXPECT_EQ(info.FBorderWidths, TRect(4, caption, 4, 4));
  TRect widths;
  info.GetNonClientWidths(widths);
  EXPECT_EQ(widths, TRect(4, caption, 4, 4));
  // Unscaled offsets.
  EXPECT_EQ(info.CaptionContentOffsets(), TRect(6, 4, 6, 4));
}

// The sizing edges are as thick as the side frame across and the bottom frame down.
TEST_F(SkinFormTest, SizingEdgesTakeTheSideWidthAcrossAndTheBottomWidthDown) {
  ActiveTheme theme;
  Info().FormBorderWidths[1] = TRect(3, 0, 3, 6);
  TestFormController* window = Create(kOverlapped);
  EXPECT_EQ(info_of(window).FSizeFrame, TSize(3, 6));
  EXPECT_EQ(hit(window, 399 - 2, 200), HTRIGHT);
  EXPECT_EQ(hit(window, 399 - 3, 200), 0);
  EXPECT_EQ(hit(window, 200, 299 - 5), HTBOTTOM);
  EXPECT_EQ(hit(window, 200, 299 - 6), 0);
}

// A caption element without top and bottom offsets leaves its offsets as they are.
TEST_F(SkinFormTest, CaptionOffsetsWithoutTopAndBottomAreNotScaled) {
  Info().FormFrames[1][bTop]->GetContentOffset()->SetRect({6, 0, 6, 0});
  TestFormController* window = Create(kOverlapped);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  ASSERT_TRUE(info.GetSupressed());
  EXPECT_EQ(info.CaptionContentOffsets(), TRect(6, 0, 6, 0));
  EXPECT_EQ(hit_bounds(window, sfiClose).Right, 300 - 6);
}

TEST_F(SkinFormTest, ButtonStatesFollowHoverPressAndActivation) {
  TestFormController* window = Create(kOverlapped);
  TqxSkinFormNonClientAreaInfo& info = info_of(window);
  TqxSkinFormIconInfoList* list = info.GetIconInfoList();
  TqxSkinFormIconInfo* close = list->Find(sfiClose);
  TqxSkinFormIconInfo* max = list->Find(sfiMaximize);
  TPoint over_close = close->FHitBounds.CenterPoint(), over_max = max->FHitBounds.CenterPoint();
  EXPECT_TRUE(info.CalculateIconStates(over_close));
  EXPECT_EQ(close->FState, esHot);
  EXPECT_EQ(max->FState, esNormal);
  EXPECT_FALSE(info.CalculateIconStates(over_close));
  kx::win::InjectMouseMove(POINT{100 + over_close.X, 100 + over_close.Y});
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  list->MouseDown(over_close);
  EXPECT_EQ(close->FState, esPressed);
  // Moving off the pressed button leaves it normal; the button moved to is hot.
  info.CalculateIconStates(over_max);
  EXPECT_EQ(close->FState, esNormal);
  EXPECT_EQ(max->FState, esHot);
  TqxSkinFormIconInfo* clicked = nullptr;
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  list->MouseUp(over_max, clicked);
  EXPECT_EQ(clicked, nullptr);
  list->MouseDown(over_close);
  list->MouseUp(over_close, clicked);
  EXPECT_EQ(clicked, close);
  // An inactive window's buttons show the inactive state, but for the hot one.
  info.SetActive(false);
  EXPECT_EQ(close->FState, esHot);
  EXPECT_EQ(max->FState, esActiveDisabled);
  info.SetActive(true);
  EXPECT_EQ(max->FState, esNormal);
  // A disabled button is never hot: the close button follows the system menu's Close.
  EnableMenuItem(GetSystemMenu(window->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  info.CalculateIconStates(over_close);
  EXPECT_EQ(close->FState, esNormal);
}

namespace skin_form_test {
KX_CLASS_INFO(TestFormController) {}
} // namespace skin_form_test
