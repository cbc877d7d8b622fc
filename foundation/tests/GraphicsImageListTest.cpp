// The library's image list: strips, inserting and moving, sizes, the stored images and their
// stored form, reading images back, and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/kxGraphicsImageList.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "testing/ScratchFolder.h"

namespace kx::graphics_test {
namespace {

// The fully opaque test colours, written alpha first, then red, green and blue. They all differ,
// so a sequence of centre colours identifies both the order and the number of images. Comparisons
// use the whole 32-bit value, so a lost alpha byte fails them too.
const DWORD kColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// A 32-bit strip of ACount images of 16 x 16 (or AWidth wide), image k filled with kColors[AFirst + k].
std::unique_ptr<TBitmap> strip(int ACount, int AFirst = 0, int AWidth = 0) {
  auto bitmap = std::make_unique<TBitmap>();
  // A nonzero AWidth overrides ACount. strip(3, 3, 40) is 40 pixels wide: two full images with
  // colours 3 and 4, then 8 leftover columns in colour 5.
  kxSetupBitmap(bitmap.get(), AWidth ? AWidth : 16 * ACount, 16, pf32bit);
  std::vector<DWORD> pixels(std::size_t(bitmap->GetWidth()) * 16);
  // x / 16 is the image a column belongs to. In strip(3, 2), column 35 lies in image 2 and gets
  // kColors[(2 + 2) % 6], which is kColors[4].
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < bitmap->GetWidth(); ++x)
      pixels[std::size_t(y) * bitmap->GetWidth() + x] = kColors[(AFirst + x / 16) % 6];
  qxWriteBitmapPixels(bitmap.get(), pixels, true);
  return bitmap;
}

// Reads the middle pixel as one value; for 16 x 16 that is index 8 * 16 + 8 = 136. The bitmap must
// not be empty, because the index is used unchecked.
DWORD centre_of(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, true);
  return pixels[std::size_t(ABitmap->GetHeight() / 2) * ABitmap->GetWidth() + ABitmap->GetWidth() / 2];
}

// The colour of each image, from the platform list and from the stored images.
std::vector<DWORD> native_order(TkxImageList* AList) {
  std::vector<DWORD> out;
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  // Goes through the static GetImageInfo with the list's handle, so the answer comes from the
  // platform list and not from the stored items. Comparing it with stored_order is what shows that
  // the two agree.
  for (int i = 0; i < AList->GetCount(); ++i) {
    TkxImageList::GetImageInfo(AList->GetHandle(), i, &image, nullptr);
    out.push_back(centre_of(&image));
  }
  return out;
}

// Gives one colour per stored item, whatever its width. A strip left unsplit therefore shows up as
// a vector that is too short.
std::vector<DWORD> stored_order(TkxImageList* AList) {
  std::vector<DWORD> out;
  for (int i = 0; i < AList->GetStoredImages()->GetCount(); ++i)
    out.push_back(centre_of(AList->GetStoredImages()->GetInfoItem(i)->GetImage()));
  return out;
}

class ImageListTest : public GraphicsTest {
protected:
  ImageListTest() {
    // List and Changes are initialised before the constructor body runs, so the handler can count
    // from the first edit onwards.
    List->OnChange = TNotifyEvent([this](TObject*) { ++Changes; });
  }
  // The destructor body runs before the members are destroyed, so Changes still exists if freeing
  // the list raises a notification.
  ~ImageListTest() override { List->Free(); }
  TkxImageList* List = NewObject<TkxImageList>(nullptr);
  int Changes = 0;
};

TEST_F(ImageListTest, StripsBecomeImagesAndStoredItemsFollowTheList) {
  EXPECT_EQ(List->GetColorDepth(), cd32Bit);
  auto three = strip(3);
  // Add returns the index of the first new image: 0 for an empty list. The single image added
  // further down gets 3, because three are already there.
  EXPECT_EQ(List->Add(three.get(), nullptr), 0);
  EXPECT_EQ(List->GetCount(), 3);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[0], kColors[1], kColors[2]}));
  EXPECT_EQ(Changes, 1);

  // 40 x 16 is no whole strip: stored as one item, two images in the platform list, so the change
  // at the end of Add rebuilds the stored items from the list.
  auto* other = NewObject<TkxImageList>(nullptr);
  auto partial = strip(3, 3, 40);
  EXPECT_EQ(other->Add(partial.get(), nullptr), 0);
  // 40 / 16 gives two whole images; the remaining 8 columns do not become a third.
  EXPECT_EQ(other->GetCount(), 2);
  EXPECT_EQ(other->GetStoredImages()->GetCount(), 2);
  EXPECT_EQ(stored_order(other), (std::vector<DWORD>{kColors[3], kColors[4]}));
  other->Free();

  // Without a colour there is no mask: AddMasked is Add.
  auto one = strip(1, 5);
  EXPECT_EQ(List->AddMasked(one.get(), clNone), 3);
  auto* item = List->GetStoredImages()->GetInfoItem(3);
  EXPECT_TRUE(item->GetMask()->GetEmpty());
  EXPECT_EQ(item->GetMaskColor(), clNone);
  EXPECT_EQ(Changes, 2);
  // A null bitmap adds nothing and is reported with -1 instead of an exception.
  EXPECT_EQ(List->Add(nullptr, nullptr), -1);
}

TEST_F(ImageListTest, InsertingAndMovingKeepTheOthersInOrder) {
  auto two = strip(2);
  List->Add(two.get(), nullptr);
  auto three = strip(3, 2);
  // The Add above has already notified once, so the counter starts again to measure Insert alone.
  // Inserting three images must still count as one change.
  Changes = 0;
  List->Insert(0, three.get(), nullptr);
  EXPECT_EQ(Changes, 1) << "one notification per operation";
  const std::vector<DWORD> inserted = {kColors[2], kColors[3], kColors[4], kColors[0], kColors[1]};
  EXPECT_EQ(native_order(List), inserted);
  EXPECT_EQ(stored_order(List), inserted);

  // The order is 2, 3, 4, 0, 1, so index 3 holds colour 0. Moving it to the front shifts the three
  // before it one place back and leaves the last alone. Move(0, 4) then takes the same image to
  // the end.
  List->Move(3, 0);
  const std::vector<DWORD> moved = {kColors[0], kColors[2], kColors[3], kColors[4], kColors[1]};
  EXPECT_EQ(native_order(List), moved);
  EXPECT_EQ(stored_order(List), moved);
  List->Move(0, 4);
  EXPECT_EQ(stored_order(List),
            (std::vector<DWORD>{kColors[2], kColors[3], kColors[4], kColors[1], kColors[0]}));

  List->Insert(9, three.get(), nullptr); // past the end: nothing
  // Index 1 holds colour 3 in the order 2, 3, 4, 1, 0. The four colours expected next also prove
  // that the Insert at 9 added nothing, since even one extra image would lengthen the result.
  List->Delete(1);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[2], kColors[4], kColors[1], kColors[0]}));
  EXPECT_EQ(native_order(List), stored_order(List));
  // The temporary strip is destroyed at the end of this statement, so the check that follows reads
  // pixels the list keeps for itself.
  List->Replace(0, strip(1, 5).get(), nullptr);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[5], kColors[4], kColors[1], kColors[0]}));
}

// A move from or to an index outside the list is refused before anything moves, as the framework
// refuses it; edits through the framework's own image-list type keep the stored images in step.
TEST_F(ImageListTest, BadMovesAreRefusedAndFrameworkEditsKeepTheStoredImagesInStep) {
  auto three = strip(3);
  List->Add(three.get(), nullptr);
  const std::vector<DWORD> start = {kColors[0], kColors[1], kColors[2]};
  Changes = 0;
  // The pairs put first one and then the other index out of range, above and below, and end with
  // the integer extremes, where arithmetic on an unchecked index could overflow.
  for (auto [from, to] : {std::pair{10, 0}, std::pair{0, 10}, std::pair{-1, 1}, std::pair{1, -2},
                          std::pair{INT_MAX, 0}, std::pair{0, INT_MIN}}) {
    try {
      List->Move(from, to);
      // Reached only if Move returns normally. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << from << " to " << to << " moved";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), u"Invalid ImageList Index");
    }
    EXPECT_EQ(native_order(List), start);
    EXPECT_EQ(stored_order(List), start);
  }
  // A refused move must not notify either: six attempts leave the counter at 0.
  EXPECT_EQ(Changes, 0);

  // The same object seen through its base type, so the calls below are resolved against the
  // framework's declarations. The stored images must follow these edits as they do direct ones.
  TCustomImageList* framework = List;
  framework->Move(0, 2);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[1], kColors[2], kColors[0]}));
  EXPECT_EQ(native_order(List), stored_order(List));
  // Starting from 1, 2, 0, the insert gives 1, 3, 2, 0, the replace gives 4, 3, 2, 0, the delete
  // drops the last to leave 4, 3, 2, and AddMasked appends 5.
  framework->Insert(1, strip(1, 3).get(), nullptr);
  framework->Replace(0, strip(1, 4).get(), nullptr);
  framework->Delete(3);
  framework->AddMasked(strip(1, 5).get(), clNone);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[4], kColors[3], kColors[2], kColors[5]}));
  EXPECT_EQ(native_order(List), stored_order(List));
  framework->Clear();
  EXPECT_EQ(List->GetStoredImages()->GetCount(), 0);
}

TEST_F(ImageListTest, ANewSizeDropsTheImagesAndTheSameSizeKeepsThem) {
  List->Add(strip(2).get(), nullptr);
  // 16 is already the width, so this must not count as a change of size. Below, 0 is raised to 1,
  // a real change, and that empties both the platform list and the stored images.
  List->SetWidth(16);
  EXPECT_EQ(List->GetCount(), 2);
  List->SetWidth(0);
  EXPECT_EQ(List->GetWidth(), 1);
  EXPECT_EQ(List->GetCount(), 0);
  EXPECT_EQ(List->GetStoredImages()->GetCount(), 0);
}

TEST_F(ImageListTest, CopiesCarryTheStoredImages) {
  TBitmap alpha;
  kxSetupBitmap(&alpha, 16, 16, pf32bit);
  // Partly transparent pixels with unequal channels, plus one that is entirely zero. Rounding, a
  // swap of channels or a forced alpha would make the final comparison differ.
  std::vector<DWORD> pixels(256, 0x80402010);
  pixels[0] = 0;
  qxWriteBitmapPixels(&alpha, pixels, true);
  List->Add(&alpha, nullptr);
  List->Add(strip(2, 1).get(), nullptr);

  auto* copy = NewObject<TkxImageList>(nullptr);
  // The source holds three images, so 2 is its last valid index. The next two calls try the
  // indexes just outside the range, 3 and -1, and get -1 back.
  EXPECT_EQ(copy->AddImage(List, 2), 0);
  EXPECT_EQ(copy->AddImage(List, 3), -1);
  EXPECT_EQ(copy->AddImage(List, -1), -1);
  // Assign replaces the contents: the image added above is gone, so the count is 3 and not 4.
  copy->Assign(List);
  EXPECT_EQ(copy->GetCount(), 3);
  TBitmap back;
  back.SetPixelFormat(pf32bit);
  copy->GetImage(0, &back);
  std::vector<DWORD> read;
  qxReadBitmapPixels(&back, read, true);
  EXPECT_EQ(read, pixels) << "alpha travels exactly";
  copy->Assign(copy); // itself: nothing lost
  EXPECT_EQ(copy->GetCount(), 3);

  // From a framework list, through its platform images.
  auto* plain = NewObject<TImageList>(nullptr);
  plain->Add(strip(2, 4).get(), nullptr);
  copy->Assign(plain);
  EXPECT_EQ(stored_order(copy), (std::vector<DWORD>{kColors[4], kColors[5]}));
  plain->Free();
  copy->Free();
}

// Images that arrive through the platform's loading routines are stored as well, one change each.
TEST_F(ImageListTest, LoadedImagesAreStoredToo) {
  kx::testing::ScratchFolder folder;
  const String three = UTF8ToString((folder / "three.bmp").string());
  const String two = UTF8ToString((folder / "two.bmp").string());
  strip(3, 1)->SaveToFile(three);
  strip(2, 4)->SaveToFile(two);
  // With a width of 16 the 48-pixel file is cut into three images, and clNone means that no colour
  // is masked.
  EXPECT_TRUE(List->LoadImage(nullptr, three, clNone, 16, {lrFromFile}));
  const std::vector<DWORD> loaded = {kColors[1], kColors[2], kColors[3]};
  EXPECT_EQ(native_order(List), loaded);
  EXPECT_EQ(stored_order(List), loaded);
  EXPECT_EQ(Changes, 1);
  // The framework's routine replaces the images; the stored ones follow before the change is told.
  EXPECT_TRUE(List->FileLoad(rtBitmap, two, clNone));
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[4], kColors[5]}));
  EXPECT_EQ(Changes, 2);
  // A file that was not saved makes the load return false, and the two images already in the list
  // stay.
  EXPECT_FALSE(List->LoadImage(nullptr, three + u"-missing", clNone, 16, {lrFromFile}));
  EXPECT_EQ(List->GetCount(), 2);
}

TEST_F(ImageListTest, AMaskStoredNowhereComesFromThePlatformListOnce) {
  auto image = strip(1);
  // clRed is the colour of kColors[0], so each pixel of this image matches the mask colour. The
  // stored item records no mask bitmap of its own, which leaves GetMask to obtain one.
  List->AddMasked(image.get(), clRed); // the whole image is the mask colour
  auto* item = List->GetStoredImages()->GetInfoItem(0);
  EXPECT_TRUE(item->GetMask()->GetEmpty());
  TBitmap mask;
  mask.SetPixelFormat(pf32bit);
  List->GetMask(0, &mask);
  // The top byte is cut off first, because only the colour channels matter in a mask.
  EXPECT_EQ(centre_of(&mask) & 0xFFFFFF, 0xFFFFFFu) << "white: transparent";
  EXPECT_FALSE(item->GetImageInfo()->GetInternalMask()->GetEmpty()) << "kept for later calls";
  TBitmap untouched;
  // Index 1 is just past the only image. The output bitmap must be left as it was, which is empty.
  List->GetImageInfo(1, &untouched, &mask); // outside the list
  EXPECT_TRUE(untouched.GetEmpty());
}

TEST_F(ImageListTest, DrawingCentresOrStretchesButNeverStretchesTheListSize) {
  // The size has to be set before adding, because a change of size drops the images.
  List->SetSize(4, 4);
  TBitmap image;
  kxSetupBitmap(&image, 4, 4, pf32bit);
  qxWriteBitmapPixels(&image, std::vector<DWORD>(16, 0xFF0000FF), true);
  List->Add(&image, nullptr);
  // The image is blue, 0xFF0000FF with alpha and red first. InkOf is asked for 0xFF0000, the same
  // blue with its channels in Windows colour order.
  CanvasBitmap b(8, 8, clWhite);
  List->Draw(b.Canvas->GetCanvas(), TRect{2, 2, 6, 6}, 0, true, false);
  EXPECT_EQ(b.InkOf(0xFF0000), TRect(2, 2, 6, 6));
  // Wiped white before each further drawing, so that InkOf measures the next one alone and not the
  // sum of both.
  b.Canvas->FillRect({0, 0, 8, 8}, clWhite);
  List->Draw(b.Canvas->GetCanvas(), TRect{0, 0, 7, 7}, 0, false, false);
  EXPECT_EQ(b.InkOf(0xFF0000), TRect(1, 1, 5, 5)) << "floor((0 + 7 - 4) / 2)";
  b.Canvas->FillRect({0, 0, 8, 8}, clWhite);
  List->Draw(b.Canvas->GetCanvas(), TRect{0, 0, 8, 8}, 0, true, true);
  EXPECT_EQ(b.InkOf(0xFF0000), TRect(0, 0, 8, 8));
  b.Canvas->FillRect({0, 0, 8, 8}, clWhite);
  b.Canvas->DrawImage(List, 3, 3, 0); // the framework's way in
  EXPECT_EQ(b.InkOf(0xFF0000), TRect(3, 3, 7, 7));
}

// --- the stored form ------------------------------------------------------------------------------

bool holds(TMemoryStream& AStream, const char* AText) {
  // Searches the raw bytes of the stream, since the stored names appear there as plain text. The
  // terminating zero of AText is not part of the search.
  const auto* begin = static_cast<const char*>(AStream.GetMemory());
  const auto* end = begin + AStream.GetSize();
  return std::search(begin, end, AText, AText + std::strlen(AText)) != end;
}

TEST_F(ImageListTest, TheStoredFormKeepsEveryImageExactly) {
  TMemoryStream empty;
  empty.WriteComponent(List);
  EXPECT_TRUE(holds(empty, "FormatVersion"));
  EXPECT_FALSE(holds(empty, "ImageInfo")) << "no images, no image info";

  TBitmap alpha;
  kxSetupBitmap(&alpha, 16, 16, pf32bit);
  std::vector<DWORD> pixels(256);
  // Alpha and blue both take the value i, so the 256 pixels run through each alpha level once.
  // Pixel 200, for example, is 0xC80000C8.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = DWORD(i) << 24 | DWORD(i);
  qxWriteBitmapPixels(&alpha, pixels, true);
  for (bool compress : {false, true}) {
    List->Clear();
    List->SetCompressData(compress);
    List->Add(&alpha, nullptr);
    // The strip contributes a red and a green image, and clLime is the colour of the green one.
    // With the alpha image that makes three, so index 2 below is the second image of the strip.
    List->AddMasked(strip(2).get(), clLime);
    TMemoryStream stream;
    stream.WriteComponent(List);
    EXPECT_EQ(holds(stream, "XQBM"), compress);
    // Writing leaves the position at the end; without the rewind there would be nothing to read.
    stream.SetPosition(0);
    auto* read = NewObject<TkxImageList>(nullptr);
    stream.ReadComponent(read);
    EXPECT_EQ(read->GetFormatVersion(), 1);
    EXPECT_EQ(read->GetCount(), 3);
    EXPECT_EQ(read->GetCompressData(), compress);
    TBitmap back;
    back.SetPixelFormat(pf32bit);
    read->GetImage(0, &back);
    std::vector<DWORD> readPixels;
    qxReadBitmapPixels(&back, readPixels, true);
    EXPECT_EQ(readPixels, pixels) << compress;
    EXPECT_EQ(read->GetStoredImages()->GetInfoItem(2)->GetMaskColor(), clLime);
    read->Free();
  }
}

TEST_F(ImageListTest, OlderStoredFormsAndStoredStripsAreRebuilt) {
  // The framework list's own stored data.
  auto* plain = NewObject<TImageList>(nullptr);
  plain->Add(strip(2, 1).get(), nullptr);
  TMemoryStream old;
  old.WriteComponent(plain);
  plain->Free();
  old.SetPosition(0);
  old.ReadComponent(List);
  EXPECT_EQ(List->GetCount(), 2);
  EXPECT_EQ(stored_order(List), (std::vector<DWORD>{kColors[1], kColors[2]}));

  // A stored strip that is no whole number of images.
  List->Clear();
  List->Add(strip(1).get(), nullptr);
  // Gives the stored item a 40-pixel image directly, without passing through Add, which would have
  // split it. The stream then holds one item that is wider than an image, and reading has to turn
  // it into 40 / 16 = 2.
  List->GetStoredImages()->GetInfoItem(0)->SetImage(strip(3, 0, 40).get());
  TMemoryStream stream;
  stream.WriteComponent(List);
  stream.SetPosition(0);
  auto* read = NewObject<TkxImageList>(nullptr);
  stream.ReadComponent(read);
  EXPECT_EQ(read->GetCount(), 2);
  EXPECT_EQ(read->GetStoredImages()->GetCount(), 2);
  read->Free();
}

TEST_F(ImageListTest, AnAbsurdStoredFormIsAStreamError) {
  // A stored image whose header claims 12000 x 12000 pixels: more than a list holds.
  List->Add(strip(1).get(), nullptr);
  TMemoryStream stream;
  stream.WriteComponent(List);
  auto* bytes = static_cast<std::uint8_t*>(stream.GetMemory());
  const std::uint8_t header[] = {40, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0};
  // Finds the bitmap header by its first three little-endian fields: its own size of 40, then
  // width 16 and height 16. This relies on the image being stored as plain bytes.
  auto* at = std::search(bytes, bytes + stream.GetSize(), header, header + sizeof header);
  // Must stop the test here: if nothing were found, the copies below would write past the end of
  // the stream's memory.
  ASSERT_NE(at, bytes + stream.GetSize());
  const std::int32_t huge = 12000;
  // Offset 4 is the width field and offset 8 the height field; the pixel data behind them stays
  // that of a 16 x 16 image.
  std::memcpy(at + 4, &huge, 4);
  std::memcpy(at + 8, &huge, 4);
  stream.SetPosition(0);
  auto* read = NewObject<TkxImageList>(nullptr);
  EXPECT_THROW(stream.ReadComponent(read), EReadError);
  EXPECT_EQ(read->GetStoredImages()->GetCount(), 0);
  read->Free();
}

} // namespace
} // namespace kx::graphics_test
