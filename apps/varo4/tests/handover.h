// The start parameters' identity line as the cabinet writes it for a record (line 19),
// read into Varo4StartParam as varo4's start reads it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "startparam.h"
#include "tirnel3/param.h"

inline void HandOverRecord(const cabinet::HikRecord& r) {
  cabinet::HandedHik h;
  ASSERT_TRUE(cabinet::ReadHandedHikText(cabinet::HandedHikText(r), &h));
  Varo4StartParam.recordHanded = 1;
  Varo4StartParam.recordMark = h.mark;
  Varo4StartParam.recordKind = h.kind;
  Varo4StartParam.recordDigested = 1;
  Varo4StartParam.recordDigest = h.digest;
}

// The customer's drawer T0001H in data folder `data` with the record of estimate A0001
// (No.7, 工事, 件名 of 取引先), and param.txt naming it as the cabinet writes it when it starts
// varo4 on it: the record handed over carries `handedMark`, the drawer's `mark`.
inline void HandOverAsTheCabinet(const std::string& data, unsigned mark, unsigned handedMark) {
  auto drawer = std::make_unique<cabinet::HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  cabinet::HikRecord& r = drawer->rec[0];
  r.flag = 1;
  r.kind = 0x11;
  cabinet::PutText(r.mituNo, "7");
  cabinet::PutText(r.kouji, "工事");
  cabinet::PutText(r.kenmei, "件名");
  cabinet::SetHikMark(r, handedMark);
  cabinet::PutField(r.stem, "A0001");
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "1");
  std::strcpy(block[1], "1,100,100");
  std::strcpy(block[2], "0,T0001,T0001H,A0001");
  std::strcpy(block[3], "7");
  std::strcpy(block[5], "取引先");
  std::strcpy(block[7], "工事");
  std::strcpy(block[8], "件名");
  std::strcpy(block[17], "1,1");
  std::strcpy(block[18], cabinet::HandedHikText(r).c_str());
  ParamFileWrite(block);
  cabinet::SetHikMark(r, mark);
  ASSERT_EQ(cabinet::WriteHikBlock((data + "T0001H.hik").c_str(), *drawer), 1);
}
