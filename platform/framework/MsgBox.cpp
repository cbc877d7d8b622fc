/*
 * Logs each message box and then settles its answer: a queued answer wins, then the default button
 * if boxes are not to be shown, and otherwise the modal dialog decides. The log, the answer queue
 * and the override are function-local statics handed out by reference, so callers change the
 * shared state directly.
 */
#include "platform/framework/MsgBox.h"

#include "platform/win/display.h"

namespace detail {

std::vector<message_box_record>& message_box_log() {
  static std::vector<message_box_record> log;
  return log;
}

std::vector<int>& message_box_answers() {
  static std::vector<int> answers;
  return answers;
}

int message_box_default_answer(UINT AType) {
  static const int buttons[][3] = {{IDOK, IDOK, IDOK},
                                   {IDOK, IDCANCEL, IDCANCEL},
                                   {IDABORT, IDRETRY, IDIGNORE},
                                   {IDYES, IDNO, IDCANCEL},
                                   {IDYES, IDNO, IDNO},
                                   {IDRETRY, IDCANCEL, IDCANCEL},
                                   {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  // A type above 6 has no row and falls back to the OK row. MB_YESNO with MB_DEFBUTTON2 is 0x104:
  // kind 4, and 0x100 >> 8 gives column 1, so the answer is IDNO.
  UINT kind = AType & MB_TYPEMASK;
  if (kind > 6) kind = 0;
  UINT which = (AType & MB_DEFMASK) >> 8;
  if (which > 2) which = 0;
  return buttons[kind][which];
}

std::optional<bool>& message_boxes_shown() {
  static std::optional<bool> shown;
  return shown;
}

} // namespace detail

int MessageBoxW(HWND AOwner, LPCWSTR AText, LPCWSTR ACaption, UINT AType) {
  detail::message_box_log().push_back(
      {AOwner, AText ? String(AText) : String(), ACaption ? String(ACaption) : String(u"Error"), AType});
  auto& answers = detail::message_box_answers();
  if (!answers.empty()) {
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  bool shown = detail::message_boxes_shown().value_or(kx::win::CurrentDisplay().Name() != "headless");
  if (!shown) return detail::message_box_default_answer(AType);
  return detail::run_message_box(AOwner, AText ? String(AText) : String(), ACaption ? String(ACaption) : String(),
                                 AType);
}
