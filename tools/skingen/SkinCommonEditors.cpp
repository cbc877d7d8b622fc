// The common controls' and the editors' elements: buttons, group boxes, headers, scroll bars,
// splitters, check boxes, radio buttons, editor buttons and their glyphs, progress and track bars.

#include <cmath>

#include "tools/skingen/SkinArt.h"

namespace skingen {

namespace {

// The starting point of the square buttons here. Callers change the returned copy before they turn
// it into a maker, often through Cells.front(), which is the normal state in the order that
// ButtonCells gives.
Face button_face(int ASize, double ARadius, bool AWithDefault, const TRect& AContentOffset) {
  Face face;
  face.Width = face.Height = ASize;
  face.Radius = ARadius;
  face.Cells = ButtonCells(AWithDefault);
  face.ContentOffset = AContentOffset;
  return face;
}

// One role for normal, hot and pressed text, so the text keeps its colour under the mouse;
// disabled text falls to the default argument, rTextDisabled.
Maker text_colors(Role ANormal) {
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    AddStateTextColors(AElement, APalette, ANormal, ANormal, ANormal);
  };
}

// Turns a list of directions into a glyph painter: the image's index picks the direction. The list
// must not be empty, because its size is the divisor of the remainder.
GlyphPainter arrows(std::vector<Arrow> ADirections, int ASize) {
  return [=](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
    // The remainder lets a list of one direction serve a strip of any length; with the four scroll
    // arrows, image 2 gives Left.
    PaintArrow(APixels, ACell, AInk, ADirections[std::size_t(AImage) % ADirections.size()], ASize);
  };
}

// A panel frame: rounded, in the border colour, around the pane.
Maker group_frame() {
  Face face;
  face.Radius = 3;
  face.Cells = OneCell(rPane, rBorder);
  face.ContentOffset = TRect(2, 2, 2, 2);
  return FaceMaker(face);
}

// A group box caption band, as high (or, along a side, as wide) as its text; the top one joins the
// frame below it.
Maker group_caption(bool ATop, bool AAlongASide) {
  Face face;
  face.Radius = 3;
  face.Cells = OneCell(rFace, rBorder);
  // The top caption loses its lower round corners, where they would leave notches against the
  // frame; the other captions keep their four.
  face.SquareBottom = ATop;
  // The 6 pixels go to the ends of the band: left and right for a caption across, top and bottom
  // for one along a side. The other two sides get 0, so the band stays as thin as its text allows.
  face.ContentOffset = AAlongASide ? TRect(0, 6, 0, 6) : TRect(6, 0, 6, 0);
  return Then(FaceMaker(face), Then(IntegerOn(u"TailSize", 0), IntegerOn(u"TextPadding", 2)));
}

// A column header. ALast drops the right-hand line, for the header that has no neighbour to be
// parted from.
Maker header(bool ALast) {
  Face face;
  face.Width = face.Height = 8;
  face.Radius = 0;
  face.Margin = 1;
  face.Cells = {{esNormal, rFace, rBorder, rText},
                {esHot, rFaceHot, rBorder, rText},
                {esPressed, rFacePressed, rBorder, rText},
                {esDisabled, rFaceDisabled, rBorderLight, rTextDisabled}};
  // In the order left, top, right, bottom. A header draws just its right and bottom lines, so two
  // neighbours share one line instead of showing a double one. This works because the radius is 0;
  // a rounded face does not use Sides.
  face.Sides = {false, false, !ALast, true};
  face.ContentOffset = TRect(4, 2, 4, 2);
  return Then(FaceMaker(face), [](TqxSkinElement* AElement, const Palette& APalette) {
    AddStateTextColors(AElement, APalette, rText, rText, rText);
  });
}

// Scroll bar parts: clear buttons whose arrows darken under the mouse, a thumb inset from the track.
std::vector<CellLook> scroll_cells() {
  // Fill and border are the same role in each cell, which means no border. The normal and disabled
  // fills are rPane, the colour of the scroll bar's track, so at rest the arrow alone is seen.
  return {{esNormal, rPane, rPane, rGlyph},
          {esHot, rFaceHot, rFaceHot, rText},
          {esPressed, rFacePressed, rFacePressed, rText},
          {esDisabled, rPane, rPane, rBorder}};
}

Maker scroll_thumb(bool AVertical) {
  // Wider than its margins, so that its middle stretches along and across.
  Face face;
  face.Width = AVertical ? 16 : 20;
  face.Height = AVertical ? 20 : 16;
  face.Radius = 3;
  // Clear pixels on each side: of the 16 across the bar, 12 are left for the thumb, and the track
  // shows on both sides of it.
  face.Inset = 2;
  face.Cells = {{esNormal, rBorder, rBorder, rText},
                {esHot, rGlyph, rGlyph, rText},
                {esPressed, rAccent, rAccent, rText},
                {esDisabled, rBorderLight, rBorderLight, rTextDisabled}};
  face.ContentOffset = TRect(0, 0, 0, 0);
  return FaceMaker(face);
}

// A splitter without border or margins, with grip dots in the middle that take the accent under
// the mouse. It has no pressed or disabled cell.
Maker splitter(bool AHorizontal) {
  Face face;
  face.Width = face.Height = 9;
  face.Radius = 0;
  face.Margin = 0;
  face.Cells = {{esNormal, rPane, rPane, rGlyph}, {esHot, rFaceHot, rFaceHot, rAccent}};
  face.ContentOffset = TRect(0, 0, 0, 0);
  return FaceWithGlyphs(face, 9, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    // The flag is turned round because PaintGripDots asks whether the dots are vertical, while
    // this maker is told whether the splitter is horizontal.
    PaintGripDots(APixels, ACell, AInk, !AHorizontal);
  });
}

// A triangle of dots in the lower right corner, in one cell because it does not change with the
// state.
Maker size_grip() {
  return GlyphMaker(12, 1, OneCell(rPane, rPane, rGlyph),
                    [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                      for (int row = 0; row < 3; ++row)
                        for (int column = 2 - row; column < 3; ++column) {
                          // Dots of 2 pixels at steps of 3 leave a gap of 1 between them. The last
                          // one starts at 2 + 2 * 3 = 8 and ends at 10, within the 12 pixels of
                          // the cell.
                          const int x = ACell.Left + 2 + column * 3, y = ACell.Top + 2 + row * 3;
                          APixels.Fill(TRect(x, y, x + 2, y + 2), AInk);
                        }
                    });
}

// The alert window's button glyphs: close, pin, pinned, drop-down, previous, next.
void paint_alert_glyph(Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
  // The order of the cases is the order of the images in the strip, so a new glyph needs a new
  // case here and a higher image count in the AlertWindowButtonGlyphs entry.
  switch (AImage) {
  case 0:
    PaintCross(APixels, ACell, AInk, 6);
    break;
  case 1:
  case 2: {
    const int x = (ACell.Left + ACell.Right) / 2, y = (ACell.Top + ACell.Bottom) / 2;
    if (AImage == 1) {
      // The pin lying on its side, from left to right: the body, 5 by 4 pixels, the plate, 1 by 8,
      // and the needle, 3 by 1.
      APixels.Fill(TRect(x - 4, y - 2, x + 1, y + 2), AInk);
      APixels.Fill(TRect(x + 1, y - 4, x + 2, y + 4), AInk);
      APixels.Fill(TRect(x + 2, y, x + 5, y + 1), AInk);
    } else {
      // The same pin standing upright with its needle down: the body, then the plate under it,
      // then the needle.
      APixels.Fill(TRect(x - 2, y - 4, x + 2, y + 1), AInk);
      APixels.Fill(TRect(x - 4, y + 1, x + 4, y + 2), AInk);
      APixels.Fill(TRect(x, y + 2, x + 1, y + 5), AInk);
    }
    break;
  }
  case 3:
    PaintArrow(APixels, ACell, AInk, Arrow::Down, 7);
    break;
  case 4:
    PaintChevron(APixels, ACell, AInk, Arrow::Left, 7);
    break;
  default:
    PaintChevron(APixels, ACell, AInk, Arrow::Right, 7);
    break;
  }
}

// The check box and the radio button: a clear box (a circle) that the accent fills when marked,
// with the mark in the selection's text colour: a check, a dash (grayed) or a dot.
Maker marked_box(bool ARadio) {
  // The face draws the empty box, and its Glyph paints the marked one over it. The whole is a
  // maker of its own, not a FaceMaker, because the glyph needs palette colours besides the ink it
  // is handed.
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    Face face;
    face.Width = face.Height = 14;
    // 7 is half of the 14 pixels, which makes the radio button's box a circle.
    face.Radius = ARadio ? 7 : 2;
    // Image 0 is the unmarked box. The radio button adds the dot; the check box adds the check (1)
    // and the dash for grayed (2).
    face.Images = ARadio ? 2 : 3;
    // The ink here is not the colour of the mark but what fills the marked box: the accent, or the
    // disabled text colour in the disabled cell.
    face.Cells = {{esNormal, rContent, rGlyph, rAccent},
                  {esHot, rContent, rAccent, rAccent},
                  {esPressed, rFaceHot, rAccent, rAccent},
                  {esDisabled, rFaceDisabled, rBorder, rTextDisabled}};
    face.ContentOffset = TRect(0, 0, 0, 0);
    // The palette is held by reference, so this painter must not outlive it; MakeFace gets it
    // below, within the same call of the maker.
    face.Glyph = [&APalette, ARadio](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
      if (AImage == 0) return;
      // Covers the cell from edge to edge, border included, so a marked box shows neither the fill
      // nor the border of its state.
      APixels.Paint(ACell, AInk, ARadio ? Ellipse(ACell) : RoundRect(ACell, 2));
      // A painter is not told the state, so the disabled cell is known by its ink. This needs a
      // palette whose accent differs from its disabled text colour, or the other cells would be
      // taken for disabled too.
      const TColor mark =
          AInk == APalette[rTextDisabled] ? APalette[rFaceDisabled] : APalette[rSelectionText];
      if (ARadio)
        PaintDot(APixels, ACell, mark, 6);
      else if (AImage == 1)
        PaintCheck(APixels, ACell, mark);
      else
        PaintDash(APixels, ACell, mark, 8);
    };
    MakeFace(AElement, APalette, face);
  };
}

// A button inside an edit: flat at rest, with a border once it is hot or pressed.
Maker editor_button() {
  Face face = button_face(16, 2, false, TRect(2, 2, 2, 2));
  // A border in the role of the fill counts as none; the other cells keep the borders of
  // ButtonCells.
  face.Cells.front().Border = rFace;
  return Then(Then(FaceMaker(face), BooleanOn(u"MergeBorders", false)),
              [](TqxSkinElement* AElement, const Palette& APalette) {
                AddStateTextColors(AElement, APalette, rText, rText, rText);
              });
}

Maker close_button() {
  Face face = button_face(16, 2, false, TRect(2, 2, 2, 2));
  // Hot and pressed share the fill rCloseHot, so the border alone, rCaptionShadow, tells a pressed
  // button from a hot one.
  face.Cells = {{esNormal, rFace, rFace, rGlyph},
                {esHot, rCloseHot, rCloseHot, rSelectionText},
                {esPressed, rCloseHot, rCaptionShadow, rSelectionText},
                {esDisabled, rFaceDisabled, rFaceDisabled, rTextDisabled}};
  return FaceWithGlyphs(face, 10, [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    PaintCross(APixels, ACell, AInk, 6);
  });
}

// A lone arrow or chevron on a clear ground. It is drawn 2 pixels smaller than its cell to leave a
// pixel free on each side: 7 in the 9 of the combo button, 5 in the 7 of a spin button.
Maker glyph(int ASize, Arrow ADirection, bool AChevron) {
  // The hot ink is given as rText because InkCells would otherwise take the accent.
  return GlyphMaker(ASize, 1, InkCells(rGlyph, rText),
                    [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                      if (AChevron)
                        PaintChevron(APixels, ACell, AInk, ADirection, ASize - 2);
                      else
                        PaintArrow(APixels, ACell, AInk, ADirection, ASize - 2);
                    });
}

Maker zoom_button(bool AIn) {
  // A radius of 8 on 16 pixels makes the button round.
  Face face = button_face(16, 8, false, TRect(2, 2, 2, 2));
  return FaceWithGlyphs(face, 10, [=](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    // AIn decides on the upright stroke: with it the sign is a plus, without it a minus.
    PaintPlus(APixels, ACell, AInk, 6, AIn);
  });
}

Maker slider_arrow(Arrow ADirection) {
  // The list holds one direction and the face one image, so the remainder in arrows comes to 0.
  return FaceWithGlyphs(button_face(14, 2, false, TRect(1, 1, 1, 1)), 8, arrows({ADirection}, 6));
}

// The navigator's glyphs: first, prior page, prior, next, next page, last, insert, delete, edit,
// post, cancel, refresh, save bookmark, go to bookmark, filter, append. The vertical strip turns
// the arrows.
void paint_navigator_glyph(Pixels& APixels, const TRect& ACell, TColor AInk, int AImage, bool AVertical) {
  // The middle of the cell, from which the shapes below are measured; in a cell of 12 pixels it
  // lies 6 from the left and top.
  const int x = (ACell.Left + ACell.Right) / 2, y = (ACell.Top + ACell.Bottom) / 2;
  const Arrow back = AVertical ? Arrow::Up : Arrow::Left, forward = AVertical ? Arrow::Down : Arrow::Right;
  // The stop line of first and last: 7 pixels long and 1 thick, across the direction of the arrows
  // and AOffset from the middle along it. In a cell of 12, bar(-3) fills column 3, rows 3 to 9, or
  // row 3 in the vertical strip.
  auto bar = [&](int AOffset) {
    if (AVertical)
      APixels.Fill(TRect(x - 3, y + AOffset, x + 4, y + AOffset + 1), AInk);
    else
      APixels.Fill(TRect(x + AOffset, y - 3, x + AOffset + 1, y + 4), AInk);
  };
  // A copy of the cell moved along the direction of the arrows, so an arrow can be set off centre
  // without a change to PaintArrow.
  auto shifted = [&](int ADelta) {
    TRect r = ACell;
    r.Offset(AVertical ? 0 : ADelta, AVertical ? ADelta : 0);
    return r;
  };
  switch (AImage) {
  case 0:
    // The arrow moves 1 pixel away from the line it points at; case 5 is the mirror image.
    bar(-3);
    PaintArrow(APixels, shifted(1), AInk, back, 7);
    break;
  case 1:
    // Two arrows, 2 pixels to either side of the middle, stand 4 apart and read as one double
    // arrow.
    PaintArrow(APixels, shifted(-2), AInk, back, 7);
    PaintArrow(APixels, shifted(2), AInk, back, 7);
    break;
  case 2:
    PaintArrow(APixels, ACell, AInk, back, 7);
    break;
  case 3:
    PaintArrow(APixels, ACell, AInk, forward, 7);
    break;
  case 4:
    PaintArrow(APixels, shifted(-2), AInk, forward, 7);
    PaintArrow(APixels, shifted(2), AInk, forward, 7);
    break;
  case 5:
    bar(3);
    PaintArrow(APixels, shifted(-1), AInk, forward, 7);
    break;
  case 6:
  // Insert and append share the plus sign.
  case 15:
    PaintPlus(APixels, ACell, AInk, 8, true);
    break;
  case 7:
    PaintPlus(APixels, ACell, AInk, 8, false);
    break;
  case 8:
    APixels.Paint(ACell, AInk, Segment(x - 3, y + 3, x + 3, y - 3, 2));
    break;
  case 9:
    PaintCheck(APixels, ACell, AInk);
    break;
  case 10:
    PaintCross(APixels, ACell, AInk, 7);
    break;
  case 11:
    APixels.Paint(ACell, AInk, [&](double X, double Y) {
      // A squared distance, compared with squares to save the root: between 7 and 16 lies a ring
      // from about 2.6 to 4 pixels out. The quarter above and to the right of the middle stays
      // open for the arrow head.
      const double d = (X - x) * (X - x) + (Y - y) * (Y - y);
      return d <= 16 && d >= 7 && !(X > x && Y < y);
    });
    // A small cell of its own centred at x + 3, y - 3, which puts the arrow head in the open
    // quarter of the ring.
    PaintArrow(APixels, TRect(x, y - 7, x + 6, y + 1), AInk, Arrow::Right, 4);
    break;
  case 12:
  case 13:
    // A ribbon 6 wide and 8 high with a notch cut from below. In the middle column the ribbon ends
    // at y + 1, 3 pixels short; at the edges, where abs(X - x) is 3, it reaches down to y + 4.
    APixels.Paint(ACell, AInk, [&](double X, double Y) {
      const bool flag =
          X >= x - 3 && X <= x + 3 && Y >= y - 4 && Y <= y + 4 && !(Y > y + 4 - (3 - std::abs(X - x)));
      // Image 12 is the solid ribbon. Image 13 takes out the inside and keeps a rim 1 pixel wide
      // at the sides and the top.
      return AImage == 12 ? flag : flag && !(X > x - 2 && X < x + 2 && Y > y - 3 && Y < y + 1);
    });
    break;
  default:
    // The filter's funnel, image 14. The stem starts at y, one row above the triangle's tip at y +
    // 1, so no gap shows between them.
    APixels.Paint(ACell, AInk, Triangle(x - 4, y - 3, x + 4, y - 3, x, y + 1));
    APixels.Fill(TRect(x - 1, y, x + 1, y + 4), AInk);
    break;
  }
}

Maker navigator_glyphs(bool AVertical) {
  // 16 images to match the cases 0 to 15 of the painter; one cell, as the strip looks the same in
  // each state.
  return GlyphMaker(12, 16, OneCell(rPane, rPane, rGlyph),
                    [=](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                      paint_navigator_glyph(APixels, ACell, AInk, AImage, AVertical);
                    });
}

Maker progress(bool AChunk) {
  Face face;
  face.Radius = AChunk ? 2 : 3;
  face.Cells = AChunk ? OneCell(rSelection, rSelection) : OneCell(rContent, rBorder);
  // The frame keeps its content 2 pixels in, clear of its 1-pixel border; the chunk has no border,
  // so it needs no offset.
  face.ContentOffset = AChunk ? TRect(0, 0, 0, 0) : TRect(2, 2, 2, 2);
  return FaceMaker(face);
}

// The track of a track bar: images enabled, enabled selection, disabled, disabled selection.
Maker track(bool AVertical) {
  // Enabled and disabled are images here and not state cells, so there is one cell, and the glyph
  // covers its box with the colour of the image.
  return [=](TqxSkinElement* AElement, const Palette& APalette) {
    Face face;
    face.Width = AVertical ? 4 : 8;
    face.Height = AVertical ? 8 : 4;
    // Half of the 4 pixels across the track, which rounds its ends fully.
    face.Radius = 2;
    face.Margin = 0;
    face.Images = 4;
    face.Cells = OneCell(rBorderLight, rBorderLight);
    face.Glyph = [&APalette](Pixels& APixels, const TRect& ACell, TColor, int AImage) {
      // Indexed by the image, so the roles must be as many as face.Images. The disabled selection
      // takes rBorder, the colour of the enabled track.
      const Role roles[] = {rBorder, rAccent, rBorderLight, rBorder};
      APixels.Paint(ACell, APalette[roles[AImage]], RoundRect(ACell, 2));
    };
    MakeFace(AElement, APalette, face);
  };
}

// A track bar thumb pointing to its ticks: towards the top or left (0), the bottom or right (1),
// or a plain box for ticks on both sides (2).
Maker thumb(bool AHorizontal, int APointing) {
  // The picture has no margins and is not put together from corners: the outline comes from Shape,
  // so the radius is 0.
  Face face;
  face.Width = AHorizontal ? 11 : 19;
  face.Height = AHorizontal ? 19 : 11;
  face.Radius = 0;
  face.Margin = 0;
  face.Cells = {{esNormal, rFace, rGlyph, rGlyph},
                {esHot, rFaceHot, rAccent, rAccent},
                {esPressed, rFacePressed, rAccent, rAccent},
                {esDisabled, rFaceDisabled, rBorder, rBorder}};
  face.ContentOffset = TRect(0, 0, 0, 0);
  // Gives the outline for a rectangle. The edges are copied into doubles first, since the returned
  // test is called after R, a reference, may be gone.
  face.Shape = [=](const TRect& R) -> std::function<bool(double, double)> {
    const double l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
    return [=](double X, double Y) {
      if (X < l || X > r || Y < t || Y > b) return false;
      if (APointing == 2) return true;
      // The pointed end is a triangle as deep as half the thumb's width.
      if (AHorizontal) {
        // d is the distance from the pointed edge, the top for 0 and the bottom for 1. With a
        // thumb 11 wide, half is 5.5: at d = 0 just the middle is inside, at d = 3 the outline is
        // 6 wide, and from 5.5 on it has its full width.
        const double half = (r - l) / 2, d = APointing == 0 ? Y - t : b - Y;
        return d >= half || d >= std::abs(X - (l + r) / 2);
      }
      // The same test turned by a quarter: the depth runs along X, from the left edge for 0 and
      // from the right for 1, and the height of the thumb sets the slope.
      const double half = (b - t) / 2, d = APointing == 0 ? X - l : r - X;
      return d >= half || d >= std::abs(Y - (t + b) / 2);
    };
  };
  return FaceMaker(face);
}

} // namespace

// Sets up the faces that several entries share or that need more than a line, then lists the
// elements in the order in which BuildSkin adds them. A change to a shared face, such as
// breadcrumb, shows in each entry that uses it, the gallery item included.
std::vector<GroupDesign> CommonAndEditorsGroups() {
  // The order of the images in the ScrollButton strip; scroll_button.Images below must equal the
  // length of this list.
  const std::vector<Arrow> scroll_arrows = {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right};
  Face scroll_button;
  scroll_button.Width = scroll_button.Height = 16;
  scroll_button.Radius = 3;
  scroll_button.Inset = 1;
  scroll_button.Cells = scroll_cells();
  scroll_button.Images = 4;
  scroll_button.ContentOffset = TRect(0, 0, 0, 0);

  Face alert;
  alert.Width = alert.Height = 16;
  // The same 4 is given as CornerRadius in the AlertWindow entry; change both together.
  alert.Radius = 4;
  alert.Cells = OneCell(rContent, rBorder);
  alert.ContentOffset = TRect(8, 8, 8, 8);

  Face alert_button = button_face(16, 3, false, TRect(2, 2, 2, 2));
  // With border and fill both in rContent, the colour of the alert window, a button at rest does
  // not stand out from it.
  alert_button.Cells.front().Border = rContent;
  alert_button.Cells.front().Fill = rContent;
  // The checked states go on top of the usual four. They share the pressed fill, and the accent
  // border marks the one that is hot or pressed.
  alert_button.Cells.push_back({esChecked, rFacePressed, rBorder, rText});
  alert_button.Cells.push_back({esHotCheck, rFacePressed, rAccent, rText});
  alert_button.Cells.push_back({esCheckPressed, rFacePressed, rAccent, rText});

  Face expand = button_face(15, 3, false, TRect(0, 0, 0, 0));
  // Image 0 shows a minus and image 1 a plus, by the test AImage == 1 in the GroupExpandButton
  // entry.
  expand.Images = 2;

  Face clock;
  clock.Width = clock.Height = 32;
  // Half of the 32 pixels, for a round face; the 16 in the glyph below is the same middle and must
  // follow a change of size.
  clock.Radius = 16;
  clock.Cells = OneCell(rContent, rBorder, rGlyph);
  clock.Margin = 0;
  clock.ContentOffset = TRect(0, 0, 0, 0);
  clock.Glyph = [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
    // Steps of three hours, so there are marks at 12, 3, 6 and 9 and none between.
    for (int hour = 0; hour < 12; hour += 3) {
      const int x = ACell.Left + 16, y = ACell.Top + 16;
      // The middle lies between pixels, so the offsets differ by one: the pixel at 16 - 12 = 4
      // begins 12 before the middle, and the one at 16 + 11 = 27 ends 12 after it.
      const int dx = hour == 3 ? 11 : hour == 9 ? -12 : 0, dy = hour == 0 ? -12 : hour == 6 ? 11 : 0;
      APixels.Fill(TRect(x + dx, y + dy, x + dx + 1, y + dy + 1), AInk);
    }
  };

  Face breadcrumb = button_face(12, 2, false, TRect(3, 2, 3, 2));
  // Replaces the normal cell by a flat one in the colour of the edit; the focused cell added next
  // looks the same, so focus alone does not raise a button.
  breadcrumb.Cells.front() = {esNormal, rContent, rContent, rText};
  breadcrumb.Cells.push_back({esFocused, rContent, rContent, rText});

  return {
      {u"Common",
       {
           {u"AlertWindow", Then(FaceMaker(alert), IntegerOn(u"CornerRadius", 4))},
           {u"AlertWindowButton", FaceMaker(alert_button)},
           {u"AlertWindowButtonGlyphs", GlyphMaker(12, 6, InkCells(rGlyph, rText), paint_alert_glyph)},
           {u"AlertWindowCaption", FlatMaker(rFace)},
           {u"AlertWindowNavigationPanel", FrameMaker(rPane, rBorderLight)},
           {u"AlertWindowNavigationPanelButton", FaceMaker(button_face(14, 3, false, TRect(2, 2, 2, 2)))},
           {u"Button", Then(Then(FaceMaker(button_face(16, 3, true, TRect(4, 3, 4, 3))), text_colors(rText)),
                            ColorOn(u"DisabledText", rTextDisabled))},
           {u"GroupPanelNoBorder", FlatMaker(rPane)},
           {u"GroupExpandButton",
            FaceWithGlyphs(expand, 11,
                           [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                             PaintPlus(APixels, ACell, AInk, 6, AImage == 1);
                           })},
           {u"GroupPanelTop", group_frame()},
           {u"GroupPanelBottom", group_frame()},
           {u"GroupPanelLeft", group_frame()},
           {u"GroupPanelRight", group_frame()},
           {u"GroupPanel", group_frame()},
           {u"GroupPanelCaptionTop", group_caption(true, false)},
           {u"GroupPanelCaptionBottom", group_caption(false, false)},
           {u"GroupPanelCaptionLeft", group_caption(false, true)},
           {u"GroupPanelCaptionRight", group_caption(false, true)},
           {u"Header", header(false)},
           {u"HeaderSpecial", header(true)},
           {u"SortShape", GlyphMaker(9, 4, OneCell(rPane, rPane, rGlyph),
                                     [](Pixels& APixels, const TRect& ACell, TColor AInk, int AImage) {
                                       // Odd images point up and even ones down; the first two are
                                       // 7 in size and the last two 5, so image 3 is the small
                                       // arrow up.
                                       PaintArrow(APixels, ACell, AInk, AImage % 2 ? Arrow::Up : Arrow::Down,
                                                  AImage < 2 ? 7 : 5);
                                     })},
           {u"SizeGrip", size_grip()},
           {u"Splitter", splitter(false)},
           {u"SplitterHorz", splitter(true)},
           {u"ScrollButton", FaceWithGlyphs(scroll_button, 10, arrows(scroll_arrows, 7))},
           {u"ScrollThumbVert", scroll_thumb(true)},
           {u"ScrollThumbHorz", scroll_thumb(false)},
           {u"ScrollContentVert", FlatMaker(rPane)},
           {u"ScrollContentHorz", FlatMaker(rPane)},
       },
       {}},
      {u"Editors",
       {
           {u"BreadcrumbEditButton", Then(FaceMaker(breadcrumb), BooleanOn(u"MergeBorders", false))},
           {u"BreadcrumbEditButtonsAreaSeparator", LineMaker(rBorderLight, true)},
           {u"BreadcrumbEditDropDownButton", FaceWithGlyphs(breadcrumb, 9, arrows({Arrow::Down}, 7))},
           {u"BreadcrumbEditNodeButton", FaceMaker(breadcrumb)},
           {u"BreadcrumbEditNodeSplitButtonLeft", FaceMaker(breadcrumb)},
           {u"BreadcrumbEditNodeSplitButtonRight",
            FaceWithGlyphs(breadcrumb, 9,
                           [](Pixels& APixels, const TRect& ACell, TColor AInk, int) {
                             PaintChevron(APixels, ACell, AInk, Arrow::Right, 6);
                           })},
           {u"BreadcrumbEditProgressChunk", FlatMaker(rFaceHot)},
           {u"BreadcrumbEditProgressChunkOverlay", FlatMaker(rFacePressed)},
           {u"Checkbox", marked_box(false)},
           {u"ClockFace", FaceMaker(clock)},
           {u"ClockGlass",
            [](TqxSkinElement* AElement, const Palette& APalette) {
              // Drawn straight into the texture, without MakeFace, since it has neither a box nor
              // states: a quarter-opaque ellipse in the upper part of a clear picture of the clock
              // face's size.
              Pixels pixels(32, 32);
              pixels.Paint(TRect(0, 0, 32, 32), APalette[rContent], Ellipse(TRect(4, 2, 28, 18)), 0.25);
              pixels.LoadInto(AElement->GetImage()->GetTexture());
              AElement->SetColor(clNone);
            }},
           {u"LabelLine", LineMaker(rBorder, false)},
           {u"LabelLineVert", LineMaker(rBorder, true)},
           {u"ZoomInButton", zoom_button(true)},
           {u"ZoomOutButton", zoom_button(false)},
           {u"EditorButton", editor_button()},
           {u"CloseButton", close_button()},
           {u"ComboButtonGlyph", glyph(9, Arrow::Down, true)},
           {u"SpinUpGlyph", glyph(7, Arrow::Up, false)},
           {u"SpinDownGlyph", glyph(7, Arrow::Down, false)},
           {u"SpinLeftGlyph", glyph(7, Arrow::Left, false)},
           {u"SpinRightGlyph", glyph(7, Arrow::Right, false)},
           {u"SliderArrowTop", slider_arrow(Arrow::Up)},
           {u"SliderArrowBottom", slider_arrow(Arrow::Down)},
           {u"SliderArrowLeft", slider_arrow(Arrow::Left)},
           {u"SliderArrowRight", slider_arrow(Arrow::Right)},
           {u"GalleryBackground", FlatMaker(rContent)},
           {u"GalleryGroup", FrameMaker(rFace, rBorderLight)},
           {u"GalleryItem", FaceMaker(breadcrumb)},
           {u"GalleryItemGlyphFrame", FrameMaker(rContent, rBorder)},
           {u"NavigatorButton", FaceMaker(button_face(16, 2, false, TRect(2, 2, 2, 2)))},
           {u"Navigator", navigator_glyphs(false)},
           {u"NavigatorVert", navigator_glyphs(true)},
           {u"ProgressBorder", progress(false)},
           {u"ProgressBorderVert", progress(false)},
           {u"ProgressChunk", progress(true)},
           {u"ProgressChunkVert", progress(true)},
           {u"RadioButton", marked_box(true)},
           {u"TrackBarTrackVert", track(true)},
           {u"TrackBarTrack", track(false)},
           {u"TrackBarThumbVertUp", thumb(false, 0)},
           {u"TrackBarThumbVert", thumb(false, 1)},
           {u"TrackBarThumbVertBoth", thumb(false, 2)},
           {u"TrackBarThumbUp", thumb(true, 0)},
           {u"TrackBarThumb", thumb(true, 1)},
           {u"TrackBarThumbBoth", thumb(true, 2)},
       },
       {
           RectProperty(u"BreadcrumbEditProgressChunkPadding", TRect(1, 1, 1, 1)),
           ColorProperty(u"BreadcrumbEditBackgroundColor", rContent),
           ColorProperty(u"BreadcrumbEditBackgroundFocusedColor", rContent),
           ColorProperty(u"BreadcrumbEditBackgroundHotColor", rContent),
           ColorProperty(u"BreadcrumbEditBackgroundDisabledColor", rFaceDisabled),
           ColorProperty(u"BreadcrumbEditBorderColor", rBorder),
           ColorProperty(u"BreadcrumbEditBorderFocusedColor", rAccent),
           ColorProperty(u"BreadcrumbEditBorderHotColor", rAccent),
           ColorProperty(u"BreadcrumbEditBorderDisabledColor", rBorderLight),
           ColorProperty(u"CalcEditEditingOperationTextColor", rLink),
           ColorProperty(u"CalcEditMemoryOperationTextColor", rLink),
           ColorProperty(u"CalcEditDigitTextColor", rText),
           ColorProperty(u"CalcEditArithmeticOperationTextColor", rLink),
           ColorProperty(u"CalcEditScientificOperationTextColor", rLink),
           ColorProperty(u"CalendarDayTextColor", rText),
           FixedColorProperty(u"CalendarHolidayTextColor", TColor(RGB(0xC0, 0x39, 0x2B)),
                              TColor(RGB(0xF0, 0x71, 0x67))),
           ColorProperty(u"CalendarInactiveDayTextColor", rTextDisabled),
           ColorProperty(u"CalendarSelectedDayTextColor", rSelectionText),
           ColorProperty(u"CalendarSelectedDayColor", rSelection),
           ColorProperty(u"CalendarSeparatorColor", rBorder),
           ColorProperty(u"CalendarTodayFrameColor", rAccent),
           ColorProperty(u"CalendarTodayTextColor", rLink),
           ColorProperty(u"BevelShapeColor1", rBorder),
           ColorProperty(u"BevelShapeColor2", rContent),
           ColorProperty(u"HyperLinkTextColor", rLink),
           ColorProperty(u"TextColor", rText),
           ColorProperty(u"TextDisabledColor", rTextDisabled),
           ColorProperty(u"TextInactiveColor", rText),
           ColorProperty(u"TextReadOnlyColor", rText),
           ColorProperty(u"BackgroundColor", rContent),
           ColorProperty(u"BackgroundDisabledColor", rFaceDisabled),
           ColorProperty(u"BackgroundInactiveColor", rContent),
           ColorProperty(u"BackgroundReadOnlyColor", rPane),
           ColorProperty(u"ProgressBarEmptyTextColor", rText),
           ColorProperty(u"ProgressBarFilledTextColor", rSelectionText),
           ColorProperty(u"TrackBarTickColor", rGlyph),
       }},
  };
}

} // namespace skingen
