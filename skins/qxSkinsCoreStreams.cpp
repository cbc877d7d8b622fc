// The skin stream: an 18-byte header (int32 0, "qxSkin", float64 version) and the skin's details,
// colours, properties and groups; and the container of several size-prefixed skin streams. All
// numbers little-endian. Counts and lengths from a stream are checked against the bytes left
// before anything is allocated or looped over.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/Consts.h"
#include "platform/framework/ResourceStream.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrRoutines.h"
#include "skins/qxSkinsCore.h"
#include "skins/qxSkinsCoreCache.h"

namespace {

// Six bytes with no terminator, which is why the code takes sizeof and memcmp and never a string
// call. They stand at offset 4 of the header, after the int32 and before the version.
constexpr char kSignature[6] = {'q', 'x', 'S', 'k', 'i', 'n'};
// Every stream written carries this version, and the WriteData methods emit that layout alone. A
// change of layout needs a higher number here and a version_below test in the matching ReadData,
// or streams already stored are taken apart at the wrong offsets.
constexpr double kCurrentVersion = 1.1;

// A stored version equal to a constant counts as that version.
bool version_below(double AVersion, double AConstant) { return AVersion < AConstant - 1e-9; }

std::int64_t bytes_left(TStream* AStream) { return AStream->GetSize() - AStream->GetPosition(); }

// A count of ACount items of at least AItemSize bytes each must fit in what is left.
void check_fits(TStream* AStream, std::int64_t ACount, std::int64_t AItemSize) {
  // The product is taken in 64 bits, so an int32 count cannot overflow it. Five groups of at least
  // 12 bytes need 60, so 59 bytes left raise. A zero or negative count passes, and the callers'
  // loops then do not run.
  if (ACount > 0 && ACount * AItemSize > bytes_left(AStream)) throw EReadError(Consts::SReadError);
}

// The bytes are taken as they lie in memory, so T must be a plain type of exactly the stored
// width, and the host must be little-endian like the stream.
template <class T> T read_value(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}

// Callers name T explicitly, so the stored width is fixed at the call and does not follow from the
// argument's type.
template <class T> void write_value(TStream* AStream, T AValue) {
  AStream->WriteBuffer(&AValue, sizeof AValue);
}

// An enumeration stored as a byte; a value beyond its last ordinal is no data of a skin.
template <class E> E read_ordinal(TStream* AStream, int ACount) {
  BYTE value = read_value<BYTE>(AStream);
  // The byte is unsigned, so one upper bound is enough: with ACount 4, 0 to 3 pass and 4 raises.
  // The test comes before the cast, so no enumeration ever holds an undeclared ordinal.
  if (value >= ACount) throw EReadError(Consts::SReadError);
  return E(value);
}

TColor read_color(TStream* AStream) { return TColor(read_value<std::int32_t>(AStream)); }
void write_color(TStream* AStream, TColor AColor) {
  write_value<std::int32_t>(AStream, std::int32_t(AColor));
}

// Fixed-size fields read as one block and taken apart in order.
class field_reader {
public:
  // Nothing here knows the block's length. The caller must have read at least as many bytes as it
  // then takes, in stored order, since each Take moves the pointer on by the size of its type.
  explicit field_reader(const std::uint8_t* AData) : FAt(AData) {}
  template <class T> T Take() {
    T value;
    // Copied and not cast, because fields need not be aligned: in an image block the count follows
    // 16 bytes of margins and one layout byte, so it starts at offset 17.
    std::memcpy(&value, FAt, sizeof value);
    FAt += sizeof value;
    return value;
  }
  template <class E> E TakeOrdinal(int ACount) {
    BYTE value = Take<BYTE>();
    if (value >= ACount) throw EReadError(Consts::SReadError);
    return E(value);
  }
  TRect TakeRect() {
    // Left, top, right, bottom, as a rectangle stores itself.
    const std::int32_t left = Take<std::int32_t>(), top = Take<std::int32_t>();
    // Separate declarations run in order. Four Take calls written as arguments of one function
    // call could be evaluated in any order and mix up the sides.
    const std::int32_t right = Take<std::int32_t>(), bottom = Take<std::int32_t>();
    return {left, top, right, bottom};
  }

private:
  const std::uint8_t* FAt;
};

// A counted list of named items, each item at least AMinItemSize bytes; the list tells its
// changes once, when it is read.
template <class TRead>
void read_named_items(TqxSkinCustomObjectList* AList, TStream* AStream, std::int64_t AMinItemSize,
                      TRead ARead) {
  // The update opened here is closed on both ways out. Without the EndUpdate in the catch, a
  // damaged stream would leave the list in its updating state.
  AList->BeginUpdate();
  try {
    int count = qxSkinReadInteger(AStream);
    check_fits(AStream, count, AMinItemSize);
    // Room is made for what the list already holds plus what comes: 2 items and a count of 5 ask
    // for 7. This is done only after check_fits, so a false count cannot cause a huge allocation.
    if (count > 0) AList->SetCapacity(AList->GetCount() + count);
    for (int i = 0; i < count; ++i) {
      String name;
      qxSkinReadAnsiString(AStream, name);
      // ARead must consume the item's body to its last byte, because the next name is read from
      // wherever it stops.
      ARead(std::move(name));
    }
  } catch (...) {
    AList->EndUpdate();
    throw;
  }
  AList->EndUpdate();
}

// The bytes of a stored ANSI string: names fit on the stack, longer texts take the heap.
class ansi_bytes {
public:
  // The view returned points into this object, so it holds only until the next Read or the
  // object's end. A length of 256 still fits the local buffer, while 257 goes to the heap. A zero
  // or negative length gives an empty view and reads nothing more.
  std::string_view Read(TStream* AStream) {
    std::int32_t length = read_value<std::int32_t>(AStream);
    if (length <= 0) return {};
    check_fits(AStream, length, 1);
    char* bytes = FLocal;
    if (length > std::int32_t(sizeof FLocal)) {
      FHeap.resize(std::size_t(length));
      bytes = FHeap.data();
    }
    AStream->ReadBuffer(bytes, length);
    return {bytes, std::size_t(length)};
  }

private:
  char FLocal[256];
  std::string FHeap;
};

// The property classes named while one skin is read, by the bytes of their names: the class
// registry is asked once for each name instead of once for each property. Made for the reading
// of a skin and gone with it; nothing read registers or unregisters a class.
class property_classes_read {
public:
  // Each instance remembers the one before it and puts it back when destroyed, so reads may nest.
  // This works only while instances end in the reverse order of their creation, as locals do.
  property_classes_read() : FOuter(FCurrent) { FCurrent = this; }
  ~property_classes_read() { FCurrent = FOuter; }
  // A copy would restore FCurrent a second time when destroyed, and could leave it pointing at an
  // instance already gone.
  property_classes_read(const property_classes_read&) = delete;
  property_classes_read& operator=(const property_classes_read&) = delete;

  // The property class of that name, through the registry the first time.
  static TClass Find(std::string_view AName) {
    // Null when properties are read outside the loading of a whole skin. Each name then goes to
    // the registry and nothing is remembered.
    property_classes_read* known = FCurrent;
    if (known)
      for (const auto& [name, found] : known->FClasses)
        if (name == AName) return found;
    String class_name = AnsiToString(AName);
    TClass result = FindClass(class_name);
    // The class name comes from the stream and could name any registered class. Only descendants
    // of the property class may reach Add, and only names that pass are remembered, so a
    // remembered class needs no second test.
    if (!result->InheritsFrom(TqxSkinProperty::StaticClass()))
      throw EClassNotFound(Consts::SClassNotFound, {class_name});
    if (known) known->FClasses.emplace_back(std::string(AName), result);
    return result;
  }

private:
  // One per thread, so skins loaded on several threads at once do not share or disturb each
  // other's list.
  static thread_local property_classes_read* FCurrent;
  std::vector<std::pair<std::string, TClass>> FClasses;
  property_classes_read* FOuter;
};

thread_local property_classes_read* property_classes_read::FCurrent = nullptr;

} // namespace

// --- primitives --------------------------------------------------------------------------------

int qxSkinReadInteger(TStream* AStream) { return read_value<std::int32_t>(AStream); }

// The signature lies at bytes 4 to 9 and the version at 10 to 17; the leading int32 is not looked
// at. AVersion is set only once the signature matches. After false the stream has still moved, so
// a caller that wants to try another format must seek back itself.
bool qxSkinReadHeader(TStream* AStream, double& AVersion) {
  unsigned char header[18];
  // Read and not ReadBuffer: a stream too short for a header is an answer of false here, not an
  // exception.
  if (AStream->Read(header, sizeof header) != std::int64_t(sizeof header)) return false;
  if (std::memcmp(header + 4, kSignature, sizeof kSignature) != 0) return false;
  std::memcpy(&AVersion, header + 10, sizeof AVersion);
  // Written so that a version that is not a number fails too, since any comparison with it is
  // false.
  return AVersion >= 1.0;
}

void qxSkinWriteHeader(TStream* AStream) {
  write_value<std::int32_t>(AStream, 0);
  AStream->WriteBuffer(kSignature, sizeof kSignature);
  write_value<double>(AStream, kCurrentVersion);
}

void qxSkinReadAnsiString(TStream* AStream, String& S) {
  ansi_bytes bytes;
  S.clear();
  std::string_view text = bytes.Read(AStream);
  if (!text.empty()) S = AnsiToString(text);
}

void qxSkinWriteAnsiString(TStream* AStream, const String& S) {
  AnsiString bytes = StringToAnsi(S);
  // The length counts ANSI bytes, not characters of S, and the two can differ in a multi-byte code
  // page. Hence the conversion comes first.
  write_value<std::int32_t>(AStream, std::int32_t(bytes.size()));
  if (!bytes.empty()) AStream->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}

void qxSkinReadWideString(TStream* AStream, String& S) {
  std::int32_t length = qxSkinReadInteger(AStream);
  S.clear();
  if (length <= 0) return;
  // The stored length counts 16-bit units, so 10 units need 20 bytes. S is resized only once those
  // bytes are known to be there.
  check_fits(AStream, length, 2);
  S.resize(std::size_t(length));
  AStream->ReadBuffer(S.data(), std::int64_t(length) * 2);
}

void qxSkinWriteWideString(TStream* AStream, const String& S) {
  write_value<std::int32_t>(AStream, std::int32_t(S.size()));
  if (!S.empty()) AStream->WriteBuffer(S.data(), std::int64_t(S.size()) * 2);
}

void qxSkinReadImage(TStream* AStream, TqxPNGImage* AImage) {
  std::int32_t size = qxSkinReadInteger(AStream);
  // A size of zero stands for an empty image, as qxSkinWriteImage stores it. AImage is then left
  // as it was, not cleared, so a caller that needs it empty must clear it beforehand.
  if (size <= 0) return;
  check_fits(AStream, size, 1);
  std::int64_t start = AStream->GetPosition();
  // A decoder may stop before the end of its data or raise. The destructor puts the stream at the
  // end of the image either way, so the next field is read from the right place.
  struct restore_end {
    TStream* Stream;
    std::int64_t End;
    ~restore_end() { Stream->SetPosition(End); }
  } restore{AStream, start + size};
  TqxSkinPartStream part(AStream, size, start);
  AImage->LoadFromStream(&part);
}

void qxSkinWriteImage(TStream* AStream, TqxPNGImage* AImage) {
  // The size stands before the data but is known only after encoding, so the image is first
  // encoded into memory.
  TMemoryStream data;
  if (!AImage->GetEmpty()) AImage->SaveToStream(&data);
  write_value<std::int32_t>(AStream, std::int32_t(data.GetSize()));
  if (data.GetSize() > 0) AStream->WriteBuffer(data.GetMemory(), data.GetSize());
}

// --- TqxSkinPartStream -------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinPartStream) {}

// The part keeps no position of its own: it uses the source's, so moving either one moves the
// other. Only the two bounds are stored, as absolute positions in the source.
TqxSkinPartStream::TqxSkinPartStream(TStream* ASource, std::int64_t ASize, std::int64_t APosStart)
    : FPosEnd(APosStart + ASize), FPosStart(APosStart), FSource(ASource) {}

std::int64_t TqxSkinPartStream::Read(void* ABuffer, std::int64_t ACount) {
  // The request is cut to what is left of the part, so a decoder reading ahead sees an end of
  // stream and not the fields that follow the image.
  std::int64_t left = FPosEnd - FSource->GetPosition();
  if (left <= 0) return 0;
  return FSource->Read(ABuffer, std::min(ACount, left));
}

std::int64_t TqxSkinPartStream::Write(const void* ABuffer, std::int64_t ACount) {
  std::int64_t result = FSource->Write(ABuffer, ACount);
  FPosEnd = FSource->GetPosition();
  return result;
}

// Offsets are turned into absolute source positions, held within the part and returned relative to
// its start. For a part of 100 bytes at 40, -10 from the end goes to 130 and returns 90; 500 from
// the beginning stops at 140 and returns 100.
std::int64_t TqxSkinPartStream::Seek(std::int64_t AOffset, TSeekOrigin AOrigin) {
  std::int64_t target = AOffset;
  switch (AOrigin) {
  case soBeginning:
    target += FPosStart;
    break;
  case soCurrent:
    // The source's position is already absolute, so FPosStart must not be added here.
    target += FSource->GetPosition();
    break;
  case soEnd:
    target += FPosEnd;
    break;
  }
  target = std::clamp(target, FPosStart, FPosEnd);
  return FSource->Seek(target, soBeginning) - FPosStart;
}

// --- property lists, groups, elements ----------------------------------------------------------

void TqxSkinProperties::DataRead(TStream* AStream, double AVersion) {
  BeginUpdate();
  try {
    int count = qxSkinReadInteger(AStream);
    // A property is at least two empty strings.
    check_fits(AStream, count, 8);
    if (count > 0) SetCapacity(GetCount() + count);
    ansi_bytes class_name;
    for (int i = 0; i < count; ++i) {
      // The view of the class name is used up inside this call. The property's name is read into a
      // buffer of its own, and class_name is free for the next round.
      TClass property_class = property_classes_read::Find(class_name.Read(AStream));
      String name;
      qxSkinReadAnsiString(AStream, name);
      Add(std::move(name), property_class)->ReadData(AStream, AVersion);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkinProperties::DataWrite(TStream* AStream) {
  write_value<std::int32_t>(AStream, GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    TqxSkinProperty* property = GetItems(i);
    // The class name goes first because the reader must know the class before it can create the
    // property, and only that class knows how to read the value.
    qxSkinWriteAnsiString(AStream, property->ClassName());
    qxSkinWriteAnsiString(AStream, property->GetName());
    property->WriteData(AStream);
  }
}

void TqxSkinControlGroups::DataRead(TStream* AStream, double AVersion) {
  // A group is at least its name, an element count and a property count.
  read_named_items(this, AStream, 12, [&](String AName) { Add(std::move(AName))->ReadData(AStream, AVersion); });
}

void TqxSkinControlGroups::DataWrite(TStream* AStream) {
  write_value<std::int32_t>(AStream, GetCount());
  for (int i = 0; i < GetCount(); ++i) GetItems(i)->WriteData(AStream);
}

void TqxSkinElements::DataRead(TStream* AStream, double AVersion) {
  // An element body is far longer than this; the bound only keeps the loop honest.
  read_named_items(this, AStream, 8, [&](String AName) {
    Add(std::move(AName), TqxSkinElement::StaticClass())->ReadData(AStream, AVersion);
  });
}

void TqxSkinElements::DataWrite(TStream* AStream) {
  write_value<std::int32_t>(AStream, GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    // An element's WriteData does not write its name, so the list does it here. A group writes its
    // own, which is why the groups' loop has no such line. Both lists are read back the same way,
    // name first.
    qxSkinWriteAnsiString(AStream, GetItems(i)->GetName());
    GetItems(i)->WriteData(AStream);
  }
}

void TqxSkinControlGroup::ReadData(TStream* AStream, double AVersion) {
  FElements->DataRead(AStream, AVersion);
  FProperties->DataRead(AStream, AVersion);
}

void TqxSkinControlGroup::WriteData(TStream* AStream) {
  qxSkinWriteAnsiString(AStream, FName);
  FElements->DataWrite(AStream);
  FProperties->DataWrite(AStream);
}

void TqxSkinElement::ReadData(TStream* AStream, double AVersion) {
  // Its parts' changes are told once, when the element is whole.
  BeginUpdate();
  try {
    // Colour, alpha, image count (before 1.1) and content offset: one block.
    const bool with_count = version_below(AVersion, 1.1);
    // Sized for the longest form: 25 bytes before 1.1, where the image count is present, and 21
    // from 1.1 on. Only the length read depends on the version.
    std::uint8_t head[4 + 1 + 4 + 16];
    AStream->ReadBuffer(head, 4 + 1 + (with_count ? 4 : 0) + 16);
    field_reader fields(head);
    SetColor(TColor(fields.Take<std::int32_t>()));
    FAlpha = fields.Take<BYTE>();
    // Must be set before the images are read: TqxSkinImage::ReadData takes its count from here,
    // since before 1.1 its own block holds none.
    if (with_count) FReadedImageCount = fields.Take<std::int32_t>();
    FContentOffset->SetRect(fields.TakeRect());
    FGlyph->ReadData(AStream, AVersion);
    FImage->ReadData(AStream, AVersion);
    FBorders->ReadData(AStream, AVersion);
    // Text colour and minimum size.
    std::uint8_t tail[4 + 8];
    AStream->ReadBuffer(tail, sizeof tail);
    field_reader tail_fields(tail);
    FTextColor = TColor(tail_fields.Take<std::int32_t>());
    // Read into a local first, because the width is stored before the height and the evaluation
    // order of two constructor arguments is not fixed.
    const std::int32_t min_width = tail_fields.Take<std::int32_t>();
    FMinSize->SetSize(TSize(min_width, tail_fields.Take<std::int32_t>()));
    FProperties->DataRead(AStream, AVersion);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  qxSkinForgetElementRenderings(this);
}

// The image count is not written here, as it belongs to each image from 1.1 on. The order of these
// calls must stay that of ReadData, because nothing in the stream marks where a field begins.
void TqxSkinElement::WriteData(TStream* AStream) {
  write_color(AStream, FColor);
  write_value<BYTE>(AStream, FAlpha);
  FContentOffset->SaveToStream(AStream);
  FGlyph->WriteData(AStream);
  FImage->WriteData(AStream);
  FBorders->WriteData(AStream);
  write_color(AStream, FTextColor);
  FMinSize->SaveToStream(AStream);
  FProperties->DataWrite(AStream);
}

void TqxSkinImage::ReadData(TStream* AStream, double AVersion) {
  // This is the count that stays for streams before 1.1; from 1.1 on the image's own stored count
  // replaces it below.
  if (FOwner) SetImageCount(FOwner->FReadedImageCount);
  // Margins, layout, image count (1.1), states, stretch and gradient (1.02): one block.
  const bool with_count = !version_below(AVersion, 1.1);
  const bool with_gradient = !version_below(AVersion, 1.02);
  std::uint8_t block[16 + 1 + 4 + 2 + 1 + 9];
  // The three layouts are 20 bytes before 1.02, 29 from 1.02 and 33 from 1.1. The fields below are
  // taken under the same two conditions; if they differed from this sum, every later field would
  // shift.
  AStream->ReadBuffer(block, 16 + 1 + (with_count ? 4 : 0) + 2 + 1 + (with_gradient ? 9 : 0));
  field_reader fields(block);
  FMargins->SetRect(fields.TakeRect());
  FImageLayout = fields.TakeOrdinal<TqxSkinImageLayout>(2);
  if (with_count) FImageCount = fields.Take<std::int32_t>();
  // Only the low 11 bits are kept, so a stored 0xF803 becomes 0x0003 and unknown bits never enter
  // the set.
  FStates = TqxSkinElementStates::FromBits(fields.Take<std::uint16_t>() & 0x07FF);
  FStretch = fields.TakeOrdinal<TqxSkinStretchMode>(3);
  if (with_gradient) {
    FGradientBeginColor = TColor(fields.Take<std::int32_t>());
    FGradientEndColor = TColor(fields.Take<std::int32_t>());
    FGradient = fields.TakeOrdinal<TqxSkinGradientMode>(4);
  }
  qxSkinReadImage(AStream, FTexture);
  FIsDirty = true;
}

void TqxSkinImage::WriteData(TStream* AStream) {
  FMargins->SaveToStream(AStream);
  write_value<BYTE>(AStream, BYTE(FImageLayout));
  write_value<std::int32_t>(AStream, FImageCount);
  write_value<std::uint16_t>(AStream, std::uint16_t(FStates.Bits()));
  write_value<BYTE>(AStream, BYTE(FStretch));
  write_color(AStream, FGradientBeginColor);
  write_color(AStream, FGradientEndColor);
  write_value<BYTE>(AStream, BYTE(FGradient));
  qxSkinWriteImage(AStream, FTexture);
}

// --- property values ---------------------------------------------------------------------------

void TqxSkinIntegerProperty::ReadData(TStream* AStream, double) { SetValue(qxSkinReadInteger(AStream)); }
void TqxSkinIntegerProperty::WriteData(TStream* AStream) { write_value<std::int32_t>(AStream, FValue); }
// Any byte other than zero counts as true, while writing stores exactly 1 or 0.
void TqxSkinBooleanProperty::ReadData(TStream* AStream, double) { SetValue(read_value<BYTE>(AStream) != 0); }
void TqxSkinBooleanProperty::WriteData(TStream* AStream) { write_value<BYTE>(AStream, FValue ? 1 : 0); }
void TqxSkinColor::ReadData(TStream* AStream, double) { SetValue(read_color(AStream)); }
void TqxSkinColor::WriteData(TStream* AStream) { write_color(AStream, FValue); }
void TqxSkinRectProperty::ReadData(TStream* AStream, double) { FValue->LoadFromStream(AStream); }
void TqxSkinRectProperty::WriteData(TStream* AStream) { FValue->SaveToStream(AStream); }

void TqxSkinSizeProperty::ReadData(TStream* AStream, double) {
  TSize value;
  value.cx = qxSkinReadInteger(AStream);
  value.cy = qxSkinReadInteger(AStream);
  // Set once with both parts read, so a stream that ends after the width leaves the old size in
  // place.
  SetValue(value);
}

void TqxSkinSizeProperty::WriteData(TStream* AStream) {
  write_value<std::int32_t>(AStream, FValue.cx);
  write_value<std::int32_t>(AStream, FValue.cy);
}

void TqxSkinStringProperty::ReadData(TStream* AStream, double) {
  String value;
  qxSkinReadAnsiString(AStream, value);
  SetValue(value);
}

void TqxSkinStringProperty::WriteData(TStream* AStream) { qxSkinWriteAnsiString(AStream, FValue); }

void TqxSkinWideStringProperty::ReadData(TStream* AStream, double) {
  String value;
  qxSkinReadWideString(AStream, value);
  SetValue(value);
}

void TqxSkinWideStringProperty::WriteData(TStream* AStream) { qxSkinWriteWideString(AStream, FValue); }

void TqxSkinBorder::ReadData(TStream* AStream, double AVersion) {
  // Before 1.09 two strings stand ahead of the colour. They are not used, but must be read to get
  // past them, as their length varies.
  if (version_below(AVersion, 1.09)) {
    String discarded;
    qxSkinReadAnsiString(AStream, discarded);
    qxSkinReadAnsiString(AStream, discarded);
  }
  std::uint8_t block[8];
  AStream->ReadBuffer(block, sizeof block);
  field_reader fields(block);
  TColor color = TColor(fields.Take<std::int32_t>());
  // The width is stored before SetColor is called, so whatever follows from the colour's change
  // already meets the new width.
  FThin = fields.Take<std::int32_t>();
  SetColor(color);
}

void TqxSkinBorder::WriteData(TStream* AStream) {
  write_color(AStream, FColor);
  write_value<std::int32_t>(AStream, FThin);
}

void TqxSkinBorders::ReadData(TStream* AStream, double AVersion) {
  // With strings of varying length inside each side, the four sides have no fixed size and cannot
  // be read as one block, so each reads itself.
  if (version_below(AVersion, 1.09)) {
    for (TqxSkinBorder* border : FBorders) border->ReadData(AStream, AVersion);
    return;
  }
  // Each side's colour and width, left, top, right, bottom: one block, taken in as each side's
  // own reading takes it.
  std::uint8_t block[4 * 8];
  AStream->ReadBuffer(block, sizeof block);
  field_reader fields(block);
  for (TqxSkinBorder* border : FBorders) {
    TColor color = TColor(fields.Take<std::int32_t>());
    border->FThin = fields.Take<std::int32_t>();
    border->SetColor(color);
  }
}

void TqxSkinBorders::WriteData(TStream* AStream) {
  for (TqxSkinBorder* border : FBorders) border->WriteData(AStream);
}

void TqxSkinAlternateImageAttributes::ReadData(TStream* AStream, double AVersion) {
  SetAlpha(read_value<BYTE>(AStream));
  // Four gradient modes are accepted, the same bound as in TqxSkinImage::ReadData. Both must
  // change together if the enumeration grows.
  SetGradient(read_ordinal<TqxSkinGradientMode>(AStream, 4));
  SetGradientBeginColor(read_color(AStream));
  SetGradientEndColor(read_color(AStream));
  FBorders->ReadData(AStream, AVersion);
  FBordersInner->ReadData(AStream, AVersion);
  FContentOffsets->LoadFromStream(AStream);
}

void TqxSkinAlternateImageAttributes::WriteData(TStream* AStream) {
  write_value<BYTE>(AStream, FAlpha);
  write_value<BYTE>(AStream, BYTE(FGradient));
  write_color(AStream, FGradientBeginColor);
  write_color(AStream, FGradientEndColor);
  FBorders->WriteData(AStream);
  FBordersInner->WriteData(AStream);
  FContentOffsets->SaveToStream(AStream);
}

// --- details -----------------------------------------------------------------------------------

void TqxSkinDetails::ReadData(TStream* AStream, double AVersion) {
  BeginUpdate();
  try {
    // Clearing first matters for streams before 1.04, which hold only the name here: the other
    // fields must not keep the values of an earlier skin.
    Clear();
    qxSkinReadAnsiString(AStream, FName);
    if (!version_below(AVersion, 1.04)) {
      qxSkinReadAnsiString(AStream, FDisplayName);
      qxSkinReadAnsiString(AStream, FGroupName);
      qxSkinReadWideString(AStream, FNotes);
      qxSkinReadImage(AStream, FIcons[sis16]);
      qxSkinReadImage(AStream, FIcons[sis48]);
    }
    // An icon can be missing because the version has none or because its stored size was zero.
    // Both cases end here with the reset icon.
    for (int size = 0; size < 2; ++size)
      if (FIcons[size]->GetEmpty()) ResetIcon(TqxSkinIconSize(size));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkinDetails::WriteData(TStream* AStream) {
  qxSkinWriteAnsiString(AStream, FName);
  qxSkinWriteAnsiString(AStream, FDisplayName);
  qxSkinWriteAnsiString(AStream, FGroupName);
  qxSkinWriteWideString(AStream, FNotes);
  qxSkinWriteImage(AStream, FIcons[sis16]);
  qxSkinWriteImage(AStream, FIcons[sis48]);
}

bool TqxSkinDetails::LoadFromStream(TStream* AStream) {
  // Taken before the header is read, because TqxSkinBinaryReader::LoadSkin later seeks to this
  // offset and reads the whole skin from its header on.
  FDataOffset = AStream->GetPosition();
  // As a skin, its icons could not be decoded: nothing is read.
  if (!qxGdiPlusAvailable(false)) return false;
  double version;
  if (!qxSkinReadHeader(AStream, version)) return false;
  if (!version_below(version, 1.04)) {
    ReadData(AStream, version);
  } else {
    // Before 1.04 the display name, group name and icons lie among the skin's properties and
    // elements. The whole skin is therefore read, and UpgradeDetails gathers them into its
    // details.
    std::unique_ptr<TqxSkin, void (*)(TqxSkin*)> skin(NewObject<TqxSkin>(String(), HMODULE(nullptr), false),
                                                      [](TqxSkin* ASkin) { ASkin->Free(); });
    // The header has already been consumed, and the skin's own loading expects to read it again.
    AStream->SetPosition(FDataOffset);
    skin->LoadFromStream(AStream);
    // The offset belongs to this stream and not to the temporary skin, so it is kept aside and put
    // back whatever Assign does to it.
    std::int64_t offset = FDataOffset;
    Assign(skin->GetDetails());
    FDataOffset = offset;
  }
  return true;
}

// --- skin --------------------------------------------------------------------------------------

void TqxSkin::LoadFromStream(TStream* AStream) {
  // No image of the stream could be decoded: the skin stays as it is.
  if (!qxGdiPlusAvailable(false)) return;
  double version;
  if (!qxSkinReadHeader(AStream, version)) throw EqxSkin(u"Invalid stream format");
  // Read into a fresh skin: a stream that fails part-way leaves this one as it was.
  std::unique_ptr<TqxSkin, void (*)(TqxSkin*)> fresh(NewObject<TqxSkin>(String(), HMODULE(nullptr), false),
                                                     [](TqxSkin* ASkin) { ASkin->Free(); });
  // In force until the function returns, so the skin's properties and those of its groups and
  // elements share one list of class names.
  property_classes_read classes;
  fresh->FDetails->ReadData(AStream, version);
  fresh->FColors->DataRead(AStream, version);
  fresh->FProperties->DataRead(AStream, version);
  fresh->FGroups->DataRead(AStream, version);
  // Done on the fresh skin, before anything is moved: if a property has the wrong type and this
  // raises, the present skin is still untouched.
  if (version_below(version, 1.04)) fresh->UpgradeDetails();
  // The content read moves over whole: no copy of its images, and nothing read is changed.
  BeginUpdate();
  try {
    Clear();
    FDetails->Assign(fresh->FDetails);
    FColors->TakeItems(fresh->FColors);
    FProperties->TakeItems(fresh->FProperties);
    FGroups->TakeItems(fresh->FGroups);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxSkin::UpgradeDetails() {
  BeginUpdate();
  try {
    // Takes a text out of the skin's properties: a missing one gives the default, one of another
    // class raises, and one found is deleted so that it does not exist twice.
    auto take_text = [this](const char16_t* AName, const String& ADefault) {
      TqxSkinProperty* property = GetPropertyByName(AName);
      if (!property) return ADefault;
      auto* text = dynamic_cast<TqxSkinStringProperty*>(property);
      if (!text) throw EInvalidCast(SInvalidCast);
      // Copied before the property is deleted, since the property holds the text.
      String value = text->GetValue();
      DeleteProperty(property);
      return value;
    };
    FDetails->SetDisplayName(take_text(u"DisplayName", GetName()));
    FDetails->SetGroupName(take_text(u"SkinGroupName", u"Custom Skins"));
    TqxSkinControlGroup* common = GetGroupByName(u"Common");
    const char16_t* const icon_names[] = {u"SkinIcon", u"SkinIconLarge"};
    for (int size = 0; size < 2; ++size) {
      TqxSkinElement* element = common ? common->GetElementByName(icon_names[size]) : nullptr;
      if (!element || element->GetImage()->GetTexture()->GetEmpty())
        FDetails->ResetIcon(TqxSkinIconSize(size));
      else
        FDetails->GetIcons(TqxSkinIconSize(size))->Assign(element->GetImage()->GetTexture());
      // Removed only after its texture has been assigned to the icon. An element without a texture
      // is removed too, as the details now hold an icon in its place.
      if (element) common->RemoveElement(element);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The order is the one LoadFromStream reads in, and neither may change alone.
void TqxSkin::SaveToStream(TStream* AStream) {
  qxSkinWriteHeader(AStream);
  FDetails->WriteData(AStream);
  FColors->DataWrite(AStream);
  FProperties->DataWrite(AStream);
  FGroups->DataWrite(AStream);
}

void TqxSkin::LoadFromFile(const String& AFileName) {
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(&stream);
}

void TqxSkin::SaveToFile(const String& AFileName) {
  TFileStream stream(AFileName, fmCreate);
  SaveToStream(&stream);
}

void TqxSkin::LoadFromBinaryStream(TStream* AStream) {
  // Its skins' details are not read either: the container is left unread, as a skin stream is.
  if (!qxGdiPlusAvailable(false)) return;
  // The reader also accepts a stream that is a single skin, so both formats can be loaded here.
  // From a container the first skin is taken.
  TqxSkinBinaryReader reader(AStream);
  if (!reader.GetValid()) throw EqxSkin(u"Invalid stream format");
  reader.LoadSkin(this, 0);
}

void TqxSkin::LoadFromBinaryFile(const String& AFileName) {
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyNone);
  LoadFromBinaryStream(&stream);
}

void TqxSkin::SaveToBinaryStream(TStream* AStream) {
  // The header gets its final count only in the writer's destructor, at the end of this function,
  // so the stream must outlive the writer.
  TqxSkinBinaryWriter writer(AStream);
  writer.AddSkin(this);
}

void TqxSkin::SaveToBinaryFile(const String& AFileName) {
  TFileStream stream(AFileName, fmCreate);
  SaveToBinaryStream(&stream);
}

void TqxSkin::LoadFromModuleResource(HMODULE AInstance) {
  // The resource is looked up by the skin's own name, which must therefore be set before the call.
  // Its content is a single skin stream, not a container.
  TResourceStream stream(AInstance, GetName(), u"QXSKINS");
  LoadFromStream(&stream);
}

// --- container ---------------------------------------------------------------------------------

KX_CLASS_INFO(TqxSkinBinaryWriter) {}

TqxSkinBinaryWriter::TqxSkinBinaryWriter(TStream* AStream)
    : FHeaderOffset(AStream->GetPosition()), FEndOffset(0), FStream(AStream) {
  // Written at once to hold the place of the 22 bytes, an 18-byte header and the count, so that
  // the first skin goes behind them.
  WriteHeader();
  FEndOffset = FStream->GetPosition();
}

TqxSkinBinaryWriter::~TqxSkinBinaryWriter() {
  // Now the number of skins is known, so the header is written again over the first one.
  WriteHeader();
  // A caller writing on after the container must not overwrite its skins.
  FStream->SetPosition(FEndOffset);
}

void TqxSkinBinaryWriter::WriteHeader() {
  FStream->SetPosition(FHeaderOffset);
  qxSkinWriteHeader(FStream);
  write_value<std::int32_t>(FStream, FCount);
}

void TqxSkinBinaryWriter::AddSkin(TqxSkin* ASkin) {
  ++FCount;
  std::int64_t start = FStream->GetPosition();
  // A placeholder, filled in once the skin is written and its size is known. With start at 100 and
  // a skin of 500 bytes, writing ends at 604, the size is 604 - 100 - 4 = 500, and the stream is
  // put back to 604 for the next skin.
  write_value<std::int32_t>(FStream, 0);
  ASkin->SaveToStream(FStream);
  std::int64_t size = FStream->GetPosition() - start - 4;
  FStream->SetPosition(start);
  write_value<std::int32_t>(FStream, std::int32_t(size));
  FStream->SetPosition(start + 4 + size);
  FEndOffset = FStream->GetPosition();
}

KX_CLASS_INFO(TqxSkinBinaryReader) {}

TqxSkinBinaryReader::TqxSkinBinaryReader(TStream* AStream)
    : FSkins(NewObject<TkxObjectList>(true)), FStream(AStream) {
  try {
    std::int64_t start = FStream->GetPosition();
    if (ReadContainer(start)) {
      FValid = true;
      return;
    }
    // Not a container: the parts a failed try found are no skins of this stream.
    FSkins->Clear();
    FStream->SetPosition(start);
    FValid = ReadSkinDetails();
  } catch (...) {
    // A constructor that raises gets no destructor call, so the list must be freed here.
    FSkins->Free();
    throw;
  }
}

TqxSkinBinaryReader::~TqxSkinBinaryReader() { FSkins->Free(); }

bool TqxSkinBinaryReader::ReadContainer(std::int64_t AStart) {
  FStream->SetPosition(AStart);
  double version;
  if (!qxSkinReadHeader(FStream, version)) return false;
  std::int32_t count;
  if (FStream->Read(&count, 4) != 4) return false;
  // Each part is at least its size and an 18-byte header. A skin stream read as a container
  // gives a count and sizes out of its name: those that cannot fit end the try.
  if (count < 0 || std::int64_t(count) * 22 > bytes_left(FStream)) return false;
  for (int i = 0; i < count; ++i) {
    std::int32_t size = qxSkinReadInteger(FStream);
    // A lone skin named "Blue" gives its name length 4 as the count and the letters as the first
    // size, 1702194242. That is more than the bytes left, so the try ends and the constructor
    // reads the stream as one skin.
    if (size < 0 || size > bytes_left(FStream)) return false;
    std::int64_t part = FStream->GetPosition();
    if (!ReadSkinDetails()) return false;
    // The next part is found by the stored size and not by where reading stopped, because as a
    // rule only the details at the start of a skin have been read.
    FStream->SetPosition(part + size);
  }
  return true;
}

bool TqxSkinBinaryReader::ReadSkinDetails() {
  auto* details = NewObject<TqxSkinDetails>();
  bool loaded = false;
  try {
    loaded = details->LoadFromStream(FStream);
  } catch (...) {
    details->Free();
    throw;
  }
  if (!loaded) {
    details->Free();
    return false;
  }
  // From here the list owns the details. Until then they are freed by hand, both on an exception
  // and when loading returns false.
  FSkins->Add(details);
  return true;
}

TqxSkinDetails* TqxSkinBinaryReader::SkinDetailsAt(int AIndex) const {
  return static_cast<TqxSkinDetails*>(FSkins->GetItem(AIndex));
}

int TqxSkinBinaryReader::FindSkinIndex(const String& ASkinName) const {
  // Names are compared without regard to case, and of several equal ones the first is found.
  for (int i = 0; i < GetCount(); ++i)
    if (SameText(SkinNameAt(i), ASkinName)) return i;
  return -1;
}

bool TqxSkinBinaryReader::LoadSkin(TqxSkin* ASkin, int AIndex) {
  // This also catches the -1 of FindSkinIndex, so an unknown name gives false and leaves the skin
  // as it is.
  if (AIndex < 0 || AIndex >= GetCount()) return false;
  // The reader keeps only offsets, not the skins' data, so the stream must still be open and
  // unchanged when a skin is loaded.
  FStream->SetPosition(GetSkinDataOffset(AIndex));
  ASkin->LoadFromStream(FStream);
  return true;
}

bool TqxSkinBinaryReader::LoadSkin(TqxSkin* ASkin, const String& ASkinName) {
  return LoadSkin(ASkin, ASkinName.empty() ? 0 : FindSkinIndex(ASkinName));
}
