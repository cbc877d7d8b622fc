/*
 * Tests the ini, registry and stream storages by storing small objects through TkxStorage and
 * restoring them into fresh copies. The ini part starts with the two functions that turn a Variant
 * into text and back, then checks the file's bytes, its versions and what a failed write leaves
 * behind. The registry part also opens the stored keys directly, and the stream part cuts and
 * alters the stored bytes. Each storage is also asked to restore when nothing is stored, which
 * must leave the object as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StorageTestClasses.h"
#include "foundation/kxStorageIni.h"
#include "foundation/kxStorageRegistry.h"
#include "foundation/kxStorageStream.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Rtl.h"

namespace {

// The writer is expected to start a file with these three bytes, the UTF-8 byte order mark. The
// files that the tests write by hand for a restore leave it out, so the reader must manage without
// it.
const std::string kBOM = "\xEF\xBB\xBF";

struct EncodeCase {
  Variant Value;
  const char16_t* Text; // null: not written
};

// Numbers are written bare and strings in quotes, which later tells the text 44100 from the
// number. Inside the quotes a backslash is doubled, a tab becomes \t, CR LF becomes \n, a lone CR
// \r and a lone LF \l, so each kind of line break can come back as it was. Inner quotes are left
// alone. Booleans and null are refused.
TEST(IniStorageValues, EncodesByVariantType) {
  const EncodeCase cases[] = {
      {Variant(-7), u"-7"},
      {Variant(std::int64_t(5000000000)), u"5000000000"},
      {Variant(std::uint8_t(200)), u"200"},
      {Variant(512.5), u"512.5"},
      {Variant(u"44100"), u"\"44100\""},
      {Variant(u"a\\b\r\nc\td"), u"\"a\\\\b\\nc\\td\""},
      {Variant(u"say \"hi\""), u"\"say \"hi\"\""},
      {Variant(u"lone\rcr and\nlf"), u"\"lone\\rcr and\\llf\""},
      {Variant(true), nullptr},
      {Null(), nullptr},
  };
  for (const EncodeCase& c : cases) {
    String text;
    bool written = kx::detail::ini_encode_value(c.Value, text);
    // The result must be true exactly when the case has a text. For a refused value the output
    // string is not looked at.
    EXPECT_EQ(written, c.Text != nullptr) << StringToUTF8(VarToStrDef(c.Value, u"?"));
    if (c.Text) {
      EXPECT_EQ(text, c.Text);
    }
  }
}

// Type is checked beside Value because VarToStr gives the same 80 for an integer and for a text.
struct DecodeCase {
  const char16_t* Text;
  int Version;
  TVarType Type;
  const char16_t* Value;
};

// Versions 1 and 2 undo the escapes. In version 0 the line break is a space, a backslash and n or
// N together, so "one \n two" becomes one, CR LF, and two with its leading space. With -1 or 3 the
// outer quotes come off and the rest stays as it is. A lone quote mark is not a quoted text and is
// kept.
TEST(IniStorageValues, DecodesByTheFilesVersion) {
  // Without quotes the look of the value picks the type: 80 gives an Integer, 5000000000 no longer
  // fits 32 bits and gives an Int64, 512.5 gives a Double. What matches none of them stays text,
  // such as libmp3lame or an empty value.
  const DecodeCase cases[] = {
      {u"\"a\\\\b\\nc\\td\"", 2, varUString, u"a\\b\r\nc\td"},
      {u"\"a\\\\b\\nc\\td\"", 1, varUString, u"a\\b\r\nc\td"},
      {u"\"x\\qy\\\"", 2, varUString,
       u"x\\y"}, // unknown escape: one "\", the letter dropped; a final "\" dropped
      {u"\"lone\\rcr\\llf\"", 2, varUString, u"lone\rcr\nlf"},
      {u"\"one \\n two\\\\n\"", 0, varUString, u"one\r\n two\\n"},
      {u"\"ONE \\N\"", 0, varUString, u"ONE\r\n"},
      {u"\"a\\\\b\\n\"", -1, varUString, u"a\\\\b\\n"}, // no version: as it stands
      {u"\"a\\\\b\\n\"", 3, varUString, u"a\\\\b\\n"},
      {u"\"\"", 2, varUString, u""},
      {u"\"", 2, varUString, u"\""},
      {u"80", 2, varInteger, u"80"},
      {u"-5", 2, varInteger, u"-5"},
      {u"5000000000", 2, varInt64, u"5000000000"},
      {u"-9223372036854775808", 2, varInt64, u"-9223372036854775808"},
      {u"512.5", 2, varDouble, u"512.5"},
      {u"512,5", 2, varUString, u"512,5"},
      {u"", 2, varUString, u""},
      {u"libmp3lame", 2, varUString, u"libmp3lame"},
  };
  for (const DecodeCase& c : cases) {
    Variant value = kx::detail::ini_decode_value(c.Text, c.Version);
    EXPECT_EQ(value.VarType(), c.Type) << StringToUTF8(c.Text) << " v" << c.Version;
    EXPECT_EQ(VarToStr(value), c.Value) << StringToUTF8(c.Text) << " v" << c.Version;
  }
  // The month comes first here, since 25 can only be a day. Just the type is checked.
  Variant date = kx::detail::ini_decode_value(u"12/25/2024", 2);
  EXPECT_EQ(date.VarType(), varDate);
}

class IniStorage : public ::testing::Test {
protected:
  // FormatSettings is global and decides how floats are written. It is reset before each test and
  // again afterwards, so the test that sets a decimal comma does not affect later ones, even if it
  // stops halfway.
  IniStorage() : FFile(FFolder.Name("store.ini")) { FormatSettings = TFormatSettings::Invariant(); }
  ~IniStorage() override { FormatSettings = TFormatSettings::Invariant(); }
  // Must stay ahead of FFile: members are built in the order they are declared, and the path in
  // FFile comes from FFolder.
  TTestFolder FFolder;
  String FFile;
};

// Pins down the format itself, which a round trip cannot do, because reader and writer could
// change together. Lines end in CR LF, an empty line closes each section, and the section title
// joins the object's name and class. An object without a name goes under Object.
TEST_F(IniStorage, WritesTheLayoutByteForByte) {
  TTestPlain plain;
  plain.Count = 3;
  plain.Title = u"a\\b";
  TkxStorage storage(FFile);
  storage.StoreToIni(&plain);
  EXPECT_EQ(FFolder.Read("store.ini"),
            kBOM + "[Main]\r\nVersion=2\r\n\r\n"
                   "[Object: TTestPlain]\r\n=\r\nCount=3\r\nTitle=\"a\\\\b\"\r\n\r\n");
}

TEST_F(IniStorage, AnObjectTreeRoundTripsThroughTheFile) {
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->SetName(u"root");
  node->Count = -3;
  node->Ratio = 0.125;
  // Holds what the encoder escapes, apart from a lone CR, and also quotes, which it does not
  // escape.
  node->Title = u"tab\there\r\nline two \\ \"q\" lone\nlf";
  node->Shape = tsTriangle;
  node->Shapes = {tsSquare, tsTriangle};
  node->Enabled = true;
  // A detour through a double would round this value, so it shows that the number stays an integer
  // all the way.
  node->Big = INT64_MIN + 1;
  node->Font->Size = 14;
  for (const char16_t* caption : {u"first", u"second"})
    static_cast<TTestColumn*>(node->Columns->Add())->Caption = caption;
  TkxStorage storage(FFile);
  // The first mode has Font and Columns stored as objects. The second lets the restore add the two
  // columns, as the copy starts with none.
  storage.SetModes({smSavePublishedClassProperties, smChildrenCreating});
  storage.StoreToIni(node);

  TComponent other_owner(nullptr);
  auto* copy = NewObject<TTestNode>(&other_owner);
  // The name is part of the section title, so the copy needs the same one to find its data.
  copy->SetName(u"root");
  storage.RestoreFromIni(copy);
  EXPECT_EQ(copy->Count, -3);
  EXPECT_EQ(copy->Ratio, 0.125);
  EXPECT_EQ(copy->Title, node->Title);
  EXPECT_EQ(copy->Shape, tsTriangle);
  EXPECT_EQ(copy->Shapes, (TTestShapes{tsSquare, tsTriangle}));
  EXPECT_TRUE(copy->Enabled);
  EXPECT_EQ(copy->Big, INT64_MIN + 1);
  EXPECT_EQ(copy->Font->Size, 14);
  ASSERT_EQ(copy->Columns->GetCount(), 2);
  EXPECT_EQ(static_cast<TTestColumn*>(copy->Columns->GetItem(1))->Caption, u"second");
}

TEST_F(IniStorage, ATextThatLooksLikeANumberStaysText) {
  TTestPlain plain;
  plain.Title = u"44100";
  TkxStorage storage(FFile);
  storage.StoreToIni(&plain);
  EXPECT_NE(FFolder.Read("store.ini").find("Title=\"44100\"\r\n"), std::string::npos);
  // Reading through the reader directly shows the Variant before a property converts it. Name and
  // class together select the section [Object: TTestPlain].
  TkxIniFileReader reader(FFile);
  reader.BeginReading();
  Variant value = reader.ReadProperty(u"Object", u"TTestPlain", u"Title");
  EXPECT_EQ(value.VarType(), varUString);
  EXPECT_EQ(VarToStr(value), u"44100");
}

TEST_F(IniStorage, AFloatWrittenWithADecimalCommaComesBackThroughTheProperty) {
  // The comma stays set for both the store and the restore: 512,5 is written bare, and the
  // property must still get 512.5 back.
  FormatSettings.DecimalSeparator = u',';
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->Ratio = 512.5;
  TkxStorage storage(FFile);
  storage.StoreToIni(node);
  EXPECT_NE(FFolder.Read("store.ini").find("Ratio=512,5\r\n"), std::string::npos);
  auto* copy = NewObject<TTestNode>(&owner);
  storage.RestoreFromIni(copy);
  EXPECT_EQ(copy->Ratio, 512.5);
}

// The file holds a\\b\n between the quotes. Versions 1 and 2 turn that into a\b followed by CR LF.
// With version 0, with no Version line or with no [Main] section, the text comes through
// unchanged, only without its outer quotes.
TEST_F(IniStorage, QuotedTextIsDecodedByTheVersionInMain) {
  struct Case {
    const char* Main;
    const char16_t* Title;
  };
  const Case cases[] = {
      {"[Main]\r\nVersion=2\r\n", u"a\\b\r\n"},
      {"[Main]\r\nVersion=1\r\n", u"a\\b\r\n"},
      {"[Main]\r\nVersion=0\r\n", u"a\\\\b\\n"},
      {"[Main]\r\n", u"a\\\\b\\n"},
      {"", u"a\\\\b\\n"},
  };
  for (const Case& c : cases) {
    FFolder.Write("store.ini", std::string(c.Main) + "[Object: TTestPlain]\r\nTitle=\"a\\\\b\\n\"\r\n");
    // A new object for each case, so that a title left from the case before cannot satisfy the
    // check.
    TTestPlain plain;
    TkxStorage(FFile).RestoreFromIni(&plain);
    EXPECT_EQ(plain.Title, c.Title) << c.Main;
  }
}

TEST_F(IniStorage, ReCreateDropsSectionsNoLongerStoredWithoutItTheyStay) {
  // The store writes no Old section itself, so Old shows what happens to sections it does not
  // touch: kept without recreate, gone with it. That is why the result of the search is compared
  // with !recreate.
  for (bool recreate : {false, true}) {
    FFolder.Write("store.ini", "[Old: TTestPlain]\r\nCount=1\r\n");
    TTestPlain plain;
    TkxStorage storage(FFile);
    storage.SetReCreate(recreate);
    storage.StoreToIni(&plain);
    EXPECT_EQ(FFolder.Read("store.ini").find("[Old: TTestPlain]") != std::string::npos, !recreate);
  }
}

TEST_F(IniStorage, AMissingFileRestoresNothing) {
  TTestPlain plain;
  plain.Count = 4;
  TkxIniFileReader reader(FFile);
  // A file that is not there is no error: the reader says it cannot read, the restore returns
  // quietly, and Count keeps its 4.
  EXPECT_FALSE(reader.CanReadStorage());
  TkxStorage(FFile).RestoreFromIni(&plain);
  EXPECT_EQ(plain.Count, 4);
}

TEST_F(IniStorage, AFailedWriteLeavesThePreviousFileAndReachesTheCaller) {
  const std::string previous =
      kBOM + "[Main]\r\nVersion=2\r\n\r\n[Object: TTestPlain]\r\n=\r\nCount=1\r\n\r\n";
  FFolder.Write("store.ini", previous);
  TTestPlain plain;
  plain.Count = 2;
  // The hook runs before the new file is renamed over the old one, so throwing here imitates a
  // write that fails while the previous file is still in place.
  kx::detail::atomic_write_before_rename = [](const std::string&) { throw EWriteError(u"disk full"); };
  EXPECT_THROW(TkxStorage(FFile).StoreToIni(&plain), EWriteError);
  // The hook is global and would make later writes throw as well. EXPECT_THROW does not leave the
  // test when it fails, so this reset is reached either way.
  kx::detail::atomic_write_before_rename = nullptr;
  EXPECT_EQ(FFolder.Read("store.ini"), previous);

  // A folder that does not exist: the platform's file error, and no file.
  TkxStorage elsewhere(FFolder.Name("missing/store.ini"));
  EXPECT_THROW(elsewhere.StoreToIni(&plain), EStreamError);
}

TEST_F(IniStorage, ACorruptFileRaisesTheConversionErrorsWithoutCrashing) {
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->SetName(u"n");
  // An element the enumeration does not have fails in the property conversion, while the text
  // "many" for an integer below fails in the Variant conversion, hence the two error types.
  FFolder.Write("store.ini", "[Main]\r\nVersion=2\r\n[n: TTestNode]\r\nShape=\"tsOval\"\r\n");
  EXPECT_THROW(TkxStorage(FFile).RestoreFromIni(node), EPropertyConvertError);
  FFolder.Write("store.ini", "[Main]\r\nVersion=2\r\n[n: TTestNode]\r\nCount=\"many\"\r\n");
  EXPECT_THROW(TkxStorage(FFile).RestoreFromIni(node), EVariantError);
  std::string noise;
  // 7919 is odd, so each run of 256 steps gives every byte value once, and the 4096 bytes hold
  // each value 16 times, zeros and line breaks included. The noise is the same in every run.
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  FFolder.Write("store.ini", "[n: TTestNode]\r\n" + noise);
  // A quiet restore and an exception of the library's own are both accepted. Another kind of
  // exception would escape and fail the test.
  try {
    TkxStorage(FFile).RestoreFromIni(node);
  } catch (const Exception&) {
  }
}

// --- registry -----------------------------------------------------------------------------------

class RegistryStorage : public ::testing::Test {
protected:
  // Declared first because FRegistry is built from it and must be destroyed before it. The
  // registry's contents lie in this folder, in a file named registry.
  TTestFolder FFolder;
  TTestRegistry FRegistry{FFolder};
};

TEST_F(RegistryStorage, AnObjectTreeRoundTripsUnderTheStorageKey) {
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->SetName(u"root");
  node->Count = 21;
  node->Ratio = -1.5;
  node->Title = u"\"quoted\" text";
  node->Enabled = true;
  // 3 times 2^33 is 25769803776, which does not fit in 32 bits.
  node->Big = std::int64_t(3) << 33;
  // After the restore only the value 2.5 is checked, not whether the Variant is still a Currency.
  node->Data = Variant(Currency(2.5));
  node->Font->Size = 9;
  static_cast<TTestColumn*>(node->Columns->Add())->Caption = u"only";
  TkxStorage storage(u"Software\\Test\\Store");
  storage.SetModes({smSavePublishedClassProperties, smChildrenCreating});
  storage.StoreToRegistry(node);

  TRegistry registry;
  // Nested objects become nested keys, a collection item goes under its index, and the class name
  // has a subkey of its own, [ClassName].
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"\\Software\\Test\\Store\\root\\Columns\\0\\[ClassName]"));
  EXPECT_EQ(registry.ReadString(u"ClassName"), u"TTestColumn");
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"\\Software\\Test\\Store\\root"));
  // The writer puts one pair of quotes around the text and leaves the inner ones, so the stored
  // value starts with two. The restore takes off only the outer pair.
  EXPECT_EQ(registry.ReadString(u"Title"), u"\"\"quoted\" text\"");
  EXPECT_EQ(registry.ReadInteger(u"Count"), 21);

  TComponent other_owner(nullptr);
  auto* copy = NewObject<TTestNode>(&other_owner);
  copy->SetName(u"root");
  storage.RestoreFromRegistry(copy);
  EXPECT_EQ(copy->Count, 21);
  EXPECT_EQ(copy->Ratio, -1.5);
  EXPECT_EQ(copy->Title, u"\"quoted\" text");
  EXPECT_TRUE(copy->Enabled);
  EXPECT_EQ(copy->Big, std::int64_t(3) << 33);
  EXPECT_EQ(copy->Data.AsDouble(), 2.5);
  EXPECT_EQ(copy->Font->Size, 9);
  ASSERT_EQ(copy->Columns->GetCount(), 1);
  EXPECT_EQ(static_cast<TTestColumn*>(copy->Columns->GetItem(0))->Caption, u"only");
}

TEST_F(RegistryStorage, ReCreateDeletesTheStorageKeyFirst) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"\\Store\\Stale", true));
  }
  TTestPlain plain;
  // SetReCreate is not called: with its default settings the storage removes the old key, Stale
  // included, before it writes.
  TkxStorage(u"Store").StoreToRegistry(&plain);
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(u"\\Store\\Stale"));
  EXPECT_TRUE(registry.KeyExists(u"\\Store\\Object\\[ClassName]"));
}

TEST_F(RegistryStorage, AKeyThatCannotBeOpenedYieldsNothingACorruptRegistryRaises) {
  TTestPlain plain;
  plain.Count = 6;
  // A key that does not exist counts as nothing stored, so Count keeps its 6.
  TkxStorage(u"Nowhere").RestoreFromRegistry(&plain);
  EXPECT_EQ(plain.Count, 6);
  FFolder.Write("registry", "not a registry at all");
  // Makes the registry read its file again; contents it still held in memory would hide the damage
  // just written.
  kx::detail::registry_forget_cache();
  EXPECT_THROW(TkxStorage(u"Store").StoreToRegistry(&plain), ERegistryException);
}

// --- stream -------------------------------------------------------------------------------------

TEST(StreamStorage, AnObjectTreeRoundTripsAndWalksFollowOneAnother) {
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->SetName(u"root");
  node->Count = 300000;
  // 0.1 has no exact binary form, so the equality check below holds only if the double survives
  // without rounding.
  node->Ratio = 0.1;
  node->Title = u"\u00e9t\u00e9";
  node->Enabled = true;
  node->Big = -(std::int64_t(1) << 50);
  // The stream keeps the Variant's own type: 200 must come back as varByte and not as a wider
  // integer.
  node->Data = Variant(std::uint8_t(200));
  node->Font->Name = u"Mono";
  static_cast<TTestColumn*>(node->Columns->Add())->Width = 7;
  TTestPlain plain;
  plain.Count = 8;
  TMemoryStream stream;
  TkxStorage storage(&stream);
  storage.SetModes({smSavePublishedClassProperties, smChildrenCreating});
  storage.StoreToStream(node);
  storage.StoreToStream(&plain);

  // Writing left the position at the end of the stream, so it is moved back before reading.
  stream.SetPosition(0);
  TComponent other_owner(nullptr);
  auto* copy = NewObject<TTestNode>(&other_owner);
  copy->SetName(u"root");
  TTestPlain plain_copy;
  // One reader serves both restores, in the order the objects were stored. The second walk begins
  // where the first stopped, and the position check at the end shows that the two together used up
  // the stream.
  TkxStreamReader reader(u"", &stream);
  storage.RestoreWithExistingReader(copy, &reader);
  storage.RestoreWithExistingReader(&plain_copy, &reader);
  EXPECT_EQ(copy->Count, 300000);
  EXPECT_EQ(copy->Ratio, 0.1);
  EXPECT_EQ(copy->Title, u"\u00e9t\u00e9");
  EXPECT_TRUE(copy->Enabled);
  EXPECT_EQ(copy->Big, -(std::int64_t(1) << 50));
  EXPECT_EQ(copy->Data.VarType(), varByte);
  EXPECT_EQ(copy->Data.AsInteger(), 200);
  EXPECT_EQ(copy->Font->Name, u"Mono");
  ASSERT_EQ(copy->Columns->GetCount(), 1);
  EXPECT_EQ(static_cast<TTestColumn*>(copy->Columns->GetItem(0))->Width, 7);
  EXPECT_EQ(plain_copy.Count, 8);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

TEST(StreamStorage, ATruncatedOrForeignStreamRaisesTheReadErrorWhenTheWalkBegins) {
  TComponent owner(nullptr);
  auto* node = NewObject<TTestNode>(&owner);
  node->Title = u"some text";
  node->Font->Size = 3;
  TMemoryStream full;
  TkxStorage writer_storage(&full);
  writer_storage.SetModes({smSavePublishedClassProperties});
  writer_storage.StoreToStream(node);
  auto* bytes = static_cast<const std::uint8_t*>(full.GetMemory());
  // Cuts the stream at each length from 1 to one byte short of the whole. Length 0 is left out
  // because an empty stream is not an error. Title must still be empty each time, so the damage is
  // noticed before that property is set.
  for (std::int64_t size = 1; size < full.GetSize(); ++size) {
    TMemoryStream part;
    part.WriteBuffer(bytes, size);
    part.SetPosition(0);
    TTestNode target(nullptr);
    TkxStorage storage(&part);
    EXPECT_THROW(storage.RestoreFromStream(&target), EReadError) << size;
    EXPECT_EQ(target.Title, u"") << size;
  }
  // A date no calendar has is not written, so what is written reads back; one found in a stream
  // is damage.
  for (double date : {45000.5, -693594.0, 2958466.0, 1e300}) {
    // Of the four values only 45000.5 counts as a date. With the others Data is left out of the
    // stream: Title still comes back, and the restored Data stays empty.
    node->Data = Variant::FromDate(date);
    TMemoryStream dated;
    TkxStorage(&dated).StoreToStream(node);
    dated.SetPosition(0);
    TTestNode restored(nullptr);
    TkxStorage(&dated).RestoreFromStream(&restored);
    EXPECT_EQ(restored.Title, u"some text") << date;
    EXPECT_EQ(VarIsEmpty(restored.Data), date != 45000.5) << date;
    if (date != 45000.5) continue;
    // The day moved past the calendar's end in the stream's bytes.
    std::string bytes(static_cast<const char*>(dated.GetMemory()), std::size_t(dated.GetSize()));
    double stored = 45000.5, damaged = 2958466.0;
    // Finds the date by its eight raw bytes as they lie in memory. The replacement has the same
    // length, so nothing behind it shifts and the impossible day is the only damage.
    std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&stored), 8));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 8, std::string(reinterpret_cast<const char*>(&damaged), 8));
    TMemoryStream broken;
    broken.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    broken.SetPosition(0);
    EXPECT_THROW(TkxStorage(&broken).RestoreFromStream(&restored), EReadError);
  }

  TMemoryStream foreign;
  // These opening bytes are the signature of a zip archive, so the stream stands for a file of
  // another format and not for one cut short.
  const std::string zip = "PK\x03\x04 not ours";
  foreign.WriteBuffer(zip.data(), static_cast<std::int64_t>(zip.size()));
  foreign.SetPosition(0);
  TTestPlain plain;
  EXPECT_THROW(TkxStorage(&foreign).RestoreFromStream(&plain), EReadError);
}

TEST(StreamStorage, AnEmptyStreamIsNotReadAndNoStreamIsNotWritten) {
  TMemoryStream empty;
  TTestPlain plain;
  plain.Count = 1;
  // No bytes at all means that nothing was stored, so there is no error and Count stays 1. A
  // single byte of a real stream already raises, as the test of cut streams shows.
  TkxStorage(&empty).RestoreFromStream(&plain);
  EXPECT_EQ(plain.Count, 1);
  TkxStreamWriter writer(u"", true, nullptr);
  EXPECT_FALSE(writer.CanWriteStorage());
  TkxStorage(u"").StoreToStream(&plain); // nothing to write to: nothing happens
}

} // namespace
