// The by-name loaders and saver the library's own files share.
#pragma once
#include <cstdint>

struct QorvDbHandle;

namespace ostrel3 {
// The whole drawing (elements included) through HalvoApiDb into the caller's handle,
// which is zeroed and made an empty drawing first: the reader's result, -1 the library
// did not load, -2 the entry is missing, -3 the release failed. A handle that was read
// is released by the caller (QorvDeleteDB); after a failed read it is zeroed.
int QorvLoadFileOfZELVO(const char* path, QorvDbHandle* handle, int32_t* status);
// Saves the handle through HalvoApiDb in the form of the path's extension: the writer's
// result, -1, -2, -3 as above. The handle stays as it is.
int QorvSaveFileOfZELVO(const char* path, QorvDbHandle* handle, int32_t* status);
}  // namespace ostrel3
