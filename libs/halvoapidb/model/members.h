// The walk over a group's members. A head's chain holds its members in order, each nested
// group's own members right behind that group; a head's count is the number of its direct
// members. Every walk of members goes through here, so that nested groups (kinds 21, 22
// and 70, at any depth) are counted and passed over the same way everywhere.
#pragma once
#include <cstdint>
#include <type_traits>

#include "halvoapidb/qorvdb.h"
#include "model/store.h"

namespace qorv {

inline bool IsGroupKind(uint16_t k) { return k == QORV_GROUP || k == QORV_GROUP22 || k == QORV_DRAWGROUP; }

// The members a node heads: those of a group or a figure definition (0 for any other
// node, whose count field means something else).
inline long OwnMembers(const QorvElemNode* n) {
  const uint16_t k = qorv_rec::Kind(n->rec);
  return (IsGroupKind(k) || k == QORV_FIGDEF) && n->count > 0 ? n->count : 0;
}

// What a visit asks of the walk next.
enum class MemberWalk {
  Into,  // go on, into the members of a nested group just visited
  Over,  // go on after the members of a nested group just visited
  Stop,  // end the walk
};

// Calls visit(member) for the members of head in chain order, nested groups' members
// included (a visit that returns MemberWalk::Over passes over those of the group it was given;
// a visit returning nothing goes Into). Returns false when the chain ended before every
// member was visited or the walk was stopped. `last` receives the last node walked, the
// members passed over included (head itself when it has none).
template <class Visit>
bool WalkMembers(const Store* s, const QorvElemNode* head, Visit visit, const QorvElemNode** last = nullptr) {
  if (last) *last = head;
  if (!s || !head) return false;
  long left = OwnMembers(head);  // nodes of the walk still to come
  size_t guard = s->nodes.Used();  // a broken chain that turns in a circle ends too
  QorvElemNode* m = left > 0 ? s->Node(head->member) : nullptr;
  while (left > 0) {
    if (!m || guard == 0) return false;
    --left, --guard;
    MemberWalk step;
    if constexpr (std::is_void_v<decltype(visit(m))>) {
      visit(m);
      step = MemberWalk::Into;
    } else {
      step = visit(m);
    }
    if (step == MemberWalk::Stop) return false;
    if (last) *last = m;
    long nested = OwnMembers(m);
    m = s->Node(m->member);
    if (step == MemberWalk::Into) {
      left += nested;
      continue;
    }
    for (; nested > 0; --nested, --guard) {
      if (!m || guard == 0) return false;
      nested += OwnMembers(m);
      if (last) *last = m;
      m = s->Node(m->member);
    }
  }
  return true;
}

// The direct members of head only: f(member) for each, nested groups given whole.
template <class F>
bool WalkDirectMembers(const Store* s, const QorvElemNode* head, F f) {
  return WalkMembers(s, head, [&](QorvElemNode* m) {
    if constexpr (std::is_void_v<decltype(f(m))>) {
      f(m);
      return MemberWalk::Over;
    } else {
      return f(m) ? MemberWalk::Over : MemberWalk::Stop;
    }
  });
}

// The last node of head's members, those of nested groups included (head itself when it
// has none); nullptr when the chain ends before them.
inline QorvElemNode* LastOfMembers(const Store* s, QorvElemNode* head) {
  const QorvElemNode* last = head;
  if (!WalkMembers(s, head, [](QorvElemNode*) {}, &last)) return nullptr;
  return const_cast<QorvElemNode*>(last);
}

}  // namespace qorv
