// The designer's printing form of the layout renderer: the standard printer set up for
// a page or an envelope, the paper in printer pixels with the printer's offset
// corrections, and the two ways the designer fills a layout on paper: with sample data
// (the test print) and with captions (the address seals).
#pragma once
#include <memory>

#include "layoutrender/lytrender.h"
#include "plat/afxgdi.h"
#include "plat/gmem.h"
#include "plat/gdi.h"

struct LytPrintRow;

// Paper codes the designer prints on.
enum : int { PRN_PAPER_A4 = 9, PRN_PAPER_B5 = 13 };

class CLytPrnRender : public CLytRender {
 public:
  CLytPrnRender();
  ~CLytPrnRender() override;

  // The area the layout is drawn into, in printer pixels. It hides the renderer's own
  // paper rectangle (percent geometry in doubles), which SetPaperRect fills from it.
  RECT paperRect{0, 0, 0, 0};
  int printOffsetX = 0, printOffsetY = 0;
  CDC prnDC;
  HGLOBAL hDevMode = nullptr;
  int userSizeOk = 0;
  int fuutouKind = 0;  // 1..14
  int fuutouSide = 1;  // 1 front, 0 back
  int norisiro = 0;    // glue flap, 0.1 mm

  // Sets up the standard printer for a paper (envelopeMode -1) or the envelope of
  // fuutouKind and fuutouSide and makes its device context. 0 when it has no settings
  // block (the driver message was shown); 1 otherwise, also without a device context.
  int OpenPrinter(DOCINFO* docInfo, int paperCode, int orientation, int envelopeMode);
  // Offsets and paper of the open printer for an orientation (1 portrait, 2 landscape).
  void SetupPrintArea(int orientation);
  int ClosePrinter();

  // Every content with a caption in place of its data, shifted by (x, y).
  void DrawCaptions(CDC* dc, int x, int y);
  // Every content with sample data, shifted by (x, y). docKind 1..3 or -1 picks the part
  // of a three-part text.
  void DrawSamplePage(CDC* dc, int x, int y, int docKind);

  // The 100 statement rows of the test print.
  static const LytPrintRow* SampleRows();

  // One job step: a result above 0 passes; otherwise its message is shown (no caption).
  static bool JobStep(int result, const char* failure);
  // The envelope's size and glue flap (0.1 mm) of fuutouKind and fuutouSide into
  // norisiro and *size; false for no envelope.
  bool EnvelopeSize(SIZE* size);

  int docKindForText = -1;  // the document kind of the three-part text in DrawCaptions

 protected:
  struct Fixed {
    const char* key;
    const char* text;
  };
  // The contents to draw: the count kept inside the array.
  int ContentsInUse() const;
  // Draws the fixed text of the content's key from a table ending with a null key; false
  // when the key is not in it.
  bool DrawFixedText(CDC* dc, const LytContent& c, const Fixed* table, int x, int y);
  void DrawShape(CDC* dc, const LytContent& c, int x, int y);
  void DrawText(CDC* dc, const LytContent& c, const char* text, int x, int y);
  // The renderer counts the parts of a packed text from 0.
  static int Split3Part(int docKind) { return docKind == 2 ? 1 : docKind == 3 ? 2 : 0; }
};
