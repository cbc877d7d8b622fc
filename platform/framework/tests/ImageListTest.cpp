// Image lists: adding strips, masks, drawing (transparent, opaque, disabled), order, change
// links and the stream form.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/ImgList.h"
#include "platform/framework/tests/TestFiles.h"

namespace {

// There are five colours, so AFirst + ACount in strip() must not exceed 5.
const TColor kColors[] = {clRed, clLime, clBlue, clYellow, clAqua};

// A strip of ACount images of 4 x 4, image k filled with kColors[k], its top-left pixel fuchsia.
std::unique_ptr<TBitmap> strip(int ACount, int AFirst = 0) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(4 * ACount, 4);
  TCanvas* canvas = bitmap->GetCanvas();
  for (int k = 0; k < ACount; ++k) {
    // AFirst shifts the choice of colours: strip(2, 3) gives a yellow and an aqua image, and
    // strip(1, 1) a single lime one.
    canvas->GetBrush()->SetColor(kColors[AFirst + k]);
    canvas->FillRect(Rect(4 * k, 0, 4 * k + 4, 4));
    // This pixel is what AddMasked turns transparent when it is given clFuchsia. The other 15
    // pixels of the image keep the fill colour.
    canvas->SetPixel(4 * k, 0, clFuchsia);
  }
  return bitmap;
}

// The colour each image shows at (1, 1), in list order.
std::vector<TColor> order_of(TCustomImageList& AList) {
  TBitmap target;
  target.SetSize(4, 4);
  std::vector<TColor> out;
  // The target is not cleared between images, so each image must be opaque at (1, 1); a
  // transparent pixel there would show the colour of the image before it. The images made by
  // strip() meet this, as their odd pixel is at the corner.
  for (int i = 0; i < AList.GetCount(); ++i) {
    AList.Draw(target.GetCanvas(), 0, 0, i);
    out.push_back(target.GetCanvas()->GetPixel(1, 1));
  }
  return out;
}

TEST(ImageList, AddCutsStripsIntoImagesOfTheListSize) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  auto three = strip(3);
  // Add returns the index of the first image it added, not the number of images.
  EXPECT_EQ(list.Add(three.get(), nullptr), 0);
  EXPECT_EQ(list.GetCount(), 3);
  // A strip that is not a whole number of images takes the whole ones.
  TBitmap partial;
  // Ten pixels hold two whole images of 4, and the last two columns are dropped. The new images
  // get indices 3 and 4, which makes five in the list.
  partial.SetSize(10, 4);
  EXPECT_EQ(list.Add(&partial, nullptr), 3);
  EXPECT_EQ(list.GetCount(), 5);
  TBitmap small;
  // Three pixels do not hold even one image of 4, which is an error. A null bitmap, in contrast,
  // is answered with -1 and no exception.
  small.SetSize(3, 4);
  EXPECT_THROW(list.Add(&small, nullptr), EInvalidOperation);
  EXPECT_EQ(list.Add(nullptr, nullptr), -1);

  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list.GetHandle(), 4, &info));
  // Image 4 is the fifth, so with four to a row it starts the second row: left 0, top 4.
  EXPECT_EQ(info.rcImage, (RECT{0, 4, 4, 8})) << "rows of four";
  // The list has a mask bitmap even though each Add above was given a null mask.
  EXPECT_NE(info.hbmMask, nullptr);
  EXPECT_FALSE(ImageList_GetImageInfo(list.GetHandle(), 5, &info));
  // A width below 1 is raised to 1 instead of being refused, and it still counts as a change of
  // size.
  list.SetWidth(0);
  EXPECT_EQ(list.GetWidth(), 1);
  EXPECT_EQ(list.GetCount(), 0) << "a new size drops the images";
}

TEST(ImageList, AddMaskedDrawsTransparentlyOrOverTheBackgroundColour) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  auto two = strip(2);
  EXPECT_EQ(list.AddMasked(two.get(), clFuchsia), 0);
  ASSERT_EQ(list.GetCount(), 2);

  TBitmap target;
  target.SetSize(8, 4);
  TCanvas* canvas = target.GetCanvas();
  // Green occurs in neither image, so a green pixel proves that nothing was drawn there.
  canvas->GetBrush()->SetColor(clGreen);
  canvas->FillRect(Rect(0, 0, 8, 4));
  list.Draw(canvas, 0, 0, 0);
  list.Draw(canvas, 4, 0, 1);
  // The fuchsia corners fall on (0, 0) for the first image and (4, 0) for the second. The pixels
  // beside them show that the rest is drawn.
  EXPECT_EQ(canvas->GetPixel(0, 0), clGreen);
  EXPECT_EQ(canvas->GetPixel(1, 0), clRed);
  EXPECT_EQ(canvas->GetPixel(4, 0), clGreen);
  EXPECT_EQ(canvas->GetPixel(7, 3), clLime);

  // With a background colour set, the plain Draw fills the transparent pixels with it instead of
  // leaving the canvas as it was.
  list.SetBkColor(clNavy);
  list.Draw(canvas, 0, 0, 0);
  EXPECT_EQ(canvas->GetPixel(0, 0), clNavy);
  // An explicit dsTransparent wins over the background colour. Pixel (4, 0) is still green from
  // the first fill, because image 1 has not been drawn since the colour was set.
  list.Draw(canvas, 4, 0, 1, dsTransparent, itImage);
  EXPECT_EQ(canvas->GetPixel(4, 0), clGreen);

  // The mask alone: black where the image is, white where it is transparent.
  list.Draw(canvas, 0, 0, 0, dsNormal, itMask);
  EXPECT_EQ(canvas->GetPixel(0, 0), clWhite);
  EXPECT_EQ(canvas->GetPixel(2, 2), clBlack);
}

TEST(ImageList, DisabledImagesAreEmbossedInTheButtonColours) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  TBitmap image;
  image.SetSize(4, 4);
  image.GetCanvas()->SetPixel(1, 1, clBlack);
  // Masking out white leaves the black pixel at (1, 1) as the one opaque pixel, so the emboss is
  // easy to locate.
  list.AddMasked(&image, clWhite);
  TBitmap target;
  // The target is larger than the image so that the highlight, which is shifted by one pixel, has
  // room.
  target.SetSize(6, 6);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 6, 6));
  list.Draw(target.GetCanvas(), 0, 0, 0, false);
  TCanvas* canvas = target.GetCanvas();
  // The opaque pixel is drawn twice: the shadow in its own place and the highlight one pixel to
  // the right and down, at (2, 2). Pixel (3, 3) belongs to neither and stays green.
  EXPECT_EQ(COLORREF(canvas->GetPixel(1, 1)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(COLORREF(canvas->GetPixel(2, 2)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(canvas->GetPixel(3, 3), clGreen);
  EXPECT_EQ(canvas->GetBrush()->GetColor(), clGreen) << "the canvas gets its brush back";
}

TEST(ImageList, MoveAndInsertKeepTheOrderOfTheOthers) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  auto all = strip(5);
  list.Add(all.get(), nullptr);
  list.Move(3, 0);
  EXPECT_EQ(order_of(list), (std::vector<TColor>{clYellow, clRed, clLime, clBlue, clAqua}));
  // The second index is the place in the finished list, so 4 makes yellow the last of the five.
  list.Move(0, 4);
  EXPECT_EQ(order_of(list), (std::vector<TColor>{clRed, clLime, clBlue, clAqua, clYellow}));

  TImageList two(nullptr);
  two.SetSize(4, 4);
  auto first = strip(2, 3);
  two.Add(first.get(), nullptr);
  auto three = strip(3);
  // The whole strip goes in before the old image 0 and keeps its own order, ahead of yellow and
  // aqua.
  two.Insert(0, three.get(), nullptr);
  EXPECT_EQ(order_of(two), (std::vector<TColor>{clRed, clLime, clBlue, clYellow, clAqua}));
  // Five images have indices 0 to 4, so 5 is the first invalid one.
  EXPECT_THROW(two.Delete(5), EInvalidOperation);
  two.Delete(1);
  EXPECT_EQ(order_of(two), (std::vector<TColor>{clRed, clBlue, clYellow, clAqua}));
  auto one = strip(1, 1);
  // Image 3 is aqua, the last after the Delete, and the lime image takes its place without
  // changing the count.
  two.Replace(3, one.get(), nullptr);
  EXPECT_EQ(order_of(two).back(), clLime);
  two.Clear();
  EXPECT_EQ(two.GetCount(), 0);
}

// The list is a raw pointer because the test frees it midway, while the link that follows it lives
// on.
TEST(ImageList, ChangeLinksHearOncePerOperation) {
  auto* list = new TImageList(nullptr);
  list->SetSize(4, 4);
  int changes = 0, events = 0;
  auto link = std::make_unique<TChangeLink>();
  link->OnChange = [&](TObject* ASender) {
    EXPECT_EQ(ASender, list);
    ++changes;
  };
  list->OnChange = [&](TObject*) { ++events; };
  list->RegisterChanges(link.get());
  auto two = strip(2);
  list->Add(two.get(), nullptr);
  // One Add of two images counts as one change, not two.
  EXPECT_EQ(changes, 1);
  list->Insert(0, two.get(), nullptr);
  EXPECT_EQ(changes, 2);
  // The two deletions are held back until EndUpdate, which reports them together: the count stays
  // at 2 and then goes to 3.
  list->BeginUpdate();
  list->Delete(0);
  list->Delete(0);
  EXPECT_EQ(changes, 2);
  list->EndUpdate();
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(events, 3);

  auto other = std::make_unique<TChangeLink>();
  list->RegisterChanges(other.get());
  // If the destroyed link stayed registered, the Clear below would notify a dead object.
  other.reset(); // unsubscribes itself
  list->Clear();
  EXPECT_EQ(changes, 4);
  list->Free();
  // The list clears the sender of the links it leaves behind, so the link holds no dangling
  // pointer.
  EXPECT_EQ(link->GetSender(), nullptr);
  // A link that follows no list still reports a change it is told of.
  link->OnChange = [&](TObject* ASender) {
    EXPECT_EQ(ASender, nullptr);
    ++changes;
  };
  link->Change();
  // The count was 4 before the list was freed and this call adds one, so freeing the list reported
  // no change.
  EXPECT_EQ(changes, 5);
}

// The using declarations make ReadData and WriteData public here, so the test can call them
// directly without streaming a whole component.
struct TStoredImageList : TImageList {
  using TImageList::TImageList;
  using TImageList::ReadData;
  using TImageList::WriteData;
};

TEST(ImageList, StreamFormIsStableAndReadsBack) {
  TStoredImageList list(nullptr);
  list.SetSize(4, 4);
  auto three = strip(3);
  list.AddMasked(three.get(), clFuchsia);
  TMemoryStream first, second;
  list.WriteData(&first);
  list.WriteData(&second);
  // The sizes must match first, as the comparison below takes its length from one stream but reads
  // both.
  ASSERT_EQ(first.GetSize(), second.GetSize());
  EXPECT_EQ(std::memcmp(first.GetMemory(), second.GetMemory(), std::size_t(first.GetSize())), 0);

  TStoredImageList read(nullptr);
  // Writing left the stream at its end, so it has to be rewound before it is read.
  first.SetPosition(0);
  read.ReadData(&first);
  EXPECT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read.GetWidth(), 4);
  EXPECT_EQ(order_of(read), order_of(list));
  TBitmap target;
  target.SetSize(4, 4);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
  read.Draw(target.GetCanvas(), 0, 0, 2);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 0), clGreen) << "the mask came back";

  TMemoryStream junk;
  junk.WriteBuffer("IL\x01\x01", 4);
  junk.SetPosition(0);
  // The bad stream is refused, and the three images read earlier must survive it, so the list may
  // not be emptied before the new data has proved good.
  EXPECT_THROW(read.ReadData(&junk), EReadError);
  EXPECT_EQ(read.GetCount(), 3);
}

TEST(ImageList, LoadsABitmapFileCutIntoImages) {
  TTempFolder folder;
  auto three = strip(3);
  three->SaveToFile(folder.Name("strip.bmp"));
  TImageList list(nullptr);
  // The list gets no size of its own here. The width of 4 cuts the 12-pixel strip into three
  // images, and the height comes from the bitmap.
  EXPECT_TRUE(list.GetResource(rtBitmap, folder.Name("strip.bmp"), 4, {lrFromFile}, clFuchsia));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetHeight(), 4);
  EXPECT_EQ(order_of(list), (std::vector<TColor>{clRed, clLime, clBlue}));
  // A missing file is reported by the result and not by an exception, and so is an existing bitmap
  // file asked for as an icon.
  EXPECT_FALSE(list.GetResource(rtBitmap, folder.Name("missing.bmp"), 4, {lrFromFile}, clNone));
  EXPECT_FALSE(list.GetResource(rtIcon, folder.Name("strip.bmp"), 4, {lrFromFile}, clNone));
}

TEST(ImageList, IconsGoInAndComeOut) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  auto one = strip(1);
  list.AddMasked(one.get(), clFuchsia);
  TIcon icon;
  list.GetIcon(0, &icon);
  ASSERT_FALSE(icon.GetEmpty());
  EXPECT_EQ(icon.GetWidth(), 4);
  // The icon becomes the second image. Drawing it shows that transparency survived both
  // conversions: the masked corner leaves green, and the body is red.
  EXPECT_EQ(list.AddIcon(&icon), 1);
  TBitmap target;
  target.SetSize(4, 4);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
  list.Draw(target.GetCanvas(), 0, 0, 1);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 0), clGreen);
  EXPECT_EQ(target.GetCanvas()->GetPixel(2, 2), clRed);
}

} // namespace
