// Global atoms and registered messages across real processes: the test program starts
// itself again as a peer that runs a few table calls and writes down what they gave.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plat/atoms.h"

extern char** environ;

namespace {

const char kPeerVar[] = "ULDRA_ATOM_PEER";
const char kOutVar[] = "ULDRA_ATOM_PEER_OUT";

// Peer commands, one a line: "reg NAME", "add NAME", "find NAME", "name N", "del N";
// each writes one line with its result.
int RunPeer(const char* script, const char* outPath) {
  std::istringstream in(script);
  std::ofstream out(outPath);
  std::string line;
  while (std::getline(in, line)) {
    std::string op = line.substr(0, line.find(' '));
    std::string arg = line.size() > op.size() ? line.substr(op.size() + 1) : std::string();
    if (op == "reg") out << RegisterWindowMessage(arg.c_str()) << "\n";
    else if (op == "add") out << GlobalAddAtom(arg.c_str()) << "\n";
    else if (op == "find") out << GlobalFindAtom(arg.c_str()) << "\n";
    else if (op == "del") out << GlobalDeleteAtom((ATOM)std::stoul(arg)) << "\n";
    else if (op == "name") {
      char buf[256] = "";
      GlobalGetAtomName((ATOM)std::stoul(arg), buf, sizeof buf);
      out << buf << "\n";
    }
  }
  return out ? 0 : 3;
}

struct PeerLauncher {
  PeerLauncher() {
    if (const char* s = getenv(kPeerVar)) std::exit(RunPeer(s, getenv(kOutVar)));
  }
} g_peer;

char g_dir[] = "/tmp/atoms-test-XXXXXX";
struct AtomFolder : ::testing::Environment {
  void SetUp() override {
    ASSERT_NE(mkdtemp(g_dir), nullptr);
    setenv("ULDRA_ATOM_DIR", (std::string(g_dir) + "/table").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(g_dir); }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new AtomFolder);

// The peers are this test program started again; each test ends what it left running.
plat::test::ProgramOwner& Peers() {
  static plat::test::ProgramOwner owner;
  return owner;
}

pid_t StartPeer(const std::string& script, const std::string& out) {
  return Peers().StartSelf({std::string(kPeerVar) + "=" + script, std::string(kOutVar) + "=" + out});
}

std::vector<std::string> Finish(pid_t pid, const std::string& out) {
  int status = Peers().WaitForExit(pid, 60000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> lines;
  std::ifstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Runs a peer to its end and gives its result lines.
std::vector<std::string> Peer(const std::string& script) {
  std::string out = std::string(g_dir) + "/peer" + std::to_string(rand()) + ".txt";
  return Finish(StartPeer(script, out), out);
}

TEST(RegisteredMessages, OneNameGivesOneNumberInEveryProcess) {
  UINT log = RegisterWindowMessage("RzVoLogMsg");
  UINT other = RegisterWindowMessage("uldra other message");
  EXPECT_GE(log, 0xC000u);
  EXPECT_LE(log, 0xFFFFu);
  EXPECT_NE(log, other);
  EXPECT_EQ(RegisterWindowMessage("rzvologmsg"), log);  // case does not count
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
  EXPECT_EQ(RegisterWindowMessage(std::string(256, 'm').c_str()), 0u);

  auto got = Peer("reg RzVoLogMsg\nreg uldra other message\nreg a name only the peer knows\n");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::to_string(log));
  EXPECT_EQ(got[1], std::to_string(other));
  // What the peer registered first is known here under the same number.
  EXPECT_EQ(std::to_string(RegisterWindowMessage("A NAME ONLY THE PEER KNOWS")), got[2]);
}

TEST(RegisteredMessages, ProcessesRegisteringAtOnceAgree) {
  std::string script;
  for (int i = 0; i < 20; ++i) script += "reg busy message " + std::to_string(i) + "\n";
  std::vector<std::pair<pid_t, std::string>> peers;
  for (int p = 0; p < 4; ++p) {
    std::string out = std::string(g_dir) + "/busy" + std::to_string(p) + ".txt";
    peers.push_back({StartPeer(script, out), out});
  }
  std::vector<std::vector<std::string>> results;
  for (auto& [pid, out] : peers) results.push_back(Finish(pid, out));
  for (int i = 0; i < 20; ++i) {
    UINT mine = RegisterWindowMessage(("busy message " + std::to_string(i)).c_str());
    ASSERT_NE(mine, 0u);
    for (const auto& r : results) {
      ASSERT_EQ(r.size(), 20u);
      EXPECT_EQ(r[i], std::to_string(mine)) << "message " << i;
    }
  }
}

TEST(GlobalAtoms, ATextAddedHereIsReadAndDeletedByAnotherProcess) {
  const char* line = "INIT      \x83\x43\x83\x93\x83\x58\x83\x5E\x83\x93\x83\x58 0x0( 0 )";
  ATOM a = GlobalAddAtom(line);
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalFindAtom(line), a);
  auto got = Peer("find " + std::string(line) + "\nname " + std::to_string(a) + "\ndel " + std::to_string(a) + "\n");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::to_string(a));
  EXPECT_EQ(got[1], line);
  EXPECT_EQ(got[2], "0");
  EXPECT_EQ(GlobalFindAtom(line), 0);
  char buf[64] = "x";
  EXPECT_EQ(GlobalGetAtomName(a, buf, sizeof buf), 0u);
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // already gone
}

TEST(GlobalAtoms, ReferencesNamesAndIntegerAtoms) {
  // Each add is a reference; the atom goes with the last delete. The first spelling stays.
  ATOM a = GlobalAddAtom("Counted Name");
  ASSERT_NE(a, 0);
  EXPECT_EQ(GlobalAddAtom("COUNTED name"), a);
  char buf[300];
  EXPECT_EQ(GlobalGetAtomName(a, buf, sizeof buf), 12u);
  EXPECT_STREQ(buf, "Counted Name");
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("counted name"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("counted name"), 0);

  // A trail byte that looks like a letter is not folded: ア (83 41) and ャ (83 61) differ.
  ATOM upper = GlobalAddAtom("\x83\x41");
  ATOM lower = GlobalAddAtom("\x83\x61");
  EXPECT_NE(upper, 0);
  EXPECT_NE(lower, 0);
  EXPECT_NE(upper, lower);

  // Cut to the buffer, never inside a character.
  ATOM kana = GlobalAddAtom("ab\x83\x41\x83\x61");
  EXPECT_EQ(GlobalGetAtomName(kana, buf, 4), 2u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(GlobalGetAtomName(kana, buf, 5), 4u);
  EXPECT_STREQ(buf, "ab\x83\x41");
  EXPECT_EQ(GlobalGetAtomName(kana, buf, 0), 0u);

  // Integer atoms are their number.
  EXPECT_EQ(GlobalAddAtom("#1234"), 1234);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(77)), 77);
  EXPECT_EQ(GlobalFindAtom("#49151"), 0xBFFF);
  EXPECT_EQ(GlobalGetAtomName(1234, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "#1234");
  EXPECT_EQ(GlobalDeleteAtom(1234), 0);

  // Names that cannot be atoms.
  for (const std::string& bad : {std::string(), std::string(256, 'x'), std::string("#0"), std::string("#49152")})
    EXPECT_EQ(GlobalAddAtom(bad.c_str()), 0) << bad.size();
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0)), 0);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0xC000)), 0);
  EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0);
  EXPECT_NE(GlobalAddAtom("#12a"), 0);  // not all digits: a string atom
  EXPECT_GE(GlobalAddAtom("#12a"), 0xC000);
}

TEST(GlobalAtoms, AFolderOthersMayWriteToIsNotUsed) {
  std::string open = std::string(g_dir) + "/open";
  std::filesystem::create_directories(open);
  std::filesystem::permissions(open, std::filesystem::perms::all);
  std::string saved = getenv("ULDRA_ATOM_DIR");
  setenv("ULDRA_ATOM_DIR", open.c_str(), 1);
  EXPECT_EQ(GlobalAddAtom("anything"), 0);
  EXPECT_EQ(RegisterWindowMessage("anything"), 0u);
  setenv("ULDRA_ATOM_DIR", saved.c_str(), 1);
}

}  // namespace
