/*
 * Tests a fill object in two ways: whether its properties and pictures survive storage, and what
 * it paints. For storage, one fill gets values away from the initial ones, goes through an INI
 * section or the clipboard, and is compared by property name with a freshly made fill; damaged or
 * out-of-range input must leave the receiving fill as it was. For painting, fills are drawn on a
 * memory canvas and judged by the rectangle Fill returns, by single pixels, or by a reference
 * picture. The clipboard tests need the fill's unit started first, which their fixture does around
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gauge/GDIPFill.h"
#include "gauge/tests/GaugePictures.h"
#include "platform/framework/Filer.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"
#include "testing/ScratchFolder.h"

namespace {

using gauge_test::Canvas;

std::unique_ptr<TGDIPFill> NewFill() { return std::unique_ptr<TGDIPFill>(NewObject<TGDIPFill>()); }

// The properties the INI section keeps, each under its own name.
const char16_t* const kIniProperties[] = {u"Color",
                                          u"ColorTo",
                                          u"ColorMirror",
                                          u"ColorMirrorTo",
                                          u"GradientType",
                                          u"GradientMirrorType",
                                          u"HatchStyle",
                                          u"HatchStyleMirror",
                                          u"BackGroundPictureMode",
                                          u"BackGroundPicturePosition",
                                          u"BackGroundPictureLeft",
                                          u"BackGroundPictureTop",
                                          u"PicturePosition",
                                          u"PictureLeft",
                                          u"PictureTop",
                                          u"PictureSize",
                                          u"PictureWidth",
                                          u"PictureHeight",
                                          u"Opacity",
                                          u"OpacityTo",
                                          u"OpacityMirror",
                                          u"OpacityMirrorTo",
                                          u"BorderColor",
                                          u"BorderOpacity",
                                          u"BorderWidth",
                                          u"Rounding",
                                          u"RoundingType",
                                          u"ShadowOffset",
                                          u"ShadowColor",
                                          u"Angle",
                                          u"Glow",
                                          u"GlowGradientColor",
                                          u"GlowRadialColor"};

// Every kept property away from its initial value.
void SetEverything(TGDIPFill* AFill) {
  // The seven plain colours all differ, and so do the five opacities, so a reader or writer that
  // mixes up two keys of one kind fails the comparison instead of passing by chance.
  AFill->SetColor(0x010203);
  AFill->SetColorTo(0x040506);
  AFill->SetColorMirror(0x070809);
  AFill->SetColorMirrorTo(0x0A0B0C);
  AFill->SetGradientType(gtAngle);
  AFill->SetGradientMirrorType(gtHatch);
  AFill->SetHatchStyle(HatchStyleWeave);
  AFill->SetHatchStyleMirror(HatchStyleSphere);
  AFill->SetBackGroundPictureMode(pmInsideFill);
  AFill->SetBackGroundPicturePosition(ppCenterRight);
  AFill->SetBackGroundPictureLeft(-3);
  AFill->SetBackGroundPictureTop(4);
  AFill->SetPicturePosition(ppCustom);
  AFill->SetPictureLeft(5);
  AFill->SetPictureTop(-6);
  AFill->SetPictureSize(psCustom);
  AFill->SetPictureWidth(70);
  AFill->SetPictureHeight(80);
  AFill->SetOpacity(1);
  AFill->SetOpacityTo(2);
  AFill->SetOpacityMirror(3);
  AFill->SetOpacityMirrorTo(4);
  // A special colour value rather than an RGB one: it too has to come back unchanged.
  AFill->SetBorderColor(clNone);
  AFill->SetBorderOpacity(5);
  AFill->SetBorderWidth(3);
  AFill->SetRounding(9);
  AFill->SetRoundingType(rtLeft);
  AFill->SetShadowOffset(4);
  AFill->SetShadowColor(0x0D0E0F);
  AFill->SetAngle(45);
  AFill->SetGlow(gmRadialGradient);
  AFill->SetGlowGradientColor(0x101112);
  AFill->SetGlowRadialColor(0x131415);
}

void ExpectSameKeptProperties(TGDIPFill* AExpected, TGDIPFill* AActual) {
  for (const char16_t* name : kIniProperties) {
    // The property is looked up by name on the expected fill and the same info then reads both
    // objects, which works because they are of one class. A name that is not found ends this
    // function only; the calling test goes on.
    PPropInfo info = GetPropInfo(AExpected, name);
    ASSERT_TRUE(info) << StringToUTF8(name);
    EXPECT_EQ(GetOrdProp(AActual, info), GetOrdProp(AExpected, info)) << StringToUTF8(name);
  }
}

TEST(GradientFill, AnIniSectionKeepsTheFillAndItsPictures) {
  auto fill = NewFill();
  SetEverything(fill.get());
  TMemoryStream bytes;
  // 15 bytes: the 0x89 byte and 14 letters and spaces, without the terminating zero. As text each
  // byte takes two digits, hence the 30 expected below. The picture need not be decodable, since
  // only its bytes are stored.
  bytes.WriteBuffer("\x89PNG not really", 15);
  fill->GetPicture()->LoadFromStream(&bytes);
  TMemIniFile ini(u"");
  fill->SaveToFile(&ini, u"Knob");
  EXPECT_EQ(ini.ReadString(u"Knob", u"Picture", u""), u"89504E47206E6F74207265616C6C79");
  // The fill's own PictureSize is psCustom, yet this key holds 30. The comparison further down
  // includes PictureSize, so the property's value has to come back by some other way than this
  // key.
  EXPECT_EQ(ini.ReadInteger(u"Knob", u"PictureSize", -1), 30) << "the key ends up with the text's length";

  auto loaded = NewFill();
  int changes = 0;
  // Attached before loading, so it counts every notification the load causes, those from the
  // picture included.
  loaded->SetOnChange([&](TObject*) { ++changes; });
  loaded->LoadFromFile(&ini, u"Knob");
  ExpectSameKeptProperties(fill.get(), loaded.get());
  EXPECT_EQ(changes, 1) << "one notification for the whole section";
  EXPECT_EQ(StreamToHex(loaded->GetPicture()->GetDataStream()), u"89504E47206E6F74207265616C6C79");
  // The saved fill had no background picture, so the one picture that was saved must not turn up
  // here as well.
  EXPECT_TRUE(loaded->GetBackGroundPicture()->GetEmpty());

  // Without pictures the length is 0.
  auto plain = NewFill();
  // The default of -1 in the check below tells a key written as 0 from a key that is missing.
  TMemIniFile plain_ini(u"");
  plain->SaveToFile(&plain_ini, u"Knob");
  EXPECT_EQ(plain_ini.ReadInteger(u"Knob", u"PictureSize", -1), 0);
}

// Files written before the picture size had a key of its own hold the picture's text length in
// "PictureSize"; values out of their property's range leave the property alone.
TEST(GradientFill, ValuesOutOfRangeInAFileLeaveThePropertyAsItIs) {
  TMemIniFile ini(u"");
  // 30 is the length of the picture text on the next line, as an older file would hold it. It is
  // no picture size, so the load must not take it for one, while the picture itself is still read.
  ini.WriteInteger(u"S", u"PictureSize", 30);
  ini.WriteString(u"S", u"Picture", u"89504E47206E6F74207265616C6C79");
  ini.WriteInteger(u"S", u"GradientType", 11);
  ini.WriteInteger(u"S", u"RoundingType", -1);
  // The GDI+ hatch styles run from 0 to 52, so 53 is the first value past the end. Likewise 256
  // and -1 below lie just outside the 0 to 255 of an opacity.
  ini.WriteInteger(u"S", u"HatchStyle", 53);
  ini.WriteInteger(u"S", u"Opacity", 256);
  ini.WriteInteger(u"S", u"OpacityTo", -1);
  ini.WriteInteger(u"S", u"Glow", 2);
  auto fill = NewFill();
  // Moved off its initial value first, so that a load that reset the property would show as well
  // as one that stored 30.
  fill->SetPictureSize(psCustom);
  fill->LoadFromFile(&ini, u"S");
  EXPECT_EQ(fill->GetPictureSize(), psCustom);
  EXPECT_EQ(fill->GetGradientType(), gtVertical);
  EXPECT_EQ(fill->GetRoundingType(), rtBoth);
  EXPECT_EQ(fill->GetHatchStyle(), HatchStyleHorizontal);
  EXPECT_EQ(fill->GetOpacity(), 255);
  EXPECT_EQ(fill->GetOpacityTo(), 255);
  EXPECT_EQ(fill->GetGlow(), gmRadial) << "values in range are read";
  EXPECT_FALSE(fill->GetPicture()->GetEmpty());

  // The setter has to refuse the value by itself here: no file reading stands before it to check
  // the range.
  fill->SetGradientType(static_cast<TOrbGradientType>(42));
  EXPECT_EQ(fill->GetGradientType(), gtVertical) << "nor does code set an enumeration out of its range";
}

TEST(GradientFill, PicturesTravelAsHexadecimalText) {
  TMemoryStream stream;
  // Digits are read in either case but written in upper case: 0a1B becomes the bytes 0x0A and 0x1B
  // and returns as 0A1B.
  HexToStream(u"0a1B", &stream);
  ASSERT_EQ(stream.GetSize(), 2);
  auto* bytes = static_cast<const std::uint8_t*>(stream.GetMemory());
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0x1B);
  EXPECT_EQ(StreamToHex(&stream), u"0A1B");
  // The stream still holds two bytes from before. A size of 1 afterwards shows that reading
  // replaces the old content rather than adding to it, and that the single e gives no byte.
  HexToStream(u"FFe", &stream);
  EXPECT_EQ(stream.GetSize(), 1) << "an odd last digit is left out";
  // A bad digit in second place, one in first place, a space and a sign: each pair is rejected as
  // a whole, also where one of its two characters is a valid digit.
  for (const char16_t* bad : {u"0G", u"g0", u"1 ", u"-1"}) {
    try {
      HexToStream(bad, &stream);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining texts are still tried.
      ADD_FAILURE() << StringToUTF8(bad) << " was read";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"No Hex-Number");
    }
  }
}

class FillClipboardTest : public ::testing::Test {
protected:
  // The unit is started and stopped around each test; the clipboard format is expected to be
  // non-zero once it runs.
  void SetUp() override { qxStartUnits({&GDIPFillUnit}); }
  void TearDown() override { qxStopUnits(); }
  static void Put(const void* AData, std::size_t ASize) {
    // Clipboard data must be in a movable block, filled and unlocked before it is handed over.
    // SetClipboardData passes the block to the clipboard, which is why it is not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ASize);
    std::memcpy(GlobalLock(block), AData, ASize);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_GDIPFILL, block);
    CloseClipboard();
  }
};

TEST_F(FillClipboardTest, AFillCopiedIsPastedWhole) {
  ASSERT_NE(CF_GDIPFILL, 0u);
  auto fill = NewFill();
  SetEverything(fill.get());
  // The shadow type and the aspect ratio flag are not among the INI properties, so the shared
  // comparison does not see them. They are set here and checked one by one to show that the
  // clipboard carries the whole fill.
  fill->SetShadowType(stSurround);
  fill->SetPictureAspectRatio(true);
  fill->SaveToClipBoard();
  auto pasted = NewFill();
  pasted->LoadFromClipBoard();
  ExpectSameKeptProperties(fill.get(), pasted.get());
  EXPECT_EQ(pasted->GetShadowType(), stSurround);
  EXPECT_TRUE(pasted->GetPictureAspectRatio());
}

// Data under the format is anybody's: it is read only when it is one fill's whole stream.
TEST_F(FillClipboardTest, WhatIsNotAFillOnTheClipboardIsLeftThere) {
  auto source = NewFill();
  SetEverything(source.get());
  TMemoryStream good;
  SaveObjectToStream(&good, source.get());
  // Copied by pointer and length, because the binary stream contains zero bytes that would end a
  // plain C string early.
  auto bytes = [](TMemoryStream& AStream) {
    auto* data = static_cast<const char*>(AStream.GetMemory());
    return std::string(data, data + AStream.GetSize());
  };
  std::string valid = bytes(good);

  // Another carrier class, an unknown property, a child component, a cut stream, noise, and a fill
  // buried in more data than any fill needs.
  std::string other_class = valid;
  // Both names have six letters, so the length byte before the name stays right and the stream can
  // still be parsed; only the class is wrong. The property name below is likewise changed in one
  // letter, keeping its 16 characters.
  other_class.replace(other_class.find("TSaver"), 6, "TTimer");
  std::string unknown = valid;
  unknown.replace(unknown.find("SaveObject.Color"), 16, "SaveObject.Xolor");
  std::string child = valid;
  child.insert(child.size() - 1, std::string("\x06TTimer\x05Timer1\x00\x00", 16));
  // TPF0 is the signature that opens a binary component stream, here with nothing behind it. The
  // last case starts with a complete valid fill and adds 16 MiB of zeros, so only what follows the
  // fill can be the reason to refuse it.
  const std::string cases[] = {other_class,
                               unknown,
                               child,
                               valid.substr(0, valid.size() / 2),
                               std::string(300, '\xA5'),
                               "TPF0",
                               valid + std::string(16 << 20, '\0')};
  for (const std::string& data : cases) {
    Put(data.data(), data.size());
    // A new fill for each case. No notification and the initial silver together show that nothing
    // was applied, not even the properties that come before the damaged spot; a partly read stream
    // could have left 0x010203 behind.
    auto fill = NewFill();
    int changes = 0;
    fill->SetOnChange([&](TObject*) { ++changes; });
    fill->LoadFromClipBoard();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(fill->GetColor(), clSilver);
  }
  // The counterpart to the refusals: the same bytes undamaged go through the same Put and must
  // load, so the cases above were not refused merely because the clipboard failed.
  Put(valid.data(), valid.size());
  auto fill = NewFill();
  fill->LoadFromClipBoard();
  EXPECT_EQ(fill->GetColor(), 0x010203) << "the fixture's own stream is read";
}

// --- painting ------------------------------------------------------------------------------------------

TEST(GradientFill, AShadowLeavesTheRestOfTheRectangleForTheFill) {
  struct Case {
    TShadowType type;
    TGPRectF inside;
  };
  // The offset is 4. A right and bottom shadow takes it once from each dimension: 100 by 50
  // becomes 96 by 46. A surrounding one takes it on all four sides, moving the corner from (10,
  // 20) to (14, 24) and leaving 92 by 42. A bottom one takes height only.
  const Case cases[] = {
      {stRightBottom, {10, 20, 96, 46}}, {stSurround, {14, 24, 92, 42}}, {stBottom, {10, 20, 100, 46}}};
  Canvas canvas(130, 80);
  auto graphics = canvas.Graphics();
  for (const Case& c : cases) {
    auto fill = NewFill();
    fill->SetShadowOffset(4);
    fill->SetShadowType(c.type);
    // Fill returns the rectangle left once the shadow has its share, and that is what the cases
    // compare.
    TGPRectF r = fill->Fill(graphics.get(), TGPRectF{10, 20, 100, 50});
    EXPECT_EQ(r.X, c.inside.X) << c.type;
    EXPECT_EQ(r.Y, c.inside.Y) << c.type;
    EXPECT_EQ(r.Width, c.inside.Width) << c.type;
    EXPECT_EQ(r.Height, c.inside.Height) << c.type;
  }
}

// One part without a mirror colour; with one, the mirror part covers the lower half and the two
// rows where the parts overlap.
TEST(GradientFill, AMirrorColourSplitsTheFillInTwoParts) {
  Canvas canvas(40, 40);
  auto graphics = canvas.Graphics();
  auto fill = NewFill();
  // Fill colours are 0xBBGGRR while Canvas::Rgb gives 0xRRGGBB, so 0x0000FF is red here and shows
  // up in the top byte of the pixel. Neither end of this gradient has any green, so green in a
  // pixel can come only from a mirror part.
  fill->SetColor(0x0000FF);
  fill->SetColorTo(0xFF0000);
  fill->Fill(graphics.get(), TGPRectF{0, 0, 40, 40});
  EXPECT_GT(canvas.Rgb(20, 1) >> 16, 0xD0u) << "red at the top";
  EXPECT_GT(canvas.Rgb(20, 38) & 0xFF, 0xD0u) << "blue at the bottom";
  EXPECT_EQ(canvas.Rgb(20, 30) & 0x00FF00, 0u) << "no mirror colour";

  fill->SetColorMirror(0x00FF00);
  // A solid mirror part makes its pixels exactly 0x00FF00, so the edge of the overlap can be
  // tested for equality instead of by threshold.
  fill->SetGradientMirrorType(gtSolid);
  fill->Fill(graphics.get(), TGPRectF{0, 0, 40, 40});
  // Pixel centres lie on whole coordinates: the parts meet on row 19, and row 20 is wholly in both.
  EXPECT_EQ(canvas.Rgb(20, 20), 0x00FF00u) << "the overlap belongs to the mirror part";
  EXPECT_EQ(canvas.Rgb(20, 39), 0x00FF00u);
  EXPECT_EQ(canvas.Rgb(20, 18) & 0x00FF00, 0u) << "above the overlap, the upper part alone";
  EXPECT_GT(canvas.Rgb(20, 1) >> 16, 0xD0u);
}

TEST(GradientFill, PathAndNoGradientsPaintOnlyTheBorder) {
  for (TOrbGradientType type : {gtPath, gtNone}) {
    Canvas canvas(40, 40);
    auto graphics = canvas.Graphics();
    auto fill = NewFill();
    fill->SetGradientType(type);
    fill->SetBorderColor(clBlack);
    fill->Fill(graphics.get(), TGPRectF{5, 5, 30, 30});
    // Still the canvas's white: neither type may paint the inside, although the fill has colours
    // set from the start.
    EXPECT_EQ(canvas.Rgb(20, 20), 0xFFFFFFu) << type;
    // Black blended with white at any coverage stays grey, with red equal to blue. That holds for
    // untouched white too, so the next line asks for real darkness on the top edge.
    EXPECT_EQ(canvas.Rgb(5, 20) & 0xFF, canvas.Rgb(5, 20) >> 16) << type;
    EXPECT_LT(canvas.Rgb(20, 5) & 0xFF, 0x40u) << type << ": the border is drawn";
  }
}

TEST(GradientFill, AOnePixelRectangleIsALine) {
  Canvas canvas(20, 20);
  auto graphics = canvas.Graphics();
  auto fill = NewFill();
  fill->SetBorderColor(0xFF0000); // blue
  fill->SetColor(clBlack);
  TGPRectF r = fill->Fill(graphics.get(), TGPRectF{2, 10, 16, 1});
  EXPECT_EQ(r.Width, 16);
  EXPECT_EQ(canvas.Rgb(10, 4), 0xFFFFFFu) << "no fill above the line";
  EXPECT_EQ(canvas.Rgb(10, 15), 0xFFFFFFu);
  // Anti-aliasing may spread the line over neighbouring rows, so rows 9 to 12 are searched for the
  // strongest trace. Blue has no red, so the more of the line a pixel holds, the lower its red
  // falls from the 0xFF of the white canvas.
  std::uint32_t least_red = 0xFF;
  for (int y = 9; y <= 12; ++y) least_red = std::min(least_red, canvas.Rgb(10, y) >> 16);
  EXPECT_LT(least_red, 0x90u) << "the border's colour on the line";
}

// Which corners each rounding type rounds: a square corner covers its corner pixel.
TEST(GradientFill, EachRoundingTypeRoundsItsOwnCorners) {
  struct Case {
    TFillRoundingType type;
    bool top_left, top_right, bottom_right, bottom_left;
  };
  const Case cases[] = {{rtNone, false, false, false, false}, {rtTop, true, true, false, false},
                        {rtBottom, false, false, true, true}, {rtBoth, true, true, true, true},
                        {rtLeft, true, false, false, true},   {rtRight, false, true, true, false}};
  for (const Case& c : cases) {
    Canvas canvas(60, 40);
    auto graphics = canvas.Graphics();
    // The caller owns the path that is returned. The rectangle ends at x 50 and y 30, both
    // exclusive, so the corner pixels tested below are at 10 or 49 across and 10 or 29 down.
    std::unique_ptr<TGPGraphicsPath> path(CreateRoundRectPath(TGPRectF{10, 10, 40, 20}, 8, c.type));
    EXPECT_EQ(path->GetLastStatus(), Ok);
    TGPSolidBrush black(0xFF000000);
    graphics->FillPath(&black, path.get());
    // The corner pixel counts as rounded when it is still pure white, meaning that the curve with
    // radius 8 passed it by entirely.
    auto rounded = [&](int X, int Y) { return canvas.Rgb(X, Y) == 0xFFFFFFu; };
    EXPECT_EQ(rounded(10, 10), c.top_left) << c.type;
    EXPECT_EQ(rounded(49, 10), c.top_right) << c.type;
    EXPECT_EQ(rounded(49, 29), c.bottom_right) << c.type;
    EXPECT_EQ(rounded(10, 29), c.bottom_left) << c.type;
    EXPECT_EQ(canvas.Rgb(30, 20), 0u) << c.type << ": filled inside";
  }
}

TEST(GradientFill, ThePictureOfShadowsGlowsAndPictures) {
  kx::testing::ScratchFolder folder("kx-gauge");
  // An 8 x 8 checker picture.
  std::string checker = (folder / "checker.png").string();
  {
    Canvas tile(8, 8, 0x2060C0);
    // The top left and bottom right quarters get the brush, and the other two keep the canvas
    // colour.
    RECT quarter{0, 0, 4, 4};
    HBRUSH brush = CreateSolidBrush(RGB(255, 210, 60));
    FillRect(tile.DC(), &quarter, brush);
    quarter = {4, 4, 8, 8};
    FillRect(tile.DC(), &quarter, brush);
    DeleteObject(brush);
    kx::gdi::SaveSurfacePNG(tile.Picture(), checker);
  }
  // Four columns of 90 by two rows of 70. Each cell holds a 74 by 54 rectangle with 8 pixels free
  // on every side: index 5 is column 1 of row 1 and starts at (98, 78).
  Canvas canvas(4 * 90, 2 * 70, 0xF0F0F0);
  auto graphics = canvas.Graphics();
  auto cell = [](int AIndex) {
    return TGPRectF{float(AIndex % 4 * 90 + 8), float(AIndex / 4 * 70 + 8), 74, 54};
  };
  // A look's position in this list decides its cell, so reordering changes the picture. Eight
  // looks fill the canvas; a ninth would start at y 148, below its height of 140.
  std::vector<std::function<void(TGDIPFill*)>> looks = {
      [](TGDIPFill* F) { // two parts with a border
        F->SetColor(0xF0D0B0);
        F->SetColorTo(0xC08040);
        F->SetColorMirror(0xA06020);
        F->SetColorMirrorTo(0xE0B080);
        F->SetGradientMirrorType(gtVertical);
        F->SetRounding(10);
        F->SetBorderColor(0x603010);
      },
      [](TGDIPFill* F) { // radial, right and bottom shadow
        F->SetGradientType(gtRadial);
        F->SetColor(0x40A0F0);
        F->SetColorTo(0xFFFFFF);
        F->SetShadowOffset(6);
        F->SetRounding(8);
      },
      [](TGDIPFill* F) { // surrounding shadow
        F->SetGradientType(gtHorizontal);
        F->SetColor(0x80F080);
        F->SetColorTo(0x208020);
        F->SetShadowOffset(5);
        F->SetShadowType(stSurround);
        F->SetShadowColor(clBlack);
      },
      [](TGDIPFill* F) { // bottom shadow, angle
        F->SetGradientType(gtAngle);
        F->SetAngle(30);
        F->SetColor(0xD0A0F0);
        F->SetColorTo(0x602090);
        F->SetShadowOffset(5);
        F->SetShadowType(stBottom);
        F->SetRounding(6);
      },
      [](TGDIPFill* F) { // gradient glow
        F->SetColor(0x905020);
        F->SetColorTo(0x502810);
        F->SetGlow(gmGradient);
        F->SetRounding(6);
      },
      [](TGDIPFill* F) { // radial glow over a hatch
        F->SetGradientType(gtHatch);
        F->SetHatchStyle(HatchStyleDiagonalCross);
        F->SetColor(0x404040);
        F->SetColorTo(0xC0C0C0);
        F->SetGlow(gmRadialGradient);
        F->SetGlowRadialColor(0xFFFF80);
      },
      [&checker](TGDIPFill* F) { // a picture in the middle, focused
        F->SetColor(0xFFFFFF);
        F->SetColorTo(0xB0B0B0);
        F->GetPicture()->LoadFromFile(UTF8ToString(checker));
        F->SetPicturePosition(ppCenterCenter);
        F->SetBorderColor(clBlack);
        F->SetFocus(true);
      },
      [&checker](TGDIPFill* F) { // a tiled texture, stretched picture keeping its aspect
        F->SetGradientType(gtTexture);
        // The texture comes from the background picture, while the picture set further down is a
        // separate one laid over it; both use the same file.
        F->GetBackGroundPicture()->LoadFromFile(UTF8ToString(checker));
        F->SetBackGroundPicturePosition(ppTiled);
        F->SetRounding(12);
        F->GetPicture()->LoadFromFile(UTF8ToString(checker));
        F->SetPicturePosition(ppStretched);
        F->SetPictureAspectRatio(true);
      },
  };
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // Every look starts from a fill with initial values, so it sets only what differs and nothing
    // carries over from the look before.
    auto fill = NewFill();
    looks[i](fill.get());
    fill->Fill(graphics.get(), cell(int(i)));
  }
  // All looks are compared as one picture of 360 by 140, that is 50400 pixels, of which 50 may be
  // further off than the tolerance. With KX_UPDATE_REFERENCES set, the comparison with the
  // allowance is skipped.
  gauge_test::ExpectNearReference(canvas.Picture(), "gauge_fills");
}

} // namespace
