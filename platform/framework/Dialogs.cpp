// Message boxes and message dialogs on a form sized to their text.

#include "platform/framework/Dialogs.h"

#include <algorithm>

#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TMessageForm) { C.Message(WM_CLOSE, &TMessageForm::WMClose); }

namespace {

struct box_button {
  // Message boxes fill Result with ID codes and dialogs with mr codes; whichever it is comes back
  // from ShowModal.
  String Caption;
  TModalResult Result;
};

// The icon of a box, drawn as the system draws it.
class TMessageIcon : public TGraphicControl {
  KX_CLASS(TMessageIcon, TGraphicControl)
  explicit TMessageIcon(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 32, 32); }
  // Null draws nothing. The icon is never destroyed here: build_box loads it from the system's
  // shared icons, which need no freeing.
  HICON Icon = nullptr;

protected:
  void Paint() override {
    if (Icon) DrawIconEx(GetCanvas()->GetHandle(), 0, 0, Icon, 32, 32, 0, nullptr, DI_NORMAL);
  }
};
KX_CLASS_INFO(TMessageIcon) {}

// Expects the style already masked with MB_ICONMASK. Null for any other value makes build_box
// leave out the icon and its column.
LPCWSTR icon_of(UINT AIconBits) {
  switch (AIconBits) {
  case MB_ICONHAND:
    return IDI_HAND;
  case MB_ICONQUESTION:
    return IDI_QUESTION;
  case MB_ICONEXCLAMATION:
    return IDI_EXCLAMATION;
  case MB_ICONASTERISK:
    return IDI_ASTERISK;
  default:
    return nullptr;
  }
}

// Dialog units of a font: the average letter width and the line height.
TPoint dialog_units(TFont* AFont) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AFont->GetHandle());
  static const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32W(dc, letters, 52, &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The font goes out of the DC before the DC is released, since a font still selected can't be
  // deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Averages the 52 letters and rounds to the nearest pixel. A total of 390 gives 390 / 26 = 15,
  // and (15 + 1) / 2 = 8 for an average of 7.5.
  return TPoint((size.cx / 26 + 1) / 2, metrics.tmHeight);
}

// The message font of the system settings.
void use_message_font(TFont* AFont) {
  NONCLIENTMETRICSW metrics{};
  // The call fails unless the size is filled in first. On failure the font stays as it was.
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    AFont->SetHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

// Lays the box out: the icon at the top left, the text beside it, the buttons centred below.
TMessageForm* build_box(const String& AText, const String& ACaption, LPCWSTR AIcon,
                        const std::vector<box_button>& AButtons, int ADefault, TModalResult ACancel) {
  // Application owns the form, but the normal end is the Free in show_box. The controls made below
  // are owned by the form and go with it.
  auto* form = NewObject<TMessageForm>(Application);
  try {
    form->SetMessage(AText);
    form->SetCaption(ACaption);
    // Must come before any measuring: the units, the text rectangle and so the whole layout depend
    // on this font.
    use_message_font(form->GetFont());
    TPoint units = dialog_units(form->GetFont());
    // Horizontal units are a quarter of the letter width, vertical ones an eighth of the line
    // height, and MulDiv rounds. With units of 7 by 15 the margins are 14 and 15, the spacings 18
    // and 19, and a button is 88 by 26 with gaps of 7.
    int horzMargin = MulDiv(8, units.X, 4);
    int vertMargin = MulDiv(8, units.Y, 8);
    int horzSpacing = MulDiv(10, units.X, 4);
    int vertSpacing = MulDiv(10, units.Y, 8);
    int buttonWidth = MulDiv(50, units.X, 4);
    int buttonHeight = MulDiv(14, units.Y, 8);
    int buttonSpacing = MulDiv(4, units.X, 4);

    RECT textRect{0, 0, std::max(100, Screen->GetWidth() / 2), 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, form->GetFont()->GetHandle());
    // Draws nothing: the text is wrapped at half the screen width, but no less than 100 pixels,
    // and the rectangle comes back with the size it needs.
    DrawTextW(dc, AText.c_str(), static_cast<int>(AText.size()), &textRect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    int iconWidth = AIcon ? 32 + horzSpacing : 0;
    int textWidth = textRect.right;
    int iconTextHeight = std::max<int>(textRect.bottom, AIcon ? 32 : 0);
    int count = static_cast<int>(AButtons.size());
    // There is one gap fewer than buttons, so the list must not be empty; both callers see to
    // that. Three buttons of 88 with gaps of 7 take 278.
    int groupWidth = count * buttonWidth + (count - 1) * buttonSpacing;
    // The wider of the text row and the button row decides. With an icon column of 50, text of 200
    // and buttons of 278, the width is 278 + 2 * 14 = 306, and the buttons start at (306 - 278) /
    // 2 = 14.
    int clientWidth = std::max(iconWidth + textWidth, groupWidth) + 2 * horzMargin;
    int clientHeight = iconTextHeight + vertSpacing + buttonHeight + 2 * vertMargin;
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);

    if (AIcon) {
      auto* icon = NewObject<TMessageIcon>(form);
      icon->SetName(u"Image");
      icon->Icon = LoadIconW(nullptr, AIcon);
      icon->SetBounds(horzMargin, vertMargin, 32, 32);
      icon->SetParent(form);
    }
    auto* message = NewObject<TLabel>(form);
    message->SetName(u"Message");
    // Matches DT_NOPREFIX in the measurement: an ampersand in the text is shown as it is. Word
    // wrap likewise matches DT_WORDBREAK, so the label breaks its lines as measured.
    message->SetShowAccelChar(false);
    message->SetWordWrap(true);
    message->SetBounds(horzMargin + iconWidth, vertMargin, textWidth, textRect.bottom);
    message->SetCaption(AText);
    message->SetParent(form);

    int x = (clientWidth - groupWidth) / 2;
    // Ends one margin above the bottom. With a 32 pixel icon row and the units above, y is 32 + 15
    // + 19 = 66; a 26 pixel button reaches 92 of a client height of 107.
    int y = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < count; ++i) {
      auto* button = NewObject<TButton>(form);
      button->SetName(u"Button" + IntToStr(i + 1));
      button->SetCaption(AButtons[static_cast<std::size_t>(i)].Caption);
      button->SetModalResult(AButtons[static_cast<std::size_t>(i)].Result);
      button->SetBounds(x, y, buttonWidth, buttonHeight);
      if (i == ADefault) {
        button->SetDefault(true);
        form->SetActiveControl(nullptr);
      }
      if (AButtons[static_cast<std::size_t>(i)].Result == ACancel) button->SetCancel(true);
      button->SetParent(form);
      // Set after SetParent because the tab order is a place among the parent's controls. It puts
      // the default button first for the keyboard without moving it on screen.
      if (i == ADefault) button->SetTabOrder(0);
      x += buttonWidth + buttonSpacing;
    }
    form->SetCancelResult(ACancel);
  } catch (...) {
    // The caller hasn't received the form yet, so a failure while building has to free it here.
    form->Free();
    throw;
  }
  return form;
}

int show_box(TMessageForm* AForm, HWND AOwner) {
  (void)AOwner;
  // Takes over the form and frees it whether ShowModal returns or throws, so the caller must not
  // use the pointer afterwards. The result is copied out before the form goes.
  int result = mrNone;
  try {
    result = AForm->ShowModal();
  } catch (...) {
    AForm->Free();
    throw;
  }
  AForm->Free();
  return result;
}

// Buttons of the MB_ styles, in the order the platform lays them out.
std::vector<box_button> buttons_of(UINT AType, TModalResult& ACancel) {
  switch (AType & MB_TYPEMASK) {
  case MB_OKCANCEL:
    ACancel = IDCANCEL;
    return {{u"OK", IDOK}, {u"Cancel", IDCANCEL}};
  case MB_ABORTRETRYIGNORE:
    // Zero means no button answers Esc, and WMClose then ignores the close box. The yes and no
    // pair below does the same.
    ACancel = 0;
    return {{u"&Abort", IDABORT}, {u"&Retry", IDRETRY}, {u"&Ignore", IDIGNORE}};
  case MB_YESNOCANCEL:
    ACancel = IDCANCEL;
    return {{u"&Yes", IDYES}, {u"&No", IDNO}, {u"Cancel", IDCANCEL}};
  case MB_YESNO:
    ACancel = 0;
    return {{u"&Yes", IDYES}, {u"&No", IDNO}};
  case MB_RETRYCANCEL:
    ACancel = IDCANCEL;
    return {{u"&Retry", IDRETRY}, {u"Cancel", IDCANCEL}};
  case MB_CANCELTRYCONTINUE:
    ACancel = IDCANCEL;
    return {{u"Cancel", IDCANCEL}, {u"&Try Again", IDTRYAGAIN}, {u"&Continue", IDCONTINUE}};
  default:
    // A box with one button closes with it.
    ACancel = IDOK;
    return {{u"OK", IDOK}};
  }
}

struct dialog_button {
  const char16_t* Caption;
  TModalResult Result;
};
// Indexed by TMsgDlgBtn, so the rows must keep the order of that enumeration. The loops run from 0
// to mbClose and show the buttons in this order, whatever order the caller named them in.
constexpr dialog_button kDialogButtons[] = {
    {u"&Yes", mrYes},       {u"&No", mrNo},         {u"OK", mrOk},          {u"Cancel", mrCancel},
    {u"&Abort", mrAbort},   {u"&Retry", mrRetry},   {u"&Ignore", mrIgnore}, {u"&All", mrAll},
    {u"N&o to All", mrNoToAll}, {u"Yes to &All", mrYesToAll}, {u"&Help", mrNone}, {u"&Close", mrClose},
};
// Indexed by TMsgDlgType together with kDialogIcons, so both need the same order and length. The
// null caption stands for the application's title, and its icon value 0 for no icon.
constexpr const char16_t* kDialogCaptions[] = {u"Warning", u"Error", u"Information", u"Confirmation", nullptr};
constexpr UINT kDialogIcons[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_ICONASTERISK, MB_ICONQUESTION, 0};

// The box style closest to a dialog's buttons, for the record tests read.
UINT type_of(TMsgDlgButtons AButtons) {
  // The order of the tests matters. Abort, Retry and Ignore also contains Retry, and Retry with
  // Cancel also contains Cancel, so the more telling button is looked for first. Sets that match
  // nothing, such as Yes alone, count as MB_OK.
  if (AButtons.Contains(mbYes) && AButtons.Contains(mbNo)) return AButtons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  if (AButtons.Contains(mbAbort)) return MB_ABORTRETRYIGNORE;
  if (AButtons.Contains(mbRetry)) return MB_RETRYCANCEL;
  if (AButtons.Contains(mbCancel)) return MB_OKCANCEL;
  return MB_OK;
}

TMsgDlgBtn default_button_of(TMsgDlgButtons AButtons) {
  // OK wins, then Yes, then the first button in the enumeration's order: a set of No and Cancel
  // gives No. An empty set gives OK, the button CreateMessageDialog adds for it.
  if (AButtons.Contains(mbOK)) return mbOK;
  if (AButtons.Contains(mbYes)) return mbYes;
  for (int b = 0; b <= static_cast<int>(mbClose); ++b)
    if (AButtons.Contains(static_cast<TMsgDlgBtn>(b))) return static_cast<TMsgDlgBtn>(b);
  return mbOK;
}

} // namespace

// --- the form --------------------------------------------------------------------------------------------

TMessageForm::TMessageForm(TComponent* AOwner) : TForm(AOwner) {}

// The close box answers as Esc does; a box without that answer stays until a button is chosen.
void TMessageForm::WMClose(TMessage& AMessage) {
  if (FCancelResult == 0) return;
  // While modal, setting the result is what ends ShowModal; otherwise the form's ordinary closing
  // applies.
  if (GetFormState().Contains(fsModal)) {
    SetModalResult(FCancelResult);
    return;
  }
  TForm::WMClose(AMessage);
}

// --- message boxes -----------------------------------------------------------------------------------------

int detail::run_message_box(HWND AOwner, const String& AText, const String& ACaption, UINT AType) {
  TModalResult cancel = IDCANCEL;
  std::vector<box_button> buttons = buttons_of(AType, cancel);
  // The default button is a number in bits 8 to 11: MB_DEFBUTTON2, 0x100, becomes index 1. A
  // number beyond the buttons falls back to the last, so MB_DEFBUTTON4 on a box with two buttons
  // gives 1.
  int defaultButton = std::clamp(static_cast<int>((AType & MB_DEFMASK) >> 8), 0, static_cast<int>(buttons.size()) - 1);
  // Built before the pending end of the application is taken, so an exception while building
  // leaves that state untouched.
  TMessageForm* form = build_box(AText, ACaption.empty() ? String(u"Error") : ACaption, icon_of(AType & MB_ICONMASK),
                                 buttons, defaultButton, cancel);
  // The system's box runs a loop of its own, which a quit ends while the box is open but not one
  // that came before it: an error told on the way out of the program waits for its answer.
  const bool ending = detail::take_application_end();
  int result = mrNone;
  try {
    result = show_box(form, AOwner);
  } catch (...) {
    if (ending) detail::keep_application_end();
    throw;
  }
  // Puts back the end taken above, as the exception path does, so the program still finishes after
  // the answer.
  if (ending) detail::keep_application_end();
  return result;
}

TMessageForm* CreateMessageDialog(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                                  TMsgDlgBtn ADefaultButton) {
  std::vector<box_button> buttons;
  int defaultIndex = 0;
  TModalResult cancel = 0;
  for (int b = 0; b <= static_cast<int>(mbClose); ++b) {
    auto button = static_cast<TMsgDlgBtn>(b);
    if (!AButtons.Contains(button)) continue;
    // Read before the push, so the size is the index this button is about to get: with Yes, No and
    // Cancel and No as default, one button is present and the index is 1. A default outside the
    // set leaves 0, the first button.
    if (button == ADefaultButton) defaultIndex = static_cast<int>(buttons.size());
    buttons.push_back({kDialogButtons[b].Caption, kDialogButtons[b].Result});
  }
  if (buttons.empty()) buttons.push_back({u"OK", mrOk});
  // Esc answers Cancel, else No, else OK; a dialog with none of them needs a choice.
  if (AButtons.Contains(mbCancel))
    cancel = mrCancel;
  else if (AButtons.Contains(mbNo))
    cancel = mrNo;
  else if (AButtons.Contains(mbOK) || AButtons.Empty())
    cancel = mrOk;
  const char16_t* caption = kDialogCaptions[ADlgType];
  // The form is returned unshown; the caller shows and frees it, as MessageDlg does through
  // show_box.
  return build_box(AMessage, caption ? String(caption) : Application->GetTitle(), icon_of(kDialogIcons[ADlgType]),
                   buttons, defaultIndex, cancel);
}

TMessageForm* CreateMessageDialog(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons) {
  return CreateMessageDialog(AMessage, ADlgType, AButtons, default_button_of(AButtons));
}

int MessageDlg(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpContext,
               TMsgDlgBtn ADefaultButton) {
  (void)AHelpContext;
  const char16_t* caption = kDialogCaptions[ADlgType];
  UINT type = type_of(AButtons) | kDialogIcons[ADlgType];
  // Recorded and answerable like every other box.
  detail::message_box_log().push_back(
      {nullptr, AMessage, caption ? String(caption) : Application->GetTitle(), type});
  auto& answers = detail::message_box_answers();
  // Prepared answers are used up in order, one a call, and returned as they are without a check
  // against the buttons offered. The dialog has already been logged by then.
  if (!answers.empty()) {
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // An explicit setting wins; without one, dialogs are shown unless the display is the headless
  // one.
  bool shown = detail::message_boxes_shown().value_or(kx::win::CurrentDisplay().Name() != "headless");
  // With nobody to answer, the default button's result is returned and no form is built.
  if (!shown) return kDialogButtons[ADefaultButton].Result;
  return show_box(CreateMessageDialog(AMessage, ADlgType, AButtons, ADefaultButton), nullptr);
}

int MessageDlg(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpContext) {
  return MessageDlg(AMessage, ADlgType, AButtons, AHelpContext, default_button_of(AButtons));
}

// The answer is dropped, as OK is the sole button.
void ShowMessage(const String& AMessage) { MessageDlg(AMessage, mtCustom, TMsgDlgButtons{mbOK}, 0, mbOK); }

void ShowMessageFmt(const String& AMessage, TVarRecs AArgs) {
  ShowMessage(Format(AMessage, AArgs));
}
