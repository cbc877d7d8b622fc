/*
 * Declares the drawing contract between controls and visual styles. A control asks for sizes,
 * borders or content bounds, lays out its element, then passes the resulting rectangles, a state
 * and a canvas to the drawing method. The painter has no data members, so a control must hand over
 * its own state with every call. Descendants change a style by overriding a whole element or one
 * of the stages it is built from, such as a border, a content area or a glyph. Measuring and
 * drawing methods of one element have to be overridden consistently, or content and edges no
 * longer meet.
 */
#pragma once
// The painter base: one stateless object per visual style that answers the sizes and colours of
// the library's visual elements and draws them. The base class is a complete plain painter; the
// concrete painters (Standard, Flat, UltraFlat, Office11, Native and the skins) override what
// differs. Controls never make painters: their look-and-feel takes one from the painters
// manager, and any number of controls share it.

#include <array>
#include <vector>

#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCore.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/DateTime.h"

// The vocabulary in which controls ask painters to draw.
KX_ENUM(TkxLookAndFeelStyle, lfsFlat, lfsStandard, lfsUltraFlat, lfsNative, lfsOffice11, lfsSkin);
// Not limited to push buttons: headers, tabs, scroll-bar parts, check boxes and track-bar thumbs
// take the same five states. An element is in one state at a time, so a checked, expanded or
// focused condition travels as a separate argument.
KX_ENUM(TkxButtonState, kxbsDefault, kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled);
// In a triangle from CalculateArrowPoints the apex, point [1], lies on the side named here. For a
// rectangle 20 wide and no given size an up arrow has n = 5, so it is 9 wide and 5 high. The
// values also go into a TkxArrowDirections set, with which a month header can carry more than one
// arrow.
KX_ENUM(TkxArrowDirection, adUp, adDown, adLeft, adRight);
// cbsGrayed is the third state, which the bool overload of DrawCheckButton cannot express. The cbs
// prefix is shared with TkxContainerBorderStyle, and values are used unqualified, so a new name
// must be unique across both.
KX_ENUM(TkxCheckBoxState, cbsUnchecked, cbsChecked, cbsGrayed);
// The sides of a header on which another header adjoins it. This is a different set from
// TkxBorders, which names the edges to draw; HeaderBorders turns the first into the second.
KX_ENUM(TkxNeighbor, nLeft, nTop, nRight, nBottom);
using TkxNeighbors = TSet<TkxNeighbor>;
// The names follow a vertical bar, but a horizontal one passes the same values with AHorizontal
// true; ScrollBarArrowDirection needs both to choose the arrow.
KX_ENUM(TkxScrollBarPart, sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown);
KX_ENUM(TkxEditBtnPosition, kxbpLeft, kxbpRight);
KX_ENUM(TkxEditBtnKind, kxbkCloseBtn, kxbkComboBtn, kxbkEditorBtn, kxbkEllipsisBtn, kxbkSpinUpBtn,
        kxbkSpinDownBtn, kxbkSpinLeftBtn, kxbkSpinRightBtn);
// The editor colour methods that take a bool can ask for esckNormal and esckDisabled; esckInactive
// and esckReadOnly are reached through the Ex methods.
KX_ENUM(TkxEditStateColorKind, esckNormal, esckDisabled, esckInactive, esckReadOnly);
// Selects the side the caption lies on for group boxes, panels and layout-view records alike. The
// border, tail and transparency queries must get the same value as the drawing call.
KX_ENUM(TkxGroupBoxCaptionPosition, kxgpTop, kxgpBottom, kxgpLeft, kxgpRight, kxgpCenter);
KX_ENUM(TkxTrackBarTicksAlign, tbtaUp, tbtaDown, tbtaBoth);
// Padding and spacing are asked for by these kinds, so a group with a border and one without can
// be given different margins.
KX_ENUM(TkxLayoutElement, leGroup, leGroupWithoutBorders, leTabbedGroup, leRootGroup,
        leRootGroupWithoutBorders, leItem);
// The box and frame shapes enclose an area, while the line shapes lie at one edge or through the
// middle. TqxBevelStyle below shares the qxbs prefix, so names must not collide.
KX_ENUM(TqxBevelShape, qxbsNone, qxbsBox, qxbsFrame, qxbsLineTop, qxbsLineBottom, qxbsLineLeft, qxbsLineRight,
        qxbsLineCenteredHorz, qxbsLineCenteredVert);
KX_ENUM(TqxBevelStyle, qxbsLowered, qxbsRaised);
// Buttons have a pressed state that the edit as a whole, described by TqxBreadcrumbEditState,
// lacks. The prefixes differ by one letter, qxbcbs here and qxbcs there.
KX_ENUM(TqxBreadcrumbEditButtonState, qxbcbsNormal, qxbcbsFocused, qxbcbsHot, qxbcbsPressed, qxbcbsDisabled);
KX_ENUM(TqxBreadcrumbEditState, qxbcsNormal, qxbcsFocused, qxbcsHot, qxbcsDisabled);
// The digits stand in a row from cbNum0 to cbNum9, which lets a digit be reached by its distance
// from cbNum0: seven steps on is cbNum7. Nothing should be inserted between them.
KX_ENUM(TkxCalcButtonKind, cbBack, cbCancel, cbClear, cbMC, cbMR, cbMS, cbMP, cbNum0, cbNum1, cbNum2, cbNum3,
        cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9, cbSign, cbDecimal, cbDiv, cbMul, cbSub, cbAdd, cbSqrt,
        cbPercent, cbRev, cbEqual, cbNone);
KX_ENUM(TkxIndicatorKind, ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter);
KX_ENUM(TqxAlertWindowButtonKind, awbkClose, awbkPin, awbkDropdown, awbkPrevious, awbkNext, awbkCustom);
KX_ENUM(TkxFilterSmartTagState, fstsNormal, fstsHot, fstsPressed, fstsParentHot);
// The order is the index into kxContainerBorderWidths: cbsThick is third, at index 2, and has
// width 2, while cbsUltraFlat at index 5 has width 1. A style inserted or moved here needs the
// same change in the table, or the later styles take their neighbours' widths.
KX_ENUM(TkxContainerBorderStyle, cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11);
// The border width of each container border style in the plain look.
constexpr int kxContainerBorderWidths[] = {0, 1, 2, 2, 2, 1, 1};
// An editor's pop-up has its own styles, sized by GetEditPopupWindowBorderWidth. They do not line
// up with TkxPopupBorderStyle, where flat is third and not fourth, so one must not be cast to the
// other.
KX_ENUM(TkxEditPopupBorderStyle, epbsDefault, epbsSingle, epbsFrame3D, epbsFlat);
KX_ENUM(TkxPopupBorderStyle, pbsNone, pbsUltraFlat, pbsFlat, pbs3D);
using TkxArrowDirections = TSet<TkxArrowDirection>;

// The three corners of an arrow triangle; [1] is its apex.
using TkxArrowPoints = std::array<TPoint, 3>;
using TPointArray = std::vector<TPoint>;
// Draws a custom background into ABounds; true when it did, so the painter leaves it alone.
using TkxDrawBackgroundEvent = TDelegate<bool(TkxCanvas* ACanvas, const TRect& ABounds)>;

// Independent flags rather than one state: an item can be checked, hovered and focused at the same
// time. A default-constructed value is an enabled item with nothing else set.
struct TqxGalleryItemViewState {
  bool Enabled = true;
  bool Checked = false;
  bool Hover = false;
  bool Pressed = false;
  bool Focused = false;
};

// Results come back through non-const references such as TRect& or TObject*&, while const TRect&
// parameters are input. Default arguments of virtual methods are taken from the static type of the
// pointer, not from the override, so an override must repeat the values given here. Overriding one
// overload of DrawArrow or DrawCheckButton hides the other in the descendant unless a using
// declaration brings it back.
class TkxCustomLookAndFeelPainter : public TPersistent {
  KX_CLASS(TkxCustomLookAndFeelPainter, TPersistent)
  TkxCustomLookAndFeelPainter() = default;

  // Identity. A skin painter answers its skin information and details objects.
  virtual bool GetPainterData(TObject*& AData);
  // The base answers false and leaves ADetails as it was, so callers must test the result before
  // they use the variable.
  virtual bool GetPainterDetails(TObject*& ADetails);
  virtual bool IsInternalPainter();
  // The name the painters manager knows the painter by ("Standard", ..., or a skin's name).
  virtual String LookAndFeelName();
  // The base reports lfsStandard, which a descendant of another style must override, since code
  // that branches on the style would otherwise take it for the standard look.
  virtual TkxLookAndFeelStyle LookAndFeelStyle();
  // Whether controls must repaint wholly when resized.
  virtual bool NeedRedrawOnResize();

  // Default colours. clDefault: the painter has none and the caller decides. A default given
  // through another of these follows a descendant that overrides that one.
  virtual TColor DefaultContentColor();
  // Even and odd rows follow DefaultContentColor in the base. Overriding that one recolours both,
  // and overriding just one of the pair gives striped rows.
  virtual TColor DefaultContentEvenColor();
  virtual TColor DefaultContentOddColor();
  // Layout-view text follows this one, while scheduler and date-navigator text have their own
  // defaults, so changing it does not reach them.
  virtual TColor DefaultContentTextColor();
  // The bool forms are shorthand for the Ex methods. Overriding the Ex method therefore changes
  // both routes, whereas overriding this one leaves direct callers of the Ex method with the old
  // colour.
  virtual TColor DefaultEditorBackgroundColor(bool AIsDisabled);
  // The base has no colour for any kind, so a caller that paints with the result must have one of
  // its own ready.
  virtual TColor DefaultEditorBackgroundColorEx(TkxEditStateColorKind AKind);
  virtual TColor DefaultEditorTextColor(bool AIsDisabled);
  virtual TColor DefaultEditorTextColorEx(TkxEditStateColorKind AKind);
  // Filter box and group-by box use the button shadow with lighter text in the base. A painter
  // that changes the area must look at the matching text colour too.
  virtual TColor DefaultFilterBoxColor();
  virtual TColor DefaultFilterBoxTextColor();
  virtual TColor DefaultFixedSeparatorColor();
  virtual TColor DefaultFooterColor();
  virtual TColor DefaultFooterTextColor();
  // The system button face, like headers, footers and group rows, but none of these follows
  // another: a painter has to override each area it recolours.
  virtual TColor DefaultGridDetailsSiteColor();
  // The root of several line colours: record separators, tree-list grid lines and tree lines
  // follow it in the base. Vertical-grid lines start from DefaultVGridLineColor instead.
  virtual TColor DefaultGridLineColor();
  virtual TColor DefaultGroupByBoxColor();
  virtual TColor DefaultGroupByBoxTextColor();
  virtual TColor DefaultGroupColor();
  virtual TColor DefaultGroupTextColor();
  virtual TColor DefaultHeaderBackgroundColor();
  virtual TColor DefaultHeaderBackgroundTextColor();
  // Vertical-grid headers and categories and the scheduler's time ruler take this colour in the
  // base, so an override reaches them as well. The date navigator's header does not; it has its
  // own method.
  virtual TColor DefaultHeaderColor();
  // Besides vertical-grid headers and the time ruler, this colours the date navigator's
  // unhighlighted header text, whose background stays the button face. A changed text colour must
  // be readable there too.
  virtual TColor DefaultHeaderTextColor();
  virtual TColor DefaultHyperlinkTextColor();
  virtual TColor DefaultInactiveColor();
  virtual TColor DefaultInactiveTextColor();
  virtual TColor DefaultPreviewTextColor();
  virtual TColor DefaultRecordSeparatorColor();
  virtual TColor DefaultSizeGripAreaColor();
  virtual TColor DefaultTreeListGridLineColor();
  virtual TColor DefaultTreeListTreeLineColor();
  virtual TColor DefaultVGridBandLineColor();
  virtual TColor DefaultVGridCategoryColor();
  virtual TColor DefaultVGridCategoryTextColor();
  virtual TColor DefaultVGridHeaderColor();
  virtual TColor DefaultVGridHeaderTextColor();
  virtual TColor DefaultVGridLineColor();
  // A painter that gives normal editors a colour of their own passes it on to the date navigator
  // without overriding this method; otherwise the content colour is used.
  virtual TColor DefaultDateNavigatorContentColor();
  virtual TColor DefaultDateNavigatorHeaderColor();
  virtual TColor DefaultDateNavigatorHeaderTextColor(bool AIsHighlight);
  virtual TColor DefaultDateNavigatorHolydayTextColor();
  virtual TColor DefaultDateNavigatorInactiveTextColor();
  virtual TColor DefaultDateNavigatorSelectionColor();
  virtual TColor DefaultDateNavigatorSelectionTextColor();
  virtual TColor DefaultDateNavigatorSeparator1Color();
  virtual TColor DefaultDateNavigatorSeparator2Color();
  virtual TColor DefaultDateNavigatorTextColor();
  virtual TColor DefaultDateNavigatorTodayFrameColor();
  virtual TColor DefaultDateNavigatorTodayTextColor();
  virtual TColor DefaultSchedulerBackgroundColor();
  virtual TColor DefaultSchedulerBorderColor();
  // The base ignores AResourceIndex and answers clDefault, so the colour of a resource is the
  // caller's. A painter with its own palette can use the index to tell resources apart.
  virtual TColor DefaultSchedulerContentColor(int AResourceIndex);
  virtual TColor DefaultSchedulerControlColor();
  virtual TColor DefaultSchedulerNavigatorColor();
  virtual TColor DefaultSchedulerTextColor();
  virtual TColor DefaultSchedulerTimeRulerColor();
  virtual TColor DefaultSchedulerTimeRulerTextColor();
  virtual TColor DefaultSchedulerViewContentColor();
  virtual TColor DefaultSchedulerViewSelectedTextColor();
  virtual TColor DefaultSchedulerViewTextColor();
  virtual TColor DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime);
  virtual TColor DefaultSelectionColor();
  virtual TColor DefaultSelectionTextColor();
  virtual TColor DefaultSeparatorColor();
  // The tab and the strip behind it are separate: button face here, window colour in
  // DefaultTabsBackgroundColor, and button face again for the strip of root tabs.
  virtual TColor DefaultTabColor();
  virtual TColor DefaultTabTextColor();
  virtual TColor DefaultTabsBackgroundColor();
  virtual TColor DefaultRootTabsBackgroundColor();
  virtual TColor DefaultTimeGridMajorScaleColor();
  virtual TColor DefaultTimeGridMajorScaleTextColor();
  virtual TColor DefaultTimeGridMinorScaleColor();
  virtual TColor DefaultTimeGridMinorScaleTextColor();
  virtual TColor DefaultTimeGridSelectionBarColor();
  // Chart defaults are mainly fixed colours, so a chart does not change with the Windows scheme
  // except where the button shadow serves for borders and separators.
  virtual TColor DefaultChartDiagramValueBorderColor();
  virtual TColor DefaultChartDiagramValueCaptionTextColor();
  virtual TColor DefaultChartHistogramAxisColor();
  virtual TColor DefaultChartHistogramGridLineColor();
  virtual TColor DefaultChartHistogramPlotColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteBorderColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionTextColor();
  virtual TColor DefaultChartToolBoxDataLevelInfoBorderColor();
  virtual TColor DefaultChartToolBoxItemSeparatorColor();
  virtual TColor DefaultLayoutViewContentColor();
  virtual TColor DefaultLayoutViewContentTextColor();
  virtual TColor DefaultLayoutViewSelectionTextColor();
  virtual TColor DefaultGridOptionsTreeViewCategoryColor(bool ASelected);
  virtual TColor DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected);

  // --- arrows, borders, separators, buttons and expand buttons -----------------------------------
  // Up and down arrows are 2n-1 wide and n high, left and right ones the other way round; n is a
  // quarter of the side (width for vertical arrows, height for horizontal ones) unless given.
  void CalculateArrowPoints(TRect R, TkxArrowPoints& P, TkxArrowDirection AArrowDirection, bool AProportional,
                            int AArrowSize = 0);
  // This overload takes the colour from the caller; the one below takes a state and leaves the
  // colour to the painter.
  virtual void DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxArrowDirection AArrowDirection,
                         TColor AColor);
  virtual void DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                         TkxArrowDirection AArrowDirection, bool ADrawBorder = true);
  virtual void DrawArrowBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  // A double chevron pointing left.
  virtual void DrawCollapseArrow(TkxCanvas* ACanvas, const TRect& R, TColor AColor, int ALineWidth = 1);
  // R is a copy, so the painter may shrink or shift it without touching the caller's rectangle.
  virtual void DrawScrollBarArrow(TkxCanvas* ACanvas, TRect R, TkxButtonState AState,
                                  TkxArrowDirection AArrowDirection);
  virtual int BorderSize();
  // Sets the thickness of the band DrawSeparator paints. The rectangle passed there may be larger,
  // since the band is centred in it.
  virtual int SeparatorSize();
  virtual void DrawBorder(TkxCanvas* ACanvas, const TRect& R);
  // The width and colour come from the caller, who can ask GetContainerBorderWidth and
  // GetContainerBorderColor for them; ABorders chooses the sides.
  virtual void DrawContainerBorder(TkxCanvas* ACanvas, const TRect& R, TkxContainerBorderStyle AStyle,
                                   int AWidth, TColor AColor, TkxBorders ABorders);
  // A band of SeparatorSize across the middle of R.
  void DrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical);
  // The border may differ by state, so content bounds must be worked out with the state that is
  // drawn. The default argument covers layouts that need one fixed size.
  virtual int ButtonBorderSize(TkxButtonState AState = kxbsNormal);
  virtual TColor ButtonColor(TkxButtonState AState);
  virtual TRect ButtonFocusRect(TkxCanvas* ACanvas, const TRect& R);
  virtual int ButtonTextOffset();
  // How far a pressed button's caption or glyph moves right and down.
  virtual int ButtonTextShift();
  virtual TColor ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor = clDefault);
  virtual TkxButtonState ButtonSymbolState(TkxButtonState AState);
  // The optional arguments are positional: a caller that wants AWordWrap or AIsToolButton must
  // also pass the border flag and both colours before it.
  virtual void DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption, TkxButtonState AState,
                          bool ADrawBorder = true, TColor AColor = clDefault, TColor ATextColor = clDefault,
                          bool AWordWrap = false, bool AIsToolButton = false);
  virtual void DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  // Two crossing diagonals, two pixels thick, centred in R.
  void DrawButtonCross(TkxCanvas* ACanvas, const TRect& R, TColor AColor, TkxButtonState AState);
  // Has no state argument, so it cannot be asked for a hot or pressed look; DrawExpandButtonEx
  // adds the state and a rotation.
  virtual void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                TColor AColor = clDefault);
  virtual void DrawExpandButtonEx(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AExpanded,
                                  TkxRotationAngle ARotationAngle = ra0);
  // Whether callers draw the expand button before the rest of the cell.
  virtual bool DrawExpandButtonFirst();
  // AExpanded comes before AState here, the reverse of DrawExpandButtonEx.
  virtual void DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                     TkxButtonState AState);
  // A framed plus or minus sign.
  virtual void DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                                     TColor AColor = clDefault);
  // One number serves for width and height. Group and small buttons have their own sizes, and each
  // must match the drawing method of its kind.
  virtual int ExpandButtonSize();
  virtual int GroupExpandButtonSize();
  virtual bool IsButtonHotTrack();
  virtual bool IsPointOverGroupExpandButton(const TRect& R, const TPoint& P);
  virtual int SmallExpandButtonSize();

  // --- headers, grid, layout view, footers and filter --------------------------------------------
  virtual void DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                          TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                          TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                          bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                          TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                          bool AIsLast = false, bool AIsGroup = false);
  // Takes DrawHeader's arguments less AIsLast and AIsGroup, so a caller that needs either flag
  // must use DrawHeader.
  virtual void DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                            TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                            TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                            bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                            TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                                TkxBorders ABorders);
  virtual void DrawHeaderPressed(TkxCanvas* ACanvas, const TRect& ABounds);
  // Takes no AOnDrawBackground, so unlike a grid header its background cannot be supplied by the
  // caller. Border, content and text have a method each below, which lets a painter replace one
  // stage.
  virtual void DrawHeaderControlSection(TkxCanvas* ACanvas, const TRect& ABounds,
                                        const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
                                        TkxBorders ABorders, TkxButtonState AState, TAlignment AAlignmentHorz,
                                        TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                        bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                        TColor ATextColor, TColor ABkColor);
  virtual void DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                              TkxButtonState AState);
  virtual void DrawHeaderControlSectionContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                               const TRect& ATextAreaBounds, TkxButtonState AState,
                                               TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                               TFont* AFont, TColor ATextColor, TColor ABkColor);
  // Disabled text is embossed.
  virtual void DrawHeaderControlSectionText(TkxCanvas* ACanvas, const TRect& ATextAreaBounds,
                                            TkxButtonState AState, TAlignment AAlignmentHorz,
                                            TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                            bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                            TColor ATextColor);
  // The indents at both ends take the view's background, the middle AColor.
  virtual void DrawHeaderSeparator(TkxCanvas* ACanvas, const TRect& ABounds, int AIndentSize, TColor AColor,
                                   const TkxViewParams& AViewParams);
  virtual void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting);
  virtual void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting);
  // Works out the edges a header draws from the sides where others adjoin it. The result is what
  // the header drawing methods take as ABorders.
  virtual TkxBorders HeaderBorders(TkxNeighbors ANeighbors);
  virtual int HeaderBorderSize();
  // ABounds widened by the borders a neighbour does not draw.
  virtual TRect HeaderBounds(const TRect& ABounds, TkxNeighbors ANeighbors, TkxBorders ABorders);
  virtual TRect HeaderContentBounds(const TRect& ABounds, TkxBorders ABorders);
  // Paint order for the caller: when true, the cells come first and the header area after them.
  // The wrong order lets one paint over the other.
  virtual bool HeaderDrawCellsFirst();
  // Works from a font height alone, so a row can be sized before there is a canvas; HeaderWidth
  // has to measure AText and needs one.
  virtual int HeaderHeight(int AFontHeight);
  virtual int HeaderControlSectionBorderSize(TkxButtonState AState = kxbsNormal);
  virtual TRect HeaderControlSectionTextAreaBounds(const TRect& ABounds, TkxButtonState AState);
  virtual TRect HeaderControlSectionContentBounds(const TRect& ABounds, TkxButtonState AState);
  virtual int HeaderWidth(TkxCanvas* ACanvas, TkxBorders ABorders, const String& AText, TFont* AFont);
  virtual bool IsHeaderHotTrack();
  // The room to reserve for the mark, as opposed to SortingMarkSize for the mark itself. X is the
  // width and Y the height in these TPoint sizes, where other methods return TSize.
  virtual TPoint SortingMarkAreaSize();
  virtual TPoint SortingMarkSize();
  virtual TPoint SummarySortingMarkSize();
  virtual void DrawGroupByBox(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                              TColor ABackgroundColor, TBitmap* ABackgroundBitmap);
  virtual int GridBordersOverlapSize();
  virtual TColor GridGroupRowStyleOffice11ContentColor(bool AHasData);
  virtual TColor GridGroupRowStyleOffice11SeparatorColor();
  virtual TColor GridGroupRowStyleOffice11TextColor();
  virtual bool GridDrawHeaderCellsFirst();
  virtual TColor PivotGridHeadersAreaColor();
  virtual TColor PivotGridHeadersAreaTextColor();
  // ABorders defaults to none here and to kxBordersAll in the record border and content methods
  // below, so a call without it does not mean the same in both.
  virtual void LayoutViewDrawItem(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                                  TkxBorders ABorders = {});
  virtual void LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                           TkxGroupBoxCaptionPosition APosition, TkxButtonState AState);
  // The frame is left out of the clip region afterwards.
  virtual void LayoutViewDrawRecordBorder(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                                          TkxBorders ABorders = kxBordersAll);
  virtual void LayoutViewDrawRecordContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                           TkxGroupBoxCaptionPosition ACaptionPosition, TkxButtonState AState,
                                           TkxBorders ABorders = kxBordersAll);
  virtual void LayoutViewDrawRecordExpandButton(TkxCanvas* ACanvas, const TRect& ABounds,
                                                TkxButtonState AState, bool AExpanded);
  // The TRect holds four margins, not a place on the canvas. Padding lies inside the element,
  // spacing outside it.
  virtual TRect LayoutViewGetPadding(TkxLayoutElement AElement);
  virtual TRect LayoutViewGetSpacing(TkxLayoutElement AElement);
  virtual int LayoutViewRecordCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition);
  virtual int ChartToolBoxDataLevelInfoBorderSize();
  virtual TkxBorders FooterBorders();
  virtual int FooterBorderSize();
  virtual int FooterCellBorderSize();
  virtual int FooterCellOffset();
  virtual bool FooterDrawCellsFirst();
  virtual TColor FooterSeparatorColor();
  virtual int FooterSeparatorSize();
  virtual void DrawFooterCell(TkxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                              TkxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                              TFont* AFont, TColor ATextColor, TColor ABkColor,
                              const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawFooterCellContent(TkxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                                     TkxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                                     TFont* AFont, TColor ATextColor, TColor ABkColor,
                                     const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R);
  virtual void DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders);
  virtual void DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R);
  virtual void DrawFooterContent(TkxCanvas* ACanvas, const TRect& ARect, const TkxViewParams& AViewParams);
  virtual void DrawFooterSeparator(TkxCanvas* ACanvas, const TRect& R);
  // Content and borders clipped to ABounds; the clip region is the caller's again afterwards.
  void DrawFooterPanel(TkxCanvas* ACanvas, const TRect& ABounds, const TkxViewParams& AViewParams,
                       TkxBorders ABorders);
  // AChecked is independent of AState: a ticked button can also be hot or pressed.
  virtual void DrawFilterActivateButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                        bool AChecked);
  virtual void DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  virtual void DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                        bool AIsFilterActive);
  virtual void DrawFilterPanel(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                               TColor ABackgroundColor, TBitmap* ABackgroundBitmap);
  // A framed funnel.
  virtual void DrawFilterSmartTag(TkxCanvas* ACanvas, const TRect& R, TkxFilterSmartTagState AState,
                                  bool AIsFilterActive);
  // Three of the filter sizes are TPoint with X as width and Y as height, and the smart tag's is a
  // TSize, so they are not interchangeable.
  virtual TPoint FilterActivateButtonSize();
  virtual TPoint FilterCloseButtonSize();
  virtual TPoint FilterDropDownButtonSize();
  virtual TSize FilterSmartTagSize();

  // --- pop-up borders, hints, screen tips, tabs and indicators -----------------------------------
  // R comes back inside the border.
  virtual void DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R, TkxEditPopupBorderStyle ABorderStyle,
                                         bool AClientEdge);
  virtual void DrawWindowContent(TkxCanvas* ACanvas, const TRect& ARect);
  // The client edge is measured by the next method, since DrawEditPopupWindowBorder takes it as a
  // separate choice in AClientEdge.
  virtual int GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle AStyle);
  virtual int GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle AStyle);
  virtual TkxPopupBorderStyle PopupBorderStyle();
  virtual TColor GetHintBorderColor();
  virtual void DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault);
  virtual TColor ScreenTipGetDescriptionTextColor();
  virtual TColor ScreenTipGetTitleTextColor();
  virtual int ScreenTipGetFooterLineSize();
  virtual void ScreenTipDrawBackground(TkxCanvas* ACanvas, const TRect& ARect);
  virtual void ScreenTipDrawFooterLine(TkxCanvas* ACanvas, const TRect& ARect);
  // Meant for callers that got true from IsDrawTabImplemented for the same AVertical.
  virtual void DrawTab(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, const String& AText,
                       TkxButtonState AState, bool AVertical, TFont* AFont, TColor ATextColor,
                       TColor ABkColor, bool AShowPrefix = false);
  // Draws one side, ABorder; ABorders is the whole set the tab has. A full outline takes a call
  // for each side.
  virtual void DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder, TkxBorders ABorders,
                             bool AVertical);
  virtual void DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, bool AVertical);
  // False: the caller draws its tabs itself.
  virtual bool IsDrawTabImplemented(bool AVertical);
  virtual bool IsTabHotTrack(bool AVertical);
  virtual int TabBorderSize(bool AVertical);
  // Five rows like a bulleted list.
  virtual void DrawIndicatorCustomizationMark(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual void DrawIndicatorImage(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind);
  virtual void DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind, TColor AColor,
                                 const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawIndicatorItemEx(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind, TColor AColor,
                                   const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual bool IndicatorDrawItemsFirst();

  // --- scroll bars, size grip, slider and small buttons, pop-up panel ----------------------------
  virtual int ScrollBarMinimalThumbSize(bool AVertical);
  // AHorizontal follows R here but precedes it in DrawScrollBarPart.
  virtual void DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R, bool AHorizontal);
  // One part per call, with its own rectangle and state, so the thumb can be pressed while the
  // buttons stay normal.
  virtual void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                                 TkxButtonState AState);
  virtual TSize SizeGripSize();
  // With ABackgroundColor clNone the grip is drawn over what the canvas shows.
  virtual void DrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect, TColor ABackgroundColor = clDefault,
                            TqxCorner ACorner = coBottomRight);
  // Depends on the direction, so a button that points sideways can have width and height
  // exchanged.
  virtual TSize SliderButtonSize(TkxArrowDirection ADirection);
  virtual void DrawSliderButton(TkxCanvas* ACanvas, const TRect& ARect, TkxArrowDirection ADirection,
                                TkxButtonState AState);
  virtual TSize SmallCloseButtonSize();
  virtual void DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  virtual void DrawSmallCloseButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  // The height of a resizable pop-up's panel.
  int PopupPanelSize();
  // Lays out a resizable pop-up: the panel at the top or bottom (by ACorner) of the client area
  // less ABorders, the grip in ACorner and the close button at the panel's other end. An empty
  // rectangle for what is not shown; APanelHeight 0 means PopupPanelSize.
  void CalculatePopupPanelClientRect(TRect& AClientRect, TRect& APanelRect, TRect& AGripRect,
                                     TRect& ACloseButtonRect, TqxCorner ACorner, const TRect& ABorders,
                                     const TRect& APanelBorders, int APanelHeight = 0,
                                     bool AShowCloseButton = true, bool AShowGripSize = true);
  // Paints a pop-up window's frame and panel on its window DC; the rectangles are in screen
  // coordinates, and an empty one is not shown.
  void DrawPopupNCPanel(HWND AHandle, bool AMouseAboveCloseButton, bool ACloseButtonIsTracking,
                        TqxCorner ACorner, const TRect& ACloseButtonRect, const TRect& AGripRect,
                        TColor ABorderColor);
  // Leaves ABounds out of the clip region, so that later painting keeps the panel.
  void DrawPopupPanelBand(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& AGripRect,
                          const TRect& ACloseButtonRect, TqxCorner AGripCorner,
                          TkxButtonState ACloseButtonState, const TRect& ABorders, TColor ABorderColor,
                          bool AShowGripSize, bool AShowCloseButton);

  // --- scheduler, editor buttons, clock, zoom, date navigator, navigator, progress bar -----------
  virtual void CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                       const TSize& APrevButtonTextSize,
                                                       const TSize& ANextButtonTextSize, TRect& ABounds,
                                                       TRect& ATextRect, TRect& AArrowRect);
  // ASideWidth is not used by the base painter.
  virtual void DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText,
                               TkxNeighbors ANeighbors, const TkxViewParams& AViewParams,
                               TkxArrowDirections AArrows, int ASideWidth,
                               const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr);
  virtual void DrawSchedulerBorder(TkxCanvas* ACanvas, const TRect& R);
  // ABounds is the whole bar and AProgress the part reached; the caller works out both, as the
  // painter gets no percentage.
  virtual void DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                          const TkxViewParams& AViewParams, bool ATransparent);
  virtual void DrawSchedulerGroup(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual void DrawSchedulerMilestone(TkxCanvas* ACanvas, const TRect& R);
  // The text runs upwards.
  virtual void DrawSchedulerNavigationButton(TkxCanvas* ACanvas, const TRect& ARect, bool AIsNextButton,
                                             TkxButtonState AState, const String& AText,
                                             const TRect& ATextRect, const TRect& AArrowRect);
  virtual void DrawSchedulerNavigationButtonArrow(TkxCanvas* ACanvas, const TRect& ARect, bool AIsNextButton,
                                                  TColor AColor);
  virtual void DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  virtual void DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                           const TkxViewParams& AViewParams, bool AIsHorizontal);
  // Four distances held in a TRect, not a place on the canvas.
  virtual TRect SchedulerEventProgressOffsets();
  virtual TColor SchedulerNavigationButtonTextColor(bool AIsNextButton, TkxButtonState AState,
                                                    TColor ADefaultColor);
  // All three reference parameters are results, so the caller's previous values in them count for
  // nothing.
  virtual void SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders, TSize& AArrowSize,
                                              bool& AHasTextArea);
  // APosition is the side the button stands on; a button at the left end must say so, as the
  // default is the right.
  virtual void DrawEditorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxEditBtnKind AButtonKind,
                                TkxButtonState AState, TkxEditBtnPosition APosition = kxbpRight);
  virtual int EditButtonTextOffset();
  virtual TSize EditButtonSize();
  virtual TColor EditButtonTextColor();
  // A highlight can change the colour but not the width, since GetContainerBorderWidth is asked by
  // style alone. Content therefore need not move when a border lights up.
  virtual TColor GetContainerBorderColor(bool AIsHighlightBorder);
  // Callers should ask here instead of reading kxContainerBorderWidths, which describes the plain
  // look; an override can give other widths.
  virtual int GetContainerBorderWidth(TkxContainerBorderStyle ABorderStyle);
  virtual TSize ClockSize();
  // An analogue face showing ADateTime's time of day.
  virtual void DrawClock(TkxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                         TColor ABackgroundColor);
  virtual TSize GetZoomInButtonSize();
  virtual TSize GetZoomOutButtonSize();
  virtual void DrawZoomInButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  virtual void DrawZoomOutButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  // R comes back inside its raised edge.
  virtual void DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R);
  virtual void DrawNavigatorBorder(TkxCanvas* ACanvas, const TRect& R, bool ASelected);
  virtual void DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                   TColor ABackgroundColor);
  // AEnabled and AUserGlyphs are neighbouring bools, so swapping them compiles without complaint.
  virtual void DrawNavigatorButtonGlyph(TkxCanvas* ACanvas, TCustomImageList* AImageList, int AImageIndex,
                                        const TRect& AGlyphRect, bool AEnabled, bool AUserGlyphs);
  virtual bool NavigatorBorderOverlap();
  virtual int NavigatorBorderSize();
  virtual TRect NavigatorButtonGlyphPadding();
  virtual TSize NavigatorButtonGlyphSize();
  // Horizontal and vertical offset are separate here, while ButtonTextShift is one number for
  // both.
  virtual TPoint NavigatorButtonPressedGlyphOffset();
  virtual TSize NavigatorButtonMinSize();
  virtual void DrawProgressBarBorder(TkxCanvas* ACanvas, const TRect& ARect, bool AVertical);
  virtual void DrawProgressBarChunk(TkxCanvas* ACanvas, const TRect& ARect, bool AVertical);
  // Text that stays readable over the filled and the empty part of the bar.
  virtual void DrawProgressBarText(TkxCanvas* ACanvas, bool AVertical, bool ASolid, const String& AText,
                                   const TRect& ATextRect, const TRect& AProgressBarRect,
                                   const TRect& AProgressChunkRect, TColor ATextColor = clDefault);
  // Despite the type this is no rectangle on the canvas but a width for each side: Left = 1 means
  // a border 1 wide at the left.
  virtual TRect ProgressBarBorderSize(bool AVertical);
  virtual TColor ProgressBarTextColor();
  // Text that crosses the end of the chunk needs two colours: true for the part over the filled
  // area, false for the rest. ProgressBarTextColor has no such distinction.
  virtual TColor ProgressBarTextColorEx(bool AIsFilledArea);

  // --- group box ---------------------------------------------------------------------------------
  virtual void DrawGroupBoxBackground(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect);
  virtual void DrawGroupBoxCaption(TkxCanvas* ACanvas, const TRect& ACaptionRect, const TRect& ATextRect,
                                   TkxGroupBoxCaptionPosition ACaptionPosition);
  virtual void DrawGroupBoxContent(TkxCanvas* ACanvas, const TRect& ABorderRect,
                                   TkxGroupBoxCaptionPosition ACaptionPosition,
                                   TkxBorders ABorders = kxBordersAll);
  virtual void DrawGroupBoxExpandButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                        bool AExpanded, TkxRotationAngle ARotationAngle = ra0);
  virtual void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                 TkxGroupBoxCaptionPosition ACaptionPosition,
                                 TkxBorders ABorders = kxBordersAll);
  // Border widths as four distances. They depend on ACaption and its position, so a box that
  // gains, loses or moves its caption must be laid out again.
  virtual TRect GroupBoxBorderSize(bool ACaption, TkxGroupBoxCaptionPosition ACaptionPosition);
  virtual int GroupBoxCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition);
  virtual TColor GroupBoxTextColor(bool AEnabled, TkxGroupBoxCaptionPosition ACaptionPosition);
  // Asked separately for caption and content; where it is true the caller must have painted what
  // should show through before the box is drawn.
  virtual bool IsGroupBoxTransparent(bool AIsCaption, TkxGroupBoxCaptionPosition ACaptionPosition);
  // The part of ABorderRect that DrawGroupBoxContent covers with opaque pixels whatever lies
  // below; empty where the painter cannot tell.
  virtual TRect GroupBoxOpaqueContentRect(const TRect& ABorderRect, TkxGroupBoxCaptionPosition ACaptionPosition,
                                          TkxBorders ABorders = kxBordersAll);
  // The one opaque colour (ARGB) DrawGroupBoxContent gives every pixel of ABox inside
  // GroupBoxOpaqueContentRect; 0 where it gives more than one or the painter cannot tell.
  virtual DWORD GroupBoxContentFill(const TRect& ABorderRect, TkxGroupBoxCaptionPosition ACaptionPosition,
                                    TkxBorders ABorders, const TRect& ABox);
  // --- check boxes, radio buttons and the label line ---------------------------------------------
  virtual int CheckBorderSize();
  virtual TColor CheckButtonColor(TkxButtonState AState);
  virtual TSize CheckButtonSize();
  // The box's fill only while the canvas brush is solid; the mark three pixels thick.
  virtual void DrawCheck(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AChecked,
                         TColor AColor);
  virtual void DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);
  // For plain on and off boxes. The overload below adds the grayed state, and an override of one
  // must agree with the other on the two states they share.
  virtual void DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AChecked);
  virtual void DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                               TkxCheckBoxState ACheckState);
  // ABrushColor clDefault draws straight onto the canvas through the button's mask.
  virtual void DrawRadioButton(TkxCanvas* ACanvas, int X, int Y, TkxButtonState AButtonState, bool AChecked,
                               bool AFocused, TColor ABrushColor, bool AIsDesigning = false);
  virtual TColor RadioButtonBodyColor(TkxButtonState AState);
  // DrawRadioButton gets a position but no rectangle, so this size is what callers have to tell
  // how much room the button takes.
  virtual TSize RadioButtonSize();
  // An etched line; clDefault colours are the shadow and the highlight.
  virtual void DrawLabelLine(TkxCanvas* ACanvas, const TRect& R, TColor AOuterColor, TColor AInnerColor,
                             bool AIsVertical);
  virtual int LabelLineHeight();

  // --- panel, track bar, splitter, layout control, print preview, calculator ---------------------
  virtual void DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                                   TColor AColorFrom = clDefault, TColor AColorTo = clDefault);
  virtual void DrawPanelBorders(TkxCanvas* ACanvas, const TRect& ABorderRect);
  virtual void DrawPanelCaption(TkxCanvas* ACanvas, const TRect& ACaptionRect,
                                TkxGroupBoxCaptionPosition ACaptionPosition);
  virtual void DrawPanelContent(TkxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder);
  // Four border widths, as in GroupBoxBorderSize, but without a caption argument, so they cannot
  // depend on whether the panel has one.
  virtual TRect PanelBorderSize();
  virtual TColor PanelTextColor();
  // Changes ARect in place, so it must be called before the rectangle is used to draw the thumb or
  // to test the mouse against it.
  virtual void CorrectThumbRect(TkxCanvas* ACanvas, TRect& ARect, bool AHorizontal,
                                TkxTrackBarTicksAlign ATicks);
  virtual void DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection,
                                 bool AShowSelection, bool AEnabled, bool AHorizontal, TColor ATrackColor);
  virtual void DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect);
  // The thumb points towards the ticks; with ticks on both sides it is a plain box.
  virtual void DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect, TkxButtonState AState,
                                 bool AHorizontal, TkxTrackBarTicksAlign ATicks, TColor AThumbColor);
  // The edge comes as three lines, light, shadow and dark, each with as many points as its shape
  // needs. A pointed thumb cannot be described by a rectangle, as the box form in the next method
  // can.
  virtual void DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas, const TPointArray& ALightPolyLine,
                                             const TPointArray& AShadowPolyLine,
                                             const TPointArray& ADarkPolyLine);
  virtual void DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect);
  virtual TSize TrackBarThumbSize(bool AHorizontal);
  // AText true asks for the colour of the tick labels, false for the tick marks.
  virtual TColor TrackBarTicksColor(bool AText);
  virtual int TrackBarTrackSize();
  virtual TColor GetSplitterInnerColor(bool AHighlighted);
  virtual TColor GetSplitterOuterColor(bool AHighlighted);
  // Two lines along the splitter with a dotted grip in the middle.
  virtual void DrawSplitter(TkxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                            bool AHorizontal);
  virtual TSize GetSplitterSize(bool AHorizontal);
  virtual TColor LayoutControlEmptyAreaColor();
  virtual void DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R);
  // Gets AColor from the caller; the layout control's background has no such argument and is
  // entirely the painter's.
  virtual void DrawScrollBoxBackground(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual TRect PrintPreviewPageBordersWidth();
  virtual void DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R);
  // A frame around the content and a two-pixel shadow at the right and bottom.
  virtual void DrawPrintPreviewPageBackground(TkxCanvas* ACanvas, const TRect& ABorderRect,
                                              const TRect& AContentRect, bool ASelected, bool ADrawContent);
  virtual TColor CalcEditButtonTextColor(TkxCalcButtonKind AButtonKind);
  virtual TColor GetCustomizationFormListBackgroundColor();

  // --- message box, breadcrumb edit, drop-down list box, alert window, gallery, bevel ------------
  virtual void DrawMessageBox(TkxCanvas* ACanvas, const TRect& ABounds, const String& AMessage, TFont* AFont,
                              TColor AColor = clNone);
  virtual TColor BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState AState);
  virtual TRect BreadcrumbEditBordersSize();
  virtual int BreadcrumbEditButtonAreaSeparatorSize();
  // The first and last buttons can have offsets of their own. A single button is both first and
  // last, so both flags can be true at once.
  virtual TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast);
  virtual int BreadcrumbEditDropDownButtonWidth();
  virtual bool BreadcrumbEditIsFadingSupports();
  virtual int BreadcrumbEditNodeDelimiterSize();
  virtual TColor BreadcrumbEditNodeTextColor(TqxBreadcrumbEditButtonState AState);
  virtual TRect BreadcrumbEditNodeTextOffsets();
  virtual TSize BreadcrumbEditProgressChunkOverlaySize();
  virtual TRect BreadcrumbEditProgressChunkPadding();
  // Takes the state of the whole edit. Buttons and nodes take TqxBreadcrumbEditButtonState, since
  // one of them can be hot or pressed while the edit is merely focused.
  virtual void DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect, TkxBorders ABorders,
                                         TqxBreadcrumbEditState AState);
  virtual void DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                     TqxBreadcrumbEditState AState);
  // AIsFirst and AIsLast must match those given to BreadcrumbEditButtonContentOffsets, or the
  // glyph sits off the button's face.
  virtual void DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                        TqxBreadcrumbEditButtonState AState, bool AIsFirst, bool AIsLast);
  virtual void DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                TqxBreadcrumbEditButtonState AState, bool AIsInEditor);
  virtual void DrawBreadcrumbEditDropDownButtonGlyph(TkxCanvas* ACanvas, const TRect& ARect,
                                                     TqxBreadcrumbEditButtonState AState, bool AIsInEditor);
  virtual void DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                                      bool AHasDelimiter);
  virtual void DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                               TqxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                    TqxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                     TqxBreadcrumbEditButtonState AState);
  virtual void DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R);
  virtual void DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas* ACanvas, const TRect& R);
  virtual void DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect, bool AHasBorders);
  virtual void DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect);
  virtual void DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect);
  virtual void DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AGutterRect);
  virtual int DropDownListBoxBordersSize();
  virtual TRect DropDownListBoxItemImageOffsets();
  virtual TColor DropDownListBoxItemTextColor(bool ASelected);
  virtual TRect DropDownListBoxItemTextOffsets();
  virtual int DropDownListBoxSeparatorSize();
  virtual TRect AlertWindowButtonContentOffsets(TqxAlertWindowButtonKind AKind);
  // (0, 0) for awbkCustom: callers size their own glyphs.
  virtual TSize AlertWindowButtonGlyphSize(TqxAlertWindowButtonKind AKind);
  virtual TRect AlertWindowContentOffsets();
  virtual int AlertWindowCornerRadius();
  virtual TColor AlertWindowNavigationPanelTextColor();
  virtual TColor AlertWindowTextColor();
  virtual void DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds);
  // ADown is separate from AState, so a button can be down and hot together; callers must not fold
  // the first into kxbsPressed.
  virtual void DrawAlertWindowButton(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                                     TqxAlertWindowButtonKind AKind, bool ADown = false);
  virtual void DrawAlertWindowNavigationPanel(TkxCanvas* ACanvas, const TRect& ABounds);
  // A pin standing upright when pinned, else lying with its needle to the left.
  void DrawPin(TkxCanvas* ACanvas, const TRect& ABounds, TColor AColor, bool APinned);
  virtual TColor GetGalleryItemImageFrameColor();
  // AState is a non-const reference, so a temporary cannot be passed; the selection methods take
  // the same struct as const.
  virtual TColor GetGalleryItemTextColor(TqxGalleryItemViewState& AState);
  virtual void DrawGalleryBackground(TkxCanvas* ACanvas, const TRect& ABounds);
  virtual void DrawGalleryGroupHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                      const String& AText, TFont* AFont, TColor ATextColor);
  // True asks the caller to paint the selection before the item. As the base selection is
  // translucent, drawing it last tints what lies below.
  virtual bool DrawGalleryItemSelectionFirst();
  // A translucent blue over the item and a two-pixel frame, by the item's state.
  virtual void DrawGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                        const TqxGalleryItemViewState& AViewState);
  virtual void DrawGalleryItemImageFrame(TkxCanvas* ACanvas, const TRect& R);
  virtual TColor GetColorGalleryGlyphFrameColor();
  // Separate from DrawGalleryItemSelection, whose translucent fill would tint the colours on show.
  virtual void DrawColorGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                             const TqxGalleryItemViewState& AViewState);
  virtual TSize GetBevelMinimalShapeSize(TqxBevelShape AShape);
  // Both parameters are results. They are the kind of pair that DrawBevelFrame and DrawBevelLine
  // take.
  virtual void GetBevelShapeColors(TColor& AColor1, TColor& AColor2);
  // AColor1 at the left and top, AColor2 at the right and bottom; without ABoxStyle an etched frame.
  virtual void DrawBevelFrame(TkxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                              bool ABoxStyle);
  virtual void DrawBevelLine(TkxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                             bool AIsVertical);
  virtual void DrawBevelShape(TkxCanvas* ACanvas, const TRect& R, TqxBevelShape AShape, TqxBevelStyle AStyle);

protected:
  // Text on a highlighted date-navigator header.
  virtual TColor HighlightedTextColor();
  // Not transparent: R in ABackgroundColor; transparent: R tiled with the bitmap, or left alone.
  virtual void DrawFilledBackground(TkxCanvas* ACanvas, const TRect& R, bool ATransparent,
                                    TColor ABackgroundColor, TBitmap* ABackgroundBitmap);
  // A small triangle pointing down, half as wide as R.
  virtual void DrawDropDownGlyph(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  // The background (unless AOnDrawBackground drew it), then the text; the base ignores AState and
  // AIsFooter.
  virtual void DrawHeaderCellContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                     TkxButtonState AState, TAlignment AAlignmentHorz,
                                     TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                     const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                                     const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter);
  // A header's content in its content bounds: as a header cell's.
  virtual void DrawHeaderContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                 TkxButtonState AState, TAlignment AAlignmentHorz,
                                 TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                 const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                                 const TkxDrawBackgroundEvent& AOnDrawBackground);
  // A funnel outline.
  virtual void DrawSmartTagGlyph(TkxCanvas* ACanvas, const TRect& R, TkxFilterSmartTagState AState,
                                 bool AIsFilterActive);
  virtual void DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                 const TRect& AArrowRect, bool AIsNextButton,
                                                 TkxButtonState AState);
  virtual TRect FooterCellInnerBounds(const TRect& ABounds);
  virtual TRect FooterCellTextAreaBounds(const TRect& ABounds);
  virtual TColor SmartTagStateColor(TkxFilterSmartTagState AState, bool AIsFilterActive);
  // Cuts the band out of R. For R from 0 to 20 and ASize 2 the centred band runs from 9 to 11, in
  // X for a vertical separator and otherwise in Y.
  virtual TRect SeparatorBandBounds(const TRect& R, int ASize, bool AIsVertical);

  // DrawSeparator is not virtual; a painter changes the look here and the thickness in
  // SeparatorSize.
  virtual void DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical);
  // The bottom-right grip; DrawSizeGrip turns it into the other corners.
  virtual void DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect);
  // The arrow on a scroll-bar button.
  TkxArrowDirection ScrollBarArrowDirection(bool AHorizontal, TkxScrollBarPart APart);
  // The text flags of header and footer cells.
  static int HeaderTextFlags(TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                             bool AShowEndEllipsis);
  // The plus, or the minus when expanded, centred in R.
  void DrawExpandButtonSign(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor);
  // A month header's arrows: squares as high as the header at its ends.
  void DrawMonthHeaderArrows(TkxCanvas* ACanvas, const TRect& ABounds, TkxArrowDirections AArrows,
                             TColor AColor);
  // A scroll bar's page area in the painters unit's pattern, the pressed one when pressed.
  void DrawScrollBarPageArea(TkxCanvas* ACanvas, const TRect& R, bool APressed);
  // Sorting marks of SortingMarkSize and SummarySortingMarkSize, for the painters that have them.
  void DrawSortingArrowMark(TkxCanvas* ACanvas, const TRect& R, TColor ADarkColor, TColor ALightColor,
                            bool AAscendingSorting);
  void DrawSummarySortingArrowMark(TkxCanvas* ACanvas, const TRect& R, TColor ADarkColor, TColor ALightColor,
                                   bool AAscendingSorting);
};
using TkxCustomLookAndFeelPainterClass = TClassOf<TkxCustomLookAndFeelPainter>;
