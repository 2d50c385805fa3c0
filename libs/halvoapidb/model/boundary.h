// The exported functions are the library's boundary: callers are C, and an exception that
// reached one (memory ran short inside a container, deep in a load or a save) would tear
// through frames that know nothing of it. Every exported function that does any work is a
// function-try-block that ends in one of these handlers, so whatever escapes the body ends
// the call as the failure its callers already handle: 0 or null, and for the drawing-file
// operations a bit in their status word.
//
//   extern "C" int QorvSomething(QorvDbHandle* h) try {
//     ...
//   } QORV_EXPORT_FAILS
#pragma once

namespace qorv {

// The failure value of any result type: 0, null, or a zeroed record.
struct ExportFailure {
  template <class T>
  constexpr operator T() const noexcept {
    return T{};
  }
};

}  // namespace qorv

#define QORV_EXPORT_FAILS \
  catch (...) {           \
    return ::qorv::ExportFailure{}; \
  }

// For functions without a result.
#define QORV_EXPORT_FAILS_QUIETLY \
  catch (...) {                   \
  }

// For the drawing-file operations: 0, with `bit` OR-ed into the caller's status word.
#define QORV_EXPORT_FAILS_WITH_STATUS(status, bit) \
  catch (...) {                                    \
    if (status) *(status) |= (bit);                \
    return 0;                                      \
  }
