#include "app/tests/AppFormTest.h"
#include "app/tests/AppTestSupport.h"

namespace {

using namespace kx::test;
using Fields = std::vector<String>;

struct SplitCase {
  const char16_t* line;
  Fields fields;
};
const SplitCase kSplitCases[] = {
    {u"a|b", {u"a", u"b"}},
    {u"a||b", {u"a", u"", u"b"}},
    {u"|a", {u"", u"a"}},
    {u"a|", {u"a"}},
    {u"a||", {u"a", u""}},
    {u"|", {u""}},
    {u"", {u""}},
    {u"news|rtmp://h/app|", {u"news", u"rtmp://h/app"}},
    {u"n|s|rtmp://h/|k|From file|ON|C", {u"n", u"s", u"rtmp://h/", u"k", u"From file", u"ON", u"C"}},
};

TEST(StreamListFile, SplitsFieldsAsTheFileIsRead) {
  for (const auto& c : kSplitCases) EXPECT_EQ(SplitFields(c.line, u"|"), c.fields) << StringToUTF8(c.line);
  EXPECT_EQ(SplitFields(u"a::b::", u"::"), (Fields{u"a", u"b"}));
}

TEST(StreamListFile, LinesAreFieldsJoinedWithoutATrailingSeparator) {
  TStringList* list = NewObject<TStringList>();
  String line;
  for (const char16_t* field : {u"news", u"", u"C"}) AppendField(line, field);
  EXPECT_EQ(line, u"news||C|");
  FlushLine(list, line);
  EXPECT_TRUE(line.empty());
  FlushLine(list, line); // a row with nothing at all is an empty line
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->Get(0), u"news||C");
  EXPECT_EQ(list->Get(1), u"");
  list->Free();
}

} // namespace
