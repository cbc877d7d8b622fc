// Any published event takes a handler made from a plain callable, whatever its signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"

namespace {

class EventHookTest : public ControlTest {};

TEST_F(EventHookTest, EveryEventOfAnEditCallsItsCallableAndTheInputGoesOnAsBefore) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 120, 24);
  form->Show();
  Pump();
  std::vector<std::string> calls;
  int hooked = 0;
  for (PPropInfo prop : GetPropList(edit, {tkMethod})) {
    const std::string name = StringToUTF8(prop->Name);
    SetMethodProp(edit, prop, MakeMethodCalling(prop->PropType, [&calls, name] { calls.push_back(name); }));
    ++hooked;
  }
  EXPECT_GT(hooked, 20);

  const TPoint p = edit->ClientToScreen({20, 10});
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  kx::win::InjectText(u"x");
  Pump();

  for (const char* event : {"OnMouseDown", "OnMouseUp", "OnClick", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                            "OnChange"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), event), calls.end()) << event;
  // The key and the character reached the edit as typed: the handlers left their arguments alone.
  EXPECT_EQ(edit->GetText(), u"x");
}

// The callable may give the answer other than the one the event came with: a typed character
// refused, a form's close refused; an event with nothing to answer says so.
TEST_F(EventHookTest, AMadeHandlerGivesTheOtherAnswerWhereTheEventHasOne) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 120, 24);
  form->Show();
  Pump();
  std::vector<std::pair<std::string, bool>> answerable;
  for (const char16_t* name : {u"OnKeyPress", u"OnClick"}) {
    PPropInfo prop = GetPropInfo(edit, name);
    SetMethodProp(edit, prop, MakeMethodCalling(prop->PropType, [&answerable, name](TMethodCall& ACall) {
                    answerable.emplace_back(StringToUTF8(name), ACall.Answerable);
                    ACall.GiveOtherAnswer();
                    // Given once: a second call changes nothing back.
                    ACall.GiveOtherAnswer();
                  }));
  }
  PPropInfo closeQuery = GetPropInfo(form, u"OnCloseQuery");
  SetMethodProp(form, closeQuery,
                MakeMethodCalling(closeQuery->PropType, [](TMethodCall& ACall) { ACall.GiveOtherAnswer(); }));

  const TPoint p = edit->ClientToScreen({20, 10});
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  kx::win::InjectText(u"xy");
  Pump();
  EXPECT_EQ(edit->GetText(), u"") << "the handler set the key to none: nothing is typed";
  EXPECT_NE(std::find(answerable.begin(), answerable.end(), std::make_pair(std::string("OnKeyPress"), true)),
            answerable.end());
  EXPECT_NE(std::find(answerable.begin(), answerable.end(), std::make_pair(std::string("OnClick"), false)),
            answerable.end());

  // Alt+F4: the handler answers that the form may not close.
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_F4, true);
  kx::win::InjectKey(VK_F4, false);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(form->GetVisible());
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
}

// Each kind of value a handler may set has another value.
TEST(EventAnswerTest, EachSettableValueTakesAnother) {
  bool b = false;
  int zero = 0, seven = 7;
  char16_t key = u'a';
  String text, some = u"t";
  Variant none, value = 3;
  TObject* object = reinterpret_cast<TObject*>(&b);
  TObject* nil = nullptr;
  detail::answer_param<bool&>(b);
  detail::answer_param<int&>(zero);
  detail::answer_param<int&>(seven);
  detail::answer_param<char16_t&>(key);
  detail::answer_param<String&>(text);
  detail::answer_param<String&>(some);
  detail::answer_param<Variant&>(none);
  detail::answer_param<Variant&>(value);
  detail::answer_param<TObject*&>(object);
  detail::answer_param<TObject*&>(nil);
  EXPECT_TRUE(b);
  EXPECT_EQ(zero, 1);
  EXPECT_EQ(seven, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(text, TMethodCall::OtherText);
  EXPECT_EQ(some, u"");
  EXPECT_EQ(VarToStr(none), TMethodCall::OtherText);
  EXPECT_TRUE(VarIsNull(value));
  EXPECT_EQ(object, nullptr);
  EXPECT_FALSE(detail::can_answer_param<TObject*&>(nil)) << "no object to answer with";
  // What the handler may only read is left alone.
  const int fixed = 5;
  EXPECT_FALSE(detail::can_answer_param<const int&>(fixed));
  int byValue = 5;
  EXPECT_FALSE(detail::can_answer_param<int>(byValue));
}

TEST_F(EventHookTest, OneSignatureMakesMethodsOnlyForItsOwnEvents) {
  TForm* form = NewForm();
  auto* edit = Add<TEdit>(form, 10, 10, 120, 24);
  PPropInfo onClick = GetPropInfo(edit, u"OnClick");
  PPropInfo onKeyDown = GetPropInfo(edit, u"OnKeyDown");
  EXPECT_NE(onClick->PropType, onKeyDown->PropType);
  EXPECT_EQ(onClick->PropType, GetPropInfo(edit, u"OnChange")->PropType);
  EXPECT_THROW(SetMethodProp(edit, onKeyDown, MakeMethodCalling(onClick->PropType, [] {})), EInvalidCast);
  EXPECT_THROW(MakeMethodCalling(GetPropInfo(edit, u"Text")->PropType, [] {}), EPropertyError);
}

} // namespace
