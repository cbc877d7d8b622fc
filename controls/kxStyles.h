#pragma once
// Styles: named, shareable appearance settings (background colour and bitmap, font, text colour),
// each value with an "assigned" flag so that a user takes only what was really set. A repository
// keeps styles and style sheets together on a form. A control keeps its choices in a style
// collection, a sparse map from the index values its class defines to styles; an index value the
// collection does not hold is looked up in its style sheet, whose collection may fall back to a
// further sheet. Users hear of a style's changes and of its destruction through
// IkxStyleChangeListener. Nothing here draws: the users read the values.

#include <memory>
#include <vector>

#include "foundation/kxClassesBases.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Graphics.h"

KX_ENUM(TkxStyleValue, svBitmap, svColor, svFont, svTextColor);
using TkxStyleValues = TSet<TkxStyleValue>;

class TkxCustomStyle;
class TkxCustomStyles;
class TkxCustomStyleSheet;
class TkxStyleRepository;
using TkxCustomStyleClass = TClassOf<TkxCustomStyle>;
using TkxCustomStylesClass = TClassOf<TkxCustomStyles>;
using TkxCustomStyleSheetClass = TClassOf<TkxCustomStyleSheet>;

class IkxStyleChangeListener {
  KX_INTERFACE(IkxStyleChangeListener, "{FF5677E6-1606-4A76-A1C6-79ACFEB52D92}")
  virtual void HandleStyleChange(TkxCustomStyle* ASender) = 0;
  // ASender is being destroyed: drop every reference to it and RemoveListener before returning.
  virtual void HandleStyleRemoval(TkxCustomStyle* ASender) = 0;

protected:
  virtual ~IkxStyleChangeListener() = default;
};

class TkxCustomStyle : public TComponent {
  KX_CLASS(TkxCustomStyle, TComponent)
  explicit TkxCustomStyle(TComponent* AOwner);
  ~TkxCustomStyle() override;
  // Tells every listener, last first, that the style goes.
  void BeforeDestruction() override;
  void ReadState(TReader* AReader) override;

  TComponent* GetParentComponent() override;
  bool HasParent() override { return FStyleRepository != nullptr; }
  // Ignored while loading; a parent that is no repository raises EInvalidCast.
  void SetParentComponent(TComponent* AParent) override;

  virtual void RescaleToDPI(int /*M*/, int /*D*/) {}
  // Listeners are held without counting a reference, each at most once.
  virtual void AddListener(IkxStyleChangeListener* AListener);
  virtual void RemoveListener(IkxStyleChangeListener* AListener);
  virtual void RestoreDefaults() {}

  // The position in the repository's styles, -1 without a repository.
  int GetIndex() const;
  TkxStyleRepository* GetStyleRepository() const { return FStyleRepository; }
  void SetStyleRepository(TkxStyleRepository* AValue);

protected:
  // HandleStyleChange to every listener, last first.
  virtual void Changed();

private:
  std::vector<IkxStyleChangeListener*> FListeners;
  TkxStyleRepository* FStyleRepository = nullptr;
};

class TkxStyle : public TkxCustomStyle {
  KX_CLASS(TkxStyle, TkxCustomStyle)
  explicit TkxStyle(TComponent* AOwner);
  ~TkxStyle() override;
  // From another style: the values, then its flags exactly.
  void Assign(TPersistent* ASource) override;
  void RescaleToDPI(int M, int D) override;
  // Every flag cleared, the bitmap emptied and both colours clDefault; the font is kept.
  void RestoreDefaults() override;

  TkxStyleValues GetAssignedValues() const { return FAssignedValues; }
  // The flags as given; the values themselves stay.
  void SetAssignedValues(TkxStyleValues AValue);
  TBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* AValue) { FBitmap->Assign(AValue); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor AValue);

private:
  void BitmapChanged(TObject* ASender);
  // Any change the font reports marks it assigned.
  void FontChanged(TObject* ASender);
  void SetColorValue(TColor& AField, TkxStyleValue AFlag, TColor AValue);

  TkxStyleValues FAssignedValues;
  TBitmap* FBitmap;
  TColor FColor = clDefault;
  TFont* FFont;
  TColor FTextColor = clDefault;
};

class TkxCustomStylesItem : public TObject {
  KX_CLASS(TkxCustomStylesItem, TObject)
  TkxCustomStylesItem(int AIndex, TkxCustomStyle* AItem) : Index(AIndex), Item(AItem) {}
  int Index;
  TkxCustomStyle* Item;
};

// The style choices of a control or of a sheet. The entries are sorted by index value, one at
// most per value; the owning class decides what the values mean.
class TkxCustomStyles : public TkxInterfacedPersistent, public IkxStyleChangeListener {
  KX_CLASS(TkxCustomStyles, TkxInterfacedPersistent)
  explicit TkxCustomStyles(TPersistent* AOwner);
  ~TkxCustomStyles() override;
  // Takes over another collection's style sheet only; other sources are ignored.
  void Assign(TPersistent* ASource) override;

  // The own entry's style, else the sheet chain's; only the own entries while the owning
  // component is being written, so that a sheet's styles are never stored as the control's.
  TkxCustomStyle* GetValue(int AIndex);
  void SetValue(int AIndex, TkxCustomStyle* AStyle);
  // Binary search; when absent, APosition is where the entry would go.
  bool Find(int AIndex, int& APosition) const;
  void Delete(int APosition);
  void DeleteAll();
  // Clears the index values 0 .. Count-1 (as Count was at the start), not list positions.
  void ResetStyles();
  // Nil is valid; the own sheet, a sheet of another collection class and one that would close a
  // cycle are not.
  bool IsValidStyleSheet(TkxCustomStyleSheet* AStyleSheet);

  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxCustomStylesItem* GetItem(int AIndex) const;
  TkxCustomStyleSheet* GetStyleSheet() const { return FStyleSheet; }
  // Refused sheets are ignored silently; the index values of both chains are reported.
  void SetStyleSheet(TkxCustomStyleSheet* AStyleSheet);
  // The sheet this collection belongs to; null for a control's own collection.
  TkxCustomStyleSheet* GetOwnerStyleSheet() const { return FOwnerStyleSheet; }

  void HandleStyleChange(TkxCustomStyle* ASender) override;
  void HandleStyleRemoval(TkxCustomStyle* ASender) override;

protected:
  // What the owner does when the style for AIndex changed.
  virtual void Changed(int /*AIndex*/) {}
  virtual void DoChanged(int AIndex);

private:
  friend class TkxCustomStyleSheet;
  // The listener is dropped only once no other entry holds the style.
  void ReleaseStyle(TkxCustomStyle* AStyle);
  // The index values of the sheet chain from ASheet, each once, appended to AValues.
  static void CollectChain(TkxCustomStyleSheet* ASheet, std::vector<int>& AValues);

  bool FDestroying = false;
  std::vector<std::unique_ptr<TkxCustomStylesItem>> FItems;
  TkxCustomStyleSheet* FStyleSheet = nullptr;
  TkxCustomStyleSheet* FOwnerStyleSheet = nullptr;
};

class TkxCustomStyleSheet : public TkxComponent {
  KX_CLASS(TkxCustomStyleSheet, TkxComponent)
  explicit TkxCustomStyleSheet(TComponent* AOwner);
  ~TkxCustomStyleSheet() override;
  // Makes the collection of the class's own collection class.
  void AfterConstruction() override;
  // From another sheet: its caption and its collection's style sheet.
  void Assign(TPersistent* ASource) override;
  void ReadState(TReader* AReader) override;

  TComponent* GetParentComponent() override;
  bool HasParent() override { return FStyleRepository != nullptr; }
  void SetParentComponent(TComponent* AParent) override;

  virtual TkxCustomStylesClass GetStylesClass() const;
  void AddStyles(TkxCustomStyles* AStyles);
  void RemoveStyles(TkxCustomStyles* AStyles);
  // New copies of the other sheet's styles, set at the same index values.
  void CopyFrom(TkxCustomStyleSheet* AStyleSheet);

  // Marked when created while its owner is being designed.
  bool GetBuiltIn() const { return FBuiltIn; }
  // The name while no caption of its own is set.
  String GetCaption() const;
  void SetCaption(const String& AValue);
  int GetIndex() const;
  TkxStyleRepository* GetStyleRepository() const { return FStyleRepository; }
  void SetStyleRepository(TkxStyleRepository* AValue);
  TkxCustomStyles* GetStyles() const { return FStyles; }
  void SetStyles(TkxCustomStyles* AValue) { FStyles->Assign(AValue); }

protected:
  void DefineProperties(TFiler* AFiler) override;
  void GetFakeComponentLinks(TList* AList) override;

private:
  friend class TkxCustomStyles;
  // Passes a change of the own collection to every collection using the sheet.
  void Changed(int AIndex);
  void ReadBuiltIn(TReader* AReader);
  void WriteBuiltIn(TWriter* AWriter);

  bool FBuiltIn = false;
  String FCaption;
  TkxCustomStyles* FStyles = nullptr;
  std::vector<TkxCustomStyles*> FStylesList;
  TkxStyleRepository* FStyleRepository = nullptr;
};

// Keeps a form's styles and sheets; stores those its root owns nested under itself and frees the
// ones still listed when it goes.
class TkxStyleRepository : public TkxScalableComponent {
  KX_CLASS(TkxStyleRepository, TkxScalableComponent)
  explicit TkxStyleRepository(TComponent* AOwner);
  ~TkxStyleRepository() override;
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void RescaleToDPI(int M, int D) override;

  virtual TkxCustomStyle* CreateItem(TkxCustomStyleClass AStyleClass);
  virtual TkxCustomStyle* CreateItemEx(TkxCustomStyleClass AStyleClass, TComponent* AOwner);
  virtual TkxCustomStyleSheet* CreateStyleSheet(TkxCustomStyleSheetClass AStyleSheetClass);
  virtual TkxCustomStyleSheet* CreateStyleSheetEx(TkxCustomStyleSheetClass AStyleSheetClass,
                                                  TComponent* AOwner);
  void Clear();
  void ClearStyleSheets();

  void AddStyle(TkxCustomStyle* AStyle);
  void RemoveStyle(TkxCustomStyle* AStyle);
  void AddStyleSheet(TkxCustomStyleSheet* AStyleSheet);
  void RemoveStyleSheet(TkxCustomStyleSheet* AStyleSheet);
  int StyleIndexOf(const TkxCustomStyle* AStyle) const;
  int StyleSheetIndexOf(const TkxCustomStyleSheet* AStyleSheet) const;

  int GetCount() const { return static_cast<int>(FItems.size()); }
  TkxCustomStyle* GetItem(int AIndex) const;
  int GetStyleSheetCount() const { return static_cast<int>(FStyleSheets.size()); }
  TkxCustomStyleSheet* GetStyleSheet(int AIndex) const;

private:
  std::vector<TkxCustomStyle*> FItems;
  std::vector<TkxCustomStyleSheet*> FStyleSheets;
};

// Registers TkxStyle for streaming by class name.
extern const TqxUnit kxStylesUnit;
