// The Native painter through a stand-in visual-styles library that records what it is asked to
// draw and answers sizes, margins and colours made from its arguments, so each answer tells the
// part and state it was asked for.

#include <optional>

#include "PainterTestSupport.h"
#include "controls/kxLookAndFeelPaintersNative.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/modules.h"
#include "platform/win/winuser.h"

namespace painters_test {
namespace {

// One recorded request. The defaulted equality compares the class, part, state and rectangle
// together, so an expectation fails if any one of them differs.
struct ThemeCall {
  String Class;
  int Part, State;
  TRect Rect;
  bool operator==(const ThemeCall&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable calls in a
// failed comparison, such as "Button 1/5 (2, 2, 30, 22)". The class name is converted because the
// stream takes narrow characters.
std::ostream& operator<<(std::ostream& AStream, const ThemeCall& ACall) {
  return AStream << StringToUTF8(ACall.Class) << " " << ACall.Part << "/" << ACall.State << " ("
                 << ACall.Rect.Left << ", " << ACall.Rect.Top << ", " << ACall.Rect.Right << ", "
                 << ACall.Rect.Bottom << ")";
}

// Everything is static because the exports are plain function addresses with no object behind
// them. The state therefore outlives a test, and Register has to reset it before the next one.
struct FakeUxTheme {
  static inline BOOL Active = TRUE;
  // Maps each handle given out to the class name it was opened with, which lets a recorded call
  // name its class instead of a number.
  static inline std::map<HTHEME, String> Classes;
  // Backgrounds, texts and edges are kept apart, each in the order of the calls. Drawing returns
  // only the backgrounds.
  static inline std::vector<ThemeCall> Drawn, Texts, Edges;
  // Runs parallel to Texts: entry i holds the flags of text call i, so the two are filled and
  // cleared together.
  static inline std::vector<DWORD> TextFlags;

  // An unknown handle gives "?" and is looked up with count first, because indexing the map
  // directly would add an entry and so shift the number of the next handle.
  static String ClassOf(HTHEME ATheme) { return Classes.count(ATheme) ? Classes[ATheme] : u"?"; }
  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    // Numbers start at 0x100, so a handle is never null, which would mean failure. They follow the
    // size of the map, which only grows between two calls of Register, so no number is given
    // twice: the first class opened gets 0x100 and the second 0x101. Opening a class again gives a
    // second handle with the same name.
    HTHEME handle = HandleFromNumber<HTHEME>(0x100 + Classes.size());
    Classes[handle] = AClassList;
    return handle;
  }
  // The entry stays in Classes. Removing it would shrink the map, and OpenThemeData could then
  // give out a number that is still in use.
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  // Reads the flag at each call, so a test can switch the styles off midway.
  static BOOL IsThemeActive() { return Active; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
  // Paints the part in a colour of its part and state, its top row red, within the clip.
  static HRESULT DrawThemeBackground(HTHEME ATheme, HDC ADC, int APart, int AState, const RECT* ARect,
                                     const RECT* AClip) {
    // The rectangle is recorded before clipping, so expectations name the whole part even when
    // only a piece of it is painted.
    Drawn.push_back({ClassOf(ATheme), APart, AState, TRect(*ARect)});
    TRect part(*ARect), top{part.Left, part.Top, part.Right, part.Top + 1};
    if (AClip) {
      // The top row is clipped separately from the part. With a clip that starts lower down it
      // becomes empty, and no red line appears at the clip's own edge.
      IntersectRect(part, part, TRect(*AClip));
      IntersectRect(top, top, TRect(*AClip));
    }
    // Part 1 in state 5 comes out as RGB(10, 50, 100). Each channel holds one byte, so parts and
    // states are told apart this way only up to 25.
    fill(ADC, part, RGB(APart * 10, AState * 10, 100));
    // Painted after the part, which would otherwise cover it. The red row marks which side is the
    // top, and so makes a turned or mirrored drawing detectable.
    fill(ADC, top, RGB(255, 0, 0));
    return S_OK;
  }
  static void fill(HDC ADC, const TRect& R, COLORREF AColor) {
    // Each fill makes its own brush and deletes it, so no GDI object is left over however many
    // parts are drawn.
    HBRUSH brush = CreateSolidBrush(AColor);
    FillRect(ADC, R.AsRECT(), brush);
    DeleteObject(brush);
  }
  // Only the place and the flags are kept. The string is ignored and nothing is painted, so tests
  // of texts must look at Texts and TextFlags and not at pixels.
  static HRESULT DrawThemeText(HTHEME ATheme, HDC, int APart, int AState, LPCWSTR, int, DWORD AFlags, DWORD,
                               const RECT* ARect) {
    Texts.push_back({ClassOf(ATheme), APart, AState, TRect(*ARect)});
    TextFlags.push_back(AFlags);
    return S_OK;
  }
  // The call is recorded whatever the outcome, but success is returned only for a raised inner
  // edge on all four sides. Any other edge or flags are answered with E_FAIL.
  static HRESULT DrawThemeEdge(HTHEME ATheme, HDC, int APart, int AState, const RECT* ARect, UINT AEdge,
                               UINT AFlags, RECT*) {
    Edges.push_back({ClassOf(ATheme), APart, AState, TRect(*ARect)});
    return AEdge == BDR_RAISEDINNER && AFlags == BF_RECT ? S_OK : E_FAIL;
  }
  // True sizes (30 + part) x (40 + state); minimum sizes (10 + part) x (20 + state).
  static HRESULT GetThemePartSize(HTHEME, HDC, int APart, int AState, const RECT*, THEMESIZE AKind,
                                  SIZE* ASize) {
    *ASize = AKind == TS_MIN ? SIZE{10 + APart, 20 + AState} : SIZE{30 + APart, 40 + AState};
    return S_OK;
  }
  // Content 2, 3, 4 and 5 pixels inside the left, top, right and bottom.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = {ABounds->left + 2, ABounds->top + 3, ABounds->right - 4, ABounds->bottom - 5};
    return S_OK;
  }
  // The property is reduced to one byte to fit the blue channel: 3803 becomes 219 and 3801 becomes
  // 217. Properties that differ by a multiple of 256 look the same here.
  static HRESULT GetThemeColor(HTHEME, int APart, int AState, int AProperty, COLORREF* AColor) {
    *AColor = RGB(APart, AState, AProperty % 256);
    return S_OK;
  }
  // MARGINS lists left, right, top, bottom, so these are left 1, right 2, top 3 and bottom 4. A
  // TRect of the same margins reads 1, 3, 2, 4.
  static HRESULT GetThemeMargins(HTHEME, HDC, int, int, int, const RECT*, MARGINS* AMargins) {
    *AMargins = {1, 2, 3, 4};
    return S_OK;
  }
  // The part's rectangle less its outer ring.
  static HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT* ARect, HRGN* ARegion) {
    *ARegion = CreateRectRgn(ARect->left + 1, ARect->top + 1, ARect->right - 1, ARect->bottom - 1);
    // Each call creates a new region, which the caller owns and has to delete, as with the real
    // function.
    return S_OK;
  }
  static HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return S_OK; }

  static void Register() {
    Active = TRUE;
    Classes.clear();
    Clear();
    using kx::win::RegisterModuleExport;
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &GetCurrentThemeName);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &DrawThemeBackground);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeText", &DrawThemeText);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeEdge", &DrawThemeEdge);
    RegisterModuleExport(u"UxTheme.dll", "GetThemePartSize", &GetThemePartSize);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect", &GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &GetThemeColor);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeMargins", &GetThemeMargins);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundRegion", &GetThemeBackgroundRegion);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeParentBackground", &DrawThemeParentBackground);
  }
  // Empties the records but leaves Classes and Active alone. A handle opened before the call must
  // still resolve to its class afterwards, or later records would show "?".
  static void Clear() {
    Drawn.clear();
    Texts.clear();
    Edges.clear();
    TextFlags.clear();
  }
};

class ThemedNativePainter : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes first, so that the exports are in place before any unit can ask for the library.
    FakeUxTheme::Register();
    Foundation.emplace(qxFoundationUnits());
    Painters.emplace(TqxUnitTable{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    ASSERT_TRUE(qxAreThemesAvailable());
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the painters go while the foundation units are
    // still there, and the library goes last, when nothing is left to call it.
    Painters.reset();
    Foundation.reset();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
  // The result is dereferenced unchecked, so the name must belong to a registered painter.
  static P_& Get(const char16_t* AName) { return *PaintersManager()->GetPainter(AName); }
  // What the painter asked to be drawn while it drew.
  static std::vector<ThemeCall> Drawing(const std::function<void(P_&, TkxCanvas*)>& ADraw,
                                        const char16_t* APainter = u"Native") {
    // Cleared at the start, so the result holds this drawing alone. It is returned as a copy,
    // which a later call cannot change.
    FakeUxTheme::Clear();
    CanvasBitmap b(64, 64);
    ADraw(Get(APainter), b.Canvas);
    return FakeUxTheme::Drawn;
  }
  // Optional, so that SetUp and TearDown decide when the units start and stop, rather than the
  // construction of the fixture.
  std::optional<TqxUnitsScope> Foundation, Painters;
};

// 28 wide and 20 high, and away from the origin, so that a width mistaken for a right edge shows
// up as 28 instead of 30.
const TRect R{2, 2, 30, 22};

// One row of the table below. Expected is held against the first background drawn; further ones
// are not looked at.
struct DrawCase {
  const char* What;
  std::function<void(P_&, TkxCanvas*)> Draw;
  ThemeCall Expected;
};

TEST_F(ThemedNativePainter, EachElementIsItsThemePartInItsState) {
  // The states of the scroll arrows run in fours by direction: up starts at 1, down at 5, left at
  // 9 and right at 13. Within a four come normal, hot, pressed and disabled. So down hot is 5 + 1
  // = 6, left pressed is 9 + 2 = 11 and right disabled is 13 + 3 = 16. The line-down part of a
  // vertical scroll bar gives 5 by the same rule.
  const DrawCase cases[] = {
      {"default button",
       [](P_& P, TkxCanvas* C) { P.DrawButton(C, R, String(), kxbsDefault); },
       {u"Button", 1, 5, R}},
      {"normal button",
       [](P_& P, TkxCanvas* C) { P.DrawButton(C, R, String(), kxbsNormal); },
       {u"Button", 1, 1, R}},
      {"disabled button",
       [](P_& P, TkxCanvas* C) { P.DrawButton(C, R, String(), kxbsDisabled); },
       {u"Button", 1, 4, R}},
      {"hot tool button",
       [](P_& P, TkxCanvas* C) {
         P.DrawButton(C, R, String(), kxbsHot, true, clDefault, clDefault, false, true);
       },
       {u"ToolBar", 1, 2, R}},
      {"small button",
       [](P_& P, TkxCanvas* C) { P.DrawSmallButton(C, R, kxbsPressed); },
       {u"Button", 1, 3, R}},
      {"arrow border",
       [](P_& P, TkxCanvas* C) { P.DrawArrowBorder(C, R, kxbsDefault); },
       {u"Button", 1, 5, R}},
      {"scroll arrow up",
       [](P_& P, TkxCanvas* C) { P.DrawArrow(C, R, kxbsNormal, adUp); },
       {u"ScrollBar", 1, 1, R}},
      {"scroll arrow down hot",
       [](P_& P, TkxCanvas* C) { P.DrawArrow(C, R, kxbsHot, adDown); },
       {u"ScrollBar", 1, 6, R}},
      {"scroll arrow left pressed",
       [](P_& P, TkxCanvas* C) { P.DrawArrow(C, R, kxbsPressed, adLeft, false); },
       {u"ScrollBar", 1, 11, R}},
      {"scroll arrow right disabled",
       [](P_& P, TkxCanvas* C) { P.DrawArrow(C, R, kxbsDisabled, adRight); },
       {u"ScrollBar", 1, 16, R}},
      {"border", [](P_& P, TkxCanvas* C) { P.DrawBorder(C, R); }, {u"ListView", 5, 0, R}},
      {"vertical separator",
       [](P_& P, TkxCanvas* C) {
         P.DrawSeparator(C, {2, 2, 8, 22}, true);
       },
       {u"ToolBar", 5, 1, {2, 2, 8, 22}}},
      {"expanded expand button",
       [](P_& P, TkxCanvas* C) { P.DrawExpandButton(C, R, true); },
       {u"TreeView", 2, 2, R}},
      {"small collapsed expand button",
       [](P_& P, TkxCanvas* C) { P.DrawSmallExpandButton(C, R, false, clRed, clYellow); },
       {u"TreeView", 2, 1, R}},
      {"group expand button expanded hot",
       [](P_& P, TkxCanvas* C) { P.DrawGroupExpandButton(C, R, true, kxbsHot); },
       {u"ExplorerBar", 6, 2, R}},
      {"group expand button collapsed disabled",
       [](P_& P, TkxCanvas* C) { P.DrawGroupExpandButton(C, R, false, kxbsDisabled); },
       {u"ExplorerBar", 7, 1, R}},
      {"checked hot check box",
       [](P_& P, TkxCanvas* C) { P.DrawCheck(C, R, kxbsHot, true, clRed); },
       {u"Button", 3, 6, R}},
      {"checked pressed radio button",
       [](P_& P, TkxCanvas* C) { P.DrawRadioButton(C, 2, 2, kxbsPressed, true, false, clDefault); },
       {u"Button", 2, 7, {2, 2, 34, 43}}},
      {"hot header",
       [](P_& P, TkxCanvas* C) {
         P.DrawHeader(C, R, R, {}, kxBordersAll, kxbsHot, taLeftJustify, vaCenter, false, false, String(),
                      nullptr, clBtnText, clBtnFace);
       },
       {u"Header", 1, 2, R}},
      {"disabled header",
       [](P_& P, TkxCanvas* C) {
         // A disabled header is expected in state 1, unlike a disabled button, which has state 4
         // of its own.
         P.DrawHeader(C, R, R, {}, kxBordersAll, kxbsDisabled, taLeftJustify, vaCenter, false, false,
                      String(), nullptr, clBtnText, clBtnFace);
       },
       {u"Header", 1, 1, R}},
      {"footer cell",
       [](P_& P, TkxCanvas* C) {
         P.DrawFooterCell(C, R, taLeftJustify, vaCenter, false, String(), nullptr, clBtnText, clBtnFace);
       },
       {u"TrackBar", 1, 1, R}},
      {"hot filter close button",
       [](P_& P, TkxCanvas* C) { P.DrawFilterCloseButton(C, R, kxbsHot); },
       {u"Window", 19, 2, R}},
      {"pressed filter drop-down button",
       [](P_& P, TkxCanvas* C) { P.DrawFilterDropDownButton(C, R, kxbsPressed, true); },
       {u"ComboBox", 1, 3, R}},
      {"tabs root",
       [](P_& P, TkxCanvas* C) { P.DrawTabsRoot(C, R, kxBordersAll, false); },
       {u"Tab", 9, 0, {2, 2, 30, 37}}},
      {"vertical thumb",
       [](P_& P, TkxCanvas* C) { P.DrawScrollBarPart(C, false, R, sbpThumbnail, kxbsPressed); },
       {u"ScrollBar", 3, 3, R}},
      {"horizontal page down",
       [](P_& P, TkxCanvas* C) { P.DrawScrollBarPart(C, true, R, sbpPageDown, kxbsNormal); },
       {u"ScrollBar", 5, 1, R}},
      {"vertical page up",
       [](P_& P, TkxCanvas* C) { P.DrawScrollBarPart(C, false, R, sbpPageUp, kxbsHot); },
       {u"ScrollBar", 6, 2, R}},
      {"vertical line down",
       [](P_& P, TkxCanvas* C) { P.DrawScrollBarPart(C, false, R, sbpLineDown, kxbsNormal); },
       {u"ScrollBar", 1, 5, R}},
      {"size grip", [](P_& P, TkxCanvas* C) { P.DrawSizeGrip(C, R); }, {u"ScrollBar", 10, 1, {0, 0, 28, 20}}},
      {"event progress",
       [](P_& P, TkxCanvas* C) {
         // The first call covers the whole of R, not the inner progress rectangle passed after it.
         P.DrawSchedulerEventProgress(C, R, {4, 4, 10, 20}, {}, false);
       },
       {u"Progress", 1, 0, R}},
      {"hot scheduler navigator button",
       [](P_& P, TkxCanvas* C) { P.DrawSchedulerNavigatorButton(C, R, kxbsHot); },
       {u"ToolBar", 1, 5, R}},
      {"default scheduler navigator button",
       [](P_& P, TkxCanvas* C) { P.DrawSchedulerNavigatorButton(C, R, kxbsDefault); },
       {u"ToolBar", 1, 2, R}},
      {"disabled group box frame",
       [](P_& P, TkxCanvas* C) { P.DrawGroupBoxFrame(C, R, false, kxgpTop); },
       {u"Button", 4, 2, R}},
      {"edit pop-up border",
       [](P_& P, TkxCanvas* C) {
         // R is constant and shared by all the cases, so the painter is given a local copy.
         TRect r = R;
         P.DrawEditPopupWindowBorder(C, r, epbsFrame3D, true);
       },
       {u"ListBox", 3, 3, R}},
      {"hint background",
       [](P_& P, TkxCanvas* C) { P.DrawHintBackground(C, R); },
       {u"ToolTip", 1, 1, {-2, -2, 34, 26}}},
      {"vertical track",
       [](P_& P, TkxCanvas* C) { P.DrawTrackBarTrack(C, R, R, false, true, false, clWindow); },
       {u"TrackBar", 2, 1, R}},
      {"disabled thumb pointing down",
       [](P_& P, TkxCanvas* C) { P.DrawTrackBarThumb(C, R, kxbsDisabled, true, tbtaDown, clRed); },
       {u"TrackBar", 4, 5, R}},
      {"hot vertical thumb pointing up",
       [](P_& P, TkxCanvas* C) { P.DrawTrackBarThumb(C, R, kxbsHot, false, tbtaUp, clRed); },
       {u"TrackBar", 7, 2, R}},
      {"date header",
       [](P_& P, TkxCanvas* C) {
         TRect r = R;
         P.DrawDateNavigatorDateHeader(C, r);
       },
       {u"Header", 2, 1, R}},
      {"drop-down list gutter",
       [](P_& P, TkxCanvas* C) { P.DrawDropDownListBoxGutterBackground(C, R); },
       {u"Menu", 13, 0, R}},
      {"drop-down list selection",
       [](P_& P, TkxCanvas* C) { P.DrawDropDownListBoxSelection(C, R, {}); },
       {u"Menu", 14, 2, R}},
      {"drop-down list separator",
       [](P_& P, TkxCanvas* C) {
         P.DrawDropDownListBoxSeparator(C, R, {0, 0, 6, 0});
       },
       {u"Menu", 15, 0, {8, -8, 30, 32}}},
      {"drop-down list background",
       [](P_& P, TkxCanvas* C) { P.DrawDropDownListBoxBackground(C, R, false); },
       {u"Menu", 9, 0, R}},
      {"focused breadcrumb borders",
       [](P_& P, TkxCanvas* C) { P.DrawBreadcrumbEditBorders(C, R, kxBordersAll, qxbcsFocused); },
       {u"Edit", 6, 5, R}},
      {"breadcrumb borders without the right one",
       [](P_& P, TkxCanvas* C) {
         // Without the right border the rectangle reaches 2 pixels further to the right, from 30
         // to 32, while the other three sides stay where they are.
         P.DrawBreadcrumbEditBorders(C, R, {bLeft, bTop, bBottom}, qxbcsHot);
       },
       {u"Edit", 6, 2, {2, 2, 32, 22}}},
      {"hot breadcrumb button",
       [](P_& P, TkxCanvas* C) { P.DrawBreadcrumbEditButton(C, R, qxbcbsHot, false, false); },
       {u"Button", 1, 2, {1, -1, 31, 26}}},
      {"pressed breadcrumb node with a delimiter",
       [](P_& P, TkxCanvas* C) { P.DrawBreadcrumbEditNode(C, R, qxbcbsPressed, true); },
       {u"Button", 1, 3, {1, -1, 32, 26}}},
      {"breadcrumb progress chunk",
       [](P_& P, TkxCanvas* C) { P.DrawBreadcrumbEditProgressChunk(C, R); },
       {u"Progress", 3, 1, R}},
      {"breadcrumb progress overlay",
       [](P_& P, TkxCanvas* C) { P.DrawBreadcrumbEditProgressChunkOverlay(C, R); },
       {u"Progress", 8, 0, R}},
      {"bevel frame",
       [](P_& P, TkxCanvas* C) { P.DrawBevelFrame(C, R, clRed, clBlue, true); },
       {u"Button", 4, 1, R}},
      {"vertical bevel line",
       [](P_& P, TkxCanvas* C) { P.DrawBevelLine(C, R, clRed, clBlue, true); },
       {u"ToolBar", 5, 1, R}},
  };
  for (const DrawCase& c : cases) {
    const std::vector<ThemeCall> drawn = Drawing(c.Draw);
    // Must be an assertion that ends the test, since front() on an empty vector is undefined. A
    // mere mismatch below lets the remaining cases run.
    ASSERT_FALSE(drawn.empty()) << c.What;
    EXPECT_EQ(drawn.front(), c.Expected) << c.What;
  }
}

TEST_F(ThemedNativePainter, SizesMarginsAndColoursComeFromTheTheme) {
  P_& native = Get(u"Native");
  CanvasBitmap b(8, 8);
  EXPECT_TRUE(native.NeedRedrawOnResize());
  EXPECT_EQ(native.BorderSize(), 1);
  EXPECT_EQ(native.ButtonBorderSize(kxbsDefault), 2);
  EXPECT_EQ(native.HeaderBorderSize(), 2); // (2 + 3) div 2
  EXPECT_EQ(native.HeaderControlSectionBorderSize(kxbsPressed), 2);
  EXPECT_EQ(native.FooterCellBorderSize(), 2);
  EXPECT_EQ(native.CheckBorderSize(), 0);
  // The width of part 2: 30 + 2.
  EXPECT_EQ(native.ExpandButtonSize(), 32);
  EXPECT_EQ(native.SmallExpandButtonSize(), 32);
  // The width of part 7, the collapsed button, is 30 + 7. The expanded one, part 6, would give 36.
  EXPECT_EQ(native.GroupExpandButtonSize(), 37);
  // Part 3 in state 5: 30 + 3 by 40 + 5.
  EXPECT_EQ(native.CheckButtonSize(), TSize(33, 45));
  // The size is asked for state 1: 30 + 2 by 40 + 1. The radio button case above has the same size
  // although it is drawn in state 7: from (2, 2) it reaches 2 + 32 = 34 and 2 + 41 = 43.
  EXPECT_EQ(native.RadioButtonSize(), TSize(32, 41));
  EXPECT_EQ(native.SizeGripSize(), TSize(40, 41));
  // Part 19 in state 1: 30 + 19 by 40 + 1. The filter close button on the next line is 4 larger
  // each way.
  EXPECT_EQ(native.SmallCloseButtonSize(), TSize(49, 41));
  EXPECT_EQ(native.FilterCloseButtonSize(), TPoint(53, 45));
  EXPECT_EQ(native.FilterActivateButtonSize(), TPoint(33, 45));
  EXPECT_EQ(native.DropDownListBoxSeparatorSize(), 40);
  // The minimum thumb plus the content margins along the bar.
  EXPECT_EQ(native.ScrollBarMinimalThumbSize(true), 21 + 3 + 4);
  // Here true stands for a vertical bar, while DrawScrollBarPart takes true for a horizontal one.
  // The vertical thumb counts its minimum height, 20 + 1, plus the top and bottom margins, which
  // makes 28. The horizontal thumb, part 2, counts its minimum width, 10 + 2, plus the left and
  // right margins, which makes 15.
  EXPECT_EQ(native.ScrollBarMinimalThumbSize(false), 12 + 1 + 2);
  // The theme margins in the order of a TRect. The breadcrumb node with a delimiter is R grown by
  // them: 2 - 1, 2 - 3, 30 + 2 and 22 + 4 give (1, -1, 32, 26).
  EXPECT_EQ(native.BreadcrumbEditButtonContentOffsets(true, false), TRect(1, 3, 2, 4));
  // The content rectangle of R: 2 + 2, 2 + 3, 30 - 4 and 22 - 5.
  EXPECT_EQ(native.ButtonFocusRect(b.Canvas, R), TRect(4, 5, 26, 17));
  TRect thumb{0, 0, 43, 51};
  // The thumb shrinks to its true size of 33 x 41, part 3 in state 1, centred in the 43 x 51
  // given: 5 pixels are left on each side.
  native.CorrectThumbRect(b.Canvas, thumb, true, tbtaBoth);
  EXPECT_EQ(thumb, TRect(5, 5, 38, 46));
  EXPECT_TRUE(native.IsDrawTabImplemented(false));
  // The hit test follows the theme's region, which is R less its outer ring and so begins at (3,
  // 3). The corner (2, 2) lies in R but on the ring, and misses.
  EXPECT_TRUE(native.IsPointOverGroupExpandButton(R, {3, 3}));
  EXPECT_FALSE(native.IsPointOverGroupExpandButton(R, {2, 2}));

  EXPECT_EQ(native.ButtonColor(kxbsHot), TColor(RGB(1, 2, 204)));
  EXPECT_EQ(native.ButtonSymbolColor(kxbsDefault), TColor(RGB(1, 5, 3803 % 256)));
  EXPECT_EQ(native.GroupBoxTextColor(false, kxgpTop), TColor(RGB(4, 2, 3803 % 256)));
  EXPECT_EQ(native.DefaultSchedulerBorderColor(), TColor(RGB(1, 1, 3801 % 256)));
  EXPECT_EQ(native.ScreenTipGetTitleTextColor(), TColor(RGB(1, 1, 3803 % 256)));
  // The text colour is asked for part 14 in state 1, while the selection background, also part 14,
  // is drawn in state 2.
  EXPECT_EQ(native.DropDownListBoxItemTextColor(true), TColor(RGB(14, 1, 3803 % 256)));
  EXPECT_EQ(native.GetHintBorderColor(), clWindowFrame);
}

TEST_F(ThemedNativePainter, TextsAndEdges) {
  P_& native = Get(u"Native");
  CanvasBitmap b(64, 64);
  // The calls below are made directly rather than through Drawing, so the records have to be
  // cleared by hand.
  FakeUxTheme::Clear();
  native.DrawButton(b.Canvas, R, u"OK", kxbsPressed);
  // The text is recorded at (5, 5, 29, 21), one pixel right of and below the bounds passed: a
  // pressed header shifts its text. The pressed button above keeps its text on R.
  native.DrawHeader(b.Canvas, R, {4, 4, 28, 20}, {}, kxBordersAll, kxbsPressed, taRightJustify, vaTop, false,
                    true, u"Name", nullptr, clBtnText, clBtnFace);
  native.DrawFooterBorder(b.Canvas, R);
  EXPECT_EQ(FakeUxTheme::Texts,
            (std::vector<ThemeCall>{{u"Button", 1, 3, R}, {u"Header", 1, 3, {5, 5, 29, 21}}}));
  // In the order of the two calls: the button's text is centred both ways, and the header's flags
  // follow the right and top alignment passed to it.
  EXPECT_EQ(FakeUxTheme::TextFlags, (std::vector<DWORD>{DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                                        DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS |
                                                            DT_NOPREFIX | DT_EDITCONTROL}));
  EXPECT_EQ(FakeUxTheme::Edges, std::vector<ThemeCall>({{u"Edit", 0, 0, R}}));
}

// The gripper shows only on a thumb longer than it is across.
TEST_F(ThemedNativePainter, AThumbShorterThanTheGripperShowsNoGripper) {
  // The gripper's true size is 38 x 41 on a horizontal bar, 39 x 41 on a vertical one.
  auto parts = [](bool AHorizontal, int ALength) {
    // Gathers the part numbers in drawing order, so the thumb itself comes before its gripper.
    std::vector<int> result;
    // The bar is always 17 across, and only the length along it varies.
    const TRect r = AHorizontal ? TRect{0, 0, ALength, 17} : TRect{0, 0, 17, ALength};
    for (const ThemeCall& call : Drawing(
             [&](P_&P, TkxCanvas*C) { P.DrawScrollBarPart(C, AHorizontal, r, sbpThumbnail, kxbsNormal); }))
      result.push_back(call.Part);
    return result;
  };
  // A horizontal thumb's length is held against the gripper's 41 and must exceed it: at 41 only
  // the thumb, part 2, is drawn, and at 42 the gripper, part 8, follows.
  EXPECT_EQ(parts(true, 41), std::vector<int>{2});
  EXPECT_EQ(parts(true, 42), (std::vector<int>{2, 8}));
  // On a vertical bar the limit is the gripper's 39, so 39 gives part 3 alone and 40 adds part 9.
  EXPECT_EQ(parts(false, 39), std::vector<int>{3});
  EXPECT_EQ(parts(false, 40), (std::vector<int>{3, 9}));
}

// A vertical tab is the horizontal one turned a quarter to the left.
TEST_F(ThemedNativePainter, AVerticalTabIsAHorizontalOneTurned) {
  P_& native = Get(u"Native");
  CanvasBitmap horizontal(40, 20, RGB(0, 128, 0)), vertical(20, 40, RGB(0, 128, 0));
  native.DrawTab(horizontal.Canvas, {0, 0, 40, 20}, kxBordersAll, String(), kxbsHot, false, nullptr,
                 clBtnText, clBtnFace);
  native.DrawTab(vertical.Canvas, {0, 0, 20, 40}, kxBordersAll, String(), kxbsHot, true, nullptr, clBtnText,
                 clBtnFace);
  // Makes sure that the theme really painted the tab with its red row on top. Without this, two
  // blank bitmaps would pass the comparison below.
  ASSERT_EQ(horizontal.At(5, 0), RGB(255, 0, 0));
  ASSERT_EQ(horizontal.At(5, 19), RGB(0, 128, 0)) << "the bottom row is left alone";
  // The pixel (x, y) of the vertical tab comes from column 39 - y and row x of the horizontal one.
  // So (0, 39) at the bottom left matches (0, 0), and the red top row becomes the left column,
  // read upwards. The untouched bottom row becomes the right column.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(vertical.At(x, y), horizontal.At(39 - y, x)) << x << "," << y;
}

// The handle is asked for at every call: switched off, the styles give way to the Standard look
// at once, and the Office11 painter's borrowed parts with them.
TEST_F(ThemedNativePainter, SwitchingTheStylesOffFallsBackAtOnce) {
  // With the styles on, this painter draws the page area and the group box frame through the theme
  // too. That has to be shown first, or the empty records further down would prove nothing.
  EXPECT_EQ(Drawing([](P_& P, TkxCanvas* C) { P.DrawScrollBarPart(C, true, R, sbpPageUp, kxbsNormal); },
                    u"Office11"),
            std::vector<ThemeCall>({{u"ScrollBar", 4, 1, R}}));
  EXPECT_EQ(Drawing([](P_& P, TkxCanvas* C) { P.DrawGroupBoxFrame(C, R, true, kxgpTop); }, u"Office11"),
            std::vector<ThemeCall>({{u"Button", 4, 1, R}}));
  EXPECT_EQ(Get(u"Office11").GroupBoxTextColor(true, kxgpTop), TColor(RGB(4, 1, 3803 % 256)));

  // Nothing in this test sets the flag back; Register does so before the next one.
  FakeUxTheme::Active = FALSE;
  // Sent rather than posted, so the windows have handled the message by the time the call returns,
  // and the checks need no message loop.
  SendMessageW(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  for (const char16_t* painter : {u"Native", u"Office11"})
    EXPECT_TRUE(Drawing(
                    [](P_& P, TkxCanvas* C) {
                      // Three elements are drawn in one go, because a single themed background
                      // among them would already leave a record.
                      P.DrawButton(C, R, u"OK", kxbsDefault);
                      P.DrawScrollBarPart(C, true, R, sbpThumbnail, kxbsNormal);
                      P.DrawGroupBoxFrame(C, R, true, kxgpTop);
                    },
                    painter)
                    .empty());
  // With the styles on the border is 2 and a resize needs a redraw, as tested above. The different
  // answers here show that sizes and flags fall back as well, not just the drawing.
  EXPECT_EQ(Get(u"Native").ButtonBorderSize(kxbsDefault), 3);
  EXPECT_FALSE(Get(u"Native").NeedRedrawOnResize());
}

} // namespace
} // namespace painters_test
