// The painter sheets' rows. Rows draw through the painter they are given, so every painter's sheet
// shows the same operations in the same places.

#include "PainterSheets.h"

#include "testing/GdiBalance.h"

#include "foundation/kxGraphicsBitmaps.h"
#include "platform/rtl/DateTime.h"

namespace painters_test {
namespace {

// The font rows draw their texts with; null rows use the canvas's.
TFont* sheet_font = nullptr;

// Rows pick a state by cell number, often as I % 4, so the order here decides what each cell
// shows. It has to agree with kStateNames and with the row names that spell the states out.
const TkxButtonState kStates[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled};
// Becomes part of row names, and DrawSheet() writes those onto the sheet: changing a word here
// changes the pictures that are compared.
const char* const kStateNames = "normal, hot, pressed, disabled";

// Takes D off each side without looking at the size. A 48 by 32 cell inset by 3 leaves 42 by 26,
// but {5, 5, 6, 6} inset by 2 becomes {7, 7, 4, 4}, an inverted rectangle. The degenerate runs
// reach the painters with such results too.
TRect inset(const TRect& R, int D) {
  TRect result = R;
  result.Inflate(-D, -D);
  return result;
}

// Reads sheet_font when called, and the rows call it while drawing. A SheetFontScope therefore has
// to be alive at drawing time; building the sheets needs none.
TkxViewParams params(TColor AColor, TColor ATextColor = clBtnText) {
  return {nullptr, AColor, sheet_font, ATextColor};
}

// --- arrows, borders and buttons --------------------------------------------------------------------

Sheet buttons_sheet() {
  // Built in three steps, a fixed start, the rows for each arrow direction and the rest. The order
  // of insertion is the order from top to bottom on the sheet.
  std::vector<Row> rows = {
      {"DrawButton: normal, hot, pressed, disabled, default, focused",
       6,
       {},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // Six cells, but the last repeats the normal state: it differs only by the focus
         // rectangle drawn over it.
         const TkxButtonState states[] = {kxbsNormal,   kxbsHot,     kxbsPressed,
                                          kxbsDisabled, kxbsDefault, kxbsNormal};
         P.DrawButton(C, R, u"&OK", states[I]);
         // Drawn after the button, which would otherwise cover it. The painter itself says where
         // the focus belongs.
         if (I == 5) C->DrawFocusRect(P.ButtonFocusRect(C, R));
       }},
      {"DrawButton: colours, no border, word wrap",
       3,
       {},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // Each cell runs exactly one of the three calls: own colours with a border, no border,
         // and default colours with word wrap as the last argument.
         if (I == 0) P.DrawButton(C, R, u"Go", kxbsNormal, true, clYellow, clRed);
         if (I == 1) P.DrawButton(C, R, u"Go", kxbsHot, false);
         if (I == 2) P.DrawButton(C, R, u"Two lines", kxbsNormal, true, clDefault, clDefault, true);
       }},
      {"DrawArrow in a colour: up, down, left, right",
       4,
       {},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawArrow(C, R, TkxArrowDirection(I), clNavy); }},
  };
  // Indexed with the direction's value, so the words have to stand in the order of the
  // enumeration, beginning with adUp at 0.
  static const char* const names[] = {"up", "down", "left", "right"};
  for (int d = adUp; d <= adRight; ++d) {
    // Five cells for four states: cells 0 to 3 have the border, and cell 4 wraps round to normal
    // (4 % 4 = 0) without one.
    rows.push_back({std::string("DrawArrow ") + names[d] + ": " + kStateNames + ", no border",
                    5,
                    {16, 16},
                    [d](P_& P, TkxCanvas* C, const TRect& R, int I) {
                      // The direction is captured by value, since the row is drawn long after the
                      // loop variable is gone.
                      P.DrawArrow(C, R, kStates[I % 4], TkxArrowDirection(d), I < 4);
                    }});
  }
  for (int d = adUp; d <= adRight; ++d)
    rows.push_back({std::string("DrawScrollBarArrow ") + names[d] + ": " + kStateNames,
                    4,
                    {17, 17},
                    [d](P_& P, TkxCanvas* C, const TRect& R, int I) {
                      // The cell arrives in paper colour; the button face is laid down first so
                      // that the arrow stands on that ground wherever it leaves pixels alone.
                      C->FillRect(R, clBtnFace);
                      P.DrawScrollBarArrow(C, R, kStates[I], TkxArrowDirection(d));
                    }});
  const std::vector<Row> more = {
      {"DrawArrowBorder: normal, hot, pressed, disabled",
       4,
       {16, 16},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawArrowBorder(C, R, kStates[I]); }},
      {"DrawCollapseArrow: line width 1, 2, 3",
       3,
       {17, 17},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawCollapseArrow(C, R, clNavy, I + 1); }},
      {"DrawContainerBorder: none, single, thick, flat, 3D, ultra flat, Office11",
       7,
       {},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // The cell number is the border style itself, so seven cells walk through values 0 to 6.
         // Only the thick style is given a width of 2.
         P.DrawContainerBorder(C, R, TkxContainerBorderStyle(I), I == cbsThick ? 2 : 1, clNavy, kxBordersAll);
       }},
      {"DrawContainerBorder left and top: flat, 3D",
       2,
       {},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // Passes two of the four borders, to show how the sides that are left out meet those that
         // are drawn.
         P.DrawContainerBorder(C, R, I == 0 ? cbsFlat : cbs3D, 1, clNavy, {bLeft, bTop});
       }},
      {"DrawButtonCross: normal, hot, pressed, disabled",
       4,
       {16, 14},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         C->FillRect(R, clBtnFace);
         // The colour is asked from the painter for the same state that is drawn, so the row shows
         // the painter's own pairing of the two.
         P.DrawButtonCross(C, R, P.ButtonSymbolColor(kStates[I]), kStates[I]);
       }},
      {"DrawExpandButtonEx: 0, +90, -90, 180; expanded the same",
       8,
       {15, 15},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // The lower half of the cell number is the angle, the upper half the expanded flag: cell
         // 6 is expanded (6 >= 4) with angle value 2, the -90 of the caption.
         P.DrawExpandButtonEx(C, R, kxbsNormal, I >= 4, TkxRotationAngle(I % 4));
       }},
      {"DrawGroupExpandButton: normal, hot, pressed, disabled; expanded",
       5,
       {15, 15},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // Cell 4 is the expanded one and wraps round to the normal state.
         P.DrawGroupExpandButton(C, R, I == 4, kStates[I % 4]);
       }},
      {"DrawSmallExpandButton: collapsed, expanded, filled",
       3,
       {9, 9},
       [](P_& P, TkxCanvas* C, const TRect& R, int I) {
         // The filled cell stays collapsed, since only cell 1 is expanded; clDefault stands for no
         // fill colour of its own in the other two.
         P.DrawSmallExpandButton(C, R, I == 1, clNavy, I == 2 ? clYellow : clDefault);
       }},
  };
  // Appended last, which keeps the arrow rows between the first rows and these.
  rows.insert(rows.end(), more.begin(), more.end());
  // The size is that of one cell. A row whose area is empty gets the whole 44 by 30; the others
  // are centred in it by DrawSheet().
  return {"buttons", {44, 30}, rows};
}

// --- headers, footers and filter -------------------------------------------------------------------

Sheet headers_sheet() {
  return {"headers",
          {60, 28},
          {
              {"DrawHeader: normal, hot, pressed, disabled, centred, right with ellipsis",
               6,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // One alignment per cell, while the state comes from I % 4. The last two cells
                 // thus mix both: the centred one is normal (4 % 4 = 0), the right-aligned one is
                 // hot (5 % 4 = 1).
                 const TAlignment align[] = {taLeftJustify, taLeftJustify, taLeftJustify,
                                             taLeftJustify, taCenter,      taRightJustify};
                 // The header gets the whole cell as its bounds and a rectangle 2 pixels smaller
                 // on each side for its text. The long caption goes with the ellipsis flag, both
                 // in cell 5 only.
                 P.DrawHeader(C, R, inset(R, 2), {}, kxBordersAll, kStates[I % 4], align[I], vaCenter, false,
                              I == 5, I == 5 ? u"A long caption" : u"Name", sheet_font, clBtnText,
                              P.DefaultHeaderColor());
                 // Goes over the finished header, so it has to follow DrawHeader().
                 if (I == 2) P.DrawHeaderPressed(C, R);
               }},
              {"DrawHeaderEx, multi-line at the top",
               1,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int) {
                 // The flag after vaTop is the multi-line one, and the one after it the ellipsis,
                 // as in the row above.
                 P.DrawHeaderEx(C, R, inset(R, 1), {}, kxBordersAll, kxbsNormal, taCenter, vaTop, true, false,
                                u"Two lines", sheet_font, clNavy, clYellow);
               }},
              {"DrawHeaderControlSection: normal, hot, pressed, disabled",
               4,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 P.DrawHeaderControlSection(C, R, inset(R, 2), {}, kxBordersAll, kStates[I], taLeftJustify,
                                            vaCenter, false, false, u"Section", sheet_font, clBtnText,
                                            clBtnFace);
               }},
              {"DrawHeaderSeparator: indent 4 on yellow",
               1,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int) {
                 // The separator's rectangle is 6 pixels inside the cell, which leaves paper round
                 // it and shows where the indent of 4 begins.
                 P.DrawHeaderSeparator(C, inset(R, 6), 4, clNavy, params(clYellow));
               }},
              {"DrawGroupByBox: opaque, tiled, transparent",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // A 4 by 4 tile in yellow with a navy quarter at the top left, so that both the
                 // repeat and its starting point can be seen. It is local to the cell's drawing
                 // and must not be kept by anyone beyond the call.
                 TBitmap tile;
                 tile.SetPixelFormat(pf32bit);
                 tile.SetSize(4, 4);
                 tile.GetCanvas()->GetBrush()->SetColor(clYellow);
                 tile.GetCanvas()->FillRect({0, 0, 4, 4});
                 // The order matters: navy goes onto the finished yellow ground, which would
                 // otherwise cover it.
                 tile.GetCanvas()->GetBrush()->SetColor(clNavy);
                 tile.GetCanvas()->FillRect({0, 0, 2, 2});
                 // The flag and the bitmap together make the three cases: false is opaque, true
                 // with the tile is tiled, and true with a null bitmap is transparent.
                 P.DrawGroupByBox(C, R, I > 0, P.DefaultGroupByBoxColor(), I == 1 ? &tile : nullptr);
               }},
              {"DrawFilterPanel: opaque",
               1,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int) {
                 P.DrawFilterPanel(C, R, false, P.DefaultFilterBoxColor(), nullptr);
               }},
              {"LayoutViewDrawItem: normal, pressed",
               2,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 P.LayoutViewDrawItem(C, R, I == 0 ? kxbsNormal : kxbsPressed);
               }},
              {"LayoutViewDrawRecordCaption: normal, hot",
               2,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 P.LayoutViewDrawRecordCaption(C, R, kxgpTop, I == 0 ? kxbsNormal : kxbsHot);
               }},
              {"LayoutViewDrawRecordContent: normal, hot, no bottom",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Cell 2 is normal again and differs by its borders: the bottom one is missing,
                 // as when something joins on below.
                 P.LayoutViewDrawRecordContent(C, R, kxgpTop, I == 1 ? kxbsHot : kxbsNormal,
                                               I == 2 ? TkxBorders{bLeft, bTop, bRight} : kxBordersAll);
               }},
              {"LayoutViewDrawRecordExpandButton: normal, hot, pressed, disabled; expanded",
               5,
               {15, 15},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 P.LayoutViewDrawRecordExpandButton(C, R, kStates[I % 4], I == 4);
               }},
              {"DrawFooterCell: left, centre, right",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // The cast wraps the whole choice, giving left, centre and right for cells 0, 1
                 // and 2.
                 P.DrawFooterCell(C, R,
                                  TAlignment(I == 1   ? taCenter
                                             : I == 2 ? taRightJustify
                                                      : taLeftJustify),
                                  vaCenter, false, u"123", sheet_font, P.DefaultFooterTextColor(),
                                  P.DefaultFooterColor());
               }},
              {"DrawFooterPanel, DrawFooterSeparator",
               2,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 if (I == 0) P.DrawFooterPanel(C, R, params(P.DefaultFooterColor()), kxBordersAll);
                 // A strip one pixel high, 10 below the top of the cell; its size is set here and
                 // not taken from the cell.
                 if (I == 1) P.DrawFooterSeparator(C, {R.Left, R.Top + 10, R.Right, R.Top + 11});
               }},
              {"DrawFilterActivateButton: normal, hot, pressed, disabled; checked, checked disabled",
               6,
               {13, 13},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Checked starts at cell 4. Cells 4 and 5 name their states directly, because I %
                 // 4 would give normal and hot where the caption promises normal and disabled.
                 P.DrawFilterActivateButton(C, R,
                                            I < 4    ? kStates[I]
                                            : I == 4 ? kxbsNormal
                                                     : kxbsDisabled,
                                            I >= 4);
               }},
              {"DrawFilterCloseButton: normal, hot, pressed, disabled",
               4,
               {16, 14},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawFilterCloseButton(C, R, kStates[I]); }},
              {"DrawFilterSmartTag: normal, hot, pressed, parent hot; active normal, active hot",
               6,
               {10, 10},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Normal and hot occur twice on purpose: cells 4 and 5 repeat them with the
                 // active flag set.
                 const TkxFilterSmartTagState states[] = {fstsNormal,    fstsHot,    fstsPressed,
                                                          fstsParentHot, fstsNormal, fstsHot};
                 P.DrawFilterSmartTag(C, R, states[I], I >= 4);
               }},
          }};
}

// --- pop-up borders, hints, screen tips and indicators ------------------------------------------------

Sheet popups_sheet() {
  // Makes the drawing for two rows that differ in one flag. The inner function copies the flag, as
  // the parameter of the outer one is gone when the row is drawn.
  auto border = [](bool AClientEdge) {
    return [AClientEdge](P_& P, TkxCanvas* C, const TRect& R, int I) {
      // A modifiable copy, since R is const. The fill below uses the rectangle as the border call
      // leaves it, so the two calls cannot change places.
      TRect r = R;
      P.DrawEditPopupWindowBorder(C, r, TkxEditPopupBorderStyle(I), AClientEdge);
      C->FillRect(r, clWindow);
    };
  };
  // A row name that begins with dots continues the one above it, so such rows have to stay next to
  // each other.
  return {
      "popups",
      {48, 28},
      {
          {"DrawEditPopupWindowBorder: default, single, frame 3D, flat", 4, {}, border(false)},
          {"... with a client edge", 4, {}, border(true)},
          {"DrawWindowContent",
           1,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int) { P.DrawWindowContent(C, inset(R, 2)); }},
          {"DrawHintBackground: default, lime",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The same call with and without a colour: clDefault leaves the choice to the
             // painter.
             P.DrawHintBackground(C, R, I == 0 ? clDefault : clLime);
           }},
          {"ScreenTipDrawBackground, ScreenTipDrawFooterLine",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             if (I == 0) P.ScreenTipDrawBackground(C, R);
             if (I == 1) {
               // The footer line is shown on the hint colour, not on paper. The strip is 3 pixels
               // high and ends 2 pixels short of each side.
               C->FillRect(R, clInfoBk);
               P.ScreenTipDrawFooterLine(C, {R.Left + 2, R.Top + 10, R.Right - 2, R.Top + 13});
             }
           }},
          {"DrawIndicatorCustomizationMark",
           1,
           {16, 16},
           [](P_& P, TkxCanvas* C, const TRect& R, int) { P.DrawIndicatorCustomizationMark(C, R, clNavy); }},
          {"DrawIndicatorImage: none, arrow, edit, insert, multi-dot, multi-arrow, filter",
           7,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The cell number is cast to the kind, so the caption has to list the kinds in the
             // order of the enumeration. The two rows below count the same way.
             P.DrawIndicatorImage(C, R, TkxIndicatorKind(I));
           }},
          {"DrawIndicatorItem: the same kinds",
           7,
           {14, 20},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawIndicatorItem(C, R, TkxIndicatorKind(I), P.DefaultHeaderColor());
           }},
          {"DrawIndicatorItemEx: the same kinds",
           7,
           {14, 20},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawIndicatorItemEx(C, R, TkxIndicatorKind(I), clYellow);
           }},
      }};
}

// --- size grip, small buttons and pop-up panel ----------------------------------------------------------

void checker(TkxCanvas* C, const TRect& R) {
  // Squares of 4 pixels, cut off at the right and bottom edges: in a 17 by 17 area the last column
  // is 1 pixel wide. The colour is worked out from the distance to R's corner, so each cell starts
  // with silver at the top left wherever it lies: 4 pixels to the right gives (4 + 0) / 4 = 1,
  // odd, so white. Neither loop runs for an empty or inverted rectangle.
  for (int y = R.Top; y < R.Bottom; y += 4)
    for (int x = R.Left; x < R.Right; x += 4)
      C->FillRect({x, y, std::min<int>(x + 4, R.Right), std::min<int>(y + 4, R.Bottom)},
                  ((x - R.Left + y - R.Top) / 4) % 2 ? clWhite : clSilver);
}

Sheet scroll_bars_sheet() {
  return {"scrollbars",
          {64, 40},
          {
              {"DrawSizeGrip over the canvas: bottom right, top left, top right, bottom left; on yellow, on "
               "the brush",
               6,
               {17, 17},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // The pattern goes under the grip so that the first four cells, drawn with
                 // clNone, reveal which pixels are left as they were.
                 checker(C, R);
                 const TqxCorner corners[] = {coBottomRight, coTopLeft, coTopRight, coBottomLeft};
                 // For the last cell alone: it passes clDefault, and the aqua brush shows whether
                 // the grip takes its ground from the canvas.
                 if (I == 5) C->SetBrushColor(clAqua);
                 // Three grounds in one choice: clNone for cells 0 to 3, yellow for 4, clDefault
                 // for 5. The corner wraps round, so cell 4 is at the bottom right again and cell
                 // 5 at the top left.
                 P.DrawSizeGrip(C, R, I < 4 ? clNone : I == 4 ? clYellow : clDefault, corners[I % 4]);
               }},
              {"DrawSmallButton: normal, hot, pressed, disabled",
               4,
               {14, 15},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawSmallButton(C, R, kStates[I]); }},
              {"DrawSmallCloseButton: normal, hot, pressed, disabled",
               4,
               {14, 15},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawSmallCloseButton(C, R, kStates[I]); }},
              {"DrawPopupPanelBand at the bottom, close normal, hot, pressed; at the top",
               4,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // The corner decides the side the panel lies on: cells 0 to 2 have it at the
                 // bottom, cell 3 at the top.
                 const TqxCorner corner = I == 3 ? coTopLeft : coBottomRight;
                 // client goes in as the whole cell; the other three are filled by the calculation
                 // and passed on to the band. The calculation therefore has to come before both
                 // drawing calls.
                 TRect client = R, panel, grip, close;
                 P.CalculatePopupPanelClientRect(client, panel, grip, close, corner, {}, {});
                 C->FillRect(client, clWindow);
                 // Used as four widths, not as a place: one pixel on the side that faces the
                 // client area, the top of a panel at the bottom and the bottom of a panel at the
                 // top.
                 const TRect borders = I == 3 ? TRect{0, 0, 0, 1} : TRect{0, 1, 0, 0};
                 // kStates[I % 3] gives the close button normal, hot and pressed, and normal once
                 // more for the panel at the top.
                 P.DrawPopupPanelBand(C, panel, grip, close, corner, kStates[I % 3], borders, clNavy, true,
                                      true);
               }},
          }};
}

// --- check boxes and radio buttons ------------------------------------------------------------------------

Sheet check_boxes_sheet(bool ABasePainter) {
  // The flag chooses between one radio row for the painter itself and one for each look-and-feel
  // kind; the other rows are the same in both cases.
  std::vector<Row> rows;
  const char* const checks[] = {"unchecked", "checked", "grayed"};
  // The loop value serves as index into the names and as the check state, so the names have to
  // keep the order unchecked, checked, grayed.
  for (int check = cbsUnchecked; check <= cbsGrayed; ++check)
    rows.push_back({std::string("DrawCheckButton ") + checks[check] + ": " + kStateNames,
                    4,
                    {13, 13},
                    [check](P_& P, TkxCanvas* C, const TRect& R, int I) {
                      P.DrawCheckButton(C, R, kStates[I], TkxCheckBoxState(check));
                    }});
  rows.push_back(
      {"DrawCheck with a clear brush, in red", 1, {9, 9}, [](P_& P, TkxCanvas* C, const TRect& R, int) {
         // With a clear brush, the check has no background of its own to paint. The style is not
         // put back here: DrawSheet() encloses each cell in SaveState() and RestoreState().
         C->GetBrush()->SetStyle(bsClear);
         P.DrawCheck(C, R, kxbsNormal, true, clRed);
       }});
  // Shared by both kinds of radio rows; it describes the eight cells of the function below.
  const char* const radioStates =
      ": normal, hot, pressed, disabled, checked, checked disabled, focused, designing";
  // Eight cells from one number: 0 to 3 are the plain states, 4 is checked, 5 checked and
  // disabled, 6 focused, 7 designing. The painter gets a point and no size, so the row's 12 by 12
  // area only serves to place the image.
  auto radio = [](P_& P, TkxCanvas* C, const TRect& R, int I) {
    const TkxButtonState state = I < 4 ? kStates[I] : I == 5 ? kxbsDisabled : kxbsNormal;
    P.DrawRadioButton(C, R.Left, R.Top, state, I == 4 || I == 5, I == 6, clDefault, I == 7);
  };
  // The base painter shows the images of every kind; a concrete painter its own.
  if (!ABasePainter) rows.push_back({std::string("DrawRadioButton") + radioStates, 8, {12, 12}, radio});
  // Indexed with the kind's value, from lfFlat on, and so bound to that order.
  const char* const kinds[] = {"Flat", "Standard", "UltraFlat", "Office11"};
  // The flag is part of the loop's condition: for a concrete painter the loop ends before its
  // first round, for the base painter it adds a row of 8 cells per kind.
  for (int kind = lfFlat; ABasePainter && kind <= lfOffice11; ++kind)
    rows.push_back({std::string("DrawRadioButton ") + kinds[kind] + radioStates,
                    8,
                    {12, 12},
                    [kind, radio](P_&, TkxCanvas* C, const TRect& R, int I) {
                      // The painter handed to the row is ignored here. Each cell makes its own for
                      // the kind, through the map from kind to style, and drops it after drawing.
                      StyledPainter painter(kxLookAndFeelStyleMap[kind]);
                      radio(painter, C, R, I);
                    }});
  rows.push_back({"DrawRadioButton on a yellow brush: unchecked, checked",
                  2,
                  {12, 12},
                  [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                    // The same images on a ground that differs from the paper, which shows the
                    // pixels round the circle.
                    P.DrawRadioButton(C, R.Left, R.Top, kxbsNormal, I == 1, false, clYellow);
                  }});
  return {"checkboxes", {28, 28}, rows};
}

// --- scheduler, clock, navigators and progress bar -------------------------------------------------------

Sheet scheduler_sheet() {
  // As with the pop-up borders, one flag is copied into the function that is returned, so that two
  // rows can share the code.
  auto navigation = [](bool ACollapsed) {
    return [ACollapsed](P_& P, TkxCanvas* C, const TRect& R, int I) {
      // The first four cells are the previous button and the last four the next one, each half
      // running through the four states.
      const bool next = I >= 4;
      TRect bounds = R, text, arrow;
      // Has to come before the drawing: it takes the cell as bounds and settles the button, text
      // and arrow rectangles that the next call uses.
      P.CalculateSchedulerNavigationButtonRects(next, ACollapsed, {30, 12}, {30, 12}, bounds, text, arrow);
      P.DrawSchedulerNavigationButton(C, bounds, next, kStates[I % 4], next ? u"Next" : u"Prev", text, arrow);
    };
  };
  // The cells are 96 high for the navigation buttons, whose area is 90; the lower rows are centred
  // in the same height.
  return {"scheduler",
          {64, 96},
          {
              {"DrawMonthHeader: no arrows, left, right, both",
               4,
               {64, 20},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Starts empty and gains an arrow by cell: 1 gets left, 2 gets right, and 3 meets
                 // both conditions.
                 TkxArrowDirections arrows;
                 if (I == 1 || I == 3) arrows.Include(adLeft);
                 if (I >= 2) arrows.Include(adRight);
                 P.DrawMonthHeader(C, R, u"May", {}, params(P.DefaultHeaderColor()), arrows, 0);
               }},
              {"DrawSchedulerEventProgress: filled, transparent; ...Group; ...Milestone",
               4,
               {40, 16},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // The progress rectangle runs from 2 to 20 pixels, so 18 of the area's 40 are
                 // filled and both parts of the bar can be seen.
                 if (I < 2)
                   P.DrawSchedulerEventProgress(C, R, {R.Left + 2, R.Top + 2, R.Left + 20, R.Bottom - 2},
                                                params(clYellow), I == 1);
                 if (I == 2) P.DrawSchedulerGroup(C, R, clYellow);
                 if (I == 3) P.DrawSchedulerMilestone(C, R);
               }},
              {"DrawSchedulerNavigationButton previous, next: normal, hot, pressed, disabled",
               8,
               {20, 90},
               navigation(false)},
              {"... collapsed", 8, {20, 90}, navigation(true)},
              {"DrawSchedulerNavigatorButton, DrawNavigatorButton: normal, hot, pressed, disabled",
               8,
               {17, 19},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Two operations share a row to be seen side by side; I - 4 starts the states
                 // afresh for the second.
                 if (I < 4)
                   P.DrawSchedulerNavigatorButton(C, R, kStates[I]);
                 else
                   P.DrawNavigatorButton(C, R, kStates[I - 4], clYellow);
               }},
              {"DrawNavigatorButtonGlyph: enabled, disabled",
               2,
               {11, 11},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 C->FillRect(R, clBtnFace);
                 // The glyph is image 0 of the indicator images, and it alone is drawn; hence the
                 // button face laid under it.
                 P.DrawNavigatorButtonGlyph(C, IndicatorImages(), 0, R, I == 0, false);
               }},
              {"DrawClock: 3:00:00, 10:10:30, 21:45:15 on yellow",
               3,
               {64, 64},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Three times with the hands well apart; the last is after noon, so its hour lies
                 // beyond the 12 of a dial.
                 const TDateTime times[] = {EncodeTime(3, 0, 0, 0), EncodeTime(10, 10, 30, 0),
                                            EncodeTime(21, 45, 15, 0)};
                 P.DrawClock(C, R, times[I], I == 2 ? clYellow : clWhite);
               }},
              {"DrawDateNavigatorDateHeader",
               1,
               {60, 16},
               [](P_& P, TkxCanvas* C, const TRect& R, int) {
                 // A copy that the call may change; the text then goes into whatever rectangle it
                 // leaves.
                 TRect r = R;
                 P.DrawDateNavigatorDateHeader(C, r);
                 // The brush is cleared so that the text does not paint a box over the header just
                 // drawn.
                 C->GetBrush()->SetStyle(bsClear);
                 C->DrawTexT(u"Mon", r, kxAlignHCenter | kxAlignVCenter | kxSingleLine);
               }},
              {"DrawProgressBarText: solid, inverted over a half chunk, vertical",
               3,
               {60, 20},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // DrawProgressBarText() is given no font, so the canvas has to carry it. Without
                 // a scope the pointer is null and the canvas keeps its own.
                 if (sheet_font) C->SetFont(sheet_font);
                 C->FillRect(R, clWindow);
                 // The left half of the bar, 30 of 60 pixels. The horizontal text starts at 16,
                 // left of that edge, so that it can run from the chunk onto the window colour.
                 const TRect chunk{R.Left, R.Top, R.Left + R.Width() / 2, R.Bottom};
                 C->FillRect(chunk, clNavy);
                 // Only the text turns in the vertical case: it gets a strip 16 pixels wide, while
                 // the chunk stays the left half.
                 if (I == 2)
                   P.DrawProgressBarText(C, true, false, u"42", {R.Left + 20, R.Top, R.Left + 36, R.Bottom},
                                         R, chunk);
                 else
                   P.DrawProgressBarText(C, false, I == 0, u"50 %",
                                         {R.Left + 16, R.Top + 3, R.Right, R.Bottom}, R, chunk, clRed);
               }},
          }};
}

// --- group box, label line, panel, track bar, splitter, print preview ------------------------------------

Sheet panels_sheet() {
  return {"panels",
          {48, 32},
          {
              {"DrawGroupBoxExpandButton: normal, hot, pressed, disabled; expanded at +90",
               5,
               {15, 15},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Cell 4 changes two things at once, expanded and turned by 90 degrees, in the
                 // normal state.
                 P.DrawGroupBoxExpandButton(C, R, kStates[I % 4], I == 4, I == 4 ? raPlus90 : ra0);
               }},
              {"DrawLabelLine: horizontal, vertical, navy and yellow",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Lines are 2 pixels thick, placed at the cell's centre and kept 4 pixels from
                 // its ends.
                 const TPoint m = R.CenterPoint();
                 if (I == 1)
                   P.DrawLabelLine(C, {m.X, R.Top + 4, m.X + 2, R.Bottom - 4}, clDefault, clDefault, true);
                 else
                   P.DrawLabelLine(C, {R.Left + 4, m.Y, R.Right - 4, m.Y + 2}, I == 2 ? clNavy : clDefault,
                                   I == 2 ? clYellow : clDefault, false);
               }},
              {"DrawPanelContent",
               1,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int) { P.DrawPanelContent(C, inset(R, 3), true); }},
              {"DrawTrackBarTrack",
               1,
               {40, 6},
               [](P_& P, TkxCanvas* C, const TRect& R, int) {
                 // The cell is given as both rectangles.
                 P.DrawTrackBarTrack(C, R, R, false, true, true, clWindow);
               }},
              {"DrawTrackBarThumb horizontal: up, down, both; vertical: up, down, both",
               6,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // Cells 0 to 2 are horizontal, 3 to 5 vertical; I % 3 then runs through the tick
                 // sides in each half.
                 const bool horizontal = I < 3;
                 const TPoint m = R.CenterPoint();
                 // The extra pixel on one side gives an odd thickness of 11, hence a middle pixel
                 // for the thumb's point; the length is 20. The vertical thumb is the same with
                 // the axes exchanged.
                 const TRect thumb = horizontal ? TRect{m.X - 5, m.Y - 10, m.X + 6, m.Y + 10}
                                                : TRect{m.X - 10, m.Y - 5, m.X + 10, m.Y + 6};
                 P.DrawTrackBarThumb(C, thumb, kxbsNormal, horizontal, TkxTrackBarTicksAlign(I % 3), clNavy);
               }},
              {"DrawSplitter: horizontal, vertical, highlighted and clicked",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // A bar 6 pixels thick across the middle of the cell; the last flag of the calls
                 // is true for a horizontal one. Cell 2 sets highlighted and clicked together.
                 const TPoint m = R.CenterPoint();
                 if (I == 1)
                   P.DrawSplitter(C, {m.X - 3, R.Top, m.X + 3, R.Bottom}, false, false, false);
                 else
                   P.DrawSplitter(C, {R.Left, m.Y - 3, R.Right, m.Y + 3}, I == 2, I == 2, true);
               }},
              {"DrawLayoutControlBackground, DrawScrollBoxBackground, DrawPrintPreviewBackground",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 if (I == 0) P.DrawLayoutControlBackground(C, inset(R, 3));
                 if (I == 1) P.DrawScrollBoxBackground(C, inset(R, 3), clYellow);
                 if (I == 2) P.DrawPrintPreviewBackground(C, inset(R, 3));
               }},
              {"DrawPrintPreviewPageBackground: unselected, selected, without content",
               3,
               {},
               [](P_& P, TkxCanvas* C, const TRect& R, int I) {
                 // The page is 4 inside the cell. Its content leaves 2 more pixels at the right
                 // and bottom and is then inset by 3: in a 48 by 32 cell, the page is {4, 4, 44,
                 // 28} and the content {7, 7, 39, 23}.
                 const TRect border = inset(R, 4);
                 P.DrawPrintPreviewPageBackground(
                     C, border, inset({border.Left, border.Top, border.Right - 2, border.Bottom - 2}, 3),
                     I == 1, I != 2);
               }},
          }};
}

// --- message box, breadcrumb, drop-down list, alert window, gallery, bevel --------------------------------

Sheet misc_sheet() {
  // The order of the cells in the breadcrumb rows, as named in crumbStates below. It is not that
  // of kStates: focused comes second.
  const TqxBreadcrumbEditButtonState crumbs[] = {qxbcbsNormal, qxbcbsFocused, qxbcbsHot, qxbcbsPressed,
                                                 qxbcbsDisabled};
  // Turns a drawing function that takes a state into one that takes a cell number. The parameter
  // is a plain function pointer, so only lambdas without captures fit. The result holds its own
  // copies of the array and the pointer, which lets the rows outlive this function.
  auto crumb = [crumbs](void (*ADraw)(P_&, TkxCanvas*, const TRect&, TqxBreadcrumbEditButtonState)) {
    return [crumbs, ADraw](P_& P, TkxCanvas* C, const TRect& R, int I) { ADraw(P, C, R, crumbs[I]); };
  };
  const char* const crumbStates = ": normal, focused, hot, pressed, disabled";
  // Flags by cell: 0 focused, 1 checked, 2 checked and hover, 3 checked and pressed, 4 hover, 5
  // pressed. Two rows use it with the same numbers, so their cells can be compared one below the
  // other.
  auto gallery = [](P_& P, TkxCanvas* C, const TRect& R, int I, bool AColor) {
    TqxGalleryItemViewState s;
    s.Focused = I == 0;
    s.Checked = I >= 1 && I <= 3;
    s.Hover = I == 2 || I == 4;
    s.Pressed = I == 3 || I == 5;
    // Both kinds of selection start from white instead of paper.
    C->FillRect(R, clWhite);
    if (AColor)
      P.DrawColorGalleryItemSelection(C, R, s);
    else
      P.DrawGalleryItemSelection(C, R, s);
  };
  return {
      "misc",
      {56, 28},
      {
          {"DrawMessageBox: no colour, yellow",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawMessageBox(C, R, u"Empty", sheet_font, I == 0 ? clNone : clYellow);
           }},
          {"DrawBreadcrumbEditBorders: all, left and top",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The second cell leaves out the right and bottom borders.
             P.DrawBreadcrumbEditBorders(C, R, I == 0 ? kxBordersAll : TkxBorders{bLeft, bTop}, qxbcsNormal);
           }},
          {std::string("DrawBreadcrumbEditButton") + crumbStates,
           5,
           {},
           crumb([](P_& P, TkxCanvas* C, const TRect& R, TqxBreadcrumbEditButtonState S) {
             P.DrawBreadcrumbEditButton(C, R, S, false, false);
           })},
          {"DrawBreadcrumbEditDropDownButton in the editor",
           5,
           {16, 20},
           crumb([](P_& P, TkxCanvas* C, const TRect& R, TqxBreadcrumbEditButtonState S) {
             P.DrawBreadcrumbEditDropDownButton(C, R, S, true);
           })},
          {"... outside it, with its glyph",
           5,
           {16, 20},
           crumb([](P_& P, TkxCanvas* C, const TRect& R, TqxBreadcrumbEditButtonState S) {
             P.DrawBreadcrumbEditDropDownButton(C, R, S, false);
             // The glyph is a separate operation and goes over the button, so it comes second.
             P.DrawBreadcrumbEditDropDownButtonGlyph(C, R, S, false);
           })},
          {"DrawBreadcrumbEditNode with delimiter, with its glyph",
           5,
           {},
           crumb([](P_& P, TkxCanvas* C, const TRect& R, TqxBreadcrumbEditButtonState S) {
             // The cell is shared out: the last 16 pixels go to the delimiter and the rest, 40 of
             // 56, to the node. The delimiter's glyph uses the delimiter's rectangle and follows
             // it.
             P.DrawBreadcrumbEditNode(C, {R.Left, R.Top, R.Right - 16, R.Bottom}, S, true);
             P.DrawBreadcrumbEditNodeDelimiter(C, {R.Right - 16, R.Top, R.Right, R.Bottom}, S);
             P.DrawBreadcrumbEditNodeDelimiterGlyph(C, {R.Right - 16, R.Top, R.Right, R.Bottom}, S);
           })},
          {"DrawBreadcrumbEditNodeMoreButtonGlyph",
           5,
           {16, 16},
           crumb([](P_& P, TkxCanvas* C, const TRect& R, TqxBreadcrumbEditButtonState S) {
             P.DrawBreadcrumbEditNodeMoreButtonGlyph(C, R, S);
           })},
          {"DrawBreadcrumbEditProgressChunk",
           1,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int) {
             P.DrawBreadcrumbEditProgressChunk(C, {R.Left, R.Top, R.Left + R.Width() / 2, R.Bottom});
           }},
          {"DrawDropDownListBoxBackground: borders, none; selection; separator",
           4,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // Cells 0 and 1 differ by the border flag alone; the selection is shown without a
             // background.
             if (I < 2) P.DrawDropDownListBoxBackground(C, R, I == 0);
             if (I == 2) P.DrawDropDownListBoxSelection(C, inset(R, 3), {});
             if (I == 3) {
               // The separator needs the list's background beneath it to be judged, and so is
               // drawn after it.
               P.DrawDropDownListBoxBackground(C, R, false);
               P.DrawDropDownListBoxSeparator(C, R, {});
             }
           }},
          {"DrawAlertWindowBackground, DrawAlertWindowNavigationPanel",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             if (I == 0) P.DrawAlertWindowBackground(C, R);
             if (I == 1) P.DrawAlertWindowNavigationPanel(C, inset(R, 2));
           }},
          {"DrawAlertWindowButton: close, pin, drop-down, previous, next, custom; pin down",
           7,
           {16, 16},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // Cells 0 to 5 cast the number to the kind. Cell 6 goes back to the pin and sets the
             // last flag, which shows it held down.
             P.DrawAlertWindowButton(C, R, kxbsNormal, I == 6 ? awbkPin : TqxAlertWindowButtonKind(I),
                                     I == 6);
           }},
          {"DrawAlertWindowButton close: normal, hot, pressed, disabled",
           4,
           {16, 16},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawAlertWindowButton(C, R, kStates[I], awbkClose);
           }},
          {"DrawPin: pinned, lying",
           2,
           {20, 20},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawPin(C, R, clNavy, I == 0); }},
          {"DrawGalleryBackground, ...GroupHeader, ...ItemImageFrame",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             if (I == 0) P.DrawGalleryBackground(C, R);
             // The header's text gets a rectangle 2 pixels inside its bounds, and a caption long
             // enough to press on it.
             if (I == 1) P.DrawGalleryGroupHeader(C, R, inset(R, 2), u"A long group", sheet_font, clBtnText);
             if (I == 2) P.DrawGalleryItemImageFrame(C, inset(R, 3));
           }},
          {"DrawGalleryItemSelection: focused; checked: plain, hover, pressed; hover; pressed",
           6,
           {},
           [gallery](P_& P, TkxCanvas* C, const TRect& R, int I) { gallery(P, C, R, I, false); }},
          {"DrawColorGalleryItemSelection: the same",
           6,
           {},
           [gallery](P_& P, TkxCanvas* C, const TRect& R, int I) { gallery(P, C, R, I, true); }},
          {"DrawBevelShape lowered: none, box, frame, top, bottom, left, right, centred",
           9,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The cell number is the shape, so new shapes need a larger cell count here and in
             // the raised row below.
             P.DrawBevelShape(C, inset(R, 3), TqxBevelShape(I), qxbsLowered);
           }},
          {"DrawBevelShape raised",
           9,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawBevelShape(C, inset(R, 3), TqxBevelShape(I), qxbsRaised);
           }},
          {"DrawBevelFrame, DrawBevelLine with one colour",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             if (I == 0) P.DrawBevelFrame(C, inset(R, 3), clNavy, clNone, false);
             // The larger inset turns the 56 by 28 cell into 40 by 12, a flatter rectangle for the
             // line than the frame has.
             if (I == 1) P.DrawBevelLine(C, inset(R, 8), clNavy, clNone, false);
           }},
      }};
}

// --- borders and parts the base painter leaves to the concrete painters ---------------------------

TRect centered(const TRect& R, int AWidth, int AHeight) {
  // R gives only the position; the result has the requested size even if that is larger than R. An
  // odd remainder goes to the right and bottom: 15 in a width of 44 leaves 29, so 14 before and 15
  // after. For {5, 5, 6, 6} and a width of 17 the left edge is 5 + (1 - 17) / 2 = -3.
  const int left = R.Left + (R.Width() - AWidth) / 2, top = R.Top + (R.Height() - AHeight) / 2;
  return {left, top, left + AWidth, top + AHeight};
}

// The strip of one border of R, AWidth wide.
TRect border_strip(const TRect& R, TkxBorder ABorder, int AWidth) {
  // Each strip has the full length of its side, so neighbouring strips overlap in the corners,
  // where the one drawn last stays visible. The bottom border is the default case.
  switch (ABorder) {
  case bLeft:
    return {R.Left, R.Top, R.Left + AWidth, R.Bottom};
  case bTop:
    return {R.Left, R.Top, R.Right, R.Top + AWidth};
  case bRight:
    return {R.Right - AWidth, R.Top, R.Right, R.Bottom};
  default:
    return {R.Left, R.Bottom - AWidth, R.Right, R.Bottom};
  }
}

// One row for one part of the scroll bar. The name serves the caption; the part itself is captured
// by value for the time of drawing.
Row scroll_bar_part_row(const char* AName, TkxScrollBarPart APart) {
  return {std::string("DrawScrollBarPart ") + AName + ": horizontal, vertical; each " + kStateNames,
          8,
          {},
          [APart](P_& P, TkxCanvas* C, const TRect& R, int I) {
            const bool horizontal = I < 4;
            // Line buttons are square, 17 by 17; the thumb and the page areas get 36 along the bar
            // so that their direction shows.
            const int length = APart == sbpLineUp || APart == sbpLineDown ? 17 : 36;
            // Width and height change places for the vertical cells. Cell 6, for example, is
            // vertical (6 >= 4) and pressed (6 % 4 = 2).
            P.DrawScrollBarPart(C, horizontal, horizontal ? centered(R, length, 17) : centered(R, 17, length),
                                APart, kStates[I % 4]);
          }};
}

Sheet parts_sheet() {
  // Five states with default in front, unlike kStates. The row that uses the array captures a copy
  // of it, because the array ends with this function.
  const TkxButtonState buttonStates[] = {kxbsDefault, kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled};
  return {
      "parts",
      {48, 40},
      {
          {"DrawBorder; DrawSeparator horizontal, vertical",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             if (I == 0)
               P.DrawBorder(C, inset(R, 4));
             else
               P.DrawSeparator(C, inset(R, 4), I == 2);
           }},
          {"DrawButtonBorder: default, normal, hot, pressed, disabled",
           5,
           {30, 22},
           [buttonStates](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawButtonBorder(C, R, buttonStates[I]);
           }},
          {"DrawExpandButton: collapsed, expanded; on yellow",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The painter names its own size, so each concrete painter's button appears as large
             // as it wants to be, in the middle of the cell.
             const int size = P.ExpandButtonSize();
             // The yellow has to be there before the button, which is told the same colour as its
             // background.
             if (I == 2) C->FillRect(inset(R, 8), clYellow);
             P.DrawExpandButton(C, centered(R, size, size), I == 1, I == 2 ? clYellow : clDefault);
           }},
          {"DrawHeaderBorder: alone, left neighbour, right neighbour, both; left and top borders only",
           5,
           {40, 20},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // Neighbours per cell; the fifth has none, like the first, and differs by its
             // borders.
             const TkxNeighbors neighbours[] = {{}, {nLeft}, {nRight}, {nLeft, nRight}, {}};
             // The operation draws borders, so the header's own colour is filled in first to show
             // them on their usual ground.
             C->FillRect(R, P.DefaultHeaderColor());
             P.DrawHeaderBorder(C, R, neighbours[I], I == 4 ? TkxBorders{bLeft, bTop} : kxBordersAll);
           }},
          {std::string("DrawHeaderControlSectionBorder: ") + kStateNames,
           4,
           {40, 20},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             C->FillRect(R, clBtnFace);
             P.DrawHeaderControlSectionBorder(C, R, kxBordersAll, kStates[I]);
           }},
          {"DrawSortingMark up, down; DrawSummarySortingMark up, down",
           4,
           {16, 16},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             C->FillRect(R, P.DefaultHeaderColor());
             if (I < 2)
               P.DrawSortingMark(C, R, I == 0);
             else
               P.DrawSummarySortingMark(C, R, I == 2);
           }},
          {"DrawFooterBorder, DrawFooterCellBorder, DrawFooterBorderEx right and bottom",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The fill and the border use the same inset rectangle, which makes a border that
             // strays outside visible against the paper.
             const TRect r = inset(R, 4);
             C->FillRect(r, P.DefaultFooterColor());
             if (I == 0) P.DrawFooterBorder(C, r);
             if (I == 1) P.DrawFooterCellBorder(C, r);
             if (I == 2) P.DrawFooterBorderEx(C, r, {bRight, bBottom});
           }},
          {std::string("DrawFilterDropDownButton: ") + kStateNames + "; filter active",
           5,
           {15, 18},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawFilterDropDownButton(C, R, kStates[I % 4], I == 4);
           }},
          {std::string("DrawTab: ") + kStateNames + "; vertical",
           5,
           {40, 22},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The vertical tab is higher than the row's 40 by 22 area: centring 36 in 22 starts 7
             // pixels above it. The area itself begins 9 pixels down in the 40-high cell, so the
             // tab covers 2 to 38 and stays inside.
             const bool vertical = I == 4;
             P.DrawTab(C, vertical ? centered(R, 22, 36) : R, kxBordersAll, u"Tab", kStates[I % 4], vertical,
                       sheet_font, P.DefaultTabTextColor(), P.DefaultTabColor());
           }},
          {"DrawTabBorder of a tab: horizontal, without bottom; vertical, without right",
           4,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             const bool vertical = I >= 2;
             const TRect tab = inset(R, 6);
             // The set has two uses: it decides which strips are drawn, and each call gets it
             // whole, so a border knows which others are present.
             TkxBorders borders = kxBordersAll;
             if (I == 1) borders.Exclude(bBottom);
             if (I == 3) borders.Exclude(bRight);
             C->FillRect(tab, P.DefaultTabColor());
             // Left, top, right, bottom: the strips share corner pixels, so another order could
             // give another picture.
             for (TkxBorder border : {bLeft, bTop, bRight, bBottom})
               if (borders.Contains(border))
                 P.DrawTabBorder(C, border_strip(tab, border, P.TabBorderSize(vertical)), border, borders,
                                 vertical);
           }},
          {"DrawTabsRoot: horizontal, vertical; left and top only",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             P.DrawTabsRoot(C, inset(R, 5), I == 2 ? TkxBorders{bLeft, bTop} : kxBordersAll, I == 1);
           }},
          scroll_bar_part_row("line up", sbpLineUp),
          scroll_bar_part_row("line down", sbpLineDown),
          scroll_bar_part_row("thumb", sbpThumbnail),
          scroll_bar_part_row("page up", sbpPageUp),
          scroll_bar_part_row("page down", sbpPageDown),
          {"DrawScrollBarBackground horizontal, vertical; DrawSliderButton up, down, left, right",
           6,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The slider's direction is counted from cell 2 on: I - 2 gives 0 to 3 for up, down,
             // left and right.
             if (I < 2)
               P.DrawScrollBarBackground(C, I == 0 ? centered(R, 36, 17) : centered(R, 17, 36), I == 0);
             else
               P.DrawSliderButton(C, centered(R, 17, 17), TkxArrowDirection(I - 2), kxbsNormal);
           }},
          {std::string("DrawCheckBorder: ") + kStateNames,
           4,
           {13, 13},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawCheckBorder(C, R, kStates[I]); }},
          {"DrawSchedulerBorder; DrawSchedulerSplitterBorder horizontal, vertical",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The splitters are 8 pixels thick about the centre and end 6 pixels before the edges
             // of the cell; the last flag is true for the horizontal one.
             const TPoint m = R.CenterPoint();
             if (I == 0) P.DrawSchedulerBorder(C, inset(R, 4));
             if (I == 1)
               P.DrawSchedulerSplitterBorder(C, {R.Left + 6, m.Y - 4, R.Right - 6, m.Y + 4}, params(clYellow),
                                             true);
             if (I == 2)
               P.DrawSchedulerSplitterBorder(C, {m.X - 4, R.Top + 6, m.X + 4, R.Bottom - 6}, params(clYellow),
                                             false);
           }},
          {"DrawNavigatorBorder: unselected, selected",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) { P.DrawNavigatorBorder(C, inset(R, 4), I == 1); }},
          {"DrawGroupBoxFrame: enabled, disabled; left and top only",
           3,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // Disabled is cell 1 alone; cell 2 is enabled again with two borders.
             P.DrawGroupBoxFrame(C, inset(R, 4), I != 1, kxgpTop,
                                 I == 2 ? TkxBorders{bLeft, bTop} : kxBordersAll);
           }},
          {"DrawPanelBackground: yellow; yellow to navy",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // A default second colour stands for a plain fill; navy makes the two-colour case.
             P.DrawPanelBackground(C, nullptr, inset(R, 4), clYellow, I == 1 ? clNavy : clDefault);
           }},
          {"DrawTrackBarTrackBounds, DrawTrackBarThumbBorderBoth",
           2,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The sizes are those that the panels sheet uses for the whole track, 40 by 6, and
             // for the horizontal thumb, 11 by 20, so the parts can be compared with the complete
             // drawings.
             if (I == 0)
               P.DrawTrackBarTrackBounds(C, centered(R, 40, 6));
             else
               P.DrawTrackBarThumbBorderBoth(C, centered(R, 11, 20));
           }},
          {"DrawBreadcrumbEditButtonAreaSeparator: normal, focused, hot, disabled; ...ProgressChunkOverlay",
           5,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int I) {
             // The first four cells cast their number to the state; the fifth belongs to the other
             // operation named in the caption.
             if (I < 4)
               P.DrawBreadcrumbEditButtonAreaSeparator(C, inset(R, 4), TqxBreadcrumbEditState(I));
             else
               P.DrawBreadcrumbEditProgressChunkOverlay(C, inset(R, 4));
           }},
          {"DrawDropDownListBoxGutterBackground",
           1,
           {},
           [](P_& P, TkxCanvas* C, const TRect& R, int) {
             P.DrawDropDownListBoxGutterBackground(C, {R.Left + 4, R.Top + 4, R.Left + 24, R.Bottom - 4});
           }},
      }};
}

// Paper lies under each cell, and the gap colour shows as lines one pixel wide between them, so a
// drawing that leaves its cell marks a line or a neighbour.
constexpr TColor kPaper = static_cast<TColor>(0xF4ECE4), kGap = static_cast<TColor>(0x909090);
constexpr int kLabelWidth = 280;

// The widest row sets the width for the whole sheet; shorter rows leave the gap colour at their
// end. Without rows the answer is 1, not 0.
int column_count(const Sheet& ASheet) {
  int columns = 1;
  for (const Row& row : ASheet.Rows) columns = std::max(columns, row.Cells);
  return columns;
}

} // namespace

// The tests in PainterSheetTest.cpp pick sheets by position, so a new one belongs at the end. Rows
// are built anew on each call and hold no font; they look it up when they draw.
std::vector<Sheet> PainterSheets(bool ABasePainter) {
  return {buttons_sheet(),
          headers_sheet(),
          popups_sheet(),
          scroll_bars_sheet(),
          check_boxes_sheet(ABasePainter),
          scheduler_sheet(),
          panels_sheet(),
          misc_sheet()};
}

// Kept out of PainterSheets() since the base painter leaves most of these operations empty.
Sheet PartsSheet() { return parts_sheet(); }

// Makes the font known to the rows for as long as the scope lives. It is borrowed, so the caller
// keeps it alive.
SheetFontScope::SheetFontScope(TFont* AFont) { sheet_font = AFont; }
// Goes back to null and not to an earlier font, so scopes must not be nested: the end of an inner
// one would take the font from the outer.
SheetFontScope::~SheetFontScope() { sheet_font = nullptr; }

// Repeats the arithmetic of DrawSheet(), label included, and has to change with it. With cells of
// 44 by 30 and at most 8 in a row, row 2 starts at 1 + 2 * 31 = 63, ends at 93 and is 280 + 8 * 45
// + 1 = 641 wide.
TRect SheetRowBand(const Sheet& ASheet, int ARow) {
  const int top = 1 + ARow * (ASheet.Cell.cy + 1);
  return {0, top, kLabelWidth + column_count(ASheet) * (ASheet.Cell.cx + 1) + 1, top + ASheet.Cell.cy};
}

// Draws a table, one line per row with its name at the left and its cells beside it. The caller
// owns the returned picture. AFont may be null; texts then use the font of the canvas.
std::unique_ptr<kx::gdi::Surface> DrawSheet(P_& APainter, const Sheet& ASheet, TFont* AFont) {
  // Has to live until the last row is drawn, since the rows read the font through it.
  const SheetFontScope font(AFont);
  const TSize cell = ASheet.Cell;
  const int rows = int(ASheet.Rows.size());
  // One extra pixel per cell and one at the end make room for the lines. They are not drawn: the
  // bitmap starts in the gap colour, and labels and cells leave it uncovered.
  CanvasBitmap b(kLabelWidth + column_count(ASheet) * (cell.cx + 1) + 1, rows * (cell.cy + 1) + 1, kGap);
  TkxCanvas* c = b.Canvas;
  for (int i = 0; i < rows; ++i) {
    const Row& row = ASheet.Rows[std::size_t(i)];
    const int top = 1 + i * (cell.cy + 1);
    const TRect label{0, top, kLabelWidth, top + cell.cy};
    c->FillRect(label, clWhite);
    // Set for each label and not once, so that it does not depend on what an earlier row did to
    // the canvas.
    if (AFont) c->SetFont(AFont);
    // Clear while the name is written on the white label, and solid again before the cells are
    // filled.
    c->GetBrush()->SetStyle(bsClear);
    // Widens the name character by character, without decoding, so row names have to stay plain
    // ASCII.
    c->DrawTexT(String(row.Name.begin(), row.Name.end()),
                {label.Left + 2, label.Top, label.Right - 2, label.Bottom},
                kxAlignLeft | kxAlignTop | kxWordBreak);
    c->GetBrush()->SetStyle(bsSolid);
    for (int j = 0; j < row.Cells; ++j) {
      // The first cell starts at 281, which leaves column 280 as the line between it and the
      // label.
      const int left = kLabelWidth + 1 + j * (cell.cx + 1);
      const TRect r{left, top, left + cell.cx, top + cell.cy};
      c->FillRect(r, kPaper);
      // A zero width means that the row uses the whole cell; otherwise its area is centred, as 16
      // by 16 in 44 by 30 starts at 14 and 7.
      const TRect area = row.Area.cx ? centered(r, row.Area.cx, row.Area.cy) : r;
      // Rows change brushes and fonts and do not tidy up; saving and restoring round each cell
      // keeps that from reaching the next. The font is set inside the pair for the same reason.
      c->SaveState();
      if (AFont) c->SetFont(AFont);
      row.Draw(APainter, c, area, j);
      c->RestoreState();
    }
  }
  return b.Picture();
}

// Runs one drawing and reports what it changed in the balance of GDI objects, or an empty string
// if nothing. It looks at no pixels. ADraw is called twice on the same canvas, so it must be
// repeatable.
std::string DrawLeavesNothing(const std::string& AName, const TRect& R,
                              const std::function<void(TkxCanvas*)>& ADraw, TFont* AFont) {
  CanvasBitmap b(20, 20, kPaper);
  if (AFont) b.Canvas->SetFont(AFont);
  ADraw(b.Canvas); // fills whatever caches the drawing keeps
  std::string changes;
  {
    // Counting begins after the first run, so that objects created once and kept in a cache are
    // not taken for leftovers of the second.
    const kx::testing::GdiBalance balance(b.Canvas->GetHandle());
    ADraw(b.Canvas);
    // Read while the balance still exists; the text is needed after the block.
    changes = balance.Changes();
  }
  if (changes.empty()) return changes;
  // The rectangle is written out because the same operation runs with several; a message starts
  // like "DrawBorder into (5, 5, 6, 6): ".
  return AName + " into (" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ", " +
         std::to_string(R.Right) + ", " + std::to_string(R.Bottom) + "): " + changes;
}

// Takes every cell of every row through four rectangles and joins the reports, so an empty result
// means that no drawing changed the balance. The rows' areas are not used: each operation gets the
// bare rectangle.
std::string DrawIntoDegenerateRectangles(P_& APainter, TFont* AFont) {
  // The rows find the font through this scope, while DrawLeavesNothing() sets the same one on the
  // canvas; texts take it by either way.
  const SheetFontScope font(AFont);
  const TRect rectangles[] = {{5, 5, 5, 5}, {5, 5, 6, 6}, {12, 12, 3, 3}, {0, 0, 0, 0}};
  // A painter that reports no look-and-feel name counts as the base painter and gets the radio
  // rows of all kinds.
  std::vector<Sheet> sheets = PainterSheets(APainter.LookAndFeelName().empty());
  // Added for every painter, the base one included, though it is not among the numbered sheets.
  sheets.push_back(PartsSheet());
  std::string faults;
  for (const Sheet& sheet : sheets)
    for (const Row& row : sheet.Rows)
      for (int j = 0; j < row.Cells; ++j)
        for (const TRect& r : rectangles)
          faults += DrawLeavesNothing(
              row.Name + " #" + std::to_string(j), r,
              [&](TkxCanvas* ACanvas) { row.Draw(APainter, ACanvas, r, j); }, AFont);
  return faults;
}

// Compares one band pixel by pixel and stops at the first difference. Pictures of different sizes
// are unequal even if the band fits both. The right and bottom edges are exclusive, and an empty
// band is equal. The band is not clipped, so it has to lie inside the pictures, as that of
// SheetRowBand() does for an existing row.
bool SameBand(const kx::gdi::Surface& A, const kx::gdi::Surface& B, const TRect& ABand) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = ABand.Top; y < ABand.Bottom; ++y)
    for (int x = ABand.Left; x < ABand.Right; ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
  return true;
}

} // namespace painters_test
