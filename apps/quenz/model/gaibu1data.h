// The first publisher's price data (全日): its comma-separated file, or the work file
// 全日.TXT of the medium's archives, becomes the intermediates the reader pages through and
// writes as masters: one line per class (全日1.txt), one per material type (全日2.txt) and
// one item file "%04d.txt" per class of codes A and B. Everything lives in the reader's
// own folder of the work folder.
#pragma once
#include <string>
#include <vector>

#include "gaibucommon.h"

enum : int { kGaibu1ClassMax = 500, kGaibu1TypeMax = 150, kGaibu1ItemMax = 300, kGaibu1Regions = 10 };

// The region names in the order of both price blocks.
extern const char* const kGaibu1RegionNames[kGaibu1Regions];

// One material row in memory.
struct Gaibu1Item {
  std::string name, spec, unit;       // trailing blanks removed
  double bugake1 = 0, bugake2 = 0;    // labour factors
  double tan[kGaibu1Regions] = {};    // 単 prices
  double fuku[kGaibu1Regions] = {};   // 複合 prices
};

struct Gaibu1ClassRow {
  int id = 0;           // A × 100 + B
  std::string name;
};
struct Gaibu1TypeRow {
  int id = 0;
  int c = 0;            // code C
  std::string name;
};

class CGaibu1Bunrui {
 public:
  struct Class {
    int a = 0, b = 0;
    std::string name;   // 80 columns as read
  };

  CGaibu1Bunrui();
  virtual ~CGaibu1Bunrui();

  // The publisher's file into 全日.TXT of the folder. 1 when written (a source that cannot
  // be opened leaves it empty); 0 when a line was refused (shown; the folder emptied).
  int ConvertCsvFile(const char* path);
  // 全日.TXT into the intermediates: 1 when built; 0 when 全日.TXT is missing or refused, a
  // file could not be written or the user cancelled (the folder is then emptied).
  int MakeChuukanFiles();

  virtual void OpenProgress() {}
  virtual void CloseProgress() {}

  // Codes as the columns hold them: one pair of enclosing quotes dropped (Atoi only), up
  // to three leading "0" skipped, digits up to the first other character.
  static int BunruiAtoi(const char* text);
  static long BunruiAtol(const char* text);
  static std::string ItemFileName(int id) ;

  std::string m_folder;          // the reader's folder, ending in a backslash
  std::vector<Class> m_classes;  // at most kGaibu1ClassMax
  GaibuProgress* m_progress = nullptr;

  // Codes A, B and C of a line of 全日.TXT, read once.
  struct Codes {
    int a = 0, b = 0, c = 0;
  };
  static Codes CodesOf(const std::string& line);
  // The steps of MakeChuukanFiles over the checked lines of 全日.TXT (heading excluded)
  // and their codes.
  void ReadDaibunrui(const std::vector<Codes>& codes, const std::vector<std::string>& lines);
  std::string WriteDaibunruiFile() const;
  void WriteChuubunrui(std::string* out, const std::vector<std::string>& lines, const std::vector<Codes>& codes,
                       size_t first, int k) const;
  std::string WriteShoubunruiFile(const std::vector<std::string>& lines, const std::vector<Codes>& codes, size_t first,
                                  int k) const;
  // The first line at or after from of codes a and b (codes.size() when none); *c its C.
  static size_t SeekBunrui(const std::vector<Codes>& codes, size_t from, int a, int b, int* c);
  static std::string FormatChuubunrui(const std::string& line);
  static std::string FormatShoubunrui(const std::string& line);

 private:
  bool Cancelled();
};

std::vector<Gaibu1ClassRow> LoadGaibu1Classes(const std::string& folder);
std::vector<Gaibu1TypeRow> LoadGaibu1Types(const std::string& folder, int id);
std::vector<Gaibu1Item> LoadGaibu1Items(const std::string& folder, int id, int c);
// 1 when the folder holds 全日1.txt (data read earlier).
int IsGaibu1ChuukanFile(const std::string& folder);

// The three prices of the chosen regions from the block of the price mode (2 単, 1 複合).
void GetRegionPrices(const int regions[3], int mode, const double tan[], const double fuku[], double out[3]);

// Writes the intermediates of folder as the external-1 masters in masterFolder, 原価1-3
// from the regions chosen for 単価1-3 in the block of mode. Results as WriteGaibu2Masters.
int WriteGaibu1Masters(const std::string& folder, const std::string& masterFolder, const int regions[3], int mode,
                       GaibuProgress* progress, int* leftOut);
