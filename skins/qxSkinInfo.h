/*
 * Caches the parts of a skin that painters draw with, so that painting reads plain fields and does
 * no name searches. TqxSkinInfo holds a skin, listens to it and fills the inherited
 * TqxSkinInfoFields in one pass through its protected lookup methods. The pass runs again when the
 * skin is replaced or reports a change. Most fields point at objects the skin provides, while
 * plain numbers, flags and colour values are copies that go stale until the next pass. The
 * scroll-bar objects are the exception: the information object owns them and must free them
 * itself.
 */
#pragma once
// The skin information object: painters never search a skin while they paint. Whenever the skin
// is set or changes, every group, element, colour and property the painters use is looked up
// once by its fixed name and kept in the named fields below; a painter reads a field and draws
// on its own when the field is nil. Missing groups are added empty and missing elements are
// replaced by red-cross placeholders (both marked unassigned), so the skin reports what it lacks.

#include <array>

#include "foundation/qxCoreClasses.h"
#include "skins/qxSkinsCore.h"

// FormIcons below has a literal 6 as its inner length, one slot for each of these icons. The array
// does not follow this list, so an icon added here needs that length changed as well.
KX_ENUM(TqxSkinFormIcon, sfiMenu, sfiHelp, sfiMinimize, sfiMaximize, sfiRestore, sfiClose);

// Gives access to a skin without depending on TqxSkinInfo, which implements it. Nothing in the
// interface hands over ownership, so a caller must not free the skin it receives.
class IqxSkinHolder {
  KX_INTERFACE(IqxSkinHolder, "{FCF766C4-A890-4A09-A9D4-207B32F68051}")
  virtual TqxSkin* GetSkin() = 0;

protected:
  // Protected, so code outside the hierarchy cannot delete an object through an IqxSkinHolder
  // pointer. The lifetime stays with whoever holds the implementing object.
  virtual ~IqxSkinHolder() = default;
};

// One scroll-bar part: the element and the image index it draws with.
class TqxSkinScrollInfo : public TObject {
  KX_CLASS(TqxSkinScrollInfo, TObject)
  // The part is not kept.
  TqxSkinScrollInfo(TqxSkinElement* AElement, int AImageIndex, TkxScrollBarPart APart);
  // Whether an element is held; it draws in R with the given index and state.
  bool Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState);
  // The same with the held image index.
  bool Draw(HDC DC, const TRect& R, TqxSkinElementState AState);
  // May be nil. The Draw methods return false in that case, and the caller then has to draw the
  // part itself.
  TqxSkinElement* GetElement() const { return FElement; }
  // Used by the shorter Draw only. The longer one takes its index from the caller and leaves this
  // one out of account.
  int GetImageIndex() const { return FImageIndex; }

private:
  // A plain pointer that this class declares no destructor to release. It is good only as long as
  // the element exists, so these objects must not be kept beyond the skin they were made from.
  TqxSkinElement* FElement;
  int FImageIndex;
};

// Holds no state: its one method is static and works from its arguments alone, so no instance is
// needed to call it.
class TqxSkinElementHelper : public TObject {
  KX_CLASS(TqxSkinElementHelper, TObject)
  // The caption height high and as wide as the element's MinSize proportions ask; an unscaled
  // cell keeps the size's parity so that it centres on whole pixels.
  static TSize CalculateCaptionButtonSize(int ACaptionHeight, TqxSkinElement* AElement);
};

// The length is part of the type, which lets GetElements check a field against its list of names
// at compile time. Fields of these pointer types are declared with {} so that each entry starts as
// nil; without the braces the entries would be indeterminate.
template <std::size_t N> using TqxSkinElementArray = std::array<TqxSkinElement*, N>;
template <std::size_t N> using TqxSkinColorArray = std::array<TqxSkinColor*, N>;
// Holds colour values, not colour objects, so an entry cannot be nil. The fields of this type
// start as clDefault to stand for a colour that was not given.
template <std::size_t N> using TqxSkinColorValueArray = std::array<TColor, N>;
// Keeps the property objects and not their numbers, so a painter can tell a missing property (nil)
// from one that is set to 0.
template <std::size_t N> using TqxSkinIntegerPropertyArray = std::array<TqxSkinIntegerProperty*, N>;
template <std::size_t N> using TqxSkinRectPropertyArray = std::array<TqxSkinRectProperty*, N>;

// The lookup fields: the painters read them directly.
struct TqxSkinInfoFields {
  // --- groups
  TqxSkinControlGroup* GroupBars = nullptr;
  // GetElement takes a group pointer, so the groups have to be found before any of the elements
  // inside them.
  TqxSkinControlGroup* GroupCommon = nullptr;
  TqxSkinControlGroup* GroupDocking = nullptr;
  TqxSkinControlGroup* GroupEditors = nullptr;
  TqxSkinControlGroup* GroupRibbon = nullptr;
  TqxSkinControlGroup* GroupForm = nullptr;
  TqxSkinControlGroup* GroupGrid = nullptr;
  TqxSkinControlGroup* GroupTabs = nullptr;
  TqxSkinControlGroup* GroupTileControl = nullptr;
  TqxSkinControlGroup* GroupScheduler = nullptr;
  TqxSkinControlGroup* GroupVGrid = nullptr;
  TqxSkinControlGroup* GroupNavBar = nullptr;
  TqxSkinControlGroup* GroupNavPane = nullptr;
  TqxSkinControlGroup* GroupPrintingSystem = nullptr;

  // --- "Common"
  TqxSkinElement* AlertWindow = nullptr;
  TqxSkinElement* AlertWindowButton = nullptr;
  TqxSkinElement* AlertWindowButtonGlyphs = nullptr;
  TqxSkinElement* AlertWindowCaption = nullptr;
  TqxSkinElement* AlertWindowNavigationPanel = nullptr;
  TqxSkinElement* AlertWindowNavigationPanelButton = nullptr;
  // A copied number, so a 0 set by the skin looks the same as the initial 0. A later change in the
  // skin reaches it only through a new lookup pass.
  int AlertWindowCornerRadius = 0;
  TqxSkinElement* ButtonElements = nullptr;
  // A colour, although it stands among the button's elements and its name does not say so.
  TqxSkinColor* ButtonDisabled = nullptr;
  TqxSkinElement* GroupBoxClient = nullptr;
  TqxSkinElement* GroupExpandButton = nullptr;
  TqxSkinElementArray<5> GroupBoxElements{};
  // Entry 4 is looked up under the empty name and stays nil.
  TqxSkinElementArray<5> GroupBoxCaptionElements{};
  // A lookup on a nil object gives nil, so an entry whose owning object was not found has no
  // property either. Test each entry before reading its value, and do not assume that all five are
  // present.
  TqxSkinIntegerPropertyArray<5> GroupBoxCaptionTailSizes{};
  TqxSkinIntegerPropertyArray<5> GroupBoxCaptionTextPadding{};
  TqxSkinElement* Header = nullptr;
  TqxSkinElement* HeaderSpecial = nullptr;
  TqxSkinElement* SortGlyphs = nullptr;
  TqxSkinElement* SizeGrip = nullptr;
  TqxSkinElementArray<2> Splitter{};

  // --- "Bars"
  TqxSkinElement* Bar = nullptr;
  TqxSkinElement* BarCustomize = nullptr;
  TqxSkinElement* BarCustomizeVertical = nullptr;
  TqxSkinElement* BarDrag = nullptr;
  TqxSkinElement* BarDragVertical = nullptr;
  TqxSkinElement* BarMDIButtonClose = nullptr;
  TqxSkinElement* BarMDIButtonMinimize = nullptr;
  TqxSkinElement* BarMDIButtonRestore = nullptr;
  TqxSkinElement* BarSeparator = nullptr;
  TqxSkinElement* BarVertical = nullptr;
  TqxSkinElement* BarVerticalSeparator = nullptr;
  TqxSkinElement* Dock = nullptr;
  TqxSkinElement* FloatingBar = nullptr;
  TqxSkinElement* ItemSeparator = nullptr;
  TqxSkinElement* LinkBorderPainter = nullptr;
  TqxSkinElement* LinkSelected = nullptr;
  TqxSkinElement* MainMenu = nullptr;
  TqxSkinElement* MainMenuCustomize = nullptr;
  TqxSkinElement* MainMenuDrag = nullptr;
  TqxSkinElement* MainMenuLinkSelected = nullptr;
  TqxSkinElement* MainMenuVertical = nullptr;
  TqxSkinElement* PopupMenu = nullptr;
  TqxSkinElement* PopupMenuCheck = nullptr;
  TqxSkinElement* PopupMenuExpandButton = nullptr;
  TqxSkinElement* PopupMenuLinkSelected = nullptr;
  TqxSkinElement* PopupMenuSeparator = nullptr;
  TqxSkinElement* PopupMenuSideStrip = nullptr;
  TqxSkinElement* PopupMenuSideStripNonRecent = nullptr;
  TqxSkinElement* PopupMenuSplitButton = nullptr;
  TqxSkinElement* PopupMenuSplitButton2 = nullptr;
  TqxSkinElement* FormStatusBar = nullptr;
  TqxSkinElement* ScreenTipWindow = nullptr;
  TqxSkinElement* ScreenTipSeparator = nullptr;
  TqxSkinColor* ScreenTipItem = nullptr;
  TqxSkinColor* ScreenTipTitleItem = nullptr;
  TqxSkinColor* BarDisabledTextColor = nullptr;

  // --- "Editors"
  TqxSkinElement* BreadcrumbEditButton = nullptr;
  TqxSkinElement* BreadcrumbEditButtonsAreaSeparator = nullptr;
  TqxSkinElement* BreadcrumbEditDropDownButton = nullptr;
  TqxSkinElement* BreadcrumbEditNodeButton = nullptr;
  TqxSkinElement* BreadcrumbEditNodeSplitButtonLeft = nullptr;
  TqxSkinElement* BreadcrumbEditNodeSplitButtonRight = nullptr;
  TqxSkinElement* BreadcrumbEditProgressChunk = nullptr;
  TqxSkinElement* BreadcrumbEditProgressChunkOverlay = nullptr;
  TqxSkinRectProperty* BreadcrumbEditProgressChunkPadding = nullptr;
  // Holds the value itself, unlike the padding above, which is kept as a property. With only two
  // states, a painter cannot tell an explicit false from a property that is absent.
  bool BreadcrumbEditButtonMergeBorders = false;
  TqxSkinColorArray<4> BreadcrumbEditBackgroundColors{};
  TqxSkinColorArray<4> BreadcrumbEditBordersColors{};
  TqxSkinColorArray<28> CalcEditButtonTextColors{};
  TqxSkinColor* CalendarDayTextColor = nullptr;
  TqxSkinColor* CalendarHolidayTextColor = nullptr;
  TqxSkinColor* CalendarInactiveDayTextColor = nullptr;
  TqxSkinColor* CalendarSelectedDayTextColor = nullptr;
  TqxSkinColor* CalendarSelectedDayColor = nullptr;
  TqxSkinColor* CalendarSeparatorColor = nullptr;
  TqxSkinColor* CalendarTodayFrameColor = nullptr;
  TqxSkinColor* CalendarTodayTextColor = nullptr;
  TqxSkinElement* CheckboxElement = nullptr;
  TqxSkinElementArray<2> ClockElements{};
  TqxSkinElementArray<2> LabelLine{};
  TqxSkinColor* BevelShapeColor1 = nullptr;
  TqxSkinColor* BevelShapeColor2 = nullptr;
  TqxSkinColor* HyperLinkTextColor = nullptr;
  TqxSkinElement* ZoomInButton = nullptr;
  TqxSkinElement* ZoomOutButton = nullptr;
  TqxSkinElementArray<2> EditButtonElements{};
  TqxSkinElementArray<8> EditButtonGlyphs{};
  bool EditButtonMergeBorders = false;
  TqxSkinElementArray<4> SliderArrow{};
  TqxSkinColorArray<4> EditorTextColors{};
  TqxSkinColorArray<4> EditorBackgroundColors{};
  TqxSkinElement* GalleryBackground = nullptr;
  TqxSkinElement* GalleryGroup = nullptr;
  TqxSkinElement* GalleryItem = nullptr;
  TqxSkinElement* GalleryItemGlyphFrame = nullptr;
  TqxSkinElement* NavigatorButton = nullptr;
  TqxSkinElement* NavigatorGlyphs = nullptr;
  TqxSkinElement* NavigatorGlyphsVert = nullptr;
  TqxSkinElementArray<4> ProgressBarElements{};
  TqxSkinColorArray<2> ProgressBarTextColors{};
  TqxSkinElement* RadioGroupButton = nullptr;
  TqxSkinElementArray<2> TrackBarTrack{};
  TqxSkinElementArray<6> TrackBarThumb{};
  TqxSkinColor* TrackBarTickColor = nullptr;

  // --- "Form"; window kind 0 has a small caption (tool windows), 1 is every other window
  std::array<std::array<TqxSkinElement*, 4>, 2> FormFrames{};
  // Indexed by window kind first and icon second. Counting in the order of TqxSkinFormIcon from
  // zero, sfiClose is 5, so the close icon of a tool window is FormIcons[0][5] and that of any
  // other window is FormIcons[1][5].
  std::array<std::array<TqxSkinElement*, 6>, 2> FormIcons{};
  // Each TRect carries four separate widths, one per side, and not a position on screen.
  // Subtracting left from right therefore gives nothing useful. All are zero until a lookup fills
  // them.
  std::array<TRect, 2> FormBorderWidths{};
  TqxSkinElement* FormContent = nullptr;
  TqxSkinColor* FormInactiveColor = nullptr;
  TqxSkinColor* FormTextShadowColor = nullptr;
  // Starts at 1, where the other plain integers start at 0. Code that resets the fields must bring
  // back this 1 and the clDefault colours, so clearing the structure to zero bytes is not a valid
  // reset.
  int FormCaptionDelta = 1;

  // --- "Grid"
  TqxSkinElement* ExpandButton = nullptr;
  TqxSkinElementArray<2> FilterButtons{};
  TqxSkinElement* SmartFilterButton = nullptr;
  TqxSkinElement* FilterPanel = nullptr;
  TqxSkinElement* FooterCell = nullptr;
  TqxSkinElement* FooterPanel = nullptr;
  TqxSkinElement* GridFixedLine = nullptr;
  TqxSkinElement* CardViewSeparator = nullptr;
  TqxSkinElement* GridGroupByBox = nullptr;
  TqxSkinElement* GridGroupRow = nullptr;
  TqxSkinColor* GridGroupRowStyleOffice11ContentColor = nullptr;
  TqxSkinColor* GridGroupRowStyleOffice11SeparatorColor = nullptr;
  TqxSkinColor* GridGroupRowStyleOffice11TextColor = nullptr;
  TqxSkinElement* GridLine = nullptr;
  TqxSkinElement* IndicatorImages = nullptr;
  TqxSkinElement* LayoutViewItem = nullptr;
  TqxSkinElementArray<5> LayoutViewRecordElements{};
  // Entry 4 is looked up under the empty name and stays nil.
  TqxSkinElementArray<5> LayoutViewRecordCaptionElements{};
  TqxSkinIntegerPropertyArray<5> LayoutViewRecordCaptionTailSizes{};
  TqxSkinElement* LayoutViewRecordExpandButton = nullptr;
  TqxSkinRectPropertyArray<6> LayoutViewElementPadding{};
  TqxSkinRectPropertyArray<6> LayoutViewElementSpacing{};

  // --- "Docking"
  TqxSkinElement* DockControlHideBarButtons = nullptr;
  TqxSkinElement* DockControlTabButtonHorz = nullptr;
  TqxSkinElement* DockControlTabButtonVert = nullptr;
  TqxSkinElement* DockControlTabHeader = nullptr;
  TqxSkinElement* DockControlTabHeaderBackground = nullptr;
  TqxSkinElement* DockControlTabHeaderCloseButton = nullptr;
  TqxSkinElement* DockControlTabHeaderLine = nullptr;
  TqxSkinElement* DockControlWindowButton = nullptr;
  TqxSkinElement* DockControlWindowButtonGlyphs = nullptr;
  TqxSkinElement* DockControlHideBar = nullptr;
  TqxSkinElement* DockControlHideBarLeft = nullptr;
  TqxSkinElement* DockControlHideBarRight = nullptr;
  TqxSkinElement* DockControlHideBarBottom = nullptr;
  TqxSkinElement* DockControlCaption = nullptr;
  TqxSkinElement* DockControlBorder = nullptr;
  // clDefault means that no colour was given. Zero could not serve for that, because it is black,
  // a colour a skin may well ask for.
  TColor DockControlCaptionNonFocusedTextColor = clDefault;
  // Colour objects, unlike the value above: here a missing colour shows as nil, so the test before
  // use is a different one.
  TqxSkinColorArray<2> DockControlTabTextColor{};
  std::array<int, 3> DockControlIndents{};

  // --- "VerticalGrid"
  TqxSkinElement* VGridCategory = nullptr;
  TqxSkinElementArray<2> VGridLine{};
  TqxSkinElement* VGridRowHeader = nullptr;

  // --- "NavBar"
  TqxSkinElement* NavBarBackgroundColor = nullptr;
  TqxSkinElement* NavBarGroupClient = nullptr;
  TqxSkinElement* NavBarItem = nullptr;
  TqxSkinElement* NavBarGroupHeader = nullptr;
  TqxSkinElementArray<2> NavBarGroupButtons{};

  // --- "NavPane"
  TqxSkinElement* NavPaneCollapseButton = nullptr;
  TqxSkinElement* NavPaneCollapsedGroupClient = nullptr;
  TqxSkinElement* NavPaneExpandButton = nullptr;
  TqxSkinElement* NavPaneFormBorder = nullptr;
  TqxSkinElement* NavPaneFormSizeGrip = nullptr;
  TqxSkinElementArray<2> NavPaneGroupButton{};
  TqxSkinElement* NavPaneGroupCaption = nullptr;
  TqxSkinElement* NavPaneSplitter = nullptr;
  TqxSkinElementArray<2> NavPaneScrollButtons{};
  TqxSkinElement* NavPaneOverflowPanel = nullptr;
  TqxSkinElement* NavPaneOverflowPanelItem = nullptr;
  TqxSkinElement* NavPaneOverflowPanelExpandedItem = nullptr;
  TqxSkinElement* NavPaneGroupClient = nullptr;
  TqxSkinElement* NavPaneItem = nullptr;
  TqxSkinElement* NavPaneSelectedItem = nullptr;
  TqxSkinIntegerProperty* NavPaneCaptionHeight = nullptr;
  TqxSkinIntegerProperty* NavPaneCaptionFontSize = nullptr;
  // Kept as a property, which gives three cases: nil when the skin says nothing, otherwise true or
  // false. Check for nil before reading the value.
  TqxSkinBooleanProperty* NavPaneOffsetGroupBorders = nullptr;

  // --- "PageControl"
  TqxSkinElement* PageControlHeader = nullptr;
  TqxSkinElement* PageControlButton = nullptr;
  TqxSkinElement* PageControlButtonHorz = nullptr;
  TqxSkinElement* PageControlButtonVert = nullptr;
  TqxSkinElement* PageControlHeaderButton = nullptr;
  TqxSkinElement* PageControlCloseButton = nullptr;
  TqxSkinElement* PageControlPane = nullptr;
  std::array<int, 8> PageControlIndents{};
  TqxSkinColor* TabTextColor = nullptr;
  TqxSkinColor* TabTextColorActive = nullptr;
  TqxSkinColor* TabTextColorDisabled = nullptr;
  TqxSkinColor* TabTextColorHot = nullptr;

  // --- "Ribbon"
  TqxSkinElement* RibbonApplicationBackground = nullptr;
  TqxSkinElement* RibbonApplicationButton = nullptr;
  TqxSkinElement* RibbonApplicationButton2010 = nullptr;
  TqxSkinElement* RibbonApplicationFooterBackground = nullptr;
  TqxSkinElement* RibbonApplicationHeaderBackground = nullptr;
  TqxSkinElement* RibbonExtraPanePinButtonGlyph = nullptr;
  TqxSkinElement* RibbonExtraPaneButton = nullptr;
  TqxSkinElement* RibbonBackstageView = nullptr;
  TqxSkinElement* RibbonBackstageViewImage = nullptr;
  TqxSkinElement* RibbonBackstageViewMenu = nullptr;
  TqxSkinElement* RibbonBackstageViewMenuButton = nullptr;
  TqxSkinElement* RibbonBackstageViewTab = nullptr;
  TqxSkinElement* RibbonBackstageViewTabArrow = nullptr;
  TqxSkinElement* RibbonCollapsedToolBarBackground = nullptr;
  TqxSkinElement* RibbonCollapsedToolBarGlyphBackground = nullptr;
  TqxSkinElement* RibbonFormCaption = nullptr;
  TqxSkinElement* RibbonFormCaptionRibbonHidden = nullptr;
  TqxSkinElement* RibbonFormContent = nullptr;
  TqxSkinElementArray<2> RibbonFormBottom{};
  TqxSkinElementArray<2> RibbonFormLeft{};
  TqxSkinElementArray<2> RibbonFormRight{};
  TqxSkinElement* RibbonMinimizeButtonGlyph = nullptr;
  TqxSkinElement* RibbonTab = nullptr;
  TqxSkinElement* RibbonTabPanel = nullptr;
  TqxSkinElement* RibbonTabPanelGroupButton = nullptr;
  TqxSkinElement* RibbonTabSeparatorLine = nullptr;
  TqxSkinElement* RibbonTabGroup = nullptr;
  TqxSkinElement* RibbonTabGroupHeader = nullptr;
  TqxSkinElement* RibbonTabGroupItemsSeparator = nullptr;
  TqxSkinElement* RibbonGalleryBackground = nullptr;
  TqxSkinElement* RibbonGalleryButtonDown = nullptr;
  TqxSkinElement* RibbonGalleryButtonDropDown = nullptr;
  TqxSkinElement* RibbonGalleryButtonUp = nullptr;
  TqxSkinElement* RibbonGalleryGroupCaption = nullptr;
  TqxSkinElement* RibbonGalleryPane = nullptr;
  TqxSkinElement* RibbonGallerySizingPanel = nullptr;
  TqxSkinElement* RibbonGallerySizeGrips = nullptr;
  TqxSkinElement* RibbonHeaderBackground = nullptr;
  TqxSkinElement* RibbonHeaderBackgroundOnGlass = nullptr;
  TqxSkinElement* RibbonSmallButton = nullptr;
  TqxSkinElement* RibbonSplitButtonLeft = nullptr;
  TqxSkinElement* RibbonSplitButtonRight = nullptr;
  TqxSkinElement* RibbonKeyTip = nullptr;
  TqxSkinElement* RibbonLargeButton = nullptr;
  TqxSkinElement* RibbonLargeSplitButtonTop = nullptr;
  TqxSkinElement* RibbonLargeSplitButtonBottom = nullptr;
  TqxSkinElement* RibbonButtonArrow = nullptr;
  TqxSkinElement* RibbonButtonGroup = nullptr;
  TqxSkinElement* RibbonStatusBarBackground = nullptr;
  TqxSkinElement* RibbonStatusBarButton = nullptr;
  TqxSkinElement* RibbonStatusBarSeparator = nullptr;
  TqxSkinElementArray<2> RibbonQuickToolbar{};
  TqxSkinElement* RibbonQuickToolbarBelow = nullptr;
  TqxSkinElement* RibbonQuickToolbarButtonGlyph = nullptr;
  TqxSkinElement* RibbonQuickToolbarDropDown = nullptr;
  TqxSkinElement* RibbonQuickToolbarGlyph = nullptr;
  TqxSkinElement* RibbonButtonGroupButton = nullptr;
  TqxSkinElement* RibbonButtonGroupSeparator = nullptr;
  TqxSkinElement* RibbonButtonGroupSplitButtonLeft = nullptr;
  TqxSkinElement* RibbonButtonGroupSplitButtonRight = nullptr;
  TqxSkinElementArray<2> RibbonGroupScroll{};
  TqxSkinElement* RibbonContextualTabLabel = nullptr;
  TqxSkinElement* RibbonContextualTabLabelOnGlass = nullptr;
  TqxSkinElement* RibbonContextualTabSeparator = nullptr;
  TqxSkinElement* RibbonContextualTabHeader = nullptr;
  TqxSkinElement* RibbonContextualTabPanel = nullptr;
  TqxSkinColor* RibbonEditorBackground = nullptr;
  TqxSkinColor* RibbonExtraPaneColor = nullptr;
  TqxSkinColor* RibbonExtraPaneHeaderSeparator = nullptr;
  TqxSkinColor* RibbonContextualTabLabelShadowColor = nullptr;
  // Both entries are written out on purpose. With {clDefault} alone the second would be set to
  // zero, which is black and would be taken for a real colour.
  TqxSkinColorValueArray<2> RibbonButtonText{clDefault, clDefault};
  TqxSkinColorValueArray<2> RibbonCaptionText{clDefault, clDefault};
  TqxSkinColorValueArray<2> RibbonTabText{clDefault, clDefault};
  TColor RibbonTabTextHot = clDefault;
  TqxSkinColorValueArray<2> RibbonContextualTabHeaderText{clDefault, clDefault};
  TColor RibbonContextualTabHeaderTextHot = clDefault;
  TqxSkinColorValueArray<2> RibbonDocumentNameTextColor{clDefault, clDefault};
  TColor RibbonStatusBarTextSelected = clDefault;
  TqxSkinIntegerProperty* RibbonCaptionFontDelta = nullptr;
  TqxSkinIntegerProperty* RibbonSpaceBetweenTabGroups = nullptr;
  TqxSkinIntegerProperty* RibbonTabHeaderDownGrowIndent = nullptr;
  TqxSkinIntegerProperty* RibbonTabPanelBottomIndent = nullptr;
  TqxSkinBooleanProperty* RibbonTabAeroSupport = nullptr;
  // There is no alias for boolean property arrays, so the type is spelled out. As with the others,
  // {} makes both entries nil.
  std::array<TqxSkinBooleanProperty*, 2> RibbonQATCustomizeButtonOutsizeQAT{};
  TqxSkinIntegerPropertyArray<2> RibbonQATIndentBeforeCustomizeButton{};

  // --- "Scheduler"
  TqxSkinElementArray<2> SchedulerTimeGridHeader{};
  TqxSkinElement* SchedulerTimeLine = nullptr;
  TqxSkinElement* SchedulerTimeRuler = nullptr;
  TqxSkinElement* SchedulerMoreButton = nullptr;
  TqxSkinElementArray<2> SchedulerAppointment{};
  TqxSkinColor* SchedulerAppointmentBorder = nullptr;
  TqxSkinIntegerProperty* SchedulerAppointmentBorderSize = nullptr;
  TqxSkinElementArray<2> SchedulerAllDayArea{};
  TqxSkinElement* SchedulerCurrentTimeIndicator = nullptr;
  TqxSkinElementArray<2> SchedulerAppointmentShadow{};
  TqxSkinElement* SchedulerAppointmentMask = nullptr;
  TqxSkinElement* SchedulerGroup = nullptr;
  TqxSkinElement* SchedulerMilestone = nullptr;
  TqxSkinElementArray<2> SchedulerNavigationButtons{};
  TqxSkinElementArray<2> SchedulerNavigationButtonsArrow{};
  TqxSkinElement* SchedulerTimeGridCurrentTimeIndicator = nullptr;
  TqxSkinColor* SchedulerNavigatorColor = nullptr;
  TqxSkinColorArray<12> SchedulerResourceColors{};

  // --- "TileControl"
  TqxSkinElement* TileControlActionBar = nullptr;
  TqxSkinElement* TileControlBackground = nullptr;
  TqxSkinElement* TileControlItem = nullptr;
  TqxSkinElement* TileControlVirtualGroup = nullptr;
  TqxSkinElement* TileControlTitle = nullptr;
  TqxSkinElement* TileControlTabHeader = nullptr;
  TColor TileControlSelectionFocusedColor = clDefault;
  TColor TileControlSelectionHotColor = clDefault;
  // A difference and not a size, so the initial 0 leaves the font size as it is.
  int TileControlTitleFontDelta = 0;
  int TileControlTabHeaderFontDelta = 0;

  // --- "PrintingSystem"
  TqxSkinElement* PrintingPageBorder = nullptr;
  TqxSkinElement* PrintingPreviewBackground = nullptr;

  // --- the skin's own colours list
  TqxSkinColor* ContainerBorderColor = nullptr;
  // The colours in this section belong to the skin itself and not to a group. GetSkinColor needs
  // only their names, so they do not depend on any group being present.
  TqxSkinColor* ContainerHighlightBorderColor = nullptr;
  TqxSkinColor* ContentColor = nullptr;
  TqxSkinColor* ContentEvenColor = nullptr;
  TqxSkinColor* ContentOddColor = nullptr;
  TqxSkinColor* ContentTextColor = nullptr;
  TqxSkinColorArray<2> DockControlHideBarTextColor{};
  TqxSkinColor* HeaderBackgroundColor = nullptr;
  TqxSkinColor* HeaderBackgroundTextColor = nullptr;
  TqxSkinColor* TreeListGridLineColor = nullptr;
  TqxSkinColor* TreeListTreeLineColor = nullptr;
  TqxSkinColor* LayoutControlColor = nullptr;
  TqxSkinColor* SelectionColor = nullptr;
  TqxSkinColor* SelectionTextColor = nullptr;
};

// Painters read the lookup fields directly on this object, since TqxSkinInfoFields is a public
// base. The skin passes through fixed stages: the constructor only stores it in FCreateSkin,
// AfterConstruction starts holding it, SetSkin may exchange it, and destruction frees the one held
// at that moment.
class TqxSkinInfo : public TkxIUnknownObject,
                    public TqxSkinInfoFields,
                    public IqxSkinListener,
                    public IqxSkinHolder {
  KX_CLASS(TqxSkinInfo, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TqxSkin*>;
  // ASkin may be nil; the information object owns the skin it holds when it is destroyed.
  explicit TqxSkinInfo(TqxSkin* ASkin);
  // Any derived part is already destroyed when this body runs, and virtual calls made from it no
  // longer reach overrides. A derived class that owns something must release it in its own
  // destructor.
  ~TqxSkinInfo() override;
  // The skin is taken up here and not in the constructor because virtual calls made during
  // construction do not reach a derived class. Once construction is complete, an overridden
  // InitializeInfo can take part.
  void AfterConstruction() override;

  // Virtual together with InitializeInfo, so a derived class with lookup fields of its own can
  // clear them here and fill them there. An override has to call the inherited method, or the work
  // done at this level is skipped.
  virtual void FinalizeInfo();
  virtual void InitializeInfo();
  // Can arrive in the middle of a lookup pass, because adding missing groups and placeholders
  // alters the very skin being listened to. FLookingUp tells that case from a change made
  // elsewhere.
  void HandleSkinChange(TqxSkin* Sender) override;

  // Returns nil when no skin is held, which includes the time between the constructor and
  // AfterConstruction, even if a skin was passed in. The skin stays owned by this object, so the
  // pointer must not be used after this object is destroyed.
  TqxSkin* GetSkin() override { return FSkin; }
  // Leaves the old skin's listeners (the old skin is not freed) and looks everything up anew.
  void SetSkin(TqxSkin* AValue);

  // For callers that want a number and not a property object. To tell a missing property from a
  // stored 0, pass a default outside the valid range, such as -1.
  int GetIntegerPropertyValue(TqxSkinPersistent* AObject, StringView APropertyName, int ADefaultValue);

  // [horizontal][part]; owned, and present only while a skin is held.
  std::array<std::array<TqxSkinScrollInfo*, 6>, 2> ScrollBar_Elements{};

protected:
  // Lookups: a nil object gives nil; what is found is marked used.
  TqxSkinControlGroup* GetGroup(StringView AName);
  // With ACreatePlaceholder left true, a missing element yields a red cross and not nil, so a
  // painter's own fallback drawing does not run. Pass false for an optional element whose absence
  // the painter should handle itself.
  TqxSkinElement* GetElement(TqxSkinControlGroup* AGroup, StringView AName,
                             bool ACreatePlaceholder = true);
  // Alters the skin during a lookup, which is one source of the change notices that FLookingUp
  // holds back.
  TqxSkinElement* CreatePlaceholderElement(TqxSkinControlGroup* AGroup, StringView AName);
  // Returns the common base type, so the kind of property must be established before its value is
  // read. The typed methods below return the specific class instead.
  TqxSkinProperty* GetProperty(TqxSkinPersistent* AObject, StringView AName);
  // Takes the general TqxSkinPersistent, so the owner of the colour need not be a group, as it
  // must be for GetElement.
  TqxSkinColor* GetColor(TqxSkinPersistent* AObject, StringView AName);
  TqxSkinColor* GetSkinColor(StringView AName);
  // Gives a copy for the TColor fields. Use GetColor where the caller needs to see a missing
  // colour as nil.
  TColor GetColorValue(TqxSkinPersistent* AObject, StringView AName);
  TqxSkinBooleanProperty* GetBooleanProperty(TqxSkinPersistent* AObject, StringView AName);
  TqxSkinIntegerProperty* GetIntegerProperty(TqxSkinPersistent* AObject, StringView AName);
  TqxSkinRectProperty* GetRectProperty(TqxSkinPersistent* AObject, StringView AName);
  void MarkUsed(TqxSkinCustomObject* AObject);

  // Owned, yet SetSkin does not free the skin it replaces, so whoever exchanges skins must take
  // care of the old one. Derived classes may read this field but should change it through SetSkin,
  // as a direct assignment skips the listener handling and the lookups.
  TqxSkin* FSkin = nullptr;

private:
  // Leaves the skin's listeners, frees the scroll-bar objects and the skin.
  void Release();
  // Has to run before LookUpScrollBars makes new objects, since overwriting the pointers would
  // leak up to 12 of them (2 directions by 6 parts). The array is public, so no freed pointer may
  // be left in it for a painter to read.
  void FreeScrollBarElements();
  // Reduces a property to a plain flag for fields such as EditButtonMergeBorders. Use
  // GetBooleanProperty where a missing property must remain distinct from false.
  bool GetBooleanValue(TqxSkinPersistent* AObject, StringView AName);
  // The element's TextColor field, clDefault without an element.
  TColor GetTextColorField(TqxSkinElement* AElement);
  // N is deduced from both the array and the list of names, so they must agree in length: filling
  // the two entries of Splitter from three names does not compile. The order of the names is not
  // checked, and a swapped pair would silently give painters the wrong elements.
  template <std::size_t N>
  void GetElements(std::array<TqxSkinElement*, N>& AElements, TqxSkinControlGroup* AGroup,
                   const char16_t* const (&ANames)[N]);
  // Works like GetElements, with the same compile-time check of the lengths, but takes any skin
  // object as the owner of the colours.
  template <std::size_t N>
  void GetColors(std::array<TqxSkinColor*, N>& AColors, TqxSkinPersistent* AObject,
                 const char16_t* const (&ANames)[N]);
  // One pass over every lookup, area by area.
  void LookUp();
  void LookUpAlertWindow();
  void LookUpBars();
  void LookUpForm();
  void LookUpDocking();
  void LookUpEditors();
  // The group box elements have to be found before their properties, because a property is looked
  // up on the object that owns it.
  void LookUpGroupBox();
  void LookUpGrid();
  void LookUpNavigation();
  void LookUpScheduler();
  void LookUpPageControl();
  // Unlike lookups that only store pointers into the skin, this one fills an array of objects
  // owned here, so each run needs a matching FreeScrollBarElements.
  void LookUpScrollBars();
  void LookUpRibbon();
  void LookUpOthers();
  void LookUpColors();

  // The skin given to the constructor until AfterConstruction holds it.
  TqxSkin* FCreateSkin = nullptr;
  // Set while the lookups run: a skin change they cause is noted here and acted on once.
  bool FLookingUp = false;
  // Without this note, each group or placeholder added during a pass could start another pass
  // inside it. However many changes arrive while FLookingUp is set, they leave a single true here
  // and so lead to one reaction.
  bool FSkinChangedWhileLookingUp = false;
};
