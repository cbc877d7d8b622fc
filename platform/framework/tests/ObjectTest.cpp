/*
 * Exercises the framework's object model with small component classes: creation through class
 * references, message dispatch and lookup of classes by name. The handlers append to a log kept on
 * the object, so a test reads back which ones ran and in what order. A message enters through
 * Dispatch, climbs from class to class with DispatchInherited and ends in DefaultHandler when no
 * handler is left.
 */
#include <gtest/gtest.h>

#include "platform/framework/Component.h"
#include "platform/framework/TypInfo.h"

namespace {

constexpr unsigned WM_TEST_A = 0x401;
constexpr unsigned WM_TEST_B = 0x402;

class TBase : public TComponent {
  KX_CLASS(TBase, TComponent)
  using TComponent::TComponent;
  std::vector<String> Log;
  void DefaultHandler(TMessage& AMessage) override {
    // The remainder by 16 becomes one character: 0x402 leaves 2 and logs "default 2", 0x403 logs
    // "default 3".
    Log.push_back(u"default " + String(1, char16_t(u'0' + AMessage.Msg % 16)));
  }

protected:
  void WMTestA(TMessage& AMessage) {
    Log.push_back(u"base A");
    AMessage.Result = 1;
  }
};

class TDerived : public TBase {
  KX_CLASS(TDerived, TBase)
  using TBase::TBase;

protected:
  void WMTestA(TMessage& AMessage) {
    Log.push_back(u"derived A");
    // StaticClass() names this class whatever the object's real class is, so the search goes on
    // above TDerived and reaches the handler of TBase.
    DispatchInherited(StaticClass(), AMessage);
  }
  void WMTestB(TMessage& AMessage) {
    Log.push_back(u"derived B");
    // TBase has no handler for this message, so the call ends in DefaultHandler.
    DispatchInherited(StaticClass(), AMessage);
  }
};

class TAbstract : public TComponent {
  KX_CLASS(TAbstract, TComponent)
  using TComponent::TComponent;
  virtual void Run() = 0;
};

KX_CLASS_INFO(TBase) { C.Message(WM_TEST_A, &TBase::WMTestA); }
KX_CLASS_INFO(TDerived) {
  C.Message(WM_TEST_A, &TDerived::WMTestA);
  C.Message(WM_TEST_B, &TDerived::WMTestB);
}
KX_CLASS_INFO(TAbstract) {}

TEST(ObjectModel, ClassReferencesCreateTheMostDerivedClass) {
  TComponentClass ref = TDerived::StaticClass();
  TComponent* owner = new TComponent(nullptr);
  TComponent* made = ref.Create(owner);
  EXPECT_EQ(made->ClassType(), TDerived::StaticClass());
  EXPECT_EQ(made->ClassName(), u"TDerived");
  EXPECT_EQ(made->ClassParent(), TBase::StaticClass());
  EXPECT_TRUE(made->InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(TBase::StaticClass()->InheritsFrom(TDerived::StaticClass()));
  EXPECT_EQ(made->GetOwner(), owner);
  // TAbstract has a pure virtual method, so its reference can be held but creating from it must
  // raise.
  EXPECT_THROW(TComponentClass(TAbstract::StaticClass()).Create(nullptr), EInvalidOperation);
  EXPECT_THROW(TComponentClass{TObject::StaticClass()}, EInvalidCast);
  owner->Free();
}

TEST(ObjectModel, DispatchFindsTheMostDerivedHandler) {
  TDerived object(nullptr);
  TMessage a{WM_TEST_A, 0, 0, 0};
  object.Dispatch(a);
  TMessage b{WM_TEST_B, 0, 0, 0};
  object.Dispatch(b);
  TMessage other{0x403, 0, 0, 0};
  object.Dispatch(other);
  EXPECT_EQ(object.Log,
            (std::vector<String>{u"derived A", u"base A", u"derived B", u"default 2", u"default 3"}));
  // The message travels by reference, so the result set in the base handler reaches the caller.
  EXPECT_EQ(a.Result, 1);
}

TEST(ObjectModel, ClassRegistryFindsClassesByName) {
  RegisterClass(TDerived::StaticClass());
  // Registered as TDerived and found as "tderived": the lookup ignores case.
  EXPECT_EQ(GetClass(u"tderived"), TDerived::StaticClass());
  EXPECT_EQ(GetClass(u"TNothing"), nullptr);
  EXPECT_THROW(FindClass(u"TNothing"), EClassNotFound);
  UnRegisterClass(TDerived::StaticClass());
  EXPECT_EQ(GetClass(u"TDerived"), nullptr);
}

} // namespace
