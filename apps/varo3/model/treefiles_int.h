// Copies of an estimate's file set with their undo, shared by the moves and copies.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"

// Copies the files of estimate stem ss in folder sf to stem ts in folder tf: with
// allStemFiles (moves) every file of the stem, else the six sheet files, the drawings
// 1..25 of the suite's drawing kind and the two documents. Each target made is appended to
// made. On the first failure reports it, removes what this call made and returns 0.
int CopyEstimateSet(const std::string& sf, const std::string& ss, const std::string& tf,
                    const std::string& ts, bool allStemFiles, std::vector<std::string>* made);
// Reports a failed copy of an estimate's file name under its kind's caption; returns 0.
int ReportEstimateCopyFailure(const std::string& name);
// Removes the files listed (those a failed transfer had made).
void RemoveMade(const std::vector<std::string>& made);
// Deletes the files of a name list in folder; 1 when every one went, else 0 and the first
// that stayed is reported.
int DeleteNames(const std::string& folder, const std::vector<std::string>& names);
// Reports a file that could not be deleted.
void ReportUndeleted(const std::string& path);
// The number for a new customer of the group (a new estimate of the customer in folder):
// the smallest that no record of the block carries and whose stem no file uses, so that a
// new record never lands on files it did not make (left by a failed delete, or named by
// no record since an older shelf or drawer file came back). The stem leaves the list of
// leftovers. -1 when no number is left.
int FreeCustomerNo(const cabinet::TanBlock& shelf, int yearIndex, int grpNo);
int FreeEstimateNo(const cabinet::HikBlock& drawer, const std::string& folder, int yearIndex, int grpNo, int tanNo);
// PutNewestOnTop on a drawer block in memory; the first unused slot, -1 when none.
int NewestOnTopIn(cabinet::HikBlock& block, const cabinet::TanRecord& customer);
