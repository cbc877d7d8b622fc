#pragma once
// The sweep of callback sites: every event a user's input raises on a library object, found by
// running, and at each one a handler that does what a user's handler may do.
//
// A fixture builds one class on a shown form as a program would, and gives the script of input its
// users give (posted mouse and keys, timers let run). The sweep runs the script once with every
// unassigned event hooked where a program can set one: on the form, on the components it owns (but
// the sibling panel) and on what those hold (published objects and collections, child controls of
// the form, and what the fixture adds); the hooks are renewed after every step, so what is made on
// the way is hooked too. A library control's own parts (an inner edit, a pop-up window) are left:
// no program sets their handlers. Each call has a place: the stack from the step's pump down to the
// hook, and the message being handled. At the first call from each place, and at its last one (a
// loop over entries goes wrong at the next entry), the program is forked once per act, and the
// copy's handler does it: free the form, free the object that raised the event (or, for a
// sub-object, the component or item that holds it), free the owner of that, hide it, run a modal
// loop, free a sibling. Where the event lets its handler answer (a Boolean such as Accept or
// Error, a key, a text or value), the copy's handler also gives the other answer, alone and before
// each of those acts. The copy goes on with the script for two more steps and lets time pass, then
// checks: what the act freed is gone and nothing else is, no error was shown, the mouse is free,
// and another form of the program takes a click and keys. A copy that the sanitizer stops, or in
// which a check of the fixture's fails, fails its scene alone; the sweep goes on with the next.
// The last calls are known from a first run of the script, in a copy, before the scenes.
//
// Handlers already assigned are the library's own or the program's and are left alone: the hook
// goes where a user's handler would (a program's handler may hand its call over,
// SweepProgramHandler). In the release build only the record runs (the scripts stay sound there);
// the sanitizer build plays every scene. KX_SWEEP=record|full chooses,
// KX_SWEEP_SCENE=<text> plays only the scenes whose description holds the text, KX_SWEEP_LIST=1
// prints the places, KX_SWEEP_UNREACHED=1 the events hooked that the script never raised.
//
// Each fixture adds its counts to $KX_TEST_OUTPUT/sweep/<folder>/<class>; scripts/test sums them.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Collection.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

#ifdef KX_COVERAGE
// A coverage build's counts, written now (a copy leaves by _exit, which skips the write at exit).
extern "C" void __gcov_dump();
#endif

namespace kx::testing {

// One step of a script: input posted through the display's path and the messages pumped (with
// SweepPump). A step keeps the points it needs from when the script was made: from the call that
// acts on, the objects may be gone.
struct TSweepStep {
  std::string Name;
  std::function<void()> Run;
};
using TSweepScript = std::vector<TSweepStep>;

struct TSweepFixture {
  std::string Folder;
  // The class; "class, variant" for a second script of one class.
  std::string Name;
  // Puts the class on the form (shown at (100, 100), 400 by 300 inside; a plain panel, the sibling,
  // stands at its bottom right, first in the tab order) and answers it; the form must own it.
  std::function<TComponent*(TForm* AForm)> Build;
  // The input, made once the object stands and the messages are pumped.
  std::function<TSweepScript(TComponent* AObject)> Script;
  // Objects an object holds that no published property, collection, owner or parent leads to.
  std::function<void(TObject* AObject, std::vector<std::pair<std::string, TObject*>>& AHeld)> Held = nullptr;
  // Components of the form that the library made for its own use (no program sets their handlers):
  // left unhooked.
  std::function<bool(TComponent* AComponent)> Internal = nullptr;
  // A form of the fixture's own class instead of a plain one.
  std::function<TForm*()> MakeForm = nullptr;
  // A copy of the program starts (one that plays a scene, AForm its form; or the first run that
  // counts the calls, before it makes its form, AForm nil): what the program keeps outside itself,
  // such as a file, is made the copy's own, so that no copy changes what the program finds later.
  std::function<void(TForm* AForm)> Copied = nullptr;
  // Objects a handler of an event ARaiser raised may free besides the raiser and its holders: the
  // bar, the manager, the item, the link or the action the call is about. Each is its own act,
  // "frees <name>"; a nil one, the form and a holder already freed by another act are left out.
  std::function<std::vector<std::pair<std::string, TObject*>>(TObject* ARaiser)> Owners = nullptr;
  // How a program hides a control whose own Visible its holder keeps (a page its page control shows
  // whenever it is chosen); nil sets Visible to False.
  std::function<void(TControl* AControl)> Hide = nullptr;
  // Texts (or parts of them) of the message boxes the script asks the user to answer, such as a
  // confirmation; any other box shown is an error.
  std::vector<String> Boxes = {};
  // Scenes that still find sites being mended: the sanitizer build only records the script (KX_SWEEP=full
  // still plays them).
  bool RecordOnly = false;
  // A script with many places is played in parts, each its own test, so that they run side by side:
  // every part records the whole script and plays the scenes of every Shards-th place from Shard on.
  int Shard = 0;
  int Shards = 1;
};

// Answer: the handler only gives the other answer (TMethodCall) where its event has one; every
// other act is also played together with the other answer there.
enum class TSweepAct { FreeForm, FreeObject, FreeOwner, Hide, ModalLoop, FreeSibling, FreeNamed, Answer };

// Steps a copy goes on with after the step of its act.
inline constexpr int kSweepTailSteps = 2;

namespace sweep_detail {

// --- where a call comes from ---------------------------------------------------------------------

// The frame below which a call's place is read: the outermost sweep pump, else the step.
inline thread_local std::uintptr_t place_floor = 0;
// Pumps running: a pump inside another (a modal loop's) keeps the outer one's floor.
inline thread_local int pump_depth = 0;
// The last message a loop of the program took, which tells apart calls of one stack (the keys).
inline thread_local MSG last_message{};

struct unwind_state {
  std::uintptr_t Floor;
  std::uint64_t Hash = 1469598103934665603ull;
};

inline _Unwind_Reason_Code hash_frame(_Unwind_Context* AContext, void* AState) {
  auto* state = static_cast<unwind_state*>(AState);
  if (_Unwind_GetCFA(AContext) >= state->Floor) return _URC_END_OF_STACK;
  state->Hash = (state->Hash ^ static_cast<std::uint64_t>(_Unwind_GetIP(AContext))) * 1099511628211ull;
  return _URC_NO_REASON;
}

inline std::uint64_t place_of_call() {
  unwind_state state{place_floor ? place_floor : UINTPTR_MAX};
  _Unwind_Backtrace(&hash_frame, &state);
  const auto mix = [&](std::uint64_t AValue) { state.Hash = (state.Hash ^ AValue) * 1099511628211ull; };
  mix(last_message.message);
  // A key pressed and a character typed each go their own way after the call; a timer's tick goes
  // by its id.
  const UINT m = last_message.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_CHAR || m == WM_SYSCHAR || m == WM_TIMER)
    mix(static_cast<std::uint64_t>(last_message.wParam));
  return state.Hash;
}

inline LRESULT note_message(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode >= 0 && AWParam == PM_REMOVE) last_message = *reinterpret_cast<MSG*>(ALParam);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// --- the objects of a scene ----------------------------------------------------------------------

struct node {
  TObject* Object;
  std::string Path;
  int Holder; // index of the node that leads to it, -1 for the roots
};

// --- a run of the script -------------------------------------------------------------------------

struct call {
  std::string Path, Event, Class;
  std::uint64_t Place;
  int Step;
};

// The raiser's path, the event and the place of a call.
using place_key = std::tuple<std::string, std::string, std::uint64_t>;

class sweep_run;

// What the hooks reach while the run lives; a hook left on an object that outlives the run does
// nothing.
struct run_state {
  bool Active = true;
  sweep_run* Run = nullptr;
  // "Class.Event" of every event hooked, and of those the record met.
  std::set<std::string> Hooked, Raised;
};

inline std::string to_utf8(const String& AText) { return StringToUTF8(AText); }

inline bool owned_by(const TComponent* AOwner, TComponent* AComponent) {
  for (TComponent* c = AComponent ? AComponent->GetOwner() : nullptr; c; c = c->GetOwner())
    if (c == AOwner) return true;
  return false;
}

inline const char* act_name(TSweepAct AAct) {
  switch (AAct) {
  case TSweepAct::FreeForm:
    return "frees the form";
  case TSweepAct::FreeObject:
    return "frees the object";
  case TSweepAct::FreeOwner:
    return "frees its owner";
  case TSweepAct::Hide:
    return "hides it";
  case TSweepAct::ModalLoop:
    return "runs a modal loop";
  case TSweepAct::FreeSibling:
    return "frees a sibling";
  case TSweepAct::FreeNamed:
    return "frees";
  case TSweepAct::Answer:
    return "gives the other answer";
  }
  return "";
}

// The object an act frees or hides, from the raising object up its holders; nil when the act does
// not apply (or would be another act: the form).
inline TObject* act_target(TSweepAct AAct, const std::vector<node>& AChain, TForm* AForm) {
  const auto freeable = [&](TObject* AObject) {
    return AObject != AForm && (dynamic_cast<TComponent*>(AObject) || dynamic_cast<TCollectionItem*>(AObject));
  };
  std::size_t i = 0;
  switch (AAct) {
  case TSweepAct::FreeObject:
  case TSweepAct::FreeOwner:
    while (i < AChain.size() && !freeable(AChain[i].Object)) ++i;
    if (AAct == TSweepAct::FreeOwner)
      for (++i; i < AChain.size() && !freeable(AChain[i].Object);) ++i;
    return i < AChain.size() ? AChain[i].Object : nullptr;
  case TSweepAct::Hide:
    for (; i < AChain.size(); ++i) {
      TObject* o = AChain[i].Object;
      if (o == AForm) return nullptr;
      if (dynamic_cast<TControl*>(o)) return o;
      if (PPropInfo visible = GetPropInfo(o, u"Visible", {tkEnumeration}); visible && visible->Access->writable())
        return o;
    }
    return nullptr;
  default:
    return nullptr;
  }
}

inline TForm*& modal_dialog() {
  static TForm* dialog = nullptr;
  return dialog;
}

// A dialog that closes itself after 100 ms of the test clock, which jumps there while the loop waits.
inline void run_modal_loop() {
  auto* dialog = NewObject<TForm>(Application);
  dialog->SetBounds(800, 100, 240, 160);
  modal_dialog() = dialog;
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    if (modal_dialog()) modal_dialog()->SetModalResult(mrOk);
  });
  dialog->ShowModal();
  modal_dialog() = nullptr;
  dialog->Free();
}

inline bool is_form(TComponent* AForm) {
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (Screen->GetForm(i) == AForm) return true;
  return false;
}

// The forms of the program, less those AForm owns (its pop-ups go with it).
inline int forms_outside(TComponent* AForm) {
  int count = 0;
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (!AForm || !owned_by(AForm, Screen->GetForm(i))) ++count;
  return count;
}

inline POINT center_of(TControl* AControl) {
  const TPoint p = AControl->ClientToScreen({AControl->GetWidth() / 2, AControl->GetHeight() / 2});
  return POINT{p.X, p.Y};
}

inline bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

struct counts {
  int Calls = 0, Places = 0, Scenes = 0, Failed = 0;
};

} // namespace sweep_detail

// Pumps every queued message without waiting. Calls made from here on are placed by what the
// program does, not by which step asked.
inline void SweepPump() {
  struct floor_scope {
    std::uintptr_t Saved = sweep_detail::place_floor;
    ~floor_scope() {
      sweep_detail::place_floor = Saved;
      --sweep_detail::pump_depth;
    }
  } scope;
  if (sweep_detail::pump_depth++ == 0)
    sweep_detail::place_floor = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

// Time passes as the user waits: timers due meanwhile fire.
inline void SweepWait(unsigned AMilliseconds) {
  for (unsigned waited = 0; waited < AMilliseconds; waited += 100) {
    kx::win::AdvanceClock(100);
    SweepPump();
  }
}

namespace sweep_detail {

// The scene's objects and the hooks on them.
class scene {
public:
  scene(const TSweepFixture& AFixture, std::shared_ptr<run_state> AState) : FFixture(AFixture), FState(AState) {}

  TForm* Form = nullptr;
  TPanel* Sibling = nullptr;
  TComponent* Object = nullptr;

  void build() {
    Form = FFixture.MakeForm ? FFixture.MakeForm() : NewObject<TForm>(Application);
    Form->SetBounds(100, 100, Form->GetWidth(), Form->GetHeight());
    Form->SetClientWidth(400);
    Form->SetClientHeight(300);
    Sibling = NewObject<TPanel>(Form);
    Sibling->SetBounds(330, 260, 60, 30);
    // A form holds more than one control that takes the focus: Tab leaves the object for the sibling.
    Sibling->SetTabStop(true);
    Sibling->SetParent(Form);
    Form->Show();
    SweepPump();
    Object = FFixture.Build(Form);
  }

  // Hooks every unassigned event of the scene's objects; objects met before keep their hooks.
  void hook_all() {
    FNodes.clear();
    FSeen.clear();
    visit(Form, "form", -1, false);
    for (int i = 0; i < Form->GetComponentCount(); ++i) {
      TComponent* c = Form->GetComponent(i);
      if (c == Sibling) continue;
      visit(c, c == Object ? std::string("object") : name_of(c, i), 0, true);
    }
  }

  // The chain that leads to an object the hooks met; empty for one they did not.
  std::vector<node> chain_to(TObject* AObject) const {
    for (std::size_t i = 0; i < FNodes.size(); ++i)
      if (FNodes[i].Object == AObject) return chain_of(static_cast<int>(i));
    return {};
  }

private:
  static std::string name_of(TComponent* AComponent, int AIndex) {
    if (!AComponent->GetName().empty()) return to_utf8(AComponent->GetName());
    return to_utf8(AComponent->ClassName()) + "#" + std::to_string(AIndex);
  }

  void visit(TObject* AObject, const std::string& APath, int AHolder, bool ADeep) {
    if (!AObject || !FSeen.insert(AObject).second) return;
    if (auto* component = dynamic_cast<TComponent*>(AObject); component && FFixture.Internal)
      if (FFixture.Internal(component)) return;
    const int index = static_cast<int>(FNodes.size());
    FNodes.push_back({AObject, APath, AHolder});
    hook_events(index);
    if (!ADeep) return;
    for (PPropInfo prop : GetPropList(AObject, {tkClass})) {
      if (!prop->Access->readable()) continue;
      TObject* value = GetObjectProp(AObject, prop);
      if (!value) continue;
      if (auto* component = dynamic_cast<TComponent*>(value)) {
        // A component of the scene's form, met by the property that links it.
        if (!owned_by(Form, component)) continue;
      } else if (!dynamic_cast<TPersistent*>(value)) {
        continue;
      }
      visit(value, APath + "." + to_utf8(prop->Name), index, true);
    }
    if (auto* collection = dynamic_cast<TCollection*>(AObject))
      for (int i = 0; i < collection->GetCount(); ++i)
        visit(collection->GetItem(i), APath + "[" + std::to_string(i) + "]", index, true);
    if (auto* control = dynamic_cast<TWinControl*>(AObject))
      for (int i = 0; i < control->GetControlCount(); ++i) {
        TControl* child = control->GetControl(i);
        if (child != Sibling && child->GetOwner() == Form)
          visit(child, APath + ">" + name_of(child, i), index, true);
      }
    if (FFixture.Held) {
      std::vector<std::pair<std::string, TObject*>> held;
      FFixture.Held(AObject, held);
      for (auto& [name, object] : held) visit(object, APath + "." + name, index, true);
    }
  }

  std::vector<node> chain_of(int AIndex) const {
    std::vector<node> chain;
    for (int i = AIndex; i >= 0; i = FNodes[i].Holder) chain.push_back(FNodes[i]);
    return chain;
  }

  void hook_events(int AIndex);

  const TSweepFixture& FFixture;
  std::shared_ptr<run_state> FState;
  std::vector<node> FNodes;
  std::set<TObject*> FSeen;
};

// One run of the script: the record in the program, and in each copy the scene of one act.
class sweep_run {
public:
  explicit sweep_run(const TSweepFixture& AFixture)
      : FFixture(AFixture), FState(std::make_shared<run_state>()), FScene(AFixture, FState) {
    FState->Run = this;
    const char* mode = std::getenv("KX_SWEEP");
    FFull = mode ? std::string(mode) == "full" : sanitized() && !AFixture.RecordOnly;
    FOnly = std::getenv("KX_SWEEP_SCENE");
  }
  ~sweep_run() { FState->Active = false; }

  void run() {
    if (FFull) count_calls();
    FWitnessForm = NewObject<TForm>(Application);
    FWitnessForm->SetBounds(1400, 700, 300, 200);
    FWitness = NewObject<TEdit>(FWitnessForm);
    FWitness->SetBounds(20, 20, 200, 24);
    FWitness->SetParent(FWitnessForm);
    FWitnessForm->Show();
    SweepPump();
    FFormsBefore = Screen->GetFormCount();
    FMessagesBefore = ::detail::message_box_log().size();

    FScene.build();
    ASSERT_NE(FScene.Object, nullptr);
    ASSERT_TRUE(owned_by(FScene.Form, FScene.Object)) << "the form must own the fixture's object";
    FFormWatch = std::make_unique<::detail::component_watch>(FScene.Form);
    FObjectWatch = std::make_unique<::detail::component_watch>(FScene.Object);
    FSiblingWatch = std::make_unique<::detail::component_watch>(FScene.Sibling);
    SweepPump();
    const TSweepScript script = FFixture.Script(FScene.Object);
    FScene.hook_all();
    for (std::size_t i = 0; i < script.size(); ++i) {
      FStep = static_cast<int>(i);
      FStepName = &script[i].Name;
      run_step(script[i]);
      // The next step is no double click of this one.
      kx::win::AdvanceClock(600);
      SweepPump();
      // What the handler hid stays hidden through the rest of its step; the user's later input may
      // show it again.
      if (FChild && FHidden && FStep == FActStep && form_lives())
        check(!FActedWatch->alive() || !FHidden->GetVisible(), "what the handler hid shows again");
      if (FChild && (FStep >= FLastStep || !form_lives())) finish_child();
      if (!form_lives()) break;
      FScene.hook_all();
    }
    FStep = static_cast<int>(script.size());
    SweepWait(2000);
    if (FChild) finish_child();
    FState->Active = false;
    if (FCountFd >= 0) finish_count();

    EXPECT_TRUE(form_lives()) << "the script ended the form";
    for (std::size_t i = FMessagesBefore; i < ::detail::message_box_log().size(); ++i)
      if (!expected_box(i))
        ADD_FAILURE() << "the script showed an error: " << to_utf8(::detail::message_box_log()[i].Text);
    if (form_lives()) FScene.Form->Free();
    FWitnessForm->Free();
    SweepPump();
    FCounts.Calls = static_cast<int>(FRecord.size());
    FCounts.Places = static_cast<int>(FPlaces.size());
  }

  const counts& Counts() const { return FCounts; }
  const std::vector<call>& Record() const { return FRecord; }
  const std::vector<int>& Firsts() const { return FFirsts; }
  const run_state& State() const { return *FState; }

  // A hooked event was called; ACall tells whether its handler may answer (nil: it may not).
  void on_call(const std::vector<node>& AChain, const std::string& AEvent, const std::string& AClass,
               TMethodCall* ACall) {
    if (FChild) return;
    FState->Raised.insert(AClass + "." + AEvent);
    FRecord.push_back({AChain.front().Path, AEvent, AClass, place_of_call(), FStep});
    const call& c = FRecord.back();
    const place_key key{c.Path, c.Event, c.Place};
    const auto [place, first] = FPlaces.try_emplace(key, static_cast<int>(FPlaces.size()));
    const int calls = ++FPlaceCalls[key];
    if (first) FFirsts.push_back(static_cast<int>(FRecord.size()) - 1);
    if (!FFull) return;
    const auto total = FLastCalls.find(key);
    const bool last = !first && total != FLastCalls.end() && total->second == calls;
    if (!first && !last) return;
    if (place->second % FFixture.Shards != FFixture.Shard) return;
    const std::string scene = FFixture.Name + ": " + c.Class + " " + c.Path + "." + c.Event + " (call " +
                              std::to_string(FRecord.size() - 1) + ", step " + std::to_string(c.Step) +
                              (FStepName && FStep < 1000 ? " \"" + *FStepName + "\"" : std::string()) +
                              (last ? ", the place's last call" : "") + ") ";
    const bool answerable = ACall && ACall->Answerable;
    const TSweepAct acts[] = {TSweepAct::FreeForm, TSweepAct::FreeObject, TSweepAct::FreeOwner,
                              TSweepAct::Hide,     TSweepAct::ModalLoop,  TSweepAct::FreeSibling};
    for (const bool answer : {false, true}) {
      if (answer && !answerable) break;
      if (answer && scene_played(scene + act_name(TSweepAct::Answer), TSweepAct::Answer, AChain, ACall)) return;
      for (TSweepAct act : acts) {
        const bool targeted = act == TSweepAct::FreeObject || act == TSweepAct::FreeOwner || act == TSweepAct::Hide;
        if (targeted && !act_target(act, AChain, FScene.Form)) continue;
        const std::string description =
            scene + (answer ? std::string(act_name(TSweepAct::Answer)) + " and " : std::string()) + act_name(act);
        if (scene_played(description, act, AChain, answer ? ACall : nullptr)) return; // the copy goes on from here
      }
    }
    if (!FFixture.Owners) return;
    for (const auto& [name, target] : FFixture.Owners(AChain.front().Object)) {
      if (!target || target == FScene.Form || target == act_target(TSweepAct::FreeObject, AChain, FScene.Form) ||
          target == act_target(TSweepAct::FreeOwner, AChain, FScene.Form))
        continue;
      if (scene_played(scene + "frees " + name, TSweepAct::FreeNamed, AChain, nullptr, target)) return;
    }
  }

  // Whether this is a copy that plays a scene (and not the program that records).
  bool InCopy() const { return FChild; }

  void end_copy() {
    if (FChild) finish_child();
    if (FCountFd >= 0) _exit(1);
  }

  // A handler the program assigned handed its call over: acted at as a hooked event of ARaiser.
  void program_call(TObject* ARaiser, const std::string& AEvent, TMethodCall* ACall) {
    if (!FState->Active) return;
    const std::vector<node> chain = FScene.chain_to(ARaiser);
    if (chain.empty()) return;
    const std::string className = to_utf8(ARaiser->ClassName());
    FState->Hooked.insert(className + "." + AEvent);
    on_call(chain, AEvent, className, ACall);
  }

private:
  bool form_lives() const { return FFormWatch->alive() && is_form(FScene.Form); }

  bool expected_box(std::size_t AIndex) const {
    const String& text = ::detail::message_box_log()[AIndex].Text;
    // The handler's own text that its answer gave (an error the program raised, say).
    if (FAnswered && text.find(TMethodCall::OtherText) != String::npos) return true;
    for (const String& box : FFixture.Boxes)
      if (text.find(box) != String::npos) return true;
    return false;
  }

  void run_step(const TSweepStep& AStep) {
    // A step's own calls are placed from here down; its pumps move the floor to themselves.
    const std::uintptr_t floor = place_floor;
    place_floor = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // A loop that waits for input the step did not give is let go, as a user would: Esc, and the
    // buttons up.
    rescued() = this;
    const UINT_PTR rescue = SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR AId, DWORD) {
      KillTimer(nullptr, AId);
      // A modal loop of the handler takes the input the step queued for the loop that follows; a
      // key the handler refused leaves a loop waiting for it.
      if (!rescued()->FChild || (rescued()->FAct != TSweepAct::ModalLoop && !rescued()->FAnswered))
        rescued()->fail("the step \"" + *rescued()->FStepName + "\" waited in a loop for input it did not give");
      for (UINT button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetKeyState(button) < 0) kx::win::InjectMouseButton(button, false);
      for (int i = 0; i < 3; ++i) {
        kx::win::InjectKey(VK_ESCAPE, true);
        kx::win::InjectKey(VK_ESCAPE, false);
      }
    });
    AStep.Run();
    KillTimer(nullptr, rescue);
    place_floor = floor;
  }

  static sweep_run*& rescued() {
    static sweep_run* run = nullptr;
    return run;
  }

  void fail(const std::string& AMessage) {
    if (FChild)
      FFailures.push_back(AMessage);
    else
      ADD_FAILURE() << AMessage;
  }
  void check(bool ACondition, const std::string& AMessage) {
    if (!ACondition) fail(AMessage);
  }

  // The script run once in a copy that only records, which tells how many calls each place has.
  void count_calls() {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // What the record finds wrong, the program's own run finds again and tells.
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      FFull = false;
      FCountFd = fds[1];
      if (FFixture.Copied) FFixture.Copied(nullptr);
      return;
    }
    close(fds[1]);
    std::string counts;
    if (pid > 0) {
      char buffer[4096];
      for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 600000) <= 0) {
          kill(pid, SIGKILL);
          counts.clear();
          break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        counts.append(buffer, static_cast<std::size_t>(n));
      }
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) counts.clear();
    }
    close(fds[0]);
    // A line a place: its calls, the place, the event and the raiser's path.
    std::size_t at = 0;
    while (at < counts.size()) {
      const std::size_t end = counts.find('\n', at);
      if (end == std::string::npos) break;
      const std::string line = counts.substr(at, end - at);
      at = end + 1;
      const std::size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
      if (c == std::string::npos) continue;
      FLastCalls[{line.substr(c + 1), line.substr(b + 1, c - b - 1), std::stoull(line.substr(a + 1, b - a - 1))}] =
          std::stoi(line.substr(0, a));
    }
  }

  [[noreturn]] void finish_count() {
    std::string counts;
    for (const auto& [key, calls] : FPlaceCalls)
      counts += std::to_string(calls) + '\t' + std::to_string(std::get<2>(key)) + '\t' + std::get<1>(key) + '\t' +
                std::get<0>(key) + '\n';
    for (std::size_t done = 0; done < counts.size();) {
      const ssize_t n = write(FCountFd, counts.data() + done, counts.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }

  // A scene of the place being called, unless KX_SWEEP_SCENE leaves it out: answers true in the copy
  // that plays it.
  bool scene_played(const std::string& ADescription, TSweepAct AAct, const std::vector<node>& AChain,
                    TMethodCall* AAnswer, TObject* ANamed = nullptr) {
    if (FOnly && ADescription.find(FOnly) == std::string::npos) return false;
    ++FCounts.Scenes;
    return play(AAct, AChain, ADescription, AAnswer, ANamed);
  }

  // A failed check of the fixture's own, in a copy, fails the copy's scene.
  class copy_checks : public ::testing::EmptyTestEventListener {
  public:
    explicit copy_checks(sweep_run* ARun) : FRun(ARun) {}
    void OnTestPartResult(const ::testing::TestPartResult& AResult) override {
      if (!AResult.failed()) return;
      FRun->FFailures.push_back(std::string("a check failed: ") + (AResult.file_name() ? AResult.file_name() : "") +
                                ":" + std::to_string(AResult.line_number()) + ": " + AResult.summary());
    }

  private:
    sweep_run* FRun;
  };

  // Forks a copy that does the act (after giving the other answer, with AAnswer); answers true in
  // the copy.
  bool play(TSweepAct AAct, const std::vector<node>& AChain, const std::string& ADescription,
            TMethodCall* AAnswer, TObject* ANamed) {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) {
      ADD_FAILURE() << "no pipe for " << ADescription;
      return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      FChild = true;
      FResultFd = fds[1];
      FActStep = FStep;
      FLastStep = FStep + kSweepTailSteps;
      ::testing::UnitTest::GetInstance()->listeners().Append(new copy_checks(this));
      if (FFixture.Copied) FFixture.Copied(FScene.Form);
      if (AAnswer) {
        AAnswer->GiveOtherAnswer();
        FAnswered = true;
      }
      act(AAct, AChain, ANamed);
      return true;
    }
    close(fds[1]);
    std::string report;
    bool hung = false;
    if (pid > 0) {
      char buffer[4096];
      for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // A copy gets ten seconds; one that hangs is stopped.
        if (poll(&p, 1, 10000) <= 0) {
          hung = true;
          kill(pid, SIGKILL);
          break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        report.append(buffer, static_cast<std::size_t>(n));
      }
    }
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
      ADD_FAILURE() << ADescription << ": the copy could not run";
      ++FCounts.Failed;
      return false;
    }
    if (hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++FCounts.Failed;
      ADD_FAILURE() << "scene: a handler that " << ADescription << "\n"
                    << (hung                  ? "the scene hung\n"
                        : WIFSIGNALED(status) ? "the scene was stopped (the sanitizer's report stands above)\n"
                                              : "")
                    << report;
    }
    return false;
  }

  void act(TSweepAct AAct, const std::vector<node>& AChain, TObject* ANamed) {
    FAct = AAct;
    FMessagesAtAct = ::detail::message_box_log().size();
    switch (AAct) {
    case TSweepAct::FreeForm:
      FScene.Form->Free();
      break;
    case TSweepAct::FreeObject:
    case TSweepAct::FreeOwner:
    case TSweepAct::FreeNamed: {
      TObject* target = AAct == TSweepAct::FreeNamed ? ANamed : act_target(AAct, AChain, FScene.Form);
      auto* component = dynamic_cast<TComponent*>(target);
      FObjectFreed = target == FScene.Object || (component && owned_by(component, FScene.Object));
      if (auto* control = dynamic_cast<TWinControl*>(target); control && !FObjectFreed) {
        if (auto* objectControl = dynamic_cast<TControl*>(FScene.Object))
          FObjectFreed = control->ContainsControl(objectControl);
      }
      if (component) FActedWatch = std::make_unique<::detail::component_watch>(component);
      target->Free();
      break;
    }
    case TSweepAct::Hide: {
      TObject* target = act_target(AAct, AChain, FScene.Form);
      if (auto* control = dynamic_cast<TControl*>(target)) {
        // Hiding what does not show yet (a window on its way to the screen) hides nothing.
        if (control->GetVisible()) FHidden = control;
        FActedWatch = std::make_unique<::detail::component_watch>(control);
        if (FFixture.Hide)
          FFixture.Hide(control);
        else
          control->SetVisible(false);
      } else {
        SetOrdProp(target, u"Visible", 0);
      }
      break;
    }
    case TSweepAct::ModalLoop:
      run_modal_loop();
      break;
    case TSweepAct::FreeSibling:
      FScene.Sibling->Free();
      break;
    case TSweepAct::Answer:
      break;
    }
  }

  // The copy's checks, then its end.
  [[noreturn]] void finish_child() {
    FState->Active = false;
    SweepWait(2000);
    const bool formAlive = FAct != TSweepAct::FreeForm;
    const bool lives = form_lives();
    check(lives == formAlive, formAlive ? "the form is gone" : "the form was not freed");
    check(forms_outside(lives ? FScene.Form : nullptr) == FFormsBefore + (lives ? 1 : 0), "a window was left behind");
    check(GetCapture() == nullptr, "the mouse is still captured");
    check(IsWindowEnabled(FWitnessForm->GetHandle()), "another form is disabled");
    for (std::size_t i = FMessagesAtAct; i < ::detail::message_box_log().size(); ++i)
      if (!expected_box(i)) fail("an error was shown: " + to_utf8(::detail::message_box_log()[i].Text));
    if (lives) {
      check(IsWindowEnabled(FScene.Form->GetHandle()), "the form is disabled");
      check(FScene.Form->GetVisible(), "the form is hidden");
      check(FSiblingWatch->alive() == (FAct != TSweepAct::FreeSibling),
            FAct == TSweepAct::FreeSibling ? "the sibling lives on" : "the sibling is gone");
      if (FAct != TSweepAct::Hide && FActedWatch)
        check(!FActedWatch->alive(), "what the handler freed lives on");
      check(FObjectWatch->alive() == !FObjectFreed, FObjectFreed ? "the object lives on" : "the object is gone");
    }
    kx::win::InjectClick(center_of(FWitness));
    SweepPump();
    // Keys typed while the scene's form went may have reached it first.
    FWitness->SetText(u"");
    kx::win::InjectText(u"ok");
    SweepPump();
    check(FWitness->GetText() == u"ok", "another window no longer takes input");
    std::string report;
    for (const std::string& f : FFailures) report += f + "\n";
    if (!report.empty()) [[maybe_unused]] auto written = write(FResultFd, report.data(), report.size());
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef KX_COVERAGE
    __gcov_dump();
#endif
    _exit(FFailures.empty() ? 0 : 1);
  }

  const TSweepFixture& FFixture;
  std::shared_ptr<run_state> FState;
  scene FScene;
  bool FFull = false;
  const char* FOnly = nullptr;
  TForm* FWitnessForm = nullptr;
  TEdit* FWitness = nullptr;
  int FFormsBefore = 0;
  std::size_t FMessagesBefore = 0;
  std::unique_ptr<::detail::component_watch> FFormWatch, FObjectWatch, FSiblingWatch, FActedWatch;
  int FStep = -1;
  const std::string* FStepName = nullptr;
  std::vector<call> FRecord;
  std::vector<int> FFirsts;
  // Each place with its index (in the order first met), the calls from it so far, and the calls from
  // it in the whole script (the first run's count).
  std::map<place_key, int> FPlaces;
  std::map<place_key, int> FPlaceCalls;
  std::map<place_key, int> FLastCalls;
  counts FCounts;
  // In the copy that counts the calls: where it writes them.
  int FCountFd = -1;
  // In a copy: its act and what it expects.
  bool FChild = false;
  int FResultFd = -1;
  int FActStep = -1;
  int FLastStep = -1;
  TSweepAct FAct = TSweepAct::FreeForm;
  bool FAnswered = false;
  std::size_t FMessagesAtAct = 0;
  bool FObjectFreed = false;
  TControl* FHidden = nullptr;
  std::vector<std::string> FFailures;
};

inline void scene::hook_events(int AIndex) {
  TObject* object = FNodes[AIndex].Object;
  for (PPropInfo prop : GetPropList(object, {tkMethod})) {
    if (!prop->Access->readable() || !prop->Access->writable()) continue;
    if (GetMethodProp(object, prop).Assigned()) continue;
    std::weak_ptr<run_state> state = FState;
    FState->Hooked.insert(to_utf8(object->ClassName()) + "." + to_utf8(prop->Name));
    SetMethodProp(object, prop,
                  MakeMethodCalling(prop->PropType, [state, chain = chain_of(AIndex), event = to_utf8(prop->Name),
                                                     className = to_utf8(object->ClassName())](TMethodCall& ACall) {
                    auto s = state.lock();
                    if (s && s->Active) s->Run->on_call(chain, event, className, &ACall);
                  }));
  }
}

inline void write_counts(const TSweepFixture& AFixture, const counts& ACounts) {
  const char* out = std::getenv("KX_TEST_OUTPUT");
  if (!out) return;
  const std::filesystem::path folder = std::filesystem::path(out) / "sweep" / AFixture.Folder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string file = AFixture.Name;
  if (AFixture.Shard > 0) file += "#" + std::to_string(AFixture.Shard);
  for (char& c : file)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  // The class, then the counts; a fixture named "class, variant" is one more script of its class. The
  // script's calls and places are counted by its first part alone.
  const bool first = AFixture.Shard == 0;
  std::ofstream(folder / file) << AFixture.Name.substr(0, AFixture.Name.find(',')) << '\t'
                               << (first ? ACounts.Calls : 0) << ' ' << (first ? ACounts.Places : 0) << ' '
                               << ACounts.Scenes << ' ' << ACounts.Failed << '\n';
}

// The run under way, for the program's own handlers that hand their calls over.
inline sweep_run* current_run = nullptr;

} // namespace sweep_detail

// A handler the program assigned itself is left alone by the sweep. One whose call should be swept
// all the same hands it over once its own work is done: the sweep acts there as at a hooked event
// of ARaiser (an object of the scene). AAnswers are the handler's parameters it may set; where
// there are any, the sweep also gives the other answer through them, as at a hooked event.
template <class... A> void SweepProgramHandler(TObject* ARaiser, const char* AEvent, A&... AAnswers) {
  if (!sweep_detail::current_run || !ARaiser) return;
  bool answered = false;
  TMethodCall call;
  call.Answerable = (::detail::can_answer_param<A&>(AAnswers) || ...);
  call.GiveOtherAnswer = [&] {
    if (answered) return;
    answered = true;
    (::detail::answer_param<A&>(AAnswers), ...);
  };
  sweep_detail::current_run->program_call(ARaiser, AEvent, &call);
}

// Whether the code runs in a copy that plays a scene: a fixture's check of what its step did holds
// in the record, not after a handler freed what the step works on.
inline bool SweepInCopy() { return sweep_detail::current_run && sweep_detail::current_run->InCopy(); }

// Runs the fixture's sweep: the record, and in the sanitizer build (or with KX_SWEEP=full) every
// scene.
inline void RunSweep(const TSweepFixture& AFixture) {
  using namespace sweep_detail;
  const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &note_message, nullptr, GetCurrentThreadId());
  struct unhook {
    HHOOK H;
    ~unhook() { UnhookWindowsHookEx(H); }
  } unhooker{hook};

  sweep_run run(AFixture);
  current_run = &run;
  run.run();
  // A copy never goes back to the tests.
  run.end_copy();
  current_run = nullptr;
  const counts& total = run.Counts();
  EXPECT_GT(total.Calls, 0) << "the script raised no event";
  if (std::getenv("KX_SWEEP_LIST"))
    for (int i : run.Firsts()) {
      const call& c = run.Record()[i];
      std::printf("  call %d: %s %s.%s (step %d)\n", i, c.Class.c_str(), c.Path.c_str(), c.Event.c_str(), c.Step);
    }
  // The events the script hooked and never raised: input the script lacks, or events no user meets.
  if (std::getenv("KX_SWEEP_UNREACHED"))
    for (const std::string& event : run.State().Hooked)
      if (!run.State().Raised.count(event)) std::printf("  never raised: %s\n", event.c_str());
  const std::string part = AFixture.Shards > 1 ? " (part " + std::to_string(AFixture.Shard + 1) + " of " +
                                                     std::to_string(AFixture.Shards) + ")"
                                               : std::string();
  std::printf("sweep %s %s%s: %d calls recorded, %d places, %d scenes run, %d failed\n", AFixture.Folder.c_str(),
              AFixture.Name.c_str(), part.c_str(), total.Calls, total.Places, total.Scenes, total.Failed);
  write_counts(AFixture, total);
}

// The record alone, in every build, for a class whose scenes still find sites being mended.
inline void RecordSweep(TSweepFixture AFixture) {
  AFixture.RecordOnly = true;
  RunSweep(AFixture);
}

} // namespace kx::testing
