/*
 * Checks how units are started and stopped, how the platform flags follow a version, and the
 * helpers for colours, text, variants, memory and bitmaps. The unit tests use init and final
 * routines that append to the shared gLog, so that one comparison shows both which routines ran
 * and in what order. Each of those tests clears the log first. The remaining tests call the
 * helpers directly and compare their results with worked values.
 */
#include <gtest/gtest.h>

#include "foundation/qxCore.h"

namespace {

std::vector<String> gLog;
void init_a() { gLog.push_back(u"init a"); }
void init_b() { gLog.push_back(u"init b"); }
void final_a() { gLog.push_back(u"final a"); }
void final_b() { gLog.push_back(u"final b"); }
void final_c() { gLog.push_back(u"final c"); }
void init_fails() {
  // Logged before the throw, so the log shows that the routine was entered.
  gLog.push_back(u"init fails");
  throw Exception(u"broken unit");
}

const TqxUnit kUnitA = {u"A", &init_a, &final_a};
const TqxUnit kUnitB = {u"B", &init_b, &final_b};
// Has no init routine, so starting it leaves no trace in the log; its final routine runs all the
// same.
const TqxUnit kUnitC = {u"C", nullptr, &final_c};
// Shares its final routine with unit C, so "final c" in the log can come from either of them.
const TqxUnit kUnitFails = {u"Fails", &init_fails, &final_c};

} // namespace

TEST(UnitsLoader, InAProgramInitializesAtOnceAndFinalizesInReverse) {
  gLog.clear();
  auto* loader = NewObject<TqxUnitsLoader>();
  EXPECT_FALSE(qxModuleIsLibrary());
  // Outside a library AddUnit runs the init routine itself; no Initialize call follows.
  loader->AddUnit(&init_a, &final_a);
  loader->AddUnit(&init_b, &final_b);
  loader->AddUnit(nullptr, &final_c);
  EXPECT_EQ(gLog, (std::vector<String>{u"init a", u"init b"}));
  // A unit is found by its final routine, which is why passing an init routine below matches
  // nothing.
  loader->RemoveUnit(&final_b); // runs at once, and only once
  loader->RemoveUnit(&init_a);  // never added: nothing runs
  loader->Free();
  // "final b" stands first because RemoveUnit ran it early; Free then runs the rest in reverse
  // order, c before a.
  EXPECT_EQ(gLog, (std::vector<String>{u"init a", u"init b", u"final b", u"final c", u"final a"}));
}

TEST(UnitsLoader, InALibraryWaitsForInitialize) {
  gLog.clear();
  auto* loader = NewObject<TqxUnitsLoader>(true);
  loader->AddUnit(&init_a, &final_a);
  loader->AddUnit(&init_b, &final_b);
  loader->RemoveUnit(&final_a); // not initialized yet: taken out without running
  EXPECT_TRUE(gLog.empty());
  loader->Initialize();
  loader->Finalize();
  loader->Finalize();
  // RemoveUnit took out only the final routine of a, so its init still runs. The second Finalize
  // adds nothing.
  EXPECT_EQ(gLog, (std::vector<String>{u"init a", u"init b", u"final b"}));
  loader->Free();
}

TEST(Units, StartInTableOrderStopInReverseAndUndoAFailedStartUp) {
  gLog.clear();
  {
    TqxUnitsScope outer{{&kUnitA, &kUnitB}};
    // Scopes end in reverse order of declaration, so C is finalized before the outer scope ends.
    TqxUnitsScope inner{{&kUnitB, &kUnitC}}; // B is started already
    EXPECT_TRUE(qxUnitStarted(&kUnitC));
  }
  EXPECT_EQ(gLog, (std::vector<String>{u"init a", u"init b", u"final c", u"final b", u"final a"}));
  EXPECT_FALSE(qxUnitStarted(&kUnitA));

  gLog.clear();
  // Started before the failing call, to show that the clean-up leaves it running.
  TqxUnitsScope outer{{&kUnitB}};
  try {
    qxStartUnits({&kUnitA, &kUnitFails, &kUnitC});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"broken unit");
  }
  // The failing unit and those before it in the call are finalized; earlier ones stay.
  EXPECT_EQ(gLog, (std::vector<String>{u"init b", u"init a", u"init fails", u"final c", u"final a"}));
  EXPECT_EQ(qxStartedUnitCount(), 1u);
}

TEST(PlatformFlags, FollowTheReportedVersion) {
  struct Case {
    DWORD Id, Major, Minor;
    bool Win9x, Win95, NT, Win2000, XP, Vista, Win7;
  };
  // The 10.0 row shows which flags mean one version only: Win7 is false there while XP and Vista
  // stay true. In the same way Win2000 holds for 5.0 but not 5.1, and Win95 for 4.0 but not 4.10.
  const Case cases[] = {
      {2, 6, 1, false, false, true, false, true, true, true},
      {2, 10, 0, false, false, true, false, true, true, false},
      {2, 5, 0, false, false, true, true, false, false, false},
      {2, 5, 1, false, false, true, false, true, false, false},
      {1, 4, 0, true, true, false, false, false, false, false},
      {1, 4, 10, true, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    detail::set_platform_flags(c.Id, c.Major, c.Minor, false);
    SCOPED_TRACE(testing::Message() << c.Id << " " << c.Major << "." << c.Minor);
    EXPECT_EQ(qxPlatformWin9x, c.Win9x);
    EXPECT_EQ(qxPlatformWin95, c.Win95);
    EXPECT_EQ(qxPlatformNT, c.NT);
    EXPECT_EQ(qxPlatformWin2000, c.Win2000);
    EXPECT_EQ(qxPlatformWinXPOrLater, c.XP);
    EXPECT_EQ(qxPlatformVistaOrLater, c.Vista);
    EXPECT_EQ(qxPlatformWin7, c.Win7);
  }
  // The loop leaves the flags of its last row, a Win9x system. Starting the core unit has to set
  // them afresh for the checks below to hold.
  TqxUnitsScope core{{&qxCoreUnit}};
  EXPECT_TRUE(qxPlatformNT && qxPlatformWin7 && qxPlatformVistaOrLater);
  EXPECT_FALSE(qxPlatformWin9x || qxPlatformWow64);
}

TEST(CoreRoutines, ColoursCharactersAndParameters) {
  // Only the bytes 11 and 33 change places; 22 and the top byte AA stay.
  EXPECT_EQ(qxSwapRedBlue(0xAA112233), 0xAA332211u);
  EXPECT_EQ(qxColorToBGRA(0x00112233, 0x80), 0x80332211u);
  // A system colour is first resolved to its actual RGB value, then swapped and given the alpha
  // byte.
  EXPECT_EQ(qxColorToBGRA(clBtnFace, 0xFF), qxSwapRedBlue(ColorToRGB(clBtnFace)) | 0xFF000000u);
  EXPECT_EQ(qxPointToLParam({-1, 2}), MAKELPARAM(0xFFFF, 2));
  // Each coordinate is kept in 16 bits: -300 is stored as 0xFED4 and sign-extended when read back.
  EXPECT_EQ(GET_X_LPARAM(qxPointToLParam({-300, -7})), -300);
  EXPECT_EQ(GET_Y_LPARAM(qxPointToLParam({-300, -7})), -7);
  TqxByteSet digits;
  for (int c = '0'; c <= '9'; ++c) digits.set(c);
  EXPECT_TRUE(qxCharInByteSet(u'7', digits));
  EXPECT_FALSE(qxCharInByteSet(u'a', digits));
  EXPECT_FALSE(qxCharInByteSet(static_cast<WideChar>(0x137), digits)); // only its low byte is a digit
  EXPECT_TRUE(qxCharTypeFlags(u'5') & C1_DIGIT);
  EXPECT_TRUE(qxCharTypeFlags(u'\t') & C1_CNTRL);
  int a = 1, b = 2;
  qxSwapIntegers(a, b);
  // One number checks both variables: after the swap a is 2 and b is 1, giving 21.
  EXPECT_EQ(a * 10 + b, 21);
  EXPECT_EQ(qxLocaleInfo(LOCALE_USER_DEFAULT, 0x7FFF, u"fallback"), u"fallback");
  EXPECT_FALSE(qxLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u"").empty());
}

TEST(CoreRoutines, CodePagesAndVariants) {
  // The two umlaut and sharp s letters take two bytes each in UTF-8, so six bytes become four
  // characters.
  EXPECT_EQ(qxMultiByteToWide("gr\xC3\xBC\xC3\x9F", CP_UTF8), u"grüß");
  EXPECT_EQ(qxMultiByteToWide("abcdef", CP_ACP, 3), u"abc");
  // A count beyond the end of the text is cut to its length.
  EXPECT_EQ(qxMultiByteToWide("abc", CP_ACP, 99), u"abc");
  EXPECT_EQ(qxMultiByteToWide("", CP_UTF8), u"");
  EXPECT_EQ(qxWideToMultiByte(u"grüß", CP_UTF8), "gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(qxWideToMultiByte(u"grüß", CP_UTF8, 2), "gr");

  Variant bytes = VarArrayCreate({0, 3}, varByte);
  const char raw[] = {'\0', '\xFF', 'A', '\x80'};
  // The cast keeps 0xFF at 255; where char is signed, it would otherwise be passed as -1.
  for (int i = 0; i < 4; ++i) bytes.PutElement(i, static_cast<std::uint8_t>(raw[i]));
  // The expected string is built with its length, because the first byte is zero and would end a
  // plain C string.
  EXPECT_EQ(qxVariantAsAnsi(bytes), std::string(raw, 4));
  EXPECT_TRUE(qxVariantIsBinary(bytes));
  EXPECT_EQ(qxVariantAsAnsi(Variant("as is")), "as is");
  EXPECT_EQ(qxVariantAsWide(Variant(u"wide")), u"wide");
  EXPECT_EQ(qxVariantAsString(Variant(42)), u"42");
  EXPECT_TRUE(qxVariantIsBinary(Variant(u"text")));
  EXPECT_FALSE(qxVariantIsBinary(Variant(3.5)));
}

// Arrays of other elements give each element's bytes in turn: texts their own, numbers and truth
// values their low byte, nothing for Null. Nothing raises.
TEST(CoreRoutines, ArraysOfTextsNumbersAndMixedElementsGiveTheirBytes) {
  Variant texts = VarArrayCreate({1, 3}, varOleStr);
  texts.PutElement(1, Variant(u"ab"));
  texts.PutElement(2, Variant(u""));
  texts.PutElement(3, Variant(u"\u00FC"));
  // The empty element adds nothing, and the last one becomes the two UTF-8 bytes C3 BC.
  EXPECT_EQ(qxVariantAsAnsi(texts), "ab\xC3\xBC");
  EXPECT_EQ(qxVariantAsString(texts), u"ab\u00FC");
  EXPECT_TRUE(qxVariantIsBinary(texts));

  Variant shorts = VarArrayCreate({0, 1}, varShortInt);
  shorts.PutElement(0, Variant(-1));
  shorts.PutElement(1, Variant(65));
  // The literal is split because a hex escape takes in every hex digit that follows, so "\xFFA"
  // would be read as one character.
  EXPECT_EQ(qxVariantAsAnsi(shorts), std::string("\xFF") + "A");

  Variant mixed = VarArrayCreate({0, 5}, varVariant);
  mixed.PutElement(0, Variant(0x141));
  mixed.PutElement(1, Variant(u"bc"));
  mixed.PutElement(2, Null());
  mixed.PutElement(3, Variant(68.4));
  mixed.PutElement(4, Variant(1e300));
  mixed.PutElement(5, Variant(true));
  // 0x141 gives its low byte 0x41, "A"; Null gives nothing; 68.4 becomes 68, "D"; 1e300 fits no
  // integer and gives a zero byte; true is -1 as a variant, hence FF.
  EXPECT_EQ(qxVariantAsAnsi(mixed), std::string("Abc") + "D" + '\0' + "\xFF");
}

TEST(CoreRoutines, MemoryAndStreams) {
  auto* block = static_cast<unsigned char*>(qxAllocZeroed(16));
  EXPECT_EQ(block[15], 0);
  // The source comes first and the destination second, the reverse of memmove.
  qxMoveMemory("abcd", block, 4);
  qxMoveMemory(block, block + 1, 4); // overlapping
  // Moving "abcd" up by one leaves the first "a" in place. A plain forward copy would have
  // overwritten its own source and given "aaaaa".
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "aabcd");
  qxZeroFill(block, 16);
  EXPECT_EQ(block[2], 0);
  qxFreeMem(block);
  TMemoryStream stream;
  qxStreamWriteInteger(&stream, -2);
  qxStreamWriteInteger(&stream, 0x01020304);
  // Integers are stored in four bytes, lowest first: -2 is 0xFFFFFFFE and starts with FE.
  const auto* bytes = static_cast<const unsigned char*>(stream.GetMemory());
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8),
            (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  TObject* object = NewObject<TObject>();
  qxFreeAndNilObject(object);
  EXPECT_EQ(object, nullptr);
}

TEST(CoreRoutines, BitmapPixelsRoundTripInEitherRowOrder) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(3, 2);
  EXPECT_EQ(qxBitmapBitsPerPixel(&bitmap), 32);
  std::vector<DWORD> top_down = {1, 2, 3, 4, 5, 6};
  qxWriteBitmapPixels(&bitmap, top_down, true);
  std::vector<DWORD> read;
  ASSERT_TRUE(qxReadBitmapPixels(&bitmap, read, false));
  // The rows are 1 2 3 and 4 5 6; read from the bottom up, the second row comes first.
  EXPECT_EQ(read, (std::vector<DWORD>{4, 5, 6, 1, 2, 3}));
  // The values 1 to 6 leave the top byte of each pixel zero, which counts as no alpha.
  EXPECT_FALSE(qxBitmapUsesAlpha(&bitmap));
  // read is still in bottom-up order, so index 4 is the middle pixel of the top row. Read from the
  // top down below, the same pixel is at index 1.
  read[4] = 0x80000000;
  qxWriteBitmapPixels(&bitmap, read, false);
  EXPECT_TRUE(qxBitmapUsesAlpha(&bitmap));
  ASSERT_TRUE(qxReadBitmapPixels(&bitmap, read, true));
  EXPECT_EQ(read[1], 0x80000000u);
  qxWriteBitmapPixels(&bitmap, {1, 2}, true); // too few pixels: nothing written
  ASSERT_TRUE(qxReadBitmapPixels(&bitmap, read, true));
  EXPECT_EQ(read[0], 1u);

  bitmap.SetPixelFormat(pf24bit);
  EXPECT_EQ(qxBitmapBitsPerPixel(&bitmap), 24);
  // The alpha value written above no longer counts once the format has no alpha byte.
  EXPECT_FALSE(qxBitmapUsesAlpha(&bitmap));
  bitmap.SetPixelFormat(pfDevice);
  EXPECT_EQ(qxBitmapBitsPerPixel(&bitmap), 32); // the screen's depth
  TBitmap empty;
  // A bitmap without a size has no pixels, which is reported by the result.
  EXPECT_FALSE(qxReadBitmapPixels(&empty, read, true));
}
