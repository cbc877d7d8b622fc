// JPEG files through libjpeg: decoded straight into 32-bit rows, encoded at the quality asked for.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus {

namespace {

// Both directions run libjpeg over memory, with its fatal errors turned into a false result. The
// error callback jumps back to the setjmp in read_jpeg or write_jpeg, which returns false to
// decode_jpeg or encode_jpeg. Those outer functions own the libjpeg struct, the pixel vector and
// the output buffer, and release them on success and failure alike. The inner functions must
// therefore hold no locals with destructors, because a jump would skip them.
struct ErrorManager {
  // Must stay the first member: on_error casts libjpeg's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};

[[noreturn]] void on_error(j_common_ptr AInfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(AInfo->err)->Jump, 1);
}

// Warnings pass, except running out of data: a truncated file is an error, not a grey picture.
void on_message(j_common_ptr AInfo, int ALevel) {
  // Warnings come with level -1 and trace messages with 0 or more.
  if (ALevel < 0 && AInfo->err->msg_code == JWRN_JPEG_EOF) on_error(AInfo);
}

void no_output(j_common_ptr) {}

ErrorManager* init_errors(ErrorManager& AErrors) {
  // Fills in the whole table, so our own handlers have to be set after it.
  jpeg_std_error(&AErrors.Base);
  AErrors.Base.error_exit = &on_error;
  AErrors.Base.emit_message = &on_message;
  AErrors.Base.output_message = &no_output;
  return &AErrors;
}

bool read_jpeg(jpeg_decompress_struct* cinfo, ErrorManager* AErrors, const std::uint8_t* AData,
               std::size_t ASize, BitmapObject* AOut) {
  if (setjmp(AErrors->Jump)) return false;
  jpeg_mem_src(cinfo, AData, static_cast<unsigned long>(ASize));
  jpeg_read_header(cinfo, TRUE);
  // The header alone gives the size, so it is checked before libjpeg and the bitmap allocate for
  // it.
  if (!plausible(cinfo->image_width, cinfo->image_height, ASize)) return false;
  bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  bool gray = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those files are converted by hand
  // below. Gray is expanded to BGRA by the library.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  cinfo->dct_method = JDCT_ISLOW;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4) return false;
  if (!AOut->Allocate(int(cinfo->output_width), int(cinfo->output_height), Storage::RGB, false)) return false;
  AOut->Format = gray ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
  if (gray)
    for (int i = 0; i < 256; ++i) AOut->Palette.push_back(MakeARGB(255, BYTE(i), BYTE(i), BYTE(i)));
  // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 per centimetre becomes 299.72 DPI.
  // With no unit or a zero density the bitmap's DPI is left alone.
  if (cinfo->density_unit == 1 && cinfo->X_density && cinfo->Y_density)
    AOut->DpiX = cinfo->X_density, AOut->DpiY = cinfo->Y_density;
  else if (cinfo->density_unit == 2 && cinfo->X_density && cinfo->Y_density)
    AOut->DpiX = REAL(cinfo->X_density * 2.54), AOut->DpiY = REAL(cinfo->Y_density * 2.54);
  // jpeg_read_scanlines advances output_scanline, so the row pointer is taken afresh each time.
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(AOut->Row(int(cinfo->output_scanline)));
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    if (cmyk) {
      // Inverted CMYK as written by most programs: ink amounts as 255 minus the value.
      auto* p = reinterpret_cast<std::uint32_t*>(row);
      // Converts in place, which works because both pixels are four bytes and each is read before
      // it is overwritten. A value of 200 with k = 128 gives 200 * 128 / 255 = 100.
      for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
        const std::uint8_t* s = row + x * 4;
        unsigned k = s[3];
        p[x] = MakeARGB(255, BYTE(s[0] * k / 255), BYTE(s[1] * k / 255), BYTE(s[2] * k / 255));
      }
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool write_jpeg(jpeg_compress_struct* cinfo, ErrorManager* AErrors, const BitmapObject* AImage,
                const std::uint32_t* APixels, int AQuality, unsigned char** AOut, unsigned long* ASize) {
  if (setjmp(AErrors->Jump)) return false;
  // libjpeg allocates the buffer; its pointer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(cinfo, AOut, ASize);
  cinfo->image_width = JDIMENSION(AImage->Width);
  cinfo->image_height = JDIMENSION(AImage->Height);
  cinfo->input_components = 4;
  // The fourth byte is ignored, so alpha is dropped without blending.
  cinfo->in_color_space = JCS_EXT_BGRX;
  // Needs in_color_space set before it, and overwrites quality and density, so those follow.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, AQuality, TRUE);
  cinfo->density_unit = 1;
  cinfo->X_density = UINT16(AImage->DpiX + 0.5f);
  cinfo->Y_density = UINT16(AImage->DpiY + 0.5f);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    auto row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(APixels + std::size_t(cinfo->next_scanline) * AImage->Width));
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// The first quality entry of the right type wins. The cap is applied before the cast to int, so a
// huge value becomes 100 and not a negative number.
int quality_of(const EncoderParameters* AParams) {
  if (!AParams) return 75;
  for (UINT i = 0; i < AParams->Count; ++i) {
    const EncoderParameter& p = AParams->Parameter[i];
    if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value &&
        p.Type == EncoderParameterValueTypeLong)
      return int(std::min<ULONG>(*static_cast<const ULONG*>(p.Value), 100));
  }
  return 75;
}

} // namespace

bool decode_jpeg(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors;
  cinfo.err = &init_errors(errors)->Base;
  jpeg_create_decompress(&cinfo);
  bool ok = read_jpeg(&cinfo, &errors, AData, ASize, &AOut);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

bool encode_jpeg(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut) {
  std::vector<std::uint32_t> pixels = straight_pixels(AImage);
  jpeg_compress_struct cinfo{};
  ErrorManager errors;
  cinfo.err = &init_errors(errors)->Base;
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Quality 0 is raised to 1 here.
  bool ok =
      write_jpeg(&cinfo, &errors, &AImage, pixels.data(), std::max(quality_of(AParams), 1), &buffer, &size);
  jpeg_destroy_compress(&cinfo);
  // AOut is replaced only on success.
  if (ok) AOut.assign(buffer, buffer + size);
  std::free(buffer);
  return ok;
}

} // namespace kx::gdiplus
