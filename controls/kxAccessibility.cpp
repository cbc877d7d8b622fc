/*
 * Answers accessibility clients' calls with one routine per interface member, each of which
 * empties its outputs, checks that the owner is live, validates the child id and then asks the
 * virtual queries. Members that take a child id mostly go through AnswerForChild, while those
 * returning objects or moving between children do their own checks inside answer. Child numbers
 * become helper interfaces at the end, in ChildIdToDispatch. The liveness flag is shared by all
 * these paths and stops each of them once OwnerObjectGone has run. The window system's own
 * accessibility object serves as parent where no parent helper exists, through a function bound at
 * start-up.
 */
#include "controls/kxAccessibility.h"

#include <type_traits>
#include <utility>

#include "controls/kxControlsRoutines.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/StdCtrls.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winbase.h"

namespace {

// Module state without a lock: written by initialize and finalize, read by get_accParent. Both
// writers must therefore run while no other thread is inside a helper call.
HMODULE oleacc_library = nullptr;
TAccessibleObjectFromWindow* accessible_object_from_window = nullptr;

void initialize() {
  // A missing library or a missing export is no error: the function pointer stays null, and
  // get_accParent tests it before the call.
  oleacc_library = LoadLibraryW(u"oleacc.dll");
  if (oleacc_library)
    accessible_object_from_window = reinterpret_cast<TAccessibleObjectFromWindow*>(
        reinterpret_cast<void (*)()>(GetProcAddress(oleacc_library, "AccessibleObjectFromWindow")));
}

void finalize() {
  // Cleared before the library is freed, so that a later get_accParent answers S_FALSE instead of
  // jumping into unloaded code.
  accessible_object_from_window = nullptr;
  if (oleacc_library) FreeLibrary(oleacc_library);
  oleacc_library = nullptr;
}

// The number a child variant carries; an empty variant stands for the object itself.
bool child_number(const OleVariant& AVarChild, int& ANumber) {
  if (AVarChild.vt == VT_EMPTY)
    ANumber = CHILDID_SELF;
  else if (AVarChild.vt == VT_I4)
    ANumber = AVarChild.lVal;
  else
    return false;
  return true;
}

bool navigation_direction(int ANavDir, TkxAccessibilityNavigationDirection& ADirection) {
  // Covers the moves between siblings. NAVDIR_FIRSTCHILD and NAVDIR_LASTCHILD fall to the default
  // and answer false, so accNavigate has to handle them before it comes here. ADirection is left
  // unset on false and must not be read then.
  switch (ANavDir) {
  case NAVDIR_UP:
    ADirection = andUp;
    return true;
  case NAVDIR_DOWN:
    ADirection = andDown;
    return true;
  case NAVDIR_LEFT:
    ADirection = andLeft;
    return true;
  case NAVDIR_RIGHT:
    ADirection = andRight;
    return true;
  case NAVDIR_NEXT:
    ADirection = andNext;
    return true;
  case NAVDIR_PREVIOUS:
    ADirection = andPrev;
    return true;
  default:
    return false;
  }
}

// The body's answer; an exception from it empties the outputs and answers E_FAIL, since nothing
// may be raised across the interface.
template <class Body, class Clear> HRESULT answer(Body&& ABody, Clear&& AClear) noexcept {
  try {
    return ABody();
  } catch (...) {
    // Removes whatever the body had written before it raised. The clearing itself must not raise:
    // it runs inside a noexcept function, where an escaping exception ends the program.
    AClear();
    return E_FAIL;
  }
}
// For bodies with nothing to clear afterwards. AnswerForChild uses it, so its callers empty their
// outputs before the call and assign them only once the query has returned.
template <class Body> HRESULT answer(Body&& ABody) noexcept {
  return answer(std::forward<Body>(ABody), [] {});
}

} // namespace

KX_CLASS_INFO(TkxAccessibilityHelper) {}

// Four interfaces each carry their own base of the counted interface, so no single conversion
// names "the" counted interface: the queries are answered here, each with the one count.
static_assert(!std::is_convertible_v<TkxAccessibilityHelper*, IInterface*>);

// The owner counts as live from construction on. The code here tests the flag and never the
// pointer, so a null owner does not by itself make a helper answer as dead.
TkxAccessibilityHelper::TkxAccessibilityHelper(TObject* AOwnerObject) : FOwnerObject(AOwnerObject) {}

HRESULT TkxAccessibilityHelper::QueryInterface(const TGUID& AIID, void** AObj) {
  // Always the same base is chosen for the counted interface, because clients compare that pointer
  // to tell whether two interfaces belong to one object.
  if (AIID == IInterface::IID)
    *AObj = static_cast<IInterface*>(static_cast<TInterfacedObject*>(this));
  else if (AIID == IDispatch::IID)
    *AObj = Dispatch();
  else if (AIID == IAccessible::IID)
    *AObj = static_cast<IAccessible*>(this);
  else if (AIID == IOleWindow::IID)
    *AObj = static_cast<IOleWindow*>(this);
  else if (AIID == IkxAccessibilityHelper::IID)
    *AObj = static_cast<IkxAccessibilityHelper*>(this);
  // A descendant's own interfaces: the table finds them but cannot count them (see above).
  else if (!GetInterface(AIID, AObj))
    return E_NOINTERFACE;
  // One reference for the pointer just handed out, whichever branch found it. The E_NOINTERFACE
  // path returns earlier and counts nothing.
  _AddRef();
  return S_OK;
}

// --- the queries' defaults -----------------------------------------------------------------------

void TkxAccessibilityHelper::ForgetOwnerObject() { FIsOwnerObjectLive = false; }
// A descendant that reports children must override this. Until then ChildIsSimple catches the
// exception and every child number is refused.
bool TkxAccessibilityHelper::IsSimpleChildElement(int) { throw EqxException(u""); }
void TkxAccessibilityHelper::PerformDefaultAction(int) {}
bool TkxAccessibilityHelper::QueryFocusedChild(bool& AIsChildFocused, int& AChildIndex) {
  AIsChildFocused = false;
  AChildIndex = -1;
  return false;
}
TkxAccessibilityHelper* TkxAccessibilityHelper::ChildHelper(int) { return nullptr; }
// With no children, 0 and the empty variant are the only child ids that DecodeChildId accepts.
int TkxAccessibilityHelper::GetChildCount() { return 0; }
// Called on the parent by a child's NavigateFromSelf, so a parent that supports aspLocation needs
// an override; otherwise the child's accNavigate ends in E_FAIL.
int TkxAccessibilityHelper::IndexOfChild(TkxAccessibilityHelper*) { throw EqxException(u""); }
String TkxAccessibilityHelper::DefaultActionText(int) { return {}; }
String TkxAccessibilityHelper::DescriptionText(int) { return {}; }
TkxAccessibilityHitTest TkxAccessibilityHelper::HitTestChild(int, int, int& AChildIndex) {
  AChildIndex = -1;
  return ahtNone;
}
void TkxAccessibilityHelper::KeyboardAccessInfo(int, TShortCut& AShortCut, String& ACaptionWithAccelChars) {
  AShortCut = 0;
  ACaptionWithAccelChars = String();
}
String TkxAccessibilityHelper::NameText(int) { return {}; }
HWND TkxAccessibilityHelper::GetOwnerObjectWindow() { return nullptr; }
TkxAccessibilityHelper* TkxAccessibilityHelper::GetParent() { return nullptr; }
int TkxAccessibilityHelper::RoleOf(int) { return 0; }
bool TkxAccessibilityHelper::GetSelectable() { return false; }
int TkxAccessibilityHelper::StateOf(int) { return 0; }
// The empty set switches off the optional members: get_accValue, for one, answers
// DISP_E_MEMBERNOTFOUND and never reaches the raising ValueText.
TkxAccessibilitySupportedProperties TkxAccessibilityHelper::SupportedPropertiesOf(int) { return {}; }
String TkxAccessibilityHelper::ValueText(int) { throw EqxException(u""); }
int TkxAccessibilityHelper::NavigateChild(int, TkxAccessibilityNavigationDirection) {
  throw EqxException(u"");
}
void TkxAccessibilityHelper::ChangeValue(int, const String&) {}
TRect TkxAccessibilityHelper::GetScreenBounds(int) { return {}; }

// --- the helper's own services -------------------------------------------------------------------

int TkxAccessibilityHelper::GetNextSelectableChildIndex(int AStartIndex, bool AGoForward) {
  int count = GetChildCount();
  // The check comes before the search, so with no children a start of 0 raises while a start of -1
  // finds nothing and returns -1.
  if (AStartIndex >= count) throw EqxException(u"");
  int step = AGoForward ? 1 : -1;
  // A negative start is placed just outside the range, so that the first step lands on an end.
  // With 4 children, forward goes from -1 to 0 and backward from 4 to 3. The start itself is never
  // examined, and the search does not wrap round.
  int index = AStartIndex < 0 ? (AGoForward ? -1 : count) : AStartIndex;
  for (index += step; index >= 0 && index < count; index += step) {
    // A child without a helper is passed over, since there is nothing to ask whether it is
    // selectable.
    TkxAccessibilityHelper* child = ChildHelper(index);
    if (child && child->GetSelectable()) return index;
  }
  return -1;
}

// Climbs until GetParent answers null, so the parent chain must not contain a loop. A helper
// without a parent returns itself.
TkxAccessibilityHelper* TkxAccessibilityHelper::TopmostHelper() {
  TkxAccessibilityHelper* helper = this;
  while (TkxAccessibilityHelper* parent = helper->GetParent()) helper = parent;
  return helper;
}

// Asks StateOf directly, without CheckOwnerAlive. The caller needs a live owner if the
// descendant's StateOf reads it.
bool TkxAccessibilityHelper::GetVisible() { return (StateOf(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE) == 0; }

// Goes through the virtual ForgetOwnerObject so that a descendant can drop its own links too. An
// override must still clear FIsOwnerObjectLive, the flag that all the checks read.
void TkxAccessibilityHelper::OwnerObjectGone() { ForgetOwnerObject(); }

bool TkxAccessibilityHelper::CheckOwnerAlive(HRESULT& AResult) {
  // AResult is written only when the owner is gone; callers must not read it after true.
  if (FIsOwnerObjectLive) return true;
  AResult = S_OK;
  return false;
}

bool TkxAccessibilityHelper::ChildIsSimple(int AIndex, bool& ASimple) {
  try {
    ASimple = IsSimpleChildElement(AIndex);
    return true;
  } catch (...) {
    return false; // a descendant with children that cannot tell: the child id is not usable
  }
}

bool TkxAccessibilityHelper::DecodeChildId(const OleVariant& AVarChild, int& AChildID, HRESULT& AResult) {
  // Comes first because the checks below call virtual queries that may touch the owner.
  if (!CheckOwnerAlive(AResult)) return false;
  int number = 0;
  bool simple = false;
  // The order of the tests matters: ChildIsSimple is asked only for a number already known to be
  // in range. With 3 children, number 3 asks about index 2, while 4 is refused unasked. Number 0
  // skips the question. A child that is not simple is refused as well, since it has a helper of
  // its own to be asked.
  if (!child_number(AVarChild, number) || number < 0 || number > GetChildCount() ||
      (number > 0 && (!ChildIsSimple(number - 1, simple) || !simple))) {
    AResult = E_INVALIDARG;
    return false;
  }
  AChildID = number;
  return true;
}

// Empty text is reported as S_FALSE, a success code meaning that there is nothing to tell, and not
// as a failure.
HRESULT TkxAccessibilityHelper::ResultForText(const String& AText) { return AText.empty() ? S_FALSE : S_OK; }

void TkxAccessibilityHelper::ChildIdToDispatch(OleVariant& AVarChild) {
  // Object id 0 has to be excluded before the subtraction, or index -1 would be asked about.
  // IsSimpleChildElement may raise here, so callers run this inside answer.
  if (AVarChild.vt != VT_I4 || AVarChild.lVal == CHILDID_SELF || IsSimpleChildElement(AVarChild.lVal - 1))
    return;
  // For child number 3 the helper of index 2 replaces the number. If there is no such helper, the
  // number stays as the answer.
  if (TkxAccessibilityHelper* child = ChildHelper(AVarChild.lVal - 1))
    AVarChild = OleVariant(child->Dispatch());
}

template <class Body>
HRESULT TkxAccessibilityHelper::AnswerForChild(const OleVariant& AVarChild,
                                               TkxAccessibilitySupportedProperties ARequired, Body&& ABody) {
  return answer([&] {
    HRESULT result;
    int id = CHILDID_SELF;
    if (!DecodeChildId(AVarChild, id, result)) return result;
    // Set difference: what is required but not supported. Requiring aspValue from a child with
    // aspValue and aspFocus leaves nothing, and the body runs. An empty requirement always passes.
    // The question is put for the decoded id, so children of one object may differ in what they
    // support.
    if (!(ARequired - SupportedPropertiesOf(id)).Empty()) return DISP_E_MEMBERNOTFOUND;
    return ABody(id);
  });
}

HRESULT TkxAccessibilityHelper::MemberNotFound() {
  HRESULT result;
  // Needs no answer around it, as CheckOwnerAlive calls no query. A dead owner takes precedence
  // and gives S_OK.
  return CheckOwnerAlive(result) ? DISP_E_MEMBERNOTFOUND : result;
}

// --- IDispatch and IOleWindow --------------------------------------------------------------------

HRESULT TkxAccessibilityHelper::GetTypeInfoCount(int& ACount) {
  ACount = 0;
  return E_NOTIMPL;
}
HRESULT TkxAccessibilityHelper::GetTypeInfo(int, LCID, void** ATypeInfo) {
  if (ATypeInfo) *ATypeInfo = nullptr;
  return E_NOTIMPL;
}
HRESULT TkxAccessibilityHelper::GetIDsOfNames(const TGUID&, void*, int, LCID, void*) { return E_NOTIMPL; }
HRESULT TkxAccessibilityHelper::Invoke(int, const TGUID&, LCID, WORD, void*, void*, void*, void*) {
  return E_NOTIMPL;
}

HRESULT TkxAccessibilityHelper::GetWindow(HWND& AWnd) {
  AWnd = nullptr;
  // The window belongs to the owner: once it is gone there is none to ask.
  return answer(
      [&] {
        if (FIsOwnerObjectLive) AWnd = GetOwnerObjectWindow();
        return S_OK;
      },
      [&] { AWnd = nullptr; });
}

HRESULT TkxAccessibilityHelper::ContextSensitiveHelp(BOOL) { return S_OK; }

// --- IAccessible ---------------------------------------------------------------------------------

HRESULT TkxAccessibilityHelper::get_accParent(TInterfaceRef<IDispatch>& ppdispParent) {
  ppdispParent.Reset();
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        // A parent helper is preferred; the window is consulted only when there is none.
        if (TkxAccessibilityHelper* parent = GetParent()) {
          ppdispParent = parent->Dispatch();
          return S_OK;
        }
        HWND wnd = GetOwnerObjectWindow();
        if (wnd && accessible_object_from_window) {
          // A child window's parent is its enclosing window, while any other window is placed
          // under the desktop.
          HWND outer = HasChildStyle(wnd) ? ::GetParent(wnd) : GetDesktopWindow();
          void* object = nullptr;
          if (accessible_object_from_window(outer, OBJID_WINDOW, IDispatch::IID, &object) == S_OK && object) {
            ppdispParent = static_cast<IDispatch*>(object);
            ppdispParent->_Release(); // the reference handed out is now the output's
            return S_OK;
          }
        }
        return S_FALSE;
      },
      [&] { ppdispParent.Reset(); });
}

HRESULT TkxAccessibilityHelper::get_accChildCount(int& pcountChildren) {
  pcountChildren = 0;
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        pcountChildren = GetChildCount();
        return S_OK;
      },
      [&] { pcountChildren = 0; });
}

HRESULT TkxAccessibilityHelper::get_accChild(const OleVariant& varChild,
                                             TInterfaceRef<IDispatch>& ppdispChild) {
  ppdispChild.Reset();
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        // The object itself is no child of its own.
        bool simple = false;
        // DecodeChildId does not fit here, because it accepts 0 and refuses the very children that
        // have helpers. An empty variant is refused too, as it stands for the object itself.
        if (varChild.vt != VT_I4 || varChild.lVal < 1 || varChild.lVal > GetChildCount() ||
            !ChildIsSimple(varChild.lVal - 1, simple))
          return E_INVALIDARG;
        // A simple element has no interface of its own. S_FALSE leaves the client to go on using
        // this object together with the child number.
        if (simple) return S_FALSE;
        TkxAccessibilityHelper* child = ChildHelper(varChild.lVal - 1);
        if (!child) return S_FALSE;
        ppdispChild = child->Dispatch();
        return S_OK;
      },
      [&] { ppdispChild.Reset(); });
}

HRESULT TkxAccessibilityHelper::get_accName(const OleVariant& varChild, String& pszName) {
  pszName = String();
  return AnswerForChild(varChild, {}, [&](int AChildID) {
    pszName = NameText(AChildID);
    return ResultForText(pszName);
  });
}

HRESULT TkxAccessibilityHelper::get_accValue(const OleVariant& varChild, String& pszValue) {
  pszValue = String();
  return AnswerForChild(varChild, {aspValue}, [&](int AChildID) {
    pszValue = ValueText(AChildID);
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::get_accDescription(const OleVariant& varChild, String& pszDescription) {
  pszDescription = String();
  return AnswerForChild(varChild, {aspDescription}, [&](int AChildID) {
    pszDescription = DescriptionText(AChildID);
    return ResultForText(pszDescription);
  });
}

HRESULT TkxAccessibilityHelper::get_accRole(const OleVariant& varChild, OleVariant& pvarRole) {
  pvarRole.Clear();
  return AnswerForChild(varChild, {}, [&](int AChildID) {
    pvarRole = OleVariant(static_cast<LONG>(RoleOf(AChildID)));
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::get_accState(const OleVariant& varChild, OleVariant& pvarState) {
  pvarState.Clear();
  return AnswerForChild(varChild, {}, [&](int AChildID) {
    pvarState = OleVariant(static_cast<LONG>(StateOf(AChildID)));
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::get_accHelp(const OleVariant&, String& pszHelp) {
  pszHelp = String();
  return MemberNotFound();
}

HRESULT TkxAccessibilityHelper::get_accHelpTopic(String& pszHelpFile, const OleVariant&, int& pidTopic) {
  pszHelpFile = String();
  pidTopic = 0;
  return MemberNotFound();
}

HRESULT TkxAccessibilityHelper::get_accKeyboardShortcut(const OleVariant& varChild,
                                                        String& pszKeyboardShortcut) {
  pszKeyboardShortcut = String();
  return AnswerForChild(varChild, {aspKeyboardShortcut}, [&](int AChildID) {
    TShortCut shortcut = 0;
    String caption;
    KeyboardAccessInfo(AChildID, shortcut, caption);
    // A character that GetHotkey finds in the caption wins over the shortcut, which is turned into
    // text only when there is none.
    if (char16_t key = GetHotkey(caption))
      pszKeyboardShortcut = AnsiUpperCase(String(1, key));
    else
      pszKeyboardShortcut = ShortCutToText(shortcut);
    return ResultForText(pszKeyboardShortcut);
  });
}

HRESULT TkxAccessibilityHelper::get_accFocus(OleVariant& pvarChild) {
  pvarChild.Clear();
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        if (!SupportedPropertiesOf(CHILDID_SELF).Contains(aspFocus)) return DISP_E_MEMBERNOTFOUND;
        bool child_focused = false;
        int index = -1;
        // False means that neither the object nor a child has the focus; the output then stays
        // empty.
        if (!QueryFocusedChild(child_focused, index)) return S_FALSE;
        // Converts an index into a child id: a focused child with index 2 becomes 3, which
        // ChildIdToDispatch then replaces if that child is no simple element.
        pvarChild = OleVariant(static_cast<LONG>(child_focused ? index + 1 : CHILDID_SELF));
        ChildIdToDispatch(pvarChild);
        return S_OK;
      },
      [&] { pvarChild.Clear(); });
}

HRESULT TkxAccessibilityHelper::get_accSelection(OleVariant& pvarChildren) {
  pvarChildren.Clear();
  return MemberNotFound();
}

HRESULT TkxAccessibilityHelper::get_accDefaultAction(const OleVariant& varChild, String& pszDefaultAction) {
  pszDefaultAction = String();
  return AnswerForChild(varChild, {aspDefaultAction}, [&](int AChildID) {
    pszDefaultAction = DefaultActionText(AChildID);
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::accSelect(int, const OleVariant&) { return MemberNotFound(); }

HRESULT TkxAccessibilityHelper::accLocation(int& pxLeft, int& pyTop, int& pcxWidth, int& pcyHeight,
                                            const OleVariant& varChild) {
  pxLeft = pyTop = pcxWidth = pcyHeight = 0;
  return AnswerForChild(varChild, {}, [&](int AChildID) {
    // Asked of the object itself, so children cannot have a location unless the object supports
    // aspLocation.
    if (!HasLocation()) return DISP_E_MEMBERNOTFOUND;
    TRect bounds = GetScreenBounds(AChildID);
    pxLeft = bounds.Left;
    pyTop = bounds.Top;
    // The interface wants a size, not the far corner: a left of 10 and a right of 50 give a width
    // of 40.
    pcxWidth = bounds.Width();
    pcyHeight = bounds.Height();
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::NavigateFromSelf(int ANavDir, OleVariant& AEndUpAt) {
  // An object does not know its siblings, so the move is handed to the parent with this object as
  // the starting child.
  TkxAccessibilityHelper* parent = GetParent();
  // The liveness test is needed because a dead parent would answer S_OK with an empty result,
  // which would look like a successful move.
  if (!parent || !parent->IsOwnerObjectLive() || !parent->HasLocation()) return S_FALSE;
  // If this is the child with index 1, the parent is started at child id 2 and calls its
  // NavigateChild with index 1.
  OleVariant start(static_cast<LONG>(parent->IndexOfChild(this) + 1));
  // The parent's answer has passed through the parent's own conversion already.
  if (parent->accNavigate(ANavDir, start, AEndUpAt) == S_OK) return S_OK;
  AEndUpAt.Clear();
  return S_FALSE;
}

HRESULT TkxAccessibilityHelper::accNavigate(int navDir, const OleVariant& varStart, OleVariant& pvarEndUpAt) {
  pvarEndUpAt.Clear();
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        int start = 0;
        // DecodeChildId is not used because it refuses children that are not simple, and
        // NavigateFromSelf passes in such a child as the start. Validity is only noted here and
        // judged in each branch.
        bool valid = child_number(varStart, start);
        int count = GetChildCount();
        if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
          // First and last child are asked of the object itself; a start at one of its children is
          // refused.
          if (!valid || start != CHILDID_SELF) return E_INVALIDARG;
          if (!HasLocation()) return DISP_E_MEMBERNOTFOUND;
          if (count == 0) return S_FALSE;
          pvarEndUpAt = OleVariant(static_cast<LONG>(navDir == NAVDIR_FIRSTCHILD ? 1 : count));
        } else if (valid && start == CHILDID_SELF) {
          return NavigateFromSelf(navDir, pvarEndUpAt);
        } else {
          TkxAccessibilityNavigationDirection direction;
          // The range test comes before NavigateChild, so an override sees only existing indexes.
          // The direction is converted last and is set whenever this test lets the call through.
          if (!valid || start < 0 || start > count || !navigation_direction(navDir, direction))
            return E_INVALIDARG;
          if (!HasLocation()) return DISP_E_MEMBERNOTFOUND;
          // Takes and returns indexes, not child ids. From start 2, NavigateChild gets 1; if it
          // returns 2, the answer is child id 3. Returning the index it was given means that there
          // is no move.
          int target = NavigateChild(start - 1, direction);
          // An index outside the children (a descendant's "nowhere") moves nowhere either.
          if (target == start - 1 || target < 0 || target >= count) return S_FALSE;
          pvarEndUpAt = OleVariant(static_cast<LONG>(target + 1));
        }
        ChildIdToDispatch(pvarEndUpAt);
        return S_OK;
      },
      [&] { pvarEndUpAt.Clear(); });
}

HRESULT TkxAccessibilityHelper::accHitTest(int xLeft, int yTop, OleVariant& pvarChild) {
  pvarChild.Clear();
  return answer(
      [&] {
        HRESULT result;
        if (!CheckOwnerAlive(result)) return result;
        if (!HasLocation()) return DISP_E_MEMBERNOTFOUND;
        // Points outside the object end here, so HitTestChild need only tell the object from its
        // children. The coordinates are screen coordinates, as are the bounds.
        if (!PtInRect(GetScreenBounds(CHILDID_SELF), TPoint(xLeft, yTop))) return S_FALSE;
        int index = -1;
        switch (HitTestChild(xLeft, yTop, index)) {
        case ahtSelf:
          pvarChild = OleVariant(CHILDID_SELF);
          break;
        case ahtChild:
          // HitTestChild must have set the index when it answers ahtChild. Left at -1, it would
          // become 0, the id of the object itself.
          pvarChild = OleVariant(static_cast<LONG>(index + 1));
          ChildIdToDispatch(pvarChild);
          break;
        default:
          return S_FALSE;
        }
        return S_OK;
      },
      [&] { pvarChild.Clear(); });
}

HRESULT TkxAccessibilityHelper::accDoDefaultAction(const OleVariant& varChild) {
  return AnswerForChild(varChild, {aspDefaultAction}, [&](int AChildID) {
    // The query returns nothing, so an override can report failure only by raising, which the
    // client sees as E_FAIL.
    PerformDefaultAction(AChildID);
    return S_OK;
  });
}

HRESULT TkxAccessibilityHelper::put_accName(const OleVariant&, const String&) { return MemberNotFound(); }

HRESULT TkxAccessibilityHelper::put_accValue(const OleVariant& varChild, const String& pszValue) {
  // Writing is gated by the same property as reading. An object with aspValue but no ChangeValue
  // override answers S_OK and changes nothing.
  return AnswerForChild(varChild, {aspValue}, [&](int AChildID) {
    ChangeValue(AChildID, pszValue);
    return S_OK;
  });
}

// Until initialize has run, and again after finalize, helpers still work; just the window-based
// parent lookup in get_accParent falls back to S_FALSE.
const TqxUnit kxAccessibilityUnit = {u"kxAccessibility", &initialize, &finalize};
