/*
 * Answers a control painter's questions about colours, sizes and drawing from the elements and
 * properties of a loaded skin. The typical operation takes one element from SkinInfo, which loads
 * the skin on first use, and draws with it or reads a value from it; when the skin lacks that
 * element, the call goes on to the inherited painter with the caller's arguments. Measuring and
 * drawing operations form pairs that have to agree, since callers lay out with the first and paint
 * with the second. Macros generate the plain cases, while the written-out methods handle clipping,
 * shared edges and off-screen work. The skin info and the separately loaded skin details are the
 * state kept between calls.
 */
#include "skins/qxSkinsLookAndFeelPainter.h"

#include <algorithm>
#include <cmath>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/framework/Colors.h"
#include "platform/framework/ResourceStream.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/RtlMath.h"
#include "skins/qxSkinsCoreDraw.h"

namespace {

// The state's ordinal is the index, so this order has to follow TkxButtonState. A state added to
// that enumeration without an entry here would be read past the end of the table.
constexpr TqxSkinElementState kButtonStateToSkin[] = {esActive, esNormal, esHot, esPressed, esDisabled};

// Used wherever a push-button style state has to select a look of an element. Breadcrumb buttons,
// smart tags and alert buttons have state tables of their own, because their enumerations or their
// checked looks don't fit this one.
TqxSkinElementState skin_state(TkxButtonState AState) { return kButtonStateToSkin[int(AState)]; }

// Present for the operations that want a real colour: neither clNone nor clDefault.
bool assigned(TqxSkinColor* AColor) { return AColor && qxSkinIsColorAssigned(AColor->GetValue()); }

// Image 0 and the normal state are the defaults. Code that reasons about what a plain call paints,
// such as qxSkinElementPlainFill, checks exactly that image and state.
void draw(TqxSkinElement* AElement, TkxCanvas* ACanvas, const TRect& R, int AImageIndex = 0,
          TqxSkinElementState AState = esNormal) {
  AElement->Draw(ACanvas->GetHandle(), R, AImageIndex, AState);
}

// The four numbers are distances inward from the element's edges, not a rectangle on the canvas.
// Pass them to deflated or inflated to get an area.
TRect content_offsets(TqxSkinElement* AElement) { return AElement->GetContentOffset()->GetRect(); }

// The content offsets plus, side by side, the thickness of the border on that side.
TRect outer_margins(TqxSkinElement* AElement) {
  // With a left content offset of 3 and a left border 1 thick, the left margin becomes 4. The
  // thickness counts here whatever the border's colour, whereas qxSkinElementPlainFill counts a
  // border of colour clNone as 0.
  TRect r = content_offsets(AElement);
  TqxSkinBorders* borders = AElement->GetBorders();
  r.Left += borders->GetLeft()->GetThin();
  r.Top += borders->GetTop()->GetThin();
  r.Right += borders->GetRight()->GetThin();
  r.Bottom += borders->GetBottom()->GetThin();
  return r;
}

// Margins larger than the rectangle give one whose right lies left of its left; nothing is clamped
// here. Callers that need a real area test it, as GroupBoxOpaqueContentRect does by intersecting.
TRect deflated(const TRect& R, const TRect& AMargins) {
  return {R.Left + AMargins.Left, R.Top + AMargins.Top, R.Right - AMargins.Right, R.Bottom - AMargins.Bottom};
}

// Where a group box's client element goes inside its frame, on the sides that have borders.
TRect group_box_client(TqxSkinElement* AFrame, const TRect& ABorderRect, TkxBorders ABorders) {
  // A side without a border keeps the client flush with the frame's edge. For a frame from 0 to
  // 100 and side margins of 4, the client runs from 4 to 96 with both side borders, and from 0 to
  // 96 when bLeft is absent. Drawing, the opaque rectangle and the plain fill share this function
  // so that they agree on where the client lies.
  const TRect margins = outer_margins(AFrame);
  TRect client = ABorderRect;
  if (ABorders.Contains(bLeft)) client.Left += margins.Left;
  if (ABorders.Contains(bTop)) client.Top += margins.Top;
  if (ABorders.Contains(bRight)) client.Right -= margins.Right;
  if (ABorders.Contains(bBottom)) client.Bottom -= margins.Bottom;
  return client;
}

// Whether drawing AElement leaves no pixel of its rectangle to show what lay below: it starts
// with a fill of an opaque colour, whatever image and borders follow.
bool fills_opaquely(TqxSkinElement* AElement) {
  // A null element, an empty element, a colour of clNone or clDefault, or an alpha below 255 gives
  // false. The callers use the answer to promise that what lies below won't show, so a doubtful
  // case has to come out false.
  return AElement && !dynamic_cast<TqxSkinEmptyElement*>(AElement) && qxSkinIsColorAssigned(AElement->GetColor()) &&
         AElement->GetAlpha() == 255;
}

// The reverse of deflated with the same margins. It finds the rectangle to draw an element over
// when its content area, not its outer edge, is to land on R.
TRect inflated(const TRect& R, const TRect& AMargins) {
  return {R.Left - AMargins.Left, R.Top - AMargins.Top, R.Right + AMargins.Right, R.Bottom + AMargins.Bottom};
}

TSize min_size(TqxSkinElement* AElement) { return AElement->GetMinSize()->GetSize(); }

// AElement drawn over ADrawRect with only AClipRect of it showing.
void draw_clipped(TqxSkinElement* AElement, TkxCanvas* ACanvas, const TRect& AClipRect,
                  const TRect& ADrawRect, int AImageIndex = 0, TqxSkinElementState AState = esNormal) {
  // The clip region is saved and restored around the narrowing so that later drawing on the canvas
  // isn't confined to AClipRect. Elements are drawn larger than the visible area here to push
  // unwanted edges out of sight, because an element draws its borders along the rectangle it is
  // given.
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(AClipRect);
  draw(AElement, ACanvas, ADrawRect, AImageIndex, AState);
  ACanvas->RestoreClipRegion();
}

// A missing property counts as 0, so optional paddings need no test at the call.
int integer_value(TqxSkinIntegerProperty* AProperty) { return AProperty ? AProperty->GetValue() : 0; }

// Unlike integer_value this has no answer for a null property: the callers test it first and go to
// the inherited operation instead.
TRect rect_value(TqxSkinRectProperty* AProperty) { return AProperty->GetValue()->GetRect(); }

// The colour property named AName of AElement; any other class is a fault of the skin.
TqxSkinColor* color_property(TqxSkinElement* AElement, const String& AName) {
  // An absent property gives null, which lets the caller use the element's own text colour. A
  // property of that name with another class raises an exception and doesn't pass as absent.
  TqxSkinProperty* property = AElement->GetPropertyByName(AName);
  if (!property) return nullptr;
  auto* color = dynamic_cast<TqxSkinColor*>(property);
  if (!color) throw EInvalidCast(SInvalidCast);
  return color;
}

// Indexed by TqxBreadcrumbEditButtonState. The null in the first slot means that state has no
// property of its own and takes the element's text colour. The order has to match
// kBreadcrumbStates below, which the same state indexes.
const char16_t* const kBreadcrumbNodeTextColorNames[] = {nullptr, u"TextColorSelected", u"TextColorHot",
                                                         u"TextColorPressed", u"TextColorDisabled"};

} // namespace

KX_CLASS_INFO(TqxSkinLookAndFeelPainterInfo) {}

KX_CLASS_INFO(TqxSkinLookAndFeelPainter) {}

// Nothing is loaded here. The name and instance are kept until SkinInfo or SkinDetails first needs
// the resource, so a bad name shows up at that later call and not at construction.
TqxSkinLookAndFeelPainter::TqxSkinLookAndFeelPainter(const String& ASkinResName, HMODULE ASkinResInstance)
    : FSkinResInstance(ASkinResInstance), FSkinResName(ASkinResName) {}

TqxSkinLookAndFeelPainter::~TqxSkinLookAndFeelPainter() {
  // FSkinDetails holds just the details this painter loaded by itself. Details that belong to a
  // loaded skin are handed out by SkinDetails without being stored here, so they aren't freed
  // twice.
  FreeAndNil(FSkinDetails);
  FreeAndNil(FSkinInfo);
}

TqxSkinLookAndFeelPainterInfoClass TqxSkinLookAndFeelPainter::GetSkinInfoClass() {
  return TqxSkinLookAndFeelPainterInfo::StaticClass();
}

TqxSkinLookAndFeelPainterInfo* TqxSkinLookAndFeelPainter::SkinInfo() {
  // The info object is created even when the resource name is empty, then with a null skin, so the
  // operations can read its fields without testing the object itself. Later calls return the same
  // object.
  if (!FSkinInfo) {
    TqxSkin* skin = nullptr;
    if (!FSkinResName.empty()) skin = NewObject<TqxSkin>(FSkinResName, FSkinResInstance, true);
    FSkinInfo = GetSkinInfoClass().Create(skin);
    // From now on SkinDetails can answer from the skin, so the copy loaded on its own is dropped.
    // A details pointer obtained before the first call of SkinInfo must therefore not be kept
    // across it.
    FreeAndNil(FSkinDetails);
  }
  return FSkinInfo;
}

TqxSkinDetails* TqxSkinLookAndFeelPainter::SkinDetails() {
  // Details can be had without loading the whole skin: this method deliberately doesn't call
  // SkinInfo. A skin that is already loaded answers first; otherwise the resource is read once and
  // kept. With an empty name and no skin the result is null.
  if (FSkinInfo && FSkinInfo->GetSkin()) return FSkinInfo->GetSkin()->GetDetails();
  if (!FSkinResName.empty() && !FSkinDetails) {
    TResourceStream stream(FSkinResInstance, FSkinResName, u"QXSKINS");
    auto* details = NewObject<TqxSkinDetails>();
    // FSkinDetails is set after the load has succeeded. If reading throws, the half-read object is
    // freed, the field stays null and the exception goes to the caller, so the next call tries
    // again from the start.
    try {
      details->LoadFromStream(&stream);
    } catch (...) {
      details->Free();
      throw;
    }
    FSkinDetails = details;
  }
  return FSkinDetails;
}

bool TqxSkinLookAndFeelPainter::GetPainterData(TObject*& AData) {
  // Asking for the data loads the skin. The answer is true even for a painter without a resource
  // name, whose info object has a null skin.
  AData = SkinInfo();
  return true;
}

bool TqxSkinLookAndFeelPainter::GetPainterDetails(TObject*& ADetails) {
  // ADetails is left as the caller set it when there are none, so test the result before using it.
  // Unlike GetPainterData this doesn't load the full skin.
  TqxSkinDetails* details = SkinDetails();
  if (!details) return false;
  ADetails = details;
  return true;
}

String TqxSkinLookAndFeelPainter::LookAndFeelName() {
  // Takes the name stored in the skin and not FSkinResName, so it loads the skin to find out.
  // Without a skin the name is empty.
  TqxSkin* skin = SkinInfo()->GetSkin();
  return skin ? skin->GetName() : String();
}

TkxLookAndFeelStyle TqxSkinLookAndFeelPainter::LookAndFeelStyle() { return lfsSkin; }

// --- colours ---------------------------------------------------------------------------------

// Colours of the skin's list: KX_ASSIGNED_COLOR answers only a real colour, KX_SKIN_COLOR any
// colour the skin holds.
#define KX_ASSIGNED_COLOR(Operation, Field)                                                                  \
  TColor TqxSkinLookAndFeelPainter::Operation() {                                                            \
    TqxSkinColor* color = SkinInfo()->Field;                                                                 \
    return assigned(color) ? color->GetValue() : inherited::Operation();                                     \
  }
// A field that is present but holds clDefault or clNone is returned as it is, so callers of these
// operations have to be ready for such a value. Just a null field leads to the inherited colour.
#define KX_SKIN_COLOR(Operation, Field)                                                                      \
  TColor TqxSkinLookAndFeelPainter::Operation() {                                                            \
    TqxSkinColor* color = SkinInfo()->Field;                                                                 \
    return color ? color->GetValue() : inherited::Operation();                                               \
  }
// An element's colour (Value GetColor) or text colour (Value GetTextColor), unchanged.
#define KX_ELEMENT_COLOR(Operation, Field, Value)                                                            \
  TColor TqxSkinLookAndFeelPainter::Operation() {                                                            \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element ? element->Value() : inherited::Operation();                                              \
  }
// The same, only when the colour is a real one.
#define KX_ELEMENT_COLOR_SET(Operation, Field, Value)                                                        \
  TColor TqxSkinLookAndFeelPainter::Operation() {                                                            \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element && qxSkinIsColorAssigned(element->Value()) ? element->Value() : inherited::Operation();   \
  }
// The same, unless the colour is clDefault.
#define KX_ELEMENT_COLOR_NOT_DEFAULT(Operation, Field, Value)                                                \
  TColor TqxSkinLookAndFeelPainter::Operation() {                                                            \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element && element->Value() != clDefault ? element->Value() : inherited::Operation();             \
  }

// The macro chosen is the fallback rule of the operation, so changing one changes what callers
// receive. If ContentColor holds clDefault, DefaultContentColor answers the inherited colour,
// while DefaultSchedulerBackgroundColor, reading the same field, answers clDefault itself. Fields
// may serve several operations, as ContentColor and GridFixedLine do.
KX_ASSIGNED_COLOR(DefaultContentColor, ContentColor)
KX_ASSIGNED_COLOR(DefaultContentEvenColor, ContentEvenColor)
KX_ASSIGNED_COLOR(DefaultContentOddColor, ContentOddColor)
KX_ASSIGNED_COLOR(DefaultContentTextColor, ContentTextColor)
KX_ASSIGNED_COLOR(DefaultGridDetailsSiteColor, ContentColor)
KX_ASSIGNED_COLOR(GetCustomizationFormListBackgroundColor, ContentColor)
KX_SKIN_COLOR(DefaultSchedulerBackgroundColor, ContentColor)
KX_SKIN_COLOR(DefaultSchedulerControlColor, ContentColor)
KX_ASSIGNED_COLOR(DefaultHyperlinkTextColor, HyperLinkTextColor)
KX_ASSIGNED_COLOR(DefaultTreeListGridLineColor, TreeListGridLineColor)
KX_ASSIGNED_COLOR(DefaultTreeListTreeLineColor, TreeListTreeLineColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorTextColor, CalendarDayTextColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorHolydayTextColor, CalendarHolidayTextColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorInactiveTextColor, CalendarInactiveDayTextColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorSelectionColor, CalendarSelectedDayColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorSelectionTextColor, CalendarSelectedDayTextColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorSeparator1Color, CalendarSeparatorColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorTodayFrameColor, CalendarTodayFrameColor)
KX_ASSIGNED_COLOR(DefaultDateNavigatorTodayTextColor, CalendarTodayTextColor)
KX_SKIN_COLOR(DefaultHeaderBackgroundColor, HeaderBackgroundColor)
KX_SKIN_COLOR(DefaultHeaderBackgroundTextColor, HeaderBackgroundTextColor)
KX_SKIN_COLOR(DefaultSelectionColor, SelectionColor)
KX_SKIN_COLOR(DefaultSelectionTextColor, SelectionTextColor)
KX_SKIN_COLOR(DefaultSchedulerNavigatorColor, SchedulerNavigatorColor)
KX_SKIN_COLOR(LayoutControlEmptyAreaColor, LayoutControlColor)
KX_SKIN_COLOR(DefaultSchedulerBorderColor, ContainerBorderColor)
KX_SKIN_COLOR(GridGroupRowStyleOffice11SeparatorColor, GridGroupRowStyleOffice11SeparatorColor)
KX_SKIN_COLOR(GridGroupRowStyleOffice11TextColor, GridGroupRowStyleOffice11TextColor)
KX_SKIN_COLOR(ScreenTipGetDescriptionTextColor, ScreenTipItem)
KX_SKIN_COLOR(ScreenTipGetTitleTextColor, ScreenTipTitleItem)

KX_ELEMENT_COLOR(DefaultFilterBoxTextColor, FilterPanel, GetTextColor)
KX_ELEMENT_COLOR(DefaultFixedSeparatorColor, GridFixedLine, GetColor)
KX_ELEMENT_COLOR(DefaultRecordSeparatorColor, GridFixedLine, GetColor)
KX_ELEMENT_COLOR(DefaultFooterColor, FooterPanel, GetColor)
KX_ELEMENT_COLOR(DefaultFooterTextColor, FooterPanel, GetTextColor)
KX_ELEMENT_COLOR(DefaultGridLineColor, GridLine, GetColor)
KX_ELEMENT_COLOR(DefaultGroupColor, GridGroupRow, GetColor)
KX_ELEMENT_COLOR(DefaultGroupTextColor, GridGroupRow, GetTextColor)
KX_ELEMENT_COLOR(DefaultGroupByBoxTextColor, GridGroupByBox, GetTextColor)
KX_ELEMENT_COLOR(DefaultHeaderColor, Header, GetColor)
KX_ELEMENT_COLOR(DefaultHeaderTextColor, Header, GetTextColor)
KX_ELEMENT_COLOR(DefaultSeparatorColor, CardViewSeparator, GetColor)
KX_ELEMENT_COLOR_SET(DefaultSchedulerTimeRulerColor, SchedulerTimeRuler, GetColor)
KX_ELEMENT_COLOR_SET(DefaultSchedulerTimeRulerTextColor, SchedulerTimeRuler, GetTextColor)
KX_ELEMENT_COLOR(DefaultSchedulerViewTextColor, SchedulerAppointment[1], GetTextColor)
KX_ELEMENT_COLOR_SET(DefaultTimeGridMajorScaleTextColor, SchedulerTimeGridHeader[0], GetTextColor)
KX_ELEMENT_COLOR_NOT_DEFAULT(DefaultSizeGripAreaColor, FormContent, GetColor)
KX_ELEMENT_COLOR_NOT_DEFAULT(DefaultLayoutViewContentTextColor, LayoutViewRecordCaptionElements[0],
                             GetTextColor)
KX_ELEMENT_COLOR(DefaultVGridCategoryColor, VGridCategory, GetColor)
KX_ELEMENT_COLOR(DefaultVGridCategoryTextColor, VGridCategory, GetTextColor)
KX_ELEMENT_COLOR(DefaultVGridHeaderColor, VGridRowHeader, GetColor)
KX_ELEMENT_COLOR(DefaultVGridHeaderTextColor, VGridRowHeader, GetTextColor)
KX_ELEMENT_COLOR(DefaultVGridLineColor, VGridLine[0], GetColor)
KX_ELEMENT_COLOR(DefaultVGridBandLineColor, VGridLine[1], GetColor)
KX_ELEMENT_COLOR(PanelTextColor, GroupBoxClient, GetTextColor)
KX_ELEMENT_COLOR(EditButtonTextColor, EditButtonElements[0], GetTextColor)
KX_ELEMENT_COLOR_NOT_DEFAULT(AlertWindowNavigationPanelTextColor, AlertWindowNavigationPanel, GetTextColor)

TColor TqxSkinLookAndFeelPainter::DefaultEditorBackgroundColorEx(TkxEditStateColorKind AKind) {
  // A missing inactive or read-only colour is looked for under esckNormal before the inherited
  // painter is asked, so an editor in those states looks like a normal one. The recursion goes one
  // level deep, since esckNormal doesn't meet the condition. Other kinds go straight to the
  // inherited colour of their own kind.
  TqxSkinColor* color = SkinInfo()->EditorBackgroundColors[AKind];
  if (assigned(color)) return color->GetValue();
  if (AKind == esckInactive || AKind == esckReadOnly) return DefaultEditorBackgroundColorEx(esckNormal);
  return inherited::DefaultEditorBackgroundColorEx(AKind);
}

TColor TqxSkinLookAndFeelPainter::DefaultEditorTextColorEx(TkxEditStateColorKind AKind) {
  // The same chain as for the background. Keep the two alike: if one fell back to normal and the
  // other to the inherited colour, text and background could come from different schemes and
  // clash.
  TqxSkinColor* color = SkinInfo()->EditorTextColors[AKind];
  if (assigned(color)) return color->GetValue();
  if (AKind == esckInactive || AKind == esckReadOnly) return DefaultEditorTextColorEx(esckNormal);
  return inherited::DefaultEditorTextColorEx(AKind);
}

TColor TqxSkinLookAndFeelPainter::DefaultDateNavigatorSeparator2Color() { return clNone; }

TColor TqxSkinLookAndFeelPainter::GetContainerBorderColor(bool AIsHighlightBorder) {
  // A missing highlight colour isn't replaced by the skin's plain border colour; it goes to the
  // inherited operation with the same flag.
  TqxSkinColor* color =
      AIsHighlightBorder ? SkinInfo()->ContainerHighlightBorderColor : SkinInfo()->ContainerBorderColor;
  return color ? color->GetValue() : inherited::GetContainerBorderColor(AIsHighlightBorder);
}

// A negative index wraps round like a positive one: the twelve colours repeat in both directions.
TColor TqxSkinLookAndFeelPainter::DefaultSchedulerContentColor(int AResourceIndex) {
  // In C++ the remainder of a negative number is negative or zero, hence the second step. With
  // twelve colours, -1 gives -1, then 11, then 11, the last colour; 25 gives 1. The inherited
  // operation receives the index as the caller passed it, not the wrapped one.
  const int count = int(SkinInfo()->SchedulerResourceColors.size());
  TqxSkinColor* color =
      SkinInfo()->SchedulerResourceColors[std::size_t((AResourceIndex % count + count) % count)];
  return color ? color->GetValue() : inherited::DefaultSchedulerContentColor(AResourceIndex);
}

TColor TqxSkinLookAndFeelPainter::GridGroupRowStyleOffice11ContentColor(bool AHasData) {
  // The skin has one colour for rows with and without data, so AHasData matters just to the
  // inherited operation.
  TqxSkinColor* color = SkinInfo()->GridGroupRowStyleOffice11ContentColor;
  return color ? color->GetValue() : inherited::GridGroupRowStyleOffice11ContentColor(AHasData);
}

TColor TqxSkinLookAndFeelPainter::CalcEditButtonTextColor(TkxCalcButtonKind AButtonKind) {
  TqxSkinColor* color = SkinInfo()->CalcEditButtonTextColors[AButtonKind];
  return assigned(color) ? color->GetValue() : inherited::CalcEditButtonTextColor(AButtonKind);
}

TColor TqxSkinLookAndFeelPainter::ProgressBarTextColorEx(bool AIsFilledArea) {
  // The flag is the index: entry 0 is for text over the empty part of the bar, entry 1 for text
  // over the filled part.
  TqxSkinColor* color = SkinInfo()->ProgressBarTextColors[AIsFilledArea];
  return assigned(color) ? color->GetValue() : inherited::ProgressBarTextColorEx(AIsFilledArea);
}

TColor TqxSkinLookAndFeelPainter::TrackBarTicksColor(bool AText) {
  TqxSkinColor* color = SkinInfo()->TrackBarTickColor;
  return color ? color->GetValue() : inherited::TrackBarTicksColor(AText);
}

void TqxSkinLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  // The inherited call comes first so that both colours are set whatever the skin holds. The skin
  // then replaces them one at a time, so one may come from the skin and the other from the
  // inherited painter. A value of clNone does replace the inherited colour; clDefault doesn't.
  inherited::GetBevelShapeColors(AColor1, AColor2);
  if (TqxSkinColor* color = SkinInfo()->BevelShapeColor1; color && color->GetValue() != clDefault)
    AColor1 = color->GetValue();
  if (TqxSkinColor* color = SkinInfo()->BevelShapeColor2; color && color->GetValue() != clDefault)
    AColor2 = color->GetValue();
}

TColor TqxSkinLookAndFeelPainter::PivotGridHeadersAreaColor() {
  TqxSkinElement* element = SkinInfo()->GridGroupByBox;
  return element && qxSkinIsColorAssigned(element->GetColor()) ? element->GetColor()
                                                               : inherited::PivotGridHeadersAreaColor();
}

// Falls back to the inherited text colour: the inherited area colour would hide the text on an
// area that falls back too.
TColor TqxSkinLookAndFeelPainter::PivotGridHeadersAreaTextColor() {
  TqxSkinElement* element = SkinInfo()->GridGroupByBox;
  return element && qxSkinIsColorAssigned(element->GetTextColor())
             ? element->GetTextColor()
             : inherited::PivotGridHeadersAreaTextColor();
}

TColor TqxSkinLookAndFeelPainter::GetGalleryItemTextColor(TqxGalleryItemViewState& AState) {
  // The element's text colour serves all item states; AState is passed on just for the fallback.
  TqxSkinElement* element = SkinInfo()->GalleryItem;
  return element ? element->GetTextColor() : inherited::GetGalleryItemTextColor(AState);
}

TColor TqxSkinLookAndFeelPainter::GroupBoxTextColor(bool AEnabled,
                                                    TkxGroupBoxCaptionPosition ACaptionPosition) {
  // A centred position is settled before the caption elements are indexed: such a box takes the
  // text colour of a panel. For the other positions AEnabled has no effect once the skin has the
  // element.
  if (ACaptionPosition == kxgpCenter) return PanelTextColor();
  TqxSkinElement* element = SkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  return element ? element->GetTextColor() : inherited::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

TColor TqxSkinLookAndFeelPainter::AlertWindowTextColor() {
  TqxSkinElement* element = SkinInfo()->AlertWindow;
  if (!element) return inherited::AlertWindowTextColor();
  // An element that leaves its text colour at clDefault gets the skin's content text colour, which
  // has its own fallback. A colour of clNone is returned unchanged.
  const TColor color = element->GetTextColor();
  return color == clDefault ? DefaultContentTextColor() : color;
}

TColor TqxSkinLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  // The popup menu element keeps the two item colours under button states: the pressed state holds
  // the selected one and the hot state the ordinary one. Neither has to do with the mouse here.
  TqxSkinElement* element = SkinInfo()->PopupMenu;
  return element ? element->GetTextColor(ASelected ? kxbsPressed : kxbsHot)
                 : inherited::DropDownListBoxItemTextColor(ASelected);
}

TColor TqxSkinLookAndFeelPainter::BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState AState) {
  // Looks for the colour of the state itself, then for the normal state's, then asks the inherited
  // painter. A state the skin leaves out therefore still matches the rest of the edit.
  const auto& colors = SkinInfo()->BreadcrumbEditBackgroundColors;
  if (assigned(colors[AState])) return colors[AState]->GetValue();
  if (assigned(colors[qxbcsNormal])) return colors[qxbcsNormal]->GetValue();
  return inherited::BreadcrumbEditBackgroundColor(AState);
}

TColor TqxSkinLookAndFeelPainter::BreadcrumbEditBordersColor(TqxBreadcrumbEditState AState) {
  // Ends in clDefault where the background above ends in the inherited colour.
  // DrawBreadcrumbEditBorders relies on this: an unassigned colour tells it to let the inherited
  // painter draw the border, and a real colour here would stop that.
  const auto& colors = SkinInfo()->BreadcrumbEditBordersColors;
  if (assigned(colors[AState])) return colors[AState]->GetValue();
  if (assigned(colors[qxbcsNormal])) return colors[qxbcsNormal]->GetValue();
  return clDefault;
}

TColor TqxSkinLookAndFeelPainter::BreadcrumbEditNodeTextColor(TqxBreadcrumbEditButtonState AState) {
  TqxSkinElement* element = SkinInfo()->BreadcrumbEditNodeButton;
  if (!element) return inherited::BreadcrumbEditNodeTextColor(AState);
  // The per-state colours are named properties of the element, looked up at the call. A state
  // without a name, or a name the element doesn't have, falls through to the element's own text
  // colour. A property that is found is used whatever value it holds.
  if (const char16_t* name = kBreadcrumbNodeTextColorNames[AState])
    if (TqxSkinColor* color = color_property(element, name)) return color->GetValue();
  return element->GetTextColor();
}

TColor TqxSkinLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool AIsNextButton,
                                                                     TkxButtonState AState,
                                                                     TColor ADefaultColor) {
  TqxSkinElement* element = SkinInfo()->SchedulerNavigationButtons[AIsNextButton];
  if (!element) return inherited::SchedulerNavigationButtonTextColor(AIsNextButton, AState, ADefaultColor);
  // The element may have a text colour for each state. Where it answers clDefault the caller's
  // colour is used, not the inherited painter's.
  const TColor color = element->GetTextColor(AState);
  return color == clDefault ? ADefaultColor : color;
}

TColor TqxSkinLookAndFeelPainter::GetHintBorderColor() {
  // A hint has one border colour, so the left border of the tip window's element stands for all
  // four sides.
  TqxSkinElement* element = SkinInfo()->ScreenTipWindow;
  return element ? element->GetBorders()->GetLeft()->GetColor() : inherited::GetHintBorderColor();
}

// The operations from here to the gallery frame colour borrow a related operation's answer, and
// with it that operation's whole fallback. Calling the operation and not reading its field keeps
// the related colours equal even when the skin lacks them.
TColor TqxSkinLookAndFeelPainter::DefaultChartHistogramPlotColor() { return DefaultContentColor(); }
TColor TqxSkinLookAndFeelPainter::DefaultPreviewTextColor() { return DefaultHyperlinkTextColor(); }
TColor TqxSkinLookAndFeelPainter::DefaultSchedulerViewSelectedTextColor() {
  return DefaultSchedulerViewTextColor();
}
TColor TqxSkinLookAndFeelPainter::DefaultTimeGridMinorScaleTextColor() {
  return DefaultTimeGridMajorScaleTextColor();
}
TColor TqxSkinLookAndFeelPainter::DefaultLayoutViewSelectionTextColor() {
  return DefaultLayoutViewContentTextColor();
}
TColor TqxSkinLookAndFeelPainter::DefaultDateNavigatorHeaderColor() { return DefaultHeaderColor(); }
TColor TqxSkinLookAndFeelPainter::DefaultDateNavigatorHeaderTextColor(bool) {
  return DefaultHeaderTextColor();
}
TColor TqxSkinLookAndFeelPainter::FooterSeparatorColor() { return DefaultGridLineColor(); }
TColor TqxSkinLookAndFeelPainter::GetColorGalleryGlyphFrameColor() { return GetContainerBorderColor(true); }

TColor TqxSkinLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryColor(bool ASelected) {
  return ASelected ? DefaultSelectionColor() : DefaultGroupColor();
}

TColor TqxSkinLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) {
  return ASelected ? DefaultSelectionTextColor() : DefaultGroupTextColor();
}

TColor TqxSkinLookAndFeelPainter::DefaultSchedulerViewContentColor() {
  // The first resource colour serves as the view's content colour. That operation may answer
  // clDefault straight from the skin, which is replaced here because the view needs a usable
  // colour.
  const TColor color = DefaultSchedulerContentColor(0);
  return color == clDefault ? inherited::DefaultSchedulerViewContentColor() : color;
}

TColor TqxSkinLookAndFeelPainter::DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime) {
  const TColor color = DefaultSchedulerContentColor(0);
  // clNone and clDefault are markers and have no channels to scale, so they go back unchanged.
  if (!qxSkinIsColorAssigned(color)) return color;
  const COLORREF rgb = ColorToRGB(color);
  // Unused days are a darkened copy of the first resource colour, less dark for work time. A
  // channel of 200 becomes 170 for work time and 160 otherwise. The product is computed as an int
  // before the division, so a channel of 255 doesn't overflow; the fraction is dropped, giving 216
  // at 85 percent.
  const int percent = AIsWorkTime ? 85 : 80;
  auto scaled = [&](BYTE AChannel) { return BYTE(AChannel * percent / 100); };
  return TColor(RGB(scaled(GetRValue(rgb)), scaled(GetGValue(rgb)), scaled(GetBValue(rgb))));
}

// --- sizes, offsets and fixed answers --------------------------------------------------------

// The element's size (KX_ELEMENT_SIZE), its height (KX_ELEMENT_HEIGHT) or its MinSize
// (KX_ELEMENT_MIN_SIZE).
#define KX_ELEMENT_SIZE(Type, Operation, Field)                                                              \
  Type TqxSkinLookAndFeelPainter::Operation() {                                                              \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element ? Type(element->GetSize()) : inherited::Operation();                                      \
  }
// Reports the height of the element's size as a single number, for parts that are square or whose
// length the caller chooses.
#define KX_ELEMENT_HEIGHT(Operation, Field)                                                                  \
  int TqxSkinLookAndFeelPainter::Operation() {                                                               \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element ? element->GetSize().cy : inherited::Operation();                                         \
  }
// MinSize is a separate value of the element from GetSize. Elements that are stretched to the
// caller's rectangle state the smallest useful extent there.
#define KX_ELEMENT_MIN_SIZE(Type, Operation, Field)                                                          \
  Type TqxSkinLookAndFeelPainter::Operation() {                                                              \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element ? Type(min_size(element)) : inherited::Operation();                                       \
  }
// The offsets are the element's alone, without border thickness; outer_margins is the variant that
// adds it.
#define KX_ELEMENT_OFFSETS(Operation, Field)                                                                 \
  TRect TqxSkinLookAndFeelPainter::Operation() {                                                             \
    TqxSkinElement* element = SkinInfo()->Field;                                                             \
    return element ? content_offsets(element) : inherited::Operation();                                      \
  }

// Indexed fields follow the flag order of the drawing methods. TrackBarTrack[1] is the horizontal
// track, whose height is the track's thickness. ProgressBarElements[0] is the border of the
// horizontal bar. EditButtonElements[0] is the ordinary button and [1] the close button.
KX_ELEMENT_HEIGHT(ExpandButtonSize, ExpandButton)
KX_ELEMENT_HEIGHT(ScreenTipGetFooterLineSize, ScreenTipSeparator)
KX_ELEMENT_HEIGHT(TrackBarTrackSize, TrackBarTrack[1])
KX_ELEMENT_SIZE(TSize, SizeGripSize, SizeGrip)
KX_ELEMENT_SIZE(TSize, RadioButtonSize, RadioGroupButton)
KX_ELEMENT_SIZE(TSize, CheckButtonSize, CheckboxElement)
KX_ELEMENT_SIZE(TSize, EditButtonSize, EditButtonElements[0])
KX_ELEMENT_SIZE(TSize, NavigatorButtonGlyphSize, NavigatorGlyphs)
KX_ELEMENT_SIZE(TSize, GetZoomInButtonSize, ZoomInButton)
KX_ELEMENT_SIZE(TSize, GetZoomOutButtonSize, ZoomOutButton)
KX_ELEMENT_MIN_SIZE(TSize, SmallCloseButtonSize, PageControlCloseButton)
KX_ELEMENT_MIN_SIZE(TSize, BreadcrumbEditProgressChunkOverlaySize, BreadcrumbEditProgressChunkOverlay)
KX_ELEMENT_MIN_SIZE(TSize, FilterSmartTagSize, SmartFilterButton)
KX_ELEMENT_OFFSETS(SchedulerEventProgressOffsets, ProgressBarElements[0])
KX_ELEMENT_OFFSETS(BreadcrumbEditNodeTextOffsets, BreadcrumbEditNodeButton)
KX_ELEMENT_OFFSETS(AlertWindowContentOffsets, AlertWindow)
KX_ELEMENT_OFFSETS(NavigatorButtonGlyphPadding, NavigatorButton)
KX_ELEMENT_OFFSETS(PrintPreviewPageBordersWidth, PrintingPageBorder)

TPoint TqxSkinLookAndFeelPainter::FilterCloseButtonSize() {
  // Entry 1 is the element DrawFilterCloseButton draws with, so the size and the picture come from
  // the same place.
  TqxSkinElement* element = SkinInfo()->EditButtonElements[1];
  if (!element) return inherited::FilterCloseButtonSize();
  const TSize size = min_size(element);
  return {size.cx, size.cy};
}

TSize TqxSkinLookAndFeelPainter::SliderButtonSize(TkxArrowDirection ADirection) {
  TqxSkinElement* element = SkinInfo()->SliderArrow[ADirection];
  return element ? element->GetSize() : inherited::SliderButtonSize(ADirection);
}

TSize TqxSkinLookAndFeelPainter::TrackBarThumbSize(bool AHorizontal) {
  // Each direction has three thumbs, one per tick alignment, and this takes the middle one: index
  // 1 for vertical and 4 for horizontal. The size thus doesn't depend on the tick alignment,
  // though DrawTrackBarThumb picks its picture by it.
  TqxSkinElement* element = SkinInfo()->TrackBarThumb[std::size_t(AHorizontal) * 3 + 1];
  return element ? element->GetSize() : inherited::TrackBarThumbSize(AHorizontal);
}

TSize TqxSkinLookAndFeelPainter::ClockSize() {
  TqxSkinElement* element = SkinInfo()->ClockElements[0];
  if (!element) return inherited::ClockSize();
  // Width and height are compared separately. A size of 90 by 120 with a minimum of 100 by 100
  // gives 100 by 120.
  const TSize size = element->GetSize(), least = min_size(element);
  return {std::max(size.cx, least.cx), std::max(size.cy, least.cy)};
}

int TqxSkinLookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  // The table's first index says horizontal, as DrawScrollBarPart uses it, hence the negated flag.
  // The limit is the thumb's extent along the direction of scrolling: its height on a vertical bar
  // and its width on a horizontal one.
  TqxSkinScrollInfo* info = SkinInfo()->ScrollBar_Elements[!AVertical][sbpThumbnail];
  if (!info || !info->GetElement()) return inherited::ScrollBarMinimalThumbSize(AVertical);
  const TSize size = info->GetElement()->GetSize();
  return AVertical ? size.cy : size.cx;
}

int TqxSkinLookAndFeelPainter::LabelLineHeight() {
  // Entry 0 is the horizontal line, whose height is the line's thickness. SeparatorSize returns
  // this too, matching DoDrawSeparator, which draws through DrawLabelLine.
  TqxSkinElement* element = SkinInfo()->LabelLine[0];
  return element ? min_size(element).cy : inherited::LabelLineHeight();
}

int TqxSkinLookAndFeelPainter::DropDownListBoxSeparatorSize() {
  TqxSkinElement* element = SkinInfo()->PopupMenuSeparator;
  return element ? min_size(element).cy : inherited::DropDownListBoxSeparatorSize();
}

int TqxSkinLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() {
  TqxSkinElement* element = SkinInfo()->BreadcrumbEditButtonsAreaSeparator;
  return element ? min_size(element).cx : inherited::BreadcrumbEditButtonAreaSeparatorSize();
}

int TqxSkinLookAndFeelPainter::BreadcrumbEditDropDownButtonWidth() {
  TqxSkinElement* element = SkinInfo()->BreadcrumbEditDropDownButton;
  return element ? min_size(element).cx : inherited::BreadcrumbEditDropDownButtonWidth();
}

TSize TqxSkinLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  TqxSkinElement* element = SkinInfo()->Splitter[AHorizontal];
  return element ? min_size(element) : inherited::GetSplitterSize(AHorizontal);
}

TRect TqxSkinLookAndFeelPainter::GroupBoxBorderSize(bool ACaption,
                                                    TkxGroupBoxCaptionPosition ACaptionPosition) {
  // With a caption the offsets are those inside the caption strip; without one they are those
  // inside the frame. Callers have to ask twice to lay out a box that has both.
  TqxSkinElement* element = ACaption ? SkinInfo()->GroupBoxCaptionElements[ACaptionPosition]
                                     : SkinInfo()->GroupBoxElements[ACaptionPosition];
  return element ? content_offsets(element) : inherited::GroupBoxBorderSize(ACaption, ACaptionPosition);
}

int TqxSkinLookAndFeelPainter::GroupBoxCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition) {
  TqxSkinIntegerProperty* property = SkinInfo()->GroupBoxCaptionTailSizes[ACaptionPosition];
  return property ? property->GetValue() : inherited::GroupBoxCaptionTailSize(ACaptionPosition);
}

int TqxSkinLookAndFeelPainter::LayoutViewRecordCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition) {
  TqxSkinIntegerProperty* property = SkinInfo()->LayoutViewRecordCaptionTailSizes[ACaptionPosition];
  return property ? property->GetValue() : inherited::LayoutViewRecordCaptionTailSize(ACaptionPosition);
}

bool TqxSkinLookAndFeelPainter::IsGroupBoxTransparent(bool AIsCaption,
                                                      TkxGroupBoxCaptionPosition ACaptionPosition) {
  TqxSkinElement* element = AIsCaption ? SkinInfo()->GroupBoxCaptionElements[ACaptionPosition]
                                       : SkinInfo()->GroupBoxElements[ACaptionPosition];
  return element ? element->IsAlphaUsed() : inherited::IsGroupBoxTransparent(AIsCaption, ACaptionPosition);
}

TRect TqxSkinLookAndFeelPainter::ProgressBarBorderSize(bool AVertical) {
  // The border elements take entries 0 and 1 and the chunks entries 2 and 3, horizontal before
  // vertical in both pairs.
  TqxSkinElement* element = SkinInfo()->ProgressBarElements[AVertical];
  return element ? content_offsets(element) : inherited::ProgressBarBorderSize(AVertical);
}

TRect TqxSkinLookAndFeelPainter::AlertWindowButtonContentOffsets(TqxAlertWindowButtonKind AKind) {
  // The previous and next buttons sit on the navigation panel and have an element of their own.
  // DrawAlertWindowButton makes the same choice, so both places have to change together.
  TqxSkinElement* element = AKind == awbkPrevious || AKind == awbkNext
                                ? SkinInfo()->AlertWindowNavigationPanelButton
                                : SkinInfo()->AlertWindowButton;
  return element ? content_offsets(element) : inherited::AlertWindowButtonContentOffsets(AKind);
}

TRect TqxSkinLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  if (!info->BreadcrumbEditButton) return inherited::BreadcrumbEditButtonContentOffsets(AIsFirst, AIsLast);
  TRect r = content_offsets(info->BreadcrumbEditButton);
  // Merged buttons are drawn past their rectangle by the content offset less 1, so the content
  // ends 1 pixel from the visible edge. With a right offset of 4, drawing adds 3 to the right, and
  // 3 less 4 leaves 1 inside. The left side is cut the same way for the first button when a
  // separator stands before it. DrawBreadcrumbEditButton has to use the same conditions.
  if (info->BreadcrumbEditButtonMergeBorders) {
    r.Right = 1;
    if (AIsFirst && BreadcrumbEditButtonAreaSeparatorSize() > 0) r.Left = 1;
  }
  return r;
}

TRect TqxSkinLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() {
  TqxSkinRectProperty* property = SkinInfo()->BreadcrumbEditProgressChunkPadding;
  return property ? rect_value(property) : inherited::BreadcrumbEditProgressChunkPadding();
}

TRect TqxSkinLookAndFeelPainter::LayoutViewGetPadding(TkxLayoutElement AElement) {
  TqxSkinRectProperty* property = SkinInfo()->LayoutViewElementPadding[AElement];
  return property ? rect_value(property) : inherited::LayoutViewGetPadding(AElement);
}

TRect TqxSkinLookAndFeelPainter::LayoutViewGetSpacing(TkxLayoutElement AElement) {
  TqxSkinRectProperty* property = SkinInfo()->LayoutViewElementSpacing[AElement];
  return property ? rect_value(property) : inherited::LayoutViewGetSpacing(AElement);
}

int TqxSkinLookAndFeelPainter::FooterCellBorderSize() {
  TqxSkinElement* element = SkinInfo()->FooterCell;
  if (!element) return inherited::FooterCellBorderSize();
  // One number has to cover all four sides, so the largest offset is taken: offsets of 1, 2, 1 and
  // 3 give 3.
  const TRect r = content_offsets(element);
  return std::max({r.Left, r.Top, r.Right, r.Bottom});
}

int TqxSkinLookAndFeelPainter::AlertWindowCornerRadius() {
  // The radius is a plain number in the info object and can't show by itself that it is missing.
  // The presence of the window element decides whether it counts.
  return SkinInfo()->AlertWindow ? SkinInfo()->AlertWindowCornerRadius : inherited::AlertWindowCornerRadius();
}

TRect TqxSkinLookAndFeelPainter::DropDownListBoxItemImageOffsets() {
  // Starts from the text offsets so that image and text share top and bottom. The side strip's
  // element can then widen the left and right, but not make them smaller.
  TRect r = DropDownListBoxItemTextOffsets();
  if (TqxSkinElement* element = SkinInfo()->PopupMenuSideStrip) {
    const TRect offsets = content_offsets(element);
    r.Left = std::max(r.Left, offsets.Left);
    r.Right = std::max(r.Right, offsets.Right);
  }
  return r;
}

TRect TqxSkinLookAndFeelPainter::DropDownListBoxItemTextOffsets() {
  TRect r = inherited::DropDownListBoxItemTextOffsets();
  // The selection is drawn with this element, so the row has to leave at least its top and bottom
  // offsets around the text. Left and right stay as inherited.
  if (TqxSkinElement* element = SkinInfo()->PopupMenuLinkSelected) {
    const TRect offsets = content_offsets(element);
    r.Top = std::max(r.Top, offsets.Top);
    r.Bottom = std::max(r.Bottom, offsets.Bottom);
  }
  return r;
}

void TqxSkinLookAndFeelPainter::SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders,
                                                               TSize& AArrowSize, bool& AHasTextArea) {
  TqxSkinElement* button = SkinInfo()->SchedulerNavigationButtons[AIsNextButton];
  TqxSkinElement* arrow = SkinInfo()->SchedulerNavigationButtonsArrow[AIsNextButton];
  // Both elements are needed, because borders from one source and an arrow size from another
  // wouldn't fit together. All three results are set on either path.
  if (!button || !arrow) {
    inherited::SchedulerNavigationButtonSizes(AIsNextButton, ABorders, AArrowSize, AHasTextArea);
    return;
  }
  ABorders = content_offsets(button);
  AArrowSize = arrow->GetSize();
  // A button that has an image is taken to have a face where text fits; one without an image shows
  // just its arrow.
  AHasTextArea = !button->GetImage()->Empty();
}

void TqxSkinLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                                        const TSize& APrevButtonTextSize,
                                                                        const TSize& ANextButtonTextSize,
                                                                        TRect& ABounds, TRect& ATextRect,
                                                                        TRect& AArrowRect) {
  // Without the element the button keeps the width the skins' buttons usually have.
  constexpr int kDefaultWidth = 23;
  TqxSkinElement* button = SkinInfo()->SchedulerNavigationButtons[AIsNextButton];
  // The trimming has to come before the inherited call, which places the text and the arrow within
  // ABounds. The next button keeps its right edge and the previous one its left: bounds from 100
  // to 150 at width 23 become 127 to 150 or 100 to 123. Bounds that are already narrower stay as
  // they are, and the caller receives the trimmed bounds.
  const int width = button ? min_size(button).cx : kDefaultWidth;
  if (ABounds.Width() > width) {
    if (AIsNextButton)
      ABounds.Left = ABounds.Right - width;
    else
      ABounds.Right = ABounds.Left + width;
  }
  inherited::CalculateSchedulerNavigationButtonRects(AIsNextButton, ACollapsed, APrevButtonTextSize,
                                                     ANextButtonTextSize, ABounds, ATextRect, AArrowRect);
}

int TqxSkinLookAndFeelPainter::GetContainerBorderWidth(TkxContainerBorderStyle ABorderStyle) {
  // These widths hold whatever the skin contains; just the borderless style is left to the
  // inherited answer.
  if (ABorderStyle == cbsNone) return inherited::GetContainerBorderWidth(ABorderStyle);
  return ABorderStyle == cbsThick ? 2 : 1;
}

int TqxSkinLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  // The skin's button element includes its own edge in its content offsets, so a further border
  // would be counted twice.
  return SkinInfo()->ButtonElements ? 0 : inherited::ButtonBorderSize(AState);
}

// The operations from here to SummarySortingMarkSize answer with constants or another operation's
// result, whether or not the skin has the elements concerned.
int TqxSkinLookAndFeelPainter::SeparatorSize() { return LabelLineHeight(); }
// Has to stay equal to what DrawEditPopupWindowBorder does: it draws a frame one pixel wide and
// takes one pixel off each side of the rectangle.
int TqxSkinLookAndFeelPainter::GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle) { return 1; }
int TqxSkinLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle) { return 2; }
int TqxSkinLookAndFeelPainter::DropDownListBoxBordersSize() { return 2; }
int TqxSkinLookAndFeelPainter::EditButtonTextOffset() { return 1; }
bool TqxSkinLookAndFeelPainter::NavigatorBorderOverlap() { return false; }
TPoint TqxSkinLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return {0, 0}; }
bool TqxSkinLookAndFeelPainter::HeaderDrawCellsFirst() { return false; }
bool TqxSkinLookAndFeelPainter::FooterDrawCellsFirst() { return false; }
bool TqxSkinLookAndFeelPainter::IndicatorDrawItemsFirst() { return true; }
bool TqxSkinLookAndFeelPainter::DrawGalleryItemSelectionFirst() { return true; }
bool TqxSkinLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return true; }
int TqxSkinLookAndFeelPainter::GridBordersOverlapSize() { return BorderSize(); }
TPoint TqxSkinLookAndFeelPainter::SummarySortingMarkSize() { return SortingMarkSize(); }

bool TqxSkinLookAndFeelPainter::GridDrawHeaderCellsFirst() {
  // An element with alpha blends with what is already on the canvas, so the order of drawing shows
  // through. An opaque one hides what lies under it, and the cells may then go first.
  TqxSkinElement* element = SkinInfo()->Header;
  return element ? !element->IsAlphaUsed() : inherited::GridDrawHeaderCellsFirst();
}

TkxBorders TqxSkinLookAndFeelPainter::HeaderBorders(TkxNeighbors ANeighbors) {
  // The left or top border is dropped where a neighbour lies on that side, since the neighbour's
  // right or bottom border already forms the line. DrawHeader pushes the matching edge of the
  // element out of view. Right and bottom are left as inherited, so a shared edge isn't lost on
  // both sides.
  TkxBorders borders = inherited::HeaderBorders(ANeighbors);
  if (ANeighbors.Contains(nLeft)) borders.Exclude(bLeft);
  if (ANeighbors.Contains(nTop)) borders.Exclude(bTop);
  return borders;
}

// --- drawing ---------------------------------------------------------------------------------

// AElement drawn over R (KX_DRAW_ELEMENT in image 0 and the normal state, KX_DRAW_ELEMENT_STATE in
// the mapped state).
#define KX_DRAW_ELEMENT(Operation, Field, Params, Args)                                                      \
  void TqxSkinLookAndFeelPainter::Operation Params {                                                         \
    if (TqxSkinElement* element = SkinInfo()->Field)                                                         \
      draw(element, ACanvas, R);                                                                             \
    else                                                                                                     \
      inherited::Operation Args;                                                                             \
  }
// The button state goes through skin_state, so the enumeration has to be TkxButtonState;
// operations with another state type are written out by hand.
#define KX_DRAW_ELEMENT_STATE(Operation, Field)                                                              \
  void TqxSkinLookAndFeelPainter::Operation(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {     \
    if (TqxSkinElement* element = SkinInfo()->Field)                                                         \
      draw(element, ACanvas, R, 0, skin_state(AState));                                                      \
    else                                                                                                     \
      inherited::Operation(ACanvas, R, AState);                                                              \
  }

// Once the skin has the element, parameters such as the transparency flag, the background colour
// and bitmap or the gutter rectangle have no effect: they reach just the inherited operation.
// AVertical is the exception, as it selects the element.
KX_DRAW_ELEMENT_STATE(DrawSmallButton, PageControlHeaderButton)
KX_DRAW_ELEMENT_STATE(DrawSmallCloseButton, PageControlCloseButton)
KX_DRAW_ELEMENT_STATE(DrawZoomInButton, ZoomInButton)
KX_DRAW_ELEMENT_STATE(DrawZoomOutButton, ZoomOutButton)
KX_DRAW_ELEMENT_STATE(DrawSchedulerNavigatorButton, EditButtonElements[0])
KX_DRAW_ELEMENT(DrawGalleryBackground, GalleryBackground, (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(DrawGalleryItemImageFrame, GalleryItemGlyphFrame, (TkxCanvas * ACanvas, const TRect& R),
                (ACanvas, R))
KX_DRAW_ELEMENT(DrawAlertWindowNavigationPanel, AlertWindowNavigationPanel,
                (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(DoDrawSizeGrip, SizeGrip, (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(ScreenTipDrawBackground, ScreenTipWindow, (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(ScreenTipDrawFooterLine, ScreenTipSeparator, (TkxCanvas * ACanvas, const TRect& R),
                (ACanvas, R))
KX_DRAW_ELEMENT(DrawDropDownListBoxGutterBackground, PopupMenuSideStrip,
                (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(DrawProgressBarBorder, ProgressBarElements[AVertical],
                (TkxCanvas * ACanvas, const TRect& R, bool AVertical), (ACanvas, R, AVertical))
KX_DRAW_ELEMENT(DrawProgressBarChunk, ProgressBarElements[2 + std::size_t(AVertical)],
                (TkxCanvas * ACanvas, const TRect& R, bool AVertical), (ACanvas, R, AVertical))
KX_DRAW_ELEMENT(DrawGroupByBox, GridGroupByBox,
                (TkxCanvas * ACanvas, const TRect& R, bool ATransparent, TColor ABackgroundColor,
                 TBitmap* ABackgroundBitmap),
                (ACanvas, R, ATransparent, ABackgroundColor, ABackgroundBitmap))
KX_DRAW_ELEMENT(DrawFilterPanel, FilterPanel,
                (TkxCanvas * ACanvas, const TRect& R, bool ATransparent, TColor ABackgroundColor,
                 TBitmap* ABackgroundBitmap),
                (ACanvas, R, ATransparent, ABackgroundColor, ABackgroundBitmap))
KX_DRAW_ELEMENT(DrawDropDownListBoxSelection, PopupMenuLinkSelected,
                (TkxCanvas * ACanvas, const TRect& R, const TRect& AGutterRect), (ACanvas, R, AGutterRect))

TColor TqxSkinLookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  // ADefaultColor is used by the inherited operation alone. With the skin's button element
  // present, a disabled button takes the separate disabled colour if the skin has one, and
  // otherwise the element's text colour for any state.
  if (!info->ButtonElements) return inherited::ButtonSymbolColor(AState, ADefaultColor);
  if (AState == kxbsDisabled && info->ButtonDisabled) return info->ButtonDisabled->GetValue();
  return info->ButtonElements->GetTextColor();
}

// Never a tool button: without its element the skin's buttons are the Office 11 push buttons.
void TqxSkinLookAndFeelPainter::DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                           TkxButtonState AState, bool ADrawBorder, TColor AColor,
                                           TColor ATextColor, bool AWordWrap, bool) {
  TqxSkinElement* element = SkinInfo()->ButtonElements;
  if (!element) {
    inherited::DrawButton(ACanvas, R, ACaption, AState, ADrawBorder, AColor, ATextColor, AWordWrap, false);
    return;
  }
  draw(element, ACanvas, R, 0, skin_state(AState));
  TRect r = deflated(R, content_offsets(element));
  // clDefault asks for the skin's colour for this state. A colour given by the caller is kept even
  // for a disabled button. The brush is cleared next so that the text doesn't paint a box over the
  // button's face.
  ACanvas->GetFont()->SetColor(ATextColor == clDefault ? ButtonSymbolColor(AState, clDefault) : ATextColor);
  ACanvas->GetBrush()->SetStyle(bsClear);
  // The height is made even, then a low button gains one row at the top to give the text more
  // room. A content height of 17 becomes 16 and then 17; 21 becomes 20 and stays so. This comes
  // before the pressed shift, which moves the rectangle without resizing it.
  r.Bottom -= r.Height() & 1;
  if (r.Height() < 18) --r.Top;
  if (AState == kxbsPressed) r.Offset(ButtonTextShift(), ButtonTextShift());
  if (!ACaption.empty())
    ACanvas->DrawTexT(ACaption, r,
                      kxAlignHCenter | kxAlignVCenter | kxShowPrefix |
                          (AWordWrap ? kxWordBreak : kxSingleLine),
                      AState != kxbsDisabled);
  // The canvas is handed back with a solid brush, as later fills would otherwise draw nothing.
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TqxSkinLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  TqxSkinColor* color = SkinInfo()->ContainerBorderColor;
  if (color)
    ACanvas->FrameRect(R, color->GetValue());
  else
    inherited::DrawBorder(ACanvas, R);
}

void TqxSkinLookAndFeelPainter::DrawContainerBorder(TkxCanvas* ACanvas, const TRect& R,
                                                    TkxContainerBorderStyle, int AWidth, TColor AColor,
                                                    TkxBorders ABorders) {
  // The border style is replaced by the single line whatever the caller asked for. Width, colour
  // and sides are passed on unchanged.
  inherited::DrawContainerBorder(ACanvas, R, cbsSingle, AWidth, AColor, ABorders);
}

void TqxSkinLookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  // The colours are clDefault because a skinned line has its own look; they matter only to the
  // inherited line.
  DrawLabelLine(ACanvas, R, clDefault, clDefault, AIsVertical);
}

void TqxSkinLookAndFeelPainter::DrawLabelLine(TkxCanvas* ACanvas, const TRect& R, TColor AOuterColor,
                                              TColor AInnerColor, bool AIsVertical) {
  if (TqxSkinElement* element = SkinInfo()->LabelLine[AIsVertical])
    draw(element, ACanvas, R);
  else
    inherited::DrawLabelLine(ACanvas, R, AOuterColor, AInnerColor, AIsVertical);
}

void TqxSkinLookAndFeelPainter::DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R,
                                                          TkxEditPopupBorderStyle, bool) {
  // R is an in and out parameter: after the frame is drawn, it is shrunk by the frame's one pixel
  // so that the caller goes on drawing inside. The border style and the last flag make no
  // difference.
  ACanvas->FrameRect(R, GetContainerBorderColor(false));
  R.Inflate(-1, -1);
}

void TqxSkinLookAndFeelPainter::DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, LayoutControlEmptyAreaColor());
}

void TqxSkinLookAndFeelPainter::DrawScrollBoxBackground(TkxCanvas* ACanvas, const TRect& R, TColor) {
  ACanvas->FillRect(R, DefaultContentColor());
}

void TqxSkinLookAndFeelPainter::DrawWindowContent(TkxCanvas* ACanvas, const TRect& ARect) {
  // Just the element's colour is used. Its image and borders aren't drawn, so a part of the window
  // can be filled without repeating them along ARect.
  if (TqxSkinElement* element = SkinInfo()->FormContent)
    ACanvas->FillRect(ARect, element->GetColor());
  else
    inherited::DrawWindowContent(ACanvas, ARect);
}

void TqxSkinLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                 TColor AColor) {
  // Image 0 is the collapsed look and image 1 the expanded one. The group box and layout record
  // buttons have the reverse order, so the index can't be copied between them.
  if (TqxSkinElement* element = SkinInfo()->ExpandButton)
    draw(element, ACanvas, R, int(AExpanded));
  else
    inherited::DrawExpandButton(ACanvas, R, AExpanded, AColor);
}

void TqxSkinLookAndFeelPainter::DrawExpandButtonEx(TkxCanvas* ACanvas, const TRect& R, TkxButtonState,
                                                   bool AExpanded, TkxRotationAngle) {
  // The state and the rotation angle are dropped: this button looks the same hot or normal, and it
  // isn't turned.
  DrawExpandButton(ACanvas, R, AExpanded, clDefault);
}

void TqxSkinLookAndFeelPainter::DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                      TColor ABorderColor, TColor AColor) {
  if (TqxSkinElement* element = SkinInfo()->ExpandButton)
    draw(element, ACanvas, R, int(AExpanded));
  else
    inherited::DrawSmallExpandButton(ACanvas, R, AExpanded, ABorderColor, AColor);
}

// Large areas repeat from the element's cache.
void TqxSkinLookAndFeelPainter::DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R,
                                                        bool AHorizontal) {
  // The page-up area's element stands for the whole bar's background. The buttons and the thumb
  // are drawn over it afterwards by DrawScrollBarPart.
  TqxSkinScrollInfo* info = SkinInfo()->ScrollBar_Elements[AHorizontal][sbpPageUp];
  if (!info || !info->GetElement()) {
    inherited::DrawScrollBarBackground(ACanvas, R, AHorizontal);
    return;
  }
  info->GetElement()->SetUseCache(true);
  draw(info->GetElement(), ACanvas, R, info->GetImageIndex());
}

// The page areas show only while hot or pressed: normally the background shows through.
void TqxSkinLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                  TkxScrollBarPart APart, TkxButtonState AState) {
  TqxSkinScrollInfo* info = SkinInfo()->ScrollBar_Elements[AHorizontal][APart];
  if (!info || !info->GetElement()) {
    inherited::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
    return;
  }
  // This test stands after the fallback, so a skin without the element still has its normal page
  // areas drawn by the inherited painter. Skipping is right here because DrawScrollBarBackground
  // has already painted the same element over the bar.
  if ((APart == sbpPageUp || APart == sbpPageDown) && AState == kxbsNormal) return;
  draw(info->GetElement(), ACanvas, R, info->GetImageIndex(), skin_state(AState));
}

void TqxSkinLookAndFeelPainter::DrawSliderButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                 TkxArrowDirection ADirection, TkxButtonState AState) {
  if (TqxSkinElement* element = SkinInfo()->SliderArrow[ADirection])
    draw(element, ACanvas, ARect, 0, skin_state(AState));
  else
    inherited::DrawSliderButton(ACanvas, ARect, ADirection, AState);
}

void TqxSkinLookAndFeelPainter::DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                                TkxCheckBoxState ACheckState) {
  // The check state's ordinal is the image number, so the order of the images has to follow
  // TkxCheckBoxState.
  if (TqxSkinElement* element = SkinInfo()->CheckboxElement)
    draw(element, ACanvas, R, int(ACheckState), skin_state(AState));
  else
    inherited::DrawCheckButton(ACanvas, R, AState, ACheckState);
}

void TqxSkinLookAndFeelPainter::DrawRadioButton(TkxCanvas* ACanvas, int X, int Y, TkxButtonState AButtonState,
                                                bool AChecked, bool AFocused, TColor ABrushColor,
                                                bool AIsDesigning) {
  TqxSkinElement* element = SkinInfo()->RadioGroupButton;
  if (!element) {
    inherited::DrawRadioButton(ACanvas, X, Y, AButtonState, AChecked, AFocused, ABrushColor, AIsDesigning);
    return;
  }
  // Just the position comes from the caller; the size is the element's own, the same that
  // RadioButtonSize reports. The fill beneath is drawn when a colour was asked for, and otherwise
  // the canvas may show through the element.
  const TRect r = Bounds(X, Y, element->GetSize().cx, element->GetSize().cy);
  if (ABrushColor != clDefault) ACanvas->FillRect(r, ABrushColor);
  draw(element, ACanvas, r, int(AChecked), skin_state(AButtonState));
}

void TqxSkinLookAndFeelPainter::DrawEditorButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                 TkxEditBtnKind AButtonKind, TkxButtonState AState,
                                                 TkxEditBtnPosition APosition) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  // Both elements have to be there even though one is drawn. Otherwise an editor could show a
  // skinned ordinary button beside an inherited close button.
  if (!info->EditButtonElements[0] || !info->EditButtonElements[1]) {
    inherited::DrawEditorButton(ACanvas, ARect, AButtonKind, AState, APosition);
    return;
  }
  TqxSkinElement* element = info->EditButtonElements[AButtonKind == kxbkCloseBtn ? 1 : 0];
  const bool merge = info->EditButtonMergeBorders, right = APosition == kxbpRight;
  TRect r = ARect;
  // With merged borders the element is drawn one pixel past ARect above, below and on the outer
  // side, and the clip cuts those edges off. The button's outline then falls under the editor's
  // own border and doesn't double it.
  if (merge) {
    r.Inflate(0, 1);
    if (right)
      ++r.Right;
    else
      --r.Left;
  }
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(ARect);
  draw(element, ACanvas, r, 0, skin_state(AState));
  const TRect offsets = content_offsets(element);
  TRect content = deflated(r, offsets);
  // On the outer side the content gets its offset back, less the pixel the rectangle grew by. For
  // an ARect ending at 20 and an offset of 3, the drawn rectangle ends at 21 and the content at
  // 18, then at 20, the visible edge again. Without this the glyph would sit off centre.
  if (merge) {
    if (right)
      content.Right += offsets.Right - 1;
    else
      content.Left -= offsets.Left - 1;
  }
  if (AButtonKind == kxbkEllipsisBtn) {
    // Three square dots, centred, two pixels apart.
    const int size = content.Width() < 12 ? 1 : 2, gap = 2;
    // Three dots and two gaps make 10 pixels, or 7 when the content is narrower than 12 and the
    // dots shrink to 1.
    const int width = size * 3 + gap * 2;
    int x = content.Left + (content.Width() - width) / 2, y = content.Top + (content.Height() - size) / 2;
    // The start is rounded down to an even pixel, so the dots may stand one pixel left of or above
    // the exact centre. For content from 4 to 24 the centred start is 9, which becomes 8, with
    // dots at 8, 12 and 16.
    x -= x & 1;
    y -= y & 1;
    // The dots take the ordinary button's text colour in every state, since this kind is drawn
    // without a glyph element. For the other kinds a missing glyph leaves the button blank.
    const TColor color = info->EditButtonElements[0]->GetTextColor();
    for (int i = 0; i < 3; ++i) ACanvas->FillRect(Bounds(x + i * (size + gap), y, size, size), color);
  } else if (TqxSkinElement* glyph = info->EditButtonGlyphs[AButtonKind]) {
    draw(glyph, ACanvas, content, 0, skin_state(AState));
  }
  ACanvas->RestoreClipRegion();
}

void TqxSkinLookAndFeelPainter::DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                                    TColor ABackgroundColor) {
  if (TqxSkinElement* element = SkinInfo()->NavigatorButton)
    draw(element, ACanvas, R, 0, skin_state(AState));
  else
    inherited::DrawNavigatorButton(ACanvas, R, AState, ABackgroundColor);
}

void TqxSkinLookAndFeelPainter::DrawNavigatorBorder(TkxCanvas* ACanvas, const TRect& R, bool) {
  DrawBorder(ACanvas, R);
}

void TqxSkinLookAndFeelPainter::DrawGroupBoxBackground(TkxCanvas* ACanvas, const TRect& ABounds,
                                                       const TRect& ARect) {
  if (TqxSkinElement* element = SkinInfo()->GroupBoxClient)
    draw(element, ACanvas, ARect);
  else
    inherited::DrawGroupBoxBackground(ACanvas, ABounds, ARect);
}

void TqxSkinLookAndFeelPainter::DrawGroupBoxCaption(TkxCanvas* ACanvas, const TRect& ACaptionRect,
                                                    const TRect& ATextRect,
                                                    TkxGroupBoxCaptionPosition ACaptionPosition) {
  TqxSkinElement* element = SkinInfo()->GroupBoxCaptionElements[ACaptionPosition];
  if (!element) {
    inherited::DrawGroupBoxCaption(ACanvas, ACaptionRect, ATextRect, ACaptionPosition);
    return;
  }
  draw(element, ACanvas, ACaptionRect);
  // The rest paints a plain patch behind the text, which needs a real colour and some text.
  // Without either, the caption element alone is the result.
  if (!qxSkinIsColorAssigned(element->GetColor()) || ATextRect.IsEmpty()) return;
  // The patch reaches past the text by the padding on both sides but not out of the caption: text
  // from 10 to 60 with a padding of 4 gives 6 to 64. It has to come after the element so that the
  // caption's picture doesn't run behind the letters.
  const int padding = integer_value(SkinInfo()->GroupBoxCaptionTextPadding[ACaptionPosition]);
  TRect r = ATextRect;
  r.Inflate(padding, 0);
  IntersectRect(r, r, ACaptionRect);
  ACanvas->FillRect(r, element->GetColor());
}

void TqxSkinLookAndFeelPainter::DrawGroupBoxContent(TkxCanvas* ACanvas, const TRect& ABorderRect,
                                                    TkxGroupBoxCaptionPosition ACaptionPosition,
                                                    TkxBorders ABorders) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* frame = info->GroupBoxElements[ACaptionPosition];
  if (!frame || !info->GroupBoxClient) {
    // The inherited content is asked for with all borders, not with ABorders.
    inherited::DrawGroupBoxContent(ACanvas, ABorderRect, ACaptionPosition, kxBordersAll);
    return;
  }
  if (ABorderRect.IsEmpty()) return;
  // The order matters. The client is drawn first and then taken out of the clip region, so the
  // frame, drawn over the full rectangle, touches just the margins. Without the exclusion the
  // frame's middle would cover the client. The outer clip keeps both inside ABorderRect.
  const TRect client = group_box_client(frame, ABorderRect, ABorders);
  ACanvas->SaveClipRegion();
  ACanvas->IntersectClipRect(ABorderRect);
  draw(info->GroupBoxClient, ACanvas, client);
  ACanvas->ExcludeClipRect(client);
  draw(frame, ACanvas, ABorderRect);
  ACanvas->RestoreClipRegion();
}

TRect TqxSkinLookAndFeelPainter::GroupBoxOpaqueContentRect(const TRect& ABorderRect,
                                                           TkxGroupBoxCaptionPosition ACaptionPosition,
                                                           TkxBorders ABorders) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* frame = info->GroupBoxElements[ACaptionPosition];
  // Must follow DrawGroupBoxContent: callers may skip painting whatever lies under the rectangle
  // returned, so a change to where the client is drawn has to be made here too. An empty result
  // promises nothing.
  if (!frame || !info->GroupBoxClient) return inherited::GroupBoxOpaqueContentRect(ABorderRect, ACaptionPosition, ABorders);
  if (ABorderRect.IsEmpty() || !fills_opaquely(info->GroupBoxClient)) return TRect();
  // The client is drawn clipped to the border rectangle.
  TRect client;
  if (!IntersectRect(client, group_box_client(frame, ABorderRect, ABorders), ABorderRect)) return TRect();
  return client;
}

DWORD qxSkinElementPlainFill(TqxSkinElement* AElement, const TRect& R, const TRect& ABox) {
  // Zero means that the area can't be replaced by one colour, and callers then have to draw the
  // element itself. Every doubtful case ends in zero for that reason.
  if (!fills_opaquely(AElement) || ABox.IsEmpty()) return 0;
  // The colour alone: no picture, glyph or alternate look over the fill, nor the gradient an
  // empty image draws in its place.
  TqxSkinAlternateImageAttributes* alternate = nullptr;
  // The fill has to be the last thing drawn over the box. Image 0 in the normal state is asked
  // about because that is what draw uses when the caller names neither.
  TqxSkinImage* image = AElement->GetImage();
  if (!image->Empty() || qxSkinIsColorAssigned(image->GetGradientBeginColor()) || !AElement->GetGlyph()->Empty() ||
      AElement->GetAlternateImageAttributes(0, esNormal, alternate, false))
    return 0;
  // The borders run along R's edges, inside it.
  TqxSkinBorders* borders = AElement->GetBorders();
  // A border of colour clNone isn't drawn and takes no room. With a left border 1 thick on a
  // rectangle starting at 0, a box starting at 0 is refused and one starting at 1 is accepted.
  // Touching the inner edge is allowed.
  const auto thin = [](TqxSkinBorder* ABorder) { return ABorder->GetColor() == clNone ? 0 : ABorder->GetThin(); };
  const TRect inner(R.Left + thin(borders->GetLeft()), R.Top + thin(borders->GetTop()),
                    R.Right - thin(borders->GetRight()), R.Bottom - thin(borders->GetBottom()));
  if (ABox.Left < inner.Left || ABox.Top < inner.Top || ABox.Right > inner.Right || ABox.Bottom > inner.Bottom)
    return 0;
  // The alpha of 255 keeps a black fill apart from the zero that means no plain fill.
  return qxGPColor(AElement->GetColor(), 255);
}

DWORD TqxSkinLookAndFeelPainter::GroupBoxContentFill(const TRect& ABorderRect,
                                                     TkxGroupBoxCaptionPosition ACaptionPosition,
                                                     TkxBorders ABorders, const TRect& ABox) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* element = info->GroupBoxClient;
  // Without both elements the inherited painter draws the content, and nothing is known here about
  // what it puts there.
  if (!info->GroupBoxElements[ACaptionPosition] || !element) return 0;
  // Two separate conditions: the box must lie in the part of the client that shows, and the client
  // must be one flat colour there. An empty opaque rectangle can't contain a box that isn't empty,
  // so that case needs no test of its own.
  const TRect opaque = GroupBoxOpaqueContentRect(ABorderRect, ACaptionPosition, ABorders);
  if (ABox.IsEmpty() || ABox.Left < opaque.Left || ABox.Top < opaque.Top || ABox.Right > opaque.Right ||
      ABox.Bottom > opaque.Bottom)
    return 0;
  // The client rectangle is passed unclipped, since the element's borders run along the rectangle
  // it is drawn over, not along its visible part.
  return qxSkinElementPlainFill(element, group_box_client(info->GroupBoxElements[ACaptionPosition], ABorderRect, ABorders),
                                ABox);
}

void TqxSkinLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool,
                                                  TkxGroupBoxCaptionPosition ACaptionPosition,
                                                  TkxBorders ABorders) {
  // A request for the frame draws the client as well, so anything already painted inside R is
  // covered.
  DrawGroupBoxContent(ACanvas, R, ACaptionPosition, ABorders);
}

void TqxSkinLookAndFeelPainter::DrawPanelBorders(TkxCanvas* ACanvas, const TRect& ABorderRect) {
  TqxSkinElement* element = SkinInfo()->GroupBoxElements[kxgpCenter];
  if (!element) {
    inherited::DrawPanelBorders(ACanvas, ABorderRect);
    return;
  }
  ACanvas->SaveClipRegion();
  // The interior is cut out before drawing, so just a ring is painted and the panel's content
  // survives. The ring is as wide as the content offsets; border thickness isn't added, unlike for
  // a group box.
  ACanvas->ExcludeClipRect(deflated(ABorderRect, content_offsets(element)));
  draw(element, ACanvas, ABorderRect);
  ACanvas->RestoreClipRegion();
}

TRect TqxSkinLookAndFeelPainter::PanelBordersClearRect(const TRect& ABorderRect) {
  TqxSkinElement* element = SkinInfo()->GroupBoxElements[kxgpCenter];
  // This is the very rectangle DrawPanelBorders leaves untouched, so the two have to use the same
  // margins. Without the element nothing is known about the inherited borders, and the empty
  // rectangle makes no promise.
  return element ? deflated(ABorderRect, content_offsets(element)) : TRect();
}

void TqxSkinLookAndFeelPainter::DrawPanelContent(TkxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder) {
  TqxSkinElement* element = SkinInfo()->GroupBoxClient;
  if (!element) {
    inherited::DrawPanelContent(ACanvas, ABorderRect, ABorder);
    return;
  }
  // The client goes over the whole rectangle first, and the borders then cover its rim.
  // DrawPanelBorders has its own fallback, so the borders may be inherited ones around a skinned
  // client.
  draw(element, ACanvas, ABorderRect);
  if (ABorder) DrawPanelBorders(ACanvas, ABorderRect);
}

// The element grows under the borders a neighbour draws, so that adjacent headers share an edge.
void TqxSkinLookAndFeelPainter::DrawHeader(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
    TkxBorders ABorders, TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
    TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast, bool AIsGroup) {
  // The last header takes the special element if the skin has one and the ordinary element
  // otherwise.
  TqxSkinElement* element =
      AIsLast && SkinInfo()->HeaderSpecial ? SkinInfo()->HeaderSpecial : SkinInfo()->Header;
  if (!element) {
    inherited::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz,
                          AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                          AOnDrawBackground, AIsLast, AIsGroup);
    return;
  }
  // On a side without a border the element is drawn one pixel further out, and the clip to ABounds
  // removes that pixel. Bounds from 10 to 60 without bLeft are drawn from 9, so the element's left
  // line at 9 doesn't show. The clip also keeps the neighbour's own edge from being overpainted.
  TRect r = ABounds;
  if (!ABorders.Contains(bLeft)) --r.Left;
  if (!ABorders.Contains(bTop)) --r.Top;
  if (!ABorders.Contains(bRight)) ++r.Right;
  if (!ABorders.Contains(bBottom)) ++r.Bottom;
  draw_clipped(element, ACanvas, ABounds, r, 0, skin_state(AState));
  DrawHeaderContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState, AAlignmentHorz,
                    AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                    AOnDrawBackground);
}

// Without the element the inherited content gives the Office 11 face the fallback promises.
void TqxSkinLookAndFeelPainter::DrawHeaderCellContent(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxButtonState AState,
    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
    const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter) {
  // The footer flag decides which element has to exist, because footer cells and headers can be
  // missing independently in a skin.
  if (!(AIsFooter ? SkinInfo()->FooterCell : SkinInfo()->Header)) {
    inherited::DrawHeaderCellContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert,
                                     AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                                     AOnDrawBackground, AIsFooter);
    return;
  }
  DrawHeaderContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                    AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground);
}

void TqxSkinLookAndFeelPainter::DrawHeaderContent(TkxCanvas* ACanvas, const TRect&,
                                                  const TRect& ATextAreaBounds, TkxButtonState,
                                                  TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                  bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                  TFont* AFont, TColor ATextColor, TColor,
                                                  const TkxDrawBackgroundEvent&) {
  // Draws the text alone: the bounds, the state, the background colour and the background event
  // aren't used, since the caller has drawn the element already. A null font keeps the one the
  // canvas has. The brush is clear during the text so that the element shows between the letters.
  if (AText.empty()) return;
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->GetFont()->SetColor(ATextColor);
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->DrawTexT(AText, ATextAreaBounds,
                    HeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis));
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TqxSkinLookAndFeelPainter::DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds,
                                             const TRect& ATextAreaBounds, TkxNeighbors, TkxBorders,
                                             TkxButtonState AState, TAlignment AAlignmentHorz,
                                             TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                             bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                             TColor ATextColor, TColor ABkColor,
                                             const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // Neighbours and borders from the caller are dropped, so this variant has its full outline even
  // next to another header.
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, {}, kxBordersAll, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground);
}

void TqxSkinLookAndFeelPainter::DrawHeaderSeparator(TkxCanvas* ACanvas, const TRect& ABounds, int AIndentSize,
                                                    TColor AColor, const TkxViewParams& AViewParams) {
  TqxSkinColor* color = SkinInfo()->HeaderBackgroundColor;
  if (!color) {
    inherited::DrawHeaderSeparator(ACanvas, ABounds, AIndentSize, AColor, AViewParams);
    return;
  }
  // The indent comes off both ends of the strip, so an indent of 5 makes it 10 narrower. The
  // height is kept, and AColor isn't used when the skin has a colour.
  TRect r = ABounds;
  r.Inflate(-AIndentSize, 0);
  ACanvas->FillRect(r, color->GetValue());
}

void TqxSkinLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  // One element holds four marks: 0 and 1 are the descending and ascending column marks, and 2 and
  // 3, drawn by the next method, are the same for sorting by summary.
  if (TqxSkinElement* element = SkinInfo()->SortGlyphs)
    draw(element, ACanvas, R, int(AAscendingSorting));
  else
    inherited::DrawSortingMark(ACanvas, R, AAscendingSorting);
}

void TqxSkinLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                       bool AAscendingSorting) {
  if (TqxSkinElement* element = SkinInfo()->SortGlyphs)
    draw(element, ACanvas, R, int(AAscendingSorting) + 2);
  else
    inherited::DrawSummarySortingMark(ACanvas, R, AAscendingSorting);
}

void TqxSkinLookAndFeelPainter::DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  // The element is drawn larger than ARect by its content offsets, so that ARect becomes its
  // content area and the borders fall outside. Nothing here cuts them off; that is left to the
  // canvas's own clip.
  if (TqxSkinElement* element = SkinInfo()->ScreenTipWindow)
    draw(element, ACanvas, inflated(ARect, content_offsets(element)));
  else
    inherited::DrawHintBackground(ACanvas, ARect, AColor);
}

void TqxSkinLookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                              bool AHasBorders) {
  // Without borders the element grows by offsets and border thickness, and the clip hides the
  // surplus. The list then shows the same interior as a bordered one, with the outline out of
  // view.
  TqxSkinElement* element = SkinInfo()->PopupMenu;
  if (!element)
    inherited::DrawDropDownListBoxBackground(ACanvas, ARect, AHasBorders);
  else if (AHasBorders)
    draw(element, ACanvas, ARect);
  else
    draw_clipped(element, ACanvas, ARect, inflated(ARect, outer_margins(element)));
}

void TqxSkinLookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                             const TRect& AGutterRect) {
  TqxSkinElement* element = SkinInfo()->PopupMenuSeparator;
  if (!element) {
    inherited::DrawDropDownListBoxSeparator(ACanvas, ARect, AGutterRect);
    return;
  }
  // The line starts two pixels right of the gutter, so the side strip stays unbroken. ARect's own
  // left edge isn't used.
  TRect r = ARect;
  r.Left = AGutterRect.Right + 2;
  draw(element, ACanvas, r);
}

void TqxSkinLookAndFeelPainter::DrawSplitter(TkxCanvas* ACanvas, const TRect& ARect, bool AHighlighted,
                                             bool AClicked, bool AHorizontal) {
  // The skin has no look for a clicked splitter: it shows hot or normal by AHighlighted alone, and
  // AClicked goes just to the inherited painter.
  if (TqxSkinElement* element = SkinInfo()->Splitter[AHorizontal])
    draw(element, ACanvas, ARect, 0, AHighlighted ? esHot : esNormal);
  else
    inherited::DrawSplitter(ACanvas, ARect, AHighlighted, AClicked, AHorizontal);
}

// A turned button is drawn upright into a bitmap of the turned size, turned there and blended in.
void TqxSkinLookAndFeelPainter::DrawGroupBoxExpandButton(TkxCanvas* ACanvas, const TRect& R,
                                                         TkxButtonState AState, bool AExpanded,
                                                         TkxRotationAngle ARotationAngle) {
  TqxSkinElement* element = SkinInfo()->GroupExpandButton;
  if (!element) {
    inherited::DrawGroupBoxExpandButton(ACanvas, R, AState, AExpanded, ARotationAngle);
    return;
  }
  // Image 0 is the expanded look here, the reverse of DrawExpandButton.
  const int image = AExpanded ? 0 : 1;
  if (ARotationAngle == ra0) {
    draw(element, ACanvas, R, image, skin_state(AState));
    return;
  }
  // An upright button has been drawn already. An empty rectangle has to stop here, before a bitmap
  // without area would be made.
  if (R.IsEmpty()) return;
  // A quarter turn swaps width and height. For a 20 by 10 rectangle the button is drawn upright on
  // a 10 by 20 bitmap, which is 20 by 10 once turned and fits R without stretching. The bitmap's
  // size is therefore read again after the turn. A half turn keeps the sides.
  const bool turned = ARotationAngle == raPlus90 || ARotationAngle == raMinus90;
  TkxAlphaBitmap bitmap(turned ? R.Height() : R.Width(), turned ? R.Width() : R.Height(), true);
  draw(element, bitmap.GetkxCanvas(), {0, 0, bitmap.GetWidth(), bitmap.GetHeight()}, image,
       skin_state(AState));
  bitmap.GetkxCanvas()->RotateBitmap(&bitmap, ARotationAngle);
  kxAlphaBlendFromAlphaBitmap(ACanvas->GetHandle(), &bitmap, R,
                              {0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
}

void TqxSkinLookAndFeelPainter::DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect,
                                                  const TRect& ASelection, bool AShowSelection, bool AEnabled,
                                                  bool AHorizontal, TColor ATrackColor) {
  TqxSkinElement* element = SkinInfo()->TrackBarTrack[AHorizontal];
  if (!element) {
    inherited::DrawTrackBarTrack(ACanvas, ARect, ASelection, AShowSelection, AEnabled, AHorizontal,
                                 ATrackColor);
    return;
  }
  // The images come in pairs, track and then selection: 0 and 1 when enabled, 2 and 3 when
  // disabled. The selection goes second because it lies on the track.
  const int image = AEnabled ? 0 : 2;
  draw(element, ACanvas, ARect, image);
  if (AShowSelection) draw(element, ACanvas, ASelection, image + 1);
}

void TqxSkinLookAndFeelPainter::DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect,
                                                  TkxButtonState AState, bool AHorizontal,
                                                  TkxTrackBarTicksAlign ATicks, TColor AThumbColor) {
  // Three tick alignments for vertical thumbs come first, then three for horizontal ones, so the
  // ordinal of TkxTrackBarTicksAlign has to stay between 0 and 2. TrackBarThumbSize counts the
  // same way.
  if (TqxSkinElement* element = SkinInfo()->TrackBarThumb[std::size_t(AHorizontal) * 3 + std::size_t(ATicks)])
    draw(element, ACanvas, ARect, 0, skin_state(AState));
  else
    inherited::DrawTrackBarThumb(ACanvas, ARect, AState, AHorizontal, ATicks, AThumbColor);
}

// The cell's element draws the border.
void TqxSkinLookAndFeelPainter::DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) {
  if (!SkinInfo()->FooterCell) inherited::DrawFooterCellBorder(ACanvas, R);
}

void TqxSkinLookAndFeelPainter::DrawFooterCellContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                                      TAlignment AAlignmentHorz,
                                                      TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                      const String& AText, TFont* AFont, TColor ATextColor,
                                                      TColor ABkColor,
                                                      const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The element goes under the inherited content, which is called in both cases and adds the text.
  // DrawFooterCellBorder draws nothing when this element exists, because the outline is already
  // part of it.
  if (TqxSkinElement* element = SkinInfo()->FooterCell) draw(element, ACanvas, ABounds);
  inherited::DrawFooterCellContent(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont,
                                   ATextColor, ABkColor, AOnDrawBackground);
}

void TqxSkinLookAndFeelPainter::DrawFooterContent(TkxCanvas* ACanvas, const TRect& ARect,
                                                  const TkxViewParams& AViewParams) {
  TqxSkinElement* element = SkinInfo()->FooterPanel;
  // A background bitmap set in the view's parameters wins over the skin, so a picture chosen for
  // the footer still shows.
  if (!element || (AViewParams.Bitmap && !AViewParams.Bitmap->GetEmpty())) {
    inherited::DrawFooterContent(ACanvas, ARect, AViewParams);
    return;
  }
  // ARect is the inside of the footer. The element is drawn as large as the whole footer, with the
  // separator's height on top and the border on the other sides, and just the inside is shown.
  // DrawFooterBorderEx supplies the rest, so the picture of both lines up.
  const int border = FooterBorderSize();
  draw_clipped(element, ACanvas, ARect, inflated(ARect, {border, FooterSeparatorSize(), border, border}));
}

void TqxSkinLookAndFeelPainter::DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders) {
  TqxSkinElement* element = SkinInfo()->FooterPanel;
  if (!element) {
    inherited::DrawFooterBorderEx(ACanvas, R, ABorders);
    return;
  }
  TRect offsets = content_offsets(element);
  // The top strip is the footer separator's height and not the element's own offset, to match
  // DrawFooterContent.
  offsets.Top = FooterSeparatorSize();
  TRect r = R;
  // A missing side is moved out by its own margin, which puts its strip outside R and lets the
  // interior begin at R's edge. With a left offset of 2 and R starting at 0, the element starts at
  // -2 and the excluded interior at 0.
  if (!ABorders.Contains(bLeft)) r.Left -= offsets.Left;
  if (!ABorders.Contains(bTop)) r.Top -= offsets.Top;
  if (!ABorders.Contains(bRight)) r.Right += offsets.Right;
  if (!ABorders.Contains(bBottom)) r.Bottom += offsets.Bottom;
  ACanvas->SaveClipRegion();
  // Excluding the interior protects the cells and the panel content, which this method mustn't
  // repaint.
  ACanvas->ExcludeClipRect(deflated(r, offsets));
  draw(element, ACanvas, r);
  ACanvas->RestoreClipRegion();
}

void TqxSkinLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                         TkxButtonState AState, bool AIsFilterActive) {
  if (TqxSkinElement* element = SkinInfo()->FilterButtons[AIsFilterActive])
    draw(element, ACanvas, R, 0, skin_state(AState));
  else
    inherited::DrawFilterDropDownButton(ACanvas, R, AState, AIsFilterActive);
}

KX_DRAW_ELEMENT_STATE(DrawFilterCloseButton, EditButtonElements[1])

// A smart tag whose parent is hot shows as a normal one.
void TqxSkinLookAndFeelPainter::DrawFilterSmartTag(TkxCanvas* ACanvas, const TRect& R,
                                                   TkxFilterSmartTagState AState, bool AIsFilterActive) {
  static constexpr TqxSkinElementState kStates[] = {esNormal, esHot, esPressed, esNormal};
  if (TqxSkinElement* element = SkinInfo()->SmartFilterButton)
    draw(element, ACanvas, R, 0, kStates[AState]);
  else
    inherited::DrawFilterSmartTag(ACanvas, R, AState, AIsFilterActive);
}

namespace {

// Image numbers by indicator kind, so the order has to follow TkxIndicatorKind. The -1 is no image
// and mustn't reach draw; DrawIndicatorImage leaves before reading the table for ikNone. Several
// kinds share image 0.
constexpr int kIndicatorImages[] = {-1, 0, 1, 2, 0, 0, 8};
// The same picture as one of the indicator kinds in the table above, drawn without a kind.
constexpr int kCustomizationMarkImage = 2;

// The image at the element's size, centred in R.
void draw_centred(TqxSkinElement* AElement, TkxCanvas* ACanvas, const TRect& R, int AImageIndex) {
  // An image of width 13 in a rectangle from 0 to 20 starts at 3. One larger than R isn't shrunk
  // or clipped: it reaches out on both sides.
  const TSize size = AElement->GetSize();
  draw(AElement, ACanvas,
       Bounds((R.Left + R.Right - size.cx) / 2, (R.Top + R.Bottom - size.cy) / 2, size.cx, size.cy),
       AImageIndex);
}

} // namespace

void TqxSkinLookAndFeelPainter::DrawIndicatorImage(TkxCanvas* ACanvas, const TRect& R,
                                                   TkxIndicatorKind AKind) {
  TqxSkinElement* element = SkinInfo()->IndicatorImages;
  if (!element)
    inherited::DrawIndicatorImage(ACanvas, R, AKind);
  else if (AKind != ikNone)
    draw_centred(element, ACanvas, R, kIndicatorImages[AKind]);
}

void TqxSkinLookAndFeelPainter::DrawIndicatorCustomizationMark(TkxCanvas* ACanvas, const TRect& R,
                                                               TColor AColor) {
  if (TqxSkinElement* element = SkinInfo()->IndicatorImages)
    draw_centred(element, ACanvas, R, kCustomizationMarkImage);
  else
    inherited::DrawIndicatorCustomizationMark(ACanvas, R, AColor);
}

void TqxSkinLookAndFeelPainter::DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind,
                                                  TColor AColor,
                                                  const TkxDrawBackgroundEvent& AOnDrawBackground) {
  if (!SkinInfo()->IndicatorImages) {
    inherited::DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
    return;
  }
  TRect header = R;
  // The header behind the item is raised by the border's thickness, so its top line falls on the
  // bottom line of the item above and the two don't show as a double line. The image is centred in
  // R itself and not in the raised rectangle.
  header.Top -= HeaderBorderSize();
  // The empty text makes this a background only: DrawHeaderContent returns at once. The image has
  // to follow, or the header would cover it.
  DrawHeader(ACanvas, header, header, {}, kxBordersAll, kxbsNormal, taLeftJustify, vaTop, false, false,
             String(), nullptr, clDefault, AColor, AOnDrawBackground);
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TqxSkinLookAndFeelPainter::DrawIndicatorItemEx(TkxCanvas* ACanvas, const TRect& R,
                                                    TkxIndicatorKind AKind, TColor AColor,
                                                    const TkxDrawBackgroundEvent& AOnDrawBackground) {
  DrawIndicatorItem(ACanvas, R, AKind, AColor, AOnDrawBackground);
}

void TqxSkinLookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                                                TkxNeighbors ANeighbors, const TkxViewParams& AViewParams,
                                                TkxArrowDirections AArrows, int ASideWidth,
                                                const TkxDrawBackgroundEvent& AOnDrawBackground) {
  if (!SkinInfo()->Header) {
    inherited::DrawMonthHeader(ACanvas, ABounds, AText, ANeighbors, AViewParams, AArrows, ASideWidth,
                               AOnDrawBackground);
    return;
  }
  // The whole bounds serve as the text area, with the text centred over the arrows' space too. The
  // arrows are drawn last, since the header's element would cover them, and in the colour
  // DefaultDateNavigatorHeaderTextColor gives, not in the view's text colour. ASideWidth plays no
  // part here.
  DrawHeader(ACanvas, ABounds, ABounds, ANeighbors, kxBordersAll, kxbsNormal, taCenter, vaCenter, false,
             false, AText, AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground);
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, DefaultDateNavigatorHeaderTextColor(false));
}

void TqxSkinLookAndFeelPainter::DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) {
  if (!SkinInfo()->Header) {
    inherited::DrawDateNavigatorDateHeader(ACanvas, R);
    return;
  }
  // The header is drawn one pixel wider on the left and right, which puts its side lines beyond R.
  // A copy is widened because R belongs to the caller, and it comes back unchanged on this path.
  TRect r = R;
  r.Inflate(1, 0);
  DrawHeader(ACanvas, r, r, {}, kxBordersAll, kxbsNormal, taLeftJustify, vaTop, false, false, String(),
             nullptr, clDefault, clDefault);
}

void TqxSkinLookAndFeelPainter::DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds,
                                                           const TRect& AProgress,
                                                           const TkxViewParams& AViewParams,
                                                           bool ATransparent) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  // Both the horizontal border and the horizontal chunk are required, so that a skinned bar isn't
  // filled by the inherited painter. The chunk lies on the border's element and so comes second.
  // The view parameters have no effect here.
  if (!info->ProgressBarElements[0] || !info->ProgressBarElements[2]) {
    inherited::DrawSchedulerEventProgress(ACanvas, ABounds, AProgress, AViewParams, ATransparent);
    return;
  }
  draw(info->ProgressBarElements[0], ACanvas, ABounds);
  draw(info->ProgressBarElements[2], ACanvas, AProgress);
}

void TqxSkinLookAndFeelPainter::DrawSchedulerMilestone(TkxCanvas* ACanvas, const TRect& R) {
  TqxSkinElement* element = SkinInfo()->SchedulerMilestone;
  if (!element) {
    inherited::DrawSchedulerMilestone(ACanvas, R);
    return;
  }
  const TSize size = element->GetSize();
  // The mark keeps its own size when there is room and shrinks when there isn't, each direction by
  // itself: a 16 by 16 element in a space of 10 by 40 is drawn 10 by 16. It is then centred.
  const int width = std::min<int>(size.cx, R.Width()), height = std::min<int>(size.cy, R.Height());
  draw(element, ACanvas,
       Bounds((R.Left + R.Right - width) / 2, (R.Top + R.Bottom - height) / 2, width, height));
}

// The outer edge of the button lies beyond its rectangle, so that it joins the scheduler's frame.
void TqxSkinLookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  const TRect& AArrowRect, bool AIsNextButton,
                                                                  TkxButtonState AState) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* button = info->SchedulerNavigationButtons[AIsNextButton];
  TqxSkinElement* arrow = info->SchedulerNavigationButtonsArrow[AIsNextButton];
  // SchedulerNavigationButtonSizes makes the same test, so a button measured by the skin is drawn
  // by the skin too.
  if (!button || !arrow) {
    inherited::DrawSchedulerNavigationButtonBody(ACanvas, ARect, AArrowRect, AIsNextButton, AState);
    return;
  }
  // The next button stands at the right and the previous one at the left. The element grows by one
  // pixel to that side and the clip hides the outermost column, so the line there isn't drawn. The
  // arrow needs no clip, as its rectangle was computed to lie inside.
  TRect r = ARect;
  if (AIsNextButton)
    ++r.Right;
  else
    --r.Left;
  draw_clipped(button, ACanvas, ARect, r, 0, skin_state(AState));
  draw(arrow, ACanvas, AArrowRect, 0, skin_state(AState));
}

void TqxSkinLookAndFeelPainter::DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R) {
  TqxSkinElement* element = SkinInfo()->PrintingPreviewBackground;
  if (!element) {
    inherited::DrawPrintPreviewBackground(ACanvas, R);
    return;
  }
  // The preview background covers large areas that are repainted on scrolling, so the element is
  // told to keep its rendered form before it is drawn.
  element->SetUseCache(true);
  draw(element, ACanvas, R);
}

void TqxSkinLookAndFeelPainter::DrawPrintPreviewPageBackground(TkxCanvas* ACanvas, const TRect& ABorderRect,
                                                               const TRect& AContentRect, bool ASelected,
                                                               bool ADrawContent) {
  TqxSkinElement* element = SkinInfo()->PrintingPageBorder;
  if (!element) {
    inherited::DrawPrintPreviewPageBackground(ACanvas, ABorderRect, AContentRect, ASelected, ADrawContent);
    return;
  }
  ACanvas->SaveClipRegion();
  // The white paper is filled before the content rectangle leaves the clip region; afterwards the
  // fill would have no effect. The border's element then can't touch the page, which also spares
  // content already drawn when ADrawContent is false.
  if (ADrawContent) ACanvas->FillRect(AContentRect, clWhite);
  ACanvas->ExcludeClipRect(AContentRect);
  draw(element, ACanvas, ABorderRect, 0, ASelected ? esActive : esNormal);
  ACanvas->RestoreClipRegion();
}

void TqxSkinLookAndFeelPainter::DrawGalleryGroupHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                       const TRect& ATextAreaBounds, const String& AText,
                                                       TFont* AFont, TColor ATextColor) {
  TqxSkinElement* element = SkinInfo()->GalleryGroup;
  if (!element) {
    inherited::DrawGalleryGroupHeader(ACanvas, ABounds, ATextAreaBounds, AText, AFont, ATextColor);
    return;
  }
  draw(element, ACanvas, ABounds);
  // clWindowText is taken as a caller that chose no colour, and the element's text colour replaces
  // it when the element has a real background. Any other colour is kept as a deliberate choice.
  const bool own = ATextColor == clWindowText && qxSkinIsColorAssigned(element->GetColor());
  DrawHeaderContent(ACanvas, ABounds, ATextAreaBounds, kxbsNormal, taLeftJustify, vaCenter, false, true,
                    AText, AFont, own ? element->GetTextColor() : ATextColor, clNone, {});
}

void TqxSkinLookAndFeelPainter::DrawGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                                         const TqxGalleryItemViewState& AViewState) {
  TqxSkinElement* element = SkinInfo()->GalleryItem;
  if (!element) {
    inherited::DrawGalleryItemSelection(ACanvas, R, AViewState);
    return;
  }
  // The order of the tests is the priority: disabled, then pressed, then hover, then checked. A
  // checked item under the mouse gets the combined look, but a checked item being pressed looks
  // like any pressed one.
  TqxSkinElementState state = esNormal;
  if (!AViewState.Enabled)
    state = esDisabled;
  else if (AViewState.Pressed)
    state = esPressed;
  else if (AViewState.Hover)
    state = AViewState.Checked ? esHotCheck : esHot;
  else if (AViewState.Checked)
    state = esChecked;
  draw(element, ACanvas, R, 0, state);
}

// A normal item without borders shows nothing; the borders it lacks lie outside its bounds.
void TqxSkinLookAndFeelPainter::LayoutViewDrawItem(TkxCanvas* ACanvas, const TRect& ABounds,
                                                   TkxButtonState AState, TkxBorders ABorders) {
  TqxSkinElement* element = SkinInfo()->LayoutViewItem;
  if (!element) {
    inherited::LayoutViewDrawItem(ACanvas, ABounds, AState, ABorders);
    return;
  }
  if (AState == kxbsNormal && ABorders.Empty()) return;
  // The image's fixed margins are used and not the content offsets, because the part to hide is
  // the edge of the picture. With a left margin of 4 and no bLeft, the picture starts 4 pixels
  // left of the bounds and the clip cuts that strip away.
  const TRect margins = element->GetImage()->GetMargins()->GetRect();
  TRect r = ABounds;
  if (!ABorders.Contains(bLeft)) r.Left -= margins.Left;
  if (!ABorders.Contains(bTop)) r.Top -= margins.Top;
  if (!ABorders.Contains(bRight)) r.Right += margins.Right;
  if (!ABorders.Contains(bBottom)) r.Bottom += margins.Bottom;
  draw_clipped(element, ACanvas, ABounds, r, 0, skin_state(AState));
}

void TqxSkinLookAndFeelPainter::LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                                            TkxGroupBoxCaptionPosition APosition,
                                                            TkxButtonState AState) {
  if (TqxSkinElement* element = SkinInfo()->LayoutViewRecordCaptionElements[APosition])
    draw(element, ACanvas, ABounds, 0, skin_state(AState));
  else
    inherited::LayoutViewDrawRecordCaption(ACanvas, ABounds, APosition, AState);
}

void TqxSkinLookAndFeelPainter::LayoutViewDrawRecordContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                                            TkxGroupBoxCaptionPosition ACaptionPosition,
                                                            TkxButtonState AState, TkxBorders ABorders) {
  // Record content has its outline whatever ABorders says; the sides matter just to the inherited
  // operation.
  if (TqxSkinElement* element = SkinInfo()->LayoutViewRecordElements[ACaptionPosition])
    draw(element, ACanvas, ABounds, 0, skin_state(AState));
  else
    inherited::LayoutViewDrawRecordContent(ACanvas, ABounds, ACaptionPosition, AState, ABorders);
}

void TqxSkinLookAndFeelPainter::LayoutViewDrawRecordExpandButton(TkxCanvas* ACanvas, const TRect& ABounds,
                                                                 TkxButtonState AState, bool AExpanded) {
  if (TqxSkinElement* element = SkinInfo()->LayoutViewRecordExpandButton)
    draw(element, ACanvas, ABounds, AExpanded ? 0 : 1, skin_state(AState));
  else
    inherited::LayoutViewDrawRecordExpandButton(ACanvas, ABounds, AState, AExpanded);
}

void TqxSkinLookAndFeelPainter::DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  // Window and caption are needed together, so that the inherited painter doesn't draw one of them
  // in another style.
  if (!info->AlertWindow || !info->AlertWindowCaption) {
    inherited::DrawAlertWindowBackground(ACanvas, ABounds);
    return;
  }
  draw(info->AlertWindow, ACanvas, ABounds);
  TqxSkinElement* caption = info->AlertWindowCaption;
  // A caption without a minimum height is made high enough for its glyph: offsets of 4 above and 4
  // below and a glyph 16 high give 24. It spans the window's full width at the top and goes over
  // the window's element, which has to be drawn first.
  int height = min_size(caption).cy;
  if (height == 0) {
    const TRect offsets = content_offsets(caption);
    height = offsets.Top + offsets.Bottom + caption->GetGlyph()->GetSize().cy;
  }
  draw(caption, ACanvas, {ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Top + height});
}

// The button is drawn only in the states its image has; the glyph follows in any case.
void TqxSkinLookAndFeelPainter::DrawAlertWindowButton(TkxCanvas* ACanvas, const TRect& ABounds,
                                                      TkxButtonState AState, TqxAlertWindowButtonKind AKind,
                                                      bool ADown) {
  // The row is ADown and the column the button state, so the columns have to follow
  // TkxButtonState. The first two columns are equal: a default button has no look of its own here.
  // A disabled button looks the same up or down.
  static constexpr TqxSkinElementState kStates[2][5] = {
      {esNormal, esNormal, esHot, esPressed, esDisabled},
      {esChecked, esChecked, esHotCheck, esCheckPressed, esDisabled}};
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* element = AKind == awbkPrevious || AKind == awbkNext
                                ? info->AlertWindowNavigationPanelButton
                                : info->AlertWindowButton;
  if (!element || !info->AlertWindowButtonGlyphs) {
    inherited::DrawAlertWindowButton(ACanvas, ABounds, AState, AKind, ADown);
    return;
  }
  const TqxSkinElementState state = kStates[ADown][AState];
  // Alert buttons may have no face in some states, for instance none until the mouse is over them.
  // Drawing a state the element doesn't list is avoided by this test.
  if (element->GetStates().Contains(state)) draw(element, ACanvas, ABounds, 0, state);
  // The list follows TqxAlertWindowButtonKind. The second kind has two pictures, 1 when up and 2
  // when down, which is why the list is built at each call. The -1 marks a kind without a glyph.
  const int glyphs[] = {0, 1 + int(ADown), 3, 4, 5, -1};
  if (glyphs[AKind] >= 0) draw(info->AlertWindowButtonGlyphs, ACanvas, ABounds, glyphs[AKind], state);
}

namespace {

// Indexed by TqxBreadcrumbEditButtonState. skin_state can't be used in its place: the second
// breadcrumb state maps to the focused look, which has no counterpart among the push-button
// states.
constexpr TqxSkinElementState kBreadcrumbStates[] = {esNormal, esFocused, esHot, esPressed, esDisabled};

} // namespace

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                          TkxBorders ABorders,
                                                          TqxBreadcrumbEditState AState) {
  // A colour is enough to draw the border here. The clDefault that BreadcrumbEditBordersColor
  // gives when the skin has none leads to the inherited border.
  const TColor color = BreadcrumbEditBordersColor(AState);
  if (qxSkinIsColorAssigned(color))
    ACanvas->FrameRect(ARect, color, 1, ABorders);
  else
    inherited::DrawBreadcrumbEditBorders(ACanvas, ARect, ABorders, AState);
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                                      TqxBreadcrumbEditState AState) {
  if (TqxSkinElement* element = SkinInfo()->BreadcrumbEditButtonsAreaSeparator)
    draw(element, ACanvas, ARect);
  else
    inherited::DrawBreadcrumbEditButtonAreaSeparator(ACanvas, ARect, AState);
}

// Merged buttons reach over their neighbours' edges, so that two buttons share one line.
void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                         TqxBreadcrumbEditButtonState AState, bool AIsFirst,
                                                         bool AIsLast) {
  TqxSkinLookAndFeelPainterInfo* info = SkinInfo();
  TqxSkinElement* element = info->BreadcrumbEditButton;
  if (!element) {
    inherited::DrawBreadcrumbEditButton(ACanvas, ARect, AState, AIsFirst, AIsLast);
    return;
  }
  if (!info->BreadcrumbEditButtonMergeBorders) {
    draw(element, ACanvas, ARect, 0, kBreadcrumbStates[AState]);
    return;
  }
  const TRect offsets = content_offsets(element);
  // The surplus is the content offset less 1: with a right offset of 4 the element ends 3 pixels
  // beyond ARect and its right edge is clipped away. The left side is treated so for the first
  // button after a separator. BreadcrumbEditButtonContentOffsets answers 1 on the same sides to
  // match.
  TRect r = ARect;
  r.Right += offsets.Right - 1;
  if (AIsFirst && BreadcrumbEditButtonAreaSeparatorSize() > 0) r.Left -= offsets.Left - 1;
  draw_clipped(element, ACanvas, ARect, r, 0, kBreadcrumbStates[AState]);
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                 TqxBreadcrumbEditButtonState AState,
                                                                 bool AIsInEditor) {
  if (TqxSkinElement* element = SkinInfo()->BreadcrumbEditDropDownButton)
    draw(element, ACanvas, ARect, 0, kBreadcrumbStates[AState]);
  else
    inherited::DrawBreadcrumbEditDropDownButton(ACanvas, ARect, AState, AIsInEditor);
}

// The skin's drop-down button carries its own glyph.
void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditDropDownButtonGlyph(TkxCanvas* ACanvas, const TRect& ARect,
                                                                      TqxBreadcrumbEditButtonState AState,
                                                                      bool AIsInEditor) {
  if (!SkinInfo()->BreadcrumbEditDropDownButton)
    inherited::DrawBreadcrumbEditDropDownButtonGlyph(ACanvas, ARect, AState, AIsInEditor);
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R,
                                                       TqxBreadcrumbEditButtonState AState,
                                                       bool AHasDelimiter) {
  // A node with a delimiter is the left half of a split button, and
  // DrawBreadcrumbEditNodeDelimiter draws the right half. A node without one uses the whole
  // button, so the flag has to agree with whether the delimiter is drawn.
  TqxSkinElement* element =
      AHasDelimiter ? SkinInfo()->BreadcrumbEditNodeSplitButtonLeft : SkinInfo()->BreadcrumbEditNodeButton;
  if (element)
    draw(element, ACanvas, R, 0, kBreadcrumbStates[AState]);
  else
    inherited::DrawBreadcrumbEditNode(ACanvas, R, AState, AHasDelimiter);
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                                                TqxBreadcrumbEditButtonState AState) {
  if (TqxSkinElement* element = SkinInfo()->BreadcrumbEditNodeSplitButtonRight)
    draw(element, ACanvas, R, 0, kBreadcrumbStates[AState]);
  else
    inherited::DrawBreadcrumbEditNodeDelimiter(ACanvas, R, AState);
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                     TqxBreadcrumbEditButtonState AState) {
  // The arrow is kept one pixel off the edge. It points right normally and down while pressed.
  TRect r = R;
  r.Inflate(-1, -1);
  DrawArrow(ACanvas, r, AState == qxbcbsPressed ? adDown : adRight, BreadcrumbEditNodeTextColor(AState));
}

void TqxSkinLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                      TqxBreadcrumbEditButtonState AState) {
  TSize dpi;
  kxScreenPixelsPerInch(dpi);
  // The arrow's size is given for 96 dots per inch and scaled by the screen's vertical resolution:
  // 2 stays 2 at 96 and becomes 3 at 144.
  DrawCollapseArrow(ACanvas, R, BreadcrumbEditNodeTextColor(AState), MulDiv(2, dpi.cy, 96));
}

KX_DRAW_ELEMENT(DrawBreadcrumbEditProgressChunk, BreadcrumbEditProgressChunk,
                (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))
KX_DRAW_ELEMENT(DrawBreadcrumbEditProgressChunkOverlay, BreadcrumbEditProgressChunkOverlay,
                (TkxCanvas * ACanvas, const TRect& R), (ACanvas, R))

namespace {

// (kx, ky, a) from the centre: x by cos, y by sin, angles clockwise from three o'clock; halves
// round to even.
TPoint clock_point(const TPoint& ACentre, double KX, double KY, double AAngle) {
  // The offset is rounded before the centre is added, so opposite points lie at equal distances
  // from the centre. Canvas y grows downwards, which is what makes the angles run clockwise. The
  // two factors may differ, so a clock that isn't square gets elliptical hand paths.
  return {ACentre.X + int(std::nearbyint(KX * std::cos(AAngle))),
          ACentre.Y + int(std::nearbyint(KY * std::sin(AAngle)))};
}

void draw_clock_hand(TkxCanvas* ACanvas, const TPoint& C, double RX, double RY, double AAngle, double AWidth,
                     double ATip, double ATail) {
  constexpr double kHalfPi = M_PI / 2;
  // A hand is a kite of four corners in order: tip, one side, tail, other side. Tip and tail are
  // fractions of the radii and so scale with the clock, while the width is in pixels and stays
  // fixed. The sides stand a quarter turn either way from the hand, and the tail half a turn.
  ACanvas->Polygon({clock_point(C, ATip * RX, ATip * RY, AAngle),
                    clock_point(C, AWidth / 2, AWidth / 2, AAngle + kHalfPi),
                    clock_point(C, ATail * RX, ATail * RY, AAngle + M_PI),
                    clock_point(C, AWidth / 2, AWidth / 2, AAngle + 3 * kHalfPi)});
}

} // namespace

// The face, the hands and the glass are drawn off the screen, over a copy of what lies under the
// clock when it has no background of its own.
void TqxSkinLookAndFeelPainter::DrawClock(TkxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                                          TColor ABackgroundColor) {
  TqxSkinElement* face = SkinInfo()->ClockElements[0];
  TqxSkinElement* glass = SkinInfo()->ClockElements[1];
  if (!face || !glass) {
    inherited::DrawClock(ACanvas, ARect, ADateTime, ABackgroundColor);
    return;
  }
  // A clock without area would ask for an empty bitmap, so it stops here.
  if (ARect.IsEmpty()) return;
  const TRect r(0, 0, ARect.Width(), ARect.Height());
  TkxBitmap32 bitmap(r.Width(), r.Height());
  TkxCanvas* c = bitmap.GetkxCanvas();
  // The finished bitmap replaces the whole of ARect, so transparent parts of the face need the
  // right background inside the bitmap. With clNone that is a copy of the canvas, which therefore
  // has to be painted beneath the clock already.
  if (ABackgroundColor == clNone)
    BitBlt(c->GetHandle(), 0, 0, r.Width(), r.Height(), ACanvas->GetHandle(), ARect.Left, ARect.Top, SRCCOPY);
  else
    c->FillRect(r, ABackgroundColor);
  draw(face, c, r);
  int hours, minutes, seconds, milliseconds;
  DecodeTime(ADateTime, hours, minutes, seconds, milliseconds);
  const TPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  // The radii stay two pixels short of the edge, and the factors given to the hands then shorten
  // them further.
  const double rx = r.Width() / 2.0 - 2, ry = r.Height() / 2.0 - 2;
  const TColor color = face->GetTextColor();
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(color);
  // The hour and minute hands are filled shapes without an outline, as a pen would make them
  // wider. The pen is set back to solid below, before the second hand is drawn as a line.
  c->GetPen()->SetStyle(psClear);
  // A turn is 43200 seconds. The 10800 taken off are three hours, because angle 0 points to three
  // o'clock: 3:00 gives 0 and 6:00 gives a quarter turn, straight down. Earlier times give
  // negative angles, which the sine and cosine accept. Seconds are included, so the hand moves
  // smoothly.
  draw_clock_hand(c, centre, rx, ry,
                  2 * M_PI * ((hours % 12) * 3600 + minutes * 60 + seconds - 10800) / 43200, 9, 0.75, 0.15);
  // The same with a turn of 3600 seconds and 900 for a quarter of an hour. It is drawn after the
  // hour hand and so lies over it.
  draw_clock_hand(c, centre, rx, ry, 2 * M_PI * (minutes * 60 + seconds - 900) / 3600, 7, 0.85, 0.2);
  c->GetPen()->SetStyle(psSolid);
  c->GetPen()->SetColor(color);
  c->MoveTo(centre.X, centre.Y);
  const TPoint tip = clock_point(centre, 0.9 * rx, 0.9 * ry, 2 * M_PI * (seconds - 15) / 60);
  c->LineTo(tip.X, tip.Y);
  // The glass goes last so that its reflections lie over the hands. One copy then puts the
  // finished clock on the canvas, so the hands don't flicker.
  draw(glass, c, r);
  BitBlt(ACanvas->GetHandle(), ARect.Left, ARect.Top, r.Width(), r.Height(), c->GetHandle(), 0, 0, SRCCOPY);
}

void TqxSkinLookAndFeelPainter::DrawNavigatorButtonGlyph(TkxCanvas* ACanvas, TCustomImageList* AImageList,
                                                         int AImageIndex, const TRect& AGlyphRect,
                                                         bool AEnabled, bool AUserGlyphs) {
  TqxSkinElement* element = SkinInfo()->NavigatorGlyphs;
  TqxSkinElement* vertical = SkinInfo()->NavigatorGlyphsVert;
  // Glyphs the user supplied, or a skin lacking one of the two glyph elements, leave the work to
  // the inherited painter. Both elements are needed because the index may point into either.
  if (AUserGlyphs || !element || !vertical) {
    inherited::DrawNavigatorButtonGlyph(ACanvas, AImageList, AImageIndex, AGlyphRect, AEnabled, AUserGlyphs);
    return;
  }
  if (AGlyphRect.IsEmpty()) return;
  int index = AImageIndex;
  // The index runs on from the first element into the second. If the first has 15 images, index 17
  // is image 2 of the vertical element.
  if (index >= element->GetImageCount()) {
    index -= element->GetImageCount();
    element = vertical;
  }
  if (AEnabled) {
    draw(element, ACanvas, AGlyphRect, index);
    return;
  }
  const TRect r(0, 0, AGlyphRect.Width(), AGlyphRect.Height());
  // A disabled glyph is drawn on a transparent bitmap first, as its pixels have to be changed
  // before they reach the canvas.
  TkxBitmap32 bitmap(r.Width(), r.Height(), true);
  draw(element, bitmap.GetkxCanvas(), r, index);
  TRGBColors colors;
  bitmap.GetBitmapColors(colors);
  for (DWORD& c : colors) {
    const DWORD a = c >> 24, r8 = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // The alpha counts twice in the average, which lightens the grey: an opaque pixel of 100, 50
    // and 0 gives (510 + 150) / 5 = 132, and opaque black gives 102. A fully transparent pixel of
    // zeros stays zero. While no channel exceeds the alpha, the grey doesn't either, which
    // blending with premultiplied alpha needs.
    const DWORD grey = (2 * a + b + g + r8) / 5;
    c = (a << 24) | (grey << 16) | (grey << 8) | grey;
  }
  // The array is a copy of the pixels, so the grey values have to be written back before the
  // bitmap is blended onto the canvas.
  bitmap.SetBitmapColors(colors);
  kxAlphaBlendDC(ACanvas->GetHandle(), bitmap.GetCanvas()->GetHandle(), AGlyphRect, r);
}

void TqxSkinLookAndFeelPainter::DrawSchedulerGroup(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  TqxSkinElement* element = SkinInfo()->SchedulerGroup;
  if (!element) {
    inherited::DrawSchedulerGroup(ACanvas, R, AColor);
    return;
  }
  // The element's first image is drawn for every colour. The tint that follows is extra, and none
  // is added for clNone, clDefault or the plain window colour, or for an empty rectangle, for
  // which no bitmap could be made.
  draw(element, ACanvas, R);
  if (AColor == clNone || AColor == clDefault || AColor == clWindow || R.IsEmpty()) return;
  // The image in one colour: its mostly opaque pixels, run by run along each row.
  TkxAlphaBitmap bitmap(R.Width(), R.Height(), true);
  // Image 1 serves as the mask of the tinted area. It is drawn at the size of R so that its pixels
  // match the canvas one to one.
  draw(element, bitmap.GetkxCanvas(), {0, 0, R.Width(), R.Height()}, 1);
  TRGBColors colors;
  bitmap.GetBitmapColors(colors);
  TkxRegion region(0, 0, 0, 0);
  for (int y = 0; y < R.Height(); ++y)
    for (int x = 0; x < R.Width();) {
      // A pixel counts when its alpha is at least 128. A region has no partial coverage, so the
      // soft edges of the picture become hard ones.
      auto opaque = [&](int AX) { return (colors[std::size_t(y) * R.Width() + AX] >> 24) >= 128; };
      if (!opaque(x)) {
        ++x;
        continue;
      }
      // The run ends at the first pixel that isn't opaque or at the row's end, and x then stands
      // one past it, as a region's right edge needs. Opaque pixels 3 to 7 give a strip from 3 to
      // 8. One strip per run keeps the number of combined regions far below one per pixel.
      const int start = x;
      while (x < R.Width() && opaque(x)) ++x;
      // R's corner is added here because the bitmap starts at 0 while the region is filled in
      // canvas coordinates.
      region.Combine(NewObject<TkxRegion>(R.Left + start, R.Top + y, R.Left + x, R.Top + y + 1), roAdd);
    }
  ACanvas->FillRegion(&region, AColor);
}
