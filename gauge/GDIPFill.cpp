/*
 * Holds the settings of a fill with its two pictures and carries them between objects, streams,
 * INI files and the clipboard. Setters, Assign and loading end in Changed, which is silent while
 * FUpdateCount is above zero, so a bulk change gives one notice. INI files get each setting under
 * its own key and the pictures as hexadecimal text. Streams and the clipboard instead wrap the
 * object in a TSaver component and use its published properties; loading fills a fresh object
 * first and assigns it to the target only on success.
 */
#include "gauge/GDIPFill.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/framework/Filer.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

// The hatch styles under their published names, for streaming.
static PTypeInfo kx_type_info(HatchStyle*) {
  // The pointer parameter only selects this overload by type and is not read. The static is built
  // on the first call and shared by later ones.
  static PTypeInfo info = ::detail::make_enum_type_info(
      u"HatchStyle",
      "HatchStyleHorizontal, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal, "
      "HatchStyleCross, HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, "
      "HatchStyle20Percent, "
      "HatchStyle25Percent, HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, "
      "HatchStyle60Percent, "
      "HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent, "
      "HatchStyleLightDownwardDiagonal, HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal, "
      "HatchStyleDarkUpwardDiagonal, HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal, "
      "HatchStyleLightVertical, HatchStyleLightHorizontal, HatchStyleNarrowVertical, "
      "HatchStyleNarrowHorizontal, "
      "HatchStyleDarkVertical, HatchStyleDarkHorizontal, HatchStyleDashedDownwardDiagonal, "
      "HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal, HatchStyleDashedVertical, "
      "HatchStyleSmallConfetti, HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave, "
      "HatchStyleDiagonalBrick, HatchStyleHorizontalBrick, HatchStyleWeave, HatchStylePlaid, "
      "HatchStyleDivot, "
      "HatchStyleDottedGrid, HatchStyleDottedDiamond, HatchStyleShingle, HatchStyleTrellis, "
      "HatchStyleSphere, "
      "HatchStyleSmallGrid, HatchStyleSmallCheckerBoard, HatchStyleLargeCheckerBoard, "
      "HatchStyleOutlinedDiamond, "
      "HatchStyleSolidDiamond",
      nullptr);
  return info;
}

// A default tells the streaming code which value may be left out, so it has to agree with what a
// new fill starts with; otherwise a value left out would come back as another one. Properties
// marked NoDefault have no such value.
KX_CLASS_INFO(TGDIPFill) {
  using F = TGDIPFill;
  C.Property(u"BorderColor", &F::GetBorderColor, &F::SetBorderColor).NoDefault();
  C.Property(u"Opacity", &F::GetOpacity, &F::SetOpacity).Default(255);
  C.Property(u"PicturePosition", &F::GetPicturePosition, &F::SetPicturePosition).Default(ppTopLeft);
  C.Property(u"GradientType", &F::GetGradientType, &F::SetGradientType).NoDefault();
  C.Property(u"OpacityTo", &F::GetOpacityTo, &F::SetOpacityTo).Default(255);
  C.Property(u"Picture", &F::GetPicture, &F::SetPicture);
  C.Property(u"HatchStyle", &F::GetHatchStyle, &F::SetHatchStyle).Default(0);
  C.Property(u"Color", &F::GetColor, &F::SetColor).Default(clSilver);
  C.Property(u"ShadowOffset", &F::GetShadowOffset, &F::SetShadowOffset).NoDefault();
  C.Property(u"ShadowType", &F::GetShadowType, &F::SetShadowType).Default(stRightBottom);
  C.Property(u"OpacityMirror", &F::GetOpacityMirror, &F::SetOpacityMirror).Default(255);
  C.Property(u"GradientMirrorType", &F::GetGradientMirrorType, &F::SetGradientMirrorType).NoDefault();
  C.Property(u"OpacityMirrorTo", &F::GetOpacityMirrorTo, &F::SetOpacityMirrorTo).Default(255);
  C.Property(u"Rounding", &F::GetRounding, &F::SetRounding).NoDefault();
  C.Property(u"ShadowColor", &F::GetShadowColor, &F::SetShadowColor).Default(clGray);
  C.Property(u"BorderWidth", &F::GetBorderWidth, &F::SetBorderWidth).Default(1);
  C.Property(u"ColorMirror", &F::GetColorMirror, &F::SetColorMirror).NoDefault();
  C.Property(u"ColorMirrorTo", &F::GetColorMirrorTo, &F::SetColorMirrorTo).NoDefault();
  C.Property(u"ColorTo", &F::GetColorTo, &F::SetColorTo).Default(clGray);
  C.Property(u"OnChange", &F::GetOnChange, &F::SetOnChange);
  C.Property(u"HatchStyleMirror", &F::GetHatchStyleMirror, &F::SetHatchStyleMirror).Default(0);
  C.Property(u"PictureTop", &F::GetPictureTop, &F::SetPictureTop).Default(0);
  C.Property(u"PictureLeft", &F::GetPictureLeft, &F::SetPictureLeft).Default(0);
  C.Property(u"BackGroundPictureTop", &F::GetBackGroundPictureTop, &F::SetBackGroundPictureTop).Default(0);
  C.Property(u"BackGroundPictureLeft", &F::GetBackGroundPictureLeft, &F::SetBackGroundPictureLeft).Default(0);
  C.Property(u"BackGroundPicturePosition", &F::GetBackGroundPicturePosition, &F::SetBackGroundPicturePosition)
      .Default(ppTopLeft);
  C.Property(u"BackGroundPicture", &F::GetBackGroundPicture, &F::SetBackGroundPicture);
  C.Property(u"PictureWidth", &F::GetPictureWidth, &F::SetPictureWidth).Default(50);
  C.Property(u"PictureSize", &F::GetPictureSize, &F::SetPictureSize).Default(psOriginal);
  C.Property(u"PictureHeight", &F::GetPictureHeight, &F::SetPictureHeight).Default(50);
  C.Property(u"RoundingType", &F::GetRoundingType, &F::SetRoundingType).Default(rtBoth);
  C.Property(u"Angle", &F::GetAngle, &F::SetAngle).Default(0);
  C.Property(u"BorderOpacity", &F::GetBorderOpacity, &F::SetBorderOpacity).Default(255);
  C.Property(u"BackGroundPictureMode", &F::GetBackGroundPictureMode, &F::SetBackGroundPictureMode)
      .Default(pmOutsideFill);
  C.Property(u"GlowGradientColor", &F::GetGlowGradientColor, &F::SetGlowGradientColor).Default(clWhite);
  C.Property(u"Glow", &F::GetGlow, &F::SetGlow).NoDefault();
  C.Property(u"GlowRadialColor", &F::GetGlowRadialColor, &F::SetGlowRadialColor).Default(clWhite);
  C.Property(u"BackGroundPictureAspectRatio", &F::GetBackGroundPictureAspectRatio,
             &F::SetBackGroundPictureAspectRatio)
      .Default(false);
  C.Property(u"PictureAspectRatio", &F::GetPictureAspectRatio, &F::SetPictureAspectRatio).Default(false);
  C.Property(u"BackGroundPictureAspectMode", &F::GetBackGroundPictureAspectMode,
             &F::SetBackGroundPictureAspectMode)
      .Default(pmStretch);
  C.Property(u"PictureAspectMode", &F::GetPictureAspectMode, &F::SetPictureAspectMode).Default(pmStretch);
}

// A carrier component: WriteComponent takes a component, and this one property lets any persistent
// object travel inside it.
KX_CLASS_INFO(TSaver) { C.Property(u"SaveObject", &TSaver::GetSaveObject, &TSaver::SetSaveObject); }

// Zero until the unit below has started; LoadObjectFromClipboard takes zero to mean that there is
// nothing to load.
UINT CF_GDIPFILL = 0;

// Windows gives the same number to every program that registers the same name, so fills can pass
// between processes. Changing the text would cut off programs that use the present one.
const TqxUnit GDIPFillUnit = {u"GDIPFill", [] { CF_GDIPFILL = RegisterClipboardFormatW(u"GDI+ Fill"); },
                              nullptr};

// The fill owns both pictures and listens to them, so a change made directly on a picture reaches
// the fill's own OnChange.
TGDIPFill::TGDIPFill() {
  FPicture = NewObject<TOrbGDIPPicture>();
  FPicture->OnChange = TNotifyEvent(this, &TGDIPFill::PictureChanged);
  FBackGroundPicture = NewObject<TOrbGDIPPicture>();
  FBackGroundPicture->OnChange = TNotifyEvent(this, &TGDIPFill::PictureChanged);
}

TGDIPFill::~TGDIPFill() {
  FPicture->Free();
  FBackGroundPicture->Free();
}

void TGDIPFill::Changed() {
  // Notices held back are not counted or kept for later, so code that raises FUpdateCount has to
  // call Changed itself once it has lowered it.
  if (FUpdateCount == 0) InvokeEvent(FOnChange, this);
}

void TGDIPFill::PictureChanged(TObject*) { Changed(); }

// Copies into the fill's own picture and does not take the pointer: the caller keeps AValue, and
// the hook set in the constructor stays on the same object. Changed is not called here, so the
// notice comes by way of the picture's OnChange.
void TGDIPFill::SetPicture(TOrbGDIPPicture* AValue) { FPicture->Assign(AValue); }

void TGDIPFill::SetBackGroundPicture(TOrbGDIPPicture* AValue) { FBackGroundPicture->Assign(AValue); }

// A source that is null or not a fill goes to TPersistent::Assign. FOnChange is not copied, so
// each fill keeps its own listener. If copying a picture throws, the fields copied before it keep
// their new values and no notice is sent. A new field has to be added to this list by hand.
void TGDIPFill::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TGDIPFill*>(ASource);
  if (!source) {
    TPersistent::Assign(ASource);
    return;
  }
  // Assigning a fill to itself changes nothing and sends no notice.
  if (source == this) return;
  // One notification for the whole copy.
  ++FUpdateCount;
  try {
    FBorderColor = source->FBorderColor;
    FOpacity = source->FOpacity;
    FPicturePosition = source->FPicturePosition;
    FGradientType = source->FGradientType;
    FOpacityTo = source->FOpacityTo;
    // The picture reports its change through PictureChanged, which the raised count keeps quiet
    // while the fill is only half copied.
    FPicture->Assign(source->FPicture);
    FHatchStyle = source->FHatchStyle;
    FColor = source->FColor;
    FShadowOffset = source->FShadowOffset;
    FShadowType = source->FShadowType;
    FOpacityMirror = source->FOpacityMirror;
    FGradientMirrorType = source->FGradientMirrorType;
    FOpacityMirrorTo = source->FOpacityMirrorTo;
    FRounding = source->FRounding;
    FShadowColor = source->FShadowColor;
    FBorderWidth = source->FBorderWidth;
    FColorMirror = source->FColorMirror;
    FColorMirrorTo = source->FColorMirrorTo;
    FColorTo = source->FColorTo;
    FHatchStyleMirror = source->FHatchStyleMirror;
    FPictureTop = source->FPictureTop;
    FPictureLeft = source->FPictureLeft;
    FBackGroundPictureTop = source->FBackGroundPictureTop;
    FBackGroundPictureLeft = source->FBackGroundPictureLeft;
    FBackGroundPicturePosition = source->FBackGroundPicturePosition;
    FBackGroundPicture->Assign(source->FBackGroundPicture);
    FPictureWidth = source->FPictureWidth;
    FPictureSize = source->FPictureSize;
    FPictureHeight = source->FPictureHeight;
    FRoundingType = source->FRoundingType;
    FAngle = source->FAngle;
    FBorderOpacity = source->FBorderOpacity;
    FBackGroundPictureMode = source->FBackGroundPictureMode;
    FGlowGradientColor = source->FGlowGradientColor;
    FGlow = source->FGlow;
    FGlowRadialColor = source->FGlowRadialColor;
    FBackGroundPictureAspectRatio = source->FBackGroundPictureAspectRatio;
    FPictureAspectRatio = source->FPictureAspectRatio;
    FBackGroundPictureAspectMode = source->FBackGroundPictureAspectMode;
    FPictureAspectMode = source->FPictureAspectMode;
  } catch (...) {
    // Without this step down a failed copy would leave the fill silent for good.
    --FUpdateCount;
    throw;
  }
  --FUpdateCount;
  // Still silent if a caller further out holds the count above zero.
  Changed();
}

// --- hexadecimal text ---------------------------------------------------------------------------

namespace {

// Takes both letter cases: 'B' and 'b' both give 11. Any other character, a space included, throws
// instead of counting as zero.
int hex_digit(char16_t AChar) {
  if (AChar >= u'0' && AChar <= u'9') return AChar - u'0';
  if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
  if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
  throw EConvertError(u"No Hex-Number");
}

} // namespace

BYTE HexPairToByte(char16_t AHigh, char16_t ALow) {
  // The high digit comes first: '3' and 'F' give 3 * 16 + 15 = 63.
  return static_cast<BYTE>(hex_digit(AHigh) * 16 + hex_digit(ALow));
}

// Reads the stream from its start whatever its position was, and leaves the position after the
// last byte read. Each byte becomes two capital digits, high half first, the order HexToStream
// expects, so 63 becomes "3F".
String StreamToHex(TStream* AStream) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::int64_t size = AStream->GetSize();
  String text;
  text.reserve(static_cast<std::size_t>(size) * 2);
  AStream->SetPosition(0);
  std::uint8_t buffer[4096];
  for (std::int64_t left = size; left > 0;) {
    std::int64_t n = AStream->Read(buffer, std::min<std::int64_t>(left, sizeof buffer));
    // A stream that delivers less than its stated size ends the text early; without this check the
    // loop would never finish.
    if (n <= 0) break;
    for (std::int64_t i = 0; i < n; ++i) {
      text += kDigits[buffer[i] >> 4];
      text += kDigits[buffer[i] & 15];
    }
    left -= n;
  }
  return text;
}

// Replaces the whole content of the stream and leaves its position at the end. The text is decoded
// in full before the stream is touched, so a bad digit throws with the old content still there. An
// odd last digit is ignored: "3FA" gives the single byte 63.
void HexToStream(const String& AText, TStream* AStream) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(AText.size() / 2);
  for (std::size_t i = 0; i + 1 < AText.size(); i += 2)
    bytes.push_back(HexPairToByte(AText[i], AText[i + 1]));
  AStream->SetSize(0);
  AStream->SetPosition(0);
  if (!bytes.empty()) AStream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// --- INI files ---------------------------------------------------------------------------------

void TGDIPFill::SaveToFile(const String& AFileName, const String& ASection) {
  TMemIniFile ini(AFileName);
  SaveToFile(&ini, ASection);
  // The values are only in memory until this call writes them to the file.
  ini.UpdateFile();
}

void TGDIPFill::LoadFromFile(const String& AFileName, const String& ASection) {
  TMemIniFile ini(AFileName);
  LoadFromFile(&ini, ASection);
}

// Works on the caller's INI object and does not flush it, so several fills can be put into
// different sections before one write. Colors and enumerations are stored as plain integers, which
// means that reordering an enumeration would change the meaning of saved files.
void TGDIPFill::SaveToFile(TCustomIniFile* AIniFile, const String& ASection) {
  auto put = [&](const char16_t* AKey, int AValue) { AIniFile->WriteInteger(ASection, AKey, AValue); };
  put(u"Color", FColor);
  put(u"ColorTo", FColorTo);
  put(u"ColorMirror", FColorMirror);
  put(u"ColorMirrorTo", FColorMirrorTo);
  put(u"GradientType", FGradientType);
  put(u"GradientMirrorType", FGradientMirrorType);
  put(u"HatchStyle", FHatchStyle);
  put(u"HatchStyleMirror", FHatchStyleMirror);
  put(u"BackGroundPictureMode", FBackGroundPictureMode);
  put(u"BackGroundPicturePosition", FBackGroundPicturePosition);
  put(u"BackGroundPictureLeft", FBackGroundPictureLeft);
  put(u"BackGroundPictureTop", FBackGroundPictureTop);
  put(u"PicturePosition", FPicturePosition);
  put(u"PictureLeft", FPictureLeft);
  put(u"PictureTop", FPictureTop);
  // This value does not last: the same key is written again below with a text length.
  put(u"PictureSize", FPictureSize);
  put(u"PictureWidth", FPictureWidth);
  put(u"PictureHeight", FPictureHeight);
  put(u"Opacity", FOpacity);
  put(u"OpacityTo", FOpacityTo);
  put(u"OpacityMirror", FOpacityMirror);
  put(u"OpacityMirrorTo", FOpacityMirrorTo);
  put(u"BorderColor", FBorderColor);
  put(u"BorderOpacity", FBorderOpacity);
  put(u"BorderWidth", FBorderWidth);
  put(u"Rounding", FRounding);
  put(u"RoundingType", FRoundingType);
  put(u"ShadowOffset", FShadowOffset);
  put(u"ShadowColor", FShadowColor);
  put(u"Angle", FAngle);
  put(u"Glow", FGlow);
  put(u"GlowGradientColor", FGlowGradientColor);
  put(u"GlowRadialColor", FGlowRadialColor);
  // "PictureSize" then carries the length of the picture's text, as older files have it; the
  // property keeps a key of its own.
  String picture = StreamToHex(FPicture->GetDataStream());
  AIniFile->WriteString(ASection, u"Picture", picture);
  // Loading takes a length above zero as the sign that there is a picture. A picture of 100 bytes
  // gives 200 here, and an empty one gives 0.
  put(u"PictureSize", static_cast<int>(picture.size()));
  String background = StreamToHex(FBackGroundPicture->GetDataStream());
  AIniFile->WriteString(ASection, u"BackgroundPicture", background);
  put(u"BackgroundPictureSize", static_cast<int>(background.size()));
  put(u"PictureSizeMode", FPictureSize);
}

namespace {

// A long key's text, read only when its length key says there is one.
bool read_picture(TCustomIniFile* AIniFile, const String& ASection, const char16_t* ALengthKey,
                  const char16_t* AKey, TOrbGDIPPicture* APicture) {
  // The length serves only as a yes or no; how much is decoded depends on the text itself. With no
  // length the picture is left as it was, not cleared.
  int length = AIniFile->ReadInteger(ASection, ALengthKey, 0);
  if (length <= 0) return false;
  TMemoryStream stream;
  HexToStream(AIniFile->ReadString(ASection, AKey, u""), &stream);
  APicture->LoadFromStream(&stream);
  return true;
}

} // namespace

// The present value of each field is the default for its key, so a missing key leaves that field
// alone and a partial section changes only what it names. The fields are written directly, without
// their setters, so no notice goes out until the end.
void TGDIPFill::LoadFromFile(TCustomIniFile* AIniFile, const String& ASection) {
  auto get = [&](const char16_t* AKey, int ADefault) {
    return AIniFile->ReadInteger(ASection, AKey, ADefault);
  };
  auto color = [&](const char16_t* AKey, TColor& AField) { AField = get(AKey, AField); };
  auto number = [&](const char16_t* AKey, int& AField) { AField = get(AKey, AField); };
  auto byte = [&](const char16_t* AKey, BYTE& AField) {
    // A number outside 0 to 255 is dropped, not cut down: an opacity of 300 would otherwise wrap
    // to 44.
    int value = get(AKey, AField);
    if (value >= 0 && value <= 255) AField = static_cast<BYTE>(value);
  };
  auto enumeration = [&]<class T>(const char16_t* AKey, T& AField, T ALast) {
    // ALast must be the highest value of the enumeration, since anything above it is refused. A
    // value added at the end of an enumeration has to be named in the calls below, or files that
    // use it will not load it.
    int value = get(AKey, AField);
    if (value >= 0 && value <= static_cast<int>(ALast)) AField = static_cast<T>(value);
  };
  color(u"Color", FColor);
  color(u"ColorTo", FColorTo);
  color(u"ColorMirror", FColorMirror);
  color(u"ColorMirrorTo", FColorMirrorTo);
  enumeration(u"GradientType", FGradientType, gtNone);
  enumeration(u"GradientMirrorType", FGradientMirrorType, gtNone);
  enumeration(u"HatchStyle", FHatchStyle, HatchStyleSolidDiamond);
  enumeration(u"HatchStyleMirror", FHatchStyleMirror, HatchStyleSolidDiamond);
  enumeration(u"BackGroundPictureMode", FBackGroundPictureMode, pmOutsideFill);
  enumeration(u"BackGroundPicturePosition", FBackGroundPicturePosition, ppCustom);
  number(u"BackGroundPictureLeft", FBackGroundPictureLeft);
  number(u"BackGroundPictureTop", FBackGroundPictureTop);
  enumeration(u"PicturePosition", FPicturePosition, ppCustom);
  number(u"PictureLeft", FPictureLeft);
  number(u"PictureTop", FPictureTop);
  // Older files keep the picture's text length here, which is no picture size.
  if (AIniFile->ValueExists(ASection, u"PictureSizeMode"))
    enumeration(u"PictureSizeMode", FPictureSize, psCustom);
  else
    enumeration(u"PictureSize", FPictureSize, psCustom);
  number(u"PictureWidth", FPictureWidth);
  number(u"PictureHeight", FPictureHeight);
  byte(u"Opacity", FOpacity);
  byte(u"OpacityTo", FOpacityTo);
  byte(u"OpacityMirror", FOpacityMirror);
  byte(u"OpacityMirrorTo", FOpacityMirrorTo);
  color(u"BorderColor", FBorderColor);
  byte(u"BorderOpacity", FBorderOpacity);
  number(u"BorderWidth", FBorderWidth);
  number(u"Rounding", FRounding);
  enumeration(u"RoundingType", FRoundingType, rtRight);
  number(u"ShadowOffset", FShadowOffset);
  color(u"ShadowColor", FShadowColor);
  number(u"Angle", FAngle);
  enumeration(u"Glow", FGlow, gmRadialGradient);
  color(u"GlowGradientColor", FGlowGradientColor);
  color(u"GlowRadialColor", FGlowRadialColor);
  // Only the pictures can send notices of their own during loading, so the count is raised just
  // around them. If one throws, for instance on a bad hexadecimal digit, the settings read above
  // stay in place and no notice follows.
  ++FUpdateCount;
  try {
    // Here "PictureSize" is read as the length of the text, not as the sizing mode.
    read_picture(AIniFile, ASection, u"PictureSize", u"Picture", FPicture);
    read_picture(AIniFile, ASection, u"BackgroundPictureSize", u"BackgroundPicture", FBackGroundPicture);
  } catch (...) {
    --FUpdateCount;
    throw;
  }
  --FUpdateCount;
  Changed();
}

// --- the clipboard -----------------------------------------------------------------------------

namespace {

// More than any fill with two pictures of a reasonable size: anything larger is not read.
constexpr std::int64_t kMaxClipboardFill = 16 * 1024 * 1024;

} // namespace

// Writes at the stream's present position and does not rewind, so a caller that wants to read the
// object back has to set the position first.
void SaveObjectToStream(TStream* AStream, TPersistent* AObject) {
  assert(AObject && "a fill to stream");
  TSaver saver(nullptr);
  saver.SetSaveObject(AObject);
  AStream->WriteComponent(&saver);
}

// The stream is read into a fresh object of the same class, which is copied over only when the
// whole stream read: a carrier of another class, child components or unknown properties leave
// the object as it was.
bool LoadObjectFromStream(TStream* AStream, TPersistent* AObject) {
  assert(AObject && "a fill to read into");
  // Only the bytes from the present position onwards count, since those are what would be read.
  if (AStream->GetSize() - AStream->GetPosition() > kMaxClipboardFill) return false;
  // Created from the target's run-time class, so the final Assign meets a source of its own type.
  TObject* fresh = CreateInstance(AObject->ClassType());
  // Frees the fresh object on each way out, the early returns and exceptions included.
  std::unique_ptr<TObject, void (*)(TObject*)> owner(fresh, [](TObject* AFresh) { TObject::Free(AFresh); });
  auto* copy = dynamic_cast<TPersistent*>(fresh);
  if (!copy) return false;
  try {
    TSaver saver(nullptr);
    saver.SetSaveObject(copy);
    TReader reader(AStream);
    // The end of a list is looked for in the stream itself: the reader's own look-ahead takes a
    // property name's length byte for a value type and refuses names longer than 21 characters.
    auto list_ends = [&] {
      // Takes one byte and, unless it ends the list, steps the stream back so that the next read
      // sees it again. The step back is made on AStream itself, so it holds only as long as the
      // reader has not read ahead.
      std::uint8_t next = 0;
      reader.Read(&next, 1);
      if (next == vaNull) return true;
      AStream->Seek(-1, soCurrent);
      return false;
    };
    reader.ReadSignature();
    if (reader.ReadStr() != TSaver::StaticClass()->ClassName()) return false;
    // The carrier's own name is read just to get past it; the properties begin right behind.
    reader.ReadStr();
    while (!list_ends()) reader.ReadProperty(&saver);
    // The property list is followed by the list of children, which must be empty, so a second end
    // mark has to come at once.
    if (!list_ends()) return false; // a child component
    // The properties must have been read into the object supplied; if the carrier now points at
    // another one, the copy was not what got filled.
    if (saver.GetSaveObject() != copy) return false;
  } catch (const Exception&) {
    return false;
  }
  // Outside the try block, so an exception from the target's own Assign reaches the caller instead
  // of turning into false. For a fill this sends one notice.
  AObject->Assign(copy);
  return true;
}

void SaveObjectToClipboard(TPersistent* AObject) {
  TMemoryStream stream;
  SaveObjectToStream(&stream, AObject);
  // The clipboard takes only movable global memory, so the stream's bytes are copied into such a
  // block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(stream.GetSize()));
  if (!block) throw EOutOfMemory(u"Out of memory");
  std::memcpy(GlobalLock(block), stream.GetMemory(), static_cast<std::size_t>(stream.GetSize()));
  GlobalUnlock(block);
  bool placed = false;
  // Opening fails while another program holds the clipboard; the object is then not placed and no
  // error is raised.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    placed = SetClipboardData(CF_GDIPFILL, block) != nullptr;
    CloseClipboard();
  }
  // Once SetClipboardData succeeds the system owns the block and it must not be freed here; in the
  // other cases it is still ours.
  if (!placed) GlobalFree(block);
}

bool LoadObjectFromClipboard(TPersistent* AObject) {
  // The clipboard is opened last, so the earlier checks can return without having to close it.
  if (!CF_GDIPFILL || !IsClipboardFormatAvailable(CF_GDIPFILL) || !OpenClipboard(nullptr)) return false;
  TMemoryStream stream;
  HANDLE block = GetClipboardData(CF_GDIPFILL);
  // The block may be larger than was asked for, so bytes can follow the object. The loader stops
  // at the end mark of the carrier's lists and does not look at them.
  SIZE_T size = block ? GlobalSize(block) : 0;
  if (size > 0 && size <= SIZE_T(kMaxClipboardFill)) {
    if (const void* data = GlobalLock(block)) {
      // The block belongs to the clipboard, so its bytes are copied while the clipboard is open
      // and the handle is not freed.
      stream.WriteBuffer(data, static_cast<std::int64_t>(size));
      GlobalUnlock(block);
    }
  }
  // Closed before the data is read into an object, so other programs do not wait while the
  // target's change handlers run.
  CloseClipboard();
  // Covers a missing block, one over the limit and one that could not be locked, since none of
  // them wrote to the stream.
  if (stream.GetSize() == 0) return false;
  // Writing left the position at the end, where the loader would find nothing to read.
  stream.SetPosition(0);
  return LoadObjectFromStream(&stream, AObject);
}

void TGDIPFill::SaveToClipBoard() { SaveObjectToClipboard(this); }

// The result is dropped: when nothing usable is there, the fill keeps its settings and no notice
// is sent.
void TGDIPFill::LoadFromClipBoard() { LoadObjectFromClipboard(this); }
