// The painters' sheets: every item kind in every state in a menu and on a bar, and whole menus
// with their frame, detach caption, separators, shortcuts, descriptions, recent groups, scroll
// buttons and expand mark, drawn by every painter and compared exactly with the references beside
// this file. Whoever changes a painter opens the pictures and looks.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BarFakeTheme.h"
#include "BarPainterScene.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarItemOptions.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarXPPainter.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// The five columns of the grid: normal, selected, selected and pressed, down, disabled. Fields
// left out keep their defaults, so Enabled is false in the last one alone. The loops over five
// cells index this array directly.
const SheetState kStates[] = {{}, {true}, {true, true}, {false, false, true}, {false, false, false, false}};
constexpr int kLabel = 120;
// Column i starts at kLabel + 1 + i * (kCell + 1), one pixel of grey between cells: 121, 262, 403,
// 544 and 685.
constexpr int kCell = 140;

// A menu row: what it shows and how.
enum class RowKind { Item, SubItem, Split, BeginGroup, Caption };
// Entry is an index into the entries the bar was made from, and is handed to ControlAt. The rows
// are written as brace lists, so the order of the fields matters to them.
struct MenuRow {
  int Entry;
  RowKind Kind = RowKind::Item;
  SheetState State{};
  String ShortCut{};
  bool NonRecent = false;
  bool ChangesGroup = false;
  int Height = 20;
};

class BarPainterSheetsTest : public BarPainterScene {
protected:
  // Text is drawn with a clear brush so that it leaves the label's background alone, and the solid
  // style is put back for the fills that follow. A label 24 high gets its text at (24 - 13) / 2 =
  // 5 below ATop.
  void DrawLabel(TkxCanvas* C, int ATop, int AHeight, const char* AText) {
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetColor(clBlack);
    C->TextOut(4, ATop + (AHeight - 13) / 2, String(AText, AText + std::char_traits<char>::length(AText)));
    C->GetBrush()->SetStyle(bsSolid);
  }

  // One control in the state, the way its control would draw it in R.
  void DrawEntry(TqxBarPainter& P, TqxBarItemControl* AControl, TkxCanvas* C, const TRect& R,
                 TqxBarPaintType AType, const SheetState& AState, RowKind AKind,
                 const String& AShortCut = String(), bool AGlyphOnly = false) {
    // Prepare comes first because it resets the view structure and the drop-down flags; the
    // changes for this entry are laid over its result.
    TqxBarItemControlDrawParams* params = Prepare(AControl, C, AType, AState);
    params->ShortCut = AShortCut;
    if (AGlyphOnly) params->ViewStructure = {cpIcon};
    // The bar clips each entry to its own rectangle.
    HDC dc = C->GetHandle();
    // The saved DC state is what takes the clipping away again at the end; without it the next
    // cell would be clipped to this one.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
    auto* button = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(params);
    // The cast gives null for separators, labels and in-place items, which therefore ignore the
    // row kind. For a sub-item the pressed state also means that its menu is open.
    if (AKind == RowKind::SubItem && button != nullptr) {
      button->IsDropDown = true;
      button->IsMenuItem = AType == ptMenu;
      button->DroppedDown = AState.Pressed;
    }
    if (AKind == RowKind::Split && button != nullptr) {
      button->IsDropDown = true;
      button->SplitDropDown = true;
      button->DroppedDown = AState.Pressed;
    }
    // The class of the parameters decides which painter operation draws the entry. Anything that
    // is not a separator, an in-place item or a label is drawn like a button.
    if (dynamic_cast<TqxBarSeparatorControlDrawParams*>(params) != nullptr) {
      P.DrawSeparatorControl(params, R);
    } else if (auto* in_place = dynamic_cast<TqxBarInPlaceSubItemControlDrawParams*>(params)) {
      // An in-place item has no checked look here: the down column shows it expanded instead.
      in_place->IsExpanded = AState.Down;
      in_place->ArrowSize = TSize(16, 5);
      P.InPlaceSubItemControlDrawInMenu(params, R);
    } else if (dynamic_cast<TqxBarStaticLikeControlDrawParams*>(params) != nullptr) {
      P.DrawStaticLikeControl(params, R, TRect());
    } else {
      // The control's own bounds are set to the same rectangle that is passed, so a painter that
      // asks the control agrees with one that uses the argument.
      AControl->GetViewInfo()->SetBounds(R);
      P.DrawButtonLikeControl(params, R);
      // In a menu the sub-item's arrow is a separate operation, drawn over the finished body; on a
      // bar the flags set above are all that asks for one.
      if (AKind == RowKind::SubItem && AType == ptMenu) P.DrawAssociateControlArrow(params, R);
    }
    RestoreDC(dc, saved);
    // Prepare disabled the item itself for the disabled column, and the same item is drawn again
    // in other rows, so it is enabled again here.
    AControl->GetItem()->SetEnabled(true);
  }

  // A whole menu at R: frame, detach caption (when the bar has one), client border, background,
  // rows, recent-group frames, scroll buttons and expand mark.
  void DrawMenu(TqxBarPainter& P, TSheetBar* AMenu, TkxCanvas* C, const TRect& R,
                const std::vector<MenuRow>& ARows, bool AScrollButtons, bool AExpandMark) {
    // The rectangles nest: R is the whole window, client lies inside the outer border and below
    // the detach caption, and items lies inside the content offsets. The painter supplies the
    // sizes, so the same R leaves different room for the rows with different painters.
    HDC dc = C->GetHandle();
    TRect client = R;
    client.Inflate(-P.SubMenuControlNCBorderSize(), -P.SubMenuControlNCBorderSize());
    if (AMenu->HasDetachCaption()) {
      // The detach caption stands in the top of the frame, its area below the outer border.
      const int area = P.SubMenuControlDetachCaptionAreaSize(AMenu);
      // Replaces the rectangle the caller gave, which served only to make HasDetachCaption true.
      // It has to be stored before the border is drawn, because the painter gets the bar and not
      // this rectangle.
      AMenu->DetachCaption = TRect(client.Left + 2, client.Top + 2, client.Right - 2, client.Top + area - 1);
      client.Top += area;
    }
    P.SubMenuControlDrawBorder(AMenu, dc, R);
    P.SubMenuControlDrawClientBorder(AMenu, dc, AMenu->GetToolbarBrush(), client);
    const TRect offsets = P.SubMenuControlContentRectOffset(AMenu);
    TRect items(client.Left + offsets.Left, client.Top + offsets.Top, client.Right - offsets.Right,
                client.Bottom - offsets.Bottom);
    // Stored in the bar because the scroll button operations below receive the bar but no
    // rectangle.
    AMenu->SetItemsRect(items);
    P.SubMenuControlDrawBackground(AMenu, C, clNone, AMenu->FBkBrush, items);
    // Rows start below the upper scroll button when there is one. Nothing stops them at the
    // bottom, so the caller has to choose a height that fits its rows.
    int top = items.Top + (AScrollButtons ? TqxBarPainterAccess::SubMenuScrollButtonHeight(P, AMenu) : 0);
    std::vector<std::pair<TqxBarItemControl*, TRect>> shown;
    for (const MenuRow& row : ARows) {
      TqxBarItemControl* control = ControlAt(AMenu, row.Entry);
      // Both flags are written for every row, false included, before anything of that row is
      // drawn, so that the painter finds them on the control.
      control->SetNonRecent(row.NonRecent);
      control->SetChangeRecentGroup(row.ChangesGroup);
      if (row.Kind == RowKind::BeginGroup) {
        // The painter works out the separator from the item that follows it, so that item's
        // rectangle is made up here: it starts one group size further down, and its bottom is
        // simply 100 below the current top.
        const TRect next(items.Left, top + P.SubMenuControlBeginGroupSize(), items.Right, top + 100);
        P.SubMenuControlDrawBeginGroup(AMenu, control, P.SubMenuControlBeginGroupRect(AMenu, control, next),
                                       C);
        top += P.SubMenuControlBeginGroupSize();
        // A group line takes up space but is no item: it is left out of shown, so the indexes
        // given to the item frames count drawn items only.
        continue;
      }
      const TRect rect(items.Left, top, items.Right, top + row.Height);
      control->GetViewInfo()->SetBounds(rect);
      DrawEntry(P, control, C, rect, ptMenu, row.State, row.Kind, row.ShortCut);
      shown.emplace_back(control, rect);
      top += row.Height;
    }
    // Frames get a pass of their own, after all rows. By then the flags and bounds of all the
    // shown controls are set, so a frame can depend on its neighbours, and no later row paints
    // over it.
    for (std::size_t i = 0; i < shown.size(); ++i)
      P.SubMenuControlDrawItemFrame(AMenu, shown[i].first, int(i), shown[i].second, dc);
    if (AScrollButtons) {
      TqxBarPainterAccess::SubMenuDrawScrollButton(P, AMenu, C, false);
      TqxBarPainterAccess::SubMenuDrawScrollButton(P, AMenu, C, true);
    }
    if (AExpandMark) {
      // The mark takes the lowest FMarkSize pixels of the items area, 14 with the scene's metrics.
      // The strip is filled first because the rows or the background may already have drawn there.
      const TRect mark(items.Left, items.Bottom - AMenu->FMarkSize, items.Right, items.Bottom);
      FillRect(dc, mark.AsRECT(), P.SubMenuControlToolbarItemsBrush(AMenu));
      TqxBarPainterAccess::DrawExpandMark(P, AMenu, dc, mark);
    }
  }

  std::unique_ptr<kx::gdi::Surface> Sheet(TqxBarPainter& P) {
    // The rows below refer to these entries by position: 4 carries the shortcut, 5 is the in-place
    // item, 6 and 7 are the labels and 8 is the separator. A new entry belongs at the end, or
    // those numbers have to move with it.
    TSheetBar* menu = NewSheetBar({{u"&Open", SheetKind::Button, true},
                                   {u"&Word wrap"},
                                   {u"&Export"},
                                   {u"Sp&lit", SheetKind::Button, true},
                                   {u"&Save"},
                                   {u"&Recent files", SheetKind::InPlace},
                                   {u"Label", SheetKind::Static},
                                   {u"Label", SheetKind::Static, true},
                                   {u"Group", SheetKind::Separator}},
                                  true, &P);
    TSheetBar* edit_menu = NewSheetBar({{u"Fi&nd:", SheetKind::Edit, true}}, true, &P);
    TSheetBar* bar = NewSheetBar({{u"&Open", SheetKind::Button, true},
                                  {u"&Find"},
                                  {u"&Go", SheetKind::Button, true},
                                  {u"Label", SheetKind::Static},
                                  {u"Size:", SheetKind::Edit},
                                  {u"Font:", SheetKind::Edit, true}},
                                 false, &P);
    // One line of the grid, drawn in all five states. The same entry may serve several lines,
    // since Kind, Size, Layout and GlyphOnly change how it is drawn and not what it is.
    struct GridRow {
      const char* Name;
      TSheetBar* Bar;
      int Entry;
      RowKind Kind;
      TqxBarPaintType Type;
      int Width, Height;
      TqxBarItemControlViewSize Size = cvsSmall;
      int Layout = 0;
      bool GlyphOnly = false;
    };
    const GridRow rows[] = {
        {"menu: glyph", menu, 0, RowKind::Item, ptMenu, kCell, 20},
        {"menu: no glyph", menu, 1, RowKind::Item, ptMenu, kCell, 20},
        {"menu: sub-item", menu, 2, RowKind::SubItem, ptMenu, kCell, 20},
        {"menu: split", menu, 3, RowKind::Split, ptMenu, kCell, 20},
        {"menu: shortcut", menu, 4, RowKind::Item, ptMenu, kCell, 20},
        {"menu: in place", menu, 5, RowKind::Item, ptMenu, kCell, 20},
        {"bar: glyph", bar, 0, RowKind::Item, ptHorz, 24, 22, cvsSmall, 0, true},
        {"bar: text", bar, 1, RowKind::Item, ptHorz, 50, 22},
        {"bar: glyph, text", bar, 2, RowKind::Item, ptHorz, 60, 22},
        {"bar: drop-down", bar, 1, RowKind::SubItem, ptHorz, 60, 22},
        {"bar: split", bar, 0, RowKind::Split, ptHorz, 76, 22},
        {"bar: large, top", bar, 2, RowKind::Item, ptHorz, 50, 44, cvsLarge, 2},
        {"bar: large, left", bar, 2, RowKind::Item, ptHorz, 60, 30, cvsLarge, 0},
        {"bar: large, right", bar, 2, RowKind::Item, ptHorz, 60, 30, cvsLarge, 1},
        {"bar: large, bottom", bar, 2, RowKind::Item, ptHorz, 50, 44, cvsLarge, 3},
    };
    // A line takes its height plus 4 pixels of margin and 1 of gap. The fifteen lines with the
    // starting pixel come to 454.
    int height = 1;
    for (const GridRow& row : rows) height += row.Height + 5;
    // The fixed bands below the grid: labels, static borders and progress at 25 each, three edit
    // rows at 25, and five bands at 31. That makes 454 + 75 + 75 + 155 = 759, and a band added
    // below needs its term here.
    const int grid_height = height + 3 * 25 + 3 * 25 + 5 * 31;
    // The 230 extra pixels hold the whole menus, which start 4 below the grid and are at most 224
    // high.
    kx::graphics_test::CanvasBitmap b(kLabel + 5 * (kCell + 1) + 1, grid_height + 230, clGray);
    TkxCanvas* C = b.Canvas;
    int top = 1;
    // Holds top by reference, so it labels the band about to be drawn and must be called before
    // top moves on.
    auto label_row = [&](const char* AName, int AHeight) {
      C->FillRect(TRect(0, top, kLabel, top + AHeight + 4), clWhite);
      DrawLabel(C, top, AHeight + 4, AName);
    };
    for (const GridRow& row : rows) {
      label_row(row.Name, row.Height);
      // Written for each line because entries are shared: the four large lines all draw bar entry
      // 2, each with its own layout. The cast holds since no line of this table names an edit
      // entry.
      static_cast<TSheetItem*>(ControlAt(row.Bar, row.Entry)->GetItem())->GlyphLayout = row.Layout;
      for (int i = 0; i < 5; ++i) {
        const int left = kLabel + 1 + i * (kCell + 1);
        C->FillRect(TRect(left, top, left + kCell, top + row.Height + 4), clBtnFace);
        const TRect R(left + 2, top + 2, left + 2 + row.Width, top + 2 + row.Height);
        // Whatever a painter changes on the canvas while drawing one cell is undone before the
        // next.
        C->SaveState();
        // Large items take another way because DrawEntry leaves the small size that Prepare sets.
        // On the other branch only menu entry 4 gets a shortcut text.
        if (row.Size == cvsLarge)
          DrawEntryInSize(P, ControlAt(row.Bar, row.Entry), C, R, row.Type, kStates[i], row.Kind, row.Size);
        else
          DrawEntry(P, ControlAt(row.Bar, row.Entry), C, R, row.Type, kStates[i], row.Kind,
                    row.Entry == 4 && row.Type == ptMenu ? String(u"Ctrl+S") : String(), row.GlyphOnly);
        C->RestoreState();
      }
      top += row.Height + 5;
    }
    // Labels, separators and static borders.
    label_row("menu: labels, separators", 20);
    // Two halves share this band: cells 0 and 1 show the labels, entries 6 and 7, and cells 2 to 4
    // show the separator.
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, top, left + kCell, top + 24), clBtnFace);
      const TRect R(left + 2, top + 2, left + 2 + kCell - 4, top + 22);
      if (i < 2) DrawEntry(P, ControlAt(menu, 6 + i), C, R, ptMenu, {}, RowKind::Item);
      auto* separator = ControlAt(menu, 8);
      if (i >= 2) {
        auto* params = static_cast<TqxBarSeparatorControlDrawParams*>(Prepare(separator, C, ptMenu, {}));
        // The separator is shown as the top one in cell 2, as a later one in cell 3, and with
        // nothing to view, neither text nor icon, in cell 4. These fields are set after Prepare,
        // so DrawEntry, which calls Prepare itself, cannot be used.
        params->IsTop = i == 2;
        if (i == 4) params->ViewStructure = {};
        P.DrawSeparatorControl(params, R);
      }
    }
    top += 25;
    label_row("bar: static borders", 20);
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, top, left + kCell, top + 24), clBtnFace);
      TqxBarItemControl* control = ControlAt(bar, 3);
      auto* params = static_cast<TqxBarStaticLikeControlDrawParams*>(Prepare(control, C, ptHorz, {}));
      // The column number is the border style, so the five cells run through the values 0 to 4.
      // The style is set before the offsets because the painter works them out from it.
      params->BorderStyle = TqxBarStaticBorderStyle(i);
      params->BorderOffsets = P.StaticControlGetBorderOffsets(control, params->BorderStyle);
      P.DrawStaticLikeControl(params, TRect(left + 2, top + 2, left + 72, top + 22), TRect(2, 0, 2, 0));
    }
    top += 25;
    label_row("bar: progress", 20);
    {
      TqxBarItemControl* control = ControlAt(bar, 1);
      // Progress parameters are not what this button's control hands out, so an object is made by
      // hand, used for three cells and freed below. Only the fields set here are given values: 60
      // plain, 60 smooth and 100 plain.
      auto* progress = NewObject<TqxBarProgressControlDrawParams>(control);
      progress->Canvas = C;
      for (int i = 0; i < 3; ++i) {
        const int left = kLabel + 1 + i * (kCell + 1);
        C->FillRect(TRect(left, top, left + kCell, top + 24), clBtnFace);
        progress->Smooth = i == 1;
        progress->Position = i == 2 ? 100 : 60;
        P.ProgressControlDrawBar(progress, TRect(left + 4, top + 6, left + 124, top + 18), clHighlight);
      }
      progress->Free();
    }
    top += 25;
    // Edits and combos: the state's down column shows a non-recent edit.
    static_cast<TqxBarWindowItem*>(ControlAt(edit_menu, 0)->GetItem())->SetText(u"words");
    // Entries 4 and 5 were made as edits, which is what makes these casts valid; the text has to
    // be in place before the edit rows are drawn.
    static_cast<TqxBarWindowItem*>(ControlAt(bar, 4)->GetItem())->SetText(u"12");
    static_cast<TqxBarWindowItem*>(ControlAt(bar, 5)->GetItem())->SetText(u"Sans");
    const struct {
      const char* Name;
      TSheetBar* Bar;
      int Entry;
      TqxBarPaintType Type;
      bool Arrow;
    } edit_rows[] = {{"menu: edit", edit_menu, 0, ptMenu, false},
                     {"bar: edit", bar, 4, ptHorz, false},
                     {"bar: combo, glyph", bar, 5, ptHorz, true}};
    for (const auto& row : edit_rows) {
      label_row(row.Name, 20);
      for (int i = 0; i < 5; ++i) {
        const int left = kLabel + 1 + i * (kCell + 1);
        C->FillRect(TRect(left, top, left + kCell, top + 24), clBtnFace);
        C->SaveState();
        DrawEdit(P, row.Bar, row.Entry, C, TRect(left + 2, top + 2, left + kCell - 2, top + 22), row.Type,
                 kStates[i], row.Arrow);
        C->RestoreState();
      }
      top += 25;
    }
    label_row("bar: spin, colour", 26);
    // The helpers from here on draw one band 30 pixels high at top and do not move it; the caller
    // then adds 31 for the band and its gap.
    DrawSpinsAndColourCombos(P, ControlAt(bar, 1), C, top);
    top += 31;
    label_row("date buttons, panel", 26);
    DrawDateButtonsAndPanels(P, ControlAt(bar, 1), C, top);
    top += 31;
    label_row("gallery: items, frame", 26);
    DrawGalleryItemsAndFrame(P, menu, C, top);
    top += 31;
    label_row("gallery: bands, grips", 26);
    DrawGallerySizingBands(P, C, top);
    top += 31;
    label_row("app, extra menus", 26);
    DrawApplicationAndExtraMenus(P, menu, C, top);
    top += 31;
    DrawMenus(P, C, grid_height + 4);
    return b.Picture();
  }

  // An edit (with AArrow a combo) laid out in R as its control would: glyph, caption, then the box
  // with its two rings, its text and the combo's button.
  void DrawEdit(TqxBarPainter& P, TSheetBar* ABar, int AEntry, TkxCanvas* C, const TRect& R, TqxBarPaintType AType,
                const SheetState& AState, bool AArrow) {
    // Lays the edit out by hand, since no window does it: the parts are cut from R left to right,
    // stored in the control, and then drawn from the outside inwards. The entry has to be an edit,
    // or the casts to the edit control and its parameters are wrong.
    auto* control = static_cast<TSheetEditControl*>(ControlAt(ABar, AEntry));
    control->SetNonRecent(AState.Down);
    auto* params = static_cast<TqxBarEditLikeControlDrawParams*>(Prepare(control, C, AType, AState));
    // An edit is not held down like a button, so the pressed column shows it focused.
    params->Focused = AState.Pressed;
    control->GetViewInfo()->SetBounds(R);
    const bool menu = AType == ptMenu;
    const bool icon = params->ViewStructure.Contains(cpIcon);
    // In a menu the icon column is kept even without a glyph, so that captions line up; on a bar
    // its 22 pixels are taken only when there is an icon. In the first cell R runs from 123 to
    // 259: the combo with a glyph gets its caption at 145 and its box from 185 to 259.
    const TRect glyph(R.Left, R.Top, R.Left + (menu ? ABar->FIconAreaSize : icon ? 22 : 0), R.Bottom);
    const TRect caption(glyph.Right, R.Top, glyph.Right + 40, R.Bottom);
    const TRect box(caption.Right, R.Top, R.Right - (menu ? 4 : 0), R.Bottom);
    const TRect offsets = P.EditControlBorderOffsets(AType);
    TRect content(box.Left + offsets.Left, box.Top + offsets.Top, box.Right - offsets.Right,
                  box.Bottom - offsets.Bottom);
    TRect button;
    if (AArrow) {
      // The button is cut from the full content first; then the text area ends at the button's
      // left edge less the painter's offset. Swapping the two steps would move the button to the
      // left.
      button = TRect(content.Right - 11, content.Top, content.Right, content.Bottom);
      content.Right = button.Left - P.ComboControlArrowOffset();
    }
    // The parts are found by position: content, glyph, caption, button, and an empty last one. An
    // edit without a button passes an empty rectangle in that place.
    control->SetParts({content, glyph, caption, button, TRect()});
    // The order is from back to front: the control with its caption, the border of the box, the
    // text field inside it, and the combo's button last.
    P.DrawEditLikeControl(params, R);
    TRect frame = box;
    P.EditControlDrawBorder(params, frame);
    P.EditControlDrawTextField(params, content);
    if (AArrow) P.ComboControlDrawArrowButton(params, button, true);
    // Undoes what the down and disabled columns left on the control and its item, which are used
    // again in the next cell.
    control->SetNonRecent(false);
    control->GetItem()->SetEnabled(true);
  }

  // Spin edits (normal, up held, disabled) and colour combos (normal, selected with the custom
  // button pressed) drawn through their draw parameters.
  void DrawSpinsAndColourCombos(TqxBarPainter& P, TqxBarItemControl* AControl, TkxCanvas* C, int ATop) {
    // Both parameter objects are made by hand on an ordinary button's control and used again from
    // cell to cell, so the fields that differ are written each time; they are freed at the end.
    auto* spin = NewObject<TqxBarSpinEditDrawParams>(AControl);
    spin->Canvas = C;
    auto* colour = NewObject<TqxBarColorComboControlDrawParams>(AControl);
    colour->Canvas = C;
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, ATop, left + kCell, ATop + 30), clBtnFace);
      const TRect R(left + 4, ATop + 3, left + 104, ATop + 27);
      AControl->GetViewInfo()->SetBounds(R);
      // The buttons measure their room against the control's own rectangle.
      AControl->GetItemLink()->SetItemRect(R);
      C->FillRect(R, clWindow);
      if (i < 3) {
        spin->Enabled = i != 2;
        // A held button is under the mouse: its control is selected.
        spin->DrawSelected = i == 1;
        // The active button is named by its part index: 3 is the up button and -1 means none. The
        // same 3 and 4 are used below to store the bounds and to draw.
        spin->ActiveButtonIndex = i == 1 ? 3 : -1;
        spin->Parts[3] = P.GetSpinEditButtonBounds(spin, R, sbUp);
        spin->Parts[4] = P.GetSpinEditButtonBounds(spin, R, sbDown);
        // The arrow size comes from the painter for the height of the edit, 24 here, and is set
        // before the buttons are drawn with it.
        spin->ArrowSize = P.GetSpinEditArrowSize(R.Height());
        P.SpinEditControlDrawButton(spin, spin->Parts[3], 3);
        P.SpinEditControlDrawButton(spin, spin->Parts[4], 4);
      } else {
        // Cell 3 is the normal combo and cell 4 is both selected and pressed; both fields are
        // written, so nothing stays from the cell before.
        colour->DrawSelected = colour->IsPressed = i == 4;
        colour->Parts[4] = TqxBarPainterAccess::CalcCustomColorButtonRect(P, colour, R);
        P.ColorComboDrawCustomButton(colour, colour->Parts[4]);
      }
    }
    spin->Free();
    colour->Free();
  }

  // The date navigator's buttons released and pressed, and a resizable drop-down's panel with its
  // grip and close button at the bottom and at the top.
  void DrawDateButtonsAndPanels(TqxBarPainter& P, TqxBarItemControl* AControl, TkxCanvas* C, int ATop) {
    HDC dc = C->GetHandle();
    for (int i = 0; i < 2; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, ATop, left + kCell, ATop + 30), clBtnFace);
      P.DateNavigatorDrawButton(AControl, dc, i == 1, u"Today", TRect(left + 4, ATop + 3, left + 64, ATop + 27));
    }
    // The panels go into cells 2 and 3, beside the two date buttons; cell 4 stays empty.
    for (int i = 0; i < 2; ++i) {
      const int left = kLabel + 1 + (2 + i) * (kCell + 1);
      C->FillRect(TRect(left, ATop, left + kCell, ATop + 30), clWindow);
      const TqxCorner corner = i == 0 ? coBottomRight : coTopLeft;
      // Starts at 0, 0 because the panel is laid out and drawn in the pop-up's window coordinates,
      // not in those of the sheet.
      const TRect R(0, 0, kCell, 30);
      TRect client = R, grip, close;
      // Client goes in as the whole window and comes out as what the panel leaves of it; grip and
      // close are filled by the same call. The pop-up is then made with exactly this client area.
      P.SysPanelCalcSize(client, grip, true, true, corner, close);
      // The panel is painted on the pop-up's own frame: copied into the cell from there.
      HWND popup = NewNonClientPopup(TRect(200, 200, 200 + kCell, 230), client);
      // A failed assertion leaves this helper only: the test is marked as failed, but Sheet
      // carries on with the next band.
      ASSERT_TRUE(popup);
      // A window DC covers the frame as well as the client area; an ordinary client DC could not
      // reach the panel, which lies outside the client.
      HDC window_dc = GetWindowDC(popup);
      P.SysPanelDraw(window_dc, true, corner, R, client, grip, close, false, i == 1);
      ReleaseDC(popup, window_dc);
      // The picture has to be taken while the window still exists; the copy below works from the
      // picture alone.
      const auto shot = kx::win::CaptureWindow(popup);
      DestroyWindow(popup);
      ASSERT_TRUE(shot);
      // Only pixels outside the client are copied, so the middle of the cell keeps its window
      // colour. The picture holds red in the high byte and SetPixel wants it in the low one:
      // 0x2040C0 becomes 0xC04020, after the top byte has been masked away.
      for (int y = 0; y < R.Height(); ++y)
        for (int x = 0; x < R.Width(); ++x)
          if (!client.Contains(TPoint(x, y)))
            SetPixel(dc, left + x, ATop + y, qxSwapRedBlue(shot->Pixel(x, y) & 0xFFFFFF));
    }
  }

  // Gallery items normal, hot and pressed on the gallery's background; the background inside its
  // border; a group header over a filter band.
  void DrawGalleryItemsAndFrame(TqxBarPainter& P, TSheetBar* AMenu, TkxCanvas* C, int ATop) {
    HDC dc = C->GetHandle();
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      const TRect cell(left, ATop, left + kCell, ATop + 30);
      C->FillRect(cell, clBtnFace);
      const TRect R(left + 4, ATop + 3, left + kCell - 4, ATop + 27);
      // Cells 0 to 2 draw one item each, inset so that the gallery's background stays visible
      // around it. The array gives the painter's state numbers for normal, hot and pressed.
      if (i < 3) {
        P.DropDownGalleryDrawBackground(dc, R);
        static const int states[] = {0, 3, 4};
        P.DropDownGalleryDrawItem(dc, TRect(R.Left + 4, R.Top + 2, R.Left + 64, R.Bottom - 2), states[i]);
      } else if (i == 3) {
        // Background first: the border lies on its edge and would be covered in the other order.
        P.DropDownGalleryDrawBackground(dc, R);
        P.DropDownGalleryDrawBorder(AMenu, dc, R);
      } else {
        // The two bands split the 24 pixels of R evenly: the header takes the upper 12 and the
        // filter band the rest.
        P.DropDownGalleryDrawGroupHeaderBackground(dc, TRect(R.Left, R.Top, R.Right, R.Top + 12));
        P.DropDownGalleryDrawFilterband(dc, TRect(R.Left, R.Top + 12, R.Right, R.Bottom));
      }
    }
  }

  // The sizing bands at the bottom and at the top of a gallery with their grips: the corner grip of
  // a gallery that sizes both ways, the middle grip of one that sizes only in height; a scroll bar.
  void DrawGallerySizingBands(TqxBarPainter& P, TkxCanvas* C, int ATop) {
    HDC dc = C->GetHandle();
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, ATop, left + kCell, ATop + 30), clBtnFace);
      const TRect R(left + 4, ATop + 5, left + kCell - 4, ATop + 25);
      // Even cells show the band at the bottom and odd ones at the top, so the cases below have to
      // keep the same alternation for band and grip to match.
      const bool bottom = i % 2 == 0;
      if (i < 4) {
        if (bottom)
          P.DropDownGalleryDrawBottomSizingBand(dc, R);
        else
          P.DropDownGalleryDrawTopSizingBand(dc, R);
      }
      // The band is already in place and the grip is drawn on top of it with the same rectangle.
      // The last cell gets no band and shows the scroll bar instead.
      switch (i) {
      case 0:
        P.DropDownGalleryDrawBottomSizeGrip(dc, R);
        break;
      case 1:
        P.DropDownGalleryDrawTopSizeGrip(dc, R);
        break;
      case 2:
        P.DropDownGalleryDrawBottomVerticalSizeGrip(dc, R);
        break;
      case 3:
        P.DropDownGalleryDrawTopVerticalSizeGrip(dc, R);
        break;
      default:
        // The scroll bar lies along the cell. Its track is drawn over all 132 pixels first, then
        // the parts on it: a button of 20 at either end and a thumb from 40 to 70, each in a
        // different state.
        P.DropDownGalleryDrawScrollBarBackground(dc, R, true);
        P.DropDownGalleryDrawScrollBarPart(dc, TRect(R.Left, R.Top, R.Left + 20, R.Bottom), sbpLineUp, kxbsNormal);
        P.DropDownGalleryDrawScrollBarPart(dc, TRect(R.Left + 40, R.Top, R.Left + 70, R.Bottom), sbpThumbnail,
                                           kxbsHot);
        P.DropDownGalleryDrawScrollBarPart(dc, TRect(R.Right - 20, R.Top, R.Right, R.Bottom), sbpLineDown,
                                           kxbsPressed);
        break;
      }
    }
  }

  // The application menu's background around its items area and its button; the extra menu's
  // background and button; its group lines across and along.
  void DrawApplicationAndExtraMenus(TqxBarPainter& P, TSheetBar* AMenu, TkxCanvas* C, int ATop) {
    HDC dc = C->GetHandle();
    // Entry 0 has a glyph and is made as a button, so its parameters suit both menu buttons; it is
    // prepared afresh, selected, in the two cells that use it.
    TqxBarItemControl* control = ControlAt(AMenu, 0);
    for (int i = 0; i < 5; ++i) {
      const int left = kLabel + 1 + i * (kCell + 1);
      C->FillRect(TRect(left, ATop, left + kCell, ATop + 30), clBtnFace);
      const TRect R(left + 4, ATop + 3, left + kCell - 4, ATop + 27);
      // Painters may change the clipping or the selected objects of the DC here; each cell starts
      // again from the state saved before it.
      const int saved = SaveDC(dc);
      switch (i) {
      case 0: {
        const TRect items(R.Left + 24, R.Top + 4, R.Right - 8, R.Bottom - 4);
        // The items area is coloured before the call, so the picture shows whether the painter
        // keeps out of the rectangle it is told to leave.
        C->FillRect(items, clWindow);
        P.ApplicationMenuDrawBackground(AMenu, C, items, R);
        break;
      }
      case 1:
        // An empty items area leaves the background nothing to spare, and the button is then drawn
        // over the whole of it.
        P.ApplicationMenuDrawBackground(AMenu, C, TRect(), R);
        P.ApplicationMenuDrawButton(Prepare(control, C, ptMenu, {true}), R);
        break;
      case 2:
        P.ExtraMenuControlDrawBackground(AMenu, C, clNone, AMenu->FBkBrush, R);
        P.ExtraMenuDrawButton(Prepare(control, C, ptMenu, {true}), TRect(R.Left, R.Top, R.Left + 80, R.Bottom));
        break;
      case 3:
        // The flag chooses the direction and the rectangle has to match it: 8 pixels high and as
        // wide as the cell for true, 8 pixels wide and as high as the cell for false.
        P.ExtraMenuControlDrawBeginGroup(AMenu, C, true, AMenu->GetToolbarBrush(),
                                         TRect(R.Left, R.Top + 8, R.Right, R.Bottom - 8));
        break;
      default:
        P.ExtraMenuControlDrawBeginGroup(AMenu, C, false, AMenu->GetToolbarBrush(),
                                         TRect(R.Left + 60, R.Top, R.Left + 68, R.Bottom));
        break;
      }
      RestoreDC(dc, saved);
    }
  }

  // The large path draws without clipping and ignores the row kind, so it suits plain items only.
  void DrawEntryInSize(TqxBarPainter& P, TqxBarItemControl* AControl, TkxCanvas* C, const TRect& R,
                       TqxBarPaintType AType, const SheetState& AState, RowKind AKind,
                       TqxBarItemControlViewSize ASize) {
    if (ASize != cvsLarge) {
      DrawEntry(P, AControl, C, R, AType, AState, AKind);
      return;
    }
    TqxBarItemControlDrawParams* params = Prepare(AControl, C, AType, AState);
    // Has to follow Prepare, which sets the small size on every call.
    params->SetViewSize(cvsLarge);
    AControl->GetViewInfo()->SetBounds(R);
    P.DrawButtonLikeControl(params, R);
    AControl->GetItem()->SetEnabled(true);
  }

  void DrawMenus(TqxBarPainter& P, TkxCanvas* C, int ATop) {
    TSheetBar* menu = NewSheetBar({{u"&New", SheetKind::Button, true},
                                   {u"&Open...", SheetKind::Button, true},
                                   {u"&Word wrap"},
                                   {u"Group"},
                                   {u"Recent", SheetKind::Separator},
                                   {u"&Export"},
                                   {u"&Print", SheetKind::Button, true},
                                   {u"&Close"},
                                   {u"Propert&ies"},
                                   {u"E&xit"}},
                                  true, &P);
    // Any rectangle with some height makes the bar report a detach caption; DrawMenu puts the real
    // one in its place.
    menu->DetachCaption = TRect(0, 0, 1, 1);
    // Entry 3 never appears as an item: it only lends its control to the group line. Entry 4 is
    // the titled separator, slightly higher than the rest. Entry 8 starts the run of non-recent
    // entries and 9 continues it, so the frame around them has a beginning and a following row.
    const std::vector<MenuRow> rows = {{0},
                                       {1, RowKind::Item, {}, u"Ctrl+O"},
                                       {2, RowKind::Item, {false, false, true}},
                                       {3, RowKind::BeginGroup},
                                       {4, RowKind::Item, {}, String(), false, false, 22},
                                       {5, RowKind::SubItem},
                                       {6, RowKind::Item, {true}, u"Ctrl+P"},
                                       {7, RowKind::Item, {false, false, false, false}},
                                       {8, RowKind::Item, {}, String(), true, true},
                                       {9, RowKind::Item, {true}, String(), true, false}};
    DrawMenu(P, menu, C, TRect(kLabel + 1, ATop, kLabel + 201, ATop + 224), rows, false, true);

    TSheetBar* described =
        NewSheetBar({{u"&Paste", SheetKind::Button, true}, {u"Paste &special"}, {u"&Undo"}}, true, &P);
    // Switched on before anything is drawn. The item's descriptions are set here too, since
    // Prepare copies them into the parameters each time a row is drawn.
    described->GetItemLinks()->GetItemOptions()->SetShowDescriptions(true);
    ControlAt(described, 0)->GetItem()->SetDescription(u"Puts what was copied where the cursor is.");
    ControlAt(described, 1)->GetItem()->SetDescription(u"Chooses the form of what is pasted.");
    // The rows with a description are 54 high and the last one has the usual 20: 128 in all, which
    // leaves room for both scroll buttons in the 180 of this menu.
    const std::vector<MenuRow> described_rows = {{0, RowKind::Item, {}, String(), false, false, 54},
                                                 {1, RowKind::Item, {true}, String(), false, false, 54},
                                                 {2}};
    // Starts at kLabel + 221, 20 pixels to the right of the first menu's edge, and ends 460 pixels
    // after the first one began.
    DrawMenu(P, described, C, TRect(kLabel + 221, ATop, kLabel + 461, ATop + 180), described_rows, true,
             false);
  }
};

// The painters by parameter: base, Standard, Enhanced, Flat, Office 2003, the visual-style painter over the test
// theme, and the painter of a visual-style manager without visual styles (the Enhanced one: its
// sheet is the Enhanced reference).
constexpr int kThemedXP = 5, kUnthemedXP = 6;
// Indexed by the test parameter, so the order has to agree with the switches in both tests and
// with the ranges they are run over.
const char* const kSheetNames[] = {"base", "standard", "enhanced", "flat", "office11", "xp", "enhanced"};

class EveryPainterSheet : public BarPainterSheetsTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    // The theme is put in before the scene creates its manager and form, and taken out only after
    // they are torn down, so nothing of the scene lives outside it.
    if (GetParam() == kThemedXP) FakeBarTheme::Install();
    BarPainterSheetsTest::SetUp();
  }
  void TearDown() override {
    BarPainterSheetsTest::TearDown();
    if (GetParam() == kThemedXP) FakeBarTheme::Uninstall();
  }
};

TEST_P(EveryPainterSheet, MatchesItsReference) {
  // Parameters 0 to 4 own their painter here; 5 and 6 leave this empty and use the manager's. An
  // owned painter lives until the end of the body, after the sheet has been drawn.
  std::unique_ptr<TqxBarPainter> painter;
  switch (GetParam()) {
  case 0:
    painter = std::make_unique<TqxBarPainter>(nullptr);
    break;
  case 1:
    painter = std::make_unique<TqxBarStandardPainter>(nullptr);
    break;
  case 2:
    painter = std::make_unique<TqxBarEnhancedPainter>(nullptr);
    break;
  case 3:
    painter = std::make_unique<TqxBarFlatPainter>(nullptr);
    break;
  case 4:
    painter = std::make_unique<TqxBarOffice11Painter>(nullptr);
    break;
  default:
    Manager->SetStyle(bmsXP);
    break;
  }
  TqxBarPainter& P = painter ? *painter : *Manager->GetPainter();
  if (GetParam() == kThemedXP) {
    // Without this check, a theme that did not take effect would show up only as a confusing
    // difference in the picture.
    ASSERT_EQ(P.ClassType(), TqxBarXPPainter::StaticClass());
  }
  kx::testing::ExpectMatchesReference(*Sheet(P), std::string("bars_painter_items_") + kSheetNames[GetParam()]);
}

// The end of the range is not included: the parameters are 0 to 6, one for each name.
INSTANTIATE_TEST_SUITE_P(Painters, EveryPainterSheet, ::testing::Range(0, 7));

// Thirty entries of a tab menu: buttons with and without glyph, sub-items, separators and a checked
// entry, in the Standard painter (left) and the Enhanced painter (right).
TEST_F(BarPainterSheetsTest, AThirtyEntryMenuInBothClassicPainters) {
  TqxBarStandardPainter standard(nullptr);
  TqxBarEnhancedPainter enhanced(nullptr);
  std::vector<SheetEntry> entries;
  static const char16_t* const captions[] = {u"&Home", u"&Streams",  u"&Inputs", u"&Outputs", u"&Relay",
                                             u"&Log",  u"&Settings", u"&Help",   u"&About",   u"E&xit"};
  // The ten captions repeat three times, and entries 0, 3, 6 and so on up to 27 have a glyph.
  for (int i = 0; i < 30; ++i) entries.push_back({captions[i % 10], SheetKind::Button, i % 3 == 0});
  // Two menus of 180 and 30 pixels of margins give a width of 390; the height is 600 for the rows,
  // 70 for group lines and 12 more, 682.
  kx::graphics_test::CanvasBitmap b(2 * 180 + 30, 30 * 20 + 7 * 10 + 12, clGray);
  int x = 4;
  for (TqxBarPainter* painter :
       {static_cast<TqxBarPainter*>(&standard), static_cast<TqxBarPainter*>(&enhanced)}) {
    TSheetBar* menu = NewSheetBar(entries, true, painter);
    std::vector<MenuRow> rows;
    for (int i = 0; i < 30; ++i) {
      // Adds a line of its own before entries 5, 10, 15, 20 and 25, using the control of the entry
      // that follows. The item's own row is still added after it.
      if (i > 0 && i % 5 == 0) rows.push_back({i, RowKind::BeginGroup});
      MenuRow row{i};
      // Entries 3, 10, 17 and 24 become sub-items. Entry 10 thus also follows a group line, while
      // the checked entry 4 and the selected entry 8 are plain items.
      if (i % 7 == 3) row.Kind = RowKind::SubItem;
      if (i == 4) row.State = {false, false, true};
      if (i == 8) row.State = {true};
      rows.push_back(row);
    }
    // The height allows 10 pixels for each of the five group lines, but the lines drawn have the
    // painter's own size, so the space left at the bottom differs between the two menus.
    DrawMenu(*painter, menu, b.Canvas, TRect(x, 4, x + 180, 4 + 30 * 20 + 5 * 10 + 6), rows, false, false);
    x += 190;
  }
  kx::testing::ExpectMatchesReference(*b.Picture(), "bars_menu_thirty_entries");
}

// --- toolbars ------------------------------------------------------------------------------------

// A painter's toolbar sheet: toolbars docked on each side, with and without grip; a truncated one
// with its chevrons and a docked mark in each state; a floating one with its caption active and
// inactive, then with its close button and caption mark normal, hot and pressed; a status bar with
// its size grip; the MDI child buttons in each state and the flat close button alone.
class BarToolbarSheetTest : public BarPainterScene, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    if (GetParam() == kThemedXP) FakeBarTheme::Install();
    BarPainterScene::SetUp();
    Form->SetBounds(0, 0, 700, 400);
    // Sized by hand to hold the bars the test places: three rows at 0, 30 and 60 at the top, two
    // at 0 and 30 at the bottom, and one column on either side.
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(90);
    Manager->GetBuiltInDockControl(dsBottom)->SetHeight(60);
    Manager->GetBuiltInDockControl(dsLeft)->SetWidth(40);
    Manager->GetBuiltInDockControl(dsRight)->SetWidth(40);
    // The form has to be the active one for the first picture of the floating bar to show an
    // active caption.
    SetActiveWindow(Form->GetHandle());
    Pump();
  }
  void TearDown() override {
    BarPainterScene::TearDown();
    if (GetParam() == kThemedXP) FakeBarTheme::Uninstall();
  }
  TqxBar* Bar(const String& ACaption, TqxBarDockingStyle AStyle, int ALeft, int ATop) {
    TqxBar* bar = NewSheetToolbarBar(Manager, ACaption, {u"Play", u"Stop", u"Record"});
    bar->SetDockingStyle(AStyle);
    // A floating bar is placed by its float coordinates and has a client width; a docked one takes
    // the same two numbers as its offsets in the dock.
    if (AStyle == dsNone) {
      bar->SetFloatLeft(ALeft);
      bar->SetFloatTop(ATop);
      bar->SetFloatClientWidth(150);
    } else {
      bar->SetDockedLeft(ALeft);
      bar->SetDockedTop(ATop);
    }
    return bar;
  }
  // The window painted afresh, frame and all.
  static std::unique_ptr<kx::gdi::Surface> Shot(TqxBarControl* ABar) {
    // The frame is repainted only when it is asked for together with the invalidation. The update
    // happens within the call, so the capture sees the finished window and not an older picture.
    RedrawWindow(ABar->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    return kx::win::CaptureWindow(ABar->GetHandle());
  }
};

TEST_P(BarToolbarSheetTest, MatchesItsReference) {
  std::unique_ptr<TqxBarPainter> painter;
  switch (GetParam()) {
  case 0:
    painter = std::make_unique<TqxBarPainter>(nullptr);
    break;
  case 1:
    painter = std::make_unique<TqxBarStandardPainter>(nullptr);
    break;
  case 2:
    painter = std::make_unique<TqxBarEnhancedPainter>(nullptr);
    break;
  case 3:
    painter = std::make_unique<TqxBarFlatPainter>(nullptr);
    break;
  case 4:
    painter = std::make_unique<TqxBarOffice11Painter>(nullptr);
    break;
  default:
    Manager->SetStyle(bmsXP);
    break;
  }
  TqxBarPainter& P = painter ? *painter : *Manager->GetPainter();
  // The bars take their window sizes from the manager's painter: the Standard sheet's must be the
  // Standard painter (the base one has no style and sizes as the default style says).
  if (GetParam() == 1) Manager->SetStyle(bmsStandard);
  // These two follow the same rule. The manager's painter then gives the sizes, while the drawing
  // is still done by the local painter of the same kind.
  if (GetParam() == 3) Manager->SetStyle(bmsFlat);
  if (GetParam() == 4) Manager->SetStyle(bmsOffice11);
  using Shots = std::vector<std::unique_ptr<kx::gdi::Surface>>;
  std::vector<std::pair<const char*, Shots>> rows;
  // Row hands out references into this vector, and a reallocation would leave them dangling. Six
  // rows are added, so eight is enough; more than eight would need a larger number.
  rows.reserve(8);
  auto row = [&rows](const char* AName) -> Shots& {
    rows.emplace_back(AName, Shots());
    return rows.back().second;
  };

  TSheetToolbar* top = ShowSheetToolbar(Manager, Bar(u"Top", dsTop, 0, 0), &P);
  TSheetToolbar* bottom = ShowSheetToolbar(Manager, Bar(u"Bottom", dsBottom, 0, 0), &P);
  TqxBar* fixed_bar = Bar(u"Fixed", dsTop, 0, 30);
  // With every docking style ruled out the bar cannot be moved, which gives the picture without a
  // grip.
  fixed_bar->SetNotDocking({dsNone, dsLeft, dsTop, dsRight, dsBottom});
  TSheetToolbar* fixed = ShowSheetToolbar(Manager, fixed_bar, &P);
  Shots& docked = row("top, bottom, no grip");
  docked.push_back(Shot(top));
  docked.push_back(Shot(bottom));
  docked.push_back(Shot(fixed));
  TSheetToolbar* left = ShowSheetToolbar(Manager, Bar(u"Left", dsLeft, 0, 0), &P);
  TSheetToolbar* right = ShowSheetToolbar(Manager, Bar(u"Right", dsRight, 0, 0), &P);
  Shots& vertical = row("left, right");
  vertical.push_back(Shot(left));
  vertical.push_back(Shot(right));

  // Room for the first button only: the bar truncates behind its mark. The window is cleared
  // first, as a new one would be: the base painter leaves the mark's background alone.
  TSheetToolbar* truncated = ShowSheetToolbar(Manager, Bar(u"Short", dsTop, 300, 0), &P);
  // Only the width changes: the bar keeps its place and height, and it is not activated.
  SetWindowPos(truncated->GetHandle(), nullptr, 0, 0, 70, truncated->GetHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The dock's row layout truncates a bar short of room; here the window is sized by hand.
  truncated->SetTruncated(true);
  // The layout has to be worked out again after both the width and the truncated flag have
  // changed; the picture would otherwise show the old arrangement.
  truncated->CalcViewInfo();
  HDC window_dc = GetWindowDC(truncated->GetHandle());
  FillRect(window_dc, TRect(0, 0, 70, truncated->GetHeight()).AsRECT(), GetSysColorBrush(COLOR_BTNFACE));
  ReleaseDC(truncated->GetHandle(), window_dc);
  EXPECT_TRUE(truncated->GetTruncated());
  Shots& marks = row("truncated; mark");
  marks.push_back(Shot(truncated));
  TSheetToolbar* marked = ShowSheetToolbar(Manager, Bar(u"Marks", dsTop, 0, 60), &P);
  // With the truncated bar this row has four pictures. The mark state is set directly, without a
  // mouse, and Shot repaints the window so that each state starts clean.
  for (TqxBarMarkState state : {msNone, msSelected, msPressed}) {
    marked->SetMark(state);
    marks.push_back(Shot(marked));
  }
  marked->SetMark(msNone);

  // Floating bars stay while another form is active, showing an inactive caption.
  Manager->SetHideFloatingBarsWhenInactive(false);
  // Its place at 60, 480 is below the form, which ends at 400, and away from the second form at
  // 800, 600.
  TSheetToolbar* floating = ShowSheetToolbar(Manager, Bar(u"Stream", dsNone, 60, 480), &P);
  Shots& captions = row("caption: active, not");
  captions.push_back(Shot(floating));
  // Showing a second form takes the activation away from the first, which turns the caption
  // inactive. It is hidden again and the main form made active before the button states are drawn.
  TForm* other = NewObject<TForm>(Application);
  other->SetBounds(800, 600, 120, 80);
  other->Show();
  Pump();
  captions.push_back(Shot(floating));
  other->Hide();
  SetActiveWindow(Form->GetHandle());
  Pump();
  // The close button and the caption's mark (where the painter gives the bar one) in each state.
  Shots& buttons = row("close, mark states");
  // The close button's rectangle is in client coordinates, while the caption belongs to the
  // window's frame. Adding the client origin gives window coordinates, which the hit test and the
  // window DC below both use.
  const TPoint origin = floating->ClientOrigin();
  TRect close = floating->GetCloseButtonRect();
  close.Offset(origin.X, origin.Y);
  const TPoint over((close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2);
  const struct {
    TqxBarMarkState State;
    TPoint At;
    bool Pressed;
  } states[] = {{msNone, TPoint(-1, -1), false}, {msSelected, over, false}, {msPressed, over, true}};
  for (const auto& state : states) {
    // Paints the whole window again first, so that nothing drawn by hand for the state before is
    // still there.
    RedrawWindow(floating->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    floating->UpdateCaptionButtonStates(state.At, state.Pressed, -2);
    EXPECT_EQ(floating->GetCloseButtonState(), state.State);
    // The mark is drawn by hand through the window's DC, since no mouse is really over it. Its
    // background element comes first and the glyph on top.
    if (floating->HasMark()) {
      HDC dc = GetWindowDC(floating->GetHandle());
      TRect mark = P.BarMarkRect(floating);
      mark.Offset(origin.X, origin.Y);
      floating->SetMark(state.State);
      P.BarDrawCaptionElement(floating, dc, mark, state.State);
      P.BarDrawMark(floating, dc, mark);
      ReleaseDC(floating->GetHandle(), dc);
    }
    // Captured directly and not with Shot, which would repaint the window and wipe out the mark
    // just drawn.
    buttons.push_back(kx::win::CaptureWindow(floating->GetHandle()));
  }
  floating->UpdateCaptionButtonStates(TPoint(-1, -1), false, -2);
  floating->SetMark(msNone);

  // A bar without border filling the bottom row, flush with the form's bottom: a status bar. The
  // bottom dock's toolbar (its picture is taken) leaves first: it would lie below the status bar,
  // and the grip shows only at the form's very bottom.
  Manager->GetBuiltInDockControl(dsBottom)->RemoveBarControl(bottom, nullptr, true);
  // Removing the bar from its dock is followed by hiding its window, so that it cannot cover the
  // status bar.
  ShowWindow(bottom->GetHandle(), SW_HIDE);
  TqxBar* status_bar = Bar(u"Status", dsBottom, 0, 30);
  status_bar->SetBorderStyle(bbsNone);
  status_bar->SetWholeRow(true);
  // The bottom dock lays it out across its whole width, on a form 300 pixels wide inside.
  Form->SetClientWidth(300);
  TSheetToolbar* status = ShowSheetToolbar(Manager, status_bar, &P);
  Shots& statuses = row("status bar");
  statuses.push_back(Shot(status));

  // The sheet: labels on the left, each row's pictures beside them, the MDI buttons last.
  constexpr int kLabelWidth = 150;
  // A starting width of 550, so that the row of MDI buttons fits even when the pictures are
  // narrow: those buttons end at about 510. The loop below only ever widens it.
  int width = kLabelWidth + 6 * 3 * 20 + 40, height = 2;
  for (const auto& [name, shots] : rows) {
    int x = kLabelWidth + 4, tallest = 0;
    for (const auto& shot : shots) {
      x += shot->Width() + 6;
      tallest = std::max(tallest, shot->Height());
    }
    width = std::max(width, x);
    // A row is as high as its tallest picture plus 8. The drawing loop further down repeats this
    // sum, and the two have to stay equal for the MDI row to follow directly.
    height += tallest + 8;
  }
  const int mdi_top = height;
  // The MDI row's buttons are 14 high; 8 and 2 are the space around them.
  height += 14 + 8 + 2;
  kx::graphics_test::CanvasBitmap b(width, height, clGray);
  TkxCanvas* C = b.Canvas;
  auto label = [C](int ATop, int AHeight, const char* AText) {
    C->FillRect(TRect(0, ATop, kLabelWidth, ATop + AHeight), clWhite);
    C->GetBrush()->SetStyle(bsClear);
    C->GetFont()->SetColor(clBlack);
    C->TextOut(4, ATop + (AHeight - 13) / 2, String(AText, AText + std::char_traits<char>::length(AText)));
    C->GetBrush()->SetStyle(bsSolid);
  };
  // Remembers where the pictures of each row go. Only the labels are drawn now; the pictures are
  // copied in at the end, once the canvas is finished.
  std::vector<std::pair<int, int>> tops;
  int top_y = 2;
  for (const auto& [name, shots] : rows) {
    int tallest = 0;
    for (const auto& shot : shots) tallest = std::max(tallest, shot->Height());
    label(top_y, tallest + 4, name);
    tops.emplace_back(top_y + 2, tallest);
    top_y += tallest + 8;
  }
  label(mdi_top, 18, "MDI: 0 1 2 3 4, flat");
  // Minimize, restore and close in the states normal, disabled, hot, held outside, pressed; then
  // the flat close button alone, normal, hot and pressed.
  auto* mdi = NewObject<TSheetToolbar>(Manager);
  // This toolbar is never shown. The painter asks it which buttons it has, and 3 makes it answer
  // that it has all of them.
  mdi->MDIButtons = 3;
  int x = kLabelWidth + 4;
  for (int state = 0; state < 5; ++state) {
    for (int button = 0; button < 3; ++button) {
      P.BarDrawMDIButton(mdi, button, state, C->GetHandle(), TRect(x, mdi_top + 2, x + 16, mdi_top + 16));
      // The first two buttons touch and the close button stands 2 pixels apart: they lie at 0, 16
      // and 34. With the 8 after them, one state takes 58 pixels.
      x += button == 1 ? 18 : 16;
    }
    x += 8;
  }
  // The flat look is a setting of the manager, so it is switched on just for these three buttons
  // and off again afterwards. MDIButtons of 1 leaves the close button alone.
  Manager->SetFlatCloseButton(true);
  mdi->MDIButtons = 1;
  for (int state : {0, 2, 4}) {
    // The flat button gets a plain face behind it, 2 pixels wider on both sides, as a bar would
    // give it.
    C->FillRect(TRect(x - 2, mdi_top, x + 18, mdi_top + 18), clBtnFace);
    P.BarDrawMDIButton(mdi, 2, state, C->GetHandle(), TRect(x, mdi_top + 2, x + 16, mdi_top + 16));
    x += 22;
  }
  Manager->SetFlatCloseButton(false);
  // Taken after all canvas drawing: from here on pixels are written straight into the picture, and
  // later drawing on the canvas is not part of this step.
  auto picture = b.Picture();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int left = kLabelWidth + 4;
    for (const auto& shot : rows[i].second) {
      // The pixels are copied one by one, and the top byte is forced to full, so the comparison
      // does not depend on what a window capture leaves there.
      for (int y = 0; y < shot->Height(); ++y)
        for (int px = 0; px < shot->Width(); ++px)
          picture->Row(tops[i].first + y)[left + px] = shot->Pixel(px, y) | 0xFF000000;
      left += shot->Width() + 6;
    }
  }
  kx::testing::ExpectMatchesReference(*picture, std::string("bars_painter_toolbars_") + kSheetNames[GetParam()]);
}

// Runs over the same seven parameters as the item sheets, so both tests share kSheetNames and the
// theme numbers.
INSTANTIATE_TEST_SUITE_P(Painters, BarToolbarSheetTest, ::testing::Range(0, 7));

} // namespace
