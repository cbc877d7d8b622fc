/*
 * Declares a label that paints itself on its parent and a family of controls that wrap native
 * windows. Properties are mostly kept in fields, and the CreateParams and CreateWnd overrides are
 * where a native window is set up from them; a window can go and be made anew while the object
 * lives on. List contents move between window and object at those moments. What users do comes
 * back as messages to the CN handlers, and the virtual methods beside them let descendants step
 * in.
 */
#pragma once
// The standard controls: the label (windowless) and the framework classes over the window
// system's own controls: edit and memo, list box, combo box, buttons, check and radio boxes,
// group box, static text and scroll bar.

#include <cstdint>

#include "platform/framework/Controls.h"
#include "platform/framework/StringList.h"

// Vertical placement of the caption; the label shifts its text for tlCenter and tlBottom and draws
// tlTop unshifted.
KX_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);
// The order mirrors the Win32 ODS_ bits: odSelected is bit 0, and odComboBoxEdit is item 12,
// matching ODS_COMBOBOXEDIT, 0x1000. The two reserved names hold places 10 and 11 so that it lands
// there.
KX_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
        odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit);
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
KX_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);
KX_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw);
// csSimple shows its list all the time, and csDropDownList has no field to type in.
KX_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);
// cbGrayed is the third, undecided state; GetChecked on a check box treats it as not checked.
KX_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);
KX_ENUM(TScrollBarKind, sbHorizontal, sbVertical);
// In the same order as the Win32 SB_ codes, from SB_LINEUP at 0 to SB_ENDSCROLL at 8, so the order
// shouldn't be changed.
KX_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll);
KX_ENUM(TStaticBorderStyle, sbsNone, sbsSingle, sbsSunken);

using TDrawItemEvent = TMethodEvent<TWinControl*, int, TRect, TOwnerDrawState>;
using TMeasureItemEvent = TMethodEvent<TWinControl*, int, int&>;
using TLBGetDataEvent = TMethodEvent<TWinControl*, int, String&>;
using TLBFindDataEvent = TDelegate<int(TWinControl*, const String&)>;
using TScrollEvent = TMethodEvent<TObject*, TScrollCode, int&>;
// A scroll bar's line or page step, 1 to 32767.
using TScrollBarInc = std::int16_t;

// The item state bits of WM_DRAWITEM as the framework's set.
TOwnerDrawState OwnerDrawStateOf(UINT AItemState);

namespace detail {
// Whether the control is (or can now be) given its window: its top parent is a form, or has a
// window of its own or a parent window. Lists and memos without one keep their contents aside.
bool can_have_window(const TWinControl* AControl);
} // namespace detail

// Whether AStr marks the key (the letter after a single "&") as its accelerator.
bool IsAccel(WORD AVK, const String& AStr);
// The accelerator letter of a caption, or 0.
char16_t GetHotkey(const String& AText);

// --- the label -------------------------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
  // Has no window of its own, so it can't take the focus; its accelerator passes the focus to
  // another control instead.
  KX_CLASS(TCustomLabel, TGraphicControl)
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  // Besides storing the value, a change measures the caption at once, so turning it on can resize
  // the label.
  void SetAutoSize(bool AValue) override;
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout AValue);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  // Has no field: it is read from csOpaque in the control style, and SetTransparent changes that
  // same flag.
  bool GetTransparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The control that takes the focus when the label's accelerator is pressed.
  TWinControl* GetFocusControl() const { return FFocusControl; }
  // The label doesn't own this control.
  void SetFocusControl(TWinControl* AValue);

protected:
  void Paint() override;
  // Virtual so that a descendant can size itself by other rules; it is called after text, font,
  // wrap and auto-size changes and at the end of loading.
  virtual void AdjustBounds();
  // Draws (or with DT_CALCRECT measures) the caption in ARect.
  virtual void DoDrawText(TRect& ARect, UINT AFlags);
  // A descendant can override this to show something other than FText. Drawing and measuring use
  // it, while the accelerator is looked up in FText itself.
  virtual String GetLabelText() { return FText; }
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  void CMTextChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);

private:
  // These starting values are repeated as property defaults in the TLabel registration; a change
  // here needs the same change there.
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FShowAccelChar = true;
  bool FWordWrap = false;
  // Not owned; reset to null by Notification when the control is destroyed.
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  // Adds no behaviour. Its registration makes the inherited properties and events available by
  // name.
  KX_CLASS(TLabel, TCustomLabel)
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// --- edits ---------------------------------------------------------------------------------------------

// The single-line edit of the window system ("EDIT"); the memo below is its multi-line form.
class TCustomEdit : public TWinControl {
  // Most settings have a field, so they can be read and set with no window present and applied
  // when one is created.
  KX_CLASS(TCustomEdit, TWinControl)
  explicit TCustomEdit(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  bool GetAutoSelect() const { return FAutoSelect; }
  // Only stored, since no style of the native edit corresponds to it.
  void SetAutoSelect(bool AValue) { FAutoSelect = AValue; }
  void SetAutoSize(bool AValue) override;
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValue);
  int GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  // A Win32 edit keeps its own modified flag, which changes as the user types, so the field alone
  // can't answer while a window exists.
  bool GetModified();
  void SetModified(bool AValue);
  bool GetNumbersOnly() const { return FNumbersOnly; }
  void SetNumbersOnly(bool AValue);
  bool GetOEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool AValue);
  // 0 means that the text is shown as typed.
  char16_t GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t AValue);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  const String& GetTextHint() const { return FTextHint; }
  void SetTextHint(const String& AValue);
  // The undo buffer belongs to the native edit, so it doesn't outlive the window.
  bool GetCanUndo();
  // The selection; writing SelText replaces it as typing would (undoable).
  int GetSelStart();
  void SetSelStart(int AValue);
  int GetSelLength();
  void SetSelLength(int AValue);
  String GetSelText();
  void SetSelText(const String& AValue);
  void SelectAll();
  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  void ClearUndo();
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  // CreateParams chooses the styles before the window exists, CreateWnd runs to make it and
  // DestroyWnd to end it. Some edit styles can't be changed on a living window, which is why a
  // setter may need a new window.
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // Virtual, so a descendant can react to a change of text without taking up the OnChange event.
  virtual void Change();
  void AdjustHeight();
  bool IsMultiLine();
  // Windows sends a control's notifications to its parent as WM_COMMAND; the framework hands them
  // back to the control in this form.
  void CNCommand(TWMCommand& AMessage);
  void CMEnter(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSelect = true;
  TBorderStyle FBorderStyle = bsSingle;
  TEditCharCase FCharCase = ecNormal;
  bool FHideSelection = true;
  // 0, the initial value, means that the program has asked for no limit.
  int FMaxLength = 0;
  bool FModified = false;
  bool FNumbersOnly = false;
  bool FOEMConvert = false;
  char16_t FPasswordChar = 0;
  bool FReadOnly = false;
  String FTextHint;
  bool FCreating = false;
  TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
  // Adds nothing to its base but a constructor, as do the other plain classes paired with a
  // TCustom class here; behaviour belongs in the TCustom class.
  KX_CLASS(TEdit, TCustomEdit)
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// Declared ahead because the lines object and the memo refer to each other.
class TCustomMemo;

// A memo's lines: read and changed in its window, or in its text while it has none.
class TMemoStrings : public TStrings {
  // Holds no text of its own, only a pointer back to the memo, so it can't be used once the memo
  // is gone.
  KX_CLASS(TMemoStrings, TStrings)
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}

  String Get(int AIndex) const override;
  int GetCount() const override;
  void Put(int AIndex, const String& AValue) override;
  void Insert(int AIndex, const String& AValue) override;
  void Delete(int AIndex) override;
  void Clear() override;
  // Gets or sets the whole text in one step, which spares going through it line by line.
  String GetTextStr() const override;
  void SetTextStr(const String& AValue) override;

protected:
  // Called with true when a batch of changes begins and with false when it ends.
  void SetUpdateState(bool AUpdating) override;

private:
  // Decides between the two places where the text can live; reads and writes must agree on the
  // answer.
  bool UsesWindow() const;
  TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomEdit {
  // Inherits the edit's selection, undo and limits, and adds access by line.
  KX_CLASS(TCustomMemo, TCustomEdit)
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* GetLines() const { return FLines; }
  // Copies the lines, so the caller keeps its own list.
  void SetLines(TStrings* AValue) { FLines->Assign(AValue); }
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  bool GetWantReturns() const { return FWantReturns; }
  // Only stored; it matters when a key arrives.
  void SetWantReturns(bool AValue) { FWantReturns = AValue; }
  bool GetWantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValue) { FWantTabs = AValue; }
  // The caret as (character in the line, line).
  TPoint GetCaretPos();
  void SetCaretPos(TPoint AValue);

protected:
  void CreateParams(TCreateParams& AParams) override;
  // WM_GETDLGCODE is how a control says which keys it wants for itself, which would otherwise move
  // the focus or press a button. WantReturns and WantTabs are the memo's switches for Enter and
  // Tab.
  void WMGetDlgCode(TMessage& AMessage);

private:
  // Lets the lines object work with the memo's protected and private members.
  friend class TMemoStrings;
  // Typed as the base class, so users of Lines depend on the TStrings interface alone.
  TStrings* FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
  KX_CLASS(TMemo, TCustomMemo)
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// --- lists -------------------------------------------------------------------------------------------

// Items of a list box or of a combo box's list, kept in the window (or, while there is none, in a
// list of their own that the next window takes over).
class TNativeListStrings : public TStrings {
  // One class serves both kinds of list because the message numbers are passed in: adding a text
  // is LB_ADDSTRING (0x0180) to a list box but CB_ADDSTRING (0x0143) to a combo box.
  KX_CLASS(TNativeListStrings, TStrings)
  // The message numbers of one kind of list.
  struct Messages {
    // A positional initialiser must follow this order exactly; the members share one type, so the
    // compiler won't notice a swap.
    UINT AddString, InsertString, DeleteString, ResetContent, GetCount, GetText, GetTextLen, GetItemData,
        SetItemData, FindStringExact;
  };
  TNativeListStrings(TWinControl* AControl, const Messages& AMessages);
  ~TNativeListStrings() override;

  String Get(int AIndex) const override;
  int GetCount() const override;
  // Win32 lists keep one pointer-sized value with each item, which is what the item data messages
  // carry. The list doesn't own the objects.
  TObject* GetObject(int AIndex) const override;
  void PutObject(int AIndex, TObject* AObject) override;
  // Win32 lists have no message that replaces an item's text, so this takes a delete and an
  // insert, and the item's data must be carried across.
  void Put(int AIndex, const String& AValue) override;
  // In a sorted window the list picks the place itself, so the returned index need not be the last
  // one.
  int Add(const String& AValue) override;
  // The Win32 insert message uses the given index even in a sorted list, so it can break the
  // order.
  void Insert(int AIndex, const String& AValue) override;
  void Delete(int AIndex) override;
  void Clear() override;
  // The exact-match message of Win32 compares whole texts but ignores case.
  int IndexOf(const String& AValue) const override;
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);

  // Moves the items into a new window and back out of a window about to go.
  void WindowCreated();
  // Has to run while the handle still answers messages, or the items would be lost with the
  // window.
  void WindowDestroying();

protected:
  void SetUpdateState(bool AUpdating) override;

private:
  // True means that the items are in the window, false that they are in FSaved.
  bool UsesWindow() const;
  // Const so that the reading methods can use it too; for a bad index the window answers with a
  // negative error value.
  LRESULT Send(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0) const;
  // The control whose window holds the items; a back pointer, not an owner.
  TWinControl* FControl;
  Messages FMessages;
  // Keeps the texts and their objects while no window exists.
  TStringList* FSaved;
  bool FSorted = false;
};

class TCustomListBox : public TWinControl {
  // The items are in FItems; the selection, scroll position and similar state are in the native
  // window while there is one.
  KX_CLASS(TCustomListBox, TWinControl)
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* GetItems() const { return FItems; }
  // Copies texts into the existing list, so FItems itself is never replaced here.
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
  int GetCount();
  // -1 means that no item is selected.
  int GetItemIndex();
  void SetItemIndex(int AValue);
  int GetTopIndex();
  void SetTopIndex(int AValue);
  int GetItemHeight();
  void SetItemHeight(int AValue);
  bool GetSelected(int AIndex);
  void SetSelected(int AIndex, bool AValue);
  int GetSelCount();
  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle AValue);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue);
  // Matters only together with MultiSelect: it selects ranges by Shift and Ctrl instead of
  // toggling single items by a click.
  bool GetExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool AValue);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  bool GetIntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool AValue);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  int GetScrollWidth();
  void SetScrollWidth(int AValue);
  bool GetAutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue) { FAutoComplete = AValue; }
  unsigned GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(unsigned AValue) { FAutoCompleteDelay = AValue; }
  // For the virtual styles: the number of items the data event answers for.
  void SetCount(int AValue);
  TCanvas* GetCanvas() const { return FCanvas; }
  // The item at a client point; -1 when AExisting and no item is there, else the one past the end.
  int ItemAtPos(TPoint APos, bool AExisting);
  // In client coordinates, so the result changes as the list is scrolled.
  TRect ItemRect(int AIndex);
  void Clear();
  void ClearSelection();
  void SelectAll();
  void DeleteSelected();

  const TDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TDrawItemEvent& AValue) { FOnDrawItem = AValue; }
  const TMeasureItemEvent& GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(const TMeasureItemEvent& AValue) { FOnMeasureItem = AValue; }
  const TLBGetDataEvent& GetOnData() const { return FOnData; }
  void SetOnData(const TLBGetDataEvent& AValue) { FOnData = AValue; }
  const TLBFindDataEvent& GetOnDataFind() const { return FOnDataFind; }
  void SetOnDataFind(const TLBFindDataEvent& AValue) { FOnDataFind = AValue; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // The point where a descendant draws its own items; AState tells whether the item is selected,
  // focused or disabled.
  virtual void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState);
  // AHeight comes in with a proposed height and goes out with the wanted one.
  virtual void MeasureItem(int AIndex, int& AHeight);
  // For the virtual styles the texts aren't stored, so they are asked for one at a time by index.
  virtual String DoGetData(int AIndex);
  virtual int DoFindData(const String& AData);
  void KeyPress(char16_t& AKey) override;
  void CNCommand(TWMCommand& AMessage);
  // Windows sends WM_DRAWITEM to the parent, and the framework passes it on to the control. The
  // message's state bits become a TOwnerDrawState through OwnerDrawStateOf.
  void CNDrawItem(TMessage& AMessage);
  // For fixed-height owner drawing Windows asks for the size while the window is still being
  // created, so an answer mustn't depend on a finished window.
  void CNMeasureItem(TMessage& AMessage);

  // Typed as the native class, since its WindowCreated and WindowDestroying are needed here;
  // GetItems shows it as plain TStrings.
  TNativeListStrings* FItems;
  TCanvas* FCanvas;
  TListBoxStyle FStyle = lbStandard;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  // FItems has a Sorted flag of its own, and the two need to agree.
  bool FSorted = false;
  bool FIntegralHeight = false;
  TBorderStyle FBorderStyle = bsSingle;
  int FItemHeight = 16;
  int FItemIndex = -1; // kept while there is no window
  int FScrollWidth = 0;
  int FCount = 0;      // the virtual styles' count
  bool FAutoComplete = true;
  unsigned FAutoCompleteDelay = 500;
  String FFilter;
  ULONGLONG FLastTime = 0;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
  TLBGetDataEvent FOnData;
  TLBFindDataEvent FOnDataFind;
};

class TListBox : public TCustomListBox {
  KX_CLASS(TListBox, TCustomListBox)
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

class TCustomComboBox : public TWinControl {
  // Shares TNativeListStrings with the list box, set up with the combo box messages.
  KX_CLASS(TCustomComboBox, TWinControl)
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* GetItems() const { return FItems; }
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
  // -1 means that no item is chosen, which is also the case when typed text isn't an item of the
  // list.
  int GetItemIndex();
  void SetItemIndex(int AValue);
  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle AValue);
  int GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue);
  // Asks for the present state: the user can open and close the list at any time, so there is no
  // field for it.
  bool GetDroppedDown();
  void SetDroppedDown(bool AValue);
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  int GetMaxLength() const { return FMaxLength; }
  // Limits the typing field, so it has no use in the csDropDownList style.
  void SetMaxLength(int AValue);
  int GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int AValue);
  TCanvas* GetCanvas() const { return FCanvas; }
  void Clear();
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TNotifyEvent& GetOnSelect() const { return FOnSelect; }
  void SetOnSelect(const TNotifyEvent& AValue) { FOnSelect = AValue; }
  const TNotifyEvent& GetOnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(const TNotifyEvent& AValue) { FOnDropDown = AValue; }
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }
  const TDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TDrawItemEvent& AValue) { FOnDrawItem = AValue; }
  const TMeasureItemEvent& GetOnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(const TMeasureItemEvent& AValue) { FOnMeasureItem = AValue; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // Raises the event alone. Windows reports typing and picking from the list as separate
  // notifications, which is why Select exists beside it.
  virtual void Change() { InvokeEvent(FOnChange, this); }
  virtual void Select();
  // Also draws the chosen item in the closed box, in which case odComboBoxEdit is in AState.
  virtual void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState);
  void CNCommand(TWMCommand& AMessage);
  void CNDrawItem(TMessage& AMessage);
  void CNMeasureItem(TMessage& AMessage);

  TNativeListStrings* FItems;
  TCanvas* FCanvas;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  bool FSorted = false;
  int FMaxLength = 0;
  int FItemHeight = 16;
  // Holds the choice for the time without a window.
  int FItemIndex = -1;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnSelect;
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
};

class TComboBox : public TCustomComboBox {
  KX_CLASS(TComboBox, TCustomComboBox)
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// --- buttons -------------------------------------------------------------------------------------------

// Where a button's glyph sits beside its caption.
KX_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);

// Buttons over the window system's "BUTTON".
class TButtonControl : public TWinControl {
  // The common base of push buttons, check boxes and radio buttons: it ties them to actions and
  // handles accelerators.
  KX_CLASS(TButtonControl, TWinControl)
  explicit TButtonControl(TComponent* AOwner);

  // The checked state that action links read and write; a plain push button has none.
  virtual bool GetChecked() const { return false; }
  // Does nothing, so an action link can set the state on a plain push button without harm.
  virtual void SetChecked(bool) {}

protected:
  // Gives the link access to the protected members.
  friend class TButtonActionLink;
  // Names TButtonActionLink as the class to create, so that a button's link also follows Checked.
  TControlActionLinkClass GetActionLinkClass() const override;
  // A checked action checks the button (while loading, only one still unchecked).
  void ActionChange(TObject* ASender, bool ACheckDefaults) override;
  void CreateParams(TCreateParams& AParams) override;
  // What the caption's accelerator does: clicks a button, toggles a check box.
  virtual void AccelPressed() { Click(); }
  // One handler finds the accelerator for all buttons; what follows is up to AccelPressed, which
  // descendants override instead of this handler.
  void CMDialogChar(TCMDialogChar& AMessage);
  bool FClicksDisabled = false;
};

// The link between a button control and its action: Checked follows the action's.
class TButtonActionLink : public TControlActionLink {
  KX_CLASS(TButtonActionLink, TControlActionLink)
  explicit TButtonActionLink(TObject* AClient);

  // True while the button's state and the action's still agree; a state set separately on the
  // button breaks the tie.
  bool IsCheckedLinked() override;
  void SetChecked(bool AValue) override;

protected:
  // Keeps the client also as a TButtonControl, so the other methods need no cast. FButton is null
  // until then.
  void AssignClient(TObject* AClient) override;
  TButtonControl* FButton = nullptr;
};

class TCustomButton : public TButtonControl {
  // Default and Cancel concern keys pressed while the focus is on another control of the form.
  KX_CLASS(TCustomButton, TButtonControl)
  explicit TCustomButton(TComponent* AOwner);

  // Enter clicks the default button of a form, Esc its cancel button.
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool AValue);
  bool GetCancel() const { return FCancel; }
  // Only stored, as a cancel button looks like any other.
  void SetCancel(bool AValue) { FCancel = AValue; }
  // Clicking sets the form's modal result (ending a modal form).
  TModalResult GetModalResult() const { return FModalResult; }
  // mrNone, the initial value, leaves a modal form open.
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
  void Click() override;

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  // Shows the button as the default one (or not).
  virtual void SetButtonStyle(bool ADefault);
  void CNCommand(TWMCommand& AMessage);
  // Receives keys pressed anywhere on the form, which is how Enter and Esc reach a button without
  // the focus.
  void CMDialogKey(TCMDialogKey& AMessage);
  void CMFocusChanged(TCMFocusChanged& AMessage);

  bool FDefault = false;
  bool FCancel = false;
  // Whether the button acts as the default one at the moment. A focused button takes over that
  // role for a while, and FDefault remembers which one gets it back.
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

class TButton : public TCustomButton {
  KX_CLASS(TButton, TCustomButton)
  explicit TButton(TComponent* AOwner) : TCustomButton(AOwner) {}
};

class TCustomCheckBox : public TButtonControl {
  // FState holds all three states; Checked is a two-valued view of it.
  KX_CLASS(TCustomCheckBox, TButtonControl)
  explicit TCustomCheckBox(TComponent* AOwner);

  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState AValue);
  bool GetChecked() const override { return FState == cbChecked; }
  // Never gives cbGrayed: setting false on a grayed box makes it unchecked, although GetChecked
  // was false before as well.
  void SetChecked(bool AValue) override { SetState(AValue ? cbChecked : cbUnchecked); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  // Only stored; a box that is already grayed stays so when this is turned off.
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }
  // taRightJustify puts the text right of the box.
  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight AValue);

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  // Moves to the next state as a click would; the accelerator takes this same path.
  virtual void Toggle();
  void AccelPressed() override { Toggle(); }
  void CNCommand(TWMCommand& AMessage);

  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  KX_CLASS(TCheckBox, TCustomCheckBox)
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// Checking one radio button unchecks the others of its parent.
class TRadioButton : public TButtonControl {
  // Keeps its own two-valued state, since a radio button has no grayed one.
  KX_CLASS(TRadioButton, TButtonControl)
  explicit TRadioButton(TComponent* AOwner);

  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool AValue) override;
  TLeftRight GetAlignment() const { return FAlignment; }
  void SetAlignment(TLeftRight AValue);

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  // Sets rather than toggles, so pressing the accelerator again leaves the button checked.
  void AccelPressed() override { SetChecked(true); }
  void CNCommand(TWMCommand& AMessage);

private:
  bool FChecked = false;
  TLeftRight FAlignment = taRightJustify;
};

// A frame with a caption around other controls.
class TCustomGroupBox : public TCustomControl {
  // Paints its frame and caption itself instead of using the native group box.
  KX_CLASS(TCustomGroupBox, TCustomControl)
  explicit TCustomGroupBox(TComponent* AOwner);
  // Shrinks the area offered to aligned child controls, so that they stay clear of the frame and
  // caption.
  void AdjustClientRect(TRect& ARect) override;

protected:
  void Paint() override;
  void CMTextChanged(TMessage& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);
};

class TGroupBox : public TCustomGroupBox {
  KX_CLASS(TGroupBox, TCustomGroupBox)
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// --- static text and scroll bar --------------------------------------------------------------------------

// A label with a window of its own ("STATIC").
class TCustomStaticText : public TWinControl {
  // Repeats much of TCustomLabel's interface because that class is windowless and can't serve as a
  // base here.
  KX_CLASS(TCustomStaticText, TWinControl)
  explicit TCustomStaticText(TComponent* AOwner);

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  void SetAutoSize(bool AValue) override;
  TStaticBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TStaticBorderStyle AValue);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* AValue);

protected:
  void CreateParams(TCreateParams& AParams) override;
  // Not virtual, unlike the label's method of the same name.
  void AdjustBounds();
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void CMTextChanged(TMessage& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);

private:
  TAlignment FAlignment = taLeftJustify;
  TStaticBorderStyle FBorderStyle = sbsNone;
  bool FShowAccelChar = true;
  // Not owned; Notification is the place where its destruction is noticed.
  TWinControl* FFocusControl = nullptr;
};

class TStaticText : public TCustomStaticText {
  KX_CLASS(TStaticText, TCustomStaticText)
  explicit TStaticText(TComponent* AOwner) : TCustomStaticText(AOwner) {}
};

class TScrollBar : public TWinControl {
  // Min, Max and Position are all set through SetParams, so the range is checked in one place.
  KX_CLASS(TScrollBar, TWinControl)
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind AValue);
  int GetMin() const { return FMin; }
  // Passes the current Max along, so the order counts: going from 0..100 to 200..300 by setting
  // Min first asks for 200..100 and raises. Set Max first, or call SetParams once.
  void SetMin(int AValue) { SetParams(FPosition, AValue, FMax); }
  int GetMax() const { return FMax; }
  void SetMax(int AValue) { SetParams(FPosition, FMin, AValue); }
  int GetPosition() const { return FPosition; }
  void SetPosition(int AValue) { SetParams(AValue, FMin, FMax); }
  int GetPageSize() const { return FPageSize; }
  // With a page size Windows stops the thumb early, at Max - PageSize + 1: for Max 100 and a page
  // of 11 that is 90.
  void SetPageSize(int AValue);
  int GetSmallChange() const { return FSmallChange; }
  void SetSmallChange(int AValue) { FSmallChange = AValue; }
  int GetLargeChange() const { return FLargeChange; }
  // The step for a click beside the thumb; SmallChange is the one for the arrows.
  void SetLargeChange(int AValue) { FLargeChange = AValue; }
  // Keeps the position inside the range; raises EInvalidOperation for a range that is upside down.
  void SetParams(int APosition, int AMin, int AMax);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TScrollEvent& GetOnScroll() const { return FOnScroll; }
  void SetOnScroll(const TScrollEvent& AValue) { FOnScroll = AValue; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  virtual void Change() { InvokeEvent(FOnChange, this); }
  // APosition is passed by reference, so a handler can correct the new position before it is used.
  virtual void Scroll(TScrollCode ACode, int& APosition);
  void DoScroll(TMessage& AMessage);
  // Brings the native bar in line with the range, page and position fields.
  void UpdateScrollInfo();

private:
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  // 0 leaves the thumb at its standard size and the whole range within reach.
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  TNotifyEvent FOnChange;
  TScrollEvent FOnScroll;
};
