/*
 * Checks the drop shadow around an open menu and the button that opened it, first as computed
 * geometry and image pixels, then as windows on the headless desktop. The geometry and pixel tests
 * drive a TqxBarShadow directly through SetOwnerBounds and read its parts back. The window tests
 * let DropMenu build a toolbar and open a menu with a click, then find the shadow windows by class
 * name. Screen colour depth outlives a single test and decides the shadow's thickness and window
 * style, so it is set before a menu is dropped and put back in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarShadow.h"
#include "bars/qxBarStandardPainter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "platform/display/headless.h"
#include "platform/gdi/SurfaceDC.h"
#include "testing/ReferenceImage.h"

namespace {

// The Standard look with a shadow under the bar and around the button that opened it.
class TShadowPainter : public TqxBarStandardPainter {
  KX_CLASS(TShadowPainter, TqxBarStandardPainter)
  using TqxBarStandardPainter::TqxBarStandardPainter;
  bool BarHasShadow(TCustomqxBarControl*) override { return true; }
  bool BarLinkedOwnerHasShadow(TCustomqxBarControl*) override { return true; }
  bool BarChildrenHaveShadows(TCustomqxBarControl*) override { return true; }
};
KX_CLASS_INFO(TShadowPainter) {}

std::string RectText(const TRect& R) {
  return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom) + ")";
}

// "V(l,t,r,b)T": the kind, the bounds, the soft corners, and "!" for a part too small to be drawn.
std::string PartsText(TqxBarShadow& AShadow) {
  using qxBarShadowCorners::scLeft, qxBarShadowCorners::scRight, qxBarShadowCorners::scTop;
  std::string text;
  // Parts are written in index order, so the expected strings fix the order of the parts as well
  // as their shape.
  for (int i = 0; i < AShadow.GetPartCount(); ++i) {
    TqxBarShadowPart* part = AShadow.GetPart(i);
    if (!text.empty()) text += " ";
    text += part->GetKind() == spHorizontal ? "H" : "V";
    text += RectText(part->GetBoundsRect());
    if (part->GetCorners().Contains(scLeft)) text += "L";
    if (part->GetCorners().Contains(scRight)) text += "R";
    if (part->GetCorners().Contains(scTop)) text += "T";
    if (!part->IsDrawn()) text += "!";
  }
  return text;
}

// The shadow windows on the screen, in z-order.
std::vector<HWND> ShadowWindows() {
  std::vector<HWND> found;
  // The callback captures nothing, as a Windows callback must, so the vector travels through the
  // LPARAM. Returning TRUE for each window keeps the enumeration going.
  EnumWindows(
      [](HWND AWnd, LPARAM AFound) -> BOOL {
        char16_t name[64] = {};
        GetClassNameW(AWnd, name, 64);
        // Only the class name is compared. Visibility is not looked at here, so a test that cares
        // asks IsWindowVisible itself.
        if (String(name) == u"TqxBarShadowPart")
          reinterpret_cast<std::vector<HWND>*>(AFound)->push_back(AWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<std::string> WindowRects(const std::vector<HWND>& AWindows) {
  std::vector<std::string> rects;
  for (HWND wnd : AWindows) {
    RECT r{};
    GetWindowRect(wnd, &r);
    rects.push_back(RectText(TRect(r)));
  }
  // The order is that of text, not of numbers: "(104,..." comes before "(50,...". A list compared
  // with this result has to be sorted as strings too.
  std::sort(rects.begin(), rects.end());
  return rects;
}

class BarShadowTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // Whatever depth a test chose, the next one starts at 32 bits. The bars read the depth again
    // afterwards, since changing the screen alone would leave them with the earlier value.
    kx::gdi::SetScreenBitsPerPixel(32);
    qxBarReadScreenColorDepth();
    BarsTest::TearDown();
  }
  static void UseScreenDepth(int ABits) {
    kx::gdi::SetScreenBitsPerPixel(ABits);
    qxBarReadScreenColorDepth();
  }

  // A menu of three entries, wider than its title, dropped by a click from the sub-item "File" of
  // a toolbar docked at the top of the form (at its left, the menu opening right of the title),
  // drawn by the shadow-casting painter the toolbar passes on to its menus.
  TqxBarSubMenuControl* DropMenu(bool AVertical = false) {
    Toolbar = Manager->GetBars()->Add();
    Toolbar->SetShowMark(false);
    auto* file = static_cast<TqxBarSubItem*>(Manager->AddSubItem());
    file->SetCaption(u"File");
    Toolbar->GetItemLinks()->Add(file);
    for (const char16_t* caption : {u"&Open", u"&Save", u"E&xit"}) {
      TqxBarItem* item = Manager->AddButton();
      item->SetCaption(caption);
      file->GetItemLinks()->Add(item);
    }
    Toolbar->SetDockingStyle(AVertical ? dsLeft : dsTop);
    Toolbar->SetVisible(true);
    Pump();
    TCustomqxBarControl* bar = Toolbar->GetControl();
    bar->SetPainter(&Painter);
    bar->UpdateBar(false);
    Pump();
    TqxBarItemLink* title = file->GetLink(0);
    // Item rectangles are in the bar's client coordinates, while menus and shadow windows are
    // compared in screen coordinates, so both corners are converted.
    Button = TRect(bar->ClientToScreen(title->GetItemRect().TopLeft()),
                   bar->ClientToScreen(title->GetItemRect().BottomRight()));
    ClickAt(title);
    auto* menu = static_cast<TqxBarSubMenuControl*>(file->GetItemLinks()->GetBarControl());
    // A fatal ASSERT cannot be used in a function that returns a value, so a menu that failed to
    // open is reported here and null goes back to the caller.
    EXPECT_NE(menu, nullptr) << "the click opened the menu";
    return menu;
  }

  TqxBarManager* Manager = nullptr;
  TqxBar* Toolbar = nullptr;
  // The title's rectangle on the screen, filled in by DropMenu before its click.
  TRect Button;
  // The bar is given a pointer to this painter. As a member of the fixture it is destroyed only
  // after TearDown has run.
  TShadowPainter Painter{nullptr};
};

// --- the parts ------------------------------------------------------------------------------------

struct ShadowCase {
  const char* name;
  // An empty owner stands for a window that no button opened. Right and bottom are exclusive, so a
  // shadow begins exactly at those coordinates.
  TRect owner, window;
  const char* parts;
};

// With a size of 4, the second case works out like this: the button's side starts at x 150 and
// runs from 10 + 4 = 14 to 32, where the menu begins; the menu's bottom runs from 100 + 4 = 104 to
// 300 + 4 = 304. An end that meets the other rectangle is cut there and stays hard. The parts
// marked "!" are 2 wide and 1 high, less than the thickness, yet they keep their place in the
// list.
TEST_F(BarShadowTest, ThePartsFollowTheOutlineOfTheWindowAndTheButtonThatOpenedIt) {
  const ShadowCase layered[] = {
      {"no button: below and right, soft at both ends", TRect(), TRect(100, 100, 300, 200),
       "H(104,200,304,204)LR V(300,104,304,200)T"},
      {"a menu below a narrower button: an L without a shadow under the button", TRect(100, 10, 150, 32),
       TRect(100, 32, 300, 232), "V(150,14,154,32)T H(104,232,304,236)LR V(300,36,304,232)T"},
      {"below a wider button: its bottom shows right of the menu, whose right side is not soft",
       TRect(100, 10, 350, 32), TRect(100, 32, 300, 232),
       "V(350,14,354,32)T H(104,232,304,236)LR H(300,32,354,36)R V(300,32,304,232)"},
      {"a menu above its button: the two change places", TRect(100, 232, 150, 254), TRect(100, 32, 300, 232),
       "V(300,36,304,232)T H(104,254,154,258)LR H(150,232,304,236)R V(150,232,154,254)"},
      {"a menu that starts right of the button's left edge: a sliver too small to draw",
       TRect(100, 10, 150, 32), TRect(106, 32, 300, 232),
       "V(150,14,154,32)T H(110,232,304,236)LR H(104,32,106,36)L! V(300,36,304,232)T"},
      {"a cascading menu beside its entry, covering it", TRect(10, 100, 50, 120), TRect(50, 95, 250, 300),
       "V(250,99,254,300)T H(14,120,50,124)L H(54,300,254,304)LR"},
      {"a cascading menu shorter than its entry: the entry's side shows above and below",
       TRect(10, 100, 50, 140), TRect(50, 110, 250, 130),
       "V(250,114,254,130)T V(50,104,54,110)T H(14,140,54,144)LR V(50,130,54,140) H(50,130,254,134)R"},
      {"a cascading menu left of its entry: the two change places", TRect(250, 100, 290, 120),
       TRect(50, 95, 250, 300),
       "V(290,104,294,120)T V(250,99,254,100)T! H(54,300,254,304)LR V(250,120,254,300) H(250,120,294,124)R"},
  };
  // One shadow serves all the cases, so each SetOwnerBounds must replace the parts of the case
  // before it.
  TqxBarShadow shadow(Form);
  EXPECT_EQ(shadow.GetShadowSize(), 4);
  for (const ShadowCase& c : layered) {
    shadow.SetOwnerBounds(c.owner, c.window);
    EXPECT_EQ(PartsText(shadow), c.parts) << c.name;
  }
  // Reads what the last case left behind, a menu beside its entry, so a case added at the end may
  // change the answer.
  EXPECT_FALSE(shadow.GetHorizontal());

  // Plain windows on a screen of 256 colours: two pixels thick.
  UseScreenDepth(8);
  EXPECT_EQ(shadow.GetShadowSize(), 2);
  // These are the second case's rectangles with 2 in place of 4: the button's side starts at 10 +
  // 2 = 12 and the menu's bottom ends at 300 + 2 = 302.
  shadow.SetOwnerBounds(TRect(100, 10, 150, 32), TRect(100, 32, 300, 232));
  EXPECT_EQ(PartsText(shadow), "V(150,12,152,32)T H(102,232,302,234)LR V(300,34,302,232)T");
}

struct AlphaCase {
  // The part is an index in the order PartsText prints; x and y count from the top left of that
  // part's own image.
  int part, x, y;
  int alpha;
};

// Rows (or columns) of 60, 45, 30, 15 away from the edge; the ends fade over a square of the
// shadow's size as (k + 1) / 5 of that, k counting inward from the end.
TEST_F(BarShadowTest, TheImageFadesAwayFromTheEdgeAndAtItsSoftEnds) {
  TqxBarShadow shadow(Form);
  shadow.SetOwnerBounds(TRect(100, 10, 350, 32), TRect(100, 32, 300, 232));
  // The cases below address parts by index, so a different order or size would make them read the
  // wrong image or past its end.
  ASSERT_EQ(PartsText(shadow), "V(350,14,354,32)T H(104,232,304,236)LR H(300,32,354,36)R V(300,32,304,232)");
  // Both fades multiply: in part 1 at 199,1 the second row gives 45 and the outermost column a
  // fifth of it, 9. Points such as 2 at 0,0 and 3 at 0,199 prove that a hard end keeps the full
  // 60.
  const AlphaCase cases[] = {
      // the menu's bottom, 200 x 4, soft at both ends
      {1, 100, 0, 60},
      {1, 100, 1, 45},
      {1, 100, 2, 30},
      {1, 100, 3, 15},
      {1, 0, 0, 12},
      {1, 3, 0, 48},
      {1, 4, 0, 60},
      {1, 0, 3, 3},
      {1, 199, 0, 12},
      {1, 196, 0, 48},
      {1, 199, 1, 9},
      // the button's right side, 4 x 18, soft at the top
      {0, 0, 9, 60},
      {0, 3, 9, 15},
      {0, 0, 0, 12},
      {0, 0, 3, 48},
      {0, 3, 0, 3},
      {0, 0, 17, 60},
      // the button's bottom right of the menu, soft only at its right end
      {2, 0, 0, 60},
      {2, 53, 0, 12},
      // the menu's right side below the button's: no soft end
      {3, 0, 0, 60},
      {3, 2, 0, 30},
      {3, 0, 199, 60},
  };
  for (const AlphaCase& c : cases) {
    TkxBitmap32* image = shadow.GetPart(c.part)->GetImage();
    TRGBColors colors;
    image->GetBitmapColors(colors);
    // The rows are stored bottom up, so y is turned round: part 1 is 200 x 4, and 199,1 is found
    // at (4 - 1 - 1) * 200 + 199 = 599. Alpha is the top byte.
    const DWORD pixel =
        colors[static_cast<std::size_t>(image->GetHeight() - 1 - c.y) * image->GetWidth() + c.x];
    EXPECT_EQ(static_cast<int>(pixel >> 24), c.alpha) << "part " << c.part << " at " << c.x << "," << c.y;
    EXPECT_EQ(pixel & 0xFFFFFF, 0u) << "black";
  }
}

// --- the windows ----------------------------------------------------------------------------------

TEST_F(BarShadowTest, AnOpenMenuCastsItsShadowThroughWindowsTheMouseGoesThrough) {
  TqxBarSubMenuControl* menu = DropMenu();
  const TRect m = menu->GetBoundsRect();
  // The expected rectangles hold only for a menu flush below a narrower title, so that layout is
  // made certain first.
  ASSERT_EQ(m.Left, Button.Left);
  ASSERT_EQ(m.Top, Button.Bottom);
  ASSERT_GT(m.Right, Button.Right);
  const std::vector<HWND> windows = ShadowWindows();
  std::vector<std::string> expected = {
      RectText(TRect(Button.Right, Button.Top + 4, Button.Right + 4, Button.Bottom)),
      RectText(TRect(m.Left + 4, m.Bottom, m.Right + 4, m.Bottom + 4)),
      RectText(TRect(m.Right, m.Top + 4, m.Right + 4, m.Bottom))};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(WindowRects(windows), expected);
  for (HWND wnd : windows) {
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(GetWindowLongW(wnd, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOPMOST);
    // Windows keeps an owned window above its owner and destroys it along with the owner.
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), menu->GetHandle());
  }
  // Halfway along the menu and in the second of the four shadow rows, so the point lies inside a
  // shadow window.
  const POINT under{(m.Left + m.Right) / 2, m.Bottom + 1};
  EXPECT_EQ(WindowFromPoint(under), Form->GetHandle()) << "the mouse reaches the form below the shadow";

  // The shadow darkens what lies below it by 60 / 255 next to the edge; hidden and shown again, it
  // still does.
  auto expectDarkened = [&](const char* AWhen) {
    auto desktop = kx::display::CaptureDesktop();
    // The row at m.Bottom touches the edge and has alpha 60; eight rows further down is past the
    // four shadow rows and shows the bare form. Black at 60 leaves 195 / 255 of the colour: 240
    // would become 183, rounded down.
    const int shaded = static_cast<int>(desktop->Pixel(under.x, m.Bottom) & 0xFF);
    const int clear = static_cast<int>(desktop->Pixel(under.x, m.Bottom + 8) & 0xFF);
    EXPECT_EQ(shaded, clear * 195 / 255) << AWhen;
  };
  expectDarkened("shown");
  menu->GetShadow()->SetVisible(false);
  EXPECT_TRUE(ShadowWindows().empty());
  menu->GetShadow()->SetVisible(true);
  EXPECT_EQ(ShadowWindows().size(), 3u);
  expectDarkened("shown again");

  // Closing the menu leaves no shadow behind, and neither does freeing the toolbar of an open one.
  Keys({VK_ESCAPE});
  EXPECT_TRUE(ShadowWindows().empty());
  Toolbar->Free();
  // DropMenu builds a new toolbar and replaces the Toolbar pointer, which the Free above left
  // pointing at a destroyed object.
  menu = DropMenu(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->GetShadow()->GetHorizontal());
  EXPECT_EQ(ShadowWindows().size(), 3u) << "right of and below the menu, and below the button";
  // No Escape comes first: the menu is still open when its toolbar goes.
  Toolbar->Free();
  Pump();
  EXPECT_TRUE(ShadowWindows().empty());
}

TEST_F(BarShadowTest, WithoutLayeredWindowsTheShadowIsTwoPixelsOfPlainWindow) {
  // The depth has to change before the menu opens, because its shadow windows are created then.
  UseScreenDepth(8);
  TqxBarSubMenuControl* menu = DropMenu();
  const TRect m = menu->GetBoundsRect();
  std::vector<std::string> expected = {
      RectText(TRect(Button.Right, Button.Top + 2, Button.Right + 2, Button.Bottom)),
      RectText(TRect(m.Left + 2, m.Bottom, m.Right + 2, m.Bottom + 2)),
      RectText(TRect(m.Right, m.Top + 2, m.Right + 2, m.Bottom))};
  std::sort(expected.begin(), expected.end());
  const std::vector<HWND> windows = ShadowWindows();
  EXPECT_EQ(WindowRects(windows), expected);
  for (HWND wnd : windows) EXPECT_EQ(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0u);
  Keys({VK_ESCAPE});
}

TEST_F(BarShadowTest, NoShadowWhereThePainterOrTheSystemGivesNone) {
  TqxBarSubMenuControl* menu = DropMenu();
  ASSERT_EQ(ShadowWindows().size(), 3u);
  const TRect m = menu->GetBoundsRect();
  auto moveTo = [&](int ALeft) {
    // The shadow is decided anew when the menu moves. Each call below therefore names a left edge
    // other than the current one, as a move to the same place would change nothing. The flags keep
    // size, z-order and activation as they are.
    SetWindowPos(menu->GetHandle(), nullptr, ALeft, m.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  };
  TCustomqxBarControl* bar = Toolbar->GetControl();
  bar->SetPainter(nullptr); // the manager's Standard painter casts none
  moveTo(m.Left + 1);
  EXPECT_TRUE(ShadowWindows().empty());
  bar->SetPainter(&Painter);
  moveTo(m.Left);
  EXPECT_EQ(ShadowWindows().size(), 3u);
  // This setting takes its value in the pointer argument, so nullptr means off. The painter still
  // asks for shadows here, which leaves the system setting as the only reason for none.
  SystemParametersInfoW(SPI_SETDROPSHADOW, 0, nullptr, SPIF_SENDCHANGE);
  Pump();
  moveTo(m.Left + 1);
  EXPECT_TRUE(ShadowWindows().empty()) << "drop shadows switched off in the system";
  Keys({VK_ESCAPE});
}

// A shadowed menu below a toolbar button, as the screen shows it.
TEST_F(BarShadowTest, AShadowedMenuOnTheScreen) {
  TqxBarSubMenuControl* menu = DropMenu();
  const TRect m = menu->GetBoundsRect();
  auto desktop = kx::display::CaptureDesktop();
  // The margin of 4 stops at the screen's edge, as the form sits at 0,0. The 12 on the far sides
  // take in the 4 shadow pixels and 8 of clear background.
  const TRect area(std::max<LONG>(0, Button.Left - 4), std::max<LONG>(0, Button.Top - 4), m.Right + 12,
                   m.Bottom + 12);
  kx::gdi::Surface picture(area.Width(), area.Height());
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x) picture.Row(y)[x] = desktop->Pixel(area.Left + x, area.Top + y);
  kx::testing::ExpectMatchesReference(picture, "bars_menu_shadow", kx::testing::kAntiAliasedText);
  Keys({VK_ESCAPE});
}

} // namespace
