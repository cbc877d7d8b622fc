/*
 * Supplies the base painter's answers about identity and default colours; it draws nothing. A
 * colour is a system colour constant, a fixed colour, clDefault to leave the choice to the caller,
 * or the result of another virtual method. Results of the last kind change along with a
 * descendant's override of the method they call, while the others must be overridden one by one.
 * There is no state and no required order of calls. The forwarding calls lead in one direction, so
 * an override must not call back up the chain.
 */
#include "controls/kxLookAndFeelPainters.h"

#include "foundation/qxCore.h"

KX_CLASS_INFO(TkxCustomLookAndFeelPainter) {}

// --- identity ------------------------------------------------------------------------------------

bool TkxCustomLookAndFeelPainter::GetPainterData(TObject*&) { return false; }
bool TkxCustomLookAndFeelPainter::GetPainterDetails(TObject*&) { return false; }
bool TkxCustomLookAndFeelPainter::IsInternalPainter() { return false; }
String TkxCustomLookAndFeelPainter::LookAndFeelName() { return String(); }
TkxLookAndFeelStyle TkxCustomLookAndFeelPainter::LookAndFeelStyle() { return lfsStandard; }
bool TkxCustomLookAndFeelPainter::NeedRedrawOnResize() { return false; }

// The literal is a fixed colour for Vista and later, where it does not follow the user's highlight
// setting; before that the system's highlight text colour is used.
TColor TkxCustomLookAndFeelPainter::HighlightedTextColor() {
  return qxPlatformVistaOrLater ? TColor(0xCC6600) : clHighlightText;
}

// --- default colours -----------------------------------------------------------------------------

TColor TkxCustomLookAndFeelPainter::DefaultContentColor() { return clWindow; }
// Calls the virtual method instead of repeating clWindow: a descendant whose content is clSilver,
// say, gets even and odd rows in clSilver without two more overrides.
TColor TkxCustomLookAndFeelPainter::DefaultContentEvenColor() { return DefaultContentColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultContentOddColor() { return DefaultContentColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultContentTextColor() { return clWindowText; }
// With AIsDisabled true this asks for esckDisabled, else for esckNormal; the two remaining kinds
// cannot arrive by this route.
TColor TkxCustomLookAndFeelPainter::DefaultEditorBackgroundColor(bool AIsDisabled) {
  return DefaultEditorBackgroundColorEx(AIsDisabled ? esckDisabled : esckNormal);
}
// The kind is ignored, as the base has no colour for any of them. DefaultDateNavigatorContentColor
// relies on clDefault here to fall back on the content colour.
TColor TkxCustomLookAndFeelPainter::DefaultEditorBackgroundColorEx(TkxEditStateColorKind) {
  return clDefault;
}
TColor TkxCustomLookAndFeelPainter::DefaultEditorTextColor(bool AIsDisabled) {
  return DefaultEditorTextColorEx(AIsDisabled ? esckDisabled : esckNormal);
}
TColor TkxCustomLookAndFeelPainter::DefaultEditorTextColorEx(TkxEditStateColorKind) { return clDefault; }
TColor TkxCustomLookAndFeelPainter::DefaultFilterBoxColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultFilterBoxTextColor() { return clBtnHighlight; }
TColor TkxCustomLookAndFeelPainter::DefaultFixedSeparatorColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultFooterColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultFooterTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultGridDetailsSiteColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultGridLineColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultGroupByBoxColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultGroupByBoxTextColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultGroupColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultGroupTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultHeaderBackgroundColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultHeaderBackgroundTextColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultHeaderColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultHeaderTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultHyperlinkTextColor() { return clBlue; }
TColor TkxCustomLookAndFeelPainter::DefaultInactiveColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultInactiveTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultPreviewTextColor() { return clBlue; }
// Follows the grid lines, so with the base value it comes out as clBtnShadow.
TColor TkxCustomLookAndFeelPainter::DefaultRecordSeparatorColor() { return DefaultGridLineColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultSizeGripAreaColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultTreeListGridLineColor() { return DefaultGridLineColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultTreeListTreeLineColor() { return DefaultGridLineColor(); }
// Takes clBlack by way of DefaultVGridLineColor, not the clBtnShadow of the ordinary grid lines.
TColor TkxCustomLookAndFeelPainter::DefaultVGridBandLineColor() { return DefaultVGridLineColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultVGridCategoryColor() { return DefaultHeaderColor(); }
// Not tied to DefaultHeaderTextColor, although the category background follows the header colour;
// the caller settles the text.
TColor TkxCustomLookAndFeelPainter::DefaultVGridCategoryTextColor() { return clDefault; }
TColor TkxCustomLookAndFeelPainter::DefaultVGridHeaderColor() { return DefaultHeaderColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultVGridHeaderTextColor() { return DefaultHeaderTextColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultVGridLineColor() { return clBlack; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorContentColor() {
  // clDefault means no decision and is no use as a content colour, so it is replaced. In the base
  // the editor answers clDefault and the result is clWindow; a descendant that returns clSilver
  // for esckNormal gets clSilver here.
  TColor result = DefaultEditorBackgroundColor(false);
  return result == clDefault ? DefaultContentColor() : result;
}
// Does not go through DefaultHeaderColor, while the unhighlighted text of this header does follow
// DefaultHeaderTextColor; a descendant that changes the header pair has to look at this one too.
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorHeaderTextColor(bool AIsHighlight) {
  return AIsHighlight ? HighlightedTextColor() : DefaultHeaderTextColor();
}
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorHolydayTextColor() { return clRed; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorInactiveTextColor() { return clGrayText; }
// Uses clHighlight directly, so an override of DefaultSelectionColor does not reach the date
// navigator.
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionColor() { return clHighlight; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorSelectionTextColor() { return clHighlightText; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorSeparator1Color() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorSeparator2Color() { return clWindow; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorTextColor() { return clWindowText; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorTodayFrameColor() { return clMaroon; }
TColor TkxCustomLookAndFeelPainter::DefaultDateNavigatorTodayTextColor() { return clNavy; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerBackgroundColor() { return clWindow; }
// A literal, hence the same under every Windows colour scheme.
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerBorderColor() { return 0x9D9DA1; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerContentColor(int) { return clDefault; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerControlColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerNavigatorColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerTextColor() { return clWindowText; }
// Ruler colours are taken from the headers, background and text alike, so the pair stays matched
// when a descendant overrides both.
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerTimeRulerColor() { return DefaultHeaderColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerTimeRulerTextColor() { return DefaultHeaderTextColor(); }
// Fixed, while the text on it is the system's clWindowText, so the contrast between them depends
// on the user's colour scheme.
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerViewContentColor() { return 0xD5FFFF; }
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerViewSelectedTextColor() {
  return DefaultSelectionTextColor();
}
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerViewTextColor() { return clWindowText; }
// The same answer for working and other time; the flag has an effect just in an override.
TColor TkxCustomLookAndFeelPainter::DefaultSchedulerYearViewUnusedContentColor(bool) { return clDefault; }
TColor TkxCustomLookAndFeelPainter::DefaultSelectionColor() { return clHighlight; }
TColor TkxCustomLookAndFeelPainter::DefaultSelectionTextColor() { return clHighlightText; }
TColor TkxCustomLookAndFeelPainter::DefaultSeparatorColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultTabColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultTabTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultTabsBackgroundColor() { return clWindow; }
TColor TkxCustomLookAndFeelPainter::DefaultRootTabsBackgroundColor() { return clBtnFace; }
// White and the black text on it are fixed colours and have to be changed together; the minor
// scale uses the system's button pair.
TColor TkxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleColor() { return clWhite; }
TColor TkxCustomLookAndFeelPainter::DefaultTimeGridMajorScaleTextColor() { return clBlack; }
TColor TkxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleColor() { return clBtnFace; }
TColor TkxCustomLookAndFeelPainter::DefaultTimeGridMinorScaleTextColor() { return clBtnText; }
TColor TkxCustomLookAndFeelPainter::DefaultTimeGridSelectionBarColor() { return clWhite; }
TColor TkxCustomLookAndFeelPainter::DefaultChartDiagramValueBorderColor() { return clBlack; }
TColor TkxCustomLookAndFeelPainter::DefaultChartDiagramValueCaptionTextColor() { return clBlack; }
TColor TkxCustomLookAndFeelPainter::DefaultChartHistogramAxisColor() { return clBlack; }
TColor TkxCustomLookAndFeelPainter::DefaultChartHistogramGridLineColor() { return 0xCFCFCF; }
TColor TkxCustomLookAndFeelPainter::DefaultChartHistogramPlotColor() { return clWhite; }
TColor TkxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteBorderColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionColor() { return 0xF0CAA6; }
TColor TkxCustomLookAndFeelPainter::DefaultChartPieDiagramSeriesSiteCaptionTextColor() { return clNavy; }
TColor TkxCustomLookAndFeelPainter::DefaultChartToolBoxDataLevelInfoBorderColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultChartToolBoxItemSeparatorColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::DefaultLayoutViewContentColor() { return DefaultContentColor(); }
TColor TkxCustomLookAndFeelPainter::DefaultLayoutViewContentTextColor() { return DefaultContentTextColor(); }
// Leaves the choice to the caller and so differs from DefaultSelectionTextColor, which gives
// clHighlightText.
TColor TkxCustomLookAndFeelPainter::DefaultLayoutViewSelectionTextColor() { return clDefault; }
// The text method below switches on the same flag, so passing different values to the two mixes
// the highlight pair with the button colours, for example clBtnText on clHighlight.
TColor TkxCustomLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryColor(bool ASelected) {
  return ASelected ? clHighlight : clBtnShadow;
}
TColor TkxCustomLookAndFeelPainter::DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) {
  return ASelected ? clHighlightText : clBtnText;
}
