/*
 * Walks component owner chains, builds unique component names, and offers small helpers for
 * strings, windows and numbers. Name building is the one longer path: it picks an owner, forms a
 * stem, gathers the names in use below that owner, then tries numbered candidates until one is
 * free. The routines keep no state between calls, and most accept a null or out-of-range argument
 * by returning a neutral result.
 */
#include "foundation/kxClasses.h"

#include <cstdint>
#include <unordered_set>

#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/winnls.h"
#include "platform/win/winuser.h"

namespace {

// Forms are recognised by their class's ancestry, so this unit needs no visual class.
bool is_form(TComponent* AComponent) {
  for (TClass c = AComponent->ClassType(); c; c = c->ClassParent())
    if (c->ClassNameIs(u"TCustomForm")) return true;
  return false;
}

// Names compare without regard to ASCII case, as component names do.
String name_key(const String& AName) {
  String key = AName;
  for (auto& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return key;
}

// Gathered once, so trying candidates costs a look-up each instead of a walk of every component.
void collect_names(TComponent* AOwner, std::unordered_set<String>& ANames) {
  // The owner's own name is not gathered, only those of the components below it.
  for (int i = 0; i < AOwner->GetComponentCount(); ++i) {
    TComponent* component = AOwner->GetComponent(i);
    ANames.insert(name_key(component->GetName()));
    collect_names(component, ANames);
  }
}

bool is_name_char(char16_t C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9') || C == u'_';
}

} // namespace

TComponent* kxFindOwnerForm(TComponent* AComponent) {
  TComponent* result = nullptr;
  // The walk goes on past the first form found, so the outermost one wins. The component itself is
  // not tested.
  for (TComponent* owner = AComponent ? AComponent->GetOwner() : nullptr; owner; owner = owner->GetOwner())
    if (is_form(owner)) result = owner;
  return result;
}

TComponent* kxRootOwner(TComponent* AComponent) {
  TComponent* result = AComponent;
  while (result && result->GetOwner()) result = result->GetOwner();
  return result;
}

// With parent "Panel1", class TkxButton, prefix "Tkx" and no suffix, the stem is "Panel1Button"
// and the first candidate "Panel1Button1". With suffix "OK" the class name is left out, and
// "Panel1OK" is tried before "Panel1OK1".
String kxMakeUniqueComponentName(TComponent* AOwner, TComponent* AParent, TComponent* AComponent,
                                 const String& ASuffix, const String& AClassNamePrefix) {
  // With both AOwner and AComponent null there is nothing to compare with, and the first candidate
  // is returned.
  TComponent* owner = AOwner ? AOwner : kxRootOwner(AComponent);
  String suffix;
  for (char16_t c : ASuffix)
    if (is_name_char(c)) suffix += c;
  String class_name = AComponent ? AComponent->ClassName() : String();
  String base;
  // A suffix that is empty after filtering, or starts with a digit, gets the class name in front:
  // "2" becomes "Button2".
  if ((suffix.empty() || (suffix[0] >= u'0' && suffix[0] <= u'9')) && !class_name.empty()) {
    if (!AClassNamePrefix.empty() && class_name.size() >= AClassNamePrefix.size() &&
        SameText(class_name.substr(0, AClassNamePrefix.size()), AClassNamePrefix)) {
      base = class_name.substr(AClassNamePrefix.size()) + suffix;
    } else {
      // Without a matching prefix only the leading T goes: TkxButton gives "kxButton".
      if (class_name[0] == u'T') class_name.erase(0, 1);
      base = class_name + suffix;
    }
  } else {
    base = suffix;
  }
  String stem = (AParent ? AParent->GetName() : String()) + base;
  std::unordered_set<String> taken;
  if (owner) collect_names(owner, taken);
  // Looks at the suffix as passed, before filtering. The set of taken names is finite, so the loop
  // ends.
  for (std::int64_t number = ASuffix.empty() ? 1 : 0;; ++number) {
    String candidate = number > 0 ? stem + IntToStr(number) : stem;
    if (!taken.contains(name_key(candidate))) return candidate;
  }
}

String kxWindowClassName(HWND AWnd) {
  WideChar name[257 + 1] = {};
  // The count includes the terminating zero, leaving room for 256 characters.
  int length = GetClassNameW(AWnd, name, 257);
  return length > 0 ? String(name, static_cast<std::size_t>(length)) : String();
}

String kxDescriptionPart(const String& S) {
  auto bar = S.find(u'|');
  return bar == String::npos ? S : S.substr(0, bar);
}

// Later bars stay in the hint: "a|b|c" gives "b|c".
String kxHintPart(const String& S) {
  auto bar = S.find(u'|');
  return bar == String::npos ? S : S.substr(bar + 1);
}

const WideChar* kxCharPointer(const String& S, int AIndex) {
  // For "abc", index 0 or 1 gives the 'a', and 4 or more gives the terminating zero.
  std::size_t index = AIndex < 1 ? 0 : static_cast<std::size_t>(AIndex) - 1;
  return S.c_str() + (index > S.size() ? S.size() : index);
}

int kxCharLength(const String& S, int AIndex) {
  const WideChar* p = kxCharPointer(S, AIndex);
  // CharNextW does not move past the terminating zero, so the length there is 0.
  return static_cast<int>(CharNextW(p) - p);
}

void kxInvokeNotifyEvent(TObject* Sender, const TNotifyEvent& AEvent) { InvokeEvent(AEvent, Sender); }

bool kxSameMethod(const TMethod& A, const TMethod& B) { return A == B; }

TPersistent* kxGetPersistentOwner(TPersistent* APersistent) {
  return APersistent ? APersistent->GetOwner() : nullptr;
}

TSize kxMakeSize(int AWidth, int AHeight) { return {AWidth, AHeight}; }

int kxRangeMiddle(int A, int B) {
  std::int64_t sum = static_cast<std::int64_t>(A) + B;
  // Plain division would round toward zero. For -2 and -1 the sum is -3, and -((3 + 1) / 2) gives
  // -2.
  return static_cast<int>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

// Zero counts as positive.
int kxSignOf(int X) { return X >= 0 ? 1 : -1; }
