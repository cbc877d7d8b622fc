/*
 * Resolves the names of a skin's groups, elements, properties and colours once and keeps the
 * results in fields. AfterConstruction hands the skin to SetSkin, which subscribes to its changes
 * and starts InitializeInfo; that runs LookUp, which clears the fields, fetches the groups and
 * then works through the areas one by one. The searches go through GetGroup, GetElement and
 * GetProperty, which mark what they find as used, and the first two can add missing entries to the
 * skin. As such an addition may report a change in the middle of a pass, two flags postpone the
 * repeat until the pass has ended. The object owns the skin and its scroll bar objects.
 */
#include "skins/qxSkinInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "foundation/qxCoreRoutines.h"
#include "platform/framework/Graphics.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"

namespace {

// Absent and wrongly typed are kept apart: null stays null, so that callers can use a default,
// while a property stored under the name with another type raises EInvalidCast. The exception also
// ends the running lookup pass, so one mistyped property leaves the fields after it as the reset
// in LookUp made them.
template <class T> T* property_as(TqxSkinProperty* AProperty) {
  if (!AProperty) return nullptr;
  T* result = dynamic_cast<T*>(AProperty);
  if (!result) throw EInvalidCast(SInvalidCast);
  return result;
}

// A missing element counts as 0 by 0, so border widths computed from it become 0 and LookUpForm
// also works without a skin.
TSize element_cell(TqxSkinElement* AElement) {
  return AElement ? AElement->GetImage()->GetSize() : TSize(0, 0);
}

// Saturates instead of wrapping: 2147483648 becomes 2147483647. CalculateCaptionButtonSize relies
// on it at the lower end too, where its parity step may take one more off INT_MIN.
int clamped_to_int(std::int64_t AValue) { return int(std::clamp<std::int64_t>(AValue, INT_MIN, INT_MAX)); }

// A red cross on white: the platform's lines leave out their end points. The bitmap has no
// alpha channel, so the texture is opaque where GDI drew. Drawn once: a skin lacking many
// elements gets many placeholders, and every pass over an empty skin makes them all again.
const TRGBColors& placeholder_pixels() {
  // The lambda runs on the first call and the pixels then live until the program ends, so a pass
  // that misses no element draws nothing. If the drawing raises, the static stays uninitialized
  // and the next call tries again.
  static const TRGBColors pixels = [] {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(32, 32);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetPen()->SetColor(clRed);
    canvas->GetPen()->SetWidth(2);
    // The last pixel of the 32 by 32 bitmap is 31, so aiming at 32 carries the diagonal through
    // the corner. The second line starts at y 32, just outside the bitmap, to mirror the first.
    canvas->MoveTo(0, 0);
    canvas->LineTo(32, 32);
    canvas->MoveTo(0, 32);
    canvas->LineTo(32, 0);
    TRGBColors colors;
    qxReadBitmapPixels(&bitmap, colors, true);
    return colors;
  }();
  return pixels;
}

} // namespace

// --- TqxSkinScrollInfo -------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinScrollInfo) {}

// The element is borrowed and not freed here. Several of these objects may share one element and
// differ in the image index, as the four line parts do with ScrollButton.
TqxSkinScrollInfo::TqxSkinScrollInfo(TqxSkinElement* AElement, int AImageIndex, TkxScrollBarPart)
    : FElement(AElement), FImageIndex(AImageIndex) {}

// The result says whether there was an element to draw with, not how the drawing went. On false
// nothing was painted, and the caller can draw the part in another way.
bool TqxSkinScrollInfo::Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState) {
  if (FElement) FElement->Draw(DC, R, AImageIndex, AState);
  return FElement != nullptr;
}

bool TqxSkinScrollInfo::Draw(HDC DC, const TRect& R, TqxSkinElementState AState) {
  return Draw(DC, R, FImageIndex, AState);
}

// --- TqxSkinElementHelper ----------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinElementHelper) {}

// Scales the element's minimum size to the caption height and keeps its proportions. A MinSize of
// 30 by 20 gives the ratio 1.5: a height of 25 makes the width 37.5, rounded to the even 38, and a
// height of 23 makes 34.5, rounded to 34. Without an element, or with a MinSize whose height is
// not positive, the ratio is 1 and the button comes out square before the parity step.
TSize TqxSkinElementHelper::CalculateCaptionButtonSize(int ACaptionHeight, TqxSkinElement* AElement) {
  const TSize min_size = AElement ? AElement->GetMinSize()->GetSize() : TSize(0, 0);
  const float ratio = min_size.cy > 0 ? float(min_size.cx) / float(min_size.cy) : 1.0f;
  // Halves round to even; a hostile MinSize may ask for more than an integer holds.
  const double width = std::nearbyint(double(ratio) * ACaptionHeight);
  // The range is tested while the width is still a double, because converting a double that the
  // integer type can't hold is undefined. From here on both sizes are 64 bits wide, so the
  // decrements below can't overflow.
  std::int64_t cx = width >= double(INT_MAX)   ? INT_MAX
                    : width <= double(INT_MIN) ? INT_MIN
                                               : std::int64_t(width);
  std::int64_t cy = ACaptionHeight;
  // An image that isn't resized should leave equal margins on both sides, so the button takes on
  // the parity of the cell. With a button of 38 by 25 and a cell of 15 by 15, 38 + 15 = 53 is odd
  // and the width drops to 37, which leaves 11 pixels left and right; 25 + 15 = 40 is even and the
  // height stays. The test is against 0 and not for 1, since the remainder of a negative odd sum
  // is -1.
  if (AElement && AElement->GetImage()->GetStretch() == smNoResize) {
    const TSize cell = AElement->GetImage()->GetSize();
    if ((cx + cell.cx) % 2 != 0) --cx;
    if ((cy + cell.cy) % 2 != 0) --cy;
  }
  return TSize(clamped_to_int(cx), clamped_to_int(cy));
}

// --- TqxSkinInfo -------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinInfo) {}

// Only parks the skin, which from now on belongs to this object; nothing is subscribed or looked
// up yet. Release frees FCreateSkin as well, which covers a skin that never got as far as SetSkin.
TqxSkinInfo::TqxSkinInfo(TqxSkin* ASkin) : FCreateSkin(ASkin) {}

// The lookups are virtual: they run once the object is whole. When they raise, the object is
// destroyed and the skin with it.
void TqxSkinInfo::AfterConstruction() {
  inherited::AfterConstruction();
  // The exchange empties FCreateSkin before SetSkin runs, so the skin is held in one place at a
  // time. Were it left in both fields, Release would free it twice after a lookup that raised.
  SetSkin(std::exchange(FCreateSkin, nullptr));
}

// A descendant's part is already destroyed here, and virtual calls made on the way end in this
// class's versions. A descendant with resources of its own must therefore free them in its own
// destructor.
TqxSkinInfo::~TqxSkinInfo() { Release(); }

// The order matters. SetSkin(nullptr) frees the scroll bar objects, takes the listener off the
// skin and runs a pass without a skin, which clears the fields; only then is the skin destroyed.
// Freed earlier, it would still be called by RemoveListener. The local copy is needed because
// SetSkin overwrites FSkin. A second call finds both pointers null and has nothing left to free.
void TqxSkinInfo::Release() {
  TqxSkin* skin = FSkin;
  SetSkin(nullptr);
  TObject::Free(skin);
  TObject::Free(std::exchange(FCreateSkin, nullptr));
}

// Moves the subscription and the looked-up fields from one skin to another. The old skin is not
// freed, so the caller must keep hold of it, as Release does. Null is allowed: the fields are then
// reset and nothing is found for them.
void TqxSkinInfo::SetSkin(TqxSkin* AValue) {
  // Setting the skin already held, or null over null, does nothing; otherwise the listener would
  // be taken off and added again and a full pass would run for no gain.
  if (AValue == FSkin) return;
  if (FSkin) {
    FinalizeInfo();
    // Removing and adding use the same cast, so the skin gets back the very interface pointer it
    // was given. With several base classes that address may differ from the object's own.
    FSkin->RemoveListener(static_cast<TkxIUnknownObject*>(this));
  }
  FSkin = AValue;
  // The subscription starts before the lookups, so changes made by the lookups themselves can
  // arrive in HandleSkinChange during the pass. FLookingUp keeps that from turning into a
  // recursion.
  if (FSkin) FSkin->AddListener(static_cast<TkxIUnknownObject*>(this));
  InitializeInfo();
}

void TqxSkinInfo::HandleSkinChange(TqxSkin*) {
  // Placeholders added by the lookups change the skin: repeating the lookups from inside
  // themselves would orphan what the interrupted pass holds.
  if (FLookingUp) {
    // Just a note: the loop in InitializeInfo reads it after LookUp returns. However many changes
    // one pass causes, they lead to a single repeat.
    FSkinChangedWhileLookingUp = true;
    return;
  }
  // Outside a pass the change came from elsewhere, and groups or elements may have been replaced.
  // The fields are not patched one by one: everything made from the old lookups is released and
  // the whole set is looked up again.
  FinalizeInfo();
  InitializeInfo();
}

void TqxSkinInfo::FinalizeInfo() { FreeScrollBarElements(); }

// Runs from FinalizeInfo and once more at the start of LookUpScrollBars. FreeAndNil leaves null in
// each slot, so the second run finds nothing to free, and a reader sees null rather than a dead
// object in between.
void TqxSkinInfo::FreeScrollBarElements() {
  for (auto& parts : ScrollBar_Elements)
    for (TqxSkinScrollInfo*& info : parts) FreeAndNil(info);
}

// Repeats the lookups until a pass leaves the skin unchanged. If one element is missing, the first
// pass adds its placeholder and the skin's notice sets the flag; the second pass finds the element
// by name, adds nothing, and the loop ends after two rounds.
void TqxSkinInfo::InitializeInfo() {
  // A call from inside a running pass only asks for another one. The outer loop starts that pass
  // afresh and then reads whatever skin FSkin holds by that time.
  if (FLookingUp) {
    FSkinChangedWhileLookingUp = true;
    return;
  }
  FLookingUp = true;
  // Clears the flag on every way out, also when a lookup raises. If it stayed set, later changes
  // would only be noted and never acted on, and the fields would keep pointing at what the old
  // lookups found.
  struct looking_up {
    bool& Flag;
    ~looking_up() { Flag = false; }
  } guard{FLookingUp};
  // A pass that changed the skin is repeated once it ends; the repeat finds every name it added.
  for (;;) {
    // Cleared before each pass, so only a change made during that pass counts. Left set from the
    // first round, it would keep the loop running for ever.
    FSkinChangedWhileLookingUp = false;
    LookUp();
    if (!FSkinChangedWhileLookingUp) break;
    FinalizeInfo();
  }
}

// The default is used for a missing object or a missing property only. A stored 0 is returned as
// 0, and a property of another type raises instead of yielding the default.
int TqxSkinInfo::GetIntegerPropertyValue(TqxSkinPersistent* AObject, StringView APropertyName,
                                         int ADefaultValue) {
  TqxSkinIntegerProperty* property = GetIntegerProperty(AObject, APropertyName);
  return property ? property->GetValue() : ADefaultValue;
}

// --- lookups -----------------------------------------------------------------------------------

void TqxSkinInfo::MarkUsed(TqxSkinCustomObject* AObject) {
  // Takes sosUnused out of the state and leaves the other flags alone, so a placeholder can still
  // be told by sosUnassigned. Null is accepted, which lets the lookups pass on a failed search
  // without a test.
  if (AObject) AObject->SetState(AObject->GetState() - sosUnused);
}

// Without a skin the answer is null, and that null travels on: GetElement and GetProperty return
// null for it, and the value helpers their defaults. In this way a pass without a skin runs
// through to the end. With a skin the result is never left empty, since a missing group is added.
TqxSkinControlGroup* TqxSkinInfo::GetGroup(StringView AName) {
  if (!FSkin) return nullptr;
  TqxSkinControlGroup* result = FSkin->GetGroupByName(AName);
  if (!result) {
    result = FSkin->AddGroup(String(AName));
    // Replaces whatever state AddGroup gave the group. MarkUsed then removes sosUnused, so
    // sosUnassigned is what remains and tells that the skin brought no group of this name.
    result->SetState({sosUnassigned, sosUnused});
  }
  MarkUsed(result);
  return result;
}

// With ACreatePlaceholder true a missing element is added to the group, so the next search for the
// name finds it and the field is set. With false the group stays as it is and the field becomes
// null, which whoever draws with it has to allow for.
TqxSkinElement* TqxSkinInfo::GetElement(TqxSkinControlGroup* AGroup, StringView AName,
                                        bool ACreatePlaceholder) {
  if (!AGroup) return nullptr;
  TqxSkinElement* result = AGroup->GetElementByName(AName);
  if (!result && ACreatePlaceholder) result = CreatePlaceholderElement(AGroup, AName);
  MarkUsed(result);
  return result;
}

// Adding to the group changes the skin while a pass is running; this is the case the repeat in
// InitializeInfo exists for. The texture holds one picture, hence the single state esNormal, and
// smStretch lets it fill rectangles of other sizes than its own.
TqxSkinElement* TqxSkinInfo::CreatePlaceholderElement(TqxSkinControlGroup* AGroup, StringView AName) {
  TqxSkinElement* result = AGroup->AddElement(String(AName));
  result->GetImage()->SetStates({esNormal});
  result->GetImage()->SetStretch(smStretch);
  result->SetState({sosUnassigned, sosUnused});
  // Width and height have to agree with the bitmap drawn in placeholder_pixels; a change of size
  // there must be made here too.
  result->GetImage()->GetTexture()->LoadFromBits(32, 32, placeholder_pixels(), false);
  return result;
}

// Serves groups and elements alike. Unlike those, a missing property is not added: the caller gets
// null and chooses a default, so a search for a property puts nothing into the skin that would
// call for a repeat.
TqxSkinProperty* TqxSkinInfo::GetProperty(TqxSkinPersistent* AObject, StringView AName) {
  if (!AObject) return nullptr;
  TqxSkinProperty* result = AObject->GetPropertyByName(AName);
  MarkUsed(result);
  return result;
}

TqxSkinColor* TqxSkinInfo::GetColor(TqxSkinPersistent* AObject, StringView AName) {
  return property_as<TqxSkinColor>(GetProperty(AObject, AName));
}

// Asks the skin itself and not a group or an element. The colour found is not marked as used,
// which sets this lookup apart from GetColor.
TqxSkinColor* TqxSkinInfo::GetSkinColor(StringView AName) {
  return FSkin ? FSkin->GetColorByName(AName) : nullptr;
}

// A missing colour becomes clDefault, which the reader has to tell from a real colour before
// painting. The value is read once, so a field filled from here keeps it until the next pass,
// while a field that holds a TqxSkinColor pointer gives the colour's value at the time of reading.
TColor TqxSkinInfo::GetColorValue(TqxSkinPersistent* AObject, StringView AName) {
  TqxSkinColor* color = GetColor(AObject, AName);
  return color ? color->GetValue() : clDefault;
}

TqxSkinBooleanProperty* TqxSkinInfo::GetBooleanProperty(TqxSkinPersistent* AObject, StringView AName) {
  return property_as<TqxSkinBooleanProperty>(GetProperty(AObject, AName));
}

TqxSkinIntegerProperty* TqxSkinInfo::GetIntegerProperty(TqxSkinPersistent* AObject, StringView AName) {
  return property_as<TqxSkinIntegerProperty>(GetProperty(AObject, AName));
}

TqxSkinRectProperty* TqxSkinInfo::GetRectProperty(TqxSkinPersistent* AObject, StringView AName) {
  return property_as<TqxSkinRectProperty>(GetProperty(AObject, AName));
}

// A missing property counts as false, the same as one stored as false. Fields that keep the
// property itself, such as RibbonTabAeroSupport, preserve that difference.
bool TqxSkinInfo::GetBooleanValue(TqxSkinPersistent* AObject, StringView AName) {
  TqxSkinBooleanProperty* property = GetBooleanProperty(AObject, AName);
  return property && property->GetValue();
}

// This colour comes from the element itself and not from a named property, so there is nothing to
// search for and nothing to mark as used.
TColor TqxSkinInfo::GetTextColorField(TqxSkinElement* AElement) {
  return AElement ? AElement->GetTextColor() : clDefault;
}

// N is deduced from the field and from the list of names, so a list with a name too many or too
// few doesn't compile. The order is not checked: a name's position is its index in the field, and
// swapping two names swaps two pictures.
template <std::size_t N>
void TqxSkinInfo::GetElements(std::array<TqxSkinElement*, N>& AElements, TqxSkinControlGroup* AGroup,
                              const char16_t* const (&ANames)[N]) {
  for (std::size_t i = 0; i < N; ++i) AElements[i] = GetElement(AGroup, ANames[i]);
}

// Pairs names and positions like GetElements, but a colour the skin lacks stays null, as no
// placeholder is made for colours.
template <std::size_t N>
void TqxSkinInfo::GetColors(std::array<TqxSkinColor*, N>& AColors, TqxSkinPersistent* AObject,
                            const char16_t* const (&ANames)[N]) {
  for (std::size_t i = 0; i < N; ++i) AColors[i] = GetColor(AObject, ANames[i]);
}

// --- the lookups, area by area -----------------------------------------------------------------

void TqxSkinInfo::LookUp() {
  // A pass that raises leaves nothing of an earlier skin behind.
  static_cast<TqxSkinInfoFields&>(*this) = TqxSkinInfoFields();
  // The groups come first because the areas below pass these fields to their searches. A group
  // still null after the reset would give null for all its elements without any error. GroupTabs
  // stands for the group PageControl.
  GroupBars = GetGroup(u"Bars");
  GroupCommon = GetGroup(u"Common");
  GroupDocking = GetGroup(u"Docking");
  GroupEditors = GetGroup(u"Editors");
  GroupRibbon = GetGroup(u"Ribbon");
  GroupForm = GetGroup(u"Form");
  GroupGrid = GetGroup(u"Grid");
  GroupTabs = GetGroup(u"PageControl");
  GroupTileControl = GetGroup(u"TileControl");
  GroupScheduler = GetGroup(u"Scheduler");
  GroupVGrid = GetGroup(u"VerticalGrid");
  GroupNavBar = GetGroup(u"NavBar");
  GroupNavPane = GetGroup(u"NavPane");
  GroupPrintingSystem = GetGroup(u"PrintingSystem");

  LookUpAlertWindow();
  LookUpBars();
  LookUpForm();
  LookUpDocking();
  LookUpEditors();
  LookUpGroupBox();
  LookUpGrid();
  LookUpNavigation();
  LookUpScheduler();
  LookUpPageControl();
  LookUpScrollBars();
  LookUpRibbon();
  LookUpOthers();
  // Has to run after LookUpPageControl: the tab text colours are read from PageControlHeader,
  // which would otherwise still be null and leave all four of them empty.
  LookUpColors();
}

void TqxSkinInfo::LookUpAlertWindow() {
  AlertWindow = GetElement(GroupCommon, u"AlertWindow");
  AlertWindowButton = GetElement(GroupCommon, u"AlertWindowButton");
  AlertWindowButtonGlyphs = GetElement(GroupCommon, u"AlertWindowButtonGlyphs");
  AlertWindowCaption = GetElement(GroupCommon, u"AlertWindowCaption");
  AlertWindowNavigationPanel = GetElement(GroupCommon, u"AlertWindowNavigationPanel");
  AlertWindowNavigationPanelButton = GetElement(GroupCommon, u"AlertWindowNavigationPanelButton");
  // Read from the element found at the top of this method, so it can't move above it. A window
  // without the property gets radius 0.
  AlertWindowCornerRadius = GetIntegerPropertyValue(AlertWindow, u"CornerRadius", 0);
}

void TqxSkinInfo::LookUpBars() {
  Bar = GetElement(GroupBars, u"Bar");
  BarCustomize = GetElement(GroupBars, u"BarCustomize");
  BarCustomizeVertical = GetElement(GroupBars, u"BarCustomizeVertical");
  BarDrag = GetElement(GroupBars, u"BarDragGrip");
  BarDragVertical = GetElement(GroupBars, u"BarDragGripVertical");
  BarMDIButtonClose = GetElement(GroupBars, u"MDIButtonClose");
  BarMDIButtonMinimize = GetElement(GroupBars, u"MDIButtonMinimize");
  BarMDIButtonRestore = GetElement(GroupBars, u"MDIButtonRestore");
  BarSeparator = GetElement(GroupBars, u"BarSeparator");
  BarVertical = GetElement(GroupBars, u"BarVertical");
  BarVerticalSeparator = GetElement(GroupBars, u"BarSeparatorVertical");
  Dock = GetElement(GroupBars, u"Dock");
  FloatingBar = GetElement(GroupBars, u"FloatBar");
  ItemSeparator = GetElement(GroupBars, u"ItemSeparator");
  LinkBorderPainter = GetElement(GroupBars, u"LinkStatic");
  LinkSelected = GetElement(GroupBars, u"LinkSelected");
  MainMenu = GetElement(GroupBars, u"MainMenu");
  // This element and the next are asked for without a placeholder. If the skin lacks them the
  // fields stay null, whereas their neighbours would show the red cross.
  MainMenuCustomize = GetElement(GroupBars, u"MainMenuCustomize", false);
  MainMenuDrag = GetElement(GroupBars, u"MainMenuDrag", false);
  MainMenuLinkSelected = GetElement(GroupBars, u"MainMenuLinkSelected");
  MainMenuVertical = GetElement(GroupBars, u"MainMenuVertical");
  PopupMenu = GetElement(GroupBars, u"PopupMenu");
  PopupMenuCheck = GetElement(GroupBars, u"PopupMenuCheck");
  PopupMenuExpandButton = GetElement(GroupBars, u"PopupMenuExpandButton");
  PopupMenuLinkSelected = GetElement(GroupBars, u"PopupMenuLinkSelected");
  PopupMenuSeparator = GetElement(GroupBars, u"PopupMenuSeparator");
  PopupMenuSideStrip = GetElement(GroupBars, u"PopupMenuSideStrip");
  PopupMenuSideStripNonRecent = GetElement(GroupBars, u"PopupMenuSideStripNonRecent");
  PopupMenuSplitButton = GetElement(GroupBars, u"PopupMenuDropDownButtonLabel");
  PopupMenuSplitButton2 = GetElement(GroupBars, u"PopupMenuDropDownButtonArrow");
  // A property of the group itself and not of one of its elements; the property search takes
  // either.
  BarDisabledTextColor = GetColor(GroupBars, u"DisabledTextColor");
}

void TqxSkinInfo::LookUpForm() {
  // Row 0 has the small caption and row 1 the full one; the other three names are equal, so both
  // rows share those elements. The order within a row must match bLeft, bTop, bRight and bBottom,
  // which index it below.
  const char16_t* const frames[2][4] = {
      {u"FormFrameLeft", u"SmallFormCaption", u"FormFrameRight", u"FormFrameBottom"},
      {u"FormFrameLeft", u"FormCaption", u"FormFrameRight", u"FormFrameBottom"}};
  for (int w = 0; w < 2; ++w) {
    GetElements(FormFrames[w], GroupForm, frames[w]);
    // The rectangle holds four thicknesses, not two corners. With side elements 8 wide and a
    // bottom element 6 high it becomes (8, 0, 8, 6). The top is 0, so the caption's height has to
    // come from elsewhere.
    FormBorderWidths[w] =
        TRect(element_cell(FormFrames[w][bLeft]).cx, 0, element_cell(FormFrames[w][bRight]).cx,
              element_cell(FormFrames[w][bBottom]).cy);
  }
  // For the small caption only the close button is looked up. The other icons are filled in row 1
  // alone, so code that reads row 0 must not count on them.
  FormIcons[0][sfiClose] = GetElement(GroupForm, u"SmallFormButtonClose");
  FormIcons[1][sfiClose] = GetElement(GroupForm, u"FormButtonClose");
  FormIcons[1][sfiMinimize] = GetElement(GroupForm, u"FormButtonMinimize");
  FormIcons[1][sfiMaximize] = GetElement(GroupForm, u"FormButtonMaximize");
  FormIcons[1][sfiRestore] = GetElement(GroupForm, u"FormButtonRestore");
  FormIcons[1][sfiHelp] = GetElement(GroupForm, u"FormButtonHelp");
  FormStatusBar = GetElement(GroupBars, u"StatusBar");
  FormContent = GetElement(GroupForm, u"FormContent");
  FormInactiveColor = GetColor(GroupForm, u"TextColorInactive");
  FormTextShadowColor = GetColor(GroupForm, u"TextShadowColor");
  // Never less than 1: a missing property gives 0 and is raised to 1, a -2 becomes 1 as well, and
  // a 3 stays 3. The value comes from the full caption and not from the small one.
  FormCaptionDelta = std::max(GetIntegerPropertyValue(FormFrames[1][bTop], u"FontDelta", 0), 1);
}

void TqxSkinInfo::LookUpDocking() {
  DockControlHideBarButtons = GetElement(GroupDocking, u"TabHeaderAutoHideBar");
  DockControlTabButtonHorz = GetElement(GroupDocking, u"TabButtonHorz");
  DockControlTabButtonVert = GetElement(GroupDocking, u"TabButtonVert");
  DockControlTabHeader = GetElement(GroupDocking, u"TabHeader");
  DockControlTabHeaderBackground = GetElement(GroupDocking, u"TabHeaderBackground");
  DockControlTabHeaderCloseButton = GetElement(GroupDocking, u"TabHeaderCloseButton");
  DockControlTabHeaderLine = GetElement(GroupDocking, u"TabHeaderLine");
  DockControlWindowButton = GetElement(GroupDocking, u"DockWindowButton");
  DockControlWindowButtonGlyphs = GetElement(GroupDocking, u"DockWindowButtonGlyphs");
  DockControlHideBar = GetElement(GroupDocking, u"AutoHideBar");
  DockControlHideBarLeft = GetElement(GroupDocking, u"AutoHideBarLeft");
  DockControlHideBarRight = GetElement(GroupDocking, u"AutoHideBarRight");
  DockControlHideBarBottom = GetElement(GroupDocking, u"AutoHideBarBottom");
  DockControlCaption = GetElement(GroupDocking, u"DockWindowCaption");
  DockControlBorder = GetElement(GroupDocking, u"DockWindowBorder");
  GetColors(DockControlTabTextColor, GroupDocking, {u"TabHeaderTextColor", u"TabHeaderTextColorActive"});
  DockControlCaptionNonFocusedTextColor = GetColorValue(DockControlCaption, u"InactiveCaptionTextColor");
  // The position in this list is the meaning of the index in DockControlIndents: 0 down, 1
  // sideways, 2 up. The loop counts by the size of the field, so the list needs at least as many
  // names as the field has entries.
  const char16_t* const indents[] = {u"ActiveTabHeaderDownGrow", u"ActiveTabHeaderHGrow",
                                     u"ActiveTabHeaderUpGrow"};
  for (std::size_t i = 0; i < DockControlIndents.size(); ++i)
    DockControlIndents[i] = GetIntegerPropertyValue(GroupDocking, indents[i], 0);
}

void TqxSkinInfo::LookUpEditors() {
  BreadcrumbEditButton = GetElement(GroupEditors, u"BreadcrumbEditButton");
  BreadcrumbEditButtonsAreaSeparator = GetElement(GroupEditors, u"BreadcrumbEditButtonsAreaSeparator");
  BreadcrumbEditDropDownButton = GetElement(GroupEditors, u"BreadcrumbEditDropDownButton");
  BreadcrumbEditNodeButton = GetElement(GroupEditors, u"BreadcrumbEditNodeButton");
  BreadcrumbEditNodeSplitButtonLeft = GetElement(GroupEditors, u"BreadcrumbEditNodeSplitButtonLeft");
  BreadcrumbEditNodeSplitButtonRight = GetElement(GroupEditors, u"BreadcrumbEditNodeSplitButtonRight");
  BreadcrumbEditProgressChunk = GetElement(GroupEditors, u"BreadcrumbEditProgressChunk");
  BreadcrumbEditProgressChunkOverlay = GetElement(GroupEditors, u"BreadcrumbEditProgressChunkOverlay");
  BreadcrumbEditProgressChunkPadding = GetRectProperty(GroupEditors, u"BreadcrumbEditProgressChunkPadding");
  BreadcrumbEditButtonMergeBorders = GetBooleanValue(BreadcrumbEditButton, u"MergeBorders");
  GetColors(BreadcrumbEditBackgroundColors, GroupEditors,
            {u"BreadcrumbEditBackgroundColor", u"BreadcrumbEditBackgroundFocusedColor",
             u"BreadcrumbEditBackgroundHotColor", u"BreadcrumbEditBackgroundDisabledColor"});
  GetColors(BreadcrumbEditBordersColors, GroupEditors,
            {u"BreadcrumbEditBorderColor", u"BreadcrumbEditBorderFocusedColor",
             u"BreadcrumbEditBorderHotColor", u"BreadcrumbEditBorderDisabledColor"});

  ButtonElements = GetElement(GroupCommon, u"Button");
  ExpandButton = GetElement(GroupGrid, u"PlusMinus");
  ButtonDisabled = GetColor(ButtonElements, u"DisabledText");
  FooterCell = GetElement(GroupGrid, u"FooterCell");
  FooterPanel = GetElement(GroupGrid, u"FooterPanel");

  for (std::size_t i = 0; i < CalcEditButtonTextColors.size(); ++i) {
    // The index runs over the calculator's buttons in blocks: 0 to 2 editing, 3 to 6 memory, 7 to
    // 18 digits, 19 to 22 arithmetic and 23 upwards scientific. Button 6 fails the test for 3,
    // passes the one for 7 and gets the memory colour. The buttons of a block share one colour
    // object. A button inserted in the middle moves all bounds behind it.
    const char16_t* name = i < 3    ? u"CalcEditEditingOperationTextColor"
                           : i < 7  ? u"CalcEditMemoryOperationTextColor"
                           : i < 19 ? u"CalcEditDigitTextColor"
                           : i < 23 ? u"CalcEditArithmeticOperationTextColor"
                                    : u"CalcEditScientificOperationTextColor";
    CalcEditButtonTextColors[i] = GetColor(GroupEditors, name);
  }
  CalendarDayTextColor = GetColor(GroupEditors, u"CalendarDayTextColor");
  CalendarHolidayTextColor = GetColor(GroupEditors, u"CalendarHolidayTextColor");
  CalendarInactiveDayTextColor = GetColor(GroupEditors, u"CalendarInactiveDayTextColor");
  CalendarSelectedDayTextColor = GetColor(GroupEditors, u"CalendarSelectedDayTextColor");
  CalendarSelectedDayColor = GetColor(GroupEditors, u"CalendarSelectedDayColor");
  CalendarSeparatorColor = GetColor(GroupEditors, u"CalendarSeparatorColor");
  CalendarTodayFrameColor = GetColor(GroupEditors, u"CalendarTodayFrameColor");
  CalendarTodayTextColor = GetColor(GroupEditors, u"CalendarTodayTextColor");

  CheckboxElement = GetElement(GroupEditors, u"Checkbox");
  GetElements(ClockElements, GroupEditors, {u"ClockFace", u"ClockGlass"});
  GetElements(LabelLine, GroupEditors, {u"LabelLine", u"LabelLineVert"});
  BevelShapeColor1 = GetColor(GroupEditors, u"BevelShapeColor1");
  BevelShapeColor2 = GetColor(GroupEditors, u"BevelShapeColor2");
  ZoomInButton = GetElement(GroupEditors, u"ZoomInButton");
  ZoomOutButton = GetElement(GroupEditors, u"ZoomOutButton");
  GetElements(EditButtonElements, GroupEditors, {u"EditorButton", u"CloseButton"});
  // A name that occurs twice finds the same element again, so indices 2 and 3 share one picture,
  // and index 0 is the element that EditButtonElements holds at index 1.
  GetElements(EditButtonGlyphs, GroupEditors,
              {u"CloseButton", u"ComboButtonGlyph", u"EditorButton", u"EditorButton", u"SpinUpGlyph",
               u"SpinDownGlyph", u"SpinLeftGlyph", u"SpinRightGlyph"});
  EditButtonMergeBorders = GetBooleanValue(EditButtonElements[0], u"MergeBorders");
  GetElements(SliderArrow, GroupEditors,
              {u"SliderArrowTop", u"SliderArrowBottom", u"SliderArrowLeft", u"SliderArrowRight"});
}

void TqxSkinInfo::LookUpGroupBox() {
  GroupBoxClient = GetElement(GroupCommon, u"GroupPanelNoBorder");
  GroupExpandButton = GetElement(GroupCommon, u"GroupExpandButton");
  const char16_t* const frames[] = {u"GroupPanelTop", u"GroupPanelBottom", u"GroupPanelLeft",
                                    u"GroupPanelRight", u"GroupPanel"};
  // Position 4 has no caption element of its own.
  const char16_t* const captions[] = {u"GroupPanelCaptionTop", u"GroupPanelCaptionBottom",
                                      u"GroupPanelCaptionLeft", u"GroupPanelCaptionRight", u""};
  for (std::size_t i = 0; i < GroupBoxElements.size(); ++i) {
    GroupBoxElements[i] = GetElement(GroupCommon, frames[i]);
    // Only positions 0 to 3 may get a placeholder. At position 4 false is passed, so a caption
    // that isn't found stays null, and with it the tail size and the text padding read from it in
    // the next two lines.
    GroupBoxCaptionElements[i] = GetElement(GroupCommon, captions[i], i < 4);
    GroupBoxCaptionTailSizes[i] = GetIntegerProperty(GroupBoxCaptionElements[i], u"TailSize");
    GroupBoxCaptionTextPadding[i] = GetIntegerProperty(GroupBoxCaptionElements[i], u"TextPadding");
  }
}

void TqxSkinInfo::LookUpGrid() {
  GridLine = GetElement(GroupGrid, u"GridLine");
  GridFixedLine = GetElement(GroupGrid, u"GridFixedLine");
  GetElements(VGridLine, GroupVGrid, {u"GridLine", u"BandBorder"});
  VGridCategory = GetElement(GroupVGrid, u"Category");
  VGridRowHeader = GetElement(GroupVGrid, u"RowHeader");
  CardViewSeparator = GetElement(GroupGrid, u"CardSeparator");
  GridGroupByBox = GetElement(GroupGrid, u"GridGroupPanel");
  GridGroupRow = GetElement(GroupGrid, u"GroupRow");
  TqxSkinElement* group_row = GetElement(GroupGrid, u"GroupRow");
  // These colours are optional: a group row without them leaves the fields null, and no default is
  // put in here.
  GridGroupRowStyleOffice11ContentColor = GetColor(group_row, u"Office11ContentColor");
  GridGroupRowStyleOffice11SeparatorColor = GetColor(group_row, u"Office11SeparatorColor");
  GridGroupRowStyleOffice11TextColor = GetColor(group_row, u"Office11TextColor");

  GalleryBackground = GetElement(GroupEditors, u"GalleryBackground");
  GalleryGroup = GetElement(GroupEditors, u"GalleryGroup");
  GalleryItem = GetElement(GroupEditors, u"GalleryItem");
  GalleryItemGlyphFrame = GetElement(GroupEditors, u"GalleryItemGlyphFrame");
  IndicatorImages = GetElement(GroupGrid, u"IndicatorImages");
}

void TqxSkinInfo::LookUpNavigation() {
  NavBarBackgroundColor = GetElement(GroupNavBar, u"Background");
  NavBarGroupClient = GetElement(GroupNavBar, u"GroupClient");
  NavBarItem = GetElement(GroupNavBar, u"Item");
  NavBarGroupHeader = GetElement(GroupNavBar, u"GroupHeader");
  GetElements(NavBarGroupButtons, GroupNavBar, {u"GroupOpenButton", u"GroupCloseButton"});

  NavPaneCollapseButton = GetElement(GroupNavPane, u"CollapseButton");
  NavPaneCollapsedGroupClient = GetElement(GroupNavPane, u"CollapsedGroupClient");
  NavPaneExpandButton = GetElement(GroupNavPane, u"ExpandButton");
  NavPaneFormBorder = GetElement(GroupNavPane, u"PopupBorder");
  NavPaneFormSizeGrip = GetElement(GroupNavPane, u"PopupSizeGrip");
  GetElements(NavPaneGroupButton, GroupNavPane, {u"GroupButton", u"GroupButtonSelected"});
  NavPaneGroupCaption = GetElement(GroupNavPane, u"Caption");
  NavPaneSplitter = GetElement(GroupNavPane, u"Splitter");
  GetElements(NavPaneScrollButtons, GroupNavPane, {u"ScrollUpButton", u"ScrollDownButton"});
  NavPaneOverflowPanel = GetElement(GroupNavPane, u"OverflowPanel");
  NavPaneOverflowPanelItem = GetElement(GroupNavPane, u"OverflowPanelItem");
  NavPaneOverflowPanelExpandedItem = GetElement(GroupNavPane, u"OverflowPanelExpandItem");
  NavPaneGroupClient = GetElement(GroupNavPane, u"GroupClient");
  NavPaneItem = GetElement(GroupNavPane, u"Item");
  NavPaneSelectedItem = GetElement(GroupNavPane, u"ItemSelected");
  // The property is kept and not its number, so a reader can tell a skin that sets no height,
  // which gives null, from one that sets 0. The font size below works alike.
  NavPaneCaptionHeight = GetIntegerProperty(NavPaneGroupCaption, u"Height");
  NavPaneCaptionFontSize = GetIntegerProperty(NavPaneGroupCaption, u"FontSize");
  // Read without marking it used.
  NavPaneOffsetGroupBorders =
      GroupNavPane
          ? property_as<TqxSkinBooleanProperty>(GroupNavPane->GetPropertyByName(u"OverlapGroupBorders"))
          : nullptr;

  NavigatorButton = GetElement(GroupEditors, u"NavigatorButton");
  NavigatorGlyphs = GetElement(GroupEditors, u"Navigator");
  NavigatorGlyphsVert = GetElement(GroupEditors, u"NavigatorVert");
}

void TqxSkinInfo::LookUpScheduler() {
  GetElements(SchedulerTimeGridHeader, GroupScheduler, {u"TimeGridHeader", u"TimeGridHeaderSelected"});
  SchedulerTimeLine = GetElement(GroupScheduler, u"DefaultTimeLine");
  SchedulerTimeRuler = GetElement(GroupScheduler, u"Ruler");
  SchedulerMoreButton = GetElement(GroupScheduler, u"MoreButton");
  GetElements(SchedulerAppointment, GroupScheduler, {u"AppointmentRightBorder", u"Appointment"});
  // Colour and size of the border are taken from index 1, the plain Appointment element. The line
  // that fills SchedulerAppointment must stay above, and swapping its two names would read both
  // from the other element.
  SchedulerAppointmentBorder = GetColor(SchedulerAppointment[1], u"SeparatorColor");
  SchedulerAppointmentBorderSize = GetIntegerProperty(SchedulerAppointment[1], u"BorderSize");
  GetElements(SchedulerAllDayArea, GroupScheduler, {u"AllDayArea", u"AllDayAreaSelected"});
  SchedulerCurrentTimeIndicator = GetElement(GroupScheduler, u"CurrentTimeIndicator");
  GetElements(SchedulerAppointmentShadow, GroupScheduler,
              {u"AppointmentBottomShadow", u"AppointmentRightShadow"});
  SchedulerAppointmentMask = GetElement(GroupScheduler, u"AppointmentMask");
  SchedulerGroup = GetElement(GroupScheduler, u"Group");
  SchedulerMilestone = GetElement(GroupScheduler, u"Milestone");
  GetElements(SchedulerNavigationButtons, GroupScheduler, {u"NavButtonPrev", u"NavButtonNext"});
  GetElements(SchedulerNavigationButtonsArrow, GroupScheduler,
              {u"NavButtonPrevArrow", u"NavButtonNextArrow"});
  SchedulerTimeGridCurrentTimeIndicator = GetElement(GroupScheduler, u"TimeGridCurrentTimeIndicator");
  SchedulerNavigatorColor = GetColor(GroupScheduler, u"NavigatorColor");
  // The names count from 1 and are padded to two digits: index 0 asks for ResourceColor01 and
  // index 11 for ResourceColor12. Colours the skin doesn't have stay null.
  for (std::size_t i = 0; i < SchedulerResourceColors.size(); ++i)
    SchedulerResourceColors[i] = GetColor(GroupScheduler, Format(u"ResourceColor%0.2d", {int(i + 1)}));
}

void TqxSkinInfo::LookUpPageControl() {
  Header = GetElement(GroupCommon, u"Header");
  HeaderSpecial = GetElement(GroupCommon, u"HeaderSpecial");
  SortGlyphs = GetElement(GroupCommon, u"SortShape");
  GetElements(FilterButtons, GroupGrid, {u"FilterButton", u"FilterButtonActive"});
  SmartFilterButton = GetElement(GroupGrid, u"SmartFilterButton");
  FilterPanel = GetElement(GroupGrid, u"GridFilterPanel");

  PageControlHeader = GetElement(GroupTabs, u"TabHeader");
  PageControlButton = GetElement(GroupTabs, u"TabButton");
  PageControlButtonHorz = GetElement(GroupTabs, u"TabButtonHorz");
  PageControlButtonVert = GetElement(GroupTabs, u"TabButtonVert");
  PageControlHeaderButton = GetElement(GroupTabs, u"TabHeaderButton");
  PageControlCloseButton = GetElement(GroupTabs, u"TabHeaderCloseButton");
  PageControlPane = GetElement(GroupTabs, u"TabPane");
  // TkxPCSkinPainter::GetSkinIndent hands out these values by number, so the order here is a
  // contract: 0 and 1 are the row indents, 2 to 4 the growth of the selected header, 5 the growth
  // of the others, 6 and 7 the down growth for bottom and right. A new indent belongs at the end,
  // where it moves no existing index, and the field has to grow with it. Missing properties give
  // 0.
  const char16_t* const indents[] = {u"RowIndentFar",
                                     u"RowIndentNear",
                                     u"SelectedHeaderDownGrow",
                                     u"SelectedHeaderHGrow",
                                     u"SelectedHeaderUpGrow",
                                     u"HeaderDownGrow",
                                     u"HeaderDownGrowBottomRight",
                                     u"SelectedHeaderDownGrowBottomRight"};
  for (std::size_t i = 0; i < PageControlIndents.size(); ++i)
    PageControlIndents[i] = GetIntegerPropertyValue(GroupTabs, indents[i], 0);

  GetElements(ProgressBarElements, GroupEditors,
              {u"ProgressBorder", u"ProgressBorderVert", u"ProgressChunk", u"ProgressChunkVert"});
  RadioGroupButton = GetElement(GroupEditors, u"RadioButton");
}

void TqxSkinInfo::LookUpScrollBars() {
  // Ten objects, also when the lookups run twice without being finalized in between.
  FreeScrollBarElements();
  // Without a skin the slots stay null and no objects are made. The test is needed here because
  // the loop below would otherwise create ten objects with no element, whose Draw paints nothing.
  if (!FSkin) return;
  struct part_info {
    bool Horizontal;
    TkxScrollBarPart Part;
    const char16_t* Element;
    int ImageIndex;
  };
  // Each row gives a slot, an element and a picture. The four line parts share ScrollButton and
  // differ in the picture, 0 to 3, while the two page parts of a direction use the same element
  // and picture 0. The row with true, sbpLineDown and 3 ends up in
  // ScrollBar_Elements[1][sbpLineDown] and draws picture 3 unless the caller of Draw names another
  // index. A part added here needs a slot in that array.
  static const part_info parts[] = {
      {false, sbpLineUp, u"ScrollButton", 0},       {false, sbpLineDown, u"ScrollButton", 1},
      {true, sbpLineUp, u"ScrollButton", 2},        {true, sbpLineDown, u"ScrollButton", 3},
      {false, sbpThumbnail, u"ScrollThumbVert", 0}, {true, sbpThumbnail, u"ScrollThumbHorz", 0},
      {false, sbpPageUp, u"ScrollContentVert", 0},  {false, sbpPageDown, u"ScrollContentVert", 0},
      {true, sbpPageUp, u"ScrollContentHorz", 0},   {true, sbpPageDown, u"ScrollContentHorz", 0}};
  for (const part_info& p : parts)
    ScrollBar_Elements[p.Horizontal][p.Part] =
        NewObject<TqxSkinScrollInfo>(GetElement(GroupCommon, p.Element), p.ImageIndex, p.Part);
}

void TqxSkinInfo::LookUpRibbon() {
  TqxSkinControlGroup* g = GroupRibbon;
  RibbonApplicationBackground = GetElement(g, u"AppMenuBackground");
  RibbonApplicationButton = GetElement(g, u"FormAppButton");
  RibbonApplicationButton2010 = GetElement(g, u"FormAppButton2010");
  RibbonApplicationFooterBackground = GetElement(g, u"AppMenuBackgroundBottom");
  RibbonApplicationHeaderBackground = GetElement(g, u"AppMenuBackgroundTop");
  // Asked for without a placeholder, as are RibbonBackstageViewTabArrow and
  // RibbonFormCaptionRibbonHidden further down. Null means the skin has no such element, and code
  // that draws it has to test for that.
  RibbonExtraPanePinButtonGlyph = GetElement(g, u"AppMenuExtraPanePinButtonGlyph", false);
  RibbonExtraPaneButton = GetElement(g, u"AppMenuExtraPaneButton");
  RibbonBackstageView = GetElement(g, u"BackstageViewBackground");
  RibbonBackstageViewImage = GetElement(g, u"BackstageViewImage");
  RibbonBackstageViewMenu = GetElement(g, u"BackstageViewMenuBackground");
  RibbonBackstageViewMenuButton = GetElement(g, u"BackstageViewMenuButton");
  RibbonBackstageViewTab = GetElement(g, u"BackstageViewTabHeader");
  RibbonBackstageViewTabArrow = GetElement(g, u"BackstageViewTabHeaderArrow", false);
  RibbonCollapsedToolBarBackground = GetElement(g, u"TabGroupCollapsed");
  RibbonCollapsedToolBarGlyphBackground = GetElement(g, u"TabGroupCollapsedBox");
  RibbonFormCaption = GetElement(g, u"FormCaption");
  RibbonFormCaptionRibbonHidden = GetElement(g, u"FormCaptionRibbonHidden", false);
  RibbonFormContent = GetElement(g, u"FormContent");
  // Bottom, left and right keep the same order, the form's frame at 0 and the dialog's at 1, so a
  // single index selects a matching set from the three fields.
  GetElements(RibbonFormBottom, g, {u"FormFrameBottom", u"DialogFrameBottom"});
  GetElements(RibbonFormLeft, g, {u"FormFrameLeft", u"DialogFrameLeft"});
  GetElements(RibbonFormRight, g, {u"FormFrameRight", u"DialogFrameRight"});
  RibbonMinimizeButtonGlyph = GetElement(g, u"MinimizeButtonGlyph");
  RibbonTab = GetElement(g, u"Tab");
  RibbonTabPanel = GetElement(g, u"TabPanel");
  RibbonTabPanelGroupButton = GetElement(g, u"TabGroupButton");
  RibbonTabSeparatorLine = GetElement(g, u"TabSeparatorLine");
  RibbonTabGroup = GetElement(g, u"TabGroup");
  RibbonTabGroupHeader = GetElement(g, u"TabGroupCaption");
  RibbonTabGroupItemsSeparator = GetElement(g, u"TabGroupItemsSeparator");
  RibbonGalleryBackground = GetElement(g, u"DropDownGalleryBackground");
  RibbonGalleryButtonDown = GetElement(g, u"InRibbonGalleryButtonDown");
  RibbonGalleryButtonDropDown = GetElement(g, u"InRibbonGalleryButtonDropDown");
  RibbonGalleryButtonUp = GetElement(g, u"InRibbonGalleryButtonUp");
  RibbonGalleryGroupCaption = GetElement(g, u"DropDownGalleryGroupHeader");
  RibbonGalleryPane = GetElement(g, u"InRibbonGalleryPane");
  RibbonGallerySizingPanel = GetElement(g, u"DropDownGallerySizePanel");
  RibbonGallerySizeGrips = GetElement(g, u"DropDownGallerySizeGrip");
  RibbonHeaderBackground = GetElement(g, u"TabBackground");
  RibbonHeaderBackgroundOnGlass = GetElement(g, u"TabBackgroundOnGlass");
  RibbonSmallButton = GetElement(g, u"Button");
  RibbonSplitButtonLeft = GetElement(g, u"SplitButtonLeft");
  RibbonSplitButtonRight = GetElement(g, u"SplitButtonRight");
  RibbonKeyTip = GetElement(g, u"KeyTip");
  RibbonLargeButton = GetElement(g, u"LargeButton");
  RibbonLargeSplitButtonTop = GetElement(g, u"LargeSplitButtonTop");
  RibbonLargeSplitButtonBottom = GetElement(g, u"LargeSplitButtonBottom");
  RibbonButtonArrow = GetElement(g, u"ButtonArrow");
  RibbonButtonGroup = GetElement(g, u"ButtonGroup");
  RibbonStatusBarBackground = GetElement(g, u"StatusBarBackground");
  RibbonStatusBarButton = GetElement(g, u"StatusBarButton");
  RibbonStatusBarSeparator = GetElement(g, u"StatusBarSeparator");
  GetElements(RibbonQuickToolbar, g, {u"QATAboveBackground", u"QATInRibbonBackground"});
  RibbonQuickToolbarBelow = GetElement(g, u"QATBelowBackground");
  RibbonQuickToolbarButtonGlyph = GetElement(g, u"QATButtonGlyph");
  RibbonQuickToolbarDropDown = GetElement(g, u"QATOverflow");
  RibbonQuickToolbarGlyph = GetElement(g, u"QATCustomizeButton");
  RibbonButtonGroupButton = GetElement(g, u"ButtonGroupButton");
  RibbonButtonGroupSeparator = GetElement(g, u"ButtonGroupSeparator");
  RibbonButtonGroupSplitButtonLeft = GetElement(g, u"ButtonGroupSplitButtonLeft");
  RibbonButtonGroupSplitButtonRight = GetElement(g, u"ButtonGroupSplitButtonRight");
  // The right button comes first: index 0 scrolls right and index 1 left.
  GetElements(RibbonGroupScroll, g, {u"TabGroupRightScrollButton", u"TabGroupLeftScrollButton"});
  RibbonContextualTabLabel = GetElement(g, u"ContextualTabLabel");
  RibbonContextualTabLabelOnGlass = GetElement(g, u"ContextualTabLabelOnGlass");
  RibbonContextualTabSeparator = GetElement(g, u"ContextualTabSeparator");
  RibbonContextualTabHeader = GetElement(g, u"ContextualTabHeader");
  RibbonContextualTabPanel = GetElement(g, u"ContextualTabPanel");

  // Both properties are read from the toolbar elements found above, index 0 for the toolbar above
  // the ribbon and 1 for the one inside it. RibbonQuickToolbarBelow is not part of the array and
  // is not asked for them.
  for (std::size_t i = 0; i < RibbonQuickToolbar.size(); ++i) {
    RibbonQATCustomizeButtonOutsizeQAT[i] =
        GetBooleanProperty(RibbonQuickToolbar[i], u"DisplayCustomizeButtonOutsideQAT");
    RibbonQATIndentBeforeCustomizeButton[i] =
        GetIntegerProperty(RibbonQuickToolbar[i], u"IndentBeforeCustomizeButton");
  }
  RibbonCaptionFontDelta = GetIntegerProperty(RibbonFormCaption, u"FontDelta");
  RibbonSpaceBetweenTabGroups = GetIntegerProperty(g, u"SpaceBetweenTabGroups");
  RibbonTabHeaderDownGrowIndent = GetIntegerProperty(g, u"TabHeaderDownGrow");
  RibbonTabPanelBottomIndent = GetIntegerProperty(RibbonTabPanel, u"BottomIndent");
  RibbonTabAeroSupport = GetBooleanProperty(g, u"TabAeroSupport");

  RibbonEditorBackground = GetColor(g, u"EditorBackground");
  RibbonExtraPaneColor = GetColor(g, u"AppMenuExtraPaneColor");
  RibbonExtraPaneHeaderSeparator = GetColor(g, u"AppMenuExtraPaneHeaderSeparator");
  RibbonContextualTabLabelShadowColor = GetColor(RibbonContextualTabLabel, u"TextShadowColor");
  // The two entries come from different places: the inactive colour is a named property, and the
  // other is the caption element's own text colour.
  RibbonCaptionText[0] = GetColorValue(RibbonFormCaption, u"TextColorInactive");
  RibbonCaptionText[1] = GetTextColorField(RibbonFormCaption);
  // Here the order is turned round: the element's own colour stands at 0 and the named colour of
  // the selected tab at 1. The contextual tab header below follows the same pattern.
  RibbonTabText[0] = GetTextColorField(RibbonTab);
  RibbonTabText[1] = GetColorValue(RibbonTab, u"TextColorSelected");
  RibbonTabTextHot = GetColorValue(RibbonTab, u"TextColorHot");
  RibbonContextualTabHeaderText[0] = GetTextColorField(RibbonContextualTabHeader);
  RibbonContextualTabHeaderText[1] = GetColorValue(RibbonContextualTabHeader, u"TextColorSelected");
  RibbonContextualTabHeaderTextHot = GetColorValue(RibbonContextualTabHeader, u"TextColorHot");
  // A copy, so it has to stay below the line that sets RibbonCaptionText[0]. The skin is asked for
  // a document name colour of its own at index 1 only.
  RibbonDocumentNameTextColor[0] = RibbonCaptionText[0];
  RibbonDocumentNameTextColor[1] = GetColorValue(RibbonFormCaption, u"DocumentNameTextColor");
  RibbonStatusBarTextSelected = GetColorValue(RibbonStatusBarButton, u"TextColorSelected");
  RibbonButtonText[0] = GetTextColorField(RibbonSmallButton);
  // The disabled colour is a property of the ribbon group and not of the button element that
  // supplies index 0.
  RibbonButtonText[1] = GetColorValue(g, u"ButtonDisabled");
}

void TqxSkinInfo::LookUpOthers() {
  SizeGrip = GetElement(GroupCommon, u"SizeGrip");
  GetElements(Splitter, GroupCommon, {u"Splitter", u"SplitterHorz"});
  GetElements(TrackBarTrack, GroupEditors, {u"TrackBarTrackVert", u"TrackBarTrack"});
  // Indices 0 to 2 are the vertical thumbs and 3 to 5 the horizontal ones, each in the order up,
  // plain, both. The horizontal thumb for both sides is thus 3 + 2 = 5. The track above keeps the
  // vertical one first as well.
  GetElements(TrackBarThumb, GroupEditors,
              {u"TrackBarThumbVertUp", u"TrackBarThumbVert", u"TrackBarThumbVertBoth", u"TrackBarThumbUp",
               u"TrackBarThumb", u"TrackBarThumbBoth"});
  TrackBarTickColor = GetColor(GroupEditors, u"TrackBarTickColor");

  ScreenTipWindow = GetElement(GroupBars, u"ScreenTipWindow");
  ScreenTipSeparator = GetElement(GroupBars, u"ScreenTipSeparator");
  ScreenTipItem = GetColor(ScreenTipWindow, u"ScreenTipItem");
  ScreenTipTitleItem = GetColor(ScreenTipWindow, u"ScreenTipTitleItem");

  TileControlActionBar = GetElement(GroupTileControl, u"ActionBar");
  TileControlBackground = GetElement(GroupTileControl, u"Background");
  TileControlItem = GetElement(GroupTileControl, u"Item");
  TileControlVirtualGroup = GetElement(GroupTileControl, u"VirtualGroup");
  TileControlTitle = GetElement(GroupTileControl, u"Title");
  TileControlTabHeader = GetElement(GroupTileControl, u"TabHeader");
  TileControlSelectionFocusedColor = GetColorValue(GroupTileControl, u"SelectionFocusedColor");
  TileControlSelectionHotColor = GetColorValue(GroupTileControl, u"SelectionHotColor");
  TileControlTitleFontDelta = GetIntegerPropertyValue(TileControlTitle, u"FontDelta", 0);
  TileControlTabHeaderFontDelta = GetIntegerPropertyValue(TileControlTabHeader, u"FontDelta", 0);

  PrintingPageBorder = GetElement(GroupPrintingSystem, u"PageBorder");
  PrintingPreviewBackground = GetElement(GroupPrintingSystem, u"PreviewBackground");

  LayoutViewItem = GetElement(GroupGrid, u"LayoutViewItem");
  GetElements(LayoutViewRecordElements, GroupGrid,
              {u"LayoutViewRecordTop", u"LayoutViewRecordBottom", u"LayoutViewRecordLeft",
               u"LayoutViewRecordRight", u"LayoutViewRecord"});
  const char16_t* const captions[] = {u"LayoutViewRecordCaptionTop", u"LayoutViewRecordCaptionBottom",
                                      u"LayoutViewRecordCaptionLeft", u"LayoutViewRecordCaptionRight", u""};
  for (std::size_t i = 0; i < LayoutViewRecordCaptionElements.size(); ++i) {
    // As with the group boxes, position 4 passes false, so a caption that isn't found there stays
    // null and its tail size too.
    LayoutViewRecordCaptionElements[i] = GetElement(GroupGrid, captions[i], i < 4);
    LayoutViewRecordCaptionTailSizes[i] = GetIntegerProperty(LayoutViewRecordCaptionElements[i], u"TailSize");
  }
  LayoutViewRecordExpandButton = GetElement(GroupGrid, u"LayoutViewRecordExpandButton");
  const char16_t* const kinds[] = {u"Group",     u"GroupWithoutBorders",     u"TabbedGroup",
                                   u"RootGroup", u"RootGroupWithoutBorders", u"Item"};
  for (std::size_t i = 0; i < LayoutViewElementPadding.size(); ++i) {
    // Two names are put together for each kind: index 1 asks for
    // LayoutViewGroupWithoutBordersPadding and LayoutViewGroupWithoutBordersSpacing. A rectangle
    // the skin doesn't define stays null, which differs from one with four zeros.
    LayoutViewElementPadding[i] = GetRectProperty(GroupGrid, u"LayoutView" + String(kinds[i]) + u"Padding");
    LayoutViewElementSpacing[i] = GetRectProperty(GroupGrid, u"LayoutView" + String(kinds[i]) + u"Spacing");
  }
}

void TqxSkinInfo::LookUpColors() {
  GetColors(EditorTextColors, GroupEditors,
            {u"TextColor", u"TextDisabledColor", u"TextInactiveColor", u"TextReadOnlyColor"});
  GetColors(EditorBackgroundColors, GroupEditors,
            {u"BackgroundColor", u"BackgroundDisabledColor", u"BackgroundInactiveColor",
             u"BackgroundReadOnlyColor"});
  HyperLinkTextColor = GetColor(GroupEditors, u"HyperLinkTextColor");
  GetColors(ProgressBarTextColors, GroupEditors,
            {u"ProgressBarEmptyTextColor", u"ProgressBarFilledTextColor"});

  // From here to SelectionTextColor the colours belong to the skin as a whole. They need no group,
  // and those the skin lacks stay null.
  ContainerBorderColor = GetSkinColor(u"ContainerBorderColor");
  ContainerHighlightBorderColor = GetSkinColor(u"ContainerHighlightBorderColor");
  ContentColor = GetSkinColor(u"ContentColor");
  ContentEvenColor = GetSkinColor(u"ContentEvenColor");
  ContentOddColor = GetSkinColor(u"ContentOddColor");
  ContentTextColor = GetSkinColor(u"ContentTextColor");
  DockControlHideBarTextColor[0] = GetSkinColor(u"DockControlHiddenBarTextColor");
  DockControlHideBarTextColor[1] = GetSkinColor(u"DockControlHiddenBarTextHotColor");
  HeaderBackgroundColor = GetSkinColor(u"HeaderBackgroundColor");
  HeaderBackgroundTextColor = GetSkinColor(u"HeaderBackgroundTextColor");
  TreeListGridLineColor = GetSkinColor(u"TreeListGridLineColor");
  TreeListTreeLineColor = GetSkinColor(u"TreeListTreeLineColor");
  LayoutControlColor = GetSkinColor(u"LayoutControlColor");
  SelectionColor = GetSkinColor(u"SelectionColor");
  SelectionTextColor = GetSkinColor(u"SelectionTextColor");

  // The tab text colours are properties of the header element, not of its group. A colour that the
  // element lacks stays null, so code that draws tab text needs a default of its own for each of
  // the four.
  TabTextColor = GetColor(PageControlHeader, u"TextColor");
  TabTextColorActive = GetColor(PageControlHeader, u"TextColorSelected");
  TabTextColorDisabled = GetColor(PageControlHeader, u"TextColorDisabled");
  TabTextColorHot = GetColor(PageControlHeader, u"TextColorHot");
}
