// The clipboard bridged to the desktop's CLIPBOARD selection, as text: we own the selection while
// our clipboard was emptied last by us, and read another owner's text when the program pastes.

#include <poll.h>

#include <chrono>

#include "platform/display/x11internal.h"

#include <X11/Xatom.h>

namespace kx::display::x11 {
namespace {

// How long a paste waits for another application to answer.
constexpr int kSelectionTimeoutMs = 2000;

// The desktop separates lines with LF, the platform with CR LF.
String lines_from_desktop(const String& AText) {
  String out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    // Only an LF without a CR before it gains one: "a\nb" becomes "a\r\nb", while "a\r\nb" passes
    // unchanged and a lone CR is kept.
    if (c == u'\n' && (i == 0 || AText[i - 1] != u'\r')) out += u'\r';
    out += c;
  }
  return out;
}

// Drops a CR only when an LF follows directly, so a lone CR survives: "a\r\nb\rc" becomes
// "a\nb\rc".
String lines_to_desktop(const String& AText) {
  String out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i)
    if (!(AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n')) out += AText[i];
  return out;
}

String from_latin1(const std::string& AData) {
  String out;
  // The loop variable must be unsigned: as a signed char, 0xE9 would widen to 0xFFE9 instead of
  // 0x00E9.
  for (unsigned char c : AData) out += static_cast<char16_t>(c);
  return out;
}

std::string to_latin1(const String& AText) {
  std::string out;
  // The replacement works per UTF-16 unit, so a character stored as a surrogate pair becomes two
  // question marks.
  for (char16_t c : AText) out += c < 0x100 ? static_cast<char>(c) : '?';
  return out;
}

} // namespace

void X11Display::ClipboardClaimed() {
  Lock lock(FMutex);
  XSetSelectionOwner(FDisplay, FAtoms.CLIPBOARD, FSelectionWindow, FLastTime);
  // Xlib buffers requests; without the flush other applications could go on seeing the former
  // owner.
  XFlush(FDisplay);
}

bool X11Display::ForeignClipboard() {
  Lock lock(FMutex);
  ::Window owner = XGetSelectionOwner(FDisplay, FAtoms.CLIPBOARD);
  // No owner at all counts as not foreign, and so does our own selection window.
  return owner != None && owner != FSelectionWindow;
}

// Leaves AText untouched when it returns false. True can still come with an empty text, if the
// owner answered with no data.
bool X11Display::ForeignClipboardText(String& AText) {
  Lock lock(FMutex);
  // UTF-8 is asked for first because Latin-1 cannot carry characters above 0xFF.
  for (Atom target : {FAtoms.UTF8_STRING, static_cast<Atom>(XA_STRING)}) {
    Atom type = None;
    std::string data;
    if (!WaitForSelection(target, type, data)) continue;
    while (!data.empty() && data.back() == '\0') data.pop_back();
    // The decoding follows the type the owner reported, not the target that was asked for.
    AText = lines_from_desktop(type == XA_STRING ? from_latin1(data) : UTF8ToString(data));
    return true;
  }
  return false;
}

// Reads the whole property in chunks, then deletes it. False means that the request failed; a
// property that does not exist gives true, with AType None and AData empty.
bool X11Display::ReadProperty(::Window AWindow, Atom AProperty, Atom& AType, std::string& AData) {
  AData.clear();
  long offset = 0;
  for (;;) {
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, AWindow, AProperty, offset, 65536, False, AnyPropertyType, &AType,
                           &format, &items, &after, &data) != Success)
      return false;
    // Xlib hands 32-bit items over as longs; the server counts the offset in 32-bit units.
    std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    // Where long has 8 bytes, three 32-bit items take 24 bytes here, though they count as 12 on
    // the server.
    if (data) AData.append(reinterpret_cast<char*>(data), items * unit);
    if (data) XFree(data);
    // A full chunk of 8-bit data is 262144 items, which moves the offset by 262144 * 8 / 32 =
    // 65536 units, the length asked for.
    offset += static_cast<long>(items * static_cast<unsigned long>(format) / 32);
    if (after == 0 || items == 0) break;
  }
  // The reads above pass False for deletion, so the value stays in place until its last chunk is
  // fetched. For an incremental transfer the deletion also tells the owner to go on.
  XDeleteProperty(FDisplay, AWindow, AProperty);
  return true;
}

// Runs with FMutex held by ForeignClipboardText. False covers a refusal, a timeout and a failed
// read alike, and the caller then tries its next target.
bool X11Display::WaitForSelection(Atom ATarget, Atom& AType, std::string& AData) {
  using clock = std::chrono::steady_clock;
  // Set once per call: all waits of one transfer share the 2000 ms, and the next target starts
  // with a fresh allowance.
  auto deadline = clock::now() + std::chrono::milliseconds(kSelectionTimeoutMs);
  // Waits for the next event that AMatch accepts, leaving the others queued for ProcessEvents.
  auto wait_for = [&](auto AMatch, XEvent& AEvent) {
    for (;;) {
      // The queue is searched before polling, because Xlib may already have read the event from
      // the socket, and poll would then not wake for it.
      if (XCheckIfEvent(FDisplay, &AEvent, AMatch, reinterpret_cast<XPointer>(this))) return true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(FDisplay), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left));
    }
  };
  // Removes a value left by an abandoned transfer, so that it cannot be taken for this answer.
  XDeleteProperty(FDisplay, FSelectionWindow, FAtoms.KX_SELECTION);
  XConvertSelection(FDisplay, FAtoms.CLIPBOARD, ATarget, FAtoms.KX_SELECTION, FSelectionWindow, FLastTime);
  XFlush(FDisplay);
  XEvent event;
  auto notify = [](::Display*, XEvent* AEvent, XPointer ASelf) -> Bool {
    auto* self = reinterpret_cast<X11Display*>(ASelf);
    return AEvent->type == SelectionNotify && AEvent->xselection.requestor == self->FSelectionWindow;
  };
  // A property of None is the owner's way of saying that it cannot supply this target.
  if (!wait_for(notify, event) || event.xselection.property == None) return false;
  if (!ReadProperty(FSelectionWindow, FAtoms.KX_SELECTION, AType, AData)) return false;
  if (AType != FAtoms.INCR) return true;
  // A large text comes in pieces: each new value of the property is the next piece, an empty one ends it.
  auto piece = [](::Display*, XEvent* AEvent, XPointer ASelf) -> Bool {
    auto* self = reinterpret_cast<X11Display*>(ASelf);
    return AEvent->type == PropertyNotify && AEvent->xproperty.window == self->FSelectionWindow &&
           AEvent->xproperty.atom == self->FAtoms.KX_SELECTION && AEvent->xproperty.state == PropertyNewValue;
  };
  std::string whole;
  for (;;) {
    if (!wait_for(piece, event)) return false;
    std::string part;
    if (!ReadProperty(FSelectionWindow, FAtoms.KX_SELECTION, AType, part)) return false;
    XFlush(FDisplay);
    if (part.empty()) break;
    whole += part;
  }
  AData = std::move(whole);
  return true;
}

// A TARGETS query and refusals are answered at once. Text requests are put off as an action, which
// must run after the caller has released FMutex.
void X11Display::HandleSelectionRequest(const XSelectionRequestEvent& AEvent, std::vector<Action>& AActions) {
  bool ours = AEvent.selection == FAtoms.CLIPBOARD && AEvent.owner == FSelectionWindow;
  // Older clients may name no property; the convention is then to use the target's name.
  // AnswerSelectionRequest repeats this choice.
  Atom property = AEvent.property != None ? AEvent.property : AEvent.target;
  if (ours && AEvent.target == FAtoms.TARGETS) {
    // Xlib takes 32-bit property data as an array of longs, which Atom matches in size.
    Atom targets[] = {FAtoms.TARGETS, FAtoms.UTF8_STRING, XA_STRING, FAtoms.TEXT};
    XChangeProperty(FDisplay, AEvent.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets), 4);
    XEvent reply{};
    reply.xselection =
        XSelectionEvent{SelectionNotify, 0,        True,       FDisplay, AEvent.requestor, AEvent.selection,
                        AEvent.target,   property, AEvent.time};
    XSendEvent(FDisplay, AEvent.requestor, False, NoEventMask, &reply);
    return;
  }
  bool text =
      AEvent.target == FAtoms.UTF8_STRING || AEvent.target == XA_STRING || AEvent.target == FAtoms.TEXT;
  if (!ours || !text) {
    AnswerSelectionRequest(AEvent, std::nullopt);
    return;
  }
  // Our clipboard's text belongs to the window system: read it without our lock.
  XSelectionRequestEvent request = AEvent;
  // The action runs after this call, when AEvent may be gone, so it captures a copy of the
  // request.
  AActions.push_back([this, request] {
    String value;
    bool found = win::ClipboardTextForDisplay(value);
    Lock lock(FMutex);
    AnswerSelectionRequest(request, found ? std::optional<String>(value) : std::nullopt);
    XFlush(FDisplay);
  });
}

// Sends a SelectionNotify in every case, so the requestor is not left waiting. An absent text is a
// refusal; an empty one is a valid answer of zero bytes.
void X11Display::AnswerSelectionRequest(const XSelectionRequestEvent& AEvent,
                                        const std::optional<String>& AText) {
  Atom property = AEvent.property != None ? AEvent.property : AEvent.target;
  if (AText) {
    String text = lines_to_desktop(*AText);
    bool latin1 = AEvent.target == XA_STRING;
    std::string bytes = latin1 ? to_latin1(text) : StringToUTF8(text);
    // Gives 0 when the server lacks big requests. Both limits count 4-byte units: 65535 gives a
    // bound of 65535 * 4 - 64 = 262076 bytes.
    long limit = XExtendedMaxRequestSize(FDisplay);
    if (!limit) limit = XMaxRequestSize(FDisplay);
    // Far beyond what a request carries it is refused rather than cut short.
    if (static_cast<long>(bytes.size()) < limit * 4 - 64) {
      // The property is written before the notification is sent, as the requestor reads it on that
      // event. A TEXT request is answered with the type UTF8_STRING, which tells it the encoding.
      XChangeProperty(FDisplay, AEvent.requestor, property, latin1 ? XA_STRING : FAtoms.UTF8_STRING, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()));
    } else {
      property = None;
    }
  } else {
    property = None;
  }
  XEvent reply{};
  reply.xselection =
      XSelectionEvent{SelectionNotify, 0,        True,       FDisplay, AEvent.requestor, AEvent.selection,
                      AEvent.target,   property, AEvent.time};
  XSendEvent(FDisplay, AEvent.requestor, False, NoEventMask, &reply);
}

} // namespace kx::display::x11
