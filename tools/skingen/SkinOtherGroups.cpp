// The groups of the controls this program does not show (grids, the scheduler, docking, the
// navigation bar and pane, tiles, the ribbon): every element comes from the archetypes in the
// skin's palette, so a control of these kinds still paints whole.

#include <cmath>

#include "tools/skingen/SkinArt.h"

namespace skingen {

namespace {

// The archetypes as used here.
Maker face(Role AFill, Role ABorder, double ARadius = 3, const TRect& AContentOffset = TRect(2, 2, 2, 2)) {
  // The plain one-state box: fill and border from the roles, the same under the mouse or pressed.
  // Controls that must answer the mouse use button_look instead.
  Face look;
  look.Radius = ARadius;
  look.Cells = OneCell(AFill, ABorder);
  look.ContentOffset = AContentOffset;
  // Square corners leave only the one-pixel border to keep, so the margin is 1, as in band;
  // rounded boxes keep the margin that Face starts with. FooterCell is the caller that passes 0.
  if (ARadius == 0) look.Margin = 1;
  return FaceMaker(look);
}

Face button_look(double ARadius = 3) {
  Face look;
  look.Radius = ARadius;
  // The order of the cells is relied on by index: clear_button_look replaces cell 0, cross_button
  // cells 1 and 2, and filter_button the ink of cell 0. Add new states at the end. Pressed and
  // checked share a fill, and only the border, accent or plain, tells them apart.
  look.Cells = {{esNormal, rFace, rBorder, rText},
                {esHot, rFaceHot, rAccent, rText},
                {esPressed, rFacePressed, rAccent, rText},
                {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled},
                {esChecked, rFacePressed, rBorder, rText}};
  look.ContentOffset = TRect(3, 2, 3, 2);
  return look;
}

Maker button(double ARadius = 3) {
  // FaceMaker turns the look into a maker and Then adds a second step for the text colours. Code
  // that builds its own variant of button_look does not pass through here and has to add those
  // colours itself, as GroupButtonSelected does.
  return Then(FaceMaker(button_look(ARadius)), [](TqxSkinElement* AElement, const Palette& APalette) {
    AddStateTextColors(AElement, APalette, rText, rText, rText);
  });
}

// A clear button that shows a face only under the mouse.
Face clear_button_look() {
  Face look = button_look();
  // The resting cell is painted in the pane colour rather than left empty, so it merges with a
  // surface that is rPane too. The other four cells are those of button_look, and the content
  // offset stays 3, 2, 3, 2.
  look.Cells[0] = {esNormal, rPane, rPane, rGlyph};
  return look;
}

Maker band(Role AFill, Role ABorder, std::array<bool, 4> ASides) {
  Face look;
  look.Radius = 0;
  look.Margin = 1;
  // ASides runs left, top, right, bottom. A panel at the foot of a control passes {false, true,
  // false, false} for a line on top; a header row passes {false, false, false, true} for a line
  // below it. Give the line to one of two neighbours only, or it doubles.
  look.Sides = ASides;
  look.Cells = OneCell(AFill, ABorder);
  look.ContentOffset = TRect(4, 2, 4, 2);
  return FaceMaker(look);
}

Maker arrow_button(Arrow ADirection) {
  // The direction is captured by value because the maker is called after this function has
  // returned. The arrow is 7 in a glyph cell of 10, which leaves a small edge free around it.
  return FaceWithGlyphs(clear_button_look(), 10, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintArrow(APixels, ACell, AInk, ADirection, 7);
  });
}

Maker chevron_button(Arrow ADirection) {
  // The same button as arrow_button with the open chevron in place of the filled arrow, and one
  // pixel smaller at 6.
  return FaceWithGlyphs(clear_button_look(), 10, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintChevron(APixels, ACell, AInk, ADirection, 6);
  });
}

Maker cross_button() {
  Face look = clear_button_look();
  // Hot and pressed both fill with the close colour, and pressed is told apart by its darker
  // caption border. The ink changes to rSelectionText along with the fill, as the resting rGlyph
  // ink is chosen for the pane.
  look.Cells[1] = {esHot, rCloseHot, rCloseHot, rSelectionText};
  look.Cells[2] = {esPressed, rCloseHot, rCaptionShadow, rSelectionText};
  return FaceWithGlyphs(look, 10, [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintCross(APixels, ACell, AInk, 6);
  });
}

// Image 0 is the plus of a collapsed node when APlusFirst, else the minus of an expanded one.
Maker expand_glyphs(int ASize, bool APlusFirst) {
  // Starts from button_look for its radius of 2, then replaces the size, the cells and the content
  // offset, so little else of the button remains.
  Face look = button_look(2);
  look.Width = look.Height = ASize;
  look.Images = 2;
  // Only normal and hot are given. The fill stays the same in both; border and sign turn to the
  // accent under the mouse.
  look.Cells = {{esNormal, rContent, rBorder, rGlyph}, {esHot, rContent, rAccent, rAccent}};
  look.ContentOffset = TRect(0, 0, 0, 0);
  // The sign is painted into the face's own image, not added as a separate glyph, so stretching
  // the image would distort it as well. That is why the maker below turns resizing off.
  look.Glyph = [=](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
    // The comparison flips the order when APlusFirst is false. With true, image 0 gives true and a
    // plus, image 1 gives false and a minus; with false, image 0 gives false and a minus, image 1
    // a plus. PlusMinus uses the first order, LayoutViewRecordExpandButton the second.
    PaintPlus(APixels, ACell, AInk, 4, (AImage == 0) == APlusFirst);
  };
  // Drawn at its own size in the middle of whatever box it is given.
  return Then(FaceMaker(look),
              [](TqxSkinElement* AElement, const Palette&) { AElement->GetImage()->SetStretch(smNoResize); });
}

Maker text_colors(Role AText, Role ASelected, Role AHot) {
  // Paints nothing: it only sets colours, so it is meant as the second step after a maker that
  // draws, as the ribbon's Tab does with tab. The normal colour is set on the element itself, the
  // other two are named properties.
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    AElement->SetTextColor(APalette[AText]);
    AElement->AddPropertyColor(u"TextColorSelected", APalette[ASelected]);
    AElement->AddPropertyColor(u"TextColorHot", APalette[AHot]);
  };
}

Maker tab(Role ASelected) {
  Face look;
  look.Radius = 3;
  // The lower corners are square so the tab can stand on its page or line. The margin of 4 covers
  // the radius of 3 and the one-pixel border.
  look.SquareBottom = true;
  look.Margin = 4;
  // ASelected fills both the pressed and the checked cell, so a tab looks selected whichever of
  // the two states is used. Pass the fill of the page below it, such as rContent, to make the two
  // look joined. Only checked has the accent border.
  look.Cells = {{esNormal, rFace, rBorder, rText},
                {esHot, rFaceHot, rBorder, rText},
                {esPressed, ASelected, rBorder, rText},
                {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled},
                {esChecked, ASelected, rAccent, rText}};
  look.ContentOffset = TRect(6, 3, 6, 2);
  return FaceMaker(look);
}

// The row indicator's glyphs: arrow, edit, insert, then the filter mark at 8.
Maker indicator_images() {
  // The cell is 11 pixels square and there are 9 images, numbered 0 to 8. The count must stay at
  // least 9, as the filter mark is asked for by its number.
  return GlyphMaker(
      11, 9, OneCell(rPane, rPane, rGlyph), [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
        switch (AImage) {
        case 0:
          PaintArrow(APixels, ACell, AInk, Arrow::Right, 7);
          break;
        case 1:
          // An upright bar like a text cursor: three columns, 4 to 6, and seven rows, 2 to 8,
          // centred across the cell of 11.
          APixels.Fill(TRect(ACell.Left + 4, ACell.Top + 2, ACell.Left + 7, ACell.Top + 9), AInk);
          break;
        case 2:
          PaintPlus(APixels, ACell, AInk, 6, true);
          break;
        case 8:
          // The funnel's cone: eight pixels wide at the top, from 1.5 to 9.5, and narrowing to a
          // point in the middle at 5.5.
          APixels.Paint(ACell, AInk,
                        Triangle(ACell.Left + 1.5, ACell.Top + 2, ACell.Left + 9.5, ACell.Top + 2,
                                 ACell.Left + 5.5, ACell.Top + 6));
          // The funnel's spout starts at row 5, one above the cone's point at 6, so the two
          // overlap and no gap shows between them.
          APixels.Fill(TRect(ACell.Left + 5, ACell.Top + 5, ACell.Left + 7, ACell.Top + 10), AInk);
          break;
        default:
          // Images 3 to 7 have no sign of their own and get a dot whose size follows the number:
          // 3, 4 and 5 give sizes 3, 4 and 5, then 6 and 7 start again with 3 and 4.
          PaintDot(APixels, ACell, AInk, 3 + AImage % 3);
          break;
        }
      });
}

Maker filter_button(Role AInk) {
  Face look = clear_button_look();
  look.Width = look.Height = 14;
  // Changes only the ink at rest: an active filter shows its arrow in the accent colour without
  // the mouse on it. Hot and pressed keep the rText ink, so there the active and the plain button
  // look alike.
  look.Cells[0].Ink = AInk;
  // The parameter AInk of this lambda hides the role of the same name outside it. Here it is the
  // colour of the cell being painted, no longer a role.
  return FaceWithGlyphs(look, 10, [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintArrow(APixels, ACell, AInk, Arrow::Down, 7);
  });
}

// All four sides of a record use this one caption, so it has to look right above, below, left and
// right of it: a full border, round corners on each side and the same offsets left and right.
Maker record_caption() { return Then(face(rFace, rBorder, 3, TRect(6, 3, 6, 3)), IntegerOn(u"TailSize", 0)); }

Maker shadow(bool AVertical) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    // The image is four pixels across the shadow and eight along it: 4 by 8 for the right edge of
    // an appointment, 8 by 4 for the bottom edge.
    Pixels pixels(AVertical ? 4 : 8, AVertical ? 8 : 4);
    // One strip per step away from the appointment: columns for the vertical shadow, rows for the
    // other. The number of steps must equal the image's short side of 4, or strips stay empty.
    for (int i = 0; i < 4; ++i) {
      const TRect r = AVertical ? TRect(i, 0, i + 1, 8) : TRect(0, i, 8, i + 1);
      // The strength falls in equal steps away from the edge: 0.25, 0.1875, 0.125 and 0.0625 for i
      // from 0 to 3. The last strip is still faintly there, so the shadow ends softly.
      pixels.Fill(r, APalette[rCaptionShadow], 0.25 * (4 - i) / 4);
    }
    pixels.LoadInto(AElement->GetImage()->GetTexture());
    // No fill colour behind the image; a solid one would show through the faint strips and hide
    // the fading.
    AElement->SetColor(clNone);
  };
}

PropertyDesign padding(const char16_t* AName, int AValue) {
  // The same value on all four sides. The grid uses it for its spacing properties as well as for
  // the paddings.
  return RectProperty(AName, TRect(AValue, AValue, AValue, AValue));
}

// Twelve resource colours of the scheduler: soft tints the text stays readable on.
PropertyDesign resource_color(const char16_t* AName, int AIndex) {
  // Both tables are read with the same index and must keep the same length. AIndex has to be from
  // 0 to 11, as it is not checked; the property names count from 01, so ResourceColor01 is index 0
  // and ResourceColor12 index 11.
  static const unsigned light[] = {0xD6E6F7, 0xDDF0D8, 0xFBE3C9, 0xF5D5D8, 0xE6DDF3, 0xD3EEEE,
                                   0xF3EDC8, 0xE2E6EA, 0xCFE0F4, 0xE5F2DA, 0xF8DCC3, 0xEFD3E4};
  static const unsigned dark[] = {0x2B4A6B, 0x2F5233, 0x6B4A2B, 0x6B2F37, 0x4A3B6B, 0x2B5F5F,
                                  0x5F5A2B, 0x3C434D, 0x274566, 0x3D5A2E, 0x6A4527, 0x5E2F4D};
  // The tables are written with red first, while a Windows colour keeps red in its lowest byte, so
  // the parts are taken out and put together again by RGB. 0xD6E6F7 splits into D6, E6 and F7 and
  // becomes 0x00F7E6D6.
  auto colour = [](unsigned AValue) {
    return TColor(RGB(AValue >> 16, (AValue >> 8) & 0xFF, AValue & 0xFF));
  };
  // These colours come from the tables and not from the palette: the light one is passed first,
  // then the dark one. A skin's accent therefore does not change them.
  return FixedColorProperty(AName, colour(light[AIndex]), colour(dark[AIndex]));
}

} // namespace

std::vector<GroupDesign> DataGroups() {
  // Only makers and properties are put together here; nothing is painted until a maker is called
  // with an element and a palette. An element that needs several extra properties nests Then,
  // since each Then joins just two makers: GroupRow chains its band and three colours this way.
  return {
      {u"Grid",
       {
           {u"PlusMinus", expand_glyphs(9, true)},
           {u"FilterButton", filter_button(rGlyph)},
           {u"FilterButtonActive", filter_button(rAccent)},
           {u"SmartFilterButton", filter_button(rGlyph)},
           {u"GridFilterPanel", band(rPane, rBorder, {false, true, false, false})},
           {u"FooterCell", face(rFace, rBorderLight, 0)},
           {u"FooterPanel", band(rPane, rBorder, {false, true, false, false})},
           {u"GridFixedLine", LineMaker(rBorder, true)},
           {u"CardSeparator", LineMaker(rBorderLight, true, 2)},
           {u"GridGroupPanel", FlatMaker(rPane)},
           {u"GroupRow", Then(band(rFace, rBorderLight, {false, false, false, true}),
                              Then(ColorOn(u"Office11ContentColor", rContent),
                                   Then(ColorOn(u"Office11SeparatorColor", rAccent),
                                        ColorOn(u"Office11TextColor", rLink))))},
           {u"GridLine", LineMaker(rBorderLight, false)},
           {u"IndicatorImages", indicator_images()},
           {u"LayoutViewItem", face(rContent, rBorderLight, 2)},
           {u"LayoutViewRecordTop", face(rContent, rBorder)},
           {u"LayoutViewRecordBottom", face(rContent, rBorder)},
           {u"LayoutViewRecordLeft", face(rContent, rBorder)},
           {u"LayoutViewRecordRight", face(rContent, rBorder)},
           {u"LayoutViewRecord", face(rContent, rBorder)},
           {u"LayoutViewRecordCaptionTop", record_caption()},
           {u"LayoutViewRecordCaptionBottom", record_caption()},
           {u"LayoutViewRecordCaptionLeft", record_caption()},
           {u"LayoutViewRecordCaptionRight", record_caption()},
           {u"LayoutViewRecordExpandButton", expand_glyphs(11, false)},
       },
       {
           padding(u"LayoutViewGroupPadding", 4),
           padding(u"LayoutViewGroupWithoutBordersPadding", 2),
           padding(u"LayoutViewTabbedGroupPadding", 4),
           padding(u"LayoutViewRootGroupPadding", 6),
           padding(u"LayoutViewRootGroupWithoutBordersPadding", 2),
           padding(u"LayoutViewItemPadding", 2),
           padding(u"LayoutViewGroupSpacing", 4),
           padding(u"LayoutViewGroupWithoutBordersSpacing", 2),
           padding(u"LayoutViewTabbedGroupSpacing", 4),
           padding(u"LayoutViewRootGroupSpacing", 6),
           padding(u"LayoutViewRootGroupWithoutBordersSpacing", 2),
           padding(u"LayoutViewItemSpacing", 2),
       }},
      {u"VerticalGrid",
       {
           {u"Category", band(rFace, rBorder, {false, false, false, true})},
           {u"GridLine", LineMaker(rBorderLight, false)},
           {u"BandBorder", LineMaker(rBorder, true)},
           {u"RowHeader", band(rPane, rBorderLight, {false, false, true, true})},
       },
       {}},
      {u"Scheduler",
       {
           {u"TimeGridHeader", band(rFace, rBorder, {false, false, true, true})},
           {u"TimeGridHeaderSelected", band(rFaceHot, rAccent, {false, false, true, true})},
           {u"DefaultTimeLine", FlatMaker(rContent)},
           {u"Ruler", band(rPane, rBorderLight, {false, false, true, false})},
           {u"MoreButton", arrow_button(Arrow::Down)},
           {u"AppointmentRightBorder", LineMaker(rBorder, true)},
           {u"Appointment", Then(face(rContent, rBorder, 2),
                                 Then(ColorOn(u"SeparatorColor", rBorder), IntegerOn(u"BorderSize", 1)))},
           {u"AllDayArea", FlatMaker(rPane)},
           {u"AllDayAreaSelected", FlatMaker(rFaceHot)},
           {u"CurrentTimeIndicator", LineMaker(rCloseHot, false, 2)},
           {u"AppointmentBottomShadow", shadow(false)},
           {u"AppointmentRightShadow", shadow(true)},
           {u"AppointmentMask", face(rContent, rContent, 2, TRect(0, 0, 0, 0))},
           {u"Group",
            [](TqxSkinElement* AElement, const Palette& APalette) {
              // A rounded box, and as its second image the same box as the group's shape.
              Face look;
              // No glyph is set and there is a single state, so nothing in the look depends on the
              // image number and both images come out the same. The box and its shape therefore
              // match exactly, as they must when one is laid over the other.
              look.Radius = 3;
              look.Images = 2;
              look.Cells = OneCell(rPane, rBorder);
              MakeFace(AElement, APalette, look);
            }},
           {u"Milestone", GlyphMaker(11, 1, OneCell(rPane, rPane, rAccent),
                                     [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                       // Divided by 2.0, unlike the whole-pixel centres of the
                                       // caption glyphs: a cell from 0 to 11 has its centre at
                                       // 5.5, so the shape is the same on both sides.
                                       const double x = (ACell.Left + ACell.Right) / 2.0,
                                                    y = (ACell.Top + ACell.Bottom) / 2.0;
                                       APixels.Paint(ACell, AInk, [&](double X, double Y) {
                                         // The sum of the two distances makes a diamond. With the
                                         // centre at 5.5 its points lie at 0.5 and 10.5, half a
                                         // pixel inside the cell on each side.
                                         return std::abs(X - x) + std::abs(Y - y) <= 5;
                                       });
                                     })},
           {u"NavButtonPrev",
            Then(button(), [](TqxSkinElement* AElement,
                              const Palette&) { AElement->GetMinSize()->SetSize(TSize(14, 0)); })},
           {u"NavButtonNext",
            Then(button(), [](TqxSkinElement* AElement,
                              const Palette&) { AElement->GetMinSize()->SetSize(TSize(14, 0)); })},
           {u"NavButtonPrevArrow", GlyphMaker(7, 1, InkCells(rGlyph, rText),
                                              [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                                // The arrow is an element of its own, apart from the
                                                // NavButtonPrev face, and is 5 in a cell of 7 so
                                                // that it fits the button's least width of 14.
                                                PaintArrow(APixels, ACell, AInk, Arrow::Left, 5);
                                              })},
           {u"NavButtonNextArrow", GlyphMaker(7, 1, InkCells(rGlyph, rText),
                                              [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                                // The mirror of the arrow for the previous button;
                                                // keep size and cell equal in both so the pair
                                                // matches.
                                                PaintArrow(APixels, ACell, AInk, Arrow::Right, 5);
                                              })},
           {u"TimeGridCurrentTimeIndicator", LineMaker(rCloseHot, false, 2)},
       },
       {ColorProperty(u"NavigatorColor", rPane), resource_color(u"ResourceColor01", 0),
        resource_color(u"ResourceColor02", 1), resource_color(u"ResourceColor03", 2),
        resource_color(u"ResourceColor04", 3), resource_color(u"ResourceColor05", 4),
        resource_color(u"ResourceColor06", 5), resource_color(u"ResourceColor07", 6),
        resource_color(u"ResourceColor08", 7), resource_color(u"ResourceColor09", 8),
        resource_color(u"ResourceColor10", 9), resource_color(u"ResourceColor11", 10),
        resource_color(u"ResourceColor12", 11)}},
      {u"PrintingSystem",
       {
           {u"PageBorder", FrameMaker(rContent, rBorder)},
           {u"PreviewBackground", FlatMaker(rWindow)},
       },
       {}},
  };
}

std::vector<GroupDesign> NavigationGroups() {
  // As in DataGroups, this only lists makers and properties. Element names repeat between groups,
  // such as Item in NavBar, NavPane and TileControl or TabHeader in Docking and TileControl, and
  // each has its own look: a change to one does not reach the others.
  return {
      {u"Docking",
       {
           {u"TabHeaderAutoHideBar", tab(rFaceHot)},
           {u"TabButtonHorz", chevron_button(Arrow::Right)},
           {u"TabButtonVert", chevron_button(Arrow::Down)},
           {u"TabHeader", tab(rContent)},
           {u"TabHeaderBackground", FlatMaker(rPane)},
           {u"TabHeaderCloseButton", cross_button()},
           {u"TabHeaderLine", LineMaker(rBorder, false)},
           {u"DockWindowButton", FaceMaker(clear_button_look())},
           {u"DockWindowButtonGlyphs",
            GlyphMaker(10, 4, InkCells(rGlyph, rText),
                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                         // Four images: 0 is the cross, 3 the down arrow, and 1 and 2 are dots of
                         // size 4 and 6, told apart only by their size. The count of 4 given to
                         // GlyphMaker has to agree with these numbers.
                         if (AImage == 0)
                           PaintCross(APixels, ACell, AInk, 6);
                         else if (AImage == 3)
                           PaintArrow(APixels, ACell, AInk, Arrow::Down, 7);
                         else
                           PaintDot(APixels, ACell, AInk, AImage == 1 ? 4 : 6);
                       })},
           {u"AutoHideBar", FlatMaker(rPane)},
           {u"AutoHideBarLeft", band(rPane, rBorder, {false, false, true, false})},
           {u"AutoHideBarRight", band(rPane, rBorder, {true, false, false, false})},
           {u"AutoHideBarBottom", band(rPane, rBorder, {false, true, false, false})},
           {u"DockWindowCaption", Then(band(rFace, rBorder, {false, false, false, true}),
                                       ColorOn(u"InactiveCaptionTextColor", rText))},
           {u"DockWindowBorder", FrameMaker(rPane, rBorder)},
       },
       {ColorProperty(u"TabHeaderTextColor", rText), ColorProperty(u"TabHeaderTextColorActive", rText),
        IntegerProperty(u"ActiveTabHeaderDownGrow", 1), IntegerProperty(u"ActiveTabHeaderHGrow", 2),
        IntegerProperty(u"ActiveTabHeaderUpGrow", 2)}},
      {u"NavBar",
       {
           {u"Background", FlatMaker(rPane)},
           {u"GroupClient", FrameMaker(rContent, rBorderLight)},
           {u"Item", FaceMaker(clear_button_look())},
           {u"GroupHeader", button(0)},
           {u"GroupOpenButton", chevron_button(Arrow::Up)},
           {u"GroupCloseButton", chevron_button(Arrow::Down)},
       },
       {}},
      {u"NavPane",
       {
           {u"CollapseButton", chevron_button(Arrow::Left)},
           {u"CollapsedGroupClient", FlatMaker(rPane)},
           {u"ExpandButton", chevron_button(Arrow::Right)},
           {u"PopupBorder", FrameMaker(rContent, rBorder)},
           {u"PopupSizeGrip", GlyphMaker(9, 1, OneCell(rPane, rPane, rGlyph),
                                         [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                           // The same dots as the grips on the bars, with the flag
                                           // false as for BarDragGripVertical.
                                           PaintGripDots(APixels, ACell, AInk, false);
                                         })},
           {u"GroupButton", button(0)},
           {u"GroupButtonSelected", Then(FaceMaker([] {
                                           // The lambda is called on the spot, so FaceMaker gets a
                                           // finished look. The radius of 0 matches GroupButton,
                                           // which keeps the outline the same when a group becomes
                                           // selected.
                                           Face look = button_look(0);
                                           // The loop needs the reference to change the look
                                           // itself and not a copy. With one fill for all states,
                                           // disabled included, only border and ink still differ:
                                           // normal and checked become alike, and so do hot and
                                           // pressed.
                                           for (CellLook& cell : look.Cells) cell.Fill = rFacePressed;
                                           return look;
                                         }()),
                                         [](TqxSkinElement* AElement, const Palette& APalette) {
                                           // The look did not come through button, so the text
                                           // colours that button would add are added here.
                                           AddStateTextColors(AElement, APalette, rText, rText, rText);
                                         })},
           {u"Caption", Then(band(rFace, rBorder, {false, false, false, true}),
                             Then(IntegerOn(u"Height", 24), IntegerOn(u"FontSize", 10)))},
           {u"Splitter", band(rPane, rBorder, {false, true, false, true})},
           {u"ScrollUpButton", arrow_button(Arrow::Up)},
           {u"ScrollDownButton", arrow_button(Arrow::Down)},
           {u"OverflowPanel", band(rPane, rBorder, {false, true, false, false})},
           {u"OverflowPanelItem", FaceMaker(clear_button_look())},
           {u"OverflowPanelExpandItem", chevron_button(Arrow::Down)},
           {u"GroupClient", FlatMaker(rContent)},
           {u"Item", FaceMaker(clear_button_look())},
           {u"ItemSelected", face(rFacePressed, rAccent)},
       },
       {BooleanProperty(u"OverlapGroupBorders", false)}},
      {u"TileControl",
       {
           {u"ActionBar", FlatMaker(rCaption, rCaptionText)},
           {u"Background", FlatMaker(rWindow)},
           {u"Item", face(rFace, rBorder, 3, TRect(6, 6, 6, 6))},
           {u"VirtualGroup", face(rPane, rAccent, 3)},
           {u"Title", Then(FlatMaker(rWindow), IntegerOn(u"FontDelta", 6))},
           {u"TabHeader", Then(tab(rContent), IntegerOn(u"FontDelta", 2))},
       },
       {ColorProperty(u"SelectionFocusedColor", rAccent), ColorProperty(u"SelectionHotColor", rFaceHot)}},
      {u"Ribbon",
       {
           {u"AppMenuBackground", FrameMaker(rContent, rBorder)},
           {u"FormAppButton", button()},
           {u"FormAppButton2010", Then(FaceMaker([] {
                                         // The ordinary button with a radius of 2 is the start, so
                                         // the disabled cell keeps its plain look from there.
                                         Face look = button_look(2);
                                         // Each state but disabled gets the same accent fill, so
                                         // the button does not change under the mouse. The state
                                         // is read from the cell and put back into it; without
                                         // that the cells would no longer be matched to their
                                         // states.
                                         for (CellLook& cell : look.Cells)
                                           if (cell.State != esDisabled)
                                             cell = {cell.State, rAccent, rCaptionShadow, rSelectionText};
                                         return look;
                                       }()),
                                       [](TqxSkinElement* AElement, const Palette& APalette) {
                                         // The text takes the same role as the ink of the accent
                                         // cells above. The rText used by button is meant for the
                                         // light faces and not for an accent fill.
                                         AddStateTextColors(AElement, APalette, rSelectionText,
                                                            rSelectionText, rSelectionText);
                                       })},
           {u"AppMenuBackgroundBottom", band(rPane, rBorder, {false, true, false, false})},
           {u"AppMenuBackgroundTop", band(rPane, rBorder, {false, false, false, true})},
           {u"AppMenuExtraPanePinButtonGlyph",
            GlyphMaker(12, 2, InkCells(rGlyph, rText),
                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                         // Two images for the pin's two positions, told apart by the size of the
                         // dot: 4 for image 0 and 7 for the other.
                         PaintDot(APixels, ACell, AInk, AImage == 0 ? 4 : 7);
                       })},
           {u"AppMenuExtraPaneButton", FaceMaker(clear_button_look())},
           {u"BackstageViewBackground", FlatMaker(rContent)},
           {u"BackstageViewImage", FlatMaker(rContent)},
           {u"BackstageViewMenuBackground", FlatMaker(rCaption, rCaptionText)},
           {u"BackstageViewMenuButton", FaceMaker(clear_button_look())},
           {u"BackstageViewTabHeader", tab(rContent)},
           {u"BackstageViewTabHeaderArrow",
            GlyphMaker(10, 1, OneCell(rPane, rPane, rContent),
                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                         // The ink is rContent, the fill of BackstageViewBackground, so the arrow
                         // looks like a notch cut from the content. At 9 it nearly fills its cell
                         // of 10.
                         PaintArrow(APixels, ACell, AInk, Arrow::Left, 9);
                       })},
           {u"TabGroupCollapsed", button()},
           {u"TabGroupCollapsedBox", face(rContent, rBorder)},
           {u"FormCaption", Then(band(rCaption, rCaptionShadow, {false, false, false, true}),
                                 [](TqxSkinElement* AElement, const Palette& APalette) {
                                   // The active title colour is set on the element and the
                                   // inactive one is a property. The document name gets the
                                   // title's colour too, so the caption reads as one text. The
                                   // roles are the ones used by the plain window caption, so both
                                   // kinds of window match.
                                   AElement->SetTextColor(APalette[rCaptionText]);
                                   AElement->AddPropertyColor(u"TextColorInactive",
                                                              APalette[rCaptionInactiveText]);
                                   AElement->AddPropertyColor(u"DocumentNameTextColor",
                                                              APalette[rCaptionText]);
                                   AElement->AddPropertyInteger(u"FontDelta", 0);
                                 })},
           {u"FormCaptionRibbonHidden", band(rCaption, rCaptionShadow, {false, false, false, true})},
           {u"FormContent", FlatMaker(rWindow)},
           {u"FormFrameBottom", FlatMaker(rCaption)},
           {u"DialogFrameBottom", FlatMaker(rCaption)},
           {u"FormFrameLeft", FlatMaker(rCaption)},
           {u"DialogFrameLeft", FlatMaker(rCaption)},
           {u"FormFrameRight", FlatMaker(rCaption)},
           {u"DialogFrameRight", FlatMaker(rCaption)},
           {u"MinimizeButtonGlyph",
            GlyphMaker(10, 2, InkCells(rGlyph, rText),
                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                         // Image 0 points up and image 1 down, for a ribbon that can be folded
                         // away and one that can be opened again.
                         PaintChevron(APixels, ACell, AInk, AImage == 0 ? Arrow::Up : Arrow::Down, 6);
                       })},
           {u"Tab", Then(tab(rContent), text_colors(rText, rText, rText))},
           {u"TabPanel", Then(face(rContent, rBorder, 3), IntegerOn(u"BottomIndent", 2))},
           {u"TabGroupButton", FaceMaker(clear_button_look())},
           {u"TabSeparatorLine", LineMaker(rBorderLight, true)},
           {u"TabGroup", face(rContent, rBorderLight, 3, TRect(3, 3, 3, 3))},
           {u"TabGroupCaption", FlatMaker(rContent, rGlyph)},
           {u"TabGroupItemsSeparator", LineMaker(rBorderLight, true)},
           {u"DropDownGalleryBackground", FrameMaker(rContent, rBorder)},
           {u"InRibbonGalleryButtonDown", arrow_button(Arrow::Down)},
           {u"InRibbonGalleryButtonDropDown", chevron_button(Arrow::Down)},
           {u"InRibbonGalleryButtonUp", arrow_button(Arrow::Up)},
           {u"DropDownGalleryGroupHeader", band(rFace, rBorderLight, {false, false, false, true})},
           {u"InRibbonGalleryPane", FrameMaker(rContent, rBorderLight)},
           {u"DropDownGallerySizePanel", band(rPane, rBorder, {false, true, false, false})},
           {u"DropDownGallerySizeGrip",
            GlyphMaker(9, 2, OneCell(rPane, rPane, rGlyph),
                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                         // Image 0 passes false and image 1 true, the two ways PaintGripDots can
                         // lay out its dots.
                         PaintGripDots(APixels, ACell, AInk, AImage == 1);
                       })},
           {u"TabBackground", FlatMaker(rPane)},
           {u"TabBackgroundOnGlass", FlatMaker(rPane)},
           {u"Button", Then(FaceMaker(clear_button_look()),
                            [](TqxSkinElement* AElement, const Palette& APalette) {
                              // Sets the one text colour on the element itself, unlike button,
                              // which adds a colour for several states. Every cell of the look has
                              // light or muted fills that go with rText, so no more are needed.
                              AElement->SetTextColor(APalette[rText]);
                            })},
           {u"SplitButtonLeft", FaceMaker(clear_button_look())},
           {u"SplitButtonRight", chevron_button(Arrow::Down)},
           {u"KeyTip", face(rText, rText, 2)},
           {u"LargeButton", FaceMaker(clear_button_look())},
           {u"LargeSplitButtonTop", FaceMaker(clear_button_look())},
           {u"LargeSplitButtonBottom", FaceMaker(clear_button_look())},
           {u"ButtonArrow", GlyphMaker(7, 1, InkCells(rGlyph, rText),
                                       [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                         // A small arrow of 5 in a cell of 7, the same sizes as
                                         // the scheduler's navigation arrows, to stand beside a
                                         // caption without crowding it.
                                         PaintArrow(APixels, ACell, AInk, Arrow::Down, 5);
                                       })},
           {u"ButtonGroup", face(rPane, rBorderLight, 3)},
           {u"StatusBarBackground", band(rPane, rBorder, {false, true, false, false})},
           {u"StatusBarButton", Then(FaceMaker(clear_button_look()), ColorOn(u"TextColorSelected", rText))},
           {u"StatusBarSeparator", LineMaker(rBorderLight, true)},
           {u"QATAboveBackground",
            Then(FlatMaker(rCaption, rCaptionText), Then(BooleanOn(u"DisplayCustomizeButtonOutsideQAT", true),
                                                         IntegerOn(u"IndentBeforeCustomizeButton", 2)))},
           {u"QATInRibbonBackground",
            Then(face(rPane, rBorderLight, 3), Then(BooleanOn(u"DisplayCustomizeButtonOutsideQAT", false),
                                                    IntegerOn(u"IndentBeforeCustomizeButton", 2)))},
           {u"QATBelowBackground", band(rPane, rBorder, {false, false, false, true})},
           {u"QATButtonGlyph", GlyphMaker(9, 1, InkCells(rGlyph, rText),
                                          [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                                            // Larger than ButtonArrow, 7 in a cell of 9, as it is
                                            // the button's only sign and not an addition to a
                                            // caption.
                                            PaintArrow(APixels, ACell, AInk, Arrow::Down, 7);
                                          })},
           {u"QATOverflow", chevron_button(Arrow::Right)},
           {u"QATCustomizeButton", chevron_button(Arrow::Down)},
           {u"ButtonGroupButton", FaceMaker(clear_button_look())},
           {u"ButtonGroupSeparator", LineMaker(rBorderLight, true)},
           {u"ButtonGroupSplitButtonLeft", FaceMaker(clear_button_look())},
           {u"ButtonGroupSplitButtonRight", chevron_button(Arrow::Down)},
           {u"TabGroupRightScrollButton", chevron_button(Arrow::Right)},
           {u"TabGroupLeftScrollButton", chevron_button(Arrow::Left)},
           {u"ContextualTabLabel", Then(band(rFaceHot, rAccent, {false, true, false, false}),
                                        ColorOn(u"TextShadowColor", rContent))},
           {u"ContextualTabLabelOnGlass", band(rFaceHot, rAccent, {false, true, false, false})},
           {u"ContextualTabSeparator", LineMaker(rAccent, true)},
           {u"ContextualTabHeader", Then(tab(rContent), text_colors(rText, rText, rText))},
           {u"ContextualTabPanel", face(rContent, rAccent, 3)},
       },
       {
           ColorProperty(u"EditorBackground", rContent),
           ColorProperty(u"AppMenuExtraPaneColor", rPane),
           ColorProperty(u"AppMenuExtraPaneHeaderSeparator", rBorderLight),
           ColorProperty(u"ButtonDisabled", rTextDisabled),
           IntegerProperty(u"SpaceBetweenTabGroups", 2),
           IntegerProperty(u"TabHeaderDownGrow", 1),
           BooleanProperty(u"TabAeroSupport", false),
       }},
  };
}

} // namespace skingen
