#pragma once
// Painters that stand in for skin painters, or for a built-in painter a test replaces: a name, a
// style, and a count of the living ones.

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
