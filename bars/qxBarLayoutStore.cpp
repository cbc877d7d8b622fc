/*
 * Saves and restores the manager's toolbar layout in the registry, an ini file, a stream or an
 * in-memory snapshot, all through one pair of methods. WriteLayoutSections and ReadLayoutSections
 * handle the manager's settings, the item names, the bars and the link lists that items own, each
 * list going through WriteLinksSection and ReadLinksSection. The snapshot taken by
 * SaveStateSnapshot serves bar and usage resets. Reading raises handlers that may free the objects
 * being read, so watches are tested after such steps and reading stops when one has died.
 */
#include "bars/qxBarLayoutStore.h"

#include <algorithm>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Forms.h"
#include "platform/framework/IniFiles.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/Registry.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

namespace {

constexpr int kLayoutVersion = 20120105;
constexpr std::uint64_t kUserDefineBits = 0x0F; // udCaption .. udWidth
constexpr std::uint64_t kViewLevelBits = 0x1F;  // ivlLargeIconWithText .. ivlControlOnly

// The registry path as the store uses it: with a leading and a trailing "\". Empty when the path
// names no key: an empty path, and one of backslashes only, which would be the root of the whole
// registry of the user.
String registry_base(const String& APath) {
  // The path Software\App becomes \Software\App\, so that section names can be appended directly.
  // Callers treat an empty result as nothing to do.
  if (APath.find_first_not_of(u'\\') == String::npos) return String();
  String path = APath;
  if (path.front() != u'\\') path.insert(path.begin(), u'\\');
  if (path.back() != u'\\') path += u'\\';
  return path;
}

// In the registry the manager's settings are values of the base key itself; in an ini file they
// need a section of their own, such as Form1.Manager1.Main.
String section_of_main(const String& ABaseSection, TqxBarStoringKind AKind) {
  return AKind == skReg ? ABaseSection : ABaseSection + u"Main";
}

String bar_section(const String& ABaseSection, int AIndex) {
  return ABaseSection + u"Bar" + IntToStr(AIndex);
}

String link_section(const String& ASection, TqxBarStoringKind AKind, int AIndex) {
  return ASection + StoringKindDelimiter(AKind) + u"ItemLink" + IntToStr(AIndex);
}

// The links an item keeps in the store of its own, with the section suffix they go under:
// sub-items (and their descendants) their own links, buttons those of their drop-down menu.
TqxBarItemLinks* stored_links_of(TqxBarItem* AItem, String& ASuffix) {
  // An unnamed item has no key to be found by again, so its links are not stored.
  if (AItem->GetName().empty()) return nullptr;
  ASuffix = AItem->GetStoreSectionSuffix(String());
  if (ASuffix.empty()) return nullptr;
  if (auto* sub_item = dynamic_cast<TCustomqxBarSubItem*>(AItem)) return sub_item->GetItemLinks();
  if (auto* button = dynamic_cast<TqxBarButton*>(AItem))
    return button->GetDropDownMenu() != nullptr ? button->OwnedItemLinks() : nullptr;
  return nullptr;
}

// How many of the ACount sections AName(0), AName(1), ... the store really holds: a count is
// not trusted beyond the first section that is missing.
template <class F> int present_sections(TCustomIniFile* AIniFile, int ACount, F AName) {
  // Sections 0, 1 and 3 with a count of 5 give 2, as the walk stops at the gap. A zero or negative
  // count gives 0 without a lookup.
  int count = 0;
  while (count < ACount && AIniFile->SectionExists(AName(count))) ++count;
  return count;
}

int stored_bar_count(TCustomIniFile* AIniFile, const String& ABaseSection, TqxBarStoringKind AKind) {
  int count = AIniFile->ReadInteger(section_of_main(ABaseSection, AKind), u"BarCount", 0);
  return present_sections(AIniFile, count, [&](int AIndex) { return bar_section(ABaseSection, AIndex); });
}

// An ordinal of an enumeration of ACount values; anything else leaves the value as it is.
template <class E, class F>
void read_ordinal(TCustomIniFile* AIniFile, const String& ASection, const String& AIdent, E ACurrent,
                  int ACount, F ASetter) {
  // A missing value reads as ACurrent, which then goes through the same range test. The test comes
  // before the cast, so an unknown ordinal never reaches the setter: for four members, 0 to 3 pass
  // while -1 and 4 do not.
  int value = AIniFile->ReadInteger(ASection, AIdent, static_cast<int>(ACurrent));
  if (value >= 0 && value < ACount) ASetter(static_cast<E>(value));
}

// The first byte of a binary value; -1 when the value is missing or empty.
int read_byte(TCustomIniFile* AIniFile, const String& ASection, const String& AIdent) {
  TMemoryStream stream;
  if (AIniFile->ReadBinaryStream(ASection, AIdent, &stream) <= 0) return -1;
  return static_cast<const std::uint8_t*>(stream.GetMemory())[0];
}

void write_byte(TCustomIniFile* AIniFile, const String& ASection, const String& AIdent, std::uint8_t AValue) {
  TBytesStream stream({AValue});
  AIniFile->WriteBinaryStream(ASection, AIdent, &stream);
}

// A dock control of the manager's owner by its name; any other by its name after the names of
// its owners up to the first form.
String dock_control_path(TqxDockControl* ADockControl, TqxBarManager* AManager) {
  // An empty result tells WriteBarSection to leave the value out, as an unnamed control could not
  // be found again.
  if (ADockControl->GetName().empty()) return String();
  String path = ADockControl->GetName();
  if (ADockControl->GetOwner() == AManager->GetOwner()) return path;
  // For a dock control Dock1 in Frame1 on Form2 the walk builds Form2.Frame1.Dock1: each owner
  // goes in front and the form ends it. FindDockControlByPath splits such a path at its first dot.
  for (TComponent* owner = ADockControl->GetOwner(); owner != nullptr && !owner->GetName().empty();
       owner = owner->GetOwner()) {
    path = owner->GetName() + u"." + path;
    if (dynamic_cast<TCustomForm*>(owner) != nullptr) break;
  }
  return path;
}

TComponent* global_component(const String& AName) {
  if (Screen == nullptr) return nullptr;
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (SameText(Screen->GetForm(i)->GetName(), AName)) return Screen->GetForm(i);
  return nullptr;
}

TComponent* nested_component(TComponent* ARoot, const String& APath) {
  TComponent* component = ARoot;
  std::size_t start = 0;
  // Each pass looks up one segment in the component found before. For Frame1.Dock1 the dot is at
  // 6, so Frame1 is found first, then the search goes on at 7 for Dock1. A segment that is not
  // found ends the walk with null, and a null root does so at once.
  while (component != nullptr) {
    std::size_t dot = APath.find(u'.', start);
    component =
        component->FindComponent(APath.substr(start, dot == String::npos ? String::npos : dot - start));
    if (dot == String::npos) break;
    start = dot + 1;
  }
  return component;
}

template <class F> void within_update_of(TqxBarManager* AManager, F AAction) {
  // A handler the action raises may free the manager with its form.
  detail::component_watch manager(AManager);
  AManager->BeginUpdate();
  try {
    AAction();
  } catch (...) {
    if (manager.alive()) AManager->EndUpdate();
    throw;
  }
  if (manager.alive()) AManager->EndUpdate();
}

} // namespace

// --- the manager ----------------------------------------------------------------------------------

String TqxBarManager::GetIniBaseName() {
  // The base ends with a dot so that Main, Items, Bar0 and the item suffixes can follow it:
  // Manager1 on Form1 gives the section Form1.Manager1.Bar0. The walk stops at the first form or
  // at an owner without a name. Renaming either component therefore detaches it from layouts
  // already stored.
  String result = GetName() + u".";
  for (TComponent* owner = GetOwner(); owner != nullptr && !owner->GetName().empty();
       owner = owner->GetOwner()) {
    result = owner->GetName() + u"." + result;
    if (dynamic_cast<TCustomForm*>(owner) != nullptr) break;
  }
  return result;
}

TqxDockControl* TqxBarManager::FindDockControlByPath(const String& APath) {
  if (APath.empty()) return nullptr;
  TComponent* found = nullptr;
  std::size_t dot = APath.find(u'.');
  // A path with a dot starts at a form of the screen; one without is looked up in the manager's
  // owner, matching the two shapes dock_control_path writes.
  if (dot != String::npos) {
    if (TComponent* root = global_component(APath.substr(0, dot)))
      found = nested_component(root, APath.substr(dot + 1));
  } else {
    found = nested_component(GetOwner(), APath);
  }
  auto* dock = dynamic_cast<TqxDockControl*>(found);
  return dock != nullptr && !dock->IsBuiltInDock() ? dock : nullptr;
}

void TqxBarManager::LoadFromRegistry(const String& ARegistryPath) {
  String base = registry_base(ARegistryPath);
  if (base.empty()) return;
  TRegistryIniFile ini(base);
  ReadLayoutSections(&ini, base, skReg);
}

void TqxBarManager::SaveToRegistry(const String& ARegistryPath) {
  String base = registry_base(ARegistryPath);
  if (base.empty()) return;
  TRegistryIniFile ini(base);
  WriteLayoutSections(&ini, base, skReg);
}

void TqxBarManager::LoadFromIniFile(const String& AFileName) {
  if (AFileName.empty() && FIniFileStream == nullptr) return;
  TMemIniFile ini(FIniFileStream != nullptr ? String() : AFileName);
  if (FIniFileStream != nullptr) {
    TStringList lines;
    lines.LoadFromStream(FIniFileStream);
    ini.SetStrings(&lines);
  }
  ReadLayoutSections(&ini, GetIniBaseName(), skIni);
}

void TqxBarManager::SaveToIniFile(const String& AFileName) {
  if (AFileName.empty() && FIniFileStream == nullptr) return;
  // With a file name the object first loads what the file holds, so sections of other managers
  // survive: WriteLayoutSections erases only those under this manager's base name. A stream target
  // starts empty.
  TMemIniFile ini(FIniFileStream != nullptr ? String() : AFileName);
  WriteLayoutSections(&ini, GetIniBaseName(), skIni);
  ini.SetEncoding(TEncoding::UTF8());
  if (FIniFileStream != nullptr) {
    TStringList lines;
    ini.GetStrings(&lines);
    lines.SaveToStream(FIniFileStream, TEncoding::UTF8());
  } else {
    ini.UpdateFile();
  }
}

void TqxBarManager::LoadFromStream(TStream* AStream) {
  // The stream is only borrowed for this call. It must be cleared on both ways out, since a later
  // LoadFromIniFile or SaveToIniFile would otherwise use it in place of its file.
  FIniFileStream = AStream;
  try {
    LoadFromIniFile(String());
  } catch (...) {
    FIniFileStream = nullptr;
    throw;
  }
  FIniFileStream = nullptr;
}

void TqxBarManager::SaveToStream(TStream* AStream) {
  FIniFileStream = AStream;
  try {
    SaveToIniFile(String());
  } catch (...) {
    FIniFileStream = nullptr;
    throw;
  }
  FIniFileStream = nullptr;
}

void TqxBarManager::SaveLayoutOnOwnerDestroy() {
  if (GetDesigning()) return;
  try {
    if (FStoreInRegistry) SaveToRegistry(FRegistryPath);
    if (FStoreInIniFile) SaveToIniFile(FIniFileName);
  } catch (...) {
    // Nothing may keep the form from going: the error is reported, not passed on.
    if (Application != nullptr) Application->HandleException(this);
  }
}

// Writes the present layout into memory for later resets. Taking it again replaces the earlier
// one, because WriteLayoutSections erases the old sections first.
void TqxBarManager::SaveStateSnapshot() {
  if (GetDesigning()) return;
  if (!FSavedState) FSavedState = std::make_unique<TMemIniFile>(String());
  // The flag makes WriteLinkSection add MostRecentlyUsed, which ordinary saves leave out. It has
  // to be cleared after a failure too, or later saves to a file would carry the value.
  FInternalState.Include(bisStateSaving);
  try {
    WriteLayoutSections(FSavedState.get(), GetIniBaseName(), skIni);
  } catch (...) {
    FInternalState.Exclude(bisStateSaving);
    throw;
  }
  FInternalState.Exclude(bisStateSaving);
}

// Bars are matched to the snapshot by exact caption, and the first of equal captions wins. A bar
// renamed since the snapshot gives -1, which the callers take as nothing to restore.
int TqxBarManager::SavedBarIndexByCaption(const String& ACaption) {
  if (!FSavedState) return -1;
  const String base = GetIniBaseName();
  const int count = stored_bar_count(FSavedState.get(), base, skIni);
  for (int i = 0; i < count; ++i)
    if (FSavedState->ReadString(bar_section(base, i), u"Caption", String()) == ACaption) return i;
  return -1;
}

void TqxBarManager::ResetUsageData() {
  if (!FSavedState) return;
  const String base = GetIniBaseName();
  within_update_of(this, [&] {
    for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems)) {
      String suffix;
      if (TqxBarItemLinks* links = stored_links_of(item, suffix))
        links->ReadMostRecentlyUsed(FSavedState.get(), base + suffix);
    }
    for (int i = 0; i < FBars->GetCount(); ++i) {
      TqxBar* bar = FBars->BarAt(i);
      // By caption rather than by position, as bars may have been added, removed or reordered
      // since the snapshot.
      int index = SavedBarIndexByCaption(bar->GetCaption());
      if (index >= 0) bar->ReadMostRecentlyUsed(FSavedState.get(), bar_section(base, index));
    }
  });
}

void TqxBarManager::ResetUsageDataWithConfirmation() {
  if (qxBarMessageBox(kxTranslatedResString(&qxSBAR_WANTTORESETUSAGEDATA),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
    ResetUsageData();
}

// Writes the whole layout anew, in the order settings, item names, bars, item link lists, event
// handlers. The handlers come last, so the erasing at the start cannot take away what they add.
void TqxBarManager::WriteLayoutSections(TCustomIniFile* AIniFile, const String& ABaseSection,
                                        TqxBarStoringKind AKind) {
  // The old layout goes first. In the registry the sections listed are relative key names, so
  // erasing the base key with its sub-keys is what clears it there.
  TStringList sections;
  AIniFile->ReadSections(&sections);
  // The dot that ends an ini base name keeps managers apart: the base of Form1.Manager1 does not
  // match the section Form1.Manager10.Main.
  for (int i = 0; i < sections.GetCount(); ++i)
    if (sections.Get(i).starts_with(ABaseSection)) AIniFile->EraseSection(sections.Get(i));
  if (AKind == skReg) AIniFile->EraseSection(ABaseSection);

  const String main = section_of_main(ABaseSection, AKind);
  AIniFile->WriteInteger(main, u"Version", kLayoutVersion);
  if (CanShowRecentItems()) {
    AIniFile->WriteBool(main, u"MenusShowRecentItemsFirst", FMenusShowRecentItemsFirst);
    AIniFile->WriteBool(main, u"ShowFullMenusAfterDelay", FShowFullMenusAfterDelay);
  }
  AIniFile->WriteBool(main, u"LargeIcons", GetLargeIcons());
  AIniFile->WriteInteger(main, u"MenuAnimations", FMenuAnimations);
  AIniFile->WriteBool(main, u"ShowHint", FShowHint);
  AIniFile->WriteBool(main, u"ShowShortCutInHint", FShowShortCutInHint);
  std::vector<TqxBar*> bars;
  // Bars made by merging are left out, and the rest are numbered without gaps: of A, a merged bar
  // and B, A becomes Bar0, B becomes Bar1 and BarCount is 2. A gap would make present_sections
  // stop early on reading.
  for (int i = 0; i < FBars->GetCount(); ++i)
    if (!FBars->BarAt(i)->GetMergeData()->CreatedByMerging) bars.push_back(FBars->BarAt(i));
  AIniFile->WriteInteger(main, u"BarCount", static_cast<int>(bars.size()));

  const String items = ABaseSection + u"Items";
  // Written even when it is 0, since ReadLayoutSections takes a present ItemCount as the sign that
  // the names below tell old items from new ones.
  AIniFile->WriteInteger(items, u"ItemCount", GetItemCount());
  for (TqxBarItem* item : FItems)
    if (!item->GetName().empty()) AIniFile->WriteBool(items, item->GetName(), true);

  for (std::size_t i = 0; i < bars.size(); ++i)
    bars[i]->WriteBarSection(AIniFile, bar_section(ABaseSection, static_cast<int>(i)), AKind);
  for (TqxBarItem* item : FItems) {
    String suffix;
    if (TqxBarItemLinks* links = stored_links_of(item, suffix))
      links->WriteLinksSection(AIniFile, ABaseSection + suffix, AKind);
  }

  TqxBarIniFileEventData data{AIniFile, AKind, ABaseSection, StoringKindDelimiter(AKind)};
  FWriteIniFileHandlers->CallEvents(this, &data);
}

// Settings missing from the store stay as they are, because each read passes the current value as
// its default. Bars are matched by position: section Bar0 goes to the first bar, whatever its
// caption.
void TqxBarManager::ReadLayoutSections(TCustomIniFile* AIniFile, const String& ABaseSection,
                                       TqxBarStoringKind AKind) {
  const String main = section_of_main(ABaseSection, AKind);
  auto read_bool = [&](const char16_t* AIdent, bool ACurrent) {
    return AIniFile->ReadBool(main, AIdent, ACurrent);
  };
  // The handlers raised as the bars and links are read (OnBarVisibleChange, OnItemLinkAdd,
  // OnItemLinkDelete and others) may free a bar, the manager or the form: reading stops with the
  // manager.
  const detail::component_watch self(this);
  // Ended on each way out on which the manager still lives; the early returns below are those
  // where it does not, so they skip EndUpdate.
  BeginUpdate();
  try {
    if (CanShowRecentItems()) {
      SetMenusShowRecentItemsFirst(read_bool(u"MenusShowRecentItemsFirst", FMenusShowRecentItemsFirst));
      SetShowFullMenusAfterDelay(read_bool(u"ShowFullMenusAfterDelay", FShowFullMenusAfterDelay));
    }
    SetLargeIcons(read_bool(u"LargeIcons", GetLargeIcons()));
    read_ordinal(AIniFile, main, u"MenuAnimations", FMenuAnimations, maFade + 1,
                 [this](TqxBarMenuAnimations AValue) { SetMenuAnimations(AValue); });
    SetShowHint(read_bool(u"ShowHint", FShowHint));
    SetShowShortCutInHint(read_bool(u"ShowShortCutInHint", FShowShortCutInHint));

    const String items = ABaseSection + u"Items";
    if (AIniFile->ReadInteger(items, u"ItemCount", -1) >= 0) {
      // Collects the items that the stored layout does not know. ReadLinksSection keeps their
      // links, which the store could not bring back. Without an ItemCount the list stays null and
      // the stored links replace all present ones.
      FNewItems = std::make_unique<TStringList>();
      for (TqxBarItem* item : FItems)
        if (!AIniFile->ReadBool(items, item->GetName(), false)) FNewItems->Add(item->GetName());
    }

    // Bars beyond the first missing section are not read, so a damaged count adds no bars.
    const int bar_count = stored_bar_count(AIniFile, ABaseSection, AKind);
    if (bar_count > 0) {
      for (int i = 0; i < FBars->GetCount(); ++i) {
        TqxBar* bar = FBars->BarAt(i);
        const detail::component_watch standing(bar);
        // The bars are hidden and taken out of their rows before the first one is read, so that
        // stored rows are not mixed with the arrangement now on screen.
        bar->SetVisible(false);
        if (!self.alive()) return;
        // A bar freed by the handler left its place to the next one.
        if (!standing.alive()) {
          // The loop's increment brings i back to the same position: with a bar freed at 2, i
          // becomes 1 and then 2 again.
          i = std::max(i - 1, -1);
          continue;
        }
        bar->SetDockRow(nullptr);
      }
      // Rows left empty go as well, from the last to the first, since deleting one shifts those
      // behind it.
      for (TqxDockControl* dock : FDockControls)
        for (int i = dock->GetRowCount() - 1; i >= 0; --i)
          if (dock->RowAt(i)->GetBarCount() == 0) dock->DeleteRow(dock->RowAt(i));
      // A bar is added for a stored section that has none. Bars past the stored count are not read
      // and stay hidden. A handler may have removed a bar, hence the second test of the count. The
      // last argument caps the row: with 4 bars stored, no row above 3 is accepted.
      for (int i = 0; i < bar_count; ++i) {
        if (i >= FBars->GetCount()) FBars->Add();
        if (!self.alive()) return;
        if (i >= FBars->GetCount()) break;
        FBars->BarAt(i)->ReadBarSection(AIniFile, bar_section(ABaseSection, i), AKind, true, bar_count - 1);
        if (!self.alive()) return;
      }
    }
    for (TqxBarItem* item : std::vector<TqxBarItem*>(FItems)) {
      // An item a handler freed meanwhile is no longer the manager's.
      if (std::find(FItems.begin(), FItems.end(), item) == FItems.end()) continue;
      String suffix;
      TqxBarItemLinks* links = stored_links_of(item, suffix);
      // With -1 as the default, a missing section leaves the item's links alone, while a stored
      // count of 0 is read as an empty list.
      if (links != nullptr && AIniFile->ReadInteger(ABaseSection + suffix, u"ItemLinkCount", -1) >= 0)
        links->ReadLinksSection(AIniFile, ABaseSection + suffix, AKind);
      if (!self.alive()) return;
    }
    // The list must last until the final ReadLinksSection and be gone before a later bar reset
    // reads links, which would otherwise keep some of them as new.
    FNewItems.reset();

    TqxBarIniFileEventData data{AIniFile, AKind, ABaseSection, StoringKindDelimiter(AKind)};
    FReadIniFileHandlers->CallEvents(this, &data);
    if (!self.alive()) return;
  } catch (...) {
    if (self.alive()) {
      FNewItems.reset();
      EndUpdate();
    }
    throw;
  }
  EndUpdate();
}

// --- the bar --------------------------------------------------------------------------------------

void TqxBar::WriteBarSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind) {
  TqxBarManager* manager = GetBarManager();
  AIniFile->WriteString(ASection, u"Caption", FCaption);
  if (FDockControl != nullptr)
    if (String path = dock_control_path(FDockControl, manager); !path.empty())
      AIniFile->WriteString(ASection, u"DockControl", path);
  if (FDockedDockControl != nullptr)
    if (String path = dock_control_path(FDockedDockControl, manager); !path.empty())
      AIniFile->WriteString(ASection, u"DockedDockControl", path);
  AIniFile->WriteInteger(ASection, u"DockedDockingStyle", GetDockedDockingStyle());
  AIniFile->WriteInteger(ASection, u"DockedLeft", FDockedLeft);
  AIniFile->WriteInteger(ASection, u"DockedTop", FDockedTop);
  AIniFile->WriteInteger(ASection, u"DockingStyle", GetDockingStyle());
  AIniFile->WriteInteger(ASection, u"FloatClientHeight", FFloatClientHeight);
  AIniFile->WriteInteger(ASection, u"FloatClientWidth", FFloatClientWidth);
  AIniFile->WriteInteger(ASection, u"FloatLeft", FFloatLeft);
  AIniFile->WriteInteger(ASection, u"FloatTop", FFloatTop);
  AIniFile->WriteBool(ASection, u"OneOnRow", FOneOnRow);
  AIniFile->WriteInteger(ASection, u"Row", GetRow());
  // A merged bar is stored with the visibility it had before merging, and one waiting to be
  // restored counts as visible, so that temporary hiding does not end up in the layout.
  AIniFile->WriteBool(ASection, u"Visible",
                      FMergeData->MergedWith != nullptr
                          ? FMergeData->VisibleBeforeMerging
                          : FVisible || GetBarManager()->IsBarWaitingForRestore(this));
  FItemLinks->WriteLinksSection(AIniFile, ASection, AKind);
}

// Reads the links first and, unless AFullReset is set, nothing else. A full read hides the bar and
// takes it out of its row, sets caption, docking and floating values, then the row, and applies
// the stored visibility after these, so that the bar appears in its final place. A negative
// ARowLimit means no limit.
void TqxBar::ReadBarSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind,
                            bool AFullReset, int ARowLimit) {
  // The handlers raised on the way (the links' OnItemLinkAdd and OnItemLinkDelete,
  // OnBarVisibleChange, OnBarDockingStyleChange) may free the bar, the manager with it, or the form.
  const detail::component_watch self(this);
  FItemLinks->ReadLinksSection(AIniFile, ASection, AKind);
  if (!self.alive() || !AFullReset) return;
  TqxBarManager* manager = GetBarManager();
  try {
    SetVisible(false);
    if (!self.alive()) return;
    LeaveDockRow();
    if (!self.alive()) return;
    SetCaption(AIniFile->ReadString(ASection, u"Caption", FCaption));
    if (!self.alive()) return;
    SetDockedDockControl(
        manager->FindDockControlByPath(AIniFile->ReadString(ASection, u"DockedDockControl", u"")));
    // Only a stored style is a docked place to go back to.
    if (AIniFile->ValueExists(ASection, u"DockedDockingStyle"))
      read_ordinal(AIniFile, ASection, u"DockedDockingStyle", GetDockedDockingStyle(), dsBottom + 1,
                   [this](TqxBarDockingStyle AValue) { SetDockedDockingStyle(AValue); });
    SetDockedLeft(AIniFile->ReadInteger(ASection, u"DockedLeft", FDockedLeft));
    SetDockedTop(AIniFile->ReadInteger(ASection, u"DockedTop", FDockedTop));
    SetOneOnRow(AIniFile->ReadBool(ASection, u"OneOnRow", FOneOnRow));
    if (!self.alive()) return;
    SetFloatLeft(AIniFile->ReadInteger(ASection, u"FloatLeft", FFloatLeft));
    SetFloatTop(AIniFile->ReadInteger(ASection, u"FloatTop", FFloatTop));
    // A floating bar larger than the whole screen could neither be seen nor sized back.
    SetFloatClientWidth(std::clamp(AIniFile->ReadInteger(ASection, u"FloatClientWidth", FFloatClientWidth), 0,
                                   std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 0)));
    // Both sizes are cut to the range from 0 to the extent of the whole desktop: a height of 5000
    // on one 1080 high becomes 1080, and -20 becomes 0. The inner maximum keeps the upper bound
    // from falling below the lower one, which clamp does not allow.
    SetFloatClientHeight(std::clamp(AIniFile->ReadInteger(ASection, u"FloatClientHeight", FFloatClientHeight),
                                    0, std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), 0)));
    if (!self.alive()) return;
    if (TqxDockControl* dock =
            manager->FindDockControlByPath(AIniFile->ReadString(ASection, u"DockControl", u"")))
      SetDockControl(dock);
    else if (FDockControl != nullptr)
      SetDockControl(nullptr);
    if (!self.alive()) return;
    read_ordinal(AIniFile, ASection, u"DockingStyle", GetDockingStyle(), dsBottom + 1,
                 [this](TqxBarDockingStyle AValue) { SetDockingStyle(AValue); });
    if (!self.alive()) return;
    // A stored row of 40 with a limit of 4 becomes 4, and -2 becomes 0.
    int row = std::max(AIniFile->ReadInteger(ASection, u"Row", GetRow()), 0);
    SetRow(ARowLimit >= 0 ? std::min(row, ARowLimit) : row);
    if (!self.alive()) return;
    SetVisible(AIniFile->ReadBool(ASection, u"Visible", false));
    if (!self.alive()) return;
    // The layout read is this bar's own: it leaves the bar it was merged into, with its links.
    if (TqxBar* host = FMergeData->MergedWith) host->DoUnmerge(this, false);
  } catch (const Exception&) {
    // The user keeps a bar to work with.
    if (self.alive()) SetVisible(true);
  }
}

void TqxBar::ReadMostRecentlyUsed(TCustomIniFile* AIniFile, const String& ASection) {
  FItemLinks->ReadMostRecentlyUsed(AIniFile, ASection);
}

void TqxBar::Reset(bool AShowConfirmation) {
  TqxBarManager* manager = GetBarManager();
  if (manager == nullptr) return;
  // OnBarReset, or the program's timers while the box waits, may free the bar.
  detail::component_watch self(this);
  if (manager->NotifyBarReset(this, AShowConfirmation) || !self.alive()) return;
  if (AShowConfirmation &&
      (qxBarMessageBox(Format(kxTranslatedResString(&qxSBAR_WANTTORESETTOOLBAR), {FCaption}),
                       MB_OKCANCEL | MB_ICONWARNING) != IDOK ||
       !self.alive()))
    return;
  DoReset();
}

// Restores the bar from the snapshot section with its caption. Without a snapshot or a matching
// caption it returns before any event is raised, so the before and after events come only for a
// reset that really starts.
void TqxBar::DoReset() {
  TqxBarManager* manager = GetBarManager();
  TMemIniFile* saved = manager->GetSavedState();
  const int index = manager->SavedBarIndexByCaption(FCaption);
  if (saved == nullptr || index < 0) return;
  // The handlers raised on the way may free the bar, or the form with the manager.
  detail::component_watch self(this);
  manager->NotifyBarBeforeReset(this);
  if (!self.alive()) return;
  const String base = manager->GetIniBaseName();
  const String section = bar_section(base, index);
  within_update_of(manager, [&] {
    // Has to be cleared on both ways out, or later work would still count as part of a reset.
    qxBarResettingBar = true;
    try {
      // The order is fixed: ReadBarSection rebuilds the links, and only then can the usage flags
      // be matched to them by position and the lists of the linked items be restored. With 5 bars
      // in the snapshot the row limit is 4.
      ReadBarSection(saved, section, skIni, manager->GetUseFullReset(),
                     stored_bar_count(saved, base, skIni) - 1);
      if (self.alive()) ReadMostRecentlyUsed(saved, section);
      if (self.alive()) FItemLinks->ResetLinkedItems(saved, section);
    } catch (...) {
      qxBarResettingBar = false;
      throw;
    }
    qxBarResettingBar = false;
  });
  if (self.alive()) manager->NotifyBarAfterReset(this);
}

// --- the link lists -------------------------------------------------------------------------------

int TqxBarItemLinks::IndexOfItemName(const String& AName) const {
  for (int i = 0; i < GetCount(); ++i)
    if (TqxBarItem* item = LinkAt(i)->GetItem(); item != nullptr && item->GetName() == AName) return i;
  return -1;
}

void TqxBarItemLinks::WriteLinksSection(TCustomIniFile* AIniFile, const String& ASection,
                                        TqxBarStoringKind AKind) {
  const bool of_bar = dynamic_cast<TqxBar*>(GetOwnerComponent()) != nullptr;
  const bool with_usage = FBarManager->CanShowRecentItems() && UsesRecentItems();
  // Numbers only the links that are written: of four links whose second has an unnamed item, three
  // go to ItemLink0 to ItemLink2 and the count is 3. Numbering by i would leave a gap at which
  // reading stops.
  int count = 0;
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItemLink* link = LinkAt(i);
    if (link->FItem == nullptr || link->FItem->GetName().empty() || link->FCreatedFromMergingWith != nullptr)
      continue;
    WriteLinkSection(link, AIniFile, link_section(ASection, AKind, count), AKind, of_bar, with_usage);
    ++count;
  }
  AIniFile->WriteInteger(ASection, u"ItemLinkCount", count);
}

// UserDefine tells which of the user's own values follow, so ReadLinkSection needs it before them;
// values not in the set are not written.
void TqxBarItemLinks::WriteLinkSection(TqxBarItemLink* ALink, TCustomIniFile* AIniFile,
                                       const String& ASection, TqxBarStoringKind AKind, bool AOfBar,
                                       bool AWithUsage) {
  AIniFile->WriteString(ASection, u"ItemName", ALink->FItem->GetName());
  AIniFile->WriteBool(ASection, u"BeginGroup", ALink->FBeginGroup);
  write_byte(AIniFile, ASection, u"UserDefine", static_cast<std::uint8_t>(ALink->FUserDefine.Bits()));
  if (ALink->FUserDefine.Contains(udCaption))
    AIniFile->WriteString(ASection, u"UserCaption", ALink->FUserCaption);
  if (ALink->FUserDefine.Contains(udPaintStyle))
    AIniFile->WriteInteger(ASection, u"UserPaintStyle", ALink->FUserPaintStyle);
  if (ALink->FUserDefine.Contains(udWidth)) AIniFile->WriteInteger(ASection, u"UserWidth", ALink->FUserWidth);
  if (AKind == skReg && ALink->FUserDefine.Contains(udGlyph)) {
    TMemoryStream glyph;
    ALink->FUserGlyph->SaveToStream(&glyph);
    // Saving leaves the position at the end, from where WriteBinaryStream would find nothing to
    // write.
    glyph.SetPosition(0);
    AIniFile->WriteBinaryStream(ASection, u"UserGlyph", &glyph);
  }
  if (AOfBar) {
    AIniFile->WriteInteger(ASection, u"ButtonGroup", ALink->FButtonGroup);
    AIniFile->WriteInteger(ASection, u"Position", ALink->FPosition);
    write_byte(AIniFile, ASection, u"ViewLevels",
               static_cast<std::uint8_t>(ALink->FViewLevels.Bits() & kViewLevelBits));
    AIniFile->WriteBool(ASection, u"Visible", ALink->FVisible);
  }
  if (AWithUsage) {
    AIniFile->WriteInteger(ASection, u"UseCount", ALink->FUseCount);
    AIniFile->WriteInteger(ASection, u"RecentIndex", ALink->GetRecentIndex());
  }
  if (FBarManager->GetInternalState().Contains(bisStateSaving))
    AIniFile->WriteBool(ASection, u"MostRecentlyUsed", ALink->FMostRecentlyUsed);
}

// Replaces the links by the stored ones, which are put in front of any links kept from before; the
// kept ones are then moved to their anchors. The visible lists are rebuilt and the loaded usage
// applied only when the order is final.
void TqxBarItemLinks::ReadLinksSection(TCustomIniFile* AIniFile, const String& ASection,
                                       TqxBarStoringKind AKind) {
  const bool of_bar = dynamic_cast<TqxBar*>(GetOwnerComponent()) != nullptr;
  const bool with_usage = FBarManager->CanShowRecentItems() && UsesRecentItems();
  // The links' OnItemLinkDelete and OnItemLinkAdd may free these links with their owner, the
  // manager or the form: reading stops with the links.
  const detail::object_watch self(this);
  BeginUpdate();
  try {
    // The links of items added to the program since the layout was stored stay, each to follow
    // the link of the item it followed; every other link comes from the store.
    TStringList* new_items = FBarManager->GetNewItems();
    std::vector<TqxBarItemLink*> kept;
    if (new_items != nullptr && new_items->GetCount() > 0) {
      // From the end, so that the link before a kept one is still there when its item's name is
      // taken, even if it is deleted in the next pass.
      for (int i = GetCount() - 1; i >= 0; --i) {
        TqxBarItemLink* link = LinkAt(i);
        if (link->FItem == nullptr || new_items->IndexOf(link->FItem->GetName()) < 0) {
          if (!DeleteLink(link)) return;
          // A handler may have removed more links than this one. With i at 4 and 2 links left, i
          // becomes 2 and the loop goes on at 1.
          i = std::min(i, GetCount());
          continue;
        }
        link->FCreatedFromMergingWith = nullptr;
        TqxBarItem* previous = i > 0 ? LinkAt(i - 1)->FItem : nullptr;
        link->FPrevItemName = previous != nullptr ? previous->GetName() : String();
        // Inserting in front restores list order after the backward walk, so a kept link that
        // follows another kept one is placed after its anchor has been.
        kept.insert(kept.begin(), link);
      }
    } else if (!DeleteLinks()) {
      return;
    }

    const int stored = present_sections(AIniFile, AIniFile->ReadInteger(ASection, u"ItemLinkCount", 0),
                                        [&](int AIndex) { return link_section(ASection, AKind, AIndex); });
    // Each link goes in at 0, so reading from the last gives the stored order: sections 2, 1, 0
    // end as 0, 1, 2. A link that ReadLinkSection drops disturbs no other.
    for (int i = stored - 1; i >= 0; --i) {
      TqxBarItemLink* link = Insert(0);
      if (!self.alive()) return;
      if (link != nullptr)
        ReadLinkSection(link, AIniFile, link_section(ASection, AKind, i), AKind, of_bar, with_usage);
      if (!self.alive()) return;
    }

    for (TqxBarItemLink* link : kept) {
      // A kept link a handler freed meanwhile is compared, not read.
      if (IndexOf(link) < 0) continue;
      int target = 0;
      if (!link->FPrevItemName.empty()) {
        int anchor = IndexOfItemName(link->FPrevItemName);
        int current = link->GetIndex();
        if (anchor < 0 || anchor == current) continue;
        // Moving takes the link out first, which shifts later ones down. From 1 with the anchor at
        // 3, the anchor drops to 2 and the link goes to 3; from 5 with the anchor at 2 it goes to
        // 3 as well.
        target = anchor > current ? anchor : anchor + 1;
      }
      link->SetIndex(target);
      link->FPrevItemName.clear();
    }
    RebuildVisibleLists();
  } catch (...) {
    if (self.alive()) ApplyLoadedUsage(true);
    if (self.alive()) EndUpdate();
    throw;
  }
  ApplyLoadedUsage(true);
  if (self.alive()) EndUpdate();
}

// Fills a freshly inserted link from its section. An item that no longer exists removes the link,
// while a section without a name still gives a link, with no item. Visibility and usage are only
// parked in the FLoaded fields until ReadLinksSection calls ApplyLoadedUsage.
void TqxBarItemLinks::ReadLinkSection(TqxBarItemLink* ALink, TCustomIniFile* AIniFile, const String& ASection,
                                      TqxBarStoringKind AKind, bool AOfBar, bool AWithUsage) {
  String name = AIniFile->ReadString(ASection, u"ItemName", String());
  if (!name.empty()) {
    TqxBarItem* item = FBarManager->GetItemByName(name);
    if (item == nullptr) {
      DeleteLink(ALink);
      return;
    }
    const detail::object_watch link(ALink);
    try {
      ALink->SetItem(item);
    } catch (const EqxException&) {
      return; // a list that may not hold the item has dropped the link
    }
    // OnItemLinkChange may have freed the link.
    if (!link.alive()) return;
  }
  ALink->SetBeginGroup(AIniFile->ReadBool(ASection, u"BeginGroup", false));

  int defines = -1;
  if (AKind == skIni) {
    // An older writer stored the set as one decimal digit.
    String text = AIniFile->ReadString(ASection, u"UserDefine", String());
    // A single 5 is the number 5, bits 0 and 2; a single character that is no digit counts as
    // unusable. A byte written by write_byte takes two hexadecimal digits in an ini file, so the
    // two forms cannot be confused.
    if (text.size() == 1)
      defines = text[0] >= u'0' && text[0] <= u'9' ? text[0] - u'0' : -1;
    else
      defines = read_byte(AIniFile, ASection, u"UserDefine");
  } else {
    defines = read_byte(AIniFile, ASection, u"UserDefine");
  }
  if (defines >= 0) ALink->SetUserDefine(TqxBarUserDefines::FromBits(defines & kUserDefineBits));
  if (ALink->FUserDefine.Contains(udCaption))
    ALink->SetUserCaption(AIniFile->ReadString(ASection, u"UserCaption", String()));
  if (ALink->FUserDefine.Contains(udPaintStyle))
    read_ordinal(AIniFile, ASection, u"UserPaintStyle", psStandard, psCaptionGlyph + 1,
                 [ALink](TqxBarPaintStyle AValue) { ALink->SetUserPaintStyle(AValue); });
  if (ALink->FUserDefine.Contains(udWidth))
    // The width sizes a window and its bitmap: no wider than the whole screen.
    ALink->SetUserWidth(std::clamp(AIniFile->ReadInteger(ASection, u"UserWidth", 100), 0,
                                   std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 0)));
  if (AKind == skReg && ALink->FUserDefine.Contains(udGlyph)) {
    TMemoryStream glyph;
    if (AIniFile->ReadBinaryStream(ASection, u"UserGlyph", &glyph) > 0) {
      try {
        ALink->FUserGlyph->LoadFromStream(&glyph);
      } catch (const Exception&) {
        // A damaged picture leaves the glyph as it was.
      }
    }
  }
  if (AOfBar) {
    read_ordinal(AIniFile, ASection, u"ButtonGroup", bgpNone, bgpMember + 1,
                 [ALink](TqxBarButtonGroupPosition AValue) { ALink->SetButtonGroup(AValue); });
    read_ordinal(AIniFile, ASection, u"Position", ipBeginsNewRow, ipContinuesRow + 1,
                 [ALink](TqxBarItemPosition AValue) { ALink->SetPosition(AValue); });
    if (int levels = read_byte(AIniFile, ASection, u"ViewLevels"); levels >= 0)
      ALink->SetViewLevels(TqxBarItemViewLevels::FromBits(levels & kViewLevelBits));
    ALink->FLoadedVisible = AIniFile->ReadBool(ASection, u"Visible", true);
  }
  if (AWithUsage) {
    ALink->FLoadedUseCount = AIniFile->ReadInteger(ASection, u"UseCount", 0);
    ALink->FLoadedRecentIndex = AIniFile->ReadInteger(ASection, u"RecentIndex", -1);
  }
}

void TqxBarItemLinks::ReadMostRecentlyUsed(TCustomIniFile* AIniFile, const String& ASection) {
  // Flags are matched to links by position, so the walk stops at the shorter of the two: 5 stored
  // against 3 present reads 3. A link without a stored flag counts as recently used.
  const int count = std::min(AIniFile->ReadInteger(ASection, u"ItemLinkCount", 0), GetCount());
  for (int i = 0; i < count; ++i)
    LinkAt(i)->SetMostRecentlyUsed(
        AIniFile->ReadBool(ASection + u"." + u"ItemLink" + IntToStr(i), u"MostRecentlyUsed", true));
  ApplyLoadedUsage(false);
  CompactRecentList();
}

void TqxBarItemLinks::ResetLinkedItems(TCustomIniFile* AIniFile, const String&) {
  const String base = FBarManager->GetIniBaseName();
  // The handlers raised as a sub-item's links are read may free these links with their owner.
  const detail::object_watch self(this);
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarItem* item = LinkAt(i)->FItem;
    String suffix;
    TqxBarItemLinks* links = item != nullptr ? stored_links_of(item, suffix) : nullptr;
    // A list that is this very one is passed over, since reading it would delete the links being
    // walked. A section missing from the store leaves that item's links as they are.
    if (links != nullptr && links != this && AIniFile->ReadInteger(base + suffix, u"ItemLinkCount", -1) >= 0)
      links->ReadLinksSection(AIniFile, base + suffix, skIni);
    if (!self.alive()) return;
  }
}
