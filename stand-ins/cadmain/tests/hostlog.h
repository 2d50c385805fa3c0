// What a recording host logged, for the tests that read it.
#pragma once
#include <vector>

#include "cadhost.h"

// The last message msg sent, or null.
inline const CadHost::Sent* LastSent(const CadHost& host, unsigned msg) {
  const auto& log = host.log();
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->msg == msg) return &*it;
  return nullptr;
}
// The numbers of the messages sent, in order.
inline std::vector<unsigned> SentMessages(const CadHost& host) {
  std::vector<unsigned> m;
  for (const auto& s : host.log()) m.push_back(s.msg);
  return m;
}
