// JPEG files decoded by libjpeg into a packed DIB in movable global memory (header, colour
// table, rows from the bottom up), and the kind-50 pictures made from them.
//
// A fatal error of the decoder ends the conversion through the error manager: its exit
// routine jumps back to the frame that set the jump point. That frame and every frame the
// jump passes over hold no C++ objects, only plain data.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "model/library.h"
#include "plat/files.h"
#include "raster/raster.h"
#include "model/boundary.h"

namespace qorv {

namespace {
// Decodes a JPEG file row by row into one global block laid out as a DIB, and can make a picture
// element from it. DecodeJpegToDib opens the file and DecodeFile drives libjpeg; once
// decompression has started and the output size is known, AllocJpegDib makes the block and the
// rows are copied in. QorvExpandJpegData then stores the block's handle in the element, which
// keeps the block. A fatal libjpeg error passes through OnFatal back to the jump point in
// DecodeFile and comes out as a result of 0.
struct ErrorManager {
  // Must stay the first member: OnFatal casts libjpeg's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr pub;
  jmp_buf jump;
  int failed;
};

void LogMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  Log("JPEG", text, cinfo->err->msg_code);
}

// libjpeg requires that this routine does not return. The value 1 makes setjmp in DecodeFile come
// back nonzero, into its cleanup branch.
[[noreturn]] void OnFatal(j_common_ptr cinfo) {
  auto* em = reinterpret_cast<ErrorManager*>(cinfo->err);
  LogMessage(cinfo);
  em->failed = 1;
  longjmp(em->jump, 1);
}

// Comment markers are read and passed over.
int NextByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) return -1;
  --src->bytes_in_buffer;
  return *src->next_input_byte++;
}

boolean ReadComment(j_decompress_ptr cinfo) {
  int hi = NextByte(cinfo), lo = NextByte(cinfo);
  if (hi < 0 || lo < 0) return FALSE;
  // The marker's length counts its own two bytes: 00 05 leaves 3 bytes to pass over. A length
  // below 2 skips nothing.
  long n = (long)(hi << 8 | lo) - 2;
  while (n-- > 0)
    if (NextByte(cinfo) < 0) return FALSE;
  return TRUE;
}

// The low three bits choose the colours: 0 grey, 1 a palette of 16, 2 a palette of 256, others
// unquantized. Further bits choose the DCT, dithering, upsampling and scale. Options 2 alone gives
// 256 colours, the slow integer DCT, Floyd-Steinberg dithering and full size.
void SetJpegOptions(j_decompress_ptr cinfo, int options) {
  switch (options & 7) {
    case 1:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 16;
      break;
    case 2:
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = 256;
      break;
    case 0: cinfo->out_color_space = JCS_GRAYSCALE; break;
    default: cinfo->quantize_colors = FALSE; break;
  }
  int dct = options & 0x600;
  cinfo->dct_method = dct == 0x200 ? JDCT_IFAST : dct == 0x400 ? JDCT_FLOAT : JDCT_ISLOW;
  int dither = options & 0x1800;
  cinfo->dither_mode = dither == 0x800 ? JDITHER_ORDERED : dither == 0x1000 ? JDITHER_NONE : JDITHER_FS;
  if (options & 0x2000) cinfo->do_fancy_upsampling = FALSE;
  switch (options & 0x30) {
    case 0x10: cinfo->scale_num = 1, cinfo->scale_denom = 2; break;
    case 0x20: cinfo->scale_num = 1, cinfo->scale_denom = 4; break;
    case 0x30: cinfo->scale_num = 1, cinfo->scale_denom = 8; break;
    default: break;
  }
  // Stands last because it overrides the DCT, dithering and upsampling chosen above.
  if (options & 0x8) {
    cinfo->two_pass_quantize = FALSE;
    cinfo->dither_mode = JDITHER_ORDERED;
    if ((options & 7) != 1 && (options & 7) != 2) cinfo->desired_number_of_colors = 216;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
  }
}

inline void Put32At(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void Put16At(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Allocates and locks the DIB block for the started decompression and writes its header
// and colour table; false (members null) when the output cannot be held.
bool AllocJpegDib(j_decompress_ptr cinfo, JpegDibBlock* out, int* size) {
  std::memset(out, 0, sizeof *out);
  // One byte per pixel for grey or palette output, three otherwise. The output fields of cinfo are
  // valid only after jpeg_start_decompress.
  const bool indexed = cinfo->out_color_components == 1 || cinfo->quantize_colors;
  if (cinfo->colormap && cinfo->actual_number_of_colors > 256) return false;
  if (!indexed && cinfo->out_color_space != JCS_RGB) return false;
  if (indexed && cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB) return false;
  const uint64_t comps = indexed ? 1 : 3;
  // DIB rows are padded to a multiple of 4 bytes: a width of 5 takes 16 bytes at 24 bits and 8
  // when indexed.
  const uint64_t rowLen = (comps * cinfo->output_width + 3) & ~(uint64_t)3;
  const uint64_t colours = cinfo->colormap && cinfo->actual_number_of_colors > 256 ? cinfo->actual_number_of_colors : 256;
  // Summed in 64 bits so that large dimensions cannot wrap before the cap is checked. An indexed
  // picture of 100 x 50 takes 40 + 1024 + 5000 = 6064 bytes.
  const uint64_t total = 40 + 4 * colours + rowLen * cinfo->output_height;
  if (total > kMaxRasterBlock) return false;
  // GHND clears the block, so header fields not written below stay 0.
  HGLOBAL h = GlobalAlloc(GHND, (size_t)total);
  auto* p = h ? (uint8_t*)GlobalLock(h) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    return false;
  }
  out->block = h;
  out->header = p;
  out->bits = p + 40 + 4 * colours;
  out->row = out->bits;
  *size = (int)total;
  Put32At(p, 40);
  Put32At(p + 4, cinfo->output_width);
  Put32At(p + 8, cinfo->output_height);
  Put16At(p + 12, 1);
  Put16At(p + 14, indexed ? 8 : 24);
  // Unit 2 is dots per centimetre while the DIB header wants dots per metre: 118 becomes 11800.
  if (cinfo->density_unit == 2) {
    Put32At(p + 24, (uint32_t)cinfo->X_density * 100);
    Put32At(p + 28, (uint32_t)cinfo->Y_density * 100);
  }
  if (indexed) {
    Put32At(p + 32, 256);
    uint8_t* table = p + 40;
    if (cinfo->colormap) {
      for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
        bool three = cinfo->out_color_components == 3;
        // The colour map is ordered red, green, blue and the DIB table blue, green, red. A map
        // with one component fills all three with the same grey.
        table[4 * i] = three ? cinfo->colormap[2][i] : cinfo->colormap[0][i];
        table[4 * i + 1] = three ? cinfo->colormap[1][i] : cinfo->colormap[0][i];
        table[4 * i + 2] = cinfo->colormap[0][i];
      }
    } else {
      for (int i = 0; i < 256; ++i) table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = (uint8_t)i;
    }
  }
  return true;
}

// The conversion proper; only plain data lives in this frame.
int DecodeFile(FILE* f, JpegDibBlock* out, int options, int* size) {
  jpeg_decompress_struct cinfo;
  ErrorManager em;
  std::memset(&em, 0, sizeof em);
  cinfo.err = jpeg_std_error(&em.pub);
  em.pub.error_exit = OnFatal;
  em.pub.output_message = LogMessage;  // warnings go to the log and do not fail the conversion
  // Set before the first libjpeg call that can fail. A jump after AllocJpegDib leaves the block in
  // *out, still locked, for the caller to free.
  if (setjmp(em.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_set_marker_processor(&cinfo, JPEG_COM, ReadComment);
  SetJpegOptions(&cinfo, options);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header resets the decompression parameters to libjpeg's defaults, so the options
  // must be set again before the start.
  SetJpegOptions(&cinfo, options);
  jpeg_start_decompress(&cinfo);
  if (!AllocJpegDib(&cinfo, out, size)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  {
    const bool indexed = cinfo.out_color_components == 1 || cinfo.quantize_colors;
    const size_t rowLen = ((indexed ? 1 : 3) * (size_t)cinfo.output_width + 3) & ~(size_t)3;
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE,
                                                 cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
      JDIMENSION y = cinfo.output_scanline;
      // If rows are missing after this break, jpeg_finish_decompress raises a fatal error and the
      // result is 0.
      if (jpeg_read_scanlines(&cinfo, line, 1) != 1) break;
      // The file's top row goes to the end of the block: with 50 rows, row 0 lands at 49 * rowLen
      // and row 49 at 0.
      uint8_t* dst = out->bits + (size_t)(cinfo.output_height - 1 - y) * rowLen;
      if (indexed) {
        std::memcpy(dst, line[0], cinfo.output_width);
      } else {
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
          // libjpeg gives red, green, blue; a 24-bit DIB stores blue first.
          dst[3 * x] = line[0][3 * x + 2];
          dst[3 * x + 1] = line[0][3 * x + 1];
          dst[3 * x + 2] = line[0][3 * x];
        }
      }
      out->row = dst;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return em.failed ? 0 : 1;
}
}  // namespace

// On success the block is handed over locked. A result of 0 can leave a block too, so callers run
// FreeJpegDib in both cases unless they keep the block.
int DecodeJpegToDib(const char* path, JpegDibBlock* out, int options, int* size) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  int dummy = 0;
  if (!size) size = &dummy;
  *size = 0;
  FILE* f = path ? plat::fopen(path, "rb") : nullptr;
  if (!f) return 0;
  int ok = DecodeFile(f, out, options, size);
  std::fclose(f);
  return ok;
}

void FreeJpegDib(JpegDibBlock* b) {
  if (!b || !b->block) return;
  GlobalUnlock(b->block);
  GlobalFree(b->block);
  // Clearing the members makes a second call harmless.
  std::memset(b, 0, sizeof *b);
}

}  // namespace qorv

using namespace qorv;

// On failure the element stays all zero, since it is cleared before the decode and the saved copy
// is not put back.
extern "C" int QorvExpandJpegData(const char* path, QorvElement* e) try {
  if (!e) return 0;
  QorvElement keep = *e;
  std::memset(e, 0, sizeof *e);
  JpegDibBlock b;
  int size = 0;
  int ok = DecodeJpegToDib(path, &b, 2, &size);
  uint32_t w = 0, h = 0;
  // The header is null when decoding failed before the block was made; w and h then stay 0.
  if (b.header) {
    std::memcpy(&w, b.header + 4, 4);
    std::memcpy(&h, b.header + 8, 4);
  }
  if (!ok || !w || !h) {
    FreeJpegDib(&b);
    return 0;
  }
  Put32(*e, QJ_WIDTH, w);
  Put32(*e, QJ_HEIGHT, h);
  uint16_t planes, bits;
  std::memcpy(&planes, b.header + 12, 2);
  std::memcpy(&bits, b.header + 14, 2);
  Put16(*e, QJ_PLANES, planes);
  Put16(*e, QJ_BITS, bits);
  // The element takes the block over unlocked, so b.header must not be used from here on.
  GlobalUnlock(b.block);
  // Brings back bytes 2 to 32 of the caller's record; the rest starts from zero.
  std::memcpy(Bytes(*e) + 2, Bytes(keep) + 2, 31);
  qorv_rec::SetKind(*e, QORV_PICTURE);
  // Centres the picture on the origin, one unit per pixel. The halves are whole numbers: a width
  // of 101 gives -50 to 50.
  PutF(*e, QJ_X1, -(double)(w / 2));
  PutF(*e, QJ_Y1, (double)(h / 2));
  PutF(*e, QJ_X2, (double)(w / 2));
  PutF(*e, QJ_Y2, -(double)(h / 2));
  Put32(*e, QJ_DIB, HandleValue(b.block));
  Put32(*e, QJ_DIB_SIZE, (uint32_t)size);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int Hv_QorvExpandJpegData(const char* path, QorvElement* e) try { return QorvExpandJpegData(path, e); } QORV_EXPORT_FAILS
