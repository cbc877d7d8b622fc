// The edit and the memo over the window system's "EDIT", and the memo's lines.

#include <algorithm>

#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

// Wraps the window system's EDIT as a single-line edit and a multi-line memo, and shows the memo's
// text as a list of lines. Setters keep their option in a field, then either pass it to a live
// window or rebuild the window, and CreateParams and CreateWnd turn the fields back into styles
// and messages. User changes return as EN_CHANGE through CNCommand; while there is no window,
// CM_TEXTCHANGED leads to the same Change. TMemoStrings holds no text itself: it edits the
// window's lines when the memo can have a window, and otherwise a temporary list split from the
// memo's text.
KX_CLASS_INFO(TCustomEdit) {
  C.Message(CN_COMMAND, &TCustomEdit::CNCommand);
  C.Message(CM_ENTER, &TCustomEdit::CMEnter);
  C.Message(CM_FONTCHANGED, &TCustomEdit::CMFontChanged);
  C.Message(CM_TEXTCHANGED, &TCustomEdit::CMTextChanged);
}
KX_CLASS_INFO(TEdit) {
  C.Property(u"Align", &TEdit::GetAlign, &TEdit::SetAlign).Default(alNone);
  C.Property(u"Alignment", &TEdit::GetAlignment, &TEdit::SetAlignment).Default(taLeftJustify);
  C.Property(u"AutoSelect", &TEdit::GetAutoSelect, &TEdit::SetAutoSelect).Default(true);
  C.Property(u"AutoSize", &TEdit::GetAutoSize, &TEdit::SetAutoSize).Default(true);
  C.Property(u"BorderStyle", &TEdit::GetBorderStyle, &TEdit::SetBorderStyle).Default(bsSingle);
  C.Property(u"CharCase", &TEdit::GetCharCase, &TEdit::SetCharCase).Default(ecNormal);
  C.Property(u"Color", &TEdit::GetColor, &TEdit::SetColor);
  C.Property(u"Enabled", &TEdit::GetEnabled, &TEdit::SetEnabled).Default(true);
  C.Property(u"Font", &TEdit::GetFont, &TEdit::SetFont);
  C.Property(u"HideSelection", &TEdit::GetHideSelection, &TEdit::SetHideSelection).Default(true);
  C.Property(u"ImeMode", &TEdit::GetImeMode, &TEdit::SetImeMode).Default(imDontCare);
  C.Property(u"ImeName", &TEdit::GetImeName, &TEdit::SetImeName);
  C.Property(u"MaxLength", &TEdit::GetMaxLength, &TEdit::SetMaxLength).Default(0);
  C.Property(u"NumbersOnly", &TEdit::GetNumbersOnly, &TEdit::SetNumbersOnly).Default(false);
  C.Property(u"OEMConvert", &TEdit::GetOEMConvert, &TEdit::SetOEMConvert).Default(false);
  C.Property(u"PasswordChar", &TEdit::GetPasswordChar, &TEdit::SetPasswordChar).Default(0);
  C.Property(u"ReadOnly", &TEdit::GetReadOnly, &TEdit::SetReadOnly).Default(false);
  C.Property(u"TabStop", &TEdit::GetTabStop, &TEdit::SetTabStop).Default(true);
  C.Property(u"Text", &TEdit::GetText, &TEdit::SetText);
  C.Property(u"TextHint", &TEdit::GetTextHint, &TEdit::SetTextHint);
  C.Property(u"Visible", &TEdit::GetVisible, &TEdit::SetVisible).Default(true);
  C.Property(u"OnChange", &TEdit::GetOnChange, &TEdit::SetOnChange);
  C.Property(u"OnClick", &TEdit::GetOnClick, &TEdit::SetOnClick);
}
KX_CLASS_INFO(TMemoStrings) {}
KX_CLASS_INFO(TCustomMemo) { C.Message(WM_GETDLGCODE, &TCustomMemo::WMGetDlgCode); }
KX_CLASS_INFO(TMemo) {
  C.Property(u"Align", &TMemo::GetAlign, &TMemo::SetAlign).Default(alNone);
  C.Property(u"Alignment", &TMemo::GetAlignment, &TMemo::SetAlignment).Default(taLeftJustify);
  C.Property(u"BorderStyle", &TMemo::GetBorderStyle, &TMemo::SetBorderStyle).Default(bsSingle);
  C.Property(u"Color", &TMemo::GetColor, &TMemo::SetColor);
  C.Property(u"Font", &TMemo::GetFont, &TMemo::SetFont);
  C.Property(u"HideSelection", &TMemo::GetHideSelection, &TMemo::SetHideSelection).Default(true);
  C.Property(u"Lines", &TMemo::GetLines, &TMemo::SetLines);
  C.Property(u"MaxLength", &TMemo::GetMaxLength, &TMemo::SetMaxLength).Default(0);
  C.Property(u"ReadOnly", &TMemo::GetReadOnly, &TMemo::SetReadOnly).Default(false);
  C.Property(u"ScrollBars", &TMemo::GetScrollBars, &TMemo::SetScrollBars).Default(ssNone);
  C.Property(u"TabStop", &TMemo::GetTabStop, &TMemo::SetTabStop).Default(true);
  C.Property(u"Visible", &TMemo::GetVisible, &TMemo::SetVisible).Default(true);
  C.Property(u"WantReturns", &TMemo::GetWantReturns, &TMemo::SetWantReturns).Default(true);
  C.Property(u"WantTabs", &TMemo::GetWantTabs, &TMemo::SetWantTabs).Default(false);
  C.Property(u"WordWrap", &TMemo::GetWordWrap, &TMemo::SetWordWrap).Default(true);
  C.Property(u"OnChange", &TMemo::GetOnChange, &TMemo::SetOnChange);
}

namespace {

// CR LF between lines, whatever the text came with.
String adjust_line_breaks(const String& AText) {
  String result;
  // Enough when the breaks are CR LF already; a lone CR or LF makes the result one unit longer
  // than this.
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    // A lone CR, a lone LF and a CR LF pair each count as one break: "a\nb\r\nc\r" becomes
    // "a\r\nb\r\nc\r\n".
    if (c == u'\r' || c == u'\n') {
      result += u"\r\n";
      // Steps over the LF of a pair, which would otherwise be taken for a second break and leave
      // an empty line.
      if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

} // namespace

// --- the edit ----------------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight, csPannable};
  SetBounds(0, 0, 121, 25);
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The colour field is written directly here, so the brush has to be given the same colour by
  // hand.
  FBrush->SetColor(FColor);
  FAutoSize = true;
  // Replaces the height of 25 set above with one measured from the font; this needs no window.
  AdjustHeight();
}

void TCustomEdit::CreateParams(TCreateParams& AParams) {
  // Both tables are indexed by the enum's value, so their order has to follow the enum: left,
  // right, centre here, and normal, upper, lower below.
  static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static const DWORD cases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"EDIT");
  AParams.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | alignments[FAlignment] | cases[FCharCase];
  // A bordered edit gets the sunken edge or the thin line, not both; AdjustHeight allows a
  // different number of pixels for each.
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      AParams.ExStyle |= WS_EX_CLIENTEDGE;
    else
      AParams.Style |= WS_BORDER;
  }
  // The style goes with having a password character at all, which is why SetPasswordChar rebuilds
  // the window when the character comes or goes.
  if (FPasswordChar != 0) AParams.Style |= ES_PASSWORD;
  if (FReadOnly) AParams.Style |= ES_READONLY;
  if (!FHideSelection) AParams.Style |= ES_NOHIDESEL;
  if (FOEMConvert) AParams.Style |= ES_OEMCONVERT;
  if (FNumbersOnly) AParams.Style |= ES_NUMBER;
}

void TCustomEdit::CreateWnd() {
  // Making the window sizes the edit: a handler of its resizing may free it or its form.
  detail::component_watch self(this);
  // Mutes CNCommand: an EN_CHANGE sent while the window is being made is not a change by the user.
  FCreating = true;
  try {
    TWinControl::CreateWnd();
  } catch (...) {
    // If the edit has been freed in the meantime, writing the flag would touch freed memory, so
    // the exception just travels on.
    if (self.alive()) FCreating = false;
    throw;
  }
  if (!self.alive()) return;
  FCreating = false;
  // From here on come the settings that CreateParams cannot express as styles. A limit of zero
  // asks the edit for its largest limit, not for an empty text.
  SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  if (FPasswordChar != 0) SendMessageW(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
  if (!FTextHint.empty()) SendMessageW(FHandle, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(FTextHint.c_str()));
  // A new window starts out unmodified; this gives back the flag that DestroyWnd saved, so a
  // rebuild does not lose it.
  SendMessageW(FHandle, EM_SETMODIFY, FModified, 0);
}

void TCustomEdit::DestroyWnd() {
  // Has to be read while the window still exists, because typing changes the window's flag and not
  // the field.
  FModified = GetModified();
  TWinControl::DestroyWnd();
}

// Asks the live window's style, so even a memo answers false before it has a window. AdjustHeight
// still leaves such a memo alone, because the memo's constructor clears FAutoSize.
bool TCustomEdit::IsMultiLine() { return FHandle && (GetWindowLongW(FHandle, GWL_STYLE) & ES_MULTILINE); }

void TCustomEdit::Change() {
  Changed();
  InvokeEvent(FOnChange, this);
}

void TCustomEdit::CNCommand(TWMCommand& AMessage) {
  if (AMessage.NotifyCode == EN_CHANGE && !FCreating) Change();
}

// Entering by keyboard selects the whole text of a single-line edit; a click places the caret.
void TCustomEdit::CMEnter(TMessage& AMessage) {
  // The left button being down means that the focus came with a click, whose caret position a
  // selection would undo. The selection is made before the base class handles the entry, so
  // whatever that runs finds it in place.
  if (FAutoSelect && !FControlState.Contains(csLButtonDown) && !IsMultiLine()) SelectAll();
  TWinControl::CMEnter(AMessage);
}

void TCustomEdit::CMFontChanged(TMessage& AMessage) {
  TWinControl::CMFontChanged(AMessage);
  AdjustHeight();
}

// With a window the edit tells of changes itself (EN_CHANGE).
void TCustomEdit::CMTextChanged(TMessage& AMessage) {
  TWinControl::CMTextChanged(AMessage);
  if (!FHandle) Change();
}

void TCustomEdit::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  FAutoSize = AValue;
  // The style flag has to follow FAutoSize. Switching off leaves the height as it is, since
  // AdjustHeight then returns at once.
  if (AValue)
    FControlStyle.Include(csFixedHeight);
  else
    FControlStyle.Exclude(csFixedHeight);
  AdjustHeight();
}

// As high as a line of the font and the border around it.
void TCustomEdit::AdjustHeight() {
  if (!FAutoSize || IsMultiLine()) return;
  // The screen's DC serves for measuring, so this works before the edit has a window.
  HDC dc = GetDC(nullptr);
  // Text metrics describe the font selected into the DC. The previous font is put back before the
  // DC is released, so that ours is not left selected in it.
  HGDIOBJ old = SelectObject(dc, FFont->GetHandle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Pixels added to the line height: with a tmHeight of 16 the edit becomes 24 high with the 3D
  // edge, 22 with the thin line and 18 without a border.
  int border = FBorderStyle == bsSingle ? (FCtl3D ? 8 : 6) : 2;
  SetHeight(metrics.tmHeight + border);
}

void TCustomEdit::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  // Alignment takes effect through CreateParams, so a new window is needed; the setters below that
  // call RecreateWnd work the same way.
  FAlignment = AValue;
  RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  // The height depends on the border, so it is settled first and the new window is made with the
  // right size.
  AdjustHeight();
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase AValue) {
  if (FCharCase == AValue) return;
  FCharCase = AValue;
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool AValue) {
  if (FHideSelection == AValue) return;
  FHideSelection = AValue;
  RecreateWnd();
}

void TCustomEdit::SetMaxLength(int AValue) {
  // A negative length becomes 0, the value for no limit of our own. The message restricts later
  // typing and does not shorten text already there.
  FMaxLength = std::max(0, AValue);
  if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

// With a window its own flag counts, since typing sets it there; the field stands in while there
// is none.
bool TCustomEdit::GetModified() { return FHandle ? SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified; }

void TCustomEdit::SetModified(bool AValue) {
  FModified = AValue;
  if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, AValue, 0);
}

void TCustomEdit::SetNumbersOnly(bool AValue) {
  if (FNumbersOnly == AValue) return;
  FNumbersOnly = AValue;
  if (FHandle) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    // This style can be switched on a live window, which spares the edit a rebuild.
    SetWindowLongW(FHandle, GWL_STYLE, AValue ? style | LONG(ES_NUMBER) : style & ~LONG(ES_NUMBER));
  }
}

void TCustomEdit::SetOEMConvert(bool AValue) {
  if (FOEMConvert == AValue) return;
  FOEMConvert = AValue;
  RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char16_t AValue) {
  if (FPasswordChar == AValue) return;
  // True when the character appears or disappears: 0 to '*' changes the style and needs a new
  // window, while '*' to '#' needs just a message.
  bool styleChanges = (FPasswordChar == 0) != (AValue == 0);
  FPasswordChar = AValue;
  if (!FHandle) return;
  if (styleChanges) {
    RecreateWnd();
  } else {
    SendMessageW(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
    // The message does not redraw the text already on the screen.
    Invalidate();
  }
}

void TCustomEdit::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, AValue, 0);
}

void TCustomEdit::SetTextHint(const String& AValue) {
  FTextHint = AValue;
  // An empty hint is sent as well, because it has to replace the one shown before; CreateWnd can
  // skip it, as a new window has none.
  if (FHandle) SendMessageW(FHandle, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(FTextHint.c_str()));
}

bool TCustomEdit::GetCanUndo() { return FHandle && SendMessageW(FHandle, EM_CANUNDO, 0, 0) != 0; }

int TCustomEdit::GetSelStart() {
  DWORD start = 0, end = 0;
  // The positions are taken through the pointers because the message's return value packs them
  // into 16 bits each and fails for texts beyond 65535 characters.
  SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

// Equal ends make an empty selection, so this places the caret and drops what was selected.
void TCustomEdit::SetSelStart(int AValue) { SendMessageW(GetHandle(), EM_SETSEL, AValue, AValue); }

int TCustomEdit::GetSelLength() {
  DWORD start = 0, end = 0;
  SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int AValue) {
  DWORD start = 0, end = 0;
  SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The start stays and the end moves: with the selection starting at 3, a length of 4 selects
  // positions 3 to 6 and leaves the end at 7.
  SendMessageW(FHandle, EM_SETSEL, start, static_cast<LPARAM>(start) + AValue);
  // Setting a selection does not scroll, so a caret outside the visible part has to be brought
  // into view separately.
  SendMessageW(FHandle, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::GetSelText() {
  int start = GetSelStart();
  int length = GetSelLength();
  // Selection positions and string indexes both count UTF-16 units, so they can be used as they
  // are. With nothing selected the result is empty.
  return GetText().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

// Undoable, as typing it would be.
void TCustomEdit::SetSelText(const String& AValue) {
  // Without a selection the text goes in at the caret. TRUE records it for undo, unlike the edits
  // that TMemoStrings makes.
  SendMessageW(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TCustomEdit::SelectAll() {
  // The pair 0 and -1 means the whole text to the edit, whatever its length.
  if (FHandle) SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::Clear() { SetText(String()); }
void TCustomEdit::ClearSelection() { SendMessageW(GetHandle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessageW(GetHandle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessageW(GetHandle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessageW(GetHandle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() {
  if (FHandle) SendMessageW(FHandle, WM_UNDO, 0, 0);
}
void TCustomEdit::ClearUndo() {
  if (FHandle) SendMessageW(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// --- the memo ----------------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  // Replaces the one-line height that the edit's constructor has just worked out.
  SetBounds(0, 0, 185, 89);
  // Together these two take back what the edit's constructor set, so that a font or border change
  // does not shrink the memo to one line.
  FAutoSize = false;
  FControlStyle.Exclude(csFixedHeight);
  FLines = NewObject<TMemoStrings>(this);
}

TCustomMemo::~TCustomMemo() { FreeAndNil(FLines); }

void TCustomMemo::CreateParams(TCreateParams& AParams) {
  // Indexed by the scroll style's value: none, horizontal, vertical, both.
  static const DWORD bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  TCustomEdit::CreateParams(AParams);
  AParams.Style |= ES_MULTILINE | bars[FScrollBars];
  // The edit's CreateParams has set this bit, and a multi-line edit that scrolls sideways by
  // itself does not wrap.
  if (FWordWrap) AParams.Style &= ~DWORD(ES_AUTOHSCROLL);
  if (FWantReturns) AParams.Style |= ES_WANTRETURN;
}

void TCustomMemo::WMGetDlgCode(TMessage& AMessage) {
  TCustomEdit::WMGetDlgCode(AMessage);
  // The base class's answer is corrected in both directions, so that FWantTabs alone decides
  // whether Tab is typed or moves the focus.
  if (FWantTabs)
    AMessage.Result |= DLGC_WANTTAB;
  else
    AMessage.Result &= ~DLGC_WANTTAB;
  // Without this bit the edit no longer claims every key, which leaves Enter to the form.
  if (!FWantReturns) AMessage.Result &= ~DLGC_WANTALLKEYS;
}

void TCustomMemo::SetScrollBars(TScrollStyle AValue) {
  if (FScrollBars == AValue) return;
  FScrollBars = AValue;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  RecreateWnd();
}

TPoint TCustomMemo::GetCaretPos() {
  DWORD start = 0, end = 0;
  SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  int line = static_cast<int>(SendMessageW(FHandle, EM_LINEFROMCHAR, end, 0));
  int lineStart = static_cast<int>(SendMessageW(FHandle, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  return TPoint(static_cast<int>(end) - lineStart, line);
}

void TCustomMemo::SetCaretPos(TPoint AValue) {
  int start = static_cast<int>(SendMessageW(GetHandle(), EM_LINEINDEX, static_cast<WPARAM>(AValue.Y), 0));
  // A line past the last one has no start, and the caret then stays where it was.
  if (start < 0) return;
  SendMessageW(FHandle, EM_SETSEL, static_cast<WPARAM>(start + AValue.X), start + AValue.X);
}

// --- the memo's lines ----------------------------------------------------------------------------------

bool TMemoStrings::UsesWindow() const {
  if (FMemo->HandleAllocated()) return true;
  // Merely asking for the lines can make the window: it is created here as soon as the chain of
  // parents allows it. Otherwise callers work on the text alone.
  if (!detail::can_have_window(FMemo)) return false;
  FMemo->HandleNeeded();
  return true;
}

int TMemoStrings::GetCount() const {
  if (!UsesWindow()) {
    TStringList lines;
    lines.SetTextStr(FMemo->GetText());
    return lines.GetCount();
  }
  HWND h = FMemo->GetHandle();
  int count = static_cast<int>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  // The empty line after a final line break is not a line of the memo.
  int lastStart = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0));
  // EM_LINELENGTH takes a character position, not a line number, hence lastStart. An empty memo
  // has one line of length 0 and counts 0; "a\r\nb\r\n" has three lines in the window and counts
  // 2.
  if (count > 0 && SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0) --count;
  return count;
}

String TMemoStrings::Get(int AIndex) const {
  if (!UsesWindow()) {
    TStringList lines;
    lines.SetTextStr(FMemo->GetText());
    return AIndex >= 0 && AIndex < lines.GetCount() ? lines.Get(AIndex) : String();
  }
  HWND h = FMemo->GetHandle();
  int start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex), 0));
  // A line that does not exist reads as empty, whereas Put raises an error for it.
  if (start < 0) return String();
  int length = static_cast<int>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  // EM_GETLINE reads the buffer's size from its first word.
  String buffer(static_cast<std::size_t>(std::max(length, 1)) + 1, u'\0');
  // The size has to fit into 16 bits, so a longer line is cut at 65535 characters.
  buffer[0] = static_cast<char16_t>(std::min(length, 0xFFFF));
  int copied = static_cast<int>(
      SendMessageW(h, EM_GETLINE, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(buffer.data())));
  // EM_GETLINE adds no terminator; its return value is what tells how much of the buffer is text.
  buffer.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
  return buffer;
}

void TMemoStrings::Put(int AIndex, const String& AValue) {
  if (!UsesWindow()) {
    TStringList lines;
    lines.SetTextStr(FMemo->GetText());
    lines.Put(AIndex, AValue);
    FMemo->SetText(lines.GetTextStr());
    return;
  }
  HWND h = FMemo->GetHandle();
  int start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex), 0));
  if (start < 0) Error(u"List index out of bounds (%d)", AIndex);
  int length = static_cast<int>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  // Selects the line without its break, so the neighbouring lines stay separate. The 0 in the next
  // message keeps the change out of undo.
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(start), start + length);
  SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
}

void TMemoStrings::Insert(int AIndex, const String& AValue) {
  if (AIndex < 0) return;
  if (!UsesWindow()) {
    TStringList lines;
    lines.SetTextStr(FMemo->GetText());
    // Without a window an index past the end is pulled back to the end; with one, just the index
    // right after the last line can append.
    lines.Insert(std::min(AIndex, lines.GetCount()), AValue);
    FMemo->SetText(lines.GetTextStr());
    return;
  }
  HWND h = FMemo->GetHandle();
  int start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex), 0));
  String line = AValue + u"\r\n";
  if (start < 0) {
    // After the last line, which has no line break yet.
    start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex - 1), 0));
    if (start < 0) return;
    int length = static_cast<int>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    start += length;
    line = u"\r\n" + AValue;
  }
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(start), start);
  SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void TMemoStrings::Delete(int AIndex) {
  if (!UsesWindow()) {
    TStringList lines;
    lines.SetTextStr(FMemo->GetText());
    lines.Delete(AIndex);
    FMemo->SetText(lines.GetTextStr());
    return;
  }
  HWND h = FMemo->GetHandle();
  int start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex), 0));
  if (start < 0) return;
  // Selecting up to the next line's start takes the break along, so no empty line remains.
  int end = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(AIndex + 1), 0));
  // The last line has no successor, so just its text goes. The break before it stays, and GetCount
  // does not count the empty line behind it.
  if (end < 0) end = start + static_cast<int>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(start), end);
  SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u""));
}

void TMemoStrings::Clear() { FMemo->SetText(String()); }

String TMemoStrings::GetTextStr() const { return FMemo->GetText(); }

void TMemoStrings::SetTextStr(const String& AValue) {
  String text = adjust_line_breaks(AValue);
  // Setting an equal text again would move the caret and report a change where there is none.
  if (text == FMemo->GetText()) return;
  FMemo->SetText(text);
}

void TMemoStrings::SetUpdateState(bool AUpdating) {
  if (!FMemo->HandleAllocated()) return;
  // While updating, the window does not paint; what changed meanwhile is drawn by the Refresh at
  // the end.
  SendMessageW(FMemo->GetHandle(), WM_SETREDRAW, !AUpdating, 0);
  if (!AUpdating) FMemo->Refresh();
}
