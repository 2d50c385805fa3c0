// What the archiver writes stays the same bytes: the reference archive was written by an
// earlier version of the coder and tested whole by lhasa (see golden_inputs.h for its members).
// A coder that one member after another reuses must write each as a fresh one would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "golden_inputs.h"
#include "lzh_archive.h"

namespace {

std::string Reference() {
  std::ifstream in(std::string(ULDRA_SOURCE_DIR) + "/stand-ins/unlha32/tests/data/reference.lzh", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first byte where a and b differ, or -1.
long FirstDifference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return long(i);
  return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

TEST(ByteExactOutput, MembersAreWrittenAsTheReferenceArchiveHoldsThem) {
  const std::string reference = Reference();
  ASSERT_GT(reference.size(), 100000u);
  const auto members = golden::Members();

  std::string fresh;  // each member with a coder of its own
  for (const auto& [name, data] : members) unlha::AppendMember(fresh, name, data, golden::kReferenceTime);
  unlha::FinishArchive(fresh);
  EXPECT_EQ(FirstDifference(fresh, reference), -1);

  // One scratch for all, in the order given and backwards: nothing of one member reaches
  // the next.
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "in order");
    unlha::MemberScratch scratch;
    std::vector<std::string> one(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
      const size_t i = backwards ? members.size() - 1 - k : k;
      const std::string& data = members[i].second;
      unlha::StringSink sink(one[i]);
      ASSERT_EQ(unlha::WriteMember(sink, members[i].first, data.size(), golden::kReferenceTime,
                                   [&](uint64_t at, uint8_t* buf, size_t cap) -> long {
                                     const size_t n = std::min<size_t>(cap, data.size() - size_t(at));
                                     std::copy(data.begin() + long(at), data.begin() + long(at + n), buf);
                                     return long(n);
                                   },
                                   false, &scratch),
                unlha::WriteResult::Ok);
    }
    std::string joined;
    for (const std::string& m : one) joined += m;
    unlha::FinishArchive(joined);
    EXPECT_EQ(FirstDifference(joined, reference), -1);
  }

  // And every member reads back whole.
  std::vector<unlha::Member> read;
  std::string error;
  ASSERT_TRUE(unlha::ReadMembers(reference, read, error)) << error;
  ASSERT_EQ(read.size(), members.size());
  for (size_t i = 0; i < read.size(); ++i) {
    std::string back;
    EXPECT_TRUE(unlha::ExtractData(reference, read[i], back, error)) << read[i].name << ": " << error;
    EXPECT_EQ(back, members[i].second) << read[i].name;
  }
}

}  // namespace
