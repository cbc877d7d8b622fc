/*
 * Links styles, style collections, sheets and repositories to each other and keeps those links
 * right while they change, load and die. A change starts in a style, reaches the collections
 * listening to it, and goes on through DoChanged to the collection's own hook and, if the
 * collection belongs to a sheet, to the collections that use that sheet. Lookup runs the other
 * way, from a collection's own entries to its sheet and on to the sheet behind that. The links are
 * plain pointers held at both ends, so an object takes itself off the other side's list before it
 * goes. Go through SetValue, SetStyleSheet and SetStyleRepository, which update both ends
 * together.
 */
#include "controls/kxStyles.h"

#include <algorithm>

#include "platform/framework/Consts.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Filer.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

namespace {

// Keeps the order of arrival and leaves the list alone if the item is already there, so one later
// erase is enough to end the link.
template <class T> bool add_once(std::vector<T*>& AList, T* AItem) {
  if (std::find(AList.begin(), AList.end(), AItem) != AList.end()) return false;
  AList.push_back(AItem);
  return true;
}

template <class T> int position_of(const std::vector<T*>& AList, const T* AItem) {
  auto at = std::find(AList.begin(), AList.end(), AItem);
  return at == AList.end() ? -1 : static_cast<int>(at - AList.begin());
}

// Serves lists of raw pointers and of unique_ptr alike: dereferencing and taking the address gives
// a plain pointer in both cases, and the list keeps its ownership. With three items, 0 to 2 are
// accepted, while -1 and 3 raise EListError.
template <class T> auto item_at(const std::vector<T>& AList, int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(AList.size()))
    throw EListError(Consts::SListIndexError, {AIndex});
  return &*AList[AIndex];
}

// Null is a valid answer meaning "no repository"; only a parent of another type raises.
TkxStyleRepository* repository_parent(TComponent* AParent) {
  if (!AParent) return nullptr;
  auto* repository = dynamic_cast<TkxStyleRepository*>(AParent);
  if (!repository) throw EInvalidCast(SInvalidCast);
  return repository;
}

// The flag decides whether a value is written to the stream, not a comparison of the value with
// its default.
bool is_stored(TObject* AStyle, TkxStyleValue AValue) {
  return static_cast<TkxStyle*>(AStyle)->GetAssignedValues().Contains(AValue);
}

} // namespace

// --- TkxCustomStyle -------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomStyle) {}

TkxCustomStyle::TkxCustomStyle(TComponent* AOwner) : TComponent(AOwner) {}

// The listeners have already been told in BeforeDestruction, while the object was still whole;
// only the repository's list entry is left to remove.
TkxCustomStyle::~TkxCustomStyle() {
  if (FStyleRepository) FStyleRepository->RemoveStyle(this);
}

void TkxCustomStyle::BeforeDestruction() {
  inherited::BeforeDestruction();
  // The list is read afresh on each pass because a listener normally removes itself, and perhaps
  // others, during the call.
  while (!FListeners.empty()) {
    IkxStyleChangeListener* listener = FListeners.back();
    listener->HandleStyleRemoval(this);
    // Each listener should have left by now; one that stayed would keep this loop from ending.
    std::erase(FListeners, listener);
  }
}

void TkxCustomStyle::ReadState(TReader* AReader) {
  inherited::ReadState(AReader);
  // Read outside a repository (under the form itself), the style stays without one.
  SetStyleRepository(dynamic_cast<TkxStyleRepository*>(AReader->GetParent()));
}

TComponent* TkxCustomStyle::GetParentComponent() { return FStyleRepository; }

void TkxCustomStyle::SetParentComponent(TComponent* AParent) {
  // While loading, ReadState sets the repository from the reader's parent instead.
  if (GetComponentState().Contains(csLoading)) return;
  SetStyleRepository(repository_parent(AParent));
}

void TkxCustomStyle::AddListener(IkxStyleChangeListener* AListener) { add_once(FListeners, AListener); }

void TkxCustomStyle::RemoveListener(IkxStyleChangeListener* AListener) { std::erase(FListeners, AListener); }

void TkxCustomStyle::Changed() {
  // A listener may remove itself or others during the call, so the size is tested again before
  // each access. With three listeners, if the one at 2 removes itself and its neighbour at 1,
  // position 1 is skipped and position 0 is still told.
  for (std::size_t i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->HandleStyleChange(this);
}

int TkxCustomStyle::GetIndex() const { return FStyleRepository ? FStyleRepository->StyleIndexOf(this) : -1; }

// Leaves the old repository's list before entering the new one, so a style is not listed in two
// repositories at once. Null just takes it out.
void TkxCustomStyle::SetStyleRepository(TkxStyleRepository* AValue) {
  if (AValue == FStyleRepository) return;
  if (FStyleRepository) FStyleRepository->RemoveStyle(this);
  FStyleRepository = AValue;
  if (FStyleRepository) FStyleRepository->AddStyle(this);
}

// --- TkxStyle -------------------------------------------------------------------------------

KX_CLASS_INFO(TkxStyle) {
  C.Property(u"AssignedValues", &TkxStyle::GetAssignedValues, &TkxStyle::SetAssignedValues);
  C.Property(u"Color", &TkxStyle::GetColor, &TkxStyle::SetColor).Stored([](TObject* AStyle) {
    return is_stored(AStyle, svColor);
  });
  C.Property(u"Bitmap", &TkxStyle::GetBitmap, &TkxStyle::SetBitmap).Stored([](TObject* AStyle) {
    return is_stored(AStyle, svBitmap);
  });
  C.Property(u"Font", &TkxStyle::GetFont, &TkxStyle::SetFont).Stored([](TObject* AStyle) {
    return is_stored(AStyle, svFont);
  });
  C.Property(u"TextColor", &TkxStyle::GetTextColor, &TkxStyle::SetTextColor).Stored([](TObject* AStyle) {
    return is_stored(AStyle, svTextColor);
  });
}

// The change handlers are attached only after each object is made, so creation itself reports
// nothing.
TkxStyle::TkxStyle(TComponent* AOwner)
    : TkxCustomStyle(AOwner), FBitmap(NewObject<TBitmap>()), FFont(nullptr) {
  FBitmap->OnChange = TNotifyEvent(this, &TkxStyle::BitmapChanged);
  try {
    FFont = NewObject<TFont>();
  } catch (...) {
    // A constructor that throws does not get its destructor run, so the bitmap has to be freed by
    // hand here.
    FBitmap->Free();
    throw;
  }
  FFont->OnChange = TNotifyEvent(this, &TkxStyle::FontChanged);
}

TkxStyle::~TkxStyle() {
  FFont->Free();
  FBitmap->Free();
}

// The setters report as they go, so listeners may hear several changes for one Assign. If the
// source has only svColor set, copying the font can still add svFont on the way; the final step
// brings the flags back to svColor alone.
void TkxStyle::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxStyle*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  SetBitmap(source->GetBitmap());
  SetColor(source->GetColor());
  SetFont(source->GetFont());
  SetTextColor(source->GetTextColor());
  // Last, so that the flags end exactly as the source's whatever the setters included.
  SetAssignedValues(source->GetAssignedValues());
}

// Scales the height by M / D and keeps its sign: -12 going from 96 to 144 becomes -18.
void TkxStyle::RescaleToDPI(int M, int D) { FFont->SetHeight(MulDiv(FFont->GetHeight(), M, D)); }

void TkxStyle::RestoreDefaults() {
  FAssignedValues = {};
  // Emptied without its own report: the listeners hear of the whole reset once.
  TNotifyEvent handler = FBitmap->OnChange;
  // With the handler attached, emptying the bitmap would run BitmapChanged and so call Changed an
  // extra time, with the colours not yet reset.
  FBitmap->OnChange = nullptr;
  try {
    FBitmap->Assign(nullptr);
  } catch (...) {
    // The handler goes back on the failing path too; otherwise later bitmap changes would no
    // longer reach the flags or the listeners.
    FBitmap->OnChange = handler;
    throw;
  }
  FBitmap->OnChange = handler;
  // The fields are written directly because SetColor and SetTextColor would each send their own
  // report.
  FColor = clDefault;
  FTextColor = clDefault;
  Changed();
}

void TkxStyle::SetAssignedValues(TkxStyleValues AValue) {
  if (AValue == FAssignedValues) return;
  FAssignedValues = AValue;
  Changed();
}

// Shared by both colours; AField is a reference to the field to change. Setting red stores it and
// includes the flag, and setting clDefault afterwards excludes the flag again. An equal value
// returns early and leaves the flags as they are.
void TkxStyle::SetColorValue(TColor& AField, TkxStyleValue AFlag, TColor AValue) {
  if (AField == AValue) return;
  AField = AValue;
  if (AValue == clDefault)
    FAssignedValues.Exclude(AFlag);
  else
    FAssignedValues.Include(AFlag);
  Changed();
}

void TkxStyle::SetColor(TColor AValue) { SetColorValue(FColor, svColor, AValue); }

void TkxStyle::SetTextColor(TColor AValue) { SetColorValue(FTextColor, svTextColor, AValue); }

// Runs for SetBitmap and for direct edits of the bitmap alike, so the flag follows the content:
// assigning null empties the bitmap and clears svBitmap.
void TkxStyle::BitmapChanged(TObject*) {
  if (FBitmap->GetEmpty())
    FAssignedValues.Exclude(svBitmap);
  else
    FAssignedValues.Include(svBitmap);
  Changed();
}

// A font has no empty state to test, so svFont is cleared only by SetAssignedValues or
// RestoreDefaults.
void TkxStyle::FontChanged(TObject*) {
  FAssignedValues.Include(svFont);
  Changed();
}

// --- TkxCustomStyles ------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomStylesItem) {}

KX_CLASS_INFO(TkxCustomStyles) {}

TkxCustomStyles::TkxCustomStyles(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {}

TkxCustomStyles::~TkxCustomStyles() {
  // Must come first: it silences DoChanged, so the clean-up below calls no hook of a derived class
  // that is already gone and does not report to the owning sheet. DeleteAll then leaves the
  // styles' listener lists, and the last step leaves the sheet's list.
  FDestroying = true;
  DeleteAll();
  SetStyleSheet(nullptr);
}

void TkxCustomStyles::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxCustomStyles*>(ASource)) SetStyleSheet(source->GetStyleSheet());
}

TkxCustomStylesItem* TkxCustomStyles::GetItem(int AIndex) const { return item_at(FItems, AIndex); }

// With entries at 2, 5 and 9, a search for 6 looks at 5, then at 9, and ends with low at 2, the
// position where 6 keeps the order. On an empty list APosition is 0.
bool TkxCustomStyles::Find(int AIndex, int& APosition) const {
  int low = 0;
  int high = GetCount() - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int index = FItems[middle]->Index;
    if (index < AIndex)
      low = middle + 1;
    else if (index > AIndex)
      high = middle - 1;
    else {
      APosition = middle;
      return true;
    }
  }
  APosition = low;
  return false;
}

// Recurses along the sheets until an entry is found or a collection has no sheet. It ends because
// IsValidStyleSheet refuses a sheet that would make the chain circular.
TkxCustomStyle* TkxCustomStyles::GetValue(int AIndex) {
  int position;
  if (Find(AIndex, position)) return FItems[position]->Item;
  if (!FStyleSheet) return nullptr;
  auto* owner = dynamic_cast<TComponent*>(GetOwner());
  if (owner && owner->GetComponentState().Contains(csWriting)) return nullptr;
  return FStyleSheet->GetStyles()->GetValue(AIndex);
}

void TkxCustomStyles::SetValue(int AIndex, TkxCustomStyle* AStyle) {
  if (AStyle && !AStyle->GetName().empty()) {
    // A form that descends from the style's form takes its own style of that name.
    TPersistent* top = this;
    while (TPersistent* owner = top->GetOwner()) top = owner;
    auto* topComponent = dynamic_cast<TComponent*>(top);
    TComponent* styleOwner = AStyle->GetOwner();
    if (topComponent && styleOwner && topComponent != styleOwner &&
        topComponent->InheritsFrom(styleOwner->ClassType()))
      AStyle = dynamic_cast<TkxCustomStyle*>(topComponent->FindComponent(AStyle->GetName()));
  }
  // Compares with the effective style, sheet included, so choosing the style that the sheet
  // already supplies makes no entry of its own.
  if (AStyle == GetValue(AIndex)) return;
  int position;
  if (Find(AIndex, position)) {
    TkxCustomStyle* previous = FItems[position]->Item;
    if (AStyle) {
      FItems[position]->Item = AStyle;
      AStyle->AddListener(this);
    } else
      FItems.erase(FItems.begin() + position);
    // Runs after the entry was replaced or erased, because ReleaseStyle looks for remaining uses
    // in the list and would otherwise find the old one.
    ReleaseStyle(previous);
  } else {
    if (!AStyle) return;
    // Find left the insertion point in position, which keeps the entries sorted for the binary
    // search. The collection does not own the style, only the entry.
    FItems.insert(FItems.begin() + position, std::make_unique<TkxCustomStylesItem>(AIndex, AStyle));
    AStyle->AddListener(this);
  }
  DoChanged(AIndex);
}

// Call it once the entry is out of the list. With one style at 1 and 4, removing 1 keeps the
// listener and removing 4 drops it.
void TkxCustomStyles::ReleaseStyle(TkxCustomStyle* AStyle) {
  // A style set at several index values keeps telling this collection until the last goes.
  for (const auto& item : FItems)
    if (item->Item == AStyle) return;
  AStyle->RemoveListener(this);
}

void TkxCustomStyles::Delete(int APosition) {
  // Index and style are copied out first, since the erase destroys the item. The style itself
  // lives on. A position out of range raises in GetItem before anything changes.
  TkxCustomStylesItem* item = GetItem(APosition);
  int index = item->Index;
  TkxCustomStyle* style = item->Item;
  FItems.erase(FItems.begin() + APosition);
  ReleaseStyle(style);
  DoChanged(index);
}

// Goes from the end and checks the position again, because DoChanged inside Delete can run code
// that removes further entries.
void TkxCustomStyles::DeleteAll() {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (i < GetCount()) Delete(i);
}

void TkxCustomStyles::ResetStyles() {
  // The count is taken once because SetValue shrinks the list. With entries at 0, 1 and 2, a live
  // count would stop the loop after 1 and leave 2 in place.
  int count = GetCount();
  for (int i = 0; i < count; ++i) SetValue(i, nullptr);
}

// One report for each index value that holds the style, so a style used at 1 and 4 gives two.
void TkxCustomStyles::HandleStyleChange(TkxCustomStyle* ASender) {
  for (int i = 0; i < GetCount(); ++i)
    if (FItems[i]->Item == ASender) DoChanged(FItems[i]->Index);
}

// Deleting the last entry for the style also removes the listener through ReleaseStyle, as the
// interface demands. Going backwards keeps the positions still to visit unmoved by the erases.
void TkxCustomStyles::HandleStyleRemoval(TkxCustomStyle* ASender) {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (i < GetCount() && FItems[i]->Item == ASender) Delete(i);
}

// The own hook runs first, then the owning sheet passes the index on to its users, whose DoChanged
// may lead to further sheets.
void TkxCustomStyles::DoChanged(int AIndex) {
  if (FDestroying) return;
  Changed(AIndex);
  if (FOwnerStyleSheet) FOwnerStyleSheet->Changed(AIndex);
}

bool TkxCustomStyles::IsValidStyleSheet(TkxCustomStyleSheet* AStyleSheet) {
  if (!AStyleSheet) return true;
  // The collection classes must be identical, not merely related, because the index values have
  // meaning only within one class.
  if (AStyleSheet == FOwnerStyleSheet || AStyleSheet->GetStylesClass().Class() != ClassType()) return false;
  // Only a sheet's own collection can close a cycle. If sheet B already falls back to A, giving A
  // the sheet B walks from B to A, meets the owner and is refused.
  if (FOwnerStyleSheet)
    for (TkxCustomStyleSheet* sheet = AStyleSheet->GetStyles()->GetStyleSheet(); sheet;
         sheet = sheet->GetStyles()->GetStyleSheet())
      if (sheet == FOwnerStyleSheet) return false;
  return true;
}

// Sheets holding 1, 3 and then 3, 5 add 1, 3, 5 to an empty list. Calling it for the old and the
// new chain with one list therefore reports a shared index value once.
void TkxCustomStyles::CollectChain(TkxCustomStyleSheet* ASheet, std::vector<int>& AValues) {
  for (TkxCustomStyleSheet* sheet = ASheet; sheet; sheet = sheet->GetStyles()->GetStyleSheet())
    for (const auto& item : sheet->GetStyles()->FItems)
      if (std::find(AValues.begin(), AValues.end(), item->Index) == AValues.end())
        AValues.push_back(item->Index);
}

void TkxCustomStyles::SetStyleSheet(TkxCustomStyleSheet* AStyleSheet) {
  if (AStyleSheet == FStyleSheet || !IsValidStyleSheet(AStyleSheet)) return;
  std::vector<int> changed;
  if (FStyleSheet) {
    FStyleSheet->RemoveStyles(this);
    if (!FDestroying) CollectChain(FStyleSheet, changed);
  }
  // The old chain was gathered before this point, and the reports wait until the new sheet is
  // linked, so a hook that calls GetValue sees the final state. Index values hidden by an own
  // entry are reported as well.
  FStyleSheet = AStyleSheet;
  if (FStyleSheet) {
    FStyleSheet->AddStyles(this);
    CollectChain(FStyleSheet, changed);
  }
  for (int index : changed) DoChanged(index);
}

// --- TkxCustomStyleSheet --------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomStyleSheet) {
  C.Property(u"Caption", &TkxCustomStyleSheet::GetCaption, &TkxCustomStyleSheet::SetCaption)
      .Stored([](TObject* ASheet) { return !static_cast<TkxCustomStyleSheet*>(ASheet)->FCaption.empty(); });
}

TkxCustomStyleSheet::TkxCustomStyleSheet(TComponent* AOwner)
    : TkxComponent(AOwner), FBuiltIn(IsDesigning()) {}

// FStyles is null until this has run, so the collection must not be used in a constructor.
void TkxCustomStyleSheet::AfterConstruction() {
  inherited::AfterConstruction();
  // Here, not in the constructor, so that the most derived class chooses the collection's class.
  FStyles = GetStylesClass().Create(static_cast<TPersistent*>(this));
  // This link makes DoChanged report to the sheet and lets IsValidStyleSheet recognise the sheet
  // itself.
  FStyles->FOwnerStyleSheet = this;
}

TkxCustomStyleSheet::~TkxCustomStyleSheet() {
  // The users are detached while FStyles still exists, because SetStyleSheet reads the leaving
  // sheet's collection to find which index values to report. The erase makes sure the list shrinks
  // even if a user was not linked back to this sheet.
  while (!FStylesList.empty()) {
    TkxCustomStyles* user = FStylesList.back();
    user->SetStyleSheet(nullptr);
    std::erase(FStylesList, user);
  }
  if (FStyleRepository) FStyleRepository->RemoveStyleSheet(this);
  TObject::Free(FStyles);
}

// A derived sheet overrides this to name its own collection class; AfterConstruction, CopyFrom and
// the sheet check rely on the answer.
TkxCustomStylesClass TkxCustomStyleSheet::GetStylesClass() const { return TkxCustomStyles::StaticClass(); }

void TkxCustomStyleSheet::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomStyleSheet*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // GetCaption falls back to the name, so a source called Sheet1 without a caption passes on
  // "Sheet1". The source's entries are not taken over; CopyFrom does that.
  SetCaption(source->GetCaption());
  SetStyles(source->GetStyles());
}

void TkxCustomStyleSheet::ReadState(TReader* AReader) {
  inherited::ReadState(AReader);
  SetStyleRepository(dynamic_cast<TkxStyleRepository*>(AReader->GetParent()));
}

TComponent* TkxCustomStyleSheet::GetParentComponent() { return FStyleRepository; }

void TkxCustomStyleSheet::SetParentComponent(TComponent* AParent) {
  if (GetComponentState().Contains(csLoading)) return;
  SetStyleRepository(repository_parent(AParent));
}

void TkxCustomStyleSheet::AddStyles(TkxCustomStyles* AStyles) { add_once(FStylesList, AStyles); }

void TkxCustomStyleSheet::RemoveStyles(TkxCustomStyles* AStyles) { std::erase(FStylesList, AStyles); }

void TkxCustomStyleSheet::Changed(int AIndex) {
  for (std::size_t i = 0; i < FStylesList.size(); ++i) FStylesList[i]->DoChanged(AIndex);
  // The changed entry may have brought in or dropped a style with another owner, which alters what
  // GetFakeComponentLinks gathers.
  UpdateFakeLinks();
}

// Merges into the own entries: index values the source lacks stay as they were, and styles that
// get replaced are not freed. A style the source uses at two index values becomes two separate
// copies.
void TkxCustomStyleSheet::CopyFrom(TkxCustomStyleSheet* AStyleSheet) {
  if (!AStyleSheet || AStyleSheet->GetStylesClass() != GetStylesClass()) return;
  TkxCustomStyles* source = AStyleSheet->GetStyles();
  for (int i = 0; i < source->GetCount(); ++i) {
    TkxCustomStylesItem* entry = source->GetItem(i);
    TkxCustomStyleClass styleClass(entry->Item->ClassType());
    // The copy has the class of the original. With a repository it is listed there and owned by
    // the repository's owner; otherwise the sheet's owner owns it.
    TkxCustomStyle* style = FStyleRepository
                                ? FStyleRepository->CreateItemEx(styleClass, FStyleRepository->GetOwner())
                                : styleClass.Create(GetOwner());
    try {
      style->Assign(entry->Item);
    } catch (...) {
      // Freeing the half-made copy also takes it off the repository's list, through its
      // destructor.
      style->Free();
      throw;
    }
    FStyles->SetValue(entry->Index, style);
  }
}

String TkxCustomStyleSheet::GetCaption() const { return FCaption.empty() ? GetName() : FCaption; }

void TkxCustomStyleSheet::SetCaption(const String& AValue) {
  if (AValue == FCaption) return;
  // A caption equal to the name, ignoring case, is kept as empty, so it follows a later renaming
  // and is not stored. For a sheet named Sheet1, "SHEET1" leaves the caption reading Sheet1.
  FCaption = CompareText(AValue, GetName()) == 0 ? String() : AValue;
}

int TkxCustomStyleSheet::GetIndex() const {
  return FStyleRepository ? FStyleRepository->StyleSheetIndexOf(this) : -1;
}

void TkxCustomStyleSheet::SetStyleRepository(TkxStyleRepository* AValue) {
  if (AValue == FStyleRepository) return;
  if (FStyleRepository) FStyleRepository->RemoveStyleSheet(this);
  FStyleRepository = AValue;
  if (FStyleRepository) FStyleRepository->AddStyleSheet(this);
}

// BuiltIn is no declared property, so it is streamed by this pair of methods, which must read and
// write the same single boolean. The stored value replaces the one the constructor set.
void TkxCustomStyleSheet::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  AFiler->DefineProperty(u"BuiltIn", TReaderProc(this, &TkxCustomStyleSheet::ReadBuiltIn),
                         TWriterProc(this, &TkxCustomStyleSheet::WriteBuiltIn), true);
}

void TkxCustomStyleSheet::ReadBuiltIn(TReader* AReader) { FBuiltIn = AReader->ReadBoolean(); }

void TkxCustomStyleSheet::WriteBuiltIn(TWriter* AWriter) { AWriter->WriteBoolean(FBuiltIn); }

// Gathers the other owners whose styles this sheet uses, each once; styles with the sheet's own
// owner or with none add nothing.
void TkxCustomStyleSheet::GetFakeComponentLinks(TList* AList) {
  TComponent* owner = GetOwner();
  if (!owner) return;
  for (int i = 0; i < FStyles->GetCount(); ++i) {
    TComponent* styleOwner = FStyles->GetItem(i)->Item->GetOwner();
    if (styleOwner && styleOwner != owner && AList->IndexOf(styleOwner) < 0) AList->Add(styleOwner);
  }
}

// --- TkxStyleRepository ---------------------------------------------------------------------

KX_CLASS_INFO(TkxStyleRepository) {
  C.Property(u"Scalable", &TkxStyleRepository::GetScalable, &TkxStyleRepository::SetScalable).Default(false);
}

TkxStyleRepository::TkxStyleRepository(TComponent* AOwner) : TkxScalableComponent(AOwner) {
  // Must agree with the default declared for the property: a value equal to that default is left
  // out of the stream, so a loaded repository keeps what is set here.
  SetScalable(false);
}

// The styles go first, while the listed sheets still exist to drop their entries. Owner does not
// matter: a listed style owned by the form is freed as well.
TkxStyleRepository::~TkxStyleRepository() {
  Clear();
  ClearStyleSheets();
}

TkxCustomStyle* TkxStyleRepository::CreateItem(TkxCustomStyleClass AStyleClass) {
  return CreateItemEx(AStyleClass, this);
}

// AOwner and the repository are separate ties: the owner governs lifetime and streaming, the
// repository only lists the style. SetStyleRepository sets the style's pointer and adds it to the
// list in one step.
TkxCustomStyle* TkxStyleRepository::CreateItemEx(TkxCustomStyleClass AStyleClass, TComponent* AOwner) {
  TkxCustomStyle* style = AStyleClass.Create(AOwner);
  style->SetStyleRepository(this);
  return style;
}

TkxCustomStyleSheet* TkxStyleRepository::CreateStyleSheet(TkxCustomStyleSheetClass AStyleSheetClass) {
  return CreateStyleSheetEx(AStyleSheetClass, this);
}

TkxCustomStyleSheet* TkxStyleRepository::CreateStyleSheetEx(TkxCustomStyleSheetClass AStyleSheetClass,
                                                            TComponent* AOwner) {
  TkxCustomStyleSheet* sheet = AStyleSheetClass.Create(AOwner);
  sheet->SetStyleRepository(this);
  return sheet;
}

// Each object leaves the list in its own destruction.
void TkxStyleRepository::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

void TkxStyleRepository::ClearStyleSheets() {
  while (!FStyleSheets.empty()) FStyleSheets.back()->Free();
}

// Changes the list only and leaves the style's own pointer alone; SetStyleRepository is the call
// that keeps the two in step.
void TkxStyleRepository::AddStyle(TkxCustomStyle* AStyle) { add_once(FItems, AStyle); }

void TkxStyleRepository::RemoveStyle(TkxCustomStyle* AStyle) { std::erase(FItems, AStyle); }

void TkxStyleRepository::AddStyleSheet(TkxCustomStyleSheet* AStyleSheet) {
  add_once(FStyleSheets, AStyleSheet);
}

void TkxStyleRepository::RemoveStyleSheet(TkxCustomStyleSheet* AStyleSheet) {
  std::erase(FStyleSheets, AStyleSheet);
}

int TkxStyleRepository::StyleIndexOf(const TkxCustomStyle* AStyle) const {
  return position_of(FItems, AStyle);
}

int TkxStyleRepository::StyleSheetIndexOf(const TkxCustomStyleSheet* AStyleSheet) const {
  return position_of(FStyleSheets, AStyleSheet);
}

TkxCustomStyle* TkxStyleRepository::GetItem(int AIndex) const { return item_at(FItems, AIndex); }

TkxCustomStyleSheet* TkxStyleRepository::GetStyleSheet(int AIndex) const {
  return item_at(FStyleSheets, AIndex);
}

// Styles come before sheets, and objects with another owner are passed over. One made by
// CreateItem belongs to the repository itself, so it is not handed out when the form is the root.
void TkxStyleRepository::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->GetOwner() == ARoot) AProc(FItems[i]);
  for (std::size_t i = 0; i < FStyleSheets.size(); ++i)
    if (FStyleSheets[i]->GetOwner() == ARoot) AProc(FStyleSheets[i]);
}

void TkxStyleRepository::RescaleToDPI(int M, int D) {
  inherited::RescaleToDPI(M, D);
  // Sheets are left out because they hold no sizes, only references to styles.
  for (std::size_t i = 0; i < FItems.size(); ++i) FItems[i]->RescaleToDPI(M, D);
}

// --- the unit -------------------------------------------------------------------------------

const TqxUnit kxStylesUnit = {u"kxStyles",
                              [] {
                                // Places the three base classes and their descendants in the class
                                // group of TControl.
                                StartClassGroup(TControl::StaticClass());
                                for (TClass group :
                                     {TkxCustomStyle::StaticClass(), TkxCustomStyleSheet::StaticClass(),
                                      TkxStyleRepository::StaticClass()})
                                  GroupDescendentsWith(group, TControl::StaticClass());
                                // Only the concrete style class is registered here, and the
                                // closing step below takes back just that one.
                                RegisterClasses({TkxStyle::StaticClass()});
                              },
                              [] { UnRegisterClass(TkxStyle::StaticClass()); }};
