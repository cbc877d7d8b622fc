#pragma once
// The gauge's fill: one optionally rounded rectangle painted with a gradient in one or two parts
// (the upper part and its "mirror"), a shadow, a border, a glow, a focus outline and up to two
// pictures. A fill is kept in an INI section and travels through the clipboard as "GDI+ Fill".

#include "gauge/OrbGDIP.h"
#include "gauge/OrbGDIPPicture.h"
#include "platform/framework/Component.h"
#include "platform/framework/IniFiles.h"

KX_ENUM(TGlowMode, gmNone, gmGradient, gmRadial, gmRadialGradient);
KX_ENUM(TFillPicturePosition, ppTopLeft, ppTopCenter, ppTopRight, ppBottomLeft, ppBottomCenter, ppBottomRight,
        ppTiled, ppStretched, ppCenterLeft, ppCenterCenter, ppCenterRight, ppCustom);
KX_ENUM(TFillRoundingType, rtNone, rtTop, rtBottom, rtBoth, rtLeft, rtRight);
KX_ENUM(TFillPictureSize, psOriginal, psCustom);
KX_ENUM(TFillPictureMode, pmInsideFill, pmOutsideFill);
KX_ENUM(TPictureMode, pmStretch, pmNormal);
KX_ENUM(TShadowType, stRightBottom, stBottom, stSurround);

// The clipboard format of fills, registered by the unit.
extern UINT CF_GDIPFILL;
extern const TqxUnit GDIPFillUnit;

class TGDIPFill : public TPersistent {
  KX_CLASS(TGDIPFill, TPersistent)
  TGDIPFill();
  ~TGDIPFill() override;

  // From another fill only: every published property (pictures copied), not the focus.
  void Assign(TPersistent* ASource) override;
  void BeginUpdate() { ++FUpdateCount; }
  // Ends an update without notifying; the owner repaints when it is ready.
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  void Changed();

  // Paints the fill in AR and answers the rectangle inside the shadow. An opacity below 255
  // overrides the fill's own for this call.
  TGPRectF Fill(TGPGraphics* AGraphics, TGPRectF AR, BYTE ABorderOpacity = 255, BYTE AOpacity = 255,
                BYTE AOpacityTo = 255, BYTE AOpacityMirror = 255, BYTE AOpacityMirrorTo = 255);
  void DrawGradientBackGround(TGPGraphics* AGraphics, const TGPRectF& AR, bool AMirror, BYTE AOpacity,
                              BYTE AOpacityTo, BYTE AOpacityMirror, BYTE AOpacityMirrorTo);
  void DrawGlow(TGPGraphics* AGraphics, const TGPRectF& AR);

  void SaveToFile(const String& AFileName, const String& ASection);
  void LoadFromFile(const String& AFileName, const String& ASection);
  void SaveToFile(TCustomIniFile* AIniFile, const String& ASection);
  // Values out of their property's range leave the property as it is; a picture whose text is
  // not hexadecimal raises "No Hex-Number".
  void LoadFromFile(TCustomIniFile* AIniFile, const String& ASection);
  void SaveToClipBoard();
  // Clipboard data that is not a fill leaves this fill as it is.
  void LoadFromClipBoard();

  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor AValue) { Update(FBorderColor, AValue); }
  BYTE GetOpacity() const { return FOpacity; }
  void SetOpacity(BYTE AValue) { Update(FOpacity, AValue); }
  TFillPicturePosition GetPicturePosition() const { return FPicturePosition; }
  void SetPicturePosition(TFillPicturePosition AValue) { UpdateEnum(FPicturePosition, AValue, ppCustom); }
  TOrbGradientType GetGradientType() const { return FGradientType; }
  void SetGradientType(TOrbGradientType AValue) { UpdateEnum(FGradientType, AValue, gtNone); }
  BYTE GetOpacityTo() const { return FOpacityTo; }
  void SetOpacityTo(BYTE AValue) { Update(FOpacityTo, AValue); }
  TOrbGDIPPicture* GetPicture() const { return FPicture; }
  void SetPicture(TOrbGDIPPicture* AValue);
  HatchStyle GetHatchStyle() const { return FHatchStyle; }
  void SetHatchStyle(HatchStyle AValue) { UpdateEnum(FHatchStyle, AValue, HatchStyleSolidDiamond); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue) { Update(FColor, AValue); }
  int GetShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int AValue) { Update(FShadowOffset, AValue); }
  TShadowType GetShadowType() const { return FShadowType; }
  void SetShadowType(TShadowType AValue) { UpdateEnum(FShadowType, AValue, stSurround); }
  BYTE GetOpacityMirror() const { return FOpacityMirror; }
  void SetOpacityMirror(BYTE AValue) { Update(FOpacityMirror, AValue); }
  TOrbGradientType GetGradientMirrorType() const { return FGradientMirrorType; }
  void SetGradientMirrorType(TOrbGradientType AValue) { UpdateEnum(FGradientMirrorType, AValue, gtNone); }
  BYTE GetOpacityMirrorTo() const { return FOpacityMirrorTo; }
  void SetOpacityMirrorTo(BYTE AValue) { Update(FOpacityMirrorTo, AValue); }
  int GetRounding() const { return FRounding; }
  void SetRounding(int AValue) { Update(FRounding, AValue); }
  TColor GetShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor AValue) { Update(FShadowColor, AValue); }
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int AValue) { Update(FBorderWidth, AValue); }
  TColor GetColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor AValue) { Update(FColorMirror, AValue); }
  TColor GetColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor AValue) { Update(FColorMirrorTo, AValue); }
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor AValue) { Update(FColorTo, AValue); }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  HatchStyle GetHatchStyleMirror() const { return FHatchStyleMirror; }
  void SetHatchStyleMirror(HatchStyle AValue) {
    UpdateEnum(FHatchStyleMirror, AValue, HatchStyleSolidDiamond);
  }
  int GetPictureTop() const { return FPictureTop; }
  void SetPictureTop(int AValue) { Update(FPictureTop, AValue); }
  int GetPictureLeft() const { return FPictureLeft; }
  void SetPictureLeft(int AValue) { Update(FPictureLeft, AValue); }
  int GetBackGroundPictureTop() const { return FBackGroundPictureTop; }
  void SetBackGroundPictureTop(int AValue) { Update(FBackGroundPictureTop, AValue); }
  int GetBackGroundPictureLeft() const { return FBackGroundPictureLeft; }
  void SetBackGroundPictureLeft(int AValue) { Update(FBackGroundPictureLeft, AValue); }
  TFillPicturePosition GetBackGroundPicturePosition() const { return FBackGroundPicturePosition; }
  void SetBackGroundPicturePosition(TFillPicturePosition AValue) {
    UpdateEnum(FBackGroundPicturePosition, AValue, ppCustom);
  }
  TOrbGDIPPicture* GetBackGroundPicture() const { return FBackGroundPicture; }
  void SetBackGroundPicture(TOrbGDIPPicture* AValue);
  int GetPictureWidth() const { return FPictureWidth; }
  void SetPictureWidth(int AValue) { Update(FPictureWidth, AValue); }
  TFillPictureSize GetPictureSize() const { return FPictureSize; }
  void SetPictureSize(TFillPictureSize AValue) { UpdateEnum(FPictureSize, AValue, psCustom); }
  int GetPictureHeight() const { return FPictureHeight; }
  void SetPictureHeight(int AValue) { Update(FPictureHeight, AValue); }
  TFillRoundingType GetRoundingType() const { return FRoundingType; }
  void SetRoundingType(TFillRoundingType AValue) { UpdateEnum(FRoundingType, AValue, rtRight); }
  int GetAngle() const { return FAngle; }
  void SetAngle(int AValue) { Update(FAngle, AValue); }
  BYTE GetBorderOpacity() const { return FBorderOpacity; }
  void SetBorderOpacity(BYTE AValue) { Update(FBorderOpacity, AValue); }
  TFillPictureMode GetBackGroundPictureMode() const { return FBackGroundPictureMode; }
  void SetBackGroundPictureMode(TFillPictureMode AValue) {
    UpdateEnum(FBackGroundPictureMode, AValue, pmOutsideFill);
  }
  TColor GetGlowGradientColor() const { return FGlowGradientColor; }
  void SetGlowGradientColor(TColor AValue) { Update(FGlowGradientColor, AValue); }
  TGlowMode GetGlow() const { return FGlow; }
  void SetGlow(TGlowMode AValue) { UpdateEnum(FGlow, AValue, gmRadialGradient); }
  TColor GetGlowRadialColor() const { return FGlowRadialColor; }
  void SetGlowRadialColor(TColor AValue) { Update(FGlowRadialColor, AValue); }
  bool GetBackGroundPictureAspectRatio() const { return FBackGroundPictureAspectRatio; }
  void SetBackGroundPictureAspectRatio(bool AValue) { Update(FBackGroundPictureAspectRatio, AValue); }
  bool GetPictureAspectRatio() const { return FPictureAspectRatio; }
  void SetPictureAspectRatio(bool AValue) { Update(FPictureAspectRatio, AValue); }
  TPictureMode GetBackGroundPictureAspectMode() const { return FBackGroundPictureAspectMode; }
  void SetBackGroundPictureAspectMode(TPictureMode AValue) {
    UpdateEnum(FBackGroundPictureAspectMode, AValue, pmNormal);
  }
  TPictureMode GetPictureAspectMode() const { return FPictureAspectMode; }
  void SetPictureAspectMode(TPictureMode AValue) { UpdateEnum(FPictureAspectMode, AValue, pmNormal); }

  bool GetFocus() const { return FFocus; }
  void SetFocus(bool AValue) { FFocus = AValue; }
  TColor GetFocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor AValue) { FFocusColor = AValue; }
  // The rectangle of the focus outline, as the last Fill computed it.
  const TGPRectF& GetFocusRect() const { return FFocusRect; }

private:
  template <class T> void Update(T& AField, T AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  // Enumeration values outside the type (from a file, or cast in code) are ignored.
  template <class T> void UpdateEnum(T& AField, T AValue, T ALast) {
    if (static_cast<int>(AValue) < 0 || static_cast<int>(AValue) > static_cast<int>(ALast)) return;
    Update(AField, AValue);
  }
  void PictureChanged(TObject* ASender);
  void DrawPictures(TGPGraphics* AGraphics, const TGPRectF& AR, bool AInside);

  TColor FBorderColor = clNone;
  BYTE FOpacity = 255;
  TFillPicturePosition FPicturePosition = ppTopLeft;
  TOrbGradientType FGradientType = gtVertical;
  BYTE FOpacityTo = 255;
  TOrbGDIPPicture* FPicture = nullptr;
  HatchStyle FHatchStyle = HatchStyleHorizontal;
  TColor FColor = clSilver;
  int FShadowOffset = 0;
  TShadowType FShadowType = stRightBottom;
  BYTE FOpacityMirror = 255;
  TOrbGradientType FGradientMirrorType = gtSolid;
  BYTE FOpacityMirrorTo = 255;
  int FRounding = 0;
  TColor FShadowColor = clGray;
  int FBorderWidth = 1;
  TColor FColorMirror = clNone;
  TColor FColorMirrorTo = clNone;
  TColor FColorTo = clGray;
  TNotifyEvent FOnChange;
  HatchStyle FHatchStyleMirror = HatchStyleHorizontal;
  int FPictureTop = 0;
  int FPictureLeft = 0;
  int FBackGroundPictureTop = 0;
  int FBackGroundPictureLeft = 0;
  TFillPicturePosition FBackGroundPicturePosition = ppTopLeft;
  TOrbGDIPPicture* FBackGroundPicture = nullptr;
  int FPictureWidth = 50;
  TFillPictureSize FPictureSize = psOriginal;
  int FPictureHeight = 50;
  TFillRoundingType FRoundingType = rtBoth;
  int FAngle = 0;
  BYTE FBorderOpacity = 255;
  TFillPictureMode FBackGroundPictureMode = pmOutsideFill;
  TColor FGlowGradientColor = clWhite;
  TGlowMode FGlow = gmNone;
  TColor FGlowRadialColor = clWhite;
  bool FBackGroundPictureAspectRatio = false;
  bool FPictureAspectRatio = false;
  TPictureMode FBackGroundPictureAspectMode = pmStretch;
  TPictureMode FPictureAspectMode = pmStretch;
  bool FFocus = false;
  TColor FFocusColor = clBlack;
  int FUpdateCount = 0;
  TGPRectF FFocusRect{};
};

// The carrier of a fill on the clipboard: streaming it streams the fill's published properties.
class TSaver : public TComponent {
  KX_CLASS(TSaver, TComponent)
  explicit TSaver(TComponent* AOwner) : TComponent(AOwner) {}
  TPersistent* GetSaveObject() const { return FSaveObject; }
  void SetSaveObject(TPersistent* AValue) { FSaveObject = AValue; }

private:
  TPersistent* FSaveObject = nullptr;
};

// --- helpers of the fill ---------------------------------------------------------------------

// A new closed path (the caller frees it) around AR with corners of radius ARadius on the sides
// the rounding type names. AMirror has no effect.
TGPGraphicsPath* CreateRoundRectPath(const TGPRectF& AR, int ARadius, TFillRoundingType ARoundingType,
                                     bool AMirror = false);
// The upper form glows from the top edge's middle, the lower form from the bottom edge's.
void DrawRadialGradient(TGPGraphics* AGraphics, const TGPRectF& AR, TColor AColorA, TColor AColorB,
                        BYTE AOpacityA, BYTE AOpacityB, bool AUpperForm, int ARounding,
                        TFillRoundingType ARoundingType);
void DrawFillPicture(TGPGraphics* AGraphics, bool AAspectRatio, TPictureMode AAspectMode,
                     TOrbGDIPPicture* APicture, TFillPicturePosition APosition, int APicW, int APicH,
                     TRect AR, int X, int Y);
// The size a picture takes in a rectangle keeping its aspect (0 x 0 unless all four are positive).
void FitPictureSize(int APicW, int APicH, int ARectW, int ARectH, TPictureMode AMode, int& AWidth,
                    int& AHeight);
// Two upper-case hexadecimal digits per byte, from the stream's start.
String StreamToHex(TStream* AStream);
// Replaces the stream's contents by the bytes of the text (an odd last digit is ignored).
void HexToStream(const String& AText, TStream* AStream);
// EConvertError "No Hex-Number" for anything but 0-9, a-f, A-F.
BYTE HexPairToByte(char16_t AHigh, char16_t ALow);
void SaveObjectToStream(TStream* AStream, TPersistent* AObject);
// Reads a fill's stream into AObject; a stream that is not one fill's leaves it as it is and
// answers false.
bool LoadObjectFromStream(TStream* AStream, TPersistent* AObject);
void SaveObjectToClipboard(TPersistent* AObject);
// False when the clipboard holds no fill, or one that does not read.
bool LoadObjectFromClipboard(TPersistent* AObject);
