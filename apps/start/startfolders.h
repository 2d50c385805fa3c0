// The installation's folders the launcher makes when it starts.
#pragma once
#include <string>

// Makes the data, bitmap, work and master folders in their fixed order. 0 when done;
// -1 when a folder whose result counts could not be made: *message then holds its
// message and the later folders are not made.
int CreateStartFolders(std::string* message);
