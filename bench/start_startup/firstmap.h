// A private Xvfb that tells when a window of a given process is mapped: what a user sees as
// a program's first window. Used by the start-up benches.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "uldratest/testsupport.h"

namespace firstmap {

// The folders of the benches' settings file (C:\ULDRA\start\pirsel1.ini).
inline constexpr char kSettingsFolders[] =
    "[DIR]\r\nDATA=C:\\ULDRA\\DATA\\\r\nMASTER=C:\\ULDRA\\MASTER\\\r\nWORK=C:\\ULDRA\\WORK\\\r\n"
    "BMP=C:\\ULDRA\\BMP\\\r\nWAV=C:\\ULDRA\\WAV\\\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\n"
    "LOGO=C:\\ULDRA\\LOGO\\\r\nMAIL=C:\\ULDRA\\MAIL\\\r\nPIRSEL=C:\\ULDRA\\\r\n";

// A tree of hard links to the files under from (copies where a link cannot be made): an
// installation laid out as `cmake --install` lays it, without copying the build.
inline void LinkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    std::error_code ec;
    fs::create_hard_link(e.path(), target, ec);
    if (ec) fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
  }
}

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Screen {
  plat::test::ProgramOwner server;
  xcb_connection_t* conn = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t pidAtom = 0;
  std::string display;
  int serverPid = -1;

  // Whether a display's lock file names a live process. A lock left by a server that was
  // killed is not held: a new server takes the display over.
  static bool LockHeld(const std::string& lock) {
    FILE* f = std::fopen(lock.c_str(), "r");
    if (!f) return false;
    long pid = 0;
    const bool read = std::fscanf(f, "%ld", &pid) == 1;
    std::fclose(f);
    if (!read || pid <= 0) return true;  // being written, or not a server's: leave it alone
    return kill((pid_t)pid, 0) == 0 || errno == EPERM;
  }

  Screen() {
    // A display number nobody uses.
    for (int n = 160; n < 260 && !conn; ++n) {
      struct stat st;
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (LockHeld(lock) || (stat(lock.c_str(), &st) != 0 && stat(sock.c_str(), &st) == 0)) continue;
      display = ":" + std::to_string(n);
      int pid = server.Start({"/usr/bin/Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
      if (pid < 0) break;
      serverPid = pid;
      plat::test::WaitUntil([&] {
        if (server.WaitForExit(pid, 0) != -1) return serverPid = -1, true;  // gone: try another
        if (stat(sock.c_str(), &st) != 0) return false;
        xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
        if (c && !xcb_connection_has_error(c)) {
          conn = c;
          return true;
        }
        if (c) xcb_disconnect(c);
        return false;
      }, 30000);
    }
    if (!conn) return;
    root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "_NET_WM_PID";
    auto* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof name - 1, name), nullptr);
    if (reply) pidAtom = reply->atom;
    free(reply);
    xcb_flush(conn);
  }
  ~Screen() {
    if (conn) xcb_disconnect(conn);
    // Asked to end, the server removes its lock and socket; killed, it leaves them, and the
    // display numbers fill up run by run.
    if (serverPid > 0 && kill(serverPid, SIGTERM) == 0) server.WaitForExit(serverPid, 10000);
    server.EndAll();
  }

  int PidOf(xcb_window_t w) {
    auto* reply = xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    int pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4) std::memcpy(&pid, xcb_get_property_value(reply), 4);
    free(reply);
    return pid;
  }

  // Milliseconds from now until a window of process pid (any process: -1) is mapped; -1 after
  // limitMs.
  double WaitForMap(int pid, double start, double limitMs) {
    while (NowMs() - start < limitMs) {
      xcb_generic_event_t* e = xcb_poll_for_event(conn);
      if (!e) {
        pollfd p{xcb_get_file_descriptor(conn), POLLIN, 0};
        poll(&p, 1, 20);
        continue;
      }
      const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
      const double at = NowMs();
      xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
      free(e);
      if (mapped && (pid == -1 || PidOf(w) == pid)) return at - start;
    }
    return -1;
  }
  void Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn)) free(e);
  }
};

}  // namespace firstmap
