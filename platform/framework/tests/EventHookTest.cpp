// Any published event takes a handler made from a plain callable, whatever its signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
