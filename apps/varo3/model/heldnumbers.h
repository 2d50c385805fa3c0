// A new customer or estimate takes a number whose stem no file uses. When a shelf or a
// drawer has a free slot but every free number is held by files that no record names
// (left by a failed delete, or by an older shelf or drawer file that came back), the user
// is told and shown those files, and may move them aside to make the number free.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"

struct HeldNumber {
  int no = -1;                     // the number, -1 when none can be freed
  std::string stem;                // its drawer stem (customer) or estimate stem
  std::vector<std::string> files;  // full paths of the files that hold it
};

// The smallest number of a new customer of the group that no record of the shelf carries
// and whose files can all go aside: no file of it is an estimate that another drawer names.
HeldNumber HeldCustomerNo(const cabinet::TanBlock& shelf, int yearIndex, int grpNo);
// The same for a new estimate of the customer's drawer of a data kind.
HeldNumber HeldEstimateNo(const cabinet::HikBlock& drawer, int dataKind, int yearIndex, int grpNo, int tanNo);

// The folder under the system folder where held files go: "<system folder>退避\<stem>\",
// with "-2", "-3", ... after the stem when that is taken.
std::string AsideFolderFor(const std::string& stem);

// Says that no more can be made ("これ以上作成できません。"); with files held, names them and
// asks whether to move them aside. True when the user agreed.
bool AskToMoveAside(const HeldNumber& held, const char* whatNumber);
// Moves the files into the aside folder of the stem, each under its own data folder's last
// name ("見積\", "請求\"). All or nothing: when one cannot be moved, what moved goes back,
// it is reported and false returned; a file that cannot go back is named with where it is.
// The folder is reported on success.
bool MoveHeldAside(const HeldNumber& held);
