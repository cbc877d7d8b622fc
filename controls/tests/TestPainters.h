#pragma once
// Painters that stand in for the built-in and skin painters: a name, a style, and a count of the
// living ones.

#include "controls/kxLookAndFeelPaintersManager.h"

class TestPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TestPainter, TkxCustomLookAndFeelPainter)
  TestPainter(const String& AName, TkxLookAndFeelStyle AStyle) : FName(AName), FStyle(AStyle) { ++Living; }
  ~TestPainter() override { --Living; }
  String LookAndFeelName() override { return FName; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return FStyle; }
  static inline int Living = 0;

private:
  String FName;
  TkxLookAndFeelStyle FStyle;
};

inline bool RegisterTestPainter(const String& AName, TkxLookAndFeelStyle AStyle) {
  return PaintersManager()->Register(NewPainter<TestPainter>(AName, AStyle));
}

// What the built-in painters will be: one per style, each under its style's name.
inline void RegisterBuiltInTestPainters() {
  for (auto [name, style] :
       {std::pair{u"Flat", lfsFlat}, std::pair{u"Office11", lfsOffice11}, std::pair{u"Standard", lfsStandard},
        std::pair{u"UltraFlat", lfsUltraFlat}, std::pair{u"Native", lfsNative}})
    RegisterTestPainter(name, style);
}
