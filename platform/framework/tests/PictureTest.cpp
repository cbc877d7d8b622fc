// Icons and pictures: the icon file, drawing through the mask, and the picture's graphic classes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/framework/Graphics.h"
#include "platform/framework/tests/TestFiles.h"

namespace {

// An icon file with one 4 x 4 32-bit image: red, with the left column transparent.
std::string red_icon() {
  // A 40-byte header, 64 bytes of colour (4 x 4 pixels of 4 bytes) and 16 bytes of mask, 120 in
  // all. A mask row needs 4 bits but is padded to 4 bytes.
  std::string image(40 + 4 * 4 * 4 + 4 * 4, '\0');
  // Copies the value in the machine's own byte order, which matches the file's little-endian
  // fields on a little-endian machine.
  auto put32 = [&](std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); };
  put32(image, 0, 40);
  put32(image, 4, 4);
  // The height in an icon's image header counts the colour rows and the mask rows together, so 4
  // rows are stored as 8.
  put32(image, 8, 8);
  image[12] = 1;
  image[14] = 32;
  // Pixels 0, 4, 8 and 12 form the left column and stay black. The top byte is zero in every
  // pixel, red ones included, so the mask has to tell which are transparent.
  for (int i = 0; i < 16; ++i) put32(image, 40 + std::size_t(i) * 4, i % 4 ? 0x00FF0000 : 0);
  // The mask begins after the header and the colours, at 104. The highest bit of a row's first
  // byte is its leftmost pixel.
  for (int row = 0; row < 4; ++row) image[40 + 64 + std::size_t(row) * 4] = char(0x80);
  // 6 bytes of file header and one 16-byte directory entry, which is why the image starts at
  // offset 22.
  std::string file(22, '\0');
  file[2] = 1;
  file[4] = 1;
  file[6] = 4;
  file[7] = 4;
  file[10] = 1;
  file[12] = 32;
  put32(file, 14, std::uint32_t(image.size()));
  put32(file, 18, 22);
  return file + image;
}

// The caller owns the stream. It is rewound because writing leaves the position at the end, where
// a load would find nothing.
TMemoryStream* stream_of(const std::string& ABytes) {
  auto* stream = new TMemoryStream();
  stream->WriteBuffer(ABytes.data(), std::int64_t(ABytes.size()));
  stream->SetPosition(0);
  return stream;
}

TEST(Icon, LoadsDrawsThroughItsMaskAndSavesTheSameFile) {
  std::unique_ptr<TMemoryStream> file(stream_of(red_icon()));
  TIcon icon;
  icon.LoadFromStream(file.get());
  EXPECT_EQ(icon.GetWidth(), 4);
  EXPECT_EQ(icon.GetHeight(), 4);
  // The size belongs to the loaded image, so setting it raises instead of scaling.
  EXPECT_THROW(icon.SetWidth(8), EInvalidGraphicOperation);

  TBitmap target;
  target.SetSize(6, 6);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 6, 6));
  // Drawn at 1, 1 the icon covers 1 to 4 both ways. Column 1 falls on the transparent column and
  // stays green, and 5, 5 lies outside.
  target.GetCanvas()->Draw(1, 1, &icon);
  EXPECT_EQ(target.GetCanvas()->GetPixel(1, 1), clGreen);
  EXPECT_EQ(target.GetCanvas()->GetPixel(2, 1), clRed);
  EXPECT_EQ(target.GetCanvas()->GetPixel(4, 4), clRed);
  EXPECT_EQ(target.GetCanvas()->GetPixel(5, 5), clGreen);

  TMemoryStream saved;
  icon.SaveToStream(&saved);
  EXPECT_EQ(std::string(static_cast<const char*>(saved.GetMemory()), std::size_t(saved.GetSize())), red_icon());

  TIcon copy;
  copy.Assign(&icon);
  EXPECT_NE(copy.GetHandle(), icon.GetHandle());
  EXPECT_EQ(copy.GetWidth(), 4);
}

TEST(Icon, RefusesWhatIsNotAnIcon) {
  // An image entry too short for its header, at the end of the file.
  std::string shortImage = red_icon().substr(0, 22 + 10);
  // Changes the entry's image size from 120 to 10. Only the low byte of 120 is non-zero, so one
  // byte is enough, and the 10 bytes do fit in the 32-byte file.
  shortImage[14] = 10;
  // In turn: a wrong type number, an image cut off after 8 bytes, a file too short for the
  // directory, and the short entry above. The first needs its explicit length because it contains
  // zero bytes.
  for (std::string bad :
       {std::string("\0\0\2\0\1\0", 6), red_icon().substr(0, 30), std::string("BM"), shortImage}) {
    std::unique_ptr<TMemoryStream> file(stream_of(bad));
    TIcon icon;
    EXPECT_THROW(icon.LoadFromStream(file.get()), EInvalidGraphic);
    EXPECT_TRUE(icon.GetEmpty());
  }
}

TEST(Picture, FindsTheGraphicClassByContentAndExtension) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  std::unique_ptr<TMemoryStream> icon(stream_of(red_icon()));
  picture.LoadFromStream(icon.get());
  EXPECT_TRUE(picture.GetGraphic()->InheritsFrom(TIcon::StaticClass()));
  EXPECT_EQ(picture.GetWidth(), 4);
  EXPECT_GE(changes, 1);

  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  TMemoryStream file;
  bitmap.SaveToStream(&file);
  file.SetPosition(0);
  picture.LoadFromStream(&file);
  EXPECT_TRUE(picture.GetGraphic()->InheritsFrom(TBitmap::StaticClass()));
  EXPECT_EQ(picture.GetHeight(), 2);

  EXPECT_EQ(TPicture::FindGraphicClass(u"BMP"), TGraphicClass(TBitmap::StaticClass()));
  EXPECT_EQ(TPicture::FindGraphicClass(u"xyz"), TGraphicClass(nullptr));
  TTempFolder folder;
  // No such file was written, so the exception is about the unknown extension and not about a
  // missing file.
  EXPECT_THROW(picture.LoadFromFile(folder.Name("a.xyz")), EInvalidGraphic);
  picture.SaveToFile(folder.Name("b.bmp"));
  TPicture again;
  again.LoadFromFile(folder.Name("b.bmp"));
  EXPECT_EQ(again.GetWidth(), 3);

  // The format stays registered after this, so the checks that "xyz" is unknown have to come
  // first.
  TPicture::RegisterFileFormat(u"xyz", u"Test pictures", TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FindGraphicClass(u"XYZ"), TGraphicClass(TBitmap::StaticClass()));
  EXPECT_NE(TPicture::GraphicFilter(nullptr).find(u"Test pictures (*.xyz)|*.xyz"), String::npos);

  // Asking for the bitmap of an icon picture replaces the icon.
  icon->SetPosition(0);
  picture.LoadFromStream(icon.get());
  // A width of 0 instead of 4 shows that the new bitmap is empty and not converted from the icon.
  EXPECT_EQ(picture.GetBitmap()->GetWidth(), 0);
  std::unique_ptr<TMemoryStream> junk(stream_of("nothing"));
  EXPECT_THROW(picture.LoadFromStream(junk.get()), EInvalidGraphic);
}

TEST(Picture, AssignCopiesTheGraphic) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  bitmap.GetCanvas()->SetPixel(0, 0, clRed);
  TPicture picture;
  picture.SetGraphic(&bitmap);
  // The picture holds a copy, so later changes to the caller's bitmap are not made to the
  // picture's graphic.
  ASSERT_NE(picture.GetGraphic(), &bitmap);
  TPicture other;
  other.Assign(&picture);
  EXPECT_EQ(other.GetBitmap()->GetCanvas()->GetPixel(0, 0), clRed);
  other.Assign(nullptr);
  EXPECT_EQ(other.GetGraphic(), nullptr);
}

} // namespace
