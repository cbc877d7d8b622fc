/*
 * Keeps ordered lists of strings, each with an optional object, and converts them to and from
 * plain text, delimited text, name=value pairs, component streams and files. The abstract base
 * builds its operations on a few virtual primitives (Get, GetCount, Insert, Delete, Clear), and
 * the concrete list stores items in a vector, overriding what it can do faster or with fewer
 * notifications. Loading runs from bytes through an encoding to SetTextStr, and saving runs back
 * through GetTextStr and GetBytes. Bulk changes sit between BeginUpdate and EndUpdate, which share
 * a counter, so listeners hear one change; each BeginUpdate needs its EndUpdate, also when an
 * exception passes.
 */
#include "platform/framework/StringList.h"

#include <algorithm>
#include <numeric>

#include "platform/framework/Consts.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Rtl.h"

// --- TStrings -------------------------------------------------------------------------------

KX_CLASS_INFO(TStrings) {}

void TStrings::Error(const char16_t* AMessage, int AData) const { throw EStringListError(AMessage, {AData}); }

TObject* TStrings::GetObject(int) const { return nullptr; }

// Fallback for descendants that cannot replace a string in place. The object is fetched first
// because Delete drops it along with the old string.
void TStrings::Put(int AIndex, const String& AValue) {
  TObject* object = GetObject(AIndex);
  Delete(AIndex);
  InsertObject(AIndex, AValue, object);
}

// Together with GetObject returning null, this lets a descendant that stores no objects work
// unchanged: AddObject and InsertObject then keep just the string.
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const String& AValue) {
  int result = GetCount();
  Insert(result, AValue);
  return result;
}

// Uses the index Add returns instead of assuming the end, since an override of Add may place the
// string elsewhere.
int TStrings::AddObject(const String& AValue, TObject* AObject) {
  int result = Add(AValue);
  PutObject(result, AObject);
  return result;
}

void TStrings::InsertObject(int AIndex, const String& AValue, TObject* AObject) {
  Insert(AIndex, AValue);
  PutObject(AIndex, AObject);
}

// Passes each object pointer along with its string, so afterwards both lists refer to the same
// objects.
void TStrings::AddStrings(TStrings* AStrings) {
  BeginUpdate();
  try {
    for (int i = 0; i < AStrings->GetCount(); ++i) AddObject(AStrings->Get(i), AStrings->GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::DefineProperties(TFiler* AFiler) {
  bool hasData = GetCount() > 0;
  if (TPersistent* ancestor = AFiler->GetAncestor()) {
    auto* strings = dynamic_cast<TStrings*>(ancestor);
    // With an ancestor, even an empty list is written if the ancestor has strings; otherwise the
    // emptied state would be lost on reading. Equals ignores objects, so a difference in objects
    // alone writes nothing.
    hasData = !strings || !Equals(strings);
  }
  AFiler->DefineProperty(u"Strings", TReaderProc(this, &TStrings::ReadData),
                         TWriterProc(this, &TStrings::WriteData), hasData);
}

void TStrings::ReadData(TReader* AReader) {
  AReader->ReadListBegin();
  BeginUpdate();
  try {
    // Stored strings replace the present ones instead of being appended to them.
    Clear();
    while (!AReader->EndOfList()) Add(AReader->ReadString());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  AReader->ReadListEnd();
}

void TStrings::WriteData(TWriter* AWriter) {
  AWriter->WriteListBegin();
  for (int i = 0; i < GetCount(); ++i) AWriter->WriteString(Get(i));
  AWriter->WriteListEnd();
}

// Copies the text settings as well as the strings and objects. The update count and the encoding
// of the last load stay the target's own, and a source that is not a string list is left to the
// inherited method.
void TStrings::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TStrings*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    FNameValueSeparator = source->FNameValueSeparator;
    FStrictDelimiter = source->FStrictDelimiter;
    FLineBreak = source->FLineBreak;
    FDefaultEncoding = source->FDefaultEncoding;
    FWriteBOM = source->FWriteBOM;
    AddStrings(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Generic swap by way of Put and PutObject. String and object of the first position are saved up
// front because the first Put overwrites them.
void TStrings::Exchange(int AIndex1, int AIndex2) {
  BeginUpdate();
  try {
    String temp = Get(AIndex1);
    TObject* object = GetObject(AIndex1);
    Put(AIndex1, Get(AIndex2));
    PutObject(AIndex1, GetObject(AIndex2));
    Put(AIndex2, temp);
    PutObject(AIndex2, object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  BeginUpdate();
  try {
    String temp = Get(ACurIndex);
    TObject* object = GetObject(ACurIndex);
    // The object is detached first, so that an owning list does not free it on the way.
    PutObject(ACurIndex, nullptr);
    // ANewIndex counts positions after the removal: moving 0 to 2 in [a, b, c] first leaves [b,
    // c], then inserts at 2 and gives [b, c, a].
    Delete(ACurIndex);
    InsertObject(ANewIndex, temp, object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Ignores case by the locale's rules. The searches by value and by name go through this virtual
// method, so an override changes them together.
int TStrings::CompareStrings(const String& AS1, const String& AS2) const { return AnsiCompareText(AS1, AS2); }

int TStrings::IndexOf(const String& AValue) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), AValue) == 0) return i;
  return -1;
}

// Finds the first string whose part before its first separator matches AName. Strings without a
// separator are passed over, so "abc" is not found as the name "abc".
int TStrings::IndexOfName(const String& AName) const {
  for (int i = 0; i < GetCount(); ++i) {
    String s = Get(i);
    std::size_t at = s.find(FNameValueSeparator);
    if (at != String::npos && CompareStrings(s.substr(0, at), AName) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Compares the characters exactly, unlike IndexOf: lists differing just in case are unequal.
// Objects play no part.
bool TStrings::Equals(TStrings* AStrings) const {
  if (GetCount() != AStrings->GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) != AStrings->Get(i)) return false;
  return true;
}

String TStrings::ExtractName(const String& AValue) const {
  std::size_t at = AValue.find(FNameValueSeparator);
  return at == String::npos ? String() : AValue.substr(0, at);
}

String TStrings::GetName(int AIndex) const { return ExtractName(Get(AIndex)); }

String TStrings::GetValue(const String& AName) const {
  int index = IndexOfName(AName);
  // The name found may differ in length from AName (the locale's comparison ignores some
  // characters): the value is what follows the separator.
  return GetValueFromIndex(index);
}

// An empty value removes the entry, so a name with an empty value cannot be stored this way. If a
// name occurs several times, just its first entry is changed or removed.
void TStrings::SetValue(const String& AName, const String& AValue) {
  int index = IndexOfName(AName);
  if (!AValue.empty()) {
    // Makes an empty slot at the end for the Put below to fill, so new and existing names share
    // one path.
    if (index < 0) index = Add(u"");
    Put(index, AName + FNameValueSeparator + AValue);
  } else if (index >= 0) {
    Delete(index);
  }
}

String TStrings::GetValueFromIndex(int AIndex) const {
  if (AIndex < 0) return {};
  String s = Get(AIndex);
  std::size_t at = s.find(FNameValueSeparator);
  // Cuts at the first separator, so the value may contain more of them: "a=b=c" gives "b=c".
  return at == String::npos ? String() : s.substr(at + 1);
}

void TStrings::SetValueFromIndex(int AIndex, const String& AValue) {
  if (!AValue.empty()) {
    // A negative index appends an entry with an empty name, as GetName finds no separator in the
    // new string: the value "x" becomes "=x".
    if (AIndex < 0) AIndex = Add(u"");
    Put(AIndex, GetName(AIndex) + FNameValueSeparator + AValue);
  } else if (AIndex >= 0) {
    Delete(AIndex);
  }
}

String TStrings::GetTextStr() const {
  String result;
  for (int i = 0; i < GetCount(); ++i) {
    result += Get(i);
    result += FLineBreak;
  }
  return result;
}

// Splits text into strings. A break ends a line rather than starting a new one, so "a\r\nb\r\n"
// gives a and b with no empty string after them, which matches what GetTextStr writes.
void TStrings::SetTextStr(const String& AValue) {
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0, n = AValue.size();
    // With any of the three usual line breaks set, all three are recognised in the input, even
    // mixed; a custom one is matched literally.
    bool standard = FLineBreak == u"\r\n" || FLineBreak == u"\n" || FLineBreak == u"\r";
    while (i < n) {
      std::size_t start = i;
      if (standard) {
        while (i < n && AValue[i] != u'\r' && AValue[i] != u'\n') ++i;
        Add(AValue.substr(start, i - start));
        // CR LF is consumed as a pair, or it would yield an extra empty string. "a\r\n\r\nb" gives
        // a, an empty string and b.
        if (i < n && AValue[i] == u'\r') {
          ++i;
          if (i < n && AValue[i] == u'\n') ++i;
        } else if (i < n) {
          ++i;
        }
      } else {
        std::size_t at = AValue.find(FLineBreak, start);
        // Without a further break, the rest of the text is the last string.
        if (at == String::npos) at = n;
        Add(AValue.substr(start, at - start));
        i = at == n ? n : at + FLineBreak.size();
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TStrings::GetDelimitedText() const {
  int count = GetCount();
  // A lone empty string is written as two quote characters; as empty text it would read back as a
  // list with no strings.
  if (count == 1 && Get(0).empty()) return String(2, FQuoteChar);
  String result;
  for (int i = 0; i < count; ++i) {
    String s = Get(i);
    // Picks the strings that would not survive parsing bare: those with a null, a quote or a
    // delimiter and, unless strict, a space or control character.
    bool quote = std::any_of(s.begin(), s.end(), [&](char16_t c) {
      return c == 0 || c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && c <= u' ');
    });
    if (quote) {
      String quoted(1, FQuoteChar);
      for (char16_t c : s) {
        quoted += c;
        // Quotes inside are doubled, so a"b is written as "a""b".
        if (c == FQuoteChar) quoted += c;
      }
      quoted += FQuoteChar;
      s = quoted;
    }
    if (i) result += FDelimiter;
    result += s;
  }
  return result;
}

// Inverse of GetDelimitedText. Unless strict, blanks also separate strings, so "a b,c" gives a, b
// and c; in strict mode just the delimiter does, and blanks belong to the strings.
void TStrings::SetDelimitedText(const String& AValue) {
  // The text ends at a null character, as the platform's null-terminated parsing has it.
  const std::size_t n = std::min(AValue.size(), AValue.find(u'\0'));
  auto blank = [&](std::size_t p) {
    return !FStrictDelimiter && p < n && AValue[p] >= 1 && AValue[p] <= u' ';
  };
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    while (blank(p)) ++p;
    while (p < n) {
      String s;
      if (AValue[p] == FQuoteChar) {
        ++p;
        while (p < n) {
          if (AValue[p] == FQuoteChar) {
            // A doubled quote stands for one quote character and the string goes on; a single one
            // closes it.
            if (p + 1 < n && AValue[p + 1] == FQuoteChar) {
              s += FQuoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += AValue[p++];
        }
      } else {
        std::size_t start = p;
        while (p < n && AValue[p] != FDelimiter && (FStrictDelimiter || AValue[p] > u' ')) ++p;
        s = AValue.substr(start, p - start);
      }
      Add(s);
      while (blank(p)) ++p;
      if (p < n && AValue[p] == FDelimiter) {
        // A delimiter ending the text is followed by one more, empty string, which the loop would
        // not reach: "a," gives a and an empty string. Between two delimiters the loop adds the
        // empty string itself, so "a,,b" gives three.
        if (p + 1 == n) Add(u"");
        do ++p;
        while (blank(p));
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Borrows GetDelimitedText by switching the settings to comma, double quote and non-strict for the
// call, then putting back the caller's. Although const, it writes to the object meanwhile, so the
// list must not be used from another thread at the same time.
String TStrings::GetCommaText() const {
  auto* self = const_cast<TStrings*>(this);
  char16_t delimiter = FDelimiter, quote = FQuoteChar;
  bool strict = FStrictDelimiter;
  self->FDelimiter = u',';
  self->FQuoteChar = u'"';
  self->FStrictDelimiter = false;
  String result = GetDelimitedText();
  self->FDelimiter = delimiter;
  self->FQuoteChar = quote;
  self->FStrictDelimiter = strict;
  return result;
}

void TStrings::SetCommaText(const String& AValue) {
  char16_t delimiter = FDelimiter, quote = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = u',';
  FQuoteChar = u'"';
  FStrictDelimiter = false;
  // The caller's settings are restored on failure too, so a throwing Add cannot leave the comma
  // format behind.
  try {
    SetDelimitedText(AValue);
  } catch (...) {
    FDelimiter = delimiter, FQuoteChar = quote, FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = delimiter, FQuoteChar = quote, FStrictDelimiter = strict;
}

void TStrings::BeginUpdate() {
  // The state is announced before the count rises, because TStringList::Changing notifies only
  // while the count is zero.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // A surplus call is ignored, so the count cannot go negative.
  if (FUpdateCount == 0) return;
  // The count drops first, so that Changed sees zero and notifies. In nested pairs just the
  // outermost one gets here with zero.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

// Decodes everything before touching the list, so a failure in decoding leaves the old strings in
// place. The first skip bytes are the byte-order mark, which must not end up in the first string.
void TStrings::LoadFromBytes(const TBytes& ABytes, TEncoding* AEncoding) {
  std::size_t skip = TEncoding::GetBufferEncoding(ABytes.data(), ABytes.size(), AEncoding, FDefaultEncoding);
  String text = AEncoding->GetString(ABytes.data() + skip, ABytes.size() - skip);
  SetTextStr(text);
  FEncoding = AEncoding;
}

void TStrings::LoadFromStream(TStream* AStream, TEncoding* AEncoding) {
  // Reads from the current position, not the start. A position beyond the end gives a negative
  // size, which is raised to zero and loads as empty text.
  std::int64_t size = AStream->GetSize() - AStream->GetPosition();
  TBytes bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  if (!bytes.empty()) AStream->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  BeginUpdate();
  try {
    LoadFromBytes(bytes, AEncoding);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::LoadFromFile(const String& AFileName, TEncoding* AEncoding) {
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(&stream, AEncoding);
}

TBytes TStrings::GetBytes(TEncoding* AEncoding) const {
  // An encoding passed in wins, then the one of the last load, then the default, so a loaded file
  // is saved in its own encoding unless told otherwise.
  if (!AEncoding) AEncoding = FEncoding ? FEncoding : FDefaultEncoding;
  TBytes result = FWriteBOM ? AEncoding->GetPreamble() : TBytes();
  TBytes text = AEncoding->GetBytes(GetTextStr());
  result.insert(result.end(), text.begin(), text.end());
  return result;
}

void TStrings::SaveToStream(TStream* AStream, TEncoding* AEncoding) {
  TBytes bytes = GetBytes(AEncoding);
  AStream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TStrings::SaveToFile(const String& AFileName, TEncoding* AEncoding) {
  // The text is fully encoded before the file is touched, so an error in conversion leaves the old
  // file as it was.
  TBytes bytes = GetBytes(AEncoding);
  AtomicWriteFile(AFileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// --- TStringList ----------------------------------------------------------------------------

KX_CLASS_INFO(TStringList) {
  C.Property(u"OnChange", &TStringList::GetOnChange, &TStringList::SetOnChange);
  C.Property(u"OnChanging", &TStringList::GetOnChanging, &TStringList::SetOnChanging);
}

TStringList::~TStringList() {
  // Handlers go before the objects, so a destructor run below cannot reach them through this list.
  FOnChange.Clear();
  FOnChanging.Clear();
  if (FOwnsObjects)
    for (auto& item : FList) FreeAndNil(item.FObject);
  FList.clear();
}

void TStringList::check_index(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) Error(Consts::SListIndexError, AIndex);
}

// Silent inside an update; the outermost EndUpdate then notifies once through SetUpdateState.
// Changing works the same way before a change.
void TStringList::Changed() {
  if (GetUpdateCount() == 0) InvokeEvent(FOnChange, this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0) InvokeEvent(FOnChanging, this);
}

void TStringList::SetUpdateState(bool AUpdating) {
  if (AUpdating)
    Changing();
  else
    Changed();
}

String TStringList::Get(int AIndex) const {
  check_index(AIndex);
  return FList[AIndex].FString;
}

TObject* TStringList::GetObject(int AIndex) const {
  check_index(AIndex);
  return FList[AIndex].FObject;
}

void TStringList::Put(int AIndex, const String& AValue) {
  // Replacing a string in place could break the order that Find depends on, so a sorted list
  // refuses.
  if (FSorted) Error(Consts::SSortedListError, 0);
  check_index(AIndex);
  Changing();
  FList[AIndex].FString = AValue;
  Changed();
}

// Allowed on a sorted list too, since objects do not affect the order. The previous object is not
// freed even when the list owns its objects; Move relies on this to detach one.
void TStringList::PutObject(int AIndex, TObject* AObject) {
  check_index(AIndex);
  Changing();
  FList[AIndex].FObject = AObject;
  Changed();
}

int TStringList::Add(const String& AValue) { return AddObject(AValue, nullptr); }

// Appends to an unsorted list without looking for duplicates; a sorted one gets the item at the
// place Find reports.
int TStringList::AddObject(const String& AValue, TObject* AObject) {
  int index;
  if (!FSorted) {
    index = GetCount();
  } else if (Find(AValue, index)) {
    // The existing item's index is returned and AObject is not stored, so an owning list does not
    // take it over: the caller still has to deal with it.
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(Consts::SDuplicateString, 0);
  }
  InsertItem(index, AValue, AObject);
  return index;
}

void TStringList::Insert(int AIndex, const String& AValue) {
  if (FSorted) Error(Consts::SSortedListError, 0);
  // Unlike check_index, an index equal to the count is valid here and appends.
  if (AIndex < 0 || AIndex > GetCount()) Error(Consts::SListIndexError, AIndex);
  InsertItem(AIndex, AValue, nullptr);
}

// Single point through which new items enter the vector. It checks neither index nor order, so
// callers must have done both.
void TStringList::InsertItem(int AIndex, const String& AValue, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + AIndex, TStringItem{AValue, AObject});
  Changed();
}

void TStringList::Delete(int AIndex) {
  check_index(AIndex);
  Changing();
  TObject* object = FList[AIndex].FObject;
  // The item leaves the list before its object is freed, so a destructor that looks at the list
  // does not meet a dying object.
  FList.erase(FList.begin() + AIndex);
  if (FOwnsObjects) TObject::Free(object);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list raises no events.
  if (FList.empty()) return;
  Changing();
  std::vector<TStringItem> items;
  // The items are moved out first, so the list is already empty while the objects' destructors
  // run.
  items.swap(FList);
  if (FOwnsObjects)
    for (auto& item : items) TObject::Free(item.FObject);
  Changed();
}

// Swaps whole items, which spares the base version's separate writes and gives one pair of events.
void TStringList::Exchange(int AIndex1, int AIndex2) {
  check_index(AIndex1);
  check_index(AIndex2);
  Changing();
  ExchangeItems(AIndex1, AIndex2);
  Changed();
}

void TStringList::ExchangeItems(int AIndex1, int AIndex2) { std::swap(FList[AIndex1], FList[AIndex2]); }

int TStringList::CompareStrings(const String& AS1, const String& AS2) const {
  return FCaseSensitive ? AnsiCompareStr(AS1, AS2) : AnsiCompareText(AS1, AS2);
}

// Needs the list ordered by CompareStrings. Without a match, lo ends at the insertion point:
// looking for b in [a, c] gives false and index 1.
bool TStringList::Find(const String& AValue, int& AIndex) const {
  bool result = false;
  int lo = 0, hi = GetCount() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FList[mid].FString, AValue);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        result = true;
        // Where duplicates are not accepted, this ends the search at the match, as lo now exceeds
        // hi. With dupAccept it goes on leftwards to the first equal string: b in [a, b, b, c]
        // matches at 1, then a at 0 sets lo to 1, the result.
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  AIndex = lo;
  return result;
}

int TStringList::IndexOf(const String& AValue) const {
  if (!FSorted) return TStrings::IndexOf(AValue);
  int index;
  return Find(AValue, index) ? index : -1;
}

// Does nothing on a sorted list, whose order must stay that of CompareStrings. Equal items keep
// their relative order.
void TStringList::CustomSort(const TStringListSortCompare& ACompare) {
  if (FSorted || GetCount() <= 1) return;
  Changing();
  std::vector<int> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes, not items, because ACompare looks strings up by index in the list, which must
  // therefore stay still until sorting is done. For [c, a, b] the order becomes 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ACompare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(std::move(FList[i]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::Sort() {
  CustomSort([](TStringList* AList, int A, int B) {
    return AList->CompareStrings(AList->FList[A].FString, AList->FList[B].FString);
  });
}

void TStringList::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  // Sorting comes before the flag is set, since CustomSort returns at once on a sorted list.
  // Duplicates already present stay, whatever the duplicates setting.
  if (AValue) Sort();
  FSorted = AValue;
}

void TStringList::SetCaseSensitive(bool AValue) {
  if (FCaseSensitive == AValue) return;
  FCaseSensitive = AValue;
  if (FSorted) {
    // The old order may be wrong under the new comparison and would mislead Find, so the list is
    // sorted again; the flag is lowered meanwhile because CustomSort skips sorted lists.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}
