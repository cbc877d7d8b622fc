/*
 * Checks the colours and identity answers of TkxCustomLookAndFeelPainter and how its defaults lean
 * on one another. A table pairs method calls with expected colours, and one loop runs it against a
 * plain painter. A second, shorter table runs against a descendant with overridden colours, which
 * shows that dependent defaults go through virtual calls and not fixed constants. The platform
 * flag is global and changes one of the answers, so the fixture saves it before a test and puts it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxCore.h"

namespace {

using P_ = TkxCustomLookAndFeelPainter;

// One row: how to ask a painter for a colour and what it must answer. The argument of a method is
// fixed inside the lambda, so a method with a flag can take two rows, one for false and one for
// true.
struct ColorCase {
  // Printed when a comparison fails, as the loop would otherwise not say which row was wrong. It
  // goes through StringToUTF8 because gtest prints narrow text.
  const char16_t* Name;
  // A plain function pointer, so the lambdas in the tables must not capture anything. The painter
  // comes in by reference to the base class, which lets the same kind of row run on a descendant
  // and reach its overrides.
  TColor (*Read)(P_& P);
  // Compared with the answer as it stands, with no conversion to RGB. A row that expects clWindow
  // therefore wants that symbolic colour, not the shade the system gives windows at the moment.
  TColor Expected;
};

// Every default colour of the base painter, on a platform of version 6 or later.
const ColorCase kBaseColors[] = {
    {u"DefaultContentColor", [](P_& P) { return P.DefaultContentColor(); }, clWindow},
    {u"DefaultContentEvenColor", [](P_& P) { return P.DefaultContentEvenColor(); }, clWindow},
    {u"DefaultContentOddColor", [](P_& P) { return P.DefaultContentOddColor(); }, clWindow},
    {u"DefaultContentTextColor", [](P_& P) { return P.DefaultContentTextColor(); }, clWindowText},
    {u"DefaultEditorBackgroundColor(false)", [](P_& P) { return P.DefaultEditorBackgroundColor(false); },
     clDefault},
    {u"DefaultEditorBackgroundColor(true)", [](P_& P) { return P.DefaultEditorBackgroundColor(true); },
     clDefault},
    {u"DefaultEditorBackgroundColorEx", [](P_& P) { return P.DefaultEditorBackgroundColorEx(esckReadOnly); },
     clDefault},
    {u"DefaultEditorTextColor(false)", [](P_& P) { return P.DefaultEditorTextColor(false); }, clDefault},
    {u"DefaultEditorTextColor(true)", [](P_& P) { return P.DefaultEditorTextColor(true); }, clDefault},
    {u"DefaultEditorTextColorEx", [](P_& P) { return P.DefaultEditorTextColorEx(esckReadOnly); }, clDefault},
    {u"DefaultFilterBoxColor", [](P_& P) { return P.DefaultFilterBoxColor(); }, clBtnShadow},
    {u"DefaultFilterBoxTextColor", [](P_& P) { return P.DefaultFilterBoxTextColor(); }, clBtnHighlight},
    {u"DefaultFixedSeparatorColor", [](P_& P) { return P.DefaultFixedSeparatorColor(); }, clBtnText},
    {u"DefaultFooterColor", [](P_& P) { return P.DefaultFooterColor(); }, clBtnFace},
    {u"DefaultFooterTextColor", [](P_& P) { return P.DefaultFooterTextColor(); }, clBtnText},
    {u"DefaultGridDetailsSiteColor", [](P_& P) { return P.DefaultGridDetailsSiteColor(); }, clBtnFace},
    {u"DefaultGridLineColor", [](P_& P) { return P.DefaultGridLineColor(); }, clBtnShadow},
    {u"DefaultGroupByBoxColor", [](P_& P) { return P.DefaultGroupByBoxColor(); }, clBtnShadow},
    {u"DefaultGroupByBoxTextColor", [](P_& P) { return P.DefaultGroupByBoxTextColor(); }, clBtnFace},
    {u"DefaultGroupColor", [](P_& P) { return P.DefaultGroupColor(); }, clBtnFace},
    {u"DefaultGroupTextColor", [](P_& P) { return P.DefaultGroupTextColor(); }, clBtnText},
    {u"DefaultHeaderBackgroundColor", [](P_& P) { return P.DefaultHeaderBackgroundColor(); }, clBtnShadow},
    {u"DefaultHeaderBackgroundTextColor", [](P_& P) { return P.DefaultHeaderBackgroundTextColor(); },
     clBtnFace},
    {u"DefaultHeaderColor", [](P_& P) { return P.DefaultHeaderColor(); }, clBtnFace},
    {u"DefaultHeaderTextColor", [](P_& P) { return P.DefaultHeaderTextColor(); }, clBtnText},
    {u"DefaultHyperlinkTextColor", [](P_& P) { return P.DefaultHyperlinkTextColor(); }, clBlue},
    {u"DefaultInactiveColor", [](P_& P) { return P.DefaultInactiveColor(); }, clBtnFace},
    {u"DefaultInactiveTextColor", [](P_& P) { return P.DefaultInactiveTextColor(); }, clBtnText},
    {u"DefaultPreviewTextColor", [](P_& P) { return P.DefaultPreviewTextColor(); }, clBlue},
    {u"DefaultRecordSeparatorColor", [](P_& P) { return P.DefaultRecordSeparatorColor(); }, clBtnShadow},
    {u"DefaultSizeGripAreaColor", [](P_& P) { return P.DefaultSizeGripAreaColor(); }, clBtnFace},
    {u"DefaultTreeListGridLineColor", [](P_& P) { return P.DefaultTreeListGridLineColor(); }, clBtnShadow},
    {u"DefaultTreeListTreeLineColor", [](P_& P) { return P.DefaultTreeListTreeLineColor(); }, clBtnShadow},
    {u"DefaultVGridBandLineColor", [](P_& P) { return P.DefaultVGridBandLineColor(); }, clBlack},
    {u"DefaultVGridCategoryColor", [](P_& P) { return P.DefaultVGridCategoryColor(); }, clBtnFace},
    {u"DefaultVGridCategoryTextColor", [](P_& P) { return P.DefaultVGridCategoryTextColor(); }, clDefault},
    {u"DefaultVGridHeaderColor", [](P_& P) { return P.DefaultVGridHeaderColor(); }, clBtnFace},
    {u"DefaultVGridHeaderTextColor", [](P_& P) { return P.DefaultVGridHeaderTextColor(); }, clBtnText},
    {u"DefaultVGridLineColor", [](P_& P) { return P.DefaultVGridLineColor(); }, clBlack},
    {u"DefaultDateNavigatorContentColor", [](P_& P) { return P.DefaultDateNavigatorContentColor(); },
     clWindow},
    {u"DefaultDateNavigatorHeaderColor", [](P_& P) { return P.DefaultDateNavigatorHeaderColor(); },
     clBtnFace},
    {u"DefaultDateNavigatorHeaderTextColor(false)",
     [](P_& P) { return P.DefaultDateNavigatorHeaderTextColor(false); }, clBtnText},
    {u"DefaultDateNavigatorHeaderTextColor(true)",
     [](P_& P) { return P.DefaultDateNavigatorHeaderTextColor(true); }, TColor(0xCC6600)},
    {u"DefaultDateNavigatorHolydayTextColor", [](P_& P) { return P.DefaultDateNavigatorHolydayTextColor(); },
     clRed},
    {u"DefaultDateNavigatorInactiveTextColor",
     [](P_& P) { return P.DefaultDateNavigatorInactiveTextColor(); }, clGrayText},
    {u"DefaultDateNavigatorSelectionColor", [](P_& P) { return P.DefaultDateNavigatorSelectionColor(); },
     clHighlight},
    {u"DefaultDateNavigatorSelectionTextColor",
     [](P_& P) { return P.DefaultDateNavigatorSelectionTextColor(); }, clHighlightText},
    {u"DefaultDateNavigatorSeparator1Color", [](P_& P) { return P.DefaultDateNavigatorSeparator1Color(); },
     clBtnShadow},
    {u"DefaultDateNavigatorSeparator2Color", [](P_& P) { return P.DefaultDateNavigatorSeparator2Color(); },
     clWindow},
    {u"DefaultDateNavigatorTextColor", [](P_& P) { return P.DefaultDateNavigatorTextColor(); }, clWindowText},
    {u"DefaultDateNavigatorTodayFrameColor", [](P_& P) { return P.DefaultDateNavigatorTodayFrameColor(); },
     clMaroon},
    {u"DefaultDateNavigatorTodayTextColor", [](P_& P) { return P.DefaultDateNavigatorTodayTextColor(); },
     clNavy},
    {u"DefaultSchedulerBackgroundColor", [](P_& P) { return P.DefaultSchedulerBackgroundColor(); }, clWindow},
    {u"DefaultSchedulerBorderColor", [](P_& P) { return P.DefaultSchedulerBorderColor(); }, TColor(0x9D9DA1)},
    {u"DefaultSchedulerContentColor", [](P_& P) { return P.DefaultSchedulerContentColor(3); }, clDefault},
    {u"DefaultSchedulerControlColor", [](P_& P) { return P.DefaultSchedulerControlColor(); }, clBtnFace},
    {u"DefaultSchedulerNavigatorColor", [](P_& P) { return P.DefaultSchedulerNavigatorColor(); }, clBtnFace},
    {u"DefaultSchedulerTextColor", [](P_& P) { return P.DefaultSchedulerTextColor(); }, clWindowText},
    {u"DefaultSchedulerTimeRulerColor", [](P_& P) { return P.DefaultSchedulerTimeRulerColor(); }, clBtnFace},
    {u"DefaultSchedulerTimeRulerTextColor", [](P_& P) { return P.DefaultSchedulerTimeRulerTextColor(); },
     clBtnText},
    {u"DefaultSchedulerViewContentColor", [](P_& P) { return P.DefaultSchedulerViewContentColor(); },
     TColor(0xD5FFFF)},
    {u"DefaultSchedulerViewSelectedTextColor",
     [](P_& P) { return P.DefaultSchedulerViewSelectedTextColor(); }, clHighlightText},
    {u"DefaultSchedulerViewTextColor", [](P_& P) { return P.DefaultSchedulerViewTextColor(); }, clWindowText},
    {u"DefaultSchedulerYearViewUnusedContentColor(false)",
     [](P_& P) { return P.DefaultSchedulerYearViewUnusedContentColor(false); }, clDefault},
    {u"DefaultSchedulerYearViewUnusedContentColor(true)",
     [](P_& P) { return P.DefaultSchedulerYearViewUnusedContentColor(true); }, clDefault},
    {u"DefaultSelectionColor", [](P_& P) { return P.DefaultSelectionColor(); }, clHighlight},
    {u"DefaultSelectionTextColor", [](P_& P) { return P.DefaultSelectionTextColor(); }, clHighlightText},
    {u"DefaultSeparatorColor", [](P_& P) { return P.DefaultSeparatorColor(); }, clBtnFace},
    {u"DefaultTabColor", [](P_& P) { return P.DefaultTabColor(); }, clBtnFace},
    {u"DefaultTabTextColor", [](P_& P) { return P.DefaultTabTextColor(); }, clBtnText},
    {u"DefaultTabsBackgroundColor", [](P_& P) { return P.DefaultTabsBackgroundColor(); }, clWindow},
    {u"DefaultRootTabsBackgroundColor", [](P_& P) { return P.DefaultRootTabsBackgroundColor(); }, clBtnFace},
    {u"DefaultTimeGridMajorScaleColor", [](P_& P) { return P.DefaultTimeGridMajorScaleColor(); }, clWhite},
    {u"DefaultTimeGridMajorScaleTextColor", [](P_& P) { return P.DefaultTimeGridMajorScaleTextColor(); },
     clBlack},
    {u"DefaultTimeGridMinorScaleColor", [](P_& P) { return P.DefaultTimeGridMinorScaleColor(); }, clBtnFace},
    {u"DefaultTimeGridMinorScaleTextColor", [](P_& P) { return P.DefaultTimeGridMinorScaleTextColor(); },
     clBtnText},
    {u"DefaultTimeGridSelectionBarColor", [](P_& P) { return P.DefaultTimeGridSelectionBarColor(); },
     clWhite},
    {u"DefaultChartDiagramValueBorderColor", [](P_& P) { return P.DefaultChartDiagramValueBorderColor(); },
     clBlack},
    {u"DefaultChartDiagramValueCaptionTextColor",
     [](P_& P) { return P.DefaultChartDiagramValueCaptionTextColor(); }, clBlack},
    {u"DefaultChartHistogramAxisColor", [](P_& P) { return P.DefaultChartHistogramAxisColor(); }, clBlack},
    {u"DefaultChartHistogramGridLineColor", [](P_& P) { return P.DefaultChartHistogramGridLineColor(); },
     TColor(0xCFCFCF)},
    {u"DefaultChartHistogramPlotColor", [](P_& P) { return P.DefaultChartHistogramPlotColor(); }, clWhite},
    {u"DefaultChartPieDiagramSeriesSiteBorderColor",
     [](P_& P) { return P.DefaultChartPieDiagramSeriesSiteBorderColor(); }, clBtnShadow},
    {u"DefaultChartPieDiagramSeriesSiteCaptionColor",
     [](P_& P) { return P.DefaultChartPieDiagramSeriesSiteCaptionColor(); }, TColor(0xF0CAA6)},
    {u"DefaultChartPieDiagramSeriesSiteCaptionTextColor",
     [](P_& P) { return P.DefaultChartPieDiagramSeriesSiteCaptionTextColor(); }, clNavy},
    {u"DefaultChartToolBoxDataLevelInfoBorderColor",
     [](P_& P) { return P.DefaultChartToolBoxDataLevelInfoBorderColor(); }, clBtnShadow},
    {u"DefaultChartToolBoxItemSeparatorColor",
     [](P_& P) { return P.DefaultChartToolBoxItemSeparatorColor(); }, clBtnShadow},
    {u"DefaultLayoutViewContentColor", [](P_& P) { return P.DefaultLayoutViewContentColor(); }, clWindow},
    {u"DefaultLayoutViewContentTextColor", [](P_& P) { return P.DefaultLayoutViewContentTextColor(); },
     clWindowText},
    {u"DefaultLayoutViewSelectionTextColor", [](P_& P) { return P.DefaultLayoutViewSelectionTextColor(); },
     clDefault},
    {u"DefaultGridOptionsTreeViewCategoryColor(false)",
     [](P_& P) { return P.DefaultGridOptionsTreeViewCategoryColor(false); }, clBtnShadow},
    {u"DefaultGridOptionsTreeViewCategoryColor(true)",
     [](P_& P) { return P.DefaultGridOptionsTreeViewCategoryColor(true); }, clHighlight},
    {u"DefaultGridOptionsTreeViewCategoryTextColor(false)",
     [](P_& P) { return P.DefaultGridOptionsTreeViewCategoryTextColor(false); }, clBtnText},
    {u"DefaultGridOptionsTreeViewCategoryTextColor(true)",
     [](P_& P) { return P.DefaultGridOptionsTreeViewCategoryTextColor(true); }, clHighlightText},
};

// Guards the global platform flag. Without the restore, a value of false left behind by one test
// would change what later tests in the same process see.
class PainterColors : public ::testing::Test {
protected:
  void SetUp() override { SavedVista = qxPlatformVistaOrLater; }
  // Runs also after a failed assertion, so the flag returns even when a test stops early.
  void TearDown() override { qxPlatformVistaOrLater = SavedVista; }
  bool SavedVista = false;
};

// Walks the whole table with the platform flag on, then turns it off and asks again for the colour
// that depends on it.
TEST_F(PainterColors, TheBasePainterAnswersEveryDefault) {
  // Set here and not left to the machine: the table expects TColor(0xCC6600) for
  // DefaultDateNavigatorHeaderTextColor(true), which is the answer with the flag on.
  qxPlatformVistaOrLater = true;
  P_ painter;
  // EXPECT and not ASSERT, so one wrong colour does not hide the rows after it.
  for (const ColorCase& c : kBaseColors) EXPECT_EQ(c.Read(painter), c.Expected) << StringToUTF8(c.Name);
  // Before version 6 a highlighted header's text takes the system's highlight text colour.
  qxPlatformVistaOrLater = false;
  // The same painter answered 0xCC6600 in the loop. It was built while the flag was true, so the
  // changed answer shows that the flag is read at the call and not kept from construction.
  EXPECT_EQ(painter.DefaultDateNavigatorHeaderTextColor(true), clHighlightText);
}

// Pins what a descendant inherits if it overrides none of these: no painter data or details, an
// empty name, the standard style, not internal and no redraw on resize.
TEST_F(PainterColors, TheBasePainterIsAPlainStandardPainter) {
  P_ painter;
  // Starts at a known non-null object, so that a write by either getter below would show.
  TObject* data = &painter;
  EXPECT_FALSE(painter.GetPainterData(data));
  EXPECT_FALSE(painter.GetPainterDetails(data));
  // False means nothing was delivered, and the caller's pointer must then be neither cleared nor
  // redirected. One check covers both calls, since either could have changed the variable.
  EXPECT_EQ(data, &painter);
  EXPECT_FALSE(painter.IsInternalPainter());
  EXPECT_EQ(painter.LookAndFeelName(), u"");
  EXPECT_EQ(painter.LookAndFeelStyle(), lfsStandard);
  EXPECT_FALSE(painter.NeedRedrawOnResize());
}

// A descendant that overrides the operations others are defined through.
class ReddishPainter : public P_ {
  KX_CLASS(ReddishPainter, P_)
  ReddishPainter() = default;
  // This override and the six after it return different small numbers, from 0x000011 to 0x000077,
  // so a result tells which method a dependent default went through. An answer of 0x000033, for
  // example, points to DefaultHeaderTextColor.
  TColor DefaultGridLineColor() override { return 0x000011; }
  TColor DefaultHeaderColor() override { return 0x000022; }
  TColor DefaultHeaderTextColor() override { return 0x000033; }
  TColor DefaultVGridLineColor() override { return 0x000044; }
  TColor DefaultContentColor() override { return 0x000055; }
  TColor DefaultContentTextColor() override { return 0x000066; }
  TColor DefaultSelectionTextColor() override { return 0x000077; }
  // Logs the kind it is asked for and gives a colour of its own only for the disabled state. The
  // clDefault for other kinds sends DefaultDateNavigatorContentColor on to the content colour,
  // while 0x000088 shows that DefaultEditorBackgroundColor(true) asks for esckDisabled.
  TColor DefaultEditorBackgroundColorEx(TkxEditStateColorKind AKind) override {
    Kinds.push_back(AKind);
    return AKind == esckDisabled ? 0x000088 : clDefault;
  }
  // The kind is added to the answer, so the colour itself shows which kind was asked for:
  // DefaultEditorTextColor(false) must yield 0x000100 + esckNormal. Calls here leave Kinds alone.
  TColor DefaultEditorTextColorEx(TkxEditStateColorKind AKind) override { return 0x000100 + AKind; }
  // Kinds asked of DefaultEditorBackgroundColorEx, in call order. The list grows until a test
  // clears it.
  std::vector<TkxEditStateColorKind> Kinds;
};
KX_CLASS_INFO(ReddishPainter) {}

// Shows which defaults are defined through another method. If one of them returned a constant
// directly, it would give the base colour here, such as clBtnShadow for the record separator, and
// its row would fail.
TEST_F(PainterColors, DefaultsGivenThroughOthersFollowTheirOverrides) {
  ReddishPainter painter;
  // Local to the test because the expected numbers belong to ReddishPainter. Rows that share a
  // number share a source: 0x000011 stands three times, for the three lines that follow
  // DefaultGridLineColor.
  const ColorCase dependants[] = {
      {u"RecordSeparator", [](P_& P) { return P.DefaultRecordSeparatorColor(); }, 0x000011},
      {u"TreeListGridLine", [](P_& P) { return P.DefaultTreeListGridLineColor(); }, 0x000011},
      {u"TreeListTreeLine", [](P_& P) { return P.DefaultTreeListTreeLineColor(); }, 0x000011},
      {u"VGridCategory", [](P_& P) { return P.DefaultVGridCategoryColor(); }, 0x000022},
      {u"VGridHeader", [](P_& P) { return P.DefaultVGridHeaderColor(); }, 0x000022},
      {u"SchedulerTimeRuler", [](P_& P) { return P.DefaultSchedulerTimeRulerColor(); }, 0x000022},
      {u"VGridHeaderText", [](P_& P) { return P.DefaultVGridHeaderTextColor(); }, 0x000033},
      {u"SchedulerTimeRulerText", [](P_& P) { return P.DefaultSchedulerTimeRulerTextColor(); }, 0x000033},
      {u"DateNavigatorHeaderText", [](P_& P) { return P.DefaultDateNavigatorHeaderTextColor(false); },
       0x000033},
      {u"VGridBandLine", [](P_& P) { return P.DefaultVGridBandLineColor(); }, 0x000044},
      {u"ContentEven", [](P_& P) { return P.DefaultContentEvenColor(); }, 0x000055},
      {u"ContentOdd", [](P_& P) { return P.DefaultContentOddColor(); }, 0x000055},
      {u"LayoutViewContent", [](P_& P) { return P.DefaultLayoutViewContentColor(); }, 0x000055},
      {u"LayoutViewContentText", [](P_& P) { return P.DefaultLayoutViewContentTextColor(); }, 0x000066},
      {u"SchedulerViewSelectedText", [](P_& P) { return P.DefaultSchedulerViewSelectedTextColor(); },
       0x000077},
      // The editor's normal background is clDefault here, so the content colour stands in.
      {u"DateNavigatorContent", [](P_& P) { return P.DefaultDateNavigatorContentColor(); }, 0x000055},
      {u"EditorBackground(true)", [](P_& P) { return P.DefaultEditorBackgroundColor(true); }, 0x000088},
      {u"EditorText(false)", [](P_& P) { return P.DefaultEditorTextColor(false); }, 0x000100 + esckNormal},
      {u"EditorText(true)", [](P_& P) { return P.DefaultEditorTextColor(true); }, 0x000100 + esckDisabled},
      // What is defined on its own stays.
      {u"GroupByBox", [](P_& P) { return P.DefaultGroupByBoxColor(); }, clBtnShadow},
      {u"Footer", [](P_& P) { return P.DefaultFooterColor(); }, clBtnFace},
  };
  for (const ColorCase& c : dependants) EXPECT_EQ(c.Read(painter), c.Expected) << StringToUTF8(c.Name);
  // The loop above has already logged kinds, from the date navigator and editor background rows.
  // They must go, or the exact comparison below would see them too.
  painter.Kinds.clear();
  // The results are ignored and only the log counts. For false the colour would say little, since
  // clDefault is the answer to any kind but esckDisabled.
  painter.DefaultEditorBackgroundColor(true);
  painter.DefaultEditorBackgroundColor(false);
  // True maps to esckDisabled and false to esckNormal, with one call each and in this order. An
  // additional call, or esckReadOnly in place of esckNormal, would break the equality.
  EXPECT_EQ(painter.Kinds, (std::vector<TkxEditStateColorKind>{esckDisabled, esckNormal}));
}

} // namespace
