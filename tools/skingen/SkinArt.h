#pragma once
// The skin generator's drawing: a straight-alpha RGBA picture with anti-aliased shapes, the two
// palettes, and the archetypes every element is made from (a face with state cells, a flat
// frame, a line, a strip of glyphs).

#include <array>
#include <functional>
#include <vector>

#include "skins/qxSkinsCore.h"

namespace skingen {

// The colours a skin is drawn in, by role.
enum Role {
  rWindow,     // forms and the space between controls
  rPane,       // pages, panels, bars
  rContent,    // editors, lists, menus
  rContentAlt, // every other row of a list
  rFace,       // buttons, headers, tabs
  rFaceHot,
  rFacePressed,
  rFaceDisabled,
  rBorder,
  rBorderLight, // separators inside a pane
  rText,
  rTextDisabled,
  rAccent, // focus, hot borders, checked marks, the active caption
  rSelection,
  rSelectionText,
  rCaption,
  rCaptionText,
  rCaptionShadow,
  rCaptionInactive,
  rCaptionInactiveText,
  rCloseHot,
  rLink,       // links and the accent drawn as text
  rGlyph,      // arrows and marks that are not text
  rCaptionHot, // a caption button under the mouse
  rCaptionPressed,
  rRoleCount
};

struct Palette {
  const char16_t* Name;
  const char16_t* DisplayName;
  bool Dark;
  std::array<TColor, rRoleCount> Colors;
  TColor operator[](Role ARole) const { return Colors[std::size_t(ARole)]; }
};

const Palette& MirkalonStylePalette();
const Palette& BlackPalette();

// A colour between two others: 0 gives A, 1 gives B.
TColor Mix(TColor A, TColor B, double AAmount);

// A picture in straight (not premultiplied) alpha, 0xAARRGGBB, cleared to transparent.
class Pixels {
public:
  Pixels(int AWidth, int AHeight);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Covers the pixels of AArea where AInside holds, anti-aliased from 4 x 4 samples a pixel.
  void Paint(const TRect& AArea, TColor AColor, const std::function<bool(double, double)>& AInside,
             double AOpacity = 1);
  void Fill(const TRect& AArea, TColor AColor, double AOpacity = 1);
  void Set(int X, int Y, DWORD AValue) {
    FBits[std::size_t(Y) * std::size_t(FWidth) + std::size_t(X)] = AValue;
  }
  void LoadInto(TqxPNGImage* AImage) const;

private:
  void Blend(int X, int Y, TColor AColor, double ACoverage);
  int FWidth, FHeight;
  TRGBColors FBits;
};

// Shapes, in picture coordinates (a pixel's centre is at +0.5).
std::function<bool(double, double)> RoundRect(const TRect& R, double ARadius);
std::function<bool(double, double)> Ellipse(const TRect& R);
std::function<bool(double, double)> Segment(double X1, double Y1, double X2, double Y2, double AWidth);
std::function<bool(double, double)> Triangle(double X1, double Y1, double X2, double Y2, double X3,
                                             double Y3);

// A glyph drawn in AInk into ACell; AImage picks one of a strip's glyphs.
using GlyphPainter = std::function<void(Pixels&, const TRect& ACell, TColor AInk, int AImage)>;

enum class Arrow { Up, Down, Left, Right };
void PaintArrow(Pixels& APixels, const TRect& ACell, TColor AInk, Arrow ADirection, int ASize);
void PaintChevron(Pixels& APixels, const TRect& ACell, TColor AInk, Arrow ADirection, int ASize);
void PaintCross(Pixels& APixels, const TRect& ACell, TColor AInk, int ASize);
void PaintCheck(Pixels& APixels, const TRect& ACell, TColor AInk);
void PaintDash(Pixels& APixels, const TRect& ACell, TColor AInk, int AWidth);
void PaintPlus(Pixels& APixels, const TRect& ACell, TColor AInk, int ASize, bool AVertical);
void PaintDot(Pixels& APixels, const TRect& ACell, TColor AInk, int ADiameter);
void PaintGripDots(Pixels& APixels, const TRect& ACell, TColor AInk, bool AVertical);

// How one state cell of a face looks.
struct CellLook {
  TqxSkinElementState State;
  Role Fill;
  Role Border;
  Role Ink; // glyphs and text
};

// The usual cells: normal, hot, pressed, disabled (and active for a default button).
std::vector<CellLook> ButtonCells(bool AWithDefault);
// Tabs: normal, hot, pressed (the selected tab), disabled.
std::vector<CellLook> TabCells();
// Frames and captions of a window: active and inactive.
std::vector<CellLook> WindowCells(Role AActiveFill, Role AInactiveFill);
// Caption buttons: normal, hot, pressed, inactive.
std::vector<CellLook> CaptionButtonCells(Role AFill, Role AInk, Role AHot);

// The face archetype: a rounded box per state cell with a 1-pixel border (none when the border
// role is the fill's), stretched by nine parts around its corners.
struct Face {
  int Width = 12, Height = 12;
  double Radius = 3;
  std::vector<CellLook> Cells;
  int Images = 1;
  // Drawn into each cell over the box, in the cell's ink.
  GlyphPainter Glyph;
  // Corners left square on these sides (a tab joined to its pane, a button merged into an edit).
  bool SquareBottom = false;
  // With a radius of 0: only these sides (left, top, right, bottom) carry the border.
  std::array<bool, 4> Sides = {true, true, true, true};
  int Inset = 0; // clear pixels around the box
  // The box's outline for a rectangle, instead of the rounded one.
  std::function<std::function<bool(double, double)>(const TRect&)> Shape;
  int Margin = -1; // the nine-part margins; -1: the radius plus the border
  Role Text = rText;
  TRect ContentOffset = TRect(3, 3, 3, 3);
  bool TileCentre = false;
};
void MakeFace(TqxSkinElement* AElement, const Palette& APalette, const Face& AFace);

// A strip of glyphs drawn at their own size, centred (smNoResize), one image per glyph.
void MakeGlyphs(TqxSkinImage* AImage, const Palette& APalette, int ASize, int AImages,
                const std::vector<CellLook>& ACells, const GlyphPainter& AGlyph);

// The frame archetype: a flat colour with borders of AThin pixels (none for AThin 0).
void MakeFrame(TqxSkinElement* AElement, const Palette& APalette, Role AFill, Role ABorder, int AThin = 1,
               Role AText = rText);
// The line archetype: a separator AThick pixels thick.
void MakeLine(TqxSkinElement* AElement, const Palette& APalette, Role AColor, bool AVertical, int AThick = 1);

// Text colours of a face by state, as element properties.
void AddStateTextColors(TqxSkinElement* AElement, const Palette& APalette, Role ANormal, Role AHot,
                        Role APressed, Role ADisabled = rTextDisabled);

using Maker = std::function<void(TqxSkinElement*, const Palette&)>;

// The archetypes as makers, for the group tables.
Maker FaceMaker(const Face& AFace);
Maker FrameMaker(Role AFill, Role ABorder, int AThin = 1, Role AText = rText);
Maker FlatMaker(Role AFill, Role AText = rText);
Maker LineMaker(Role AColor, bool AVertical, int AThick = 1);
// A clear element showing a strip of glyphs at their own size.
Maker GlyphMaker(int ASize, int AImages, const std::vector<CellLook>& ACells, const GlyphPainter& AGlyph);
// A face with a strip of glyphs centred in it.
Maker FaceWithGlyphs(const Face& AFace, int AGlyphSize, const GlyphPainter& AGlyph);
// An element property of its own.
Maker IntegerOn(const char16_t* AName, int AValue);
Maker BooleanOn(const char16_t* AName, bool AValue);
Maker ColorOn(const char16_t* AName, Role ARole);
// AFirst, then ASecond (extra properties, sizes).
Maker Then(Maker AFirst, Maker ASecond);
// Ink colours of the cells for glyphs: normal, hot, pressed, disabled.
std::vector<CellLook> InkCells(Role ANormal, Role AHot = rAccent);
// One cell only, for pictures that never change with the state.
std::vector<CellLook> OneCell(Role AFill, Role ABorder, Role AInk = rText);

// One designed element of a group.
struct ElementDesign {
  const char16_t* Name;
  Maker Make;
};
// One property of a group.
struct PropertyDesign {
  const char16_t* Name;
  std::function<void(TqxSkinPersistent*, const Palette&)> Add;
};
struct GroupDesign {
  const char16_t* Name;
  std::vector<ElementDesign> Elements;
  std::vector<PropertyDesign> Properties;
};

PropertyDesign ColorProperty(const char16_t* AName, Role ARole);
PropertyDesign FixedColorProperty(const char16_t* AName, TColor ALight, TColor ADark);
PropertyDesign IntegerProperty(const char16_t* AName, int AValue);
PropertyDesign BooleanProperty(const char16_t* AName, bool AValue);
PropertyDesign RectProperty(const char16_t* AName, const TRect& AValue);

// The skin of a palette, as the program carries it; "Black" leaves out the two names below.
TqxSkin* BuildSkin(const Palette& APalette);
// The ribbon's element and colour that the dark skin leaves to the painter's own drawing.
inline constexpr const char16_t* kLeftOutElement = u"FormCaptionRibbonHidden";
inline constexpr const char16_t* kLeftOutColor = u"AppMenuExtraPaneHeaderSeparator";

// A skin icon of ASize pixels: the default one without a palette, else the palette's own.
Pixels DrawSkinIcon(int ASize, const Palette* APalette);

// The per-group tables.
std::vector<GroupDesign> CommonAndEditorsGroups();
std::vector<GroupDesign> FormPageControlAndBarsGroups();
std::vector<GroupDesign> DataGroups();       // Grid, VerticalGrid, Scheduler, PrintingSystem
std::vector<GroupDesign> NavigationGroups(); // Docking, NavBar, NavPane, TileControl, Ribbon

} // namespace skingen
