/*
 * Keeps painters in one name-sorted list and holds the drawing resources they share in file-level
 * pointers, which live from initialize to finalize. Registering looks the name up, takes the
 * painter over, sorts, and then passes to Changed, which refreshes the root look-and-feel and its
 * dependants before it tells the listeners. Removal takes the same path with the painter already
 * out of the list but not yet freed, so a refresh can no longer find it. Lookups by style or name
 * scan that list from the front. The unit record at the end carries the start and stop routines,
 * and the accessors hand out null or empty values outside that span.
 */
#include "controls/kxLookAndFeelPaintersManager.h"

#include <algorithm>

#include "controls/kxLookAndFeelPaintersFlat.h"
#include "controls/kxLookAndFeelPaintersNative.h"
#include "controls/kxLookAndFeelPaintersOffice11.h"
#include "controls/kxLookAndFeelPaintersStandard.h"
#include "controls/kxLookAndFeelPaintersUltraFlat.h"
#include "controls/kxLookAndFeels.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/winnls.h"
#include "platform/win/winuser.h"

namespace {

TkxLookAndFeelPaintersManager* manager = nullptr;
TSize check_button_glyph_size;
TImageList* indicator_images = nullptr;
std::array<TBitmap*, 2> scroll_bar_patterns = {};
TkxSystemPaletteChangedNotifier* palette_notifier = nullptr;
TkxRadioButtonImageList* radio_button_images = nullptr;

TkxCustomLookAndFeelPainter* painter_of(void* AItem) {
  return static_cast<TkxCustomLookAndFeelPainter*>(AItem);
}

} // namespace

int ComparePaintersByName(TkxCustomLookAndFeelPainter* APainter1, TkxCustomLookAndFeelPainter* APainter2) {
  String name1 = APainter1->LookAndFeelName(), name2 = APainter2->LookAndFeelName();
  // CompareStringW answers 1, 2 or 3, so taking away CSTR_EQUAL (2) leaves the -1, 0 or 1 that the
  // sort callback has to return.
  return CompareStringW(LOCALE_USER_DEFAULT, 0, name1.c_str(), static_cast<int>(name1.size()), name2.c_str(),
                        static_cast<int>(name2.size())) -
         CSTR_EQUAL;
}

// --- the manager ---------------------------------------------------------------------------------

KX_CLASS_INFO(TkxLookAndFeelPaintersManager) {}

TkxLookAndFeelPaintersManager::TkxLookAndFeelPaintersManager() : FPainters(NewObject<TkxObjectList>(true)) {}

// Listeners are held by bare pointer and are only forgotten here. Painters still in the list go
// without a PainterUnregistered call, since Changed is not run.
TkxLookAndFeelPaintersManager::~TkxLookAndFeelPaintersManager() {
  FListeners.clear();
  FreeAndNil(FPainters);
}

void TkxLookAndFeelPaintersManager::AddListener(IkxLookAndFeelPainterListener* AListener) {
  // Null is ignored, and a listener added twice is kept once, so it hears each change once and a
  // single RemoveListener ends it.
  if (AListener && std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TkxLookAndFeelPaintersManager::RemoveListener(IkxLookAndFeelPainterListener* AListener) {
  std::erase(FListeners, AListener);
}

bool TkxLookAndFeelPaintersManager::Register(TkxPainterOwner APainter) {
  if (!APainter) return false;
  TkxCustomLookAndFeelPainter* existing = nullptr;
  // Only the name has to be unique. Several painters may share a style, and the lookup by style
  // then depends on the sort below.
  if (GetPainter(APainter->LookAndFeelName(), existing)) return false; // APainter goes with its owner
  TkxCustomLookAndFeelPainter* painter = APainter.release();
  FPainters->Add(painter);
  // Sorted before Changed runs, so that look-and-feels and listeners that search the list during
  // the notice already meet the final order.
  FPainters->Sort([](void* A, void* B) { return ComparePaintersByName(painter_of(A), painter_of(B)); });
  Changed(painter, true);
  return true;
}

bool TkxLookAndFeelPaintersManager::Unregister(const String& AName) {
  TkxCustomLookAndFeelPainter* painter = nullptr;
  if (!GetPainter(AName, painter)) return false;
  // Extract gives the painter back without freeing it. It must leave the list before Changed, or a
  // refreshing look-and-feel could pick it again just before it dies.
  FPainters->Extract(painter);
  TkxPainterOwner owner(painter); // freed once everybody has been told
  Changed(painter, false);
  return true;
}

// On false APainter keeps the value it came with, so callers set it to null first, as the
// overloads that return a pointer do.
bool TkxLookAndFeelPaintersManager::GetPainter(TkxLookAndFeelStyle AStyle,
                                               TkxCustomLookAndFeelPainter*& APainter) {
  for (void* item : FPainters->List())
    if (painter_of(item)->LookAndFeelStyle() == AStyle) {
      APainter = painter_of(item);
      return true;
    }
  return false;
}

bool TkxLookAndFeelPaintersManager::GetPainter(const String& AName, TkxCustomLookAndFeelPainter*& APainter) {
  for (void* item : FPainters->List())
    if (SameText(painter_of(item)->LookAndFeelName(), AName)) {
      APainter = painter_of(item);
      return true;
    }
  return false;
}

TkxCustomLookAndFeelPainter* TkxLookAndFeelPaintersManager::GetPainter(TkxLookAndFeelStyle AStyle) {
  TkxCustomLookAndFeelPainter* result = nullptr;
  GetPainter(AStyle, result);
  return result;
}

TkxCustomLookAndFeelPainter* TkxLookAndFeelPaintersManager::GetPainter(const String& AName) {
  TkxCustomLookAndFeelPainter* result = nullptr;
  GetPainter(AName, result);
  return result;
}

void TkxLookAndFeelPaintersManager::Changed(TkxCustomLookAndFeelPainter* APainter, bool ARegistered) {
  // With no root there is nothing to refresh, and the listeners are still told.
  if (TkxLookAndFeel* root = GetRootLookAndFeel()) {
    root->Refresh();
    // A look-and-feel that assigns all its values hears nothing of the root's refresh, yet must
    // not keep a painter that is about to be freed.
    root->RefreshPaintersOfDependants();
  }
  // Runs from the last listener to the first, so one that removes itself does not shift those
  // still to come. The size is tested again because a callback may remove several: if listener 2
  // of 0..2 removes all three, indexes 1 and 0 are skipped.
  for (std::size_t i = FListeners.size(); i-- > 0;) {
    if (i >= FListeners.size()) continue;
    if (ARegistered)
      FListeners[i]->PainterRegistered(APainter);
    else
      FListeners[i]->PainterUnregistered(APainter);
  }
}

// --- shared resources ----------------------------------------------------------------------------

TkxLookAndFeelPaintersManager* PaintersManager() { return manager; }
TSize CheckButtonGlyphSize() { return check_button_glyph_size; }
TImageList* IndicatorImages() { return indicator_images; }
const std::array<TBitmap*, 2>& ScrollBarPatternBitmaps() { return scroll_bar_patterns; }

TkxRadioButtonImageList* RadioButtonImagesInstance() {
  if (!radio_button_images) radio_button_images = NewObject<TkxRadioButtonImageList>();
  return radio_button_images;
}

void UpdateScrollBarCheckerBitmaps() {
  // Existing bitmaps are painted over and not replaced, so pointers taken from
  // ScrollBarPatternBitmaps stay good after a colour change.
  for (TBitmap*& bitmap : scroll_bar_patterns)
    if (!bitmap) bitmap = NewObject<TBitmap>(8, 8);
  TCanvas* normal = scroll_bar_patterns[0]->GetCanvas();
  TCanvas* pressed = scroll_bar_patterns[1]->GetCanvas();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Equal parity of column and row gives a one-pixel checkerboard: (0,0) and (1,1) take the
      // first colour, (1,0) and (0,1) the second.
      bool same = (x & 1) == (y & 1);
      normal->SetPixel(x, y, same ? clBtnFace : clBtnHighlight);
      pressed->SetPixel(x, y, same ? clBlack : cl3DDkShadow);
    }
}

namespace {

// The painters' own palette notifier: the radio-button images take the new system colours.
class TSystemPaletteChangedNotifier : public TkxSystemPaletteChangedNotifier {
  KX_CLASS(TSystemPaletteChangedNotifier, TkxSystemPaletteChangedNotifier)
  using TkxSystemPaletteChangedNotifier::TkxSystemPaletteChangedNotifier;
  void NotifyPaletteChanged() override {
    // A palette change does not create the images; only an existing set is made again, before the
    // inherited notice goes on.
    if (radio_button_images) radio_button_images->Reset();
    TkxSystemPaletteChangedNotifier::NotifyPaletteChanged();
  }
};

// The order of the names is the order of the image indexes, so a name may not be moved or inserted
// on its own.
void load_indicator_images() {
  static const char16_t* const kNames[] = {u"KX_ARROWBITMAP",    u"KX_EDITBITMAP",       u"KX_INSERTBITMAP",
                                           u"KX_MULTIDOTBITMAP", u"KX_MULTIARROWBITMAP", u"KX_FILTERBITMAP"};
  TBitmap scratch;
  for (const char16_t* name : kNames) {
    scratch.LoadFromResourceName(GetModuleHandleW(nullptr), name);
    // The first bitmap fixes the cell size of the list. White pixels of each bitmap become its
    // transparent part.
    if (!indicator_images) indicator_images = NewObject<TImageList>(scratch.GetWidth(), scratch.GetHeight());
    indicator_images->AddMasked(&scratch, clWhite);
  }
}

void measure_check_button() {
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES));
  // The sheet is divided by its grid: one of 52 x 39 pixels would give glyphs of 13 x 13. If it
  // cannot be loaded or read, the size of the menu check mark stands in.
  BITMAP info{};
  if (bitmap && GetObjectW(bitmap, sizeof info, &info))
    check_button_glyph_size = TSize(info.bmWidth / 4, info.bmHeight / 3);
  else
    check_button_glyph_size = TSize(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
  // A bitmap from LoadBitmapW belongs to the caller, even a system one, and is deleted once
  // measured.
  if (bitmap) DeleteObject(bitmap);
}

// Made in this order; the list keeps them by name: Flat, Native, Office11, Standard, UltraFlat.
void register_built_in_painters() {
  manager->Register(NewPainter<TkxFlatLookAndFeelPainter>());
  manager->Register(NewPainter<TkxOffice11LookAndFeelPainter>());
  manager->Register(NewPainter<TkxStandardLookAndFeelPainter>());
  manager->Register(NewPainter<TkxUltraFlatLookAndFeelPainter>());
  manager->Register(NewPainter<TkxWinXPLookAndFeelPainter>());
}

// The manager comes first because registration goes through it. The painters come last, so the
// shared resources are in place by the time Changed runs for them.
void initialize() {
  manager = NewObject<TkxLookAndFeelPaintersManager>();
  palette_notifier = NewObject<TSystemPaletteChangedNotifier>(true);
  load_indicator_images();
  UpdateScrollBarCheckerBitmaps();
  measure_check_button();
  register_built_in_painters();
}

void finalize() {
  // The notifier goes first, because its palette handler uses the radio-button images freed next.
  FreeAndNil(palette_notifier);
  FreeAndNil(radio_button_images);
  for (TBitmap*& bitmap : scroll_bar_patterns) FreeAndNil(bitmap);
  FreeAndNil(indicator_images);
  FreeAndNil(manager);
}

} // namespace

KX_CLASS_INFO(TSystemPaletteChangedNotifier) {}

const TqxUnit kxLookAndFeelPaintersUnit = {u"kxLookAndFeelPainters", &initialize, &finalize};
