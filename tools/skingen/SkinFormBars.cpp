// The window frame and caption, the page control and the bars: menus, tool bars, the status bar
// and screen tips.

#include "tools/skingen/SkinArt.h"

namespace skingen {

namespace {

// A piece of the window frame: the caption's colour, with an outer line on the given sides.
Maker frame_piece(int AWidth, int AHeight, std::array<bool, 4> ASides, const TRect& AContentOffset) {
  // ASides runs left, top, right, bottom: FormFrameLeft turns on only the first, FormFrameBottom
  // all but the second. The line thus falls on the window's outer sides and the side that meets
  // the content stays open. With square corners the one-pixel line is all the margin has to cover.
  Face face;
  face.Width = AWidth;
  face.Height = AHeight;
  face.Radius = 0;
  face.Margin = 1;
  face.Sides = ASides;
  // The frame pieces and both captions share these two cells, so the whole frame changes colour
  // together when the window goes from active to inactive. Fill, line and ink all switch; a role
  // changed in one cell needs a fitting partner in the other.
  face.Cells = {{esActive, rCaption, rCaptionShadow, rCaptionText},
                {esActiveDisabled, rCaptionInactive, rBorder, rCaptionInactiveText}};
  face.Text = rCaptionText;
  face.ContentOffset = AContentOffset;
  return FaceMaker(face);
}

Maker caption(int AHeight) {
  // Left, top and right lines are on and the bottom one is off, so the caption runs into what lies
  // below without a seam. The width of 16 is fixed for both captions, while the height comes from
  // the caller: 23 for the normal one, 18 for the small one.
  return Then(
      frame_piece(16, AHeight, {true, true, true, false}, TRect(6, 3, 6, 2)),
      [](TqxSkinElement* AElement, const Palette&) { AElement->AddPropertyInteger(u"FontDelta", 0); });
}

// Shared by the window's caption buttons and, for Minimize and Restore, by the MDI buttons on the
// menu bar, so both sets show the same shapes.
enum class CaptionGlyph { Close, Minimize, Maximize, Restore, Help };

void paint_caption_glyph(Pixels& APixels, const TRect& ACell, TColor AInk, CaptionGlyph AGlyph) {
  // Every glyph is laid out from this centre in fixed offsets that do not scale with the cell: a
  // smaller button gets the same glyph with less room around it. The division is on integers, so a
  // cell from 0 to 18 has its centre at 9 and one from 0 to 15 at 7.
  const int x = (ACell.Left + ACell.Right) / 2, y = (ACell.Top + ACell.Bottom) / 2;
  // A window outline: the top is two pixels thick to suggest a title bar, the other sides one.
  // Right and Bottom are exclusive, which is why those sides start one pixel before them.
  auto box = [&](const TRect& R) {
    APixels.Fill(TRect(R.Left, R.Top, R.Right, R.Top + 2), AInk);
    APixels.Fill(TRect(R.Left, R.Top, R.Left + 1, R.Bottom), AInk);
    APixels.Fill(TRect(R.Right - 1, R.Top, R.Right, R.Bottom), AInk);
    APixels.Fill(TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), AInk);
  };
  switch (AGlyph) {
  case CaptionGlyph::Close:
    PaintCross(APixels, ACell, AInk, 7);
    break;
  case CaptionGlyph::Minimize:
    // The bar sits below the centre, like a window shrunk to its base. With the centre at 9, 9 it
    // fills columns 5 to 12 of rows 11 and 12.
    APixels.Fill(TRect(x - 4, y + 2, x + 4, y + 4), AInk);
    break;
  case CaptionGlyph::Maximize:
    // With the centre at 9, 9 this is the rectangle 5, 5, 14, 13: nine columns by eight rows.
    box(TRect(x - 4, y - 4, x + 5, y + 4));
    break;
  case CaptionGlyph::Restore:
    // The window behind shows above and right of the front one.
    APixels.Fill(TRect(x - 2, y - 5, x + 5, y - 3), AInk);
    // Only the parts of the back window that the front one leaves free are drawn, since ink cannot
    // be taken away again where the two would cross.
    APixels.Fill(TRect(x + 4, y - 5, x + 5, y + 1), AInk);
    // Ends at y - 2, the row where the front window's own top begins.
    APixels.Fill(TRect(x - 2, y - 5, x - 1, y - 2), AInk);
    // Starts at x + 3, just past the front window's right side, and closes the back window's lower
    // corner.
    APixels.Fill(TRect(x + 3, y, x + 5, y + 1), AInk);
    box(TRect(x - 4, y - 2, x + 3, y + 4));
    break;
  case CaptionGlyph::Help:
    APixels.Paint(ACell, AInk, [&](double X, double Y) {
      // The hook's centre lies two pixels above the cell's centre, which leaves room below for the
      // stem and the dot.
      const double dx = X - x, dy = Y - (y - 2), d = dx * dx + dy * dy;
      // The limits are squared distances: 4 to 10.5 is a ring from radius 2 to about 3.24. Leaving
      // out the quarter to the left of and below the centre opens the ring into the hook of a
      // question mark.
      const bool arc = d >= 4 && d <= 10.5 && !(dx < 0 && dy > 0);
      // The stem starts at y, exactly two below the hook's centre, where the ring's inner edge is,
      // so hook and stem join.
      const bool stem = X >= x - 1 && X <= x + 1 && Y >= y && Y <= y + 2;
      // The stem ends at y + 2 and the dot starts at y + 3.5, a gap of one and a half pixels that
      // keeps them apart.
      const bool dot = X >= x - 1 && X <= x + 1 && Y >= y + 3.5 && Y <= y + 5.5;
      return arc || stem || dot;
    });
    break;
  }
}

Maker caption_button(CaptionGlyph AGlyph, int ASize) {
  Face face;
  face.Width = face.Height = ASize;
  face.Radius = 2;
  // The close button differs from the others only in the role given for its hot colour.
  face.Cells =
      CaptionButtonCells(rCaption, rCaptionText, AGlyph == CaptionGlyph::Close ? rCloseHot : rCaptionHot);
  face.Text = rCaptionText;
  face.ContentOffset = TRect(0, 0, 0, 0);
  // The lambdas capture by value because the maker is called after this function has returned,
  // when its parameters are gone.
  return Then(FaceWithGlyphs(face, ASize,
                             [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                               paint_caption_glyph(APixels, ACell, AInk, AGlyph);
                             }),
              [=](TqxSkinElement* AElement, const Palette&) {
                // The least width is four pixels more than the height, so a button of 18 asks for
                // at least 22 by 18.
                AElement->GetMinSize()->SetSize(TSize(ASize + 4, ASize));
              });
}

// The tab: rounded on top, the selected one (pressed) in the content colour with an accent edge.
Maker tab_header() {
  return [](TqxSkinElement* AElement, const Palette& APalette) {
    Face face;
    face.Width = face.Height = 16;
    face.Radius = 3;
    // The lower corners stay square so that the tab stands flat on the edge of its pane.
    face.SquareBottom = true;
    face.Margin = 4;
    face.Cells = {{esNormal, rFace, rBorder, rText},
                  {esHot, rFaceHot, rBorder, rText},
                  {esPressed, rContent, rBorder, rAccent},
                  {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled}};
    face.ContentOffset = TRect(6, 3, 6, 2);
    // The palette is captured by reference, which holds only because MakeFace is called below with
    // the same palette still alive. Do not keep this face beyond the lambda.
    face.Glyph = [&APalette](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
      // The glyph is told its ink but not its state, so the ink tells the selected tab apart:
      // rAccent must stay the ink of the esPressed cell alone.
      if (AInk != APalette[rAccent]) return;
      TRect edge = ACell;
      // The shape is six pixels high, twice the radius of 3, so its upper corners get their full
      // curve and match the tab's. The painted area then keeps just the top two rows of it.
      edge.Bottom = edge.Top + 6;
      APixels.Paint(TRect(ACell.Left, ACell.Top, ACell.Right, ACell.Top + 2), AInk, RoundRect(edge, 3));
    };
    MakeFace(AElement, APalette, face);
    // The selected cell's ink is the accent, spent on the edge, so the caption colours are given
    // separately and the selected caption stays in the normal text colour.
    AElement->AddPropertyColor(u"TextColor", APalette[rText]);
    AElement->AddPropertyColor(u"TextColorSelected", APalette[rText]);
    AElement->AddPropertyColor(u"TextColorDisabled", APalette[rTextDisabled]);
    AElement->AddPropertyColor(u"TextColorHot", APalette[rText]);
  };
}

Face small_button(int ASize) {
  Face face;
  face.Width = face.Height = ASize;
  face.Radius = 3;
  // At rest fill and border are both the pane colour, so only the glyph shows on a pane.
  // close_glyph_button replaces cells 1 and 2 by index: keep hot second and pressed third.
  face.Cells = {{esNormal, rPane, rPane, rGlyph},
                {esHot, rFaceHot, rAccent, rText},
                {esPressed, rFacePressed, rAccent, rText},
                {esDisabled, rPane, rPane, rBorder}};
  face.ContentOffset = TRect(2, 2, 2, 2);
  return face;
}

// The tab row's navigator buttons: close, then the arrows, then the go-to button.
Maker tab_buttons(bool AVertical) {
  Face face = small_button(16);
  // Must match the switch below, which draws images 0 to 2 by number and leaves image 3 to the
  // default.
  face.Images = 4;
  return FaceWithGlyphs(face, 12, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
    switch (AImage) {
    case 0:
      PaintCross(APixels, ACell, AInk, 6);
      break;
    case 1:
      // The first arrow is down for a vertical row and left for a horizontal one; the second is
      // its opposite.
      PaintArrow(APixels, ACell, AInk, AVertical ? Arrow::Down : Arrow::Left, 7);
      break;
    case 2:
      PaintArrow(APixels, ACell, AInk, AVertical ? Arrow::Up : Arrow::Right, 7);
      break;
    default:
      PaintArrow(APixels, ACell, AInk, Arrow::Down, 7);
      // A bar one pixel high over the arrow marks the go-to button. It runs from 3 left of the
      // centre to 4 right of it, seven pixels, the same as the arrow's size.
      APixels.Fill(TRect((ACell.Left + ACell.Right) / 2 - 3, ACell.Top + 2,
                         (ACell.Left + ACell.Right) / 2 + 4, ACell.Top + 3),
                   AInk);
      break;
    }
  });
}

Maker close_glyph_button(int ASize) {
  Face face = small_button(ASize);
  // Replaces the hot and pressed cells of small_button; the normal and disabled ones stay, so the
  // cross warns only once the mouse is on it.
  face.Cells[1] = {esHot, rCloseHot, rCloseHot, rSelectionText};
  face.Cells[2] = {esPressed, rCloseHot, rCaptionShadow, rSelectionText};
  // The glyph is four pixels smaller than the button, its two content offsets of 2: a button of 14
  // gets a glyph of 10.
  return FaceWithGlyphs(face, ASize - 4, [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintCross(APixels, ACell, AInk, 6);
  });
}

Maker chevron_button(Arrow ADirection) {
  return FaceWithGlyphs(small_button(12), 10, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintChevron(APixels, ACell, AInk, ADirection, 6);
  });
}

Maker glyph_button(CaptionGlyph AGlyph) {
  // The glyph cell is as large as the button. Its centre is then at 7, and the restore glyph, the
  // taller of the two used here, covers rows 2 to 10.
  return FaceWithGlyphs(small_button(14), 14, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    paint_caption_glyph(APixels, ACell, AInk, AGlyph);
  });
}

Maker grip(bool AVertical) {
  // The flag runs against the element names: BarDragGrip passes true and BarDragGripVertical
  // false.
  return GlyphMaker(9, 1, OneCell(rPane, rPane, rGlyph),
                    [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                      PaintGripDots(APixels, ACell, AInk, AVertical);
                    });
}

// A highlighted menu or bar item, with its text colours.
Maker link_selected(Role AFill) {
  Face face;
  face.Radius = 3;
  // The normal cell already carries the highlight fill, because this element is itself the
  // highlight. Hot adds only the accent border, while pressed and checked share a fill and differ
  // in their border.
  face.Cells = {{esNormal, AFill, AFill, rText},
                {esHot, AFill, rAccent, rText},
                {esPressed, rFacePressed, rAccent, rText},
                {esDisabled, rFaceDisabled, rFaceDisabled, rTextDisabled},
                {esChecked, rFacePressed, rBorder, rText}};
  face.ContentOffset = TRect(2, 2, 2, 2);
  return Then(FaceMaker(face), [](TqxSkinElement* AElement, const Palette& APalette) {
    AddStateTextColors(AElement, APalette, rText, rText, rText);
  });
}

Maker panel(Role AFill, Role ABorder, double ARadius, const TRect& AContentOffset) {
  Face face;
  face.Radius = ARadius;
  face.Cells = OneCell(AFill, ABorder);
  face.ContentOffset = AContentOffset;
  return FaceMaker(face);
}

Maker menu_check() {
  Face face;
  face.Width = face.Height = 18;
  face.Radius = 3;
  face.Images = 2;
  // Both images use the same two cells; image 0 is the check and the other one the radio dot.
  face.Cells = {{esNormal, rFaceHot, rAccent, rAccent}, {esDisabled, rFaceDisabled, rBorder, rTextDisabled}};
  face.ContentOffset = TRect(1, 1, 1, 1);
  return FaceWithGlyphs(face, 14, [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
    if (AImage == 0)
      PaintCheck(APixels, ACell, AInk);
    else
      PaintDot(APixels, ACell, AInk, 6);
  });
}

} // namespace

std::vector<GroupDesign> FormPageControlAndBarsGroups() {
  Face content;
  content.Radius = 0;
  content.Margin = 1;
  // The pane's fill is rContent, the same role as the selected tab's fill in tab_header. Change
  // both together, or the tab no longer looks joined to its page.
  content.Cells = OneCell(rContent, rBorder);
  content.ContentOffset = TRect(1, 1, 1, 1);

  // Each group is its name, its elements with their makers, and the properties of the group as a
  // whole. No palette is at hand here, so roles stay names until a maker is called with one; the
  // same list serves every skin.
  return {
      {u"Form",
       {
           {u"FormFrameLeft", frame_piece(4, 8, {true, false, false, false}, TRect(0, 0, 0, 0))},
           {u"SmallFormCaption", caption(18)},
           {u"FormFrameRight", frame_piece(4, 8, {false, false, true, false}, TRect(0, 0, 0, 0))},
           {u"FormFrameBottom", frame_piece(8, 4, {true, false, true, true}, TRect(0, 0, 0, 0))},
           {u"FormCaption", caption(23)},
           {u"SmallFormButtonClose", caption_button(CaptionGlyph::Close, 14)},
           {u"FormButtonHelp", caption_button(CaptionGlyph::Help, 18)},
           {u"FormButtonMinimize", caption_button(CaptionGlyph::Minimize, 18)},
           {u"FormButtonMaximize", caption_button(CaptionGlyph::Maximize, 18)},
           {u"FormButtonRestore", caption_button(CaptionGlyph::Restore, 18)},
           {u"FormButtonClose", caption_button(CaptionGlyph::Close, 18)},
           {u"FormContent", FlatMaker(rWindow)},
       },
       {ColorProperty(u"TextColorInactive", rCaptionInactiveText),
        ColorProperty(u"TextShadowColor", rCaptionShadow)}},
      {u"PageControl",
       {
           {u"TabHeader", tab_header()},
           {u"TabButton", FaceMaker(small_button(16))},
           {u"TabButtonHorz", tab_buttons(false)},
           {u"TabButtonVert", tab_buttons(true)},
           {u"TabHeaderButton", FaceMaker(small_button(16))},
           {u"TabHeaderCloseButton", close_glyph_button(14)},
           {u"TabPane", FaceMaker(content)},
       },
       {
           IntegerProperty(u"RowIndentFar", 0),
           IntegerProperty(u"RowIndentNear", 2),
           IntegerProperty(u"SelectedHeaderDownGrow", 1),
           IntegerProperty(u"SelectedHeaderHGrow", 2),
           IntegerProperty(u"SelectedHeaderUpGrow", 2),
           IntegerProperty(u"HeaderDownGrow", 0),
           IntegerProperty(u"HeaderDownGrowBottomRight", 0),
           IntegerProperty(u"SelectedHeaderDownGrowBottomRight", 1),
       }},
      {u"Bars",
       {
           {u"Bar", panel(rPane, rBorderLight, 3, TRect(2, 2, 2, 2))},
           {u"BarCustomize", chevron_button(Arrow::Down)},
           {u"BarCustomizeVertical", chevron_button(Arrow::Right)},
           {u"BarDragGrip", grip(true)},
           {u"BarDragGripVertical", grip(false)},
           {u"MDIButtonClose", close_glyph_button(14)},
           {u"MDIButtonMinimize", glyph_button(CaptionGlyph::Minimize)},
           {u"MDIButtonRestore", glyph_button(CaptionGlyph::Restore)},
           {u"BarSeparator", LineMaker(rBorderLight, true)},
           {u"BarVertical", panel(rPane, rBorderLight, 3, TRect(2, 2, 2, 2))},
           {u"BarSeparatorVertical", LineMaker(rBorderLight, false)},
           {u"Dock", FlatMaker(rWindow)},
           {u"FloatBar", FrameMaker(rPane, rBorder)},
           {u"ItemSeparator", LineMaker(rBorderLight, true)},
           {u"LinkStatic", FrameMaker(rPane, rBorderLight)},
           {u"LinkSelected", link_selected(rFaceHot)},
           {u"MainMenu", FlatMaker(rPane)},
           {u"MainMenuCustomize", chevron_button(Arrow::Down)},
           {u"MainMenuDrag", grip(true)},
           {u"MainMenuLinkSelected", link_selected(rFaceHot)},
           {u"MainMenuVertical", FlatMaker(rPane)},
           {u"PopupMenu", FrameMaker(rContent, rBorder)},
           {u"PopupMenuCheck", menu_check()},
           {u"PopupMenuExpandButton", chevron_button(Arrow::Down)},
           {u"PopupMenuLinkSelected", link_selected(rFaceHot)},
           {u"PopupMenuSeparator", LineMaker(rBorderLight, false)},
           {u"PopupMenuSideStrip", FlatMaker(rPane)},
           {u"PopupMenuSideStripNonRecent", FlatMaker(rFace)},
           {u"PopupMenuDropDownButtonLabel", link_selected(rFaceHot)},
           {u"PopupMenuDropDownButtonArrow",
            FaceWithGlyphs(small_button(14), 10,
                           [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                             PaintArrow(APixels, ACell, AInk, Arrow::Right, 7);
                           })},
           {u"StatusBar",
            [](TqxSkinElement* AElement, const Palette& APalette) {
              Face face;
              face.Radius = 0;
              face.Margin = 1;
              // Only the second side, the top, has a line, which parts the bar from the content
              // above it.
              face.Sides = {false, true, false, false};
              face.Cells = OneCell(rPane, rBorder);
              face.ContentOffset = TRect(4, 2, 4, 2);
              MakeFace(AElement, APalette, face);
            }},
           {u"ScreenTipWindow", Then(panel(rContent, rBorder, 3, TRect(2, 2, 2, 2)),
                                     [](TqxSkinElement* AElement, const Palette& APalette) {
                                       // Title and body text of the tip get the same colour, as
                                       // separate properties of the window element.
                                       AElement->AddPropertyColor(u"ScreenTipItem", APalette[rText]);
                                       AElement->AddPropertyColor(u"ScreenTipTitleItem", APalette[rText]);
                                     })},
           {u"ScreenTipSeparator", LineMaker(rBorderLight, false)},
       },
       {ColorProperty(u"DisabledTextColor", rTextDisabled)}},
  };
}

} // namespace skingen
