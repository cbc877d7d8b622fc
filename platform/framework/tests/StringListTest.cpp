/*
 * Exercises TStringList in memory and through files, the file replacement behind SaveToFile, and
 * the memory, string and file streams. The list tests compare whole contents through one helper,
 * while the file tests each work in a TTempFolder, and those that save compare raw bytes, so marks
 * and line breaks count. Two AtomicWrite tests step into a save through the global hook
 * kx::detail::atomic_write_before_rename and must set it back to null, because later saves in the
 * process would run it too. One test forks, mounts a file system in the child and gets the outcome
 * back as text over a pipe.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestFiles.h"
#include "platform/framework/Streams.h"
#include "platform/framework/StringList.h"
#include "platform/rtl/AtomicFile.h"

namespace {

// Flattens the list so that a single EXPECT_EQ checks count, order and text together.
std::vector<String> lines(const TStrings& AList) {
  std::vector<String> result;
  for (int i = 0; i < AList.GetCount(); ++i) result.push_back(AList.Get(i));
  return result;
}

TEST(StringList, SortedListsWithDuplicatesAndCase) {
  TStringList list;
  list.SetSorted(true);
  // Four adds leave three items: without regard to case "apple" equals "Apple", so it is dropped
  // and the spelling that came first stays.
  for (const char16_t* s : {u"pear", u"Apple", u"apple", u"banana"}) list.Add(s);
  EXPECT_EQ(lines(list), (std::vector<String>{u"Apple", u"banana", u"pear"})); // dupIgnore, no case
  EXPECT_EQ(list.IndexOf(u"PEAR"), 2);
  // A sorted list chooses positions itself, so inserting at a given index is refused.
  EXPECT_THROW(list.Insert(0, u"x"), EStringListError);

  list.SetDuplicates(dupError);
  try {
    // The list holds "banana", which equals this text as long as case is ignored.
    list.Add(u"BANANA");
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), u"String list does not allow duplicates");
  }
  list.SetDuplicates(dupAccept);
  list.Add(u"banana");
  EXPECT_EQ(list.GetCount(), 4);

  // From here the two spellings are different items, so the add brings a fifth item and IndexOf
  // tells them apart.
  list.SetCaseSensitive(true);
  list.Add(u"apple");
  EXPECT_EQ(list.IndexOf(u"apple"), 0); // lower case first among equals
  EXPECT_EQ(list.IndexOf(u"Apple"), 1);

  TStringList custom;
  custom.SetCommaText(u"bb,a,ccc");
  // The comparison gets two indexes, not strings, and must look the items up itself. A negative
  // result puts A first, so the lengths 2, 1, 3 end up as 1, 2, 3.
  custom.CustomSort(
      [](TStringList* L, int A, int B) { return int(L->Get(A).size()) - int(L->Get(B).size()); });
  EXPECT_EQ(lines(custom), (std::vector<String>{u"a", u"bb", u"ccc"}));
}

TEST(StringList, TextCommaDelimitedAndNameValues) {
  TStringList list;
  // All three break forms are mixed in one text. GetText writes CR LF after every item, so "four"
  // gains a break that the input did not have.
  list.SetText(u"one\r\ntwo\nthree\rfour");
  EXPECT_EQ(lines(list), (std::vector<String>{u"one", u"two", u"three", u"four"}));
  EXPECT_EQ(list.GetText(), u"one\r\ntwo\r\nthree\r\nfour\r\n");
  // A break ends a line and does not start another: two breaks give two items, the second one
  // empty, and not three.
  list.SetText(u"a\r\n\r\n");
  EXPECT_EQ(lines(list), (std::vector<String>{u"a", u""}));

  // Each case is parsed and then written back; back differs from text where the input used a form
  // that the writer does not produce, such as a blank as separator.
  struct Case {
    const char16_t* text;
    std::vector<String> items;
    const char16_t* back;
  };
  // A blank separates like a comma unless it is quoted, and a doubled quote inside quotes stands
  // for one. A trailing comma adds an empty item. Blanks alone give no item while an empty pair of
  // quotes gives one, so a single empty item has to be written back quoted to stay distinct from
  // an empty list.
  const Case cases[] = {
      {u"a,b c,\"d,e\"", {u"a", u"b", u"c", u"d,e"}, u"a,b,c,\"d,e\""},
      {u"\"say \"\"hi\"\"\",x", {u"say \"hi\"", u"x"}, u"\"say \"\"hi\"\"\",x"},
      {u"a,", {u"a", u""}, u"a,"},
      {u"  ", {}, u""},
      {u"\"\"", {u""}, u"\"\""},
  };
  for (const auto& c : cases) {
    list.SetCommaText(c.text);
    EXPECT_EQ(lines(list), c.items) << StringToUTF8(c.text);
    EXPECT_EQ(list.GetCommaText(), c.back) << StringToUTF8(c.text);
  }

  // The text ends at a null character, as it did for the platform's null-terminated parser.
  list.SetCommaText(String(u"w\0x,y", 5));
  EXPECT_EQ(lines(list), std::vector<String>{u"w"});

  list.SetDelimiter(u'|');
  // With a strict delimiter a blank is ordinary text, so "a b|c" gives two items instead of three.
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(u"a b|c");
  EXPECT_EQ(lines(list), (std::vector<String>{u"a b", u"c"}));

  list.Clear();
  // Setting a name that is not there adds a "Key=1" line.
  list.SetValue(u"Key", u"1");
  list.Add(u"other=2");
  EXPECT_EQ(list.GetValue(u"KEY"), u"1");
  EXPECT_EQ(list.GetName(1), u"other");
  EXPECT_EQ(list.GetValueFromIndex(1), u"2");
  // The name is matched without regard to case, but the whole line is replaced, so it takes on the
  // new spelling "key".
  list.SetValue(u"key", u"3");
  EXPECT_EQ(list.Get(0), u"key=3");
  // Setting an empty value removes the line instead of leaving "key=" behind.
  list.SetValue(u"key", u"");
  EXPECT_EQ(lines(list), std::vector<String>{u"other=2"});
}

TEST(StringList, ChangeEventsAreBatchedByUpdates) {
  TStringList list;
  int changes = 0, changing = 0;
  list.SetOnChange([&](TObject*) { ++changes; });
  list.SetOnChanging([&](TObject*) { ++changing; });
  list.Add(u"a");
  EXPECT_EQ(changes, 1);
  // Both counters end at 2: one event for the single add above and one for the two adds inside the
  // update.
  list.BeginUpdate();
  list.Add(u"b");
  list.Add(u"c");
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(changing, 2);
}

TEST(StringList, OwnedObjectsAreFreedOnDelete) {
  // The count lives outside the object so that it can still be read once the object is gone.
  struct TFlagged : TObject {
    int* Count;
    explicit TFlagged(int* ACount) : Count(ACount) {}
    ~TFlagged() override { ++*Count; }
  };
  int freed = 0;
  {
    TStringList list(true);
    list.AddObject(u"a", new TFlagged(&freed));
    list.AddObject(u"b", new TFlagged(&freed));
    // Moving an item has to carry its object along; freeing it on the way would show up as a count
    // of 1.
    list.Move(0, 1);
    EXPECT_EQ(freed, 0);
    list.Delete(0);
    EXPECT_EQ(freed, 1);
  }
  // The list has gone out of scope by now and freed the object it still held.
  EXPECT_EQ(freed, 2);
}

// Every encoding with every line break form reads back the same lines.
TEST(StringListFile, LoadsEveryEncodingAndLineBreak) {
  TTempFolder folder;
  // The empty third line would be lost by a reader that merges adjacent breaks, and the accented
  // and Japanese text would be garbled by a wrong choice of encoding.
  const std::vector<String> expected = {u"na\u00efve", u"\u65e5\u672c", u"", u"last"};
  const char* breaks[] = {"\r\n", "\n", "\r"};
  struct Form {
    const char* name;
    std::string mark;
    TEncoding* encoding;
  };
  const Form forms[] = {{"utf8", "\xEF\xBB\xBF", TEncoding::UTF8()},
                        {"utf16le", "\xFF\xFE", TEncoding::Unicode()},
                        {"utf16be", "\xFE\xFF", TEncoding::BigEndianUnicode()},
                        {"ansi", "", TEncoding::Default()}};
  for (const auto& form : forms)
    for (const char* lb : breaks) {
      String text;
      // The last line gets a break as well, so four breaks must read back as four lines and not
      // five.
      for (const auto& line : expected) text += line + UTF8ToString(lb);
      TBytes body = form.encoding->GetBytes(text);
      // GetBytes gives the text alone, so the mark is put in front by hand; the "ansi" form has
      // none and must be recognised without it.
      folder.Write("in.txt", form.mark + std::string(body.begin(), body.end()));
      TStringList list;
      list.LoadFromFile(folder.Name("in.txt"));
      // The break is reported as its two character codes: 1310 for CR LF, 100 for LF and 130 for
      // CR. Reading lb[1] stays in bounds for the one-character forms because it is the
      // terminating null.
      EXPECT_EQ(lines(list), expected) << form.name << " " << int(lb[0]) << int(lb[1]);
      // This compares pointers: the list must report the same shared encoding object that the form
      // names.
      EXPECT_EQ(list.GetEncoding(), form.encoding) << form.name;
    }
  // Without a mark, a byte that is not UTF-8 reads as the Latin-1 character.
  folder.Write("latin.txt", "caf\xe9");
  TStringList list;
  list.LoadFromFile(folder.Name("latin.txt"));
  EXPECT_EQ(lines(list), std::vector<String>{u"caf\u00e9"});
}

TEST(StringListFile, SavesUtf8ByteExactly) {
  TTempFolder folder;
  TStringList list;
  // An empty list still writes the three bytes of the mark.
  list.SaveToFile(folder.Name("empty.ipt"), TEncoding::UTF8());
  EXPECT_EQ(folder.Read("empty.ipt"), "\xEF\xBB\xBF");
  list.Add(u"a|b");
  list.Add(u"\u00e9");
  list.Add(u"");
  list.SaveToFile(folder.Name("rows.ipt"), TEncoding::UTF8());
  // The literal is split after the mark because a hex escape takes every hex digit that follows,
  // and the "a" would become part of \xBF.
  EXPECT_EQ(folder.Read("rows.ipt"), "\xEF\xBB\xBF"
                                     "a|b\r\n\xC3\xA9\r\n\r\n");
  list.SaveToFile(folder.Name("wide.txt"), TEncoding::Unicode());
  // The length is given because the text is full of null bytes: 2 for the mark, 10 for "a|b" with
  // its break, 6 for the accented letter with its break and 4 for the empty line with its break
  // make 22.
  EXPECT_EQ(folder.Read("wide.txt"), std::string("\xFF\xFE"
                                                 "a\0|\0b\0\r\0\n\0\xE9\0\r\0\n\0\r\0\n\0",
                                                 22));
  EXPECT_EQ(folder.Count(), 3u); // no temporary files left
}

TEST(StringListFile, ContentsStayWhenLoadingFails) {
  TTempFolder folder;
  TStringList list;
  list.Add(u"kept");
  try {
    // The list must not have been emptied by the time the file turns out to be missing.
    list.LoadFromFile(folder.Name("missing.txt"));
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(u"Cannot open file \""), String::npos);
  }
  EXPECT_EQ(lines(list), std::vector<String>{u"kept"});
}

TEST(AtomicWrite, CrashBeforeRenameLeavesOldFileWhole) {
  TTempFolder folder;
  folder.Write("data.txt", "old contents");
  TStringList list;
  list.Add(u"new contents");
  // Throwing here stops the save short of the rename, as a crash at that point would.
  kx::detail::atomic_write_before_rename = [](const std::string&) { throw EAbort(u"crash"); };
  EXPECT_THROW(list.SaveToFile(folder.Name("data.txt"), TEncoding::UTF8()), EAbort);
  // The hook is global; left in place, it would make the save further down throw as well.
  kx::detail::atomic_write_before_rename = nullptr;
  EXPECT_EQ(folder.Read("data.txt"), "old contents");
  // A count of one shows that the interrupted save also removed its temporary file.
  EXPECT_EQ(folder.Count(), 1u);
  // A folder that does not exist cannot take the file; nothing is created.
  EXPECT_THROW(list.SaveToFile(folder.Name("no/such/data.txt")), EFCreateError);
  list.SaveToFile(folder.Name("data.txt"));
  EXPECT_EQ(folder.Read("data.txt"), "new contents\r\n");
  // A read-only file in a writable folder is refused, as writing it in place would be.
  std::filesystem::permissions(folder.Path("data.txt"), std::filesystem::perms::owner_read);
  // The extra line makes the data differ from the file, so the refusal below concerns a real
  // change.
  list.Add(u"more");
  EXPECT_THROW(list.SaveToFile(folder.Name("data.txt")), EFCreateError);
  EXPECT_EQ(folder.Read("data.txt"), "new contents\r\n");
  EXPECT_EQ(folder.Count(), 1u);
}

// Saving what the file already holds leaves it alone; any other bytes, even as many, replace it,
// and a read-only file is refused either way.
TEST(AtomicWrite, AFileThatHoldsTheDataIsNotWrittenAgain) {
  TTempFolder folder;
  // Being static, the counter can be used in the hook without a capture. It is set to zero on
  // entry because its value outlives one run of the test.
  static int renames;
  renames = 0;
  kx::detail::atomic_write_before_rename = [](const std::string&) { ++renames; };
  // A rename puts a different file under the name, so an unchanged inode number shows that the
  // file was left in place.
  auto inode = [&] {
    struct stat info {};
    ::stat(folder.Path("data.txt").c_str(), &info);
    return info.st_ino;
  };
  TStringList list;
  list.Add(u"line one");
  list.SaveToFile(folder.Name("data.txt"));
  const auto first = inode();
  list.SaveToFile(folder.Name("data.txt"));
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(inode(), first);
  // "line two" is exactly as long as "line one", so comparing sizes alone would miss the change.
  list.Put(0, u"line two");
  list.SaveToFile(folder.Name("data.txt"));
  EXPECT_EQ(renames, 2);
  EXPECT_EQ(folder.Read("data.txt"), "line two\r\n");
  list.Clear();
  list.SaveToFile(folder.Name("data.txt"));
  EXPECT_EQ(folder.Read("data.txt"), "");
  // The save before this one made the third rename. Now an empty list meets an empty file, and the
  // count stays at 3.
  list.SaveToFile(folder.Name("data.txt"));
  EXPECT_EQ(renames, 3);
  kx::detail::atomic_write_before_rename = nullptr;
  std::filesystem::permissions(folder.Path("data.txt"), std::filesystem::perms::owner_read);
  // The list is still empty and equals the file, so the refusal cannot come from having something
  // new to write.
  EXPECT_THROW(list.SaveToFile(folder.Name("data.txt")), EFCreateError);
  EXPECT_EQ(folder.Count(), 1u);
}

// A read-only file system refuses a file for what it is, not as a matter of permission: a file
// that is there and one that would be new. The file system is mounted read-only in a mount
// namespace of a child process, so nothing outside the test sees it.
TEST(AtomicWrite, AReadOnlyFileSystemIsNamedAsSuch) {
  TTempFolder folder;
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    // Sends the text and ends the child, so it never returns to its caller. It uses _exit so that
    // the child runs no destructors: that of the folder would delete files the parent still owns.
    auto answer = [&](const std::string& AText) {
      if (::write(channel[1], AText.data(), AText.size()) < 0) ::_exit(2);
      ::_exit(0);
    };
    const std::string place = folder.Path("");
    // A mount namespace alone needs privileges. Together with a new user namespace an ordinary
    // user may get one, unless the system forbids that too.
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      answer("skip: no mount namespace may be made here");
    // The mounts are made private first, since a shared root would pass the tmpfs on to the
    // parent's namespace. The tmpfs then covers the test folder for the child only.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", place.c_str(), "tmpfs", 0, nullptr) != 0)
      answer("skip: no file system may be mounted here");
    // The old file has to be written before the remount, after which nothing can be created.
    folder.Write("old.txt", "old");
    if (::mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      answer("skip: the file system may not be made read-only here");
    std::string told;
    // The try block is the loop body, so a refusal of the first name does not keep the second from
    // being tried.
    for (const char* name : {"old.txt", "new.txt"}) try {
        TStringList list;
        list.Add(u"new");
        list.SaveToFile(folder.Name(name));
        told += "written\n";
      } catch (const Exception& e) {
        told += StringToUTF8(e.Message()) + "\n";
      }
    answer(told);
  }
  ::close(channel[1]);
  std::string told;
  char buffer[512];
  // Reads until the child has exited. The parent's own write end had to be closed first, or the
  // pipe would never report its end.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) told.append(buffer, std::size_t(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (told.starts_with("skip: ")) GTEST_SKIP() << told.substr(6);
  EXPECT_EQ(told, "Cannot create file \"" + folder.Path("old.txt") + "\". Read-only file system\n" +
                      "Cannot create file \"" + folder.Path("new.txt") + "\". Read-only file system\n");
}

TEST(Streams, MemoryStreamsGrowReadAndRaise) {
  TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  // The position may lie past the end. Writing one byte at 6 fills bytes 3 to 5 with zeros and
  // makes the size 7.
  stream.SetPosition(6);
  stream.WriteBuffer("z", 1);
  EXPECT_EQ(stream.GetSize(), 7);
  EXPECT_EQ(std::string(static_cast<const char*>(stream.GetMemory()), 7), std::string("abc\0\0\0z", 7));
  // Two bytes are left after position 5: Read returns the short count, while ReadBuffer raises for
  // the same request.
  stream.SetPosition(5);
  char buffer[4];
  EXPECT_EQ(stream.Read(buffer, 4), 2);
  stream.SetPosition(5);
  try {
    stream.ReadBuffer(buffer, 4);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), u"Stream read error");
  }

  // Refuses to grow beyond 16 bytes, which shows that SetSize goes through the virtual Realloc and
  // lets its exception out.
  struct TStingyStream : TMemoryStream {
    void* Realloc(std::int64_t& ANewCapacity) override {
      if (ANewCapacity > 16) throw EStreamError(u"Out of memory while expanding memory stream");
      return TMemoryStream::Realloc(ANewCapacity);
    }
  };
  TStingyStream stingy;
  EXPECT_THROW(stingy.SetSize(100), EStreamError);

  // The size counts UTF-8 bytes: one for the "h" and two for the accented letter.
  TStringStream text(u"h\u00e9");
  EXPECT_EQ(text.GetSize(), 3);
  text.SetPosition(3);
  text.WriteString(u"!");
  EXPECT_EQ(text.GetDataString(), u"h\u00e9!");
  TMemoryStream copy;
  // A count of 0 copies the whole source from its start, even though its position is at the end
  // after the write.
  copy.CopyFrom(&text, 0);
  EXPECT_EQ(copy.GetSize(), 4);
}

TEST(Streams, FileStreamsReportThePlatformErrors) {
  TTempFolder folder;
  {
    // The inner block closes the file before it is opened again for reading.
    TFileStream out(folder.Name("f.bin"), fmCreate);
    out.WriteBuffer("12345", 5);
  }
  TFileStream in(folder.Name("f.bin"), fmOpenRead);
  EXPECT_EQ(in.GetSize(), 5);
  // Two back from the end of five bytes is position 3, where "45" begins.
  in.Seek(-2, soEnd);
  char tail[2];
  in.ReadBuffer(tail, 2);
  EXPECT_EQ(std::string(tail, 2), "45");
  EXPECT_THROW(TFileStream(folder.Name("missing"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(folder.Name("no/dir/x"), fmCreate), EFCreateError);
  // An empty name gives the folder itself, which cannot be opened as a file.
  EXPECT_THROW(TFileStream(UTF8ToString(folder.Path("")), fmOpenRead), EFOpenError);
}

} // namespace
