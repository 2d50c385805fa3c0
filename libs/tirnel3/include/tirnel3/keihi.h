// The expense master keihi.mst of a trade (its trade folder, GetMstDrv(trade, -1)): one
// line per expense entry, "%c,%s,%.0lf,%d,%d,%d,%d,%d,%d,%d" of class key, name, rate in
// percent and seven integers that the expense dialogs define. Entries are grouped into
// classes by the key character; a class holds at most 20 entries. A line with an empty
// name is a single-value entry of which only the rate counts.
//
// Rewrites go through a temporary file and replace keihi.mst only when complete; a
// rewrite that cannot be done leaves it as it was and returns -1 (or 0 where noted).
#pragma once

enum { KEIHI_MAX = 20, KEIHI_NAME = 60 };

// Entries of class key in file order (at most 20) into names (60-byte slots), rates and
// the seven integer arrays; a single-value entry fills only its name ("") and rate.
// Returns the count; 0 when the file cannot be opened.
int GetKeihiMst(char names[][KEIHI_NAME], double rates[], int v1[], int v2[], int v3[],
                int v4[], int v5[], int v6[], int v7[], int key, int trade);
// The entries of one class as GetKeihiMst gives them; v[j] holds the (j+1)-th integers.
struct KeihiClass {
  char names[KEIHI_MAX][KEIHI_NAME];
  double rates[KEIHI_MAX];
  int v[7][KEIHI_MAX];
  int count;
};
// The entries of classes keys[0..n-1] into out[0..n-1] from one reading of the file, each
// as GetKeihiMst fills its arrays. 1; 0 when the file cannot be opened (every count 0).
int GetKeihiMstClasses(const int keys[], int n, KeihiClass out[], int trade);
// Appends one entry at the end of the file. 0; -1 when it could not be written.
int AddKeihiMst(const char* name, double rate, int v1, int v2, int v3, int v4, int v5, int v6,
                int v7, int key, int trade);
// Replaces the entry of 0-based index within the class in place: 1 when replaced, 0 when
// the class has no such entry, -1 when it could not be written.
int UpdateKeihiMst_2(const char* name, double rate, int v1, int v2, int v3, int v4, int v5,
                     int v6, int v7, int index, int key, int trade);
// Writes the six-integer line in place of every line of the class, or appends it when the
// class has none. 0; -1 when it could not be written.
int UpdateKeihiMst_1(const char* name, double rate, int v1, int v2, int v3, int v4, int v5,
                     int v6, int key, int trade);
// Removes the first line of the class whose name, rate and seven integers all equal the
// given ones. 0; -1 when it could not be written.
int DelKeihiMst(const char* name, double rate, int v1, int v2, int v3, int v4, int v5, int v6,
                int v7, int key, int trade);
// Removes every line of the class. 1; 0 when it could not be written.
int DelAllKeihiMst(int key, int trade);
// Appends count entries of the class at the end of the file, in array order. 1; 0 when
// they could not be written.
int AddAllKeihiMst(const char* const names[], const double rates[], const int v1[],
                   const int v2[], const int v3[], const int v4[], const int v5[],
                   const int v6[], const int v7[], int key, int trade, int count);
