#pragma once
// The skin data: a skin is a named set of control groups whose elements (a button face, a frame
// side, a scroll thumb) hold colours, per-state image cells, borders, glyphs and named
// properties. Every object reports its changes up its owner chain to the skin, which tells its
// listeners; lists find their items by name through a lazily sorted bisection.
//
// The stream form of a skin and the container of several skins are in qxSkinsCoreStreams.cpp;
// drawing is in qxSkinsCoreDraw.cpp, the rendering cache of an element in qxSkinsCoreCache.cpp.

#include <array>
#include <map>
#include <vector>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxGeometry.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxExceptions.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Sets.h"
#include "platform/framework/Streams.h"
#include "platform/framework/TypInfo.h"

// Ordinals are part of the stream form.
KX_ENUM(TqxSkinElementState, esNormal, esHot, esPressed, esDisabled, esActive, esFocused, esDroppedDown,
        esChecked, esHotCheck, esActiveDisabled, esCheckPressed);
using TqxSkinElementStates = TSet<TqxSkinElementState>;
KX_ENUM(TqxSkinImageLayout, ilHorizontal, ilVertical);
KX_ENUM(TqxSkinStretchMode, smStretch, smTile, smNoResize);
KX_ENUM(TqxSkinGradientMode, gmHorizontal, gmVertical, gmForwardDiagonal, gmBackwardDiagonal);
KX_ENUM(TqxSkinImagePart, sipTopLeft, sipTop, sipTopRight, sipLeft, sipCenter, sipRight, sipBottomLeft,
        sipBottom, sipBottomRight);
KX_ENUM(TqxSkinImageSet, imsDefault, imsOriginal, imsAlternate);
KX_ENUM(TqxSkinObjectState, sosUnassigned, sosUnused);
using TqxSkinObjectStates = TSet<TqxSkinObjectState>;
// scStruct: items added, removed or reordered, or a name changed; scContent: a value changed;
// scDetails: the skin's details changed.
KX_ENUM(TqxSkinChange, scStruct, scContent, scDetails);
using TqxSkinChanges = TSet<TqxSkinChange>;
KX_ENUM(TqxSkinIconSize, sis16, sis48);

constexpr int qxSkinElementStateCount = 11;

using TqxSkinChangeNotify = TMethodEvent<TObject*, TqxSkinChanges>;

// A framework object held inside its owner rather than on the heap, made and ended with the same
// steps as NewObject and Free. A skin holds hundreds of elements, each with several such parts,
// and is read anew at each start.
template <class T> class TqxSkinPart {
public:
  template <class... A> explicit TqxSkinPart(A&&... AArgs) : FObject(std::forward<A>(AArgs)...) {
    FObject.AfterConstruction();
  }
  ~TqxSkinPart() { FObject.BeforeDestruction(); }
  TqxSkinPart(const TqxSkinPart&) = delete;
  TqxSkinPart& operator=(const TqxSkinPart&) = delete;
  T* Get() { return &FObject; }

private:
  T FObject;
};

class TqxSkin;
class TqxSkinControlGroup;
class TqxSkinElement;
class TqxSkinProperties;
class TqxSkinProperty;
class TqxSkinImage;
class TqxSkinCanvas;
class TqxSkinElementCache;

class IqxSkinListenerEx {
  KX_INTERFACE(IqxSkinListenerEx, "{E4EAE43C-5641-4906-A8D1-F26D8543883D}")
  virtual void HandleSkinChange(TqxSkin* Sender, TqxSkinChanges AChanges) = 0;

protected:
  virtual ~IqxSkinListenerEx() = default;
};

class IqxSkinListener {
  KX_INTERFACE(IqxSkinListener, "{967E92C1-96C6-42E2-A057-FF5A6E689C3C}")
  virtual void HandleSkinChange(TqxSkin* Sender) = 0;

protected:
  virtual ~IqxSkinListener() = default;
};

// Which image set elements draw; part of the element cache's key.
extern TqxSkinImageSet qxSkinImageSet;

// The property classes a skin stream may name, in registration order.
extern std::vector<TClass>* qxSkinPropertyClasses;

// --- base objects ------------------------------------------------------------------------------

class TqxSkinCustomObject : public TPersistent {
  KX_CLASS(TqxSkinCustomObject, TPersistent)
  using TCreateArgs = std::tuple<TPersistent*, String>;
  TqxSkinCustomObject(TPersistent* AOwner, const String& AName) : FName(AName), FOwner(AOwner) {}

  TPersistent* GetOwner() override { return FOwner; }
  const String& GetName() const { return FName; }
  void SetName(const String& AValue);
  TqxSkinObjectStates GetState() const { return FState; }
  void SetState(TqxSkinObjectStates AValue) { FState = AValue; }
  int GetTag() const { return FTag; }
  void SetTag(int AValue) { FTag = AValue; }
  const TqxSkinChangeNotify& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TqxSkinChangeNotify& AValue) { FOnChange = AValue; }

  virtual void Changed(TqxSkinChanges AChanges) { ReportChange(AChanges); }
  virtual void ReadData(TStream*, double) {}
  virtual void WriteData(TStream*) {}

protected:
  virtual void ReportChange(TqxSkinChanges AChanges);

  String FName;
  TPersistent* FOwner;
  TqxSkinObjectStates FState = {sosUnused};
  int FTag = 0;
  TqxSkinChangeNotify FOnChange;

  // A list taking over another's items gives them its owner.
  friend class TqxSkinCustomObjectList;
};

// --- lists -------------------------------------------------------------------------------------

class TqxSkinCustomObjectList : public TkxObjectList {
  KX_CLASS(TqxSkinCustomObjectList, TkxObjectList)
  using TCreateArgs = std::tuple<TPersistent*>;
  explicit TqxSkinCustomObjectList(TPersistent* AOwner) : TkxObjectList(true), FOwner(AOwner) {}
  TqxSkinCustomObjectList(TPersistent* AOwner, const TqxSkinChangeNotify& AChangeHandler);
  ~TqxSkinCustomObjectList() override;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  virtual void Changed(TqxSkinChanges AChanges);
  virtual void DataRead(TStream* AStream, double AVersion) = 0;
  virtual void DataWrite(TStream* AStream) = 0;
  // Inside an update: clears, then adds a copy of each item of ASource in order.
  void Assign(TqxSkinCustomObjectList* ASource);
  // Inside an update: clears, then moves the items of ASource here in order, as items of this
  // list and of its owner.
  void TakeItems(TqxSkinCustomObjectList* ASource);
  // Takes AItem out without freeing it; it then belongs to neither this list nor its owner.
  void ExtractItem(TqxSkinCustomObject* AItem);
  void Sort();
  TqxSkinCustomObject* FindItemByName(StringView AName);
  void Exchange(int AIndex1, int AIndex2);
  TqxSkinCustomObject* GetItems(int AIndex) const { return static_cast<TqxSkinCustomObject*>(Get(AIndex)); }
  TPersistent* GetOwner() const { return FOwner; }
  void SetOnChange(const TqxSkinChangeNotify& AValue) { FOnChange = AValue; }

protected:
  void Notify(void* AItem, TListNotification AAction) override;
  // Creates an item of AClass with the list's owner and AName, hooks it up and appends it.
  TqxSkinCustomObject* AddItem(TClass AClass, String AName);
  void ItemChanged(TObject*, TqxSkinChanges AChanges) { Changed(AChanges); }

  TqxSkinChanges FChanges;
  TPersistent* FOwner;
  bool FSorted = false;
  int FUpdateCount = 0;
  TqxSkinChangeNotify FOnChange;
};

class TqxSkinProperties : public TqxSkinCustomObjectList {
  KX_CLASS(TqxSkinProperties, TqxSkinCustomObjectList)
  using TqxSkinCustomObjectList::TqxSkinCustomObjectList;
  TqxSkinProperty* Add(String AName, TClass AClass);
  bool Compare(TqxSkinProperties* AProperties);
  void DataRead(TStream* AStream, double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TqxSkinProperty* GetItems(int AIndex) const;
};

class TqxSkinPersistent : public TqxSkinCustomObject {
  KX_CLASS(TqxSkinPersistent, TqxSkinCustomObject)
  TqxSkinPersistent(TPersistent* AOwner, const String& AName);
  ~TqxSkinPersistent() override;

  void Assign(TPersistent* ASource) override;
  void Changed(TqxSkinChanges AChanges) override;
  virtual void Clear();
  virtual void DeleteProperty(TqxSkinProperty* AProperty);
  void DeleteProperty(const String& APropertyName);
  virtual void Sort();

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void CancelUpdate();
  TqxSkinProperty* AddProperty(const String& AName, TClass APropertyClass);
  TqxSkinProperty* AddPropertyBool(const String& AName, bool AValue);
  TqxSkinProperty* AddPropertyColor(const String& AName, TColor AValue);
  TqxSkinProperty* AddPropertyInteger(const String& AName, int AValue);
  TqxSkinProperty* GetPropertyByName(StringView AName);
  bool GetPropertyByName(StringView AName, TqxSkinProperty*& AProperty);
  void ExchangeProperty(int AIndex1, int AIndex2);
  int PropertyCount() const;
  TqxSkinProperty* GetProperties(int AIndex) const;
  TqxSkinProperties* GetPropertyList() const { return FProperties; }
  bool GetModified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }

protected:
  void HandleChildChange(TObject* ASender, TqxSkinChanges AChanges);

  TqxSkinChanges FChanges;
  bool FModified = false;
  int FUpdateCount = 0;
  TqxSkinProperties* FProperties;

private:
  TqxSkinPart<TqxSkinProperties> FPropertiesPart;
};

class TqxSkinColor;

class TqxSkinColors : public TqxSkinProperties {
  KX_CLASS(TqxSkinColors, TqxSkinProperties)
  using TqxSkinProperties::TqxSkinProperties;
  TqxSkinColor* Add(const String& AName, TColor AValue);
  TqxSkinColor* GetItems(int AIndex) const;
};

class TqxSkinControlGroups : public TqxSkinCustomObjectList {
  KX_CLASS(TqxSkinControlGroups, TqxSkinCustomObjectList)
  using TqxSkinCustomObjectList::TqxSkinCustomObjectList;
  TqxSkinControlGroup* Add(String AName);
  void DataRead(TStream* AStream, double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TqxSkinControlGroup* GetItems(int AIndex) const;
};

class TqxSkinElements : public TqxSkinCustomObjectList {
  KX_CLASS(TqxSkinElements, TqxSkinCustomObjectList)
  using TqxSkinCustomObjectList::TqxSkinCustomObjectList;
  TqxSkinElement* Add(String AName, TClass AClass);
  void DataRead(TStream* AStream, double AVersion) override;
  void DataWrite(TStream* AStream) override;
  TqxSkinElement* GetItems(int AIndex) const;
};

// --- properties --------------------------------------------------------------------------------

class TqxSkinProperty : public TqxSkinCustomObject {
  KX_CLASS(TqxSkinProperty, TqxSkinCustomObject)
  using TqxSkinCustomObject::TqxSkinCustomObject;
  // The class name without "TqxSkin" and "Property".
  virtual String Description();
  virtual bool Compare(TqxSkinProperty* AProperty);
  static void Register(TClass AClass);
  static void Unregister(TClass AClass);

protected:
  bool SameNameAndClass(TqxSkinProperty* AProperty);
};
using TqxSkinPropertyClass = TClassOf<TqxSkinProperty>;

class TqxSkinIntegerProperty : public TqxSkinProperty {
  KX_CLASS(TqxSkinIntegerProperty, TqxSkinProperty)
  using TqxSkinProperty::TqxSkinProperty;
  int GetValue() const { return FValue; }
  void SetValue(int AValue);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  int FValue = 0;
};

class TqxSkinBooleanProperty : public TqxSkinProperty {
  KX_CLASS(TqxSkinBooleanProperty, TqxSkinProperty)
  using TqxSkinProperty::TqxSkinProperty;
  bool GetValue() const { return FValue; }
  void SetValue(bool AValue);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  bool FValue = false;
};

class TqxSkinColor : public TqxSkinProperty {
  KX_CLASS(TqxSkinColor, TqxSkinProperty)
  using TqxSkinProperty::TqxSkinProperty;
  TColor GetValue() const { return FValue; }
  void SetValue(TColor AValue);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  TColor FValue = clDefault;
};

class TqxSkinRectProperty : public TqxSkinProperty {
  KX_CLASS(TqxSkinRectProperty, TqxSkinProperty)
  TqxSkinRectProperty(TPersistent* AOwner, const String& AName);
  ~TqxSkinRectProperty() override;
  TkxRect* GetValue() const { return FValue; }
  void SetValue(TkxRect* AValue) { FValue->Assign(AValue); }
  // 0 Left, 1 Top, 2 Right, 3 Bottom.
  int GetValueByIndex(int AIndex) const { return FValue->GetValue(AIndex); }
  void SetValueByIndex(int AIndex, int AValue) { FValue->SetValue(AIndex, AValue); }
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  void ValueChanged(TObject*) { Changed({scContent}); }
  TkxRect* FValue;
};

class TqxSkinSizeProperty : public TqxSkinProperty {
  KX_CLASS(TqxSkinSizeProperty, TqxSkinProperty)
  using TqxSkinProperty::TqxSkinProperty;
  const TSize& GetValue() const { return FValue; }
  void SetValue(const TSize& AValue);
  // 0 cx, 1 cy.
  int GetValueByIndex(int AIndex) const { return AIndex == 0 ? FValue.cx : FValue.cy; }
  void SetValueByIndex(int AIndex, int AValue);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  TSize FValue;
};

class TqxSkinStringProperty : public TqxSkinProperty {
  KX_CLASS(TqxSkinStringProperty, TqxSkinProperty)
  using TqxSkinProperty::TqxSkinProperty;
  const String& GetValue() const { return FValue; }
  void SetValue(const String& AValue);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

protected:
  String FValue;
};

class TqxSkinWideStringProperty : public TqxSkinStringProperty {
  KX_CLASS(TqxSkinWideStringProperty, TqxSkinStringProperty)
  using TqxSkinStringProperty::TqxSkinStringProperty;
  void Assign(TPersistent* ASource) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;
};

class TqxSkinBorder : public TqxSkinProperty {
  KX_CLASS(TqxSkinBorder, TqxSkinProperty)
  // The borders read their four sides' data as one block.
  friend class TqxSkinBorders;
  using TqxSkinProperty::TqxSkinProperty;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TkxBorder GetKind() const { return FKind; }
  void SetKind(TkxBorder AValue) { FKind = AValue; }
  int GetThin() const { return FThin; }
  void SetThin(int AValue);
  // 0 while the side draws nothing.
  int ContentMargin() const { return FColor == clNone ? 0 : FThin; }
  // The strip of width Thin along the side of R that this border is.
  virtual void Draw(HDC DC, const TRect& R);
  virtual void DrawEx(TqxSkinCanvas* ACanvas, const TRect& R);
  virtual void ResetToDefaults();
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  TColor FColor = clNone;
  TkxBorder FKind = bLeft;
  int FThin = 1;
};

class TqxSkinBorders : public TqxSkinProperty {
  KX_CLASS(TqxSkinBorders, TqxSkinProperty)
  TqxSkinBorders(TPersistent* AOwner, const String& AName);
  ~TqxSkinBorders() override;
  TqxSkinBorder* GetItem(TkxBorder ABorder) const { return FBorders[ABorder]; }
  void SetItem(TkxBorder ABorder, TqxSkinBorder* AValue) { FBorders[ABorder]->Assign(AValue); }
  TqxSkinBorder* GetLeft() const { return FBorders[bLeft]; }
  TqxSkinBorder* GetTop() const { return FBorders[bTop]; }
  TqxSkinBorder* GetRight() const { return FBorders[bRight]; }
  TqxSkinBorder* GetBottom() const { return FBorders[bBottom]; }
  TRect ContentMargins() const;
  // Left, top, right, bottom: the sides overlap at the corners.
  virtual void Draw(TqxSkinCanvas* ACanvas, const TRect& R);
  virtual void ResetToDefaults();
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  void BorderChanged(TObject*, TqxSkinChanges AChanges) { Changed(AChanges); }
  // The sides live inside the borders object: every element of a skin has borders, and a skin
  // is read at each start.
  TqxSkinBorder FSides[4];
  std::array<TqxSkinBorder*, 4> FBorders;
};

class TqxSkinAlternateImageAttributes : public TqxSkinProperty {
  KX_CLASS(TqxSkinAlternateImageAttributes, TqxSkinProperty)
  TqxSkinAlternateImageAttributes(TPersistent* AOwner, const String& AName);
  ~TqxSkinAlternateImageAttributes() override;
  BYTE GetAlpha() const { return FAlpha; }
  void SetAlpha(BYTE AValue);
  TqxSkinBorders* GetBorders() const { return FBorders; }
  TqxSkinBorders* GetBordersInner() const { return FBordersInner; }
  TkxRect* GetContentOffsets() const { return FContentOffsets; }
  TqxSkinGradientMode GetGradient() const { return FGradient; }
  void SetGradient(TqxSkinGradientMode AValue);
  TColor GetGradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GetGradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  bool IsAlphaUsed() const;
  // The gradient and both sets of borders inside R reduced by the content offsets.
  virtual void Draw(TqxSkinCanvas* ACanvas, const TRect& R);
  void Assign(TPersistent* ASource) override;
  bool Compare(TqxSkinProperty* AProperty) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;

private:
  void PartChanged(TObject*, TqxSkinChanges AChanges) { Changed(AChanges); }
  void OffsetsChanged(TObject*) { Changed({scContent}); }
  BYTE FAlpha = 255;
  TqxSkinBorders* FBorders;
  TqxSkinBorders* FBordersInner;
  TkxRect* FContentOffsets;
  TqxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
};

// --- images, elements, groups ------------------------------------------------------------------

class TqxSkinImage : public TPersistent {
  KX_CLASS(TqxSkinImage, TPersistent)
  using TCreateArgs = std::tuple<TqxSkinElement*>;
  explicit TqxSkinImage(TqxSkinElement* AOwner);
  ~TqxSkinImage() override;

  void Assign(TPersistent* ASource) override;
  virtual void Changed();
  virtual bool Compare(TqxSkinImage* AImage);
  bool Empty();
  void Clear();
  void LoadFromFile(const String& AFileName);
  void LoadFromResource(HINSTANCE AInstance, const String& AName, LPCWSTR AType);
  void LoadFromStream(TStream* AStream);
  void SaveToStream(TStream* AStream);
  // Into AFileName with its extension replaced by ".png".
  void SaveToFile(const String& AFileName);
  void ReadData(TStream* AStream, double AVersion);
  void WriteData(TStream* AStream);

  // Drawing one cell into R: a canvas over DC and R for Draw.
  virtual void Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState);
  virtual void DrawEx(TqxSkinCanvas* ACanvas, const TRect& R, int AImageIndex, TqxSkinElementState AState);
  // ABitmap becomes one cell over ABackgroundColor (clNone: left clear; clDefault: its brush).
  void GetBitmap(int AImageIndex, TqxSkinElementState AState, TColor ABackgroundColor, TBitmap* ABitmap);
  // The cell size, the state cells and the nine parts of a cell, recomputed after a change.
  virtual void ComputeGeometry();
  void EnsureGeometry();
  TSize GetSize();
  int GetStateCount();
  void GetStateBounds(int AImageIndex, TqxSkinElementState AState, TRect& R);
  // A state the image lacks becomes its lowest state; an index past the last image the last.
  void CorrectStateAndIndex(TqxSkinElementState& AState, int& AImageIndex);
  // Rebuilds the texture with one cell per entry of AStateMap, in that order.
  void SetStateMapping(const std::vector<TqxSkinElementState>& AStateMap);

  // The element whose image this is.
  TPersistent* GetOwner() override;
  String GetName();
  void SetName(const String& AValue) { LoadFromFile(AValue); }
  String GetSourceName();
  TqxSkinGradientMode GetGradient() const { return FGradient; }
  void SetGradient(TqxSkinGradientMode AValue);
  TColor GetGradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor AValue);
  TColor GetGradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor AValue);
  int GetImageCount() const { return FImageCount; }
  // Below 2 becomes 1.
  void SetImageCount(int AValue);
  TqxSkinImageLayout GetImageLayout() const { return FImageLayout; }
  void SetImageLayout(TqxSkinImageLayout AValue);
  TkxRect* GetMargins() const { return FMargins; }
  void SetMargins(TkxRect* AValue) { FMargins->Assign(AValue); }
  TqxSkinElementStates GetStates() const { return FStates; }
  void SetStates(TqxSkinElementStates AValue);
  TqxSkinStretchMode GetStretch() const { return FStretch; }
  void SetStretch(TqxSkinStretchMode AValue);
  TqxPNGImage* GetTexture() const { return FTexture; }
  // Whether a pixel of the texture is not opaque; found in the pixels the uniform parts are read
  // from, so that the texture's pixels are fetched once for both.
  bool GetIsTextureAlphaUsed();
  bool GetIsDirty() const { return FIsDirty; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

private:
  void PartChanged(TObject*) { Changed(); }

  TqxSkinGradientMode FGradient = gmHorizontal;
  TColor FGradientBeginColor = clNone;
  TColor FGradientEndColor = clNone;
  int FImageCount = 1;
  TqxSkinImageLayout FImageLayout = ilHorizontal;
  bool FIsDirty = true;
  TkxRect* FMargins;
  TqxSkinElement* FOwner;
  String FSourceName;
  TqxSkinElementStates FStates = {esNormal};
  TqxSkinStretchMode FStretch = smStretch;
  TqxPNGImage* FTexture;
  TColor FTransparentColor = clNone;
  TNotifyEvent FOnChange;
  // Derived by ComputeGeometry.
  std::array<TRect, 9> FPartsBounds{};
  std::array<bool, 9> FPartsVisibility{};
  TSize FSize;
  std::array<TRect, qxSkinElementStateCount> FStateBounds{};
  int FStateCount = 0;
  // Parts of the texture found to be one opaque colour (0xAARRGGBB) or not (0), by source
  // rectangle; read from the texture's pixels when first drawn, forgotten with the geometry.
  DWORD UniformColor(const TRect& ASource);
  // The colours of the columns (or rows) of a part each of one opaque colour, or none; found and
  // forgotten as the colours of whole parts are.
  const std::vector<DWORD>& UniformLines(const TRect& ASource, bool AColumns);
  const std::vector<DWORD>& Pixels();
  std::map<std::array<LONG, 4>, DWORD> FUniformColors;
  std::map<std::array<LONG, 5>, std::vector<DWORD>> FUniformLines;
  std::vector<DWORD> FPixels;
  bool FPixelsRead = false;
  // -1 until found from the pixels; forgotten with them.
  int FTextureAlphaUsed = -1;
  // Last, so that they are made after the fields above and ended first.
  TqxSkinPart<TkxRect> FMarginsPart;
  TqxSkinPart<TqxPNGImage> FTexturePart;

  friend class TqxSkinCanvas;
};

class TqxSkinElement : public TqxSkinPersistent {
  KX_CLASS(TqxSkinElement, TqxSkinPersistent)
  TqxSkinElement(TPersistent* AOwner, const String& AName);
  ~TqxSkinElement() override;

  void Assign(TPersistent* ASource) override;
  void Changed(TqxSkinChanges AChanges) override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;
  virtual void GetImageName(TqxSkinImage* AImage, String& AName);
  virtual bool Compare(TqxSkinElement* AElement);
  virtual TColor GetTextColor(TkxButtonState AState);
  TqxSkinAlternateImageAttributes* AddAlternateImageAttributes(TqxSkinElementState AState, int AImageIndex);
  // The alternate attributes of each state for image AImageIndex, rebuilt when stale.
  TqxSkinAlternateImageAttributes* GetAlternateImageAttributes(int AImageIndex, TqxSkinElementState AState);
  // Whether the cell draws the alternate attributes A instead of the image.
  bool GetAlternateImageAttributes(int AImageIndex, TqxSkinElementState AState,
                                   TqxSkinAlternateImageAttributes*& A, bool ALowColorsMode);
  // Nothing for an empty or invisible R; through the cache while UseCache is on.
  virtual void Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState);
  void DrawEx(TqxSkinCanvas* ACanvas, const TRect& R, int AImageIndex, TqxSkinElementState AState);
  // Whether drawing leaves pixels partly transparent.
  bool IsAlphaUsed();
  void SetStateMapping(const std::vector<TqxSkinElementState>& AStateMap);
  bool GetUseCache() const { return FCache != nullptr; }
  void SetUseCache(bool AValue);
  TqxSkinElementCache* GetCache() const { return FCache; }
  TSize GetSize() { return FImage->GetSize(); }

  BYTE GetAlpha() const { return FAlpha; }
  void SetAlpha(BYTE AValue);
  TqxSkinBorders* GetBorders() const { return FBorders; }
  void SetBorders(TqxSkinBorders* AValue) { FBorders->Assign(AValue); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TkxRect* GetContentOffset() const { return FContentOffset; }
  void SetContentOffset(TkxRect* AValue) { FContentOffset->Assign(AValue); }
  TqxSkinImage* GetGlyph() const { return FGlyph; }
  void SetGlyph(TqxSkinImage* AValue) { FGlyph->Assign(AValue); }
  TqxSkinImage* GetImage() const { return FImage; }
  void SetImage(TqxSkinImage* AValue) { FImage->Assign(AValue); }
  TkxSize* GetMinSize() const { return FMinSize; }
  void SetMinSize(TkxSize* AValue) { FMinSize->Assign(AValue); }
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor AValue);
  int GetImageCount() const { return FImage->GetImageCount(); }
  TqxSkinElementStates GetStates() const { return FImage->GetStates(); }
  TqxSkinControlGroup* GetGroup() const;
  // The group's name and a backslash.
  String GetPath() const;

protected:
  bool FAlternateImageSetDirty = false;
  int FAlternateImageSetIndex = 0;
  std::array<TqxSkinAlternateImageAttributes*, qxSkinElementStateCount> FAlternateImageSet{};
  int FReadedImageCount = 1;

private:
  void ImageChanged(TObject*) { Changed({scContent}); }
  void BordersChanged(TObject*, TqxSkinChanges AChanges) { Changed(AChanges); }

  BYTE FAlpha = 255;
  TqxSkinBorders* FBorders;
  TColor FColor = clDefault;
  TkxRect* FContentOffset;
  TqxSkinImage* FGlyph;
  TqxSkinImage* FImage;
  TkxSize* FMinSize;
  TColor FTextColor = clDefault;
  TqxSkinElementCache* FCache = nullptr;
  // Last, in the order they are made; they end in the reverse order.
  TqxSkinPart<TqxSkinBorders> FBordersPart;
  TqxSkinPart<TkxRect> FContentOffsetPart;
  TqxSkinPart<TqxSkinImage> FGlyphPart;
  TqxSkinPart<TqxSkinImage> FImagePart;
  TqxSkinPart<TkxSize> FMinSizePart;

  friend class TqxSkinImage;
};
using TqxSkinElementClass = TClassOf<TqxSkinElement>;

// The element that stands in for a missing one.
class TqxSkinEmptyElement : public TqxSkinElement {
  KX_CLASS(TqxSkinEmptyElement, TqxSkinElement)
  using TqxSkinElement::TqxSkinElement;
  // A white box in a red frame, whatever the index and state.
  void Draw(HDC DC, const TRect& R, int AImageIndex, TqxSkinElementState AState) override;
};

extern TqxSkinEmptyElement* qxSkinEmptyElement;
TqxSkinElement* qxSkinElementOrEmpty(TqxSkinElement* AElement);

class TqxSkinControlGroup : public TqxSkinPersistent {
  KX_CLASS(TqxSkinControlGroup, TqxSkinPersistent)
  TqxSkinControlGroup(TPersistent* AOwner, const String& AName);
  ~TqxSkinControlGroup() override;

  void Assign(TPersistent* ASource) override;
  void Clear() override;
  void Sort() override;
  void ReadData(TStream* AStream, double AVersion) override;
  void WriteData(TStream* AStream) override;
  TqxSkinElement* AddElement(const String& AName);
  TqxSkinElement* AddElementEx(const String& AName, TClass AElementClass);
  TqxSkinElement* GetElementByName(StringView AName);
  bool GetElementByName(StringView AName, TqxSkinElement*& AElement);
  void Delete(int AIndex);
  void RemoveElement(TqxSkinElement* AElement);
  void RemoveElementByName(const String& AName);
  void ExchangeElements(int AIndex1, int AIndex2);
  void ClearModified();
  bool HasMissingElements();
  int GetCount() const;
  TqxSkinElement* GetElements(int AIndex) const;
  TqxSkinElements* GetElementList() const { return FElements; }
  TqxSkin* GetSkin() const;

private:
  TqxSkinElements* FElements;
};

// --- details and skin --------------------------------------------------------------------------

class TqxSkinDetails : public TPersistent {
  KX_CLASS(TqxSkinDetails, TPersistent)
  TqxSkinDetails();
  ~TqxSkinDetails() override;

  void Assign(TPersistent* ASource) override;
  virtual void Changed();
  virtual void ReadData(TStream* AStream, double AVersion);
  virtual void WriteData(TStream* AStream);
  virtual void Clear();
  // Reads the details of the skin stream at the stream's position; false for a bad header.
  bool LoadFromStream(TStream* AStream);
  // The default icon of the program's own resources.
  void ResetIcon(TqxSkinIconSize ASize);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  const String& GetDisplayName() const { return FDisplayName; }
  void SetDisplayName(const String& AValue);
  const String& GetGroupName() const { return FGroupName; }
  void SetGroupName(const String& AValue);
  const String& GetName() const { return FName; }
  void SetName(const String& AValue);
  const String& GetNotes() const { return FNotes; }
  void SetNotes(const String& AValue);
  TqxPNGImage* GetIcons(TqxSkinIconSize ASize) const { return FIcons[ASize]; }
  std::int64_t GetDataOffset() const { return FDataOffset; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

private:
  void IconChanged(TObject*) { Changed(); }

  String FDisplayName;
  String FGroupName;
  std::array<TqxPNGImage*, 2> FIcons;
  String FName;
  String FNotes;
  TNotifyEvent FOnChange;
  int FUpdateCount = 0;
  std::int64_t FDataOffset = 0;
};

class TqxSkin : public TqxSkinPersistent {
  KX_CLASS(TqxSkin, TqxSkinPersistent)
  using TCreateArgs = std::tuple<String, HMODULE, bool>;
  TqxSkin(const String& AName, HMODULE AInstance, bool ALoadOnCreate);
  ~TqxSkin() override;

  void BeforeDestruction() override;
  void Assign(TPersistent* ASource) override;
  void Clear() override;
  void DeleteProperty(TqxSkinProperty* AProperty) override;
  using TqxSkinPersistent::DeleteProperty;
  void Sort() override;
  virtual void LoadFromModuleResource(HMODULE AInstance);
  virtual TqxSkin* Clone();
  virtual void DeleteGroup(TqxSkinControlGroup* AGroup);
  virtual void LoadFromStream(TStream* AStream);
  virtual void SaveToStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName);
  void LoadFromBinaryStream(TStream* AStream);
  void LoadFromBinaryFile(const String& AFileName);
  void SaveToBinaryStream(TStream* AStream);
  void SaveToBinaryFile(const String& AFileName);

  TqxSkinColor* AddColor(const String& AName, TColor AColor);
  TqxSkinControlGroup* AddGroup(const String& AName);
  TqxSkinColor* GetColorByName(StringView AName);
  TqxSkinControlGroup* GetGroupByName(StringView AName);
  bool GetGroupByName(StringView AName, TqxSkinControlGroup*& AGroup);
  int ColorCount() const;
  int GroupCount() const;
  TqxSkinColor* GetColors(int AIndex) const;
  TqxSkinControlGroup* GetGroups(int AIndex) const;
  void ExchangeColors(int AIndex1, int AIndex2);
  void ExchangeGroups(int AIndex1, int AIndex2);
  void ClearModified();
  bool HasMissingElements();
  void AddListener(IInterface* AListener);
  void RemoveListener(IInterface* AListener);

  String GetName() const { return FDetails->GetName(); }
  void SetName(const String& AValue) { FDetails->SetName(AValue); }
  String GetDisplayName() const;
  TqxSkinDetails* GetDetails() const { return FDetails; }
  TqxSkinColors* GetColorList() const { return FColors; }
  TqxSkinControlGroups* GetGroupList() const { return FGroups; }

protected:
  void ReportChange(TqxSkinChanges AChanges) override;

private:
  void FreeParts();
  void DetailsChanged(TObject*) { Changed({scDetails}); }
  void UpgradeDetails();

  bool FDestroying = false;
  TqxSkinDetails* FDetails;
  TqxSkinControlGroups* FGroups;
  std::vector<TInterfaceRef<IInterface>> FListeners;
  TqxSkinColors* FColors;
};
using TqxSkinClass = TClassOf<TqxSkin>;

// --- the stream form ---------------------------------------------------------------------------

// The bytes [APosStart, APosStart + ASize) of another stream as a stream of their own; reads stop
// at its end.
class TqxSkinPartStream : public TStream {
  KX_CLASS(TqxSkinPartStream, TStream)
  TqxSkinPartStream(TStream* ASource, std::int64_t ASize, std::int64_t APosStart);
  std::int64_t GetSize() override { return FPosEnd - FPosStart; }
  std::int64_t Read(void* ABuffer, std::int64_t ACount) override;
  std::int64_t Write(const void* ABuffer, std::int64_t ACount) override;
  std::int64_t Seek(std::int64_t AOffset, TSeekOrigin AOrigin) override;

private:
  std::int64_t FPosEnd;
  std::int64_t FPosStart;
  TStream* FSource;
};

// Several skin streams in one container.
class TqxSkinBinaryWriter : public TObject {
  KX_CLASS(TqxSkinBinaryWriter, TObject)
  explicit TqxSkinBinaryWriter(TStream* AStream);
  // Completes the container and leaves the stream at the end of the data.
  ~TqxSkinBinaryWriter() override;
  void AddSkin(TqxSkin* ASkin);

private:
  void WriteHeader();
  int FCount = 0;
  std::int64_t FHeaderOffset;
  std::int64_t FEndOffset;
  TStream* FStream;
};

class TqxSkinBinaryReader : public TObject {
  KX_CLASS(TqxSkinBinaryReader, TObject)
  // Lists the skins of a container, or the one skin of a skin stream.
  explicit TqxSkinBinaryReader(TStream* AStream);
  ~TqxSkinBinaryReader() override;

  int GetCount() const { return FSkins->GetCount(); }
  TqxSkinDetails* SkinDetailsAt(int AIndex) const;
  String SkinNameAt(int AIndex) const { return SkinDetailsAt(AIndex)->GetName(); }
  std::int64_t GetSkinDataOffset(int AIndex) const { return SkinDetailsAt(AIndex)->GetDataOffset(); }
  // Ignoring the case of ASCII letters; -1 when no skin has the name.
  int FindSkinIndex(const String& ASkinName) const;
  bool LoadSkin(TqxSkin* ASkin, int AIndex);
  // The first skin for an empty name.
  bool LoadSkin(TqxSkin* ASkin, const String& ASkinName);
  // Whether the stream held a container or a skin stream at all.
  bool GetValid() const { return FValid; }

private:
  bool ReadContainer(std::int64_t AStart);
  bool ReadSkinDetails();

  TkxObjectList* FSkins;
  TStream* FStream;
  bool FValid = false;
};

bool qxSkinReadHeader(TStream* AStream, double& AVersion);
void qxSkinWriteHeader(TStream* AStream);
void qxSkinReadAnsiString(TStream* AStream, String& S);
void qxSkinWriteAnsiString(TStream* AStream, const String& S);
void qxSkinReadWideString(TStream* AStream, String& S);
void qxSkinWriteWideString(TStream* AStream, const String& S);
int qxSkinReadInteger(TStream* AStream);
void qxSkinReadImage(TStream* AStream, TqxPNGImage* AImage);
void qxSkinWriteImage(TStream* AStream, TqxPNGImage* AImage);

// Registers the skin data classes with the units loader.
extern const TqxUnit qxSkinsCoreUnit;
// The skins' units in start-up order.
const TqxUnitTable& qxSkinsUnits();
