// The editor base on a form: its set-up, the properties link, the repository item, the edit value
// with its change events, validation, posting and reset, and the in-place edit lists.

#include <algorithm>
#include <string>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxControlsWindowProc.h"
#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/input.h"
#include "platform/win/sound.h"

namespace {

// Points at the Log of the running test's fixture. SetUp sets it and TearDown clears it first, so
// handlers that fire while the form is torn down note nothing.
std::vector<std::string>* edit_log = nullptr;

// As a window capture holds it.
DWORD rgb(TColor AColor) {
  // A COLORREF keeps red in its lowest byte, a captured pixel keeps blue there, so the outer
  // channels change places: 0x0000FF becomes 0xFF0000. ColorToRGB comes first because a TColor may
  // name a system colour instead of holding channels. The top byte stays zero, so captured pixels
  // must be masked with 0xFFFFFF before they are compared with the result.
  const COLORREF c = ColorToRGB(AColor);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
void note(const std::string& AEntry) {
  if (edit_log) edit_log->push_back(AEntry);
}

// What the editor asks of its inner edit, over the framework's edit.
class TTestInnerEditHelper : public TObject, public IkxCustomInnerEdit {
  KX_CLASS(TTestInnerEditHelper, TObject)
  explicit TTestInnerEditHelper(TEdit* AEdit) : FEdit(AEdit) {}
  TWinControl* GetControl() override { return FEdit; }
  // The editor owns its inner edit, so the owner is the container. The cast gives null when the
  // edit belongs to something that is no container.
  TkxContainer* GetControlContainer() override { return dynamic_cast<TkxContainer*>(FEdit->GetOwner()); }
  LRESULT CallDefWndProc(UINT, WPARAM, LPARAM) override { return 0; }
  // Tells the editor that this edit deals with the clipboard messages itself. The test that sends
  // WM_CUT, WM_PASTE and WM_UNDO to the inner edit depends on this answer.
  bool CanProcessClipboardMessages() override { return true; }
  // The value is the plain text, so an empty edit gives an empty string and not Null.
  Variant GetEditValue() override { return FEdit->GetText(); }
  TNotifyEvent GetOnChange() override { return FEdit->GetOnChange(); }
  bool GetReadOnly() override { return FEdit->GetReadOnly(); }
  void LockBounds(bool) override {}
  void SafelySetFocus() override {
    // An in-place editor may still be hidden when it is asked to take the focus, hence the
    // question before the call.
    if (FEdit->CanFocus()) FEdit->SetFocus();
  }
  void SetEditValue(const Variant& AValue) override { FEdit->SetText(VarToStr(AValue)); }
  void SetParent(TWinControl* AValue) override { FEdit->SetParent(AValue); }
  void SetOnChange(const TNotifyEvent& AValue) override { FEdit->SetOnChange(AValue); }
  void SetReadOnly(bool AValue) override { FEdit->SetReadOnly(AValue); }

private:
  // Not owned. The helper is itself a member of the edit it points to, so the two live equally
  // long.
  TEdit* FEdit;
};
KX_CLASS_INFO(TTestInnerEditHelper) {}

// Hands the editor its helper through the helper-provider interface only. Like an editor's own
// inner edit it passes its keys, focus changes, menu and default messages to the editor; in place
// it wants every key. Chars holds the characters that reached the edit itself.
class TTestInnerEdit : public TEdit, public IkxInnerEditHelperProvider {
  KX_CLASS(TTestInnerEdit, TEdit)
  explicit TTestInnerEdit(TComponent* AOwner) : TEdit(AOwner), FHelper(this) {}
  // The helper is a member of this edit: the pointer is good only as long as the edit is, and a
  // caller must not free it.
  IkxCustomInnerEdit* GetHelper() override { return &FHelper; }
  std::u16string Chars;

protected:
  // The cast is unchecked, so this class may be created only with a TkxCustomEdit as its owner.
  // That holds for the editors that get it through GetInnerEditClass.
  TkxCustomEdit* Editor() { return static_cast<TkxCustomEdit*>(GetOwner()); }
  // The editor sees the key first, by reference, and swallows it by setting it to 0; the edit's
  // own handling runs only for what is left. KeyPress and KeyUp follow the same rule.
  void KeyDown(WORD& AKey, TShiftState AShift) override {
    Editor()->HandleKeyDown(AKey, AShift);
    if (AKey != 0) TEdit::KeyDown(AKey, AShift);
  }
  void KeyPress(char16_t& AKey) override {
    Editor()->HandleKeyPress(AKey);
    // Recorded after the editor had its say. With a provider that takes digits only, typing "x1"
    // leaves just "1" here, because the editor has set the "x" to 0.
    if (AKey != 0) Chars += AKey;
  }
  void KeyUp(WORD& AKey, TShiftState AShift) override {
    Editor()->HandleKeyUp(AKey, AShift);
    if (AKey != 0) TEdit::KeyUp(AKey, AShift);
  }
  void WndProc(TMessage& AMessage) override {
    if (Editor()->InnerControlMenuHandler(AMessage)) return;
    TEdit::WndProc(AMessage);
    // The flag is added after the base class has answered and keeps the base's own flags. Set any
    // earlier, it would be overwritten by that answer. Stand-alone, the edit leaves Tab, Enter and
    // Esc to the usual dialog handling.
    if (AMessage.Msg == WM_GETDLGCODE && Editor()->IsInplace()) AMessage.Result |= DLGC_WANTALLKEYS;
    // The notice follows the base handling, so that the editor looks at the focus after the change
    // and not before it.
    if (AMessage.Msg == WM_SETFOCUS || AMessage.Msg == WM_KILLFOCUS) Editor()->NotifyFocusChanged();
  }
  void DefaultHandler(TMessage& AMessage) override {
    // The editor is offered the message first; the edit's default handling runs only when the
    // editor returns False.
    if (!Editor()->InnerControlDefaultHandler(AMessage)) TEdit::DefaultHandler(AMessage);
  }

private:
  TTestInnerEditHelper FHelper;
};
KX_CLASS_INFO(TTestInnerEdit) {}

class TTestEdit;

// Compares values, validates, resets with Esc; reporting inner-edit changes is a test's choice.
class TTestEditProperties : public TkxCustomEditProperties {
  KX_CLASS(TTestEditProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  // With this answer the editor can tell whether a written value differs from the old one and
  // raises the change events accordingly. The base properties do not compare, and an editor on
  // them raises nothing when its value is written.
  bool CanCompareEditValue() override { return true; }
  bool SupportsValidation() override { return true; }
  bool IsResetEditClass() override { return true; }
  bool InnerEditReportsChanges() override { return ReportsChanges; }
  TkxCustomEditClass GetContainerClass() const override;
  // Shared by every instance of the class. SetUp turns it off, and a test that types real keys
  // turns it on before it creates its editor. While it is off, text put into the inner edit does
  // not mark the editor as modified by itself.
  static inline bool ReportsChanges = false;
};
KX_CLASS_INFO(TTestEditProperties) {}

// A sibling of TTestEditProperties, not a descendant, so that a repository item with these
// properties does not fit TTestEdit and is refused.
class TOtherEditProperties : public TkxCustomEditProperties {
  KX_CLASS(TOtherEditProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
};
KX_CLASS_INFO(TOtherEditProperties) {}

class TTestRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TTestRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  // The same class that TTestEdit names as its own properties class, which is what makes this item
  // acceptable to the editor.
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
};
KX_CLASS_INFO(TTestRepositoryItem) {}

class TOtherRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TOtherRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override { return TOtherEditProperties::StaticClass(); }
};
KX_CLASS_INFO(TOtherRepositoryItem) {}

// A text editor in little: the inner edit's text is the display text and becomes the value.
class TTestEdit : public TkxCustomEdit {
  KX_CLASS(TTestEdit, TkxCustomEdit)
  using TkxCustomEdit::TkxCustomEdit;
  // Decides which properties the editor creates and also which repository items it takes.
  TkxCustomEditPropertiesClass GetPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
  void GetEditDisplayText(String& AText) override { AText = Inner()->GetText(); }
  void SelectAll() override { Inner()->SelectAll(); }
  // The operator typed AText.
  void Type(const String& AText) {
    // ShowDisplayValue silences the inner edit's change report while it sets the text, so the
    // modified flag that real typing would bring has to be set by hand in the next step.
    ShowDisplayValue(AText);
    SetModifiedAfterEnter(true);
  }
  TEdit* Inner() const { return static_cast<TEdit*>(GetInnerControl()); }

  using TkxCustomEdit::ClearByKey;
  using TkxCustomEdit::MakeViewData;
  using TkxCustomEdit::ProcessExit;
  using TkxCustomEdit::ResetByEscape;
  using TkxCustomEdit::ValidateAndPostByEnter;
  // This and the following accessors open protected state to the tests. ExpectSettled reads most
  // of them to prove that a step which ended in an exception has put everything back.
  bool IsEditValidated() const { return FIsEditValidated; }
  bool IsEditValidating() const { return FIsEditValidating; }
  bool IsPosting() const { return FIsPosting; }
  bool IsSettingEditMode() const { return FEditModeSetting; }
  // The number of modified states put aside by steps still under way. Between operations it must
  // be 0; a leftover entry would mean that some step did not take back what it saved.
  std::size_t SavedModifiedStates() const { return FPrevModifiedList.size(); }
  TTestInnerEdit* InnerEdit() const { return static_cast<TTestInnerEdit*>(GetInnerControl()); }
  // The three clipboard methods only note the call and whether it came from a key, so no test
  // touches the real clipboard through them.
  void CopyToClipboard() override { note(FKeyboardAction ? "copy by keyboard" : "copy"); }
  void CutToClipboard() override { note(FKeyboardAction ? "cut by keyboard" : "cut"); }
  void PasteFromClipboard() override { note(FKeyboardAction ? "paste by keyboard" : "paste"); }
  // Counts each refresh after a change of properties, the editor's own or a repository item's.
  // Set-up changes count too, so tests set it to 0 just before the step they measure.
  int PropertiesChanges = 0;
  int EditDataResets = 0;
  // The answer SendsActivationKey gives. When it is False, the key that activates an in-place
  // editor is not typed into it.
  bool SendsKey = true;
  // The characters that passed the editor's hook in the inner edit's window procedure.
  std::u16string HookedChars;
  // Editors made while this is false have no inner edit: their own window takes the clicks.
  static inline bool WithInnerEdit = true;
  ~TTestEdit() override {
    if (LastPaintRegion) DeleteObject(LastPaintRegion);
  }
  // The window's own paints and the update region of the last one.
  int Paints = 0;
  // Null until the first paint, then one region object that each later paint refills. The editor
  // owns it and deletes it in the destructor.
  HRGN LastPaintRegion = nullptr;

protected:
  TClassOf<TWinControl> GetInnerEditClass() const override {
    // An empty class reference means that the editor makes no inner edit; code that uses Inner()
    // must then expect null.
    return FWithInnerEdit ? TClassOf<TWinControl>(TTestInnerEdit::StaticClass()) : TClassOf<TWinControl>();
  }
  void HandleWindowMessage(TMessage& AMessage) override {
    // A WM_PAINT with a device context in WParam is a request to draw into that context and not a
    // repaint of the window, so it is left out of the count.
    if (AMessage.Msg == WM_PAINT && AMessage.WParam == 0) {
      ++Paints;
      if (!LastPaintRegion) LastPaintRegion = CreateRectRgn(0, 0, 0, 0);
      // The update region has to be read before the inherited handler runs, because painting
      // validates the window and leaves the region empty.
      GetUpdateRgn(GetHandle(), LastPaintRegion, FALSE);
    }
    inherited::HandleWindowMessage(AMessage);
  }
  // The display value becomes the edit value without any conversion, so what was typed as text is
  // stored as text.
  void StoreDisplayValue(const Variant& ADisplayValue) override { SetInternalEditValue(ADisplayValue); }
  void ShowDisplayValue(const Variant& AValue) override {
    if (!Inner()) return;
    // Setting the text makes the inner edit report a change. The flag lets InnerEditChanged drop
    // that report, so that showing a value is not mistaken for typing.
    FShowing = true;
    Inner()->SetText(VarToStr(AValue));
    FShowing = false;
  }
  void SynchronizeDisplayValue() override {
    if (GetInnerControl()) ShowDisplayValue(GetEditValue());
  }
  void InnerEditChanged(TObject* ASender) override {
    // Only changes that did not come from ShowDisplayValue go on to the editor, where they mark it
    // as modified and raise OnChange.
    if (!FShowing) inherited::InnerEditChanged(ASender);
  }
  void ApplyPropertiesChange(TObject* ASender) override {
    ++PropertiesChanges;
    inherited::ApplyPropertiesChange(ASender);
  }
  TkxCustomEditDataClass GetEditDataClass() const override { return TkxCustomEditData::StaticClass(); }
  // Counts only. It tells whether new or cleared edit data is applied to the editor once or
  // several times.
  void ResetEditData() override { ++EditDataResets; }
  bool SendsActivationKey(WORD) override { return SendsKey; }
  void InnerEditWindowHook(TMessage& AMessage) override {
    // Noted before the inherited hook handles the message, so the list shows what arrived there,
    // whatever becomes of it afterwards.
    if (AMessage.Msg == WM_CHAR) HookedChars += static_cast<char16_t>(AMessage.WParam);
    inherited::InnerEditWindowHook(AMessage);
  }

private:
  bool FShowing = false;
  // Copied when the editor is made. NewButtonEdit can therefore switch the static back at once:
  // its editor stays without an inner edit while later ones get theirs.
  bool FWithInnerEdit = WithInnerEdit;
};
KX_CLASS_INFO(TTestEdit) {}

// Defined down here because it needs TTestEdit complete, while TTestEdit itself needs the
// properties class above it.
TkxCustomEditClass TTestEditProperties::GetContainerClass() const { return TTestEdit::StaticClass(); }

// Named handlers that note their calls; each may be told to raise once.
struct THandlers {
  void Change(TObject*) { raise_or_note("change", RaiseChange); }
  void EditValueChanged(TObject*) { raise_or_note("value", RaiseValueChanged); }
  // The call is noted before it may raise, unlike in raise_or_note, where a raising call leaves no
  // entry. Value and text are left as they come; since the text is not cleared, an error set here
  // gives the editor's own error message.
  void Validate(TObject*, Variant&, String&, bool& AError) {
    note("validate");
    if (RaiseValidate) {
      RaiseValidate = false;
      throw Exception(u"validate raised");
    }
    AError = Invalid;
  }
  void Editing(TObject*, bool& ACanEdit) {
    raise_or_note("editing", RaiseEditing);
    ACanEdit = CanEdit;
  }
  void Post(TObject*) { raise_or_note("post", RaisePost); }
  void ButtonClick(TObject*, int AIndex) { note("button " + std::to_string(AIndex)); }
  void DblClick(TObject*) { note("dblclick"); }

  bool RaiseChange = false, RaiseValueChanged = false, RaiseValidate = false, RaiseEditing = false,
       RaisePost = false;
  // The defaults let everything pass: every value is valid and editing is allowed. A test changes
  // them for the step that needs it.
  bool Invalid = false;
  bool CanEdit = true;

private:
  static void raise_or_note(const char* AName, bool& ARaise) {
    // The flag is cleared before the throw, so the handler raises once only. A flag found False
    // afterwards proves that the handler ran, and the next event is delivered normally.
    if (ARaise) {
      ARaise = false;
      throw Exception(u"raised");
    }
    note(AName);
  }
};

// A form with Edit at the top and a plain edit, Other, below it. Editors and their properties are
// hooked to H, which writes each event into Log; a test drives the editor by calls or by injected
// input and compares Log with the events it expects, in order.
class EditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    edit_log = &Log;
    // Both statics outlive a test. The streaming test, for one, ends with WithInnerEdit still
    // False, so they are put back before the first editor of the next test is created.
    TTestEditProperties::ReportsChanges = false;
    TTestEdit::WithInnerEdit = true;
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    // Created before Other, which puts it first in the tab order; the Tab test counts on the order
    // Edit, Other, then whatever comes later.
    Edit = NewEdit(false);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 60, 100, 22);
    Form->Show();
    // Lets the messages of showing the form be handled now, so that they do not mix with those a
    // test causes.
    Pump();
  }
  void TearDown() override {
    // Comes before everything else, since freeing the controls may still raise events.
    edit_log = nullptr;
    // The answers are global. One that a test queued but did not use would otherwise answer a
    // message box of the next test.
    detail::message_box_answers().clear();
    EditorsOnScreenTest::TearDown();
  }
  // Gives each new editor the same place as Edit, so it lies over it. Tests that need both on
  // view, or need to click past it, must move one of them. The form owns the editor, but a test
  // may free it earlier.
  TTestEdit* NewEdit(bool AInplace) {
    auto* edit = AInplace ? static_cast<TTestEdit*>(kxCreateInplaceEdit(TTestEdit::StaticClass(), Form))
                          : NewObject<TTestEdit>(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 150, 24);
    // Hooks the editor's own properties. Those of a repository item have to be hooked separately,
    // as the events are raised on both.
    Hook(edit->GetProperties());
    edit->SetOnEditing(TkxEditEditingEvent(&H, &THandlers::Editing));
    edit->SetOnPostEditValue(TNotifyEvent(&H, &THandlers::Post));
    return edit;
  }
  void Hook(TkxCustomEditProperties* AProperties) {
    AProperties->SetOnChange(TNotifyEvent(&H, &THandlers::Change));
    AProperties->SetOnEditValueChanged(TNotifyEvent(&H, &THandlers::EditValueChanged));
    AProperties->SetOnValidate(TkxEditValidateEvent(&H, &THandlers::Validate));
  }
  // Nothing held back: no lock, no flag, no saved modified state.
  static void ExpectSettled(TTestEdit* AEdit) {
    // Called after steps that failed as well as after those that worked. A change-event lock left
    // behind would be the worst of these: every later event would be recorded and never raised.
    EXPECT_FALSE(AEdit->AreChangeEventsLocked());
    EXPECT_FALSE(AEdit->IsEditValidating());
    EXPECT_FALSE(AEdit->IsPosting());
    EXPECT_FALSE(AEdit->IsSettingEditMode());
    EXPECT_EQ(AEdit->SavedModifiedStates(), 0u);
  }
  // The next value change is delivered at once.
  void ExpectNextChangeFires(TTestEdit* AEdit) {
    Log.clear();
    // The new value must differ from the present one or no event would come: Null turns into
    // "next", anything else into Null. Written with no lock held, the value event comes before the
    // change event; released by an unlock, the two come the other way round.
    AEdit->SetEditValue(AEdit->GetEditValue().IsNull() ? Variant(u"next") : Variant(Null()));
    EXPECT_EQ(Log, (std::vector<std::string>{"value", "change"}));
  }

  // Through the display's input path, with the modifiers held, as the operator types.
  static void Press(WORD AKey, TShiftState AShift = {}) {
    // The modifiers go down before the key and up after it. Ctrl+Enter, for instance, is injected
    // as Ctrl down, Enter down, Enter up, Ctrl up, and the messages are pumped once for the whole
    // chord.
    const std::pair<TShiftStateItem, WORD> modifiers[] = {{ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};
    for (auto [item, key] : modifiers)
      if (AShift.Contains(item)) kx::win::InjectKey(key, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    for (auto [item, key] : modifiers)
      if (AShift.Contains(item)) kx::win::InjectKey(key, false);
    Pump();
  }
  static void TypeKeys(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  // Focused through the form, so that the editor is entered as the operator enters it.
  void Enter(TTestEdit* AEdit) {
    // Setting the focus only starts the entering; the pump lets the messages it posted arrive
    // before the test goes on.
    AEdit->SetFocus();
    Pump();
  }
  // Three buttons on an editor without inner edit, so that its own window takes every click.
  TTestEdit* NewButtonEdit() {
    // Switched off just for the one construction. The editor keeps its own copy of the flag, so
    // the next editors are not affected.
    TTestEdit::WithInnerEdit = false;
    TTestEdit* edit = NewEdit(false);
    TTestEdit::WithInnerEdit = true;
    // Without this the automatic height would replace the 24 pixels set next, and tests such as
    // the one of the error mark compare exact rectangles.
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 150, 24);
    TkxEditButtons* buttons = edit->GetProperties()->GetButtons();
    // Gives the buttons 0, 1 and 2. The middle one is of another kind than its neighbours, and the
    // numbers are the ones ButtonClick notes.
    for (TkxEditButtonKind kind : {bkEllipsis, bkDown, bkEllipsis}) buttons->Add()->SetKind(kind);
    edit->GetProperties()->SetOnButtonClick(TkxEditButtonClickEvent(&H, &THandlers::ButtonClick));
    edit->SetOnDblClick(TNotifyEvent(&H, &THandlers::DblClick));
    Pump();
    return edit;
  }
  // The middle of a button, or with -1 of the text area, in screen coordinates.
  static POINT PartCenter(TTestEdit* AEdit, int APart) {
    TRect r;
    // The rectangle is in the editor's own coordinates, so its centre still has to be turned into
    // a screen point, which is what the injected mouse input takes.
    AEdit->GetViewInfo()->GetPartRect(APart, r);
    const TPoint p = r.CenterPoint();
    return At(AEdit, p.X, p.Y);
  }
  static void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  static void Click(POINT P) {
    // The move comes first so that the editor already has the right part under the mouse when the
    // button goes down. Pumping between press and release lets it take the capture before it sees
    // the release.
    MoveTo(P);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }

  std::vector<std::string> Log;
  // The events hold pointers to this object, so it has to stay at its place as long as an editor
  // can raise them.
  THandlers H;
  TForm* Form = nullptr;
  TTestEdit* Edit = nullptr;
  TEdit* Other = nullptr;
};

// Compares the two ways an editor comes to life. Stand-alone it gets its default values from its
// data binding and its look from the default style controller; in place it has neither, and no
// automatic size either.
TEST_F(EditTest, ANewEditorIsSetUpStandAloneOrInPlace) {
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  EXPECT_TRUE(Edit->GetAutoSize());
  EXPECT_TRUE(Edit->GetTabStop());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  EXPECT_FALSE(Edit->IsInplace());
  // The inner edit came through the helper provider and lies in the editor.
  ASSERT_NE(Edit->GetInnerEdit(), nullptr);
  EXPECT_EQ(Edit->GetInnerControl(), Edit->GetInnerEdit()->GetControl());
  EXPECT_EQ(Edit->Inner()->GetParent(), Edit);
  EXPECT_FALSE(Edit->Inner()->GetParentShowHint());
  EXPECT_TRUE(Edit->GetControlStyle().Contains(csReplicatable));
  EXPECT_TRUE(Edit->Inner()->GetControlStyle().Contains(csReplicatable));
  EXPECT_EQ(Edit->GetProperties()->GetIDefaultValuesProvider(), Edit->GetDataBinding()->GetIDefaultValuesProvider());
  EXPECT_EQ(Edit->GetStyle()->GetActiveStyleController(), kxDefaultEditStyleController());
  EXPECT_EQ(Edit->GetViewInfo()->GetEdit(), Edit);
  EXPECT_EQ(Edit->GetViewInfo()->ClassType(), TClass(Edit->GetProperties()->GetViewInfoClass()));
  EXPECT_TRUE(Edit->HasInnerEdit());
  // The focus is moved away first because the state decides which style is current; the same
  // editor is then looked at without and with the focus.
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Edit->GetCurrentStyle(), Edit->GetStyle());
  Edit->SetFocus();
  Pump();
  EXPECT_EQ(Edit->GetCurrentStyle(), Edit->GetStyleFocused()) << "the style of the present state";

  TTestEdit* inplace = NewEdit(true);
  EXPECT_TRUE(inplace->IsInplace());
  EXPECT_FALSE(inplace->GetAutoSize());
  EXPECT_TRUE(inplace->GetKeys().Contains(kAll));
  EXPECT_TRUE(inplace->GetKeys().Contains(kArrows));
  EXPECT_FALSE(inplace->GetKeys().Contains(kTab)) << "the inner edit takes Tab";
  EXPECT_EQ(inplace->GetProperties()->GetIDefaultValuesProvider(), nullptr);
  EXPECT_EQ(inplace->GetStyle()->GetActiveStyleController(), nullptr);
}

TEST_F(EditTest, TheViewDataDescribesTheEditorAsItIs) {
  // Focuses one of the two editors, so that the loop sees Focused both as True and as False.
  Edit->SetFocus();
  TTestEdit* inplace = NewEdit(true);
  // Given to the in-place editor only. The comparison in the loop thus also proves that the
  // stand-alone editor does not pass on such offsets.
  inplace->ContentParams.Offsets = TRect(1, 2, 3, 4);
  for (TTestEdit* edit : {Edit, inplace}) {
    SCOPED_TRACE(edit->IsInplace());
    TkxCustomEditViewData* viewData = edit->MakeViewData();
    EXPECT_EQ(viewData->GetEdit(), edit);
    EXPECT_EQ(viewData->GetProperties(), edit->GetActiveProperties());
    EXPECT_EQ(viewData->GetIsInplace(), edit->IsInplace());
    EXPECT_EQ(viewData->WindowHandle, edit->GetHandle());
    EXPECT_TRUE(viewData->Enabled);
    EXPECT_EQ(viewData->Focused, edit == Edit);
    // Only an in-place editor's owner supplies the content parameters.
    EXPECT_EQ(viewData->EditContentParams.Offsets == TRect(1, 2, 3, 4), edit == inplace);
    // The caller owns what MakeViewData returns.
    viewData->Free();
  }
}

TEST_F(EditTest, TheUnitLoadsTheWheelCursorAndTheDefaultController) {
  ASSERT_NE(kxDefaultEditStyleController(), nullptr);
  EXPECT_EQ(kxGetDefaultStyleController(), kxDefaultEditStyleController());
  HCURSOR wheel = Screen->GetCursors(crkxEditMouseWheel);
  EXPECT_NE(wheel, nullptr);
  // Being different from the default cursor shows that a cursor of its own is registered under
  // this number.
  EXPECT_NE(wheel, Screen->GetCursors(crDefault));
}

TEST_F(EditTest, ChangingTheEditorsPropertiesRefreshesItOnce) {
  Edit->Type(u"typed");
  ASSERT_TRUE(Edit->ValidateEdit(true));
  ASSERT_TRUE(Edit->IsEditValidated());
  // Drops the refreshes that the set-up caused, so that the next change counts from 0.
  Edit->PropertiesChanges = 0;
  Edit->GetProperties()->SetReadOnly(true);
  EXPECT_EQ(Edit->PropertiesChanges, 1);
  EXPECT_FALSE(Edit->IsEditValidated());
  EXPECT_TRUE(Edit->Inner()->GetReadOnly());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter()) << "a read-only editor is not being edited";

  // Three changes inside one update count as one refresh: the counter goes from 1 to 2 at
  // EndUpdate, not to 4.
  Edit->GetProperties()->BeginUpdate();
  Edit->GetProperties()->SetReadOnly(false);
  Edit->GetProperties()->SetAutoSelect(false);
  Edit->GetProperties()->SetTransparent(true);
  Edit->GetProperties()->EndUpdate();
  EXPECT_EQ(Edit->PropertiesChanges, 2);
  EXPECT_FALSE(Edit->Inner()->GetReadOnly());
  EXPECT_TRUE(Edit->GetTransparent()) << "transparent properties make the editor transparent";
  EXPECT_FALSE(Edit->GetControlStyle().Contains(csOpaque));
}

TEST_F(EditTest, ARepositoryItemSharesItsPropertiesUntilItGoes) {
  auto* repository = NewObject<TkxEditRepository>(Form);
  auto* other = repository->CreateItem(TOtherRepositoryItem::StaticClass());
  try {
    Edit->SetRepositoryItem(other);
    // Reached only when the assignment does not raise. The check after the handler then makes sure
    // that the refused item was not kept either.
    ADD_FAILURE() << "an item of other properties was taken";
  } catch (const EkxEditError& e) {
    EXPECT_EQ(e.Message(), u"The repository item is not acceptable");
  }
  EXPECT_EQ(Edit->GetRepositoryItem(), nullptr);

  auto* item = static_cast<TTestRepositoryItem*>(repository->CreateItem(TTestRepositoryItem::StaticClass()));
  TTestEdit* second = NewEdit(false);
  Edit->SetRepositoryItem(item);
  second->SetRepositoryItem(item);
  EXPECT_EQ(Edit->GetActiveProperties(), item->GetProperties());
  EXPECT_EQ(item->GetProperties()->GetIDefaultValuesProvider(), Edit->GetDataBinding()->GetIDefaultValuesProvider());
  // While the item is in use, the default values provider belongs to the item's properties and the
  // editor's own have none. It comes back when the item goes, as the end of the test shows.
  EXPECT_EQ(Edit->GetProperties()->GetIDefaultValuesProvider(), nullptr);
  // Own properties first, then the item's; both with the editor as Sender.
  std::vector<TObject*> senders;
  item->GetProperties()->SetOnChange([&](TObject* ASender) {
    note("item change");
    senders.push_back(ASender);
  });
  Log.clear();
  Edit->SetEditValue(u"shared");
  EXPECT_EQ(Log, (std::vector<std::string>{"value", "change", "item change"}));
  // The second editor shares the item but not the value: only the editor that was written to
  // appears as Sender, and once.
  EXPECT_EQ(senders, std::vector<TObject*>{Edit});
  // The item's properties changing reach the editors that use it.
  Edit->PropertiesChanges = second->PropertiesChanges = 0;
  item->GetProperties()->SetReadOnly(true);
  EXPECT_EQ(Edit->PropertiesChanges, 1);
  EXPECT_EQ(second->PropertiesChanges, 1);
  EXPECT_TRUE(Edit->Inner()->GetReadOnly());

  // An editor freed first leaves the item's listeners; the item freed under the others makes
  // them fall back to their own properties, and they keep working.
  TTestEdit* gone = NewEdit(false);
  gone->SetRepositoryItem(item);
  // Three listeners: Edit, second and gone.
  EXPECT_EQ(item->GetListenerCount(), 3);
  gone->Free();
  EXPECT_EQ(item->GetListenerCount(), 2);
  item->Free();
  for (TTestEdit* edit : {Edit, second}) {
    EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
    EXPECT_EQ(edit->GetActiveProperties(), edit->GetProperties());
    EXPECT_EQ(edit->GetProperties()->GetIDefaultValuesProvider(), edit->GetDataBinding()->GetIDefaultValuesProvider());
    // Read-only was a setting of the item's properties, so it ends with the item; the editors' own
    // properties never had it.
    EXPECT_FALSE(edit->Inner()->GetReadOnly());
    ExpectNextChangeFires(edit);
  }
}

TEST_F(EditTest, AClosedPopupIsReportedToTheOwnPropertiesThenToTheRepositoryItems) {
  std::vector<std::string> reports;
  auto record = [&](const char* AWho) {
    // The closure keeps a reference to the local list and a pointer to the fixture, so it may be
    // called only while the test function runs.
    return TkxEditClosePopupEvent([&reports, AWho, this](TControl* ASender, TkxEditCloseUpReason AReason) {
      EXPECT_EQ(ASender, Edit);
      reports.push_back(std::string(AWho) + " " + std::to_string(static_cast<int>(AReason)));
    });
  };
  Edit->GetProperties()->SetOnClosePopup(record("own"));
  Edit->NotifyClosePopup(crEnter);
  // The reason is written as its ordinal number: crEnter is 4 here and crCancel, further down, is
  // 3.
  EXPECT_EQ(reports, (std::vector<std::string>{"own 4"}));

  auto* repository = NewObject<TkxEditRepository>(Form);
  auto* item = repository->CreateItem(TTestRepositoryItem::StaticClass());
  Edit->SetRepositoryItem(item);
  item->GetProperties()->SetOnClosePopup(record("item"));
  reports.clear();
  Edit->NotifyClosePopup(crCancel);
  EXPECT_EQ(reports, (std::vector<std::string>{"own 3", "item 3"}));
}

TEST_F(EditTest, TheWheelBelongsToAStandAloneEditorAndInPlaceOnlyWhenClaimed) {
  TTestEdit* inplace = NewEdit(true);
  struct Case {
    bool Inplace;
    bool UseMouseWheel;
    TShiftState Shift;
    bool Expected;
  };
  // Stand-alone the answer is True whatever the other settings are. In place it takes
  // UseMouseWheel or a held Ctrl; Shift does not help, as the fifth row shows, and otherwise the
  // wheel is left to the owner.
  const Case cases[] = {
      {false, false, {}, true},       {false, true, {ssShift}, true}, {true, true, {}, true},
      {true, false, {}, false},       {true, false, {ssShift}, false}, {true, false, {ssCtrl}, true},
  };
  for (const Case& c : cases) {
    TTestEdit* edit = c.Inplace ? inplace : Edit;
    edit->GetActiveProperties()->SetUseMouseWheel(c.UseMouseWheel);
    EXPECT_EQ(edit->CanUseMouseWheel(c.Shift), c.Expected)
        << "in place " << c.Inplace << ", UseMouseWheel " << c.UseMouseWheel;
  }
}

TEST_F(EditTest, WritingTheValueRaisesTheChangeEventsWhenItDiffers) {
  struct Case {
    Variant Value;
    std::vector<std::string> Events;
  };
  // The rows build on each other: each value is compared with the one the row before has left,
  // starting from Null. 1 and 1.0 are equal in spite of their types, while the number 1 and the
  // text "1" differ.
  const Case cases[] = {
      {Variant(u"one"), {"value", "change"}},
      {Variant(u"one"), {}},
      {Variant(1), {"value", "change"}},
      {Variant(1.0), {}},
      {Variant(u"1"), {"value", "change"}},
      {Variant(Null()), {"value", "change"}},
  };
  for (const Case& c : cases) {
    Log.clear();
    Edit->SetEditValue(c.Value);
    EXPECT_EQ(Log, c.Events) << StringToUTF8(VarToStr(c.Value));
    EXPECT_FALSE(Edit->GetEditModified()) << "a value set from outside is not modified";
  }
  // The base properties compare nothing, so they raise nothing.
  auto* plain = NewObject<TkxCustomEdit>(Form);
  Hook(plain->GetProperties());
  Log.clear();
  plain->SetEditValue(u"x");
  EXPECT_EQ(Log, std::vector<std::string>{});
  EXPECT_EQ(VarToStr(plain->GetEditValue()), u"x");

  // Locked: recorded once each, raised at the outermost unlock that asks for it.
  Log.clear();
  // Locked twice, so the first unlock raises nothing and the second raises everything. Two writes,
  // "a" and "b", still give one change and one value event, the change event first.
  Edit->LockChangeEvents(true);
  Edit->LockChangeEvents(true);
  Edit->SetEditValue(u"a");
  Edit->SetEditValue(u"b");
  Edit->LockChangeEvents(false);
  EXPECT_EQ(Log, std::vector<std::string>{});
  Edit->LockChangeEvents(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"change", "value"}));
  Log.clear();
  Edit->LockChangeEvents(true);
  Edit->SetEditValue(u"c");
  // This unlock throws the recorded events away. The next one comes with no lock held and asks for
  // events; it must find none, and the lock count must still be right for the change that follows.
  Edit->LockChangeEvents(false, false);
  Edit->LockChangeEvents(false, true);
  EXPECT_EQ(Log, std::vector<std::string>{}) << "an unlock that does not invoke drops them";
  ExpectNextChangeFires(Edit);
}

TEST_F(EditTest, ValidationReportsTheErrorWithABeepAndKeepsTheFocus) {
  Edit->GetProperties()->SetBeepOnError(true);
  Edit->SetFocus();
  Edit->ProcessEnter();
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(Log, std::vector<std::string>{}) << "nothing typed, nothing asked";

  Edit->Type(u"wrong");
  H.Invalid = true;
  Other->SetFocus();
  Log.clear();
  // The beep count runs on through the whole program, so the tests compare differences with the
  // number read here.
  const unsigned beeps = kx::win::MessageBeepCount();
  detail::message_box_log().clear();
  try {
    Edit->ValidateEdit(true);
    ADD_FAILURE() << "no error";
  } catch (...) {
    // The error leaves ValidateEdit as an exception. Handing it to the application inside the
    // handler shows it the way a message loop would, which is what fills the message box log.
    Application->HandleException(Edit);
  }
  EXPECT_EQ(Log, std::vector<std::string>{"validate"});
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"Invalid input value. Use escape key to abandon changes.");
  EXPECT_EQ(Screen->GetActiveControl(), Edit->Inner()) << "the error takes the focus back";
  EXPECT_EQ(Edit->Inner()->GetText(), u"wrong");
  // Five characters, the whole of "wrong", so that the next key typed replaces it.
  EXPECT_EQ(Edit->Inner()->GetSelLength(), 5) << "the text is selected";
  EXPECT_TRUE(Edit->GetModifiedAfterEnter());
  ExpectSettled(Edit);

  // A handler that clears the text: a beep and a silent abort; without raising, just False.
  Edit->GetProperties()->SetOnValidate([](TObject*, Variant& AValue, String& AText, bool& AError) {
    // With the text cleared there is nothing to show in a message box, so the editor raises
    // EAbort, which the application passes over in silence. The value the handler put in is still
    // shown.
    AError = true;
    AText.clear();
    AValue = u"fixed";
  });
  EXPECT_THROW(Edit->ValidateEdit(true), EAbort);
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);
  EXPECT_EQ(Edit->Inner()->GetText(), u"fixed") << "the handler's text is shown";
  Edit->Type(u"again");
  // Asked not to raise, the editor answers False and does not beep either: the count stays at the
  // 2 reached before.
  EXPECT_FALSE(Edit->ValidateEdit(false));
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);

  // A valid text becomes the value.
  Edit->GetProperties()->SetOnValidate(nullptr);
  Edit->Type(u"right");
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"right");
  EXPECT_TRUE(Edit->IsEditValidated());
  EXPECT_TRUE(Edit->GetModifiedAfterEnter()) << "still focused";
}

TEST_F(EditTest, EscRestoresTheValueHadOnEntering) {
  Edit->SetEditValue(u"before");
  Edit->SetFocus();
  // Entering is the moment at which the editor keeps its value for a later Esc, here "before".
  Edit->ProcessEnter();
  Edit->Type(u"after");
  // Makes "after" the stored value. Esc therefore has to bring back the value itself and not only
  // the text in the inner edit.
  ASSERT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"after");
  Log.clear();
  Edit->ResetByEscape();
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"before");
  EXPECT_EQ(Edit->Inner()->GetText(), u"before");
  EXPECT_TRUE(Edit->GetEditModified());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  EXPECT_EQ(Log, (std::vector<std::string>{"change", "value"})) << "delivered once, at the unlock";
  // Not modified after enter: Esc leaves the value alone.
  Log.clear();
  // The first Esc has cleared the modified flag, so this one finds nothing to undo and raises no
  // event.
  Edit->ResetByEscape();
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(EditTest, TheClearKeyGivesNullWithTheEventsOnceAndImmediatePostPostsIt) {
  for (bool inplace : {false, true}) {
    TTestEdit* edit = inplace ? NewEdit(true) : Edit;
    edit->GetProperties()->SetImmediatePost(true);
    edit->SetEditValue(u"full");
    Log.clear();
    edit->ClearByKey();
    EXPECT_TRUE(edit->GetEditValue().IsNull());
    EXPECT_TRUE(edit->IsEditValidated());
    // In place the owner is told through OnPostEditValue; stand-alone the binding keeps the value.
    // Out of edit mode, an in-place editor asks OnEditing for the write and again for the store.
    std::vector<std::string> expected = {"editing", "change", "value"};
    // The post stands before the change and value events because those are held back by the lock
    // until the step is finished.
    if (inplace) expected = {"editing", "editing", "post", "change", "value"};
    EXPECT_EQ(Log, expected) << inplace;
    ExpectSettled(edit);
  }
}

// Each step that locks the change events releases them however it ends: a raising handler no
// longer leaves every later OnChange recorded and never fired.
TEST_F(EditTest, ARaisingHandlerLeavesNoLockFlagOrModifiedEntryBehind) {
  // How far the operator has got before the step. Untouched has only the value "entered"; Typed
  // has other text in the inner edit that is not yet stored; TypedAndValidated has stored it, so
  // that Esc has a changed value to undo.
  enum TSetUp { Untouched, Typed, TypedAndValidated };
  struct Case {
    const char* Name;
    bool Inplace;
    TSetUp SetUp;
    // Names the flag in THandlers that makes one handler raise, so that a single loop can serve
    // all the events.
    bool THandlers::*Raise;
    void (*Step)(TTestEdit*);
    bool Raises;
  };
  auto clear = [](TTestEdit* E) { E->ClearByKey(); };
  auto enter = [](TTestEdit* E) { E->ValidateAndPostByEnter(); };
  auto escape = [](TTestEdit* E) { E->ResetByEscape(); };
  // Each row is one step and one handler that raises inside it. In all but one the exception
  // reaches the caller. For the clear key in place it is swallowed when the post handler raises,
  // so Raises is False there although the handler did run.
  const Case cases[] = {
      {"clear key, OnChange", false, Typed, &THandlers::RaiseChange, clear, true},
      {"clear key, OnEditing", false, Untouched, &THandlers::RaiseEditing, clear, true},
      {"clear key in place, OnPostEditValue (swallowed)", true, Typed, &THandlers::RaisePost, clear, false},
      {"Enter, OnValidate", false, Typed, &THandlers::RaiseValidate, enter, true},
      {"Enter, OnChange", false, Typed, &THandlers::RaiseChange, enter, true},
      {"Esc, OnChange", false, TypedAndValidated, &THandlers::RaiseChange, escape, true},
      {"Esc in place, OnEditValueChanged", true, TypedAndValidated, &THandlers::RaiseValueChanged, escape, true},
      {"exit, OnValidate", false, Typed, &THandlers::RaiseValidate, [](TTestEdit* E) { E->ProcessExit(true); },
       true},
      {"in place value, OnChange", true, Untouched, &THandlers::RaiseChange,
       [](TTestEdit* E) { E->SetEditValue(u"raising"); }, true},
      {"typed value, OnEditing", false, Untouched, &THandlers::RaiseEditing,
       [](TTestEdit* E) { E->SetValidatableEditValue(u"raising"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new editor for each row, so that a state left behind by one step cannot hide or cause a
    // failure in the next.
    TTestEdit* edit = NewEdit(c.Inplace);
    edit->GetProperties()->SetImmediatePost(true);
    edit->SetEditValue(u"entered");
    edit->SetFocus();
    edit->ProcessEnter();
    if (c.SetUp != Untouched) edit->Type(u"typed");
    if (c.SetUp == TypedAndValidated) {
      ASSERT_TRUE(edit->ValidateEdit(true));
    }
    // Set only after the preparation. The value written and the text validated above raise the
    // same events and would otherwise use up the single exception.
    H.*c.Raise = true;
    if (c.Raises) {
      EXPECT_ANY_THROW(c.Step(edit));
    } else {
      EXPECT_NO_THROW(c.Step(edit));
    }
    // The handler clears its flag when it raises, so a flag still True means that the step never
    // reached it and the row has proved nothing. The next line clears it in any case, to keep it
    // out of the following row.
    EXPECT_FALSE(H.*c.Raise) << "the handler ran";
    H.*c.Raise = false;
    ExpectSettled(edit);
    ExpectNextChangeFires(edit);
    edit->Free();
  }
}

TEST_F(EditTest, OnEditingDecidesWhetherTheOperatorMayChangeTheValue) {
  Edit->SetFocus();
  Edit->ProcessEnter();
  // A refusal is silent: the call returns normally, the value stays Null and the editor is not
  // marked as modified.
  H.CanEdit = false;
  Edit->SetValidatableEditValue(u"refused");
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  H.CanEdit = true;
  Log.clear();
  Edit->SetValidatableEditValue(u"allowed");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"allowed");
  EXPECT_TRUE(Edit->GetModifiedAfterEnter()) << "edit mode entered through the binding";
  // The question comes before the write, and the two change events follow only once it is allowed.
  EXPECT_EQ(Log, (std::vector<std::string>{"editing", "value", "change"}));
  // Read-only assigned refuses without asking.
  Edit->GetProperties()->SetReadOnly(true);
  Log.clear();
  EXPECT_FALSE(Edit->DoEditing());
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(EditTest, TypingIntoTheInnerEditMarksTheEditorAndRaisesOnChange) {
  TTestEditProperties::ReportsChanges = true;
  TTestEdit* edit = NewEdit(false);
  edit->SetFocus();
  edit->ProcessEnter();
  Log.clear();
  // Goes past Type and ShowDisplayValue, so the change is reported as typing would be. There is a
  // change event but no value event, because the text becomes the value only when it is validated.
  edit->Inner()->SetText(u"abc");
  EXPECT_TRUE(edit->GetModifiedAfterEnter());
  EXPECT_EQ(Log, std::vector<std::string>{"change"});
}

TEST_F(EditTest, AHundredThousandCharacterValueIsShownValidatedAndReset) {
  const String longText(100000, u'x');
  Edit->SetFocus();
  Edit->ProcessEnter();
  Edit->Type(longText);
  ASSERT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()).size(), 100000u);
  Edit->ResetByEscape();
  // The value on entering was Null, so Esc goes back to Null and not to an empty text.
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  Edit->SetEditValue(longText + u"y");
  EXPECT_EQ(Edit->Inner()->GetText().size(), 100001u);
}

TEST_F(EditTest, InplaceEditListsKeepOneHiddenEditorPerProperties) {
  // Created without an owner, so this test has to free them itself. q goes in the middle of the
  // test, p and r at its end.
  auto* p = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  auto* q = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  p->SetAutoSelect(false);
  // The count covers all lists in the program. Starting from 0 proves that no earlier test has
  // left one behind.
  EXPECT_EQ(kxInplaceEditListCount(), 0);
  auto* list = NewObject<TkxInplaceEditList>(Form);
  auto* other = NewObject<TkxInplaceEditList>(Form);
  EXPECT_EQ(kxInplaceEditListCount(), 2);

  TkxCustomEdit* edit = list->GetEdit(p);
  EXPECT_EQ(list->GetEdit(p), edit);
  EXPECT_TRUE(edit->IsInplace());
  EXPECT_FALSE(edit->GetVisible());
  EXPECT_EQ(edit->ClassType(), TTestEdit::StaticClass());
  // p was set to False before the editor was made, and the editor holds that setting in properties
  // of its own.
  EXPECT_FALSE(edit->GetProperties()->GetAutoSelect()) << "a copy of the properties";
  TkxCustomEdit* forQ = list->GetEdit(q);
  EXPECT_NE(forQ, edit);

  // Disconnected (as properties going do), the editor serves the next properties of its class.
  list->DisconnectProperties(p);
  auto* r = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  EXPECT_EQ(list->GetEdit(r), edit);
  // Reused for r, the editor takes over r's settings, so the False it had from p is replaced by
  // the default True.
  EXPECT_TRUE(edit->GetProperties()->GetAutoSelect());
  q->Free();
  list->RemoveItem(q);
  EXPECT_EQ(list->GetCount(), 2) << "matched by class only: nothing removed";
  // Removal by class takes only the editor that no properties hold, the one once made for q. The
  // editor connected to r stays until it is removed through r.
  list->RemoveItem(TTestEditProperties::StaticClass());
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->FindEdit(r), edit);
  list->RemoveItem(r);
  EXPECT_EQ(list->GetCount(), 0);

  TkxCustomEdit* byClass = list->GetEdit(TTestEditProperties::StaticClass());
  EXPECT_EQ(list->GetEdit(TTestEditProperties::StaticClass()), byClass);
  // An editor asked for by class has no properties yet. The first properties of that class to look
  // for one get it, so no second editor is made.
  EXPECT_EQ(list->FindEdit(p), byClass) << "a class match binds the properties";

  list->Free();
  EXPECT_EQ(kxInplaceEditListCount(), 1);
  other->Free();
  EXPECT_EQ(kxInplaceEditListCount(), 0);
  p->Free();
  r->Free();
}

// --- keys, focus and in-place activation through the input path -----------------------------------

TEST_F(EditTest, CtrlEnterClicksAnEnabledDefaultButtonOnceAndTypesNothing) {
  TkxEditButtons* buttons = Edit->GetProperties()->GetButtons();
  // This first button gets index 0 and the default one index 1, so a click on the wrong button
  // would show in the list.
  buttons->Add();
  TkxEditButton* defaultButton = buttons->Add();
  defaultButton->SetDefault(true);
  std::vector<int> clicked;
  Edit->GetProperties()->SetOnButtonClick([&](TObject* ASender, int AIndex) {
    EXPECT_EQ(ASender, Edit);
    clicked.push_back(AIndex);
  });
  Enter(Edit);
  ASSERT_EQ(Edit->GetDefaultButtonIndex(), 1);
  Press(VK_RETURN, {ssCtrl});
  EXPECT_EQ(clicked, std::vector<int>{1});
  // Windows turns Ctrl+Enter into a line feed character that follows the key message. Handling the
  // key alone is not enough; the character has to be swallowed as well.
  EXPECT_EQ(Edit->InnerEdit()->Chars, u"") << "the line feed of Ctrl+Enter never reaches the edit";

  defaultButton->SetEnabled(false);
  EXPECT_FALSE(Edit->IsClickKey(ShortCut(VK_RETURN, {ssCtrl})));
  Press(VK_RETURN, {ssCtrl});
  EXPECT_EQ(clicked, std::vector<int>{1}) << "a disabled default button is not clicked";

  // An accelerator in a button's caption clicks that button, unless it is disabled.
  buttons->GetItem(0)->SetKind(bkText);
  buttons->GetItem(0)->SetCaption(u"&Go");
  // The message answers 1 when a button has taken the accelerator and 0 when none has.
  EXPECT_EQ(Edit->Perform(CM_DIALOGCHAR, u'g'), 1);
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
  buttons->GetItem(0)->SetEnabled(false);
  EXPECT_EQ(Edit->Perform(CM_DIALOGCHAR, u'g'), 0);
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
}

TEST_F(EditTest, PressingTheClearKeyGivesNullWithTheEventsOnceAndPostsImmediately) {
  for (bool inplace : {false, true}) {
    SCOPED_TRACE(inplace);
    TTestEdit* edit = inplace ? NewEdit(true) : Edit;
    // A hidden editor cannot take the focus, and without the focus the injected key would go
    // elsewhere.
    edit->SetVisible(true);
    edit->GetProperties()->SetClearKey(ShortCut(VK_DELETE, {ssCtrl}));
    edit->GetProperties()->SetImmediatePost(true);
    edit->SetEditValue(u"full");
    Enter(edit);
    Log.clear();
    // The same result as calling ClearByKey, but reached through the shortcut in the properties
    // and the inner edit's key handling.
    Press(VK_DELETE, {ssCtrl});
    EXPECT_TRUE(edit->GetEditValue().IsNull());
    EXPECT_EQ(edit->Inner()->GetText(), u"");
    EXPECT_TRUE(edit->IsEditValidated());
    // In place the owner hears of the post; out of edit mode OnEditing is asked for the write
    // and again for the store.
    std::vector<std::string> expected = {"editing", "change", "value"};
    if (inplace) expected = {"editing", "editing", "post", "change", "value"};
    EXPECT_EQ(Log, expected);
    ExpectSettled(edit);
  }
}

TEST_F(EditTest, AnInvalidValueOnEnterIsReportedWithABeepAndKeepsTheFocus) {
  // The keys are really typed here, so the inner edit must report its changes or the editor would
  // not count as modified and Enter would have nothing to validate.
  TTestEditProperties::ReportsChanges = true;
  TTestEdit* edit = NewEdit(false);
  edit->GetProperties()->SetBeepOnError(true);
  H.Invalid = true;
  Enter(edit);
  TypeKeys(u"bad");
  ASSERT_TRUE(edit->GetModifiedAfterEnter());
  // Without ValidateOnEnter the key is passed on.
  Log.clear();
  Press(VK_RETURN);
  EXPECT_EQ(Log, std::vector<std::string>{});

  edit->GetProperties()->SetValidateOnEnter(true);
  const unsigned beeps = kx::win::MessageBeepCount();
  detail::message_box_log().clear();
  // Queued before the key, because the message box opens and needs its answer while Press is still
  // running.
  detail::message_box_answers().push_back(IDOK);
  Press(VK_RETURN);
  EXPECT_EQ(Log, std::vector<std::string>{"validate"});
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"Invalid input value. Use escape key to abandon changes.");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(Screen->GetActiveControl(), edit->Inner());
  EXPECT_TRUE(edit->GetEditValue().IsNull());
  ExpectSettled(edit);

  // A valid value is stored at Enter.
  H.Invalid = false;
  // The refused text is still in the inner edit, so the same "bad" is validated again and this
  // time stored.
  Press(VK_RETURN);
  EXPECT_EQ(VarToStr(edit->GetEditValue()), u"bad");
}

TEST_F(EditTest, ADialogClosedWithOkStoresTheTypedValueSilentlyAndCancelDoesNotValidate) {
  TTestEditProperties::ReportsChanges = true;
  auto* dialog = NewObject<TForm>(nullptr);
  dialog->SetBounds(200, 200, 300, 200);
  auto* edit = NewObject<TTestEdit>(dialog);
  edit->SetParent(dialog);
  edit->SetBounds(10, 10, 150, 24);
  Hook(edit->GetProperties());
  auto* ok = NewObject<TButton>(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(10, 100, 75, 25);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = NewObject<TButton>(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(100, 100, 75, 25);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  // The editor comes first in the tab order, so it has the focus when the dialog shows.
  detail::message_box_log().clear();

  // Even an invalid value goes without a word; the validation only stores what is valid.
  for (bool invalid : {true, false}) {
    SCOPED_TRACE(invalid);
    H.Invalid = invalid;
    Log.clear();
    // The input is queued before the dialog opens, since ShowModal returns only after it has
    // closed. Its own message loop then handles the keys: the text goes to the editor and Enter
    // presses the default button.
    kx::win::InjectText(u"typed");
    kx::win::InjectKey(VK_RETURN, true);
    kx::win::InjectKey(VK_RETURN, false);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Counted instead of comparing the whole log, because typing and storing note change events
    // too.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "validate"), 1);
    // A refused value leaves Null, which VarToStr turns into an empty text.
    EXPECT_EQ(VarToStr(edit->GetEditValue()), invalid ? u"" : u"typed");
    EXPECT_EQ(detail::message_box_log().size(), 0u);
    // Back to Null, so that the next round starts from the same state.
    edit->SetEditValue(Null());
  }

  Log.clear();
  kx::win::InjectText(u"other");
  kx::win::InjectKey(VK_ESCAPE, true);
  kx::win::InjectKey(VK_ESCAPE, false);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "validate"), 0) << "Cancel does not validate";
  EXPECT_TRUE(edit->GetEditValue().IsNull());
  dialog->Free();
}

// A grid in little: it keeps one hidden in-place editor and the edit data between activations.
class TTestEditorOwner : public TCustomControl {
  KX_CLASS(TTestEditorOwner, TCustomControl)
  explicit TTestEditorOwner(TComponent* AOwner) : TCustomControl(AOwner) {
    FEditList = NewObject<TkxInplaceEditList>(this);
    // Has no owner, so BeforeDestruction has to free it, after the list that works with it.
    FProperties = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  }
  // The editors are the owner's components: the list goes before they do.
  void BeforeDestruction() override {
    FreeAndNil(EditData);
    FEditList->Free();
    FProperties->Free();
    inherited::BeforeDestruction();
  }
  TTestEdit* Editor() {
    auto* edit = static_cast<TTestEdit*>(FEditList->GetEdit(FProperties));
    // The list creates the editor without a place in the owner. Only the first call puts it there;
    // later calls return it as it is.
    if (edit->GetParent() != this) {
      edit->SetParent(this);
      edit->SetBounds(5, 5, 100, 20);
    }
    return edit;
  }
  // Null until the first activation, which creates the data and hands it back through the
  // reference. The owner frees it.
  TkxCustomEditData* EditData = nullptr;

private:
  TkxInplaceEditList* FEditList;
  TTestEditProperties* FProperties;
};
KX_CLASS_INFO(TTestEditorOwner) {}

TEST_F(EditTest, AnInPlaceEditorActivatedByAKeyTakesItAsItsFirstCharacter) {
  auto* owner = NewObject<TTestEditorOwner>(Form);
  owner->SetParent(Form);
  owner->SetBounds(10, 120, 200, 40);
  TTestEdit* edit = owner->Editor();
  edit->SetEditValue(u"old");
  ASSERT_FALSE(edit->GetVisible());
  // Read before the activation, so that a hook which is set for the key and not taken away again
  // would show as a difference.
  const int chains = WindowProcControllerInstance()->GetChainCount();

  edit->ActivateByKey(u'n', owner->EditData);
  EXPECT_TRUE(edit->GetVisible());
  EXPECT_EQ(Screen->GetActiveControl(), edit->Inner());
  EXPECT_EQ(edit->Inner()->GetText(), u"n") << "the selected value is replaced by the key";
  EXPECT_EQ(edit->HookedChars, u"n") << "the key passed the editor's hook in the inner edit";
  EXPECT_EQ(WindowProcControllerInstance()->GetChainCount(), chains) << "and the hook is gone";
  EXPECT_TRUE(edit->InplaceParams.MultiRowParent);
  // The new edit data was handed back to the owner and applied once.
  ASSERT_NE(owner->EditData, nullptr);
  EXPECT_EQ(edit->GetEditData(), owner->EditData);
  EXPECT_EQ(owner->EditData->GetEdit(), edit);
  EXPECT_EQ(edit->EditDataResets, 1);
  // The owner clears the data: the current editor resets it at once, and once.
  owner->EditData->Clear();
  // The first reset came with the new data, this second one with Clear. The cleared mark is taken
  // back once the reset is done, so it does not happen again at the next activation.
  EXPECT_EQ(edit->EditDataResets, 2);
  EXPECT_FALSE(owner->EditData->GetCleared());

  // Deactivating validates: an invalid value raises and the owner keeps the editor active.
  edit->Type(u"bad");
  H.Invalid = true;
  Edit->GetProperties()->SetOnValidate(nullptr);
  // An editor from the list has not been through NewEdit, so its events are not hooked and the
  // validation handler is set here.
  edit->GetProperties()->SetOnValidate(TkxEditValidateEvent(&H, &THandlers::Validate));
  EXPECT_THROW(edit->Deactivate(), EkxEditValidationError);
  H.Invalid = false;
  // The refused text is still in the editor; now that it counts as valid, the same call stores it.
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_EQ(VarToStr(edit->GetEditValue()), u"bad");

  // A key the editor does not send is not typed; the kept data is reused.
  TkxCustomEditData* kept = owner->EditData;
  edit->SendsKey = false;
  edit->ActivateByKey(u'x', owner->EditData);
  EXPECT_EQ(owner->EditData, kept);
  // The text is still the one stored by Deactivate; if the key had been sent, it would have
  // replaced the selected text with "x".
  EXPECT_EQ(edit->Inner()->GetText(), u"bad");

  // Activated by a press, the editor takes the focus and keeps no capture once the button is up.
  Other->SetFocus();
  edit->SetVisible(false);
  edit->ActivateByMouse({ssLeft}, 20, 10, owner->EditData);
  EXPECT_TRUE(edit->GetVisible());
  EXPECT_EQ(Screen->GetActiveControl(), edit->Inner());
  EXPECT_NE(GetCapture(), edit->GetHandle());
  EXPECT_EQ(owner->EditData, kept);

  // An editor freed first is forgotten by its data, and a data freed first by its editor.
  TTestEdit* other = NewEdit(true);
  TkxCustomEditData* data = nullptr;
  other->Activate(data, false);
  // Data and editor point at each other, and either may go first. Here the editor does, further
  // down the data does; in both cases the survivor's pointer must become null.
  other->Free();
  EXPECT_EQ(data->GetEdit(), nullptr);
  data->Free();
  FreeAndNil(owner->EditData);
  EXPECT_EQ(edit->GetEditData(), nullptr);
}

TEST_F(EditTest, TabMovesTheFocusFromAnInPlaceEditorBackwardsWithShiftAndNotWithCtrl) {
  TTestEdit* inplace = NewEdit(true);
  inplace->SetVisible(true);
  inplace->SetBounds(10, 120, 150, 24);
  // The tab order is Edit, Other, the in-place editor.
  const std::pair<TShiftState, TWinControl*> cases[] = {
      {{}, Edit->Inner()}, {{ssShift}, Other}, {{ssCtrl}, inplace->Inner()}};
  for (auto [shift, focused] : cases) {
    SCOPED_TRACE(shift.Contains(ssShift) ? "Shift+Tab" : shift.Contains(ssCtrl) ? "Ctrl+Tab" : "Tab");
    // Each round has to enter the editor anew, because the one before may have moved the focus
    // away.
    Enter(inplace);
    ASSERT_EQ(Screen->GetActiveControl(), inplace->Inner());
    Press(VK_TAB, shift);
    EXPECT_EQ(Screen->GetActiveControl(), focused);
  }
}

TEST_F(EditTest, NavigationKeysEndAtOnAfterKeyDownAndARefusedKeyIsNotTyped) {
  TTestEdit* inplace = NewEdit(true);
  inplace->SetVisible(true);
  std::vector<WORD> afterKeyDown;
  inplace->SetOnAfterKeyDown([&](TObject*, WORD& AKey, TShiftState) { afterKeyDown.push_back(AKey); });
  inplace->SetEditValue(u"ab");
  Enter(inplace);
  // Puts the caret between "a" and "b". Left or Home would take it to 0 if the inner edit got the
  // key, so a caret still at 1 proves that it did not.
  inplace->Inner()->SetSelStart(1);
  inplace->Inner()->SetSelLength(0);
  Press(VK_LEFT);
  Press(VK_HOME);
  Press(VK_F2);
  // F2 is missing: of the three keys only the two that navigate are handed to the owner's event.
  EXPECT_EQ(afterKeyDown, (std::vector<WORD>{VK_LEFT, VK_HOME}));
  EXPECT_EQ(inplace->Inner()->GetSelStart(), 1) << "the caret stayed: the owner navigates";

  // A character the provider refuses is dropped with a beep.
  struct TDigitsOnly : TkxCustomEditDefaultValuesProvider {
    using TkxCustomEditDefaultValuesProvider::TkxCustomEditDefaultValuesProvider;
    bool IsValidChar(WideChar AChar) override { return AChar >= u'0' && AChar <= u'9'; }
  };
  auto* provider = new TDigitsOnly(nullptr);
  inplace->GetProperties()->SetIDefaultValuesProvider(provider);
  const unsigned beeps = kx::win::MessageBeepCount();
  TypeKeys(u"x1");
  EXPECT_EQ(inplace->InnerEdit()->Chars, u"1");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  // The properties must let go of the provider before it is freed, and the test frees it because
  // it created it.
  inplace->GetProperties()->SetIDefaultValuesProvider(nullptr);
  provider->Free();
}

// The clipboard keys and messages on the library's own inner edit are the text editor's tests; an
// inner edit of the application's that handles the clipboard itself is left to it.
TEST_F(EditTest, AnInnerEditThatHandlesTheClipboardItselfIsLeftToIt) {
  Edit->SetEditValue(u"kept");
  Log.clear();
  // If the editor answered these messages itself, its clipboard methods would leave "cut" or
  // "paste" in the log.
  for (UINT message : {WM_CUT, WM_PASTE, WM_UNDO}) SendMessageW(Edit->Inner()->GetHandle(), message, 0, 0);
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(EditTest, AtDesignTimeTheClearKeyPostsNothing) {
  TTestEdit* inplace = NewEdit(true);
  inplace->GetProperties()->SetImmediatePost(true);
  inplace->SetEditValue(u"full");
  inplace->SetDesigning(true);
  Log.clear();
  WORD key = VK_DELETE;
  inplace->GetProperties()->SetClearKey(ShortCut(VK_DELETE, {}));
  // Called directly and not through the input path. The key comes back as 0, which shows that it
  // was used, and the value is cleared, yet the owner gets no post.
  inplace->HandleKeyDown(key, {});
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(inplace->GetEditValue().IsNull());
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "post"), 0);
}

TEST_F(EditTest, TwoFastClicksPressAButtonTwiceAndOnTheTextRaiseOnDblClick) {
  TTestEdit* edit = NewButtonEdit();
  ASSERT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 3u);
  struct Case {
    int Part;
    bool Slow;
    std::vector<std::string> Log;
  };
  // On a button each press counts as a click, fast or slow. On the text a fast pair is a double
  // click, while a slow pair is two single clicks, which note nothing.
  const Case cases[] = {
      {1, false, {"button 1", "button 1"}},
      {1, true, {"button 1", "button 1"}},
      {-1, false, {"dblclick"}},
      {-1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Part << (c.Slow ? " slow" : " fast"));
    // Moves the clock past the double-click time, so that the first click of this row does not
    // pair up with the last click of the row before.
    kx::win::AdvanceClock(GetDoubleClickTime() + 1);
    Log.clear();
    Click(PartCenter(edit, c.Part));
    if (c.Slow) kx::win::AdvanceClock(GetDoubleClickTime() + 1);
    Click(PartCenter(edit, c.Part));
    EXPECT_EQ(Log, c.Log);
    EXPECT_EQ(edit->GetViewInfo()->PressedButton, -1) << "released";
  }

  // Pressed and dragged off, the button is released without a click; back on it, it is pressed
  // again while the editor holds the mouse.
  kx::win::AdvanceClock(GetDoubleClickTime() + 1);
  Log.clear();
  MoveTo(PartCenter(edit, 0));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_EQ(edit->GetCaptureButtonVisibleIndex(), 0);
  MoveTo(PartCenter(edit, -1));
  // Dragged off, the button is no longer drawn as pressed, but the editor still knows that the
  // press began on it. That is why it becomes pressed again when the mouse returns, and why the
  // release then clicks it once.
  EXPECT_EQ(edit->GetViewInfo()->PressedButton, -1);
  MoveTo(PartCenter(edit, 0));
  EXPECT_EQ(edit->GetViewInfo()->PressedButton, 0);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Log, std::vector<std::string>{"button 0"});
  EXPECT_EQ(edit->GetCaptureButtonVisibleIndex(), -1);
}

TEST_F(EditTest, HotTrackingRepaintsOnlyTheButtonsThatChanged) {
  TTestEdit* edit = NewButtonEdit();
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  const auto painted = [&](int APart) {
    TRect r;
    info->GetPartRect(APart, r);
    const TPoint p = r.CenterPoint();
    // Whether the centre of the part lay in the update region of the last paint. One point is
    // enough, since a part is invalidated as a whole rectangle.
    return PtInRegion(edit->LastPaintRegion, p.X, p.Y) != FALSE;
  };
  // Entering the editor changes its state: it is painted whole.
  MoveTo(PartCenter(edit, -1));
  ASSERT_TRUE(edit->LastPaintRegion);

  int paints = edit->Paints;
  MoveTo(PartCenter(edit, 0));
  EXPECT_EQ(info->ButtonsInfo[0]->Data.State, ebsSelected);
  EXPECT_EQ(edit->Paints, paints + 1);
  EXPECT_TRUE(painted(0));
  EXPECT_FALSE(painted(1));
  EXPECT_FALSE(painted(2));
  EXPECT_FALSE(painted(-1));

  paints = edit->Paints;
  MoveTo(PartCenter(edit, 1));
  // Both the button the mouse left and the one it entered have to change, and they do so in one
  // paint.
  EXPECT_EQ(edit->Paints, paints + 1);
  EXPECT_TRUE(painted(0));
  EXPECT_TRUE(painted(1));
  EXPECT_FALSE(painted(2));
  EXPECT_FALSE(painted(-1));

  // A move that changes nothing paints nothing.
  paints = edit->Paints;
  const POINT p = PartCenter(edit, 1);
  // One pixel further down is still inside the same button, so no state changes.
  MoveTo({p.x, p.y + 1});
  EXPECT_EQ(edit->Paints, paints);
}

TEST_F(EditTest, TheLiveEditorPaintsAsItsViewInfoPictures) {
  struct Case {
    TkxLookAndFeelKind Kind;
    TkxEditBorderStyle Border;
    TkxEditButtonStyle Buttons;
  };
  const Case cases[] = {
      {lfStandard, ebs3D, bts3D},
      {lfFlat, ebsFlat, btsFlat},
      {lfUltraFlat, ebsUltraFlat, btsUltraFlat},
      {lfOffice11, ebsOffice11, btsOffice11},
      {lfStandard, ebsSingle, btsHotFlat},
      {lfStandard, ebsNone, btsSimple},
  };
  // Keeps the focus off the editors that are compared, because the pictures below are made for the
  // unfocused state.
  Other->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Border) << " " << int(c.Buttons));
    TTestEdit* edit = NewButtonEdit();
    TkxCustomEditStyle* style = edit->GetStyle();
    style->GetLookAndFeel()->SetKind(c.Kind);
    style->SetBorderStyle(c.Border);
    style->SetButtonStyle(c.Buttons);
    Pump();
    auto window = kx::win::CaptureWindow(edit->GetHandle(), true);
    ASSERT_TRUE(window);

    // The same editor laid out and painted without the live one, over the form's colour where its
    // border is transparent.
    kx::graphics_test::CanvasBitmap picture(edit->GetWidth(), edit->TControl::GetHeight(), Form->GetColor());
    TkxCustomEditViewData* viewData = edit->GetProperties()->CreateViewData(style, false);
    auto* info = static_cast<TkxCustomEditViewInfo*>(edit->GetProperties()->GetViewInfoClass().Create());
    // The mouse position of -1, -1 lies outside the editor, so no button is laid out as hot or
    // pressed, just as in the live window.
    viewData->Calculate(picture.Canvas, {0, 0, picture.Width(), picture.Height()}, {-1, -1}, kxmbNone, {}, info,
                        false);
    info->Paint(picture.Canvas);
    EXPECT_EQ(info->ButtonsInfo.size(), 3u);
    viewData->Free();
    TObject::Free(info);

    // Outside the window region, where the picture leaves the form's colour, the form shows.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn answers ERROR for a window without a region; every pixel is then compared.
    const bool hasRegion = GetWindowRgn(edit->GetHandle(), region) != ERROR;
    const DWORD formColor = rgb(Form->GetColor());
    std::vector<DWORD> pixels;
    picture.Pixels(pixels);
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const DWORD painted = pixels[std::size_t(y) * picture.Width() + x] & 0xFFFFFF;
        // A pixel is left out only when the window has a region, the point is outside it and the
        // picture shows the form's colour there. Anything the picture paints outside the region
        // still counts as a difference.
        if ((!hasRegion || PtInRegion(region, x, y) || painted != formColor) &&
            (window->Pixel(x, y) & 0xFFFFFF) != painted)
          ++differing;
      }
    DeleteObject(region);
    EXPECT_EQ(differing, 0);
    edit->Free();
  }
}

TEST_F(EditTest, AutoSizeKeepsWhatTheAlignmentFixes) {
  struct Case {
    TAlign Align;
    bool HeightChanges;
  };
  // alClient fixes both sizes, so the automatic height has no effect. alTop fixes the width only,
  // and alNone neither, so in both the height leaves the 24 set below.
  for (const Case& c : {Case{alClient, false}, Case{alTop, true}, Case{alNone, true}}) {
    SCOPED_TRACE(int(c.Align));
    TTestEdit* edit = NewEdit(false);
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 150, 24);
    edit->SetAlign(c.Align);
    Pump();
    const TRect before = edit->GetBoundsRect();
    edit->SetAutoSize(true);
    Pump();
    EXPECT_EQ(edit->GetWidth(), before.Width());
    EXPECT_EQ(edit->TControl::GetHeight() != before.Height(), c.HeightChanges);
    EXPECT_EQ(edit->GetBoundsRect().TopLeft(), before.TopLeft());
    // Resizing proposes a size the automatic one corrects.
    const int height = edit->TControl::GetHeight();
    // Asks for 7 pixels more than the automatic height, which must be turned down and give the old
    // height again.
    edit->SetBounds(edit->GetLeft(), edit->GetTop(), edit->GetWidth(), height + 7);
    if (c.HeightChanges) {
      EXPECT_EQ(edit->TControl::GetHeight(), height);
    }
    edit->Free();
  }
  TTestEdit* inplace = NewEdit(true);
  inplace->SetAutoSize(true);
  EXPECT_FALSE(inplace->GetAutoSize()) << "an in-place editor is sized by its owner";
}

TEST_F(EditTest, AButtonsHintIsItsShortHintOverItsBounds) {
  TTestEdit* edit = NewButtonEdit();
  // The part before the bar is the short hint, which is what a hint window shows; the long text
  // after it must not appear.
  edit->GetProperties()->GetButtons()->GetItem(1)->SetHint(u"Open|Opens the file");
  edit->SetHint(u"Editor|The editor's long hint");
  edit->SetShowHint(true);
  Pump();
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  struct Case {
    int Part;
    const char16_t* Hint;
  };
  // Button 1 has a hint of its own. Button 0 and the text area have none and fall back to the
  // editor's, though each keeps its own rectangle as the area in which the hint stays valid.
  for (const Case& c : {Case{1, u"Open"}, Case{0, u"Editor"}, Case{-1, u"Editor"}}) {
    SCOPED_TRACE(c.Part);
    TRect r;
    info->GetPartRect(c.Part, r);
    THintInfo hint;
    hint.CursorPos = r.CenterPoint();
    TCMHintShow message{CM_HINTSHOW, 0, &hint, 0};
    edit->Dispatch(message);
    EXPECT_EQ(message.Result, 0);
    EXPECT_EQ(hint.HintStr, c.Hint);
    EXPECT_EQ(hint.CursorRect, r);
  }
  // Outside the border there is no hint.
  THintInfo hint;
  hint.CursorPos = {0, 0};
  TCMHintShow message{CM_HINTSHOW, 0, &hint, 0};
  edit->Dispatch(message);
  // An answer of 0 lets the hint appear, any other value suppresses it.
  EXPECT_EQ(message.Result, -1);
}

TEST_F(EditTest, AnEditorPaintsAHugeValueAndOutlivesItsRepositoryItem) {
  TTestEdit* edit = NewButtonEdit();
  Edit->SetEditValue(String(100000, u'x'));
  auto* repository = NewObject<TkxEditRepository>(Form);
  auto* item = repository->CreateItem(TTestRepositoryItem::StaticClass());
  // One button in the item against three in the editor's own properties: the number of buttons in
  // the view info tells which properties it was made from.
  item->GetProperties()->GetButtons()->Add();
  for (TTestEdit* e : {Edit, edit}) e->SetRepositoryItem(item);
  Pump();
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 1u);
  item->Free();
  for (TTestEdit* e : {Edit, edit}) {
    e->Invalidate();
    Pump();
    // The picture is of the editor's own properties again.
    EXPECT_EQ(e->GetViewInfo()->EditProperties, e->GetProperties());
  }
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 3u);
  MoveTo(PartCenter(edit, 2));
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo[2]->Data.State, ebsSelected);
}

TEST_F(EditTest, TheEditorStreamsTheSizeTheAutomaticSizeLeavesIt) {
  // Without inner edit: its own size would be written too.
  TTestEdit::WithInnerEdit = false;
  for (bool autoSize : {true, false}) {
    SCOPED_TRACE(autoSize);
    TTestEdit* edit = NewEdit(false);
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 123, 31);
    edit->SetAutoSize(autoSize);
    const TRect bounds = edit->GetBoundsRect();
    TMemoryStream stream;
    stream.WriteComponent(edit);
    const std::string written(static_cast<const char*>(stream.GetMemory()),
                              static_cast<std::size_t>(stream.GetSize()));
    // Names as the stream writes them, after their length: the font's height is another.
    EXPECT_EQ(written.find("\x06Height") != std::string::npos, !autoSize) << "the automatic height is not stored";
    EXPECT_NE(written.find("\x05Width"), std::string::npos);
    EXPECT_EQ(written.find("AnchorX"), std::string::npos);

    stream.SetPosition(0);
    TTestEdit* copy = NewEdit(false);
    // Starts from another size, so that the sizes found afterwards can only have come from the
    // stream.
    copy->SetAutoSize(false);
    copy->SetBounds(0, 0, 50, 50);
    stream.ReadComponent(copy);
    EXPECT_EQ(copy->GetWidth(), bounds.Width());
    if (!autoSize) {
      EXPECT_EQ(copy->TControl::GetHeight(), bounds.Height());
    }
  }
}

TEST_F(EditTest, AnErrorMarkTakesItsGlyphsWidthAtTheLeft) {
  TTestEdit* edit = NewButtonEdit();
  auto glyph = kx::graphics_test::SolidBitmap(9, 9, clRed);
  const TRect before = edit->GetViewInfo()->BorderRect;
  edit->SetErrorGlyph(glyph.get());
  EXPECT_TRUE(edit->GetViewInfo()->GetErrorBounds().IsEmpty()) << "a glyph alone shows no mark";
  edit->SetError(true);
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  // The mark takes the glyph's 9 pixels of width and the editor's full height of 24, and the
  // editor proper gets the rest, from 9 to 150.
  EXPECT_EQ(info->GetErrorBounds(), TRect(0, 0, 9, 24));
  EXPECT_EQ(info->GetEditorBounds(), TRect(9, 0, 150, 24));
  EXPECT_EQ(info->BorderRect.Left, before.Left + 9);
  edit->SetError(false);
  EXPECT_TRUE(edit->GetViewInfo()->GetErrorBounds().IsEmpty());
  // The editor is freed only with the form, after the local bitmap is gone, so the glyph has to be
  // taken away from it first.
  edit->SetErrorGlyph(nullptr);
}

// Without a border a stand-alone editor's pop-up border follows the look of its first button.
TEST_F(EditTest, TheButtonsLookIsTheFirstButtonsStyleAndInPlaceTheStylesKind) {
  TTestEdit* edit = NewButtonEdit();
  edit->GetStyle()->SetBorderStyle(ebsNone);
  const std::pair<TkxEditButtonStyle, TkxLookAndFeelKind> cases[] = {
      {bts3D, lfStandard},  {btsFlat, lfFlat},           {btsSimple, lfFlat},
      {btsHotFlat, lfFlat}, {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  for (auto [style, kind] : cases) {
    edit->GetStyle()->SetButtonStyle(style);
    // Brings the view info up to date with the new style; the look is read from its buttons.
    edit->RefreshForCursor();
    EXPECT_EQ(kxGetEditButtonsLookAndFeelKind(edit), kind) << style;
  }
  // Holds because the last row of the table has left the button style at btsOffice11.
  EXPECT_EQ(edit->GetViewInfo()->PopupBorderStyle, epbsSingle) << "the Office 2003 look's";
  edit->GetProperties()->GetButtons()->Clear();
  edit->RefreshForCursor();
  EXPECT_EQ(kxGetEditButtonsLookAndFeelKind(edit), lfStandard) << "no buttons";

  TTestEdit* inplace = NewEdit(true);
  inplace->GetProperties()->GetButtons()->Add();
  // Style and look are set to different kinds on purpose: the result lfUltraFlat shows that in
  // place the button style is not asked.
  inplace->GetStyle()->SetButtonStyle(btsOffice11);
  inplace->GetStyle()->GetLookAndFeel()->SetKind(lfUltraFlat);
  inplace->RefreshForCursor();
  EXPECT_EQ(kxGetEditButtonsLookAndFeelKind(inplace), lfUltraFlat);
}

} // namespace
