#pragma once
// What the editors' tests share: the units started as the program starts them, and US English
// format settings for the length of a test.

#include <gtest/gtest.h>

#include "editors/kxEditorsUnits.h"
#include "foundation/qxUnits.h"
#include "platform/rtl/FormatSettings.h"

class EditorsTest : public ::testing::Test {
protected:
  EditorsTest() : FSaved(FormatSettings) { FormatSettings = TFormatSettings::Invariant(); }
  ~EditorsTest() override { FormatSettings = FSaved; }

private:
  TFormatSettings FSaved;
  TqxUnitsScope FFoundation{qxFoundationUnits()};
  TqxUnitsScope FEditors{kxEditorsUnits()};
};

inline std::string utf8(const String& AText) { return StringToUTF8(AText); }
